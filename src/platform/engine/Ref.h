#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace platform {

// Shared between an engine object and every Ref to it; cleared when the object is destroyed.
struct LifeToken {
    bool alive = true;
};

// Base of everything a Ref may point at (scene objects and components).
class Tracked {
public:
    Tracked() = default;
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() { token_->alive = false; }

    [[nodiscard]] bool IsAlive() const { return token_->alive; }
    [[nodiscard]] const std::shared_ptr<LifeToken>& Token() const { return token_; }

protected:
    void MarkDead() { token_->alive = false; }

private:
    std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
};

// Thrown when code reaches through a Ref whose target is gone; the engine catches it at the
// hook, handler or routine that made the call, logs one line and goes on.
class DeadReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A reference from one object to another that reads as null once the target is destroyed.
// Holding one never keeps the target alive, and reaching through a dead one throws instead of
// touching freed memory.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target), token_(target ? target->Token() : nullptr) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    [[nodiscard]] T* Get() const { return token_ && token_->alive ? ptr_ : nullptr; }
    [[nodiscard]] explicit operator bool() const { return Get() != nullptr; }
    [[nodiscard]] bool IsNull() const { return Get() == nullptr; }

    T& operator*() const { return Checked(); }
    T* operator->() const { return &Checked(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

    void Reset() {
        ptr_ = nullptr;
        token_.reset();
    }

private:
    T& Checked() const {
        T* target = Get();
        if (target == nullptr) {
            throw DeadReferenceError(token_ ? "reference to a destroyed object" : "reference that was never set");
        }
        return *target;
    }

    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

}  // namespace platform
