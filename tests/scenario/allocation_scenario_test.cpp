// The shipped game scene allocates nothing on the game thread once it plays:
// pooled objects handed out and back, landings, pick-ups and their flights,
// shots, and the death path up to the game-over page (without a new best:
// writing one to its file allocates). The heap is watched by replacing operator new
// in this test program; only the thread that runs the frames is counted
// (the simulated ad network's worker may allocate as an SDK would).
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "game/flow/daily_climb.h"
#include "game/flow/ghost_path.h"
#include "game/player/ghost_ctrl.h"
#include "game/ui/first_meeting_tips_ctrl.h"
#include "game/ui/main_menu_ctrl.h"
#include "tests/support/shipped_scene.h"

// Under the sanitizers routine frames live on the heap.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define UPDRAFT_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define UPDRAFT_TEST_SANITIZED 1
#endif
#endif

namespace {
namespace FILE_LOCAL {
thread_local bool countAllocations = false;
thread_local long allocationsCounted = 0;
}  // namespace FILE_LOCAL
}  // namespace

// The sanitizers bring their own allocator (every form of operator new):
// replacing some forms there would pair one allocator's new with the other's
// delete, so the count exists only without them.
#ifndef UPDRAFT_TEST_SANITIZED
// GCC cannot see that the replaced operator new is the malloc one.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
  if (FILE_LOCAL::countAllocations) ++FILE_LOCAL::allocationsCounted;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace updraft {
namespace {
namespace FILE_LOCAL {

using test_support::ShippedScene;

template <class Play>
long AllocationsIn(Play&& play) {
  ::FILE_LOCAL::allocationsCounted = 0;
  ::FILE_LOCAL::countAllocations = true;
  play();
  ::FILE_LOCAL::countAllocations = false;
  return ::FILE_LOCAL::allocationsCounted;
}

TEST(NoAllocationInPlay, PoolsLandingsPickUpsShotsAndTheDeathPathAllocateNothing) {
#ifdef UPDRAFT_TEST_SANITIZED
  GTEST_SKIP() << "the sanitizers keep routine frames on the heap";
#endif
  ShippedScene s;
  ASSERT_NE(s.player(), nullptr);
  s.Step(30);  // the drop onto the start column
  ASSERT_TRUE(s.player()->activeSelf());

  EXPECT_EQ(AllocationsIn([&] { s.Step(180); }), 0) << "bouncing on the start column";

  // Each power-up is picked up and flown to its end.
  for (const char* powerUp : {"Wings", "Immunity", "Boost"}) {
    s.ClearLevel();
    s.PlacePlayer({0, s.playerPosition().y + 5, 0});
    GameObject* taken = nullptr;
    int flew = -1;
    const long allocations = AllocationsIn([&] {
      taken = s.Spawn(powerUp, s.playerPosition());
      s.Step(3);
      flew = s.StepUntil([&] { return !s.character()->playerFlyObject.isFlyActivated; }, 60 * 30);
    });
    ASSERT_NE(taken, nullptr) << powerUp;
    EXPECT_GT(flew, 0) << powerUp << ": the flight did not end";
    EXPECT_EQ(allocations, 0) << powerUp;
    // Back in the middle of the view, it lands on a platform put under it,
    // clear of what the climb spawned during the flight.
    s.ClearLevel();
    const float y = s.cameraPosition().y;
    s.PlacePlayer({0, y, 0});
    int landed = -1;
    EXPECT_EQ(AllocationsIn([&] {
                s.Spawn("NormalPlatform", {0, y - 2, 0});
                landed = s.StepUntil([&] { return s.body()->velocity().y > 0; }, 120);
                s.Step(60);
              }),
              0)
        << "landing after " << powerUp;
    ASSERT_GT(landed, 0) << "no landing after " << powerUp;
  }

  // Every queue pool hands out its objects (most of them more than once), out
  // of the character's way (high above it; the shooters beside it, in view,
  // fire), and they go back. Twelve rounds leave alone the platform the
  // character bounces on, the last of its queue handed out.
  const std::vector<std::string> pools = {"NormalPlatform", "BreakablePlatform", "Spike",      "ClosingWalls",
                                          "LaserLeft",      "LaserRight",        "PatrolEnemy", "PatrolGear",
                                          "Shooter",        "SpikeBar",          "LargeGear"};
  long handedOut = 0;
  EXPECT_EQ(AllocationsIn([&] {
              for (int round = 0; round < 12; ++round)
                for (const std::string& tag : pools) {
                  const Vector3 at = s.playerPosition();
                  const Vector3 place = tag == "Shooter" ? Vector3{at.x + 5, at.y + 2, 0} : Vector3{at.x, at.y + 60, 0};
                  handedOut += s.Spawn(tag, place) != nullptr;
                }
              s.Step(12 * 60);  // shots fly out and come back, then are fired again
            }),
            0)
      << "handing out pooled objects, shots";
  EXPECT_EQ(handedOut, 12 * static_cast<long>(pools.size()));
  ASSERT_TRUE(s.player()->activeSelf()) << "the character met a hazard meant to stay out of its way";

  // The death path: a hazard touched, the fall, the game-over page. The best
  // score stands (a new best is written to its file, which allocates).
  ScoreManagerCtrl::instance->highScore = 1 << 30;
  int shown = -1;
  EXPECT_EQ(AllocationsIn([&] {
              s.Spawn("Spike", s.playerPosition());
              shown = s.StepUntil([&] { return s.gameOverShown(); }, 60 * 10);
            }),
            0)
      << "dying";
  EXPECT_GT(shown, 0) << "the game-over page never came";
}

TEST(NoAllocationInPlay, FirstMeetingTipsShowAndGoWithoutAllocating) {
#ifdef UPDRAFT_TEST_SANITIZED
  GTEST_SKIP() << "the sanitizers keep routine frames on the heap";
#endif
  ShippedScene s;
  auto* tips = s.world().FindObjectOfType<FirstMeetingTipsCtrl>();
  GameObject* ok = s.world().Find("Ok Button");
  ASSERT_NE(tips, nullptr);
  ASSERT_NE(ok, nullptr);
  s.Tap(*ok);  // the how-to-play card of a fresh install
  int shown = -1, gone = -1;
  EXPECT_EQ(AllocationsIn([&] {
              shown = s.StepUntil([&] { return tips->shown(); }, 30);
              gone = s.StepUntil([&] { return !tips->shown(); }, static_cast<int>(60 * (tips->showSeconds + 1)));
            }),
            0);
  EXPECT_GT(shown, 0);
  EXPECT_GT(gone, 0);
}

TEST(NoAllocationInPlay, ADailyRunWithItsGhostAllocatesNothing) {
#ifdef UPDRAFT_TEST_SANITIZED
  GTEST_SKIP() << "the sanitizers keep routine frames on the heap";
#endif
  ShippedScene s(4, "Menu");
  DailyClimb& daily = DailyClimb::Of(s.world());
  daily.pinnedDay = 20821;
  GhostPath ghost;
  ghost.key = DailyStore::DayKey(20821);
  for (int i = 0; i < 600; ++i) ghost.xy.insert(ghost.xy.end(), {0.01f * static_cast<float>(i), 0.02f * static_cast<float>(i)});
  ASSERT_TRUE(daily.store().StoreGhost(ghost.key, SerializeGhost(ghost)));
  s.world().FindObjectOfType<MainMenuCtrl>()->onClickPlayBtn();
  ASSERT_GT(s.StepUntil([&] { return s.world().activeSceneName() == "LevelVertical"; }, 600), 0);
  if (GameObject* ok = s.world().Find("Ok Button")) s.Tap(*ok);
  s.Step(30);
  ASSERT_NE(daily.ghost(), nullptr);
  EXPECT_EQ(AllocationsIn([&] { s.Step(240); }), 0) << "recording the run and moving its ghost";
  EXPECT_GT(daily.playFrame(), 200);
  EXPECT_TRUE(s.world().FindObjectOfType<GhostCtrl>()->isShowing());
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
