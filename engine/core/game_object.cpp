#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace updraft {

GameObject::GameObject(World& world, std::string name) : world_(&world), transform_(*this), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("layer " + std::to_string(layer) + " out of range 0..31 on '" + name_ + "'");
    return;
  }
  if (layer != layer_) Transform::NoteWatchedChange();  // colliders refilter on it
  layer_ = layer;
}

void GameObject::UpdateActiveInHierarchy() {
  const Transform* parent = transform_.parent();
  const bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
  // Below an unchanged object every flag is already right.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Children read this object's flag, so it has to be set first.
  for (Transform* child : transform_.children()) child->gameObject().UpdateActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
  if (active == activeSelf_) return;
  const bool was = activeInHierarchy_;
  activeSelf_ = active;
  UpdateActiveInHierarchy();
  // Under an inactive parent the switch flips but the cached flag stays false, so the world hears
  // nothing.
  if (was != activeInHierarchy_) world_->HierarchyChanged(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.gameObject_ = this;
  c.transform_ = &transform_;
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    b->isBehaviour_ = true;
    behaviours_.push_back(b);
  }
  components_.push_back(std::move(component));
  if (transform_.treeWatched()) Transform::NoteTreeChange();
  world_->ComponentAdded(c);
}

void GameObject::Detach(Component& c) {
  // Must come before the erase below, which destroys `c`.
  if (c.isBehaviour_) std::erase(behaviours_, static_cast<Behaviour*>(&c));
  std::erase_if(components_, [&c](const auto& p) { return p.get() == &c; });
}

}  // namespace updraft
