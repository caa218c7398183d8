#include "app/window/FirstPersonView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/window/LevelRig.h"
#include "platform/engine/Engine.h"
#include "platform/kit/BodyPart.h"
#include "platform/kit/EnemyNpc.h"
#include "platform/kit/FpsRig.h"

namespace {
using platform::Vec3;

// Colours of the world. Fog blends geometry toward the horizon colour with distance.
constexpr SDL_Color kSkyTop{70, 110, 160, 255};
constexpr SDL_Color kHorizon{170, 190, 205, 255};
constexpr SDL_Color kTileLight{96, 104, 84, 255};
constexpr SDL_Color kTileDark{80, 88, 70, 255};
constexpr SDL_Color kLegs{52, 58, 48, 255};
constexpr SDL_Color kChest{92, 100, 62, 255};
constexpr SDL_Color kHead{205, 160, 125, 255};
constexpr float kFogStart = 8.0f;
constexpr float kFogEnd = 45.0f;
// Light on a box face by its facing: top, bottom, and the two pairs of sides.
constexpr float kLightTop = 1.0f;
constexpr float kLightBottom = 0.45f;
constexpr float kLightSideX = 0.8f;
constexpr float kLightSideZ = 0.65f;

Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

SDL_Color Blend(SDL_Color a, SDL_Color b, float t) {
    auto ch = [t](Uint8 x, Uint8 y) { return static_cast<Uint8>(std::lround(x + (y - x) * std::clamp(t, 0.0f, 1.0f))); };
    return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), 255};
}
SDL_Color Lit(SDL_Color c, float k) {
    return {static_cast<Uint8>(c.r * k), static_cast<Uint8>(c.g * k), static_cast<Uint8>(c.b * k), c.a};
}
SDL_Color Fogged(SDL_Color c, float distance) {
    return Blend(c, kHorizon, (distance - kFogStart) / (kFogEnd - kFogStart));
}
SDL_Color PartColour(platform::BodyPart::Kind kind) {
    switch (kind) {
        case platform::BodyPart::Kind::Head: return kHead;
        case platform::BodyPart::Kind::Legs: return kLegs;
        case platform::BodyPart::Kind::Chest: break;
    }
    return kChest;
}
}  // namespace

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

    // Sky: a gradient down to the horizon line, which moves with the pitch.
    const float horizon = std::clamp(cam.cy + cam.focal * static_cast<float>(std::tan(rig.Pitch() * std::numbers::pi / 180.0)), -h, 2.0f * h);
    vertices_.clear();
    auto vertex = [](float x, float y, SDL_Color c) { return SDL_Vertex{{x, y}, c, {0.0f, 0.0f}}; };
    const float skyBottom = std::max(horizon, 0.0f);
    vertices_ = {vertex(0, 0, kSkyTop), vertex(w, 0, kSkyTop), vertex(w, skyBottom, kHorizon),
                 vertex(0, 0, kSkyTop), vertex(w, skyBottom, kHorizon), vertex(0, skyBottom, kHorizon),
                 vertex(0, skyBottom, kHorizon), vertex(w, skyBottom, kHorizon), vertex(w, h, kHorizon),
                 vertex(0, skyBottom, kHorizon), vertex(w, h, kHorizon), vertex(0, h, kHorizon)};
    SDL_RenderGeometry(&renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);

    // Floor tiles, far ones first so nearer ones cover them.
    std::vector<Face> faces;
    const float floorY = 0.0f;
    const int reach = static_cast<int>(kFloorReach / kTileSize);
    const int baseX = static_cast<int>(std::floor(cam.eye.x / kTileSize));
    const int baseZ = static_cast<int>(std::floor(cam.eye.z / kTileSize));
    for (int i = -reach; i <= reach; ++i) {
        for (int j = -reach; j <= reach; ++j) {
            const float x0 = static_cast<float>(baseX + i) * kTileSize;
            const float z0 = static_cast<float>(baseZ + j) * kTileSize;
            const Vec3 centre{x0 + kTileSize / 2.0f, floorY, z0 + kTileSize / 2.0f};
            const Vec3 rel = (centre - cam.eye);
            const float distance = std::hypot(rel.x, rel.z);
            if (distance > kFloorReach || Dot(rel, cam.forward) < -kTileSize * 1.5f) continue;
            const bool light = ((baseX + i + baseZ + j) & 1) == 0;
            faces.push_back({{{x0, floorY, z0}, {x0 + kTileSize, floorY, z0}, {x0 + kTileSize, floorY, z0 + kTileSize},
                              {x0, floorY, z0 + kTileSize}},
                             Fogged(light ? kTileLight : kTileDark, distance),
                             distance});
        }
    }
    std::sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) { return a.depth > b.depth; });
    for (const Face& face : faces) DrawPolygon(cam, face.corners, face.colour);

    // Enemies: every face of every part box, sorted far to near together.
    faces.clear();
    for (platform::EnemyNpc* enemy : platform::FpsRig::LevelEnemies(engine)) {
        if (!enemy->alive || !enemy->Node().ActiveInHierarchy()) continue;
        const Vec3 feet = enemy->Feet();
        for (const auto& child : enemy->Node().Children()) {
            const auto* part = child->GetComponent<platform::BodyPart>();
            if (part == nullptr) continue;
            const platform::BodyPart::Box box = part->LocalBox();
            const Vec3 a = feet + box.center - box.halfExtents;
            const Vec3 b = feet + box.center + box.halfExtents;
            const SDL_Color base = PartColour(part->PartKind());
            const Vec3 centre = Lerp(a, b, 0.5f);
            const float distance = std::sqrt(Dot((centre - cam.eye), (centre - cam.eye)));
            const SDL_Color fogged = Fogged(base, distance);
            struct Side {
                Vec3 c[4];
                float light;
                Vec3 normal;
            };
            const Side sides[6] = {
                {{{a.x, b.y, a.z}, {b.x, b.y, a.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}}, kLightTop, {0, 1, 0}},
                {{{a.x, a.y, a.z}, {a.x, a.y, b.z}, {b.x, a.y, b.z}, {b.x, a.y, a.z}}, kLightBottom, {0, -1, 0}},
                {{{a.x, a.y, a.z}, {a.x, b.y, a.z}, {a.x, b.y, b.z}, {a.x, a.y, b.z}}, kLightSideX, {-1, 0, 0}},
                {{{b.x, a.y, a.z}, {b.x, a.y, b.z}, {b.x, b.y, b.z}, {b.x, b.y, a.z}}, kLightSideX, {1, 0, 0}},
                {{{a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, b.y, a.z}, {a.x, b.y, a.z}}, kLightSideZ, {0, 0, -1}},
                {{{a.x, a.y, b.z}, {a.x, b.y, b.z}, {b.x, b.y, b.z}, {b.x, a.y, b.z}}, kLightSideZ, {0, 0, 1}},
            };
            for (const Side& side : sides) {
                const Vec3 faceCentre = Lerp(side.c[0], side.c[2], 0.5f);
                // Faces turned away from the eye are hidden by the box's others.
                if (Dot(side.normal, (cam.eye - faceCentre)) <= 0.0f) continue;
                faces.push_back({{side.c[0], side.c[1], side.c[2], side.c[3]},
                                 Lit(fogged, side.light),
                                 std::sqrt(Dot((faceCentre - cam.eye), (faceCentre - cam.eye)))});
            }
        }
    }
    std::sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) { return a.depth > b.depth; });
    for (const Face& face : faces) DrawPolygon(cam, face.corners, face.colour);
    DrawGun(w, h, flash);
}

