#pragma once
// FeelToggleCtrl: a button that switches one of the feel settings
// (FeelPrefs: reduced motion or haptics) and says its state on its label.
// On the main menu and the pause screen.
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace updraft {

class FeelToggleCtrl : public Behaviour {
 public:
  enum class Setting { ReduceMotion, Haptics };

  Setting setting = Setting::ReduceMotion;
  /// The Text that says the state. Setting.
  Ref<GameObject> labelObj;

  /// Switches the setting (stored at once) and relabels every toggle of the scene.
  void OnToggleClicked();
  /// The setting's state now.
  bool isOn() const;
  /// Writes the label for the current state.
  void Refresh();

 protected:
  void Start() override { Refresh(); }
};

}  // namespace updraft
