#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "tests/support/temp_dir.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using test_support::TempDir;
using namespace std::string_literals;

TEST(Prefs, PersistAcrossWorlds) {
  TempDir dir;
  {
    // This world is gone before the next one opens the same directory, so the value can only come
    // back through the file.
    World world(WorldSettings{.dataDirectory = dir.str()});
    EXPECT_FALSE(world.prefs().HasKey("isAudioOn"));
    EXPECT_EQ(world.prefs().GetInt("isAudioOn", 1), 1);
    world.prefs().SetInt("isAudioOn", 0);
  }
  World again(WorldSettings{.dataDirectory = dir.str()});
  EXPECT_TRUE(again.prefs().HasKey("isAudioOn"));
  EXPECT_EQ(again.prefs().GetInt("isAudioOn", 1), 0);
}

TEST(Prefs, DamagedLinesAreSkippedAndTheFileIsKeptBesideAtTheNextChange) {
  TempDir dir;
  const std::string path = dir.File("prefs.txt");
  // Five lines are bad: one has no equals sign, 12x has trailing text, 99999999999 does not fit a
  // 32-bit int, =3 has no key and the last has a NUL after its number. The s suffix keeps that NUL
  // and what follows it, where a plain literal would end there.
  const std::string damaged = "good=5\nnoequals\nbad=12x\nhuge=99999999999\n=3\nalso=-2\nnul=1\0\n"s;
  std::ofstream(path, std::ios::binary) << damaged;
  ScopedLogCapture log;
  Prefs prefs(path);
  EXPECT_EQ(prefs.GetInt("good"), 5);
  EXPECT_EQ(prefs.GetInt("also"), -2);
  EXPECT_FALSE(prefs.HasKey("bad"));
  EXPECT_FALSE(prefs.HasKey("huge"));
  EXPECT_FALSE(prefs.HasKey("nul"));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].text.find("5 unreadable line(s) skipped (the first is line 2)"), std::string::npos)
      << log.lines()[0].text;
  // Loading alone leaves the damaged file in place. This first change sets the original bytes
  // aside and writes the readable entries with the new one, sorted by key.
  prefs.SetInt("isAudioOn", 0);
  auto kept = ReadFileBytes(path + ".damaged");
  ASSERT_TRUE(kept);
  EXPECT_EQ(std::string(kept->begin(), kept->end()), damaged);
  auto written = ReadFileBytes(path);
  ASSERT_TRUE(written);
  EXPECT_EQ(std::string(written->begin(), written->end()), "also=-2\ngood=5\nisAudioOn=0\n");
  // The rewritten file is sound: the next change keeps no new copy.
  Prefs again(path);
  again.SetInt("ShowInfoPanel", 1);
  kept = ReadFileBytes(path + ".damaged");
  EXPECT_EQ(std::string(kept->begin(), kept->end()), damaged);
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST(Prefs, WindowsLineEndingsReadAsOrdinaryOnes) {
  TempDir dir;
  std::ofstream(dir.File("prefs.txt"), std::ios::binary) << "isAudioOn=0\r\nShowInfoPanel=1\r\n";
  ScopedLogCapture log;
  Prefs prefs(dir.File("prefs.txt"));
  EXPECT_EQ(prefs.GetInt("isAudioOn", 1), 0);
  EXPECT_EQ(prefs.GetInt("ShowInfoPanel"), 1);
  EXPECT_TRUE(log.lines().empty());
  prefs.SetInt("isAudioOn", 1);
  // Had the carriage returns counted as part of the values, both lines would have been damaged,
  // and the change above would have left this copy.
  EXPECT_FALSE(std::filesystem::exists(dir.File("prefs.txt.damaged")));
}

TEST(Prefs, ARepeatedKeyKeepsTheFirstSaysSoAndTheFileIsKept) {
  TempDir dir;
  const std::string path = dir.File("prefs.txt");
  const std::string text = "isAudioOn=0\nShowInfoPanel=1\nisAudioOn=1\n";
  std::ofstream(path, std::ios::binary) << text;
  ScopedLogCapture log;
  Prefs prefs(path);
  EXPECT_EQ(prefs.GetInt("isAudioOn", 7), 0);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].text.find("1 repeated key(s) ignored, the first of each kept (the first repeat is line 3)"),
            std::string::npos)
      << log.lines()[0].text;
  prefs.SetInt("ShowInfoPanel", 0);
  auto kept = ReadFileBytes(path + ".damaged");
  ASSERT_TRUE(kept);
  EXPECT_EQ(std::string(kept->begin(), kept->end()), text);
}

TEST(Prefs, AFifoInPlaceOfTheFileGivesDefaultsWithoutWaiting) {
  TempDir dir;
  const std::string path = dir.File("prefs.txt");
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  ScopedLogCapture log;
  Prefs prefs(path);
  EXPECT_EQ(prefs.GetInt("isAudioOn", 1), 1);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].text.find("not a regular file"), std::string::npos) << log.lines()[0].text;
  prefs.SetInt("isAudioOn", 0);
  EXPECT_EQ(Prefs(path).GetInt("isAudioOn", 1), 0);
}

