/*
 * Binds the text names used in scene files to the C++ members of the kit's components. Members
 * with a rule go through the checkers of KitFields.h, which refuse a bad value at load; the others
 * are bound without a rule.
 */
#include "platform/kit/KitTypes.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/kit/SolidPiece.h"
#include "platform/kit/SceneLook.h"
#include "platform/kit/AudioSource.h"
#include "platform/kit/BodyPart.h"
#include "platform/kit/FpsCamera.h"
#include "platform/kit/KitFields.h"

namespace platform {

void RegisterKitTypes(ComponentRegistry& registry) {
    registry.Component<FpsCamera>("FpsCamera")
        .CustomField(NotNegative("sensitivity", &FpsCamera::sensitivity))
        .Field("yaw", &FpsCamera::yaw)
        .Field("pitch", &FpsCamera::pitch);

    registry.Component<BodyPart>("BodyPart").Field("partName", &BodyPart::partName);

    // The strings are the spelling scene files use. Renaming an enumerator leaves those files
    // valid, but changing a string here breaks the ones that hold it.
    registry.Enum<SolidPiece::Shape>("SolidShape", {{"Box", SolidPiece::Shape::Box}, {"Ramp", SolidPiece::Shape::Ramp}});
    registry.Component<SolidPiece>("SolidPiece").Field("shape", &SolidPiece::shape).Field("material", &SolidPiece::material);
    registry.Record<SceneLook::Material>("LookMaterial")
        .Field("name", &SceneLook::Material::name)
        .Field("color", &SceneLook::Material::color);
    registry.Component<SceneLook>("SceneLook")
        .Field("materials", &SceneLook::materials)
        .Field("sky", &SceneLook::sky)
        .Field("fog", &SceneLook::fog)
        .CustomField(NotNegative("fogStart", &SceneLook::fogStart))
        .CustomField(NotNegative("fogEnd", &SceneLook::fogEnd));

    registry.Component<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("enabled", &AudioSource::enabled)
        .CustomField(Share("volume", &AudioSource::volume))
        .Field("loop", &AudioSource::loop)
        .Field("playOnStart", &AudioSource::playOnStart)
        .Method("Play", &AudioSource::Play);
}

}  // namespace platform
