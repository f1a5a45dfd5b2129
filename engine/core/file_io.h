#pragma once
// Whole-file reads with a size limit, and crash-safe whole-file writes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace updraft {

using Bytes = std::vector<std::uint8_t>;

/// The limit of a read that names none: far above any file the game reads,
/// far below what would exhaust a phone's memory.
inline constexpr std::size_t kDefaultReadLimit = 64u << 20;

/// The whole file, or nothing when it cannot be opened or read, when it is
/// no regular file (a FIFO, a device, a directory: refused without waiting on
/// it), or when it holds more than `maxBytes` (checked before anything is
/// read, so a huge or sparse file costs nothing). `error`, when given, is set
/// to why, without the path: "cannot open: <reason>", "not a regular file",
/// "too large (N bytes, at most M)".
std::optional<Bytes> ReadFileBytes(const std::string& path, std::size_t maxBytes = kDefaultReadLimit,
                                   std::string* error = nullptr);
/// The same into `into`, whose room is reused (false for nothing, `into`
/// then holds no meaningful bytes): a caller that keeps `into` reads without
/// allocating once it is large enough.
bool ReadFileInto(const std::string& path, std::size_t maxBytes, Bytes& into, std::string* error = nullptr);

/// Writes `data` so that a crash or a failure at any point leaves either the
/// old file or the new one, never a torn mix: a temporary file of a unique
/// name ("<path>.tmp-XXXXXX") in the same directory is written, flushed and
/// fsynced, renamed over `path`, and the directory is fsynced. Two processes
/// writing the same path at once each replace the file whole; the last rename
/// wins. On failure returns false, fills `error`, removes the temporary file
/// and leaves any previous file untouched.
bool WriteFileAtomically(const std::string& path, const Bytes& data, std::string* error = nullptr);
bool WriteFileAtomically(const std::string& path, const std::string& text, std::string* error = nullptr);

/// True when WriteFileAtomically could replace `path` now: it is a regular
/// file or absent, and its directory takes a new file (one is created and
/// removed). Leaves `path` itself untouched. `error`: why not.
bool CanReplaceFile(const std::string& path, std::string* error = nullptr);

/// Removes the temporary files that writes of `path` killed mid-way left
/// behind. A temporary that a live writer still holds is left alone (writers
/// hold a lock on theirs). Returns how many were removed.
int RemoveLeftoverTemporaries(const std::string& path);

/// Damaged copies kept of one file before the newest slot is reused.
inline constexpr int kDamagedGenerations = 8;

/// Moves a damaged `path` aside, so the next write cannot destroy what was in
/// it: to "<path>.damaged" the first time, then "<path>.damaged-2" and so on,
/// never over an earlier copy (once all kDamagedGenerations are taken the
/// newest slot is reused). False (with `error`) when the rename fails; the
/// file then stays where it was. `keptAs` is set to the copy's path.
bool KeepDamagedFile(const std::string& path, std::string* error = nullptr, std::string* keptAs = nullptr);
/// The name of the `generation`th damaged copy of `path` (1: "<path>.damaged").
std::string DamagedCopyName(const std::string& path, int generation);

/// Creates `path` and its parents when missing. False when that fails.
bool EnsureDirectory(const std::string& path, std::string* error = nullptr);

/// The stages of an atomic write at which tests can make it fail.
enum class AtomicWriteStage { None, Open, Write, Sync, Rename };

/// Test hook: the next atomic write fails at `stage` as if the system had
/// refused, then the hook clears itself.
void FailNextAtomicWriteForTesting(AtomicWriteStage stage);

}  // namespace updraft
