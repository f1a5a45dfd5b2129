#include "engine/core/prefs.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <unistd.h>

#include "engine/core/file_io.h"
#include "engine/core/log.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

bool ValidKey(const std::string& key) {
  // The explicit length 4 keeps the null character in the set; without it the literal would end
  // before that character.
  return !key.empty() && key.find_first_of(std::string("=\r\n\0", 4)) == std::string::npos;
}

}  // namespace FILE_LOCAL
}  // namespace

Prefs::Prefs(std::string filePath) : filePath_(std::move(filePath)) { Load(); }

void Prefs::Load() {
  values_.clear();
  damaged_ = false;
  if (filePath_.empty()) return;
  RemoveLeftoverTemporaries(filePath_);
  std::string error;
  auto bytes = ReadFileBytes(filePath_, kMaxFileBytes, &error);
  if (!bytes) {
    if (::access(filePath_.c_str(), F_OK) != 0) return;  // no file yet
    damaged_ = true;
    Log::Warning(filePath_ + ": unreadable (" + error + "); defaults used, the file is kept as " + filePath_ +
                 ".damaged at the next change");
    return;
  }
  LoadText(std::string(bytes->begin(), bytes->end()));
}

void Prefs::LoadText(std::string_view text) {
  values_.clear();
  damaged_ = false;
  int number = 0, skipped = 0, firstSkipped = 0, repeated = 0, firstRepeated = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    start = end + 1;
    ++number;
    // Files edited on Windows end their lines with CR LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    auto eq = line.find('=');
    std::string key = line.substr(0, eq == std::string::npos ? 0 : eq);
    std::string value = eq == std::string::npos ? "" : line.substr(eq + 1);
    char* stop = nullptr;
    errno = 0;
    long v = std::strtol(value.c_str(), &stop, 10);
    if (!FILE_LOCAL::ValidKey(key) || value.empty() || stop != value.c_str() + value.size() || errno == ERANGE || v < INT_MIN ||
        v > INT_MAX) {
      if (skipped++ == 0) firstSkipped = number;
      continue;
    }
    // A key given twice is no file this class wrote: the first one counts.
    if (!values_.emplace(key, static_cast<int>(v)).second && repeated++ == 0) firstRepeated = number;
  }
  if (skipped > 0) {
    damaged_ = true;
    Log::Warning(filePath_ + ": " + std::to_string(skipped) + " unreadable line(s) skipped (the first is line " +
                 std::to_string(firstSkipped) + "); the file is kept as " + filePath_ + ".damaged at the next change");
  }
  if (repeated > 0) {
    damaged_ = true;
    Log::Warning(filePath_ + ": " + std::to_string(repeated) + " repeated key(s) ignored, the first of each kept " +
                 "(the first repeat is line " + std::to_string(firstRepeated) + "); the file is kept as " + filePath_ +
                 ".damaged at the next change");
  }
}

int Prefs::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void Prefs::SetInt(const std::string& key, int value) {
  if (!FILE_LOCAL::ValidKey(key)) {
    Log::Error("preference key rejected: \"" + key + "\"");
    return;
  }
  values_[key] = value;
  Save();
}

bool Prefs::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void Prefs::DeleteKey(const std::string& key) {
  // Deleting an absent key erases nothing, so the file is not rewritten.
  if (values_.erase(key)) Save();
}

void Prefs::Save() {
  if (filePath_.empty()) return;
  std::string error;
  if (damaged_) {
    // What could not be read may still be worth recovering by hand.
    if (!KeepDamagedFile(filePath_, &error) && ::access(filePath_.c_str(), F_OK) == 0) {
      Log::Error("preferences not saved: " + filePath_ + " could not be read and not be kept aside: " + error);
      return;
    }
    // From here on the file is one written by Save, so later saves must not move it aside again.
    damaged_ = false;
  }
  std::string text;
  for (const auto& [key, value] : values_) text += key + "=" + std::to_string(value) + "\n";
  if (!WriteFileAtomically(filePath_, text, &error)) Log::Error("preferences not saved: " + error);
}

}  // namespace updraft
