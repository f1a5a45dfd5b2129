#pragma once
// ObjectPoolerCtrl: makes every level object (tiles, platforms, power-ups,
// hazards) once, when the scene starts, keeps them inactive under its own
// object and hands them out again and again. Nothing is made or destroyed
// while the game plays; a handed-out object is activated, placed and
// re-parented, and the same object comes back on a later request, wherever it
// is then.
//
// Queue pools (`Pool`) hand out their objects strictly in turn and never run
// dry. Level pools (`LevelPool`) hand out one of their objects at random.
//
// A request that meets a content fault (an unknown key, an empty pool, a
// missing parent, a missing renderer to measure) returns nullptr and changes
// nothing; the caller ends its step for this frame.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/template.h"
#include "engine/math/types.h"

namespace updraft {

class GameObject;
class Transform;

class ObjectPoolerCtrl : public Behaviour {
 public:
  /// One queue pool definition.
  struct Pool {
    /// Key of the pool (not necessarily the objects' engine tag).
    std::string tag;
    std::vector<Template> templates;
    /// True: `size` copies of the first template; false: one copy of each template.
    bool containsDuplicate = false;
    std::int32_t size = 0;
  };
  /// One level pool definition: the instances of one level tile. Same fields as Pool.
  struct LevelPool {
    std::string tag;
    std::vector<Template> templates;
    bool containsDuplicate = false;
    std::int32_t size = 0;
  };

  /// The pool of the current scene: set by every new pool at set-up, cleared
  /// when that pool is destroyed.
  static inline ObjectPoolerCtrl* Instance = nullptr;

  /// Queue pool definitions, in fill order. Setting.
  std::vector<Pool> pools;
  /// Level pool definitions, in fill order. Setting.
  std::vector<LevelPool> levelPools;

  /// Seconds of game time between the fill and the second write of isObjectPoolComplete.
  static constexpr float kFillSettleSeconds = 0.4f;

  /// Hands out the next object of the queue pool `tag`: activates it and
  /// everything below it, places it at world `postion` and `rotation` (x
  /// shifted by half its width first when `xDirectionOffset`: the summed
  /// widths of its direct children's sprites when `hasNoSpriteRenderer`, else
  /// its own sprite's width), re-parents it under `parentObject` keeping that
  /// placement, and moves it to the back of the queue. nullptr on a fault.
  GameObject* SpawnFromPool(std::string_view tag, const Vector3& postion, const Quaternion& rotation,
                            bool xDirectionOffset, GameObject* parentObject, bool hasNoSpriteRenderer);
  /// Hands out a uniformly random object of the level pool `tag`: activates
  /// that object only (objects below it keep their own state), then places
  /// and re-parents it as SpawnFromPool. The pool's list never changes.
  GameObject* SpawnLevelFromPool(std::string_view tag, const Vector3& postion, const Quaternion& rotation,
                                 bool xDirectionOffset, GameObject* parentObject, bool hasNoSpriteRenderer);
  /// As SpawnFromPool, but the optional shift is along y: half the height of
  /// the object's own sprite, or (with `hasNoSpriteRenderer`) half the summed
  /// widths of its direct children's sprites.
  GameObject* SpawnBackgroundLayersFromPool(std::string_view tag, const Vector3& postion,
                                            const Quaternion& rotation, bool xDirectionOffset,
                                            GameObject* parentObject, bool hasNoSpriteRenderer);

  /// Makes room under `parent` for every pooled object (now, or when the
  /// pool fills), so that handing objects out under it never allocates. A
  /// spawner calls it at its start for the parents it spawns under.
  void MakeRoomUnder(GameObject& parent);

  /// Activates `objectToSpawn` and every object below it, inactive ones included.
  static void activateAllChildren(GameObject& objectToSpawn);

  /// The key of the pool `object` (or the nearest of its ancestors) came
  /// from, or "" when it is not pooled or there is no pool. For traces: the
  /// lookup table is made on the first call, never in normal play.
  static std::string_view PoolKeyOf(const GameObject& object);

  /// True once the fill has run (for tools and tests).
  bool isFilled() const { return filled_; }
  /// The objects of a queue pool, front first, or nullptr for an unknown key (tests, tools).
  std::size_t QueueSize(std::string_view tag) const;
  GameObject* QueueAt(std::string_view tag, std::size_t fromFront) const;
  /// The objects of a level pool, or nullptr for an unknown key (tests, tools).
  const std::vector<Ref<GameObject>>* LevelList(std::string_view tag) const;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // A queue that only rotates: `front` walks round the fixed list, so a spawn
  // takes from the front and puts back at the end without touching memory.
  struct Queue {
    std::vector<Ref<GameObject>> objects;
    std::size_t front = 0;
  };

  Routine Spawn();
  void AddObjectToPool();
  void AddObjectToLevelPool();
  void MakeCopies(const std::string& tag, const std::vector<Template>& templates, bool containsDuplicate,
                  std::int32_t size, std::vector<Ref<GameObject>>& out);
  /// The sum of the widths of the direct children's sprites; 0 with the
  /// warning "Parent Object has no child objects" when there are none. False
  /// when a child has no sprite renderer.
  bool CalculateChildernRendererWidth(GameObject& parentObject, float& width) const;
  bool MeasureShift(GameObject& object, bool hasNoSpriteRenderer, bool alongY, float& shift) const;
  /// The next object of the queue pool `tag`, shifted by its measured size
  /// along x (or y) when `offset`, placed under `parentObject`.
  GameObject* SpawnFromQueue(std::string_view tag, const Vector3& postion, const Quaternion& rotation, bool offset,
                             GameObject* parentObject, bool hasNoSpriteRenderer, bool alongY);
  void ReserveRoomUnder(Transform& parent);
  GameObject* Place(GameObject& object, Vector3 postion, const Quaternion& rotation, GameObject& parentObject);

  std::map<std::string, Queue, std::less<>> poolDictionary;
  std::map<std::string, std::vector<Ref<GameObject>>, std::less<>> levelPoolDictionary;
  bool filled_ = false;
  std::size_t pooledObjects_ = 0;
  std::vector<Ref<GameObject>> roomAsked_;  // parents announced before the fill
  std::map<const GameObject*, std::string_view> keyOfObject_;
  std::size_t keyedObjects_ = 0;
};

}  // namespace updraft
