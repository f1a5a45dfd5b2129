#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer_group.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

constexpr float kFrame = 1.0f / 60.0f;

// The clip holds seconds * rate samples, so Tone(1.0) has 44100 and lasts 60 frames at pitch 1.
std::shared_ptr<AudioClip> Tone(double seconds, int rate = 44100) {
  return AudioClip::FromSamples("Tone", std::vector<std::int16_t>(static_cast<std::size_t>(seconds * rate), 1000),
                                rate);
}

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSource& MakeSource(std::shared_ptr<AudioClip> clip, const char* name = "Speaker") {
    AudioSource& s = world.CreateGameObject(name).AddComponent<AudioSource>();
    s.clip = std::move(clip);
    return s;
  }
  // Looked up on each call, so it follows a backend swap. The cast to a reference throws if some
  // other kind of backend is installed.
  NullAudioBackend& backend() { return dynamic_cast<NullAudioBackend&>(AudioSystem::Of(world).backend()); }
  // A missing voice fails the test but returns a default state, so the caller's own checks can
  // still run without a null pointer.
  const NullAudioBackend::VoiceState& VoiceOf(const AudioSource& s) {
    const NullAudioBackend::VoiceState* v = backend().Find(s.voice());
    EXPECT_NE(v, nullptr);
    static const NullAudioBackend::VoiceState none;
    return v ? *v : none;
  }

  World world;
};

TEST_F(AudioSourceTest, PlayOnPlayingSourceRestartsFromZero) {
  AudioSource& s = MakeSource(Tone(1.0));
  s.Play();
  world.RunFrames(30);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 0.5f, 1e-3f);
  // Kept because the restart must take a new voice id, not rewind the old voice.
  VoiceId first = s.voice();

  s.Play();
  EXPECT_TRUE(s.isPlaying());
  EXPECT_FLOAT_EQ(s.time(), 0.0f);
  EXPECT_NE(s.voice(), first);
  // The old voice is gone, not left sounding beside the new one.
  EXPECT_EQ(backend().playingCount(), 1);
  world.RunFrames(6);
  EXPECT_NEAR(s.time(), 0.1f, 1e-3f);
}

// Sources run on real time: a stopped game clock (pause) does not hold them,
// and pitch shortens the clip.
TEST_F(AudioSourceTest, PitchTwoEndsAtHalfLengthOfRealTimeEvenAtTimeScaleZero) {
  world.time().SetTimeScale(0);
  AudioSource& s = MakeSource(Tone(1.0));
  s.pitch = 2;
  s.Play();
  // At pitch 2 the one-second clip lasts 0.5 s, or 30 frames. After 29 the position is 29 / 60 *
  // 2, about 0.967 s, so the next frame is the one that ends it.
  world.RunFrames(29);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 29 * kFrame * 2, 1e-3f);
  world.RunFrames(1);
  EXPECT_FALSE(s.isPlaying());
  // Id 0 means the source holds no voice.
  EXPECT_EQ(s.voice(), 0u);
  EXPECT_FLOAT_EQ(s.time(), 0.0f);
  EXPECT_TRUE(backend().voices().empty());
  EXPECT_FLOAT_EQ(world.time().time(), 0.0f);
}

