#pragma once

namespace combat {

// Slack when a cooldown, a fuse or an interval counted down (or up) in frame steps is compared
// with its end: six steps of 1/60 s must use up 0.1 s given as a float, and 60 steps one second.
inline constexpr float kTimeSlack = 1e-4f;

}  // namespace combat
