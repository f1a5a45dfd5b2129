#include "game/ui/first_meeting_tips_ctrl.h"

#include <algorithm>

#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/level/object_pooler_ctrl.h"
#include "game/ui/touch_to_play_ctrl.h"

namespace updraft {

void FirstMeetingTipsCtrl::Start() {
  Prefs& prefs = world().prefs();
  keys_.clear();
  seen_.assign(tips.size(), 0);
  unsaved_.assign(tips.size(), 0);
  for (std::size_t i = 0; i < tips.size(); ++i) {
    keys_.push_back(kSeenKeyPrefix + tips[i].first);
    // Only a clean 1 counts: a damaged or unknown value shows the tip again.
    seen_[i] = prefs.GetInt(keys_[i], 0) == 1;
  }
  if (GameObject* band = bandObj.Get()) {
    // Shown once now, so the lists it joins have room for it when it shows in play.
    band->SetActive(true);
    band->SetActive(false);
  }
  if (GameObject* label = labelObj.Get())
    if (auto* t = label->GetComponent<Text>()) t->text.reserve(64);
  if (GameObject* icon = iconObj.Get())
    if (auto* rect = icon->GetComponent<RectTransform>()) {
      iconHeight_ = rect->sizeDelta.y;
      iconMaxWidth_ = rect->sizeDelta.x;
    }
  // Room for every object a tip can name, so collecting them later never allocates.
  std::size_t room = 0;
  if (ObjectPoolerCtrl* pool = ObjectPoolerCtrl::Instance)
    for (const auto& p : pool->pools) room += static_cast<std::size_t>(std::max(p.size, 0)) * p.templates.size();
  if (GameObject* column = world().Find("StartColumn")) room += static_cast<std::size_t>(column->transform().childCount());
  candidates_.reserve(room);
  if (auto* touch = world().FindObjectOfType<TouchToPlayCtrl>()) card_ = touch->touchToPlayPanel;
}

std::string_view FirstMeetingTipsCtrl::WordsOf(std::string_view kind) const {
  for (const auto& [key, words] : tips)
    if (key == kind) return words;
  return {};
}

bool FirstMeetingTipsCtrl::Seen(std::string_view kind) const {
  for (std::size_t i = 0; i < tips.size() && i < seen_.size(); ++i)
    if (tips[i].first == kind) return seen_[i] != 0;
  return false;
}

bool FirstMeetingTipsCtrl::shown() const {
  const GameObject* band = bandObj.Get();
  return band && band->activeSelf();
}

std::string_view FirstMeetingTipsCtrl::shownKind() const {
  return shown() && shownTip_ < tips.size() ? std::string_view(tips[shownTip_].first) : std::string_view();
}

std::string_view FirstMeetingTipsCtrl::text() const {
  const GameObject* label = labelObj.Get();
  const Text* t = label ? label->GetComponent<Text>() : nullptr;
  return t ? std::string_view(t->text) : std::string_view();
}

void FirstMeetingTipsCtrl::SaveSeen() {
  for (std::size_t i = 0; i < unsaved_.size() && i < keys_.size(); ++i)
    if (unsaved_[i]) {
      world().prefs().SetInt(keys_[i], 1);
      unsaved_[i] = 0;
    }
}

void FirstMeetingTipsCtrl::OnDestroy() { SaveSeen(); }

void FirstMeetingTipsCtrl::CollectCandidates() {
  ObjectPoolerCtrl* pool = ObjectPoolerCtrl::Instance;
  if (!pool || !pool->isFilled()) return;
  collected_ = true;
  auto add = [this](GameObject* object, std::size_t tip) {
    if (object && candidates_.size() < candidates_.capacity()) candidates_.push_back({Ref<GameObject>(*object), tip});
  };
  // Pooled objects carry their kind's name, and so do the start column's.
  for (std::size_t tip = 0; tip < tips.size(); ++tip)
    for (std::size_t i = 0, n = pool->QueueSize(tips[tip].first); i < n; ++i) add(pool->QueueAt(tips[tip].first, i), tip);
  if (GameObject* column = world().Find("StartColumn"))
    for (Transform* child : column->transform().children())
      for (std::size_t tip = 0; tip < tips.size(); ++tip)
        if (child->gameObject().name() == tips[tip].first) add(&child->gameObject(), tip);
}

bool FirstMeetingTipsCtrl::WhollyInView(const GameObject& object, float bottom, float top, float left,
                                        float right) const {
  // The object's own sprite and its parts' (a laser's emitter and beam).
  bool any = false;
  float lo = 0, hi = 0, minX = 0, maxX = 0;
  auto take = [&](const GameObject& o) {
    const auto* renderer = o.GetComponent<SpriteRenderer>();
    if (!renderer || !renderer->sprite || !o.activeInHierarchy()) return;
    const Bounds b = renderer->bounds();
    if (!any) {
      lo = b.min().y, hi = b.max().y, minX = b.min().x, maxX = b.max().x;
      any = true;
      return;
    }
    lo = std::min(lo, b.min().y), hi = std::max(hi, b.max().y);
    minX = std::min(minX, b.min().x), maxX = std::max(maxX, b.max().x);
  };
  take(object);
  for (Transform* child : object.transform().children()) take(child->gameObject());
  // Wholly inside top to bottom; across, some of it on screen (walls and
  // lasers reach in from beyond the sides).
  return any && lo >= bottom && hi <= top && maxX > left && minX < right;
}

void FirstMeetingTipsCtrl::Show(std::size_t tip, const GameObject& object) {
  GameObject* band = bandObj.Get();
  if (!band) return;
  seen_[tip] = 1;
  unsaved_[tip] = 1;
  shownTip_ = tip;
  left_ = showSeconds;
  if (GameObject* label = labelObj.Get())
    if (auto* t = label->GetComponent<Text>()) t->SetText(tips[tip].second);
  // The kind's own sprite, kept to its shape within the icon's box.
  const SpriteRenderer* renderer = object.GetComponent<SpriteRenderer>();
  if (!renderer || !renderer->sprite)
    for (Transform* child : object.transform().children())
      if (const auto* r = child->gameObject().GetComponent<SpriteRenderer>(); r && r->sprite) {
        renderer = r;
        break;
      }
  if (GameObject* icon = iconObj.Get()) {
    const bool has = renderer && renderer->sprite;
    icon->SetActive(has);
    if (has) {
      if (auto* image = icon->GetComponent<Image>()) image->sprite = renderer->sprite;
      const Vector2 size = renderer->sprite->size();
      if (auto* rect = icon->GetComponent<RectTransform>(); rect && size.y > 0) {
        const float width = std::min(iconMaxWidth_, iconHeight_ * size.x / size.y);
        rect->sizeDelta = {width, width * size.y / size.x};
      }
    }
  }
  band->SetActive(true);
}

void FirstMeetingTipsCtrl::Update() {
  // Time stands still: no play goes on, so the marks can be written.
  if (world().time().timeScale() == 0) SaveSeen();
  if (const GameObject* card = card_.Get(); card && card->activeInHierarchy()) return;
  if (GameObject* band = bandObj.Get(); band && band->activeSelf()) {
    left_ -= world().time().deltaTime();
    if (left_ <= 0) band->SetActive(false);
    return;
  }
  if (!collected_) CollectCandidates();
  Camera* camera = Camera::main(world());
  if (!camera) return;
  const Vector3 at = camera->transform().position();
  const Vector2 half = camera->visibleSize() * 0.5f;
  for (const Candidate& c : candidates_) {
    if (seen_[c.tip]) continue;
    const GameObject* object = c.object.Get();
    if (!object || !object->activeInHierarchy()) continue;
    if (WhollyInView(*object, at.y - half.y, at.y + half.y, at.x - half.x, at.x + half.x)) {
      Show(c.tip, *object);
      return;
    }
  }
}

}  // namespace updraft
