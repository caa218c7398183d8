/*
 * Works out which object of the file a scene node came from, so that a failing check can name the
 * place. PointerOf climbs until it meets a component that carries a source pointer, then appends
 * the child positions it passed on the way up.
 */
#include "platform/content/SceneCheck.h"

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneNode.h"

namespace platform {

namespace {

// The pointer of the object a component from the file sits on: its own pointer without the
// trailing "/components/<Type>".
std::string ObjectPointerOf(const Component& component) {
    // "/objects/4/components/Menu" becomes "/objects/4"; a pointer without that part gives an
    // empty string.
    const std::string& pointer = component.SourcePointer();
    const auto at = pointer.rfind("/components/");
    return at == std::string::npos ? std::string() : pointer.substr(0, at);
}

}  // namespace

std::string SceneCheck::PointerOf(const SceneNode& node) {
    std::vector<std::size_t> down;
    for (const SceneNode* n = &node; n != nullptr; n = n->Parent()) {
        for (const auto& component : n->Components()) {
            if (component->SourcePointer().empty()) continue;
            std::string pointer = ObjectPointerOf(*component);
            // Positions were gathered from the node upwards, so they are read backwards: 1 then 0
            // below "/objects/4" gives "/objects/4/children/0/children/1".
            for (auto it = down.rbegin(); it != down.rend(); ++it) pointer += "/children/" + std::to_string(*it);
            return pointer;
        }
        down.push_back(n->IndexInParent());
    }
    return {};
}

void SceneCheck::Fail(const SceneNode& where, std::string_view what) const {
    // With no such component up to the root the pointer is empty, and the message goes straight
    // from the file to the text.
    const std::string pointer = PointerOf(where);
    throw SceneLoadError(file_ + ": " + (pointer.empty() ? std::string() : pointer + ": ") + std::string(what));
}

}  // namespace platform
