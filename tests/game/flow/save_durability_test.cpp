// The best-score file under the failures a phone meets: a process killed
// mid-write, two copies of the game on one data folder, a full disk and a
// read-only folder. Each case runs in a child process, so a kill, a private
// mount or a changed identity never reaches the test runner.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/flow/data_encrypt_ctrl.h"
#include "game/flow/score_manager_ctrl.h"
#include "tests/game/flow/flow_test_support.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using testing_flow::ShippedSettings;
using testing_flow::TempDir;
namespace fs = std::filesystem;

constexpr int kSkip = 77;

/// A world on `dir` with a started save store.
struct SaveWorld {
  explicit SaveWorld(const std::string& dir) : world(WorldSettings{.dataDirectory = dir}) {
    store = &world.CreateGameObject("Save Store")
                 .AddComponent<DataEncryptCtrl>(ShippedSettings().saveKey, ShippedSettings().saveIv);
    world.RunFrames(1);
  }
  World world;
  DataEncryptCtrl* store = nullptr;
};

/// Runs `body` in a child process; its exit code (or 128 + signal).
int InChild(const std::function<int()>& body) {
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    int code = 1;
    try {
      code = body();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "child: %s\n", e.what());
    }
    std::fflush(nullptr);
    ::_exit(code);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

int ScoreIn(const std::string& dir) {
  DataEncryptCtrl::instance = nullptr;
  SaveWorld w(dir);
  std::optional<std::string> text = w.store->FetchHighScoreData();
  return text ? std::stoi(*text) : -1;
}

int KillCount() {
  const char* n = std::getenv("UPDRAFT_SAVE_KILLS");
  return n && *n ? std::atoi(n) : 40;
}

TEST(SaveUnderKill, EveryKillLeavesTheOldOrTheNewScore) {
  TempDir dir;
  { SaveWorld(dir.path()).store->StoreHighScore("1000"); }
  int last = 1000, rounds = 0, caughtWriting = 0;
  std::mt19937 random(12345);
  const int kills = KillCount();
  for (int k = 0; k < kills; ++k) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
      ::close(pipeFds[0]);
      DataEncryptCtrl::instance = nullptr;
      SaveWorld w(dir.path());
      const int ready = -1;
      if (::write(pipeFds[1], &ready, sizeof ready) != sizeof ready) ::_exit(3);
      for (int n = last + 1;; ++n) {
        w.store->StoreHighScore(std::to_string(n));
        if (::write(pipeFds[1], &n, sizeof n) != sizeof n) ::_exit(3);
      }
    }
    ::close(pipeFds[1]);
    int n = 0;
    ASSERT_EQ(::read(pipeFds[0], &n, sizeof n), static_cast<ssize_t>(sizeof n));  // set up, about to write
    // Anywhere from before the first write to a few dozen writes in, counted in
    // the writes the child reports, so a busy machine kills at the same points;
    // then a short random wait lands the kill somewhere inside the next write.
    const int writesBeforeKill = std::uniform_int_distribution<int>(0, 30)(random);
    int reported = last;
    for (int w = 0; w < writesBeforeKill; ++w) {
      ASSERT_EQ(::read(pipeFds[0], &n, sizeof n), static_cast<ssize_t>(sizeof n));
      reported = n;
    }
    ::usleep(std::uniform_int_distribution<int>(0, 400)(random));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    while (::read(pipeFds[0], &n, sizeof n) == sizeof n) reported = n;
    ::close(pipeFds[0]);
    // The last write the child reported, or the one it was making.
    const int stored = ScoreIn(dir.path());
    ASSERT_TRUE(stored == reported || stored == reported + 1)
        << "kill " << k << ": the file reads " << stored << ", the last completed write was " << reported;
    if (stored != last) ++rounds;
    if (stored == reported + 1) ++caughtWriting;
    last = stored;
  }
  std::printf("%d kills: %d after at least one write, %d between a rename and its report; %d writes in all\n", kills,
              rounds, caughtWriting, last - 1000);
  // Kills that all land before the first write would test nothing.
  EXPECT_GT(rounds, kills / 2);
  // What the killed writes left behind goes at the next start.
  ScoreIn(dir.path());
  EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"PL_DATA.dat", DataEncryptCtrl::lockFileName}));
}

