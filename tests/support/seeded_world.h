#pragma once
// The world every small test fixture starts from: headless, its random
// generator seeded so that a test draws the same numbers on every run, and
// stepped in frames of 1/60 s as the game is.
#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/world.h"

namespace updraft::test_support {

/// One frame of the game, seconds.
inline constexpr float kFrameSeconds = 1.0f / 60.0f;

/// Settings of a world seeded with `seed`, keeping saves and preferences in
/// `dataDirectory` (empty: the test process's own).
inline WorldSettings SeededSettings(std::uint32_t seed, std::string dataDirectory = {}) {
  return WorldSettings{.seeded = true, .seed = seed, .dataDirectory = std::move(dataDirectory)};
}

/// A seeded world for a fixture to build on.
struct SeededWorld {
  explicit SeededWorld(std::uint32_t seed, std::string dataDirectory = {})
      : world(SeededSettings(seed, std::move(dataDirectory))) {}

  /// Runs `n` frames of kFrameSeconds.
  void Frames(int n) { world.RunFrames(n, kFrameSeconds); }

  World world;
};

}  // namespace updraft::test_support
