#pragma once
// Checked field access for the content parsers. Include only from files that
// parse JSON (nlohmann/json.hpp is slow to compile). Every failure throws a
// ContentError "<file>: <field path>: <what is wrong>".
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <set>
#include <vector>

#include "engine/math/types.h"

#include "content/content_error.h"

namespace updraft::content_json {

using Json = nlohmann::json;

[[noreturn]] inline void Fail(const std::string& file, const std::string& field, const std::string& what) {
  throw ContentError(file + ": " + field + ": " + what);
}

/// Largest content file read: the biggest shipped one is a few dozen kilobytes.
inline constexpr std::size_t kMaxContentFileBytes = 4u << 20;

inline std::string Join(const std::string& parent, const std::string& key) {
  return parent.empty() ? key : parent + "." + key;
}

/// The whole text parsed; a syntax error names the file and the byte, and a
/// key repeated in one object is refused with its path (a JSON library keeps
/// only one of the two values, so the other would silently not count).
inline Json Parse(const std::string& text, const std::string& file) {
  struct Level {
    bool array = false;
    std::size_t index = 0;
    std::string key;
    std::set<std::string> keys;
  };
  std::vector<Level> levels;
  auto pathTo = [&](const std::string& key) {
    std::string path;
    for (std::size_t i = 0; i + 1 < levels.size(); ++i)
      path = levels[i].array ? path + "[" + std::to_string(levels[i].index) + "]" : Join(path, levels[i].key);
    return Join(path, key);
  };
  auto elementDone = [&] {
    if (!levels.empty() && levels.back().array) ++levels.back().index;
  };
  using Event = Json::parse_event_t;
  Json::parser_callback_t track = [&](int, Event event, Json& parsed) {
    switch (event) {
      case Event::object_start: levels.push_back({}); break;
      case Event::array_start: {
        Level level;
        level.array = true;
        levels.push_back(std::move(level));
        break;
      }
      case Event::key: {
        Level& level = levels.back();
        level.key = parsed.get<std::string>();
        if (!level.keys.insert(level.key).second)
          throw ContentError(file + ": " + pathTo(level.key) + ": the key is repeated");
        break;
      }
      case Event::object_end:
      case Event::array_end:
        levels.pop_back();
        elementDone();
        break;
      case Event::value: elementDone(); break;
    }
    return true;
  };
  try {
    return Json::parse(text, track);
  } catch (const Json::exception& e) {
    // Syntax errors, and numbers no double can hold.
    throw ContentError(file + ": not valid JSON (" + e.what() + ")");
  }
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

inline float Finite(const Json& v, const std::string& file, const std::string& path);

/// The number at `key`, or `fallback` when the key is absent (documented defaults only).
inline float OptionalNumber(const Json& object, const std::string& key, float fallback, const std::string& file,
                            const std::string& parent) {
  auto it = object.find(key);
  if (it == object.end()) return fallback;
  return Finite(*it, file, Join(parent, key));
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

/// Largest magnitude of any content number: far past every sensible value
/// (the field is 10 units wide), far below where float arithmetic breaks.
inline constexpr float kMaxMagnitude = 1e6f;

/// `v` as a finite float from -kMaxMagnitude to kMaxMagnitude.
inline float Finite(const Json& v, const std::string& file, const std::string& path) {
  if (!v.is_number()) Fail(file, path, "must be a number");
  const double d = v.get<double>();
  if (!std::isfinite(d)) Fail(file, path, "must be a finite number");
  if (std::fabs(d) > kMaxMagnitude) Fail(file, path, "must be from -1000000 to 1000000");
  return static_cast<float>(d);
}

/// The finite number at `key`.
inline float Number(const Json& object, const std::string& key, const std::string& file, const std::string& parent) {
  return Finite(Require(object, key, file, parent), file, Join(parent, key));
}

/// The number at `key`, from `low` to `high` inclusive.
inline float Between(const Json& object, const std::string& key, float low, float high, const std::string& file,
                     const std::string& parent) {
  float f = Number(object, key, file, parent);
  if (f < low || f > high) Fail(file, Join(parent, key), "must be from " + Text(low) + " to " + Text(high));
  return f;
}

/// The number at `key`, from 0 to `high`.
inline float NotNegative(const Json& object, const std::string& key, const std::string& file, const std::string& parent,
                         float high = kMaxMagnitude) {
  float f = Number(object, key, file, parent);
  if (f < 0) Fail(file, Join(parent, key), "must not be negative");
  if (f > high) Fail(file, Join(parent, key), "must be from 0 to " + Text(high));
  return f;
}

/// The number at `key`, more than 0 and at most `high`.
inline float Positive(const Json& object, const std::string& key, const std::string& file, const std::string& parent,
                      float high = kMaxMagnitude) {
  float f = Number(object, key, file, parent);
  if (f <= 0) Fail(file, Join(parent, key), "must be more than 0");
  if (f > high) Fail(file, Join(parent, key), "must be at most " + Text(high));
  return f;
}

/// The whole number at `key`, from `low` to `high`.
inline int WholeNumber(const Json& object, const std::string& key, long long low, long long high,
                       const std::string& file, const std::string& parent) {
  const Json& v = Require(object, key, file, parent);
  if (!v.is_number_integer() || v.get<long long>() < low || v.get<long long>() > high)
    Fail(file, Join(parent, key), "must be a whole number from " + std::to_string(low) + " to " + std::to_string(high));
  return static_cast<int>(v.get<long long>());
}

/// Fails unless `list` holds from `low` to `high` entries.
inline void Entries(const Json& list, std::size_t low, std::size_t high, const std::string& file,
                    const std::string& path) {
  if (list.size() < low && low == 1) Fail(file, path, "must not be empty");
  if (list.size() < low || list.size() > high)
    Fail(file, path, "must hold from " + std::to_string(low) + " to " + std::to_string(high) + " entries");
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
