#pragma once

#include <string_view>

#include "platform/engine/Singleton.h"

// The one place through which cash, medals, stars, grenades, health packs and armour are
// credited, debited and compared with a required amount. It keeps no value of its own: each
// operation reads the profile (an absent key counts as 0), computes and writes back at once.
// Results saturate at the 32-bit limits instead of overflowing.
class GameEconomy : public platform::PersistentSingleton<GameEconomy> {
public:
    // Stars never exceed this: the menu header shows stars out of 105.
    static constexpr int kMaxStars = 105;

    void AddCash(int c);
    void SubtractCash(int c);
    [[nodiscard]] bool CheckRequiredCash(int c) const;

    void AddMedal(int m);
    void SubtractMedal(int m);
    [[nodiscard]] bool CheckRequiredMedal(int m) const;

    // Dropped whole (nothing written) when it would take the total past kMaxStars.
    void AddStar(int s);
    void SubtractStar(int s);
    [[nodiscard]] bool CheckRequiredStar(int s) const;

    void AddGrenade(int g);
    void SubtractGrenade(int g);
    [[nodiscard]] bool CheckRequiredGrenade(int g) const;

    void AddHealth(int g);
    void SubtractHealth(int g);
    [[nodiscard]] int CheckNumberOfHealth() const;
    [[nodiscard]] bool CheckRequiredHealth(int g) const;

    void AddArmor(int a);
    void SubtractArmor(int a);
    [[nodiscard]] bool CheckRequiredArmor(int a) const;

private:
    [[nodiscard]] int Read(std::string_view key) const;
    void Add(std::string_view key, int amount);
    void Subtract(std::string_view key, int amount);
};
