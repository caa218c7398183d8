/*
 * Describes AudioClipFiles to the component registry, so that scene files can set its clips and
 * buttons can call its operations. Clips and ids go in as plain fields through member pointers.
 * The audio handles need hand-built fields, made by the two helpers here, which refuse loading and
 * give the audio id as text.
 */
#include "audio/AudioTypes.h"

#include <string>

#include "audio/AudioClipFiles.h"
#include "platform/content/ComponentRegistry.h"

namespace {

// A handle is set by the start-up plays, never by a scene file; it reads as its audio id.
platform::FieldInfo HandleField(std::string name, platform::AudioHandle AudioClipFiles::*member) {
    platform::FieldInfo field;
    field.name = std::move(name);
    // Fails on any value, so a scene file that names this field is reported instead of being
    // silently ignored.
    field.load = [](void*, const nlohmann::ordered_json&, const platform::LoadContext& at) {
        at.Fail("an audio handle is recorded by the game's own plays and cannot be set in a scene file");
    };
    // The member pointer is captured by value because the lambda outlives this call inside the
    // returned field.
    field.describe = [member](const void* object, const platform::ComponentRegistry&) {
        // The untyped pointer is taken as a Component first and only then cast down, which lets
        // the compiler adjust the address if the base does not sit at the start of the object.
        const auto& audio = *static_cast<const AudioClipFiles*>(static_cast<const platform::Component*>(object));
        return std::to_string((audio.*member).Id());
    };
    // A handle refers to no scene node, so the answer is null for any index.
    field.node = [](const void*, std::optional<std::size_t>) -> platform::SceneNode* { return nullptr; };
    return field;
}

// Takes no member pointer: the text is read straight from storyMusicFileAudio.
platform::FieldInfo HandleArrayField(std::string name) {
    platform::FieldInfo field;
    field.name = std::move(name);
    field.load = [](void*, const nlohmann::ordered_json&, const platform::LoadContext& at) {
        at.Fail("audio handles are recorded by the game's own plays and cannot be set in a scene file");
    };
    field.describe = [](const void* object, const platform::ComponentRegistry&) {
        const auto& audio = *static_cast<const AudioClipFiles*>(static_cast<const platform::Component*>(object));
        // Ids 4 and 5 read as "[4, 5]", and an empty array as "[]".
        std::string text = "[";
        for (std::size_t i = 0; i < audio.storyMusicFileAudio.size(); ++i) {
            if (i > 0) text += ", ";
            text += std::to_string(audio.storyMusicFileAudio[i].Id());
        }
        return text + "]";
    };
    field.node = [](const void*, std::optional<std::size_t>) -> platform::SceneNode* { return nullptr; };
    return field;
}

}  // namespace

void RegisterAudioTypes(platform::ComponentRegistry& registry) {
    // The accessor's address is passed, not an object, so registration needs no live
    // AudioClipFiles.
    registry.Component<AudioClipFiles>("AudioClipFiles")
        .Instance(&AudioClipFiles::instance)
        .Field("uiButtonClickAudioClip", &AudioClipFiles::uiButtonClickAudioClip)
        .Field("backgroundMusicAudioClip", &AudioClipFiles::backgroundMusicAudioClip)
        .Field("storyMusicAudioClip", &AudioClipFiles::storyMusicAudioClip)
        .Field("uiButtonSoundFileId", &AudioClipFiles::uiButtonSoundFileId)
        .CustomField(HandleField("uiButtonSoundFileAudio", &AudioClipFiles::uiButtonSoundFileAudio))
        .Field("bankgroundMusicFileId", &AudioClipFiles::bankgroundMusicFileId)
        .CustomField(HandleField("bankgroundMusicFileAudio", &AudioClipFiles::bankgroundMusicFileAudio))
        .Field("storyMusicFileId", &AudioClipFiles::storyMusicFileId)
        .CustomField(HandleArrayField("storyMusicFileAudio"))
        .Method("PlayUIButtonSound", &AudioClipFiles::PlayUIButtonSound)
        .Method("PlayBackgroundMusic", &AudioClipFiles::PlayBackgroundMusic)
        .Method("PlayStoryMusic", &AudioClipFiles::PlayStoryMusic)
        .Method("PauseAllMusic", &AudioClipFiles::PauseAllMusic)
        .Method("ResumeAllMusic", &AudioClipFiles::ResumeAllMusic)
        .Method("SettingGlobalSoundAndMusicVolume", &AudioClipFiles::SettingGlobalSoundAndMusicVolume);
}
