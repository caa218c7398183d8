// Uses each library of the browser build once, the way the game does, and prints one line per
// library, then "check: P passed, F failed". Run by `scripts/web-deps --check` in headless Chromium; it
// builds natively too, so the program itself can be tried against Debian's own libraries.
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <btBulletCollisionCommon.h>
#include <fast_float/fast_float.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <xxhash.h>

#include <nlohmann/json.hpp>
#include <simdjson.h>

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <SDL_opengles2.h>
#endif

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Both counters are changed only by report(). The failure count also decides the exit status of
// main, while the pass count is only printed in the closing line.
int failures = 0;
int passes = 0;

// Each check reaches this exactly once on whichever path it takes, early returns included, so the
// totals are predictable: 8 results when SDL starts, or 5 when it does not (the SDL_Init failure
// and the four checks that need no SDL). A new check should keep to one call per path.
void report(const char* what, bool ok, const std::string& detail) {
    std::printf("%s %s: %s\n", ok ? "ok  " : "FAIL", what, detail.c_str());
    // Both arms are int variables, so the conditional yields the variable itself and the increment
    // lands on the chosen counter.
    ++(ok ? passes : failures);
}

// A window with an OpenGL ES 3 context (WebGL 2 in a browser), cleared to a colour read back.
void checkWindow() {
    // SDL reads these attributes when the window and its context are created, so they have to be
    // set before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window =
        SDL_CreateWindow("check", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 64, 64, SDL_WINDOW_OPENGL);
    if (!window) return report("SDL window", false, SDL_GetError());
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        report("GL ES 3 context", false, SDL_GetError());
        SDL_DestroyWindow(window);
        return;
    }
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Starts as zeros, so a read that writes nothing leaves green at 0 and fails the test below.
    // The pixel is read before any buffer swap, while the cleared contents are still defined.
    unsigned char pixel[4] = {};
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // The version pointer can be null when the context is unusable, so it is tested before strstr
    // and again before the text is built. Full green must come back as exactly 255 and red as 0.
    report("GL ES 3 context", version && std::strstr(version, "OpenGL ES 3") && pixel[1] == 255 && pixel[0] == 0,
           std::string(version ? version : "(no version)") + ", cleared pixel " + std::to_string(pixel[0]) + " " +
               std::to_string(pixel[1]) + " " + std::to_string(pixel[2]));
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
}

// A PNG written and read back by SDL_image: the same pixels.
void checkImage() {
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) return report("SDL_image PNG", false, IMG_GetError());
    SDL_Surface* made = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
    auto* out = static_cast<Uint32*>(made->pixels);
    // Three 4-byte pixels make a 12-byte row with no padding, so one index runs through both rows.
    // Every pixel differs: i = 1 gives red 40, green 215 and i = 5 gives red 200, green 55, so
    // swapped channels or rows would show in the comparison.
    for (int i = 0; i < 6; ++i) out[i] = SDL_MapRGBA(made->format, 40 * i, 255 - 40 * i, 7, 255);
    const char* path = "/tmp/check.png";
    bool ok = IMG_SavePNG(made, path) == 0;
    SDL_Surface* loaded = ok ? IMG_Load(path) : nullptr;
    // The loader picks the surface format itself. Converting to the format of the original makes
    // the raw bytes comparable.
    SDL_Surface* same = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    // The size is checked before memcmp, which reads 6 pixels of 4 bytes, 24 in all, from both
    // surfaces. A failed save or load arrives here as a null surface and counts as a failure.
    ok = same && same->w == 3 && same->h == 2 && std::memcmp(same->pixels, made->pixels, 6 * 4) == 0;
    report("SDL_image PNG", ok, ok ? "3x2 written and read back" : IMG_GetError());
    // SDL_FreeSurface ignores null, so the failure paths need no branches of their own.
    SDL_FreeSurface(same);
    SDL_FreeSurface(loaded);
    SDL_FreeSurface(made);
}

