#pragma once
// Where the game finds content/ and assets/, first found wins:
//  1. the environment variable UPDRAFT_ASSET_ROOT, when set and not empty;
//  2. an installed copy beside the binary (UPDRAFT_INSTALLED_ASSET_ROOT,
//     relative to the executable's directory: ../share/updraft), so an
//     installed prefix works wherever it was moved;
//  3. the repository the game was built from (UPDRAFT_DEFAULT_ASSET_ROOT).
#include <string>

namespace updraft {

/// The root directory, without a trailing slash.
std::string AssetRoot();
/// AssetRoot() + "/" + `relative`.
std::string AssetPath(const std::string& relative);

/// Why the file `relative` (a path a content file names, from the asset root
/// `root`) may not be loaded, or empty when it may: it must be relative, with
/// no "." or ".." parts, and lead, through any symbolic link, to a place inside
/// the top folder it starts in (content/ or assets/; that folder itself may be
/// a link, as in a checkout that shares its assets).
std::string AssetPathProblem(const std::string& root, const std::string& relative);

}  // namespace updraft
