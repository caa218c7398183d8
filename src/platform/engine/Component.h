#pragma once

#include <functional>
#include <string>

#include "platform/engine/Ref.h"

namespace platform {

class Engine;
class SceneNode;
class TimedRoutine;

// A part attached to a scene object. The engine calls the hooks through its own non-virtual
// wrappers, in one documented order (see Engine::Frame); every hook has an empty default and no
// override ever has to call its base.
//
//   OnCreate  once, when the object is instantiated (scene load or template copy)
//   OnStart   once, before the component's first frame (the object must be active)
//   OnUpdate  every frame while the object is active, with the scaled frame time
//
// A component whose object is destroyed gets no further call.
class Component : public Tracked {
public:
    ~Component() override = default;

    [[nodiscard]] SceneNode& Node() const { return *node_; }
    [[nodiscard]] Engine& GetEngine() const;
    [[nodiscard]] bool IsStarted() const { return started_; }

    // The type name registered for scene files ("GameController"); set by the engine.
    [[nodiscard]] const std::string& TypeName() const { return typeName_; }
    // Where a scene file wrote the component: the file and the JSON pointer of its fields
    // ("/objects/2/components/Menu"); both empty for a component added by code.
    [[nodiscard]] const std::string& SourceFile() const { return sourceFile_; }
    [[nodiscard]] const std::string& SourcePointer() const { return sourcePointer_; }

    // Runs the routine at once up to its first wait; it then advances once per frame and ends
    // with this component's object.
    void StartRoutine(TimedRoutine routine);
    // Calls `action` after `firstDelay` seconds of scaled time, then every `interval` seconds,
    // until this component's object is destroyed.
    void InvokeRepeating(std::function<void()> action, float firstDelay, float interval);

protected:
    Component() = default;

    virtual void OnCreate() {}
    virtual void OnStart() {}
    virtual void OnUpdate(float deltaTime) { (void)deltaTime; }

private:
    friend class Engine;
    friend class SceneNode;
    friend class SceneBuilder;  // the scene-file loader sets the registered type name and source

    SceneNode* node_ = nullptr;
    std::string typeName_;
    std::string sourceFile_;
    std::string sourcePointer_;
    bool created_ = false;
    bool started_ = false;
};

}  // namespace platform
