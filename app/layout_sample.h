#pragma once
// A second opinion on the levels' fairness, from play: the layouts the
// camera showed while a run was played, studied for three faults, by the
// fairness check's own rules (FairnessRules: landing windows, what blocks
// them, the standing band, two frame steps of room).
//  - No standing room: on a launching platform, every place the character
//    could land is blocked by a still hazard in the standing band.
//  - A narrow window: the widest stretch of places to land is under two
//    frames' sideways steps, so a landing there is a matter of one frame.
//  - A gap out of reach: with the platforms of those two faults taken out,
//    no platform the climb has reached launches the character onto the
//    next one (the launch integrated as the physics steps it, the sideways
//    reach one step a frame, the side-edge wrap); stretches the character
//    crossed in a flight are told apart, since no platform is needed there.
// Every number comes from the game's own objects (LayoutRules::FromWorld).
#include <cstdint>
#include <string>
#include <vector>

#include "app/objects_in_view.h"
#include "content/fairness_check.h"
#include "engine/math/types.h"

namespace updraft {

class World;

/// The rules of motion the sample judges layouts by.
struct LayoutRules {
  /// The character's solid box, units.
  Vector2 characterBox{0, 0};
  /// Sideways speed while steered (units/s) and the fixed physics step (s).
  float sideSpeed = 0;
  float step = 0;
  /// The world's gravity while rising and while falling, units/s² (negative).
  float risingGravity = 0;
  float fallingGravity = 0;
  /// The side-edge wrap, from the field's centre: past `wrapLimit` the centre
  /// comes back `wrapTo` from it on the other side.
  float wrapLimit = 0;
  float wrapTo = 0;
  /// The fairness check's rules for the same character.
  FairnessRules fairness;

  /// One frame's sideways step, units.
  float SideStep() const { return sideSpeed * step; }
  /// The rules of the character playing in `world`; false (and `out` as it
  /// was) when there is none yet.
  static bool FromWorld(World& world, LayoutRules& out);
};

/// One fault found, for the report.
struct LayoutFinding {
  enum class Kind { kNoRoom, kNarrow, kOutOfReach };
  Kind kind = Kind::kNoRoom;
  /// The platform's centre (for a gap: the platform not reached).
  Vector2 at{0, 0};
  /// The widest window (kNarrow), the gap's height and sideways distance (kOutOfReach).
  float width = 0;
  float rise = 0;
  float across = 0;
  /// What stands there: the hazards over the platform, or the platform the
  /// climb last reached below the gap.
  std::string what;
};

class LayoutSample {
 public:
  /// Findings kept as examples (the counts go on past them).
  static constexpr std::size_t kExamples = 12;

  explicit LayoutSample(const LayoutRules& rules) : rules_(rules) {}

  /// One frame of play: the objects in view, the camera's centre and half
  /// height, the character's height and whether it is in a flight.
  void Frame(const std::vector<ObjectInView>& objects, Vector2 camera, float viewHalfHeight, float playerY, bool flying);
  /// The climb ends (a death, a scene load, the end of the run): its gaps are judged.
  void EndClimb();

  int platforms() const { return platforms_; }
  int noRoom() const { return noRoom_; }
  int narrow() const { return narrow_; }
  int outOfReach() const { return outOfReach_; }
  /// Gaps out of reach that the character crossed in a flight (not counted above).
  int crossedInFlight() const { return crossedInFlight_; }
  /// The narrowest window of a platform that had one, units (0 before any).
  float narrowestWindow() const { return narrowest_; }
  const std::vector<LayoutFinding>& examples() const { return examples_; }

  /// The widest stretch of centre x positions at which the character,
  /// landing on `platform` (a solid launching one), stands clear of every
  /// hazard in `hazards`; and the stretches themselves into `windows` (x
  /// pairs). 0 with none. For tests and tools.
  float Windows(const ObjectInView& platform, const std::vector<ObjectInView>& hazards,
                std::vector<Vector2>* windows) const;
  /// Whether a launch off a platform at `fromTop`, from a place in
  /// `fromWindow`, comes down onto one at `toTop` in `toWindow` (x ranges).
  bool Reaches(float fromTop, Vector2 fromWindow, float toTop, Vector2 toWindow, float launchSpeed) const;

 private:
  struct Usable {
    float top = 0;
    float launchSpeed = 0;
    Vector2 center{0, 0};
    std::vector<Vector2> windows;
  };

  void Judge(const ObjectInView& platform);
  void Note(const LayoutFinding& f);
  bool CrossedInFlight(float from, float to) const;

  LayoutRules rules_;
  std::vector<ObjectInView> still_;
  std::vector<Vector2> judged_;
  std::vector<Usable> usable_;
  std::vector<Vector2> flights_;
  bool wasFlying_ = false;
  float flightFrom_ = 0;
  int platforms_ = 0, noRoom_ = 0, narrow_ = 0, outOfReach_ = 0, crossedInFlight_ = 0;
  float narrowest_ = 0;
  std::vector<LayoutFinding> examples_;
};

}  // namespace updraft
