#pragma once
// A particle system: a fixed pool of simple particles (position, velocity,
// age, size, colour) emitted from a shape, pulled by gravity, faded and
// shrunk over their lifetime, drawn as world-space quads. The pool is
// allocated once (at Awake, or at the next Play after main.maxParticles
// changed); simulating and drawing allocate nothing. Particles advance on game
// time in the LateFrame phase (see AnimationSystem). Random draws use the
// world's effectsRandom(), never the level's generator.
//
// Playing: Play starts emission; Stop ends emission and lets live particles
// finish; isPlaying() is true from Play until the last particle of a stopped
// (or finished one-shot) system has died; isStopped() when it is not playing
// and no particle is left. A disabled system (or inactive object) freezes;
// with playOnAwake it plays again when enabled, unless it is still playing.
// Set the modules before Awake (inside a World::BuildScope, as scene and
// template builds do): a system added outside one wakes, allocates its pool
// and starts playing inside AddComponent.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/types.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace updraft {

class RenderSystem;

/// A value drawn uniformly between min and max (both included) per particle.
struct FloatRange {
  float min = 0;
  float max = 0;
  constexpr FloatRange() = default;
  constexpr FloatRange(float value) : min(value), max(value) {}
  constexpr FloatRange(float minValue, float maxValue) : min(minValue), max(maxValue) {}
};

enum class ParticleSimulationSpace {
  /// Particles move with the object (positions relative to its transform).
  Local,
  /// Particles stay where they were emitted when the object moves.
  World,
};

struct ParticleBurst {
  /// Seconds after the start of each cycle.
  float time = 0;
  int count = 10;
};

struct ParticleGradientKey {
  /// 0 (birth) to 1 (death).
  float time = 0;
  Color color;
};

/// A colour over a particle's life: linear between keys sorted by time;
/// before the first key its colour, after the last the last. No keys: white.
struct ParticleGradient {
  std::vector<ParticleGradientKey> keys{{0, Color(1, 1, 1, 1)}, {1, Color(1, 1, 1, 0)}};
  Color Evaluate(float t) const;
};

enum class ParticleShapeType {
  /// From a point within `radius` of the centre, across the direction, moving
  /// within `spreadDegrees` either side of `direction`.
  Cone,
  /// From a point within `radius` of the centre, moving outward from the centre.
  Circle,
};

class ParticleSystem : public Renderer {
 public:
  struct MainModule {
    /// Seconds of one emission cycle.
    float duration = 5;
    /// Repeat cycles until stopped; false: emission ends after one cycle.
    bool loop = true;
    /// Seconds a particle lives.
    FloatRange startLifetime = 5;
    /// World units per second along the emission direction.
    FloatRange startSpeed = 5;
    /// World units (width and height of the quad).
    FloatRange startSize = 1;
    /// Colour of newly emitted particles; change it any time.
    Color startColor{1, 1, 1, 1};
    /// Multiplies ParticleSystem::gravity (0: no gravity).
    float gravityModifier = 0;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    /// Play when the component wakes (and whenever it is enabled again).
    bool playOnAwake = true;
    /// Pool size; emission beyond it is dropped.
    int maxParticles = 1000;
  };
  struct EmissionModule {
    bool enabled = true;
    /// Particles per second while emitting.
    float rateOverTime = 10;
    /// Fired once per cycle when the cycle's time passes their time.
    std::vector<ParticleBurst> bursts;
  };
  struct ShapeModule {
    bool enabled = true;
    ParticleShapeType type = ParticleShapeType::Cone;
    /// Local direction of emission (normalised when used); the default is up.
    Vector3 direction{0, 1, 0};
    /// Half-angle of the cone, in degrees.
    float spreadDegrees = 25;
    /// World units.
    float radius = 1;
  };
  struct SizeOverLifetimeModule {
    bool enabled = false;
    /// Multipliers of the start size at birth and at death, linear between.
    float startMultiplier = 1;
    float endMultiplier = 0;
  };
  struct ColorOverLifetimeModule {
    bool enabled = false;
    /// Multiplies the particle's start colour.
    ParticleGradient gradient;
  };

  /// Gravity for every particle system, world units / s² (default the
  /// physics default, 9.81 down). Scaled per system by main.gravityModifier.
  static inline Vector3 gravity{0, -9.81f, 0};

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  SizeOverLifetimeModule sizeOverLifetime;
  ColorOverLifetimeModule colorOverLifetime;
  /// Texture of each quad; nullptr: a plain square of the particle's colour.
  std::shared_ptr<const Sprite> sprite;

  /// Starts (or resumes) emitting; a stopped system starts a fresh cycle.
  /// Does nothing while already emitting.
  void Play();
  /// Ends emission; live particles live out their lives.
  void Stop();
  /// Removes every live particle at once (playing state unchanged, except a
  /// stopped system with no particles left is no longer playing).
  void Clear();
  /// Emits `count` particles now, whether playing or not (drops what does not fit).
  void Emit(int count);

  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  bool isStopped() const { return !playing_ && count_ == 0; }
  int particleCount() const { return count_; }
  /// Seconds into the current emission cycle.
  float time() const { return cycleTime_; }

  /// Advances every particle and the emission by `deltaSeconds` of game time
  /// (the animation system calls this; tests and benchmarks may too).
  void Simulate(float deltaSeconds);

  /// Bounds of the live particles in world space (the object's position when none).
  Bounds bounds() const override;
  void Draw(RenderSystem& render) const override;

  struct Particle {
    Vector3 position{0, 0, 0};  // world or local, by simulation space
    Vector3 velocity{0, 0, 0};
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Color color;
  };
  /// The live particles, [0, particleCount()).
  const Particle* particles() const { return pool_.data(); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Allocate();
  void EmitOne();
  void RunEmission(float deltaSeconds);

  std::vector<Particle> pool_;
  int count_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
  float cycleTime_ = 0;
  float emitAccumulator_ = 0;
  std::size_t nextBurst_ = 0;
};

}  // namespace updraft
