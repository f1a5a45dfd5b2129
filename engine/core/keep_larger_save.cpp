#include "engine/core/keep_larger_save.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace updraft {
namespace {
namespace FILE_LOCAL {

std::function<void(KeepLargerStep)>& KeepLargerHook() {
  static std::function<void(KeepLargerStep)> hook;
  return hook;
}

void ReachStep(KeepLargerStep step) {
  if (KeepLargerHook()) KeepLargerHook()(step);
}

}  // namespace FILE_LOCAL
}  // namespace

void SetKeepLargerStepHookForTesting(std::function<void(KeepLargerStep)> hook) { FILE_LOCAL::KeepLargerHook() = std::move(hook); }

FileLock::FileLock(const std::string& path) {
  // O_NONBLOCK: a FIFO planted under the lock's name must not hang the open.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0644);
  if (fd < 0) {
    error_ = "cannot open the lock file " + path + ": " + std::strerror(errno);
    return;
  }
  int rc;
  do rc = ::flock(fd, LOCK_EX);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    error_ = "cannot lock " + path + ": " + std::strerror(errno);
    ::close(fd);
    return;
  }
  fd_ = fd;
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

StoredNumber ReadStoredNumber(const std::string& path, const NumberCodec& codec, std::size_t maxBytes, Bytes* room) {
  // No file is asked first: the first save of all makes no message to drop.
  if (::access(path.c_str(), F_OK) != 0 && errno == ENOENT) return {};
  Bytes own;
  Bytes& bytes = room ? *room : own;
  std::string why;
  if (!ReadFileInto(path, maxBytes, bytes, &why)) {
    if (::access(path.c_str(), F_OK) != 0 && errno == ENOENT) return {};
    return {StoredNumber::State::Damaged, 0, why};
  }
  return codec.decode(bytes);
}

KeepLargerResult SaveKeepingLarger(const std::string& path, const std::string& lockPath, std::int64_t candidate,
                                   const NumberCodec& codec, std::size_t maxBytes, SaveRoom* room) {
  KeepLargerResult result;
  FILE_LOCAL::ReachStep(KeepLargerStep::Begin);
  {
    FileLock lock(lockPath);
    if (!lock.held()) {
      result.error = lock.error();
      FILE_LOCAL::ReachStep(KeepLargerStep::Done);
      return result;
    }
    FILE_LOCAL::ReachStep(KeepLargerStep::Locked);
    result.found = ReadStoredNumber(path, codec, maxBytes, room ? &room->read : nullptr);
    FILE_LOCAL::ReachStep(KeepLargerStep::Read);
    if (result.found.state == StoredNumber::State::Valid && result.found.value >= candidate) {
      result.ok = true;
      result.stored = result.found.value;
    } else {
      bool writable = true;
      if (result.found.state == StoredNumber::State::Damaged) {
        std::string error;
        if (KeepDamagedFile(path, &error, &result.keptAs)) {
        } else if (::access(path.c_str(), F_OK) == 0) {
          result.error = "could not be read and not be kept aside (" + error + "); not replaced";
          writable = false;
        }
      }
      if (writable) {
        std::string error;
        Bytes own;
        Bytes& bytes = room ? room->written : own;
        codec.encode(candidate, bytes);
        if (WriteFileAtomically(path, bytes, &error)) {
          result.ok = result.wrote = true;
          result.stored = candidate;
          FILE_LOCAL::ReachStep(KeepLargerStep::Written);
        } else {
          result.error = error;
        }
      }
    }
  }
  FILE_LOCAL::ReachStep(KeepLargerStep::Done);
  return result;
}

}  // namespace updraft
