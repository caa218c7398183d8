#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "KitScene.h"
#include "combat/Combatants.h"

namespace kittest {
namespace {

using Death = RecordingLevel::Death;
using combat::EnemyState;
using platform::Vec3;

// The player stands at the origin; Enemy0 at x 10 looking at it (heading 270 faces -x).
void FaceThePlayer(combat::EnemyNpc& enemy) { enemy.Node().rotation.y = 270.0f; }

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
        scene.Blindfold();
        scene.enemy1->reactionTime = 60.0f;  // it turns to the shots but does not move
        scene.RunFrames(1);
        scene.Arm(2, 30, 30, 0, c.damage, 100.0f);
        for (int shot = 1; shot < c.shotsToKill; ++shot) {
            scene.ShootAt(*scene.enemy1, c.part);
            scene.RunFrames(6);
        }
        EXPECT_TRUE(scene.events->deaths.empty());
        EXPECT_TRUE(scene.enemy1->alive);

        scene.ShootAt(*scene.enemy1, c.part);
        const float distance = scene.controller->LastShot().distance;
        EXPECT_NEAR(distance, 29.83f, 0.05f);  // from the eye to where the round entered
        EXPECT_TRUE(scene.controller->LastShot().killed);
        scene.RunFrames(6);
        scene.controller->LookAt(0.0f, 0.0f);
        scene.controller->FireOnce();  // at the body: the round passes, no second report
        scene.RunFrames(1);
        EXPECT_EQ(scene.events->deaths, (std::vector<Death>{{c.part, distance, scene.player}}));
        EXPECT_FALSE(scene.enemy1->alive);
        EXPECT_FALSE(scene.enemy1->Node().ActiveSelf());
        EXPECT_EQ(scene.enemy1->State(), EnemyState::Dead);
        EXPECT_EQ(scene.enemy1->Node().IndexInParent(), 1u);
        EXPECT_EQ(scene.Enemies(), (std::vector<combat::EnemyNpc*>{scene.enemy0, scene.enemy1}));
    }
}

TEST_F(KitTest, LevelEnemiesAreTheEnemiesUnderTheActiveLevelDeadOrAlive) {
    EXPECT_EQ(kit.Enemies(), (std::vector<combat::EnemyNpc*>{kit.enemy0, kit.enemy1}));
    combat::Combatants::KillEnemy(kit.engine, 0, "Chest", 1.0f, nullptr);
    EXPECT_EQ(kit.Enemies(), (std::vector<combat::EnemyNpc*>{kit.enemy0, kit.enemy1}));

    kit.level1->SetActive(false);
    kit.level0->SetActive(true);
    const auto ghosts = kit.Enemies();
    ASSERT_EQ(ghosts.size(), 1u);
    EXPECT_EQ(ghosts[0]->Node().Name(), "Ghost");

    kit.level0->FindChild("LevelEnemy")->SetActive(false);
    EXPECT_TRUE(kit.Enemies().empty());
}

TEST_F(KitTest, KillEnemyReportsTheDeathAsIfShotWithOrWithoutAKiller) {
    combat::Combatants::KillEnemy(kit.engine, 1, "Legs", 3.5f, nullptr);
    combat::Combatants::KillEnemy(kit.engine, 0, "NeckHead", 40.0f, kit.player);
    EXPECT_EQ(kit.events->deaths, (std::vector<Death>{{"Legs", 3.5f, nullptr}, {"NeckHead", 40.0f, kit.player}}));
    EXPECT_FALSE(kit.enemy0->Node().ActiveSelf());
    EXPECT_FALSE(kit.enemy1->Node().ActiveSelf());
}

