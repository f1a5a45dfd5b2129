#include "app/bot.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <fstream>
#include <memory>
#include <string_view>
#include <cmath>

#include <nlohmann/json.hpp>

#include "app/bot_planner.h"
#include "content/asset_root.h"
#include "engine/ads/ad_network.h"
#include "engine/anim/particle_system.h"
#include "engine/ads/simulated_ad_network.h"
#include "engine/core/run_event_log.h"
#include "engine/core/system.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/math/portable_math.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/flow/score_manager_ctrl.h"
#include "game/level/env_spwaner_ctrl.h"
#include "game/player/imune_power_up_ctrl.h"
#include "game/player/player_alt_jump_ctrl.h"
#include "game/player/player_leving_game_area_ctrl.h"
#include "game/player/player_look_ctrl.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

constexpr long long kBotFinger = 7;
// Frames a page is looked at before its button is pressed (its tweens settle).
constexpr int kMenuLookFrames = 30;
constexpr int kGameOverLookFrames = 60;
// Frames to wait for the continue to become pressable (the ad loads).
constexpr int kContinueWaitFrames = 600;
// An immune flight outlasts its time by the ring's fading.
constexpr float kImmuneFadeSeconds = 1.2f;
// The longest a flight's trail lives on after the flight.
constexpr float kTrailSeconds = 0.5f;
// After this long without a point close calls start to cost less, down to nothing after as long again.
constexpr double kPatientSeconds = 8, kGrowBoldSeconds = 12;
// Objects that leave the view are forgotten after this many frames.
constexpr int kForgetFrames = 3;
constexpr int kMaxTracked = 128;
// Lives and hazard kinds made room for up front.
constexpr std::size_t kLivesReserved = 64, kHazardNames = 32, kNameLength = 47;
// The lives' level kinds come from this much memory before any heap.
constexpr std::size_t kKindArenaBytes = 64 * 1024;
// A flight shows its end coming: the worn wings blink out over the last
// second, the ring over its loss blink; the first blink is seen this long
// after the blinking began.
constexpr float kWingsWarningSeconds = PlayerLookCtrl::kEndWarningSeconds;
// A platform that was seen in the view and scrolled out below it is kept in
// mind (where it was seen) down to this far below the view: the camera only
// climbs, and a player remembers it. Nothing else outside the view is known.
constexpr float kRememberedBelow = 4.0f;

enum class Kind : std::uint8_t { Ignore, Surface, Hazard, PowerUp };

/// What the bot remembers of one collider it has seen.
struct Track {
  const Collider2D* collider = nullptr;
  long long seenFrame = 0;
  Vector2 center{0, 0};
  Vector2 velocity{0, 0};
  Kind kind = Kind::Ignore;
  int name = -1;  // hazards: index into the bot's names
  // The x range seen, and whether it was seen turning back at either end.
  float minX = 1e9f, maxX = -1e9f;
  bool turnedAtMin = false, turnedAtMax = false;
  // Where it was last seen inside the view (platforms are remembered there).
  Bounds2D seenBounds;
};

// Two walls closing in on each other stop with at least this gap between them.
constexpr float kClosingGap = 2.4f;

