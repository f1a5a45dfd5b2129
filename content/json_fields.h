#pragma once
// Checked field access for the content parsers. Include only from files that
// parse JSON (nlohmann/json.hpp is slow to compile). Every failure throws a
// ContentError "<file>: <field path>: <what is wrong>".
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/math/types.h"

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

// ---- Numbers, vectors and colours ------------------------------------------

/// `value` as the shortest text that names it in a message.
inline std::string Text(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

/// The field path of element `i` of the array at `parent`.
inline std::string Index(const std::string& parent, std::size_t i) { return parent + "[" + std::to_string(i) + "]"; }

/// `v` as a finite float.
inline float Finite(const Json& v, const std::string& file, const std::string& path) {
  if (!v.is_number()) Fail(file, path, "must be a number");
  float f = v.get<float>();
  if (!std::isfinite(f)) Fail(file, path, "must be a finite number");
  return f;
}

/// The finite number at `key`.
inline float Number(const Json& object, const std::string& key, const std::string& file, const std::string& parent) {
  return Finite(Require(object, key, file, parent), file, Join(parent, key));
}

inline float NotNegative(const Json& object, const std::string& key, const std::string& file, const std::string& parent) {
  float f = Number(object, key, file, parent);
  if (f < 0) Fail(file, Join(parent, key), "must not be negative");
  return f;
}

inline float Positive(const Json& object, const std::string& key, const std::string& file, const std::string& parent) {
  float f = Number(object, key, file, parent);
  if (f <= 0) Fail(file, Join(parent, key), "must be more than 0");
  return f;
}

/// The number at `key`, from `low` to `high` inclusive.
inline float Between(const Json& object, const std::string& key, float low, float high, const std::string& file,
                     const std::string& parent) {
  float f = Number(object, key, file, parent);
  if (f < low || f > high) Fail(file, Join(parent, key), "must be from " + Text(low) + " to " + Text(high));
  return f;
}

inline const Json& Array(const Json& object, const std::string& key, const std::string& file, const std::string& parent) {
  const Json& v = Require(object, key, file, parent);
  if (!v.is_array()) Fail(file, Join(parent, key), "must be an array");
  return v;
}

/// [x, y] at `key`.
inline Vector2 Vec2(const Json& object, const std::string& key, const std::string& file, const std::string& parent) {
  const std::string path = Join(parent, key);
  const Json& v = Require(object, key, file, parent);
  if (!v.is_array() || v.size() != 2) Fail(file, path, "must be [x, y]");
  return {Finite(v[0], file, Index(path, 0)), Finite(v[1], file, Index(path, 1))};
}

/// [red, green, blue, alpha] at `key`, each 0 to 1.
inline Color Colour(const Json& object, const std::string& key, const std::string& file, const std::string& parent) {
  const std::string path = Join(parent, key);
  const Json& v = Require(object, key, file, parent);
  if (!v.is_array() || v.size() != 4) Fail(file, path, "must be [red, green, blue, alpha]");
  float c[4];
  for (std::size_t i = 0; i < 4; ++i) {
    c[i] = Finite(v[i], file, Index(path, i));
    if (c[i] < 0 || c[i] > 1) Fail(file, Index(path, i), "must be from 0 to 1");
  }
  return Color(c[0], c[1], c[2], c[3]);
}

}  // namespace updraft::content_json
