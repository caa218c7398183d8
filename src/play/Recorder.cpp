/*
 * Writes a game's run to a text file as one JSON line for each thing that happens, so that it can
 * be checked and played again. Construction opens the file and writes the header, then hooks into
 * the engine: frames arrive through its listener, inputs through the calls of the front ends, and
 * both end in Write. The descriptor doubles as the state of the file: once it is -1, writing and
 * closing do nothing while the game goes on. Inputs must be reported before they take effect, and
 * Finish puts the closing digest last.
 */
#include "play/Recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "combat/player/PlayerController.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiSlider.h"
#include "play/BuildId.h"
#include "play/ContentDigest.h"
#include "play/GameApp.h"
#include "play/Recording.h"
#include "play/StateDigest.h"

namespace {

// Numbers in input lines: enough digits that the console reads back the very same float.
std::string Exact(float value) { return fmt::format("{:.9g}", value); }

// What PlayerController::SetInput keeps of an input: a change is a change of what it holds.
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }
// Finite runs before the clamp because std::clamp would let a NaN through. A forward of 3 becomes
// 1, but an infinite one becomes 0, not 1. Look travel has no range, so it is only made finite.
platform::PlayerInput Clamped(const platform::PlayerInput& input) {
    platform::PlayerInput held = input;
    held.forward = std::clamp(Finite(input.forward), -1.0f, 1.0f);
    held.strafe = std::clamp(Finite(input.strafe), -1.0f, 1.0f);
    held.lookHorizontal = Finite(input.lookHorizontal);
    held.lookVertical = Finite(input.lookVertical);
    return held;
}

// Exact comparison is meant: any change of a float is a new input. A NaN would differ from itself
// and be recorded again at each call, hence the cleaning by Clamped first.
bool Same(const platform::PlayerInput& a, const platform::PlayerInput& b) {
    return a.forward == b.forward && a.strafe == b.strafe && a.lookHorizontal == b.lookHorizontal &&
           a.lookVertical == b.lookVertical && a.fire == b.fire;
}

}  // namespace

Recorder::Recorder(GameApp& app, const std::filesystem::path& file, std::string from)
    : app_(app), file_(file), self_(std::make_shared<Recorder*>(this)) {
    // An existing file of that name is emptied at once. O_CLOEXEC keeps the descriptor out of
    // programs the game may start.
    fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        throw std::runtime_error(fmt::format("{}: cannot write the recording: {}", file.string(), std::strerror(errno)));
    }
    Recording header;
    header.build = std::string(BuildId());
    header.from = std::move(from);
    header.seed = app.Seed();
    header.content = ContentDigest(app.ContentDir());
    header.profile = app.Prefs().Rows();
    Write(Recording::HeaderLine(header));

    platform::Engine& engine = app.GetEngine();
    engine.GetServices().Provide<Recorder>(this);
    // The listener holds a weak pointer: a shared one would keep the pointer alive past the
    // recorder, and the next frame would call into a destroyed object.
    std::weak_ptr<Recorder*> self = self_;
    engine.AddFrameListener([self](double realStep) {
        if (auto recorder = self.lock()) (*recorder)->OnFrame(realStep);
    });
}

Recorder::~Recorder() {
    // The closing digest needs the game's state, so the game must still be alive when its recorder
    // is destroyed.
    Finish();
    app_.GetEngine().GetServices().Provide<Recorder>(nullptr);
}

Recorder* Recorder::Of(platform::Engine& engine) { return engine.GetServices().Find<Recorder>(); }

void Recorder::Write(const std::string& line) {
    if (fd_ < 0) return;
    // One write a line, straight to the file: a game that crashes leaves its recording up to
    // then, and a full disk is met at the line it cut.
    const std::string text = line + '\n';
    // A write may take just part of the text, so the loop goes on from the first byte not yet
    // taken. An interrupted call took nothing and is tried again.
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t wrote = ::write(fd_, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            // A write of 0 bytes sets no errno, so one is supplied for Failed to report.
            if (wrote == 0) errno = ENOSPC;
            Failed("write");
            return;
        }
        done += static_cast<std::size_t>(wrote);
    }
}

