#include "engine/render/overlay.h"

#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace updraft {

void Overlay::Label(World& world, const Rect& pixels, std::string_view text, const LabelStyle& style) {
  // Turn the top-left rectangle into the render system's bottom-left one.
  const float flippedY = static_cast<float>(world.screen().height) - pixels.y - pixels.height;
  RenderSystem::Of(world).DrawOverlayText({pixels.x, flippedY, pixels.width, pixels.height}, text, style);
}

}  // namespace updraft
