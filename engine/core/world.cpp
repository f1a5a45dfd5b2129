#include "engine/core/world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/run_event_log.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

constexpr int kHookCount = static_cast<int>(Hook::Count);
constexpr std::uint8_t Bit(Hook h) { return static_cast<std::uint8_t>(1u << static_cast<int>(h)); }

// Lists a parent before its children, depth first.
void CollectSubtree(GameObject& object, std::vector<GameObject*>& out) {
  out.push_back(&object);
  for (Transform* child : object.transform().children()) CollectSubtree(child->gameObject(), out);
}

}  // namespace FILE_LOCAL
}  // namespace

// ---- Construction -------------------------------------------------------------

int& World::HookSlot::operator()(Behaviour& b) const { return b.hookSlot_[hook]; }
int& World::StartSlot::operator()(Behaviour& b) const { return b.startSlot_; }

World::World(WorldSettings settings)
    : device_(settings.dataDirectory),
      prefs_(std::make_unique<Prefs>(device_.dataDirectory() + "/prefs.txt")) {
  for (int h = 0; h < FILE_LOCAL::kHookCount; ++h) hooks_.emplace_back(HookSlot{h});
  if (settings.seeded) Reseed(settings.seed);
  // Routines and loads started in play find room.
  routines_.reserve(256);
  asyncLoads_.reserve(4);
  asyncReadyFrame_.reserve(4);
  spareAsyncOps_.reserve(4);
  for (int i = 0; i < 2; ++i) spareAsyncOps_.push_back(std::make_shared<AsyncOperation>());
}

void World::Reseed(std::uint32_t seed) {
  random_.InitState(seed);
  // Another sequence from the same seed, so a seeded run stays a function of its seed alone.
  effectsRandom_.InitState(seed ^ 0x9E3779B9u);
}

World::~World() {
  // Objects go first: their components may still talk to systems as they leave.
  std::vector<Ref<GameObject>> roots;
  // Held as Refs because a callback run while one root is destroyed may take another root with it.
  for (const auto& o : objects_)
    if (!o->transform().parent()) roots.emplace_back(o.get());
  for (auto& r : roots)
    if (GameObject* o = r.Get()) DestroyNow(*o);
  for (auto& entry : routines_)
    if (entry.handle) entry.handle.destroy();
  routines_.clear();
  systems_.clear();
}

World::BuildScope::BuildScope(World& world) : world_(world) { ++world_.buildDepth_; }

World::BuildScope::~BuildScope() {
  // Only the outermost scope flushes, so a template instantiated inside a scene build wakes
  // together with the rest of that scene.
  if (--world_.buildDepth_ == 0) world_.FlushAwake();
}

template <class Fn>
void World::ForSubtree(GameObject& root, Fn&& fn) {
  // The tree is listed first, so callbacks that re-parent objects do not
  // disturb the walk; the lists are reused (one per nesting level), so
  // activating and deactivating objects allocates nothing once warm.
  if (subtreeDepth_ == subtreeScratch_.size()) subtreeScratch_.emplace_back();
  std::vector<GameObject*>& list = subtreeScratch_[subtreeDepth_++];
  list.clear();
  FILE_LOCAL::CollectSubtree(root, list);
  for (std::size_t i = 0; i < list.size(); ++i) fn(*list[i]);
  --subtreeDepth_;
}

void World::InsertSystem(std::unique_ptr<System> system) {
  // A system made while the systems run a phase (say, on first use from
  // another system) joins once the phase is over.
  if (systemPhaseDepth_ > 0) {
    // Inserting now would shift or reallocate systems_ under the loop in ForEachSystem.
    addedDuringPhase_.push_back(std::move(system));
    return;
  }
  // upper_bound places a system after those of equal order, so ties run in the order they were
  // inserted.
  auto at = std::upper_bound(systems_.begin(), systems_.end(), system->order(),
                             [](int order, const std::unique_ptr<System>& s) { return order < s->order(); });
  systems_.insert(at, std::move(system));
}

// ---- Objects -------------------------------------------------------------------

