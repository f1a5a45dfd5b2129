// The main of every test executable. Each process gets its own data
// directory, so a world made without one never touches the user's saves or
// preferences, and its own temp directory, so parallel test processes (of
// one suite or of two checkouts) never share a file by a fixed name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  std::string pattern = (std::filesystem::temp_directory_path() / "updraft-test-XXXXXX").string();
  char* dir = mkdtemp(pattern.data());
  if (dir) {
    setenv("XDG_DATA_HOME", dir, 1);
    const std::filesystem::path temp = std::filesystem::path(dir) / "tmp";
    std::error_code failed;
    if (std::filesystem::create_directory(temp, failed)) setenv("TMPDIR", temp.c_str(), 1);
  }
  ::testing::InitGoogleTest(&argc, argv);
  int result = RUN_ALL_TESTS();
  if (dir) {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  return result;
}
