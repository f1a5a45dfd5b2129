#include "tools/allocations/whole_session.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>

#include "app/frame_observers.h"
#include "app/replay.h"
#include "app/trace_writer.h"
#include "content/game_content.h"
#include "engine/ads/simulated_ad_network.h"
#include "engine/anim/animator.h"
#include "engine/core/run_event_log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/camera/camera_axis_lock_ctrl.h"
#include "game/flow/score_manager_ctrl.h"
#include "game/level/object_pooler_ctrl.h"
#include "game/player/player_alt_jump_ctrl.h"
#include "tools/allocations/counting_heap.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

constexpr float kFrameSeconds = 1.0f / 60.0f;

class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "updraft-session-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

class Session {
 public:
  Session(const WholeSessionSettings& settings, const std::string& dir)
      : settings_(settings), world_(WorldSettings{.seeded = true, .seed = settings.seed, .dataDirectory = dir}) {
    CameraAxisLockCtrl::t = 0;  // the axis lock's easing clock is shared by every world of the process
    world_.screen() = {1080, 1920};
    // As a headless run has it: the ad's delays count the world's time.
    SimulatedAdNetwork::Install(world_, {.worldClock = true});
    RegisterGameScenes(world_);
    if (settings_.observers) {
      RunEventLog& log = RunEventLog::Install(world_);
      std::string error;
      trace_.Open(dir + "/trace.jsonl", &error);
      story_ = std::fopen((dir + "/story.txt").c_str(), "w");
      Replay header;
      header.seed = settings.seed;
      header.scene = "Menu";
      recorder_ = &ReplayRecorder::Install(world_, std::move(header));
      observers_.emplace(world_, log,
                         FrameObserverSettings{.trace = &trace_,
                                               .numbers = TraceNumbers::kDecimal,
                                               .traceObjects = true,
                                               .recorder = recorder_,
                                               .story = story_});
    }
    world_.LoadSceneNow("Menu");
  }
  ~Session() {
    trace_.Close();
    if (story_) std::fclose(story_);
    CameraAxisLockCtrl::t = 0;
  }

  WholeSessionReport& report() { return report_; }

  void Play() {
    if (!Menu() || !Climb(true) || !Die("death") || !Continue() || !ClimbHigher() || !Die("new best") ||
        !Restart() || !Die("death after play again") || !Home() || !Climb(false) || !Die("last death"))
      return;
    report_.played = true;
    if (observers_) {
      report_.runsPlayed = static_cast<int>(observers_->tracker().runs().size());
      for (const RunRecord& run : observers_->tracker().runs()) report_.continued |= run.continued;
    }
  }

 private:
  // ---- frames ----

  void Frame() {
    const int scene = world_.activeSceneId();
    CountingHeap::KeepStacks(true);
    const long before = CountingHeap::allocations();
    // A finger reaches the game as the platform hands it over, in the frame.
    for (int i = 0; i < touches_; ++i) {
      const PendingTouch& t = touch_[i];
      if (t.down) Input::Of(world_).FingerDown(t.finger, t.at);
      else Input::Of(world_).FingerUp(t.finger);
    }
    touches_ = 0;
    world_.Frame(kFrameSeconds);
    if (observers_) observers_->AfterFrame();
    const long made = CountingHeap::allocations() - before;
    CountingHeap::KeepStacks(false);
    const bool loaded = world_.activeSceneId() != scene;
    const bool load = loaded || sceneStarts_;
    sceneStarts_ = loaded;
    if (load) {
      ++report_.loadFrames;
      report_.loadAllocations += made;
      return;
    }
    ++report_.playFrames;
    report_.playAllocations += made;
    WholeSessionReport::Step& step = report_.steps.back();
    ++step.playFrames;
    step.allocations += made;
    if (made > 0) NoteSites(made);
  }

  void NoteSites(long made) {
    const int frame = world_.time().frameCount();
    char site[512];
    const int kept = CountingHeap::stacksKept();
    for (int i = 0; i < kept; ++i) AddSite(CountingHeap::Site(i, site, sizeof site), 1, frame);
    if (made > kept) AddSite("(more than the stacks kept)", made - kept, frame);
    for (int i = 0; i < kept && static_cast<int>(report_.stacks.size()) < settings_.stacksKept; ++i) {
      char* text = nullptr;
      std::size_t size = 0;
      std::FILE* out = open_memstream(&text, &size);
      if (!out) break;
      std::fprintf(out, "%s, frame %d:\n", report_.steps.back().name.c_str(), frame);
      CountingHeap::PrintStack(i, out);
      std::fclose(out);
      report_.stacks.emplace_back(text, size);
      std::free(text);
    }
  }

  void AddSite(const std::string& site, long count, int frame) {
    const std::string& step = report_.steps.back().name;
    for (WholeSessionReport::Site& s : report_.sites)
      if (s.step == step && s.site == site) {
        s.count += count;
        return;
      }
    report_.sites.push_back({step, site, count, frame});
  }

