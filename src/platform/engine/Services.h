#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace platform {

namespace detail {
// A number of its own for each type that is looked up, the same for every engine of the
// program: an entry is found by its place in a vector, with no hashing and no search.
[[nodiscard]] std::size_t NewServiceSlot();
template <class T>
[[nodiscard]] std::size_t ServiceSlot() {
    static const std::size_t slot = NewServiceSlot();
    return slot;
}
}  // namespace detail

// The shared objects of one engine, found by type: one entry per type, one mechanism, one
// lifetime. The registry belongs to its engine and is cleared when the engine goes, after its
// scenes: each engine has its own (two games on two threads, a simulator's many runs never share
// an entry) and a new engine starts with none. An entry is put there one of three ways:
//   Provide     an object the application owns and wires in (the audio manager, the ads SDK, the
//               settings, the type registry): it must outlive the engine, or be withdrawn first;
//   Register    the one instance of a component type (the game's singletons, the level's arena),
//               held by reference: once its object is destroyed the entry reads as none;
//   FindOrMake  an object the engine makes on first use and keeps until it goes, unless one was
//               provided (derived data, such as the arenas' navigation).
// Find reads all three alike. Lookups allocate nothing and never wait; entries are put between
// frames or in creation steps, on the engine's thread.
class Services {
public:
    // `service` (null withdraws it) for Find<T>; the caller keeps it alive.
    template <class T>
    void Provide(T* service) {
        Entry& entry = Slot<T>();
        entry = Entry{};
        entry.object = service;
    }
    // `instance` as T's one instance (null: none).
    template <class T>
    void Register(T* instance) {
        Entry& entry = Slot<T>();
        entry = Entry{};
        entry.object = instance;
        entry.instance = Ref<Component>(static_cast<Component*>(instance));
        entry.registered = true;
    }
    // The T provided or registered, else the engine's own, made now if it was not yet.
    template <class T>
    [[nodiscard]] T& FindOrMake() {
        if (T* found = Find<T>()) return *found;
        auto made = std::make_shared<T>();
        Entry& entry = Slot<T>();
        entry = Entry{};
        entry.object = made.get();
        entry.owned = std::move(made);
        return *static_cast<T*>(entry.object);
    }
    // The T put here, or null: none was, it was withdrawn, or its registered instance died.
    template <class T>
    [[nodiscard]] T* Find() const {
        const std::size_t slot = detail::ServiceSlot<T>();
        if (slot >= entries_.size()) return nullptr;
        const Entry& entry = entries_[slot];
        if (entry.registered && entry.instance.IsNull()) return nullptr;
        return static_cast<T*>(entry.object);
    }
    // Find, for a service the caller cannot do without: none is a programmer error
    // (std::logic_error).
    template <class T>
    [[nodiscard]] T& Get() const {
        if (T* service = Find<T>()) return *service;
        throw std::logic_error(std::string("platform service not provided: ") + typeid(T).name());
    }

    // Every entry goes; what the engine made is destroyed.
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        void* object = nullptr;
        Ref<Component> instance;      // a registered component's liveness
        std::shared_ptr<void> owned;  // what FindOrMake made
        bool registered = false;
    };

    template <class T>
    Entry& Slot() {
        const std::size_t slot = detail::ServiceSlot<T>();
        if (slot >= entries_.size()) entries_.resize(slot + 1);
        return entries_[slot];
    }

    std::vector<Entry> entries_;
};

}  // namespace platform
