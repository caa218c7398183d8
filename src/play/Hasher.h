#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <fmt/format.h>
// The hashing state lives in the object, on the stack: hashing allocates nothing.
#define XXH_STATIC_LINKING_ONLY
#include <xxhash.h>

#include "platform/engine/BitCast.h"

// A 64-bit XXH3 hash fed piece by piece: quick, the same on every machine, enough to tell two
// states or two content folders apart (it guards against accidents, not against forgery).
class Hasher {
public:
    Hasher() { XXH3_64bits_reset(&state_); }
    Hasher(const Hasher&) = delete;
    Hasher& operator=(const Hasher&) = delete;

    // Each piece goes in behind its length, so that "ab" + "c" and "a" + "bc" differ.
    void Add(std::string_view bytes) {
        Add(static_cast<std::uint64_t>(bytes.size()));
        XXH3_64bits_update(&state_, bytes.data(), bytes.size());
    }
    // Bytes as they are, with no length in front: the pieces of one longer piece whose length
    // went in first (a file read in blocks).
    void AddRaw(const void* bytes, std::size_t size) { XXH3_64bits_update(&state_, bytes, size); }
    // Text, not the pointer's truth (which a bare literal would otherwise convert to).
    void Add(const char* text) { Add(std::string_view(text)); }
    void Add(std::uint64_t value) {
        unsigned char bytes[8];
        for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>((value >> (8 * i)) & 0xffu);
        XXH3_64bits_update(&state_, bytes, sizeof bytes);
    }
    // Floats by their bits: a replay must match exactly, not to a printed precision.
    void Add(float value) { Add(std::uint64_t{platform::BitCast<std::uint32_t>(value)}); }
    void Add(double value) { Add(platform::BitCast<std::uint64_t>(value)); }
    void Add(bool value) { Add(std::uint64_t{value ? 1u : 0u}); }
    void Add(int value) { Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(value))); }

    [[nodiscard]] std::uint64_t Value() const { return XXH3_64bits_digest(&state_); }
    // 16 hexadecimal digits.
    [[nodiscard]] std::string Hex() const { return fmt::format("{:016x}", Value()); }

private:
    XXH3_state_t state_;
};
