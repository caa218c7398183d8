#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform::ads {

class AdView;

// One event of an advert object: handlers run in the order they were added. Main loop only.
//
// Emitting survives what a handler may do to the advert that owns the event: a handler that
// destroys the advert (dropping it to request a new one, say) ends the emission there, and
// the handlers still to come are not called. A handler added while the event is emitted runs
// from the next emission on.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    ~Event() { shared_->ownerGone = true; }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Add(Handler handler) {
        if (handler) shared_->handlers.push_back(std::move(handler));
    }
    [[nodiscard]] std::size_t HandlerCount() const { return shared_->handlers.size(); }

private:
    friend class AdView;  // raises the events of every kind of advert

    // Outlives the Event while an emission runs, so a handler may destroy the owner.
    struct Shared {
        std::vector<Handler> handlers;
        bool ownerGone = false;
    };

    // Touches no member after the first statement: `this` may be gone once a handler ran.
    void Emit(Args... args) const {
        const std::shared_ptr<Shared> shared = shared_;
        const std::size_t count = shared->handlers.size();
        for (std::size_t i = 0; i < count && !shared->ownerGone; ++i) {
            // A copy, so that a handler added meanwhile cannot move the one that runs.
            const Handler handler = shared->handlers[i];
            handler(args...);
        }
    }

    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

}  // namespace platform::ads
