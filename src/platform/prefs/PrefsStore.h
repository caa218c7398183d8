#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

// The persistent player profile: typed values (int or float) under string keys.
// Every write is visible to the next read at once; when writes reach lasting storage is
// the store's business (see Commit and RequireDurable). A read of a key holding the other type returns the
// reader's default.
class PrefsStore {
public:
    virtual ~PrefsStore() = default;

    [[nodiscard]] virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    [[nodiscard]] virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    // NaN is never stored: a NaN write is dropped (and logged by stores that log).
    virtual void SetFloat(std::string_view key, float value) = 0;

    // Ends one unit of work (a frame, or one input handled between frames): every write made
    // since the last commit is stored together, or none is. Returns false (and keeps the writes
    // pending for the next commit) when storage refused them.
    [[nodiscard]] virtual bool Commit() = 0;
    // True while writes are waiting for a commit (or, in a store that keeps a file, for the disk
    // at a moment that must wait for it).
    [[nodiscard]] virtual bool HasPendingWrites() const = 0;
    // How many keys' writes are waiting for a commit (what a failure to store would lose).
    [[nodiscard]] virtual std::size_t PendingWriteCount() const { return HasPendingWrites() ? 1 : 0; }
    // Marks the unit of work under way as one the player would never forgive losing: a level
    // result, a purchase, a claimed reward, accepted consent, a settings change. Its Commit()
    // returns only once its writes, and every earlier one, are on lasting storage; every other
    // commit returns without waiting for the disk. A store without lasting storage has nothing
    // to wait for.
    virtual void RequireDurable() {}
    // Where lasting storage answers later and nothing runs beside the game (a browser page),
    // a durable commit cannot wait: it starts the save and returns, and the game holds its frame
    // (neither steps nor shows it) while this is true. Always false where Commit() waits.
    [[nodiscard]] virtual bool DurableSaveUnderWay() const { return false; }
    // Called by the frame loop between frames: where the store's background work has no thread
    // of its own, it is done here (starting a due save, taking the end of one under way).
    virtual void Poll() {}

    // The stored value and its type, for the automation console and diagnostics; the game
    // itself only ever reads through a default. Stores that cannot tell report nothing.
    [[nodiscard]] virtual std::optional<std::variant<int, float>> Peek(std::string_view key) const {
        (void)key;
        return std::nullopt;
    }
    // Every stored value in key order, for recordings of a game (the profile it started from)
    // and their digests. Stores that cannot tell report none.
    using Row = std::pair<std::string, std::variant<int, float>>;
    [[nodiscard]] virtual std::vector<Row> Rows() const { return {}; }
};

}  // namespace platform
