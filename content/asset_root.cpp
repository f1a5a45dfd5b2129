#include "content/asset_root.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace updraft {

namespace {
namespace FILE_LOCAL {

// The installed data beside this executable, or empty (not installed, or
// no way to know where the executable is). Looked up once per process.
const std::string& InstalledAssetRoot() {
  static const std::string root = [] {
#if defined(UPDRAFT_INSTALLED_ASSET_ROOT) && defined(__linux__) && !defined(__EMSCRIPTEN__)
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::string();
    const std::filesystem::path data = (exe.parent_path() / UPDRAFT_INSTALLED_ASSET_ROOT).lexically_normal();
    if (std::filesystem::is_directory(data / "content", ec)) return data.string();
#endif
    return std::string();
  }();
  return root;
}

}  // namespace FILE_LOCAL
}  // namespace

std::string AssetRoot() {
  const char* over = std::getenv("UPDRAFT_ASSET_ROOT");
  std::string root = over && *over                     ? std::string(over)
                     : !FILE_LOCAL::InstalledAssetRoot().empty() ? FILE_LOCAL::InstalledAssetRoot()
                                                     : std::string(UPDRAFT_DEFAULT_ASSET_ROOT);
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

std::string AssetPath(const std::string& relative) { return AssetRoot() + "/" + relative; }

std::string AssetPathProblem(const std::string& root, const std::string& relative) {
  namespace fs = std::filesystem;
  const fs::path path(relative);
  if (relative.empty()) return "is empty";
  if (path.is_absolute() || relative.front() == '/') return "must be relative to the asset root, not absolute";
  for (const fs::path& part : path)
    if (part == ".." || part == ".") return "must not contain \"" + part.string() + "\" (it would lead out of the asset root)";
#ifdef __EMSCRIPTEN__
  // The page's files are the build's package, which holds no links; each
  // lookup below costs a walk of the browser's file system, at the start.
  return {};
#else
  const fs::path top = fs::path(root) / *path.begin();
  std::error_code ec;
  const fs::path topReal = fs::weakly_canonical(top, ec);
  if (ec) return {};  // nothing there: the load itself will say so
  const fs::path real = fs::weakly_canonical(fs::path(root) / path, ec);
  if (ec) return {};
  // Component by component: "assets-old/x" is no file inside "assets".
  auto inside = topReal.begin();
  for (auto it = real.begin(); inside != topReal.end(); ++it, ++inside)
    if (it == real.end() || *it != *inside) return "leads out of the asset root through a symbolic link";
  return {};
#endif
}

}  // namespace updraft
