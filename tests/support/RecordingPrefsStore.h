#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/prefs/MemoryPrefsStore.h"

namespace testsupport {

// One write made to the profile, in the order it was made.
struct PrefsWrite {
    std::string key;
    std::variant<int, float> value;
    friend bool operator==(const PrefsWrite&, const PrefsWrite&) = default;
};

inline void PrintTo(const PrefsWrite& write, std::ostream* out) {
    *out << write.key << " = ";
    if (const int* i = std::get_if<int>(&write.value)) {
        *out << "int " << *i;
    } else {
        *out << "float " << std::get<float>(write.value);
    }
}

// An in-memory profile that also records every write, so a test can check which values were
// written and in what order (first-run values, a purchase written whole), and every commit
// asked for: the keys written since the last commit that went through, and how many commits
// waited for the disk (RequireDurable). It refuses as many commits as `refusalsLeft` says,
// keeping their writes pending, as a full disk would.
class RecordingPrefsStore final : public platform::PrefsStore {
public:
    using Keys = std::vector<std::string>;

    [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0) const override {
        return memory_.GetInt(key, defaultValue);
    }
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0.0f) const override {
        return memory_.GetFloat(key, defaultValue);
    }
    void SetInt(std::string_view key, int value) override {
        writes_.push_back({std::string(key), value});
        uncommitted_.emplace_back(key);
        memory_.SetInt(key, value);
    }
    void SetFloat(std::string_view key, float value) override {
        writes_.push_back({std::string(key), value});
        uncommitted_.emplace_back(key);
        memory_.SetFloat(key, value);
    }
    [[nodiscard]] bool Commit() override {
        commits.push_back(uncommitted_);
        if (refusalsLeft > 0) {
            --refusalsLeft;
            return false;
        }
        uncommitted_.clear();
        if (durableAsked_) ++durableCommits;
        durableAsked_ = false;
        return memory_.Commit();
    }
    [[nodiscard]] bool HasPendingWrites() const override { return memory_.HasPendingWrites() || durableAsked_; }
    void RequireDurable() override { durableAsked_ = true; }

    // The stored contents (to tell an absent key from a default).
    [[nodiscard]] const platform::MemoryPrefsStore& Memory() const { return memory_; }
    [[nodiscard]] const std::vector<PrefsWrite>& Writes() const { return writes_; }
    void ClearWrites() { writes_.clear(); }

    // For every Commit call, the keys written since the last commit that went through.
    std::vector<Keys> commits;
    // Commits still to refuse.
    int refusalsLeft = 0;
    // Commits that went through waiting for the disk.
    int durableCommits = 0;

private:
    platform::MemoryPrefsStore memory_;
    std::vector<PrefsWrite> writes_;
    Keys uncommitted_;
    bool durableAsked_ = false;
};

}  // namespace testsupport
