// The fairness proof on small levels files that each show one way a layout
// can leave no way up, and on a fair one.
#include "content/fairness_proof.h"

#include <gtest/gtest.h>

#include <fstream>

#include "content/player_content.h"
#include "content_text.h"
#include "tests/support/temp_dir.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

int ProveFile(const std::string& levels, std::string& out) {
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

std::string Levels(const std::string& extra, const std::string& rows = kBasicRows, int spikePool = 18) {
  return R"({
  "startHeight": 32, "cameraHalfHeight": 8.9, "removerOffsetY": -4,
  "pools": [
    {"tag": "NormalPlatform", "template": "NormalPlatform", "size": 22},
    {"tag": "Spike", "template": "Spike", "size": )" +
         std::to_string(spikePool) + R"(},
    {"tag": "SpikeBar", "template": "SpikeBar", "size": 10},
    {"tag": "LargeGear", "template": "LargeGear", "size": 6},
    {"tag": "PatrolEnemy", "template": "PatrolEnemy", "size": 6}
  ],
  "tiles": [{"name": "T", "height": 10, "instances": 2, "spawnPoints": [)" +
         rows + (extra.empty() ? "" : ",\n") + extra + R"(]}],
  "levels": [{"name": "BasicLevel", "tiles": ["T"], "minScorePointsCollected": 2, "isPowerUpNeeded": false,
              "nextLevel": ["BasicLevel"], "minDurationInMin": 0.25, "maxDurationInMin": 0.4}]
})";
}

// Row 1 of the basic rows held still at x 0, its top at 6.22 from the tile's bottom.
std::string RowsWithFixedMiddle() {
  return test_content::Replace(kBasicRows, R"({"x": 0, "y": 1, "xMin": -3.8, "xMax": 3.8, "yMin": 0, "yMax": 0.5,)",
                 R"({"x": 0, "y": 1, "xMin": 0, "xMax": 0, "yMin": 0, "yMax": 0,)");
}

// A bar above that row: its left edge at `x` - 1.5, and the character's centre
// may stand left of `x` - 1.5 - 0.42 (half its box and the contact skin); the
// row's landing window starts at -1.505 (half the platform, half the box, less the skin).
std::string BarBesideTheMiddleRow(float x) {
  return R"({"x": )" + std::to_string(x) +
         R"(, "y": 1.6, "xMin": 0, "xMax": 0, "yMin": 0, "yMax": 0, "platformType": "SpikeBar"})";
}

TEST(FairnessProof, TheBasicFixtureIsFair) {
  std::string out;
  EXPECT_EQ(ProveFile(Levels(""), out), 0) << out;
}

struct Unfair {
  const char* name;
  std::string levels;
  const char* expected;
};

class FairnessProofRefuses : public testing::TestWithParam<Unfair> {};

TEST_P(FairnessProofRefuses, WithItsReason) {
  std::string out;
  EXPECT_EQ(ProveFile(GetParam().levels, out), 2) << out;
  EXPECT_NE(out.find(GetParam().expected), std::string::npos) << out;
}

std::vector<Unfair> UnfairLayouts() {
  // Rows four units apart: room for a hazard between them that no standing band touches.
  const std::string wideRows =
      R"({"x": 0, "y": -4, "xMin": -3.8, "xMax": 3.8, "yMin": 0, "yMax": 0, "platformType": "NormalPlatform"},
         {"x": 0, "y": 0, "xMin": -3.8, "xMax": 3.8, "yMin": 0, "yMax": 0, "platformType": "NormalPlatform"},
         {"x": 0, "y": 4, "xMin": -3.8, "xMax": 3.8, "yMin": 0, "yMax": 0, "platformType": "NormalPlatform"})";
  std::string wall;
  for (float x : {-4.5f, -1.5f, 1.5f, 4.5f})
    wall += std::string(wall.empty() ? "" : ",") + R"({"x": )" + std::to_string(x) +
            R"(, "y": 2.2, "xMin": 0, "xMax": 0, "yMin": 0, "yMax": 0, "platformType": "SpikeBar"})";
  return {
      // A hazard drawn from the same range as the row it sits on: some draw covers the platform.
      {"ARandomHazardOverTheRowItIsDrawnWith",
       Levels(R"({"x": 0, "y": 1.22, "xMin": -3.8, "xMax": 3.8, "yMin": 0, "yMax": 0.5, "platformType": "LargeGear"})"),
       "BasicLevel: T > T at 6.22: NormalPlatform drawn at x -3.80: no landing window of two frame steps (0.33) "
       "beside LargeGear"},
      // Two spikes side by side, each narrower than the platform, together over all of it.
      {"HazardsSideBySide",
       Levels(R"({"x": -0.9, "y": 1.3, "xMin": 0, "xMax": 0, "yMin": 0, "yMax": 0, "platformType": "Spike"},
                 {"x": 0.9, "y": 1.3, "xMin": 0, "xMax": 0, "yMin": 0, "yMax": 0, "platformType": "Spike"})",
              RowsWithFixedMiddle()),
       "T > T at 6.22: NormalPlatform drawn at x 0.00: no landing window of two frame steps (0.33) beside 2 x Spike"},
      // 0.125 of standing room beside a bar: less than one frame's sideways step (0.167).
      {"AWindowNarrowerThanAStep", Levels(BarBesideTheMiddleRow(0.415f + 0.125f), RowsWithFixedMiddle()),
       "T > T at 6.22: NormalPlatform drawn at x 0.00: no landing window of two frame steps (0.33) beside SpikeBar"},
      // A patrol sweeping along just above a row.
      {"APatrolOverARow",
       Levels(R"({"x": 0, "y": 1.9, "xMin": 0, "xMax": 0, "yMin": 0, "yMax": 0, "platformType": "PatrolEnemy"})"),
       "beside PatrolEnemy"},
      // Bars across the field between two rows, each narrower than half of it: the flight cannot pass.
      {"AWallMetInFlight", Levels(wall, wideRows),
       "BasicLevel: T > T at 5.22: no way up from NormalPlatform drawn at x -3.80: the flight meets 4 x SpikeBar"},
      // Five spikes a tile while one pool holds four.
      {"APoolTooSmallForWhatIsInView",
       Levels(R"({"x": 0, "y": -2.75, "xMin": -4, "xMax": 4, "yMin": 0, "yMax": 0.5, "platformType": "Spike"})", kBasicRows,
              1),
       "pool Spike holds 1 but "},
  };
}

