#pragma once
// The bot's planner: chooses, every frame, which way to steer the character,
// from what a player sees. It knows nothing of the world's objects; the bot
// (app/bot.cpp) fills a BotScene from the colliders inside the camera's view.
//
// The model. One physics step per frame of 1/60 s, integrated as the physics
// engine does (velocity first, then position):
//  - sideways: the controller's speed (10 units/s as shipped) left, right or 0. A steering
//    choice made now reaches the physics only in the step after the next one
//    (the controller reads touches after the physics step), so the first
//    simulated step uses the direction chosen a frame earlier;
//  - up and down: gravity 9.8 units/s^2 while the vertical speed is 0 or
//    more, 20 while it is below 0;
//  - side edges: a centre more than the wrap controller's limit (5.8 units as
//    shipped) right of the camera's x comes back on the left (4.5 units from
//    it), and the other way round;
//  - platforms are one-way: the character passes up through them and lands
//    when its feet cross a platform's top from above while the two overlap
//    sideways, as the physics decides it from where each step begins: once
//    no longer rising, feet up to 0.02 below a top (and half the last step's
//    fall) still land, so a rise that tops out that little short of a top
//    lands there; a launching platform sends it up at 10 units/s; a breakable
//    one it launched from is gone afterwards; one that breaks without
//    launching lets it fall;
//  - power-ups: wings hold the vertical speed at 10 units/s (still mortal);
//    immunity at 14 units/s, passing through everything; a boost sets the
//    vertical speed to 17 once;
//  - the camera follows the character up (it is held 0.2 view half-heights
//    below the view's centre) and never down; falling more than 3 units
//    below the view's bottom edge is death (the remover waits 4 units below);
//  - hazards are boxes (turned by their angle) and circles; a moving one goes
//    on with the velocity observed over the last frames for at most 1.2 s,
//    then is taken to stay, with a margin that grows with the time looked
//    ahead. A side-to-side mover turns back at the ends of its beat (as far
//    as seen; the field's edges until then); two walls closing in on each
//    other stop with a gap between them.
//
// The search. A move is: wait some frames, then steer one way for some
// frames (steering at once, every length to the frame: some ways up are one
// frame's step wide), then let go; or wait, then hold one way through the
// landing and on; when none of those survives, also moves that steer a
// second time after a pause (out to a gap beside a hazard, then back to a
// platform, or on through the next gap); and last frame's choice, one frame
// on. Each of a fixed set of such moves is simulated up to
// 2.5 s ahead, until it lands, dies or runs out of time. A landing scores the
// height landed at, what is in reach above that landing, and how close the
// path came to hazards, and is a death when no move survives the launch that
// follows it (one that clears a hazard only narrowly counts less, the less
// the longer the score has stood still); a death scores far below every survival (a later
// death above an earlier one). The best move's first frame is the choice.
// The vertical path is shared by every move until a landing or a pick-up, so
// most of the work is done once per frame. Nothing allocates after the first
// frame: the scene's lists keep their capacity.
#include <cstdint>
#include <vector>

#include "engine/math/types.h"

