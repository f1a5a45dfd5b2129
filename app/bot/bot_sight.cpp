#include "app/bot/bot_sight.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "content/asset_root.h"
#include "content/game_tuning.h"
#include "engine/anim/particle_system.h"
#include "engine/core/world.h"
#include "engine/math/portable_math.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/level/patrol_ctrl.h"
#include "game/player/imune_power_up_ctrl.h"
#include "game/player/player_alt_jump_ctrl.h"
#include "game/player/player_leving_game_area_ctrl.h"
#include "game/player/player_look_ctrl.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

// Objects that leave the view are forgotten after this many frames.
constexpr int kForgetFrames = 3;
constexpr std::size_t kMaxTracked = 128;
constexpr std::size_t kNameLength = 47;
// A platform that was seen in the view and scrolled out below it is kept in
// mind (where it was seen) down to this far below the view: the camera only
// climbs, and a player remembers it. Nothing else outside the view is known.
constexpr float kRememberedBelow = 4.0f;

const GameObject* WornWingsOf(const GameObject& player) {
  const PlayerLookCtrl* look = player.GetComponent<PlayerLookCtrl>();
  return look ? look->wornWings.Get() : nullptr;
}

float AlphaOf(const GameObject& o) {
  const auto* renderer = o.GetComponent<SpriteRenderer>();
  return renderer && renderer->enabled() ? renderer->color.a : 0.0f;
}

/// How far into the blinking its first blink comes (the ring and the wings share the rhythm).
float FirstBlink(const GameObject& player) {
  const PlayerLookCtrl* look = player.GetComponent<PlayerLookCtrl>();
  return look && !look->endBlinks.empty() ? look->endBlinks.front() : 0.0f;
}

}  // namespace FILE_LOCAL
}  // namespace

BotSight::BotSight() {
  for (std::string& n : names_) n.reserve(FILE_LOCAL::kNameLength);
  tracks_.reserve(FILE_LOCAL::kMaxTracked + 1);
  found_.reserve(256);
  surfaceColliders_.reserve(64);
  broken_.reserve(17);
}

void BotSight::Reset() {
  tracks_.clear();
  broken_.clear();
  camera_.Reset();
}

const std::string& BotSight::HazardName(int tag) const {
  static const std::string kNone;
  return tag >= 0 && static_cast<std::size_t>(tag) < namesUsed_ ? names_[static_cast<std::size_t>(tag)] : kNone;
}

void BotSight::NoteLaunch(const BotScene& scene) {
  const BotCharacter& c = scene.character;
  const float lastVy = lastVy_;
  lastVy_ = c.velocity.y;
  // A launch: from falling or resting to at least half a platform's launch speed.
  if (!tuning_ || c.flying || lastVy > 0.5f || c.velocity.y < 0.5f * tuning_->jump.launchSpeed) return;
  float feet = c.position.y - c.halfSize.y;
  for (std::size_t i = 0; i < scene.surfaces.size(); ++i) {
    const BotSurface& s = scene.surfaces[i];
    if (s.kind == BotSurfaceKind::Launch) continue;
    if (std::fabs(s.center.x - c.position.x) > s.halfWidth + c.halfSize.x + 0.2f) continue;
    if (std::fabs(feet - s.top) > 0.5f) continue;
    if (broken_.size() >= 16) broken_.erase(broken_.begin());
    broken_.push_back({surfaceColliders_[i], s.center});
  }
}

bool BotSight::Observe(World& world, GameObject& player, Rigidbody2D& body, long long frame, BotScene& scene) {
  Camera* camera = camera_.Get();
  if (!camera) {
    camera = Camera::main(world);
    camera_ = camera;
  }
  if (!camera) return false;
  tuning_ = GameTuning::Of(world);
  if (!tuning_) return false;
  scene.Clear();
  surfaceColliders_.clear();
  BotView& view = scene.view;
  Vector3 cp = camera->transform().position();
  view.center = {cp.x, cp.y};
  view.halfSize = {camera->orthographicSize * camera->aspect(), camera->orthographicSize};
  ObserveCharacter(world, player, body, scene);
  ObserveObjects(world, player, frame, scene);
  return true;
}

