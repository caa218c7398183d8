#pragma once

#include <cstdint>

namespace platform::world {

// What a collision shape belongs to; each is one bit, so a query names any set of them.
enum class Layer : std::uint32_t {
    Geometry = 1u << 0,  // the arena's static solids
    Body = 1u << 1,      // enemy body parts
    Player = 1u << 2,    // the player's capsule
};

// The layers a query may hit. A single Layer converts to the mask of that layer alone.
class LayerMask {
public:
    constexpr LayerMask() = default;
    constexpr LayerMask(Layer layer) : bits_(static_cast<std::uint32_t>(layer)) {}

    [[nodiscard]] static constexpr LayerMask All() { return LayerMask(Layer::Geometry) | Layer::Body | Layer::Player; }

    [[nodiscard]] constexpr bool Has(Layer layer) const { return (bits_ & static_cast<std::uint32_t>(layer)) != 0; }
    [[nodiscard]] constexpr bool Empty() const { return bits_ == 0; }
    [[nodiscard]] constexpr std::uint32_t Bits() const { return bits_; }

    friend constexpr LayerMask operator|(LayerMask a, LayerMask b) { return FromBits(a.bits_ | b.bits_); }
    friend constexpr LayerMask operator&(LayerMask a, LayerMask b) { return FromBits(a.bits_ & b.bits_); }
    friend constexpr bool operator==(LayerMask, LayerMask) = default;

private:
    static constexpr LayerMask FromBits(std::uint32_t bits) {
        LayerMask mask;
        mask.bits_ = bits;
        return mask;
    }

    std::uint32_t bits_ = 0;
};

[[nodiscard]] constexpr LayerMask operator|(Layer a, Layer b) { return LayerMask(a) | b; }

}  // namespace platform::world