// A string drawn by SDL_ttf (through FreeType) from the game's font.
void checkFont(const char* fontPath) {
    if (TTF_Init() != 0) return report("SDL_ttf", false, TTF_GetError());
    TTF_Font* font = TTF_OpenFont(fontPath, 24);
    if (!font) return report("SDL_ttf", false, TTF_GetError());
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "fpsgame", SDL_Color{255, 255, 255, 255});
    int inked = 0;
    if (text) {
        SDL_LockSurface(text);
        for (int y = 0; y < text->h; ++y) {
            // The pitch is in bytes and may exceed width times 4, so the row address is worked out
            // in bytes before the cast. Blended rendering gives 32-bit pixels, which is what makes
            // reading them as Uint32 valid.
            auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(text->pixels) + y * text->pitch);
            // Any non-zero alpha counts as ink, the soft edges of the glyphs included.
            for (int x = 0; x < text->w; ++x) inked += (row[x] & text->format->Amask) != 0;
        }
        SDL_UnlockSurface(text);
    }
    report(
        "SDL_ttf", text && inked > 50,
        text ? std::to_string(text->w) + "x" + std::to_string(text->h) + ", " + std::to_string(inked) + " pixels inked"
             : TTF_GetError());
    SDL_FreeSurface(text);
    TTF_CloseFont(font);
}

