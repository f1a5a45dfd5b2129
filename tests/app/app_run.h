/*
 * Lets tests call the command line directly and handle its files as plain strings.
 */
#pragma once
// Runs the updraft command line in this process, as the binary would.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace updraft::test_support {

inline int RunUpdraft(std::vector<std::string> args) {
  // Inserted before the pointers are taken, because growing the vector can move the strings they
  // point into.
  args.insert(args.begin(), "updraft");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return RunCommandLine(static_cast<int>(argv.size()), argv.data());
}

// A file that cannot be opened reads as an empty string.
inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces existing content; binary mode keeps line endings as given.
inline void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// A final newline adds no empty entry: "a\nb\n" gives two lines, and empty text gives none.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace updraft::test_support
