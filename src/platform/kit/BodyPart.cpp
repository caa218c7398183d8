#include "platform/kit/BodyPart.h"

#include "platform/engine/SceneNode.h"

namespace platform {

std::string BodyPart::Name() const { return partName.empty() ? Node().Name() : partName; }

}  // namespace platform
