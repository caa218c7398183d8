// make_sounds: synthesises the game's sound clips as WAV files.
//
//   make_sounds CONFIG.json OUTDIR [SCENE.json...]
//
// Every clip of the config's "clips" section is written with exactly the length given there,
// so the audio manager's idea of when a clip ends matches what is heard. Clips that scene
// files name (fields called "clip" or ending in "AudioClip") but the config does not list get
// the audio manager's default length of one second or less. The kind of sound is chosen from
// the clip's name: "click", "music", "shot"/"gun"/"fire", "hit"/"hurt", "grenade"/"explo",
// "reload"; anything else is a short tone.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

// Mono 16-bit at this rate keeps minutes of music small enough to load whole.
constexpr int kSampleRate = 22050;
// Length of a clip the config does not list: the audio manager assumes one second for it.
constexpr double kUnlistedSeconds = 1.0;
// Kit sounds made even when no scene names them yet, so a level scene can pick them up.
const char* const kKitClips[] = {"gun_shot", "pistol_shot", "reload", "hit", "grenade_explosion", "player_hurt"};
// Target length of one musical phrase; the real one divides the clip length exactly, so the
// track loops without a seam.
constexpr double kPhraseSeconds = 8.0;

using Samples = std::vector<float>;

double Hash(const std::string& text) {
    std::uint32_t h = 2166136261u;
    for (const unsigned char c : text) h = (h ^ c) * 16777619u;
    return static_cast<double>(h % 10007u) / 10007.0;
}

bool Contains(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

float Tri(double phase) { return static_cast<float>(2.0 * std::abs(2.0 * (phase - std::floor(phase + 0.5))) - 1.0); }

Samples Click(double seconds) {
    Samples s(static_cast<std::size_t>(seconds * kSampleRate));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        s[i] = static_cast<float>(0.6 * std::sin(2.0 * std::numbers::pi * 1760.0 * t) * std::exp(-t * 45.0));
    }
    return s;
}

Samples Tone(double seconds, double frequency) {
    Samples s(static_cast<std::size_t>(seconds * kSampleRate));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        s[i] = static_cast<float>(0.4 * std::sin(2.0 * std::numbers::pi * frequency * t) * std::exp(-t * 6.0));
    }
    return s;
}

// Noise through a one-pole low-pass, with a decaying envelope and a falling thump under it.
Samples Burst(double seconds, double decay, double brightness, double thumpHz, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    Samples s(static_cast<std::size_t>(seconds * kSampleRate));
    float low = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        low += static_cast<float>(brightness) * (noise(random) - low);
        const double env = std::exp(-t * decay);
        const double thump = std::sin(2.0 * std::numbers::pi * thumpHz * t * (1.0 - 0.5 * t / seconds));
        s[i] = static_cast<float>(0.7 * env * (0.7 * low + 0.5 * thump));
    }
    return s;
}

Samples Reload(double seconds) {
    Samples s(static_cast<std::size_t>(seconds * kSampleRate), 0.0f);
    for (const double at : {0.05, 0.32}) {
        const Samples click = Burst(0.08, 60.0, 0.6, 900.0, static_cast<unsigned>(at * 1000));
        const auto start = static_cast<std::size_t>(at * kSampleRate);
        for (std::size_t i = 0; i < click.size() && start + i < s.size(); ++i) s[start + i] += click[i];
    }
    return s;
}

// A phrase of bass, arpeggio and drums in a key and tempo chosen by the name, repeated to
// fill the length exactly.
Samples Music(const std::string& name, double seconds) {
    const double seed = Hash(name);
    const int phrases = std::max(1, static_cast<int>(std::lround(seconds / kPhraseSeconds)));
    const double phrase = seconds / phrases;
    const double root = 110.0 * std::pow(2.0, std::floor(seed * 7.0) / 12.0);
    const int stepsPerPhrase = 32;  // eighth notes of four bars
    const double step = phrase / stepsPerPhrase;
    // Minor-key chord roots (in semitones) of the four bars, and the arpeggio's pattern.
    const int chords[4] = {0, seed < 0.5 ? 8 : 5, 3, seed < 0.5 ? 10 : 7};
    const int arp[8] = {0, 7, 12, 15, 12, 7, 3, 7};

    const auto total = static_cast<std::size_t>(std::llround(seconds * kSampleRate));
    const auto phraseSamples = static_cast<std::size_t>(std::llround(phrase * kSampleRate));
    Samples one(phraseSamples);
    std::mt19937 random(static_cast<unsigned>(seed * 1e6));
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    for (std::size_t i = 0; i < phraseSamples; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const int n = std::min(stepsPerPhrase - 1, static_cast<int>(t / step));
        const double inStep = t - n * step;
        const int chord = chords[(n / 8) % 4];
        const double bassHz = root / 2.0 * std::pow(2.0, chord / 12.0);
        const double arpHz = root * 2.0 * std::pow(2.0, (chord + arp[n % 8]) / 12.0);
        const double bass = 0.30 * Tri(bassHz * t);
        const double lead = 0.12 * Tri(arpHz * t) * std::exp(-inStep * 9.0);
        const double kick = (n % 4 == 0) ? 0.45 * std::sin(2.0 * std::numbers::pi * 55.0 * inStep) * std::exp(-inStep * 18.0) : 0.0;
        const double hat = (n % 2 == 1) ? 0.06 * noise(random) * std::exp(-inStep * 60.0) : 0.0;
        one[i] = static_cast<float>(bass + lead + kick + hat);
    }
    Samples s(total);
    for (std::size_t i = 0; i < total; ++i) s[i] = one[i % phraseSamples] * 0.8f;
    return s;
}

