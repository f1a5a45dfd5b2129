#pragma once
// Position, rotation and scale of an object relative to its parent, and the
// object tree itself (parent and ordered children).
#include <string>
#include <vector>

#include "engine/math/types.h"

namespace updraft {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  // Local placement, relative to the parent.
  const Vector3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& p) { localPosition_ = p; }
  const Quaternion& localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q) { localRotation_ = q; }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s) { localScale_ = s; }

  // World placement.
  Vector3 position() const;
  void SetPosition(const Vector3& worldPosition);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& worldRotation);
  /// World scale as the product of the scales up the tree (exact without rotated, non-uniform parents).
  Vector3 lossyScale() const;
  /// Rotation about z in degrees, world space, in [0, 360).
  float eulerZ() const;
  void SetEulerZ(float degrees) { SetRotation(RotationZ(degrees)); }
  void SetLocalEulerZ(float degrees) { localRotation_ = RotationZ(degrees); }
  /// Moves by `delta` in world space.
  void Translate(const Vector3& delta) { SetPosition(position() + delta); }

  Matrix4 localToWorldMatrix() const;
  Matrix4 worldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;

  // The tree.
  Transform* parent() const { return parent_; }
  /// Moves this object under `newParent` (nullptr: to the root). With
  /// `worldPositionStays` the world placement is kept, else the local one.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform& GetChild(int index) const { return *children_.at(static_cast<std::size_t>(index)); }
  const std::vector<Transform*>& children() const { return children_; }
  /// The direct child named `name` (exact, case-sensitive), or nullptr.
  Transform* Find(const std::string& name) const;
  Transform& root();
  bool IsChildOf(const Transform& ancestor) const;
  int GetSiblingIndex() const;

 private:
  friend class World;
  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
};

}  // namespace updraft
