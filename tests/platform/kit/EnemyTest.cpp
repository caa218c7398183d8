/*
 * Checks how enemies die, are listed and attack, in a level built in code by KitScene. Deaths come
 * from shots, from FpsRig::KillEnemy or from a direct call of Die, and are mostly read back from
 * RecordingLevel in the order reported. The test that fires runs a frame first, because the first
 * weapon is taken in hand then. Timed tests count frames at sixty a second, and enemy positions
 * are local to Level1, which stands at x 5.
 */
#include <limits>
#include <stdexcept>

#include "KitScene.h"

namespace kittest {
namespace {

using Death = RecordingLevel::Death;

TEST(EnemyKillTest, TheKillingShotIsReportedOnceWithItsPartDistanceAndThePlayer) {
    struct Case {
        const char* part;
        float damage;
        int shotsToKill;
    };
    // 30 damage: four times over on the head, so one head shot kills where the chest takes four.
    const Case cases[] = {{"NeckHead", 30.0f, 1}, {"Chest", 30.0f, 4}, {"Legs", 100.0f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        KitScene scene;
        scene.RunFrames(1);
        // Thirty rounds in the clip outlast the shots of a row, so no reload comes into it. An
        // enemy starts at 100 points: three chest shots of 30 leave 10, and the fourth kills.
        scene.Arm(2, 30, 30, 0, c.damage, 100.0f);
        for (int shot = 1; shot < c.shotsToKill; ++shot) scene.weapons->FireAt(*scene.enemy1, c.part, 12.5f);
        EXPECT_TRUE(scene.events->deaths.empty());
        EXPECT_TRUE(scene.enemy1->alive);

        scene.weapons->FireAt(*scene.enemy1, c.part, 12.5f);
        scene.weapons->FireAt(*scene.enemy1, c.part, 12.5f);  // at the body: no second report
        EXPECT_EQ(scene.events->deaths, (std::vector<Death>{{c.part, 12.5f, scene.player}}));
        EXPECT_FALSE(scene.enemy1->alive);
        EXPECT_FALSE(scene.enemy1->Node().ActiveSelf());
        // The dead enemy keeps its place under LevelEnemy, so indices into the list do not shift
        // when one dies.
        EXPECT_EQ(scene.enemy1->Node().IndexInParent(), 1u);
        EXPECT_EQ(scene.Enemies(), (std::vector<platform::EnemyNpc*>{scene.enemy0, scene.enemy1}));
    }
}

TEST_F(KitTest, LevelEnemiesAreTheEnemiesUnderTheActiveLevelDeadOrAlive) {
    EXPECT_EQ(kit.Enemies(), (std::vector<platform::EnemyNpc*>{kit.enemy0, kit.enemy1}));
    platform::FpsRig::KillEnemy(kit.engine, 0, "Chest", 1.0f, nullptr);
    EXPECT_EQ(kit.Enemies(), (std::vector<platform::EnemyNpc*>{kit.enemy0, kit.enemy1}));

    // The list follows whichever level is active, so swapping the two leaves just the Ghost of
    // Level0.
    kit.level1->SetActive(false);
    kit.level0->SetActive(true);
    const auto ghosts = kit.Enemies();
    ASSERT_EQ(ghosts.size(), 1u);
    EXPECT_EQ(ghosts[0]->Node().Name(), "Ghost");

    // Switching off the holder empties the list, whereas an enemy whose own object is inactive
    // stays in it.
    kit.level0->FindChild("LevelEnemy")->SetActive(false);
    EXPECT_TRUE(kit.Enemies().empty());
}

TEST_F(KitTest, KillEnemyReportsTheDeathAsIfShotWithOrWithoutAKiller) {
    platform::FpsRig::KillEnemy(kit.engine, 1, "Legs", 3.5f, nullptr);
    platform::FpsRig::KillEnemy(kit.engine, 0, "NeckHead", 40.0f, kit.player);
    EXPECT_EQ(kit.events->deaths, (std::vector<Death>{{"Legs", 3.5f, nullptr}, {"NeckHead", 40.0f, kit.player}}));
    EXPECT_FALSE(kit.enemy0->Node().ActiveSelf());
    EXPECT_FALSE(kit.enemy1->Node().ActiveSelf());
}

TEST_F(KitTest, KillEnemyRefusesWhatTheLevelDoesNotHold) {
    platform::FpsRig::KillEnemy(kit.engine, 1, "Legs", 3.5f, nullptr);
    // Drops the report of this valid kill, so the empty list checked below speaks for the refused
    // calls alone.
    kit.events->deaths.clear();
    auto kill = [&](int index, float distance) {
        platform::FpsRig::KillEnemy(kit.engine, index, "Chest", distance, nullptr);
    };
    auto messageOf = [](auto&& call) -> std::string {
        try {
            call();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "no error";
    };
    EXPECT_THROW(kill(2, 1.0f), std::out_of_range);
    EXPECT_THROW(kill(-1, 1.0f), std::out_of_range);
    EXPECT_EQ(messageOf([&] { kill(2, 1.0f); }), "enemy 2 is outside the level's enemies (0 to 1)");
    EXPECT_EQ(messageOf([&] { kill(1, 1.0f); }), "enemy 1 is dead already");
    // A dead enemy still has a valid index, hence runtime_error, from which out_of_range does not
    // derive.
    EXPECT_THROW(kill(1, 1.0f), std::runtime_error);
    // NaN compares false with every number, so a plain test for a distance below zero would let it
    // through.
    EXPECT_THROW(kill(0, std::numeric_limits<float>::quiet_NaN()), std::invalid_argument);
    EXPECT_THROW(kill(0, -2.0f), std::invalid_argument);
    EXPECT_TRUE(kit.events->deaths.empty());
    EXPECT_TRUE(kit.enemy0->alive);

    // With no active level even index 0 is out of range, and the message says so instead of giving
    // a range.
    kit.level1->SetActive(false);
    EXPECT_EQ(messageOf([&] { kill(0, 1.0f); }), "enemy 0 is outside the level's enemies (it has none)");
}

TEST(EnemyDeathTest, TheObjectGoesInactiveAfterTheReportEvenWhenTheReportThrows) {
    struct Throwing : platform::Component, platform::FpsRigEvents {
        platform::EnemyNpc* watched = nullptr;
        bool activeDuringReport = false;
        void NPCDie(const std::string&, float, SceneNode*) override {
            // Sampled before the throw: the object must still be active while the controller hears
            // of the death.
            activeDuringReport = watched->Node().ActiveSelf();
            throw std::runtime_error("controller fault");
        }
        void LevelFaild() override {}
    };
    KitScene scene(Controller::Silent);
    auto& throwing = scene.engine.Find("GameController")->AddComponent<Throwing>();
    throwing.watched = scene.enemy0;
    EXPECT_THROW(scene.enemy0->Die("Chest", 1.0f, nullptr), std::runtime_error);
    EXPECT_TRUE(throwing.activeDuringReport);
    EXPECT_FALSE(scene.enemy0->alive);
    EXPECT_FALSE(scene.enemy0->Node().ActiveSelf());
}

TEST_F(KitTest, PassiveEnemiesStayPutAndHarmlessForever) {
    kit.RunSeconds(10.0);
    EXPECT_EQ(kit.enemy0->Node().position, (platform::Vec3{5.0f, 0.0f, 0.0f}));
    EXPECT_EQ(kit.enemy1->Node().position, (platform::Vec3{-5.0f, 0.0f, 30.0f}));
    EXPECT_FLOAT_EQ(kit.playerPart->hitPoints, 100.0f);
}

TEST_F(KitTest, AnEnabledEnemyWalksUpAndHurtsThePlayerAtItsRateOnScaledTime) {
    // Enemy0 stands 10 units from the player (level at x 5, enemy at local x 5): at 2 units a
    // second it is within 2 units after 4 seconds.
    platform::EnemyNpc& enemy = *kit.enemy0;
    enemy.behaviourEnabled = true;
    enemy.walkSpeed = 2.0f;
    enemy.attackRange = 2.0f;
    enemy.attackDamage = 10.0f;
    enemy.attackInterval = 1.0f;

    kit.RunSeconds(2.0);
    EXPECT_NEAR(enemy.Node().position.x, 1.0f, 1e-4f);  // world x 6
    kit.RunSeconds(2.0);
    EXPECT_NEAR(enemy.Node().position.x, -3.0f, 1e-4f);  // world x 2: in reach, and no closer
    EXPECT_FLOAT_EQ(kit.playerPart->hitPoints, 100.0f);

    // The first hit comes about one attackInterval after arrival, not on arrival. Checking after
    // 58 and then 60 frames leaves a little slack for rounding in the summed frame times.
    kit.RunFrames(58);
    EXPECT_FLOAT_EQ(kit.playerPart->hitPoints, 100.0f);
    kit.RunFrames(2);
    EXPECT_FLOAT_EQ(kit.playerPart->hitPoints, 90.0f);
    kit.RunSeconds(2.0);
    EXPECT_FLOAT_EQ(kit.playerPart->hitPoints, 70.0f);
    EXPECT_NEAR(enemy.Node().position.x, -3.0f, 1e-4f);

    kit.engine.Clock().SetTimeScale(0.0f);
    kit.RunSeconds(5.0);
    EXPECT_FLOAT_EQ(kit.playerPart->hitPoints, 70.0f);

    kit.engine.Clock().SetTimeScale(1.0f);
    kit.player->position.x = 20.0f;  // the player steps away: the enemy follows and stops hurting
    kit.RunSeconds(1.0);
    // From world x 2 it walks 2 units in the second to world x 4, which is local -1 and still 16
    // short of the player.
    EXPECT_NEAR(enemy.Node().position.x, -1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(kit.playerPart->hitPoints, 70.0f);
}

TEST_F(KitTest, AnEnemyStopsAtTheDeadPlayerAndTheLevelHearsOneFailure) {
    kit.enemy0->behaviourEnabled = true;
    // The reach covers the 10 units between them, so it attacks from where it stands. Three hits
    // of 40 use up the 100 points, and the last stops at 0 instead of -20; the remaining seconds
    // must not bring a second failure.
    kit.enemy0->attackRange = 20.0f;
    kit.enemy0->attackDamage = 40.0f;
    kit.enemy0->attackInterval = 0.5f;
    kit.RunSeconds(5.0);
    EXPECT_TRUE(kit.playerPart->IsDead());
    EXPECT_FLOAT_EQ(kit.playerPart->hitPoints, 0.0f);
    EXPECT_EQ(kit.events->levelFailed, 1);
}

TEST_F(KitTest, ADeadEnemyDoesNothingMore) {
    kit.enemy0->behaviourEnabled = true;
    kit.enemy0->attackRange = 20.0f;
    platform::FpsRig::KillEnemy(kit.engine, 0, "Chest", 1.0f, kit.player);
    kit.enemy0->Node().SetActive(true);  // even if something turned its object back on
    kit.RunSeconds(3.0);
    EXPECT_FLOAT_EQ(kit.playerPart->hitPoints, 100.0f);
    kit.enemy0->TakeHit(500.0f, "NeckHead", 1.0f, kit.player);
    EXPECT_EQ(kit.events->deaths.size(), 1u);
}

TEST_F(KitTest, BodyPartsAreNamedByTheirPartNameOrTheirObject) {
    kit.enemy0->Node().FindChild("Chest")->GetComponent<platform::BodyPart>()->partName = "Torso";
    kit.enemy0->Node().AddChild("Weapon");  // no body part
    // Names come in the order of the children. NeckHead and Legs were given no partName and fall
    // back to their object's name.
    EXPECT_EQ(kit.enemy0->BodyPartNames(), (std::vector<std::string>{"NeckHead", "Torso", "Legs"}));
}

}  // namespace
}  // namespace kittest
