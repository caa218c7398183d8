#include "app/window/FirstPersonView.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <span>
#include <string>

#include "app/window/LevelRig.h"
#include "platform/engine/Engine.h"
#include "platform/kit/Arena.h"
#include "platform/kit/ArenaSolid.h"
#include "platform/kit/ArenaStyle.h"
#include "platform/kit/BodyPart.h"
#include "platform/kit/EnemyNpc.h"
#include "platform/kit/FpsRig.h"
#include "platform/kit/KitGeometry.h"
#include "platform/kit/PlayerController.h"
#include "platform/world/ArenaWorld.h"
#include "platform/world/Solid.h"

namespace {
using platform::Vec3;

// The look of a level whose scene carries no ArenaStyle.
constexpr SDL_Color kDefaultSky{70, 110, 160, 255};
constexpr SDL_Color kDefaultFog{170, 190, 205, 255};
constexpr float kDefaultFogStart = 8.0f;
constexpr float kDefaultFogEnd = 45.0f;
// A solid drawn without a style or a material: the grey ArenaStyle gives a name it does not list.
constexpr SDL_Color kUnknownMaterial{128, 128, 128, 255};
// The chequered floor of a level without an arena.
constexpr SDL_Color kTileLight{96, 104, 84, 255};
constexpr SDL_Color kTileDark{80, 88, 70, 255};
// Enemies' body parts, and a grenade.
constexpr SDL_Color kLegs{52, 58, 48, 255};
constexpr SDL_Color kChest{92, 100, 62, 255};
constexpr SDL_Color kHead{205, 160, 125, 255};
constexpr SDL_Color kGrenade{40, 48, 30, 255};
// Light on a face by its facing: top, bottom, and the sides across x and across z. A turned
// face mixes them by the squares of its normal's components.
constexpr float kLightTop = 1.0f;
constexpr float kLightBottom = 0.45f;
constexpr float kLightSideX = 0.8f;
constexpr float kLightSideZ = 0.65f;
// Every other cell of the floor a shade darker, so that distance and walking read on it.
constexpr float kGroundChequer = 0.94f;
// A box's top this close above the lowest top of the arena is the floor everything stands on.
constexpr float kGroundSlack = 0.01f;

// A face of a solid in its own frame: corner signs of the half extents (a triangle repeats its
// last corner) and the outward normal.
struct LocalFace {
    std::array<Vec3, 4> signs;
    Vec3 normal;
    bool top = false;
};
constexpr std::array<LocalFace, 6> kBoxFaces{{
    {{{{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}}}, {0, 1, 0}, true},
    {{{{-1, -1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, -1, -1}}}, {0, -1, 0}},
    {{{{1, -1, -1}, {1, -1, 1}, {1, 1, 1}, {1, 1, -1}}}, {1, 0, 0}},
    {{{{-1, -1, -1}, {-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}}}, {-1, 0, 0}},
    {{{{-1, -1, 1}, {-1, 1, 1}, {1, 1, 1}, {1, -1, 1}}}, {0, 0, 1}},
    {{{{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}}}, {0, 0, -1}},
}};
// A ramp rises along its own +z; its slope's normal depends on the box's proportions and is
// worked out where the faces are built (left zero here).
constexpr std::array<LocalFace, 5> kRampFaces{{
    {{{{-1, -1, -1}, {1, -1, -1}, {1, 1, 1}, {-1, 1, 1}}}, {0, 0, 0}},
    {{{{-1, -1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, -1, -1}}}, {0, -1, 0}},
    {{{{-1, -1, 1}, {-1, 1, 1}, {1, 1, 1}, {1, -1, 1}}}, {0, 0, 1}},
    {{{{1, -1, -1}, {1, -1, 1}, {1, 1, 1}, {1, 1, 1}}}, {1, 0, 0}},
    {{{{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, 1}}}, {-1, 0, 0}},
}};

Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
Vec3 Scaled(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

SDL_Color ToSdl(const platform::Color& c) {
    auto ch = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {ch(c.r), ch(c.g), ch(c.b), 255};
}
SDL_Color Blend(SDL_Color a, SDL_Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    auto ch = [t](Uint8 x, Uint8 y) { return static_cast<Uint8>(std::lround(x + (y - x) * t)); };
    return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), 255};
}
SDL_Color Shaded(SDL_Color c, float k) {
    auto ch = [k](Uint8 x) { return static_cast<Uint8>(std::clamp(x * k, 0.0f, 255.0f)); };
    return {ch(c.r), ch(c.g), ch(c.b), c.a};
}
SDL_Color Lit(SDL_Color c, const Vec3& normal) {
    return Shaded(c, normal.x * normal.x * kLightSideX + normal.z * normal.z * kLightSideZ +
                         normal.y * normal.y * (normal.y > 0.0f ? kLightTop : kLightBottom));
}
SDL_Color PartColour(platform::BodyPart::Kind kind) {
    switch (kind) {
        case platform::BodyPart::Kind::Head: return kHead;
        case platform::BodyPart::Kind::Legs: return kLegs;
        case platform::BodyPart::Kind::Chest: break;
    }
    return kChest;
}

