#pragma once
// A monotonic save: a number kept in a file that only ever grows, however
// many copies of the game write it at once (a best score, a per-day record).
//
// SaveKeepingLarger decides under an exclusive advisory lock on a lock file
// beside the value: it reads what the file holds now, compares, and writes the
// larger atomically (WriteFileAtomically). A copy that read an old value when
// it started can therefore never lower what another copy saved since. A file
// that exists but holds no valid value is kept aside first (KeepDamagedFile),
// never overwritten.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/file_io.h"

namespace updraft {

/// An exclusive advisory lock (flock) on `path`, created when missing, held
/// from construction until destruction. Blocks until it is held; `held()` is
/// false (with `error()`) when the lock file cannot be opened or locked.
/// Locks of one process's two FileLocks exclude each other too.
class FileLock {
 public:
  explicit FileLock(const std::string& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool held() const { return fd_ >= 0; }
  const std::string& error() const { return error_; }

 private:
  int fd_ = -1;
  std::string error_;
};

/// What a file read for a monotonic save holds.
struct StoredNumber {
  enum class State { Missing, Valid, Damaged };
  State state = State::Missing;
  std::int64_t value = 0;  // when Valid
  std::string why;         // when Damaged: what is wrong, for the log
};

/// How a monotonic value is stored: the file's bytes to a value, a value to bytes.
struct NumberCodec {
  /// The value in `bytes`; State::Damaged for anything that is not a valid one.
  std::function<StoredNumber(const Bytes& bytes)> decode;
  /// Writes the bytes of `value` to `out`, replacing what it held.
  std::function<void(std::int64_t value, Bytes& out)> encode;
};

/// The buffers a monotonic save reads and writes through. A caller that
/// saves in play keeps one: once large enough, a save allocates nothing.
struct SaveRoom {
  Bytes read, written;
};

struct KeepLargerResult {
  /// The file holds `stored` afterwards (false: nothing was changed, see `error`).
  bool ok = false;
  /// `candidate` was written (it was larger, or the file held no valid value).
  bool wrote = false;
  /// The value the file holds after the save: the larger of the two.
  std::int64_t stored = 0;
  /// What the file held before the save.
  StoredNumber found;
  /// Where a damaged file was kept, when one was.
  std::string keptAs;
  std::string error;
};

/// Reads the value in `path` (at most `maxBytes`); Missing when there is no
/// file, Damaged when it cannot be read or decoded. `room`, when given, holds
/// the bytes read.
StoredNumber ReadStoredNumber(const std::string& path, const NumberCodec& codec, std::size_t maxBytes,
                              Bytes* room = nullptr);

/// Stores the larger of `candidate` and the value `path` holds now, deciding
/// under an exclusive lock on `lockPath` (which every writer of `path` must
/// use; it may be shared by several values). A damaged file is kept aside with
/// KeepDamagedFile before `candidate` replaces it; when it cannot be kept,
/// nothing is written. Never throws for file errors: they are in the result.
KeepLargerResult SaveKeepingLarger(const std::string& path, const std::string& lockPath, std::int64_t candidate,
                                   const NumberCodec& codec, std::size_t maxBytes, SaveRoom* room = nullptr);

/// The steps of SaveKeepingLarger, for tests that interleave two writers.
enum class KeepLargerStep { Begin, Locked, Read, Written, Done };

/// Test hook: called at each step of every later SaveKeepingLarger in this
/// process (Written only when a write happened). Empty to clear.
void SetKeepLargerStepHookForTesting(std::function<void(KeepLargerStep)> hook);

}  // namespace updraft
