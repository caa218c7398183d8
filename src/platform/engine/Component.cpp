/*
 * Passes a component's requests to the engine reached through its node, along with the component
 * they belong to. The node must already be set, so a component's constructor cannot use these
 * calls.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/TimedRoutine.h"

namespace platform {

Engine& Component::GetEngine() const { return node_->GetEngine(); }

void Component::StartRoutine(TimedRoutine routine) { GetEngine().AddRoutine(*this, std::move(routine)); }

void Component::InvokeRepeating(std::function<void()> action, float firstDelay, float interval) {
    GetEngine().AddRepeatingTimer(*this, std::move(action), firstDelay, interval);
}

}  // namespace platform
