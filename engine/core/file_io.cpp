#include "engine/core/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace updraft {
namespace {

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

void SyncDirectoryOf(const std::string& path) {
  std::string dir = std::filesystem::path(path).parent_path().string();
  if (dir.empty()) dir = ".";
  int fd = ::open(dir.c_str(), O_RDONLY);
  if (fd < 0) return;  // some file systems do not open directories; the rename already happened
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void FailNextAtomicWriteForTesting(AtomicWriteStage stage) { g_failAt = stage; }

std::optional<Bytes> ReadFileBytes(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  Bytes data;
  std::uint8_t buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) data.insert(data.end(), buffer, buffer + n);
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return std::nullopt;
  return data;
}

bool WriteFileAtomically(const std::string& path, const Bytes& data, std::string* error) {
  std::string temp = path + ".tmp";
  auto fail = [&](const char* what) {
    if (error) *error = Describe(what, path);
    return false;
  };
  int fd = Fail(AtomicWriteStage::Open) ? -1 : ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return fail("cannot create a temporary file for");
  std::size_t written = 0;
  bool ok = true;
  if (Fail(AtomicWriteStage::Write)) ok = false;
  while (ok && written < data.size()) {
    ssize_t n = ::write(fd, data.data() + written, data.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else written += static_cast<std::size_t>(n);
  }
  if (!ok) {
    int saved = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    errno = saved;
    return fail("cannot write");
  }
  if (Fail(AtomicWriteStage::Sync) || ::fsync(fd) != 0) {
    int saved = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    errno = saved;
    return fail("cannot flush");
  }
  if (::close(fd) != 0) {
    ::unlink(temp.c_str());
    return fail("cannot close");
  }
  if (Fail(AtomicWriteStage::Rename) || std::rename(temp.c_str(), path.c_str()) != 0) {
    int saved = errno;
    ::unlink(temp.c_str());
    errno = saved;
    return fail("cannot replace");
  }
  SyncDirectoryOf(path);
#ifdef __EMSCRIPTEN__
  // A browser's files live in memory; web/pre.js copies them to persistent
  // storage asynchronously, after the frame that wrote them.
  EM_ASM({
    if (Module["updraftFilesWritten"]) Module["updraftFilesWritten"]();
  });
#endif
  return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& text, std::string* error) {
  return WriteFileAtomically(path, Bytes(text.begin(), text.end()), error);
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
