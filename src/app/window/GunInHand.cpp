#include "app/window/GunInHand.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

#include "app/window/GlPrograms.h"
#include "app/window/LevelRig.h"
#include "app/window/Mat4.h"
#include "combat/player/PlayerController.h"
#include "combat/weapons/FpsWeapons.h"
#include "platform/engine/Engine.h"

namespace {
using platform::Vec3;
using Class = combat::WeaponBehavior::WeaponClass;

// The colours guns are made of.
enum Stuff { kSteel, kBlack, kWood, kPolymer, kOlive, kGlove, kLens };
constexpr platform::Color kStuff[] = {
    {0.46f, 0.47f, 0.5f, 1.0f},  {0.27f, 0.27f, 0.29f, 1.0f},   {0.5f, 0.31f, 0.16f, 1.0f}, {0.6f, 0.52f, 0.37f, 1.0f},
    {0.33f, 0.38f, 0.23f, 1.0f}, {0.28f, 0.25f, 0.21f, 1.0f}, {0.3f, 0.5f, 0.7f, 1.0f},
};

struct Piece {
    Vec3 centre;
    Vec3 half;
    Stuff stuff;
};
// A gun in its own frame: the grip at the origin, the barrel along +z, up +y.
struct Model {
    Class kind;
    Vec3 hold;       // where the grip sits in camera space at rest
    Vec3 support;    // the other hand, in the gun's frame (the grip for a one-handed hold)
    Vec3 muzzle;     // in the gun's frame; y below -1: none
    float recoil;    // kick at a round: metres back
    float climb;     // kick at a round: degrees up
    float flash;     // size of the muzzle flash, metres
    std::span<const Piece> pieces;
};

constexpr Piece kRifle[] = {
    {{0, 0.03f, 0.1f}, {0.035f, 0.05f, 0.16f}, kBlack},     {{0, 0.045f, 0.32f}, {0.032f, 0.036f, 0.1f}, kBlack},
    {{0, 0.05f, 0.5f}, {0.012f, 0.012f, 0.1f}, kSteel},     {{0, 0.01f, -0.15f}, {0.026f, 0.05f, 0.1f}, kBlack},
    {{0, -0.08f, 0.13f}, {0.018f, 0.07f, 0.032f}, kSteel},  {{0, 0.1f, 0.1f}, {0.01f, 0.02f, 0.06f}, kBlack},
    {{0, -0.045f, 0.0f}, {0.02f, 0.05f, 0.025f}, kBlack},
};
constexpr Piece kPistol[] = {
    {{0, 0.04f, 0.07f}, {0.022f, 0.026f, 0.1f}, kSteel},
    {{0, 0.01f, 0.06f}, {0.02f, 0.016f, 0.08f}, kBlack},
    {{0, -0.05f, 0.0f}, {0.021f, 0.055f, 0.028f}, kBlack},
    {{0, 0.07f, 0.15f}, {0.004f, 0.006f, 0.006f}, kBlack},
};
constexpr Piece kSmg[] = {
    {{0, 0.03f, 0.1f}, {0.03f, 0.042f, 0.14f}, kBlack},    {{0, 0.036f, 0.28f}, {0.022f, 0.022f, 0.05f}, kBlack},
    {{0, 0.036f, 0.35f}, {0.01f, 0.01f, 0.03f}, kSteel},   {{0, -0.11f, 0.16f}, {0.014f, 0.1f, 0.02f}, kSteel},
    {{0, 0.02f, -0.09f}, {0.012f, 0.03f, 0.07f}, kSteel},  {{0, -0.045f, 0.0f}, {0.02f, 0.05f, 0.025f}, kBlack},
};
constexpr Piece kSniper[] = {
    {{0, 0.03f, 0.08f}, {0.035f, 0.05f, 0.2f}, kOlive},     {{0, 0.045f, 0.5f}, {0.014f, 0.014f, 0.24f}, kSteel},
    {{0, 0.045f, 0.76f}, {0.022f, 0.02f, 0.03f}, kBlack},   {{0, 0.125f, 0.1f}, {0.026f, 0.026f, 0.13f}, kBlack},
    {{0, 0.125f, 0.235f}, {0.03f, 0.03f, 0.008f}, kLens},   {{0, 0.088f, 0.1f}, {0.012f, 0.014f, 0.02f}, kBlack},
    {{0, 0.0f, -0.2f}, {0.03f, 0.07f, 0.13f}, kOlive},      {{0, -0.07f, 0.1f}, {0.018f, 0.04f, 0.03f}, kSteel},
    {{0, -0.045f, 0.0f}, {0.02f, 0.05f, 0.025f}, kBlack},
};
constexpr Piece kShotgun[] = {
    {{0, 0.03f, 0.05f}, {0.032f, 0.045f, 0.1f}, kBlack},    {{0, 0.055f, 0.36f}, {0.02f, 0.02f, 0.24f}, kSteel},
    {{0, 0.018f, 0.32f}, {0.016f, 0.016f, 0.2f}, kSteel},   {{0, 0.018f, 0.3f}, {0.03f, 0.03f, 0.08f}, kWood},
    {{0, 0.0f, -0.17f}, {0.028f, 0.06f, 0.12f}, kWood},     {{0, -0.045f, 0.0f}, {0.02f, 0.05f, 0.025f}, kWood},
};
constexpr Piece kGrenade[] = {
    {{0, 0.05f, 0.04f}, {0.035f, 0.045f, 0.035f}, kOlive},
    {{0.0f, 0.105f, 0.04f}, {0.012f, 0.012f, 0.012f}, kSteel},
    {{0.025f, 0.08f, 0.04f}, {0.006f, 0.03f, 0.012f}, kSteel},
};

constexpr Model kModels[] = {
    {Class::Rifle, {0.17f, -0.17f, 0.42f}, {0, 0.0f, 0.32f}, {0, 0.05f, 0.6f}, 0.04f, 4.0f, 0.055f, kRifle},
    {Class::Pistol, {0.11f, -0.13f, 0.36f}, {0, -0.04f, 0.0f}, {0, 0.04f, 0.18f}, 0.045f, 9.0f, 0.04f, kPistol},
    {Class::Smg, {0.15f, -0.16f, 0.4f}, {0, 0.0f, 0.26f}, {0, 0.036f, 0.38f}, 0.025f, 2.5f, 0.045f, kSmg},
    {Class::Sniper, {0.18f, -0.18f, 0.4f}, {0, 0.0f, 0.36f}, {0, 0.045f, 0.8f}, 0.08f, 10.0f, 0.08f, kSniper},
    {Class::Shotgun, {0.17f, -0.17f, 0.42f}, {0, 0.0f, 0.3f}, {0, 0.055f, 0.6f}, 0.07f, 8.0f, 0.085f, kShotgun},
    {Class::Grenade, {0.17f, -0.16f, 0.38f}, {0, -2.0f, 0.0f}, {0, -2.0f, 0.0f}, 0.0f, 0.0f, 0.0f, kGrenade},
};

// Seconds a round's kick (at its height as the round leaves) takes to fall back to a tenth.
constexpr double kKickFall = 0.12;
// A new gun comes up over this long; a reload eases in and out at this rate (per second).
constexpr double kRaiseSeconds = 0.3;
constexpr float kReloadRate = 8.0f;
// Walking sway: its pace (radians a second) and reach (metres).
constexpr float kSwayRate = 9.0f;
constexpr float kSwayReach = 0.012f;
// Game seconds a round's flash shows at the muzzle.
constexpr double kFlashSeconds = 0.05;
// The gun points a little inward, at the crosshair's distance.
constexpr float kToeInDegrees = -3.0f;
// The models are made at life size; held at arm's length they would fill the view.
constexpr float kModelScale = 0.8f;

const Model& ModelOf(Class kind) {
    for (const Model& model : kModels) {
        if (model.kind == kind) return model;
    }
    return kModels[0];
}
}  // namespace