// A local point of an enemy turned over by its fall: about its own x axis through the feet,
// the head going back (toward its own -z).
Vec3 Fallen(const Vec3& p, float cosFall, float sinFall) {
    return {p.x, p.y * cosFall + p.z * sinFall, p.z * cosFall - p.y * sinFall};
}

SDL_Color Fogged(SDL_Color c, float distance, SDL_Color fog, float start, float end) {
    if (!(end > start)) return distance >= start ? fog : c;
    return Blend(c, fog, (distance - start) / (end - start));
}

}  // namespace

void FirstPersonView::Face::Finish(SDL_Color base) {
    centre = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
    radius = 0.0f;
    for (const Vec3& c : corners) radius = std::max(radius, platform::Distance(centre, c));
    colour = Lit(base, normal);
}

FirstPersonView::~FirstPersonView() {
    if (lowTarget_ != nullptr) SDL_DestroyTexture(lowTarget_);
}

void FirstPersonView::Draw(platform::Engine& engine, const LevelRig& rig, const Box& screen, bool lowQuality, bool flash) {
    const SDL_Rect viewport{static_cast<int>(screen.x), static_cast<int>(screen.y), static_cast<int>(screen.w),
                            static_cast<int>(screen.h)};
    if (viewport.w <= 0 || viewport.h <= 0) return;
    if (!lowQuality) {
        SDL_RenderSetViewport(&renderer_, &viewport);
        DrawScene(engine, rig, static_cast<float>(viewport.w), static_cast<float>(viewport.h), flash);
        SDL_RenderSetViewport(&renderer_, nullptr);
        return;
    }
    const int w = std::max(1, viewport.w / 2);
    const int h = std::max(1, viewport.h / 2);
    if (lowTarget_ == nullptr || lowW_ != w || lowH_ != h) {
        if (lowTarget_ != nullptr) SDL_DestroyTexture(lowTarget_);
        lowTarget_ = SDL_CreateTexture(&renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        lowW_ = w;
        lowH_ = h;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(&renderer_);
    if (lowTarget_ == nullptr || SDL_SetRenderTarget(&renderer_, lowTarget_) != 0) {
        // No render targets here: draw at full resolution instead.
        SDL_RenderSetViewport(&renderer_, &viewport);
        DrawScene(engine, rig, static_cast<float>(viewport.w), static_cast<float>(viewport.h), flash);
        SDL_RenderSetViewport(&renderer_, nullptr);
        return;
    }
    DrawScene(engine, rig, static_cast<float>(w), static_cast<float>(h), flash);
    SDL_SetRenderTarget(&renderer_, previous);
    SDL_RenderCopy(&renderer_, lowTarget_, nullptr, &viewport);
}

FirstPersonView::Look FirstPersonView::CurrentLook(platform::Engine& engine) {
    // One style per level scene; a scene without one is looked through again each frame, which
    // only a test scene is.
    if (!style_) style_ = engine.FindComponent<platform::ArenaStyle>();
    const platform::ArenaStyle* style = style_.Get();
    if (style == nullptr) return {kDefaultSky, kDefaultFog, kDefaultFogStart, kDefaultFogEnd};
    return {ToSdl(style->sky), ToSdl(style->fog), style->fogStart, style->fogEnd};
}

void FirstPersonView::RefreshArena(platform::Engine& engine, platform::Arena* arena) {
    if (arena == arena_.Get() && (arena != nullptr || !arenaDrawn_)) return;
    arena_ = arena;
    arenaDrawn_ = false;
    arenaFaces_.clear();
    if (arena == nullptr) return;
    const platform::world::ArenaWorld* world = nullptr;
    // An arena that cannot be built was reported when its level started; it is drawn as no
    // arena rather than tried again every frame.
    engine.Guarded("the view's arena", [&] { world = &arena->World(); });
    if (world == nullptr) return;
    const std::span<const platform::world::Solid> solids = world->Solids();
    // The world's solids carry no material: their pieces, in the same order, do.
    const std::vector<const platform::ArenaSolid*> pieces = platform::Arena::CollectPieces(arena->Node());
    const platform::ArenaStyle* style = style_.Get();

    float lowestTop = std::numeric_limits<float>::infinity();
    for (const auto& solid : solids) {
        if (solid.shape == platform::world::Solid::Shape::Box) lowestTop = std::min(lowestTop, solid.center.y + solid.size.y / 2.0f);
    }
    for (std::size_t s = 0; s < solids.size(); ++s) {
        const platform::world::Solid& solid = solids[s];
        const std::string* material = s < pieces.size() ? &pieces[s]->material : nullptr;
        const SDL_Color base = material != nullptr && style != nullptr ? ToSdl(style->ColorOf(*material)) : kUnknownMaterial;
        const Vec3 half = solid.size * 0.5f;
        const bool box = solid.shape == platform::world::Solid::Shape::Box;
        const std::span<const LocalFace> faces = box ? std::span<const LocalFace>(kBoxFaces) : std::span<const LocalFace>(kRampFaces);
        for (const LocalFace& local : faces) {
            Vec3 normal = local.normal;
            if (normal == Vec3{}) normal = platform::Normalized({0.0f, solid.size.z, -solid.size.y});  // the slope
            const Vec3 worldNormal = platform::world::ToWorld(solid, normal) - solid.center;
            const bool ground = box && local.top && solid.center.y + half.y <= lowestTop + kGroundSlack;
            std::array<Vec3, 4> c{};
            for (std::size_t i = 0; i < 4; ++i) c[i] = Scaled(local.signs[i], half);
            // Cut into cells along the face's two edges from its first corner.
            const int nu = std::max(1, static_cast<int>(std::ceil(platform::Distance(c[0], c[1]) / kCellSize)));
            const int nv = std::max(1, static_cast<int>(std::ceil(platform::Distance(c[0], c[3]) / kCellSize)));
            auto at = [&](int i, int j) {
                const float u = static_cast<float>(i) / static_cast<float>(nu);
                const float v = static_cast<float>(j) / static_cast<float>(nv);
                return platform::world::ToWorld(solid, Lerp(Lerp(c[0], c[1], u), Lerp(c[3], c[2], u), v));
            };
            for (int i = 0; i < nu; ++i) {
                for (int j = 0; j < nv; ++j) {
                    Face face;
                    face.corners = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
                    face.normal = worldNormal;
                    face.ground = ground;
                    face.Finish(ground && ((i + j) & 1) != 0 ? Shaded(base, kGroundChequer) : base);
                    arenaFaces_.push_back(face);
                }
            }
        }
    }
    arenaDrawn_ = true;
}

void FirstPersonView::DrawScene(platform::Engine& engine, const LevelRig& rig, float w, float h, bool flash) {
    Camera cam;
    cam.eye = rig.Eye();
    cam.forward = rig.Forward();
    const double yaw = rig.Yaw() * std::numbers::pi / 180.0;
    cam.right = {static_cast<float>(std::cos(yaw)), 0.0f, static_cast<float>(-std::sin(yaw))};
    cam.up = Cross(cam.forward, cam.right);
    cam.focal = (h / 2.0f) / static_cast<float>(std::tan(kFieldOfViewDegrees * std::numbers::pi / 360.0));
    cam.cx = w / 2.0f;
    cam.cy = h / 2.0f;

    const Look look = CurrentLook(engine);
    RefreshArena(engine, platform::Arena::Active(engine));
    DrawSky(cam, rig.Pitch(), w, h, look);

    frameFaces_.clear();
    if (!arenaDrawn_) AddCheckerFloor(cam, look);
    AddEnemies(engine);
    AddGrenades(rig);
    Paint(cam, look);
    DrawGun(w, h, flash);
}

void FirstPersonView::DrawSky(const Camera& cam, float pitch, float w, float h, const Look& look) {
    // Above the fade band the sky's own colour, down to the fog's at the horizon, the fog's
    // below it (the ground past the fog's end). Lines of equal elevation are taken as straight.
    auto lineOf = [&](float elevation) {
        const float off = std::clamp(elevation - pitch, -89.0f, 89.0f);
        return cam.cy - cam.focal * static_cast<float>(std::tan(off * std::numbers::pi / 180.0));
    };
    const float fadeTop = lineOf(kSkyFadeDegrees);
    const float horizon = lineOf(0.0f);
    auto colourAt = [&](float y) {
        if (y <= fadeTop) return look.sky;
        if (y >= horizon) return look.fog;
        return Blend(look.sky, look.fog, (y - fadeTop) / (horizon - fadeTop));
    };
    vertices_.clear();
    auto band = [&](float y0, float y1) {
        y0 = std::clamp(y0, 0.0f, h);
        y1 = std::clamp(y1, 0.0f, h);
        if (y1 <= y0) return;
        const SDL_Color top = colourAt(y0);
        const SDL_Color bottom = colourAt(y1);
        const SDL_Vertex a{{0.0f, y0}, top, {}};
        const SDL_Vertex b{{w, y0}, top, {}};
        const SDL_Vertex c{{w, y1}, bottom, {}};
        const SDL_Vertex d{{0.0f, y1}, bottom, {}};
        vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
    };
    band(0.0f, fadeTop);
    band(fadeTop, horizon);
    band(horizon, h);
    SDL_RenderGeometry(&renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
}

void FirstPersonView::AddCheckerFloor(const Camera& cam, const Look& look) {
    const int reach = static_cast<int>(kFloorReach / kTileSize);
    const int baseX = static_cast<int>(std::floor(cam.eye.x / kTileSize));
    const int baseZ = static_cast<int>(std::floor(cam.eye.z / kTileSize));
    const float reachable = std::min(kFloorReach, look.fogEnd > 0.0f ? look.fogEnd + kTileSize : kFloorReach);
    for (int i = -reach; i <= reach; ++i) {
        for (int j = -reach; j <= reach; ++j) {
            const float x0 = static_cast<float>(baseX + i) * kTileSize;
            const float z0 = static_cast<float>(baseZ + j) * kTileSize;
            const Vec3 rel = Vec3{x0 + kTileSize / 2.0f, 0.0f, z0 + kTileSize / 2.0f} - cam.eye;
            if (std::hypot(rel.x, rel.z) > reachable || Dot(rel, cam.forward) < -kTileSize * 1.5f) continue;
            Face face;
            face.corners = {Vec3{x0, 0.0f, z0}, Vec3{x0 + kTileSize, 0.0f, z0}, Vec3{x0 + kTileSize, 0.0f, z0 + kTileSize},
                            Vec3{x0, 0.0f, z0 + kTileSize}};
            face.normal = {0.0f, 1.0f, 0.0f};
            face.ground = true;
            face.Finish(((baseX + i + baseZ + j) & 1) == 0 ? kTileLight : kTileDark);
            frameFaces_.push_back(face);
        }
    }
}

void FirstPersonView::AddBox(const Vec3& feet, float yawDegrees, float fallDegrees, float lift, const Vec3& centre,
                             const Vec3& half, SDL_Color colour) {
    const double fall = fallDegrees * std::numbers::pi / 180.0;
    const auto cosFall = static_cast<float>(std::cos(fall));
    const auto sinFall = static_cast<float>(std::sin(fall));
    const Vec3 base = feet + Vec3{0.0f, lift, 0.0f};
    for (const LocalFace& local : kBoxFaces) {
        Face face;
        for (std::size_t i = 0; i < 4; ++i) {
            face.corners[i] = base + platform::TurnedOffset(Fallen(centre + Scaled(local.signs[i], half), cosFall, sinFall), yawDegrees);
        }
        face.normal = platform::TurnedOffset(Fallen(local.normal, cosFall, sinFall), yawDegrees);
        face.Finish(colour);
        frameFaces_.push_back(face);
    }
}

void FirstPersonView::AddEnemies(platform::Engine& engine) {
    const double now = engine.Clock().Time();
    for (platform::EnemyNpc* enemy : platform::FpsRig::LevelEnemies(engine)) {
        // A living enemy switched off by the level is not there; a dead one is deactivated and
        // lies where it fell.
        if (enemy->alive && !enemy->Node().ActiveSelf()) continue;
        float fallDegrees = 0.0f;
        if (!enemy->alive) {
            const double t = std::clamp((now - std::max(enemy->DiedAt(), 0.0)) / kFallSeconds, 0.0, 1.0);
            fallDegrees = static_cast<float>(90.0 * t * t);  // it topples, gathering speed
        }
        const double fall = fallDegrees * std::numbers::pi / 180.0;
        const auto cosFall = static_cast<float>(std::cos(fall));
        const auto sinFall = static_cast<float>(std::sin(fall));
        // Lifted by as much as the fall sinks it below its feet, so the body lies on the ground.
        float lowest = 0.0f;
        for (const auto& child : enemy->Node().Children()) {
            const auto* part = child->GetComponent<platform::BodyPart>();
            if (part == nullptr) continue;
            const platform::BodyPart::Box box = part->LocalBox();
            for (const LocalFace& local : kBoxFaces) {
                for (const Vec3& sign : local.signs) {
                    lowest = std::min(lowest, Fallen(box.center + Scaled(sign, box.halfExtents), cosFall, sinFall).y);
                }
            }
        }
        for (const auto& child : enemy->Node().Children()) {
            const auto* part = child->GetComponent<platform::BodyPart>();
            if (part == nullptr) continue;
            const platform::BodyPart::Box box = part->LocalBox();
            AddBox(enemy->Feet(), enemy->Yaw(), fallDegrees, -lowest, box.center, box.halfExtents, PartColour(part->PartKind()));
        }
    }
}

void FirstPersonView::AddGrenades(const LevelRig& rig) {
    const Vec3 half{kGrenadeSize / 2.0f, kGrenadeSize / 2.0f, kGrenadeSize / 2.0f};
    for (const platform::PlayerController::Grenade& grenade : rig.controller->Grenades()) {
        if (grenade.live) AddBox(grenade.position, 0.0f, 0.0f, 0.0f, {}, half, kGrenade);
    }
}

void FirstPersonView::Paint(const Camera& cam, const Look& look) {
    // The faces turned toward the eye and short of the fog's end, the floor first, then far to
    // near so that nearer ones cover what is behind them.
    painted_.clear();
    auto consider = [&](const Face& face) {
        if (Dot(face.normal, cam.eye - face.centre) <= 0.0f) return;
        const float depth = platform::Distance(cam.eye, face.centre);
        if (look.fogEnd > look.fogStart && depth - face.radius > look.fogEnd) return;
        painted_.push_back({&face, depth});
    };
    for (const Face& face : arenaFaces_) consider(face);
    for (const Face& face : frameFaces_) consider(face);
    std::sort(painted_.begin(), painted_.end(), [](const Painted& a, const Painted& b) {
        if (a.face->ground != b.face->ground) return a.face->ground;
        return a.depth > b.depth;
    });

    vertices_.clear();
    for (const Painted& item : painted_) {
        const Face& face = *item.face;
        // To view space, then clipped against the near plane (Sutherland-Hodgman on one plane).
        std::array<Vec3, 4> view{};
        for (std::size_t i = 0; i < 4; ++i) {
            const Vec3 r = face.corners[i] - cam.eye;
            view[i] = {Dot(r, cam.right), Dot(r, cam.up), Dot(r, cam.forward)};
        }
        std::array<Vec3, 8> clipped{};
        std::size_t count = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const Vec3 a = view[i];
            const Vec3 b = view[(i + 1) % 4];
            const bool aIn = a.z >= kNearPlane;
            const bool bIn = b.z >= kNearPlane;
            if (aIn) clipped[count++] = a;
            if (aIn != bIn) clipped[count++] = Lerp(a, b, (kNearPlane - a.z) / (b.z - a.z));
        }
        if (count < 3) continue;
        auto project = [&](const Vec3& v) {
            const SDL_Color colour = Fogged(face.colour, platform::Length(v), look.fog, look.fogStart, look.fogEnd);
            return SDL_Vertex{{cam.cx + v.x / v.z * cam.focal, cam.cy - v.y / v.z * cam.focal}, colour, {0.0f, 0.0f}};
        };
        const SDL_Vertex first = project(clipped[0]);
        SDL_Vertex previous = project(clipped[1]);
        for (std::size_t i = 2; i < count; ++i) {
            const SDL_Vertex next = project(clipped[i]);
            vertices_.insert(vertices_.end(), {first, previous, next});
            previous = next;
        }
    }
    if (!vertices_.empty()) {
        SDL_RenderGeometry(&renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
    }
}

void FirstPersonView::DrawGun(float w, float h, bool flash) {
    // A plain silhouette of the gun in hand, lower right, so the view reads as first person.
    const float s = h / 720.0f;
    auto quad = [&](float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3, SDL_Color c) {
        const SDL_Vertex v[6] = {{{x0, y0}, c, {}}, {{x1, y1}, c, {}}, {{x2, y2}, c, {}},
                                 {{x0, y0}, c, {}}, {{x2, y2}, c, {}}, {{x3, y3}, c, {}}};
        SDL_RenderGeometry(&renderer_, nullptr, v, 6, nullptr, 0);
    };
    const float bx = w * 0.5f + 140 * s;
    const float by = h;
    quad(bx, by, bx + 60 * s, by - 250 * s, bx + 110 * s, by - 250 * s, bx + 150 * s, by, SDL_Color{30, 32, 36, 255});
    quad(bx + 62 * s, by - 250 * s, bx + 72 * s, by - 300 * s, bx + 98 * s, by - 300 * s, bx + 108 * s, by - 250 * s,
         SDL_Color{45, 48, 54, 255});
    if (flash) {
        const float fx = bx + 85 * s;
        const float fy = by - 315 * s;
        quad(fx - 28 * s, fy, fx, fy - 34 * s, fx + 28 * s, fy, fx, fy + 20 * s, SDL_Color{255, 220, 120, 255});
    }
}
