#pragma once
// Shipped content files as text, and edits of them, for the parser tests.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace updraft::test_content {

/// The text of content/<name> as shipped.
inline std::string ShippedText(const std::string& name) {
  std::ifstream in(std::string(UPDRAFT_SOURCE_DIR) + "/content/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/// `text` with the first `from` replaced; fails the test when `from` is not there.
inline std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

}  // namespace updraft::test_content