GameObject& World::CreateGameObject(std::string name, GameObject* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& object = *owned;
  object.sceneId_ = activeSceneId_;
  object.serial_ = ++nextSerial_;
  object.worldIndex_ = objects_.size();
  objects_.push_back(std::move(owned));
  if (parent) {
    object.transform_.parent_ = &parent->transform_;
    parent->transform_.children_.push_back(&object.transform_);
    if (parent->transform_.treeWatched()) Transform::NoteTreeChange();
    object.sceneId_ = parent->sceneId_;
    object.activeInHierarchy_ = parent->activeInHierarchy_;
  }
  return object;
}

GameObject& World::Instantiate(const Template& recipe, GameObject* parent) {
  // Keeps Awake from running until the tree is built and placed; unless an outer build is open, it
  // runs as this scope closes, before the caller gets the reference.
  BuildScope scope(*this);
  GameObject& root = CreateGameObject(recipe.name(), nullptr);
  recipe.Build(root);
  // Passing false keeps the placement stored by the recipe as local to the parent.
  if (parent) root.transform().SetParent(&parent->transform(), false);
  return root;
}

GameObject& World::Instantiate(const Template& recipe, const Vector3& position, const Quaternion& rotation,
                               GameObject* parent) {
  BuildScope scope(*this);
  GameObject& root = CreateGameObject(recipe.name(), nullptr);
  recipe.Build(root);
  if (parent) root.transform().SetParent(&parent->transform(), false);
  // Set after parenting, so position and rotation are in world space even under a parent.
  root.transform().SetPosition(position);
  root.transform().SetRotation(rotation);
  return root;
}

// A positive delay counts game time and marks nothing yet; the object can still be found, and an
// earlier Destroy simply leaves the Ref empty. Without a delay the whole subtree is flagged at
// once, which hides it from the Find methods, while disabling and freeing wait for EndOfFrame.
void World::Destroy(GameObject& object, float delaySeconds) {
  if (object.destroyed_) return;
  if (delaySeconds > 0) {
    delayedDestroy_.push_back({Ref<GameObject>(object), time_.time_ + delaySeconds});
    return;
  }
  ForSubtree(object, [](GameObject& o) { o.destroyed_ = true; });
  pendingDestroy_.push_back(&object);
}

void World::Destroy(Component& component) {
  if (component.destroyed_) return;
  component.destroyed_ = true;
  if (component.transform().treeWatched()) Transform::NoteTreeChange();
  pendingComponentDestroy_.push_back(&component);
}

void World::DontDestroyOnLoad(GameObject& object) {
  // Applied from the root down, because ReplaceScene looks only at the scene id of root objects.
  SetSceneRecursive(object.transform().root().gameObject(), kPersistentScene);
}

void World::SetSceneRecursive(GameObject& object, int sceneId) {
  ForSubtree(object, [sceneId](GameObject& o) { o.sceneId_ = sceneId; });
}

GameObject* World::FindWithTag(std::string_view tag) const {
  // Objects swap places when others are destroyed, so with several matches the first one found
  // need not be the oldest.
  for (const auto& o : objects_)
    if (!o->destroyed_ && o->tag_ == tag && o->activeInHierarchy()) return o.get();
  return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  for (const auto& o : objects_)
    if (!o->destroyed_ && o->tag_ == tag && o->activeInHierarchy()) found.push_back(o.get());
  return found;
}

GameObject* World::Find(std::string_view name) const {
  for (const auto& o : objects_)
    if (!o->destroyed_ && o->name_ == name && o->activeInHierarchy()) return o.get();
  return nullptr;
}

// ---- Lifecycle -------------------------------------------------------------------

template <class Fn>
void World::ForEachSystem(Fn&& fn) {
  ++systemPhaseDepth_;
  for (auto& s : systems_) fn(*s);
  --systemPhaseDepth_;
  if (systemPhaseDepth_ == 0 && !addedDuringPhase_.empty()) {
    // Moved out first, since InsertSystem appends to addedDuringPhase_ whenever a phase is
    // running. The new systems miss the phase that has just ended.
    std::vector<std::unique_ptr<System>> added;
    added.swap(addedDuringPhase_);
    for (auto& s : added) InsertSystem(std::move(s));
  }
}

