#pragma once
// ControllerHintCtrl: keeps the lines of a card (the how-to-play panel) in
// step with the player's controls: the touch text while no game controller
// is connected, the controller text, which names the controller, while one
// is. Controllers come and go during play, so it follows every change.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"

namespace updraft {

class ControllerHintCtrl : public Behaviour {
 public:
  /// The labels, top first. Setting.
  std::vector<Ref<Text>> lines;
  /// What the labels say without a controller, one entry a label. Setting.
  std::vector<std::string> touchLines;
  /// What they say with one; kControllerName in an entry stands for the
  /// controller's name. Setting.
  std::vector<std::string> controllerLines;
  /// The longest name shown, in characters (a longer one is cut). Setting.
  int maxNameLength = 21;

  static constexpr const char* kControllerName = "{controller}";

 protected:
  void Start() override;
  void Update() override;

 private:
  void Show();
  int shownChanges_ = -1;
};

}  // namespace updraft
