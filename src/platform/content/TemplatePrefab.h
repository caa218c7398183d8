#pragma once

#include <memory>
#include <string>

#include "platform/engine/SceneLoader.h"

namespace platform {

class TemplateLibrary;

// A template of a scene file, copied by code (Engine::Instantiate). Each copy is independent:
// its own components and fields, its relative paths resolved inside the copy.
class TemplatePrefab final : public Prefab {
public:
    TemplatePrefab(std::shared_ptr<const TemplateLibrary> library, std::string name);

    [[nodiscard]] const std::string& Name() const override { return name_; }
    // Throws SceneLoadError for a template that does not build (the scene load checked it).
    [[nodiscard]] std::unique_ptr<SceneNode> Build(Engine& engine) const override;

private:
    std::shared_ptr<const TemplateLibrary> library_;
    std::string name_;
};

}  // namespace platform
