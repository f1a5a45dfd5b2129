#pragma once
// The --trace file: one JSON object per frame (JSON Lines), each line
// written to the file as its frame ends. Every number has a fixed text form (4 decimals), so two runs that
// play the same give the same bytes: the trace is the guard that a change
// left the game playing as before.
//
// A line: {"frame":N,"time":T,"unscaled":U,"timeScale":S,"scene":"...",
//   "player":{"x":..,"y":..,"vx":..,"vy":..,"trigger":false} or null,
//   "camera":{"x":..,"y":..,"size":..} or null,"score":N,"best":N,
//   "level":N or null,"levelName":"..." or null,"activeObjects":N,
//   "events":[{"type":"land","key":"NormalPlatform"},...]}
// Event members: "type" (RunEventKind's name), its detail under
// DetailName(kind) (null when empty), then any fields a tool attached.
// With --trace-objects a line ends with "objects" (FormatObjects): what was in
// view, so layouts can be studied from outside.
//
// The exact form (--trace-exact, and the replay's marks) writes each number
// as a string holding its exact bits as a hex float ("0x1.8p+3", "-0x0p+0",
// "inf", "nan"), which float.fromhex and parseFloat-free tools read back, and
// adds "worldHash": 16 hex digits over the bits of every active object's
// position and rotation. Two builds that part by a single ulp anywhere in the
// world give different lines.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/run_event_log.h"

namespace updraft {

class World;

/// How a trace line writes its numbers.
enum class TraceNumbers {
  kDecimal,  ///< 4 decimals: readable, the default
  kExact,    ///< the exact bits as hex floats, plus the world's hash
};

class TraceWriter {
 public:
  TraceWriter() = default;
  ~TraceWriter();
  TraceWriter(const TraceWriter&) = delete;
  TraceWriter& operator=(const TraceWriter&) = delete;

  /// Creates (truncates) `path`. False with a one-line `error` when it cannot.
  bool Open(const std::string& path, std::string* error);
  /// Appends the line of the frame that just ended, with `events`.
  void WriteFrame(World& world, const std::vector<RunEvent>& events);
  /// Appends a line FormatFrame made (without its line break).
  void WriteLine(std::string_view line);
  bool isOpen() const { return file_ != nullptr; }
  /// Pushes buffered lines to the file (also done when it closes).
  void Flush();
  /// Flushes and closes; false when a write failed along the way.
  bool Close();

  /// The line WriteFrame would write, without its line break (tests, tools).
  static void FormatFrame(World& world, const std::vector<RunEvent>& events, std::string& out,
                          TraceNumbers numbers = TraceNumbers::kDecimal);
  /// `value`'s exact bits as a hex float: "0x1.8p+3", "-0x0p+0", "inf", "nan".
  static void AppendHexFloat(std::string& out, double value);
  /// One event as a JSON object.
  static void FormatEvent(const RunEvent& event, std::string& out);
  /// The pooled level objects in view (within the camera's height), as the
  /// value of the "objects" member: [{"kind":"NormalPlatform","x":..,"y":..,
  /// "w":..,"h":..,"sprite":"platform.png","state":"solid"},...]. `w`, `h`:
  /// the bounds of its solid (or trigger) colliders, 0 when it has none;
  /// "state": "solid", "trigger" (only triggers) or "none" (no collider on).
  static void FormatObjects(World& world, std::string& out, TraceNumbers numbers = TraceNumbers::kDecimal);

 private:
  std::FILE* file_ = nullptr;
  std::string line_;
  bool failed_ = false;
};

}  // namespace updraft
