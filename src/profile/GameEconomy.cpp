/*
 * Turns the public credit, debit and compare calls into profile reads and writes by pairing a
 * StaticKey key with Read, Add or Subtract. A change is a fresh read followed by a write of the
 * same key, so a later call sees what an earlier one stored. Debits are not compared with the
 * balance: a caller that must not overspend asks the matching CheckRequired query first. AddStar
 * does its own read and write because of its cap.
 */
#include "profile/GameEconomy.h"

#include <cstdint>

#include "platform/prefs/PrefsStore.h"
#include "profile/SaturatingMath.h"
#include "profile/StaticKey.h"

int GameEconomy::Read(std::string_view key) const { return GetEngine().Prefs().GetInt(key, 0); }

void GameEconomy::Add(std::string_view key, int amount) {
    GetEngine().Prefs().SetInt(key, SaturatingAdd(Read(key), amount));
}

// There is no floor at 0: a balance of 30 less 50 is stored as -20.
void GameEconomy::Subtract(std::string_view key, int amount) {
    GetEngine().Prefs().SetInt(key, SaturatingSubtract(Read(key), amount));
}

void GameEconomy::AddCash(int c) { Add(StaticKey::Cash, c); }
void GameEconomy::SubtractCash(int c) { Subtract(StaticKey::Cash, c); }
bool GameEconomy::CheckRequiredCash(int c) const { return Read(StaticKey::Cash) >= c; }

void GameEconomy::AddMedal(int m) { Add(StaticKey::Medal, m); }
void GameEconomy::SubtractMedal(int m) { Subtract(StaticKey::Medal, m); }
bool GameEconomy::CheckRequiredMedal(int m) const { return Read(StaticKey::Medal) >= m; }

void GameEconomy::AddStar(int s) {
    const int current = Read(StaticKey::Star);
    // Compared in 64 bits: the cap check itself must not overflow for extreme values.
    if (std::int64_t{current} + s > kMaxStars) return;
    // Reached only with a sum of at most kMaxStars, so saturation can act only at the lower limit,
    // for a negative s. From 100, adding 5 stores 105; from 101 it would give 106, so 101 stays.
    GetEngine().Prefs().SetInt(StaticKey::Star, SaturatingAdd(current, s));
}
void GameEconomy::SubtractStar(int s) { Subtract(StaticKey::Star, s); }
bool GameEconomy::CheckRequiredStar(int s) const { return Read(StaticKey::Star) >= s; }

void GameEconomy::AddGrenade(int g) { Add(StaticKey::Grenade, g); }
void GameEconomy::SubtractGrenade(int g) { Subtract(StaticKey::Grenade, g); }
bool GameEconomy::CheckRequiredGrenade(int g) const { return Read(StaticKey::Grenade) >= g; }

void GameEconomy::AddHealth(int g) { Add(StaticKey::Health, g); }
void GameEconomy::SubtractHealth(int g) { Subtract(StaticKey::Health, g); }
int GameEconomy::CheckNumberOfHealth() const { return Read(StaticKey::Health); }
bool GameEconomy::CheckRequiredHealth(int g) const { return Read(StaticKey::Health) >= g; }

void GameEconomy::AddArmor(int a) { Add(StaticKey::Armor, a); }
void GameEconomy::SubtractArmor(int a) { Subtract(StaticKey::Armor, a); }
bool GameEconomy::CheckRequiredArmor(int a) const { return Read(StaticKey::Armor) >= a; }
