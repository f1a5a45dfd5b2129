#pragma once
// What the bot sees in one frame (filled by its sight, app/bot/bot_sight.h)
// and what its planner decides from it (app/bot/bot_planner.h). Plain data:
// the planner knows nothing of the world's objects.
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
  float launchSpeed = 0;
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
  /// An easing patrol (0: none): each step it closes this share of its way to
  /// `towardsX`, and heads for `otherX` instead once within `turnDistance`.
  float easePerStep = 0;
  float towardsX = 0, otherX = 0, turnDistance = 0;
};

struct BotPowerUp {
  Vector2 center{0, 0};
  float radius = 0.5f;
  BotPowerUpKind kind = BotPowerUpKind::Wings;
  /// Flight or launch speed, units/s, and a flight's length, s.
  float speed = 0;
  float seconds = 0;
};

struct BotCharacter {
  Vector2 position{0, 0};
  Vector2 velocity{0, 0};
  Vector2 halfSize{0, 0};
  /// The sideways direction (-1, 0, +1) the next physics step applies.
  int pendingMove = 0;
  /// Units/s while steered.
  float sideSpeed = 0;
  bool flying = false;
  bool immune = false;
  float flightSpeed = 0;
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

}  // namespace updraft
