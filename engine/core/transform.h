#pragma once
// Position, rotation and scale of an object relative to its parent, and the
// object tree itself (parent and ordered children).
//
// World placement is computed on first use after a change and kept: a change
// to a transform marks it and everything below it stale, and reading a
// clean transform costs a copy. The cached values are the same numbers a
// fresh computation gives.
#include <cstdint>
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
  void SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Changed();
  }
  const Quaternion& localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q) {
    localRotation_ = q;
    Changed();
  }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Changed();
  }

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
  void SetLocalEulerZ(float degrees) { SetLocalRotation(RotationZ(degrees)); }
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

  /// Goes up by one whenever this transform's local placement or its parent
  /// changes (not when an ancestor moves): lets a system tell cheaply whether
  /// a chain of local placements is as it was.
  std::uint32_t localVersion() const { return localVersion_; }

 private:
  friend class World;
  enum : std::uint8_t {
    kStalePosition = 1,
    kStaleRotation = 2,
    kStaleScale = 4,
    kStaleMatrix = 8,
    kStaleEuler = 16,
    kStaleAll = 31,
    // Set with every stale flag; cleared once this transform or one below
    // it computes a world value. While set, everything below is stale too,
    // so marking can stop here.
    kUntouched = 32,
  };
  void Changed() {
    ++localVersion_;
    MarkStale();
  }
  void MarkStale();
  /// Clears kUntouched here and up the tree, before a world value is kept.
  void Touch() const;

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};

  std::uint32_t localVersion_ = 0;
  mutable std::uint8_t stale_ = kStaleAll | kUntouched;
  mutable Vector3 worldPosition_{0, 0, 0};
  mutable Quaternion worldRotation_{1, 0, 0, 0};
  mutable Vector3 worldScale_{1, 1, 1};
  mutable Matrix4 worldMatrix_{1.0f};
  mutable float worldEulerZ_ = 0;
};

}  // namespace updraft
