#include "app/bot.h"

#include <cmath>

#include "engine/core/system.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/flow/score_manager_ctrl.h"
#include "game/player/jump_platform_ctrl.h"

namespace updraft {
namespace {

constexpr long long kBotFinger = 7;
// Platforms the character can still reach with one launch (about 5.1 units up).
constexpr float kReachAbove = 4.8f;
constexpr float kDeadBand = 0.25f;

class Bot : public System {
 public:
  int order() const override { return -150; }  // after scripts, before Input samples

  void EarlyFrame(World& world) override {
    Input& input = Input::Of(world);
    if (world.activeSceneName() != "LevelVertical") {
      Lift(input);
      // A short look at the menu, then press play the way its button does.
      if (++menuFrames_ == 30)
        if (ScoreManagerCtrl* manager = ScoreManagerCtrl::instance) {
          manager->ResetVariables();
          manager->StartRun();
        }
      return;
    }
    menuFrames_ = 0;
    GameObject* player = world.FindWithTag("Player");
    if (!player) {
      Lift(input);
      return;
    }
    Vector3 p = player->transform().position();
    const GameObject* best = nullptr;
    float bestScore = -1e9f;
    for (const auto& o : world.objects()) {
      if (o->isDestroyed() || !o->activeInHierarchy() || !o->GetComponent<JumpPlatformCtrl>()) continue;
      Vector3 q = o->transform().position();
      float dy = q.y - p.y;
      if (dy < -0.5f || dy > kReachAbove) continue;
      // Prefer high platforms that are not far to the side.
      float score = dy - 0.35f * std::fabs(q.x - p.x);
      if (score > bestScore) {
        bestScore = score;
        best = o.get();
      }
    }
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

  bool down_ = false;
  int menuFrames_ = 0;
};

}  // namespace

void InstallBot(World& world) {
  if (!world.GetSystem<Bot>()) world.AddSystem<Bot>();
}

}  // namespace updraft
