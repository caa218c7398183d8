#pragma once

#include <string>
#include <utility>

namespace platform {

// Names a clip the way designers write it in scene files ("click", "menu_music").
// A default-constructed (empty) clip means "no clip": playing it does nothing.
class SoundClip {
public:
    SoundClip() = default;
    explicit SoundClip(std::string name) : name_(std::move(name)) {}

    [[nodiscard]] const std::string& Name() const { return name_; }
    [[nodiscard]] bool IsEmpty() const { return name_.empty(); }

    friend bool operator==(const SoundClip&, const SoundClip&) = default;

private:
    std::string name_;
};

}  // namespace platform
