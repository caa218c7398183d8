/*
 * Runs the enemy's decision rule, NextEnemyState, through two tables of rows without building a
 * scene: each row gives a state and its senses, and the answer is compared with the state the row
 * wants. The first table uses round numbers, one situation per row, while the second takes its
 * limits from the reflexes and the combat constants and steps one float across them. Both pass the
 * same kReflexes, so a changed reflex can move the expected answers in either table. A last test
 * leaves the decisions aside and fills the bounded log of state changes past its capacity.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "combat/enemies/EnemyBrain.h"

namespace kittest {
namespace {

using combat::EnemySenses;
using combat::EnemyState;

// The reflexes every table reads: reaction 0.5 s, attack range 20, melee range 2, 3 s behind
// cover, giving up after 8 s.
const combat::EnemyReflexes kReflexes{0.5f, 20.0f, 2.0f, 3.0f, 8.0f};

// A row: what the enemy senses in a state, and where it goes.
struct Case {
    // Printed when the row fails, which is the only way to tell which row of the loop it was.
    const char* name;
    EnemyState from;
    // A full set of senses held by value, so no row can affect another.
    EnemySenses senses;
    // May equal `from`: staying put is a result the tables check as strictly as a change.
    EnemyState want;
};

// Every transition an enemy makes, as a table: what it senses in a state, and where it goes.
TEST(EnemyBrainTest, EachSituationLeadsToItsNextState) {
    // Builds a row's senses in one expression by handing a fresh object to the row's setter. The
    // parameter is `auto&&` because every lambda has its own type.
    auto senses = [](auto&& set) {
        // Starts from the defaults of EnemySenses, so a row names only the senses that matter to
        // it. Changing a default there can therefore change the outcome of rows that never mention
        // that field.
        EnemySenses s;
        set(s);
        return s;
    };
    // Entering and leaving a state use different limits, so an enemy at the edge does not flicker
    // between two states. Melee starts within 2 but still holds at 2.4 and lets go at 2.6; attack
    // starts within 20 but still holds at 21 and turns to a chase at 22.5. Losing sight works the
    // same way in time: 0.5 s unseen keeps it shooting, 1.5 s sends it after the player. These
    // rows only bracket the release limits; the next test pins them to the float.
    const Case cases[] = {
        {"idle and nothing", EnemyState::Idle, senses([](EnemySenses&) {}), EnemyState::Idle},
        {"idle with a route walks it", EnemyState::Idle, senses([](EnemySenses& s) { s.hasPatrol = true; }), EnemyState::Patrol},
        {"patrol without a route stands", EnemyState::Patrol, senses([](EnemySenses&) {}), EnemyState::Idle},
        {"idle sees the player", EnemyState::Idle, senses([](EnemySenses& s) { s.seesPlayer = true; }), EnemyState::Alerted},
        {"patrol hears a shot", EnemyState::Patrol, senses([](EnemySenses& s) { s.heardNoise = true; s.hasPatrol = true; }),
         EnemyState::Alerted},
        {"alerted reacts first", EnemyState::Alerted,
         senses([](EnemySenses& s) { s.seesPlayer = true; s.playerDistance = 10.0f; s.secondsInState = 0.49f; }),
         EnemyState::Alerted},
        {"alerted, in range: attack", EnemyState::Alerted,
         senses([](EnemySenses& s) { s.seesPlayer = true; s.playerDistance = 10.0f; s.secondsInState = 0.5f; }),
         EnemyState::Attack},
        {"alerted, far: chase", EnemyState::Alerted,
         senses([](EnemySenses& s) { s.seesPlayer = true; s.playerDistance = 25.0f; s.secondsInState = 0.5f; }),
         EnemyState::Chase},
        {"alerted, close: melee", EnemyState::Alerted,
         senses([](EnemySenses& s) { s.seesPlayer = true; s.playerDistance = 1.5f; s.secondsInState = 0.5f; }),
         EnemyState::Melee},
        {"alerted by a noise: chase", EnemyState::Alerted, senses([](EnemySenses& s) { s.secondsInState = 0.5f; }),
         EnemyState::Chase},
        {"chase sees in range: attack", EnemyState::Chase,
         senses([](EnemySenses& s) { s.seesPlayer = true; s.playerDistance = 20.0f; }), EnemyState::Attack},
        {"chase unseen goes on", EnemyState::Chase, senses([](EnemySenses& s) { s.secondsSinceSeen = 3.0f; }),
         EnemyState::Chase},
        {"chase gives up at the last known place", EnemyState::Chase,
         senses([](EnemySenses& s) { s.secondsSinceSeen = 8.5f; s.atDestination = true; }), EnemyState::Idle},
        {"attack keeps shooting", EnemyState::Attack,
         senses([](EnemySenses& s) { s.seesPlayer = true; s.playerDistance = 21.0f; }), EnemyState::Attack},
        {"attack: the player runs off", EnemyState::Attack,
         senses([](EnemySenses& s) { s.seesPlayer = true; s.playerDistance = 22.5f; }), EnemyState::Chase},
        {"attack: out of sight a moment", EnemyState::Attack, senses([](EnemySenses& s) { s.secondsSinceSeen = 0.5f; }),
         EnemyState::Attack},
        {"attack: out of sight", EnemyState::Attack, senses([](EnemySenses& s) { s.secondsSinceSeen = 1.5f; }),
         EnemyState::Chase},
        {"attack, hurt: cover", EnemyState::Attack,
         senses([](EnemySenses& s) { s.seesPlayer = true; s.playerDistance = 10.0f; s.hurt = true; s.coverReady = true; }),
         EnemyState::Cover},
        {"attack, hurt, hid lately: fights on", EnemyState::Attack,
         senses([](EnemySenses& s) { s.seesPlayer = true; s.playerDistance = 10.0f; s.hurt = true; }), EnemyState::Attack},
        {"attack, the player closes in", EnemyState::Attack,
         senses([](EnemySenses& s) { s.seesPlayer = true; s.playerDistance = 1.0f; }), EnemyState::Melee},
        {"melee holds at the edge", EnemyState::Melee,
         senses([](EnemySenses& s) { s.seesPlayer = true; s.playerDistance = 2.4f; }), EnemyState::Melee},
        {"melee lets go past the slack", EnemyState::Melee,
         senses([](EnemySenses& s) { s.seesPlayer = true; s.playerDistance = 2.6f; }), EnemyState::Attack},
        {"melee loses the player", EnemyState::Melee, senses([](EnemySenses& s) { s.playerDistance = 1.0f; }),
         EnemyState::Chase},
        {"cover holds", EnemyState::Cover, senses([](EnemySenses& s) { s.seesPlayer = true; s.playerDistance = 10.0f; s.secondsInState = 2.9f; }),
         EnemyState::Cover},
        {"cover ends: back to the fight", EnemyState::Cover,
         senses([](EnemySenses& s) { s.seesPlayer = true; s.playerDistance = 10.0f; s.secondsInState = 3.0f; }),
         EnemyState::Attack},
        {"cover ends unseen: chase", EnemyState::Cover, senses([](EnemySenses& s) { s.secondsInState = 3.0f; }),
         EnemyState::Chase},
        {"cover, the player on top of it", EnemyState::Cover,
         senses([](EnemySenses& s) { s.seesPlayer = true; s.playerDistance = 1.0f; }), EnemyState::Melee},
        {"the player died: stand down", EnemyState::Attack, senses([](EnemySenses& s) { s.playerAlive = false; s.seesPlayer = true; }),
         EnemyState::Idle},
        {"the player died: back to the route", EnemyState::Chase,
         senses([](EnemySenses& s) { s.playerAlive = false; s.hasPatrol = true; }), EnemyState::Patrol},
        {"killed", EnemyState::Attack, senses([](EnemySenses& s) { s.alive = false; s.seesPlayer = true; }), EnemyState::Dead},
        {"dead stays dead", EnemyState::Dead, senses([](EnemySenses& s) { s.seesPlayer = true; }), EnemyState::Dead},
    };
    // EXPECT rather than ASSERT, so one wrong row does not hide the rows after it.
    for (const Case& c : cases) EXPECT_EQ(NextEnemyState(c.from, c.senses, kReflexes), c.want) << c.name;
}

// Each comparison of every transition, on both sides of its edge: the value exactly at the
// boundary and the next float past it. A `<=` turned `<` (or `>` turned `>=`) fails its row.
TEST(EnemyBrainTest, EveryTransitionHoldsOnBothSidesOfItsBoundary) {
    // The limits below are read from the same reflexes that the loop passes to NextEnemyState, so
    // the edges follow when a reflex is changed.
    const combat::EnemyReflexes& r = kReflexes;
    const float inf = std::numeric_limits<float>::infinity();
    // Steps to the neighbouring float instead of adding a small number. Near 20 floats lie about
    // 0.0000019 apart, so adding 0.0000001 would round back to 20 and the row would test the limit
    // itself twice.
    auto above = [inf](float v) { return std::nextafter(v, inf); };
    // Needed for the timed limits, where reaching the time already acts: the reaction and the
    // cover rows wait one float below it and move on exactly at it.
    auto below = [inf](float v) { return std::nextafter(v, -inf); };
    const float melee = r.meleeRange;
    // The rows at this limit have no tolerance: the sum has to round to the very float that
    // NextEnemyState compares with, or a row lands on the wrong side.
    const float meleeRelease = r.meleeRange + combat::kMeleeReleaseSlack;
    const float attack = r.attackRange;
    // A share of the range, not a fixed slack as for melee, so the margin grows with the attack
    // range.
    const float attackRelease = r.attackRange * combat::kAttackReleaseShare;
    // How long an attacking enemy may go without seeing the player before it chases; exactly this
    // long still counts as attacking.
    const float grace = combat::kLostSightGraceSeconds;
    // Seeing the player at `distance`, `seconds` into the state.
    auto sees = [](float distance, float seconds = 0.0f) {
        EnemySenses s;
        s.seesPlayer = true;
        s.playerDistance = distance;
        // Zero unless the row gives a time. That suits the chase, attack and melee rows, but an
        // alerted row must pass at least the reaction time or the enemy would still be waiting.
        // The cover rows at melee range leave it at zero on purpose: a player that close ends the
        // hiding at once.
        s.secondsInState = seconds;
        s.secondsSinceSeen = 0.0f;
        return s;
    };
    // Leaves seesPlayer and playerDistance at their defaults, so these rows turn on the time since
    // the last sight and on whether the enemy has arrived.
    auto unseen = [](float sinceSeen, bool atDestination = false, float seconds = 0.0f) {
        EnemySenses s;
        s.secondsSinceSeen = sinceSeen;
        s.atDestination = atDestination;
        s.secondsInState = seconds;
        return s;
    };
    // Takes the senses by value and returns the changed copy, so it can wrap either `sees` or
    // `unseen`. Being hurt is not enough for cover: with coverReady false the enemy fights on.
    auto hurt = [](EnemySenses s, bool coverReady) {
        s.hurt = true;
        s.coverReady = coverReady;
        return s;
    };
    // Some rows settle which rule wins when two apply. A hurt enemy with cover ready still strikes
    // at the melee range, and one that lost sight 0.2 s ago takes cover instead of shooting on.
    // Giving up needs both conditions: at the last known place exactly 8 s is not enough, and 9 s
    // is not enough while still on the way. The alerted rows for the ranges pass a literal 0.5 as
    // their time, so a longer reaction time in kReflexes would leave them waiting until that
    // number is raised too.
    const Case cases[] = {
        // reacting
        {"alerted just before its reaction time waits", EnemyState::Alerted, sees(10.0f, below(r.reactionSeconds)),
         EnemyState::Alerted},
        {"alerted at its reaction time acts", EnemyState::Alerted, sees(10.0f, r.reactionSeconds), EnemyState::Attack},
        // taking up the fight: melee range, attack range, cover
        {"alerted, the player at the melee range: melee", EnemyState::Alerted, sees(melee, 0.5f), EnemyState::Melee},
        {"alerted, just past the melee range: attack", EnemyState::Alerted, sees(above(melee), 0.5f), EnemyState::Attack},
        {"alerted, at the attack range: attack", EnemyState::Alerted, sees(attack, 0.5f), EnemyState::Attack},
        {"alerted, just past the attack range: chase", EnemyState::Alerted, sees(above(attack), 0.5f), EnemyState::Chase},
        {"chase, the player at the melee range: melee", EnemyState::Chase, sees(melee), EnemyState::Melee},
        {"chase, just past the melee range: attack", EnemyState::Chase, sees(above(melee)), EnemyState::Attack},
        {"chase, at the attack range: attack", EnemyState::Chase, sees(attack), EnemyState::Attack},
        {"chase, just past the attack range: chase on", EnemyState::Chase, sees(above(attack)), EnemyState::Chase},
        {"chase in range, hurt and ready: cover", EnemyState::Chase, hurt(sees(10.0f), true), EnemyState::Cover},
        {"chase in range, hurt, hid lately: attack", EnemyState::Chase, hurt(sees(10.0f), false), EnemyState::Attack},
        {"chase, hurt, the player at the melee range: melee, not cover", EnemyState::Chase, hurt(sees(melee), true),
         EnemyState::Melee},
        // giving up
        {"chase at the last known place at the give-up time goes on", EnemyState::Chase, unseen(r.giveUpSeconds, true),
         EnemyState::Chase},
        {"chase at the last known place past the give-up time gives up", EnemyState::Chase,
         unseen(above(r.giveUpSeconds), true), EnemyState::Idle},
        {"chase past the give-up time, still on its way, goes on", EnemyState::Chase, unseen(9.0f, false),
         EnemyState::Chase},
        // attacking
        {"attack, the player at the melee range: melee", EnemyState::Attack, sees(melee), EnemyState::Melee},
        {"attack, just past the melee range: attack", EnemyState::Attack, sees(above(melee)), EnemyState::Attack},
        {"attack at the release share of its range keeps shooting", EnemyState::Attack, sees(attackRelease),
         EnemyState::Attack},
        {"attack just past the release share chases", EnemyState::Attack, sees(above(attackRelease)), EnemyState::Chase},
        {"attack, out of sight for the grace: keeps shooting", EnemyState::Attack, unseen(grace), EnemyState::Attack},
        {"attack, out of sight just past the grace: chase", EnemyState::Attack, unseen(above(grace)), EnemyState::Chase},
        {"attack, hurt and ready, out of sight: cover", EnemyState::Attack, hurt(unseen(0.2f), true), EnemyState::Cover},
        // striking
        {"melee at the release slack holds", EnemyState::Melee, sees(meleeRelease), EnemyState::Melee},
        {"melee just past the release slack shoots", EnemyState::Melee, sees(above(meleeRelease)), EnemyState::Attack},
        {"melee, the player at the attack range: attack", EnemyState::Melee, sees(attack), EnemyState::Attack},
        {"melee, just past the attack range: chase", EnemyState::Melee, sees(above(attack)), EnemyState::Chase},
        // hiding
        {"cover just before its time holds", EnemyState::Cover, sees(10.0f, below(r.coverSeconds)), EnemyState::Cover},
        {"cover at its time fights again", EnemyState::Cover, sees(10.0f, r.coverSeconds), EnemyState::Attack},
        {"cover, the player at the melee range: melee", EnemyState::Cover, sees(melee), EnemyState::Melee},
        {"cover, just past the melee range: holds", EnemyState::Cover, sees(above(melee)), EnemyState::Cover},
    };
    // Must use the reflexes the limits were computed from; with others the rows would no longer
    // sit on the edges.
    for (const Case& c : cases) EXPECT_EQ(NextEnemyState(c.from, c.senses, kReflexes), c.want) << c.name;
}

// The log has a fixed capacity: once it is full, each new change pushes out the oldest, and index
// 0 is the oldest one still held.
TEST(EnemyBrainTest, TheStateLogKeepsTheNewestChangesInOrder) {
    combat::EnemyStateLog log;
    // Frames count from 1, so a frame number is also the count of changes added so far. The same
    // change is added each time and must still take a new entry, not be merged with the last.
    for (std::uint64_t frame = 1; frame <= 20; ++frame) log.Add(frame, EnemyState::Idle, EnemyState::Alerted);
    // ASSERT because the reads below depend on it: with an empty log, Size() - 1 would not be a
    // valid index.
    ASSERT_EQ(log.Size(), combat::EnemyStateLog::kCapacity);
    // 20 changes went in and 5 to 20 remain, which is 16 entries. This number is tied to
    // kCapacity: the oldest frame left is 20 - kCapacity + 1, so a new capacity needs a new value
    // here.
    EXPECT_EQ(log.At(0).frame, 5u);
    EXPECT_EQ(log.At(log.Size() - 1).frame, 20u);
    // One past the newest entry must throw rather than wrap round to an old one. The cast to void
    // marks the result as deliberately dropped.
    EXPECT_THROW((void)log.At(log.Size()), std::out_of_range);
    EXPECT_EQ(combat::EnemyStateName(EnemyState::Chase), "chase");
}

}  // namespace
}  // namespace kittest
