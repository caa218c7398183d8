/*
 * Chooses an enemy's next state from its current one, its senses and its tuning, and keeps a ring
 * of past changes. The choice holds no data of its own, so the caller must time the state, apply
 * the answer and log it. Death and a dead player are settled first, before the current state
 * matters.
 */
#include "combat/enemies/EnemyBrain.h"

#include <stdexcept>
#include <string>

namespace combat {

std::string_view EnemyStateName(EnemyState state) {
    switch (state) {
        case EnemyState::Idle: return "idle";
        case EnemyState::Patrol: return "patrol";
        case EnemyState::Alerted: return "alerted";
        case EnemyState::Chase: return "chase";
        case EnemyState::Attack: return "attack";
        case EnemyState::Melee: return "melee";
        case EnemyState::Cover: return "cover";
        case EnemyState::Dead: return "dead";
    }
    return "unknown";
}

namespace {

EnemyState Calm(const EnemySenses& s) { return s.hasPatrol ? EnemyState::Patrol : EnemyState::Idle; }

// The fight an enemy that sees the player at `distance` takes up.
EnemyState Engage(const EnemySenses& s, const EnemyReflexes& r) {
    // Nearest range first, limits included: with the defaults a player at 1.8 is struck, one at 25
    // is shot at and one at 25.1 is chased.
    if (s.playerDistance <= r.meleeRange) return EnemyState::Melee;
    if (s.playerDistance <= r.attackRange) return s.hurt && s.coverReady ? EnemyState::Cover : EnemyState::Attack;
    return EnemyState::Chase;
}

}  // namespace

EnemyState NextEnemyState(EnemyState current, const EnemySenses& s, const EnemyReflexes& r) {
    if (current == EnemyState::Dead || !s.alive) return EnemyState::Dead;
    if (!s.playerAlive) {
        // Nobody left to fight: back to the route, or stand where it is.
        return Calm(s);
    }
    switch (current) {
        case EnemyState::Idle:
        case EnemyState::Patrol:
            if (s.seesPlayer || s.heardNoise) return EnemyState::Alerted;
            return Calm(s);
        case EnemyState::Alerted:
            if (s.secondsInState < r.reactionSeconds) return EnemyState::Alerted;
            return s.seesPlayer ? Engage(s, r) : EnemyState::Chase;
        case EnemyState::Chase:
            if (s.seesPlayer) return Engage(s, r);
            // A player never seen counts as unseen for about 1e9 seconds, so an enemy drawn by a
            // noise alone gives up as soon as its path ends.
            if (s.atDestination && s.secondsSinceSeen > r.giveUpSeconds) return Calm(s);
            return EnemyState::Chase;
        case EnemyState::Attack:
            if (s.seesPlayer && s.playerDistance <= r.meleeRange) return EnemyState::Melee;
            // Tested before the loss of sight, so a hurt enemy may hide even while the player is
            // out of view.
            if (s.hurt && s.coverReady) return EnemyState::Cover;
            if (!s.seesPlayer) return s.secondsSinceSeen > kLostSightGraceSeconds ? EnemyState::Chase : EnemyState::Attack;
            // With the default range, shooting starts at 25 and is kept up to 27.5.
            if (s.playerDistance > r.attackRange * kAttackReleaseShare) return EnemyState::Chase;
            return EnemyState::Attack;
        case EnemyState::Melee:
            if (s.seesPlayer && s.playerDistance <= r.meleeRange + kMeleeReleaseSlack) return EnemyState::Melee;
            if (s.seesPlayer && s.playerDistance <= r.attackRange) return EnemyState::Attack;
            return EnemyState::Chase;
        case EnemyState::Cover:
            if (s.seesPlayer && s.playerDistance <= r.meleeRange) return EnemyState::Melee;
            if (s.secondsInState < r.coverSeconds) return EnemyState::Cover;
            return s.seesPlayer ? EnemyState::Attack : EnemyState::Chase;
        case EnemyState::Dead: break;
    }
    return EnemyState::Dead;
}

void EnemyStateLog::Add(std::uint64_t frame, EnemyState from, EnemyState to) {
    entries_[next_] = {frame, from, to};
    next_ = (next_ + 1) % kCapacity;
    if (size_ < kCapacity) ++size_;
}

const EnemyStateLog::Entry& EnemyStateLog::At(std::size_t i) const {
    if (i >= size_) throw std::out_of_range("state log entry " + std::to_string(i) + " of " + std::to_string(size_));
    // In a full ring next_ is also the oldest entry: after 18 adds it is 2, and At(0) reads (2 +
    // 16 - 16 + 0) % 16 = 2, the third change added. Adding the capacity before taking off the
    // size keeps the unsigned sum from wrapping below zero.
    return entries_[(next_ + kCapacity - size_ + i) % kCapacity];
}

}  // namespace combat
