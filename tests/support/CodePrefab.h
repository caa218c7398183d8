#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneNode.h"

namespace testsupport {

// An object template built by code: every copy is a fresh root object named `name` that
// `build` fills (children, components, layout), as a scene file's template would be.
class CodePrefab final : public platform::Prefab {
public:
    using Builder = std::function<void(platform::SceneNode& root)>;

    CodePrefab(std::string name, Builder build) : name_(std::move(name)), build_(std::move(build)) {}

    [[nodiscard]] const std::string& Name() const override { return name_; }
    [[nodiscard]] std::unique_ptr<platform::SceneNode> Build(platform::Engine& engine) const override {
        auto root = std::make_unique<platform::SceneNode>(engine, name_);
        build_(*root);
        return root;
    }

private:
    std::string name_;
    Builder build_;
};

}  // namespace testsupport
