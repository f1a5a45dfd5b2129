#include "engine/anim/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_system.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace updraft {

namespace {
namespace FILE_LOCAL {

constexpr float kPi = 3.14159265358979323846f;

// A range with equal ends takes no random number, so making a value constant shifts the later
// draws from the shared generator.
float DrawValue(Random& random, const FloatRange& range) {
  return range.min == range.max ? range.min : random.Range(range.min, range.max);
}

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace FILE_LOCAL
}  // namespace

// Needs keys sorted by time, since the first key at or after t ends the search. With the default
// keys, white fading from alpha 1 to 0, t = 0.25 gives alpha 0.75.
Color ParticleGradient::Evaluate(float t) const {
  if (keys.empty()) return Color::White();
  if (t <= keys.front().time) return keys.front().color;
  for (std::size_t i = 1; i < keys.size(); ++i)
    if (t <= keys[i].time) {
      float span = keys[i].time - keys[i - 1].time;
      return Color::Lerp(keys[i - 1].color, keys[i].color, span > 0 ? (t - keys[i - 1].time) / span : 1.0f);
    }
  return keys.back().color;
}

void ParticleSystem::Awake() {
  Allocate();
  if (main.playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
  AnimationSystem::Of(world()).Add(*this);
  // On the first enable Awake has just played.
  if (main.playOnAwake && !playing_) Play();
}

void ParticleSystem::OnDisable() { AnimationSystem::Of(world()).Remove(*this); }

void ParticleSystem::Allocate() {
  int capacity = main.maxParticles > 0 ? main.maxParticles : 0;
  // An unchanged capacity returns early, so calling Play again neither reallocates nor touches
  // live particles.
  if (static_cast<int>(pool_.size()) == capacity) return;
  pool_.assign(static_cast<std::size_t>(capacity), Particle{});
  pool_.shrink_to_fit();
  count_ = std::min(count_, capacity);
}

void ParticleSystem::Play() {
  if (emitting_) return;
  Allocate();
  // A stopped system whose particles are still dying has playing_ true, so the cycle time is
  // tested as well. Stop and a finished one-shot both leave it at or past the duration, which
  // restarts the cycle here.
  if (!playing_ || cycleTime_ >= main.duration) {
    cycleTime_ = 0;
    nextBurst_ = 0;
    emitAccumulator_ = 0;
  }
  playing_ = true;
  emitting_ = true;
}

void ParticleSystem::Stop() {
  emitting_ = false;
  if (count_ == 0) playing_ = false;
  // The next Play starts a fresh cycle.
  cycleTime_ = main.duration;
}

void ParticleSystem::Clear() {
  count_ = 0;
  if (!emitting_) playing_ = false;
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count && count_ < static_cast<int>(pool_.size()); ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  Random& random = world().effectsRandom();
  Particle& p = pool_[static_cast<std::size_t>(count_++)];

  Vector3 dir = shape.direction;
  float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
  dir = len > 0 ? Vector3(dir.x / len, dir.y / len, 0) : Vector3(0, 1, 0);
  Vector3 offset{0, 0, 0};
  if (shape.enabled) {
    if (shape.type == ParticleShapeType::Cone) {
      // Across the direction, then turned within the half-angle.
      float across = random.Range(-shape.radius, shape.radius);
      offset = Vector3(-dir.y * across, dir.x * across, 0);
      float turn = random.Range(-shape.spreadDegrees, shape.spreadDegrees) * FILE_LOCAL::kPi / 180.0f;
      float c = std::cos(turn), s = std::sin(turn);
      dir = Vector3(dir.x * c - dir.y * s, dir.x * s + dir.y * c, 0);
    } else {
      float angle = random.Range(0.0f, 2.0f * FILE_LOCAL::kPi);
      float r = shape.radius * std::sqrt(random.Value());
      dir = Vector3(std::cos(angle), std::sin(angle), 0);
      offset = dir * r;
    }
  }
  p.velocity = dir * FILE_LOCAL::DrawValue(random, main.startSpeed);
  p.lifetime = std::max(FILE_LOCAL::DrawValue(random, main.startLifetime), 1e-4f);
  p.size = FILE_LOCAL::DrawValue(random, main.startSize);
  p.color = main.startColor;
  p.age = 0;
  if (main.simulationSpace == ParticleSimulationSpace::World) {
    const Transform& t = transform();
    p.position = t.TransformPoint(offset);
    Quaternion q = t.rotation();
    p.velocity = q * p.velocity;
  } else {
    p.position = offset;
  }
}

void ParticleSystem::RunEmission(float dt) {
  if (!emitting_) return;
  float before = cycleTime_;
  cycleTime_ += dt;
  // Each pass handles the part of the step that falls in one cycle. With a duration of 5, a step
  // from 4.9 to 5.1 emits for 0.1 s up to the cycle's end, then wraps to 0.1 and emits for the
  // rest, firing any bursts due by then.
  for (;;) {
    float cycleEnd = std::min(cycleTime_, main.duration);
    if (emission.enabled) {
      // Bursts are fired in list order once their time has passed in this cycle.
      for (; nextBurst_ < emission.bursts.size() && emission.bursts[nextBurst_].time <= cycleEnd; ++nextBurst_)
        Emit(emission.bursts[nextBurst_].count);
      emitAccumulator_ += emission.rateOverTime * (cycleEnd - before);
      int n = static_cast<int>(emitAccumulator_);
      // The fraction is carried over: at 10 per second and steps of 0.04 s the sum goes 0.4, 0.8,
      // 1.2, so the third step emits one and keeps 0.2. Particles dropped by a full pool are not
      // carried.
      emitAccumulator_ -= static_cast<float>(n);
      Emit(n);
    }
    // A duration of zero or less has to leave here, since subtracting it would never bring the
    // time below the duration and the loop would not end.
    if (cycleTime_ < main.duration || main.duration <= 0) break;
    if (!main.loop) {
      emitting_ = false;
      break;
    }
    cycleTime_ -= main.duration;
    before = 0;
    nextBurst_ = 0;
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  const Vector3 g = gravity * main.gravityModifier;
  // Swap-remove keeps live particles packed at the front of the pool.
  for (int i = 0; i < count_;) {
    Particle& p = pool_[static_cast<std::size_t>(i)];
    p.age += dt;
    if (p.age >= p.lifetime) {
      p = pool_[static_cast<std::size_t>(--count_)];
      // The index stays put so that the particle just moved into this slot is also advanced in
      // this step.
      continue;
    }
    p.velocity += g * dt;
    p.position += p.velocity * dt;
    ++i;
  }
  // Emission comes after the movement, so new particles start at age 0 and are first drawn where
  // they were born.
  RunEmission(dt);
  if (!emitting_ && count_ == 0) playing_ = false;
}

Bounds ParticleSystem::bounds() const {
  const bool local = main.simulationSpace == ParticleSimulationSpace::Local;
  const Transform& t = transform();
  // With no particles the limits below would keep their starting values and produce a box with
  // negative extents.
  if (count_ == 0) return {t.position(), {0, 0, 0}};
  Vector3 lo(1e30f), hi(-1e30f);
  float maxSize = 0;
  for (int i = 0; i < count_; ++i) {
    const Particle& p = pool_[static_cast<std::size_t>(i)];
    Vector3 pos = local ? t.TransformPoint(p.position) : p.position;
    lo = glm::min(lo, pos);
    hi = glm::max(hi, pos);
    maxSize = std::max(maxSize, p.size);
  }
  Vector3 pad(maxSize * 0.5f, maxSize * 0.5f, 0);
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f + pad};
}

void ParticleSystem::Draw(RenderSystem& render) const {
  const bool local = main.simulationSpace == ParticleSimulationSpace::Local;
  const Transform& t = transform();
  WorldQuad quad;
  quad.sortingLayer = sortingLayer;
  quad.sortingOrder = sortingOrder;
  if (sprite && sprite->texture && sprite->texture->width() > 0 && sprite->texture->height() > 0) {
    quad.texture = sprite->texture.get();
    quad.uvRect = sprite->uvRect();
  }
  const Vector3 scale = local ? t.lossyScale() : Vector3(1, 1, 1);
  for (int i = 0; i < count_; ++i) {
    const Particle& p = pool_[static_cast<std::size_t>(i)];
    const float life = p.age / p.lifetime;
    float size = p.size;
    if (sizeOverLifetime.enabled)
      size *= sizeOverLifetime.startMultiplier + (sizeOverLifetime.endMultiplier - sizeOverLifetime.startMultiplier) * life;
    quad.color = colorOverLifetime.enabled ? FILE_LOCAL::Multiply(p.color, colorOverLifetime.gradient.Evaluate(life)) : p.color;
    quad.SetCenterSize(local ? t.TransformPoint(p.position) : p.position, Vector2(size * scale.x, size * scale.y));
    render.DrawQuad(quad);
  }
}

}  // namespace updraft
