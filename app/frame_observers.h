#pragma once
// What watches a run from outside after each frame: the --trace file (with
// --trace-objects and --trace-exact), the exact line a recording marks or a
// replay checks, and the tracker behind --summary and --verbose. It reads the
// frame's events from the world's RunEventLog and clears them.
//
// Per frame it allocates nothing: its lines are built in buffers kept from
// frame to frame, and the tracker makes room for a run at the scene loads.
#include <string>

#include "app/run_story.h"
#include "app/run_summary.h"
#include "app/trace_writer.h"

namespace updraft {

class ReplayChecker;
class ReplayRecorder;
class RunEventLog;
class World;

struct FrameObserverSettings {
  /// An open trace file, or nullptr (no --trace).
  TraceWriter* trace = nullptr;
  /// How the trace file writes its numbers.
  TraceNumbers numbers = TraceNumbers::kDecimal;
  /// Each trace line also lists the level objects in view.
  bool traceObjects = false;
  /// The recording's marks, or nullptr.
  ReplayRecorder* recorder = nullptr;
  /// The replay's check against its marks, or nullptr.
  ReplayChecker* checker = nullptr;
  /// Where --verbose tells each run as it ends, or nullptr.
  std::FILE* story = nullptr;
};

class FrameObservers {
 public:
  FrameObservers(World& world, RunEventLog& log, FrameObserverSettings settings);

  /// After each frame has wholly ended (its scene load included).
  void AfterFrame();

  const RunTracker& tracker() const { return tracker_; }
  RunStory& story() { return story_; }

 private:
  World& world_;
  RunEventLog& log_;
  FrameObserverSettings settings_;
  RunTracker tracker_;
  RunStory story_;
  std::string line_, exactLine_, objectsLine_;
};

}  // namespace updraft
