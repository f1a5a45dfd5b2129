#pragma once
// --verbose: the runs of a session told as they happen, a line per run as it
// ends, and a short table at the end.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/run_summary.h"

namespace updraft {

class RunStory {
 public:
  /// Writes to `out`; nullptr: tells nothing.
  explicit RunStory(std::FILE* out) : out_(out) { line_.reserve(1024); }

  /// After each frame: a line for each run that ended since the last call.
  void OnFrame(const RunTracker& tracker);
  /// The table of every run, the best score, the time taken and the seed
  /// that plays the session again.
  void Finish(const RunTracker& tracker, int best, double wallSeconds, std::uint32_t seed);

  /// "run 3: 41 points, hit an enemy in TrapLevel (BasicLevel > TrapLevel), 52.3 s";
  /// the path of level kinds only when there was more than one.
  static std::string RunLine(int number, const RunRecord& run);
  /// The same, appended to `out` (no allocation while `out` has room).
  static void AppendRunLine(std::string& out, int number, const RunRecord& run);
  /// The table Finish prints.
  static std::string Table(const std::vector<RunRecord>& runs, int best, double wallSeconds, std::uint32_t seed);

 private:
  std::FILE* out_;
  std::vector<std::size_t> toldDeaths_;
  std::string line_;
};

}  // namespace updraft
