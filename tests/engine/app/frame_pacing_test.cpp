#include "engine/app/frame_pacing.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace updraft {
namespace {
namespace FILE_LOCAL {

using Ms = std::chrono::duration<double, std::milli>;
using TimePoint = std::chrono::time_point<std::chrono::steady_clock, Ms>;

TimePoint At(double ms) { return TimePoint{Ms{ms}}; }

// A start 4 ms late moves the grid by 3 ms, to 19; running until 40 then skips two more periods, 3
// + 3 * 16 = 51. A start only 0.5 ms late moves nothing.
TEST(FramePacing, LateFramesSkipMissedDeadlinesAndStayOnTheGrid) {
  const Ms period{16.0};
  struct Case {
    const char* name;
    double started, now, expected;  // ms after the last deadline (at 0)
  } cases[] = {
      {"on time", 0, 5, 16},
      {"just before the deadline", 0, 15.9, 16},
      {"exactly at the deadline", 0, 16, 32},
      {"late by a little", 0, 17, 32},
      {"late by more than a period", 0, 40, 48},
      {"a long stall", 0, 1000.5, 1008},
      {"woke a little late: the grid holds", 0.5, 6, 16},
      {"woke 4 ms late: the grid moves", 4, 10, 19},
      {"woke late and ran late", 4, 40, 51},
  };
  for (const Case& c : cases) {
    const TimePoint next = NextFrameDeadline(At(0), At(c.started), period, At(c.now));
    EXPECT_DOUBLE_EQ(next.time_since_epoch().count(), c.expected) << c.name;
  }
}

TEST(FramePacing, NoIntervalIsMuchShorterThanAPeriodWhateverTheDelays) {
  // Frames of 10 ms, one of 30 ms, with waits that oversleep by up to 5 ms.
  const Ms period{16.0};
  TimePoint deadline{}, start{};
  double shortest = 1e9, total = 0;
  const double oversleep[] = {0, 0.3, 5, 0, 2, 0.1, 4.5, 0, 0, 3};
  for (int frame = 0; frame < 40; ++frame) {
    const TimePoint end = start + Ms{frame == 5 ? 30.0 : 10.0};
    deadline = NextFrameDeadline(deadline, start, period, end);
    const TimePoint next = deadline + Ms{oversleep[frame % 10]};
    shortest = std::min(shortest, (next - start).count());
    total += (next - start).count();
    start = next;
  }
  // Up to 1 ms of oversleep is absorbed by the grid, which can shorten an interval to 15 ms.
  EXPECT_GE(shortest, 15.0);
  EXPECT_LT(total / 40, 19.0) << "the grid moves only by the oversleeps";
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
