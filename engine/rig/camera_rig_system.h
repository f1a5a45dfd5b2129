#pragma once
// The camera rig of a world: keeps the enabled virtual cameras and the
// impulses, and every frame in LateFrame (order 100: after every LateUpdate,
// before tweens at 200) updates each enabled brain's active virtual camera
// and copies its result onto the brain's Camera.
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/system.h"
#include "engine/rig/impulse_manager.h"

namespace updraft {

class CameraBrain;
class VirtualCamera;
class World;

class CameraRigSystem : public System {
 public:
  /// The world's rig, made on first use (brains and virtual cameras make sure it exists).
  static CameraRigSystem& Of(World& world);

  int order() const override { return 100; }
  void LateFrame(World& world) override;

  /// The active virtual camera (see CameraBrain::ActiveVirtualCamera), or nullptr.
  VirtualCamera* ActiveVirtualCamera() const;
  ImpulseManager& impulses() { return impulses_; }

  // Registration, called by VirtualCamera as it is enabled and disabled.
  void AddVirtualCamera(VirtualCamera& vcam);
  void RemoveVirtualCamera(VirtualCamera& vcam);
  // Registration, called by CameraBrain as it is enabled and disabled.
  void AddBrain(CameraBrain& brain);
  void RemoveBrain(CameraBrain& brain);

 private:
  std::vector<VirtualCamera*> vcams_;
  std::vector<CameraBrain*> brains_;
  unsigned long long nextSerial_ = 0;
  Ref<VirtualCamera> lastActive_;
  ImpulseManager impulses_;
};

}  // namespace updraft
