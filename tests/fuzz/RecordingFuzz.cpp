// libFuzzer target: any bytes as a recording, read by Recording::Parse. It reads a recording or
// refuses it with Recording::Refused, one line; anything else thrown, a crash or a hang is a
// fault. What it reads must hold together as the replay relies on: a hash for every frame to the
// end, digests in frame order, events at frames that have run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "play/Recording.h"

namespace {

[[noreturn]] void Fault(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    Recording recording;
    try {
        recording = Recording::Parse(in, "fuzzed");
    } catch (const Recording::Refused& refused) {
        if (std::string(refused.what()).find('\n') != std::string::npos) Fault("a refusal of more than one line");
        return 0;
    }
    if (recording.end.frame != recording.frameHashes.size()) Fault("the end is not after the last frame's line");
    std::uint64_t last = 0;
    for (const Recording::Digest& digest : recording.digests) {
        if (digest.frame <= last || digest.frame > recording.end.frame) Fault("a digest out of frame order");
        last = digest.frame;
    }
    for (const Recording::Event& event : recording.events) {
        if (event.frame > recording.end.frame) Fault("an event after the end");
    }
    return 0;
}
