#pragma once
// The autopilot for headless runs, soak tests and demos. It plays as a
// player does: it presses the menus' buttons by touching them where they are
// on the screen (play, the how-to-play panel's button, continue, the ad's
// close button once the reward is earned, play again), and steers the
// character by holding a finger on one half of the screen, as the planner
// decides from what is inside the camera's view. Its parts: the sight
// (bot_sight.h: the screen as a BotScene), the model of the game
// (bot_model.h), the planner (bot_planner.h) and the hands (bot_hands.h).
//
// Every lost life is logged with its cause: the hazard that killed, or a
// fall, and whether the planner still saw a move that survives.
#include <string>
#include <string_view>
#include <vector>

#include "app/bot/bot_kind_arena.h"

namespace updraft {

class World;
struct BotScene;
struct BotPlan;

struct BotOptions {
  /// Take the continue (watch the ad) when the game-over page offers it.
  bool takeContinue = true;
  /// From this score on (-1: never) each life is played to be lost: the
  /// worst move instead of the best, so tests get runs that end.
  int loseAtScore = -1;
};

/// How one life of the character ended.
struct BotDeath {
  /// "enemy" or "fall".
  std::string cause;
  /// The level object that killed ("Spike", "LaserLeft", "Bullet", ...); empty for a fall.
  std::string hazard;
  /// In its last plan before the death the planner saw a move that survives.
  bool sawSurvivingMove = false;
  /// Frames before the death since the planner last saw a surviving move.
  int doomedFrames = 0;
};

/// One life: from a scene start with a character to its death.
struct BotRun {
  int score = 0;
  /// The life began with a continue.
  bool continued = false;
  /// Level kinds played, in order, each once per stretch: views of the level
  /// names' static texts, listed in the bot's own arena, so noting one in
  /// play allocates nothing.
  std::vector<std::string_view, BotKindAllocator<std::string_view>> levelKinds;
  /// Game seconds the character was alive.
  double seconds = 0;
  /// The longest stretch of those seconds in which the score did not rise: a
  /// bot caught bouncing in place shows here long before the run would end.
  double longestFrozenSeconds = 0;
  /// False for the life still going on when the log is read.
  bool ended = false;
  BotDeath death;
};

/// Adds the bot to `world`; it acts from the next frame on. Installing it a
/// second time changes its options.
///
/// It acts only through input, so a recorded bot run replays without it.
/// When a tool has installed the world's RunEventLog, every death event gets
/// the bot's explanation as fields: "hazard" (for an enemy), and
/// "sawSurvivingMove" and "doomedFrames" as in BotDeath; they show in the
/// trace and the summary's runs.
void InstallBot(World& world, const BotOptions& options = {});

/// The bot's log of lives, oldest first; nullptr without a bot.
const std::vector<BotRun>* BotRuns(const World& world);

/// What the bot saw in its last planned frame (for benchmarks and tests); nullptr before that.
const BotScene* BotLastScene(const World& world);
/// How many frames the bot has planned (one more in each frame of play).
long long BotPlansMade(const World& world);
/// The planner's last choice; nullptr before the first.
const BotPlan* BotLastPlan(const World& world);

}  // namespace updraft
