#include "content/player_objects.h"
#include "content/sprite_library.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/asset_root.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/rig/impulse_source.h"
#include "game/camera/shake_platform_ctrl.h"
#include "game/player/jump_platform_ctrl.h"
#include "game/player/platform_breakable_ctrl.h"
#include "game/player/player_alt_jump_ctrl.h"
#include "game/player/player_leving_game_area_ctrl.h"
#include "game/player/player_look_ctrl.h"
#include "game/player/player_spawner_ctrl.h"

namespace updraft {
namespace {

// The wrap's field until the spawner measures the rink.
constexpr float kFieldWidth = 10;

}  // namespace

ParticleSystem& AddParticleLook(World& world, GameObject& parent, const char* name, const char* sprite,
                                const ParticleLookData& look) {
  GameObject& object = world.CreateGameObject(name, &parent);
  object.transform().SetLocalPosition({look.offset.x, look.offset.y, 0});
  auto& ps = object.AddComponent<ParticleSystem>();
  ps.main.playOnAwake = false;
  ps.main.simulationSpace = ParticleSimulationSpace::World;
  ps.main.maxParticles = 64;
  ps.sprite = LoadWorldSprite(sprite);
  ps.sortingOrder = -1;
  ps.sizeOverLifetime.enabled = true;
  ps.colorOverLifetime.enabled = true;
  ps.main.loop = look.loop;
  ps.main.duration = look.duration;
  ps.main.startLifetime = look.lifetime;
  ps.main.startSpeed = look.speed;
  ps.main.startSize = look.size;
  ps.emission.rateOverTime = look.rate;
  ps.emission.bursts = look.bursts;
  ps.shape.type = look.shape;
  ps.shape.direction = {look.direction.x, look.direction.y, 0};
  ps.shape.spreadDegrees = look.spread;
  ps.shape.radius = look.radius;
  return ps;
}

void AddShake(GameObject& object, const ShakeData& shake) {
  auto& source = object.AddComponent<ImpulseSource>();
  const float length = std::sqrt(shake.direction.x * shake.direction.x + shake.direction.y * shake.direction.y);
  const Vector2 unit = length > 0 ? Vector2{shake.direction.x / length, shake.direction.y / length} : Vector2{0, -1};
  source.m_DefaultVelocity = {unit.x * shake.strength, unit.y * shake.strength, 0};
  source.m_ImpulseDefinition.amplitudeGain = 1;
  source.m_ImpulseDefinition.frequencyGain = shake.frequency;
  source.m_ImpulseDefinition.impulseDuration = shake.duration;
  source.m_ImpulseDefinition.decayTime = shake.decay;
  object.AddComponent<ShakePlatformCtrl>();
}

namespace {

std::shared_ptr<const AnimatorController> RingController() {
  static std::shared_ptr<const AnimatorController> shared = [] {
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("isPlayerFalling").AddBool("GroundHit");
    // The ring blinks out as the immunity runs out. It blinks by its colour:
    // switching its own object off would freeze the animator that plays it,
    // and the flight's end waits on that animator.
    const Color on{1, 1, 1, 1}, off{1, 1, 1, 0};
    auto shown = std::make_shared<AnimationClip>();
    shown->ColorOf("", {{0, on}});
    c->AddState("DefaultState", 1, true, shown);
    auto loss = std::make_shared<AnimationClip>();
    std::vector<AnimationClip::Key<Color>> blink;
    // Hard steps (two keys a hair apart), so the ring flickers rather than fades.
    constexpr float kStep = 0.001f;
    const float edges[] = {0.2f, 0.35f, 0.55f, 0.7f, 0.85f};
    bool visible = true;
    blink.push_back({0, on});
    for (float t : edges) {
      blink.push_back({t - kStep, visible ? on : off});
      visible = !visible;
      blink.push_back({t, visible ? on : off});
    }
    blink.push_back({1.0f, off});
    loss->ColorOf("", std::move(blink));
    c->AddState("PlayerPowerUpLossAnim", 1, false, loss);
    return c;
  }();
  return shared;
}

std::shared_ptr<const AnimatorController> BounceController() {
  static std::shared_ptr<const AnimatorController> shared = [] {
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("bounce");
    auto rest = std::make_shared<AnimationClip>();
    rest->Sprites("Collider", {{0, LoadWorldSprite("platform.png")}});
    c->AddState("Idle", 1, true, rest);
    // The drawn frames: squashed, then rebounding; Idle puts the rest frame back.
    auto squash = std::make_shared<AnimationClip>();
    squash->Sprites("Collider", {{0, LoadWorldSprite("platform_bounce_1.png")},
                                 {0.06f, LoadWorldSprite("platform_bounce_2.png")}});
    c->AddState("Bounce", 0.12f, false, squash);
    // Any state, so a landing during the squash starts it again.
    c->AddTransition({.from = "", .fromAnyState = true, .to = "Bounce", .conditions = {{"bounce"}}, .canTransitionToSelf = true});
    c->AddTransition({.from = "Bounce", .to = "Idle", .conditions = {}, .hasExitTime = true, .exitTime = 1});
    return c;
  }();
  return shared;
}

std::shared_ptr<const AnimatorController> BreakController() {
  static std::shared_ptr<const AnimatorController> shared = [] {
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("BreakTile");
    c->AddState("Intact", 1, true);
    auto breaking = std::make_shared<AnimationClip>();
    std::vector<AnimationClip::Key<std::shared_ptr<const Sprite>>> frames;
    for (int i = 1; i <= 4; ++i)
      frames.push_back({0.08f * static_cast<float>(i - 1),
                        LoadWorldSprite("platform_breakable_break_" + std::to_string(i) + ".png")});
    breaking->Sprites("Collider", std::move(frames));
    c->AddState("Breaking", 0.32f, false, breaking);
    auto gone = std::make_shared<AnimationClip>();
    // The whole platform goes, so the pool hands it out again intact (its
    // animator starts over when its object is activated again).
    gone->Active("", {{0, false}});
    c->AddState("ResetBreakableTileAnim", 1, true, gone);
    c->AddTransition({.from = "Intact", .to = "Breaking", .conditions = {{"BreakTile"}}});
    c->AddTransition(
        {.from = "Breaking", .to = "ResetBreakableTileAnim", .conditions = {}, .hasExitTime = true, .exitTime = 1});
    return c;
  }();
  return shared;
}

void BuildPlatform(World& world, GameObject& root, const char* sprite, bool breakable, float jumpForce,
                   const std::optional<ShakeData>& landing) {
  GameObject& collider = world.CreateGameObject("Collider", &root);
  auto& renderer = collider.AddComponent<SpriteRenderer>();
  renderer.sprite = LoadWorldSprite(sprite);
  renderer.SetSize({72 / kSpritePixelsPerUnit, 14 / kSpritePixelsPerUnit});
  auto& box = collider.AddComponent<BoxCollider2D>();
  box.size = renderer.size();
  box.oneWayPlatform = true;
  box.friction = 0;
  // A breakable that does not launch (jumpForce 0) carries the breaking alone.
  if (jumpForce > 0) {
    auto& jump = collider.AddComponent<JumpPlatformCtrl>();
    jump.jumpForce = jumpForce;
    jump.isBreakable = breakable;
  }
  if (breakable) collider.AddComponent<PlatformBreakableCtrl>();
  if (landing) AddShake(collider, *landing);
  root.AddComponent<Animator>().controller = breakable ? BreakController() : BounceController();
}

}  // namespace

Template MakePlayerTemplate(const PlayerContentData& content, const CameraYPosClass& screenY) {
  return Template("Player", [content, screenY](GameObject& root) {
    World& world = root.world();
    root.SetTag("Player");
    root.transform().SetPosition({content.spawn.x, content.spawn.y, 0});
    auto& renderer = root.AddComponent<SpriteRenderer>();
    renderer.sprite = LoadWorldSprite("player.png");
    renderer.SetSize({1, 1});
    renderer.sortingOrder = 10;
    auto& box = root.AddComponent<BoxCollider2D>();
    box.size = {0.8f, 0.9f};
    box.friction = 0;
    auto& body = root.AddComponent<Rigidbody2D>();
    // The game's launch and gravity values are what the player feels.
    body.gravityScale = 1;
    body.drag = 0;
    body.fixedRotation = true;

    GameObject& ring = world.CreateGameObject("ImmunityRing", &root);
    auto& ringRenderer = ring.AddComponent<SpriteRenderer>();
    ringRenderer.sprite = LoadWorldSprite("immunity_ring.png");
    ringRenderer.SetSize({content.ringSize, content.ringSize});
    ringRenderer.sortingOrder = 11;
    ring.AddComponent<Animator>().controller = RingController();

    ParticleSystem& dust = AddParticleLook(world, root, "DustTrail", "dust.png", content.dustTrail);
    ParticleSystem& jumpTrail = AddParticleLook(world, root, "JumpTrail", "particle.png", content.jumpTrail);
    ParticleSystem& burst = AddParticleLook(world, root, "DestroyBurst", "particle.png", content.destroyBurst);
    ParticleSystem& flyTrail = AddParticleLook(world, root, "FlyTrail", "particle.png", content.flyTrail);

    auto& ctrl = root.AddComponent<PlayerAltJumpCtrl>();
    ctrl.movementSpeed = content.movementSpeed;
    ctrl.cameraYPosClass = screenY;
    ctrl.imunityRing = ring;
    ctrl.dustTrailPS = dust;
    ctrl.jumpTrailPs = jumpTrail;
    ctrl.destroyParticleSystem = burst;
    ctrl.flytrailParticleSystem = flyTrail;
    ctrl.flyTrailColor = content.flyTrailColor;

    // Worn wings behind the character, spread past its sides.
    GameObject& wings = world.CreateGameObject("WornWings", &root);
    wings.transform().SetLocalPosition({0, 3 / kSpritePixelsPerUnit, 0});
    auto& wingsRenderer = wings.AddComponent<SpriteRenderer>();
    wingsRenderer.sprite = LoadWorldSprite("wings_worn.png");
    wingsRenderer.SetSize({48 / kSpritePixelsPerUnit, 24 / kSpritePixelsPerUnit});
    wingsRenderer.sortingOrder = 9;
    auto& look = root.AddComponent<PlayerLookCtrl>();
    look.risingSprite = renderer.sprite;
    look.fallingSprite = LoadWorldSprite("player_fall.png");
    look.wornWings = wings;

    auto& area = root.AddComponent<PlayerLevingGameAreaCtrl>();
    area.isGameOverOnCollision = false;
    // Used as they stand when the scene has no rink to measure.
    area.playerWidth = 1;
    area.cameraWidth = kFieldWidth;
  });
}

Template MakeNormalPlatformTemplate(float jumpForce, std::optional<ShakeData> landing) {
  return Template("NormalPlatform", [jumpForce, landing](GameObject& root) {
    BuildPlatform(root.world(), root, "platform.png", false, jumpForce, landing);
  });
}

Template MakeCrumblingPlatformTemplate(std::optional<ShakeData> landing) {
  return Template("CrumblingPlatform", [landing](GameObject& root) {
    BuildPlatform(root.world(), root, "platform_breakable.png", true, 0, landing);
  });
}

Template MakeBreakablePlatformTemplate(float jumpForce, std::optional<ShakeData> landing) {
  return Template("BreakablePlatform", [jumpForce, landing](GameObject& root) {
    BuildPlatform(root.world(), root, "platform_breakable.png", true, jumpForce, landing);
  });
}

Template MakeSpikeTemplate(std::optional<ShakeData> death) {
  return Template("Spike", [death](GameObject& root) {
    root.SetTag("Enemy");
    auto& renderer = root.AddComponent<SpriteRenderer>();
    renderer.sprite = LoadWorldSprite("enemy_spike.png");
    renderer.SetSize({1, 1});
    root.AddComponent<BoxCollider2D>().size = {0.8f, 0.8f};
    if (death) AddShake(root, *death);
  });
}

void AddPlayerObjects(World& world, const PlayerContentData& content, const CameraYPosClass& screenY,
                      GameObject* vcam, GameObject* rink, const EffectsContentData* effects) {
  std::optional<ShakeData> landing, death;
  if (effects) {
    landing = effects->landing;
    death = effects->death;
  }
  GameObject& spawnerObject = world.CreateGameObject("PlayerSpawner");
  auto& spawner = spawnerObject.AddComponent<PlayerSpawnerCtrl>();
  spawner.playerobject.push_back(MakePlayerTemplate(content, screenY));
  spawner.vcam = vcam;
  spawner.rink = rink;

  GameObject& column = world.CreateGameObject("StartColumn");
  const Template normal = MakeNormalPlatformTemplate(content.jumpForce, landing);
  const Template breakable = MakeBreakablePlatformTemplate(content.jumpForce, landing);
  for (const StartPlatformData& p : content.startColumn) {
    GameObject& platform = world.Instantiate(p.breakable ? breakable : normal, &column);
    platform.transform().SetPosition({p.at.x, p.at.y, 0});
  }
  const Template spike = MakeSpikeTemplate(death);
  for (const Vector2& at : content.spikes) world.Instantiate(spike, &column).transform().SetPosition({at.x, at.y, 0});
}

}  // namespace updraft