Samples Synthesise(const std::string& name, double seconds) {
    const auto seed = static_cast<unsigned>(Hash(name) * 1e6);
    if (Contains(name, "music")) return Music(name, seconds);
    if (Contains(name, "click")) return Click(seconds);
    if (Contains(name, "reload")) return Reload(seconds);
    if (Contains(name, "grenade") || Contains(name, "explo")) return Burst(seconds, 4.0, 0.15, 48.0, seed);
    if (Contains(name, "shot") || Contains(name, "gun") || Contains(name, "fire")) {
        return Burst(seconds, 16.0, Contains(name, "pistol") ? 0.7 : 0.45, 90.0, seed);
    }
    if (Contains(name, "hit") || Contains(name, "hurt")) return Burst(seconds, 20.0, 0.25, 140.0, seed);
    return Tone(seconds, 440.0 + 440.0 * Hash(name));
}

double DefaultSeconds(const std::string& name) {
    if (Contains(name, "click")) return 0.15;
    if (Contains(name, "shot") || Contains(name, "gun") || Contains(name, "fire")) return 0.35;
    if (Contains(name, "hit") || Contains(name, "hurt")) return 0.25;
    if (Contains(name, "reload")) return 0.5;
    return kUnlistedSeconds;
}

void Put16(std::ofstream& out, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(b, 2);
}
void Put32(std::ofstream& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
}

void WriteWav(const std::filesystem::path& file, const Samples& samples) {
    std::ofstream out(file, std::ios::binary);
    if (!out) throw std::runtime_error("cannot write " + file.string());
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    Put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, kSampleRate);
    Put32(out, kSampleRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, bytes);
    for (const float v : samples) {
        const auto q = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        Put16(out, static_cast<std::uint16_t>(q));
    }
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

void CollectSceneClips(const nlohmann::json& value, std::map<std::string, double>& clips) {
    if (value.is_object()) {
        for (const auto& [key, child] : value.items()) {
            const bool clipField = key == "clip" || (key.size() >= 9 && key.ends_with("AudioClip"));
            if (clipField && child.is_string() && !child.get<std::string>().empty()) {
                clips.emplace(child.get<std::string>(), -1.0);
            } else if (clipField && child.is_array()) {
                for (const auto& item : child) {
                    if (item.is_string() && !item.get<std::string>().empty()) clips.emplace(item.get<std::string>(), -1.0);
                }
            } else {
                CollectSceneClips(child, clips);
            }
        }
    } else if (value.is_array()) {
        for (const auto& child : value) CollectSceneClips(child, clips);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: make_sounds CONFIG.json OUTDIR [SCENE.json...]\n";
        return 2;
    }
    try {
        std::ifstream in(argv[1]);
        if (!in) throw std::runtime_error(std::string("cannot read ") + argv[1]);
        const nlohmann::json config = nlohmann::json::parse(in);
        std::map<std::string, double> clips;  // length -1: not listed in the config
        if (const auto it = config.find("clips"); it != config.end()) {
            for (const auto& [name, seconds] : it->items()) {
                if (!seconds.is_number() || seconds.get<double>() < 0.0) {
                    throw std::runtime_error(std::string(argv[1]) + ": /clips/" + name + " is not a length in seconds");
                }
                clips[name] = seconds.get<double>();
            }
        }
        for (int i = 3; i < argc; ++i) {
            std::ifstream scene(argv[i]);
            if (!scene) throw std::runtime_error(std::string("cannot read ") + argv[i]);
            try {
                CollectSceneClips(nlohmann::json::parse(scene), clips);
            } catch (const nlohmann::json::exception& error) {
                // A scene being edited may be malformed; the game itself reports it with its place.
                std::cerr << "make_sounds: skipping " << argv[i] << ": " << error.what() << '\n';
            }
        }
        for (const char* kit : kKitClips) clips.emplace(kit, -1.0);

        const std::filesystem::path outDir = argv[2];
        std::filesystem::create_directories(outDir);
        for (const auto& [name, listed] : clips) {
            const double seconds = listed >= 0.0 ? listed : std::min(DefaultSeconds(name), kUnlistedSeconds);
            WriteWav(outDir / (name + ".wav"), Synthesise(name, seconds));
        }
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "make_sounds: " << error.what() << '\n';
        return 1;
    }
}