void BotSight::ObserveCharacter(World& world, GameObject& player, Rigidbody2D& body, BotScene& scene) {
  BotView& view = scene.view;
  BotCharacter& c = scene.character;
  c = {};
  Vector3 p = player.transform().position();
  c.position = {p.x, p.y};
  c.velocity = body.velocity();
  if (auto* box = player.GetComponent<BoxCollider2D>()) c.halfSize = box->size * 0.5f;
  if (auto* area = player.GetComponent<PlayerLevingGameAreaCtrl>(); area && !area->isGameOverOnCollision) {
    view.wrapLimit = area->wrapLimit();
    view.wrapTo = area->wrapTo();
  } else {
    view.wrapLimit = view.wrapTo = 1e9f;  // no wrap
  }
  auto* ctrl = player.GetComponent<PlayerAltJumpCtrl>();
  if (!ctrl) return;
  c.pendingMove = ctrl->movement > 0 ? 1 : ctrl->movement < 0 ? -1 : 0;
  c.sideSpeed = ctrl->movementSpeed;
  const auto& fly = ctrl->playerFlyObject;
  GameObject* ring = ctrl->imunityRing.Get();
  // What the screen shows of a flight: the ring, or the worn wings, and
  // their blinking out. The flight's own end time is not on screen.
  const bool ringShown = ring && ring->activeInHierarchy();
  const GameObject* worn = FILE_LOCAL::WornWingsOf(player);
  const bool wingsShown = worn && worn->activeInHierarchy();
  // Immune once the ring shows and the look has changed (the character passes through things).
  const Collider2D* own = player.GetComponent<Collider2D>();
  c.immune = ringShown && own && own->isTrigger;
  c.flying = ringShown || wingsShown;
  c.flightSpeed = fly.jumpForce;
  const double now = world.time().time();
  const bool blinking =
      (ringShown && FILE_LOCAL::AlphaOf(*ring) < 0.99f) || (wingsShown && FILE_LOCAL::AlphaOf(*worn) < 0.5f);
  // A flight shows its end coming: the worn wings blink out over its last
  // part, the ring over its loss, which outlasts the flight's time.
  const GameTuning::Flights& flights = tuning_->flights;
  const float blinkSeconds = ringShown ? flights.ImmuneOvertimeSeconds() : flights.wingsWarningSeconds;
  // The blink, once seen, goes on to its end: from its first blink on, the
  // flight ends when the rhythm does. Not blinking yet, the end may have
  // begun just short of its first blink: no more than the rest of it is
  // counted on.
  const float firstBlink = FILE_LOCAL::FirstBlink(player);
  c.flightSecondsLeft = blinkSeconds - firstBlink;
  // An end seen coming is kept until the flight no longer shows: blinks
  // past it are the same end running late, not a new one.
  if (!c.flying) blinkEndsAt_ = -1;
  if (c.flying && blinking && blinkEndsAt_ < 0) blinkEndsAt_ = now + blinkSeconds - firstBlink;
  c.flightEnding = blinkEndsAt_ >= 0;
  // A flight's trail that still shows after its end keeps a new flight's look, and its immunity, waiting.
  const ParticleSystem* trail = ctrl->flytrailParticleSystem.Get();
  c.trailSeconds = trail && trail->isPlaying() && !trail->isEmitting() ? flights.trailSeconds : 0;
  if (c.flightEnding) c.flightSecondsLeft = std::max(0.0f, static_cast<float>(blinkEndsAt_ - now));
}

