/*
 * Reads the environment on every call and caches nothing; "/srv/game//" becomes "/srv/game", while
 * a lone "/" is kept.
 */
#include "content/asset_root.h"

#include <cstdlib>

namespace updraft {

std::string AssetRoot() {
  const char* over = std::getenv("UPDRAFT_ASSET_ROOT");
  std::string root = over && *over ? over : UPDRAFT_DEFAULT_ASSET_ROOT;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

std::string AssetPath(const std::string& relative) { return AssetRoot() + "/" + relative; }

}  // namespace updraft
