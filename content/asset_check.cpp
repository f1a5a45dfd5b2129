/*
 * Decodes the listed sprites first, then loads the ripple shader, turning a shader failure into a
 * ContentError that carries the loader's message.
 */
#include "content/asset_check.h"

#include "content/asset_root.h"
#include "content/content_error.h"
#include "content/sprite_library.h"
#include "engine/render/shader.h"

namespace updraft {

void CheckGameAssets() {
  for (const std::string& file : GameSpriteFiles()) RequireSprite(file);
  std::string error;
  if (!Shader::Load(AssetPath("assets/shaders"), "ripple", &error)) throw ContentError(error);
}

}  // namespace updraft
