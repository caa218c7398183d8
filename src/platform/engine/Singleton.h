#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Services.h"

namespace platform {

// The game's two singleton rules, written once.
//
// PersistentSingleton: on creation, if a live instance is registered the newcomer destroys its
// own scene object and does nothing else; otherwise it registers itself and its object survives
// scene changes.
// SceneSingleton: on creation it registers itself if no live instance is registered (one whose
// object died with an earlier scene counts as none); a second live instance is left alone.
//
// The registered instance is an entry of the engine's Services, so each engine has its own and a
// new engine starts with none. Derived classes put their own creation work in OnInstanceCreate,
// which runs only for the instance that registered.
template <class T>
class PersistentSingleton : public Component {
public:
    [[nodiscard]] static T* instance(const Engine& engine) { return engine.GetServices().Find<T>(); }

protected:
    virtual void OnInstanceCreate() {}

private:
    void OnCreate() final {
        Services& services = GetEngine().GetServices();
        if (services.Find<T>() != nullptr) {
            GetEngine().Destroy(Node());
            return;
        }
        services.Register<T>(static_cast<T*>(this));
        GetEngine().MakePersistent(Node());
        OnInstanceCreate();
    }
};

template <class T>
class SceneSingleton : public Component {
public:
    [[nodiscard]] static T* instance(const Engine& engine) { return engine.GetServices().Find<T>(); }

protected:
    virtual void OnInstanceCreate() {}

private:
    void OnCreate() final {
        Services& services = GetEngine().GetServices();
        if (services.Find<T>() != nullptr) return;
        services.Register<T>(static_cast<T*>(this));
        OnInstanceCreate();
    }
};

}  // namespace platform
