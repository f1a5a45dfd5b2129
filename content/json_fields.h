#pragma once
// Checked field access for the content parsers. Include only from files that
// parse JSON (nlohmann/json.hpp is slow to compile). Every failure throws a
// ContentError "<file>: <field path>: <what is wrong>".
#include <nlohmann/json.hpp>
#include <string>

#include "content/content_error.h"

namespace updraft::content_json {

using Json = nlohmann::json;

[[noreturn]] inline void Fail(const std::string& file, const std::string& field, const std::string& what) {
  throw ContentError(file + ": " + field + ": " + what);
}

/// The whole text parsed; a syntax error names the file and the byte.
inline Json Parse(const std::string& text, const std::string& file) {
  try {
    return Json::parse(text);
  } catch (const Json::exception& e) {
    // Syntax errors, and numbers no double can hold.
    throw ContentError(file + ": not valid JSON (" + e.what() + ")");
  }
}

inline std::string Join(const std::string& parent, const std::string& key) {
  return parent.empty() ? key : parent + "." + key;
}

inline const Json& Require(const Json& object, const std::string& key, const std::string& file,
                           const std::string& parent) {
  if (!object.is_object()) Fail(file, parent.empty() ? "(top level)" : parent, "must be an object");
  auto it = object.find(key);
  if (it == object.end()) Fail(file, Join(parent, key), "missing");
  return *it;
}

inline std::string RequireString(const Json& object, const std::string& key, const std::string& file,
                                 const std::string& parent = {}) {
  const Json& v = Require(object, key, file, parent);
  if (!v.is_string()) Fail(file, Join(parent, key), "must be a text");
  return v.get<std::string>();
}

inline bool RequireBool(const Json& object, const std::string& key, const std::string& file,
                        const std::string& parent = {}) {
  const Json& v = Require(object, key, file, parent);
  if (!v.is_boolean()) Fail(file, Join(parent, key), "must be true or false");
  return v.get<bool>();
}

/// The number at `key`, or `fallback` when the key is absent (documented defaults only).
inline float OptionalNumber(const Json& object, const std::string& key, float fallback, const std::string& file,
                            const std::string& parent) {
  auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (!it->is_number()) Fail(file, Join(parent, key), "must be a number");
  return it->get<float>();
}

inline bool OptionalBool(const Json& object, const std::string& key, bool fallback, const std::string& file,
                         const std::string& parent) {
  auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (!it->is_boolean()) Fail(file, Join(parent, key), "must be true or false");
  return it->get<bool>();
}

}  // namespace updraft::content_json
