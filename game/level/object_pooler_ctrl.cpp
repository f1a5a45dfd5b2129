#include "game/level/object_pooler_ctrl.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/flow/score_manager_ctrl.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

// Without a score manager the write is dropped, not kept for later.
void SetPoolComplete(bool complete) {
  if (ScoreManagerCtrl::instance) ScoreManagerCtrl::instance->isObjectPoolComplete = complete;
}

}  // namespace FILE_LOCAL
}  // namespace

void ObjectPoolerCtrl::Awake() { Instance = this; }

void ObjectPoolerCtrl::Start() {
  StartCoroutine(Spawn());
  FILE_LOCAL::SetPoolComplete(true);
}

void ObjectPoolerCtrl::OnDestroy() {
  pools.clear();
  levelPools.clear();
  // A newer pool may already have taken over Instance in its Awake; the comparison keeps that one
  // registered.
  if (Instance == this) Instance = nullptr;
}

Routine ObjectPoolerCtrl::Spawn() {
  FILE_LOCAL::SetPoolComplete(false);
  poolDictionary.clear();
  levelPoolDictionary.clear();
  AddObjectToPool();
  AddObjectToLevelPool();
  pooledObjects_ = gameObject().transform().children().size();
  filled_ = true;
  for (const Ref<GameObject>& parent : roomAsked_)
    if (GameObject* o = parent.Get()) ReserveRoomUnder(o->transform());
  roomAsked_.clear();
  co_await WaitForSeconds{kFillSettleSeconds};
  FILE_LOCAL::SetPoolComplete(true);
}

// With `containsDuplicate`, templates A and B and size 5 give five copies of A; without it they
// give one A and one B, and `size` is ignored. A size of zero or less makes no copies. `tag` only
// serves the error message.
void ObjectPoolerCtrl::MakeCopies(const std::string& tag, const std::vector<Template>& templates,
                                  bool containsDuplicate, std::int32_t size, std::vector<Ref<GameObject>>& out) {
  auto copy = [&](const Template& recipe) {
    if (!recipe) {
      Log::Error("Object pool \"" + tag + "\": empty template skipped");
      return;
    }
    GameObject& object = world().Instantiate(recipe, &gameObject());
    // The shapes are built now and stay with the object while it waits.
    Physics2D::Of(world()).BuildPending();
    object.SetActive(false);
    out.push_back(object);
  };
  if (containsDuplicate) {
    if (templates.empty()) return;
    for (std::int32_t i = 0; i < size; ++i) copy(templates.front());
  } else {
    for (const Template& recipe : templates) copy(recipe);
  }
}

void ObjectPoolerCtrl::AddObjectToPool() {
  for (const Pool& pool : pools) {
    // A repeated key would lose the pools after it; keep the first and go on.
    if (poolDictionary.count(pool.tag) != 0) {
      Log::Error("Object pool: queue pool key \"" + pool.tag + "\" repeated; the repeat is skipped");
      // Skipping before MakeCopies matters: copies made for a repeated key would sit under the
      // pooler with no dictionary entry to hand them out.
      continue;
    }
    Queue queue;
    MakeCopies(pool.tag, pool.templates, pool.containsDuplicate, pool.size, queue.objects);
    poolDictionary.emplace(pool.tag, std::move(queue));
  }
}

void ObjectPoolerCtrl::AddObjectToLevelPool() {
  for (const LevelPool& pool : levelPools) {
    if (levelPoolDictionary.count(pool.tag) != 0) {
      Log::Error("Object pool: level pool key \"" + pool.tag + "\" repeated; the repeat is skipped");
      continue;
    }
    std::vector<Ref<GameObject>> list;
    MakeCopies(pool.tag, pool.templates, pool.containsDuplicate, pool.size, list);
    levelPoolDictionary.emplace(pool.tag, std::move(list));
  }
}

