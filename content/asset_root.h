#pragma once
// Where the game finds content/ and assets/: the environment variable
// UPDRAFT_ASSET_ROOT when set and not empty, else the repository the game was
// built from (UPDRAFT_DEFAULT_ASSET_ROOT).
#include <string>

namespace updraft {

/// The root directory, without a trailing slash.
std::string AssetRoot();
/// AssetRoot() + "/" + `relative`.
std::string AssetPath(const std::string& relative);

}  // namespace updraft
