#pragma once
// A scene object: name, tag, layer, own active flag, a transform in the tree,
// and its components. Objects are made and destroyed through the World.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"

namespace updraft {

class World;

class GameObject : public Object {
 public:
  GameObject(World& world, std::string name);
  ~GameObject() override;

  World& world() const { return *world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  /// Tags are exact, case-sensitive strings; "Untagged" by default.
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  /// Physics layer, 0 to 31.
  int layer() const { return layer_; }
  void SetLayer(int layer);

  /// The object's own flag.
  bool activeSelf() const { return activeSelf_; }
  /// True when the object and all its ancestors are active (kept current as
  /// flags and parents change, so asking costs nothing).
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Activates or deactivates the object. Deactivation disables its
  /// components and those below it and stops their behaviours' routines;
  /// activation wakes and enables them.
  void SetActive(bool active);
  /// Destroyed (or due to be at the end of this frame).
  bool isDestroyed() const { return destroyed_; }

  /// Adds a component built from `args`. Inside a scene or template build its
  /// Awake waits for the end of the build; otherwise it runs at once when the
  /// object is active.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }

  /// The first component of type T on this object, or nullptr.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  /// Every component of type T on this object, in the order added.
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  /// On this object or the nearest ancestor that has one.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }
  /// On this object or a descendant (depth first, in child order). Inactive
  /// descendants are skipped unless `includeInactive`.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* c = GetComponent<T>()) return c;
    for (Transform* child : transform_.children())
      if (T* c = child->gameObject().GetComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* child : transform_.children())
      child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// The scene this object belongs to; World::kPersistentScene when marked to survive loads.
  int sceneId() const { return sceneId_; }
  /// Counts up from 1 in the order objects are made in a world: a stable
  /// order for systems that keep objects in lists of their own.
  std::uint64_t serial() const { return serial_; }
  /// The object's behaviours, in the order added (contact and trigger
  /// dispatch reads it instead of casting every component).
  const std::vector<Behaviour*>& behaviours() const { return behaviours_; }

 private:
  friend class World;
  friend class Transform;
  void Attach(std::unique_ptr<Component> component);
  void Detach(Component& component);
  /// Recomputes the cached hierarchy flag here and below, where it changed.
  void UpdateActiveInHierarchy();

  World* world_;
  Transform transform_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  std::uint64_t serial_ = 0;
  int sceneId_ = 0;
  std::size_t worldIndex_ = 0;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<Behaviour*> behaviours_;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

/// The T on an object that a setting names, looked up again only when the
/// setting names another object: per-frame code reads it with one
/// generation compare instead of a search of the object's components.
template <class T>
class ComponentOn {
 public:
  T* Get(const Ref<GameObject>& object) {
    if (object.handle() != source_) {
      source_ = object.handle();
      GameObject* target = object.Get();
      found_ = target ? target->GetComponent<T>() : nullptr;
    }
    return found_.Get();
  }

 private:
  Handle source_;
  Ref<T> found_;
};

}  // namespace updraft
