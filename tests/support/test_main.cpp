// The main of every test executable. Each process gets its own data
// directory, so a world made without one never touches the user's saves or
// preferences, and parallel test processes never share a file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  std::string pattern = (std::filesystem::temp_directory_path() / "updraft-test-XXXXXX").string();
  char* dir = mkdtemp(pattern.data());
  if (dir) setenv("XDG_DATA_HOME", dir, 1);
  ::testing::InitGoogleTest(&argc, argv);
  int result = RUN_ALL_TESTS();
  if (dir) {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  return result;
}
