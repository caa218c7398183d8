#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include <fmt/format.h>

// A 64-bit FNV-1a hash fed piece by piece: quick, the same on every machine, enough to tell two
// states or two content folders apart (it guards against accidents, not against forgery).
class Fnv {
public:
    void Add(std::string_view bytes) {
        for (const char c : bytes) {
            hash_ ^= static_cast<unsigned char>(c);
            hash_ *= kPrime;
        }
        // A separator, so that "ab" + "c" and "a" + "bc" differ.
        hash_ ^= 0xffu;
        hash_ *= kPrime;
    }
    void Add(std::uint64_t value) {
        for (int shift = 0; shift < 64; shift += 8) {
            hash_ ^= (value >> shift) & 0xffu;
            hash_ *= kPrime;
        }
    }
    // Floats by their bits: a replay must match exactly, not to a printed precision.
    void Add(float value) { Add(std::uint64_t{std::bit_cast<std::uint32_t>(value)}); }
    void Add(double value) { Add(std::bit_cast<std::uint64_t>(value)); }
    void Add(bool value) { Add(std::uint64_t{value ? 1u : 0u}); }
    void Add(int value) { Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(value))); }

    [[nodiscard]] std::uint64_t Value() const { return hash_; }
    // 16 hexadecimal digits.
    [[nodiscard]] std::string Hex() const { return fmt::format("{:016x}", hash_); }

private:
    static constexpr std::uint64_t kOffset = 14695981039346656037ull;
    static constexpr std::uint64_t kPrime = 1099511628211ull;
    std::uint64_t hash_ = kOffset;
};
