#pragma once
// The shipped game scene, headless, for scenario tests: the real scene
// builders, templates and content/*.json, stepped frame by frame at 60 Hz.
// Helpers find the character, hand out pooled level objects where a test
// wants them, press the screen and read what a player would see (the shake
// of the view, the game-over page).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <thread>
#include <string>
#include <string_view>

#include "content/game_content.h"
#include "content/game_tuning.h"
#include "engine/ads/simulated_ad_network.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/rig/camera_rig_system.h"
#include "engine/rig/virtual_camera.h"
#include "engine/ui/rect_transform.h"
#include "game/camera/camera_axis_lock_ctrl.h"
#include "game/flow/score_manager_ctrl.h"
#include "game/level/object_pooler_ctrl.h"
#include "game/player/player_alt_jump_ctrl.h"
#include "tests/support/seeded_world.h"
#include "tests/support/temp_dir.h"

namespace updraft::test_support {

class ShippedScene {
 public:
  /// Builds the game's scenes from the shipped content and loads `scene` on a
  /// 1080 x 1920 screen, then runs one frame so every object has started.
  explicit ShippedScene(std::uint32_t seed = 7, const std::string& scene = "LevelVertical")
      : ShippedScene(seed, scene, nullptr) {}
  /// The same on a simulated ad network with `ads` (short delays keep tests quick).
  ShippedScene(std::uint32_t seed, const std::string& scene, const SimulatedAdSettings& ads)
      : ShippedScene(seed, scene, &ads) {}
  /// The same on the data directory `dataDirectory` (a restart of the game on one install).
  ShippedScene(std::uint32_t seed, const std::string& scene, const std::string& dataDirectory)
      : ShippedScene(seed, scene, nullptr, &dataDirectory) {}
  ~ShippedScene() { CameraAxisLockCtrl::t = 0; }
  ShippedScene(const ShippedScene&) = delete;
  ShippedScene& operator=(const ShippedScene&) = delete;

  World& world() { return world_; }
  /// The tuned numbers of the shipped content, as the game published them.
  const GameTuning& tuning() const { return *GameTuning::Of(world_); }
  /// The spawned character (kept after it is deactivated), or nullptr.
  GameObject* player() const { return player_; }
  PlayerAltJumpCtrl* character() const { return player_ ? player_->GetComponent<PlayerAltJumpCtrl>() : nullptr; }
  Rigidbody2D* body() const { return player_ ? player_->GetComponent<Rigidbody2D>() : nullptr; }
  Collider2D* collider() const { return player_ ? player_->GetComponent<Collider2D>() : nullptr; }
  Vector3 playerPosition() const { return player_->transform().position(); }
  float time() const { return world_.time().time(); }

  /// Runs `frames` frames of 1/60 s.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world_.Frame(kFrameSeconds);
  }
  /// Runs frames until `done()` holds (checked after each frame) or
  /// `maxFrames` have run; the frames run, or -1 when `done` never held.
  template <class Done>
  int StepUntil(Done&& done, int maxFrames) {
    for (int i = 1; i <= maxFrames; ++i) {
      world_.Frame(kFrameSeconds);
      if (done()) return i;
    }
    return -1;
  }
  /// As StepUntil, letting a millisecond of real time pass before each frame
  /// for the threads that answer in real time (the ad network's).
  template <class Done>
  int StepUntilRealTime(Done&& done, int maxFrames) {
    for (int i = 1; i <= maxFrames; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      world_.Frame(kFrameSeconds);
      if (done()) return i;
    }
    return -1;
  }
  /// The character of the scene loaded last (after a play or a continue).
  GameObject* FindPlayerAgain() {
    player_ = world_.FindWithTag("Player");
    return player_;
  }
  /// Presses and releases a finger on the centre of `object`'s screen rect,
  /// over two frames (the click lands in the second).
  void Tap(GameObject& object, long long finger = 1) {
    auto* rect = object.GetComponent<RectTransform>();
    if (!rect) return;
    const Rect r = rect->GetScreenRect();
    Input::Of(world_).FingerDown(finger, {r.x + r.width / 2, r.y + r.height / 2});
    Step();
    Input::Of(world_).FingerUp(finger);
    Step();
  }

