// The fairness check on the shipped level content and on small broken copies of it.
#include "content/fairness_check.h"

#include <gtest/gtest.h>

#include <fstream>

#include "content_text.h"
#include "tests/support/temp_dir.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using test_content::Replace;
using test_content::ShippedText;

// The top two rows of Basic_A, as shipped (the first tile in the file).
const char* const kBasicATopRows =
    R"({"x": 0, "y": 1, "xMin": -3.8, "xMax": 3.8, "yMin": 0, "yMax": 0.5, "platformType": "NormalPlatform"},
        {"x": 0, "y": 3.5, "xMin": -3.8, "xMax": 3.8, "yMin": 0, "yMax": 0.5, "platformType": "NormalPlatform"}
      ])";

int Check(const std::string& levels, std::string& out) {
  test_support::TempDir dir;
  std::string path = dir.File("levels.json");
  std::ofstream(path) << levels;
  return RunContentCheck(path, out);
}

TEST(FairnessCheck, TheShippedLevelsAreFair) {
  std::string out;
  EXPECT_EQ(RunContentCheck("", out), 0) << out;
  EXPECT_EQ(out, "content fair: 12 level kinds, 26 tiles, 196 tile pairs, no violation\n");
}

struct BrokenCopy {
  const char* name;
  std::string levels;
  const char* expected;
};

class FairnessCheckBroken : public testing::TestWithParam<BrokenCopy> {};

TEST_P(FairnessCheckBroken, FailsWithItsReason) {
  std::string out;
  EXPECT_EQ(Check(GetParam().levels, out), 2);
  EXPECT_NE(out.find(GetParam().expected), std::string::npos) << out;
}

std::vector<BrokenCopy> BrokenCopies() {
  const std::string shipped = ShippedText("levels.json");
  // Basic_A's top row at 0.5 (tops 5.72 to 6.22 from its bottom edge); the
  // next tile's lowest row tops out at 11.72: 6 units in the worst draw.
  std::string gap = Replace(shipped, kBasicATopRows,
                            R"({"x": 0, "y": 0.5, "xMin": -3.8, "xMax": 3.8, "yMin": 0, "yMax": 0.5, "platformType": "NormalPlatform"}
      ])");
  std::string crumbling = Replace(
      Replace(shipped, kBasicATopRows,
              R"({"x": 0, "y": 1, "xMin": -3.8, "xMax": 3.8, "yMin": 0, "yMax": 0.5, "platformType": "CrumblingPlatform"},
        {"x": 0, "y": 3.5, "xMin": -3.8, "xMax": 3.8, "yMin": 0, "yMax": 0.5, "platformType": "CrumblingPlatform"}
      ])"),
      R"({"tag": "Spike",)", R"({"tag": "CrumblingPlatform", "template": "CrumblingPlatform", "size": 6},
    {"tag": "Spike",)");
  std::string follower = Replace(shipped, R"("nextLevel": ["BasicLevelWithEnemy", "BreakableLevel"])",
                                 R"("nextLevel": ["BasicLevelWithEnemy", "NoSuchLevel"])");
  std::string pool = Replace(shipped, R"("platformType": "Boost")", R"("platformType": "Booster")");
  // Closing walls over a row that spans the field, their gap anywhere: the
  // row under them cannot always reach the gap.
  std::string walls = Replace(
      Replace(shipped,
              R"({"x": 0, "y": 1, "xMin": -1, "xMax": 1, "yMin": 0, "yMax": 0.5, "platformType": "NormalPlatform"})",
              R"({"x": 0, "y": 1, "xMin": -3.8, "xMax": 3.8, "yMin": 0, "yMax": 0.5, "platformType": "NormalPlatform"})"),
      R"({"x": 0, "y": 3.1, "xMin": -0.8, "xMax": 0.8, "yMin": 0, "yMax": 0, "platformType": "ClosingWalls"})",
      R"({"x": 0, "y": 3.1, "xMin": -2.5, "xMax": 2.5, "yMin": 0, "yMax": 0, "platformType": "ClosingWalls"})");
  return {
      {"GapAcrossATileBorder", gap, "BasicLevel: Basic_A > Basic_A at 5.72: next landing surface up to 6.00 units above"},
      {"OnlyBreakablesThatDoNotLaunch", crumbling, "BasicLevel: Basic_A > Basic_A at 3.72: only breakables that do not launch in reach"},
      {"AFollowerThatDoesNotExist", follower, "levels[0].nextLevel[1]: must be a level name"},
      {"AMissingPoolKey", pool, "\"Booster\" names no pool in pools"},
      {"ClosingWallsWithNoWayToTheGap", walls, "Trap_A > Trap_A at 7.75: ClosingWalls across the field"},
  };
}

INSTANTIATE_TEST_SUITE_P(Copies, FairnessCheckBroken, testing::ValuesIn(BrokenCopies()),
                         [](const testing::TestParamInfo<BrokenCopy>& info) { return std::string(info.param.name); });

TEST(FairnessCheck, AHazardThatAlwaysCoversALandingSurfaceIsAViolation) {
  // A laser beam fixed right over a row that spawns only under it.
  std::string shipped = ShippedText("levels.json");
  std::string covered =
      Replace(shipped,
              R"({"x": 0, "y": -1.7, "xMin": 1.6, "xMax": 3.8, "yMin": 0, "yMax": 0.5, "platformType": "NormalPlatform"})",
              R"({"x": 0, "y": -0.9, "xMin": -3, "xMax": -2, "yMin": 0, "yMax": 0, "platformType": "NormalPlatform"})");
  std::string out;
  EXPECT_EQ(Check(covered, out), 2);
  EXPECT_NE(out.find("LazerLevel: Laser_A at 4.32: landing surface always covered by LaserLeft"), std::string::npos) << out;
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
