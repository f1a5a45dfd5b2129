#include "engine/core/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace updraft {
namespace {
namespace FILE_LOCAL {

AtomicWriteStage g_failAt = AtomicWriteStage::None;

bool Fail(AtomicWriteStage stage) {
  if (g_failAt != stage) return false;
  g_failAt = AtomicWriteStage::None;
  errno = EIO;
  return true;
}

std::string Describe(const char* what, const std::string& path) {
  return std::string(what) + " " + path + ": " + std::strerror(errno);
}

std::string DirectoryOf(const std::string& path) {
  std::string dir = std::filesystem::path(path).parent_path().string();
  return dir.empty() ? "." : dir;
}

void SyncDirectoryOf(const std::string& path) {
  // DirectoryOf's answer in fixed room, for the same reason as TemporaryName.
  char dir[PATH_MAX];
  std::size_t end = path.rfind('/');
  if (end == std::string::npos) {
    std::memcpy(dir, ".", 2);
  } else {
    while (end > 0 && path[end - 1] == '/') --end;
    if (end == 0) end = 1;  // the root
    if (end >= sizeof dir) return;
    std::memcpy(dir, path.data(), end);
    dir[end] = '\0';
  }
  int fd = ::open(dir, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;  // some file systems do not open directories; the rename already happened
  ::fsync(fd);
  ::close(fd);
}

void CloseAndUnlink(int fd, const char* temp) {
  int saved = errno;
  ::close(fd);
  ::unlink(temp);
  errno = saved;
}

/// A temporary's name beside a path, in fixed room: an atomic write (a new
/// best saved in play) allocates nothing.
struct TemporaryName {
  char text[PATH_MAX];
  bool Set(const std::string& path) {
    static constexpr char kSuffix[] = ".tmp-XXXXXX";
    if (path.size() + sizeof kSuffix > sizeof text) {
      errno = ENAMETOOLONG;
      return false;
    }
    std::memcpy(text, path.data(), path.size());
    std::memcpy(text + path.size(), kSuffix, sizeof kSuffix);
    return true;
  }
};

/// A fresh temporary beside `path`, created exclusively and locked, so no
/// other writer can truncate it and no clean-up removes it while in use.
int CreateTemporary(const std::string& path, TemporaryName& temp) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (!temp.Set(path)) return -1;
    int fd = ::mkstemp(temp.text);
    if (fd < 0) return -1;
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    if (::flock(fd, LOCK_EX) != 0) {
      CloseAndUnlink(fd, temp.text);
      return -1;
    }
    // A clean-up of another process may have removed it before the lock was taken.
    struct stat st{};
    if (::fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
    ::close(fd);
  }
  errno = EAGAIN;
  return -1;
}

}  // namespace FILE_LOCAL
}  // namespace

void FailNextAtomicWriteForTesting(AtomicWriteStage stage) { FILE_LOCAL::g_failAt = stage; }

bool ReadFileInto(const std::string& path, std::size_t maxBytes, Bytes& into, std::string* error) {
  into.clear();
  // The message is made only when asked for: a read that fails as expected allocates nothing.
  auto fail = [&](auto&& why) {
    if (error) *error = why();
    return false;
  };
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    const int e = errno;
    return fail([e] { return std::string("cannot open: ") + std::strerror(e); });
  }
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail([] { return std::string("not a regular file"); });
  }
  auto tooLarge = [&](unsigned long long size) {
    ::close(fd);
    return fail([&] {
      std::string why = "too large (";
      why += size > 0 ? std::to_string(size) + " bytes" : "more";
      return why + ", at most " + std::to_string(maxBytes) + ")";
    });
  };
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) return tooLarge(static_cast<unsigned long long>(st.st_size));
  into.reserve(static_cast<std::size_t>(st.st_size));
  std::uint8_t buffer[4096];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int e = errno;
      ::close(fd);
      return fail([e] { return std::string("cannot read: ") + std::strerror(e); });
    }
    if (n == 0) break;
    // A file that grows while read is held to the limit too.
    if (into.size() + static_cast<std::size_t>(n) > maxBytes) return tooLarge(0);
    into.insert(into.end(), buffer, buffer + n);
  }
  ::close(fd);
  return true;
}

std::optional<Bytes> ReadFileBytes(const std::string& path, std::size_t maxBytes, std::string* error) {
  Bytes data;
  if (!ReadFileInto(path, maxBytes, data, error)) return std::nullopt;
  return data;
}