TEST_F(AudioSourceTest, LoopingSourceKeepsPlayingAndWraps) {
  AudioSource& s = MakeSource(Tone(0.25));
  s.loop = true;
  s.Play();
  // A pass takes 15 frames. Frame 60 falls right on a wrap, where rounding may leave the position
  // at either end of the clip, so only the upper bound is checked here.
  world.RunFrames(60);  // four times round
  EXPECT_TRUE(s.isPlaying());
  EXPECT_LT(s.time(), 0.25f);
  world.RunFrames(3);
  EXPECT_NEAR(s.time(), 3 * kFrame, 1e-3f);

  // Turning loop off mid-play lets the clip end at its length.
  s.loop = false;
  // Three frames of this pass are already played, so 12 remain and 15 are enough to reach the end.
  world.RunFrames(15);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, EffectiveGainMultipliesUpTheGroupChain) {
  auto master = std::make_shared<AudioMixerGroup>("Master");
  auto sfx = std::make_shared<AudioMixerGroup>("Sfx", master);
  master->volume = 0.5f;
  sfx->volume = 0.8f;
  AudioSource& s = MakeSource(Tone(2.0));
  s.volume = 0.75f;
  s.outputAudioMixerGroup = sfx;
  s.Play();
  // 0.75 * 0.8 * 0.5 = 0.3, the source's volume times both groups', in force before any frame has
  // run.
  EXPECT_FLOAT_EQ(VoiceOf(s).gain, 0.75f * 0.8f * 0.5f);

  // Changes reach a playing voice by the end of the frame.
  master->volume = 1.0f;
  s.pitch = 1.5f;
  world.RunFrames(1);
  EXPECT_FLOAT_EQ(VoiceOf(s).gain, 0.75f * 0.8f);
  EXPECT_FLOAT_EQ(VoiceOf(s).pitch, 1.5f);

  s.mute = true;
  world.RunFrames(1);
  EXPECT_FLOAT_EQ(VoiceOf(s).gain, 0.0f);
  EXPECT_TRUE(s.isPlaying());  // muted, not stopped

  // The master volume is the listener's gain, on top of the chain.
  AudioSystem::Of(world).SetMasterVolume(0.25f);
  EXPECT_FLOAT_EQ(backend().listenerGain(), 0.25f);
}

TEST_F(AudioSourceTest, OutOfRangeSettingsAreClamped) {
  auto loud = std::make_shared<AudioMixerGroup>("Loud");
  loud->volume = 3;
  auto self = std::make_shared<AudioMixerGroup>("Self");
  self->volume = 0.5f;
  self->parent = self;  // a cycle must not hang the frame
  struct Case {
    float volume, pitch;
    std::shared_ptr<AudioMixerGroup> group;
    float gain, playedPitch;
  };
  // Gain ends up within 0 to 1 and pitch within 0 to kMaxPitch, with NaN treated as 0. The
  // self-parented group is counted sixteen times and then the walk stops, which gives 0.5 to the
  // 16th, about 0.000015.
  const Case cases[] = {
      {2.0f, 9.0f, loud, 1.0f, AudioSource::kMaxPitch},
      {-1.0f, -2.0f, nullptr, 0.0f, 0.0f},
      {std::nanf(""), std::nanf(""), nullptr, 0.0f, 0.0f},
      {1.0f, 1.0f, self, 0.5f * 0.5f * 0.5f * 0.5f * 0.5f * 0.5f * 0.5f * 0.5f * 0.5f * 0.5f * 0.5f * 0.5f * 0.5f *
                             0.5f * 0.5f * 0.5f,
       1.0f},
  };
  for (const Case& c : cases) {
    AudioSource& s = MakeSource(Tone(1.0));
    s.volume = c.volume;
    s.pitch = c.pitch;
    s.outputAudioMixerGroup = c.group;
    s.Play();
    EXPECT_FLOAT_EQ(VoiceOf(s).gain, c.gain);
    EXPECT_FLOAT_EQ(VoiceOf(s).pitch, c.playedPitch);
  }
  // Cuts the loop before `self` goes out of scope, since a group holding a shared pointer to
  // itself would never be freed.
  self->parent.reset();
}

