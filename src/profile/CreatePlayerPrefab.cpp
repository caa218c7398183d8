#include "profile/CreatePlayerPrefab.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "profile/StaticKey.h"

namespace {

// The starting profile of a new player.
constexpr int kStartCash = 200;             // enough for a first cheap purchase
constexpr int kStartMedals = 5;             // the premium currency's starter gift
constexpr int kStartGrenades = 5;           // grenades armed in the first levels
constexpr int kStartHealthPacks = 2;        // heals available from the level's health button
constexpr int kStartArmor = 2;              // armour stock
constexpr int kStartPrimaryGearSlot = 2;    // kit weapon slot of the starting gun
constexpr int kNoSecondaryGearSlot = -1;    // the player starts without a secondary gun

}  // namespace

void CreatePlayerPrefab::OnStart() {
    platform::PrefsStore& prefs = GetEngine().Prefs();
    if (prefs.GetInt(StaticKey::GameFirstRun, 0) != 0) return;

    // The order of these writes is part of the contract: a reader sees GameFirstRun first.
    prefs.SetInt(StaticKey::GameFirstRun, 1);
    prefs.SetInt(StaticKey::Cash, kStartCash);
    prefs.SetInt(StaticKey::Medal, kStartMedals);
    prefs.SetInt(StaticKey::Star, 0);
    prefs.SetInt(StaticKey::Grenade, kStartGrenades);
    prefs.SetInt(StaticKey::Health, kStartHealthPacks);
    prefs.SetInt(StaticKey::Armor, kStartArmor);
    prefs.SetInt(StaticKey::TotalEnemyKillShot, 0);
    prefs.SetInt(StaticKey::TotalEnemyKillHeadShot, 0);
    prefs.SetFloat(StaticKey::ShotAccuracy, 0.0f);
    prefs.SetFloat(StaticKey::LongestShot, 0.0f);
    prefs.SetInt(StaticKey::GamePlayTime, 0);

    // The item last shown in the last opened store becomes the owned starting item; on a new
    // profile both positions read 0. A negative stored position names no item: the first item
    // of the first store is owned instead, which matches the starting gun written below.
    int store = prefs.GetInt(StaticKey::LastWeaponTypeSelected, 0);
    int item = store >= 0 ? prefs.GetInt(StaticKey::LastWeaponSelectInInventoryKey(store), 0) : 0;
    if (store < 0 || item < 0) {
        GetEngine().GetLog().Write("first run: stored store " + std::to_string(store) + " / item " +
                                   std::to_string(item) + " is negative; item 0 of store 0 is owned instead");
        store = 0;
        item = 0;
    }
    prefs.SetInt(StaticKey::ItemBuyStatusKey(store, item), 1);

    prefs.SetInt(StaticKey::GearPrimaryWeapon, kStartPrimaryGearSlot);
    prefs.SetInt(StaticKey::GearSecondaryWeapon, kNoSecondaryGearSlot);
}
