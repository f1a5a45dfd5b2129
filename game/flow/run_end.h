#pragma once
// RunEnd: what ended the run, for the game-over page. The character fills it
// when a hazard kills it, the remover when the character falls out of the
// view. Copies the hazard's name into its own buffer (no allocation on the
// death path) and keeps the hazard's sprite as the page's icon.
#include <cstring>
#include <memory>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

namespace updraft {

struct RunEnd {
  enum class Cause { None, Hazard, Fall };
  static constexpr std::size_t kMaxName = 31;

  Cause cause = Cause::None;
  /// The hazard's sprite (the one a player saw), or null.
  std::shared_ptr<const Sprite> icon;

  /// The name of the hazard's outermost object tagged "Enemy" (its kind:
  /// "Spike", "LaserLeft", "Bullet"...); "" unless the cause is a hazard.
  std::string_view hazard() const { return {hazard_, hazardLength_}; }

  /// A hazard touched: `part` is the object touched; its outermost "Enemy"
  /// ancestor names the kind, and that object's sprite (else the part's) is the icon.
  void SetHazard(const GameObject& part) {
    const GameObject* root = &part;
    while (const Transform* parent = root->transform().parent()) {
      if (!parent->gameObject().CompareTag("Enemy")) break;
      root = &parent->gameObject();
    }
    cause = Cause::Hazard;
    const std::string& name = root->name();
    hazardLength_ = name.size() < kMaxName ? name.size() : kMaxName;
    std::memcpy(hazard_, name.data(), hazardLength_);
    const SpriteRenderer* renderer = root->GetComponent<SpriteRenderer>();
    if (!renderer || !renderer->sprite) renderer = part.GetComponent<SpriteRenderer>();
    icon = renderer ? renderer->sprite : nullptr;
  }
  /// The character fell out of the view.
  void SetFall() {
    cause = Cause::Fall;
    hazardLength_ = 0;
    icon = nullptr;
  }
  void Clear() {
    cause = Cause::None;
    hazardLength_ = 0;
    icon = nullptr;
  }

 private:
  char hazard_[kMaxName + 1] = {};
  std::size_t hazardLength_ = 0;
};

}  // namespace updraft