void World::ComponentAdded(Component& component) {
  component.ReserveRoom();
  if (buildDepth_ > 0) {
    pendingAwake_.push_back(&component);
    return;
  }
  RefreshActive(component);
}

void World::FlushAwake() {
  // Awake for the whole batch first, then enable: every part of a tree has
  // been set up before any part of it is enabled or started.
  while (!pendingAwake_.empty()) {
    std::vector<Component*> batch;
    batch.swap(pendingAwake_);
    // Raised so that a BuildScope closing inside an Awake does not flush recursively; components
    // added there go to pendingAwake_ and form the next batch.
    ++buildDepth_;
    for (Component* c : batch)
      if (!c->destroyed_ && !c->awake_ && c->gameObject_->activeInHierarchy()) {
        c->awake_ = true;
        c->Awake();
      }
    for (Component* c : batch) RefreshActive(*c);
    --buildDepth_;
  }
}

void World::Wake(Component& component) {
  component.awake_ = true;
  component.Awake();
  RefreshActive(component);
}

// Compares the wanted state with the current one and acts only on a difference, so repeated calls
// are harmless. A component whose object is active gets Awake even if it is itself disabled;
// OnEnable also needs enabled_. During a build an unawakened component is left alone.
void World::RefreshActive(Component& c) {
  GameObject& object = *c.gameObject_;
  bool objectActive = !object.destroyed_ && object.activeInHierarchy();
  if (!c.awake_) {
    if (buildDepth_ == 0 && objectActive && !c.destroyed_) Wake(c);
    return;
  }
  bool desired = objectActive && c.enabled_ && !c.destroyed_;
  if (desired == c.active_) return;
  // Stored before the callback, so a nested refresh from OnEnable or OnDisable sees the new state
  // and does not repeat it.
  c.active_ = desired;
  if (desired)
    Enabled(c);
  else
    Disabled(c);
}

void World::Enabled(Component& c) {
  c.Register();
  if (c.isBehaviour_) {
    auto* b = static_cast<Behaviour*>(&c);
    for (int h = 0; h < FILE_LOCAL::kHookCount; ++h)
      if (!(b->unhooked_ & FILE_LOCAL::Bit(static_cast<Hook>(h)))) hooks_[h].Add(*b);
    if (!b->started_) pendingStart_.Add(*b);
  }
  c.OnEnable();
}

void World::Disabled(Component& c) {
  if (c.isBehaviour_) {
    auto* b = static_cast<Behaviour*>(&c);
    for (int h = 0; h < FILE_LOCAL::kHookCount; ++h) hooks_[h].Vacate(*b);
    pendingStart_.Vacate(*b);
  }
  c.OnDisable();
  c.Unregister();
}

void World::HierarchyChanged(GameObject& root) {
  ForSubtree(root, [this](GameObject& o) {
    bool active = !o.destroyed_ && o.activeInHierarchy();
    // Components may be added while we walk; index, do not iterate.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      // Deactivating the object, unlike disabling one component, ends its routines.
      if (!active && c.isBehaviour_) StopRoutines(static_cast<Behaviour&>(c));
      RefreshActive(c);
    }
  });
}

void World::Unhook(Behaviour& b, Hook hook) {
  b.unhooked_ |= FILE_LOCAL::Bit(hook);
  hooks_[static_cast<int>(hook)].Vacate(b);
}

void World::CompactHook(Hook hook) { hooks_[static_cast<int>(hook)].Compact(); }

void World::RunHook(Hook hook) {
  auto& list = hooks_[static_cast<int>(hook)];
  // The size is read again on every turn because behaviours may join during the walk; those not
  // started yet are skipped. If A disables B in [A, B, C], the list becomes [A, null, C] and C
  // still runs at index 2; the gap closes after the walk.
  for (std::size_t i = 0; i < list.size(); ++i) {
    Behaviour* b = list[i];
    if (!b || !b->started_) continue;
    switch (hook) {
      case Hook::FixedUpdate: b->FixedUpdate(); break;
      case Hook::Update: b->Update(); break;
      case Hook::LateUpdate: b->LateUpdate(); break;
      default: break;
    }
  }
  CompactHook(hook);
}

