// The daily climb: the day's seed as a pure function of the date, the
// per-day records (never lowered, also with two writers; damaged ones kept
// aside; old ones pruned, but never by a clock set back), and the shipped
// menu's DAILY button laying out the day's climb whatever came before.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/flow/daily_climb.h"
#include "game/flow/daily_date.h"
#include "game/flow/daily_store.h"
#include "engine/ui/text.h"
#include "game/flow/score_text.h"
#include "game/ui/daily_panel_ctrl.h"
#include "game/ui/main_menu_ctrl.h"
#include "tests/support/shipped_scene.h"
#include "tests/support/temp_dir.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using test_support::ShippedScene;
using test_support::TempDir;

// The same table is checked against the browser build (tests/web/game.test.js).
struct DaySeed {
  const char* date;
  DayNumber day;
  std::uint32_t seed;
};
constexpr DaySeed kDaySeeds[] = {
    {"2000-01-01", 10957, 1643759466u}, {"2024-02-29", 19782, 3195716781u}, {"2026-12-31", 20818, 4051256094u},
    {"2027-01-01", 20819, 2053457494u}, {"2027-01-03", 20821, 434453006u},  {"2027-01-04", 20822, 2472928289u},
    {"2199-12-31", 84005, 359042871u},
};

TEST(DailyDate, TheSeedOfADayIsAFixedFunctionOfItsDate) {
  for (const DaySeed& row : kDaySeeds) {
    SCOPED_TRACE(row.date);
    ASSERT_EQ(ParseDailyDate(row.date), row.day);
    EXPECT_EQ(FormatDailyDate(row.day), row.date);
    EXPECT_EQ(DailySeed(row.day), row.seed);
    EXPECT_EQ(DayFromUnixSeconds(static_cast<std::int64_t>(row.day) * 86400 + 86399), row.day) << "the last second";
  }
  EXPECT_EQ(DayFromUnixSeconds(-1), -1) << "instants before 1970 round down";
}

TEST(DailyDate, OnlyRealDatesWithinTheDailyYearsParse) {
  for (const char* bad : {"", "2027-1-03", "2027-01-3", "2027/01/03", "2027-13-01", "2027-00-10", "2027-02-29",
                          "2100-02-29", "1999-12-31", "2200-01-01", "20270103", " 2027-01-03", "2027-01-03x",
                          "２027-01-03"})
    EXPECT_FALSE(ParseDailyDate(bad)) << bad;
  EXPECT_TRUE(ParseDailyDate("2028-02-29"));
  EXPECT_TRUE(ParseDailyDate("2000-02-29")) << "a year divisible by 400 is a leap year";
}

TEST(DailyStore, ABestIsNeverLowered) {
  TempDir dir;
  DailyStore store(dir.path());
  const std::string key = DailyStore::DayKey(20821);
  EXPECT_FALSE(store.Best(key));
  EXPECT_TRUE(store.StoreBestIfHigher(key, 40));
  std::string error;
  EXPECT_FALSE(store.StoreBestIfHigher(key, 12, &error));
  EXPECT_TRUE(error.empty()) << "a lower score is no failure";
  EXPECT_FALSE(store.StoreBestIfHigher(key, 40));
  EXPECT_EQ(store.Best(key), 40);
  EXPECT_TRUE(store.StoreBestIfHigher(key, 41));
  EXPECT_EQ(store.Best(key), 41);
  EXPECT_EQ(store.Best(DailyStore::DayKey(20820)), std::nullopt) << "one record per day";
}

