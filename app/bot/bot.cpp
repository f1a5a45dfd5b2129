#include "app/bot/bot.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>

#include "app/bot/bot_hands.h"
#include "app/bot/bot_planner.h"
#include "app/bot/bot_sight.h"
#include "content/game_tuning.h"
#include "engine/ads/ad_network.h"
#include "engine/ads/simulated_ad_network.h"
#include "engine/core/run_event_log.h"
#include "engine/core/system.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/math/portable_math.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/ui/text.h"
#include "game/flow/score_manager_ctrl.h"
#include "game/level/env_spwaner_ctrl.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

// Frames a page is looked at before its button is pressed (its tweens settle).
constexpr int kMenuLookFrames = 30;
constexpr int kGameOverLookFrames = 60;
// Frames to wait for the continue to become pressable (the ad loads).
constexpr int kContinueWaitFrames = 600;
// After this long without a point close calls start to cost less, down to nothing after as long again.
constexpr double kPatientSeconds = 8, kGrowBoldSeconds = 12;
// Lives made room for up front.
constexpr std::size_t kLivesReserved = 64;
// The lives' level kinds come from this much memory before any heap.
constexpr std::size_t kKindArenaBytes = 64 * 1024;

/// The bot: it reads the screen (BotSight), plans (BotPlanner) and touches
/// the screen (BotHands); here it goes through the menus and keeps the log
/// of its lives.
class Bot : public System {
 public:
  Bot() : kindArena_(kKindArenaBytes) {
    runs.reserve(kLivesReserved);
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

    if (hands_.Pressing(input)) return;

    if (AdOnScreen(world, input)) return;
    if (world.activeSceneName() != "LevelVertical") {
      hands_.Lift(input);
      if (sceneFrames_ > kMenuLookFrames) hands_.PressButton(world, input, playButton_.Get());
      return;
    }

    if (GameObject* ok = okButton_.Get(); ok && ok->activeInHierarchy()) {
      hands_.Lift(input);
      if (sceneFrames_ > kMenuLookFrames) hands_.PressButton(world, input, ok);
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
    hands_.Lift(input);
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
  long long plans = 0;
  BotPlan lastPlan_;

 private:
  void EnterScene(World& world) {
    sceneId_ = world.activeSceneId();
    sceneFrames_ = 0;
    gameOverFrames_ = 0;
    sight_.Reset();
    // The buttons of the new scene, looked up once by their names.
    playButton_ = world.Find("Play Button");
    okButton_ = world.Find("Ok Button");
    continueButton_ = world.Find("Continue Button");
    playAgainButton_ = world.Find("Play Again Button");
    if (lifeOpen_) CloseLife(nullptr);
  }

  // ---- Menus -----------------------------------------------------------------

  /// The simulated ad: its close button once the reward is earned.
  bool AdOnScreen(World& world, Input& input) {
    auto* network = dynamic_cast<SimulatedAdNetwork*>(&AdNetwork::Of(world));
    if (!network || !network->isShowing()) return false;
    hands_.Lift(input);
    GameObject* close = network->closeButton();
    Transform* parent = close ? close->transform().parent() : nullptr;
    Transform* countdown = parent ? parent->Find("Countdown") : nullptr;
    const Text* text = countdown ? countdown->gameObject().GetComponent<Text>() : nullptr;
    if (text && text->text == "Reward earned") hands_.PressButton(world, input, close);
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
      if (hands_.PressButton(world, input, resume)) {
        continuing_ = true;
        return;
      }
      if (gameOverFrames_ < kGameOverLookFrames + kContinueWaitFrames) return;
    }
    continuing_ = false;
    hands_.PressButton(world, input, again);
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
    if (planner_) planner_->Reset();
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
        death.hazard = sight_.HazardName(h.tag);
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
    if (!sight_.Observe(world, player, body, frame_, scene)) {
      if (planner_) planner_->Reset();
      hands_.Lift(input);
      return;
    }
    // The model of the game the world plays, once it is known.
    if (!planner_) planner_.emplace(BotModel::From(*GameTuning::Of(world), world.time().fixedDeltaTime()));
    sight_.NoteLaunch(scene);
    scene.boldness = static_cast<float>(std::clamp((frozenSeconds_ - kPatientSeconds) / kGrowBoldSeconds, 0.0, 1.0));
    const bool toLose = options.loseAtScore >= 0 && run.score >= options.loseAtScore;
    BotPlan plan = planner_->Plan(scene, toLose);
    planned = true;
    ++plans;
    doomed_ = plan.survivable ? 0 : doomed_ + 1;
    lastPlan_ = plan;
    hands_.Steer(world, input, plan.move);
  }

  BotSight sight_;
  std::optional<BotPlanner> planner_;
  BotHands hands_;
  long long frame_ = 0;
  int sceneId_ = -1;
  int sceneFrames_ = 0;
  int gameOverFrames_ = 0;
  bool annotating_ = false;
  bool lifeOpen_ = false;
  bool continuing_ = false;
  int doomed_ = 0;
  double frozenSeconds_ = 0;
  Ref<GameObject> playButton_, okButton_, continueButton_, playAgainButton_;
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

long long BotPlansMade(const World& world) {
  const FILE_LOCAL::Bot* bot = world.GetSystem<FILE_LOCAL::Bot>();
  return bot ? bot->plans : 0;
}

const BotPlan* BotLastPlan(const World& world) {
  const FILE_LOCAL::Bot* bot = world.GetSystem<FILE_LOCAL::Bot>();
  return bot && bot->planned ? &bot->lastPlan_ : nullptr;
}
}  // namespace updraft
