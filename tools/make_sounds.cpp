// make_sounds: synthesises the game's sound clips as WAV files.
//
//   make_sounds CONFIG.json OUTDIR [SCENE.json...]
//
// Every clip of the config's "clips" section is written with exactly the length given there,
// so the audio manager's idea of when a clip ends matches what is heard. Clips that scene
// files name (fields called "clip" or ending in "AudioClip") but the config does not list get
// the audio manager's default length of one second or less. The sounds of a fight have a
// design each (a shot per gun class, the empty click, the reload, a hit and a head hit, the
// kill, footsteps, the grenade's throw, bounce and burst); any other clip's kind is chosen from
// its name: "click", "music", "shot"/"gun"/"fire", "hit"/"hurt", "grenade"/"explo",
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

// `part` added into `s` from `at` seconds, scaled by `gain`; what runs past the end is cut.
void Add(Samples& s, const Samples& part, double at, float gain = 1.0f) {
    const auto start = static_cast<std::size_t>(at * kSampleRate);
    for (std::size_t i = 0; i < part.size() && start + i < s.size(); ++i) s[start + i] += gain * part[i];
}

// A bright ring of a struck piece of metal: two partials decaying fast.
Samples Ring(double seconds, double hz, double decay) {
    Samples s(static_cast<std::size_t>(seconds * kSampleRate));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        s[i] = static_cast<float>(0.35 * std::exp(-t * decay) *
                                  (std::sin(2.0 * std::numbers::pi * hz * t) + 0.5 * std::sin(2.0 * std::numbers::pi * hz * 2.76 * t)));
    }
    return s;
}

Samples Reload(double seconds) {
    // The magazine out, the new one in, the bolt let go.
    Samples s(static_cast<std::size_t>(seconds * kSampleRate), 0.0f);
    for (const double at : {0.05, 0.32, 0.55}) {
        Add(s, Burst(0.08, 60.0, 0.6, 900.0, static_cast<unsigned>(at * 1000)), at);
        Add(s, Ring(0.06, 2400.0 + at * 900.0, 90.0), at, 0.4f);
    }
    return s;
}

// Air pushed by a thrown arm: noise swelling and dying away, its colour darkening.
Samples Whoosh(double seconds, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    Samples s(static_cast<std::size_t>(seconds * kSampleRate));
    float low = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(s.size());
        low += static_cast<float>(0.05 + 0.2 * (1.0 - u)) * (noise(random) - low);
        s[i] = static_cast<float>(0.9 * std::sin(std::numbers::pi * u) * low);
    }
    return s;
}

// The designs of the kit's sounds, by clip name.
struct Design {
    const char* name;
    Samples (*make)(double seconds, unsigned seed);
};
constexpr Design kDesigns[] = {
    {"rifle_shot", [](double s, unsigned seed) { return Burst(s, 14.0, 0.45, 90.0, seed); }},
    {"pistol_shot", [](double s, unsigned seed) { return Burst(s, 22.0, 0.7, 120.0, seed); }},
    {"smg_shot", [](double s, unsigned seed) { return Burst(s, 30.0, 0.6, 110.0, seed); }},
    {"sniper_shot", [](double s, unsigned seed) {
         Samples out = Burst(s, 6.0, 0.35, 55.0, seed);
         Add(out, Burst(0.05, 80.0, 0.9, 400.0, seed + 1), 0.0, 0.6f);  // the supersonic crack
         return out;
     }},
    {"shotgun_shot", [](double s, unsigned seed) { return Burst(s, 9.0, 0.3, 60.0, seed); }},
    {"enemy_shot", [](double s, unsigned seed) { return Burst(s, 14.0, 0.3, 85.0, seed); }},
    {"dry_fire", [](double s, unsigned) {
         Samples out(static_cast<std::size_t>(s * kSampleRate), 0.0f);
         Add(out, Ring(0.03, 3200.0, 260.0), 0.0);
         Add(out, Ring(0.03, 2600.0, 300.0), 0.05, 0.6f);
         return out;
     }},
    {"reload", [](double s, unsigned) { return Reload(s); }},
    {"hit", [](double s, unsigned seed) { return Burst(s, 25.0, 0.25, 140.0, seed); }},
    {"head_hit", [](double s, unsigned seed) {
         Samples out = Burst(s, 25.0, 0.3, 160.0, seed);
         Add(out, Ring(s, 1800.0, 18.0), 0.0, 0.8f);
         return out;
     }},
    {"kill_confirm", [](double s, unsigned) {
         Samples out(static_cast<std::size_t>(s * kSampleRate), 0.0f);
         Add(out, Tone(s, 880.0), 0.0, 0.7f);
         Add(out, Tone(s, 1320.0), 0.12, 0.7f);
         return out;
     }},
    {"player_hurt", [](double s, unsigned seed) { return Burst(s, 12.0, 0.15, 80.0, seed); }},
    {"footstep", [](double s, unsigned seed) {
         Samples out = Burst(s, 35.0, 0.12, 70.0, seed);
         for (float& v : out) v *= 0.6f;
         return out;
     }},
    {"grenade_throw", [](double s, unsigned seed) { return Whoosh(s, seed); }},
    {"grenade_bounce", [](double s, unsigned) {
         Samples out = Ring(s, 900.0, 30.0);
         Add(out, Ring(s, 1430.0, 40.0), 0.0, 0.5f);
         return out;
     }},
    {"grenade_explosion", [](double s, unsigned seed) { return Burst(s, 4.0, 0.15, 48.0, seed); }},
};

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

// The fight's sounds are made with room to spare: a burst of fire and an enemy's shot at once
// must not clip.
constexpr float kFightGain = 0.6f;

Samples Synthesise(const std::string& name, double seconds) {
    const auto seed = static_cast<unsigned>(Hash(name) * 1e6);
    for (const Design& design : kDesigns) {
        if (name != design.name) continue;
        Samples s = design.make(seconds, seed);
        for (float& v : s) v *= kFightGain;
        return s;
    }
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