void World::StartPending() {
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    Behaviour* b = pendingStart_[i];
    if (!b) continue;
    // Leaves the queue and counts as started before Start runs, so disabling and enabling itself
    // inside Start cannot queue it again. Behaviours enabled by a Start join the end and are
    // started in this same pass.
    pendingStart_.Vacate(*b);
    b->started_ = true;
    b->Start();
  }
  // By now only nulls are left, so no behaviour keeps a slot into the emptied list.
  pendingStart_.Clear();
}

// ---- Routines ----------------------------------------------------------------------

RoutineId World::StartRoutine(Behaviour& owner, Routine routine) {
  if (owner.gameObject_->destroyed_ || !owner.gameObject_->activeInHierarchy()) {
    Log::Warning("routine not started: '" + owner.name() + "' is inactive");
    return {};
  }
  Routine::Handle h = routine.Release();
  h.promise().owner = &owner;
  RoutineId id{nextRoutineId_++};
  routines_.push_back({h, &owner, id});
  // Runs at once up to its first wait.
  std::size_t index = routines_.size() - 1;
  // While this is set, a stop request only raises the stopped flag: destroying a coroutine that is
  // executing is undefined behaviour.
  h.promise().running = true;
  h.resume();
  h.promise().running = false;
  if (h.done() || h.promise().stopped) DestroyRoutine(index);
  return id;
}

// Empties the entry but leaves it in place, so indices held by callers further up stay valid;
// RunRoutines erases empty entries at the end of its pass.
void World::DestroyRoutine(std::size_t index) {
  RoutineEntry& entry = routines_[index];
  if (!entry.handle) return;
  entry.handle.destroy();
  entry.handle = {};
  entry.owner = nullptr;
}

void World::StopRoutines(Behaviour& owner) {
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    RoutineEntry& entry = routines_[i];
    if (entry.owner != &owner || !entry.handle) continue;
    // A routine that is running right now ends when it next suspends.
    if (entry.handle.promise().running)
      entry.handle.promise().stopped = true;
    else
      DestroyRoutine(i);
  }
}

void World::StopRoutine(Behaviour& owner, RoutineId id) {
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    RoutineEntry& entry = routines_[i];
    if (entry.owner != &owner || entry.id != id || !entry.handle) continue;
    if (entry.handle.promise().running)
      entry.handle.promise().stopped = true;
    else
      DestroyRoutine(i);
  }
}

void World::RunRoutines() {
  // Routines started during this pass wait for a later frame.
  std::size_t count = routines_.size();
  // Summed frame times can land just short of a deadline through rounding; a microsecond of slack
  // saves waiting one more frame. A wait until 0.5 is due at 0.4999995.
  constexpr double kTimeEpsilon = 1e-6;
  for (std::size_t i = 0; i < count; ++i) {
    Routine::Handle h = routines_[i].handle;
    if (!h) continue;
    Routine::promise_type& p = h.promise();
    const RoutineWait& w = p.wait;
    // A wait stamped with frame 10 is first considered in frame 11, even if its time is already
    // up.
    if (time_.frameCount_ <= w.frame) continue;
    bool due = false;
    switch (w.kind) {
      case RoutineWait::Kind::NextFrame: due = true; break;
      case RoutineWait::Kind::GameTime: due = time_.time_ + kTimeEpsilon >= w.until; break;
      case RoutineWait::Kind::RealTime: due = time_.unscaledTime_ + kTimeEpsilon >= w.until; break;
      case RoutineWait::Kind::Until: due = !w.predicate || w.predicate(); break;
    }
    // Checks the entry again rather than h, which would dangle if the predicate had its routine
    // destroyed.
    if (!due || !routines_[i].handle) continue;  // the predicate may have stopped it
    p.running = true;
    h.resume();
    p.running = false;
    if (h.done() || p.stopped) DestroyRoutine(i);
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const RoutineEntry& e) { return !e.handle; }),
                  routines_.end());
}

// ---- Scenes ----------------------------------------------------------------------------