TEST(DailyStore, TwoWritersAtOnceKeepTheHigherScore) {
  TempDir dir;
  const std::string key = DailyStore::DayKey(20821);
  constexpr int kWrites = 200;
  // One writer climbs through even scores, the other through odd ones; each
  // checks after every write that the record never fell below its own score.
  auto writer = [&](int first) {
    DailyStore store(dir.path());
    for (int n = first; n < first + 2 * kWrites; n += 2) {
      std::string error;
      store.StoreBestIfHigher(key, n, &error);
      if (!error.empty()) {
        std::fprintf(stderr, "write %d: %s\n", n, error.c_str());
        return 1;
      }
      const std::optional<int> stored = store.Best(key);
      if (!stored || *stored < n) {
        std::fprintf(stderr, "after writing %d the record holds %d\n", n, stored.value_or(-1));
        return 2;
      }
    }
    return 0;
  };
  std::fflush(nullptr);
  pid_t a = ::fork();
  if (a == 0) ::_exit(writer(0));
  pid_t b = ::fork();
  if (b == 0) ::_exit(writer(1));
  int statusA = 0, statusB = 0;
  ::waitpid(a, &statusA, 0);
  ::waitpid(b, &statusB, 0);
  EXPECT_TRUE(WIFEXITED(statusA) && WEXITSTATUS(statusA) == 0);
  EXPECT_TRUE(WIFEXITED(statusB) && WEXITSTATUS(statusB) == 0);
  EXPECT_EQ(DailyStore(dir.path()).Best(key), 2 * kWrites - 1) << "the highest score written by either";
}

TEST(DailyStore, ADamagedRecordIsKeptAsideAndLogged) {
  const std::string key = DailyStore::DayKey(20821);
  for (const std::string& text :
       {std::string(""), std::string("updraft daily record 1\n2027-01-03\n"),
        std::string("updraft daily record 1\n2027-01-04\n12\n"), std::string("updraft daily record 1\n2027-01-03\n-5\n"),
        std::string("updraft daily record 1\n2027-01-03\n99999999999\n"), std::string(4096, 'x')}) {
    SCOPED_TRACE(text.substr(0, 60));
    TempDir dir;
    DailyStore store(dir.path());
    std::filesystem::create_directories(store.directory());
    std::ofstream(store.PathOf(key, ".best"), std::ios::binary) << text;
    ScopedLogCapture log;
    EXPECT_EQ(store.Best(key), std::nullopt);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find("damaged"), std::string::npos);
    std::ifstream kept(store.PathOf(key, ".best.damaged"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), text) << "kept byte for byte";
    EXPECT_TRUE(store.StoreBestIfHigher(key, 3)) << "the day plays on with a fresh record";
    EXPECT_EQ(store.Best(key), 3);
  }
}

TEST(DailyStore, HistoryStreakAndPruning) {
  TempDir dir;
  DailyStore store(dir.path());
  const DayNumber today = 20821;
  for (DayNumber day : {today - 40, today - 30, today - 29, today - 3, today - 2, today - 1})
    store.StoreBestIfHigher(DailyStore::DayKey(day), static_cast<int>(today - day));
  ASSERT_TRUE(store.StoreGhost(DailyStore::DayKey(today - 40), Bytes{1, 2, 3}));

  std::vector<DailyEntry> history = store.History(today);
  ASSERT_EQ(history.size(), 4u) << "the last 30 days only";
  EXPECT_EQ(history[0].day, today - 1);
  EXPECT_EQ(history[0].best, 1);
  EXPECT_EQ(history.back().day, today - 29);
  EXPECT_EQ(DailyStore::Streak(history, today), 3) << "today not played yet: the streak up to yesterday holds";
  EXPECT_EQ(DailyStore::Streak(history, today + 1), 0) << "a day missed breaks it";
  store.StoreBestIfHigher(DailyStore::DayKey(today), 5);
  EXPECT_EQ(DailyStore::Streak(store.History(today), today), 4);

  // A clock set back before the newest record removes nothing.
  EXPECT_EQ(store.Prune(today - 10), 0);
  EXPECT_TRUE(store.Best(DailyStore::DayKey(today - 40)));
  // A clock far off is no daily day: nothing either.
  EXPECT_EQ(store.Prune(kLastDailyDay + 1), 0);

  EXPECT_GT(store.Prune(today), 0);
  EXPECT_FALSE(store.Best(DailyStore::DayKey(today - 40)));
  EXPECT_FALSE(store.Best(DailyStore::DayKey(today - 30)));
  EXPECT_FALSE(store.LoadGhost(DailyStore::DayKey(today - 40))) << "the ghost goes with its day";
  EXPECT_EQ(store.Best(DailyStore::DayKey(today - 29)), 29);
  EXPECT_EQ(store.History(today).size(), 5u);
}

