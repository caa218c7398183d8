// The one loading-screen routine: progress arithmetic, what it writes each frame, and when it
// writes nothing.
#include "frontend/LoadAsynchronously.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/Scene.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "support/GameWorld.h"

namespace {

using testsupport::GameWorld;

TEST(LoadProgress, FillAndLabelForRawProgress) {
    struct Case {
        float raw;
        float fill;
        const char* label;
    };
    const std::vector<Case> cases = {
        {0.0f, 0.0f, "0 %"},
        {0.45f, 0.5f, "49 %"},
        {0.9f, 1.0f, "99 %"},  // the data is loaded: full bar, never 100 %
        {1.0f, 1.0f, "99 %"},
        {-0.2f, 0.0f, "0 %"},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f, "0 %"},
    };
    for (const Case& c : cases) {
        const float fill = ShownProgress(c.raw);
        EXPECT_FLOAT_EQ(fill, c.fill) << c.raw;
        EXPECT_EQ(PercentLabel(fill), c.label) << c.raw;
    }
}

// The percentage is cut to a whole number before one is taken off: 0.499 gives 49 and shows 48.
// Taking one from 0 would show -1, hence the floor at 0. Fills above 1, infinity included, are
// held at 99, as an infinite value has no defined conversion to int.
TEST(LoadProgress, LabelShowsOneLessThanTheTruncatedPercentButNeverBelowZero) {
    struct Case {
        float fill;
        int shown;
    };
    const std::vector<Case> cases = {
        {0.0f, 0}, {0.009f, 0},    // truncates to 0
        {0.01f, 0}, {0.019f, 0},  // truncates to 1: shown as 0, the same as 0
        {0.02f, 1}, {0.499f, 48}, {0.5f, 49},
        {0.999f, 98}, {1.0f, 99},  // truncates to 100: shown as 99
        {1.5f, 99}, {std::numeric_limits<float>::infinity(), 99},
    };
    for (const Case& c : cases) EXPECT_EQ(ShownPercent(c.fill), c.shown) << c.fill;
}

// Owns a loading screen (a filled image and a percentage label) and starts the routine.
class ScreenOwner : public platform::Component {
public:
    platform::Ref<platform::UiImage> image;
    platform::Ref<platform::UiText> label;

    // Starts the load and its display in one routine that belongs to this component.
    void Load(const std::string& scene) { StartRoutine(LoadAsynchronously(GetEngine(), scene, image, label)); }
    // Only displays a load that someone else began. The shared pointer keeps the load's state
    // alive for as long as the routine asks about it.
    void Follow(std::shared_ptr<const platform::AsyncSceneLoad> load) {
        StartRoutine(ShowLoadProgress(std::move(load), image, label));
    }
};

// Every scene built here has its own owner, bar and label, so a test can tell whether a write
// reached the old screen or the new one.
void AddOwnerScene(GameWorld& world, const std::string& name, int prepareFrames = 1) {
    world.AddScene(
        name,
        [](platform::Engine& engine, platform::Scene& scene) {
            platform::SceneNode& root = scene.AddRoot(engine, "Owner");
            ScreenOwner& owner = root.AddComponent<ScreenOwner>();
            owner.image = &root.AddChild("Bar").AddComponent<platform::UiImage>();
            owner.image->filled = true;
            // 0.25 and "untouched" are marks that the routine would overwrite with its first
            // write.
            owner.image->SetFillAmount(0.25f);
            owner.label = &root.AddChild("Percent").AddComponent<platform::UiText>();
            owner.label->text = "untouched";
        },
        prepareFrames);
}

// Gives the owner in the scene active now, so the same call returns a different object once the
// new scene has taken over.
ScreenOwner& Owner(GameWorld& world) {
    return *world.Engine().ActiveScene()->FindRoot("Owner")->GetComponent<ScreenOwner>();
}

// The load takes three frames to prepare, then one more to take over.
TEST(LoadAsynchronously, FillsEveryFrameUntilTheNewSceneTakesOverAtEitherTimeScale) {
    // At scale 0 game time stands still, so equal results at both scales show that load and
    // display advance by frames.
    for (const float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        GameWorld world;
        AddOwnerScene(world, "Level");
        AddOwnerScene(world, "Menu", 3);
        world.Start();
        world.RunFrames(1);
        world.Engine().Clock().SetTimeScale(scale);
        // This reference belongs to "Level" and is good only until the takeover; the checks after
        // the loop call Owner again.
        ScreenOwner& owner = Owner(world);
        world.Input("load", [&] { owner.Load("Menu"); });

        struct Shown {
            float fill;
            const char* label;
        };
        // The first check runs as the routine starts, before the load has made any progress.
        const std::vector<Shown> frames = {{0.0f, "0 %"}, {1.0f / 3.0f, "32 %"}, {2.0f / 3.0f, "65 %"}, {1.0f, "99 %"}};
        // The labels follow from the fills: 1/3 is 33 after truncation and shows 32, 2/3 is 66 and
        // shows 65, and 1 shows 99.
        for (std::size_t i = 0; i < frames.size(); ++i) {
            if (i > 0) world.RunFrames(1);
            ASSERT_EQ(world.Engine().ActiveScene()->Name(), "Level") << "frame " << i;
            EXPECT_FLOAT_EQ(owner.image->FillAmount(), frames[i].fill) << "frame " << i;
            EXPECT_EQ(owner.label->text, frames[i].label) << "frame " << i;
        }
        world.RunFrames(1);
        EXPECT_EQ(world.Engine().ActiveScene()->Name(), "Menu");
        // The new scene's own loading screen is not the routine's.
        EXPECT_EQ(Owner(world).label->text, "untouched");
        // Further frames would expose a routine that outlived its scene and wrote to the new one.
        world.RunFrames(3);
        EXPECT_EQ(Owner(world).label->text, "untouched");
        EXPECT_TRUE(world.DrainLog().empty());
    }
}

TEST(LoadAsynchronously, LoadDoneBeforeTheFirstCheckWritesNothing) {
    GameWorld world;
    AddOwnerScene(world, "Level");
    AddOwnerScene(world, "Menu");
    world.Start();
    world.RunFrames(1);
    const auto load = world.Engine().Loader().LoadSceneAsync("Menu");
    // One frame prepares the scene and one lets it take over, so the load is done before any
    // routine watches it.
    world.RunFrames(2);
    ASSERT_TRUE(load->IsDone());
    ScreenOwner& owner = Owner(world);
    world.Input("follow", [&] { owner.Follow(load); });
    world.RunFrames(2);
    // The routine checks for completion before it writes, so even a full bar is not shown for a
    // finished load.
    EXPECT_FLOAT_EQ(owner.image->FillAmount(), 0.25f);
    EXPECT_EQ(owner.label->text, "untouched");
}

TEST(LoadAsynchronously, MissingWidgetsAreSkippedAndTheLoadStillGoesThrough) {
    GameWorld world;
    AddOwnerScene(world, "Level");
    AddOwnerScene(world, "Menu");
    world.Start();
    world.RunFrames(1);
    ScreenOwner& owner = Owner(world);
    // Cleared before Load, which hands both to the routine.
    owner.image = nullptr;
    owner.label = nullptr;
    world.Input("load", [&] { owner.Load("Menu"); });
    world.RunFrames(2);
    EXPECT_EQ(world.Engine().ActiveScene()->Name(), "Menu");
    EXPECT_TRUE(world.DrainLog().empty());
}

}  // namespace
