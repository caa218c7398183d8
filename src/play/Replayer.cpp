/*
 * Plays a recorded game back on a GameApp and stops at the first point where the two disagree. The
 * constructor writes the recorded profile and hooks a frame listener into the engine. Step then
 * hands the due events to the console and runs one engine frame, and the listener compares the
 * state from inside that frame. The listener and Step share difference_: once either sets it,
 * nothing more is run or compared, and Report words its result from it.
 */
#include "play/Replayer.h"

#include <fmt/format.h>

#include "play/BuildId.h"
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

void Replayer::CheckBuild(const Recording& recording, bool anyBuild) {
    if (anyBuild || recording.build == BuildId()) return;
    throw Recording::Refused(fmt::format("the recording was made by another build of the game ({}; this is {}), "
                                         "which may play its inputs otherwise; --any-build plays it all the same",
                                         recording.build, BuildId()));
}

GameApp::Options Replayer::GameFor(const Recording& recording, const std::filesystem::path& contentDir) {
    GameApp::Options options;
    options.freshProfile = true;
    options.contentDir = contentDir;
    options.seed = recording.seed;
    return options;
}

Replayer::Replayer(GameApp& app, Recording recording, Options options)
    : app_(app),
      recording_(std::move(recording)),
      options_(options),
      console_(app, consoleOut_),
      self_(std::make_shared<Replayer*>(this)) {
    for (const auto& [key, value] : recording_.profile) {
        if (const int* i = std::get_if<int>(&value)) {
            app_.Prefs().SetInt(key, *i);
        } else {
            app_.Prefs().SetFloat(key, std::get<float>(value));
        }
    }
    (void)app_.Prefs().Commit();
    // The listener holds a weak pointer to self_ instead of `this`, so a call that comes after the
    // replayer is destroyed finds lock() empty and does nothing.
    std::weak_ptr<Replayer*> self = self_;
    // At the point of the frame where the recorder took them.
    app_.GetEngine().AddFrameListener([self](double) {
        if (auto replayer = self.lock()) (*replayer)->CompareFrame((*replayer)->app_.GetEngine().FrameCount());
    });
}

void Replayer::CompareFrame(std::uint64_t frame) {
    if (difference_ || frame > recording_.frameHashes.size()) return;
    // Digests are in frame order, so one index that only moves forward is enough. A frame with a
    // digest is compared in every part and skips the hash check: with an interval of 60, frame 60
    // takes this branch and frames 61 to 119 go on to the hashes.
    if (nextDigest_ < recording_.digests.size() && recording_.digests[nextDigest_].frame == frame) {
        const Recording::Digest& recorded = recording_.digests[nextDigest_++];
        if (Compare(recorded) && !hashDiffered_) ++framesMatched_;
        return;
    }
    if (!options_.everyFrame || hashDiffered_) return;
    // Frames count from 1 and the vector from 0, so frame 1 is checked against frameHashes[0].
    if (StateDigest::FrameOf(app_).FrameHash() == recording_.frameHashes[frame - 1]) {
        ++framesMatched_;
    } else {
        // Played on to the next digest, which names the parts.
        hashDiffered_ = frame;
    }
}

bool Replayer::Compare(const Recording::Digest& recorded) {
    const std::vector<std::string> parts = StateDigest::Of(app_).Differences(recorded.state);
    // Agreeing parts are not enough once a frame's hash has differed: a state that drifted and
    // came back is still a difference, kept with an empty parts list.
    if (parts.empty() && !hashDiffered_) {
        ++matched_;
        lastMatch_ = recorded.frame;
        return true;
    }
    // The earlier hash mismatch wins as the first frame. If the hash differs at frame 75 and the
    // next digest is at 120, this keeps frame 75, digestFrame 120 and the parts that differ at
    // 120.
    difference_ = Difference{hashDiffered_.value_or(recorded.frame), parts, recorded.frame, {}, {}};
    return false;
}

bool Replayer::Step() {
    if (done_ || difference_) return false;
    platform::Engine& engine = app_.GetEngine();
    // Events go in strictly in recorded order, and several may share one frame count, so the loop
    // drains all that are due before the frame runs. A step lasts until another replaces it.
    while (next_ < recording_.events.size() && recording_.events[next_].frame <= engine.FrameCount()) {
        const Recording::Event& event = recording_.events[next_++];
        if (const auto* step = std::get_if<Recording::Step>(&event.what)) {
            step_ = step->seconds;
        } else if (const auto* input = std::get_if<Recording::Input>(&event.what)) {
            try {
                console_.Execute(input->line, event.lineNumber);
            } catch (const ScriptError& error) {
                // Both frame fields get the same number and parts stays empty; Report knows this
                // case by its non-empty input, so it tests that first.
                difference_ = Difference{engine.FrameCount(), {}, engine.FrameCount(), input->line, error.message};
                return false;
            }
        }
    }
    // Tested after the events, so inputs recorded after the last frame are given before the end's
    // digest is taken. With end.frame 912, inputs at 912 still run, but no further frame does.
    if (engine.FrameCount() >= recording_.end.frame) {
        done_ = true;
        (void)Compare(recording_.end);
        return false;
    }
    engine.Frame(step_);
    // The listener may have set difference_ during the frame just run, so this is read only
    // afterwards.
    return !difference_;
}

void Replayer::Run() {
    while (Step()) {
    }
}

std::string Replayer::Report() const {
    const std::uint64_t frames = app_.GetEngine().FrameCount();
    const std::string build = recording_.build == BuildId()
                                  ? std::string()
                                  : fmt::format(" (the recording was made by build {}; this is {})", recording_.build, BuildId());
    if (!difference_) {
        const std::string each = options_.everyFrame ? ", each frame's hash too" : "";
        return fmt::format("replay matched the recording: {} frames, {} digests agree{}{}", frames, matched_, each, build);
    }
    const std::string before =
        matched_ > 0 ? fmt::format(" (the {} digests before it agree, the last at frame {})", matched_, lastMatch_)
                     : std::string(" (no digest before it)");
    if (!difference_->input.empty()) {
        return fmt::format("replay went another way at frame {}: the input `{}` could not be given ({}){}{}",
                           difference_->frame, difference_->input, difference_->reason, before, build);
    }
    // The two frames differ only when a hash mismatch came before the digest. For frame 75 and
    // digestFrame 120, framesMatched_ is 74, as frames that matched by digest are counted along
    // with those that matched by hash.
    if (difference_->frame != difference_->digestFrame) {
        const std::string parts = difference_->parts.empty()
                                      ? fmt::format("the digest of frame {} agrees again", difference_->digestFrame)
                                      : fmt::format("at frame {} in {}", difference_->digestFrame, JoinParts(difference_->parts));
        return fmt::format("replay differs from the recording first at frame {} (each frame compared, the {} before it "
                           "agree); {}{}",
                           difference_->frame, framesMatched_, parts, build);
    }
    return fmt::format("replay differs from the recording first at frame {}, in {}{}{}", difference_->frame,
                       JoinParts(difference_->parts), before, build);
}
