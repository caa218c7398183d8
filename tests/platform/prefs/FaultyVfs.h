#pragma once

#include <sqlite3.h>

#include <mutex>

#include "WrappingVfs.h"

namespace platform::testing {

// An sqlite3 VFS over the platform's own that fails writes or syncs on demand, the way a full
// disk or a failing drive would. Registered for the life of the object under Name().
class FaultyVfs final : public WrappingVfs {
public:
    enum class Fault { None, Write, Sync, Read };

    FaultyVfs() : WrappingVfs(Name()) {}

    [[nodiscard]] static const char* Name() { return "fpsgame-faulty"; }

    // Until Heal(), every call of the given kind, on every file, returns code; the first
    // `passing` of them still go through.
    void Fail(Fault fault, int code, int passing = 0);
    void Heal();
    // Syncs asked for so far, failed or not.
    [[nodiscard]] int Syncs();

private:
    int Admit(Call call) override;

    std::mutex mutex_;
    Fault fault_ = Fault::None;
    int code_ = SQLITE_OK;
    int passing_ = 0;
    int syncs_ = 0;
};

}  // namespace platform::testing
