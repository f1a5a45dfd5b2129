#include "engine/core/keep_larger_save.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using test_support::TempDir;

/// Plain decimal text, 0 to 1000: enough to tell values and damage apart.
NumberCodec DecimalCodec() {
  NumberCodec codec;
  codec.decode = [](const Bytes& bytes) {
    const std::string text(bytes.begin(), bytes.end());
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos ||
        std::stoll(text) > 1000)
      return StoredNumber{StoredNumber::State::Damaged, 0, "no number"};
    return StoredNumber{StoredNumber::State::Valid, std::stoll(text), {}};
  };
  codec.encode = [](std::int64_t v, Bytes& out) {
    const std::string text = std::to_string(v);
    out.assign(text.begin(), text.end());
  };
  return codec;
}

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(KeepLargerSave, WritesOnlyWhatIsLargerAndKeepsDamageAside) {
  struct Case {
    const char* what;
    std::optional<std::string> before;  // nothing: no file
    std::int64_t candidate;
    std::string after;
    bool wrote;
    bool kept;
  };
  const Case cases[] = {
      {"no file", std::nullopt, 7, "7", true, false},
      {"smaller best", "3", 7, "7", true, false},
      {"equal best", "7", 7, "7", false, false},
      {"larger best", "100", 7, "100", false, false},
      {"damage", "abc", 7, "7", true, true},
      {"out of range", "99999", 7, "7", true, true},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string path = dir.File("best");
    if (c.before) std::ofstream(path) << *c.before;
    KeepLargerResult r = SaveKeepingLarger(path, dir.File("lock"), c.candidate, DecimalCodec(), 64);
    EXPECT_TRUE(r.ok) << c.what << ": " << r.error;
    EXPECT_EQ(r.wrote, c.wrote) << c.what;
    EXPECT_EQ(Contents(path), c.after) << c.what;
    EXPECT_EQ(r.stored, std::stoll(c.after)) << c.what;
    EXPECT_EQ(!r.keptAs.empty(), c.kept) << c.what;
    if (c.kept) EXPECT_EQ(Contents(r.keptAs), *c.before) << c.what;
  }
}

TEST(KeepLargerSave, EachDamageIsKeptInItsOwnGeneration) {
  TempDir dir;
  const std::string path = dir.File("best");
  for (int i = 1; i <= 3; ++i) {
    std::ofstream(path) << "damage " << i;
    KeepLargerResult r = SaveKeepingLarger(path, dir.File("lock"), i, DecimalCodec(), 64);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.keptAs, DamagedCopyName(path, i));
  }
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(Contents(DamagedCopyName(path, i)), "damage " + std::to_string(i));
}

TEST(KeepLargerSave, AFifoInPlaceOfTheFileIsRefusedWithoutWaiting) {
  TempDir dir;
  const std::string path = dir.File("best");
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  // Read alone must not block on the FIFO: it is no regular file, so it is damage.
  EXPECT_EQ(ReadStoredNumber(path, DecimalCodec(), 64).state, StoredNumber::State::Damaged);
  KeepLargerResult r = SaveKeepingLarger(path, dir.File("lock"), 9, DecimalCodec(), 64);
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(Contents(path), "9");
}

// ---- Two processes interleaved at every step ------------------------------

