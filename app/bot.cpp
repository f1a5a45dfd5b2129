#include "app/bot.h"

#include <cmath>

#include "engine/core/system.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/player/jump_platform_ctrl.h"
#include "game/ui/game_over_menu_ctrl.h"
#include "game/ui/main_menu_ctrl.h"

namespace updraft {
namespace {

constexpr long long kBotFinger = 7;
constexpr float kDeadBand = 0.25f;
// The character's sideways speed and the game's two gravities, as the controller applies them.
constexpr float kSideSpeed = 10.0f;
constexpr float kRiseGravity = 9.8f;
constexpr float kFallGravity = 20.0f;
// Half a platform's width, less a margin so the landing is not on the very edge.
constexpr float kLandingHalfWidth = 0.9f;

/// Seconds until a body at height 0 moving up at `vy` falls through height `dy`
/// (negative below), with the rise and fall gravities; -1 when it never gets there.
float TimeToReach(float vy, float dy) {
  float t = 0;
  float apex = 0;
  if (vy > 0) {
    t = vy / kRiseGravity;
    apex = vy * vy / (2 * kRiseGravity);
    vy = 0;
  }
  float drop = apex - dy;  // still to fall from the apex
  if (drop < 0) return -1;
  // drop = -vy t + g/2 t^2 with vy <= 0.
  float g = kFallGravity;
  return t + (vy + std::sqrt(vy * vy + 2 * g * drop)) / g;
}

/// The highest platform the character can still land on, given where it is
/// and how fast it rises or falls; nullptr when none is in reach.
const GameObject* PickPlatform(World& world, const Vector3& p, float vy) {
  const GameObject* best = nullptr;
  float bestY = -1e9f;
  float apex = vy > 0 ? vy * vy / (2 * kRiseGravity) : 0.0f;
  for (const auto& o : world.objects()) {
    if (o->isDestroyed() || !o->activeInHierarchy() || !o->GetComponent<JumpPlatformCtrl>()) continue;
    Vector3 q = o->transform().position();
    float dy = q.y - p.y;
    // The character lands only from above: the platform must be below its apex.
    if (dy > apex - 0.4f || dy < -12.0f) continue;
    float t = TimeToReach(vy, dy);
    if (t < 0) continue;
    float reach = kSideSpeed * t + kLandingHalfWidth;
    if (std::fabs(q.x - p.x) > reach) continue;
    if (q.y > bestY) {
      bestY = q.y;
      best = o.get();
    }
  }
  return best;
}

class Bot : public System {
 public:
  explicit Bot(const BotOptions& options) : options_(options) {}
  int order() const override { return -150; }  // after scripts, before Input samples

  void EarlyFrame(World& world) override {
    Input& input = Input::Of(world);
    if (world.activeSceneName() != "LevelVertical") {
      Lift(input);
      // A short look at the menu, then press play the way its button does.
      if (++menuFrames_ == 30)
        if (auto* menu = world.FindObjectOfType<MainMenuCtrl>()) menu->onClickPlayBtn();
      return;
    }
    menuFrames_ = 0;
    GameObject* player = world.FindWithTag("Player");
    if (!player) {
      Lift(input);
      // A lost run: a moment on the game-over page, then play again.
      if (++deadFrames_ == 120)
        if (auto* page = world.FindObjectOfType<GameOverMenuCtrl>()) page->onClickPlayAgainBtn();
      return;
    }
    deadFrames_ = 0;
    Vector3 p = player->transform().position();
    const Rigidbody2D* body = player->GetComponent<Rigidbody2D>();
    float vy = body ? body->velocity().y : 0.0f;
    const GameObject* best = PickPlatform(world, p, vy);
    if (!best) {
      Lift(input);
      return;
    }
    float dx = best->transform().position().x - p.x;
    if (std::fabs(dx) < kDeadBand) {
      Lift(input);
      return;
    }
    const Screen& screen = world.screen();
    float x = dx > 0 ? screen.width * 0.75f : screen.width * 0.25f;
    Press(input, {x, screen.height * 0.3f});
  }

 private:
  void Press(Input& input, Vector2 at) {
    if (down_) input.FingerMove(kBotFinger, at);
    else input.FingerDown(kBotFinger, at);
    down_ = true;
  }
  void Lift(Input& input) {
    if (down_) input.FingerUp(kBotFinger);
    down_ = false;
  }

  BotOptions options_;
  bool down_ = false;
  int menuFrames_ = 0;
  int deadFrames_ = 0;
};

}  // namespace

void InstallBot(World& world, const BotOptions& options) {
  if (!world.GetSystem<Bot>()) world.AddSystem<Bot>(options);
}

}  // namespace updraft
