#pragma once
// What the fairness check of the level content (updraft --check-content,
// content/fairness_proof.h) holds a layout to, and what it reports. The
// definitions are functions of the tuning record and the fixed frame, so
// that whatever measures layouts from play (the bot's sample of them) judges
// by the same rules:
//  - a landing window is the set of the character's centres from which its
//    box lands on a platform's top and stands there: the top's width plus the
//    box's half width either side, less the contact skin;
//  - a hazard blocks the centres from which the box touches it (the hazard
//    widened by the box's half width and the skin), when it reaches into the
//    standing band: from the top up the box's height and one frame's fall;
//  - standing room is the widest piece of the window no hazard blocks, and it
//    is fair when at least two frame steps wide (sideways speed times the
//    fixed frame), so that more than one place of the frame-step lattice lands;
//  - a launch reaches as high as its feet go, stepped per fixed frame as the
//    physics steps it with the two gravities.
#include <string>
#include <vector>

namespace updraft {

struct GameTuning;

struct FairnessViolation {
  std::string level;
  /// The tile, or "lower > upper" for a pair.
  std::string tiles;
  /// Height within the lower tile (from its bottom edge), world units.
  float height = 0;
  std::string reason;
};

/// A length as the fairness messages write it: two decimals, world units.
std::string FairnessUnits(float v);

/// One line a violation (level, tiles, height, what blocks), each ending in a newline.
std::string DescribeViolations(const std::vector<FairnessViolation>& violations);

/// The character's reach and room as the check judges them.
struct FairnessRules {
  struct Span {
    float lo = 0, hi = 0;
    float size() const { return hi - lo; }
  };
  struct Box {
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  };

  /// Two polygon skins of the physics: boxes this close already touch.
  static constexpr float kContactSkin = 0.02f;
  /// Landing windows are whole frame steps this many wide at the least.
  static constexpr int kWindowSteps = 2;

  float fixedDeltaTime = 0;
  /// Sideways move of one fixed frame: side speed times the frame.
  float frameStep = 0;
  /// The character's box.
  float halfWidth = 0, height = 0;
  /// The feet's height after each fixed frame of a launch from 0 (index 0:
  /// the launch), down to below the surface it left.
  std::vector<float> launchFeet;
  /// The highest the feet go in a launch, and the most they fall in a frame.
  float launchApex = 0, mostFallInAFrame = 0;
  /// The wrap: past this distance from the field's centre the character
  /// comes back at wrapTo on the other side.
  float wrapLimit = 0, wrapTo = 0;
  /// How far above the character's centre a shooter can be and still have
  /// bullets in flight: it fires only from the middle half of the view, the
  /// view never comes down, and the character is never lower than the view's
  /// bottom less the fall to the remover. Infinite when the view follows a
  /// fall (then it may fire at any time).
  float shooterReach = 0;

  static FairnessRules Of(const GameTuning& tuning, float fixedDeltaTime);

  /// The narrowest fair landing window, world units.
  float MinWindow() const { return kWindowSteps * frameStep; }
  /// A width in frame steps.
  float InSteps(float width) const { return frameStep > 0 ? width / frameStep : 0; }
  /// Centres that land on a top spanning [x0, x1].
  Span LandingCentres(float x0, float x1) const;
  /// Centres at which the box touches a hazard spanning [x0, x1].
  Span BlockedCentres(float x0, float x1) const;
  /// A hazard spanning [y0, y1] reaches into the standing band above a top at `top`.
  bool InStandingBand(float top, float y0, float y1) const;
  /// The widest piece of the landing window on a top spanning [x0, x1] at
  /// `top` that none of `hazards` blocks.
  float StandingRoom(float x0, float x1, float top, const std::vector<Box>& hazards) const;
  /// Standing room of `width` is fair.
  bool RoomEnough(float width) const { return width + 1e-4f >= MinWindow(); }
  /// A top `rise` above the one launched from is within a launch's reach.
  bool InReach(float rise) const { return rise < launchApex; }
};

/// The widest piece of [lo, hi] that none of `blocked` touches.
float FairnessWidestFree(float lo, float hi, std::vector<FairnessRules::Span> blocked);

}  // namespace updraft
