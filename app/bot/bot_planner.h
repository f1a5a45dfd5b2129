#pragma once
// The bot's planner: chooses, every frame, which way to steer the character,
// from what a player sees (a BotScene, app/bot/bot_scene.h), by simulating
// moves in the bot's model of the game (app/bot/bot_model.h). Two details
// of the game it keeps to:
//  - a steering choice made now reaches the physics only in the step after
//    the next one (the controller reads touches after the physics step), so
//    the first simulated step uses the direction chosen a frame earlier;
//  - power-ups: wings hold the vertical speed at their speed (still mortal);
//    immunity at its own, passing through everything; a boost sets the
//    vertical speed once. A flight picked up holds its speed, and a ring
//    protects, from the second step after the pick-up on.
//
// The search. A move is: wait some frames, then steer one way for some
// frames (steering at once, every length to the frame: some ways up are one
// frame's step wide), then let go; or wait, then hold one way through the
// landing and on; when none of those survives (or the score has stood still
// long enough for full boldness), also moves that steer a second time after
// a pause (out to a gap beside a hazard, then back to a platform, or on
// through the next gap); and last frame's choice, one frame on. Each of a
// fixed set of such moves is simulated up to 2.5 s ahead, until it lands,
// dies or runs out of time. A landing scores the
// height landed at, what is in reach above that landing, and how close the
// path came to hazards, and is a death when no move survives the launch that
// follows it (one that clears a hazard only narrowly counts less, the less
// the longer the score has stood still); a death scores far below every survival (a later
// death above an earlier one). The best move's first frame is the choice.
// The vertical path is shared by every move until a landing or a pick-up, so
// most of the work is done once per frame. Nothing allocates after the first
// frame: the scene's lists keep their capacity.
#include <array>
#include <cstdint>
#include <vector>

#include "app/bot/bot_escape_cache.h"
#include "app/bot/bot_model.h"
#include "app/bot/bot_scene.h"

namespace updraft {

class BotPlanner {
 public:
  static constexpr int kHorizonFrames = 150;

  explicit BotPlanner(const BotModel& model);
  const BotModel& model() const { return model_; }
  /// Plans one frame. `scene` is the planner's own scratch, filled by the caller.
  /// Consecutive calls are consecutive frames: last frame's plan is carried on.
  /// `toLose`: the worst move instead (the soonest death), for runs that must end.
  BotPlan Plan(const BotScene& scene, bool toLose = false);
  /// Plan's choice found the long way, every move simulated from its first
  /// step to its end: Plan shares the steps moves have in common and gives up
  /// on a move once it can no longer beat the best (for tests).
  BotPlan PlanInFull(const BotScene& scene);
  /// Forgets the plan carried from the last frame (a new life, a frame not planned).
  void Reset();

  /// Wait, steer `dir` for `steer` frames, let go for `pause` frames, steer
  /// `backDir` for `back` frames, let go.
  struct Move {
    std::int16_t wait = 0;
    std::int16_t steer = 0;
    std::int8_t dir = 0;
    std::int16_t pause = 0;
    std::int16_t back = 0;
    std::int8_t backDir = 0;
  };
  /// One steering each: tried every frame.
  const std::vector<Move>& moves() const { return moves_; }
  /// Two steerings each (out past a hazard and back, or on through a second
  /// gap): tried when no move of one steering survives, or at full boldness.
  const std::vector<Move>& detours() const { return detours_; }

  struct Outcome {
    bool dead = false;
    int deathHazard = -1;
    int landed = -1;
    int frames = 0;
    float value = 0;
    /// The last step simulated: up to it the move's path is the one simulated.
    int ended = 0;
    /// Given up on: it could come to no more than a move already found.
    bool pruned = false;
  };
  /// What one move comes to in `scene` (for tests and tools; Plan tries every move).
  Outcome Try(const BotScene& scene, const Move& move) {
    losing_ = false;
    Prepare(scene);
    return Simulate(scene, move);
  }

