// The fairness check (updraft --check-content) on small levels files that
// each show one way a layout can leave no way up, and on fair ones.
#include "content/fairness_proof.h"

#include <gtest/gtest.h>

#include <fstream>

#include "content/player_content.h"
#include "content_text.h"
#include "tests/support/temp_dir.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using test_content::Replace;

int CheckFile(const std::string& levels, std::string& out) {
  test_support::TempDir dir;
  std::string path = dir.File("levels.json");
  std::ofstream(path) << levels;
  return RunContentProof(path, out);
}

// One kind of one tile of rows like the shipped basic tiles, and `extra`
// spawn points; `rows` replaces the rows when given.
const char* const kBasicRows =
    R"({"x": 0, "y": -4, "xMin": -3.8, "xMax": 3.8, "yMin": 0, "yMax": 0.5, "platformType": "NormalPlatform"},
       {"x": 0, "y": -1.5, "xMin": -3.8, "xMax": 3.8, "yMin": 0, "yMax": 0.5, "platformType": "NormalPlatform"},
       {"x": 0, "y": 1, "xMin": -3.8, "xMax": 3.8, "yMin": 0, "yMax": 0.5, "platformType": "NormalPlatform"},
       {"x": 0, "y": 3.5, "xMin": -3.8, "xMax": 3.8, "yMin": 0, "yMax": 0.5, "platformType": "NormalPlatform"})";

// The one kind, BasicLevel, shows tile T.
const char* const kOneKind =
    R"([{"name": "BasicLevel", "tiles": ["T"], "minScorePointsCollected": 2, "isPowerUpNeeded": false,
        "nextLevel": ["BasicLevel"], "minDurationInMin": 0.25, "maxDurationInMin": 0.4}])";

std::string Levels(const std::string& extra, const std::string& rows = kBasicRows, int spikePool = 18,
                   const std::string& moreTiles = "", const std::string& kinds = kOneKind) {
  return R"({
  "startHeight": 32, "cameraHalfHeight": 8.9, "removerOffsetY": -4,
  "pools": [
    {"tag": "NormalPlatform", "template": "NormalPlatform", "size": 22},
    {"tag": "Spike", "template": "Spike", "size": )" +
         std::to_string(spikePool) + R"(},
    {"tag": "SpikeBar", "template": "SpikeBar", "size": 16},
    {"tag": "LargeGear", "template": "LargeGear", "size": 6},
    {"tag": "PatrolEnemy", "template": "PatrolEnemy", "size": 6},
    {"tag": "Shooter", "template": "Shooter", "size": 6}
  ],
  "tiles": [{"name": "T", "height": 10, "instances": 2, "spawnPoints": [)" +
         rows + (extra.empty() ? "" : ",\n") + extra + "]}" + moreTiles + R"(],
  "levels": )" + kinds + "\n}";
}

std::string At(float x, float y, const char* type, float xMin = 0, float xMax = 0) {
  return R"({"x": )" + std::to_string(x) + R"(, "y": )" + std::to_string(y) + R"(, "xMin": )" +
         std::to_string(xMin) + R"(, "xMax": )" + std::to_string(xMax) + R"(, "yMin": 0, "yMax": 0, "platformType": ")" +
         type + R"("})";
}

// A row of platforms across the field at `y`, drawn up to 0.5 higher.
std::string Row(float y) {
  return R"({"x": 0, "y": )" + std::to_string(y) +
         R"(, "xMin": -3.8, "xMax": 3.8, "yMin": 0, "yMax": 0.5, "platformType": "NormalPlatform"})";
}

// Row 1 of the basic rows held still at x 0, its top at 6.22 from the tile's bottom.
std::string RowsWithFixedMiddle() {
  return Replace(kBasicRows, R"({"x": 0, "y": 1, "xMin": -3.8, "xMax": 3.8, "yMin": 0, "yMax": 0.5,)",
                 R"({"x": 0, "y": 1, "xMin": 0, "xMax": 0, "yMin": 0, "yMax": 0,)");
}

// A bar above that row: its left edge at `x` - 1.5, and the character's centre
// may stand left of `x` - 1.5 - 0.42 (half its box and the contact skin); the
// row's landing window starts at -1.505 (half the platform, half the box, less the skin).
std::string BarBesideTheMiddleRow(float x) { return At(x, 1.6f, "SpikeBar"); }

// Rows four units apart: room for a hazard between them that no standing
// band touches. The middle one is held at x 0.75, under the gap of Wall(true).
const char* const kWideRows =
    R"({"x": 0, "y": -4, "xMin": -3.8, "xMax": 3.8, "yMin": 0, "yMax": 0, "platformType": "NormalPlatform"},
       {"x": 0.75, "y": 0, "xMin": 0, "xMax": 0, "yMin": 0, "yMax": 0, "platformType": "NormalPlatform"},
       {"x": 0, "y": 4, "xMin": -3.8, "xMax": 3.8, "yMin": 0, "yMax": 0, "platformType": "NormalPlatform"})";

