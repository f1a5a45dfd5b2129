#pragma once
// RippleEffect: on the camera object, a full-screen image effect. After the
// camera has rendered, the picture is drawn again through a ripple material
// that bends and tints it around up to three droplets; the wings pick-up
// starts one with Emit. The droplets age with game time, so a pause freezes
// the ripple on the screen.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"
#include "game/camera/animation_curve.h"

namespace updraft {

class Camera;
class Material;
class Random;
class Shader;
class Texture;

class RippleEffect : public Behaviour {
 public:
  /// One wave source: where it started and how old it is.
  struct Droplet {
    /// Start point as fractions of the screen (0 to 1 each way, y from the bottom).
    Vector2 position{0, 0};
    /// Age in seconds; 1000 is a droplet whose wave is long gone.
    float time = 1000;

    /// Restarts at a random point of the screen, age 0.
    void Reset(Random& random);
    /// (position.x * aspect, position.y, time, 0), as the shader reads it.
    Vector4 MakeShaderParameter(float aspect) const;
  };

  /// Width of the gradient texture that holds the sampled `waveform`.
  static constexpr int kGradientWidth = 2048;
  /// Seconds a finished ring keeps the pass running past its computed end.
  static constexpr float kRingMargin = 0.1f;

  /// The wave's profile over its life (time 0 to 1), sampled into the
  /// gradient texture at set-up: a damped oscillation around 0.5.
  AnimationCurve waveform{{{0.0f, 0.5f}, {0.05f, 1.0f}, {0.15f, 0.1f}, {0.25f, 0.8f}, {0.35f, 0.3f}, {0.45f, 0.6f},
                           {0.55f, 0.4f}, {0.65f, 0.55f}, {0.75f, 0.46f}, {0.85f, 0.52f}, {0.99f, 0.5f}}};
  /// How strongly the wave bends the picture, 0.01 to 1.
  float refractionStrength = 0.5f;
  /// Tint of the wave.
  Color reflectionColor{0.5f, 0.5f, 0.5f, 1};
  /// How strongly the tint is applied, 0.01 to 1.
  float reflectionStrength = 0.7f;
  /// Speed of the wave, 1 to 3.
  float waveSpeed = 1.25f;
  /// The ripple shader (assets/shaders/ripple.*). nullptr: the effect is
  /// skipped and the picture passes through unchanged.
  std::shared_ptr<Shader> shader;

  std::array<Droplet, 3> droplets{};
  /// The sampled waveform: kGradientWidth x 1, alpha only, bilinear, clamped.
  std::shared_ptr<Texture> gradTexture;
  /// Made at set-up from `shader` (never saved); "_GradTex" is `gradTexture`.
  std::shared_ptr<Material> material;
  /// Droplets started so far; slot dropCount % 3 takes the next one.
  std::int32_t dropCount = 0;

  /// Starts a droplet at a random point in the next slot. `position` is
  /// accepted for the callers' sake and has no influence.
  void Emit(Vector2 position);
  /// Writes "_Drop1".."_Drop3", "_Reflection", "_Params1" and "_Params2" to
  /// `material` for the aspect of the camera on this object (else the screen's).
  void UpdateShaderParameters();

 protected:
  void Awake() override;
  /// Ages the droplets by the frame's game time and updates the parameters.
  void Update() override;
  /// Copies `source` to `destination` through `material`; without a shader nothing is written.
  void OnRenderImage(RenderTexture& source, RenderTexture& destination) override;
  /// While a droplet's ring is still on the screen (and there is a shader):
  /// otherwise the pass would copy the picture unchanged.
  bool WantsRenderImage() const override;

 private:
  float Aspect() const;
  Ref<Camera> camera_;
};

}  // namespace updraft
