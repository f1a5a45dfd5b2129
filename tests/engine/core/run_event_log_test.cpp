// The run event log: what game code reports, as tools read it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/run_event_log.h"
#include "engine/core/world.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

TEST(RunEventLog, AWorldHasNoneUntilAToolInstallsOne) {
  World world;
  EXPECT_EQ(RunEventLog::Find(world), nullptr);
  RunEventLog& log = RunEventLog::Install(world);
  EXPECT_EQ(RunEventLog::Find(world), &log);
  // Installing a second time hands back the log that is already there, so several tools can ask
  // for it without replacing each other's.
  EXPECT_EQ(&RunEventLog::Install(world), &log);
}

TEST(RunEventLog, KeepsEventsInOrderWithTheirFrameUntilCleared) {
  World world;
  RunEventLog& log = RunEventLog::Install(world);
  world.RunFrames(2);
  log.Record(RunEventKind::Land, "NormalPlatform");
  log.Record(RunEventKind::FlightEnd);
  ASSERT_EQ(log.events().size(), 2u);
  EXPECT_EQ(log.events()[0].kind, RunEventKind::Land);
  EXPECT_EQ(log.events()[0].detail(), "NormalPlatform");
  // The caller passes no frame number: the log takes it from the world, which has run two frames
  // here.
  EXPECT_EQ(log.events()[0].frame, 2);
  EXPECT_EQ(log.events()[1].detail(), "");
  log.Clear();
  EXPECT_TRUE(log.events().empty());
}

TEST(RunEventLog, ASceneLoadIsAnEventOfTheFrameThatLoadsIt) {
  World world;
  world.RegisterScene("A", [](World& w) { w.CreateGameObject("thing"); });
  RunEventLog& log = RunEventLog::Install(world);
  world.RunFrames(3);
  world.LoadScene("A");
  world.Frame(1 / 60.f);
  ASSERT_EQ(log.events().size(), 1u);
  EXPECT_EQ(log.events()[0].kind, RunEventKind::Scene);
  EXPECT_EQ(log.events()[0].detail(), "A");
  // Three frames have run when the load is requested, and it takes effect in the next one, so the
  // event carries 4 and not the 3 of the request.
  EXPECT_EQ(log.events()[0].frame, 4);
}

TEST(RunEventLog, ALongDetailIsCutNotOverrun) {
  World world;
  RunEventLog& log = RunEventLog::Install(world);
  const std::string longName(200, 'x');
  log.Record(RunEventKind::Sound, longName);
  // Only the first kMaxDetail characters are kept, and the event is still recorded.
  EXPECT_EQ(log.events()[0].detail(), longName.substr(0, RunEvent::kMaxDetail));
}

TEST(RunEventLog, AnnotatorsAddFieldsToTheirKindAsItIsRecorded) {
  World world;
  RunEventLog& log = RunEventLog::Install(world);
  int calls = 0;
  // Runs inside Record, and only for events of kind Death, so the Land event leaves calls alone
  // and has no fields. It captures calls by reference, so the counter must outlive the recording.
  log.Annotate(RunEventKind::Death, [&](RunEvent& e) {
    ++calls;
    e.AddField("sawSurvivingMove", false);
    e.AddField("plans", 3);
    // Rounds to zero at four decimals and must then lose its minus sign.
    e.AddField("margin", -0.00001);
    e.AddField("why", "gap \"too\" wide");
  });
  log.Annotate(RunEventKind::Death, [](RunEvent& e) { e.AddField("second", true); });
  log.Record(RunEventKind::Land, "NormalPlatform");
  log.Record(RunEventKind::Death, "fall");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(log.events()[0].fields(), "");
  // Fields are joined by commas in the order they were added, the first annotator's before the
  // second's, with no braces around them.
  EXPECT_EQ(log.events()[1].fields(),
            "\"sawSurvivingMove\":false,\"plans\":3,\"margin\":0.0000,\"why\":\"gap \\\"too\\\" wide\",\"second\":true");
}

TEST(RunEventLog, NumbersHaveOneTextPerValue) {
  struct Case {
    double value;
    const char* text;
  };
  // Values have four decimals, and what rounds to zero is written without a sign. JSON has no form
  // for NaN or infinity, so these become null.
  const Case cases[] = {
      {0.0, "0.0000"},         {-0.0, "0.0000"},      {-0.00004, "0.0000"},
      {1.5, "1.5000"},         {-2.25, "-2.2500"},    {1.0 / 3.0, "0.3333"},
      {std::nan(""), "null"},  {std::numeric_limits<double>::infinity(), "null"},
  };
  for (const Case& c : cases) {
    std::string out;
    AppendJsonNumber(out, c.value);
    EXPECT_EQ(out, c.text) << c.value;
  }
  std::string text;
  AppendJsonString(text, std::string_view("a\n\x01\\", 4));
  EXPECT_EQ(text, "\"a\\n\\u0001\\\\\"");
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