void World::RegisterScene(std::string name, SceneBuilder builder) { scenes_[std::move(name)] = std::move(builder); }

// Only notes the name; EndOfFrame does the load. A second call before then replaces the first.
void World::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    Log::Error("scene \"" + name + "\" is not registered");
    return;
  }
  pendingScene_ = name;
}

std::shared_ptr<AsyncOperation> World::TakeAsyncOperation() {
  for (auto& op : spareAsyncOps_)
    if (op.use_count() == 1) {
      *op = AsyncOperation{};
      return op;
    }
  spareAsyncOps_.push_back(std::make_shared<AsyncOperation>());
  return spareAsyncOps_.back();
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(const std::string& name) {
  std::shared_ptr<AsyncOperation> op = TakeAsyncOperation();
  op->sceneName = name;
  if (!HasScene(name)) {
    Log::Error("scene \"" + name + "\" is not registered");
    op->isDone = true;
    op->failed = true;
    return op;
  }
  asyncLoads_.push_back(op);
  asyncReadyFrame_.push_back(time_.frameCount_ + 1);
  return op;
}

// The old scene is freed before this returns, so it must not be called from an object of that
// scene, nor while its objects are being walked.
void World::LoadSceneNow(const std::string& name) {
  if (!HasScene(name)) {
    Log::Error("scene \"" + name + "\" is not registered");
    return;
  }
  ReplaceScene(name);
}

void World::ReplaceScene(const std::string& name) {
  // Systems hear of the unload while the old objects still exist.
  ForEachSystem([this](System& s) { s.SceneUnloading(*this); });
  std::vector<Ref<GameObject>> doomed;
  for (const auto& o : objects_)
    if (!o->transform().parent() && o->sceneId_ != kPersistentScene) doomed.emplace_back(o.get());
  for (auto& r : doomed)
    if (GameObject* o = r.Get()) DestroyNow(*o);
  // Raised before building, so that new root objects get the new scene's id.
  ++activeSceneId_;
  activeSceneName_ = name;
  SceneBuilder builder = scenes_.at(name);  // a copy: the builder may register scenes
  {
    // Closes before the event below is recorded, so the new objects have been woken and enabled by
    // then.
    BuildScope scope(*this);
    builder(*this);
  }
  if (auto* log = RunEventLog::Find(*this)) log->Record(RunEventKind::Scene, name);
}

// ---- Destruction --------------------------------------------------------------------------

void World::DestroyNow(GameObject& object) {
  std::vector<GameObject*> subtree;
  FILE_LOCAL::CollectSubtree(object, subtree);
  for (GameObject* o : subtree) {
    o->destroyed_ = true;
    for (auto& c : o->components_) {
      if (c->isBehaviour_) StopRoutines(static_cast<Behaviour&>(*c));
      if (c->active_) {
        c->active_ = false;
        Disabled(*c);
      }
    }
  }
  for (GameObject* o : subtree)
    for (auto& c : o->components_)
      if (c->awake_) c->OnDestroy();
  if (Transform* parent = object.transform_.parent_) {
    auto& siblings = parent->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &object.transform_), siblings.end());
    if (parent->treeWatched()) Transform::NoteTreeChange();
    object.transform_.parent_ = nullptr;
  }
  // Handles end before any destructor runs, in the order the destructors
  // would have ended them (so slots are reused as they always were).
  for (GameObject* o : subtree) {
    for (auto& c : o->components_) c->ReleaseHandle();
    o->ReleaseHandle();
  }
  for (GameObject* o : subtree) {
    std::size_t index = o->worldIndex_;
    std::size_t last = objects_.size() - 1;
    if (index != last) {
      std::swap(objects_[index], objects_[last]);
      objects_[index]->worldIndex_ = index;
    }
    objects_.pop_back();  // frees the object and its components
  }
}

