#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"

namespace platform {

// The game's two singleton rules, written once.
//
// PersistentSingleton: on creation, if a live instance is registered the newcomer destroys its
// own scene object and does nothing else; otherwise it registers itself and its object survives
// scene changes.
// SceneSingleton: on creation it registers itself if no live instance is registered (one whose
// object died with an earlier scene counts as none); a second live instance is left alone.
//
// Derived classes put their own creation work in OnInstanceCreate, which runs only for the
// instance that registered.
template <class T>
class PersistentSingleton : public Component {
public:
    [[nodiscard]] static T* instance() { return slot_.Get(); }
    // Tests start each case from no instance.
    static void ResetInstance() { slot_.Reset(); }

protected:
    virtual void OnInstanceCreate() {}

private:
    void OnCreate() final {
        if (slot_) {
            GetEngine().Destroy(Node());
            return;
        }
        slot_ = static_cast<T*>(this);
        GetEngine().MakePersistent(Node());
        OnInstanceCreate();
    }

    static inline Ref<T> slot_;
};

template <class T>
class SceneSingleton : public Component {
public:
    [[nodiscard]] static T* instance() { return slot_.Get(); }
    static void ResetInstance() { slot_.Reset(); }

protected:
    virtual void OnInstanceCreate() {}

private:
    void OnCreate() final {
        if (slot_) return;
        slot_ = static_cast<T*>(this);
        OnInstanceCreate();
    }

    static inline Ref<T> slot_;
};

}  // namespace platform
