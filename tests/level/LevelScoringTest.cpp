/*
 * Follows a level's figures from single deaths to the result screen: kill counters, longest shot,
 * accuracy, bonuses and stars. Most figures live in the preferences, so tests write starting
 * values there, call a handler inside Input and read the preferences back. Values that a level
 * clears or computes at its start have to be overwritten after PlayLevel. Results are worked out
 * when the result screen comes up, not when LevelComplete is called, so those tests first run the
 * delay.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "level/LevelWorld.h"
#include "platform/ui/UiImage.h"
#include "profile/StaticKey.h"

namespace leveltest {
namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();

TEST(LevelScoring, DeathCountsForThePlayerOnlyWhenTheKitNamesThePlayerAsKiller) {
    enum class Killer { Player, LowerCasePlayer, Enemy, Nobody };
    struct Case {
        const char* name;
        Killer killer;
        const char* hitBody;
        float distance;
        int kills;
        int headShots;
        float longest;  // was 10
    };
    // The longest shot starts at 10, so a kill from 8 leaves it and one from 12.5 replaces it.
    // Both names are compared with their case: neckhead still counts as a kill and for distance
    // but not as a head shot, and a killer called player earns nothing.
    const std::vector<Case> cases = {
        {"head shot", Killer::Player, "NeckHead", 12.5f, 1, 1, 12.5f},
        {"body shot", Killer::Player, "Chest", 8.0f, 1, 0, 10.0f},
        {"head part of another case", Killer::Player, "neckhead", 30.0f, 1, 0, 30.0f},
        {"killer named in other case", Killer::LowerCasePlayer, "NeckHead", 40.0f, 0, 0, 10.0f},
        {"another killer", Killer::Enemy, "NeckHead", 40.0f, 0, 0, 10.0f},
        {"no killer", Killer::Nobody, "Blast", 40.0f, 0, 0, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelWorld level;
        level.world.Prefs().SetFloat(StaticKey::LongestShot, 10.0f);
        level.PlayLevel();
        platform::SceneNode* killer = nullptr;
        switch (c.killer) {
            case Killer::Player: killer = &level.At("/Player"); break;
            // A node that differs from the real player only in the case of its name, created just
            // for this case.
            case Killer::LowerCasePlayer: killer = &level.At("/Canvas").AddChild("player"); break;
            case Killer::Enemy: killer = &level.At("/AllLevels/Level1/LevelEnemy/Enemy1"); break;
            case Killer::Nobody: break;
        }
        level.Input([&] { level.Controller().NPCDie(c.hitBody, c.distance, killer); });

        EXPECT_EQ(level.Pref(StaticKey::LevelKillShot), c.kills);
        EXPECT_EQ(level.Pref(StaticKey::LevelHeadShot), c.headShots);
        EXPECT_EQ(level.PrefFloat(StaticKey::LongestShot), c.longest);
        // The level starts with three enemies, and one death leaves two whoever caused it.
        EXPECT_EQ(level.Controller().TotalEnemyCount, 2) << "every death brings the end closer";
    }
}

TEST(LevelScoring, LongestShotKeepsOnlyALongerDistance) {
    LevelWorld level;
    level.PlayLevel();
    struct Case {
        float stored;
        float shot;
        float longest;
    };
    // The stored value is overwritten for each case, so one level can serve them all. An equal
    // distance leaves the record as it is, and a shot of 0 does not create one.
    for (const Case& c : {Case{25.0f, 25.0f, 25.0f}, Case{25.0f, 25.5f, 25.5f}, Case{25.0f, 24.0f, 25.0f},
                          Case{0.0f, 0.0f, 0.0f}}) {
        level.world.Prefs().SetFloat(StaticKey::LongestShot, c.stored);
        level.Input([&] { level.Controller().UpdateLongestShot(c.shot); });
        EXPECT_EQ(level.PrefFloat(StaticKey::LongestShot), c.longest) << c.stored << " then " << c.shot;
    }
}

TEST(LevelScoring, LevelKillsJoinTheLifetimeTotalsWithoutOverflow) {
    struct Case {
        int total;
        int level;
        int sum;
    };
    LevelWorld level;
    level.PlayLevel();
    // The last case would pass the largest int by two; the sum must stop at that limit, as signed
    // overflow is undefined. The same numbers are used for kills and head shots.
    for (const Case& c : {Case{7, 3, 10}, Case{0, 0, 0}, Case{kIntMax - 1, 3, kIntMax}}) {
        level.world.Prefs().SetInt(StaticKey::TotalEnemyKillShot, c.total);
        level.world.Prefs().SetInt(StaticKey::LevelKillShot, c.level);
        level.world.Prefs().SetInt(StaticKey::TotalEnemyKillHeadShot, c.total);
        level.world.Prefs().SetInt(StaticKey::LevelHeadShot, c.level);
        level.Input([&] {
            level.Controller().UpdateEnemyKillShot();
            level.Controller().UpdateEnemyKillHeadShot();
        });
        EXPECT_EQ(level.Pref(StaticKey::TotalEnemyKillShot), c.sum) << c.total;
        EXPECT_EQ(level.Pref(StaticKey::TotalEnemyKillHeadShot), c.sum) << c.total;
        // Because the level's count stays in place, calling the update twice within one level
        // would add the same kills twice.
        EXPECT_EQ(level.Pref(StaticKey::LevelKillShot), c.level) << "the next level's set-up clears it";
    }
}

TEST(LevelScoring, AccuracyAveragesTheLevelsSpareRoundsAndStaysWithinZeroToHundred) {
    struct Case {
        const char* name;
        float roundsAtStart;
        int enemies;
        int roundsLeft;
        float stored;
        float accuracy;
    };
    // The level's share is the rounds left divided by the spare rounds, those at the start minus
    // one per enemy: 45 / (100 - 10) is 50 percent. A stored figure above 0 is averaged in: (50 +
    // 80) / 2 = 65. The limits apply after averaging, so a negative share still pulls the result
    // down: 1 / (5 - 10) is -20 percent, and (-20 + 90) / 2 = 35.
    const std::vector<Case> cases = {
        {"half the spare rounds left, first level", 100.0f, 10, 45, 0.0f, 50.0f},
        {"half the spare rounds left, averaged", 100.0f, 10, 45, 80.0f, 65.0f},
        {"no round spent: above 100, capped", 100.0f, 10, 100, 0.0f, 100.0f},
        {"every round spent", 100.0f, 10, 0, 0.0f, 0.0f},
        {"every round spent, averaged", 100.0f, 10, 0, 40.0f, 20.0f},
        // No more rounds than enemies: no spare round to miss with, so the level counts as perfect.
        {"as many rounds as enemies", 10.0f, 10, 5, 0.0f, 100.0f},
        {"as many rounds as enemies, averaged", 10.0f, 10, 0, 60.0f, 80.0f},
        // Fewer rounds than enemies: the share is negative, so the level's figure is 0.
        {"fewer rounds than enemies", 5.0f, 10, 5, 0.0f, 0.0f},
        {"fewer rounds than enemies, none left", 5.0f, 10, 0, 0.0f, 0.0f},
        {"fewer rounds than enemies, averaged", 5.0f, 10, 5, 60.0f, 0.0f},
        {"fewer rounds than enemies, averaged with a high figure", 5.0f, 10, 1, 90.0f, 35.0f},
        {"no rounds and no enemies", 0.0f, 0, 0, 0.0f, 100.0f},
        {"stored figure out of range", 100.0f, 10, 100, 250.0f, 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelWorld level;
        // Leaves the secondary weapon out, so that the rounds left come from slot 2 alone.
        level.world.Prefs().SetInt(StaticKey::GearSecondaryWeapon, -1);
        level.world.Prefs().SetFloat(StaticKey::ShotAccuracy, c.stored);
        level.PlayLevel();
        GameController& gc = level.Controller();
        // Replaces what the level start worked out, so these must follow PlayLevel.
        gc.totalBullets = c.roundsAtStart;
        gc.TotalEnemy = c.enemies;
        level.Weapon(2).ammo = c.roundsLeft;
        // Rounds in the magazine count as left too; emptying it makes the spare ammo the whole
        // figure.
        level.Weapon(2).bulletsLeft = 0;
        level.Input([&] { gc.UpdateShotAccuracy(); });
        // A default of -1 makes a missing entry visible, since 0 is one of the expected results.
        // The finite check guards the cases with no spare rounds, where a plain division would be
        // by zero.
        const float stored = level.PrefFloat(StaticKey::ShotAccuracy, -1.0f);
        EXPECT_TRUE(std::isfinite(stored));
        EXPECT_FLOAT_EQ(stored, c.accuracy);
    }
}

// A won level's result screen: the figures, the credit, the stars stored and coloured.
TEST(LevelScoring, BonusAndStarsFollowHeadShotsHealthAndTimeLeft) {
    struct Case {
        int reward;
        int headShots;
        float hitPoints;
        float timeLeft;  // when the result screen comes up
        float timeLimit;
        int timeBouns, healthBouns, headShotBouns, totalBouns, stars;
    };
    // Time and health bonuses are cut down to whole tens, and each head shot adds 10. In the first
    // case 93.4 s gives 90, 57.9 hit points give 50 and two head shots give 20, so with the reward
    // of 500 the total is 660. Its score is (57.9 + 93.4 / 120 * 100) / 2, about 67.9, enough for
    // three stars.
    const std::vector<Case> cases = {
        {500, 2, 57.9f, 93.4f, 120.0f, 90, 50, 20, 660, 3},  // score 67.9
        {100, 0, 100.0f, 100.5f, 100.0f, 100, 100, 0, 300, 3},  // score 100.25: all the time left
        {100, 0, 40.0f, 20.0f, 100.0f, 20, 40, 0, 160, 1},      // score 30
        {100, 0, 70.0f, 0.0f, 100.0f, 0, 70, 0, 170, 2},        // score 35
        {100, 0, 100.0f, 40.0f, 100.0f, 40, 100, 0, 240, 3},    // score 70
        {100, 1, 65.0f, 0.5f, 100.0f, 0, 60, 10, 170, 1},       // score 32.75
        {0, 0, 100.0f, 33.4f, 100.0f, 30, 100, 0, 130, 3},      // score 66.7
        {100, 0, 66.8f, 0.0f, 100.0f, 0, 60, 0, 160, 2},        // score 33.4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hitPoints << " hp, " << c.timeLeft << " s of " << c.timeLimit);
        LevelWorld level;
        // The level record has to be in place before PlayLevel reads it. The last three arguments
        // are the time limit, the reward and the medals.
        level.levels[0] = Record("Level 1", 60, 24, 1, c.timeLimit, c.reward, 2);
        level.world.Prefs().SetInt(StaticKey::Cash, 1000);
        level.world.Prefs().SetInt(StaticKey::Medal, 5);
        level.world.Prefs().SetInt(StaticKey::Star, 10);
        level.PlayLevel();
        // Written once the level is running, because setting up a level clears its kill counters.
        level.world.Prefs().SetInt(StaticKey::LevelHeadShot, c.headShots);
        level.PlayerPart().hitPoints = c.hitPoints;
        GameController& gc = level.Controller();
        level.Input([&] {
            // The countdown goes on during the wait for the result screen, so the delay is added
            // here to arrive at the wanted time left.
            gc.levelTime = c.timeLeft + GameController::kResultScreenDelaySeconds;
            gc.LevelComplete();
        });
        level.world.RunSeconds(GameController::kResultScreenDelaySeconds);
        ASSERT_TRUE(level.Shown("/Canvas/CompleteScreen"));

        // Comparing all six figures as one vector prints the complete set when a single one is
        // off.
        EXPECT_EQ((std::vector<int>{gc.levelBouns, gc.levelMedal, gc.timeBouns, gc.healthBouns, gc.headShotBouns,
                                    gc.totalBouns}),
                  (std::vector<int>{c.reward, 2, c.timeBouns, c.healthBouns, c.headShotBouns, c.totalBouns}));
        const std::vector<std::string> texts = {
            level.Text("/Canvas/CompleteScreen/LevelBouns"),   level.Text("/Canvas/CompleteScreen/LevelMedal"),
            level.Text("/Canvas/CompleteScreen/TimeBouns"),    level.Text("/Canvas/CompleteScreen/HealthBouns"),
            level.Text("/Canvas/CompleteScreen/HeadShotBouns"), level.Text("/Canvas/CompleteScreen/TotalBouns")};
        EXPECT_EQ(texts, (std::vector<std::string>{std::to_string(c.reward), "2", std::to_string(c.timeBouns),
                                                   std::to_string(c.healthBouns), std::to_string(c.headShotBouns),
                                                   std::to_string(c.totalBouns)}));
        // The whole total is credited as cash, while medals and stars are added to their own
        // balances.
        EXPECT_EQ(level.Pref(StaticKey::Cash), 1000 + c.totalBouns);
        EXPECT_EQ(level.Pref(StaticKey::Medal), 7);
        EXPECT_EQ(level.Pref(StaticKey::Star), 10 + c.stars);
        EXPECT_EQ(level.Pref(StaticKey::StoryLevelStarsKey(0, 0)), c.stars);
        // Stars are coloured from the left; those not earned keep the grey they have in the scene.
        for (int i = 0; i < 3; ++i) {
            const platform::Color expected =
                i < c.stars ? gc.starColor : platform::Color{0.5f, 0.5f, 0.5f, 1.0f};
            EXPECT_EQ(level.At("/Canvas/CompleteScreen/Star" + std::to_string(i)).GetComponent<platform::UiImage>()->color,
                      expected)
                << "star " << i;
        }
    }
}

// Holds the controller's time left at `seconds` after each of its every-frame steps, so that
// a won level is scored with exactly that time left: the countdown would take the wait for the
// result screen off it in float steps, landing near the value but not on it.
class HoldTimeLeft : public platform::Component {
public:
    float seconds = 0.0f;

protected:
    // Looks for the controller on its own node, so the component has no effect when placed
    // anywhere else.
    void OnUpdate(float) override {
        if (GameController* controller = Node().GetComponent<GameController>()) controller->levelTime = seconds;
    }
};

// The star score is (hit points of 100 + time left of the limit, in percent) / 2, in the
// controller's float arithmetic; two stars from 33.3f, three from 66.6f, each included.
TEST(LevelScoring, AScoreOfExactlyAThresholdEarnsItsStars) {
    struct Case {
        float hitPoints;
        float timeLeft;  // of 100 s
        int stars;
    };
    const std::vector<Case> cases = {
        {40.0f, 26.6f, 2},  // (40 + 26.6) / 2 is exactly 33.3f
        {39.9f, 26.6f, 1},  // 33.25
        {71.0f, 62.2f, 3},  // (71 + 62.2) / 2 is exactly 66.6f
        {70.9f, 62.2f, 2},  // 66.55
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hitPoints << " hp, " << c.timeLeft << " s left");
        LevelWorld level;
        // With a limit of 100 s, the seconds left are also the percentage in the score.
        level.levels[0] = Record("Level 1", 60, 24, 1, 100.0f, 100, 2);
        HoldTimeLeft* hold = nullptr;
        // Adds the holder to the controller's node while the scene is being dressed. The lambda
        // writes to the local pointer, so PlayLevel must have run before hold is used. The scene
        // owns the component.
        level.dress = [&hold](platform::Scene& scene) {
            hold = &scene.FindRoot("GameController")->AddComponent<HoldTimeLeft>();
        };
        level.PlayLevel();
        hold->seconds = c.timeLeft;
        level.PlayerPart().hitPoints = c.hitPoints;
        // No delay is added to the time here, unlike in the bonus test, because the holder resets
        // it every frame.
        level.Input([&] { level.Controller().LevelComplete(); });
        level.world.RunSeconds(GameController::kResultScreenDelaySeconds);
        ASSERT_TRUE(level.Shown("/Canvas/CompleteScreen"));
        EXPECT_EQ(level.Pref(StaticKey::StoryLevelStarsKey(0, 0)), c.stars);
    }
}

// A score of 15.6 is below the two-star threshold and still earns one star. That one replaces the
// stored 3, so the preference holds the latest result and not the best.
TEST(LevelScoring, ReplayReplacesTheStoredStarsEvenWithFewer) {
    LevelWorld level;
    level.world.Prefs().SetInt(StaticKey::StoryLevelStarsKey(0, 0), 3);
    level.PlayLevel();
    level.PlayerPart().hitPoints = 20.0f;
    level.Input([&] {
        level.Controller().levelTime = 12.0f;  // 10 s of 90 left at the result: score 15.6
        level.Controller().LevelComplete();
    });
    level.world.RunSeconds(GameController::kResultScreenDelaySeconds);
    EXPECT_EQ(level.Pref(StaticKey::StoryLevelStarsKey(0, 0)), 1);
}

TEST(LevelScoring, LevelStarsAreStoredEvenWhenTheStarTotalIsFull) {
    LevelWorld level;
    // Three more stars would make 107, past the limit of 105. The credit is dropped as a whole and
    // not cut to the one star that would fit, while the level's own entry still gets its three.
    level.world.Prefs().SetInt(StaticKey::Star, 104);
    level.PlayLevel();
    level.Input([&] { level.Controller().LevelComplete(); });
    level.world.RunSeconds(GameController::kResultScreenDelaySeconds);
    EXPECT_EQ(level.Pref(StaticKey::StoryLevelStarsKey(0, 0)), 3);
    EXPECT_EQ(level.Pref(StaticKey::Star), 104) << "the economy drops a credit past 105";
}

}  // namespace
}  // namespace leveltest