void BotSight::ObserveObjects(World& world, const GameObject& player, long long frame, BotScene& scene) {
  const BotView& view = scene.view;
  const float dt = world.time().deltaTime();
  // The view: what is outside it is not on the screen.
  const Vector2 lo = view.center - view.halfSize;
  const Vector2 hi = view.center + view.halfSize;
  const Vector2 below{lo.x, lo.y - FILE_LOCAL::kRememberedBelow};
  const Vector2 middle = (below + hi) * 0.5f;
  float radius = mathf::Hypot(hi.x - middle.x, hi.y - middle.y) + 1;
  Physics2D::Of(world).OverlapCircleAll(middle, radius, Physics2D::kAllLayers, found_);
  for (Collider2D* collider : found_) {
    GameObject& o = collider->gameObject();
    if (&o == &player) continue;
    Bounds2D b = collider->bounds();
    if (b.max().x < lo.x || b.min().x > hi.x || b.max().y < below.y || b.min().y > hi.y) continue;
    if (b.max().y < lo.y) {
      // Below the view: only a platform seen in it, where it was seen.
      Track* seen = FindTrack(*collider);
      if (seen && seen->kind == Kind::Surface) {
        seen->seenFrame = frame;
        AddSurface(*collider, seen->seenBounds, scene);
      }
      continue;
    }
    Track& t = TrackOf(*collider);
    t.seenBounds = b;
    Vector2 center = collider->WorldCenter();
    if (t.seenFrame == frame - 1 && dt > 0) {
      Vector2 d = center - t.center;
      // A jump of more than a unit is a pooled object handed out again, not motion.
      Vector2 v = std::fabs(d.x) + std::fabs(d.y) < 1.0f ? d * (1.0f / dt) : Vector2{0, 0};
      if (t.velocity.x > 0.1f && v.x < -0.1f) t.turnedAtMax = true;
      if (t.velocity.x < -0.1f && v.x > 0.1f) t.turnedAtMin = true;
      t.velocity = v;
    } else if (t.seenFrame != frame - 1) {
      t.velocity = {0, 0};
      t.minX = 1e9f;
      t.maxX = -1e9f;
      t.turnedAtMin = t.turnedAtMax = false;
    }
    t.minX = std::min(t.minX, center.x);
    t.maxX = std::max(t.maxX, center.x);
    t.center = center;
    t.seenFrame = frame;
    switch (t.kind) {
      case Kind::Surface: AddSurface(*collider, b, scene); break;
      case Kind::Hazard: AddHazard(*collider, t, dt, scene); break;
      case Kind::PowerUp: AddPowerUp(*collider, b, scene); break;
      case Kind::Ignore: break;
    }
  }
  StopClosingWalls(scene, tuning_->walls.ClosedGap());
  // Forget what left the view.
  tracks_.erase(std::remove_if(tracks_.begin(), tracks_.end(),
                               [frame](const Track& t) { return t.seenFrame < frame - FILE_LOCAL::kForgetFrames; }),
                tracks_.end());
}

BotSight::Track* BotSight::FindTrack(const Collider2D& collider) {
  for (Track& t : tracks_)
    if (t.collider == &collider) return &t;
  return nullptr;
}

BotSight::Track& BotSight::TrackOf(const Collider2D& collider) {
  for (Track& t : tracks_)
    if (t.collider == &collider) return t;
  if (tracks_.size() >= FILE_LOCAL::kMaxTracked) tracks_.erase(tracks_.begin());
  Track t;
  t.collider = &collider;
  t.seenFrame = -10;
  Classify(collider, t);
  tracks_.push_back(t);
  return tracks_.back();
}

