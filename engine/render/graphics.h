#pragma once
// Full-picture copies for image effects.
namespace updraft {

class Material;
class RenderTexture;

class Graphics {
 public:
  /// Draws `source` over the whole of `destination` through `material` (its
  /// shader reads the source as _MainTex; nullptr: a plain copy). Only valid
  /// inside Behaviour::OnRenderImage, with the textures it was given.
  static void Blit(RenderTexture& source, RenderTexture& destination, const Material* material = nullptr);
};

}  // namespace updraft
