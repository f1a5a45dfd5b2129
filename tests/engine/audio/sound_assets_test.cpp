// The game's sound files: every one loads with the engine's reader and is
// clean to play (no clipping, no click at either end, a seamless music loop).
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/audio_clip.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

struct Expected {
  const char* name;
  float minSeconds, maxSeconds;
  bool loops;
};

constexpr Expected kSounds[] = {
    {"PlatformJump", 0.1f, 0.25f, false},  {"BreakablePlatformJump", 0.1f, 0.5f, false},
    {"PointScored", 0.03f, 0.15f, false},  {"GameOver", 0.45f, 0.8f, false},
    {"ImunityJump", 0.2f, 0.8f, false},    {"BoostJump", 0.2f, 0.8f, false},
    {"Wings", 0.2f, 0.8f, false},          {"ButtonClick", 0.02f, 0.1f, false},
    {"Music", 8.0f, 16.0f, true},
};

// -1 dBFS of full scale.
constexpr int kMaxPeak = 29204;

TEST(SoundAssets, EveryGameSoundIsCleanMono44k) {
  for (const Expected& e : kSounds) {
    SCOPED_TRACE(e.name);
    auto clip = AudioClip::Load(std::string(UPDRAFT_SOURCE_DIR) + "/assets/sounds/" + e.name + ".ogg");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), e.name);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_GE(clip->length(), e.minSeconds);
    EXPECT_LE(clip->length(), e.maxSeconds);

    const auto& s = clip->samples();
    int peak = 0;
    for (std::int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_LE(peak, kMaxPeak);
    EXPECT_GT(peak, kMaxPeak / 4) << "too quiet to hear beside the others";
    if (e.loops) {
      // Wrapping from the last sample to the first is no bigger a step than
      // the track's ordinary ones.
      int seam = std::abs(s.back() - s.front());
      EXPECT_LT(seam, peak / 20);
    } else {
      EXPECT_LT(std::abs(static_cast<int>(s.front())), 64);
      EXPECT_LT(std::abs(static_cast<int>(s.back())), 64);
    }
  }
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
