#pragma once
// The game's data files: what it loads at run time, as opposed to the code
// and notes kept beside them in content/. Every file of content/ and assets/
// except C++ sources, build files and Markdown notes, plus any file a content
// file names by its path from the asset root. The browser page packages the
// same set (cmake/web/Package.cmake), so a hash over it (a recording's
// content hash) means the same on every build.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace updraft {

/// True for a path under content/ or assets/ (from the asset root, with '/')
/// that is data: not a .cpp, .h, .md or CMakeLists.txt, nor hidden.
bool IsGameDataFile(std::string_view relativePath);

/// The data files under `root`, as sorted paths from it ('/'-separated).
/// Nothing with `error` set when a folder cannot be listed.
std::optional<std::vector<std::string>> GameDataFiles(const std::string& root, std::string* error);

}  // namespace updraft
