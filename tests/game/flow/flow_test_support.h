#pragma once
// Helpers shared by the game-flow tests: a private data directory per test
// and the configured save key.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "content/settings.h"
#include "engine/core/file_io.h"
#include "tests/support/temp_dir.h"

namespace updraft::testing_flow {

using test_support::TempDir;

/// The key and IV the game ships with.
inline const GameSettings& ShippedSettings() {
  static const GameSettings settings = LoadGameSettings(std::string(UPDRAFT_SOURCE_DIR) + "/content/settings.json");
  return settings;
}

inline Bytes BytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

}  // namespace updraft::testing_flow
