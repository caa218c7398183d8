/*
 * Fills the given registry by calling the registration function of each subsystem in turn, and
 * keeps no state of its own. GameApp calls it in its constructor, before it builds the scene
 * source on the same registry and before ContentCheck runs, since both depend on the types being
 * known.
 */
#include "play/GameRegistry.h"

#include "ads/AdsTypes.h"
#include "audio/AudioTypes.h"
#include "catalogue/CatalogueTypes.h"
#include "combat/CombatTypes.h"
#include "frontend/FrontendTypes.h"
#include "inventory/InventoryTypes.h"
#include "level/LevelTypes.h"
#include "platform/content/WidgetTypes.h"
#include "platform/kit/KitTypes.h"
#include "profile/ProfileTypes.h"
#include "quests/QuestsTypes.h"
#include "story/StoryTypes.h"

void RegisterGameTypes(platform::ComponentRegistry& registry) {
    platform::RegisterWidgetTypes(registry);
    platform::RegisterKitTypes(registry);
    combat::RegisterCombatTypes(registry);
    // Enumerations and records first: component fields and methods refer to them.
    RegisterCatalogueTypes(registry);
    RegisterProfileTypes(registry);
    RegisterAudioTypes(registry);
    RegisterFrontendTypes(registry);
    RegisterAdsTypes(registry);
    RegisterLevelTypes(registry);
    RegisterInventoryTypes(registry);
    RegisterStoryTypes(registry);
    RegisterQuestsTypes(registry);
}
