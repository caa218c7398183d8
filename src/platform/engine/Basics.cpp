// The small engine services: clock, log, random numbers, application services, the main-loop
// queue, the number formats and the quoting of names in messages.
#include <cmath>
#include <cstdio>

#include "platform/engine/AppServices.h"
#include "platform/engine/Format.h"
#include "platform/engine/GameClock.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Random.h"

namespace platform {

// A negative, infinite or NaN scale is ignored and the previous one stays. Zero is accepted and
// stops scaled time.
void GameClock::SetTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0.0f) return;
    timeScale_ = scale;
}

void GameClock::BeginFrame(double realStep) {
    // A step that is no length of time would make every time after it meaningless.
    if (!std::isfinite(realStep) || realStep < 0.0) realStep = 0.0;
    realStep_ = realStep;
    scaledStep_ = held_ ? 0.0 : realStep * static_cast<double>(timeScale_);
    time_ += scaledStep_;
    realTime_ += realStep;
}

void Log::Write(std::string_view line) {
    // Drops the older half in one go when full, so the cost of shifting the lines is not paid on
    // every write. Lines not drained by then are lost.
    if (lines_.size() >= kMaxKeptLines) lines_.erase(lines_.begin(), lines_.begin() + kMaxKeptLines / 2);
    lines_.emplace_back(line);
    if (echo_) echo_(line);
}

std::vector<std::string> Log::Drain() {
    std::vector<std::string> drained;
    drained.swap(lines_);
    return drained;
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty or reversed range yields its lower bound, because the distribution requires min <=
    // max. It also keeps the subtraction below from overflowing. Range(0, 3) gives 0, 1 or 2.
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> pick(minInclusive, maxExclusive - 1);
    return pick(engine_);
}

// The result is at least 0 and always below 1: the largest 53-bit value gives 1 - 2^-53.
double Random::Unit() {
    // The top 53 bits as a fraction: exact in a double, and no library distribution whose
    // algorithm could differ between standard libraries.
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

bool AppServices::IsWebAddress(std::string_view url) {
    auto startsWith = [&](std::string_view prefix) {
        if (url.size() <= prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            const char c = url[i];
            const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
            if (lower != prefix[i]) return false;
        }
        return true;
    };
    if (!startsWith("http://") && !startsWith("https://")) return false;
    // Control characters and spaces never belong in an address handed to the browser.
    for (const char c : url) {
        // Where char is signed, bytes from 0x80 up are negative and would count as control
        // characters without the cast.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    }
    return true;
}

bool AppServices::OpenURL(std::string_view url) {
    if (!IsWebAddress(url)) {
        if (refusalLog_) refusalLog_(std::string("refused to open a non-web address: ") + std::string(url));
        return false;
    }
    opened_.emplace_back(url);
    // The opener gets a reference into opened_, valid only until that vector grows or is drained,
    // so it must copy any text it keeps.
    if (opener_) opener_(opened_.back());
    return true;
}

std::vector<std::string> AppServices::DrainOpened() {
    std::vector<std::string> drained;
    drained.swap(opened_);
    return drained;
}

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
    posted_.store(true, std::memory_order_release);
}

// The flag lets a call with nothing posted return without taking the mutex.
void MainThreadQueue::Drain(const std::function<void(const std::function<void()>&)>& run) {
    if (!posted_.load(std::memory_order_acquire)) return;
    {
        std::lock_guard lock(mutex_);
        // Cleared under the lock that also guards the swap, so a concurrent Post either gets its
        // work into this batch or sets the flag again for the next one.
        posted_.store(false, std::memory_order_relaxed);
        if (pending_.empty()) return;
        running_.swap(pending_);
    }
    // Runs without the lock, so work may call Post without deadlock; what it posts waits for the
    // next Drain.
    for (const auto& work : running_) run(work);
    running_.clear();
}

std::string FormatFloat(double value) {
    if (value == 0.0) return "0";  // also turns -0 into 0
    char buffer[64];
    // Seven significant digits hide float rounding, so 0.1f prints as 0.1, while 1234567890
    // becomes 1.234568e+09.
    std::snprintf(buffer, sizeof buffer, "%.7g", value);
    return buffer;
}

std::string FormatInt(long long value) { return std::to_string(value); }

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

}  // namespace platform
