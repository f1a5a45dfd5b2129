#pragma once
// PatrolCtrl: moves `movingObj` back and forth between `points`[0] and
// `points`[1] (in coordinates relative to each object's parent), turning when
// it comes within 0.4 units of the point it approaches. A `currentPoint` of
// 2 or more sends it to that point for good.
#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace updraft {

class GameObject;

class PatrolCtrl : public Behaviour {
 public:
  /// Distance at which the patrol turns, world units.
  static constexpr float kTurnDistance = 0.4f;

  /// The patrol points. Setting.
  std::vector<Ref<GameObject>> points;
  /// The object that patrols. Setting.
  Ref<GameObject> movingObj;
  /// Index of the point being approached.
  std::int32_t currentPoint = 0;
  /// Constant speed: world units per second; easing: the interpolation rate per second.
  float speed = 5;
  /// True: constant speed; false: an easing approach that slows near the point.
  bool constantSpeed = false;
  /// Start at a world x drawn from [xmin, xMax] (once, when first enabled).
  bool randomisedCurrentObj = false;
  float xMax = 0;
  float xmin = 0;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace updraft
