#include "content/data_files.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/file_io.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

bool EndsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

/// Every string of a JSON document that names a regular file under `root`
/// (a clip, a levels file), as a normalised path from it.
void NamedDataPaths(const nlohmann::json& j, const std::filesystem::path& root, std::set<std::string>& out) {
  namespace fs = std::filesystem;
  if (j.is_object() || j.is_array()) {
    for (const auto& v : j) NamedDataPaths(v, root, out);
    return;
  }
  if (!j.is_string()) return;
  const std::string& s = j.get_ref<const std::string&>();
  if (s.empty() || s.size() > 4096 || s.find('/') == std::string::npos) return;
  const fs::path p = fs::path(s).lexically_normal();
  if (p.is_absolute() || p.empty() || *p.begin() == "..") return;  // only what lies under the root
  std::error_code ec;
  if (fs::is_regular_file(root / p, ec)) out.insert(p.generic_string());
}

}  // namespace FILE_LOCAL
}  // namespace

bool IsGameDataFile(std::string_view path) {
  if (path.substr(0, 8) != "content/" && path.substr(0, 7) != "assets/") return false;
  const std::size_t slash = path.rfind('/');
  const std::string_view name = path.substr(slash + 1);
  if (name.empty() || name[0] == '.' || path.find("/.") != std::string_view::npos) return false;
  return !(FILE_LOCAL::EndsWith(name, ".cpp") || FILE_LOCAL::EndsWith(name, ".h") || FILE_LOCAL::EndsWith(name, ".md") || name == "CMakeLists.txt");
}

std::optional<std::vector<std::string>> GameDataFiles(const std::string& root, std::string* error) {
  namespace fs = std::filesystem;
  std::set<std::string> paths;
  for (const char* dir : {"content", "assets"}) {
    std::error_code ec;
    const fs::path base = fs::path(root) / dir;
    if (!fs::is_directory(base, ec)) continue;
    for (fs::recursive_directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      std::string p = fs::relative(it->path(), root, ec).generic_string();
      if (IsGameDataFile(p)) paths.insert(std::move(p));
    }
    if (ec) {
      if (error) *error = base.string() + ": cannot be listed (" + ec.message() + ")";
      return std::nullopt;
    }
  }
  // A content file may name a file outside those folders: it is loaded too.
  std::set<std::string> named;
  for (const std::string& p : paths) {
    if (p.substr(0, 8) != "content/" || !FILE_LOCAL::EndsWith(p, ".json")) continue;
    auto bytes = ReadFileBytes(root + "/" + p);
    if (!bytes) continue;
    const auto j = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, /*allow_exceptions=*/false);
    if (!j.is_discarded()) FILE_LOCAL::NamedDataPaths(j, fs::path(root), named);
  }
  paths.insert(named.begin(), named.end());
  return std::vector<std::string>(paths.begin(), paths.end());
}

}  // namespace updraft
