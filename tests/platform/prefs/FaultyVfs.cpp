/*
 * Judges each call handed to Admit under one lock, letting it through or answering with the error
 * code that Fail armed.
 */
#include "FaultyVfs.h"

namespace platform::testing {

void FaultyVfs::Fail(Fault fault, int code, int passing) {
    std::lock_guard lock(mutex_);
    fault_ = fault;
    code_ = code;
    passing_ = passing;
}

void FaultyVfs::Heal() {
    // Fault::None matches no call, so Admit lets them all through; the sync count is kept.
    Fail(Fault::None, SQLITE_OK);
}

int FaultyVfs::Syncs() {
    std::lock_guard lock(mutex_);
    return syncs_;
}

int FaultyVfs::Admit(Call call) {
    std::lock_guard lock(mutex_);
    if (call == Call::Sync) ++syncs_;
    const bool armed = (fault_ == Fault::Read && call == Call::Read) ||
                       (fault_ == Fault::Write && call == Call::Write) ||
                       (fault_ == Fault::Sync && call == Call::Sync);
    if (!armed) return SQLITE_OK;
    if (passing_ > 0) {
        --passing_;
        return SQLITE_OK;
    }
    return code_;
}

}  // namespace platform::testing
