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

#include "content/game_content.h"
#include "engine/core/world.h"
#include "engine/rig/virtual_camera.h"
#include "game/camera/mesh_generator.h"
#include "game/camera/parallax_layer.h"
#include "game/camera/ripple_effect.h"
#include "game/player/jump_platform_ctrl.h"
#include "game/player/player_alt_jump_ctrl.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void Edit(const fs::path& path, const std::string& from, const std::string& to) {
  std::string text = Read(path);
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
  std::ofstream(path) << text;
}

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
  if (!player) {
    ADD_FAILURE() << "no character";
    return out;
  }
  auto* ctrl = player->GetComponent<PlayerAltJumpCtrl>();
  out.movementSpeed = ctrl->movementSpeed;
  out.flyTrailColor = ctrl->flyTrailColor;
  out.screenY = ctrl->cameraYPosClass;
  if (GameObject* column = world.Find("StartColumn")) {
    out.startColumnObjects = static_cast<int>(column->transform().children().size());
    if (auto* jump = column->GetComponentInChildren<JumpPlatformCtrl>()) out.jumpForce = jump->jumpForce;
  }
  // Platforms the pools copy for the climb, not only the start column's.
  const GameObject* startColumn = world.Find("StartColumn");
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
  GameSceneTuningTest() : dir(fs::temp_directory_path() / ("updraft-tuning-" + std::to_string(::getpid()))) {
    // A copy of the content beside the shipped assets, for editing.
    fs::create_directories(dir / "root");
    fs::copy(fs::path(UPDRAFT_SOURCE_DIR) / "content", dir / "root" / "content", fs::copy_options::recursive);
    fs::create_directory_symlink(fs::path(UPDRAFT_SOURCE_DIR) / "assets", dir / "root" / "assets");
  }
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
  EXPECT_EQ(t.movementSpeed, 10);
  EXPECT_EQ(t.flyTrailColor, Color(1.0f, 0.82f, 0.25f, 1));
  EXPECT_EQ(t.screenY.defaultPos, 0.6f);
  EXPECT_EQ(t.screenY.flyPos, 0.9f);
  EXPECT_EQ(t.jumpForce, 10);
  EXPECT_EQ(t.startColumnObjects, 13);  // twelve platforms and a spike
  EXPECT_EQ(t.yDamping, 0.35f);
  EXPECT_EQ(t.screenYOfFraming, 0.6f);
  EXPECT_EQ(t.skyTop, Color(0x5b / 255.0f, 0x4f / 255.0f, 0xcf / 255.0f, 1));
  EXPECT_EQ(t.farFactor, 0.9f);
  EXPECT_EQ(t.waveSpeed, 1.25f);
}

TEST_F(GameSceneTuningTest, EditedFilesRetuneTheScene) {
  // Values no component starts with, so only the files can have put them there.
  Edit(content() / "player.json", R"("movementSpeed": 10)", R"("movementSpeed": 7.5)");
  Edit(content() / "objects.json", R"("jumpForce": 10)", R"("jumpForce": 12.5)");
  Edit(content() / "player.json", "[1, 0.82, 0.25, 1]", "[0.1, 0.2, 0.3, 0.4]");
  Edit(content() / "player.json", "\"spikes\": [\n      {\"x\": 3.5, \"y\": 16.5}\n    ]", R"("spikes": [])");
  Edit(content() / "camera.json", R"("screenY": 0.6)", R"("screenY": 0.55)");
  Edit(content() / "camera.json", R"("flightScreenY": 0.9)", R"("flightScreenY": 0.8)");
  Edit(content() / "camera.json", R"("y": 0.35)", R"("y": 0.2)");
  Edit(content() / "camera.json", "[0.356862754, 0.309803933, 0.811764717, 1]", "[0.25, 0.5, 0.75, 1]");
  Edit(content() / "camera.json", R"("factor": 0.9)", R"("factor": 0.6)");
  Edit(content() / "camera.json", R"("waveSpeed": 1.25)", R"("waveSpeed": 2)");
  UseCopy();
  const SceneTuning t = BuildAndRead((dir / "data").string());
  EXPECT_EQ(t.movementSpeed, 7.5f);
  EXPECT_EQ(t.flyTrailColor, Color(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(t.screenY.defaultPos, 0.55f);
  EXPECT_EQ(t.screenY.flyPos, 0.8f);
  EXPECT_EQ(t.jumpForce, 12.5f);
  EXPECT_EQ(t.pooledJumpForce, 12.5f);
  EXPECT_EQ(t.startColumnObjects, 12);
  EXPECT_EQ(t.yDamping, 0.2f);
  EXPECT_EQ(t.screenYOfFraming, 0.55f);
  EXPECT_EQ(t.skyTop, Color(0.25f, 0.5f, 0.75f, 1));
  EXPECT_EQ(t.farFactor, 0.6f);
  EXPECT_EQ(t.waveSpeed, 2);
}

TEST_F(GameSceneTuningTest, BadFilesStopTheStartNamingTheFileAndField) {
  const struct {
    const char* file;
    const char* from;
    const char* to;
    const char* message;
  } cases[] = {
      {"player.json", R"("movementSpeed": 10)", R"("movementSpeed": -10)", "character.movementSpeed: must not be negative"},
      {"camera.json", R"("x": 0, "y": 0.35)", R"("x": -1, "y": 0.35)", "framing.damping.x: must not be negative"},
  };
  UseCopy();
  for (const auto& c : cases) {
    const std::string shipped = Read(content() / c.file);
    Edit(content() / c.file, c.from, c.to);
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
