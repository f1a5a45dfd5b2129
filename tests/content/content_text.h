#pragma once
// Shipped content files as text, and edits of them, for the parser tests.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/math/types.h"

namespace updraft::test_content {

/// The text of content/<name> as shipped.
inline std::string ShippedText(const std::string& name) {
  std::ifstream in(std::string(UPDRAFT_SOURCE_DIR) + "/content/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/// content/<name> as shipped, read by a plain JSON reader: what the file
/// says, for comparing with what a parser makes of it.
inline nlohmann::json ShippedJson(const std::string& name) { return nlohmann::json::parse(ShippedText(name)); }

/// A colour written as [red, green, blue, alpha].
inline Color ColorOf(const nlohmann::json& rgba) {
  return Color(rgba.at(0).get<float>(), rgba.at(1).get<float>(), rgba.at(2).get<float>(), rgba.at(3).get<float>());
}

/// `text` with the first `from` replaced; fails the test when `from` is not there.
inline std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

/// Where the value of the first `"key":` in `text` begins and ends (end
/// past it): a number, word, string, list or object. npos when not there.
inline std::pair<std::size_t, std::size_t> ValueSpan(const std::string& text, const std::string& key,
                                                     const std::string& within = "") {
  const std::string quoted = "\"" + key + "\":";
  const std::size_t from = within.empty() ? 0 : text.find("\"" + within + "\"");
  if (from == std::string::npos) return {from, from};
  std::size_t at = text.find(quoted, from);
  if (at == std::string::npos) return {at, at};
  at = text.find_first_not_of(" \n\t", at + quoted.size());
  if (at == std::string::npos) return {at, at};
  std::size_t end = at;
  if (text[at] == '[' || text[at] == '{') {
    int depth = 0;
    for (; end < text.size(); ++end) {
      if (text[end] == '[' || text[end] == '{') ++depth;
      if ((text[end] == ']' || text[end] == '}') && --depth == 0) break;
    }
    ++end;
  } else if (text[at] == '"') {
    end = text.find('"', at + 1) + 1;
  } else {
    end = text.find_first_of(",}] \n", at);
  }
  return {at, end};
}

/// `text` with the value of the first `"key":` (whatever it is) written as
/// `value`: an edit that holds whatever the file is tuned to. With `within`,
/// the first `"key":` after the first `"within"` (a key or a string value,
/// such as a layer's sprite). Fails the test when the key is not there.
inline std::string ReplaceValue(std::string text, const std::string& key, const std::string& value,
                                const std::string& within = "") {
  const auto [at, end] = ValueSpan(text, key, within);
  EXPECT_NE(at, std::string::npos) << key;
  if (at != std::string::npos) text.replace(at, end - at, value);
  return text;
}

/// The value of the first `"key":` in `text`, as written.
inline std::string ValueText(const std::string& text, const std::string& key) {
  const auto [at, end] = ValueSpan(text, key);
  EXPECT_NE(at, std::string::npos) << key;
  return at == std::string::npos ? std::string() : text.substr(at, end - at);
}

/// `text` without the first `"key": value` (after `within`, as ReplaceValue) and the comma
/// after it (or before it, for a last member).
inline std::string RemoveKey(std::string text, const std::string& key, const std::string& within = "") {
  const auto [at, end] = ValueSpan(text, key, within);
  EXPECT_NE(at, std::string::npos) << key;
  if (at == std::string::npos) return text;
  std::size_t from = text.rfind("\"" + key + "\":", at), to = end;
  const std::size_t comma = text.find_first_not_of(" \n\t", to);
  if (comma != std::string::npos && text[comma] == ',') {
    to = text.find_first_not_of(" \n\t", comma + 1);
  } else {
    const std::size_t before = text.find_last_not_of(" \n\t", from - 1);
    if (before != std::string::npos && text[before] == ',') from = before;
  }
  text.erase(from, to - from);
  return text;
}

}  // namespace updraft::test_content
