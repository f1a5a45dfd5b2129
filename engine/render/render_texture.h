#pragma once
// An off-screen picture the camera renders into, and that image effects read
// and write (Behaviour::OnRenderImage, Graphics::Blit). The pixels live on
// the GPU; headless runs keep only the size, so effects run the same code.
// Made and owned by the render system; never kept across frames.
#include <cstdint>

namespace updraft {

class RenderBackend;

class RenderTexture {
 public:
  RenderTexture() = default;
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  /// Size in pixels.
  int width() const { return width_; }
  int height() const { return height_; }
  /// Width over height (1 for an empty texture).
  float aspect() const { return height_ > 0 ? static_cast<float>(width_) / static_cast<float>(height_) : 1.0f; }

  /// The backend's name for the GPU picture (0 for the null backend).
  std::uint32_t backendId() const { return backendId_; }
  RenderBackend* backend() const { return backend_; }

 private:
  friend class RenderSystem;
  int width_ = 0;
  int height_ = 0;
  std::uint32_t backendId_ = 0;
  RenderBackend* backend_ = nullptr;
};

}  // namespace updraft
