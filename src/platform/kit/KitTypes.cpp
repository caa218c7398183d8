#include "platform/kit/KitTypes.h"

#include <string>
#include <utility>

#include "platform/content/ComponentRegistry.h"
#include "platform/kit/AudioSource.h"
#include "platform/kit/BodyPart.h"
#include "platform/kit/EnemyNpc.h"
#include "platform/kit/FpsCamera.h"
#include "platform/kit/FpsPlayer.h"
#include "platform/kit/FpsWeapons.h"
#include "platform/kit/WeaponBehavior.h"

namespace platform {

namespace {

template <class T, class M>
FieldInfo NotNegative(std::string name, M T::*member) {
    return CheckedFieldInfo(
        std::move(name), member, [](const M& v) { return v >= M{0}; }, "0 or more");
}

template <class T>
FieldInfo Positive(std::string name, float T::*member) {
    return CheckedFieldInfo(
        std::move(name), member, [](float v) { return v > 0.0f; }, "above 0");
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

    registry.Component<FpsWeapons>("FpsWeapons")
        .CustomField(CheckedFieldInfo(
            "weaponOrder", &FpsWeapons::weaponOrder,
            [](const std::vector<Ref<WeaponBehavior>>& slots) {
                return slots.size() >= static_cast<std::size_t>(FpsWeapons::kMinimumSlots);
            },
            "a list of at least " + std::to_string(FpsWeapons::kMinimumSlots) + " weapon slots (slot " +
                std::to_string(FpsWeapons::kGrenadeSlot) + " is the grenade)"))
        .CustomField(NotNegative("firstWeapon", &FpsWeapons::firstWeapon))
        .Field("currentWeapon", &FpsWeapons::currentWeapon);

    registry.Component<WeaponBehavior>("WeaponBehavior")
        .Field("haveWeapon", &WeaponBehavior::haveWeapon)
        .CustomField(NotNegative("ammo", &WeaponBehavior::ammo))
        .CustomField(NotNegative("bulletsLeft", &WeaponBehavior::bulletsLeft))
        .CustomField(NotNegative("bulletsPerClip", &WeaponBehavior::bulletsPerClip))
        .CustomField(NotNegative("damage", &WeaponBehavior::damage))
        .CustomField(NotNegative("range", &WeaponBehavior::range))
        .Field("isGrenade", &WeaponBehavior::isGrenade)
        .Field("weaponName", &WeaponBehavior::weaponName)
        .Method("Reload", &WeaponBehavior::Reload);

    registry.Component<FpsCamera>("FpsCamera")
        .CustomField(NotNegative("sensitivity", &FpsCamera::sensitivity))
        .Field("yaw", &FpsCamera::yaw)
        .Field("pitch", &FpsCamera::pitch);

    registry.Component<EnemyNpc>("EnemyNpc")
        .CustomField(Positive("hitPoints", &EnemyNpc::hitPoints))
        .Field("alive", &EnemyNpc::alive)
        .Field("behaviourEnabled", &EnemyNpc::behaviourEnabled)
        .CustomField(NotNegative("walkSpeed", &EnemyNpc::walkSpeed))
        .CustomField(NotNegative("attackRange", &EnemyNpc::attackRange))
        .CustomField(NotNegative("attackDamage", &EnemyNpc::attackDamage))
        .CustomField(Positive("attackInterval", &EnemyNpc::attackInterval));

    registry.Component<BodyPart>("BodyPart").Field("partName", &BodyPart::partName);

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
