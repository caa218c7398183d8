#pragma once

#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace platform {

// The registered instance of each singleton type of one engine: a game's state belongs to its
// engine, so two engines (two games on two threads, a simulator's many runs) never share one.
// A slot whose component has died reads as empty.
class SingletonSlots {
public:
    template <class T>
    [[nodiscard]] T* Get() const {
        for (const auto& [type, ref] : slots_) {
            if (type == std::type_index(typeid(T))) return static_cast<T*>(ref.Get());
        }
        return nullptr;
    }
    template <class T>
    void Set(T* instance) {
        const Ref<Component> ref(static_cast<Component*>(instance));
        for (auto& [type, slot] : slots_) {
            if (type == std::type_index(typeid(T))) {
                slot = ref;
                return;
            }
        }
        slots_.emplace_back(std::type_index(typeid(T)), ref);
    }

private:
    // A handful of types: a linear search beats hashing.
    std::vector<std::pair<std::type_index, Ref<Component>>> slots_;
};

}  // namespace platform