/// A child process that saves one value, pausing at each step of the save
/// until the parent lets it go on: it reports the step it reached on one pipe
/// and waits for a byte on the other.
class SteppedWriter {
 public:
  SteppedWriter(const std::string& path, const std::string& lock, std::int64_t value) {
    int report[2], go[2];
    if (::pipe(report) != 0 || ::pipe(go) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(report[0]);
      ::close(go[1]);
      const int out = report[1], in = go[0];
      SetKeepLargerStepHookForTesting([out, in](KeepLargerStep step) {
        const char c = static_cast<char>(step);
        char ack;
        if (::write(out, &c, 1) != 1 || ::read(in, &ack, 1) != 1) ::_exit(3);
      });
      KeepLargerResult r = SaveKeepingLarger(path, lock, value, DecimalCodec(), 64);
      ::_exit(r.ok ? 0 : 1);
    }
    ::close(report[1]);
    ::close(go[0]);
    report_ = report[0];
    go_ = go[1];
  }
  ~SteppedWriter() {
    ::close(report_);
    ::close(go_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }

  /// Waits until the child reports its next step (blocks while it waits for the lock).
  KeepLargerStep Next() {
    char c = 0;
    if (::read(report_, &c, 1) != 1) throw std::runtime_error("writer ended early");
    return static_cast<KeepLargerStep>(c);
  }
  void Go() {
    const char c = 1;
    if (::write(go_, &c, 1) != 1) throw std::runtime_error("writer gone");
  }
  /// Lets the child run its remaining steps to the end; its exit status.
  int Finish(bool stepPending) {
    if (stepPending) Go();
    for (;;) {
      char c = 0;
      if (::read(report_, &c, 1) != 1) break;  // the child has exited
      Go();
    }
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int report_ = -1, go_ = -1;
};

/// True once some process waits in flock for the lock file `lock` (a state the
/// kernel shows in /proc/locks as a blocked request on the file's inode).
bool SomeoneWaitsFor(const std::string& lock) {
  struct stat st{};
  if (::stat(lock.c_str(), &st) != 0) return false;
  std::ifstream locks("/proc/locks");
  const std::string inode = ":" + std::to_string(st.st_ino) + " ";
  for (std::string line; std::getline(locks, line);)
    if (line.find("->") != std::string::npos && line.find("FLOCK") != std::string::npos &&
        line.find(inode) != std::string::npos)
      return true;
  return false;
}

TEST(KeepLargerSave, TwoProcessesInterleavedAtEveryStepKeepTheLarger) {
  if (!std::filesystem::exists("/proc/locks")) GTEST_SKIP() << "no /proc/locks to see a waiting writer";
  // Both copies read best 3 when they started; A then saves 100, B saves 5.
  // For each step at which one writer pauses, the other runs its save as far
  // as it can (to the end, or into the lock the first holds); then the first
  // finishes, then the second: in half of the cases the lower one is last.
  const KeepLargerStep pauses[] = {KeepLargerStep::Begin, KeepLargerStep::Locked, KeepLargerStep::Read,
                                   KeepLargerStep::Written, KeepLargerStep::Done};
  int interleavings = 0;
  for (const auto& [first, second] : {std::pair{100, 5}, std::pair{5, 100}}) {
    for (KeepLargerStep pause : pauses) {
      TempDir dir;
      const std::string path = dir.File("best"), lock = dir.File("lock");
      std::ofstream(path) << "3";
      SteppedWriter a(path, lock, first);
      KeepLargerStep at = a.Next();
      while (at != pause && at != KeepLargerStep::Done) {
        a.Go();
        at = a.Next();
      }
      if (at != pause) {  // this writer never reaches that step (it does not write)
        ASSERT_EQ(a.Finish(true), 0);
        continue;
      }
      SteppedWriter b(path, lock, second);
      ASSERT_EQ(b.Next(), KeepLargerStep::Begin);
      b.Go();
      const bool aHoldsTheLock = pause == KeepLargerStep::Locked || pause == KeepLargerStep::Read ||
                                 pause == KeepLargerStep::Written;
      if (aHoldsTheLock) {
        // B must now be waiting in the lock, not past it.
        while (!SomeoneWaitsFor(lock)) std::this_thread::yield();
      } else {
        // Nothing holds B back: it saves completely while A is paused.
        EXPECT_EQ(b.Finish(false), 0);
      }
      ASSERT_EQ(a.Finish(true), 0);
      if (aHoldsTheLock) EXPECT_EQ(b.Finish(false), 0);
      EXPECT_EQ(Contents(path), "100") << "first " << first << " paused at step " << static_cast<int>(pause);
      ++interleavings;
    }
  }
  EXPECT_EQ(interleavings, 10);  // both writers reach every step
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
