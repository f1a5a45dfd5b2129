#pragma once
// The crisp-pixel stage. Pixel art drawn straight at a screen's resolution
// comes out uneven: at 450 pixels across, a 320-texel view makes some texels
// one pixel wide and some two, and outlines vary in thickness. While the
// main camera asks for it (Camera::pixelArtPixelsPerUnit), the render system
// draws the world at the art's own resolution instead, one target texel per
// art texel, and this stage enlarges that picture onto the game area with a
// sharp upscale: every texel covers the same span of screen pixels, flat,
// with at most one blended pixel where two texels meet (no blur, no uneven
// rows). Image effects run on the art-resolution picture; the UI is drawn
// afterwards at the screen's own resolution, its sprites through
// uiMaterial(), which samples them with the same sharp rule at whatever
// scale the canvas gives them.
#include <cstdint>

#include "engine/math/types.h"
#include "engine/render/material.h"

namespace updraft {

class Camera;
class RenderBackend;

class PixelArtStage {
 public:
  struct Size {
    int width = 0, height = 0;
    bool active() const { return width > 0 && height > 0; }
  };

  PixelArtStage();

  /// The art-resolution picture for `camera` drawn on a `screenW` x
  /// `screenH` game area: the camera's view in texels at its
  /// pixelArtPixelsPerUnit, rounded. Where the screen is a whole number of
  /// pixels per texel across, the picture is that many pixels per texel up
  /// too: as many texels as cover the screen's height, the last one cut
  /// short. Empty (the stage is off) when the camera does not ask for it or
  /// the screen has no more pixels than that picture (nothing to enlarge).
  static Size ArtSize(const Camera& camera, int screenW, int screenH);
  /// World to clip space for drawing `camera`'s view into a picture of
  /// `art`: exactly 1 / pixelArtPixelsPerUnit world units per texel across
  /// and up, centred on the camera.
  static Matrix4 ViewProjection(const Camera& camera, Size art);

  /// The stage's own picture of `art`'s size (made or remade on a change).
  std::uint32_t Target(RenderBackend& backend, Size art);
  /// Draws the picture `sourceId` of `art`'s size enlarged over all of the
  /// current target, which is `screenW` x `screenH` pixels; a picture sized
  /// for a whole scale is copied texel by texel, centred (what the sharp
  /// rule gives there, for less).
  void Upscale(RenderBackend& backend, std::uint32_t sourceId, Size art, int screenW, int screenH);
  /// Frees the stage's picture (before its backend goes).
  void Release();
  /// The material for textured UI quads: each texel flat, edges blended
  /// over at most one screen pixel, at any scale.
  const Material* uiMaterial() const { return &uiMaterial_; }

 private:
  Material material_;
  Material nearest_;
  Material uiMaterial_;
  RenderBackend* backend_ = nullptr;
  std::uint32_t target_ = 0;
  Size targetSize_;
};

}  // namespace updraft
