#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "tests/support/temp_dir.h"

namespace updraft {
namespace {

using test_support::TempDir;

TEST(Prefs, PersistAcrossWorlds) {
  TempDir dir;
  {
    World world(WorldSettings{.dataDirectory = dir.str()});
    EXPECT_FALSE(world.prefs().HasKey("isAudioOn"));
    EXPECT_EQ(world.prefs().GetInt("isAudioOn", 1), 1);
    world.prefs().SetInt("isAudioOn", 0);
  }
  World again(WorldSettings{.dataDirectory = dir.str()});
  EXPECT_TRUE(again.prefs().HasKey("isAudioOn"));
  EXPECT_EQ(again.prefs().GetInt("isAudioOn", 1), 0);
}

TEST(Prefs, DamagedLinesAreSkippedNotFatal) {
  TempDir dir;
  std::ofstream(dir.str() + "/prefs.txt") << "good=5\nnoequals\nbad=12x\nhuge=99999999999\n=3\nalso=-2\n";
  ScopedLogCapture log;
  Prefs prefs(dir.str() + "/prefs.txt");
  EXPECT_EQ(prefs.GetInt("good"), 5);
  EXPECT_EQ(prefs.GetInt("also"), -2);
  EXPECT_FALSE(prefs.HasKey("bad"));
  EXPECT_FALSE(prefs.HasKey("huge"));
  EXPECT_EQ(log.lines().size(), 4u);
}

TEST(AtomicWrite, FailureAtAnyStageKeepsThePreviousFile) {
  TempDir dir;
  std::string path = dir.str() + "/save.dat";
  ASSERT_TRUE(WriteFileAtomically(path, std::string("old")));
  for (AtomicWriteStage stage : {AtomicWriteStage::Open, AtomicWriteStage::Write, AtomicWriteStage::Sync,
                                 AtomicWriteStage::Rename}) {
    FailNextAtomicWriteForTesting(stage);
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(path, std::string("new"), &error));
    EXPECT_FALSE(error.empty());
    auto bytes = ReadFileBytes(path);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "old");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  }
  ASSERT_TRUE(WriteFileAtomically(path, std::string("new")));
  auto bytes = ReadFileBytes(path);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "new");
}

TEST(Device, OpenedAddressesAreRecorded) {
  TempDir dir;
  World world(WorldSettings{.dataDirectory = dir.str()});
  std::string opened;
  world.device().SetUrlOpener([&](const std::string& url) { opened = url; });
  world.device().OpenURL("https://example.org/a");
  EXPECT_EQ(opened, "https://example.org/a");
  ASSERT_EQ(world.device().openedUrls().size(), 1u);
  EXPECT_EQ(world.device().dataDirectory(), dir.str());
}

}  // namespace
}  // namespace updraft
