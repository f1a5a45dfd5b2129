#pragma once
// Orthographic cameras. The main camera is the first active and enabled camera
// tagged "MainCamera", in the order they were enabled. Screen points are pixels, x from the left, y from the bottom,
// z the distance in front of the camera.
#include "engine/core/component.h"
#include "engine/math/types.h"

namespace updraft {

class World;

class Camera : public Component {
 public:
  /// The main camera of `world`, or nullptr.
  static Camera* main(World& world);

  /// Half the visible height in world units.
  float orthographicSize = 5.0f;
  Color backgroundColor{0, 0, 0, 1};
  /// Cameras draw in ascending depth.
  int depth = 0;
  /// Art texels per world unit for the crisp-pixel stage (PixelArtStage):
  /// above 0, the main camera's view is drawn at that resolution and
  /// enlarged evenly onto the screen; 0 draws it at the screen's resolution.
  float pixelArtPixelsPerUnit = 0;

  /// Width over height of the screen the camera draws to.
  float aspect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  /// Visible width and height in world units.
  Vector2 visibleSize() const { return {orthographicSize * 2.0f * aspect(), orthographicSize * 2.0f}; }

  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  /// Projection times view, mapping world space to clip space.
  Matrix4 viewProjection() const;

 protected:
  /// Makes sure the world has a render system, so a scene with a camera draws.
  void Awake() override;

 private:
  // Active and enabled cameras are on the render system's list, in the order enabled.
  void Register() override;
  void Unregister() override;
};

}  // namespace updraft
