#pragma once

#include <string>
#include <vector>

namespace platform {

class ComponentRegistry;
class Scene;

// One line for every required designer field of the scene's components (active or not, in
// tree order) that refers to nothing: "Menu on /Menu: required field medalScreen refers to
// nothing", "... levelStars[2] ...". A component read from a scene file is named first by the
// file and the JSON pointer of the field's value ("content/scenes/Menu.json:
// /objects/4/components/Menu/medalScreen: ...").
[[nodiscard]] std::vector<std::string> MissingRequiredFields(const ComponentRegistry& registry, const Scene& scene);

}  // namespace platform
