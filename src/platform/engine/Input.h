#pragma once

#include <array>
#include <cstddef>

namespace platform {

enum class Key { Escape, Count };

// Keys that went down. A press reported between frames is seen as "down in the current frame"
// during the next frame only.
class Input {
public:
    [[nodiscard]] bool GetKeyDown(Key key) const { return down_[Index(key)]; }
    // Reported by the front end or the console; takes effect in the next frame.
    void PressKey(Key key) { queued_[Index(key)] = true; }

    // Engine: at the top of a frame the queued presses become this frame's presses.
    void BeginFrame() {
        down_ = queued_;
        queued_.fill(false);
    }

private:
    static constexpr std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
    std::array<bool, static_cast<std::size_t>(Key::Count)> down_{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> queued_{};
};

}  // namespace platform