// An Ogg Vorbis clip decoded by SDL_mixer (stb_vorbis) to the length it was made with.
void checkSound(const char* oggPath, double seconds) {
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return report("SDL_mixer Ogg", false, Mix_GetError());
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The device may open with another rate or channel count than was asked for, and Mix_LoadWAV
    // converts the clip to what was opened. The length therefore has to be computed from the
    // actual values.
    Mix_QuerySpec(&frequency, &format, &channels);
    Mix_Chunk* chunk = Mix_LoadWAV(oggPath);
    if (!chunk) {
        report("SDL_mixer Ogg", false, Mix_GetError());
    } else {
        // Bytes divided by bytes per frame, then by frames per second. With 16-bit stereo at 44100
        // Hz a frame is 16 / 8 * 2 = 4 bytes, so 44100 bytes are 11025 frames, or 0.25 s.
        const double decoded = double(chunk->alen) / (SDL_AUDIO_BITSIZE(format) / 8 * channels) / frequency;
        report("SDL_mixer Ogg", std::fabs(decoded - seconds) < 0.02,
               std::to_string(decoded) + " s decoded at " + std::to_string(frequency) + " Hz");
        Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
}

// A ray dropped onto a box in a Bullet collision world meets its top.
void checkCollision() {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    // Bullet takes half extents, so this box spans -1 to 1 on each axis and its top lies at height
    // 1.
    btBoxShape box(btVector3(1, 1, 1));
    btCollisionObject object;
    object.setCollisionShape(&box);
    world.addCollisionObject(&object);
    world.updateAabbs();
    const btVector3 from(0.5f, 10, 0), to(0.5f, -10, 0);
    btCollisionWorld::ClosestRayResultCallback hit(from, to);
    world.rayTest(from, to, hit);
    // The hit point is filled in only when something was hit, so both uses of it ask hasHit()
    // first.
    report("Bullet ray", hit.hasHit() && std::fabs(hit.m_hitPointWorld.y() - 1) < 1e-4f,
           hit.hasHit() ? "hit at height " + std::to_string(hit.m_hitPointWorld.y()) : "no hit");
    // The object is declared after the world and so destroyed before it. Taking it out here keeps
    // the world's destructor from visiting an object that is gone.
    world.removeCollisionObject(&object);
}

// A navigation mesh of a 10 x 10 floor built by Recast, and a path across it found by Detour.
void checkNavigation() {
    const float vertices[] = {-5, 0, -5, 5, 0, -5, 5, 0, 5, -5, 0, 5};
    // The winding makes both normals point up (+y). Wound the other way, the triangles would not
    // be marked walkable and no polygons would result.
    const int triangles[] = {0, 2, 1, 0, 3, 2};
    rcConfig config{};
    config.cs = 0.3f;
    config.ch = 0.2f;
    config.walkableSlopeAngle = 45;
    // Height and climb count cells of ch, radius counts cells of cs: 10 * 0.2 = 2.0 high, 4 * 0.2
    // = 0.8 of climb, 2 * 0.3 = 0.6 of radius.
    config.walkableHeight = 10;
    config.walkableClimb = 4;
    config.walkableRadius = 2;
    config.maxEdgeLen = 40;
    config.maxSimplificationError = 1.3f;
    config.minRegionArea = 8;
    config.mergeRegionArea = 20;
    config.maxVertsPerPoly = 6;
    config.detailSampleDist = 1.8f;
    config.detailSampleMaxError = 0.2f;
    rcCalcBounds(vertices, 4, config.bmin, config.bmax);
    // The floor is flat, so the computed bounds have no height at all; this gives the heightfield
    // a vertical extent.
    config.bmax[1] += 2;
    // Needs the final bounds. A side of 10 in cells of 0.3 comes to 33 cells.
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);

    rcContext context(false);
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* mesh = rcAllocPolyMesh();
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
    // Zero means unwalkable. rcMarkWalkableTriangles changes only the entries of triangles within
    // the slope limit, and must run before rasterizing, which copies these areas into the spans.
    unsigned char areas[2] = {};
    bool built = rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax, config.cs,
                                     config.ch);
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, vertices, 4, triangles, 2, areas);
    // Each stage works on what the one before it produced, so the order is fixed, and the first
    // failure skips all the rest as well as the Detour part.
    built =
        built && rcRasterizeTriangles(&context, vertices, 4, triangles, areas, 2, *solid, config.walkableClimb) &&
        rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact) &&
        rcErodeWalkableArea(&context, config.walkableRadius, *compact) && rcBuildDistanceField(&context, *compact) &&
        rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea) &&
        rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours) &&
        rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *mesh) &&
        rcBuildPolyMeshDetail(&context, *mesh, *compact, config.detailSampleDist, config.detailSampleMaxError, *detail);
    int corners = 0;
    if (built) {
        // Recast leaves the polygon flags at zero, and the default dtQueryFilter accepts only
        // polygons with some flag set. Without this the nearest-polygon searches would find
        // nothing.
        for (int i = 0; i < mesh->npolys; ++i) mesh->flags[i] = 1;
        dtNavMeshCreateParams params{};
        params.verts = mesh->verts;
        params.vertCount = mesh->nverts;
        params.polys = mesh->polys;
        params.polyAreas = mesh->areas;
        params.polyFlags = mesh->flags;
        params.polyCount = mesh->npolys;
        params.nvp = mesh->nvp;
        params.detailMeshes = detail->meshes;
        params.detailVerts = detail->verts;
        params.detailVertsCount = detail->nverts;
        params.detailTris = detail->tris;
        params.detailTriCount = detail->ntris;
        // Detour wants world units here, so the cell counts are multiplied back: 2.0, 0.6 and 0.8.
        params.walkableHeight = config.walkableHeight * config.ch;
        params.walkableRadius = config.walkableRadius * config.cs;
        params.walkableClimb = config.walkableClimb * config.ch;
        rcVcopy(params.bmin, mesh->bmin);
        rcVcopy(params.bmax, mesh->bmax);
        params.cs = config.cs;
        params.ch = config.ch;
        params.buildBvTree = true;
        unsigned char* data = nullptr;
        int size = 0;
        dtNavMesh* navMesh = dtAllocNavMesh();
        dtNavMeshQuery* query = dtAllocNavMeshQuery();
        // DT_TILE_FREE_DATA hands the data block to the mesh, which releases it in dtFreeNavMesh;
        // it must not be freed here as well.
        if (dtCreateNavMeshData(&params, &data, &size) &&
            dtStatusSucceed(navMesh->init(data, size, DT_TILE_FREE_DATA)) &&
            dtStatusSucceed(query->init(navMesh, 256))) {
            const float start[] = {-4, 0, -4}, end[] = {4, 0, 4}, extent[] = {1, 1, 1};
            dtQueryFilter filter;
            dtPolyRef startRef = 0, endRef = 0, path[64];
            // Room for 16 corners of three floats, matching the limit given to findStraightPath,
            // as the 64 of path matches the one given to findPath.
            float nearStart[3], nearEnd[3], straight[3 * 16];
            int length = 0;
            query->findNearestPoly(start, extent, &filter, &startRef, nearStart);
            query->findNearestPoly(end, extent, &filter, &endRef, nearEnd);
            // A zero reference means no polygon lay within the search extent. The corner count
            // then stays 0 and the check fails.
            if (startRef && endRef &&
                dtStatusSucceed(query->findPath(startRef, endRef, nearStart, nearEnd, &filter, path, &length, 64)))
                query->findStraightPath(nearStart, nearEnd, path, length, straight, nullptr, nullptr, &corners, 16);
        }
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(navMesh);
    }
    // Start and end both count as corners, so any path that was found has at least 2.
    report("Recast/Detour", built && corners >= 2,
           std::to_string(mesh->npolys) + " polygons, a path of " + std::to_string(corners) + " corners");
    rcFreePolyMeshDetail(detail);
    rcFreePolyMesh(mesh);
    rcFreeContourSet(contours);
    rcFreeCompactHeightfield(compact);
    rcFreeHeightField(solid);
}