// Walks from `object` up through its parents, so a child of a pooled object finds the pool of the
// nearest pooled ancestor.
std::string_view ObjectPoolerCtrl::PoolKeyOf(const GameObject& object) {
  ObjectPoolerCtrl* pool = Instance;
  if (!pool) return {};
  std::size_t count = 0;
  for (const auto& [key, queue] : pool->poolDictionary) count += queue.objects.size();
  for (const auto& [key, list] : pool->levelPoolDictionary) count += list.size();
  // The table is rebuilt only when the total number of pooled objects differs from the number it
  // was built for. Its values are views of the dictionary keys, which a std::map keeps in place
  // while other entries are added.
  if (count != pool->keyedObjects_) {
    pool->keyOfObject_.clear();
    for (const auto& [key, queue] : pool->poolDictionary)
      for (const Ref<GameObject>& o : queue.objects) pool->keyOfObject_[o.Get()] = key;
    for (const auto& [key, list] : pool->levelPoolDictionary)
      for (const Ref<GameObject>& o : list) pool->keyOfObject_[o.Get()] = key;
    pool->keyedObjects_ = count;
  }
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    auto it = pool->keyOfObject_.find(&t->gameObject());
    if (it != pool->keyOfObject_.end()) return it->second;
  }
  return {};
}

// Before the fill the number of pooled objects is not known yet, so the parent is only noted and
// Spawn reserves for it later.
void ObjectPoolerCtrl::MakeRoomUnder(GameObject& parent) {
  if (filled_)
    ReserveRoomUnder(parent.transform());
  else
    roomAsked_.emplace_back(&parent);
}

void ObjectPoolerCtrl::ReserveRoomUnder(Transform& parent) {
  // Every pooled object may end up there at once, besides its own children.
  parent.ReserveChildren(parent.children().size() + pooledObjects_);
}

// Goes depth first and switches each parent on before its children.
void ObjectPoolerCtrl::activateAllChildren(GameObject& objectToSpawn) {
  objectToSpawn.SetActive(true);
  for (Transform* child : objectToSpawn.transform().children()) activateAllChildren(child->gameObject());
}

// On false, `width` holds only the sum up to the child without a renderer and must not be used. No
// children counts as success with width 0, which gives a shift of 0.
bool ObjectPoolerCtrl::CalculateChildernRendererWidth(GameObject& parentObject, float& width) const {
  width = 0;
  const auto& children = parentObject.transform().children();
  if (children.empty()) {
    Log::Warning("Parent Object has no child objects");
    return true;
  }
  for (Transform* child : children) {
    auto* renderer = child->gameObject().GetComponent<SpriteRenderer>();
    if (!renderer) return false;
    width += renderer->bounds().size().x;
  }
  return true;
}

// Children 2, 3 and 1 wide sum to 6 and give a shift of 3. `alongY` only matters for the object's
// own sprite; the children's sum is of widths either way. `shift` is written only on success.
bool ObjectPoolerCtrl::MeasureShift(GameObject& object, bool hasNoSpriteRenderer, bool alongY, float& shift) const {
  float size = 0;
  if (hasNoSpriteRenderer) {
    if (!CalculateChildernRendererWidth(object, size)) return false;
  } else {
    auto* renderer = object.GetComponent<SpriteRenderer>();
    if (!renderer) return false;
    Vector3 s = renderer->bounds().size();
    size = alongY ? s.y : s.x;
  }
  shift = size * 0.5f;
  return true;
}

GameObject* ObjectPoolerCtrl::Place(GameObject& object, Vector3 postion, const Quaternion& rotation,
                                    GameObject& parentObject) {
  // A parent nobody announced gets room at its first hand-out.
  Transform& parent = parentObject.transform();
  // An object already under this parent adds no child, so room is needed only for a newcomer that
  // meets a full list. With 8 children, capacity 8 and 40 pooled objects, room for 48 is asked
  // for.
  if (object.transform().parent() != &parent && parent.childCapacity() <= parent.children().size())
    ReserveRoomUnder(parent);
  object.transform().SetPosition(postion);
  object.transform().SetRotation(rotation);
  // Comes after the position and rotation are set, because the true argument keeps the world
  // placement through the change of parent.
  object.transform().SetParent(&parentObject.transform(), true);
  return &object;
}

