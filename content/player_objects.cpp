#include "content/player_objects.h"
#include "content/sprite_library.h"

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
#include "game/player/jump_platform_ctrl.h"
#include "game/player/platform_breakable_ctrl.h"
#include "game/player/player_alt_jump_ctrl.h"
#include "game/player/player_leving_game_area_ctrl.h"
#include "game/player/player_spawner_ctrl.h"

namespace updraft {
namespace {

constexpr float kFieldWidth = 10;


ParticleSystem& AddParticles(World& world, GameObject& parent, const char* name, const char* sprite) {
  GameObject& object = world.CreateGameObject(name, &parent);
  auto& ps = object.AddComponent<ParticleSystem>();
  ps.main.playOnAwake = false;
  ps.main.simulationSpace = ParticleSimulationSpace::World;
  ps.main.maxParticles = 64;
  ps.sprite = LoadWorldSprite(sprite);
  ps.sortingOrder = -1;
  ps.sizeOverLifetime.enabled = true;
  ps.colorOverLifetime.enabled = true;
  return ps;
}

std::shared_ptr<const AnimatorController> RingController() {
  static std::shared_ptr<const AnimatorController> shared = [] {
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("isPlayerFalling").AddBool("GroundHit");
    c->AddState("DefaultState", 1, true);
    // The ring blinks out as the immunity runs out.
    auto loss = std::make_shared<AnimationClip>();
    loss->Active("", {{0, true}, {0.2f, false}, {0.35f, true}, {0.55f, false}, {0.7f, true}, {0.85f, false}, {1.0f, false}});
    c->AddState("PlayerPowerUpLossAnim", 1, false, loss);
    return c;
  }();
  return shared;
}

std::shared_ptr<const AnimatorController> BounceController() {
  static std::shared_ptr<const AnimatorController> shared = [] {
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("bounce");
    c->AddState("Idle", 1, true);
    auto squash = std::make_shared<AnimationClip>();
    squash->LocalScale("Collider", {{0, {1, 1, 1}}, {0.08f, {1.1f, 0.7f, 1}}, {0.25f, {1, 1, 1}}});
    c->AddState("Bounce", 0.25f, false, squash);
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
    gone->Active("Collider", {{0, false}});
    c->AddState("ResetBreakableTileAnim", 1, true, gone);
    c->AddTransition({.from = "Intact", .to = "Breaking", .conditions = {{"BreakTile"}}});
    c->AddTransition(
        {.from = "Breaking", .to = "ResetBreakableTileAnim", .conditions = {}, .hasExitTime = true, .exitTime = 1});
    return c;
  }();
  return shared;
}

void BuildPlatform(World& world, GameObject& root, const char* sprite, bool breakable, float jumpForce) {
  GameObject& collider = world.CreateGameObject("Collider", &root);
  auto& renderer = collider.AddComponent<SpriteRenderer>();
  renderer.sprite = LoadWorldSprite(sprite);
  renderer.SetSize({72 / kSpritePixelsPerUnit, 14 / kSpritePixelsPerUnit});
  auto& box = collider.AddComponent<BoxCollider2D>();
  box.size = renderer.size();
  box.oneWayPlatform = true;
  box.friction = 0;
  auto& jump = collider.AddComponent<JumpPlatformCtrl>();
  jump.jumpForce = jumpForce;
  jump.isBreakable = breakable;
  if (breakable) collider.AddComponent<PlatformBreakableCtrl>();
  root.AddComponent<Animator>().controller = breakable ? BreakController() : BounceController();
}

}  // namespace

Template MakePlayerTemplate(Vector3 position) {
  return Template("Player", [position](GameObject& root) {
    World& world = root.world();
    root.SetTag("Player");
    root.transform().SetPosition(position);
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
    ringRenderer.SetSize({1.5f, 1.5f});
    ringRenderer.sortingOrder = 11;
    ring.AddComponent<Animator>().controller = RingController();

    ParticleSystem& dust = AddParticles(world, root, "DustTrail", "dust.png");
    dust.transform().SetLocalPosition({0, -0.5f, 0});
    dust.main.loop = false;
    dust.main.duration = 0.3f;
    dust.main.startLifetime = {0.3f, 0.5f};
    dust.main.startSpeed = {1, 2.5f};
    dust.main.startSize = {0.2f, 0.4f};
    dust.emission.rateOverTime = 0;
    dust.emission.bursts = {{0, 8}};
    dust.shape.direction = {0, 1, 0};
    dust.shape.spreadDegrees = 80;
    dust.shape.radius = 0.4f;

    ParticleSystem& jumpTrail = AddParticles(world, root, "JumpTrail", "particle.png");
    jumpTrail.main.loop = false;
    jumpTrail.main.duration = 0.4f;
    jumpTrail.main.startLifetime = 0.35f;
    jumpTrail.main.startSpeed = 0;
    jumpTrail.main.startSize = 0.35f;
    jumpTrail.emission.rateOverTime = 40;
    jumpTrail.shape.radius = 0.2f;

    ParticleSystem& burst = AddParticles(world, root, "DestroyBurst", "particle.png");
    burst.main.loop = false;
    burst.main.duration = 0.5f;
    burst.main.startLifetime = {0.5f, 0.9f};
    burst.main.startSpeed = {2, 5};
    burst.main.startSize = {0.2f, 0.4f};
    burst.emission.rateOverTime = 0;
    burst.emission.bursts = {{0, 30}};
    burst.shape.type = ParticleShapeType::Circle;
    burst.shape.radius = 0.3f;

    ParticleSystem& flyTrail = AddParticles(world, root, "FlyTrail", "particle.png");
    flyTrail.transform().SetLocalPosition({0, -0.4f, 0});
    flyTrail.main.startLifetime = 0.5f;
    flyTrail.main.startSpeed = {0.5f, 1.5f};
    flyTrail.main.startSize = {0.25f, 0.45f};
    flyTrail.emission.rateOverTime = 40;
    flyTrail.shape.direction = {0, -1, 0};
    flyTrail.shape.radius = 0.3f;

    auto& ctrl = root.AddComponent<PlayerAltJumpCtrl>();
    ctrl.imunityRing = ring;
    ctrl.dustTrailPS = dust;
    ctrl.jumpTrailPs = jumpTrail;
    ctrl.destroyParticleSystem = burst;
    ctrl.flytrailParticleSystem = flyTrail;
    ctrl.flyTrailColor = Color(1.0f, 0.82f, 0.25f, 1);

    auto& area = root.AddComponent<PlayerLevingGameAreaCtrl>();
    area.isGameOverOnCollision = false;
    // Used as they stand when the scene has no rink to measure.
    area.playerWidth = 1;
    area.cameraWidth = kFieldWidth;
  });
}

Template MakeNormalPlatformTemplate(float jumpForce) {
  return Template("NormalPlatform", [jumpForce](GameObject& root) {
    BuildPlatform(root.world(), root, "platform.png", false, jumpForce);
  });
}

Template MakeBreakablePlatformTemplate(float jumpForce) {
  return Template("BreakablePlatform", [jumpForce](GameObject& root) {
    BuildPlatform(root.world(), root, "platform_breakable.png", true, jumpForce);
  });
}

Template MakeSpikeTemplate() {
  return Template("Spike", [](GameObject& root) {
    root.SetTag("Enemy");
    auto& renderer = root.AddComponent<SpriteRenderer>();
    renderer.sprite = LoadWorldSprite("enemy_spike.png");
    renderer.SetSize({1, 1});
    root.AddComponent<BoxCollider2D>().size = {0.8f, 0.8f};
  });
}

void AddPlayerObjects(World& world, GameObject* vcam, GameObject* rink) {
  GameObject& spawnerObject = world.CreateGameObject("PlayerSpawner");
  auto& spawner = spawnerObject.AddComponent<PlayerSpawnerCtrl>();
  spawner.playerobject.push_back(MakePlayerTemplate({0, 2, 0}));
  spawner.vcam = vcam;
  spawner.rink = rink;

  // The start column: the first platform under the drop point, then a zigzag
  // up the 10-unit field, a few of them breakable.
  GameObject& column = world.CreateGameObject("StartColumn");
  const Template normal = MakeNormalPlatformTemplate();
  const Template breakable = MakeBreakablePlatformTemplate();
  struct Placement {
    float x, y;
    bool breaks;
  };
  static constexpr Placement kColumn[] = {
      {0, -3, false},   {2.5f, 0, false},  {-2, 3, true},    {1, 6, false},    {3.5f, 9, false},
      {-1, 12, true},   {-3.5f, 15, false}, {0.5f, 18, false}, {3, 21, true},   {0, 24, false},
      {-2.5f, 27, false}, {2, 30, false},
  };
  for (const Placement& p : kColumn) {
    GameObject& platform = world.Instantiate(p.breaks ? breakable : normal, &column);
    platform.transform().SetPosition({p.x, p.y, 0});
  }
  GameObject& spike = world.Instantiate(MakeSpikeTemplate(), &column);
  spike.transform().SetPosition({-3.5f, 7.5f, 0});
}

}  // namespace updraft