void World::EndOfFrame() {
  for (auto& d : delayedDestroy_)
    if (GameObject* o = d.object.Get(); o && time_.time_ >= d.due) {
      Destroy(*o);
      d.object.Reset();
    }
  delayedDestroy_.erase(std::remove_if(delayedDestroy_.begin(), delayedDestroy_.end(),
                                       [](const DelayedDestroy& d) { return !d.object; }),
                        delayedDestroy_.end());

  while (!pendingComponentDestroy_.empty()) {
    std::vector<Component*> batch;
    batch.swap(pendingComponentDestroy_);
    for (Component* c : batch) {
      if (c->active_) {
        c->active_ = false;
        Disabled(*c);
      }
      if (c->isBehaviour_) StopRoutines(static_cast<Behaviour&>(*c));
      if (c->awake_) c->OnDestroy();
      c->ReleaseHandle();
      c->gameObject_->Detach(*c);
    }
  }

  while (!pendingDestroy_.empty()) {
    std::vector<Ref<GameObject>> batch;
    for (GameObject* o : pendingDestroy_) batch.emplace_back(o);
    pendingDestroy_.clear();
    // A child queued with its parent is already gone when its turn comes.
    for (auto& r : batch)
      if (GameObject* o = r.Get()) DestroyNow(*o);
  }

  if (!pendingScene_.empty()) {
    std::string name;
    name.swap(pendingScene_);
    ReplaceScene(name);
  }
  for (std::size_t i = 0; i < asyncLoads_.size();) {
    if (asyncReadyFrame_[i] <= time_.frameCount_) {
      auto op = asyncLoads_[i];
      asyncLoads_.erase(asyncLoads_.begin() + static_cast<std::ptrdiff_t>(i));
      asyncReadyFrame_.erase(asyncReadyFrame_.begin() + static_cast<std::ptrdiff_t>(i));
      ReplaceScene(op->sceneName);
      op->isDone = true;
    } else {
      ++i;
    }
  }
}

// ---- The frame ------------------------------------------------------------------------------

void World::Frame(float realDeltaSeconds) {
  // With the default limit, a stall of 0.25 s counts as 0.1 s, and a negative delta counts as 0.
  float real = std::clamp(realDeltaSeconds, 0.0f, time_.maximumDeltaTime_);
  ++time_.frameCount_;
  time_.unscaledDeltaTime_ = real;
  time_.deltaTime_ = real * time_.timeScale_;
  time_.time_ += time_.deltaTime_;
  time_.unscaledTime_ += real;

  mainThread_.Drain();
  ForEachSystem([this](System& s) { s.EarlyFrame(*this); });

  // Behaviours enabled since the last pass start before the first physics step can reach them.
  StartPending();
  time_.accumulator_ += time_.deltaTime_;
  const double step = time_.fixedDeltaTime_;
  int steps = 0;
  // With a step of 1/60 s and an empty accumulator, a frame of 0.04 s runs two steps and carries
  // about 0.0067 s over. The tiny slack keeps rounding from delaying a step that is due.
  while (time_.accumulator_ + 1e-9 >= step && steps < time_.maxStepsPerFrame_) {
    time_.accumulator_ -= step;
    ++steps;
    // Makes deltaTime() return the fixed step for hooks and systems alike.
    time_.inFixedStep_ = true;
    RunHook(Hook::FixedUpdate);
    ForEachSystem([this](System& s) { s.PhysicsStep(*this, time_.fixedDeltaTime_); });
    time_.inFixedStep_ = false;
  }
  // Past the step cap the simulation falls behind rather than spiralling.
  if (time_.accumulator_ >= step) time_.accumulator_ = std::fmod(time_.accumulator_, step);
  // A step taken thanks to the slack can leave a tiny negative rest.
  if (time_.accumulator_ < 0) time_.accumulator_ = 0;

  // Catches behaviours enabled during the physics steps, so they too get this frame's Update.
  StartPending();
  RunHook(Hook::Update);
  RunRoutines();
  RunHook(Hook::LateUpdate);
  ForEachSystem([this](System& s) { s.LateFrame(*this); });
  ForEachSystem([this](System& s) { s.Render(*this); });
  ForEachSystem([this](System& s) { s.EndFrame(*this); });
  EndOfFrame();
}

void World::RunFrames(int count, float frameSeconds) {
  for (int i = 0; i < count; ++i) Frame(frameSeconds);
}

}  // namespace updraft
