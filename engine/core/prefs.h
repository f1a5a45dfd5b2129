#pragma once
// Integer preferences persisted in the data directory, one "key=value" line
// each (LF or CR LF). Every change is written at once, crash-safely, so a
// killed app loses nothing; a damaged file is kept aside, never overwritten.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace updraft {

class Prefs {
 public:
  /// Keeps the preferences in `filePath` (created on the first change).
  /// An empty path keeps them in memory only.
  explicit Prefs(std::string filePath = {});

  /// Re-reads the file (at most kMaxFileBytes) and removes the temporaries of
  /// writes that were killed mid-way. Lines that do not parse are skipped, and
  /// of a key given twice the first is kept; a file with such lines, or one
  /// that cannot be read at all (or is no regular file), gives one
  /// warning and is moved to "<file>.damaged" before the next change is
  /// written, so nothing in it is lost.
  void Load();
  /// As Load, from the text of a preferences file already in memory.
  void LoadText(std::string_view text);
  int GetInt(const std::string& key, int defaultValue = 0) const;
  /// Stores `value` and writes the file. Keys may not contain '=' or line breaks.
  void SetInt(const std::string& key, int value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  const std::string& filePath() const { return filePath_; }

  /// Largest preferences file read; a real one is a few dozen bytes.
  static constexpr std::size_t kMaxFileBytes = 64 * 1024;

 private:
  void Save();

  std::string filePath_;
  bool damaged_ = false;
  std::map<std::string, int> values_;
};

}  // namespace updraft
