#pragma once
// GameTuning: the tuned numbers that are read beyond the one object that
// applies them (by the bot's model, the fairness check and proof, the page's
// helpers and the tests), gathered into one typed, read-only record when the
// content is loaded. Every value comes from a content file (content/README.md
// says which field), or is measured on what the content names (the rink's
// sprite, the character's sprite), exactly as the running game has it; no
// number here is a copy. Derived figures (a launch's rise, the wrap limits,
// the fall depth) are functions of those values, computed as the game does.
//
// The game builds one per load of the content (ContentData::tuning) and
// publishes it on the world that plays it (RegisterGameScenes); code that
// has the world reads it there with GameTuning::Of.
#include <map>
#include <memory>
#include <string>

#include "engine/math/types.h"

namespace updraft {

class World;
struct CameraContentData;
struct LevelContentData;
struct LevelObjectKinds;
struct PlayerContentData;

struct GameTuning {
  /// The character's vertical motion.
  struct Jump {
    /// Upward speed a launching platform gives (objects.json platforms.jumpForce), units/s.
    float launchSpeed = 0;
    /// The world's gravity while the character rises or rests, and while it
    /// falls (player.json character.gravity.rising, .falling), units/s²; negative.
    float risingGravity = -1;
    float fallingGravity = -1;

    /// The gravity the controller sets for a vertical speed of `vy` units/s.
    float GravityAt(float vy) const { return vy < 0 ? fallingGravity : risingGravity; }
    /// How high a rise at `speed` units/s goes before it tops out (no steps), units.
    float Rise(float speed) const { return speed * speed / (-2 * risingGravity); }
    /// Rise(launchSpeed): a platform launch's height.
    float LaunchRise() const { return Rise(launchSpeed); }
  };

  /// Sideways motion and the wrap at the field's side edges (PlayerLevingGameAreaCtrl).
  struct Steering {
    /// Sideways speed while a finger holds one half (player.json character.movementSpeed), units/s.
    float sideSpeed = 0;
    /// The field's width: the rink sprite's (camera.json rink.sprite), world units.
    float fieldWidth = 0;
    /// The character's sprite width (player.json character.size), which the wrap takes, units.
    float characterWidth = 0;
    /// How much nearer the field both wrap limits lie (player.json character.wrapInset), units.
    float wrapInset = 0;

    /// How far from the field's centre the character's centre goes before it wraps, units.
    float WrapLimit() const;
    /// How far from the centre, on the other side, it comes back, units.
    float WrapTo() const;
  };

  /// The character's body (player.json character).
  struct Character {
    /// Its solid box, width and height, world units.
    Vector2 box{0, 0};
    /// Where the spawner makes it, world units.
    Vector2 spawn{0, 0};
  };

  /// Where the view holds the character and how it follows (camera.json framing).
  struct Framing {
    /// Screen fractions: x from the left, y from the top edge; flightScreenY during a flight.
    float screenX = 0.5f;
    float screenY = 0.5f;
    float flightScreenY = 0.5f;
    /// Seconds to close 99 % of a gap.
    float xDamping = 0, yDamping = 0;
    /// Dead zone: height around screenY (screen share), extra bands above and below.
    float deadZoneHeight = 0, deadZoneTop = 0, deadZoneBottom = 0;
    /// Half the view's height until a virtual camera reports it (levels.json cameraHalfHeight), units.
    float viewHalfHeight = 0;

    /// How far below the view's centre the character is held, in view half-heights.
    float HoldBelowCentre(bool flying = false) const { return 2 * ((flying ? flightScreenY : screenY) - 0.5f); }
    /// The view follows a fall: false when the band below is 1 or more (the view never comes down).
    bool FollowsDown() const { return deadZoneBottom < 1; }
  };

  /// A flight: how long it lasts and the vertical speed it holds.
  struct Flight {
    float seconds = 0;
    float speed = 0;
  };

  /// The power-ups (objects.json Wings, Immunity, Boost) and how a flight ends (player.json character.ring).
  struct Flights {
    Flight wings;
    Flight immunity;
    /// The boost's one launch, units/s.
    float boostSpeed = 0;
    /// The cross-fade into the ring's loss animation, and how long before its end the flight ends, s.
    float ringFadeSeconds = 0;
    float ringEndsEarlySeconds = 0;
    /// Length of the ring's loss animation, which player.json's ring blinks are times into, s.
    float ringLossSeconds = 0;
    /// The worn wings blink out over this last part of a wings flight, s.
    float wingsWarningSeconds = 0;
    /// The longest the fly trail's particles live (player.json particles.flyTrail.lifetime), s:
    /// a flight's trail shows that long after the flight.
    float trailSeconds = 0;

    /// An immune flight goes on past its time by the ring's fade and its loss animation, s.
    float ImmuneOvertimeSeconds() const { return ringFadeSeconds + ringLossSeconds - ringEndsEarlySeconds; }
  };

  /// A still hazard (objects.json Spike, SpikeBar, LargeGear): a box or a circle.
  struct StillHazard {
    /// The solid box (zero when round), units.
    Vector2 box{0, 0};
    /// The circle's radius (zero when a box), units.
    float radius = 0;
    bool turnsAtRandom = false;
  };

  /// The closing walls (objects.json ClosingWalls).
  struct ClosingWalls {
    Vector2 box{0, 0};
    float startX = 0, speed = 0, gapHalf = 0, startOffset = 0;
    /// The gap the walls leave once closed, units.
    float ClosedGap() const { return 2 * gapHalf; }
  };

  /// A laser (objects.json LaserLeft, LaserRight).
  struct Laser {
    Vector2 beamBox{0, 0};
    float beamOffset = 0;
    bool fromLeft = true;
  };

  /// A patrol (objects.json PatrolEnemy, PatrolGear).
  struct Patrol {
    /// The moving part's box (size x boxShare), units.
    Vector2 box{0, 0};
    float halfRange = 0, speed = 0;
    bool constantSpeed = false;
  };

  /// The shooter and its bullet (objects.json Shooter, bullet).
  struct Shooter {
    Vector2 box{0, 0};
    float interval = 0;
    float bulletRadius = 0, bulletSpeed = 0;
  };

  /// The remover below the view (levels.json removerOffsetY, objects.json remover).
  struct Remover {
    /// Distance of its centre below the view's bottom edge, units (positive: below).
    float belowView = 0;
    Vector2 size{0, 0};

    /// How far below the view's bottom edge the character's centre goes
    /// before its box touches the remover: the run ends there, units.
    float FallDepth(float characterHeight) const { return belowView - size.y * 0.5f + characterHeight * 0.5f; }
  };

  Jump jump;
  Steering steering;
  Character character;
  Framing framing;
  Flights flights;
  /// By level object name.
  std::map<std::string, StillHazard> stillHazards;
  ClosingWalls walls;
  /// By level object name.
  std::map<std::string, Laser> lasers;
  std::map<std::string, Patrol> patrols;
  Shooter shooter;
  Remover remover;

  /// The record published on `world`, or nullptr where no game content was registered.
  static const GameTuning* Of(const World& world);
  /// Publishes `tuning` on `world` (kept alive by it); replaces an earlier one.
  static void Publish(World& world, std::shared_ptr<const GameTuning> tuning);
};

/// The record of the checked content: numbers from the files, the rink's and
/// the character's widths from their sprites (decoded here).
GameTuning MakeGameTuning(const LevelContentData& levels, const LevelObjectKinds& objects,
                          const PlayerContentData& player, const CameraContentData& camera);

}  // namespace updraft
