/*
 * Passes a full-picture copy to the active render system, but only while image effects run and
 * source and destination differ; otherwise it logs an error and copies nothing.
 */
#include "engine/render/graphics.h"

#include "engine/core/log.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"

namespace updraft {

void Graphics::Blit(RenderTexture& source, RenderTexture& destination, const Material* material) {
  RenderSystem* system = RenderSystem::active_;
  if (!system || !system->inEffects_ || &source == &destination) {
    Log::Error("Graphics::Blit outside an image effect, or onto its own source: ignored");
    return;
  }
  system->EffectBlit(source, destination, material);
}

}  // namespace updraft