  void Steps(int frames) {
    for (int i = 0; i < frames; ++i) Frame();
  }

  template <class Done>
  bool Until(const char* what, Done&& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      Frame();
      if (done()) return true;
    }
    report_.error = std::string(report_.steps.back().name) + ": never " + what;
    if (GameObject* p = Player()) {
      char where[160];
      Rigidbody2D* rb = p->GetComponent<Rigidbody2D>();
      Camera* camera = Camera::main(world_);
      std::snprintf(where, sizeof where, " (the character at %.2f, %.2f moving %.2f, %.2f; the view at %.2f)",
                    p->transform().position().x, p->transform().position().y, rb ? rb->velocity().x : 0.0f,
                    rb ? rb->velocity().y : 0.0f, camera ? camera->transform().position().y : 0.0f);
      report_.error += where;
    }
    return false;
  }

  void Begin(const char* step) { report_.steps.push_back({step, 0, 0}); }

  // ---- what a player does ----

  /// A finger pressed on `name`'s button and lifted the next frame.
  bool Tap(const char* name) {
    GameObject* object = world_.Find(name);
    RectTransform* rect = object ? object->GetComponent<RectTransform>() : nullptr;
    if (!rect) {
      report_.error = report_.steps.back().name + ": no " + name + " on screen";
      return false;
    }
    const Rect r = rect->GetScreenRect();
    Touch(true, 1, {r.x + r.width / 2, r.y + r.height / 2});
    Frame();
    Touch(false, 1);
    Frame();
    return true;
  }

  void Touch(bool down, long long finger, Vector2 at = {0, 0}) {
    if (touches_ < kTouches) touch_[touches_++] = {down, finger, at};
  }

  /// A finger held on one half of the screen for `frames`.
  void Steer(float screenFractionX, int frames) {
    Touch(true, 2, {screenFractionX * static_cast<float>(world_.screen().width),
                    0.5f * static_cast<float>(world_.screen().height)});
    Steps(frames);
    Touch(false, 2);
    Frame();
  }

  GameObject* Player() { return world_.FindWithTag("Player"); }

  bool InGame() {
    return world_.activeSceneName() == "LevelVertical" && world_.Find("Loading Screen") == nullptr && Player();
  }

  bool GameOverShown() {
    ScoreManagerCtrl* manager = ScoreManagerCtrl::instance;
    GameObject* canvas = manager ? manager->CanvasGameOverObj.Get() : nullptr;
    Animator* animator = canvas ? canvas->GetComponent<Animator>() : nullptr;
    return animator && animator->GetBool("ShowGameOver");
  }

  GameObject* Spawn(std::string_view tag, Vector3 at) {
    ObjectPoolerCtrl* pool = ObjectPoolerCtrl::Instance;
    if (!pool) return nullptr;
    return pool->SpawnFromPool(tag, at, IdentityRotation(), false, world_.FindWithTag("SpawnerParent"), false);
  }

  /// Everything placed so far switched off, so the character meets nothing.
  void ClearLevel() {
    if (GameObject* column = world_.Find("StartColumn")) column->SetActive(false);
    if (GameObject* spawned = world_.FindWithTag("SpawnerParent"))
      for (Transform* child : spawned->transform().children()) child->gameObject().SetActive(false);
  }

  void PlacePlayer(Vector3 at) {
    GameObject* player = Player();
    if (!player) return;
    if (Rigidbody2D* rb = player->GetComponent<Rigidbody2D>()) {
      rb->SetPosition({at.x, at.y});
      rb->SetVelocity({0, 0});
    }
    player->transform().SetPosition(at);
  }

  bool Flying() {
    GameObject* player = Player();
    auto* character = player ? player->GetComponent<PlayerAltJumpCtrl>() : nullptr;
    return character && character->playerFlyObject.isFlyActivated;
  }

  /// A power-up taken where the character is, its flight flown to the end,
  /// then a landing on a platform put under the character mid-view.
  bool PickUp(const char* powerUp) {
    Begin(powerUp);
    ClearLevel();
    GameObject* player = Player();
    if (!player) return false;
    PlacePlayer(player->transform().position() + Vector3{0, 5, 0});
    if (!Spawn(powerUp, Player()->transform().position())) {
      report_.error = std::string(powerUp) + ": the pool handed out none";
      return false;
    }
    Steps(3);
    if (!Until("ended its flight", [&] { return !Flying(); }, 60 * 30)) return false;
    Begin("landing");
    // What the climb spawned during the flight would otherwise be in the way.
    ClearLevel();
    Camera* camera = Camera::main(world_);
    const float y = camera ? camera->transform().position().y : Player()->transform().position().y;
    PlacePlayer({0, y, 0});
    Spawn("NormalPlatform", {0, y - 2, 0});
    return Until(
        "landed", [&] {
          GameObject* p = Player();
          Rigidbody2D* rb = p ? p->GetComponent<Rigidbody2D>() : nullptr;
          return rb && rb->velocity().y > 0;
        },
        120);
  }

  bool Menu() {
    Begin("menu");
    Steps(90);
    Begin("play button");
    if (!Tap("Play Button")) return false;
    return Until("reached the climb", [&] { return InGame(); }, 600);
  }

  bool Climb(bool firstTime) {
    if (firstTime) {
      Begin("how-to-play card");
      if (world_.Find("Ok Button") && !Tap("Ok Button")) return false;
    }
    Begin("first touches");
    Steer(0.8f, 30);
    Steer(0.2f, 30);
    Begin("climbing");
    Steps(120);
    for (const char* powerUp : {"Wings", "Immunity", "Boost"})
      if (!PickUp(powerUp)) return false;
    return true;
  }

  bool Die(const char* step) {
    Begin(step);
    GameObject* player = Player();
    if (!player || !Spawn("Spike", player->transform().position())) {
      report_.error = std::string(step) + ": no spike for the character";
      return false;
    }
    if (!Until("showed the game-over page", [&] { return GameOverShown(); }, 60 * 10)) return false;
    Begin("game-over page");
    Steps(90);
    if (ScoreManagerCtrl::instance) report_.bestSaved = ScoreManagerCtrl::instance->highScore;
    return true;
  }

  bool Continue() {
    Begin("ad loading");
    auto ready = [&] {
      GameObject* button = world_.Find("Continue Button");
      Button* b = button ? button->GetComponent<Button>() : nullptr;
      return b && b->interactable;
    };
    if (!Until("offered the continue", ready, 60 * 10)) return false;
    Begin("rewarded ad");
    auto& network = static_cast<SimulatedAdNetwork&>(AdNetwork::Of(world_));
    if (!Tap("Continue Button")) return false;
    if (!Until("showed the video", [&] { return network.isShowing(); }, 60)) return false;
    if (!Until("reloaded the run into its countdown",
               [&] { return world_.Find("Count") != nullptr && world_.time().timeScale() == 0; }, 60 * 20))
      return false;
    Begin("countdown");
    return Until("resumed the run", [&] { return world_.time().timeScale() > 0 && Player(); }, 60 * 10);
  }

  bool ClimbHigher() {
    Begin("climbing on");
    Steps(60);
    // Untouchable: the kind the continue kept may have hazards on the way up.
    return PickUp("Immunity");
  }

  bool Restart() {
    Begin("play again");
    if (!Tap("Play Again Button")) return false;
    if (!Until("reached the climb again", [&] { return InGame(); }, 600)) return false;
    Begin("climbing again");
    Steer(0.7f, 60);
    return true;
  }

  bool Home() {
    Begin("home");
    if (!Tap("Home Button")) return false;
    if (!Until("reached the menu", [&] { return world_.activeSceneName() == "Menu"; }, 120)) return false;
    Begin("menu again");
    Steps(90);
    Begin("play from the menu");
    if (!Tap("Play Button")) return false;
    return Until("reached the climb from the menu", [&] { return InGame(); }, 600);
  }

  WholeSessionSettings settings_;
  World world_;
  TraceWriter trace_;
  std::FILE* story_ = nullptr;
  ReplayRecorder* recorder_ = nullptr;
  std::optional<FrameObservers> observers_;
  bool sceneStarts_ = true;  // the menu was just loaded
  struct PendingTouch {
    bool down;
    long long finger;
    Vector2 at;
  };
  static constexpr int kTouches = 4;
  PendingTouch touch_[kTouches] = {};
  int touches_ = 0;
  WholeSessionReport report_;
};

}  // namespace FILE_LOCAL
}  // namespace

