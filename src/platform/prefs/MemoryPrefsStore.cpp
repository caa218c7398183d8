/*
 * Keeps typed values in an ordered map, where reads fall back to the caller's default and both
 * setters go through Store. Store refuses non-finite floats, skips writes that change nothing, and
 * otherwise raises the pending flag that Commit lowers.
 */
#include "platform/prefs/MemoryPrefsStore.h"

#include <cmath>
#include <cstring>
#include <utility>

#include <fmt/format.h>

namespace platform {

namespace {

// Floats compare by bit pattern so that a write of -0.0 over 0.0 is not taken as a no-op.
bool SameValue(const MemoryPrefsStore::Value& a, const MemoryPrefsStore::Value& b) {
    // A change of type counts as a change: int 1 over float 1.0 replaces it.
    if (a.index() != b.index()) {
        return false;
    }
    if (const int* i = std::get_if<int>(&a)) {
        return *i == std::get<int>(b);
    }
    return std::memcmp(&std::get<float>(a), &std::get<float>(b), sizeof(float)) == 0;
}

}  // namespace

MemoryPrefsStore::MemoryPrefsStore(LogSink log) : log_(std::move(log)) {}

int MemoryPrefsStore::GetInt(std::string_view key, int defaultValue) const {
    const Value* value = Find(key);
    const int* held = value != nullptr ? std::get_if<int>(value) : nullptr;
    return held != nullptr ? *held : defaultValue;
}

float MemoryPrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* value = Find(key);
    const float* held = value != nullptr ? std::get_if<float>(value) : nullptr;
    return held != nullptr ? *held : defaultValue;
}

void MemoryPrefsStore::SetInt(std::string_view key, int value) {
    Store(key, value);
}

void MemoryPrefsStore::SetFloat(std::string_view key, float value) {
    Store(key, value);
}

bool MemoryPrefsStore::Commit() {
    // Nothing is written anywhere; SqlitePrefsStore calls this after loading, so that rows just
    // read do not count as pending.
    pending_ = false;
    return true;
}

bool MemoryPrefsStore::HasPendingWrites() const {
    return pending_;
}

const MemoryPrefsStore::Value* MemoryPrefsStore::Find(std::string_view key) const {
    const auto it = values_.find(key);
    return it != values_.end() ? &it->second : nullptr;
}

const MemoryPrefsStore::Map::value_type* MemoryPrefsStore::FindEntry(std::string_view key) const {
    const auto it = values_.find(key);
    return it != values_.end() ? &*it : nullptr;
}

bool MemoryPrefsStore::Store(std::string_view key, Value value) {
    // Checked before the lookup, so a refused write leaves the old value and the pending flag
    // alone.
    if (const float* f = std::get_if<float>(&value); f != nullptr && !std::isfinite(*f)) {
        if (log_) {
            log_(fmt::format("profile: refused to store {} under key \"{}\": not a finite number",
                             *f, key));
        }
        return false;
    }
    // The first key not less than this one: either the match or the place to insert, which spares
    // emplace_hint a second search.
    auto it = values_.lower_bound(key);
    if (it != values_.end() && it->first == key) {
        if (SameValue(it->second, value)) {
            return false;
        }
        // Assigned in place, so the entry pointers SqlitePrefsStore queues for its next commit see
        // the latest value.
        it->second = value;
    } else {
        values_.emplace_hint(it, std::string(key), value);
    }
    pending_ = true;
    return true;
}

}  // namespace platform
