/*
 * Binds the names that scene files use to the profile's component classes, and hands the registry
 * the instance accessor of the two singletons.
 */
#include "profile/ProfileTypes.h"

#include "platform/content/ComponentRegistry.h"
#include "profile/CreatePlayerPrefab.h"
#include "profile/GameEconomy.h"
#include "profile/GamePlayTime.h"

// The strings are the names scene files refer to, so they must stay as they are when a C++ method
// is renamed.
void RegisterProfileTypes(platform::ComponentRegistry& registry) {
    // The CheckRequired... queries return a value and cannot be bound to a button.
    registry.Component<GameEconomy>("GameEconomy")
        .Instance(&GameEconomy::instance)
        .Method("AddCash", &GameEconomy::AddCash)
        .Method("SubtractCash", &GameEconomy::SubtractCash)
        .Method("AddMedal", &GameEconomy::AddMedal)
        .Method("SubtractMedal", &GameEconomy::SubtractMedal)
        .Method("AddStar", &GameEconomy::AddStar)
        .Method("SubtractStar", &GameEconomy::SubtractStar)
        .Method("AddGrenade", &GameEconomy::AddGrenade)
        .Method("SubtractGrenade", &GameEconomy::SubtractGrenade)
        .Method("AddHealth", &GameEconomy::AddHealth)
        .Method("SubtractHealth", &GameEconomy::SubtractHealth)
        .Method("AddArmor", &GameEconomy::AddArmor)
        .Method("SubtractArmor", &GameEconomy::SubtractArmor);
    // No method is exposed: the counting is driven by the timer that OnStart sets up.
    registry.Component<GamePlayTime>("GamePlayTime").Instance(&GamePlayTime::instance);
    // Derives from Component directly, not from a singleton base, so there is no instance accessor
    // to pass.
    registry.Component<CreatePlayerPrefab>("CreatePlayerPrefab");
}
