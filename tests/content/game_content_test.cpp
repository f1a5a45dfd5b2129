#include "content/game_content.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/rig/camera_brain.h"
#include "game/flow/audio_manager_ctrl.h"
#include "game/flow/data_encrypt_ctrl.h"
#include "game/flow/score_manager_ctrl.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

class GameContentTest : public ::testing::Test {
 protected:
  // The process id keeps test processes that run side by side out of each other's directory.
  GameContentTest()
      : dir((std::filesystem::temp_directory_path() / ("updraft-content-" + std::to_string(::getpid()))).string()) {
    std::filesystem::create_directories(dir);
  }
  ~GameContentTest() override { std::filesystem::remove_all(dir); }
  std::string dir;
};

TEST_F(GameContentTest, MenuStartsWithTheFlowSingletonsAndReadsTheBestScore) {
  {
    // A best score stored by an earlier launch.
    World earlier(WorldSettings{.dataDirectory = dir});
    RegisterGameScenes(earlier);
    earlier.LoadSceneNow(kFirstScene);
    earlier.RunFrames(1);
    ASSERT_NE(DataEncryptCtrl::instance, nullptr);
    DataEncryptCtrl::instance->StoreHighScore("31");
  }
  // The block above has ended, so the first World is destroyed and the two share nothing but the
  // data directory while they run.
  World world(WorldSettings{.dataDirectory = dir});
  RegisterGameScenes(world);
  world.LoadSceneNow(kFirstScene);
  world.RunFrames(1);
  EXPECT_EQ(world.activeSceneName(), "Menu");
  ASSERT_NE(ScoreManagerCtrl::instance, nullptr);
  ASSERT_NE(AudioManagerCtrl::instance, nullptr);
  // The save store started first, so the run manager's set-up found the score.
  EXPECT_EQ(ScoreManagerCtrl::instance->highScore, 31);
  Camera* camera = Camera::main(world);
  ASSERT_NE(camera, nullptr);
  EXPECT_NE(camera->GetComponent<CameraBrain>(), nullptr);
}

TEST_F(GameContentTest, TheMusicPlaysInTheMenuAndGoesOnIntoTheGame) {
  World world(WorldSettings{.dataDirectory = dir});
  RegisterGameScenes(world);
  world.LoadSceneNow(kFirstScene);
  world.RunFrames(2);
  ASSERT_NE(AudioManagerCtrl::instance, nullptr);
  AudioSource* music = nullptr;
  for (const auto& s : AudioManagerCtrl::instance->sounds)
    if (s.name == "Music") music = s.source.Get();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(music->loop);
  // The pointer taken in the menu is read again after the scene change, so the audio source has to
  // survive the switch.
  world.LoadScene("LevelVertical");
  world.RunFrames(3);
  EXPECT_TRUE(music->isPlaying());
}

TEST_F(GameContentTest, PlayReachesTheGameSceneAndTheLoadingScreenGoes) {
  World world(WorldSettings{.dataDirectory = dir});
  RegisterGameScenes(world);
  world.LoadSceneNow(kFirstScene);
  world.RunFrames(1);
  ScoreManagerCtrl* run = ScoreManagerCtrl::instance;
  ASSERT_NE(run, nullptr);
  GameObject* screen = run->loadingGameScreenObj.Get();
  ASSERT_NE(screen, nullptr);
  run->ResetVariables();
  run->StartRun();
  world.RunFrames(3);
  EXPECT_EQ(world.activeSceneName(), "LevelVertical");
  EXPECT_EQ(ScoreManagerCtrl::instance, run);
  // Three frames in, the new scene is active but the loading screen still covers it; it goes only
  // during the 90 frames that follow.
  EXPECT_TRUE(screen->activeSelf());
  world.RunFrames(90);
  EXPECT_FALSE(screen->activeSelf());
  // One of each singleton: the game scene's copies went.
  int managers = 0;
  for (const auto& o : world.objects()) managers += o->GetComponent<ScoreManagerCtrl>() != nullptr;
  EXPECT_EQ(managers, 1);
}

TEST_F(GameContentTest, BadSettingsStopTheStartWithTheFileAndField) {
  const std::string root = dir + "/root";
  std::filesystem::create_directories(root + "/content");
  // A good sounds.json leaves the settings as the broken part. They hold only saveIv, so saveKey
  // is the field reported.
  std::filesystem::copy(std::string(UPDRAFT_SOURCE_DIR) + "/content/sounds.json", root + "/content/sounds.json");
  std::FILE* f = std::fopen((root + "/content/settings.json").c_str(), "w");
  std::fputs("{\"saveIv\": \"0123456789abcdef\"}", f);
  std::fclose(f);
  setenv("UPDRAFT_ASSET_ROOT", root.c_str(), 1);
  World world(WorldSettings{.dataDirectory = dir});
  try {
    RegisterGameScenes(world);
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), root + "/content/settings.json: saveKey: missing");
  }
  // The environment belongs to the whole process, so a leftover value would redirect later tests.
  unsetenv("UPDRAFT_ASSET_ROOT");
  EXPECT_FALSE(world.HasScene("Menu"));
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