WholeSessionReport PlayWholeSession(const WholeSessionSettings& settings) {
  FILE_LOCAL::ScratchDirectory dir;
  if (dir.path().empty()) {
    WholeSessionReport report;
    report.error = "cannot make a scratch data directory";
    return report;
  }
  auto session = std::make_unique<FILE_LOCAL::Session>(settings, dir.path());
  session->Play();
  return session->report();
}

std::string WholeSessionReport::Describe() const {
  std::string out;
  char line[640];
  std::snprintf(line, sizeof line, "%ld play frames: %ld allocations; %ld load frames: %ld allocations%s%s\n",
                playFrames, playAllocations, loadFrames, loadAllocations, played ? "" : "; stopped: ",
                played ? "" : error.c_str());
  out += line;
  for (const Step& s : steps) {
    if (s.allocations == 0) continue;
    std::snprintf(line, sizeof line, "  %-28s %6ld in %5ld play frames\n", s.name.c_str(), s.allocations, s.playFrames);
    out += line;
  }
  if (!sites.empty()) out += "where:\n";
  for (const Site& s : sites) {
    std::snprintf(line, sizeof line, "  %6ld  %-24s (from frame %d)  %s\n", s.count, s.step.c_str(), s.firstFrame,
                  s.site.c_str());
    out += line;
  }
  for (const std::string& stack : stacks) out += stack;
  return out;
}

}  // namespace updraft