/// A digest of where the level's objects are and of the next draws of both
/// generators, a moment into a run.
std::string LayoutOf(World& world) {
  std::string out;
  for (int i = 0; i < 4; ++i)
    out += std::to_string(world.random().Range(0, 1 << 30)) + " " +
           std::to_string(world.effectsRandom().Range(0, 1 << 30)) + "\n";
  for (const auto& object : world.objects()) {
    if (!object->activeInHierarchy() || object->sceneId() != world.activeSceneId()) continue;
    const Vector3 p = object->transform().position();
    out += object->name() + " " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
  }
  return out;
}

/// Presses DAILY (or PLAY) on the shipped menu of a world seeded with `seed`,
/// after `menuFrames` frames, and returns the layout of the run it starts.
std::string RunFromMenu(std::uint32_t seed, int menuFrames, bool daily) {
  ShippedScene scene(seed, "Menu");
  DailyClimb::Of(scene.world()).clock = [] { return std::int64_t{20821} * 86400 + 3600; };
  scene.Step(menuFrames);
  auto* menu = scene.world().FindObjectOfType<MainMenuCtrl>();
  if (!menu) return "no menu";
  if (daily) menu->onClickDailyBtn();
  else menu->onClickPlayBtn();
  if (scene.StepUntil([&] { return scene.world().activeSceneName() == "LevelVertical"; }, 600) < 0) return "no run";
  EXPECT_EQ(DailyClimb::Of(scene.world()).runDay(), daily ? std::optional<DayNumber>(20821) : std::nullopt);
  scene.Step(30);
  return LayoutOf(scene.world());
}

TEST(DailyClimbScenario, TheDailyButtonLaysOutTheDaysClimbWhateverCameBefore) {
  const std::string a = RunFromMenu(1, 5, true);
  const std::string b = RunFromMenu(2, 47, true);
  EXPECT_GT(a.size(), 100u);
  EXPECT_EQ(a, b) << "another seed and another wait on the menu: the same climb";
  EXPECT_NE(RunFromMenu(1, 5, false), RunFromMenu(2, 47, false)) << "play lays out the session's own climb";
}

TEST(DailyClimbScenario, TheDailyButtonOpensTheHistoryAndItsClimbStartsTheDay) {
  ShippedScene scene(3, "Menu");
  const DayNumber today = 20821;
  DailyClimb& daily = DailyClimb::Of(scene.world());
  daily.clock = [today] { return std::int64_t{today} * 86400 + 60; };
  for (DayNumber day : {today - 1, today - 2, today - 4})
    daily.store().StoreBestIfHigher(DailyStore::DayKey(day), 10 + static_cast<int>(today - day));
  scene.Step(30);
  auto* panel = scene.world().FindObjectOfType<DailyPanelCtrl>();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->isOpen());
  GameObject* button = scene.world().Find("Daily Button");
  ASSERT_NE(button, nullptr);
  scene.Tap(*button);
  scene.Step(2);
  ASSERT_TRUE(panel->isOpen()) << "DAILY opens the history";
  EXPECT_EQ(panel->shownBest(), "NOT YET");
  EXPECT_EQ(panel->shownStreak(), "STREAK: 2 DAYS") << "yesterday and the day before; the day before that was missed";
  EXPECT_EQ(panel->rowScoreTxtObjs.size(), panel->rowDateTxtObjs.size());
  std::vector<std::string> rows;
  for (const Ref<GameObject>& row : panel->rowScoreTxtObjs) rows.push_back(row.Get()->GetComponent<Text>()->text);
  EXPECT_EQ(rows, (std::vector<std::string>{ScoreText(11), ScoreText(12), "-", ScoreText(14)}));

  GameObject* climb = scene.world().Find("Daily Climb Button");
  ASSERT_NE(climb, nullptr);
  scene.Tap(*climb);
  ASSERT_GT(scene.StepUntil([&] { return scene.world().activeSceneName() == "LevelVertical"; }, 600), 0);
  EXPECT_EQ(daily.runDay(), today);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
