// The run tracker behind --summary and --verbose: runs, continues, deaths
// and what a tool attached to them, from the run events.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/run_story.h"
#include "app/run_summary.h"
#include "app/trace_writer.h"
#include "content/game_content.h"
#include "engine/ads/simulated_ad_network.h"
#include "engine/core/world.h"
#include "engine/input/input_script.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/ui/game_over_menu_ctrl.h"
#include "tests/support/seeded_world.h"
#include "tests/support/temp_dir.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

// A world, its event log and a tracker, driven by scripted events in place of a loaded game. The
// world is declared first because the log's initialiser installs itself into it.
struct Session {
  World world;
  RunEventLog& log = RunEventLog::Install(world);
  RunTracker tracker;

  // Plays one 1/60 s frame with the given events. They are recorded after the world has stepped,
  // so the tracker sees them with the clock of that same frame, and the log is emptied last so
  // that the next call hands over just its own events.
  void Frame(std::initializer_list<std::pair<RunEventKind, const char*>> events) {
    world.Frame(1 / 60.f);
    for (const auto& [kind, detail] : events) log.Record(kind, detail);
    tracker.OnFrame(world, log.events());
    log.Clear();
  }
};

TEST(RunTracker, AContinueGoesOnWithTheRunAndPlayAgainStartsANewOne) {
  Session s;
  s.log.Annotate(RunEventKind::Death, [](RunEvent& e) { e.AddField("sawSurvivingMove", false); });
  s.Frame({{RunEventKind::Scene, "Menu"}});
  s.Frame({{RunEventKind::Scene, "LevelVertical"}});
  for (int i = 0; i < 59; ++i) s.Frame({});
  s.Frame({{RunEventKind::Death, "fall"}});
  s.Frame({{RunEventKind::Ad, "shown"}});
  s.Frame({{RunEventKind::Ad, "rewarded"}, {RunEventKind::Ad, "closed"}});
  s.Frame({{RunEventKind::Scene, "LevelVertical"}});
  EXPECT_EQ(s.tracker.runs()[0].endCause, "") << "a continued run has not ended";
  s.Frame({{RunEventKind::Death, "enemy"}, {RunEventKind::Death, "fall"}});
  s.Frame({{RunEventKind::Scene, "LevelVertical"}});
  s.Frame({});

  const auto& runs = s.tracker.runs();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_TRUE(runs[0].continued);
  EXPECT_EQ(runs[0].endCause, "enemy") << "the last death ends the run; a second one in the same moment does not count";
  ASSERT_EQ(runs[0].deaths.size(), 2u);
  EXPECT_NEAR(runs[0].seconds, 61 / 60.0, 1e-4);
  EXPECT_FALSE(runs[1].continued);
  EXPECT_EQ(runs[1].endCause, "");

  const auto summary = nlohmann::json::parse(FormatSummary({120, 7, 3, 1.5, ""}, runs));
  EXPECT_FALSE(summary.contains("daily")) << "a session of normal play names no day";
  EXPECT_EQ(nlohmann::json::parse(FormatSummary({120, 7, 3, 1.5, "2027-01-03"}, runs))["daily"], "2027-01-03");
  EXPECT_EQ(summary["frames"], 120);
  EXPECT_EQ(summary["seed"], 7);
  EXPECT_EQ(summary["best"], 3);
  EXPECT_EQ(summary["runs"][0]["endCause"], "enemy");
  EXPECT_EQ(summary["runs"][0]["deaths"][0]["cause"], "fall");
  EXPECT_EQ(summary["runs"][0]["deaths"][0]["sawSurvivingMove"], false);
  EXPECT_TRUE(summary["runs"][1]["endCause"].is_null());
  EXPECT_TRUE(summary["runs"][0]["levelKinds"].is_array());
}

// The menu between the reward and the level uses the reward up. If it were kept, the second
// LevelVertical would join the first run and there would be one run, marked as continued.
TEST(RunTracker, ARewardThenTheMenuIsNoContinue) {
  Session s;
  s.Frame({{RunEventKind::Scene, "LevelVertical"}});
  s.Frame({{RunEventKind::Death, "fall"}});
  s.Frame({{RunEventKind::Ad, "rewarded"}});
  s.Frame({{RunEventKind::Scene, "Menu"}});
  s.Frame({{RunEventKind::Scene, "LevelVertical"}});
  ASSERT_EQ(s.tracker.runs().size(), 2u);
  EXPECT_FALSE(s.tracker.runs()[0].continued);
}

TEST(RunStory, TellsEachEndAndTabulatesTheRuns) {
  RunRecord run;
  run.score = 41;
  run.endCause = "enemy";
  run.continued = true;
  run.levelKinds = {"BasicLevel", "TrapLevel"};
  run.seconds = 52.34;
  EXPECT_EQ(RunStory::RunLine(3, run),
            "run 3: 41 points, hit an enemy in TrapLevel after a continue (BasicLevel > TrapLevel), 52.3 s");
  RunRecord shortRun;
  shortRun.score = 1;
  shortRun.endCause = "fall";
  shortRun.levelKinds = {"BasicLevel"};
  shortRun.seconds = 5.36;
  EXPECT_EQ(RunStory::RunLine(1, shortRun), "run 1: 1 point, fell in BasicLevel, 5.4 s");
  RunRecord going;
  going.score = 104;
  going.levelKinds = {"BasicLevel"};
  going.seconds = 55;
  EXPECT_EQ(RunStory::RunLine(2, going), "run 2: 104 points so far, still going at the end in BasicLevel, 55.0 s");
  const std::string table = RunStory::Table({run, going}, 41, 2.0, 99);
  EXPECT_NE(table.find("   1     41  enemy      yes           52.3      2  TrapLevel\n"), std::string::npos) << table;
  EXPECT_NE(table.find("(playing)"), std::string::npos);
  EXPECT_NE(table.find("2 runs, best score 41; run 2 still going at the end, 104 points so far"), std::string::npos)
      << table;
  EXPECT_NE(table.find("--seed 99 plays it again"), std::string::npos);
}

