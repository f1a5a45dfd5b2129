/*
 * Reaches the world and the name through the owning object, so neither can be used before
 * GameObject::Attach.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace updraft {

World& Component::world() const { return gameObject_->world(); }
const std::string& Component::name() const { return gameObject_->name(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Stored before the world re-evaluates the component.
  enabled_ = enabled;
  world().RefreshActive(*this);
}

}  // namespace updraft
