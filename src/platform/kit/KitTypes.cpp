/*
 * Tells the component registry which members of the kit's classes can be set by name, which
 * methods can be called by name, and which values a field accepts. Four small templates in the
 * unnamed namespace build checked field descriptions from a name, a member pointer, a predicate
 * and a phrase describing the accepted range. RegisterKitTypes then makes one chain of calls per
 * type: Field for a member without a range, CustomField for one with a check, Method for a
 * callable. It keeps no state of its own; what it sets up lives in the registry passed in.
 */
#include "platform/kit/KitTypes.h"

#include <string>
#include <utility>

#include "platform/content/ComponentRegistry.h"
#include "platform/kit/Arena.h"
#include "platform/kit/ArenaSolid.h"
#include "platform/kit/ArenaStyle.h"
#include "platform/kit/AudioSource.h"
#include "platform/kit/BodyPart.h"
#include "platform/kit/CombatSounds.h"
#include "platform/kit/EnemyNpc.h"
#include "platform/kit/FpsCamera.h"
#include "platform/kit/FpsPlayer.h"
#include "platform/kit/FpsWeapons.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/WeaponBehavior.h"

namespace platform {

namespace {

// M is deduced from the member pointer, so one template serves members of different numeric types,
// and M{0} keeps the comparison in the member's own type. Zero passes. A float NaN fails, because
// comparisons with it are false.
template <class T, class M>
FieldInfo NotNegative(std::string name, M T::*member) {
    return CheckedFieldInfo(
        std::move(name), member, [](const M& v) { return v >= M{0}; }, "0 or more");
}

// The comparison is strict, for values where nothing at all would make no sense, such as a
// capsule's radius: 0 fails and 0.01 passes.
template <class T>
FieldInfo Positive(std::string name, float T::*member) {
    return CheckedFieldInfo(
        std::move(name), member, [](float v) { return v > 0.0f; }, "above 0");
}

// Both ends are included, so an accuracy of 0 or 1 passes while 1.01 fails.
template <class T>
FieldInfo Share(std::string name, float T::*member) {
    return CheckedFieldInfo(
        std::move(name), member, [](float v) { return v >= 0.0f && v <= 1.0f; }, "within 0..1");
}

// The limit differs by field, so the predicate captures it by value and does not depend on this
// call's parameter afterwards. The text drops a fraction that the check still honours: 89.0f reads
// as 89, but 22.5f would read as 22. Whole degrees keep the two in step.
template <class T>
FieldInfo Angle(std::string name, float T::*member, float most) {
    return CheckedFieldInfo(
        std::move(name), member, [most](float v) { return v >= 0.0f && v <= most; },
        "an angle of 0 up to " + std::to_string(static_cast<int>(most)) + " degrees");
}

}  // namespace

void RegisterKitTypes(ComponentRegistry& registry) {
    registry.Component<FpsPlayer>("FpsPlayer")
        .Field("hitPoints", &FpsPlayer::hitPoints)
        .CustomField(Positive("maximumHitPoints", &FpsPlayer::maximumHitPoints))
        .Field("painFadeObj", &FpsPlayer::painFadeObj)
        .Field("crosshairObj", &FpsPlayer::crosshairObj)
        .Field("hitmarkerObj", &FpsPlayer::hitmarkerObj)
        .Method("ApplyDamage", &FpsPlayer::ApplyDamage);

    // PlayerController::Walk hands radius, height, stepHeight and maxSlope to the arena's walker
    // unchanged, so a value outside these limits would reach the collision code as it stands. A
    // maxSlope of 89 passes; 90, a vertical wall, does not.
    registry.Component<PlayerController>("PlayerController")
        .CustomField(NotNegative("walkSpeed", &PlayerController::walkSpeed))
        .CustomField(Positive("radius", &PlayerController::radius))
        .CustomField(Positive("height", &PlayerController::height))
        .CustomField(NotNegative("stepHeight", &PlayerController::stepHeight))
        .CustomField(Angle("maxSlope", &PlayerController::maxSlope, 89.0f))
        .Field("automaticFire", &PlayerController::automaticFire)
        .Field("primarySlot", &PlayerController::primarySlot)
        .Field("secondarySlot", &PlayerController::secondarySlot)
        .Method("Reload", &PlayerController::Reload)
        .Method("FireOnce", &PlayerController::FireOnce);

    registry.Component<FpsWeapons>("FpsWeapons")
        .CustomField(CheckedFieldInfo(
            "weaponOrder", &FpsWeapons::weaponOrder,
            [](const std::vector<Ref<WeaponBehavior>>& slots) {
                // Only the length is checked, so null entries pass and code that reads a slot has
                // to test it. The list must reach kGrenadeSlot because the grenade is looked up by
                // that fixed index: with the grenade in slot 10, a list of 10 ends at index 9 and
                // is one short.
                return slots.size() >= static_cast<std::size_t>(FpsWeapons::kMinimumSlots);
            },
            "a list of at least " + std::to_string(FpsWeapons::kMinimumSlots) + " weapon slots (slot " +
                std::to_string(FpsWeapons::kGrenadeSlot) + " is the grenade)"))
        .CustomField(NotNegative("firstWeapon", &FpsWeapons::firstWeapon))
        .Field("currentWeapon", &FpsWeapons::currentWeapon);

    // PlayerController::Shoot passes the class chosen here to CombatSounds::ShotOf, which picks
    // the shot's clip when the gun has none of its own.
    registry.Enum<WeaponBehavior::WeaponClass>("WeaponClass", {{"Rifle", WeaponBehavior::WeaponClass::Rifle},
                                                             {"Pistol", WeaponBehavior::WeaponClass::Pistol},
                                                             {"Smg", WeaponBehavior::WeaponClass::Smg},
                                                             {"Sniper", WeaponBehavior::WeaponClass::Sniper},
                                                             {"Shotgun", WeaponBehavior::WeaponClass::Shotgun},
                                                             {"Grenade", WeaponBehavior::WeaponClass::Grenade}});
    // Some fields change meaning with the weapon. For a grenade, PlayerController::Burst takes
    // range as the blast radius, with a default in place of 0. For a gun, spread is the largest
    // angle off the aim, and pellets is the number of rays cast per round, so the bound of 32 also
    // caps the work of one shot.
    registry.Component<WeaponBehavior>("WeaponBehavior")
        .Field("haveWeapon", &WeaponBehavior::haveWeapon)
        .CustomField(NotNegative("ammo", &WeaponBehavior::ammo))
        .CustomField(NotNegative("bulletsLeft", &WeaponBehavior::bulletsLeft))
        .CustomField(NotNegative("bulletsPerClip", &WeaponBehavior::bulletsPerClip))
        .CustomField(NotNegative("damage", &WeaponBehavior::damage))
        .CustomField(NotNegative("range", &WeaponBehavior::range))
        .CustomField(Positive("fireRate", &WeaponBehavior::fireRate))
        .CustomField(Angle("spread", &WeaponBehavior::spread, 45.0f))
        .CustomField(NotNegative("reloadTime", &WeaponBehavior::reloadTime))
        .CustomField(CheckedFieldInfo(
            "pellets", &WeaponBehavior::pellets, [](int v) { return v >= 1 && v <= 32; }, "1 up to 32"))
        .CustomField(NotNegative("noiseRadius", &WeaponBehavior::noiseRadius))
        .CustomField(NotNegative("fuseTime", &WeaponBehavior::fuseTime))
        .CustomField(NotNegative("throwSpeed", &WeaponBehavior::throwSpeed))
        .Field("isGrenade", &WeaponBehavior::isGrenade)
        .Field("weaponClass", &WeaponBehavior::weaponClass)
        .Field("weaponName", &WeaponBehavior::weaponName)
        .Method("Reload", &WeaponBehavior::Reload);

    registry.Component<FpsCamera>("FpsCamera")
        .CustomField(NotNegative("sensitivity", &FpsCamera::sensitivity))
        .Field("yaw", &FpsCamera::yaw)
        .Field("pitch", &FpsCamera::pitch);

    // Intervals must be above 0 while plain durations may be 0, so an enemy can react without
    // delay but cannot be given a zero gap between attacks. accuracy and coverHealth are
    // fractions, not percentages: 0.25 passes and 25 fails.
    registry.Component<EnemyNpc>("EnemyNpc")
        .CustomField(Positive("hitPoints", &EnemyNpc::hitPoints))
        .Field("alive", &EnemyNpc::alive)
        .CustomField(NotNegative("walkSpeed", &EnemyNpc::walkSpeed))
        .CustomField(NotNegative("runSpeed", &EnemyNpc::runSpeed))
        .CustomField(NotNegative("sightRange", &EnemyNpc::sightRange))
        .CustomField(Angle("sightAngle", &EnemyNpc::sightAngle, 180.0f))
        .CustomField(NotNegative("hearingRange", &EnemyNpc::hearingRange))
        .CustomField(NotNegative("reactionTime", &EnemyNpc::reactionTime))
        .CustomField(Share("accuracy", &EnemyNpc::accuracy))
        .CustomField(NotNegative("damage", &EnemyNpc::damage))
        .CustomField(Positive("fireInterval", &EnemyNpc::fireInterval))
        .CustomField(NotNegative("attackRange", &EnemyNpc::attackRange))
        .CustomField(NotNegative("meleeRange", &EnemyNpc::meleeRange))
        .CustomField(NotNegative("meleeDamage", &EnemyNpc::meleeDamage))
        .CustomField(Positive("meleeInterval", &EnemyNpc::meleeInterval))
        .CustomField(Share("coverHealth", &EnemyNpc::coverHealth))
        .CustomField(NotNegative("coverSeconds", &EnemyNpc::coverSeconds))
        .Field("patrol", &EnemyNpc::patrol);

    registry.Component<BodyPart>("BodyPart").Field("partName", &BodyPart::partName);

    registry.Enum<ArenaSolid::Shape>("SolidShape", {{"Box", ArenaSolid::Shape::Box}, {"Ramp", ArenaSolid::Shape::Ramp}});
    registry.Component<ArenaSolid>("ArenaSolid").Field("shape", &ArenaSolid::shape).Field("material", &ArenaSolid::material);
    // Arena gets a check function here in place of designer fields.
    registry.Component<Arena>("Arena").Check(&Arena::CheckLevel);
    registry.Record<ArenaStyle::Material>("ArenaMaterial")
        .Field("name", &ArenaStyle::Material::name)
        .Field("color", &ArenaStyle::Material::color);
    registry.Component<ArenaStyle>("ArenaStyle")
        .Field("materials", &ArenaStyle::materials)
        .Field("sky", &ArenaStyle::sky)
        .Field("fog", &ArenaStyle::fog)
        .CustomField(NotNegative("fogStart", &ArenaStyle::fogStart))
        .CustomField(NotNegative("fogEnd", &ArenaStyle::fogEnd));

    // PlayerController works without this component and is then silent. On an enemy hit it plays
    // either the head clip or the ordinary hit clip, and the kill clip on top of that one.
    registry.Component<CombatSounds>("CombatSounds")
        .Field("rifleShotAudioClip", &CombatSounds::rifleShotAudioClip)
        .Field("pistolShotAudioClip", &CombatSounds::pistolShotAudioClip)
        .Field("smgShotAudioClip", &CombatSounds::smgShotAudioClip)
        .Field("sniperShotAudioClip", &CombatSounds::sniperShotAudioClip)
        .Field("shotgunShotAudioClip", &CombatSounds::shotgunShotAudioClip)
        .Field("dryFireAudioClip", &CombatSounds::dryFireAudioClip)
        .Field("reloadAudioClip", &CombatSounds::reloadAudioClip)
        .Field("hitAudioClip", &CombatSounds::hitAudioClip)
        .Field("headHitAudioClip", &CombatSounds::headHitAudioClip)
        .Field("killAudioClip", &CombatSounds::killAudioClip)
        .Field("enemyShotAudioClip", &CombatSounds::enemyShotAudioClip)
        .Field("playerHurtAudioClip", &CombatSounds::playerHurtAudioClip)
        .Field("footstepAudioClip", &CombatSounds::footstepAudioClip)
        .Field("grenadeThrowAudioClip", &CombatSounds::grenadeThrowAudioClip)
        .Field("grenadeBounceAudioClip", &CombatSounds::grenadeBounceAudioClip)
        .Field("grenadeExplosionAudioClip", &CombatSounds::grenadeExplosionAudioClip)
        .CustomField(CheckedFieldInfo(
            "volume", &CombatSounds::volume, [](float v) { return v >= 0.0f && v <= 1.0f; }, "within 0..1"));

    // A gun's own node may carry one of these. PlayerController::Shoot looks at its clip, and a
    // clip that is set there takes the place of the shared shot sound from CombatSounds.
    registry.Component<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("enabled", &AudioSource::enabled)
        .CustomField(CheckedFieldInfo(
            "volume", &AudioSource::volume, [](float v) { return v >= 0.0f && v <= 1.0f; }, "within 0..1"))
        .Field("loop", &AudioSource::loop)
        .Field("playOnStart", &AudioSource::playOnStart)
        .Method("Play", &AudioSource::Play);
}

}  // namespace platform
