#pragma once
// The World: the active scene, the objects that survive scene loads, the
// clocks and services, and the engine systems. There is one world per running
// game; tests make their own. Main thread only, except mainThread().Post.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/device.h"
#include "engine/core/game_object.h"
#include "engine/core/slot_list.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/system.h"
#include "engine/core/template.h"
#include "engine/core/time.h"

namespace updraft {

/// The drawable area in pixels. The platform keeps it current; headless runs
/// use a 720 x 1280 portrait screen unless told otherwise.
struct Screen {
  int width = 720;
  int height = 1280;
};

/// Pixels along each edge of the screen that a notch, rounded corners or
/// system bars cover (a phone browser's safe-area insets); 0 on a desktop.
struct SafeInsets {
  int left = 0, top = 0, right = 0, bottom = 0;
};

struct WorldSettings {
  /// Seeds both generators (random() and effectsRandom()) when set;
  /// otherwise they are seeded from entropy.
  bool seeded = false;
  std::uint32_t seed = 0;
  /// Saves and preferences go here; empty: the per-user default.
  std::string dataDirectory;
};

namespace detail {
/// Hands out the next system index, once for each system type.
inline std::size_t NextSystemIndex() {
  static std::size_t next = 0;
  return next++;
}
/// A small number of S's own, the same in every world: GetSystem is an
/// index, not a search or a type comparison.
template <class S>
std::size_t SystemIndex() {
  static const std::size_t index = NextSystemIndex();
  return index;
}
}  // namespace detail

class World {
 public:
  static constexpr int kPersistentScene = -1;