TEST(TraceEvent, AnEventCarriesItsDetailAndTheFieldsAToolAdded) {
  World world;
  RunEventLog& log = RunEventLog::Install(world);
  log.Annotate(RunEventKind::Death, [](RunEvent& e) { e.AddField("sawSurvivingMove", true); });
  log.Record(RunEventKind::Death, "enemy");
  log.Record(RunEventKind::Land);
  std::string a, b;
  // The detail is written under a name that depends on the kind, "cause" for a death and "key" for
  // a landing, with added fields after it. A landing recorded without a detail keeps its key as
  // null, so the field is there in both cases.
  TraceWriter::FormatEvent(log.events()[0], a);
  TraceWriter::FormatEvent(log.events()[1], b);
  EXPECT_EQ(a, "{\"type\":\"death\",\"cause\":\"enemy\",\"sawSurvivingMove\":true}");
  EXPECT_EQ(b, "{\"type\":\"land\",\"key\":null}");
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft

namespace updraft {
namespace {
namespace FILE_LOCAL {

// The shipped game, headless: a character steered off the platforms falls,
// the continue is bought with the ad, and the same run falls again.
TEST(RunTracker, FollowsAContinuedRunOfTheShippedGame) {
  test_support::TempDir dir;
  World world(test_support::SeededSettings(5, dir.str()));
  SimulatedAdNetwork::Install(world, {.worldClock = true});
  RunEventLog& log = RunEventLog::Install(world);
  RegisterGameScenes(world);
  // Steered left during the drop and let go, the character misses every
  // platform below the spawn, whatever the launch and side speed are tuned to.
  const auto steerOffTheDrop = [&world] {
    const int now = world.time().frameCount();
    std::string error;
    InputScriptPlayer::Play(world, *InputScript::Parse(std::to_string(now + 1) + " down 0 20 600\n" +
                                                           std::to_string(now + 21) + " up 0\n",
                                                       &error));
  };
  steerOffTheDrop();
  world.LoadSceneNow("LevelVertical");
  RunTracker tracker;
  std::vector<std::string> seen;
  auto step = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      world.Frame(1 / 60.f);
      for (const RunEvent& e : log.events())
        if (e.kind == RunEventKind::Death || e.kind == RunEventKind::Ad || e.kind == RunEventKind::Scene)
          seen.push_back(std::string(ToString(e.kind)) + " " + std::string(e.detail()));
      tracker.OnFrame(world, log.events());
      log.Clear();
    }
  };
  auto deaths = [&] { return tracker.runs().empty() ? 0u : tracker.runs()[0].deaths.size(); };
  for (int i = 0; i < 60 * 60 && deaths() == 0; ++i) step(1);
  ASSERT_EQ(deaths(), 1u) << "steered off the drop, the character misses the platforms and falls";
  step(120);
  auto* page = world.FindObjectOfType<GameOverMenuCtrl>();
  ASSERT_NE(page, nullptr);
  page->ShowRewardAdd();
  const auto reloads = [&] { return std::count(seen.begin(), seen.end(), "scene LevelVertical"); };
  for (int i = 0; i < 60 * 60 && reloads() < 2; ++i) step(1);
  ASSERT_EQ(reloads(), 2) << "the reward reloads the run";
  // The continue counts down before the drop begins.
  const auto dropping = [&world] {
    GameObject* player = world.FindWithTag("Player");
    Rigidbody2D* body = player ? player->GetComponent<Rigidbody2D>() : nullptr;
    return body && body->velocity().y < 0 && world.time().timeScale() > 0;
  };
  for (int i = 0; i < 60 * 60 && !dropping(); ++i) step(1);
  ASSERT_TRUE(dropping());
  steerOffTheDrop();
  for (int i = 0; i < 60 * 60 && deaths() < 2; ++i) step(1);

  ASSERT_EQ(tracker.runs().size(), 1u) << "a continue goes on with the same run";
  const RunRecord& run = tracker.runs()[0];
  EXPECT_TRUE(run.continued);
  EXPECT_EQ(run.deaths.size(), 2u);
  EXPECT_EQ(run.endCause, "fall");
  EXPECT_EQ(run.levelKinds.front(), "BasicLevel");
  EXPECT_GT(run.seconds, 1.0);
  // The reward reloads the run at once, before the video's close is told.
  const std::vector<std::string> want = {"scene LevelVertical", "death fall",          "ad shown",
                                         "ad rewarded",         "scene LevelVertical", "ad closed",
                                         "death fall"};
  EXPECT_EQ(seen, want);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