void BotSight::Classify(const Collider2D& collider, Track& t) {
  GameObject& o = collider.gameObject();
  if (PlatformLookOf(o)) {
    t.kind = Kind::Surface;
    return;
  }
  if (o.CompareTag("Wings") || o.GetComponent<ImunePowerUpCtrl>()) {
    t.kind = Kind::PowerUp;
    return;
  }
  Rigidbody2D* rb = collider.attachedRigidbody();
  GameObject& owner = rb ? rb->gameObject() : o;
  if (!collider.isTrigger && owner.CompareTag("Enemy")) {
    t.kind = Kind::Hazard;
    // The level object it belongs to: up through the parts that share its tag.
    const Transform* root = &owner.transform();
    while (root->parent() && root->parent()->gameObject().CompareTag("Enemy")) root = root->parent();
    const std::string& name = root->gameObject().name();
    const auto used = names_.begin() + static_cast<std::ptrdiff_t>(namesUsed_);
    auto it = std::find(names_.begin(), used, name);
    if (it == used) {
      if (namesUsed_ == names_.size()) return;  // a hazard still, unnamed in reports
      it->assign(name);
      ++namesUsed_;
    }
    t.name = static_cast<int>(it - names_.begin());
  }
}

void BotSight::AddSurface(const Collider2D& collider, const Bounds2D& b, BotScene& scene) {
  // Broken where it was; the pool may hand the same platform out again elsewhere.
  for (const Broken& k : broken_)
    if (k.collider == &collider && std::fabs(k.at.x - b.center.x) + std::fabs(k.at.y - b.center.y) < 0.5f) return;
  const PlatformLook* look = PlatformLookOf(collider.gameObject());
  if (!look) return;
  BotSurface s;
  s.center = b.center;
  s.halfWidth = b.extents.x;
  s.top = b.max().y;
  s.kind = look->kind;
  s.launchSpeed = s.kind == BotSurfaceKind::BreakableNoLaunch ? 0 : tuning_->jump.launchSpeed;
  scene.surfaces.push_back(s);
  surfaceColliders_.push_back(&collider);
}

void BotSight::AddHazard(const Collider2D& collider, const Track& t, float dt, BotScene& scene) const {
  BotHazard h;
  h.center = t.center;
  h.velocity = t.velocity;
  h.tag = t.name;
  if (SeeEasing(t, dt, h)) {
    // Its way is known from its last step.
  } else if (std::fabs(t.velocity.x) > 0.1f) {
    // A side-to-side mover turns back where it was seen turning, or at the field's edges.
    Bounds2D b = collider.bounds();
    float edge = scene.view.halfSize.x - b.extents.x;
    float lo = t.turnedAtMin ? t.minX : scene.view.center.x - edge;
    float hi = t.turnedAtMax ? t.maxX : scene.view.center.x + edge;
    if (lo < hi && t.center.x >= lo - 0.01f && t.center.x <= hi + 0.01f) {
      h.minX = lo;
      h.maxX = hi;
    }
  }
  Vector3 scale = collider.gameObject().transform().lossyScale();
  if (auto* circle = dynamic_cast<const CircleCollider2D*>(&collider)) {
    h.circle = true;
    h.radius = circle->radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
  } else if (auto* box = dynamic_cast<const BoxCollider2D*>(&collider)) {
    h.halfSize = {box->size.x * 0.5f * std::fabs(scale.x), box->size.y * 0.5f * std::fabs(scale.y)};
    float a = collider.gameObject().transform().eulerZ() * 3.14159265f / 180.0f;
    h.axis = {mathf::Cos(a), mathf::Sin(a)};
  } else {
    Bounds2D b = collider.bounds();
    h.halfSize = b.extents;
  }
  scene.hazards.push_back(h);
}

bool BotSight::SeeEasing(const Track& t, float dt, BotHazard& h) const {
  if (t.name < 0 || dt <= 0 || std::fabs(t.velocity.x) < 1e-3f) return false;
  const auto patrol = tuning_->patrols.find(names_[static_cast<std::size_t>(t.name)]);
  if (patrol == tuning_->patrols.end() || patrol->second.constantSpeed) return false;
  // Each update closes the share k of the way to the point it heads for, so
  // the last step tells the point: it lies step * (1 / k - 1) further on.
  const float k = std::clamp(patrol->second.speed * dt, 0.0f, 1.0f);
  if (k <= 0 || k >= 1) return false;
  const float step = t.velocity.x * dt;
  h.easePerStep = k;
  h.towardsX = t.center.x + step * (1 / k - 1);
  h.otherX = h.towardsX - std::copysign(2 * patrol->second.halfRange, step);
  h.turnDistance = PatrolCtrl::kTurnDistance;
  return true;
}

