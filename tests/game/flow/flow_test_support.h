#pragma once
// Helpers shared by the game-flow tests: a private data directory per test
// and the configured save key.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "content/settings.h"
#include "engine/core/file_io.h"

namespace updraft::testing_flow {

/// A fresh directory under the system's temp dir, removed with the object.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "updraft-flow-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    if (!made) throw std::runtime_error("mkdtemp failed");
    path_ = made;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

/// The key and IV the game ships with.
inline const GameSettings& ShippedSettings() {
  static const GameSettings settings = LoadGameSettings(std::string(UPDRAFT_SOURCE_DIR) + "/content/settings.json");
  return settings;
}

inline Bytes BytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

}  // namespace updraft::testing_flow
