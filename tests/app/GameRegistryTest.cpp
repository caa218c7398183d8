// Every designer field of the game's registry is bound to a member of its own: a value written to
// a field by name changes that field alone and reads back by name. A field registered against
// another field's member (levelMedal bound to levelBouns) fails here.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "combat/weapons/WeaponBehavior.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/LoadContextShared.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"
#include "play/GameRegistry.h"

namespace {

// Objects and templates enough for every reference field of a type to get one of its own.
constexpr int kTargets = 128;

// One object of a registered type, as the registry reaches it: its fields and its address.
struct Subject {
    std::string type;
    const std::vector<platform::FieldInfo>* fields;
    void* object;
};

// The values a field of any kind is offered, `k` making each one distinct; a field takes the
// first it accepts that changes it. Nothing is known of a field but its name: an int field takes
// the first, a slider's value (within 0..1) the second, a reference the path, and so on.
std::vector<nlohmann::ordered_json> Offers(int k, const std::string& current) {
    const double fraction = 0.001 * (k + 1);
    const std::string target = fmt::format("/Targets/Target{}", k);
    nlohmann::ordered_json records = nlohmann::ordered_json::array();
    for (int i = 0; i <= k % 7; ++i) records.push_back(nlohmann::ordered_json::object());
    nlohmann::ordered_json slots = nlohmann::ordered_json::array();  // a weapon list has at least eleven
    for (int i = 0; i < 16; ++i) slots.push_back(fmt::format("/Targets/Target{}", (k + i) % kTargets));
    std::vector<nlohmann::ordered_json> offers = {
        1000 + k,
        fraction,
        1000 + k - 1.5,  // between the two numbers written just before (a slider's value in its range)
        current != "true",
        target,
        nlohmann::ordered_json::array({target}),
        slots,
        nlohmann::ordered_json::array({1000 + k}),
        nlohmann::ordered_json::array({fraction, 0.5, 0.25, 1.0}),
        nlohmann::ordered_json::array({k, k + 1, k + 2}),
        nlohmann::ordered_json::array({nlohmann::ordered_json::array({k, k + 1, k + 2})}),  // a list of points (a route)
        fmt::format("T{}", k),
        records,
        nlohmann::ordered_json::array({"Menu.GoToMenuScreen"}),  // a button's handlers
    };
    for (int value = 0; value < 16; ++value) offers.emplace_back(value);  // an enumeration's values
    return offers;
}

class GameRegistryTest : public ::testing::Test {
protected:
    GameRegistryTest() {
        RegisterGameTypes(registry);
        engine.SetStopOnProgrammerError(true);
        platform::SceneNode& targets = scene.AddRoot(engine, "Targets");
        nlohmann::ordered_json templates = nlohmann::ordered_json::object();
        for (int k = 0; k < kTargets; ++k) {
            platform::SceneNode& target = targets.AddChild(fmt::format("Target{}", k));
            target.AddComponent<platform::UiText>();
            target.AddComponent<platform::UiImage>();
            target.AddComponent<platform::UiButton>();
            target.AddComponent<platform::UiSlider>();
            target.AddComponent<combat::WeaponBehavior>();
            templates[fmt::format("T{}", k)] = {{"name", fmt::format("T{}", k)}};
        }
        holders = &scene.AddRoot(engine, "Holders");
        shared->file = "the registry test";
        shared->registry = &registry;
        shared->scene = &scene;
        shared->templates = std::make_shared<platform::TemplateLibrary>(shared->file, registry, templates);
    }

    std::vector<std::string> Describe(const Subject& subject) const {
        std::vector<std::string> texts;
        for (const auto& field : *subject.fields) texts.push_back(field.describe(subject.object, registry));
        return texts;
    }

    // Writes field `i` a value that changes it, through its load by name; false when it takes none.
    // An offer refused part way may have changed the field already (an array cleared): a later
    // one must still change it from what it was.
    bool Write(const Subject& subject, std::size_t i, int k, platform::SceneNode& holder) {
        const platform::FieldInfo& field = (*subject.fields)[i];
        const std::string before = field.describe(subject.object, registry);
        for (const nlohmann::ordered_json& offer : Offers(k, before)) {
            try {
                field.load(subject.object, offer, platform::LoadContext(shared, "/" + field.name, &holder));
                shared->ResolveDeferred();
            } catch (const std::exception&) {
                shared->deferred.clear();
                continue;
            }
            if (field.describe(subject.object, registry) != before) return true;
        }
        return false;
    }

    // Every field written in turn: only the field written may change, and each reads back, after
    // all were written, as it read right after its own write.
    void CheckFields(const Subject& subject, platform::SceneNode& holder) {
        std::vector<std::string> written(subject.fields->size());
        for (std::size_t i = 0; i < subject.fields->size(); ++i) {
            const std::string name = subject.type + "." + (*subject.fields)[i].name;
            const std::vector<std::string> before = Describe(subject);
            if (!Write(subject, i, next++, holder)) {
                untouched.push_back(name);
                continue;
            }
            const std::vector<std::string> after = Describe(subject);
            written[i] = after[i];
            for (std::size_t j = 0; j < after.size(); ++j) {
                if (j != i && after[j] != before[j]) {
                    ADD_FAILURE() << "writing " << name << " changed " << subject.type << "."
                                  << (*subject.fields)[j].name << " too: both are bound to one member";
                }
            }
        }
        const std::vector<std::string> last = Describe(subject);
        for (std::size_t i = 0; i < last.size(); ++i) {
            if (!written[i].empty()) {
                EXPECT_EQ(last[i], written[i]) << subject.type << "." << (*subject.fields)[i].name
                                               << " no longer reads what was written to it";
            }
        }
    }

    platform::ComponentRegistry registry;
    platform::MemoryPrefsStore prefs;
    platform::Engine engine{prefs};
    platform::Scene scene{"Registry"};
    platform::SceneNode* holders = nullptr;
    std::shared_ptr<platform::LoadContext::Shared> shared = std::make_shared<platform::LoadContext::Shared>();
    int next = 0;  // makes every written value distinct
    std::vector<std::string> untouched;
};

TEST_F(GameRegistryTest, EveryFieldOfEveryComponentAndRecordIsBoundToAMemberOfItsOwn) {
    for (const auto& type : registry.Components()) {
        ASSERT_LT(type->fields.size(), static_cast<std::size_t>(kTargets)) << type->name;
        SCOPED_TRACE(type->name);
        platform::SceneNode& holder = holders->AddChild(type->name);
        platform::Component& component = holder.Attach(type->create());
        next = 0;
        CheckFields({type->name, &type->fields, static_cast<void*>(&component)}, holder);
    }
    for (const platform::RecordTypeInfo* record : registry.Records()) {
        SCOPED_TRACE(record->name);
        ASSERT_LT(record->fields.size(), static_cast<std::size_t>(kTargets)) << record->name;
        platform::SceneNode& holder = holders->AddChild(record->name);
        const std::shared_ptr<void> object = record->create();
        next = 0;
        CheckFields({record->name, &record->fields, object.get()}, holder);
    }
    // The audio handles and the ads SDK's objects are the game's own, refused in a scene file;
    // a slider's handlers have no names to read back.
    EXPECT_EQ(untouched, (std::vector<std::string>{"UiSlider.onValueChanged", "AudioClipFiles.uiButtonSoundFileAudio",
                                                   "AudioClipFiles.bankgroundMusicFileAudio",
                                                   "AudioClipFiles.storyMusicFileAudio", "AdsManager.bannerView",
                                                   "AdsManager.interstitial", "AdsManager.rewardedAd"}))
        << "fields no offered value could change";
}

}  // namespace
