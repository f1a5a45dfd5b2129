#pragma once
// LoadingMarkCtrl: the loading screen's sign of life. Bobs its object (a UI
// rect) up and down and cycles "LOADING", "LOADING.", ... on a label, on
// real time, so the screen moves in every frame while a scene loads.
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace updraft {

class RectTransform;
class Text;

class LoadingMarkCtrl : public Behaviour {
 public:
  /// Height of a hop, canvas units. Setting.
  float hopHeight = 28;
  /// Seconds per hop. Setting.
  float hopPeriod = 0.5f;
  /// Label whose text becomes "LOADING" and one to three dots. Setting; may be empty.
  Ref<GameObject> label;

  /// The hop's height above rest `t` seconds in: |sin|, a bounce.
  float HopAt(float t) const;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  Ref<RectTransform> rect_;
  ComponentOn<Text> labelText_;
  float restY_ = 0;
  float startedAt_ = 0;
  bool hasRest_ = false;
  int dots_ = -1;
};

}  // namespace updraft
