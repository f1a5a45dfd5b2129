/*
 * Bakes the waveform into a one-row texture at set-up, then feeds the ripple material with three
 * droplets' positions and ages every frame. Emit restarts one droplet, Update ages them all, and
 * WantsRenderImage requests the image pass only while some ring can still be visible. Awake must
 * run first, because it creates the material that the later steps check for.
 */
#include "game/camera/ripple_effect.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/math/mathf.h"
#include "engine/render/sprite.h"

namespace updraft {

void RippleEffect::Droplet::Reset(Random& random) {
  const float x = random.Value();
  const float y = random.Value();
  position = {x, y};
  time = 0;
}

Vector4 RippleEffect::Droplet::MakeShaderParameter(float aspect) const {
  // Scaling x by the aspect measures both axes in screen heights, so a ring stays round on a
  // screen that is not square.
  return {position.x * aspect, position.y, time, 0};
}

void RippleEffect::Awake() {
  // Back to the default age of 1000, so no ripple shows until the first Emit.
  droplets = {};
  camera_ = GetComponent<Camera>();

  gradTexture = std::make_shared<Texture>(kGradientWidth, 1);
  gradTexture->name = "RippleGradient";
  gradTexture->alphaOnly = true;
  gradTexture->filter = TextureFilter::Bilinear;
  gradTexture->wrap = TextureWrap::Clamp;
  for (int i = 0; i < kGradientWidth; ++i) {
    // Samples at i / 2048, so the last one is at about 0.9995. With the default keys that lies
    // past the final key at 0.99 and holds 0.5, the value the clamped texture repeats beyond its
    // edge.
    const float a = waveform.Evaluate(1.0f / kGradientWidth * static_cast<float>(i));
    gradTexture->SetPixel(i, 0, Color(a, a, a, a));
  }
  gradTexture->MarkChanged();

  material = std::make_shared<Material>(shader);
  material->dontSave = true;
  material->SetTexture("_GradTex", gradTexture);
  UpdateShaderParameters();
}

void RippleEffect::Update() {
  const float dt = world().time().deltaTime();
  for (Droplet& d : droplets) d.time += dt;
  UpdateShaderParameters();
}

float RippleEffect::Aspect() const {
  if (const Camera* camera = camera_.Get()) return camera->aspect();
  // The screen stands in when this object has no camera; a height of 0 yields 1 instead of a
  // division by zero.
  const Screen& screen = world().screen();
  return screen.height > 0 ? static_cast<float>(screen.width) / static_cast<float>(screen.height) : 1.0f;
}

void RippleEffect::UpdateShaderParameters() {
  if (!material) return;
  const float aspect = Aspect();
  // The settings' allowed ranges; a wave speed of 0 would put infinities into the shader.
  const float speed = mathf::Clamp(waveSpeed, 1.0f, 3.0f);
  const float refraction = mathf::Clamp(refractionStrength, 0.01f, 1.0f);
  const float reflection = mathf::Clamp(reflectionStrength, 0.01f, 1.0f);
  material->SetVector("_Drop1", droplets[0].MakeShaderParameter(aspect));
  material->SetVector("_Drop2", droplets[1].MakeShaderParameter(aspect));
  material->SetVector("_Drop3", droplets[2].MakeShaderParameter(aspect));
  material->SetColor("_Reflection", reflectionColor);
  // The shader gets the reciprocal of the speed, seconds per unit of distance: 1.25 becomes 0.8.
  material->SetVector("_Params1", {aspect, 1, 1 / speed, 0});
  material->SetVector("_Params2", {1, 1 / aspect, refraction, reflection});
}

void RippleEffect::Emit(Vector2) {
  // Slots are taken in rotation, so a fourth droplet replaces the oldest even if its ring is still
  // spreading.
  droplets[static_cast<std::size_t>(dropCount % 3)].Reset(world().effectsRandom());
  // Restarting at 0 avoids signed overflow, which could lead to a negative slot index.
  dropCount = dropCount == std::numeric_limits<std::int32_t>::max() ? 0 : dropCount + 1;
}

bool RippleEffect::WantsRenderImage() const {
  if (!material || !shader) return false;
  // The ring reads the waveform at (age - distance / speed), which rests at
  // its end value once past 1; the farthest screen point is the diagonal away.
  const float aspect = Aspect();
  const float speed = mathf::Clamp(waveSpeed, 1.0f, 3.0f);
  // Aspect 0.5 and speed 1.25: the diagonal is about 1.118, its travel time 0.894, so the pass
  // runs until age 1.994 s.
  const float gone = 1.0f + std::sqrt(aspect * aspect + 1.0f) / speed + kRingMargin;
  for (const Droplet& d : droplets)
    if (d.time >= 0 && d.time < gone) return true;
  return false;
}

void RippleEffect::OnRenderImage(RenderTexture& source, RenderTexture& destination) {
  if (!material) return;
  // The shader may be set after set-up; the material follows it.
  if (material->shader != shader) material->shader = shader;
  // Tested after the assignment above, so clearing `shader` also clears it from the material
  // before the pass is skipped.
  if (!shader) return;
  Graphics::Blit(source, destination, material.get());
}

}  // namespace updraft