bool WriteFileAtomically(const std::string& path, const Bytes& data, std::string* error) {
  FILE_LOCAL::TemporaryName temp;
  auto fail = [&](const char* what) {
    if (error) *error = FILE_LOCAL::Describe(what, path);
    return false;
  };
  int fd = FILE_LOCAL::Fail(AtomicWriteStage::Open) ? -1 : FILE_LOCAL::CreateTemporary(path, temp);
  if (fd < 0) return fail("cannot create a temporary file for");
  std::size_t written = 0;
  bool ok = true;
  if (FILE_LOCAL::Fail(AtomicWriteStage::Write)) ok = false;
  while (ok && written < data.size()) {
    ssize_t n = ::write(fd, data.data() + written, data.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = ENOSPC;
    if (n <= 0) ok = false;
    else written += static_cast<std::size_t>(n);
  }
  if (!ok) {
    FILE_LOCAL::CloseAndUnlink(fd, temp.text);
    return fail("cannot write");
  }
  if (FILE_LOCAL::Fail(AtomicWriteStage::Sync) || ::fsync(fd) != 0) {
    FILE_LOCAL::CloseAndUnlink(fd, temp.text);
    return fail("cannot flush");
  }
  // Renamed while still locked, so a clean-up never finds the temporary unlocked.
  if (FILE_LOCAL::Fail(AtomicWriteStage::Rename) || std::rename(temp.text, path.c_str()) != 0) {
    FILE_LOCAL::CloseAndUnlink(fd, temp.text);
    return fail("cannot replace");
  }
  if (::close(fd) != 0) {
    // The data were fsynced before the rename; a late close error loses nothing.
  }
  FILE_LOCAL::SyncDirectoryOf(path);
#ifdef __EMSCRIPTEN__
  // A browser's files live in memory; web/pre.js copies them to persistent
  // storage asynchronously, after the frame that wrote them.
  EM_ASM({
    if (Module["updraftFilesWritten"]) Module["updraftFilesWritten"]();
  });
#endif
  return true;
}

bool CanReplaceFile(const std::string& path, std::string* error) {
  struct stat st{};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    if (error) *error = "not a regular file";
    return false;
  }
  FILE_LOCAL::TemporaryName temp;
  int fd = FILE_LOCAL::CreateTemporary(path, temp);
  if (fd < 0) {
    if (error) *error = std::string("cannot be written: ") + std::strerror(errno);
    return false;
  }
  FILE_LOCAL::CloseAndUnlink(fd, temp.text);
  return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& text, std::string* error) {
  return WriteFileAtomically(path, Bytes(text.begin(), text.end()), error);
}

int RemoveLeftoverTemporaries(const std::string& path) {
  const std::string dir = FILE_LOCAL::DirectoryOf(path);
  const std::string base = std::filesystem::path(path).filename().string();
  const std::string prefix = base + ".tmp-";
  DIR* d = ::opendir(dir.c_str());
  if (!d) return 0;
  int removed = 0;
  while (dirent* entry = ::readdir(d)) {
    const std::string name = entry->d_name;
    // "<base>.tmp" is the fixed name earlier versions used.
    if (name != base + ".tmp" && name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string full = dir + "/" + name;
    int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    // A live writer holds its lock until the rename: leave its file alone.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(full.c_str()) == 0) ++removed;
    ::close(fd);
  }
  ::closedir(d);
  return removed;
}

bool KeepDamagedFile(const std::string& path, std::string* error, std::string* keptAs) {
  // A second damage must not replace the first kept copy: each gets a name of
  // its own, and only the newest slot is reused once every one is taken.
  std::string kept;
  for (int generation = 1; generation <= kDamagedGenerations; ++generation) {
    kept = DamagedCopyName(path, generation);
    if (::access(kept.c_str(), F_OK) != 0) break;
  }
  if (std::rename(path.c_str(), kept.c_str()) == 0) {
    if (keptAs) *keptAs = kept;
    return true;
  }
  if (error) *error = FILE_LOCAL::Describe("cannot move aside", path);
  return false;
}

std::string DamagedCopyName(const std::string& path, int generation) {
  return generation <= 1 ? path + ".damaged" : path + ".damaged-" + std::to_string(generation);
}

bool EnsureDirectory(const std::string& path, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec && !std::filesystem::is_directory(path)) {
    if (error) *error = "cannot create directory " + path + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace updraft
