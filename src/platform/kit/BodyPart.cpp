/*
 * Turns a part's name into a kind, and the kind into a box around the enemy. LocalBox works this
 * out afresh on each call and stores nothing, so a new name or position shows in the next box. The
 * slots share their joint heights, so they stack without gaps.
 */
#include "platform/kit/BodyPart.h"

#include <cctype>
#include <cmath>

#include "platform/engine/SceneNode.h"

namespace platform {

namespace {

// Only `text` is lowered: a capital letter in `word` would never match.
bool Contains(std::string_view text, std::string_view word) {
    if (word.size() > text.size()) return false;
    for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
        bool same = true;
        for (std::size_t k = 0; k < word.size() && same; ++k) {
            same = std::tolower(static_cast<unsigned char>(text[i + k])) == word[k];
        }
        if (same) return true;
    }
    return false;
}

BodyPart::Box Slot(float bottom, float top, float width) {
    // Legs from 0 to 0.85 give a centre height of 0.425 and a half height of 0.425.
    return {{0.0f, (bottom + top) / 2.0f, 0.0f}, {width / 2.0f, (top - bottom) / 2.0f, BodyPart::kDepth / 2.0f}};
}

}  // namespace

std::string BodyPart::Name() const { return partName.empty() ? Node().Name() : partName; }

BodyPart::Kind BodyPart::KindOf(std::string_view name) {
    if (Contains(name, "head") || Contains(name, "neck")) return Kind::Head;
    if (Contains(name, "leg") || Contains(name, "foot") || Contains(name, "feet")) return Kind::Legs;
    return Kind::Chest;
}

BodyPart::Box BodyPart::SlotOf(Kind kind) {
    switch (kind) {
        case Kind::Head: return Slot(kShoulderHeight, kTopHeight, kHeadWidth);
        case Kind::Legs: return Slot(0.0f, kHipHeight, kLegsWidth);
        case Kind::Chest: break;
    }
    return Slot(kHipHeight, kShoulderHeight, kChestWidth);
}

BodyPart::Box BodyPart::LocalBox() const {
    const Box slot = SlotOf(PartKind());
    const SceneNode& node = Node();
    // A position of exactly zero counts as none, and the object's scale is then ignored too.
    if (node.position == Vec3{}) return slot;
    // A part placed without a scale of its own keeps its slot's size.
    const Vec3 size = node.localScale;
    const bool scaled = !(size == Vec3{1.0f, 1.0f, 1.0f});
    // Scale is a full size, so 0.6 becomes 0.3; abs keeps a mirrored axis from giving a negative
    // extent.
    const Vec3 half = scaled ? Vec3{std::abs(size.x) / 2.0f, std::abs(size.y) / 2.0f, std::abs(size.z) / 2.0f}
                             : slot.halfExtents;
    return {node.position, half};
}

}  // namespace platform
