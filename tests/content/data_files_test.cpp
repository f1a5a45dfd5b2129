// The game's data files: what a recording's content hash covers, the same
// set the browser page packages.
#include "content/data_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/support/temp_dir.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

void Put(const test_support::TempDir& dir, const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(dir.File(path)).parent_path());
  std::ofstream(dir.File(path), std::ios::binary) << text;
}

TEST(GameDataFiles, DataIsWhatTheGameLoadsNotTheCodeBesideIt) {
  const struct {
    const char* path;
    bool data;
  } cases[] = {
      {"content/levels.json", true},        {"content/sub/extra.txt", true},   {"assets/sprites/gear.png", true},
      {"assets/sounds/Music.ogg", true},    {"assets/shaders/ripple.frag", true},
      {"content/level_objects.cpp", false}, {"content/settings.h", false},     {"content/CMakeLists.txt", false},
      {"content/README.md", false},         {"assets/sprites/README.md", false}, {"assets/.hidden", false},
      {"content/.git/x.json", false},       {"docs/notes.json", false},        {"contents/x.json", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsGameDataFile(c.path), c.data) << c.path;
}

TEST(GameDataFiles, ListsTheDataAndEveryFileAContentFileNames) {
  test_support::TempDir root;
  Put(root, "content/sounds.json", R"({"sounds": [{"clip": "assets/sounds/a.ogg"}, {"clip": "extra/b.ogg"},
                                      {"clip": "../outside.ogg"}, {"clip": "/etc/passwd"}, {"clip": "no/such.ogg"}]})");
  Put(root, "content/broken.json", "{ not json");
  Put(root, "content/code.cpp", "int x;");
  Put(root, "content/README.md", "notes");
  Put(root, "assets/sounds/a.ogg", "a");
  Put(root, "extra/b.ogg", "b");
  Put(root, "extra/unnamed.ogg", "c");
  Put(root, "outside.ogg", "d");
  std::string error;
  const auto files = GameDataFiles(root.path(), &error);
  ASSERT_TRUE(files) << error;
  const std::vector<std::string> want = {"assets/sounds/a.ogg", "content/broken.json", "content/sounds.json",
                                         "extra/b.ogg"};
  EXPECT_EQ(*files, want);
}

TEST(GameDataFiles, TheShippedContentNamesOnlyFilesItShips) {
  // Whatever the shipped content names lies in content/ or assets/, which
  // the page packages whole: the desktop and the page hash the same files.
  std::string error;
  const auto files = GameDataFiles(UPDRAFT_SOURCE_DIR, &error);
  ASSERT_TRUE(files) << error;
  EXPECT_GT(files->size(), 20u);
  for (const std::string& f : *files) EXPECT_TRUE(IsGameDataFile(f)) << f;
  for (const char* f : {"content/levels.json", "content/objects.json", "assets/sounds/Music.ogg", "assets/icon.png"})
    EXPECT_NE(std::find(files->begin(), files->end(), f), files->end()) << f;
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
