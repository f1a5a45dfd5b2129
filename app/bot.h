#pragma once
// A simple autopilot for headless runs, soak tests and demos: it starts a run
// from the menu, steers the character toward the highest platform it can
// still land on through the same touch input a player uses, and plays again
// after a lost run.

namespace updraft {

class World;

struct BotOptions {
  /// Take the continue (watch the rewarded ad) when the game-over page offers it.
  bool takeContinue = true;
};

/// Adds the bot to `world`; it acts from the next frame on.
///
/// It is to act only through input, so a recorded bot run replays without it. To
/// explain a death (what its planner saw), it adds fields to the death event
/// of the world's RunEventLog, when a tool installed one, with an annotator:
///   if (auto* log = RunEventLog::Find(world))
///     log->Annotate(RunEventKind::Death, [](RunEvent& e) { e.AddField("sawSurvivingMove", false); });
/// Those fields appear on the death in the trace and in the summary's run.
void InstallBot(World& world, const BotOptions& options = {});

}  // namespace updraft
