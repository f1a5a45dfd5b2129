#pragma once
// What the render system asks of a GPU. The null backend does nothing (headless
// runs); the GL backend (engine/render/backend) draws. Every backend receives
// the same draw lists, so draw-call counts measured headless hold on a GPU.
#include <cstdint>
#include <vector>

#include "engine/math/types.h"
#include "engine/render/draw_list.h"

namespace updraft {

class Material;
class RenderTexture;

/// Where a frame goes on the window: the game area (see FitGameArea) inside the
/// drawable, both in pixels, x from the left and y from the bottom.
struct Viewport {
  int x = 0, y = 0, width = 720, height = 1280;
  int drawableWidth = 720, drawableHeight = 1280;
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;

  /// Start of a frame; the drawable outside the game area (any side bars) is
  /// cleared to black. The game area is left as it is: every frame covers it.
  virtual void BeginFrame(const Viewport& viewport) { (void)viewport; }
  /// Makes a GPU picture of `width` x `height`; returns its id (0 in the null backend).
  virtual std::uint32_t CreateTarget(int width, int height) { (void)width; (void)height; return 0; }
  virtual void DestroyTarget(std::uint32_t id) { (void)id; }
  /// Following draws go to target `id` (0: the game area of the window).
  virtual void SetTarget(std::uint32_t id, int width, int height) { (void)id; (void)width; (void)height; }
  virtual void Clear(const Color& color) { (void)color; }
  /// Draws `list.batches[first, first + count)` with `viewProjection`.
  virtual void Draw(const DrawList& list, std::size_t first, std::size_t count, const Matrix4& viewProjection) {
    (void)list; (void)first; (void)count; (void)viewProjection;
  }
  /// Draws a full-target quad sampling `sourceId` as _MainTex through
  /// `material` (nullptr: a plain copy) into the current target.
  virtual void Blit(std::uint32_t sourceId, const Material* material) { (void)sourceId; (void)material; }
  virtual void EndFrame() {}
  /// Reads the game area of the last frame as RGBA8, the first row at the top.
  /// False when the backend has no pixels (null backend).
  virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    (void)rgba; (void)width; (void)height;
    return false;
  }
};

}  // namespace updraft