void BotSight::StopClosingWalls(BotScene& scene, float closedGap) {
  auto& hs = scene.hazards;
  for (std::size_t i = 0; i < hs.size(); ++i)
    for (std::size_t j = 0; j < hs.size(); ++j) {
      BotHazard& a = hs[i];
      BotHazard& b = hs[j];
      if (i == j || a.circle || b.circle || std::fabs(a.center.y - b.center.y) > 0.05f) continue;
      if (!(a.center.x < b.center.x && a.velocity.x > 0.1f && b.velocity.x < -0.1f)) continue;
      float gap = (b.center.x - b.halfSize.x) - (a.center.x + a.halfSize.x);
      float travel = std::max(0.0f, (gap - closedGap) * 0.5f);
      a.travel = b.travel = travel;
      a.minX = b.minX = -1e9f;
      a.maxX = b.maxX = 1e9f;
    }
}

void BotSight::AddPowerUp(const Collider2D& collider, const Bounds2D& b, BotScene& scene) const {
  GameObject& o = collider.gameObject();
  BotPowerUp p;
  p.center = b.center;
  p.radius = b.extents.x;
  if (auto* imune = o.GetComponent<ImunePowerUpCtrl>()) {
    p.kind = imune->addImunity ? BotPowerUpKind::Immunity : BotPowerUpKind::Boost;
    p.speed = imune->jumpForce;
    p.seconds = imune->addImunity ? tuning_->flights.immunity.seconds : 0;
  } else {
    p.kind = BotPowerUpKind::Wings;
    p.speed = tuning_->flights.wings.speed;
    p.seconds = tuning_->flights.wings.seconds;
  }
  scene.powerUps.push_back(p);
}

void BotSight::LearnPlatformLooks() {
  if (looksLearned_) return;
  looksLearned_ = true;
  std::ifstream in(AssetPath("content/objects.json"));
  nlohmann::json objects = nlohmann::json::parse(in, nullptr, false);
  if (!objects.is_object()) return;
  const nlohmann::json& shared = objects.value("platforms", nlohmann::json::object());
  for (const auto& [name, entry] : objects.items()) {
    if (!entry.is_object() || !entry.contains("launches") || !entry.value("sprite", nlohmann::json()).is_string()) continue;
    const bool launches = entry.value("launches", false), breakable = entry.value("breakable", false);
    const BotSurfaceKind kind = !launches ? BotSurfaceKind::BreakableNoLaunch
                                : breakable ? BotSurfaceKind::BreakableLaunch
                                            : BotSurfaceKind::Launch;
    platformLooks_.push_back({entry["sprite"].get<std::string>(), kind});
  }
  // Frames in motion: a bouncing platform launches; a breaking one is on its way out.
  for (const char* frames : {"bounce", "breaking"}) {
    const nlohmann::json& list = shared.value(frames, nlohmann::json::object()).value("sprites", nlohmann::json::array());
    for (const auto& sprite : list)
      if (sprite.is_string())
        platformLooks_.push_back({sprite.get<std::string>(), frames[1] == 'o' ? BotSurfaceKind::Launch
                                                                               : BotSurfaceKind::BreakableNoLaunch});
  }
}

const BotSight::PlatformLook* BotSight::PlatformLookOf(const GameObject& o) {
  LearnPlatformLooks();
  const auto* renderer = o.GetComponent<SpriteRenderer>();
  if (!renderer || !renderer->sprite) return nullptr;
  const std::string& name = renderer->sprite->name;
  for (const PlatformLook& look : platformLooks_)
    if (name == look.sprite) return &look;
  return nullptr;
}

}  // namespace updraft