namespace updraft {

enum class BotSurfaceKind : std::uint8_t { Launch, BreakableLaunch, BreakableNoLaunch };
enum class BotPowerUpKind : std::uint8_t { Wings, Immunity, Boost };

struct BotSurface {
  Vector2 center{0, 0};
  float halfWidth = 0;
  float top = 0;
  BotSurfaceKind kind = BotSurfaceKind::Launch;
  /// Launch speed (units/s) of a launching platform.
  float launchSpeed = 10;
};

struct BotHazard {
  Vector2 center{0, 0};
  /// Observed motion, units/s.
  Vector2 velocity{0, 0};
  /// Box: half extents in its own frame, and its turn (cos, sin). Circle: radius.
  Vector2 halfSize{0, 0};
  Vector2 axis{1, 0};
  float radius = 0;
  bool circle = false;
  /// Index into the caller's list of what this hazard is (for death reports).
  int tag = -1;
  /// How far it goes along its velocity before it stops (closing walls stop
  /// short of each other), and the x range its centre turns back at.
  float travel = 1e9f;
  float minX = -1e9f, maxX = 1e9f;
};

struct BotPowerUp {
  Vector2 center{0, 0};
  float radius = 0.5f;
  BotPowerUpKind kind = BotPowerUpKind::Wings;
  /// Flight or launch speed, units/s.
  float speed = 10;
};

struct BotCharacter {
  Vector2 position{0, 0};
  Vector2 velocity{0, 0};
  Vector2 halfSize{0.4f, 0.45f};
  /// The sideways direction (-1, 0, +1) the next physics step applies.
  int pendingMove = 0;
  /// Units/s while steered.
  float sideSpeed = 10;
  bool flying = false;
  bool immune = false;
  float flightSpeed = 10;
  float flightSecondsLeft = 0;
  /// The flight is ending (the immunity ring blinks out): a power-up taken
  /// before its end gives its speed but not its length.
  bool flightEnding = false;
  /// Seconds the trail of a flight just ended still shows: until then a ring
  /// taken does not protect (the look, and with it the immunity, waits).
  float trailSeconds = 0;
};

struct BotView {
  Vector2 center{0, 0};
  Vector2 halfSize{5, 8.9f};
  /// The side-edge wrap, from the view's x: past `wrapLimit` the character's
  /// centre comes back `wrapTo` from the centre on the other side.
  float wrapLimit = 5.8f;
  float wrapTo = 4.5f;
};

/// What the planner sees in one frame.
struct BotScene {
  BotCharacter character;
  BotView view;
  /// 0 to 1: how little a close call costs. A player whose score has stood
  /// still for a while takes the narrow way up rather than bounce in place.
  float boldness = 0;
  std::vector<BotSurface> surfaces;
  std::vector<BotHazard> hazards;
  std::vector<BotPowerUp> powerUps;
  void Clear() {
    surfaces.clear();
    hazards.clear();
    powerUps.clear();
  }
};

struct BotPlan {
  /// Steer now: -1 left, 0 let go, +1 right.
  int move = 0;
  /// The way the chosen move steers, now or after a wait (0: it never steers).
  int steerDir = 0;
  /// Some simulated move survives as far as the model sees.
  bool survivable = false;
  float value = 0;
  /// Best move's outcome: index of the surface it lands on (-1: none), frames to it.
  int landingSurface = -1;
  int frames = 0;
  /// A deadly best move: the hazard it dies on (-1: a fall or none).
  int deathHazard = -1;
};

class BotPlanner {
 public:
  static constexpr int kHorizonFrames = 150;
  static constexpr float kStep = 1.0f / 60.0f;

  BotPlanner();
  /// Plans one frame. `scene` is the planner's own scratch, filled by the caller.
  /// Consecutive calls are consecutive frames: last frame's plan is carried on.
  /// `toLose`: the worst move instead (the soonest death), for runs that must end.
  BotPlan Plan(const BotScene& scene, bool toLose = false);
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
  /// gap): tried when no move of one steering survives.
  const std::vector<Move>& detours() const { return detours_; }

  struct Outcome {
    bool dead = false;
    int deathHazard = -1;
    int landed = -1;
    int frames = 0;
    float value = 0;
    /// The last step simulated: up to it the move's path is the one simulated.
    int ended = 0;
  };
  /// What one move comes to in `scene` (for tests and tools; Plan tries every move).
  Outcome Try(const BotScene& scene, const Move& move) {
    losing_ = false;
    Prepare(scene);
    return Simulate(scene, move);
  }

 private:
  Outcome Simulate(const BotScene& scene, const Move& move);
  void Prepare(const BotScene& scene);
  float LandingValue(const BotScene& scene, int surface) const;
  /// Whether some move survives the launch off `surface` at `x`, `frame` frames from now,
  /// and with how much room; the first step after the landing goes `firstDir`.
  static constexpr int kNoEscape = 0, kTightEscape = 1, kRoomyEscape = 2;
  int CanEscape(const BotScene& scene, int surface, float x, int frame, int firstDir);
  bool HitsHazard(const BotScene& scene, int hazard, Vector2 at, int frame, float margin) const;

  static Move Advanced(Move m);

  std::vector<Move> moves_, detours_;
  Move carry_;
  bool carried_ = false;
  // This frame plays to lose.
  bool losing_ = false;
  // The shared vertical path: y and vertical speed after each step, the
  // camera's y, and which objects each step can meet.
  std::vector<float> y_, vy_, camY_;
  std::vector<std::uint64_t> hazardMask_, surfaceMask_, powerMask_;
  int fallFrame_ = 0;
  int immuneFrames_ = 0;
  std::vector<float> landingValue_;
  // Escapes already worked out this frame: surface, x in 1/64 units, frame / 4.
  struct Escape {
    int surface;
    int x;
    int frame;
    int firstDir;
    int room;
  };
  std::vector<Escape> escapes_;
  // A launch's height after each step, and which hazards each step can meet.
  std::vector<float> escapeY_;
  std::vector<std::uint64_t> escapeMask_;
  // Each hazard's centre and margin after each step, as far as it is extrapolated.
  std::vector<Vector2> hazardAt_;
  std::vector<float> hazardMarginAt_;
};

}  // namespace updraft
