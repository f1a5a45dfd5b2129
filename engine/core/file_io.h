#pragma once
// Whole-file reads and crash-safe whole-file writes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace updraft {

using Bytes = std::vector<std::uint8_t>;

/// The whole file, or nothing when it cannot be opened or read.
std::optional<Bytes> ReadFileBytes(const std::string& path);

/// Writes `data` so that a crash or a failure at any point leaves either the
/// old file or the new one, never a torn mix: a temporary file in the same
/// directory is written, flushed and fsynced, renamed over `path`, and the
/// directory is fsynced. On failure returns false, fills `error`, removes the
/// temporary file and leaves any previous file untouched.
bool WriteFileAtomically(const std::string& path, const Bytes& data, std::string* error = nullptr);
bool WriteFileAtomically(const std::string& path, const std::string& text, std::string* error = nullptr);

/// Creates `path` and its parents when missing. False when that fails.
bool EnsureDirectory(const std::string& path, std::string* error = nullptr);

/// The stages of an atomic write at which tests can make it fail.
enum class AtomicWriteStage { None, Open, Write, Sync, Rename };

/// Test hook: the next atomic write fails at `stage` as if the system had
/// refused, then the hook clears itself.
void FailNextAtomicWriteForTesting(AtomicWriteStage stage);

}  // namespace updraft