INSTANTIATE_TEST_SUITE_P(Layouts, FairnessProofRefuses, testing::ValuesIn(UnfairLayouts()),
                         [](const testing::TestParamInfo<Unfair>& info) { return std::string(info.param.name); });

TEST(FairnessProof, AcceptsAWindowOfExactlyTwoSteps) {
  // The frame step is movementSpeed / 60 = 1/6: the bar leaves 1/3 of the window.
  std::string out;
  EXPECT_EQ(ProveFile(Levels(BarBesideTheMiddleRow(0.415f + 1.0f / 3.0f + 1e-5f), RowsWithFixedMiddle()), out), 0) << out;
  EXPECT_NE(out.find("narrowest landing window 0.333 (2.0 frame steps)"), std::string::npos) << out;
  // A hair less is refused.
  EXPECT_EQ(ProveFile(Levels(BarBesideTheMiddleRow(0.415f + 1.0f / 3.0f - 0.01f), RowsWithFixedMiddle()), out), 2) << out;
}

TEST(FairnessProof, TheStartColumnIsCheckedBeforeTheFirstTile) {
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

TEST(FairnessProof, AFileThatDoesNotParseIsRefused) {
  std::string out;
  EXPECT_EQ(ProveFile(test_content::Replace(Levels(""), R"("nextLevel": ["BasicLevel"])", R"("nextLevel": ["NoSuchLevel"])"), out), 2);
  EXPECT_NE(out.find("levels[0].nextLevel[0]: must be a level name"), std::string::npos) << out;
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
