#pragma once
// Scripted input for tests, bots and replays: timed raw events applied at the
// start of their frame, before the input system samples them.
//
// Text format, one event per line; '#' starts a comment, blank lines are skipped:
//
//   <frame> down <finger> <x> <y>    finger goes down at pixel (x, y)
//   <frame> move <finger> <x> <y>
//   <frame> up <finger>
//   <frame> key <name> down|up       name: left right a d escape space f11 p,
//                                    pad-left pad-right pad-a pad-start (a controller)
//   <frame> release                  lifts every finger, releases every key
//
// <frame> is the world's frame number (Time::frameCount, the first frame is
// 1), non-decreasing down the file; <finger> is an integer (-1 is the mouse);
// x, y are pixels of the game area, x from the left, y from the bottom, each
// from -1e6 to 1e6. A line with a NUL byte, a number out of its range or a
// file over kMaxFileBytes is refused.
// Example: "1 down 0 600 400" then "30 up 0" holds a finger right of centre
// on a 720-wide screen for 29 frames.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/system.h"
#include "engine/input/input.h"

namespace updraft {

class World;

struct InputEvent {
  enum class Kind { Down, Move, Up, KeyDown, KeyUp, Release } kind = Kind::Down;
  int frame = 1;
  long long fingerId = 0;
  Vector2 position{0, 0};
  Key key = Key::Count;
};

class InputScript {
 public:
  /// Largest coordinate magnitude accepted, in pixels.
  static constexpr double kMaxCoordinate = 1e6;
  /// Largest script file Load reads: an hour of play at a few events a frame.
  static constexpr std::size_t kMaxFileBytes = 64u << 20;

  /// Parses the text format. On a bad line returns nothing and sets `error`
  /// to "line N: <reason>" (N counting from 1).
  static std::optional<InputScript> Parse(std::string_view text, std::string* error);
  /// Reads and parses a file; errors start with the path.
  static std::optional<InputScript> Load(const std::string& path, std::string* error);

  /// Appends an event; frames must not go backwards (checked by Parse, not here).
  void Add(const InputEvent& event) { events_.push_back(event); }
  /// Room for `count` events in all, so adding up to that allocates nothing.
  void Reserve(std::size_t count) { events_.reserve(count); }
  std::size_t capacity() const { return events_.capacity(); }
  const std::vector<InputEvent>& events() const { return events_; }
  /// The text format of these events (Parse of it gives the same events).
  std::string ToText() const;

 private:
  std::vector<InputEvent> events_;
};

/// Feeds a script into the world's Input at the start of each frame. Events
/// of frames already past when it is installed are applied on the next frame.
class InputScriptPlayer : public System {
 public:
  /// Installs (or replaces the script of) the world's player.
  static InputScriptPlayer& Play(World& world, InputScript script);

  int order() const override { return -200; }  // before Input samples
  void EarlyFrame(World& world) override;

  /// Every event has been fed.
  bool finished() const { return next_ >= script_.events().size(); }

 private:
  InputScript script_;
  std::size_t next_ = 0;
};

}  // namespace updraft
