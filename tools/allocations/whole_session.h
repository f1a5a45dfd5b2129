#pragma once
// A whole session of the shipped game, headless, played by scripted taps and
// touches on the real scenes, with the trace observers on, counting the heap
// allocations of every frame (CountingHeap: every thread, the whole malloc
// family). The test and the benchmark of "no allocation in play" both play it.
//
// The session: the menu; play; the how-to-play card; steering with a finger
// on each half; the three power-ups picked up and flown, a landing after
// each; a death on a spike (a new best saved); the game-over page; the
// rewarded ad watched and the continue with its countdown; a flight higher
// and a second death (a new best saved over the first); play again; a death;
// home; play from the menu again and a last death.
//
// Frames are of two kinds. A load frame builds a scene (its end replaces the
// scene) or is a scene's first frame (its objects start, the pools fill):
// loads may allocate. Every other frame is a play frame, where the goal is
// none at all. For each allocation in a play frame the report keeps where it
// came from (the first named frame of its stack outside the runtimes) and,
// for the first few, the whole stack.
#include <cstdint>
#include <string>
#include <vector>

namespace updraft {

struct WholeSessionSettings {
  std::uint32_t seed = 7;
  /// The trace file (with the objects in view), the exact lines and the
  /// run tracker and its story, as --trace, --trace-objects, --trace-exact,
  /// --summary and --verbose run them.
  bool observers = true;
  /// Whole stacks kept of play-frame allocations (their sites are all counted).
  int stacksKept = 8;
};

struct WholeSessionReport {
  /// Each step reached the state it waits for; else `error` says which did not.
  bool played = false;
  std::string error;

  long loadFrames = 0, playFrames = 0;
  long loadAllocations = 0, playAllocations = 0;

  /// Play-frame allocations by step of the session, in the order played.
  struct Step {
    std::string name;
    long playFrames = 0;
    long allocations = 0;
  };
  std::vector<Step> steps;

  /// Play-frame allocations by where they were made.
  struct Site {
    std::string step;  ///< the session's step
    std::string site;  ///< the game's function that allocated
    long count = 0;
    int firstFrame = 0;
  };
  std::vector<Site> sites;
  /// The whole stacks of the first play-frame allocations, each with its step and frame.
  std::vector<std::string> stacks;

  /// The saves, the continue and the runs that show the session played as told.
  int bestSaved = 0;
  int runsPlayed = 0;
  bool continued = false;

  /// A table of the above, for a test's failure message or a benchmark's log.
  std::string Describe() const;
};

/// Plays the session on a scratch data directory. Without the counting heap
/// linked (CountingHeap::available()), every count is 0.
WholeSessionReport PlayWholeSession(const WholeSessionSettings& settings = {});

}  // namespace updraft