// Bars across the field between the wide rows at 0 and 4, with a gap from
// x 0 to 1.5 (4 frame steps for the character's centre) when `gap`.
std::string Wall(bool gap) {
  std::string wall;
  for (float x : gap ? std::vector<float>{-4.5f, -1.5f, 3.0f, 6.0f} : std::vector<float>{-4.5f, -1.5f, 1.5f, 4.5f})
    wall += (wall.empty() ? "" : ",") + At(x, 2.2f, "SpikeBar");
  return wall;
}

// A second kind, shown after the first, whose tile U begins higher than T:
// within reach of T's top row (held at 4.5), out of reach of the start column.
std::string WithAKindThatBeginsHigh() {
  const std::string rowsT = std::string(kBasicRows) + ",\n" + At(0, 4.5f, "NormalPlatform", -3.8f, 3.8f);
  std::string rowsU;
  for (float y : {-1.8f, 0.7f, 3.2f}) rowsU += Row(y) + ",\n";
  rowsU += At(0, 4.5f, "NormalPlatform", -3.8f, 3.8f);
  const std::string kinds =
      R"([{"name": "BasicLevel", "tiles": ["T"], "minScorePointsCollected": 2, "isPowerUpNeeded": false,
          "nextLevel": ["BreakableLevel"], "minDurationInMin": 0.25, "maxDurationInMin": 0.4},
         {"name": "BreakableLevel", "tiles": ["U"], "minScorePointsCollected": 2, "isPowerUpNeeded": false,
          "nextLevel": ["BasicLevel"], "minDurationInMin": 0.25, "maxDurationInMin": 0.4}])";
  return Levels("", rowsT, 18, R"(, {"name": "U", "height": 10, "instances": 2, "spawnPoints": [)" + rowsU + "]}",
                kinds);
}

struct Case {
  const char* name;
  std::string levels;
  const char* expected;
};

class FairnessCheckRefuses : public testing::TestWithParam<Case> {};

TEST_P(FairnessCheckRefuses, WithItsReason) {
  std::string out;
  EXPECT_EQ(CheckFile(GetParam().levels, out), 2) << out;
  EXPECT_NE(out.find(GetParam().expected), std::string::npos) << out;
  EXPECT_NE(out.find("places not proven fair, checked in "), std::string::npos) << out;
}

std::vector<Case> UnfairLayouts() {
  return {
      // A hazard drawn from the same range as the row it sits on: some draw covers the platform.
      {"ARandomHazardOverTheRowItIsDrawnWith",
       Levels(R"({"x": 0, "y": 1.22, "xMin": -3.8, "xMax": 3.8, "yMin": 0, "yMax": 0.5, "platformType": "LargeGear"})"),
       "BasicLevel: T > T at 6.22: NormalPlatform drawn at x -3.80: no landing window of two frame steps (0.33) "
       "beside LargeGear"},
      // Two spikes side by side, each narrower than the platform, together over all of it.
      {"HazardsSideBySide", Levels(At(-0.9f, 1.3f, "Spike") + "," + At(0.9f, 1.3f, "Spike"), RowsWithFixedMiddle()),
       "T > T at 6.22: NormalPlatform drawn at x 0.00: no landing window of two frame steps (0.33) beside 2 x Spike"},
      // 0.125 of standing room beside a bar: less than one frame's sideways step (0.167).
      {"AWindowNarrowerThanAStep", Levels(BarBesideTheMiddleRow(0.415f + 0.125f), RowsWithFixedMiddle()),
       "T > T at 6.22: NormalPlatform drawn at x 0.00: no landing window of two frame steps (0.33) beside SpikeBar"},
      // Bars across the field between two rows, each narrower than half of it: the flight cannot pass.
      {"AWallMetInFlight", Levels(Wall(false), kWideRows),
       "BasicLevel: T > T at 5.22: no way up from NormalPlatform drawn at x 0.75: the flight meets 4 x SpikeBar"},
      // A patrol through the wall's gap: in some phase of its round it is in the gap as the character passes.
      {"APatrolThroughTheOnlyGap", Levels(Wall(true) + "," + At(0.75f, 2.2f, "PatrolEnemy"), kWideRows),
       "BasicLevel: T > T at 5.22: no way up from NormalPlatform drawn at x 0.75: the flight meets PatrolEnemy, 4 x "
       "SpikeBar"},
      // The wall's gap under a shooter: in some timing of its shots a bullet is in the gap as the character passes.
      // (The shooter of the tile above fires through it too.)
      {"BulletsThroughTheOnlyGap", Levels(Wall(true) + "," + At(0.75f, 4.9f, "Shooter"), kWideRows),
       "BasicLevel: T > T at 5.22: no way up from NormalPlatform drawn at x 0.75: the flight meets 2 x Shooter, 4 x "
       "SpikeBar"},
      // The next row more than a launch's rise above in some draw.
      {"AGapBeyondTheLaunch", Levels("", Row(-4) + "," + Row(-1.5f) + "," + Row(3.5f)),
       "T > T at 3.72: no way up from NormalPlatform drawn at x -3.80: the flight meets nothing in reach and no "
       "launching platform is in reach"},
      // After a continue the start column leads into the kind it was lost in.
      {"TheStartColumnBelowAKindAfterAContinue", WithAKindThatBeginsHigh(),
       "BreakableLevel: start column > U at 34.22: no way up from NormalPlatform drawn at x 2.00"},
      // Five spikes a tile while one pool holds four.
      {"APoolTooSmallForWhatIsInView",
       Levels(R"({"x": 0, "y": -2.75, "xMin": -4, "xMax": 4, "yMin": 0, "yMax": 0.5, "platformType": "Spike"})", kBasicRows,
              1),
       "pool Spike holds 1 but "},
  };
}

