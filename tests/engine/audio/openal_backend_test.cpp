#include "engine/audio/backend/openal_backend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "tests/engine/audio/wav_bytes.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

std::shared_ptr<AudioClip> Sine(double seconds) {
  std::vector<std::int16_t> s(static_cast<std::size_t>(seconds * 44100));
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<std::int16_t>(8000 * std::sin(2 * 3.14159265 * 440 * static_cast<double>(i) / 44100));
  return AudioClip::FromSamples("Sine", std::move(s), 44100);
}

int BackendErrorCount(const ScopedLogCapture& log) {
  int n = 0;
  for (const LogLine& l : log.lines()) n += l.level >= LogLevel::Warning;
  return n;
}

// The device mixes on its own clock: wait for it (generously) rather than
// assume a speed.
template <class Pred>
bool WaitFor(World& world, Pred done, double seconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    world.Frame(0.01f);
  }
  return true;
}

TEST(OpenALBackend, PlaysOnTheNullDevice) {
  setenv("ALSOFT_DRIVERS", "null", 0);
  World world;
  ScopedLogCapture log;
  if (!InstallOpenAL(world)) GTEST_SKIP() << "no OpenAL device can be opened here";
  AudioSystem& audio = AudioSystem::Of(world);
  ASSERT_STREQ(audio.backend().name(), "OpenAL");

  auto clip = Sine(0.2);
  AudioSource& once = world.CreateGameObject("once").AddComponent<AudioSource>();
  once.clip = clip;
  once.pitch = 1.5f;
  once.volume = 0.5f;
  AudioSource& looped = world.CreateGameObject("looped").AddComponent<AudioSource>();
  looped.clip = clip;
  looped.loop = true;
  once.Play();
  looped.Play();
  audio.SetMasterVolume(0.8f);
  EXPECT_GE(once.time(), 0.0f);
  EXPECT_LE(once.time(), clip->length());

  // Restart, volume and pitch changes on a playing voice: the looped one, which
  // is still playing however long a busy machine keeps this thread waiting.
  world.Frame(0.01f);
  looped.Play();
  looped.volume = 0.25f;
  looped.pitch = 0.75f;
  world.Frame(0.01f);
  EXPECT_TRUE(looped.isPlaying());

  // The device plays in real time on a thread of its own, which a busy machine
  // may starve for a while: the bound only tells "never" from "late".
  EXPECT_TRUE(WaitFor(world, [&] { return !once.isPlaying(); }, 60.0)) << "a 0.2 s clip never ended";
  EXPECT_TRUE(looped.isPlaying());
  looped.Pause();
  EXPECT_FALSE(looped.isPlaying());
  looped.UnPause();
  EXPECT_TRUE(looped.isPlaying());
  looped.gameObject().SetActive(false);
  EXPECT_FALSE(looped.isPlaying());
  EXPECT_TRUE(audio.activeSources().empty());
  EXPECT_EQ(BackendErrorCount(log), 0);
}

// The wave driver writes what the device mixes to a file. OpenAL reads its
// configuration once per process, so this runs in a child process of its own.
TEST(OpenALBackend, WaveDeviceRecordsWhatIsPlayed) {
  // The child re-runs this body from the top, so it must land on the parent's
  // folder: the folder's name is handed down in the environment.
  const char* inherited = std::getenv("UPDRAFT_TEST_WAVE_DIR");
  std::filesystem::path dir =
      inherited ? std::filesystem::path(inherited)
                : std::filesystem::temp_directory_path() / ("updraft-audio-wave-" + std::to_string(getpid()));
  if (!inherited) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    setenv("UPDRAFT_TEST_WAVE_DIR", dir.c_str(), 1);
  }
  std::string out = (dir / "mix.wav").string();
  std::string conf = (dir / "alsoft.conf").string();
  {
    std::ofstream c(conf);
    c << "[general]\ndrivers=wave\nchannels=stereo\nsample-type=int16\nfrequency=44100\n[wave]\nfile=" << out
      << "\n";
  }
  const char* oldDrivers = std::getenv("ALSOFT_DRIVERS");
  std::string savedDrivers = oldDrivers ? oldDrivers : "";
  setenv("ALSOFT_CONF", conf.c_str(), 1);
  setenv("ALSOFT_DRIVERS", "wave", 1);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        int code = 2;
        {
          World world;
          if (InstallOpenAL(world)) {
            AudioSource& s = world.CreateGameObject("s").AddComponent<AudioSource>();
            s.clip = Sine(0.3);
            s.Play();
            code = WaitFor(world, [&] { return !s.isPlaying(); }, 60.0) ? 0 : 3;
          }
        }  // closing the device finishes the file
        std::_Exit(code);
      },
      ::testing::ExitedWithCode(0), "");
  if (oldDrivers) setenv("ALSOFT_DRIVERS", savedDrivers.c_str(), 1);
  else unsetenv("ALSOFT_DRIVERS");
  unsetenv("ALSOFT_CONF");
  unsetenv("UPDRAFT_TEST_WAVE_DIR");

  auto mix = AudioClip::LoadWav(out);
  ASSERT_NE(mix, nullptr);
  int peak = 0;
  for (std::int16_t v : mix->samples()) peak = std::max(peak, std::abs(static_cast<int>(v)));
  // The tone's peak is 8000; panned to two speakers it is still clearly there.
  EXPECT_GT(peak, 2000);
  EXPECT_GE(mix->length(), 0.25f);
  mix.reset();
  std::filesystem::remove_all(dir);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
