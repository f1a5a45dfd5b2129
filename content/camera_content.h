#pragma once
// The camera's and the background's tuning, content/camera.json: where the
// character sits on the screen, how the view follows it, the sky gradient,
// the rink, the parallax layers and the screen ripple. Every field is
// documented in content/README.md. Loaded and checked at start; a missing or wrong field
// stops the game with a ContentError naming the file and the field. No field
// has a fallback value.
#include <string>
#include <vector>

#include "engine/math/types.h"
#include "game/player/camera_y_pos_class.h"

namespace updraft {

/// One parallax layer, drawn behind the playing field.
struct ParallaxLayerData {
  /// Object name; not empty.
  std::string name;
  /// A file under assets/sprites/ that can be read.
  std::string sprite;
  /// ParallaxLayer::parallaxFactor: share of the camera's climb the layer copies.
  float factor = 0;
  /// Sorting order in the background layer; lower is farther.
  int order = 0;
  Color tint{1, 1, 1, 1};
};

struct CameraContentData {
  /// The character's target screen heights (0 top edge to 1 bottom edge),
  /// outside a flight and during one; both the virtual camera's start
  /// framing and the character's controller take them.
  CameraYPosClass screenY;
  /// The character's target horizontal screen position, 0 to 1.
  float screenX = 0.5f;
  /// FramingTransposer damping, seconds; not negative.
  float xDamping = 0;
  float yDamping = 0;
  /// FramingTransposer dead zone: centred height 0 to 1; extra top and bottom not negative.
  float deadZoneHeight = 0;
  float deadZoneTop = 0;
  float deadZoneBottom = 0;
  /// The sky gradient: top edge, middle line, bottom edge. The bottom colour
  /// is also the camera's clear colour.
  Color skyTop{1, 1, 1, 1};
  Color skyMiddle{1, 1, 1, 1};
  Color skyBottom{1, 1, 1, 1};
  /// The rink's sprite, under assets/sprites/: its width is the view's width.
  std::string rinkSprite;
  /// Far to near.
  std::vector<ParallaxLayerData> parallax;
  /// RippleEffect settings: refraction and reflection strengths 0.01 to 1,
  /// wave speed 1 to 3.
  float rippleRefraction = 0.5f;
  Color rippleReflectionColor{1, 1, 1, 1};
  float rippleReflection = 0.5f;
  float rippleWaveSpeed = 1;
};

/// Parses and checks the text of a camera file; `file` names it in errors and
/// the rink and parallax sprites are looked for under `assetRoot`/assets/sprites/.
/// Throws ContentError "<file>: <field>: <what is wrong>" for invalid JSON,
/// a missing field, a wrong type, a value out of its range or a sprite that
/// cannot be read.
CameraContentData ParseCameraContent(const std::string& text, const std::string& file, const std::string& assetRoot);
/// Reads and checks `path`; a file that cannot be read is a ContentError too.
CameraContentData LoadCameraContent(const std::string& path, const std::string& assetRoot);
/// LoadCameraContent of content/camera.json under AssetRoot().
CameraContentData LoadCameraContent();

}  // namespace updraft