GameObject* ObjectPoolerCtrl::SpawnFromQueue(std::string_view tag, const Vector3& postion, const Quaternion& rotation,
                                             bool offset, GameObject* parentObject, bool hasNoSpriteRenderer,
                                             bool alongY) {
  auto it = poolDictionary.find(tag);
  // Ruling out an empty queue here also protects the index below and the modulo by the queue's
  // size.
  if (it == poolDictionary.end() || it->second.objects.empty() || !parentObject) return nullptr;
  Queue& queue = it->second;
  GameObject* object = queue.objects[queue.front].Get();
  if (!object) return nullptr;
  Vector3 at = postion;
  if (offset) {
    float shift = 0;
    // Measured before the queue advances or the object is activated, so a missing renderer leaves
    // both as they were.
    if (!MeasureShift(*object, hasNoSpriteRenderer, alongY, shift)) return nullptr;
    (alongY ? at.y : at.x) += shift;
  }
  // In a queue of 3 the front runs 0, 1, 2, 0; the object just taken thereby becomes the last in
  // turn.
  queue.front = (queue.front + 1) % queue.objects.size();
  activateAllChildren(*object);
  return Place(*object, at, rotation, *parentObject);
}

GameObject* ObjectPoolerCtrl::SpawnFromPool(std::string_view tag, const Vector3& postion, const Quaternion& rotation,
                                            bool xDirectionOffset, GameObject* parentObject,
                                            bool hasNoSpriteRenderer) {
  return SpawnFromQueue(tag, postion, rotation, xDirectionOffset, parentObject, hasNoSpriteRenderer, false);
}

GameObject* ObjectPoolerCtrl::SpawnLevelFromPool(std::string_view tag, const Vector3& postion,
                                                 const Quaternion& rotation, bool xDirectionOffset,
                                                 GameObject* parentObject, bool hasNoSpriteRenderer) {
  auto it = levelPoolDictionary.find(tag);
  if (it == levelPoolDictionary.end() || it->second.empty() || !parentObject) return nullptr;
  const auto& list = it->second;
  // The upper bound is exclusive, so a list of 4 gives an index from 0 to 3. Draws are
  // independent, and the same object may come up twice running.
  int index = world().random().Range(0, static_cast<int>(list.size()));
  GameObject* object = list[static_cast<std::size_t>(index)].Get();
  if (!object) return nullptr;
  Vector3 at = postion;
  if (xDirectionOffset) {
    float shift = 0;
    if (!MeasureShift(*object, hasNoSpriteRenderer, false, shift)) return nullptr;
    at.x += shift;
  }
  // Unlike the queue pools this leaves the children alone, so parts switched off during earlier
  // use stay off.
  object->SetActive(true);
  return Place(*object, at, rotation, *parentObject);
}

GameObject* ObjectPoolerCtrl::SpawnBackgroundLayersFromPool(std::string_view tag, const Vector3& postion,
                                                            const Quaternion& rotation, bool xDirectionOffset,
                                                            GameObject* parentObject, bool hasNoSpriteRenderer) {
  // Background layers stack upward: the offset measures and shifts along y.
  return SpawnFromQueue(tag, postion, rotation, xDirectionOffset, parentObject, hasNoSpriteRenderer, true);
}

// Returns 0 for an unknown key as well as for an empty pool.
std::size_t ObjectPoolerCtrl::QueueSize(std::string_view tag) const {
  auto it = poolDictionary.find(tag);
  return it == poolDictionary.end() ? 0 : it->second.objects.size();
}

GameObject* ObjectPoolerCtrl::QueueAt(std::string_view tag, std::size_t fromFront) const {
  auto it = poolDictionary.find(tag);
  if (it == poolDictionary.end() || it->second.objects.empty()) return nullptr;
  const Queue& q = it->second;
  // An offset of 0 is the object handed out next; larger ones wrap, so with 3 objects and front 2
  // an offset of 2 reads index 1.
  return q.objects[(q.front + fromFront) % q.objects.size()].Get();
}

// The pointer leads into the dictionary itself and is valid only until the pool is refilled or
// destroyed.
const std::vector<Ref<GameObject>>* ObjectPoolerCtrl::LevelList(std::string_view tag) const {
  auto it = levelPoolDictionary.find(tag);
  return it == levelPoolDictionary.end() ? nullptr : &it->second;
}

}  // namespace updraft
