#include "engine/render/pixel_art_stage.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/render_backend.h"
#include "engine/render/shader.h"

namespace updraft {

namespace {
namespace FILE_LOCAL {

// Sharp upscale: sample each screen pixel at the centre of its texel, except
// over the last pixel before a texel edge, where it blends into the next.
// Needs the picture sampled bilinearly (render targets are).
constexpr const char* kSharpUpscale = R"(in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform vec4 _ArtSize;
uniform vec4 _PixelsPerTexel;
out vec4 o_color;
void main() {
  vec2 scale = max(_PixelsPerTexel.xy, vec2(1.0));
  vec2 texel = v_uv * _ArtSize.xy;
  vec2 base = floor(texel);
  vec2 offset = texel - base - 0.5;
  vec2 plateau = 0.5 - 0.5 / scale;
  offset = (offset - clamp(offset, -plateau, plateau)) * scale;
  o_color = texture(_MainTex, (base + 0.5 + offset) * _ArtSize.zw);
}
)";

// Where the screen is a whole number of pixels per texel both ways (the
// picture is sized so, see ArtSize), the sharp rule lands every pixel on a
// texel's centre: the picture is copied texel by texel, which costs a
// software renderer far less than filtering. _Upscale maps the game area's
// 0..1 to texels: (pixels across / scale, pixels up / scale, 0, the pixels
// cut off below / scale).
constexpr const char* kNearestUpscale = R"(in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform vec4 _Upscale;
out vec4 o_color;
void main() {
  ivec2 texel = ivec2(floor(v_uv * _Upscale.xy + _Upscale.zw));
  o_color = texelFetch(_MainTex, min(texel, textureSize(_MainTex, 0) - 1), 0);
}
)";

// The same rule for sprites of any size at any scale: the scale comes from
// the screen-space rate of change of the texel coordinate. The blend between
// texels is the sampler's: the backend samples this shader's _MainTex
// bilinearly with its edges clamped, whatever the texture's own filter
// (pixel art is nearest), so one lookup does what four fetches would.
constexpr const char* kSharpSprite = R"(in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
out vec4 o_color;
void main() {
  vec2 size = vec2(textureSize(_MainTex, 0));
  vec2 texel = v_uv * size;
  vec2 scale = max(1.0 / max(fwidth(texel), vec2(1e-4)), vec2(1.0));
  vec2 base = floor(texel);
  vec2 offset = texel - base - 0.5;
  vec2 plateau = 0.5 - 0.5 / scale;
  offset = (offset - clamp(offset, -plateau, plateau)) * scale;
  o_color = texture(_MainTex, (base + 0.5 + offset) / size) * v_color;
}
)";

std::shared_ptr<Shader> SharpSpriteShader() {
  static const std::shared_ptr<Shader> shader = [] {
    const std::shared_ptr<Shader> sprite = Shader::Find("Sprites/Default");
    auto made = std::make_shared<Shader>("UI/SharpSprite", sprite ? sprite->vertexSource() : std::string(),
                                         kSharpSprite);
    made->bilinearMainTexture = true;
    return made;
  }();
  return shader;
}

// A full-screen pass: the blit's vertex stage with a fragment stage of its own.
std::shared_ptr<Shader> BlitPass(const char* name, const char* fragment) {
  const std::shared_ptr<Shader> blit = Shader::Find("Hidden/Blit");
  return std::make_shared<Shader>(name, blit ? blit->vertexSource() : std::string(), fragment);
}

std::shared_ptr<Shader> NearestUpscaleShader() {
  static const std::shared_ptr<Shader> shader = BlitPass("Hidden/NearestUpscale", kNearestUpscale);
  return shader;
}

// Pixels per texel when `screen` pixels hold a whole number of `art` texels; else 0.
int WholeScale(int art, int screen) { return art > 0 && screen % art == 0 ? screen / art : 0; }

std::shared_ptr<Shader> SharpUpscaleShader() {
  static const std::shared_ptr<Shader> shader = BlitPass("Hidden/SharpUpscale", kSharpUpscale);
  return shader;
}

}  // namespace FILE_LOCAL
}  // namespace

PixelArtStage::PixelArtStage()
    : material_(FILE_LOCAL::SharpUpscaleShader()), nearest_(FILE_LOCAL::NearestUpscaleShader()), uiMaterial_(FILE_LOCAL::SharpSpriteShader()) {}

PixelArtStage::Size PixelArtStage::ArtSize(const Camera& camera, int screenW, int screenH) {
  const float ppu = camera.pixelArtPixelsPerUnit;
  if (!(ppu > 0) || screenW <= 0 || screenH <= 0) return {};
  const Vector2 view = camera.visibleSize();
  Size art{static_cast<int>(std::lround(view.x * ppu)), static_cast<int>(std::lround(view.y * ppu))};
  if (art.width <= 0 || art.height <= 0 || screenW <= art.width || screenH <= art.height) return {};
  // A whole number of pixels per texel across: as many up, the picture a
  // part of a texel taller than the screen where the height is no multiple
  // (Upscale centres it). Every texel is then the same square, no row blended.
  if (const int scale = FILE_LOCAL::WholeScale(art.width, screenW)) art.height = (screenH + scale - 1) / scale;
  return art;
}

Matrix4 PixelArtStage::ViewProjection(const Camera& camera, Size art) {
  const Vector3 c = camera.transform().position();
  const float ppu = camera.pixelArtPixelsPerUnit;
  const float halfW = static_cast<float>(art.width) * 0.5f / ppu, halfH = static_cast<float>(art.height) * 0.5f / ppu;
  const Matrix4 projection = glm::ortho(-halfW, halfW, -halfH, halfH, -1000.0f, 1000.0f);
  return projection * glm::translate(Matrix4(1.0f), -Vector3(c.x, c.y, 0));
}

std::uint32_t PixelArtStage::Target(RenderBackend& backend, Size art) {
  if (backend_ == &backend && targetSize_.width == art.width && targetSize_.height == art.height) return target_;
  Release();
  backend_ = &backend;
  targetSize_ = art;
  target_ = backend.CreateTarget(art.width, art.height);
  return target_;
}

void PixelArtStage::Upscale(RenderBackend& backend, std::uint32_t sourceId, Size art, int screenW, int screenH) {
  const int scale = FILE_LOCAL::WholeScale(art.width, screenW);
  if (scale > 0 && scale * art.height >= screenH && scale * (art.height - 1) < screenH) {
    const float s = static_cast<float>(scale);
    const float below = static_cast<float>((scale * art.height - screenH) / 2);
    nearest_.SetVector("_Upscale", {static_cast<float>(screenW) / s, static_cast<float>(screenH) / s, 0, below / s});
    backend.Blit(sourceId, &nearest_);
    return;
  }
  const float w = static_cast<float>(art.width), h = static_cast<float>(art.height);
  material_.SetVector("_ArtSize", {w, h, 1.0f / w, 1.0f / h});
  material_.SetVector("_PixelsPerTexel", {static_cast<float>(screenW) / w, static_cast<float>(screenH) / h, 0, 0});
  backend.Blit(sourceId, &material_);
}

void PixelArtStage::Release() {
  if (backend_ && target_ != 0) backend_->DestroyTarget(target_);
  backend_ = nullptr;
  target_ = 0;
  targetSize_ = {};
}

}  // namespace updraft
