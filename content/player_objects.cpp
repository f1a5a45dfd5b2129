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
#include "game/flow/constants.h"
#include "game/player/death_tumble_ctrl.h"
#include "game/player/player_alt_jump_ctrl.h"
#include "game/player/player_leving_game_area_ctrl.h"
#include "game/player/player_look_ctrl.h"
#include "game/player/player_spawner_ctrl.h"

namespace updraft {
// Makes a child object carrying one particle system and copies the look into it. The sprite is a
// separate argument because it is not part of the look. The caller gets the system back so that it
// can hand it to a controller.
ParticleSystem& AddParticleLook(World& world, GameObject& parent, const char* name, const char* sprite,
                                const ParticleLookData& look) {
  GameObject& object = world.CreateGameObject(name, &parent);
  object.transform().SetLocalPosition({look.offset.x, look.offset.y, 0});
  auto& ps = object.AddComponent<ParticleSystem>();
  // Nothing is emitted when the character appears; the system waits until it is told to play.
  ps.main.playOnAwake = false;
  // Particles already emitted stay where they are in the world while the character moves on, which
  // is what makes a trail. In local space they would travel along with it.
  ps.main.simulationSpace = ParticleSimulationSpace::World;
  ps.main.maxParticles = look.maxParticles;
  ps.sprite = LoadWorldSprite(sprite);
  ps.sortingOrder = look.order;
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

// Only the direction's angle counts, as its length is divided out and the force comes from
// `strength`. Direction (3, 4) with strength 2 has length 5 and unit (0.6, 0.8), giving a velocity
// of (1.2, 1.6, 0).
void AddShake(GameObject& object, const ShakeData& shake) {
  auto& source = object.AddComponent<ImpulseSource>();
  const float length = std::sqrt(shake.direction.x * shake.direction.x + shake.direction.y * shake.direction.y);
  // A zero direction cannot be normalised, so it falls back to straight down instead of dividing
  // by zero.
  const Vector2 unit = length > 0 ? Vector2{shake.direction.x / length, shake.direction.y / length} : Vector2{0, -1};
  source.m_DefaultVelocity = {unit.x * shake.strength, unit.y * shake.strength, 0};
  // The strength is already in the velocity, so the gain stays at 1 rather than scaling it a
  // second time.
  source.m_ImpulseDefinition.amplitudeGain = 1;
  source.m_ImpulseDefinition.frequencyGain = shake.frequency;
  source.m_ImpulseDefinition.impulseDuration = shake.duration;
  source.m_ImpulseDefinition.decayTime = shake.decay;
  object.AddComponent<ShakePlatformCtrl>();
}

namespace {
namespace FILE_LOCAL {

std::shared_ptr<const AnimatorController> RingController(const std::vector<float>& edges) {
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
  bool visible = true;
  blink.push_back({0, on});
  for (float t : edges) {
    blink.push_back({t - kStep, visible ? on : off});
    visible = !visible;
    blink.push_back({t, visible ? on : off});
  }
  blink.push_back({kRingLossSeconds, off});
  loss->ColorOf("", std::move(blink));
  c->AddState("PlayerPowerUpLossAnim", 1, false, loss);
  return c;
}

}  // namespace FILE_LOCAL
}  // namespace

Template MakePlayerTemplate(const PlayerContentData& content, const CameraYPosClass& screenY) {
  const auto ringController = FILE_LOCAL::RingController(content.ringBlinks);
  const auto flashSprite = LoadWorldSilhouette(content.look.sprite);
  return Template("Player", [content, screenY, ringController, flashSprite](GameObject& root) {
    World& world = root.world();
    root.SetTag("Player");
    root.SetLayer(Constants::LAYER_PLAYER);
    root.transform().SetPosition({content.spawn.x, content.spawn.y, 0});
    auto& renderer = root.AddComponent<SpriteRenderer>();
    renderer.sprite = LoadWorldSprite(content.look.sprite);
    renderer.SetSize(content.look.size);
    renderer.sortingOrder = content.look.order;
    auto& box = root.AddComponent<BoxCollider2D>();
    box.size = content.box;
    box.friction = 0;
    auto& body = root.AddComponent<Rigidbody2D>();
    // The game's launch and gravity values are what the player feels.
    body.gravityScale = 1;
    body.drag = 0;
    body.fixedRotation = true;

    GameObject& ring = world.CreateGameObject("ImmunityRing", &root);
    auto& ringRenderer = ring.AddComponent<SpriteRenderer>();
    ringRenderer.sprite = LoadWorldSprite(content.ringSprite);
    ringRenderer.SetSize({content.ringSize, content.ringSize});
    ringRenderer.sortingOrder = content.ringOrder;
    ring.AddComponent<Animator>().controller = ringController;

    ParticleSystem& dust = AddParticleLook(world, root, "DustTrail", "dust.png", content.dustTrail);
    ParticleSystem& jumpTrail = AddParticleLook(world, root, "JumpTrail", "particle.png", content.jumpTrail);
    ParticleSystem& burst = AddParticleLook(world, root, "DestroyBurst", "particle.png", content.destroyBurst);
    ParticleSystem& flyTrail = AddParticleLook(world, root, "FlyTrail", "particle.png", content.flyTrail);

    auto& ctrl = root.AddComponent<PlayerAltJumpCtrl>();
    ctrl.movementSpeed = content.movementSpeed;
    ctrl.risingGravity = content.risingGravity;
    ctrl.fallingGravity = content.fallingGravity;
    ctrl.flyStopFadeSeconds = content.ringFadeSeconds;
    ctrl.flyStopEarlySeconds = content.ringEndsEarlySeconds;
    ctrl.cameraYPosClass = screenY;
    ctrl.imunityRing = ring;
    ctrl.dustTrailPS = dust;
    ctrl.jumpTrailPs = jumpTrail;
    ctrl.destroyParticleSystem = burst;
    ctrl.flytrailParticleSystem = flyTrail;
    ctrl.flyTrailColor = content.flyTrailColor;
    auto& tumble = root.AddComponent<DeathTumbleCtrl>();
    tumble.flashSprite = flashSprite;
    tumble.flashSeconds = content.death.flashSeconds;
    tumble.freezeSeconds = content.death.freezeSeconds;
    tumble.knockSpeed = content.death.knockSpeed;
    tumble.gravity = content.death.gravity;
    tumble.spinDegreesPerSecond = content.death.spinDegreesPerSecond;

    // Worn wings behind the character, spread past its sides.
    GameObject& wings = world.CreateGameObject("WornWings", &root);
    wings.transform().SetLocalPosition({content.wornWingsOffset.x, content.wornWingsOffset.y, 0});
    auto& wingsRenderer = wings.AddComponent<SpriteRenderer>();
    wingsRenderer.sprite = LoadWorldSprite(content.wornWings.sprite);
    wingsRenderer.SetSize(content.wornWings.size);
    wingsRenderer.sortingOrder = content.wornWings.order;
    auto& look = root.AddComponent<PlayerLookCtrl>();
    look.risingSprite = renderer.sprite;
    look.fallingSprite = LoadWorldSprite(content.fallSprite);
    look.wornWings = wings;
    look.endBlinks = content.ringBlinks;
    // The character's and its wings' copies one wrap away, drawn while it crosses a side edge.
    for (Ref<GameObject> PlayerLookCtrl::*copy : {&PlayerLookCtrl::wrapCopy, &PlayerLookCtrl::wrapWingsCopy}) {
      GameObject& made = world.CreateGameObject(copy == &PlayerLookCtrl::wrapCopy ? "WrapCopy" : "WrapWingsCopy", &root);
      made.AddComponent<SpriteRenderer>();
      made.SetActive(false);
      look.*copy = made;
    }

    auto& area = root.AddComponent<PlayerLevingGameAreaCtrl>();
    area.isGameOverOnCollision = false;
    // Used as they stand when the scene has no rink to measure.
    area.playerWidth = content.wrapWidth;
    area.cameraWidth = content.fieldWidth;
    area.playerOffset = content.wrapInset;
  });
}

// Sets up the spawner and lays out the start column. `effects` may be null, in which case the
// platforms and the spike get the default LevelObjectFeel. `vcam` and `rink` are passed on to the
// spawner as they are, without being used here.
void AddPlayerObjects(World& world, const PlayerContentData& content, const CameraYPosClass& screenY,
                      const LevelObjectKinds& objects, GameObject* vcam, GameObject* rink,
                      const EffectsContentData* effects) {
  LevelObjectFeel feel;
  if (effects) {
    feel.landing = effects->landing;
    feel.death = effects->death;
  }
  GameObject& spawnerObject = world.CreateGameObject("PlayerSpawner");
  auto& spawner = spawnerObject.AddComponent<PlayerSpawnerCtrl>();
  spawner.playerobject.push_back(MakePlayerTemplate(content, screenY));
  spawner.vcam = vcam;
  spawner.rink = rink;

  // The pools' own platforms and spike, kept as they are placed.
  GameObject& column = world.CreateGameObject("StartColumn");
  // One template per kind is made before the loop and reused, so a long column does not build a
  // new one for every platform.
  const Template normal = MakeLevelObjectTemplate(objects, "NormalPlatform", feel, true);
  const Template breakable = MakeLevelObjectTemplate(objects, "BreakablePlatform", feel, true);
  for (const StartPlatformData& p : content.startColumn) {
    GameObject& platform = world.Instantiate(p.breakable ? breakable : normal, &column);
    // The content gives world positions, so the world position is set although the platform is a
    // child of the column.
    platform.transform().SetPosition({p.at.x, p.at.y, 0});
  }
  const Template spike = MakeLevelObjectTemplate(objects, "Spike", feel, true);
  for (const Vector2& at : content.spikes) world.Instantiate(spike, &column).transform().SetPosition({at.x, at.y, 0});
}

}  // namespace updraft
