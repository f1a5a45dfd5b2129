#include "engine/audio/recording_audio_backend.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

std::shared_ptr<AudioClip> Tone(const char* name, std::size_t frames = 4410) {
  return AudioClip::FromSamples(name, std::vector<std::int16_t>(frames, 1000), 44100);
}

TEST(RecordingAudioBackend, KeepsEveryStartedVoiceWithItsClipAndParameters) {
  World world;
  RecordingAudioBackend& recording = RecordingAudioBackend::Install(world);
  EXPECT_EQ(&AudioSystem::Of(world).backend(), &recording);
  AudioSource& jump = world.CreateGameObject("Jump").AddComponent<AudioSource>();
  jump.clip = Tone("Jump");
  AudioSource& wings = world.CreateGameObject("Wings").AddComponent<AudioSource>();
  wings.clip = Tone("Wings");
  wings.loop = true;

  jump.volume = 0.5f;
  jump.pitch = 1.25f;
  jump.Play();
  jump.Play();  // a restart is a second start, and the first voice stops
  wings.Play();
  // Three frames are 0.05 s. The Jump clip lasts 0.1 / 1.25 = 0.08 s, so its second voice is still
  // sounding and counts beside the looping Wings.
  world.RunFrames(3);

  ASSERT_EQ(recording.played().size(), 3u);
  EXPECT_EQ(recording.PlayedCount("Jump"), 2);
  EXPECT_EQ(recording.PlayedCount("Wings"), 1);
  EXPECT_EQ(recording.PlayedCount("Nothing"), 0);
  // Entries stand in start order: 0 and 1 are Jump and its restart, 2 is Wings.
  EXPECT_EQ(recording.played()[0].clip, jump.clip);
  EXPECT_FLOAT_EQ(recording.played()[0].params.gain, 0.5f);
  EXPECT_FLOAT_EQ(recording.played()[0].params.pitch, 1.25f);
  EXPECT_TRUE(recording.played()[2].params.loop);
  EXPECT_EQ(recording.playingCount(), 2) << "bookkeeping as the null backend";

  recording.ClearPlayed();
  EXPECT_TRUE(recording.played().empty());
  EXPECT_TRUE(wings.isPlaying()) << "clearing the list stops nothing";
}

TEST(RecordingAudioBackend, AVoiceThatDoesNotStartIsNotListed) {
  World world;
  RecordingAudioBackend& recording = RecordingAudioBackend::Install(world);
  // Start is called directly here, and its result of 0 means no voice was made.
  EXPECT_EQ(recording.Start(Tone("Empty", 0), {}), 0u);
  EXPECT_EQ(recording.Start(nullptr, {}), 0u);
  EXPECT_TRUE(recording.played().empty());
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