void Recorder::Failed(const char* what) {
    // Saved first, since formatting and closing may change errno.
    const int error = errno;
    if (!failure_) failure_ = fmt::format("{}: {} failed: {}", file_.string(), what, std::strerror(error));
    ::close(fd_);
    // From here Write and Close return at once, so the first failure stays the one reported.
    fd_ = -1;
}

void Recorder::Close() {
    if (fd_ < 0) return;
    // On lasting storage before the game says it ended well; a file that cannot be synced (a
    // pipe, a terminal) has nothing to sync.
    if (::fdatasync(fd_) != 0 && errno != EINVAL && errno != EROFS) {
        Failed("sync");
        return;
    }
    // Given up before the close, so that nothing uses or closes the number again. An interrupted
    // close counts as done, because Linux has released the descriptor by then.
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0 && errno != EINTR) {
        const int error = errno;
        failure_ = fmt::format("{}: close failed: {}", file_.string(), std::strerror(error));
    }
}

void Recorder::OnFrame(double realStep) {
    if (finished_) return;
    const std::uint64_t frame = app_.GetEngine().FrameCount();
    // A step line is written when the step changes, not for each frame. It carries the count of
    // frames before this one: the first frame leaves a step at frame 0, then its hash at frame 1,
    // which is the order the reader demands.
    if (realStep != step_) {
        step_ = realStep;
        Write(Recording::StepLine(frame - 1, realStep));
    }
    // A full digest takes the place of the hash on these frames; the reader works the hash out
    // from it.
    if (frame % Recording::kDigestInterval == 0) {
        Write(Recording::DigestLine(frame, StateDigest::Of(app_), false));
    } else {
        Write(Recording::HashLine(frame, StateDigest::FrameOf(app_).FrameHash()));
    }
}

void Recorder::Input(const std::string& line) {
    if (finished_) return;
    // Stamped with the frames run so far, so an input given after frame 5 says 5 and acts from
    // frame 6 on.
    Write(Recording::InputLine(app_.GetEngine().FrameCount(), line));
}

void Recorder::Click(const platform::UiButton& button) { Input("click " + AddressOf(button.Node())); }

void Recorder::Slide(const platform::UiSlider& slider, float value) {
    Input(fmt::format("slide {} {}", AddressOf(slider.Node()), Exact(value)));
}

void Recorder::Hold(const combat::PlayerController& controller, const platform::PlayerInput& input) {
    const platform::PlayerInput held = Clamped(input);
    // Compared after clamping: a forward of 1.5 while the controller holds 1 is no change and
    // leaves no line.
    if (Same(held, controller.Input())) return;
    Input(fmt::format("kit hold {} {} {} {} {}", Exact(held.forward), Exact(held.strafe), Exact(held.lookHorizontal),
                      Exact(held.lookVertical), held.fire ? 1 : 0));
}

void Recorder::Hand(platform::Engine& engine, combat::PlayerController& controller, const platform::PlayerInput& input) {
    // Must come before SetInput: Hold compares with what the controller still holds, and
    // afterwards would find no difference to record.
    if (Recorder* recorder = Of(engine)) recorder->Hold(controller, input);
    controller.SetInput(input);
}

void Recorder::Finish() {
    if (finished_) return;
    Write(Recording::DigestLine(app_.GetEngine().FrameCount(), StateDigest::Of(app_), true));
    Close();
    // Set last; a later Finish, as from the destructor, then does nothing, and frames and inputs
    // after it are ignored.
    finished_ = true;
}

std::string Recorder::AddressOf(const platform::SceneNode& node) {
    std::vector<std::string> steps;
    for (const platform::SceneNode* n = &node; n != nullptr; n = n->Parent()) {
        const platform::SceneNode* parent = n->Parent();
        // The name serves only when the parent's lookup by it lands on this very node. Of two
        // children "Buy" under "Shop", the one the lookup finds is /Shop/Buy and the other, at
        // index 3, is /Shop/#3.
        if (parent == nullptr || parent->FindChild(n->Name()) == n) {
            steps.push_back(n->Name());
        } else {
            steps.push_back("#" + std::to_string(n->IndexInParent()));
        }
    }
    std::string address;
    // The steps were gathered from the node up, so they are joined in reverse to start at the
    // root.
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) address += "/" + *it;
    return address;
}
