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

// The same rule for sprites of any size at any scale: the scale comes from
// the screen-space rate of change of the texel coordinate, and the blend is
// done by hand from four fetched texels, so the texture's own filter (pixel
// art is nearest) does not matter. Fetches clamp to the texture's edge.
constexpr const char* kSharpSprite = R"(in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
out vec4 o_color;
vec4 Fetch(ivec2 p, ivec2 size) {
  return texelFetch(_MainTex, clamp(p, ivec2(0), size - 1), 0);
}
void main() {
  ivec2 size = textureSize(_MainTex, 0);
  vec2 texel = v_uv * vec2(size);
  vec2 scale = max(1.0 / max(fwidth(texel), vec2(1e-4)), vec2(1.0));
  vec2 base = floor(texel);
  vec2 offset = texel - base - 0.5;
  vec2 plateau = 0.5 - 0.5 / scale;
  offset = (offset - clamp(offset, -plateau, plateau)) * scale;
  vec2 p = base + offset;
  ivec2 i = ivec2(floor(p));
  vec2 t = p - floor(p);
  vec4 c = mix(mix(Fetch(i, size), Fetch(i + ivec2(1, 0), size), t.x),
               mix(Fetch(i + ivec2(0, 1), size), Fetch(i + ivec2(1, 1), size), t.x), t.y);
  o_color = c * v_color;
}
)";

std::shared_ptr<Shader> SharpSpriteShader() {
  static const std::shared_ptr<Shader> shader = [] {
    const std::shared_ptr<Shader> sprite = Shader::Find("Sprites/Default");
    return std::make_shared<Shader>("UI/SharpSprite", sprite ? sprite->vertexSource() : std::string(),
                                    kSharpSprite);
  }();
  return shader;
}

std::shared_ptr<Shader> SharpUpscaleShader() {
  static const std::shared_ptr<Shader> shader = [] {
    const std::shared_ptr<Shader> blit = Shader::Find("Hidden/Blit");
    return std::make_shared<Shader>("Hidden/SharpUpscale", blit ? blit->vertexSource() : std::string(),
                                    kSharpUpscale);
  }();
  return shader;
}

}  // namespace

PixelArtStage::PixelArtStage() : material_(SharpUpscaleShader()), uiMaterial_(SharpSpriteShader()) {}

PixelArtStage::Size PixelArtStage::ArtSize(const Camera& camera, int screenW, int screenH) {
  const float ppu = camera.pixelArtPixelsPerUnit;
  if (!(ppu > 0) || screenW <= 0 || screenH <= 0) return {};
  const Vector2 view = camera.visibleSize();
  const Size art{static_cast<int>(std::lround(view.x * ppu)), static_cast<int>(std::lround(view.y * ppu))};
  if (art.width <= 0 || art.height <= 0 || screenW <= art.width || screenH <= art.height) return {};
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
