/*
 * Binds the fight's component classes to the names that scene files use for them, their fields and
 * their methods. Each chain pairs a text name with a member pointer: Field entries add no rule
 * here, while CustomField entries carry a range or a test with its error text. The strings are the
 * contract with the scene files, so a C++ member can be renamed freely, but changing its string
 * breaks files that use the old one. The function keeps no state; all it does goes into the
 * registry it is given.
 */
#include "combat/CombatTypes.h"

#include <string>
#include <vector>

#include "combat/Arena.h"
#include "combat/CombatSounds.h"
#include "combat/enemies/EnemyNpc.h"
#include "combat/player/FpsPlayer.h"
#include "combat/player/PlayerController.h"
#include "combat/weapons/FpsWeapons.h"
#include "combat/weapons/WeaponBehavior.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/kit/KitFields.h"

namespace combat {

using platform::Angle;
using platform::CheckedFieldInfo;
using platform::ComponentRegistry;
using platform::NotNegative;
using platform::Positive;
using platform::Ref;
using platform::Share;

void RegisterCombatTypes(ComponentRegistry& registry) {
    // Only the maximum is held above 0. hitPoints is a plain field, so this registration does not
    // compare the two.
    registry.Component<FpsPlayer>("FpsPlayer")
        .Field("hitPoints", &FpsPlayer::hitPoints)
        .CustomField(Positive("maximumHitPoints", &FpsPlayer::maximumHitPoints))
        .Field("painFadeObj", &FpsPlayer::painFadeObj)
        .Field("crosshairObj", &FpsPlayer::crosshairObj)
        .Field("hitmarkerObj", &FpsPlayer::hitmarkerObj)
        .Method("ApplyDamage", &FpsPlayer::ApplyDamage);

    // A speed or step height of 0 is allowed, but the radius and height must be above 0 to give
    // the player a body. The slope limit ends at 89 degrees, short of a vertical wall.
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

    // The test on weaponOrder counts slots and does not look into them, so null entries pass. A
    // list of 10 has slots 0 to 9 and is refused, because the grenade's slot 10 would not exist;
    // 11 is the shortest accepted. The error text is built from the same constants as the test,
    // which keeps the two in step. firstWeapon is checked on its own value, not against the length
    // of the list.
    registry.Component<FpsWeapons>("FpsWeapons")
        .CustomField(CheckedFieldInfo(
            "weaponOrder", &FpsWeapons::weaponOrder,
            [](const std::vector<Ref<WeaponBehavior>>& slots) {
                // The cast puts both sides in the same unsigned type; it relies on the constant
                // not being negative.
                return slots.size() >= static_cast<std::size_t>(FpsWeapons::kMinimumSlots);
            },
            "a list of at least " + std::to_string(FpsWeapons::kMinimumSlots) + " weapon slots (slot " +
                std::to_string(FpsWeapons::kGrenadeSlot) + " is the grenade)"))
        .CustomField(NotNegative("firstWeapon", &FpsWeapons::firstWeapon))
        .Field("currentWeapon", &FpsWeapons::currentWeapon);

    // These strings are what a scene file writes for weaponClass, independent of the enumerators'
    // numbers. CombatSounds::ShotOf branches on the same six, so a new class needs an entry here
    // and a case there, or its shot sounds like a rifle's.
    registry.Enum<WeaponBehavior::WeaponClass>("WeaponClass", {{"Rifle", WeaponBehavior::WeaponClass::Rifle},
                                                             {"Pistol", WeaponBehavior::WeaponClass::Pistol},
                                                             {"Smg", WeaponBehavior::WeaponClass::Smg},
                                                             {"Sniper", WeaponBehavior::WeaponClass::Sniper},
                                                             {"Shotgun", WeaponBehavior::WeaponClass::Shotgun},
                                                             {"Grenade", WeaponBehavior::WeaponClass::Grenade}});
    // Counts may be 0, so a gun can start empty, but pellets must be 1 to 32: 0 and 33 are both
    // refused. isGrenade and weaponClass are separate fields and nothing here ties them together.
    // The class picks the sound in CombatSounds::ShotOf, while isGrenade decides which count
    // Combatants::PlayerState reports, so a grenade needs both set to match.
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

    // accuracy and coverHealth are shares from 0 to 1: a quarter is written 0.25, and 25 is
    // refused. The two intervals must be above 0, while speeds, ranges and damage may be 0. Unlike
    // the player's, an enemy's hitPoints must be above 0, and alive is loaded as a field of its
    // own, not worked out from them.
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

    // The arena has no designer fields, only a level check. CheckLevel is static and takes the
    // arena as an argument, so this passes an ordinary function pointer, not a member pointer like
    // the methods above.
    registry.Component<Arena>("Arena").Check(&Arena::CheckLevel);

    // The clips carry no test, since an empty one is valid: CombatSounds::Start returns early on
    // it. volume is a share from 0 to 1 and is handed to the sound service as it stands.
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
        .CustomField(Share("volume", &CombatSounds::volume));
}

}  // namespace combat
