#include "app/frame_observers.h"

#include "app/replay.h"
#include "engine/core/run_event_log.h"
#include "engine/core/world.h"

namespace updraft {

FrameObservers::FrameObservers(World& world, RunEventLog& log, FrameObserverSettings settings)
    : world_(world), log_(log), settings_(settings), story_(settings.story) {
  line_.reserve(1024);
  exactLine_.reserve(1024);
  if (settings_.traceObjects) objectsLine_.reserve(16384);
}

void FrameObservers::AfterFrame() {
  TraceWriter* trace = settings_.trace && settings_.trace->isOpen() ? settings_.trace : nullptr;
  ReplayRecorder* recorder = settings_.recorder;
  ReplayChecker* checker = settings_.checker;
  const TraceNumbers numbers = settings_.numbers;
  if (checker) checker->PutBackNotes(world_, log_);
  // The marks of a recording hash the exact line; the trace file takes the form asked for.
  if (recorder || checker) {
    exactLine_.clear();
    TraceWriter::FormatFrame(world_, log_.events(), exactLine_, TraceNumbers::kExact);
  }
  if (trace && numbers == TraceNumbers::kDecimal) {
    line_.clear();
    TraceWriter::FormatFrame(world_, log_.events(), line_, numbers);
  } else if (trace && !(recorder || checker)) {
    exactLine_.clear();
    TraceWriter::FormatFrame(world_, log_.events(), exactLine_, numbers);
  }
  if (recorder) recorder->FrameDone(world_, log_.events(), exactLine_);
  if (checker) checker->Check(world_, exactLine_);
  tracker_.OnFrame(world_, log_.events());
  story_.OnFrame(tracker_);
  const std::string& traced = numbers == TraceNumbers::kExact ? exactLine_ : line_;
  if (trace && settings_.traceObjects) {
    // The objects go to the trace only: recordings and replays compare the plain line.
    objectsLine_.assign(traced, 0, traced.size() - 1);
    objectsLine_ += ",\"objects\":";
    TraceWriter::FormatObjects(world_, objectsLine_, numbers);
    objectsLine_ += '}';
    trace->WriteLine(objectsLine_);
  } else if (trace) {
    trace->WriteLine(traced);
  }
  log_.Clear();
}

}  // namespace updraft
