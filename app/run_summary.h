#pragma once
// What a run prints when it ends: the short line, or with --summary the
// whole story of a session as one JSON object; and the tracker that follows
// the runs from the run events.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/run_event_log.h"

namespace updraft {

class World;

/// One run: from the press of play (or play again) to its last death. A
/// continue does not start a new run; the run goes on and is `continued`.
struct RunRecord {
  int score = 0;
  /// "enemy" or "fall"; empty while the run is still going (the session ended
  /// first), also after a continue until it ends again.
  std::string endCause;
  bool continued = false;
  /// The level kinds reached, in order (a kind met again after another is listed again).
  std::vector<std::string> levelKinds;
  /// Game seconds played, over all its parts.
  double seconds = 0;
  /// Every death of the run as a JSON object: "cause", "score", "frame" and
  /// whatever fields a tool attached to the death event (the bot's view).
  std::vector<std::string> deaths;
};

/// Follows the runs of a session from the run events and the game state,
/// one call per frame.
class RunTracker {
 public:
  RunTracker() { MakeRoom(); }
  /// After each frame, with the events of that frame. Allocates nothing
  /// but at scene loads, where it makes room for what a run may add.
  void OnFrame(World& world, const std::vector<RunEvent>& events);
  const std::vector<RunRecord>& runs() const { return runs_; }

 private:
  enum class State { None, Playing, Dead };
  /// Room for the next run and what the current one may add (deaths, level kinds).
  void MakeRoom();
  /// One of `spares` (empty, with room), or a new string when none is left.
  static std::string TakeString(std::vector<std::string>& spares);

  std::vector<RunRecord> runs_;
  std::vector<std::string> spareDeaths_, spareNames_;
  State state_ = State::None;
  bool rewarded_ = false;
};

struct SummaryInfo {
  int frames = 0;
  std::uint32_t seed = 0;
  int best = 0;
  double wallSeconds = 0;
  /// The day whose daily climb the session played ("YYYY-MM-DD"), or "".
  std::string daily;
};

/// The --summary object: {"frames":N,"seed":S,"runs":[{"score":..,
/// "endCause":"enemy"|"fall"|null,"continued":..,"levelKinds":[..],
/// "seconds":..,"deaths":[..]},...],"best":B,"wallSeconds":W}, and
/// "daily":"YYYY-MM-DD" after "seed" when the session played a daily climb.
std::string FormatSummary(const SummaryInfo& info, const std::vector<RunRecord>& runs);
/// A run as a JSON object (as in the summary's list).
std::string FormatRun(const RunRecord& run);

/// Prints {"frames":N,"scene":"...","score":S,"highScore":H} on standard output.
void PrintRunSummary(World& world);

/// The window icon shipped with the game.
const char* GameIconFile();

}  // namespace updraft