// A profile-like database: exclusive lock, WAL journal, a value written and read back.
void checkDatabase() {
    sqlite3* db = nullptr;
    std::string result;
    auto collect = [](void* text, int, char** values, char**) {
        *static_cast<std::string*>(text) += std::string(values[0] ? values[0] : "NULL") + " ";
        return 0;
    };
    // A database left by an earlier run would make CREATE TABLE fail, and its leftover journal
    // must not be paired with a new file.
    std::remove("/tmp/check.db");
    std::remove("/tmp/check.db-wal");
    // The locking mode comes before WAL on purpose: set in this order, SQLite keeps the WAL index
    // in ordinary memory and needs no shared-memory file.
    bool ok = sqlite3_open("/tmp/check.db", &db) == SQLITE_OK &&
              sqlite3_exec(db,
                           "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=WAL;"
                           "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER);"
                           "INSERT INTO prefs VALUES('Cash', 1250); SELECT value FROM prefs WHERE key='Cash';",
                           collect, &result, nullptr) == SQLITE_OK;
    ok = ok && result == "exclusive wal 1250 ";
    report("SQLite", ok, std::string(sqlite3_libversion()) + ", read back: " + (ok ? result : sqlite3_errmsg(db)));
    // Closed only after the report, since the error text belongs to the connection.
    sqlite3_close(db);
}

// The formatting, JSON, hashing and decimal-parsing libraries, each on a value whose answer is
// known.
void checkText() {
    const std::string formatted = fmt::format("{:.2f} {}", 2.5, 12);
    const auto json = nlohmann::json::parse(R"({"cash": 1250, "name": "Desert"})");
    // simdjson reads in blocks past the end of the text, so the input needs the padding this type
    // adds.
    const simdjson::padded_string scene(std::string_view(R"({"medals": 7})"));
    simdjson::dom::parser parser;
    std::int64_t medals = 0;
    // A parse error or a missing key passes through the lookup and comes out of get(), so one
    // comparison covers every step.
    const bool read = parser.parse(scene)["medals"].get(medals) == simdjson::SUCCESS;
    // The 7 leaves out the terminating zero. XXH3 gives the same value on every platform, so one
    // constant serves both the browser and the native build.
    const unsigned long long hash = XXH3_64bits("fpsgame", 7);
    double parsed = 0;
    const char text[] = "0.1";
    const auto result = fast_float::from_chars(text, text + 3, parsed);
    // Comparing parsed with 0.1 exactly is right: both the library and the compiler round to the
    // nearest double.
    const bool ok = formatted == "2.50 12" && json.at("cash") == 1250 && read && medals == 7 &&
                    hash == 0xfa915fd3bc715819ULL && result.ec == std::errc{} && parsed == 0.1;
    report("fmt, JSON, simdjson, xxHash, fast_float", ok,
           formatted + ", cash " + json.at("cash").dump() + ", medals " + std::to_string(medals) + ", " +
               fmt::format("{:x}", hash) + ", " + fmt::format("{}", parsed));
}

}  // namespace

int main(int argc, char** argv) {
    const char* font = argc > 1 ? argv[1] : "/data/DejaVuSans.ttf";
    const char* sound = argc > 2 ? argv[2] : "/data/check.ogg";
    SDL_version sdl;
    SDL_GetVersion(&sdl);
    std::printf("SDL %d.%d.%d, SDL_image %d.%d.%d, SDL_ttf %d.%d.%d, SDL_mixer %d.%d.%d\n", sdl.major, sdl.minor,
                sdl.patch, IMG_Linked_Version()->major, IMG_Linked_Version()->minor, IMG_Linked_Version()->patch,
                TTF_Linked_Version()->major, TTF_Linked_Version()->minor, TTF_Linked_Version()->patch,
                Mix_Linked_Version()->major, Mix_Linked_Version()->minor, Mix_Linked_Version()->patch);
    // A failure here counts once and skips only the four checks that need SDL; the others still
    // run.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) {
        report("SDL_Init", false, SDL_GetError());
    } else {
        checkWindow();
        checkImage();
        checkFont(font);
        // The expected length is fixed, so a clip given on the command line must last 0.25 s too,
        // to within 0.02 s.
        checkSound(sound, 0.25);
    }
    checkCollision();
    checkNavigation();
    checkDatabase();
    checkText();
    std::printf("check: %d passed, %d failed\n", passes, failures);
    SDL_Quit();
    return failures == 0 ? 0 : 1;
}
