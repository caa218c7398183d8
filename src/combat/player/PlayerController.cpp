/*
 * Turns the held input into one frame of play. OnStart finds the player's parts and shares them
 * with the gun and the grenades; SetInput stores a cleaned copy of the input, which OnUpdate
 * spends on the look, the walk and the trigger. Walk plans a stride, moves the body against the
 * arena's collision and counts the ground covered toward the next footstep.
 */
#include "combat/player/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "combat/Arena.h"
#include "combat/CombatSounds.h"
#include "combat/player/FpsPlayer.h"
#include "combat/weapons/FpsWeapons.h"
#include "platform/engine/SceneNode.h"
#include "platform/kit/FpsCamera.h"
#include "platform/kit/FpsRig.h"
#include "platform/world/PhysicalWorld.h"

namespace combat {

using platform::FpsCamera;
using platform::FpsRig;
using platform::PlayerInput;
using platform::PlayerMover;
using platform::SceneNode;

namespace {
// A non-finite axis becomes 0, because std::clamp would let NaN through into the walk.
float Clamp1(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }
}  // namespace

void PlayerController::OnStart() {
    SceneNode& node = Node();
    if (SceneNode* child = node.FindChild(FpsRig::kWeaponsName)) parts_.weapons = child->GetComponent<FpsWeapons>();
    if (SceneNode* child = node.FindChild(FpsRig::kCameraName)) camera_ = child->GetComponent<FpsCamera>();
    if (SceneNode* child = node.FindChild(FpsRig::kPlayerPartName)) parts_.health = child->GetComponent<FpsPlayer>();
    parts_.sounds = node.GetComponent<CombatSounds>();
    // The lookups above must come first: PlayerGrenades keeps its own copy of parts_, so a part
    // found later would not reach it.
    gun_.Attach(parts_);
    grenades_.Attach(parts_);
    // The first footstep falls half a stride after the player sets off.
    stepTravel_ = CombatSounds::kStepLength / 2.0f;
}

void PlayerController::SetInput(const PlayerInput& input) {
    input_.forward = Clamp1(input.forward);
    input_.strafe = Clamp1(input.strafe);
    input_.lookHorizontal = std::isfinite(input.lookHorizontal) ? input.lookHorizontal : 0.0f;
    input_.lookVertical = std::isfinite(input.lookVertical) ? input.lookVertical : 0.0f;
    input_.fire = input.fire;
}

void PlayerController::OnUpdate(float deltaTime) {
    // A still clock holds the player: no walking, turning, firing or flight.
    if (!(deltaTime > 0.0f)) return;
    // Runs before the check for a living player so that grenades outlive their thrower; a burst
    // here that kills the player also stops the gun and the walk in this same frame.
    grenades_.Update(Node(), View(), height, deltaTime);
    if (!parts_.Alive()) {
        gun_.Drop();
        mover_.Stop();
        return;
    }
    View().Look(input_.lookHorizontal, input_.lookVertical);
    // A look amount is a one-time turn, so it is cleared once used; otherwise the view would keep
    // turning until the next SetInput. Walking and the trigger stay held.
    input_.lookHorizontal = 0.0f;
    input_.lookVertical = 0.0f;
    Walk(deltaTime);
    // A true result from the gun's update is passed on as a throw, which still has to meet the
    // grenades' own conditions.
    if (gun_.Update(Node(), View(), input_.fire, automaticFire, deltaTime)) grenades_.Throw(View());
}

void PlayerController::Walk(float deltaTime) {
    const PlayerMover::Stride stride = mover_.Plan(input_.forward, input_.strafe, ViewYaw(), walkSpeed, deltaTime);
    // Standing still on the ground, nothing can move the player: the arena is not asked.
    Arena* arena = stride.still ? nullptr : Arena::Active(GetEngine());
    const PlayerMover::Step step = mover_.Walk(Node(), stride, arena != nullptr ? &arena->World().Collision() : nullptr,
                                               {radius, height, stepHeight, maxSlope}, deltaTime);
    if (mover_.IsGrounded() && mover_.IsMoving()) {
        stepTravel_ += step.walked;
        if (stepTravel_ >= CombatSounds::kStepLength) {
            // Subtracting a step length, instead of setting 0, carries the extra distance into the
            // next step and keeps the spacing even.
            stepTravel_ -= CombatSounds::kStepLength;
            if (CombatSounds* sounds = parts_.sounds.Get()) sounds->PlayAt(sounds->footstepAudioClip, step.feet);
        }
    }
}

}  // namespace combat