 private:
  /// One move's path as it is simulated, step by step.
  struct Path {
    float x = 0, prevX = 0;
    /// The path has left the shared vertical one (after a pick-up) and
    /// carries its own height, speed, camera and flight.
    bool own = false;
    float y = 0, vy = 0, cam = 0, flightLeft = 0, flightSpeed = 0;
    bool immune = false;
    /// The first step a ring taken on the way protects in, and the first a
    /// flight taken on the way holds its speed in.
    int immuneFrom = 0, flightFrom = 0;
    bool Protected(int t) const { return immune && t >= immuneFrom; }
    float prevBottom = 0;
    /// What this step can meet: hazards, surfaces to land on, power-ups.
    std::uint64_t hazards = 0, surfaces = 0, powerUps = 0;
    /// Power-ups already taken; steps that came close to a hazard.
    std::uint64_t taken = 0;
    int near = 0;
  };

  Outcome Simulate(const BotScene& scene, const Move& move);
  /// Steps `move` on from `path` as it stands after step `done`; with
  /// `record`, keeps the path after each step there. Gives up (pruned) once
  /// nothing still ahead can come to `beat`.
  Outcome Run(const BotScene& scene, const Move& move, Path path, int done, Path* record, float beat);
  /// A recorded path every move shares up to where it leaves it, and what it came to.
  struct Trunk {
    std::vector<Path> path;
    Outcome outcome;
    int ended = 0;
    int wait = 0, dir = 0;
    bool used = false;
  };
  /// What `move` comes to, its steps shared with letting go and with the
  /// trunk that waits as long and then holds its way.
  Outcome Branch(const BotScene& scene, const Move& move, float beat);
  /// The trunk that waits `wait` frames, then holds `dir` (recorded on first use this frame).
  Trunk* TrunkFor(const BotScene& scene, int wait, int dir);
  /// The step `t` up and down, on the shared path or the path's own; false
  /// when it falls out of the game there.
  bool StepVertically(const BotScene& scene, Path& path, int t) const;
  /// Takes the power-ups the step `t` touches.
  void TakePowerUps(const BotScene& scene, Path& path, int t) const;
  /// Whether the step `t` lands, and what the landing comes to (into `out`).
  bool Lands(const BotScene& scene, const Move& move, const Path& path, int t, Outcome& out);
  /// Whether the step `t` meets a hazard (into `out`); counts a close pass.
  bool MeetsHazard(const BotScene& scene, Path& path, int t, Outcome& out) const;
  /// The value of a path still in the air at the end of the horizon.
  float InTheAir(const BotScene& scene, const Path& path) const;
  void Prepare(const BotScene& scene);
  float LandingValue(const BotScene& scene, int surface) const;
  /// Whether some move survives the launch off `surface` at `x`, `frame` frames from now,
  /// and with how much room; the first step after the landing goes `firstDir`.
  static constexpr int kNoEscape = 0, kTightEscape = 1, kRoomyEscape = 2;
  int CanEscape(const BotScene& scene, int surface, float x, int frame, int firstDir);
  bool HitsHazard(const BotScene& scene, int hazard, Vector2 at, int frame, float margin) const;
  /// The digest of the launch off `surface` and of what stands around it
  /// (`moving`: something there moves), worked out once a frame.
  std::uint64_t Around(const BotScene& scene, int surface, bool& moving);

  static Move Advanced(Move m);

  BotModel model_;
  std::vector<Move> moves_, detours_;
  Move carry_;
  bool carried_ = false;
  // This frame plays to lose; every move is simulated in full.
  bool losing_ = false;
  bool inFull_ = false;
  // The shared vertical path: y and vertical speed after each step, the
  // camera's y, and which objects each step can meet.
  std::vector<float> y_, vy_, camY_;
  std::vector<std::uint64_t> hazardMask_, surfaceMask_, powerMask_;
  int fallFrame_ = 0;
  int immuneFrames_ = 0;
  std::vector<float> landingValue_;
  // The most a path on the shared way down can still come to, from each step on.
  std::vector<float> bestAhead_;
  Trunk letGo_;
  std::array<Trunk, 6> trunks_;
  // Ways out already worked out, this frame and the last ones; and for each
  // surface this frame, a digest of what stands around its launch.
  BotEscapeCache escapes_;
  std::vector<std::uint64_t> around_;
  std::uint64_t aroundKnown_ = 0, aroundMoving_ = 0;
  // A launch's height after each step, and which hazards each step can meet.
  std::vector<float> escapeY_;
  std::vector<std::uint64_t> escapeMask_;
  // Each hazard's centre and margin after each step, as far as it is extrapolated.
  std::vector<Vector2> hazardAt_;
  std::vector<float> hazardMarginAt_;
};

}  // namespace updraft
