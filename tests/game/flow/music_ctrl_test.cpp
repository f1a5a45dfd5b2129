#include "game/flow/music_ctrl.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "game/flow/audio_manager_ctrl.h"
#include "tests/game/flow/flow_test_support.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using testing_flow::TempDir;

class MusicTest : public ::testing::Test {
 protected:
  MusicTest() {
    world.RegisterScene("A", [](World& w) { w.CreateGameObject("Music").AddComponent<MusicCtrl>(); });
    world.RegisterScene("B", [](World& w) { w.CreateGameObject("Music").AddComponent<MusicCtrl>(); });
    World::BuildScope build(world);
    auto& p = world.CreateGameObject("Audio Manager").AddComponent<AudioManagerCtrl>();
    AudioManagerCtrl::Sound music;
    music.name = "Music";
    // 176400 samples at 44100 a second outlast the roughly one second a test plays, so time()
    // cannot wrap at the loop and read lower after the second load.
    music.clip = AudioClip::FromSamples("Music", std::vector<std::int16_t>(44100 * 4, 500), 44100);
    music.loop = true;
    p.sounds = {music};
    player = &p;
  }
  AudioSource& source() { return *player->sounds[0].source.Get(); }

  TempDir dir;
  World world{WorldSettings{.dataDirectory = dir.path()}};
  AudioManagerCtrl* player = nullptr;
};

TEST_F(MusicTest, PlaysOnAcrossSceneLoadsWithoutRestarting) {
  world.LoadSceneNow("A");
  world.RunFrames(2);
  ASSERT_TRUE(source().isPlaying());
  world.RunFrames(60);
  float before = source().time();
  EXPECT_GT(before, 0.5f);
  world.LoadScene("B");
  world.RunFrames(2);
  EXPECT_TRUE(source().isPlaying());
  EXPECT_GT(source().time(), before) << "a new scene must not start the tune over";
}

TEST_F(MusicTest, FollowsTheSoundSwitch) {
  world.LoadSceneNow("A");
  world.RunFrames(2);
  player->setIsAudioOn(false);
  world.RunFrames(1);
  EXPECT_FALSE(source().isPlaying());
  // Further frames show that the scene's MusicCtrl does not start the tune again while sound is
  // off.
  world.RunFrames(5);
  EXPECT_FALSE(source().isPlaying());
  player->setIsAudioOn(true);
  world.RunFrames(1);
  EXPECT_TRUE(source().isPlaying());
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