TEST(SaveConcurrency, TwoGamesSavingAtOnceLeaveTheLargerWholeScore) {
  TempDir dir;
  constexpr int kWrites = 300;
  auto writer = [&](int first) {
    return [&dir, first] {
      DataEncryptCtrl::instance = nullptr;
      SaveWorld w(dir.path());
      for (int n = first; n < first + kWrites; ++n) {
        try {
          w.store->StoreHighScore(std::to_string(n));
        } catch (const std::exception& e) {
          std::fprintf(stderr, "write %d: %s\n", n, e.what());
          return 1;
        }
        // A save that reads back as nothing at any moment is what the other
        // game would start with.
        if (!w.store->FetchHighScoreData()) {
          std::fprintf(stderr, "after write %d the file is unreadable\n", n);
          return 2;
        }
      }
      return 0;
    };
  };
  std::fflush(nullptr);
  pid_t a = ::fork();
  if (a == 0) ::_exit(writer(1)());
  pid_t b = ::fork();
  if (b == 0) ::_exit(writer(100000)());
  int statusA = 0, statusB = 0;
  ::waitpid(a, &statusA, 0);
  ::waitpid(b, &statusB, 0);
  EXPECT_TRUE(WIFEXITED(statusA) && WEXITSTATUS(statusA) == 0);
  EXPECT_TRUE(WIFEXITED(statusB) && WEXITSTATUS(statusB) == 0);
  const int stored = ScoreIn(dir.path());
  // Each save keeps the larger: whatever the order, the larger game's last best.
  EXPECT_EQ(stored, 100000 + kWrites - 1);
  EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"PL_DATA.dat", DataEncryptCtrl::lockFileName}));
}

/// Mounts a private tmpfs of `options` on `dir` in a mount namespace of this
/// (child) process; false where the machine does not allow it.
bool PrivateTmpfs(const std::string& dir, const char* options) {
  if (::geteuid() != 0) {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
    std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
  } else if (::unshare(CLONE_NEWNS) != 0) {
    return false;
  }
  if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  return ::mount("tmpfs", dir.c_str(), "tmpfs", 0, options) == 0;
}

/// In the child: the old best is stored, `spoil` makes the folder refuse
/// writes, then a better score's save must fail with one clear log line and
/// leave the old file byte for byte.
int OldBestSurvives(const std::string& dir, const std::function<bool()>& spoil, const char* reason) {
  DataEncryptCtrl::instance = nullptr;
  SaveWorld w(dir);
  w.store->StoreHighScore("41");
  const Bytes before = ReadFileBytes(dir + "/PL_DATA.dat").value_or(Bytes{});
  if (!spoil()) return kSkip;
  auto& manager = w.world.CreateGameObject("Run Manager").AddComponent<ScoreManagerCtrl>();
  ScopedLogCapture log;
  manager.setNewHighScore(42);
  if (log.lines().size() != 1 || log.lines()[0].text.find("best score not saved") == std::string::npos ||
      log.lines()[0].text.find(reason) == std::string::npos) {
    std::fprintf(stderr, "expected one line naming \"%s\", got %zu:\n", reason, log.lines().size());
    for (const auto& line : log.lines()) std::fprintf(stderr, "  %s\n", line.text.c_str());
    return 2;
  }
  std::printf("logged: %s\n", log.lines()[0].text.c_str());
  if (ReadFileBytes(dir + "/PL_DATA.dat").value_or(Bytes{}) != before || w.store->FetchHighScoreData() != "41") {
    std::fprintf(stderr, "the old best did not survive\n");
    return 3;
  }
  for (const auto& name : FilesIn(dir))
    if (name.find(".tmp") != std::string::npos) {
      std::fprintf(stderr, "a temporary was left: %s\n", name.c_str());
      return 4;
    }
  return 0;
}

TEST(SaveOnAFullDisk, TheOldBestSurvivesWithOneLogLine) {
  TempDir dir;
  const int code = InChild([&] {
    if (!PrivateTmpfs(dir.path(), "size=64k")) return kSkip;
    return OldBestSurvives(
        dir.path(),
        [&] {
          // Fill every block that is left.
          std::FILE* filler = std::fopen((dir.path() + "/filler").c_str(), "wb");
          if (!filler) return false;
          std::vector<char> block(4096, 'x');
          while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
          }
          std::fclose(filler);
          return true;
        },
        "No space left on device");
  });
  if (code == kSkip) GTEST_SKIP() << "this machine allows no private tmpfs mount";
  EXPECT_EQ(code, 0);
}

TEST(SaveInAReadOnlyFolder, TheOldBestSurvivesWithOneLogLine) {
  TempDir dir;
  const int code = InChild([&] {
    if (!PrivateTmpfs(dir.path(), "size=64k")) return kSkip;
    return OldBestSurvives(
        dir.path(), [&] { return ::mount(nullptr, dir.path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; },
        "Read-only file system");
  });
  if (code == kSkip) GTEST_SKIP() << "this machine allows no private tmpfs mount";
  EXPECT_EQ(code, 0);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
