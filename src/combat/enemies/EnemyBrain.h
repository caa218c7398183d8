#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace combat {

// What an enemy is doing. Each state has an enter step and a per-frame step in EnemyNpc; the
// choice of the next state is NextEnemyState below, a function of what the enemy senses alone,
// so every transition can be checked from a table.
enum class EnemyState : std::uint8_t { Idle, Patrol, Alerted, Chase, Attack, Melee, Cover, Dead };

// The state's name as the console prints it: "idle", "patrol", "alerted", "chase", "attack",
// "melee", "cover", "dead".
[[nodiscard]] std::string_view EnemyStateName(EnemyState state);

// The tuning that the transitions read (the rest of an enemy's tuning is in EnemyNpc).
struct EnemyReflexes {
    float reactionSeconds = 0.6f;  // from noticing the player to the first move against them
    float attackRange = 25.0f;     // farthest distance it shoots from
    float meleeRange = 1.8f;       // close enough to strike
    float coverSeconds = 3.0f;     // how long it stays behind cover before fighting again
    float giveUpSeconds = 8.0f;    // unseen this long at the last known place: the hunt ends
};

// What the enemy knows at the moment of the choice.
struct EnemySenses {
    bool alive = true;
    bool playerAlive = true;
    bool seesPlayer = false;     // in its sight cone and range with a clear line
    bool heardNoise = false;     // a shot or blast within its hearing since it last listened
    bool hurt = false;           // hit points at or below its cover threshold
    bool coverReady = false;     // hurt may send it to cover (it has not hidden lately)
    bool hasPatrol = false;      // it has a route to walk
    bool atDestination = false;  // it stands where its path ends
    float playerDistance = 0.0f;
    float secondsInState = 0.0f;
    float secondsSinceSeen = 1e9f;  // since it last saw the player; large when never
};

// Slack past the melee range before a striking enemy lets go, so that a player standing on
// the edge of the range does not make it flip between striking and chasing every frame.
inline constexpr float kMeleeReleaseSlack = 0.5f;
// Share of the attack range an enemy may drift past before it chases again (same reason).
inline constexpr float kAttackReleaseShare = 1.1f;
// How long an attacking enemy keeps shooting at where it last saw the player before chasing.
inline constexpr float kLostSightGraceSeconds = 1.0f;

[[nodiscard]] EnemyState NextEnemyState(EnemyState current, const EnemySenses& senses, const EnemyReflexes& reflexes);

// The last state changes of one enemy, newest last, in a fixed ring: the console and tests can
// dump them without the frame ever allocating.
class EnemyStateLog {
public:
    static constexpr std::size_t kCapacity = 16;
    struct Entry {
        std::uint64_t frame = 0;
        EnemyState from = EnemyState::Idle;
        EnemyState to = EnemyState::Idle;
    };

    void Add(std::uint64_t frame, EnemyState from, EnemyState to);
    [[nodiscard]] std::size_t Size() const { return size_; }
    // Entry i, 0 the oldest kept.
    [[nodiscard]] const Entry& At(std::size_t i) const;

private:
    std::array<Entry, kCapacity> entries_{};
    std::size_t next_ = 0;
    std::size_t size_ = 0;
};

}  // namespace combat