INSTANTIATE_TEST_SUITE_P(Layouts, FairnessCheckRefuses, testing::ValuesIn(UnfairLayouts()),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

class FairnessCheckAccepts : public testing::TestWithParam<Case> {};

TEST_P(FairnessCheckAccepts, WithItsFigures) {
  std::string out;
  EXPECT_EQ(CheckFile(GetParam().levels, out), 0) << out;
  EXPECT_NE(out.find(GetParam().expected), std::string::npos) << out;
  EXPECT_NE(out.find(" s\n"), std::string::npos) << out;
}

std::vector<Case> FairLayouts() {
  return {
      {"TheBasicRows", Levels(""), "content proven fair: 1 level kinds, 1 tiles, 1 tile pairs, "},
      // The frame step is movementSpeed / 60 = 1/6: the bar leaves 1/3 of the window.
      {"AWindowOfExactlyTwoSteps", Levels(BarBesideTheMiddleRow(0.415f + 1.0f / 3.0f + 1e-5f), RowsWithFixedMiddle()),
       "narrowest landing window 0.333 (2.0 frame steps)"},
      // The wall's gap, four frame steps wide, with nothing in it; and with a shooter off to the side.
      {"AGapInAWall", Levels(Wall(true), kWideRows), "content proven fair"},
      {"AGapInAWallAndAShooterBesideIt", Levels(Wall(true) + "," + At(-3.5f, 4.9f, "Shooter"), kWideRows),
       "content proven fair"},
      // The same shooter above the gap under a view so short that, whenever the
      // character is near the gap, the shooter is above the view's middle band.
      {"BulletsThroughTheOnlyGapFromAboveTheFiringBand",
       Replace(Levels(Wall(true) + "," + At(0.75f, 4.9f, "Shooter"), kWideRows),
               R"("cameraHalfHeight": 8.9, "removerOffsetY": -4)", R"("cameraHalfHeight": 0.5, "removerOffsetY": 0.5)"),
       "content proven fair"},
      {"AKindThatBeginsHighWithoutAContinue",
       Replace(WithAKindThatBeginsHigh(), R"("x": 0, "y": -1.800000,)", R"("x": 0, "y": -2.800000,)"),
       "content proven fair: 2 level kinds, 2 tiles, 4 tile pairs"},
  };
}

INSTANTIATE_TEST_SUITE_P(Layouts, FairnessCheckAccepts, testing::ValuesIn(FairLayouts()),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(FairnessCheck, AHairLessThanTwoStepsIsRefused) {
  std::string out;
  EXPECT_EQ(CheckFile(Levels(BarBesideTheMiddleRow(0.415f + 1.0f / 3.0f - 0.01f), RowsWithFixedMiddle()), out), 2) << out;
  EXPECT_NE(out.find("no landing window of two frame steps"), std::string::npos) << out;
}

TEST(FairnessCheck, TheStartColumnIsCheckedBeforeTheFirstTile) {
  PlayerContentData player = LoadPlayerContent();
  ASSERT_FALSE(player.startColumn.empty());
  const Vector2 first = player.startColumn.front().at;
  // Two spikes just over the first platform, one either side of its middle.
  player.spikes.push_back({first.x - 0.9f, first.y + 0.6f});
  player.spikes.push_back({first.x + 0.9f, first.y + 0.6f});
  FairnessProof report = ProveLevelFairness(ParseLevelContent(Levels(""), "levels.json"), player, LoadLevelObjects());
  ASSERT_FALSE(report.violations.empty());
  EXPECT_EQ(report.violations[0].tiles, "start column > T");
  EXPECT_NE(report.violations[0].reason.find("no landing window"), std::string::npos) << report.violations[0].reason;
}

TEST(FairnessCheck, AFileThatDoesNotParseIsRefused) {
  const std::vector<std::pair<std::string, std::string>> broken{
      {Replace(Levels(""), R"("nextLevel": ["BasicLevel"])", R"("nextLevel": ["NoSuchLevel"])"),
       "levels[0].nextLevel[0]: must be a level name"},
      {Replace(Levels(""), R"("y": 1, "xMin": -3.8, "xMax": 3.8, "yMin": 0, "yMax": 0.5, "platformType": "NormalPlatform")",
               R"("y": 1, "xMin": -3.8, "xMax": 3.8, "yMin": 0, "yMax": 0.5, "platformType": "Booster")"),
       "\"Booster\" names no pool in pools"},
  };
  for (const auto& [levels, reason] : broken) {
    std::string out;
    EXPECT_EQ(CheckFile(levels, out), 2) << out;
    EXPECT_NE(out.find(reason), std::string::npos) << out;
  }
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
