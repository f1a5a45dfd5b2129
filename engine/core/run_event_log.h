#pragma once
// RunEventLog: what happened during a frame (a landing, a pick-up, a death,
// a sound...), for traces, run summaries and bots. Game code reports an
// event where it happens, in one line:
//
//   if (auto* log = RunEventLog::Find(world())) log->Record(RunEventKind::Land, key);
//
// A world has no log unless a tool installs one, so the normal game pays one
// system lookup per event and nothing else. With a log, recording copies the
// detail into the event itself: no allocation unless an annotator adds fields.
//
// The tool that installs the log reads events() after each frame and calls
// Clear(). Events keep the frame they were recorded in, so ad notifications
// handed over at the start of a frame and the scene load at its end belong
// to that frame.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/system.h"
#include "engine/core/world.h"

namespace updraft {

enum class RunEventKind {
  Land,         ///< the character launched off a platform; detail: the platform's pool key ("" if not pooled)
  Pickup,       ///< a power-up taken; detail: "wings", "immunity" or "boost"
  FlightStart,  ///< a flight began; detail: "wings" or "immunity"
  FlightEnd,    ///< a flight ended; detail: "wings" or "immunity"
  Break,        ///< a breakable platform started breaking; detail: its pool key
  Death,        ///< the run ended; detail: the cause, "enemy" or "fall"
  Shake,        ///< a camera shake; detail: the shaking object's pool key ("" if not pooled)
  Sound,        ///< a named sound played; detail: its name
  Scene,        ///< a scene finished loading; detail: its name
  Ad,           ///< the rewarded ad; detail: "shown", "rewarded" or "closed"
};
inline constexpr int kRunEventKindCount = 10;

/// The event's name in traces ("land", "pickup", "flightStart", ...).
const char* ToString(RunEventKind kind);
/// The JSON member that carries an event's detail ("key", "powerUp", "cause", "name", "stage").
const char* DetailName(RunEventKind kind);

/// Appends `text` as a JSON string (quoted, escaped).
void AppendJsonString(std::string& out, std::string_view text);
/// Appends `value` with 4 decimals, "-0.0000" as "0.0000", NaN and infinities
/// as null: the same text for the same value on every run.
void AppendJsonNumber(std::string& out, double value);

struct RunEvent {
  /// Longest detail kept; longer ones are cut (names in the game are short).
  static constexpr std::size_t kMaxDetail = 47;

  RunEventKind kind = RunEventKind::Sound;
  /// Time::frameCount when it was recorded.
  int frame = 0;

  std::string_view detail() const { return std::string_view(detail_, detailLength_); }
  void SetDetail(std::string_view text);

  /// Extra members a tool attaches, as JSON text ("\"a\":1,\"b\":true"),
  /// written after the event's own members in the order added. The bot uses
  /// them to say what its planner saw when a run ended.
  const std::string& fields() const { return fields_; }
  void AddField(std::string_view name, bool value);
  void AddField(std::string_view name, int value);
  /// Written with 4 decimals (deterministic text); NaN and infinities as null.
  void AddField(std::string_view name, double value);
  void AddField(std::string_view name, std::string_view text);
  void AddField(std::string_view name, const char* text) { AddField(name, std::string_view(text)); }
  /// Appends members already written as JSON text (as fields() gives them).
  void AddFields(std::string_view json);

 private:
  void AddName(std::string_view name);

  char detail_[kMaxDetail + 1] = {};
  unsigned char detailLength_ = 0;
  std::string fields_;
};

class RunEventLog : public System {
 public:
  using Annotator = std::function<void(RunEvent&)>;

  /// The world's log, or nullptr when no tool installed one.
  static RunEventLog* Find(World& world) { return world.GetSystem<RunEventLog>(); }
  /// Installs the world's log (once; later calls return the same one).
  static RunEventLog& Install(World& world);

  explicit RunEventLog(World& world) : world_(world) { events_.reserve(64); }

  /// Appends an event of this frame, then runs the annotators of its kind on it.
  void Record(RunEventKind kind, std::string_view detail = {});
  /// `annotator` is called with every event of `kind` as it is recorded,
  /// inside the game code that reports it, so it sees the world at that
  /// moment and may add fields (RunEvent::AddField). Several may be added;
  /// they run in the order added. Main thread only.
  void Annotate(RunEventKind kind, Annotator annotator);

  /// The events recorded since the last Clear, oldest first.
  const std::vector<RunEvent>& events() const { return events_; }
  /// The same, to add fields after the fact (a replay puts back what the
  /// recorded run's tools attached).
  RunEvent& event(std::size_t index) { return events_.at(index); }
  /// Forgets the events (keeps the memory for the next frame).
  void Clear() { events_.clear(); }

 private:
  World& world_;
  std::vector<RunEvent> events_;
  std::vector<Annotator> annotators_[kRunEventKindCount];
};

}  // namespace updraft
