#pragma once
// Frame pacing: when the frame loop starts its next frame.
#include <chrono>

namespace updraft {

/// The next frame's start on the grid of `period` that ran through `last`
/// (the deadline the frame just run was meant to start at): the first grid
/// point still ahead of `now`, the end of that frame. A frame that ran late
/// skips the deadlines it missed rather than racing to catch up with a burst
/// of short frames. A frame that `started` late (the wait overslept on a busy
/// machine) moves the grid to its real start, less a sixteenth of a period,
/// so the next interval is not shortened by the oversleep either. Intervals
/// between frame starts are thus never much below a period.
template <class TimePoint, class Duration>
TimePoint NextFrameDeadline(TimePoint last, TimePoint started, Duration period, TimePoint now) {
  if (period.count() <= 0) return now;
  const TimePoint latest = started - period / 16;
  if (latest > last) last = latest;
  TimePoint next = last + period;
  if (next <= now) {
    const auto missed = static_cast<long long>((now - next) / period) + 1;
    next += period * missed;
  }
  return next;
}

}  // namespace updraft