void GunInHand::Build(platform::Engine& engine, const LevelRig& rig, bool flash, WorldVertices& solid, WorldVertices& glow) {
    const double now = engine.Clock().Time();
    const float dt = static_cast<float>(std::clamp(now - drawnAt_, 0.0, 0.25));
    drawnAt_ = now;
    const combat::PlayerController& controller = *rig.controller;
    if (shooter_.Get() != &controller) {
        // A new level's player: its rounds and gun count from its own start.
        shooter_ = rig.controller;
        slot_ = -2;
    }
    const combat::WeaponBehavior* weapon = rig.weapons->CurrentWeaponBehavior();
    if (weapon == nullptr || !weapon->haveWeapon) return;
    if (rig.weapons->currentWeapon != slot_) {
        if (slot_ != -2) switchAt_ = now;
        slot_ = rig.weapons->currentWeapon;
    }
    lastSerial_ = controller.LastShot().serial;
    reload_ += ((controller.IsReloading() ? 1.0f : 0.0f) - reload_) * (1.0f - std::exp(-kReloadRate * dt));
    walking_ += ((controller.IsMoving() ? 1.0f : 0.0f) - walking_) * (1.0f - std::exp(-kReloadRate * dt));
    sway_ = std::fmod(sway_ + kSwayRate * dt * walking_, 2.0f * std::numbers::pi_v<float>);

    const Model& model = ModelOf(weapon->isGrenade ? Class::Grenade : weapon->weaponClass);
    shown_ = model.kind;
    const double since = controller.LastShot().time >= 0.0 ? now - controller.LastShot().time : -1.0;
    kick_ = since < 0.0 ? 0.0f : static_cast<float>(std::exp(-since / kKickFall * std::log(10.0)));
    if (kick_ < 1e-3f) kick_ = 0.0f;
    const double raised = std::clamp((now - switchAt_) / kRaiseSeconds, 0.0, 1.0);
    const float lowered = static_cast<float>(1.0 - raised * raised * (3.0 - 2.0 * raised));

    const Vec3 hold = model.hold + Vec3{kSwayReach * std::sin(sway_) * walking_,
                                        kSwayReach * std::abs(std::cos(sway_)) * walking_ - 0.3f * lowered - 0.16f * reload_,
                                        -model.recoil * kick_};
    const Mat4 gun = Mat4::Translation(hold) * Mat4::RotationY(kToeInDegrees) * Mat4::RotationX(-model.climb * kick_ - 25.0f * reload_) *
                     Mat4::RotationZ(28.0f * reload_) * Mat4::Scale({kModelScale, kModelScale, kModelScale});
    for (const Piece& piece : model.pieces) solid.Box(gun, piece.centre, piece.half, kStuff[piece.stuff]);
    // Gloved hands: the trigger hand on the grip, the other under the fore-end, and the
    // forearms running back out of sight.
    const Vec3 grip = gun.Point({0.0f, -0.05f, -0.01f});
    solid.Box(gun, {0.0f, -0.05f, -0.01f}, {0.03f, 0.045f, 0.045f}, kStuff[kGlove]);
    solid.Box(Mat4::Translation((grip + Vec3{0.08f, -0.2f, -0.25f}) * 0.5f), {}, {0.045f, 0.12f, 0.16f}, kStuff[kOlive]);
    if (model.support.y > -1.0f) {
        solid.Box(gun, model.support + Vec3{0.0f, -0.02f, 0.0f}, {0.035f, 0.035f, 0.05f}, kStuff[kGlove]);
    }
    if ((flash || (since >= 0.0 && since < kFlashSeconds)) && model.muzzle.y > -1.0f) {
        const Vec3 muzzle = gun.Point(model.muzzle);
        // A star of three crossed petals round a hot core, turned by the round so no two look
        // alike.
        const float turn = static_cast<float>(lastSerial_ % 7) * 25.0f;
        const float s = model.flash;
        for (const float angle : {turn, turn + 60.0f, turn + 120.0f}) {
            const Mat4 petal = Mat4::Translation(muzzle) * Mat4::RotationZ(angle);
            const Vec3 a = petal.Point({-s, 0.0f, 0.0f});
            const Vec3 b = petal.Point({0.0f, -s * 0.12f, 0.0f});
            const Vec3 c = petal.Point({s, 0.0f, 0.0f});
            const Vec3 d = petal.Point({0.0f, s * 0.12f, 0.0f});
            glow.Face({a, b, c, d}, {0.0f, 0.0f, -1.0f}, {1.0f, 0.72f, 0.3f, 0.85f}, {GlPrograms::kPlain, 1.0f});
        }
        const Mat4 core = Mat4::Translation(muzzle) * Mat4::RotationZ(45.0f + turn);
        const float r = s * 0.3f;
        glow.Face({core.Point({-r, 0, 0}), core.Point({0, -r, 0}), core.Point({r, 0, 0}), core.Point({0, r, 0})}, {0.0f, 0.0f, -1.0f},
                  {1.0f, 0.95f, 0.75f, 1.0f}, {GlPrograms::kPlain, 1.0f});
    }
}
