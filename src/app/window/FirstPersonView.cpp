#include "app/window/FirstPersonView.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <span>
#include <string>

#include "app/window/GlDevice.h"
#include "app/window/GlDrawState.h"
#include "app/window/GlPass.h"
#include "app/window/GlPrograms.h"
#include "app/window/LevelRig.h"
#include "combat/Arena.h"
#include "combat/player/PlayerController.h"
#include "platform/engine/Engine.h"
#include "platform/kit/SolidPiece.h"
#include "platform/kit/SceneLook.h"
#include "platform/kit/FpsRig.h"
#include "platform/world/PhysicalWorld.h"
#include "platform/world/Solid.h"

namespace {
using platform::Vec3;

// The look of a level whose scene carries no SceneLook.
constexpr platform::Color kDefaultSky{70 / 255.0f, 110 / 255.0f, 160 / 255.0f, 1.0f};
constexpr platform::Color kDefaultFog{170 / 255.0f, 190 / 255.0f, 205 / 255.0f, 1.0f};
constexpr float kDefaultFogStart = 8.0f;
constexpr float kDefaultFogEnd = 45.0f;
// A solid drawn without a style or a material: the grey SceneLook gives a name it does not list.
constexpr platform::Color kUnknownMaterial{0.5f, 0.5f, 0.5f, 1.0f};
// The chequered floor of a level without an arena.
constexpr platform::Color kTileLight{96 / 255.0f, 104 / 255.0f, 84 / 255.0f, 1.0f};
constexpr platform::Color kTileDark{80 / 255.0f, 88 / 255.0f, 70 / 255.0f, 1.0f};
// The sun: where it stands (toward it, from the ground), and the share of light a face turned
// away from it still gets from the sky.
const Vec3 kSun = platform::Normalized({0.45f, 0.8f, -0.4f});
constexpr float kAmbient = 0.55f;
// Things past the fog's end are not drawn; the far plane lies this much beyond it.
constexpr float kFarMargin = 10.0f;
// Far plane where there is no fog to end the view.
constexpr float kFarWithoutFog = 500.0f;
// The gun's lens: nearest and farthest of what it draws, in metres from the eye.
constexpr float kGunNear = 0.01f;
constexpr float kGunFar = 5.0f;
// Full-screen triangle of the sky, in clip space.
constexpr float kSkyCorners[] = {-1.0f, -1.0f, 3.0f, -1.0f, -1.0f, 3.0f};

// A ramp rises along its own +z; its slope's normal depends on the box's proportions and is
// worked out where the faces are built (left zero here).
constexpr std::array<WorldVertices::BoxFace, 5> kRampFaces{{
    {{{{-1, -1, -1}, {1, -1, -1}, {1, 1, 1}, {-1, 1, 1}}}, {0, 0, 0}},
    {{{{-1, -1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, -1, -1}}}, {0, -1, 0}},
    {{{{-1, -1, 1}, {-1, 1, 1}, {1, 1, 1}, {1, -1, 1}}}, {0, 0, 1}},
    {{{{1, -1, -1}, {1, -1, 1}, {1, 1, 1}, {1, 1, 1}}}, {1, 0, 0}},
    {{{{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, 1}}}, {-1, 0, 0}},
}};

Vec3 Scaled(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

constexpr std::initializer_list<int> kWorldLayout{3, 3, 4, 4};
}  // namespace

FirstPersonView::FirstPersonView(const GlDevice& device)
    : device_(device),
      gl_(device.Gl()),
      sky_(gl_, {2}),
      arenaMesh_(gl_, kWorldLayout),
      solidMesh_(gl_, kWorldLayout),
      smokeMesh_(gl_, kWorldLayout),
      fireMesh_(gl_, kWorldLayout),
      gunMesh_(gl_, kWorldLayout),
      gunGlowMesh_(gl_, kWorldLayout) {
    sky_.Upload(kSkyCorners);
}

FirstPersonView::~FirstPersonView() = default;

FirstPersonView::Look FirstPersonView::CurrentLook(platform::Engine& engine) {
    // One style per level scene; a scene without one is looked through again each frame, which
    // only a test scene is.
    if (!style_) {
        style_ = engine.FindComponent<platform::SceneLook>();
        if (style_) looks_ = SurfaceLooks(engine.Loader().ActiveSceneName());
    }
    const platform::SceneLook* style = style_.Get();
    if (style == nullptr) return {kDefaultSky, kDefaultFog, kDefaultFogStart, kDefaultFogEnd};
    return {style->sky, style->fog, style->fogStart, style->fogEnd};
}

void FirstPersonView::RefreshArena(platform::Engine& engine, combat::Arena* arena) {
    if (arena == arena_.Get() && (arena != nullptr || !arenaDrawn_)) return;
    arena_ = arena;
    arenaDrawn_ = false;
    arenaVertices_.Clear();
    if (arena == nullptr) return;
    const platform::world::PhysicalWorld* world = nullptr;
    // An arena that cannot be built was reported when its level started; it is drawn as no
    // arena rather than tried again every frame.
    engine.Guarded("the view's arena", [&] { world = &arena->World(); });
    if (world == nullptr) return;
    const std::span<const platform::world::Solid> solids = world->Solids();
    // The world's solids carry no material: their pieces, in the same order, do.
    const std::vector<const platform::SolidPiece*> pieces = platform::SolidPiece::PiecesUnder(arena->Node());
    const platform::SceneLook* style = style_.Get();
    for (std::size_t s = 0; s < solids.size(); ++s) {
        const platform::world::Solid& solid = solids[s];
        const std::string* material = s < pieces.size() ? &pieces[s]->material : nullptr;
        const platform::Color colour = material != nullptr && style != nullptr ? style->ColorOf(*material) : kUnknownMaterial;
        const SurfaceLooks::Surface surface = material != nullptr ? looks_.Of(*material) : SurfaceLooks::Surface{};
        const Vec3 half = solid.size * 0.5f;
        const bool box = solid.shape == platform::world::Solid::Shape::Box;
        using Face = WorldVertices::BoxFace;
        const std::span<const Face> faces = box ? std::span<const Face>(WorldVertices::kBoxFaces) : std::span<const Face>(kRampFaces);
        for (const Face& local : faces) {
            Vec3 normal = local.normal;
            if (normal == Vec3{}) normal = platform::Normalized({0.0f, solid.size.z, -solid.size.y});  // the slope
            const Vec3 worldNormal = platform::Normalized(platform::world::ToWorld(solid, normal) - solid.center);
            std::array<Vec3, 4> corners{};
            std::array<platform::Vec2, 4> uv{};
            for (std::size_t i = 0; i < 4; ++i) {
                corners[i] = platform::world::ToWorld(solid, Scaled(local.signs[i], half));
                const platform::Vec2 at = WorldVertices::SurfaceUv(corners[i], worldNormal);
                uv[i] = {at.x / surface.scale, at.y / surface.scale};
            }
            arenaVertices_.Face(corners, worldNormal, uv, colour, {surface.pattern, 0.0f});
        }
    }
    arenaMesh_.Upload(arenaVertices_.Floats());
    arenaDrawn_ = true;
}

void FirstPersonView::AddCheckerFloor(const Vec3& eye, const Look& look) {
    const int reach = static_cast<int>(kFloorReach / kTileSize);
    const int baseX = static_cast<int>(std::floor(eye.x / kTileSize));
    const int baseZ = static_cast<int>(std::floor(eye.z / kTileSize));
    const float reachable = std::min(kFloorReach, look.fogEnd > 0.0f ? look.fogEnd + kTileSize : kFloorReach);
    for (int i = -reach; i <= reach; ++i) {
        for (int j = -reach; j <= reach; ++j) {
            const float x0 = static_cast<float>(baseX + i) * kTileSize;
            const float z0 = static_cast<float>(baseZ + j) * kTileSize;
            if (std::hypot(x0 + kTileSize / 2.0f - eye.x, z0 + kTileSize / 2.0f - eye.z) > reachable) continue;
            solid_.Face({Vec3{x0, 0.0f, z0}, Vec3{x0 + kTileSize, 0.0f, z0}, Vec3{x0 + kTileSize, 0.0f, z0 + kTileSize},
                         Vec3{x0, 0.0f, z0 + kTileSize}},
                        {0.0f, 1.0f, 0.0f}, ((baseX + i + baseZ + j) & 1) == 0 ? kTileLight : kTileDark, {});
        }
    }
}

void FirstPersonView::UseWorld(const Mat4& viewProj, const Vec3& eye, const Vec3& sun, bool fog, const Look& look,
                               bool detailed) const {
    const GlPrograms::World& world = device_.Programs().world;
    world.program->Use();
    gl_.UniformMatrix4fv(world.viewProj, 1, GL_FALSE, viewProj.m.data());
    gl_.Uniform3f(world.eye, eye.x, eye.y, eye.z);
    gl_.Uniform3f(world.sun, sun.x, sun.y, sun.z);
    gl_.Uniform1f(world.ambient, kAmbient);
    gl_.Uniform3f(world.fogColour, look.fog.r, look.fog.g, look.fog.b);
    gl_.Uniform3f(world.skyColour, look.sky.r, look.sky.g, look.sky.b);
    gl_.Uniform1f(world.skyFade, static_cast<float>(std::sin(platform::Radians(kSkyFadeDegrees))));
    gl_.Uniform2f(world.fogRange, look.fogStart, look.fogEnd);
    gl_.Uniform1f(world.fogOn, fog ? 1.0f : 0.0f);
    gl_.Uniform1f(world.patternDepth, detailed ? GlPrograms::kPatternDepth : GlPrograms::kPatternDepth / 2.0f);
}

void FirstPersonView::Draw(platform::Engine& engine, const LevelRig& rig, GLuint framebuffer, int x, int y, int w, int h,
                           Quality quality, bool flash) {
    if (w <= 0 || h <= 0) return;
    const bool high = quality == Quality::High;
    const int tw = high ? w : std::max(1, w / 2);
    const int th = high ? h : std::max(1, h / 2);
    const int samples = high ? std::min(kHighQualitySamples, device_.MaxSamples()) : 0;
    if (!target_ || target_->Width() != tw || target_->Height() != th || target_->Samples() != (samples > 1 ? samples : 0)) {
        target_.reset();
        target_ = std::make_unique<GlTarget>(gl_, tw, th, samples);
    }
    GlPass{target_->Framebuffer(), 0, 0, tw, th, platform::Color{0.0f, 0.0f, 0.0f, 1.0f}, true}.Begin(gl_);

    const Look look = CurrentLook(engine);
    RefreshArena(engine, combat::Arena::Active(engine));
    const double now = engine.Clock().Time();

    const Vec3 eye = rig.Eye();
    const Vec3 forward = rig.Forward();
    const double yaw = platform::Radians(rig.Yaw());
    const Vec3 right{static_cast<float>(std::cos(yaw)), 0.0f, static_cast<float>(-std::sin(yaw))};
    const Vec3 up = platform::Cross(forward, right);
    const bool fogged = look.fogEnd > look.fogStart;
    const float reach = fogged ? look.fogEnd + kFarMargin : kFarWithoutFog;
    const float aspect = static_cast<float>(tw) / static_cast<float>(th);
    const Mat4 projection = Mat4::Perspective(kFieldOfViewDegrees, aspect, kNearPlane, reach + kFarMargin);
    const Mat4 viewProj = projection * Mat4::Camera(eye, right, up, forward);

    solid_.Clear();
    smoke_.Clear();
    fire_.Clear();
    if (!arenaDrawn_) AddCheckerFloor(eye, look);
    enemies_.Build(engine, looks_, eye, reach, right, up, solid_, fire_);
    grenades_.Build(now, rig, right, up, high, solid_, fire_, smoke_);

    UseWorld(viewProj, eye, kSun, true, look, high);
    const GlDrawState opaque{true, true, true, GlDrawState::Blend::None};
    opaque.Apply(gl_);
    if (arenaDrawn_) arenaMesh_.Draw();
    solidMesh_.Upload(solid_.Floats());
    solidMesh_.Draw();
    // The sky, after the solid world: it lies at the far plane, so only the pixels nothing else
    // covers are shaded for it.
    const GlPrograms::Sky& sky = device_.Programs().sky;
    GlDrawState{true, false, false, GlDrawState::Blend::None}.Apply(gl_);
    sky.program->Use();
    const Mat4 inverse = (projection * Mat4::Camera({}, right, up, forward)).Inverse();
    gl_.UniformMatrix4fv(sky.inverse, 1, GL_FALSE, inverse.m.data());
    gl_.Uniform3f(sky.sky, look.sky.r, look.sky.g, look.sky.b);
    gl_.Uniform3f(sky.fog, look.fog.r, look.fog.g, look.fog.b);
    gl_.Uniform1f(sky.fade, static_cast<float>(std::sin(platform::Radians(kSkyFadeDegrees))));
    gl_.Uniform3f(sky.sun, kSun.x, kSun.y, kSun.z);
    sky_.Draw();

    // Smoke and scorches over the solid world, then light added on top; neither hides what
    // lies behind it.
    UseWorld(viewProj, eye, kSun, true, look, high);
    GlDrawState{true, false, false, GlDrawState::Blend::Alpha}.Apply(gl_);
    smokeMesh_.Upload(smoke_.Floats());
    smokeMesh_.Draw();
    GlDrawState{true, false, false, GlDrawState::Blend::Additive}.Apply(gl_);
    fireMesh_.Upload(fire_.Floats());
    fireMesh_.Draw();

    // The gun in hand, through its own lens and over a cleared depth, so no wall cuts into it.
    gunSolid_.Clear();
    gunGlow_.Clear();
    gun_.Build(engine, rig, flash, gunSolid_, gunGlow_);
    GlPass{target_->Framebuffer(), 0, 0, tw, th, std::nullopt, true}.Begin(gl_);
    const Mat4 gunViewProj = Mat4::Perspective(kGunFieldOfViewDegrees, aspect, kGunNear, kGunFar) *
                             Mat4::Camera({}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    const Vec3 sunSeen{platform::Dot(kSun, right), platform::Dot(kSun, up), platform::Dot(kSun, forward)};
    UseWorld(gunViewProj, {}, sunSeen, false, look, high);
    opaque.Apply(gl_);
    gunMesh_.Upload(gunSolid_.Floats());
    gunMesh_.Draw();
    GlDrawState{true, false, false, GlDrawState::Blend::Additive}.Apply(gl_);
    gunGlowMesh_.Upload(gunGlow_.Floats());
    gunGlowMesh_.Draw();

    target_->Copy(framebuffer, x, y, w, h);
}
