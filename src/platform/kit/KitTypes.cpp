#include "platform/kit/KitTypes.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/kit/ArenaSolid.h"
#include "platform/kit/ArenaStyle.h"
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

    registry.Enum<ArenaSolid::Shape>("SolidShape", {{"Box", ArenaSolid::Shape::Box}, {"Ramp", ArenaSolid::Shape::Ramp}});
    registry.Component<ArenaSolid>("ArenaSolid").Field("shape", &ArenaSolid::shape).Field("material", &ArenaSolid::material);
    registry.Record<ArenaStyle::Material>("ArenaMaterial")
        .Field("name", &ArenaStyle::Material::name)
        .Field("color", &ArenaStyle::Material::color);
    registry.Component<ArenaStyle>("ArenaStyle")
        .Field("materials", &ArenaStyle::materials)
        .Field("sky", &ArenaStyle::sky)
        .Field("fog", &ArenaStyle::fog)
        .CustomField(NotNegative("fogStart", &ArenaStyle::fogStart))
        .CustomField(NotNegative("fogEnd", &ArenaStyle::fogEnd));

    registry.Component<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("enabled", &AudioSource::enabled)
        .CustomField(Share("volume", &AudioSource::volume))
        .Field("loop", &AudioSource::loop)
        .Field("playOnStart", &AudioSource::playOnStart)
        .Method("Play", &AudioSource::Play);
}

}  // namespace platform