  explicit World(WorldSettings settings = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ---- Objects -----------------------------------------------------------

  /// Makes an empty active object under `parent` (nullptr: at the root) in
  /// the scene being built, or else in the active scene.
  GameObject& CreateGameObject(std::string name, GameObject* parent = nullptr);
  /// Builds a fresh copy of `recipe` at its stored placement, under `parent`
  /// (keeping the stored placement as local). Every component of the copy is
  /// awake when this returns (if the copy is active).
  GameObject& Instantiate(const Template& recipe, GameObject* parent = nullptr);
  /// As above, placed at world `position` and `rotation`.
  GameObject& Instantiate(const Template& recipe, const Vector3& position, const Quaternion& rotation,
                          GameObject* parent = nullptr);
  /// Destroys `object` and everything below it at the end of this frame, or
  /// after `delaySeconds` of game time. Handles to it resolve to nothing from then on.
  void Destroy(GameObject& object, float delaySeconds = 0);
  /// Destroys one component at the end of this frame.
  void Destroy(Component& component);
  /// Moves the root of `object`'s tree out of its scene, so it survives scene loads.
  void DontDestroyOnLoad(GameObject& object);

  /// The first active object with `tag` (exact, case-sensitive), or nullptr.
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  /// The first active object named `name` (exact, case-sensitive), or nullptr.
  GameObject* Find(std::string_view name) const;
  /// The first active and enabled component of type T, or nullptr.
  template <class T>
  T* FindObjectOfType() const {
    for (const auto& o : objects_)
      if (!o->destroyed_ && o->activeInHierarchy())
        if (T* c = o->GetComponent<T>(); c && c->isActiveAndEnabled()) return c;
    return nullptr;
  }
  /// Every live object, in creation order (for systems and tools).
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  // ---- Scenes --------------------------------------------------------------

  void RegisterScene(std::string name, SceneBuilder builder);
  bool HasScene(const std::string& name) const { return scenes_.count(name) != 0; }
  /// Replaces the active scene with `name` at the end of this frame.
  void LoadScene(const std::string& name);
  /// Starts loading `name`; it replaces the active scene at the end of the
  /// next frame, when the operation reports done. Unknown names log an error
  /// and return an operation that is done and failed.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  /// Builds `name` now, replacing the active scene (start-up and tests).
  void LoadSceneNow(const std::string& name);
  const std::string& activeSceneName() const { return activeSceneName_; }
  int activeSceneId() const { return activeSceneId_; }

  // ---- The frame -------------------------------------------------------------

  /// Runs one whole frame of `realDeltaSeconds` (clamped to the time's maximum).
  void Frame(float realDeltaSeconds);
  /// Runs `count` frames of `frameSeconds` each (headless runs, tests).
  void RunFrames(int count, float frameSeconds = 1.0f / 60.0f);

  /// Calls fn(behaviour) for each started, active behaviour on `hook`'s list, in order.
  template <class Fn>
  void ForEachHooked(Hook hook, Fn&& fn) {
    auto& list = hooks_[static_cast<int>(hook)];
    for (std::size_t i = 0; i < list.size(); ++i)
      if (Behaviour* b = list[i]; b && b->started_) fn(*b);
    CompactHook(hook);
  }

  // ---- Clocks and services ----------------------------------------------------

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  /// Gameplay's generator: the level layout, spawns, patrols. Looks and sounds
  /// draw from effectsRandom() instead, so a change to an effect never moves
  /// the layout: a seed lays out the same level whatever the effects do.
  Random& random() { return random_; }
  Random& effectsRandom() { return effectsRandom_; }
  /// Restarts both generators from `seed`, exactly as a world seeded with it starts.
  void Reseed(std::uint32_t seed);
  Prefs& prefs() { return *prefs_; }
  Device& device() { return device_; }
  MainThreadQueue& mainThread() { return mainThread_; }
  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  /// The screen's safe-area insets; the platform keeps them current.
  SafeInsets& safeInsets() { return safeInsets_; }
  const SafeInsets& safeInsets() const { return safeInsets_; }

  // ---- Systems -----------------------------------------------------------------

  /// Adds a system the world owns; it joins every phase in `order()`.
  template <class S, class... Args>
  S& AddSystem(Args&&... args) {
    auto owned = std::make_unique<S>(std::forward<Args>(args)...);
    S& ref = *owned;
    const std::size_t slot = detail::SystemIndex<S>();
    if (systemsByIndex_.size() <= slot) systemsByIndex_.resize(slot + 1, nullptr);
    systemsByIndex_[slot] = owned.get();
    InsertSystem(std::move(owned));
    return ref;
  }
  /// The system of exactly type S, made (from `args`) on first use.
  template <class S, class... Args>
  S& GetOrAddSystem(Args&&... args) {
    if (S* s = GetSystem<S>()) return *s;
    return AddSystem<S>(std::forward<Args>(args)...);
  }
  /// The system of exactly type S, or nullptr.
  template <class S>
  S* GetSystem() const {
    const std::size_t slot = detail::SystemIndex<S>();
    return slot < systemsByIndex_.size() ? static_cast<S*>(systemsByIndex_[slot]) : nullptr;
  }

  // ---- Building ------------------------------------------------------------------

  /// While one lives, added components wait to Awake until the last one ends,
  /// so a tree is complete before any part of it wakes.
  class BuildScope {
   public:
    explicit BuildScope(World& world);
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    World& world_;
  };

 private:
  friend class GameObject;
  friend class Component;
  friend class Behaviour;
  friend class Transform;
  friend void detail::SuspendRoutine(Routine::Handle, RoutineWait::Kind, double, std::function<bool()>);

  struct RoutineEntry {
    Routine::Handle handle;
    Behaviour* owner;
    RoutineId id;
  };
  struct DelayedDestroy {
    Ref<GameObject> object;
    double due;
  };

  void InsertSystem(std::unique_ptr<System> system);
  template <class Fn>
  void ForEachSystem(Fn&& fn);
  template <class Fn>
  void ForSubtree(GameObject& root, Fn&& fn);
  void ComponentAdded(Component& component);
  void FlushAwake();
  void Wake(Component& component);
  void RefreshActive(Component& component);
  void Enabled(Component& component);
  void Disabled(Component& component);
  void HierarchyChanged(GameObject& root);
  void SetSceneRecursive(GameObject& object, int sceneId);
  void Unhook(Behaviour& behaviour, Hook hook);
  void CompactHook(Hook hook);
  void RunHook(Hook hook);
  void StartPending();
  void RunRoutines();
  RoutineId StartRoutine(Behaviour& owner, Routine routine);
  void StopRoutines(Behaviour& owner);
  void StopRoutine(Behaviour& owner, RoutineId id);
  void DestroyRoutine(std::size_t index);
  void EndOfFrame();
  void DestroyNow(GameObject& object);
  void ReplaceScene(const std::string& name);

  Time time_;
  Random random_;
  Random effectsRandom_;
  Device device_;
  std::unique_ptr<Prefs> prefs_;
  MainThreadQueue mainThread_;
  Screen screen_;
  SafeInsets safeInsets_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  struct HookSlot {
    int hook;
    int& operator()(Behaviour& b) const;
  };
  struct StartSlot {
    int& operator()(Behaviour& b) const;
  };
  // Walked while behaviours leave: those leave a gap, closed after the walk.
  std::vector<SlotList<Behaviour, HookSlot>> hooks_;
  SlotList<Behaviour, StartSlot> pendingStart_;
  std::vector<Component*> pendingAwake_;
  int buildDepth_ = 0;
  std::uint64_t nextSerial_ = 0;

  std::vector<RoutineEntry> routines_;
  std::uint64_t nextRoutineId_ = 1;
  Routine::promise_type* runningRoutine_ = nullptr;

  std::vector<GameObject*> pendingDestroy_;
  std::vector<Component*> pendingComponentDestroy_;
  std::vector<DelayedDestroy> delayedDestroy_;

  std::map<std::string, SceneBuilder> scenes_;
  std::string activeSceneName_;
  int activeSceneId_ = 0;
  int buildingSceneId_ = -2;
  std::string pendingScene_;
  std::vector<std::shared_ptr<AsyncOperation>> asyncLoads_;
  /// Operations made so far; one no caller holds any more is handed out again,
  /// so a load started in play allocates nothing.
  std::vector<std::shared_ptr<AsyncOperation>> spareAsyncOps_;
  std::shared_ptr<AsyncOperation> TakeAsyncOperation();
  std::vector<int> asyncReadyFrame_;

  std::vector<std::unique_ptr<System>> systems_;
  std::vector<System*> systemsByIndex_;  // by detail::SystemIndex<S>(), nullptr where none
  std::vector<std::unique_ptr<System>> addedDuringPhase_;
  std::deque<std::vector<GameObject*>> subtreeScratch_;  // a deque: nested walks keep their list in place
  std::size_t subtreeDepth_ = 0;
  int systemPhaseDepth_ = 0;
};

}  // namespace updraft
