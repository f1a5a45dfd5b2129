#pragma once
// Small worlds for the player behaviours: a character built like the game's
// template, a camera, platforms and a sound player on a recording backend
// that tells which sounds were played.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/flow/audio_constants.h"
#include "game/flow/audio_manager_ctrl.h"
#include "game/player/player_alt_jump_ctrl.h"

namespace updraft::test {

inline constexpr float kFrame = 1.0f / 60.0f;
/// Length of the ring's loss animation in these worlds, seconds.
inline constexpr float kLossAnimSeconds = 1.0f;

inline std::string TempDir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("updraft-player-" + name);
  std::filesystem::create_directories(dir);
  return dir.string();
}

inline std::shared_ptr<const AnimatorController> RingController() {
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("isPlayerFalling").AddBool("GroundHit");
  c->AddState("DefaultState", 1, true);
  c->AddState("PlayerPowerUpLossAnim", kLossAnimSeconds, false);
  return c;
}

inline ParticleSystem& AddTrail(World& w, GameObject& parent, const char* name, float lifetime) {
  GameObject& o = w.CreateGameObject(name, &parent);
  auto& ps = o.AddComponent<ParticleSystem>();
  ps.main.playOnAwake = false;
  ps.main.startLifetime = lifetime;
  ps.emission.rateOverTime = 30;
  return ps;
}

struct Character {
  GameObject* object = nullptr;
  PlayerAltJumpCtrl* ctrl = nullptr;
  Rigidbody2D* rb = nullptr;
  BoxCollider2D* collider = nullptr;
  SpriteRenderer* renderer = nullptr;
  GameObject* ring = nullptr;
  Animator* ringAnimator = nullptr;
  ParticleSystem* flyTrail = nullptr;
  ParticleSystem* dust = nullptr;
  ParticleSystem* jumpTrail = nullptr;
  ParticleSystem* burst = nullptr;
};

/// A 1 x 1 character at `position`, its trails living 0.5 s.
inline Character MakeCharacter(World& w, Vector3 position = {0, 0, 0}) {
  World::BuildScope build(w);
  Character c;
  c.object = &w.CreateGameObject("Player");
  c.object->SetTag("Player");
  c.object->transform().SetPosition(position);
  c.renderer = &c.object->AddComponent<SpriteRenderer>();
  c.renderer->SetSize({1, 1});
  c.renderer->color = Color(0.2f, 0.4f, 0.6f, 1);
  c.collider = &c.object->AddComponent<BoxCollider2D>();
  c.rb = &c.object->AddComponent<Rigidbody2D>();
  c.rb->fixedRotation = true;
  c.ring = &w.CreateGameObject("ImmunityRing", c.object);
  c.ringAnimator = &c.ring->AddComponent<Animator>();
  c.ringAnimator->controller = RingController();
  c.flyTrail = &AddTrail(w, *c.object, "FlyTrail", 0.5f);
  c.dust = &AddTrail(w, *c.object, "Dust", 0.5f);
  c.jumpTrail = &AddTrail(w, *c.object, "JumpTrail", 0.5f);
  c.burst = &AddTrail(w, *c.object, "Burst", 0.5f);
  c.ctrl = &c.object->AddComponent<PlayerAltJumpCtrl>();
  c.ctrl->imunityRing = c.ring;
  c.ctrl->flytrailParticleSystem = c.flyTrail;
  c.ctrl->dustTrailPS = c.dust;
  c.ctrl->jumpTrailPs = c.jumpTrail;
  c.ctrl->destroyParticleSystem = c.burst;
  c.ctrl->flyTrailColor = Color(1, 0.8f, 0, 1);
  return c;
}

inline GameObject& MakeCamera(World& w, Vector3 position = {0, 0, -10}) {
  GameObject& o = w.CreateGameObject("Main Camera");
  o.SetTag("MainCamera");
  o.transform().SetPosition(position);
  o.AddComponent<Camera>();
  return o;
}

/// A static 2 x 0.4 box at `position`, one-way unless told otherwise.
inline GameObject& MakeSolid(World& w, const char* name, Vector3 position, bool oneWay = true,
                             GameObject* parent = nullptr) {
  GameObject& o = w.CreateGameObject(name, parent);
  o.transform().SetPosition(position);
  auto& box = o.AddComponent<BoxCollider2D>();
  box.size = {2, 0.4f};
  box.oneWayPlatform = oneWay;
  return o;
}

/// A sound player whose table holds a short tone, named after its entry, for
/// every sound the game plays; the world's audio records what starts.
struct SoundPlayer {
  AudioManagerCtrl* player = nullptr;
  RecordingAudioBackend* backend = nullptr;
  /// Times the entry `name` was played so far.
  int Played(const std::string& name) const { return backend->PlayedCount(name); }
};

inline SoundPlayer AddSoundPlayer(World& w) {
  SoundPlayer s;
  s.backend = &RecordingAudioBackend::Install(w);
  World::BuildScope build(w);
  s.player = &w.CreateGameObject("Audio").AddComponent<AudioManagerCtrl>();
  for (const char* name : {AudioConstants::PLATFORM_JUMP, AudioConstants::BREAKABLE_PLATFORM_JUMP,
                           AudioConstants::NEW_POINT_SCORED, AudioConstants::GAME_OVER,
                           AudioConstants::IMUNITY_JUMP_ACQUIRED, AudioConstants::BOOST_JUMP_ACQUIRED,
                           AudioConstants::WINGS_ACQUIRED}) {
    AudioManagerCtrl::Sound entry;
    entry.name = name;
    entry.clip = AudioClip::FromSamples(name, std::vector<std::int16_t>(441, 1000), 44100);
    s.player->sounds.push_back(std::move(entry));
  }
  return s;
}

/// A contact as the engine reports it to `receiver`'s side, `other` being the
/// character (or any body), with the other body's velocity minus the receiver's = `otherMinusReceiver`.
inline Collision2D ContactFrom(Collider2D& other, Rigidbody2D* otherBody, Vector2 otherMinusReceiver) {
  Collision2D c;
  c.collider = &other;
  c.rigidbody = otherBody;
  c.relativeVelocity = -otherMinusReceiver;
  return c;
}

inline void Deliver(Behaviour& receiver, const Collision2D& c) { receiver.OnCollisionEnter2D(c); }

}  // namespace updraft::test