TEST_F(AudioSourceTest, DisablingDeactivatingOrDestroyingStops) {
  AudioSource& a = MakeSource(Tone(1.0), "a");
  AudioSource& b = MakeSource(Tone(1.0), "b");
  AudioSource& c = MakeSource(Tone(1.0), "c");
  GameObject& parent = world.CreateGameObject("parent");
  b.transform().SetParent(&parent.transform());
  for (AudioSource* s : {&a, &b, &c}) s->Play();
  EXPECT_EQ(backend().playingCount(), 3);

  a.SetEnabled(false);
  parent.SetActive(false);  // b is below it
  // `c` must not be used after this, as its object goes away. The frame below gives all three ways
  // of stopping time to take effect before the voices are counted.
  world.Destroy(c.gameObject());
  world.RunFrames(1);
  EXPECT_TRUE(backend().voices().empty());
  EXPECT_TRUE(AudioSystem::Of(world).activeSources().empty());

  // A disabled source refuses to play; re-enabling does not resume the old sound.
  a.Play();
  EXPECT_FALSE(a.isPlaying());
  a.SetEnabled(true);
  parent.SetActive(true);
  EXPECT_FALSE(a.isPlaying());
  EXPECT_FALSE(b.isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsPositionOnRealTime) {
  AudioSource& s = MakeSource(Tone(1.0));
  s.Play();
  // 12 frames reach 0.2 s, the paused stretch must add nothing, and the 6 frames after UnPause
  // bring it to 0.3 s.
  world.RunFrames(12);
  s.Pause();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(s.isPaused());
  world.RunFrames(120);  // far past the clip's end: a paused voice is kept
  EXPECT_NEAR(s.time(), 0.2f, 1e-3f);
  s.UnPause();
  EXPECT_TRUE(s.isPlaying());
  world.RunFrames(6);
  EXPECT_NEAR(s.time(), 0.3f, 1e-3f);
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_FLOAT_EQ(s.time(), 0.0f);
  s.UnPause();  // nothing to resume
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, PlayWithoutClipDoesNothing) {
  AudioSource& s = MakeSource(nullptr);
  s.Play();
  EXPECT_FALSE(s.isPlaying());
  // A start that failed would also leave isPlaying false; the count shows the backend was not even
  // asked.
  EXPECT_EQ(backend().startCount(), 0);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsInABuildAndOnReactivation) {
  auto clip = Tone(1.0);
  // The clip and playOnAwake are set after AddComponent, so the source has to read them once the
  // scene is built, not while it is being added.
  world.RegisterScene("S", [clip](World& w) {
    AudioSource& s = w.CreateGameObject("Music").AddComponent<AudioSource>();
    s.clip = clip;
    s.loop = true;
    s.playOnAwake = true;
  });
  world.LoadSceneNow("S");
  AudioSource* s = world.Find("Music")->GetComponent<AudioSource>();
  EXPECT_TRUE(s->isPlaying());
  s->gameObject().SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  s->gameObject().SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.0f);

  // Unloading the scene stops it with everything else.
  world.RegisterScene("Empty", [](World&) {});
  world.LoadSceneNow("Empty");
  EXPECT_TRUE(backend().voices().empty());
}

TEST_F(AudioSourceTest, ReplacingTheBackendStopsWhatPlayedOnTheOldOne) {
  AudioSource& s = MakeSource(Tone(1.0));
  s.Play();
  // Set before the swap, so the check below can tell a carried volume from a new backend's own.
  AudioSystem::Of(world).SetMasterVolume(0.5f);
  AudioSystem::Of(world).SetBackend(std::make_unique<NullAudioBackend>());
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.voice(), 0u);
  EXPECT_FLOAT_EQ(backend().listenerGain(), 0.5f);  // carried to the new backend
  s.Play();
  EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, TooManySourcesWarnOnceAndPlayNothing) {
  auto clip = Tone(1.0);
  // Takes up every allowed voice before the log capture begins, so the warnings counted below come
  // from `extra` alone. Its second Play must fail without warning again.
  for (int i = 0; i < AudioSystem::kMaxPlayingSources; ++i) MakeSource(clip).Play();
  ScopedLogCapture log;
  AudioSource& extra = MakeSource(clip);
  extra.Play();
  extra.Play();
  EXPECT_FALSE(extra.isPlaying());
  int warnings = 0;
  for (const LogLine& l : log.lines()) warnings += l.level == LogLevel::Warning;
  EXPECT_EQ(warnings, 1);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
