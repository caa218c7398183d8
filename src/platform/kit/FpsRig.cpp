/*
 * Resolves the kit's fixed object names against the scene on each call and keeps no pointer in
 * between, so a replaced player or controller is picked up by the next call. A missing player ends
 * the call with an exception, while a report that finds no listener costs one log line and the
 * caller carries on.
 */
#include "platform/kit/FpsRig.h"

#include <cmath>
#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/kit/FpsCamera.h"
#include "platform/kit/FpsRigEvents.h"

namespace platform {

namespace {

void Undelivered(Engine& engine, std::string_view report) {
    engine.GetLog().Write("FpsRig: " + std::string(report) + " not delivered: no active " +
                          Quoted(FpsRig::kEventsObjectName) + " object with a component that hears the kit");
}

}  // namespace

SceneNode& FpsRig::FindPlayer(Engine& engine) {
    SceneNode* player = engine.Find(kPlayerName);
    if (player == nullptr) throw std::runtime_error("no active " + Quoted(kPlayerName) + " object in the scene");
    return *player;
}

FpsCamera& FpsRig::Camera(Engine& engine) { return PartOfPlayer<FpsCamera>(engine, kCameraName, "FpsCamera"); }

FpsRigEvents* FpsRig::Events(Engine& engine) {
    SceneNode* controller = engine.Find(kEventsObjectName);
    if (controller == nullptr) return nullptr;
    // FpsRigEvents is not itself a Component, so the cast succeeds only for a component class that
    // also inherits the interface. The first match in component order gets the reports; a second
    // listener on the same object hears nothing.
    for (const auto& component : controller->Components()) {
        if (auto* events = dynamic_cast<FpsRigEvents*>(component.get())) return events;
    }
    return nullptr;
}

void FpsRig::ReportNpcDeath(Engine& engine, const std::string& hitBody, float distance, SceneNode* killBy) {
    if (FpsRigEvents* events = Events(engine)) {
        events->NPCDie(hitBody, distance, killBy);
    } else {
        Undelivered(engine, "NPCDie");
    }
}

void FpsRig::ReportLevelFailed(Engine& engine) {
    if (FpsRigEvents* events = Events(engine)) {
        events->LevelFaild();
    } else {
        Undelivered(engine, "LevelFaild");
    }
}

void FpsRig::RequireDistance(float distance) {
    // The finite test is needed beside the sign test: NaN < 0 is false, so NaN would pass the
    // second check alone, as would positive infinity.
    if (!std::isfinite(distance) || distance < 0.0f) {
        throw std::invalid_argument("a distance must be a finite number of 0 or more, not " + FormatFloat(distance));
    }
}

}  // namespace platform
