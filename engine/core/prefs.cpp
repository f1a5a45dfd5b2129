#include "engine/core/prefs.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>

#include "engine/core/file_io.h"
#include "engine/core/log.h"

namespace updraft {
namespace {

bool ValidKey(const std::string& key) {
  return !key.empty() && key.find_first_of("=\r\n") == std::string::npos;
}

}  // namespace

Prefs::Prefs(std::string filePath) : filePath_(std::move(filePath)) { Load(); }

void Prefs::Load() {
  values_.clear();
  if (filePath_.empty()) return;
  auto bytes = ReadFileBytes(filePath_);
  if (!bytes) return;
  std::istringstream in(std::string(bytes->begin(), bytes->end()));
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty()) continue;
    auto eq = line.find('=');
    std::string key = line.substr(0, eq == std::string::npos ? 0 : eq);
    std::string text = eq == std::string::npos ? "" : line.substr(eq + 1);
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    if (!ValidKey(key) || text.empty() || *end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) {
      Log::Warning(filePath_ + ":" + std::to_string(number) + ": unreadable preference line skipped");
      continue;
    }
    values_[key] = static_cast<int>(v);
  }
}

int Prefs::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void Prefs::SetInt(const std::string& key, int value) {
  if (!ValidKey(key)) {
    Log::Error("preference key rejected: \"" + key + "\"");
    return;
  }
  values_[key] = value;
  Save();
}

bool Prefs::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void Prefs::DeleteKey(const std::string& key) {
  if (values_.erase(key)) Save();
}

void Prefs::Save() const {
  if (filePath_.empty()) return;
  std::string text;
  for (const auto& [key, value] : values_) text += key + "=" + std::to_string(value) + "\n";
  std::string error;
  if (!WriteFileAtomically(filePath_, text, &error)) Log::Error("preferences not saved: " + error);
}

}  // namespace updraft
