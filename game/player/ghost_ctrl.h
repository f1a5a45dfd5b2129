#pragma once
// GhostCtrl: the ghost of the best run of a climb, a translucent copy of the
// character that follows that run's recorded path play frame by play frame
// (DailyClimb::ghost). It has no collider and no body: it never touches
// anything, draws nothing from the generators and leaves the run as it is.
// Its object is in every game scene, shown only while a ghost plays.
#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace updraft {

class DailyClimb;
class SpriteRenderer;

class GhostCtrl : public Behaviour {
 public:
  /// The sprite it draws with. Taken at start from this object.
  Ref<SpriteRenderer> rendererComp;

  /// Whether the ghost is drawn this frame (tests).
  bool isShowing() const;

 protected:
  void Start() override;
  /// Moves to the recorded position of the play frame being played, before
  /// the frame is drawn; hides when there is no ghost or its path has ended.
  void LateUpdate() override;

 private:
  DailyClimb* daily_ = nullptr;
  int shownFrame_ = -1;
};

}  // namespace updraft
