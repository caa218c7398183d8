#pragma once

namespace platform {

class ComponentRegistry;

// Registers the character kit's components for scene files, with their designer fields:
//   FpsPlayer      {hitPoints, maximumHitPoints (> 0), painFadeObj, crosshairObj, hitmarkerObj}
//                  method ApplyDamage(number)
//   FpsWeapons     {weaponOrder (at least 11 WeaponBehavior paths or null; slot 10 the grenade),
//                   firstWeapon, currentWeapon}
//   WeaponBehavior {haveWeapon, ammo, bulletsLeft, bulletsPerClip, damage, range, isGrenade,
//                   weaponName}; counts, damage and range 0 or more; method Reload
//   FpsCamera      {sensitivity (0 or more), yaw, pitch}
//   EnemyNpc       {hitPoints (> 0), alive, behaviourEnabled, walkSpeed, attackRange,
//                   attackDamage (0 or more), attackInterval (> 0)}
//   BodyPart       {partName}
//   AudioSource    {enabled, volume (0..1), loop, playOnStart}; method Play
void RegisterKitTypes(ComponentRegistry& registry);

}  // namespace platform
