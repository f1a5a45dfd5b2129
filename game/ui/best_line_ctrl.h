#pragma once
// BestLineCtrl: a line across the field at the height where this run beats
// the best score ("BEST"), placed when the game scene starts. When the run
// passes it (the score goes above the best), the line changes colour, a
// burst of sparkles goes off along it and "NewBest" plays: the player sees
// the record fall while still climbing. Without a best score (0) there is no line.
#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"

namespace updraft {

class ParticleSystem;
class SpriteRenderer;

class BestLineCtrl : public Behaviour {
 public:
  /// The line's renderer (on this object or a child). Setting.
  Ref<SpriteRenderer> line;
  /// Sparkles along the line when it is passed. Setting; may be empty.
  Ref<ParticleSystem> burst;
  /// The line's tint before and after it is passed. Settings.
  Color color{1, 1, 1, 1};
  Color passedColor{1, 1, 1, 1};

  /// The best score the line stands for (read at start), 0 for none.
  std::int32_t best() const { return best_; }
  /// The run has passed the line.
  bool passed() const { return passed_; }

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  std::int32_t best_ = 0;
  bool passed_ = false;
};

}  // namespace updraft
