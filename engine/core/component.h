#pragma once
// Components: the parts an object is made of. Engine components (bodies,
// colliders, renderers) and game behaviours share this lifecycle:
//
//   Awake      once, when the object is first active after the component was
//              added; for a scene or a template, after the whole tree is built
//   OnEnable   each time the component becomes active and enabled
//   OnDisable  each time it stops being so (disabled, deactivated, destroyed)
//   OnDestroy  once, when it is destroyed (only if it was awake)
#include <string>

#include "engine/core/handle.h"

namespace updraft {

class GameObject;
class Transform;
class World;

class Component : public Object {
 public:
  ~Component() override = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const { return *transform_; }
  World& world() const;
  const std::string& name() const;

  /// The component's own switch. Disabling calls OnDisable; enabling OnEnable.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled, awake, and its object active in the hierarchy.
  bool isActiveAndEnabled() const { return active_; }
  bool isAwake() const { return awake_; }

  /// Convenience lookups on the component's own object.
  template <class T>
  T* GetComponent() const;

 protected:
  Component() = default;
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class World;
  friend class GameObject;
  /// Engine components join their system's lists here: the world calls
  /// Register just before OnEnable and Unregister just after OnDisable, so a
  /// subclass that overrides OnEnable cannot leave a list out of date.
  virtual void Register() {}
  virtual void Unregister() {}
  /// Called once when the component is added, active or not: a list it will
  /// join when enabled makes room for it then, so that enabling a pooled
  /// object in play allocates nothing.
  virtual void ReserveRoom() {}

  GameObject* gameObject_ = nullptr;
  Transform* transform_ = nullptr;  // the object's, kept here so reaching it costs one load
  bool isBehaviour_ = false;
  bool enabled_ = true;
  bool awake_ = false;
  bool active_ = false;
  bool destroyed_ = false;
};

}  // namespace updraft
