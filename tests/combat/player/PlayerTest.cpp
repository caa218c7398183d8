/*
 * Drives the player's health through KitScene's fixture and checks what damage, healing and death
 * do to hit points, the pain overlay and the level's failure count. Damage enters either through
 * Combatants::HurtPlayer, which looks the player up from the engine, or straight through the
 * player part's ApplyDamage. Tests that touch the clock depend on the first frame, because the
 * player's start sets the time scale.
 */
#include <limits>
#include <stdexcept>

#include "KitScene.h"
#include "combat/Combatants.h"

namespace kittest {
namespace {

using combat::Combatants;

TEST_F(KitTest, DamageShowsTheOverlayForAShortRealTimeFade) {
    kit.RunFrames(1);
    Combatants::HurtPlayer(kit.engine, 30.0f);
    EXPECT_FLOAT_EQ(Combatants::PlayerHitPoints(kit.engine), 70.0f);
    EXPECT_TRUE(kit.painFade->ActiveSelf());

    // Real time: the overlay fades while the clock stands still.
    kit.engine.Clock().SetTimeScale(0.0f);
    // Rounds the fade to the nearest whole frame at 60 frames a second, so the overlay must still
    // show one frame earlier and be gone on this one.
    const int fadeFrames = static_cast<int>(combat::FpsPlayer::kPainFadeSeconds * 60.0f + 0.5f);
    kit.RunFrames(fadeFrames - 1);
    EXPECT_TRUE(kit.painFade->ActiveSelf());
    kit.RunFrames(1);
    EXPECT_FALSE(kit.painFade->ActiveSelf());
}

TEST_F(KitTest, ThePlayerDiesOnceAtZeroAndTheLevelHearsItOnce) {
    kit.RunFrames(1);
    Combatants::HurtPlayer(kit.engine, 60.0f);
    EXPECT_FALSE(kit.playerPart->IsDead());
    EXPECT_EQ(kit.events->levelFailed, 0);

    // 40 hit points are left, so 55 overshoots by 15; the total must stop at 0 and not go to -15.
    Combatants::HurtPlayer(kit.engine, 55.0f);
    EXPECT_TRUE(kit.playerPart->IsDead());
    EXPECT_FLOAT_EQ(kit.playerPart->hitPoints, 0.0f);
    EXPECT_EQ(kit.events->levelFailed, 1);

    Combatants::HurtPlayer(kit.engine, 10.0f);
    kit.playerPart->HealPlayer(80.0f);  // the dead stay dead
    EXPECT_FLOAT_EQ(kit.playerPart->hitPoints, 0.0f);
    EXPECT_EQ(kit.events->levelFailed, 1);
}

TEST_F(KitTest, DamageOfExactlyTheHitPointsKills) {
    Combatants::HurtPlayer(kit.engine, 100.0f);
    EXPECT_TRUE(kit.playerPart->IsDead());
    EXPECT_EQ(kit.events->levelFailed, 1);
}

TEST_F(KitTest, HurtPlayerRefusesABadAmountAndApplyDamageIgnoresIt) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float bad : {-5.0f, nan, std::numeric_limits<float>::infinity()}) {
        EXPECT_THROW(Combatants::HurtPlayer(kit.engine, bad), std::invalid_argument);
        kit.playerPart->ApplyDamage(bad);
    }
    // Zero is no error, but it must not show the overlay either.
    kit.playerPart->ApplyDamage(0.0f);
    EXPECT_FLOAT_EQ(kit.playerPart->hitPoints, 100.0f);
    EXPECT_FALSE(kit.painFade->ActiveSelf());
}

TEST_F(KitTest, HealingAddsUpToTheMaximum) {
    struct Case {
        float start, heal, want;
    };
    // 150 + 80 would be 230 and stops at 200; a negative or NaN amount changes nothing.
    const Case cases[] = {
        {100.0f, 80.0f, 180.0f},  {150.0f, 80.0f, 200.0f},
        {120.0f, 100.0f, 200.0f}, {200.0f, 10.0f, 200.0f},
        {250.0f, 10.0f, 250.0f},  // above the maximum by design: kept
        {100.0f, -20.0f, 100.0f}, {100.0f, std::numeric_limits<float>::quiet_NaN(), 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " + " << c.heal);
        kit.playerPart->hitPoints = c.start;
        kit.playerPart->HealPlayer(c.heal);
        EXPECT_FLOAT_EQ(kit.playerPart->hitPoints, c.want);
    }
    kit.playerPart->HealPlayer(1.0f, true);
    EXPECT_TRUE(kit.playerPart->LastHealWasHungryThirsty());
    kit.playerPart->HealPlayer(1.0f);
    EXPECT_FALSE(kit.playerPart->LastHealWasHungryThirsty());
}

TEST_F(KitTest, ThePlayersStartSetsTheTimeScaleToOneOnce) {
    kit.engine.Clock().SetTimeScale(0.0f);
    kit.RunFrames(1);
    EXPECT_FLOAT_EQ(kit.engine.Clock().TimeScale(), 1.0f);
    // Set after the start has run, so later frames must leave it alone.
    kit.engine.Clock().SetTimeScale(0.0f);
    kit.RunFrames(3);
    EXPECT_FLOAT_EQ(kit.engine.Clock().TimeScale(), 0.0f);
}

}  // namespace
}  // namespace kittest