TEST_F(KitTest, KillEnemyRefusesWhatTheLevelDoesNotHold) {
    combat::Combatants::KillEnemy(kit.engine, 1, "Legs", 3.5f, nullptr);
    kit.events->deaths.clear();
    auto kill = [&](int index, float distance) {
        combat::Combatants::KillEnemy(kit.engine, index, "Chest", distance, nullptr);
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
    EXPECT_THROW(kill(1, 1.0f), std::runtime_error);
    EXPECT_THROW(kill(0, std::numeric_limits<float>::quiet_NaN()), std::invalid_argument);
    EXPECT_THROW(kill(0, -2.0f), std::invalid_argument);
    EXPECT_TRUE(kit.events->deaths.empty());
    EXPECT_TRUE(kit.enemy0->alive);

    kit.level1->SetActive(false);
    EXPECT_EQ(messageOf([&] { kill(0, 1.0f); }), "enemy 0 is outside the level's enemies (it has none)");
}

TEST(EnemyDeathTest, TheObjectGoesInactiveAfterTheReportEvenWhenTheReportThrows) {
    struct Throwing : platform::Component, platform::FpsRigEvents {
        combat::EnemyNpc* watched = nullptr;
        bool activeDuringReport = false;
        void NPCDie(const std::string&, float, SceneNode*) override {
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

TEST_F(KitTest, AnEnemyThatNeverNoticesThePlayerStaysPutAndHarmless) {
    // Enemy0 looks past the player, Enemy1 away from it, and the player never fires.
    kit.RunSeconds(10.0);
    EXPECT_EQ(kit.enemy0->Node().position, (Vec3{5.0f, 0.0f, 0.0f}));
    EXPECT_EQ(kit.enemy1->Node().position, (Vec3{-5.0f, 0.0f, 30.0f}));
    EXPECT_EQ(kit.enemy0->State(), EnemyState::Idle);
    EXPECT_EQ(kit.enemy1->State(), EnemyState::Idle);
    EXPECT_FLOAT_EQ(kit.playerPart->hitPoints, 100.0f);
}

TEST_F(KitTest, AnEnemyThatSeesThePlayerRunsUpAndStrikesAtItsRateOnScaledTime) {
    combat::EnemyNpc& enemy = *kit.enemy0;
    FaceThePlayer(enemy);
    enemy.runSpeed = 4.0f;
    enemy.attackRange = 0.0f;  // no gun: it comes to strike
    enemy.meleeRange = 1.8f;
    enemy.meleeDamage = 10.0f;
    enemy.meleeInterval = 1.0f;
    enemy.reactionTime = 0.5f;

    // It sees the player at once, reacts for half a second, then runs the 8.2 units to reach.
    int meleeFrame = -1;
    for (int frame = 0; frame < 300 && meleeFrame < 0; ++frame) {
        kit.RunFrames(1);
        if (enemy.State() == EnemyState::Melee) meleeFrame = frame;
    }
    ASSERT_GE(meleeFrame, 0) << "never came to strike";
    const auto& log = enemy.StateLog();
    ASSERT_GE(log.Size(), 3u);
    EXPECT_EQ(log.At(0).to, EnemyState::Alerted);
    EXPECT_EQ(log.At(1).to, EnemyState::Chase);
    EXPECT_EQ(log.At(2).to, EnemyState::Melee);
    EXPECT_EQ(log.At(1).frame - log.At(0).frame, 30u);  // the reaction time, to the frame
    const float reach = platform::Distance(enemy.Feet(), kit.controller->Feet());
    EXPECT_LE(reach, 1.8f);
    EXPECT_GT(reach, 1.6f);

    // The first strike comes on the 60th frame in reach, not one frame sooner.
    kit.RunFrames(58);
    EXPECT_FLOAT_EQ(kit.playerPart->hitPoints, 100.0f);
    kit.RunFrames(1);
    EXPECT_FLOAT_EQ(kit.playerPart->hitPoints, 90.0f);
    kit.RunSeconds(2.0);
    EXPECT_FLOAT_EQ(kit.playerPart->hitPoints, 70.0f);

    kit.engine.Clock().SetTimeScale(0.0f);
    kit.RunSeconds(5.0);
    EXPECT_FLOAT_EQ(kit.playerPart->hitPoints, 70.0f);

    // The player steps away: the enemy lets go, chases, and strikes again only once in reach.
    kit.engine.Clock().SetTimeScale(1.0f);
    kit.player->position.x = -12.0f;
    kit.RunFrames(1);
    EXPECT_EQ(enemy.State(), EnemyState::Chase);
    kit.RunSeconds(1.0);
    EXPECT_FLOAT_EQ(kit.playerPart->hitPoints, 70.0f);
    kit.RunSeconds(4.0);
    EXPECT_LE(platform::Distance(enemy.Feet(), kit.controller->Feet()), 1.8f);
    EXPECT_LT(kit.playerPart->hitPoints, 70.0f);
}

TEST_F(KitTest, AnEnemyStopsAtTheDeadPlayerAndTheLevelHearsOneFailure) {
    FaceThePlayer(*kit.enemy0);
    kit.enemy0->attackRange = 20.0f;
    kit.enemy0->accuracy = 1.0f;
    kit.enemy0->damage = 40.0f;
    kit.enemy0->fireInterval = 0.5f;
    kit.RunSeconds(5.0);
    EXPECT_TRUE(kit.playerPart->IsDead());
    EXPECT_FLOAT_EQ(kit.playerPart->hitPoints, 0.0f);
    EXPECT_EQ(kit.events->levelFailed, 1);
    EXPECT_EQ(kit.enemy0->State(), EnemyState::Idle);
    const int shots = kit.enemy0->ShotsFired();
    kit.RunSeconds(2.0);
    EXPECT_EQ(kit.enemy0->ShotsFired(), shots);
}

TEST_F(KitTest, ADeadEnemyDoesNothingMore) {
    FaceThePlayer(*kit.enemy0);
    kit.enemy0->attackRange = 20.0f;
    kit.enemy0->accuracy = 1.0f;
    combat::Combatants::KillEnemy(kit.engine, 0, "Chest", 1.0f, kit.player);
    kit.enemy0->Node().SetActive(true);  // even if something turned its object back on
    kit.RunSeconds(3.0);
    EXPECT_FLOAT_EQ(kit.playerPart->hitPoints, 100.0f);
    EXPECT_EQ(kit.enemy0->ShotsFired(), 0);
    kit.enemy0->TakeHit(500.0f, "NeckHead", 1.0f, kit.player);
    EXPECT_EQ(kit.events->deaths.size(), 1u);
}

TEST_F(KitTest, BodyPartsAreNamedByTheirPartNameOrTheirObject) {
    kit.enemy0->Node().FindChild("Chest")->GetComponent<platform::BodyPart>()->partName = "Torso";
    kit.enemy0->Node().AddChild("Weapon");  // no body part
    EXPECT_EQ(kit.enemy0->BodyPartNames(), (std::vector<std::string>{"NeckHead", "Torso", "Legs"}));
}

// Sight is a cone and a range with a clear line; hearing a radius around each shot.
TEST(EnemyPerceptionTest, SightNeedsTheConeTheRangeAndAClearLineAndHearingTheRadius) {
    struct Case {
        const char* name;
        float yaw;           // Enemy0's heading (270 faces the player)
        float sightRange;
        float hearingRange;
        bool wall;           // a wall between the player and Enemy0
        bool shoot;          // the player fires a round into the floor
        EnemyState want;
    };
    const Case cases[] = {
        {"in the cone and range, line clear", 270.0f, 30.0f, 0.0f, false, false, EnemyState::Alerted},
        {"looking away", 90.0f, 30.0f, 0.0f, false, false, EnemyState::Idle},
        {"out of range", 270.0f, 9.0f, 0.0f, false, false, EnemyState::Idle},
        {"behind a wall", 270.0f, 30.0f, 0.0f, true, false, EnemyState::Idle},
        {"a shot within hearing", 90.0f, 30.0f, 11.0f, false, true, EnemyState::Alerted},
        {"a shot beyond hearing", 90.0f, 30.0f, 9.0f, false, true, EnemyState::Idle},
        {"a shot heard through a wall", 90.0f, 30.0f, 11.0f, true, true, EnemyState::Alerted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KitScene scene;
        scene.enemy1->hearingRange = 0.0f;
        combat::EnemyNpc& enemy = *scene.enemy0;
        enemy.Node().rotation.y = c.yaw;
        enemy.sightRange = c.sightRange;
        enemy.hearingRange = c.hearingRange;
        enemy.reactionTime = 60.0f;
        if (c.wall) scene.AddSolid("Wall", {0.0f, 1.5f, 0.0f}, {0.5f, 3.0f, 6.0f});  // world x 5
        scene.RunFrames(1);
        if (c.shoot) {
            scene.controller->LookAt(180.0f, -80.0f);
            scene.controller->FireOnce();
        }
        scene.RunSeconds(0.5);
        EXPECT_EQ(enemy.State(), c.want);
        // Once alerted it keeps track of the player all round, where the line is clear.
        EXPECT_EQ(enemy.SeesPlayer(), c.want == EnemyState::Alerted && !c.wall);
    }
}

TEST(EnemyHitChanceTest, FallsWithDistanceAndAgainstAMovingPlayer) {
    combat::EnemyNpc enemy;
    enemy.accuracy = 0.8f;
    enemy.attackRange = 20.0f;
    struct Case {
        float distance;
        bool moving;
        float want;
    };
    const Case cases[] = {
        {0.0f, false, 0.8f},     {10.0f, false, 0.52f},  {20.0f, false, 0.24f}, {40.0f, false, 0.24f},
        {0.0f, true, 0.4f},      {20.0f, true, 0.12f},   {-1.0f, false, 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), false, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(enemy.HitChance(c.distance, c.moving), c.want, 1e-5f) << c.distance << (c.moving ? " moving" : "");
    }
    for (float d = 0.0f; d < 20.0f; d += 0.5f) EXPECT_GT(enemy.HitChance(d, false), enemy.HitChance(d + 0.5f, false));
}

// A round meets the nearest thing on its line: cover in front of an enemy takes it.
TEST(CoverTest, AWallStopsTheShotUntilThePlayerStepsAside) {
    KitScene scene;
    scene.Blindfold();
    scene.enemy0->reactionTime = 60.0f;
    scene.AddSolid("Wall", {0.0f, 1.5f, 0.0f}, {0.5f, 3.0f, 4.0f});  // world x 5, z -2 to 2
    scene.RunFrames(1);
    scene.Arm(2, 30, 30, 0, 30.0f, 100.0f);
    scene.ShootAt(*scene.enemy0, "Chest");
    EXPECT_FALSE(scene.controller->LastShot().hitEnemy);
    EXPECT_NEAR(scene.controller->LastShot().point.x, 4.75f, 1e-3f);  // the wall's near face
    EXPECT_FLOAT_EQ(scene.enemy0->hitPoints, 100.0f);

    // Four units to the side the line to the enemy passes the wall's end.
    platform::PlayerInput walk;
    walk.strafe = -1.0f;  // facing the enemy (+x), left is +z
    scene.controller->LookAt(90.0f, 0.0f);
    scene.controller->SetInput(walk);
    scene.RunSeconds(1.0);
    scene.controller->SetInput({});
    EXPECT_GT(scene.controller->Feet().z, 4.0f);
    scene.RunFrames(1);
    scene.ShootAt(*scene.enemy0, "Chest");
    EXPECT_TRUE(scene.controller->LastShot().hitEnemy);
    EXPECT_FLOAT_EQ(scene.enemy0->hitPoints, 70.0f);
}

// The enemy walks the navigation mesh around a wall to the player: never through it.
TEST(EnemyPathTest, AChaseGoesAroundAWallNeverIntoIt) {
    KitScene scene;
    combat::EnemyNpc& enemy = *scene.enemy0;
    scene.enemy1->hearingRange = 0.0f;
    enemy.attackRange = 0.0f;
    enemy.runSpeed = 4.0f;
    enemy.reactionTime = 0.0f;
    scene.AddSolid("Wall", {0.0f, 1.5f, 0.0f}, {0.5f, 3.0f, 8.0f});  // world x 4.75 to 5.25, z -4 to 4
    scene.RunFrames(1);
    scene.controller->LookAt(180.0f, -80.0f);
    scene.controller->FireOnce();  // heard: it comes for the player
    bool reached = false;
    for (int frame = 0; frame < 600 && !reached; ++frame) {
        scene.RunFrames(1);
        // The mesh keeps its feet 0.3 off every wall; the grid cuts a wall's corner by a few
        // centimetres, which its body (0.28 either side) may graze but never passes.
        const Vec3 at = enemy.Feet();
        const float dx = std::max({4.75f - at.x, 0.0f, at.x - 5.25f});
        const float dz = std::max({-4.0f - at.z, 0.0f, at.z - 4.0f});
        ASSERT_GE(std::hypot(dx, dz), 0.25f) << "frame " << frame << " at " << at.x << ", " << at.z;
        reached = enemy.State() == EnemyState::Melee;
    }
    EXPECT_TRUE(reached);
}

}  // namespace
}  // namespace kittest
