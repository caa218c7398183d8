#pragma once

#include <filesystem>

namespace testsupport {

// A copy of the shipped content whose chapter 1, level 1 is a 70 x 70 m yard with a little
// cover and `enemies` enemies spread from 8 to 40 m in front of the player: near ones shoot,
// far ones chase along the mesh. With `alert` false the enemies can neither see nor hear,
// so they stand idle: the same level with none of their fighting. Written once per process
// and kind into a scratch folder, removed when the process ends; returns its path.
[[nodiscard]] std::filesystem::path ContentWithCrowdedLevel(int enemies, bool alert);

}  // namespace testsupport
