#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace updraft {

// Points are mapped one level at a time (scale, rotate, translate, then the
// parent's mapping), which is exact for any tree and needs no matrices.
Vector3 Transform::TransformPoint(const Vector3& local) const {
  Vector3 p = localPosition_ + localRotation_ * (localScale_ * local);
  return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse order: the parent's mapping, then translation, rotation and
// scale. With local position 1 and scale 2, local 2 maps to 5, and 5 comes back as (5 - 1) / 2 =
// 2. The conjugate equals the inverse only for a unit quaternion. An axis with scale 0 has no
// inverse and yields 0.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  Vector3 unrotated = glm::conjugate(localRotation_) * (p - localPosition_);
  auto safeDiv = [](float v, float s) { return s == 0.0f ? 0.0f : v / s; };
  return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y), safeDiv(unrotated.z, localScale_.z)};
}

std::atomic<std::uint64_t> Transform::watchedChanges_{1};
std::atomic<std::uint64_t> Transform::treeChanges_{1};

void Transform::Changed(std::uint8_t self, std::uint8_t below) {
  ++localVersion_;
  // A new parent comes with a stale scale, so it counts for both watches.
  if ((watch_ & kWatchPlacement) || ((watch_ & kWatchScale) && (self & kStaleScale))) NoteWatchedChange();
  stale_ |= self;
  if ((deep_ & below) != below)
    for (Transform* child : children_) child->MarkStale(below);
  // A turn leaves this transform's own position valid while the children's positions go stale, so
  // a bit may count as deep here only if it is in both masks.
  deep_ |= self & below;
}

void Transform::MarkStale(std::uint8_t mask) {
  // With mask 9 and deep_ 8, only bit 1 is new, and only that bit travels further down.
  const std::uint8_t add = mask & ~deep_;
  if (!add) return;
  stale_ |= add;
  deep_ |= add;
  for (Transform* child : children_) child->MarkStale(add);
}

void Transform::Touch(std::uint8_t flag) const {
  // Stopping at the first clear bit is enough: a deep bit set on an ancestor would also be set
  // here.
  for (const Transform* t = this; t && (t->deep_ & flag); t = t->parent_) t->deep_ &= ~flag;
}

Vector3 Transform::ComputePosition() const {
  Touch(kStalePosition);
  worldPosition_ = parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
  stale_ &= ~kStalePosition;
  return worldPosition_;
}

void Transform::SetPosition(const Vector3& worldPosition) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition;
  Changed(kMovedSelf, kMovedBelow);
}

Quaternion Transform::ComputeRotation() const {
  Touch(kStaleRotation);
  worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
  stale_ &= ~kStaleRotation;
  return worldRotation_;
}

void Transform::SetRotation(const Quaternion& worldRotation) {
  // World rotation is parent * local, so the local one is conjugate(parent) * world; normalizing
  // keeps rounding errors from building up over repeated calls.
  localRotation_ = parent_ ? glm::normalize(glm::conjugate(parent_->rotation()) * worldRotation) : worldRotation;
  Changed(kTurnedSelf, kTurnedBelow);
}

Vector3 Transform::ComputeScale() const {
  Touch(kStaleScale);
  worldScale_ = parent_ ? parent_->lossyScale() * localScale_ : localScale_;
  stale_ &= ~kStaleScale;
  return worldScale_;
}

float Transform::ComputeEulerZ() const {
  Touch(kStaleEuler);
  worldEulerZ_ = AngleZ(rotation());
  stale_ &= ~kStaleEuler;
  return worldEulerZ_;
}

Matrix4 Transform::ComputeMatrix() const {
  Touch(kStaleMatrix);
  // Scale applies first, then rotation, then translation, the same order TransformPoint uses.
  const Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                        glm::scale(Matrix4(1.0f), localScale_);
  worldMatrix_ = parent_ ? parent_->localToWorldMatrix() * local : local;
  stale_ &= ~kStaleMatrix;
  return worldMatrix_;
}

Matrix4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

Transform* Transform::Find(const std::string& name) const {
  for (Transform* child : children_)
    if (child->gameObject().name() == name) return child;
  return nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(*this)) {
    Log::Error("cannot parent '" + owner_->name() + "' under its own descendant");
    return;
  }
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();
  bool wasActive = owner_->activeInHierarchy();
  if (treeWatched() || (parent_ && parent_->treeWatched()) || (newParent && newParent->treeWatched()))
    NoteTreeChange();

  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  Changed(kStaleAll, kStaleAll);
  owner_->UpdateActiveInHierarchy();

  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3(1);
    auto safeDiv = [](float v, float s) { return s == 0.0f ? v : v / s; };
    SetLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                   safeDiv(worldScale.z, parentScale.z)});
  }
  World& world = owner_->world();
  if (parent_) world.SetSceneRecursive(*owner_, parent_->owner_->sceneId_);
  if (wasActive != owner_->activeInHierarchy()) world.HierarchyChanged(*owner_);
}

}  // namespace updraft