void FirstPersonView::DrawPolygon(const Camera& cam, const std::vector<Vec3>& corners, SDL_Color colour) {
    // To view space, then clip against the near plane (Sutherland-Hodgman on one plane).
    std::vector<Vec3> view;
    view.reserve(corners.size());
    for (const Vec3& p : corners) {
        const Vec3 r = (p - cam.eye);
        view.push_back({Dot(r, cam.right), Dot(r, cam.up), Dot(r, cam.forward)});
    }
    std::vector<Vec3> clipped;
    for (std::size_t i = 0; i < view.size(); ++i) {
        const Vec3 a = view[i];
        const Vec3 b = view[(i + 1) % view.size()];
        const bool aIn = a.z >= kNearPlane;
        const bool bIn = b.z >= kNearPlane;
        if (aIn) clipped.push_back(a);
        if (aIn != bIn) clipped.push_back(Lerp(a, b, (kNearPlane - a.z) / (b.z - a.z)));
    }
    if (clipped.size() < 3) return;
    vertices_.clear();
    auto project = [&](const Vec3& v) {
        return SDL_Vertex{{cam.cx + v.x / v.z * cam.focal, cam.cy - v.y / v.z * cam.focal}, colour, {0.0f, 0.0f}};
    };
    for (std::size_t i = 1; i + 1 < clipped.size(); ++i) {
        vertices_.push_back(project(clipped[0]));
        vertices_.push_back(project(clipped[i]));
        vertices_.push_back(project(clipped[i + 1]));
    }
    SDL_RenderGeometry(&renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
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
