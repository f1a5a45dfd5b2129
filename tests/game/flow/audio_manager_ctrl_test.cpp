#include "game/flow/audio_manager_ctrl.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer_group.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "tests/game/flow/flow_test_support.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using testing_flow::TempDir;

// Holds 44100 samples at a rate of 44100, long enough to still be playing when a test looks right
// after the call.
std::shared_ptr<AudioClip> Tone(const std::string& name) {
  return AudioClip::FromSamples(name, std::vector<std::int16_t>(44100, 1000), 44100);
}

AudioManagerCtrl::Sound Entry(const std::string& name) {
  AudioManagerCtrl::Sound s;
  s.name = name;
  s.clip = Tone(name);
  return s;
}

/// A sound player with a small table, started in its own world.
class SoundPlayerTest : public ::testing::Test {
 protected:
  SoundPlayerTest() { Restart(); }

  /// A new world on the same data directory: what an application restart sees.
  void Restart() {
    // The old world goes before the new one is made, since destroying it clears the static
    // instance. Otherwise the new player would count as a later copy and remove itself.
    player = nullptr;
    world.reset();
    world = std::make_unique<World>(WorldSettings{.dataDirectory = dir.path()});
    recording = &RecordingAudioBackend::Install(*world);
    // Holds back the component's set-up until the mixer group and the table are filled in, because
    // set-up creates the sources from them.
    World::BuildScope build(*world);
    auto& p = world->CreateGameObject("Audio Manager").AddComponent<AudioManagerCtrl>();
    p.mixerGroup = group;
    // The two entries named Twin have separate clips, so the recording shows which of them was
    // played.
    p.sounds = {Entry("PlatformJump"), Entry("Twin"), Entry("Twin"), Entry("Wings")};
    player = &p;
  }
  void Start() { world->RunFrames(1); }

  // Declared before the world so that it is destroyed after it; the directory still exists while
  // the world shuts down.
  TempDir dir;
  std::shared_ptr<AudioMixerGroup> group = std::make_shared<AudioMixerGroup>("Master");
  std::unique_ptr<World> world;
  AudioManagerCtrl* player = nullptr;
  RecordingAudioBackend* recording = nullptr;
};

TEST_F(SoundPlayerTest, SetUpGivesEveryEntryItsOwnSource) {
  Start();
  EXPECT_EQ(AudioManagerCtrl::instance, player);
  EXPECT_EQ(player->gameObject().sceneId(), World::kPersistentScene);
  ASSERT_EQ(player->gameObject().GetComponents<AudioSource>().size(), player->sounds.size());
  for (const auto& s : player->sounds) {
    ASSERT_TRUE(s.source);
    EXPECT_EQ(s.source->clip, s.clip);
    EXPECT_EQ(s.source->outputAudioMixerGroup, group);
  }
  EXPECT_NE(player->sounds[1].source, player->sounds[2].source);
}

// The bounds are 5 percent around a volume of 0.75 (0.7125 to 0.7875) and a pitch of 1 (0.95 to
// 1.05).
TEST_F(SoundPlayerTest, VolumeAndPitchAreDrawnWithinTheSpreadOnEveryPlay) {
  Start();
  const AudioSource& source = *player->sounds[0].source;
  float lastVolume = -1, lastPitch = -1;
  int changes = 0;
  for (int i = 0; i < 200; ++i) {
    player->Play("PlatformJump");
    EXPECT_GE(source.volume, 0.7125f - 1e-6f);
    EXPECT_LE(source.volume, 0.7875f + 1e-6f);
    EXPECT_GE(source.pitch, 0.95f - 1e-6f);
    EXPECT_LE(source.pitch, 1.05f + 1e-6f);
    // Counts a play only when both values moved. The limit below leaves room for a few chance
    // repeats in 200 draws.
    if (source.volume != lastVolume && source.pitch != lastPitch) ++changes;
    lastVolume = source.volume;
    lastPitch = source.pitch;
  }
  EXPECT_GT(changes, 190);
  EXPECT_TRUE(source.isPlaying());
}

// The search stops at the first match, so the second entry has a source that is never started by
// name.
TEST_F(SoundPlayerTest, FirstOfTwoEntriesWithOneNameIsPlayed) {
  Start();
  for (int i = 0; i < 3; ++i) player->Play("Twin");
  EXPECT_TRUE(player->sounds[1].source->isPlaying());
  EXPECT_FALSE(player->sounds[2].source->isPlaying());
  ASSERT_EQ(recording->played().size(), 3u);
  for (const auto& p : recording->played()) EXPECT_EQ(p.clip, player->sounds[1].clip);
}

TEST_F(SoundPlayerTest, UnknownNameWarnsAndPlaysNothing) {
  Start();
  ScopedLogCapture log;
  // Differs from the table's PlatformJump in the case of its first letter alone, so names are
  // matched case-sensitively.
  player->Play("platformJump");
  // The warning is what the player is documented to say for a name it lacks.
  EXPECT_EQ(log.Count(LogLevel::Warning, "Sound: platformJump not found!"), 1);
  EXPECT_TRUE(recording->played().empty());
}

// The switch is tested before the name is looked up, which is why even the unknown name gives no
// warning.
TEST_F(SoundPlayerTest, SoundOffPlaysNothingAndDoesNotWarn) {
  Start();
  player->setIsAudioOn(false);
  ScopedLogCapture log;
  player->Play("Nope");
  player->Play("Wings");
  EXPECT_TRUE(log.lines().empty());
  EXPECT_TRUE(recording->played().empty());
}

// The switch is consulted when a sound is asked for; it doesn't stop sources that are already
// running.
TEST_F(SoundPlayerTest, SwitchingOffLetsAPlayingSoundFinish) {
  Start();
  player->Play("Wings");
  player->setIsAudioOn(false);
  EXPECT_TRUE(player->sounds[3].source->isPlaying());
}

// Both directions are checked, because on is also the default: only after a stored off does
// reading back on show that the preference was rewritten.
TEST_F(SoundPlayerTest, SoundStaysOffAcrossARestart) {
  Start();
  EXPECT_TRUE(player->isAudioOn);  // no preference yet: on
  player->setIsAudioOn(false);
  Restart();
  Start();
  EXPECT_FALSE(player->isAudioOn);
  player->setIsAudioOn(true);
  Restart();
  Start();
  EXPECT_TRUE(player->isAudioOn);
}

TEST_F(SoundPlayerTest, LaterCopyGoesAndTheFirstStays) {
  Start();
  GameObject& copy = world->CreateGameObject("Audio Manager");
  copy.AddComponent<AudioManagerCtrl>();
  // A reference that turns empty when its object is destroyed, so it can be tested after the copy
  // is gone, unlike the plain C++ reference.
  Ref<GameObject> copyRef(copy);
  world->RunFrames(1);
  EXPECT_FALSE(copyRef);
  EXPECT_EQ(AudioManagerCtrl::instance, player);
  // Destroying the world must clear the static pointer, or the next world's player would see a
  // stale one.
  world.reset();
  EXPECT_EQ(AudioManagerCtrl::instance, nullptr);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
