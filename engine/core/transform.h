#pragma once
// Position, rotation and scale of an object relative to its parent, and the
// object tree itself (parent and ordered children).
//
// World placement is computed on first use after a change and kept: a change
// to a transform marks stale, here and below, only the values it affects (a
// move: positions and matrices; a turn: rotations and angles too; a scale:
// scales too), and reading a clean value costs a copy. The cached values are
// the same numbers a fresh computation gives.
#include <atomic>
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
    Changed(kMovedSelf, kMovedBelow);
  }
  const Quaternion& localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q) {
    localRotation_ = q;
    Changed(kTurnedSelf, kTurnedBelow);
  }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Changed(kScaledSelf, kScaledBelow);
  }

  // World placement.
  Vector3 position() const { return stale_ & kStalePosition ? ComputePosition() : worldPosition_; }
  void SetPosition(const Vector3& worldPosition);
  Quaternion rotation() const { return stale_ & kStaleRotation ? ComputeRotation() : worldRotation_; }
  void SetRotation(const Quaternion& worldRotation);
  /// World scale as the product of the scales up the tree (exact without rotated, non-uniform parents).
  Vector3 lossyScale() const { return stale_ & kStaleScale ? ComputeScale() : worldScale_; }
  /// Rotation about z in degrees, world space, in [0, 360).
  float eulerZ() const { return stale_ & kStaleEuler ? ComputeEulerZ() : worldEulerZ_; }
  void SetEulerZ(float degrees) { SetRotation(RotationZ(degrees)); }
  void SetLocalEulerZ(float degrees) { SetLocalRotation(RotationZ(degrees)); }
  /// Moves by `delta` in world space.
  void Translate(const Vector3& delta) { SetPosition(position() + delta); }

  Matrix4 localToWorldMatrix() const { return stale_ & kStaleMatrix ? ComputeMatrix() : worldMatrix_; }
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
  /// Children this transform can hold before its child list has to grow.
  std::size_t childCapacity() const { return children_.capacity(); }
  /// Makes room for `count` children, so that parenting up to that many here
  /// allocates nothing.
  void ReserveChildren(std::size_t count) { children_.reserve(count); }
  /// The direct child named `name` (exact, case-sensitive), or nullptr.
  Transform* Find(const std::string& name) const;
  Transform& root();
  bool IsChildOf(const Transform& ancestor) const;
  int GetSiblingIndex() const;

  /// Goes up by one whenever this transform's local placement or its parent
  /// changes (not when an ancestor moves): lets a system tell cheaply whether
  /// a chain of local placements is as it was.
  std::uint32_t localVersion() const { return localVersion_; }

  /// Goes up whenever a watched transform changes what it is watched for:
  /// while it holds, a system that watched the transforms it depends on
  /// knows none of them changed without reading them.
  static std::uint64_t watchedChanges() { return watchedChanges_.load(std::memory_order_relaxed); }
  static void NoteWatchedChange() { watchedChanges_.fetch_add(1, std::memory_order_relaxed); }
  /// Watch every change of the local placement and of the parent.
  void WatchPlacement() const { watch_ |= kWatchPlacement; }
  /// Watch the local scale and the parent.
  void WatchScale() const { watch_ |= kWatchScale; }

  /// Goes up whenever a watched tree changes shape: a watched transform
  /// changes parent, gains or loses a child, or its object gains a component
  /// or has one destroyed. A system that keeps what it found walking a tree
  /// knows the walk still holds while this does.
  static std::uint64_t treeChanges() { return treeChanges_.load(std::memory_order_relaxed); }
  static void NoteTreeChange() { treeChanges_.fetch_add(1, std::memory_order_relaxed); }
  void WatchTree() const { watch_ |= kWatchTree; }
  bool treeWatched() const { return (watch_ & kWatchTree) != 0; }

 private:
  friend class World;
  enum : std::uint8_t {
    kStalePosition = 1,
    kStaleRotation = 2,
    kStaleScale = 4,
    kStaleMatrix = 8,
    kStaleEuler = 16,
    kStaleAll = 31,
    // What a change of each local value makes stale, here and below: a body
    // moved every step keeps its rotation, angle and scale cached.
    kMovedSelf = kStalePosition | kStaleMatrix,
    kMovedBelow = kStalePosition | kStaleMatrix,
    kTurnedSelf = kStaleRotation | kStaleEuler | kStaleMatrix,
    kTurnedBelow = kStalePosition | kStaleRotation | kStaleEuler | kStaleMatrix,
    kScaledSelf = kStaleScale | kStaleMatrix,
    kScaledBelow = kStalePosition | kStaleScale | kStaleMatrix,
  };
  void Changed(std::uint8_t self, std::uint8_t below);
  // Recompute a stale world value and keep it.
  Vector3 ComputePosition() const;
  Quaternion ComputeRotation() const;
  Vector3 ComputeScale() const;
  float ComputeEulerZ() const;
  Matrix4 ComputeMatrix() const;
  /// Marks `mask` stale here and everywhere below.
  void MarkStale(std::uint8_t mask);
  /// Clears the `deep_` bit `flag` here and up the tree, before a world value is kept.
  void Touch(std::uint8_t flag) const;

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};

  std::uint32_t localVersion_ = 0;
  mutable std::uint8_t stale_ = kStaleAll;
  // A bit set here is stale here and on every transform below (and set on
  // them too), so marking stops where it finds its bits already set.
  mutable std::uint8_t deep_ = kStaleAll;
  mutable Vector3 worldPosition_{0, 0, 0};
  mutable Quaternion worldRotation_{1, 0, 0, 0};
  mutable Vector3 worldScale_{1, 1, 1};
  mutable Matrix4 worldMatrix_{1.0f};
  mutable float worldEulerZ_ = 0;
  enum : std::uint8_t { kWatchPlacement = 1, kWatchScale = 2, kWatchTree = 4 };
  mutable std::uint8_t watch_ = 0;
  static std::atomic<std::uint64_t> watchedChanges_;
  static std::atomic<std::uint64_t> treeChanges_;
};

}  // namespace updraft
