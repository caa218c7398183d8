#pragma once

namespace platform {
class ComponentRegistry;
}  // namespace platform

namespace combat {

// Registers the fight's components for scene files, with their designer fields (the kit's
// types, which some of them refer to, are registered first: platform::RegisterKitTypes):
//   FpsPlayer        {hitPoints, maximumHitPoints (> 0), painFadeObj, crosshairObj, hitmarkerObj}
//                    method ApplyDamage(number)
//   PlayerController {walkSpeed, radius (> 0), height (> 0), stepHeight, maxSlope (0..89),
//                     automaticFire, primarySlot, secondarySlot}; methods Reload, FireOnce
//   FpsWeapons       {weaponOrder (at least 11 WeaponBehavior paths or null; slot 10 the grenade),
//                     firstWeapon, currentWeapon}
//   WeaponBehavior   {haveWeapon, ammo, bulletsLeft, bulletsPerClip, damage, range, fireRate (> 0),
//                     spread (0..45), reloadTime, pellets (1..32), noiseRadius, fuseTime,
//                     throwSpeed, isGrenade, weaponClass, weaponName}; counts, damage and range 0
//                     or more; method Reload
//   EnemyNpc         {hitPoints (> 0), alive, walkSpeed, runSpeed, sightRange, sightAngle (0..180),
//                     hearingRange, reactionTime, accuracy (0..1), damage, fireInterval (> 0),
//                     attackRange, meleeRange, meleeDamage, meleeInterval (> 0), coverHealth (0..1),
//                     coverSeconds, patrol}
//   Arena            {} and the check of its level when the scene file loads
//   CombatSounds     {the clips of the fight, volume (0..1)}
void RegisterCombatTypes(platform::ComponentRegistry& registry);

}  // namespace combat
