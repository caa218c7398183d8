/*
 * Checks how the fight finds the parts of the player and reports to the level, and what happens
 * when one of them is absent. A report without a listener is logged and the fight goes on, while a
 * lookup that needs a missing player or camera throws with a message naming it. The tests use the
 * scene built by KitScene and take parts of it away by deactivating, renaming or leaving out
 * objects.
 */
#include <stdexcept>

#include "KitScene.h"
#include "combat/Combatants.h"
#include "platform/kit/FpsRig.h"

namespace kittest {
namespace {

using combat::Combatants;
using platform::FpsRig;

TEST(FpsRigReportTest, WithoutAListeningGameControllerEachReportLogsOneLine) {
    for (Controller controller : {Controller::Missing, Controller::Silent}) {
        SCOPED_TRACE(controller == Controller::Missing ? "no GameController object" : "GameController hears nothing");
        KitScene scene(controller);
        scene.RunFrames(1);
        // Drops what setup and the first frame logged, so that the comparison below sees only the
        // report's line.
        scene.DrainLog();

        Combatants::KillEnemy(scene.engine, 0, "Chest", 2.0f, scene.player);
        EXPECT_EQ(scene.DrainLog(),
                  std::vector<std::string>{"FpsRig: NPCDie not delivered: no active \"GameController\" object with a "
                                           "component that hears the kit"});
        // The death itself does not depend on the report: the enemy is dead and its object
        // switched off although nobody heard of it.
        EXPECT_FALSE(scene.enemy0->alive);
        EXPECT_FALSE(scene.enemy0->Node().ActiveSelf());

        Combatants::HurtPlayer(scene.engine, 500.0f);
        // The first 500 already kills the player, so the second must not report the failed level
        // again: one line is expected, not two.
        Combatants::HurtPlayer(scene.engine, 500.0f);
        const auto lines = scene.DrainLog();
        ASSERT_EQ(lines.size(), 1u);
        // Looking for the text at position 0 only makes this a test of how the line starts.
        EXPECT_EQ(lines[0].rfind("FpsRig: LevelFaild not delivered", 0), 0u);
    }
}

// Here the listener exists and works, but its object is inactive, so the death goes to the log
// instead of to `deaths`.
TEST(FpsRigReportTest, AnInactiveGameControllerHearsNothing) {
    KitScene scene;
    scene.engine.Find("GameController")->SetActive(false);
    Combatants::KillEnemy(scene.engine, 0, "Chest", 2.0f, nullptr);
    EXPECT_TRUE(scene.events->deaths.empty());
    EXPECT_EQ(scene.DrainLog().size(), 1u);
}

TEST_F(KitTest, WeaponStateGivesOwnershipSpareAndClip) {
    // The order is owned, spare, clip: slot 2 is armed with 3 rounds in the clip and 5 spare. The
    // grenade slot keeps its 2 grenades as spare with an empty clip, and 11 is one past the last
    // slot.
    EXPECT_EQ(Combatants::WeaponState(kit.engine, 2), (Combatants::WeaponSlotState{true, 5, 3}));
    EXPECT_EQ(Combatants::WeaponState(kit.engine, 3), (Combatants::WeaponSlotState{false, 0, 0}));
    EXPECT_EQ(Combatants::WeaponState(kit.engine, 10), (Combatants::WeaponSlotState{true, 2, 0}));
    EXPECT_THROW((void)Combatants::WeaponState(kit.engine, 11), std::out_of_range);
}

// Addresses are compared, so each lookup has to return the scene's own object and not a copy or
// another of its kind.
TEST_F(KitTest, ThePartsAreFoundUnderThePlayer) {
    EXPECT_EQ(&FpsRig::FindPlayer(kit.engine), kit.player);
    EXPECT_EQ(&Combatants::Weapons(kit.engine), kit.weapons);
    EXPECT_EQ(&Combatants::PlayerPart(kit.engine), kit.playerPart);
    EXPECT_EQ(&FpsRig::Camera(kit.engine), kit.camera);
}

TEST_F(KitTest, WithoutAPlayerTheOperationsFailWithAClearMessage) {
    kit.player->SetActive(false);
    // Turns the exception into text, so that each call can be compared in one line; "no error"
    // stands for a call that did not throw.
    auto messageOf = [](auto&& call) -> std::string {
        try {
            call();
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "no error";
    };
    const std::string noPlayer = "no active \"Player\" object in the scene";
    EXPECT_EQ(messageOf([&] { (void)Combatants::PlayerHitPoints(kit.engine); }), noPlayer);
    EXPECT_EQ(messageOf([&] { Combatants::HurtPlayer(kit.engine, 1.0f); }), noPlayer);
    EXPECT_EQ(messageOf([&] { (void)Combatants::WeaponState(kit.engine, 2); }), noPlayer);
    // The Find form answers null where the others throw, for callers that can do without a player.
    EXPECT_EQ(Combatants::FindPlayerPart(kit.engine), nullptr);

    // The player has to be active again, or the lookup would stop at the missing player before it
    // came to the renamed camera.
    kit.player->SetActive(true);
    kit.player->FindChild("FPS Camera")->SetName("Camera");
    EXPECT_EQ(messageOf([&] { (void)FpsRig::Camera(kit.engine); }),
              "the \"Player\" object has no child \"FPS Camera\"");
}

}  // namespace
}  // namespace kittest
