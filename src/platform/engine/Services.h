#pragma once

#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace platform {

// The platform services the application wires in (the audio manager, the ads SDK, the profile),
// looked up by type. The engine does not know their headers.
class Services {
public:
    template <class T>
    void Provide(T* service) {
        byType_[std::type_index(typeid(T))] = service;
    }
    template <class T>
    [[nodiscard]] T* Find() const {
        auto it = byType_.find(std::type_index(typeid(T)));
        return it == byType_.end() ? nullptr : static_cast<T*>(it->second);
    }
    template <class T>
    [[nodiscard]] T& Get() const {
        if (T* service = Find<T>()) return *service;
        throw std::logic_error(std::string("platform service not provided: ") + typeid(T).name());
    }

private:
    std::unordered_map<std::type_index, void*> byType_;
};

}  // namespace platform
