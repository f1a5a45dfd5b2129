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

#include "engine/core/file_io.h"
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

/// The content file at `path`, read (at most kMaxContentFileBytes) and
/// parsed as Parse does: the one way every content file is loaded. A file
/// that cannot be read is a ContentError naming it and why.
inline Json ReadContentFile(const std::string& path) {
  std::string why;
  std::optional<Bytes> bytes = ReadFileBytes(path, kMaxContentFileBytes, &why);
  if (!bytes) throw ContentError(path + ": cannot be read (" + why + ")");
  return Parse(std::string(bytes->begin(), bytes->end()), path);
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
inline std::string NumberText(float value) {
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
  if (f < low || f > high) Fail(file, Join(parent, key), "must be from " + NumberText(low) + " to " + NumberText(high));
  return f;
}

/// The number at `key`, from 0 to `high`.
inline float NotNegative(const Json& object, const std::string& key, const std::string& file, const std::string& parent,
                         float high = kMaxMagnitude) {
  float f = Number(object, key, file, parent);
  if (f < 0) Fail(file, Join(parent, key), "must not be negative");
  if (f > high) Fail(file, Join(parent, key), "must be from 0 to " + NumberText(high));
  return f;
}

/// The number at `key`, more than 0 and at most `high`.
inline float Positive(const Json& object, const std::string& key, const std::string& file, const std::string& parent,
                      float high = kMaxMagnitude) {
  float f = Number(object, key, file, parent);
  if (f <= 0) Fail(file, Join(parent, key), "must be more than 0");
  if (f > high) Fail(file, Join(parent, key), "must be at most " + NumberText(high));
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

namespace updraft::content_json {

// ---- One entry's fields ------------------------------------------------------

/// The fields of one entry of a content file (an object at `path` in `file`),
/// for the factories that build a template kind from its entry: each call
/// reads one field with its check and fails as the free functions above do,
/// "<file>: <path>.<key>: <what is wrong>". A field given a fallback may be
/// left out; every other one is required.
class Fields {
 public:
  Fields(const Json& object, std::string file, std::string path)
      : json_(object), file_(std::move(file)), path_(std::move(path)) {
    if (!json_.is_object()) content_json::Fail(file_, path_.empty() ? "(top level)" : path_, "must be an object");
  }

  const Json& json() const { return json_; }
  const std::string& file() const { return file_; }
  const std::string& path() const { return path_; }
  std::string PathOf(const std::string& key) const { return Join(path_, key); }
  bool Has(const std::string& key) const { return json_.contains(key); }
  [[noreturn]] void Fail(const std::string& key, const std::string& what) const {
    content_json::Fail(file_, PathOf(key), what);
  }

  /// The object at `key`, as Fields of its own.
  Fields Child(const std::string& key) const { return Fields(Require(json_, key, file_, path_), file_, PathOf(key)); }
  /// Element `i` of the array at `key` (which must hold from `low` to `high` entries).
  const Json& List(const std::string& key, std::size_t low, std::size_t high) const {
    const Json& list = Array(json_, key, file_, path_);
    Entries(list, low, high, file_, PathOf(key));
    return list;
  }
  Fields Element(const std::string& key, std::size_t i) const {
    return Fields(json_.at(key).at(i), file_, Index(PathOf(key), i));
  }

  float Number(const std::string& key) const { return content_json::Number(json_, key, file_, path_); }
  float Between(const std::string& key, float low, float high) const {
    return content_json::Between(json_, key, low, high, file_, path_);
  }
  float NotNegative(const std::string& key, float high = kMaxMagnitude) const {
    return content_json::NotNegative(json_, key, file_, path_, high);
  }
  float Positive(const std::string& key, float high = kMaxMagnitude) const {
    return content_json::Positive(json_, key, file_, path_, high);
  }
  int Whole(const std::string& key, long long low, long long high) const {
    return WholeNumber(json_, key, low, high, file_, path_);
  }
  int Whole(const std::string& key, long long low, long long high, int fallback) const {
    return Has(key) ? Whole(key, low, high) : fallback;
  }
  bool Bool(const std::string& key) const { return RequireBool(json_, key, file_, path_); }
  bool Bool(const std::string& key, bool fallback) const { return OptionalBool(json_, key, fallback, file_, path_); }
  std::string Text(const std::string& key) const { return RequireString(json_, key, file_, path_); }
  /// A text that is not empty.
  std::string Name(const std::string& key) const {
    std::string s = Text(key);
    if (s.empty()) Fail(key, "must not be empty");
    return s;
  }
  /// One of `choices`, as its index.
  std::size_t Choice(const std::string& key, const std::vector<std::string>& choices) const {
    const std::string s = Text(key);
    for (std::size_t i = 0; i < choices.size(); ++i)
      if (s == choices[i]) return i;
    std::string list;
    for (std::size_t i = 0; i < choices.size(); ++i)
      list += (i == 0 ? "\"" : i + 1 == choices.size() ? " or \"" : ", \"") + choices[i] + "\"";
    Fail(key, "must be " + list);
  }
  Vector2 Vec2(const std::string& key) const { return content_json::Vec2(json_, key, file_, path_); }
  /// [x, y] with each part from `low` to `high`.
  Vector2 Vec2(const std::string& key, float low, float high) const {
    const Vector2 v = Vec2(key);
    if (v.x < low || v.x > high || v.y < low || v.y > high)
      Fail(key, "each part must be from " + content_json::NumberText(low) + " to " + content_json::NumberText(high));
    return v;
  }
  /// [width, height], each more than 0 and at most `high`.
  Vector2 Size(const std::string& key, float high) const {
    const Vector2 v = Vec2(key);
    if (!(v.x > 0 && v.y > 0) || v.x > high || v.y > high)
      Fail(key, "each part must be more than 0 and at most " + content_json::NumberText(high));
    return v;
  }
  /// [width, height], each from `low` (above 0) to `high`.
  Vector2 Size(const std::string& key, float low, float high) const {
    const Vector2 v = Vec2(key);
    if (!(v.x >= low && v.y >= low) || v.x > high || v.y > high)
      Fail(key, "each part must be from " + content_json::NumberText(low) + " to " + content_json::NumberText(high));
    return v;
  }
  Color Colour(const std::string& key) const { return content_json::Colour(json_, key, file_, path_); }

 private:
  const Json& json_;
  std::string file_;
  std::string path_;
};

}  // namespace updraft::content_json
