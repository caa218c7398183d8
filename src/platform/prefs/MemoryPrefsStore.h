#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "platform/prefs/PrefsStore.h"

namespace platform {

// A profile held in memory only: the store of tests, and the read path of SqlitePrefsStore.
// Commit() always succeeds; HasPendingWrites() tells whether anything changed since the last one.
class MemoryPrefsStore final : public PrefsStore {
public:
    using Value = std::variant<int, float>;
    // Ordered by key, looked up by string_view without building a std::string.
    using Map = std::map<std::string, Value, std::less<>>;
    using LogSink = std::function<void(std::string_view)>;

    // log receives one line for every refused write (a float that is not finite).
    explicit MemoryPrefsStore(LogSink log = {});

    [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0) const override;
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    [[nodiscard]] bool Commit() override;
    [[nodiscard]] bool HasPendingWrites() const override;
    [[nodiscard]] std::optional<Value> Peek(std::string_view key) const override {
        const Value* value = Find(key);
        return value ? std::optional<Value>(*value) : std::nullopt;
    }

    [[nodiscard]] std::vector<Row> Rows() const override { return {values_.begin(), values_.end()}; }

    // The value under key, or null when absent.
    [[nodiscard]] const Value* Find(std::string_view key) const;
    // The key and value under key, or null when absent. Entries are never removed, so the
    // pointer stays good for the life of the store.
    [[nodiscard]] const Map::value_type* FindEntry(std::string_view key) const;
    // Stores value under key. Returns true when the stored contents changed; false for a
    // write of the value already there, or a refused one (a NaN or infinite float, logged).
    bool Store(std::string_view key, Value value);
    // Everything stored, by key.
    [[nodiscard]] const Map& Values() const { return values_; }

private:
    Map values_;
    LogSink log_;
    bool pending_ = false;
};

}  // namespace platform
