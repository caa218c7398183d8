// The generated sound files against the content: every clip that config.json lists has a file
// of exactly the length the audio manager is told, and every clip the shipped scenes name
// has a file.
#include <filesystem>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "WindowHarness.h"
#include "app/window/AssetFolders.h"
#include "audio/AudioClipFiles.h"
#include "platform/content/Settings.h"
#include "platform/kit/AudioSource.h"

namespace windowtest {
namespace {

// A file's length may differ from the configured one by less than one sample.
constexpr double kLengthSlack = 1e-3;

// Works out the playing time from the size of the decoded data. The result is empty both when no
// folder has the clip and when its file does not load.
std::optional<double> WavSeconds(const std::string& clip) {
    for (const auto& folder : AssetFolders::For(ContentDir(), GeneratedDir()).sounds) {
        const auto file = folder / (clip + ".wav");
        // The first folder that has the file decides; later ones are not tried, even if that file
        // fails to load.
        if (!std::filesystem::is_regular_file(file)) continue;
        SDL_AudioSpec spec;
        Uint8* buffer = nullptr;
        Uint32 bytes = 0;
        if (SDL_LoadWAV(file.string().c_str(), &spec, &buffer, &bytes) == nullptr) return std::nullopt;
        // Only the byte count and the format are needed, and both are kept outside the buffer.
        SDL_FreeWAV(buffer);
        // For 16-bit stereo this is 16 / 8 * 2 = 4 bytes a frame, so 176400 bytes at 44100 Hz are
        // 44100 frames, or 1 second.
        const double frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8.0 * spec.channels;
        return bytes / frameBytes / spec.freq;
    }
    return std::nullopt;
}

TEST(SoundFilesTest, EveryConfiguredClipHasAFileOfItsConfiguredLength) {
    const auto settings = platform::Settings::FromFile(std::filesystem::path(ContentDir()) / "config.json");
    const auto clips = settings.Section("clips");
    // With an empty section the loop would check nothing and the test would pass.
    ASSERT_FALSE(clips.empty());
    for (const auto& [clip, seconds] : clips) {
        SCOPED_TRACE(clip);
        const auto length = WavSeconds(clip);
        // Has to be an ASSERT, since the next check dereferences the length.
        ASSERT_TRUE(length.has_value()) << "no sound file";
        EXPECT_NEAR(*length, std::stod(seconds), kLengthSlack);
    }
}

TEST(SoundFilesTest, EveryClipTheShippedScenesNameHasAFile) {
    // Gathered over all scenes, so that one failing run names every missing clip.
    std::vector<std::string> missing;
    auto check = [&](const platform::SoundClip& clip, const std::string& where) {
        // An empty clip is a field with no sound chosen, not a missing file.
        if (!clip.IsEmpty() && !WavSeconds(clip.Name())) missing.push_back(where + ": " + clip.Name());
    };
    Harness h;
    for (const auto& scene : h.Engine().Loader().BuildList()) {
        h.Show(scene);
        h.Engine().ForEachComponent([&](platform::Component& component) {
            if (auto* files = dynamic_cast<AudioClipFiles*>(&component)) {
                check(files->uiButtonClickAudioClip, "AudioClipFiles.uiButtonClickAudioClip");
                check(files->backgroundMusicAudioClip, "AudioClipFiles.backgroundMusicAudioClip");
                for (const auto& clip : files->storyMusicAudioClip) check(clip, "AudioClipFiles.storyMusicAudioClip");
            }
            if (auto* source = dynamic_cast<platform::AudioSource*>(&component)) {
                check(source->clip, scene + " " + PathOf(source->Node()));
            }
        });
    }
    EXPECT_TRUE(missing.empty()) << "clips without a sound file:\n" << testing::PrintToString(missing);
}

}  // namespace
}  // namespace windowtest
