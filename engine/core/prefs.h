#pragma once
// Integer preferences persisted in the data directory. Every change is
// written at once, crash-safely, so a killed app loses nothing.
#include <map>
#include <string>

namespace updraft {

class Prefs {
 public:
  /// Keeps the preferences in `filePath` (created on the first change).
  /// An empty path keeps them in memory only.
  explicit Prefs(std::string filePath = {});

  /// Re-reads the file. Lines that do not parse are skipped with a warning.
  void Load();
  int GetInt(const std::string& key, int defaultValue = 0) const;
  /// Stores `value` and writes the file. Keys may not contain '=' or line breaks.
  void SetInt(const std::string& key, int value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  const std::string& filePath() const { return filePath_; }

 private:
  void Save() const;

  std::string filePath_;
  std::map<std::string, int> values_;
};

}  // namespace updraft
