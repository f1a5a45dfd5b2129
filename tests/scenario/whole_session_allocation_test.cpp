// A whole session of the shipped game, with the trace observers on, makes no
// heap allocation on any thread in any frame but a scene's load and first
// frame (tools/allocations/whole_session.h plays it; the count covers the
// whole malloc family, tools/allocations/counting_heap.h).
#include <gtest/gtest.h>

#include "tools/allocations/counting_heap.h"
#include "tools/allocations/whole_session.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

// Seeds lay the climbs out differently: which frame is the busiest (the most
// text, bodies, contacts at once) differs, and with it what finds no room.
class WholeSession : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(WholeSession, NoFrameAllocatesAfterAScenesFirst) {
  if (!CountingHeap::available()) GTEST_SKIP() << "the sanitizer owns the allocator: allocations are not counted";
  const WholeSessionReport report = PlayWholeSession({.seed = GetParam()});
  ASSERT_TRUE(report.played) << report.error << "\n" << report.Describe();
  // The session is what it says: three runs, a continue, bests saved.
  EXPECT_GE(report.runsPlayed, 3);
  EXPECT_TRUE(report.continued);
  EXPECT_GT(report.bestSaved, 0);
  EXPECT_GT(report.playFrames, 3000);
  // The count sees the loads, which build whole scenes.
  EXPECT_GT(report.loadAllocations, 1000);
  EXPECT_EQ(report.playAllocations, 0) << report.Describe();
}

INSTANTIATE_TEST_SUITE_P(Seeds, WholeSession, ::testing::Values(7u, 1u, 42u));

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
