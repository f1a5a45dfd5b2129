#pragma once
// LevelBannerCtrl: a short banner with the level kind's name when the level
// progression moves on to another kind. It slides in from the side, holds
// and slides out, on game time (a pause holds it too); with reduced motion
// it simply shows and goes.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace updraft {

class RectTransform;

class LevelBannerCtrl : public Behaviour {
 public:
  /// The banner (moved sideways to slide) and its Text label. Settings.
  Ref<GameObject> bannerObj;
  Ref<GameObject> labelObj;
  /// The name shown for each level kind (EnvSpwanerCtrl::LevelsType::name);
  /// a kind not listed shows nothing. Setting.
  std::vector<std::pair<std::string, std::string>> kindNames;
  /// Seconds the banner is up, and of its slide in and out (game time). Settings.
  float showSeconds = 2;
  float slideSeconds = 0.25f;
  /// Canvas units it slides from. Setting.
  float slideDistance = 720;
  /// False: no slide (reduced motion).
  bool slides = true;

  /// The name shown for the kind `kind`, or "".
  std::string_view NameOf(std::string_view kind) const;
  /// The banner is up.
  bool shown() const;
  /// What it says now.
  std::string_view text() const;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Show(std::string_view name);

  std::int32_t lastIndex_ = -1;
  ComponentOn<RectTransform> bannerRect_;
  float left_ = 0;
  float restX_ = 0;
};

}  // namespace updraft
