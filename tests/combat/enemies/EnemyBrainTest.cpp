#include <gtest/gtest.h>

#include "combat/enemies/EnemyBrain.h"

namespace kittest {
namespace {

using combat::EnemySenses;
using combat::EnemyState;

// Every transition an enemy makes, as a table: what it senses in a state, and where it goes.
TEST(EnemyBrainTest, EachSituationLeadsToItsNextState) {
    const combat::EnemyReflexes r{0.5f, 20.0f, 2.0f, 3.0f, 8.0f};
    auto senses = [](auto&& set) {
        EnemySenses s;
        set(s);
        return s;
    };
    struct Case {
        const char* name;
        EnemyState from;
        EnemySenses senses;
        EnemyState want;
    };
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
    for (const Case& c : cases) EXPECT_EQ(NextEnemyState(c.from, c.senses, r), c.want) << c.name;
}

TEST(EnemyBrainTest, TheStateLogKeepsTheNewestChangesInOrder) {
    combat::EnemyStateLog log;
    for (std::uint64_t frame = 1; frame <= 20; ++frame) log.Add(frame, EnemyState::Idle, EnemyState::Alerted);
    ASSERT_EQ(log.Size(), combat::EnemyStateLog::kCapacity);
    EXPECT_EQ(log.At(0).frame, 5u);
    EXPECT_EQ(log.At(log.Size() - 1).frame, 20u);
    EXPECT_THROW((void)log.At(log.Size()), std::out_of_range);
    EXPECT_EQ(combat::EnemyStateName(EnemyState::Chase), "chase");
}

}  // namespace
}  // namespace kittest