Vector2 Center(const Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

class Bot : public System {
 public:
  Bot() : kindArena_(kKindArenaBytes) {
    runs.reserve(kLivesReserved);
    for (std::string& n : names_) n.reserve(kNameLength);
    tracks_.reserve(kMaxTracked + 1);
    found_.reserve(256);
    surfaceColliders_.reserve(64);
    broken_.reserve(17);
    scene.surfaces.reserve(64);
    scene.hazards.reserve(64);
    scene.powerUps.reserve(64);
  }

  int order() const override { return -150; }  // after scripts, before Input samples

  void EarlyFrame(World& world) override {
    ++frame_;
    if (!annotating_)
      if (RunEventLog* log = RunEventLog::Find(world)) {
        // A tool logs the run: its death events carry what the planner saw.
        log->Annotate(RunEventKind::Death, [this](RunEvent& e) {
          BotDeath d = DeathAsSeen(e.detail() == "fall");
          if (!d.hazard.empty()) e.AddField("hazard", d.hazard);
          e.AddField("sawSurvivingMove", d.sawSurvivingMove);
          e.AddField("doomedFrames", d.doomedFrames);
        });
        annotating_ = true;
      }
    Input& input = Input::Of(world);
    if (sceneId_ != world.activeSceneId()) EnterScene(world);
    ++sceneFrames_;

    // A button press lasts two frames: down, then up over the same place.
    if (pressFrames_ > 0) {
      if (--pressFrames_ == 0) {
        input.FingerUp(kBotFinger);
        down_ = false;
      }
      return;
    }

    if (AdOnScreen(world, input)) return;
    if (world.activeSceneName() != "LevelVertical") {
      Lift(input);
      if (sceneFrames_ > kMenuLookFrames) PressButton(world, input, playButton_.Get());
      return;
    }

    if (GameObject* ok = okButton_.Get(); ok && ok->activeInHierarchy()) {
      Lift(input);
      if (sceneFrames_ > kMenuLookFrames) PressButton(world, input, ok);
      return;
    }

    GameObject* player = ScoreManagerCtrl::instance ? ScoreManagerCtrl::instance->playerObj.Get() : nullptr;
    Rigidbody2D* body = player ? player->GetComponent<Rigidbody2D>() : nullptr;
    bool alive = player && player->activeInHierarchy() && body && body->simulated();
    if (alive) {
      if (!lifeOpen_) OpenLife();
      Play(world, input, *player, *body);
      return;
    }
    Lift(input);
    if (lifeOpen_) CloseLife(player);
    GameOver(world, input);
  }

  BotOptions options;

 private:
  // Before the lives that keep their level kinds in it.
  BotKindArena kindArena_;

 public:
  std::vector<BotRun> runs;
  BotScene scene;
  bool planned = false;
  BotPlan lastPlan_;

 private:
  void EnterScene(World& world) {
    sceneId_ = world.activeSceneId();
    sceneFrames_ = 0;
    gameOverFrames_ = 0;
    tracks_.clear();
    broken_.clear();
    camera_.Reset();
    // The buttons of the new scene, looked up once by their names.
    playButton_ = world.Find("Play Button");
    okButton_ = world.Find("Ok Button");
    continueButton_ = world.Find("Continue Button");
    playAgainButton_ = world.Find("Play Again Button");
    if (lifeOpen_) CloseLife(nullptr);
  }

  // ---- Buttons ---------------------------------------------------------------

  /// Touches `object`'s button at its place on the screen when a touch there
  /// would reach it (nothing covers it, it is interactable). True when pressed.
  bool PressButton(World& world, Input& input, GameObject* object) {
    if (!object || !object->activeInHierarchy()) return false;
    Button* button = object->GetComponent<Button>();
    auto* rect = object->GetComponent<RectTransform>();
    if (!button || !rect || !button->interactable) return false;
    Vector2 at = Center(rect->GetScreenRect());
    if (EventSystem::Of(world).ButtonAt(at) != button) return false;
    if (down_) input.FingerUp(kBotFinger);
    input.FingerDown(kBotFinger, at);
    down_ = true;
    pressFrames_ = 2;
    return true;
  }

  /// The simulated ad: its close button once the reward is earned.
  bool AdOnScreen(World& world, Input& input) {
    auto* network = dynamic_cast<SimulatedAdNetwork*>(&AdNetwork::Of(world));
    if (!network || !network->isShowing()) return false;
    Lift(input);
    GameObject* close = network->closeButton();
    Transform* parent = close ? close->transform().parent() : nullptr;
    Transform* countdown = parent ? parent->Find("Countdown") : nullptr;
    const Text* text = countdown ? countdown->gameObject().GetComponent<Text>() : nullptr;
    if (text && text->text == "Reward earned") PressButton(world, input, close);
    return true;
  }

  void GameOver(World& world, Input& input) {
    GameObject* again = playAgainButton_.Get();
    if (!again || !again->activeInHierarchy()) {
      gameOverFrames_ = 0;
      return;
    }
    if (++gameOverFrames_ < kGameOverLookFrames) return;
    GameObject* resume = continueButton_.Get();
    if (options.takeContinue && resume && resume->activeInHierarchy()) {
      if (PressButton(world, input, resume)) {
        continuing_ = true;
        return;
      }
      if (gameOverFrames_ < kGameOverLookFrames + kContinueWaitFrames) return;
    }
    continuing_ = false;
    PressButton(world, input, again);
  }

  // ---- Lives -----------------------------------------------------------------

  void OpenLife() {
    lifeOpen_ = true;
    runs.push_back(BotRun{.levelKinds = decltype(BotRun::levelKinds)(BotKindAllocator<std::string_view>(&kindArena_)), .death = {}});
    runs.back().continued = continuing_;
    continuing_ = false;
    doomed_ = 0;
    frozenSeconds_ = 0;
    lastPlan_ = {};
    planner_.Reset();
  }

  void CloseLife(GameObject* player) {
    lifeOpen_ = false;
    BotRun& run = runs.back();
    run.ended = true;
    if (ScoreManagerCtrl::instance) run.score = ScoreManagerCtrl::instance->currentScore;
    BotDeath& death = run.death;
    // The remover takes the character at once; a hazard's death routine
    // leaves it active, invisible, for a second.
    death = DeathAsSeen(!player || !player->activeInHierarchy());
  }

  /// Why the character died, from the bot's last look: a fall, or the hazard
  /// nearest to it; and whether the planner still saw a way out.
  BotDeath DeathAsSeen(bool fell) const {
    BotDeath death;
    death.cause = fell ? "fall" : "enemy";
    death.sawSurvivingMove = lastPlan_.survivable;
    death.doomedFrames = doomed_;
    if (fell) return death;
    const BotCharacter& c = scene.character;
    float bestDistance = 3.0f;
    for (const BotHazard& h : scene.hazards) {
      float d = mathf::Hypot(h.center.x - c.position.x, h.center.y - c.position.y) -
                (h.circle ? h.radius : std::max(h.halfSize.x, h.halfSize.y));
      if (d < bestDistance && h.tag >= 0) {
        bestDistance = d;
        death.hazard = names_[static_cast<std::size_t>(h.tag)];
      }
    }
    return death;
  }

  void NoteLevelKind() {
    EnvSpwanerCtrl* env = EnvSpwanerCtrl::instance;
    if (!env || env->currentLevelIndex < 0 || static_cast<std::size_t>(env->currentLevelIndex) >= env->Levels.size())
      return;
    const std::string& name = env->Levels[static_cast<std::size_t>(env->currentLevelIndex)].name;
    auto& kinds = runs.back().levelKinds;
    if (!kinds.empty() && kinds.back() == name) return;
    // Every kind's name is a level name (checked when the content loads);
    // its static text outlives the scene that named it.
    EnvSpwanerCtrl::LevelNames level;
    if (EnvSpwanerCtrl::TryParse(name, level)) kinds.emplace_back(EnvSpwanerCtrl::ToString(level));
  }

  // ---- Play ------------------------------------------------------------------

  void Play(World& world, Input& input, GameObject& player, Rigidbody2D& body) {
    NoteLevelKind();
    BotRun& run = runs.back();
    const int score = ScoreManagerCtrl::instance ? ScoreManagerCtrl::instance->currentScore : run.score;
    run.seconds += world.time().deltaTime();
    if (score != run.score) frozenSeconds_ = 0;
    else frozenSeconds_ += world.time().deltaTime();
    run.score = score;
    run.longestFrozenSeconds = std::max(run.longestFrozenSeconds, frozenSeconds_);
    if (!Observe(world, player, body)) {
      planner_.Reset();
      Lift(input);
      return;
    }
    NoteLaunch();
    scene.boldness = static_cast<float>(std::clamp((frozenSeconds_ - kPatientSeconds) / kGrowBoldSeconds, 0.0, 1.0));
    const bool toLose = options.loseAtScore >= 0 && run.score >= options.loseAtScore;
    BotPlan plan = planner_.Plan(scene, toLose);
    planned = true;
    doomed_ = plan.survivable ? 0 : doomed_ + 1;
    lastPlan_ = plan;
    lastVy_ = scene.character.velocity.y;
    if (plan.move == 0) {
      Lift(input);
      return;
    }
    const Screen& screen = world.screen();
    Vector2 at{screen.width * (plan.move > 0 ? 0.75f : 0.25f), screen.height * 0.3f};
    if (down_) input.FingerMove(kBotFinger, at);
    else input.FingerDown(kBotFinger, at);
    down_ = true;
  }

  /// A launch off a breakable platform breaks it: it is not there to land on again.
  void NoteLaunch() {
    const BotCharacter& c = scene.character;
    if (c.flying || lastVy_ > 0.5f || c.velocity.y < 5.0f) return;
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

  /// Fills `scene` from what the camera shows. False without a camera.
  bool Observe(World& world, GameObject& player, Rigidbody2D& body) {
    Camera* camera = camera_.Get();
    if (!camera) {
      camera = Camera::main(world);
      camera_ = camera;
    }
    if (!camera) return false;
    scene.Clear();
    surfaceColliders_.clear();
    BotView& view = scene.view;
    Vector3 cp = camera->transform().position();
    view.center = {cp.x, cp.y};
    view.halfSize = {camera->orthographicSize * camera->aspect(), camera->orthographicSize};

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
    if (auto* ctrl = player.GetComponent<PlayerAltJumpCtrl>()) {
      c.pendingMove = ctrl->movement > 0 ? 1 : ctrl->movement < 0 ? -1 : 0;
      c.sideSpeed = ctrl->movementSpeed;
      const auto& fly = ctrl->playerFlyObject;
      GameObject* ring = ctrl->imunityRing.Get();
      // What the screen shows of a flight: the ring, or the worn wings, and
      // their blinking out. The flight's own end time is not on screen.
      const bool ringShown = ring && ring->activeInHierarchy();
      const GameObject* worn = WornWingsOf(player);
      const bool wingsShown = worn && worn->activeInHierarchy();
      // Immune once the ring shows and the look has changed (the character passes through things).
      const Collider2D* own = player.GetComponent<Collider2D>();
      c.immune = ringShown && own && own->isTrigger;
      c.flying = ringShown || wingsShown;
      c.flightSpeed = fly.jumpForce;
      const double now = world.time().time();
      const bool blinking = (ringShown && AlphaOf(*ring) < 0.99f) || (wingsShown && AlphaOf(*worn) < 0.5f);
      // Not blinking yet: at least the whole of the blinking is still to come.
      c.flightSecondsLeft = ringShown ? kImmuneFadeSeconds : kWingsWarningSeconds;
      // The blink, once seen, goes on to its end: from its first blink on, the
      // flight ends when the rhythm does (the ring's own fade-in comes first).
      if (!c.flying || (blinkEndsAt_ >= 0 && now >= blinkEndsAt_)) blinkEndsAt_ = -1;
      if (c.flying && blinking && blinkEndsAt_ < 0)
        blinkEndsAt_ = now + (ringShown ? kImmuneFadeSeconds : kWingsWarningSeconds) - FirstBlink(player);
      c.flightEnding = blinkEndsAt_ >= 0;
      // A flight's trail that still shows after its end keeps a new flight's look, and its immunity, waiting.
      const ParticleSystem* trail = ctrl->flytrailParticleSystem.Get();
      c.trailSeconds = trail && trail->isPlaying() && !trail->isEmitting() ? kTrailSeconds : 0;
      if (c.flightEnding) c.flightSecondsLeft = static_cast<float>(blinkEndsAt_ - now);
      if (c.flightSecondsLeft < 0) c.flightSecondsLeft = c.immune ? 0.1f : 0;
    }

    const float dt = world.time().deltaTime();
    // The view: what is outside it is not on the screen.
    const Vector2 lo = view.center - view.halfSize;
    const Vector2 hi = view.center + view.halfSize;
    const Vector2 below{lo.x, lo.y - kRememberedBelow};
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
          seen->seenFrame = frame_;
          AddSurface(*collider, seen->seenBounds);
        }
        continue;
      }
      Track& t = TrackOf(*collider);
      t.seenBounds = b;
      Vector2 center = collider->WorldCenter();
      if (t.seenFrame == frame_ - 1 && dt > 0) {
        Vector2 d = center - t.center;
        // A jump of more than a unit is a pooled object handed out again, not motion.
        Vector2 v = std::fabs(d.x) + std::fabs(d.y) < 1.0f ? d * (1.0f / dt) : Vector2{0, 0};
        if (t.velocity.x > 0.1f && v.x < -0.1f) t.turnedAtMax = true;
        if (t.velocity.x < -0.1f && v.x > 0.1f) t.turnedAtMin = true;
        t.velocity = v;
      } else if (t.seenFrame != frame_ - 1) {
        t.velocity = {0, 0};
        t.minX = 1e9f;
        t.maxX = -1e9f;
        t.turnedAtMin = t.turnedAtMax = false;
      }
      t.minX = std::min(t.minX, center.x);
      t.maxX = std::max(t.maxX, center.x);
      t.center = center;
      t.seenFrame = frame_;
      switch (t.kind) {
        case Kind::Surface: AddSurface(*collider, b); break;
        case Kind::Hazard: AddHazard(*collider, t); break;
        case Kind::PowerUp: AddPowerUp(*collider, b); break;
        case Kind::Ignore: break;
      }
    }
    StopClosingWalls();
    // Forget what left the view.
    tracks_.erase(std::remove_if(tracks_.begin(), tracks_.end(),
                                 [this](const Track& t) { return t.seenFrame < frame_ - kForgetFrames; }),
                  tracks_.end());
    return true;
  }

  Track* FindTrack(const Collider2D& collider) {
    for (Track& t : tracks_)
      if (t.collider == &collider) return &t;
    return nullptr;
  }

  Track& TrackOf(const Collider2D& collider) {
    for (Track& t : tracks_)
      if (t.collider == &collider) return t;
    if (tracks_.size() >= kMaxTracked) tracks_.erase(tracks_.begin());
    Track t;
    t.collider = &collider;
    t.seenFrame = -10;
    Classify(collider, t);
    tracks_.push_back(t);
    return tracks_.back();
  }

  void Classify(const Collider2D& collider, Track& t) {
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

  void AddSurface(const Collider2D& collider, const Bounds2D& b) {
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
    s.launchSpeed = s.kind == BotSurfaceKind::BreakableNoLaunch ? 0 : platformLaunchSpeed_;
    scene.surfaces.push_back(s);
    surfaceColliders_.push_back(&collider);
  }

  void AddHazard(const Collider2D& collider, const Track& t) {
    BotHazard h;
    h.center = t.center;
    h.velocity = t.velocity;
    h.tag = t.name;
    // A side-to-side mover turns back where it was seen turning, or at the field's edges.
    if (std::fabs(t.velocity.x) > 0.1f) {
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

  /// Hazards at one height moving at each other stop short of each other.
  void StopClosingWalls() {
    auto& hs = scene.hazards;
    for (std::size_t i = 0; i < hs.size(); ++i)
      for (std::size_t j = 0; j < hs.size(); ++j) {
        BotHazard& a = hs[i];
        BotHazard& b = hs[j];
        if (i == j || a.circle || b.circle || std::fabs(a.center.y - b.center.y) > 0.05f) continue;
        if (!(a.center.x < b.center.x && a.velocity.x > 0.1f && b.velocity.x < -0.1f)) continue;
        float gap = (b.center.x - b.halfSize.x) - (a.center.x + a.halfSize.x);
        float travel = std::max(0.0f, (gap - kClosingGap) * 0.5f);
        a.travel = b.travel = travel;
        a.minX = b.minX = -1e9f;
        a.maxX = b.maxX = 1e9f;
      }
  }

  void AddPowerUp(const Collider2D& collider, const Bounds2D& b) {
    GameObject& o = collider.gameObject();
    BotPowerUp p;
    p.center = b.center;
    p.radius = b.extents.x;
    if (auto* imune = o.GetComponent<ImunePowerUpCtrl>()) {
      p.kind = imune->addImunity ? BotPowerUpKind::Immunity : BotPowerUpKind::Boost;
      p.speed = imune->jumpForce;
    } else {
      p.kind = BotPowerUpKind::Wings;
      p.speed = 10;
    }
    scene.powerUps.push_back(p);
  }

  /// What a platform's look tells: each kind of platform is drawn its own
  /// way (content/objects.json), its bounce and breaking frames included.
  struct PlatformLook {
    std::string sprite;
    BotSurfaceKind kind;
  };

  void LearnPlatformLooks() {
    if (looksLearned_) return;
    looksLearned_ = true;
    std::ifstream in(AssetPath("content/objects.json"));
    nlohmann::json objects = nlohmann::json::parse(in, nullptr, false);
    if (!objects.is_object()) return;
    const nlohmann::json& shared = objects.value("platforms", nlohmann::json::object());
    platformLaunchSpeed_ = shared.value("jumpForce", 0.0f);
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

  const PlatformLook* PlatformLookOf(const GameObject& o) {
    LearnPlatformLooks();
    const auto* renderer = o.GetComponent<SpriteRenderer>();
    if (!renderer || !renderer->sprite) return nullptr;
    const std::string& name = renderer->sprite->name;
    for (const PlatformLook& look : platformLooks_)
      if (name == look.sprite) return &look;
    return nullptr;
  }

  static const GameObject* WornWingsOf(const GameObject& player) {
    const PlayerLookCtrl* look = player.GetComponent<PlayerLookCtrl>();
    return look ? look->wornWings.Get() : nullptr;
  }

  static float AlphaOf(const GameObject& o) {
    const auto* renderer = o.GetComponent<SpriteRenderer>();
    return renderer && renderer->enabled() ? renderer->color.a : 0.0f;
  }

  /// How far into the blinking its first blink comes (the ring and the wings share the rhythm).
  static float FirstBlink(const GameObject& player) {
    const PlayerLookCtrl* look = player.GetComponent<PlayerLookCtrl>();
    return look && !look->endBlinks.empty() ? look->endBlinks.front() : 0.0f;
  }

  void Lift(Input& input) {
    if (down_) input.FingerUp(kBotFinger);
    down_ = false;
  }

  BotPlanner planner_;
  long long frame_ = 0;
  int sceneId_ = -1;
  int sceneFrames_ = 0;
  int gameOverFrames_ = 0;
  int pressFrames_ = 0;
  bool down_ = false;
  bool annotating_ = false;
  bool lifeOpen_ = false;
  bool continuing_ = false;
  int doomed_ = 0;
  double frozenSeconds_ = 0;
  double blinkEndsAt_ = -1;
  bool looksLearned_ = false;
  float platformLaunchSpeed_ = 0;
  std::vector<PlatformLook> platformLooks_;
  float lastVy_ = 0;
  Ref<Camera> camera_;
  Ref<GameObject> playButton_, okButton_, continueButton_, playAgainButton_;
  std::vector<Track> tracks_;
  struct Broken {
    const Collider2D* collider;
    Vector2 at;
  };
  std::vector<Broken> broken_;
  std::vector<const Collider2D*> surfaceColliders_;
  std::vector<Collider2D*> found_;
  std::array<std::string, kHazardNames> names_;
  std::size_t namesUsed_ = 0;
};

}  // namespace FILE_LOCAL
}  // namespace

void InstallBot(World& world, const BotOptions& options) {
  FILE_LOCAL::Bot* bot = world.GetSystem<FILE_LOCAL::Bot>();
  if (!bot) bot = &world.AddSystem<FILE_LOCAL::Bot>();
  bot->options = options;
}

const std::vector<BotRun>* BotRuns(const World& world) {
  const FILE_LOCAL::Bot* bot = world.GetSystem<FILE_LOCAL::Bot>();
  return bot ? &bot->runs : nullptr;
}

const BotScene* BotLastScene(const World& world) {
  const FILE_LOCAL::Bot* bot = world.GetSystem<FILE_LOCAL::Bot>();
  return bot && bot->planned ? &bot->scene : nullptr;
}

}  // namespace updraft

namespace updraft {
const BotPlan* BotLastPlan(const World& world) {
  const FILE_LOCAL::Bot* bot = world.GetSystem<FILE_LOCAL::Bot>();
  return bot && bot->planned ? &bot->lastPlan_ : nullptr;
}
}  // namespace updraft
