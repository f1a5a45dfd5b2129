// The game scene takes its character, platform and camera tuning from
// content/player.json and content/camera.json: the shipped values reach the
// built objects, an edited copy of the files changes them, and a bad file
// stops the start.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/camera_content.h"
#include "content/game_content.h"
#include "content/level_objects.h"
#include "content/player_content.h"
#include "engine/core/world.h"
#include "engine/rig/virtual_camera.h"
#include "game/camera/mesh_generator.h"
#include "game/camera/parallax_layer.h"
#include "game/camera/ripple_effect.h"
#include "game/player/jump_platform_ctrl.h"
#include "game/player/player_alt_jump_ctrl.h"
#include "tests/content/content_text.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty text, so the search in Edit then fails instead of
// passing unnoticed.
std::string Read(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/// Writes `value` as the value of `key` (the first one after `within`), whatever it was.
void EditValue(const fs::path& path, const std::string& key, const std::string& value, const std::string& within = "") {
  const std::string edited = test_content::ReplaceValue(Read(path), key, value, within);
  std::ofstream(path) << edited;
}

// The starting values mark what was never read: no test expects -1 or a count of 0, so an object
// missing from the scene shows up as a failed comparison.
struct SceneTuning {
  float movementSpeed = -1;
  Color flyTrailColor;
  CameraYPosClass screenY;
  float jumpForce = -1;
  float pooledJumpForce = -1;
  int startColumnObjects = 0;
  float yDamping = -1;
  float screenYOfFraming = -1;
  Color skyTop;
  float farFactor = -1;
  float waveSpeed = -1;
};

/// Builds "LevelVertical" headless from the content under the current asset
/// root and reads back what the files tune.
SceneTuning BuildAndRead(const std::string& dataDir) {
  SceneTuning out;
  World world(WorldSettings{.seeded = true, .seed = 3, .dataDirectory = dataDir});
  RegisterGameScenes(world);
  world.LoadSceneNow("LevelVertical");
  world.RunFrames(1);
  GameObject* player = world.FindWithTag("Player");
  // ASSERT macros return without a value and cannot be used in a function that returns one, hence
  // ADD_FAILURE and an explicit return.
  if (!player) {
    ADD_FAILURE() << "no character";
    return out;
  }
  auto* ctrl = player->GetComponent<PlayerAltJumpCtrl>();
  out.movementSpeed = ctrl->movementSpeed;
  out.flyTrailColor = ctrl->flyTrailColor;
  out.screenY = ctrl->cameraYPosClass;
  if (GameObject* column = world.Find("StartColumn")) {
    // Counts direct children only, platforms and spikes together: 12 + 1 = 13 for the shipped
    // file, 12 once the spike list is emptied.
    out.startColumnObjects = static_cast<int>(column->transform().children().size());
    if (auto* jump = column->GetComponentInChildren<JumpPlatformCtrl>()) out.jumpForce = jump->jumpForce;
  }
  // Platforms the pools copy for the climb, not only the start column's.
  const GameObject* startColumn = world.Find("StartColumn");
  // Each match overwrites the one before, so the last platform outside the start column is the one
  // reported. With no start column nothing matches and the value stays -1.
  for (const auto& o : world.objects())
    if (auto* jump = o->GetComponent<JumpPlatformCtrl>();
        jump && startColumn && !o->transform().IsChildOf(startColumn->transform()))
      out.pooledJumpForce = jump->jumpForce;
  if (GameObject* vcam = world.Find("CM vcam1")) {
    const FramingTransposer& framing = vcam->GetComponent<VirtualCamera>()->framing();
    out.yDamping = framing.m_YDamping;
    out.screenYOfFraming = framing.m_ScreenY;
  }
  if (GameObject* background = world.Find("Background")) out.skyTop = background->GetComponent<MeshGenerator>()->color1;
  if (GameObject* far = world.Find("Far")) out.farFactor = far->GetComponent<ParallaxLayer>()->parallaxFactor;
  if (GameObject* camera = world.Find("Main Camera")) out.waveSpeed = camera->GetComponent<RippleEffect>()->waveSpeed;
  return out;
}

class GameSceneTuningTest : public ::testing::Test {
 protected:
  // The content is copied because tests rewrite it; the assets are only read, so a link is enough.
  GameSceneTuningTest() : dir(fs::temp_directory_path() / ("updraft-tuning-" + std::to_string(::getpid()))) {
    // A copy of the content beside the shipped assets, for editing.
    fs::create_directories(dir / "root");
    fs::copy(fs::path(UPDRAFT_SOURCE_DIR) / "content", dir / "root" / "content", fs::copy_options::recursive);
    fs::create_directory_symlink(fs::path(UPDRAFT_SOURCE_DIR) / "assets", dir / "root" / "assets");
  }
  // Unsetting the variable returns the next test to the default root. Removing the tree deletes
  // the assets link itself, not the directory it points to.
  ~GameSceneTuningTest() override {
    unsetenv("UPDRAFT_ASSET_ROOT");
    fs::remove_all(dir);
  }
  void UseCopy() { setenv("UPDRAFT_ASSET_ROOT", (dir / "root").c_str(), 1); }
  fs::path content() const { return dir / "root" / "content"; }
  fs::path dir;
};

TEST_F(GameSceneTuningTest, ShippedValuesAreWhatTheSceneUses) {
  const SceneTuning t = BuildAndRead((dir / "data").string());
  // What the files say, read by their own parsers.
  const PlayerContentData player = LoadPlayerContent();
  const CameraContentData camera = LoadCameraContent();
  const LevelObjectKinds objects = LoadLevelObjects();
  EXPECT_EQ(t.movementSpeed, player.movementSpeed);
  EXPECT_EQ(t.flyTrailColor, player.flyTrailColor);
  EXPECT_EQ(t.screenY.defaultPos, camera.screenY.defaultPos);
  EXPECT_EQ(t.screenY.flyPos, camera.screenY.flyPos);
  EXPECT_EQ(t.jumpForce, objects.jumpForce);
  EXPECT_EQ(t.pooledJumpForce, objects.jumpForce);
  EXPECT_EQ(t.startColumnObjects, static_cast<int>(player.startColumn.size() + player.spikes.size()));
  EXPECT_EQ(t.yDamping, camera.yDamping);
  EXPECT_EQ(t.screenYOfFraming, camera.screenY.defaultPos);
  EXPECT_EQ(t.skyTop, camera.skyTop);
  ASSERT_FALSE(camera.parallax.empty());
  EXPECT_EQ(camera.parallax[0].name, "Far");
  EXPECT_EQ(t.farFactor, camera.parallax[0].factor);
  EXPECT_EQ(t.waveSpeed, camera.rippleWaveSpeed);
}

TEST_F(GameSceneTuningTest, EditedFilesRetuneTheScene) {
  // Values no component starts with and the files do not hold, so only the edits can have put them there.
  EditValue(content() / "player.json", "movementSpeed", "7.25");
  EditValue(content() / "objects.json", "jumpForce", "12.75");
  EditValue(content() / "player.json", "flyTrailColor", "[0.1, 0.2, 0.3, 0.4]");
  EditValue(content() / "player.json", "spikes", "[]", "startColumn");
  EditValue(content() / "camera.json", "screenY", "0.55");
  EditValue(content() / "camera.json", "flightScreenY", "0.85");
  EditValue(content() / "camera.json", "y", "0.2125", "damping");
  EditValue(content() / "camera.json", "top", "[0.25, 0.5, 0.75, 1]", "sky");
  EditValue(content() / "camera.json", "factor", "0.625");
  EditValue(content() / "camera.json", "waveSpeed", "2.125");
  UseCopy();
  const SceneTuning t = BuildAndRead((dir / "data").string());
  EXPECT_EQ(t.movementSpeed, 7.25f);
  EXPECT_EQ(t.flyTrailColor, Color(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(t.screenY.defaultPos, 0.55f);
  EXPECT_EQ(t.screenY.flyPos, 0.85f);
  EXPECT_EQ(t.jumpForce, 12.75f);
  EXPECT_EQ(t.pooledJumpForce, 12.75f);
  EXPECT_EQ(t.startColumnObjects, static_cast<int>(LoadPlayerContent().startColumn.size()));
  EXPECT_EQ(t.yDamping, 0.2125f);
  EXPECT_EQ(t.screenYOfFraming, 0.55f);
  EXPECT_EQ(t.skyTop, Color(0.25f, 0.5f, 0.75f, 1));
  EXPECT_EQ(t.farFactor, 0.625f);
  EXPECT_EQ(t.waveSpeed, 2.125f);
}

TEST_F(GameSceneTuningTest, BadFilesStopTheStartNamingTheFileAndField) {
  const struct {
    const char* file;
    const char* key;
    const char* within;
    const char* value;
    const char* message;
  } cases[] = {
      {"player.json", "movementSpeed", "", "-10", "character.movementSpeed: must not be negative"},
      {"camera.json", "x", "damping", "-1", "framing.damping.x: must not be negative"},
  };
  UseCopy();
  for (const auto& c : cases) {
    const std::string shipped = Read(content() / c.file);
    EditValue(content() / c.file, c.key, c.value, c.within);
    World world(WorldSettings{.dataDirectory = (dir / "data").string()});
    try {
      RegisterGameScenes(world);
      ADD_FAILURE() << "no error for " << c.file;
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), (content() / c.file).string() + ": " + c.message);
    }
    EXPECT_FALSE(world.HasScene("LevelVertical"));
    std::ofstream(content() / c.file) << shipped;
  }
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
