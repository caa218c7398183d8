/*
 * Replays a recording along two paths that share one optional difference. Between frames, Step
 * takes the due events in file order and passes inputs to the console; inside a frame, a listener
 * registered by the constructor compares the periodic digests. Whichever path first sets the
 * difference stops both. Callers check the content and build the game from GameFor first,
 * construct the replayer before the game starts, and then call Step until it returns false.
 */
#include "play/Replayer.h"

#include <fmt/format.h>

#include "play/ContentDigest.h"
#include "play/ScriptError.h"
#include "platform/engine/Engine.h"

namespace {

std::string JoinParts(const std::vector<std::string>& parts) {
    std::string text;
    for (const auto& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

}  // namespace

void Replayer::CheckContent(const Recording& recording, const std::filesystem::path& contentDir) {
    const std::string here = ContentDigest(contentDir);
    if (here != recording.content) {
        throw Recording::Refused(fmt::format("the recording was made with other content (digest {}; {} has {})",
                                             recording.content, contentDir.string(), here));
    }
}

GameApp::Options Replayer::GameFor(const Recording& recording, const std::filesystem::path& contentDir) {
    GameApp::Options options;
    options.freshProfile = true;
    options.contentDir = contentDir;
    options.seed = recording.seed;
    return options;
}

Replayer::Replayer(GameApp& app, Recording recording)
    : app_(app), recording_(std::move(recording)), console_(app, consoleOut_), self_(std::make_shared<Replayer*>(this)) {
    // Each row is taken to hold an int or a float; a row with another type would make std::get
    // throw.
    for (const auto& [key, value] : recording_.profile) {
        if (const int* i = std::get_if<int>(&value)) {
            app_.Prefs().SetInt(key, *i);
        } else {
            app_.Prefs().SetFloat(key, std::get<float>(value));
        }
    }
    (void)app_.Prefs().Commit();
    // The map points into recording_.events, so that vector must not change afterwards. End
    // digests are left out because they belong to a moment between frames, and Step compares them
    // itself.
    for (const Recording::Event& event : recording_.events) {
        if (const auto* digest = std::get_if<Recording::Digest>(&event.what); digest != nullptr && !digest->end) {
            digests_[event.frame] = &digest->state;
        }
    }
    // The listener holds only a weak reference, so it does nothing once this replayer is
    // destroyed, even if the engine still calls it.
    std::weak_ptr<Replayer*> self = self_;
    app_.GetEngine().AddFrameListener([self](double) {
        auto replayer = self.lock();
        if (!replayer) return;
        Replayer& r = **replayer;
        const std::uint64_t frame = r.app_.GetEngine().FrameCount();
        if (auto it = r.digests_.find(frame); it != r.digests_.end() && !r.difference_) r.Compare(frame, *it->second);
    });
}

void Replayer::Compare(std::uint64_t frame, const StateDigest& recorded) {
    const StateDigest now = StateDigest::Of(app_);
    std::vector<std::string> parts = recorded.Differences(now);
    if (parts.empty()) {
        ++matched_;
        lastMatch_ = frame;
        return;
    }
    difference_ = Difference{frame, std::move(parts), {}, {}};
}

bool Replayer::Step() {
    platform::Engine& engine = app_.GetEngine();
    // An event is due once its frame number is no larger than the count of frames run: an input at
    // 60 goes in after frame 60 and before frame 61. Periodic digests are passed over here without
    // action, since the listener handles them.
    while (!difference_ && next_ < recording_.events.size() && recording_.events[next_].frame <= engine.FrameCount()) {
        const Recording::Event& event = recording_.events[next_++];
        if (const auto* step = std::get_if<Recording::Step>(&event.what)) {
            // The length stays in force for the following frames until another step event replaces
            // it.
            step_ = step->seconds;
        } else if (const auto* input = std::get_if<Recording::Input>(&event.what)) {
            try {
                console_.Execute(input->line, event.lineNumber);
            } catch (const ScriptError& error) {
                // This difference has an input and no parts, which is how Report tells it from a
                // digest mismatch.
                difference_ = Difference{engine.FrameCount(), {}, input->line, error.message};
            }
        } else if (const auto* digest = std::get_if<Recording::Digest>(&event.what); digest != nullptr && digest->end) {
            Compare(engine.FrameCount(), digest->state);
        }
    }
    // No frame runs after the last event. With an end line at 912, one call runs frame 912, and
    // the next compares the end digest and returns false here.
    if (difference_ || next_ >= recording_.events.size()) return false;
    engine.Frame(step_);
    // The listener may have found a difference during the frame just run.
    return !difference_;
}

void Replayer::Run() {
    while (Step()) {
    }
}

std::string Replayer::Report() const {
    const std::uint64_t frames = app_.GetEngine().FrameCount();
    if (!difference_) {
        return fmt::format("replay matched the recording: {} frames, {} digests agree", frames, matched_);
    }
    const std::string before =
        matched_ > 0 ? fmt::format(" (the {} digests before it agree, the last at frame {})", matched_, lastMatch_)
                     : std::string(" (no digest before it)");
    if (!difference_->input.empty()) {
        return fmt::format("replay went another way at frame {}: the input `{}` could not be given ({}){}",
                           difference_->frame, difference_->input, difference_->reason, before);
    }
    return fmt::format("replay differs from the recording first at frame {}, in {}{}", difference_->frame,
                       JoinParts(difference_->parts), before);
}