TEST(Prefs, AnUnreadableFileGivesDefaultsAndIsKeptBeside) {
  TempDir dir;
  const std::string path = dir.File("prefs.txt");
  // Far over the limit, and sparse: the reader must refuse it without reading it.
  { std::ofstream(path) << "isAudioOn=0\n"; }
  std::filesystem::resize_file(path, 1ull << 32);
  ScopedLogCapture log;
  Prefs prefs(path);
  // The stored value is 0 and its line is well formed, so getting the default of 1 shows that
  // nothing from the oversized file was used.
  EXPECT_EQ(prefs.GetInt("isAudioOn", 1), 1);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].text.find("too large"), std::string::npos) << log.lines()[0].text;
  prefs.SetInt("isAudioOn", 0);
  EXPECT_EQ(std::filesystem::file_size(path + ".damaged"), 1ull << 32);
  EXPECT_EQ(Prefs(path).GetInt("isAudioOn", 1), 0);
}

std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  // A directory iterator gives entries in no set order, so they are sorted to compare with a fixed
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(AtomicWrite, FailureAtAnyStageKeepsThePreviousFile) {
  TempDir dir;
  std::string path = dir.str() + "/save.dat";
  ASSERT_TRUE(WriteFileAtomically(path, std::string("old")));
  for (AtomicWriteStage stage : {AtomicWriteStage::Open, AtomicWriteStage::Write, AtomicWriteStage::Sync,
                                 AtomicWriteStage::Rename}) {
    // The failure is set for one write only, so it is set again on each pass, and the write after
    // the loop goes through.
    FailNextAtomicWriteForTesting(stage);
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(path, std::string("new"), &error));
    EXPECT_FALSE(error.empty());
    auto bytes = ReadFileBytes(path);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "old");
    // A failed write must also remove its own temporary, at whichever stage it stopped.
    EXPECT_EQ(FilesIn(dir.str()), std::vector<std::string>{"save.dat"});
  }
  ASSERT_TRUE(WriteFileAtomically(path, std::string("new")));
  auto bytes = ReadFileBytes(path);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "new");
}

TEST(AtomicWrite, LeftoversOfKilledWritesAreRemovedButALiveWritersAreNot) {
  TempDir dir;
  const std::string path = dir.File("PL_DATA.dat");
  ASSERT_TRUE(WriteFileAtomically(path, std::string("score")));
  // This name and the suffixed one after it both belong to path and are the two to be removed. The
  // third belongs to prefs.txt and must stay, though it looks alike.
  std::ofstream(path + ".tmp") << "older version";
  std::ofstream(path + ".tmp-a1B2c3") << "killed";
  std::ofstream(dir.File("prefs.txt.tmp-zzzzzz")) << "another file's";
  // A writer that is still at work holds the lock on its temporary.
  const std::string live = path + ".tmp-live00";
  int fd = ::open(live.c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  // The lock belongs to this open file and not to the process, so a second open of the same file
  // is refused it even from within this test. Closing fd releases it, after which the file counts
  // as a leftover and the last call removes it.
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  EXPECT_EQ(RemoveLeftoverTemporaries(path), 2);
  ::close(fd);
  EXPECT_EQ(FilesIn(dir.str()),
            (std::vector<std::string>{"PL_DATA.dat", "PL_DATA.dat.tmp-live00", "prefs.txt.tmp-zzzzzz"}));
  EXPECT_EQ(RemoveLeftoverTemporaries(path), 1);
}

TEST(ReadFile, EachReaderSetsItsLimitAndAHugeFileIsNotRead) {
  TempDir dir;
  const std::string path = dir.File("big.dat");
  { std::ofstream(path) << "x"; }
  std::filesystem::resize_file(path, 4ull << 30);  // sparse: costs no disk
  std::string error;
  EXPECT_FALSE(ReadFileBytes(path, 4096, &error));
  EXPECT_EQ(error, "too large (4294967296 bytes, at most 4096)");
  EXPECT_FALSE(ReadFileBytes(path, kDefaultReadLimit));
  std::filesystem::resize_file(path, 4096);
  EXPECT_EQ(ReadFileBytes(path, 4096)->size(), 4096u);
  EXPECT_FALSE(ReadFileBytes(path, 4095));
  EXPECT_FALSE(ReadFileBytes(dir.File("missing"), 10, &error));
  EXPECT_EQ(error, "cannot open: No such file or directory");
}

TEST(ReadFile, OnlyRegularFilesAreReadAndNoneIsWaitedOn) {
  TempDir dir;
  // A FIFO with no writer would block open(2) forever; a device never ends.
  const std::string fifo = dir.File("PL_DATA.dat");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, std::string("/dev/zero"), dir.str()}) {
    std::string error;
    EXPECT_FALSE(ReadFileBytes(path, 1 << 20, &error)) << path;
    EXPECT_EQ(error, "not a regular file") << path;
  }
}

TEST(Device, OpenedAddressesAreRecorded) {
  TempDir dir;
  World world(WorldSettings{.dataDirectory = dir.str()});
  std::string opened;
  // The device passes the address to this callback and also keeps it in its own list, so both are
  // checked.
  world.device().SetUrlOpener([&](const std::string& url) { opened = url; });
  world.device().OpenURL("https://example.org/a");
  EXPECT_EQ(opened, "https://example.org/a");
  ASSERT_EQ(world.device().openedUrls().size(), 1u);
  EXPECT_EQ(world.device().dataDirectory(), dir.str());
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