  /// Runs `seconds` of frames, calling `each()` after every one.
  template <class Each>
  void StepFor(float seconds, Each&& each) {
    const int frames = static_cast<int>(seconds / kFrameSeconds + 0.5f);
    for (int i = 0; i < frames; ++i) {
      world_.Frame(kFrameSeconds);
      each();
    }
  }

  /// Hands out the next object of the shipped queue pool `tag` at world `at`,
  /// under the spawned objects' parent, as a spawn point would. nullptr on a fault.
  GameObject* Spawn(std::string_view tag, Vector3 at) {
    ObjectPoolerCtrl* pool = ObjectPoolerCtrl::Instance;
    if (!pool) return nullptr;
    return pool->SpawnFromPool(tag, at, IdentityRotation(), false, world_.FindWithTag("SpawnerParent"), false);
  }
  /// Puts the character at `at` with its body there too, falling at `fallSpeed` units/s.
  void PlacePlayer(Vector3 at, float fallSpeed = 0) {
    if (Rigidbody2D* rb = body()) {
      rb->SetPosition({at.x, at.y});
      rb->SetVelocity({0, -fallSpeed});
    }
    player_->transform().SetPosition(at);
  }

  /// A finger down at a fraction of the screen's width (0 left edge, 1 right), half way up.
  void Press(float screenFractionX, long long finger = 1) {
    Input::Of(world_).FingerDown(finger, {screenFractionX * static_cast<float>(world_.screen().width),
                                           0.5f * static_cast<float>(world_.screen().height)});
  }
  void Release(long long finger = 1) { Input::Of(world_).FingerUp(finger); }

  /// Camera impulses still shaking the view.
  int activeShakes() { return CameraRigSystem::Of(world_).impulses().activeCount(); }
  /// How far the picture is off the place the follow gives the camera this
  /// frame (the shake, plus the pixel snap's part of a texel), world units.
  Vector3 viewOffset() const {
    VirtualCamera* vcam = CameraRigSystem::Of(const_cast<World&>(world_)).ActiveVirtualCamera();
    if (!vcam) return {0, 0, 0};
    return cameraPosition() - vcam->state().rawPosition;
  }
  /// The largest viewOffset() over the next `frames` frames, world units.
  float PeakViewOffset(int frames) {
    float peak = 0;
    for (int i = 0; i < frames; ++i) {
      Step();
      const Vector3 d = viewOffset();
      peak = std::max(peak, std::sqrt(d.x * d.x + d.y * d.y));
    }
    return peak;
  }
  /// Switches off every platform and hazard placed so far (the start column
  /// and everything spawned), so the character meets nothing on its way down.
  void ClearLevel() {
    if (GameObject* column = world_.Find("StartColumn")) column->SetActive(false);
    if (GameObject* spawned = world_.FindWithTag("SpawnerParent"))
      for (Transform* child : spawned->transform().children()) child->gameObject().SetActive(false);
  }
  /// The main camera's world position (what the player sees, shake included).
  Vector3 cameraPosition() const {
    Camera* camera = Camera::main(const_cast<World&>(world_));
    return camera ? camera->transform().position() : Vector3{0, 0, 0};
  }
  /// The game-over page has been raised.
  bool gameOverShown() const {
    ScoreManagerCtrl* manager = ScoreManagerCtrl::instance;
    GameObject* canvas = manager ? manager->CanvasGameOverObj.Get() : nullptr;
    Animator* animator = canvas ? canvas->GetComponent<Animator>() : nullptr;
    return animator && animator->GetBool("ShowGameOver");
  }

 private:
  ShippedScene(std::uint32_t seed, const std::string& scene, const SimulatedAdSettings* ads,
               const std::string* dataDirectory = nullptr)
      : world_(SeededSettings(seed, dataDirectory ? *dataDirectory : dir_.path())) {
    // The axis lock's easing clock is shared by every scene of the process.
    CameraAxisLockCtrl::t = 0;
    world_.screen() = {1080, 1920};
    if (ads) SimulatedAdNetwork::Install(world_, *ads);
    RegisterGameScenes(world_);
    world_.LoadSceneNow(scene);
    world_.RunFrames(1);
    player_ = world_.FindWithTag("Player");
  }

  TempDir dir_;
  World world_;
  GameObject* player_ = nullptr;
};

}  // namespace updraft::test_support
