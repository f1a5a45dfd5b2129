#pragma once
// Engine systems (physics, input, rendering, audio, tweens, the camera rig,
// UI) plug into the frame through these phases. Systems run in ascending
// `order` within a phase.

namespace updraft {

class World;

class System {
 public:
  virtual ~System() = default;
  /// Lower runs first within each phase.
  virtual int order() const { return 0; }

  /// After the main-thread hand-off: sample input, handle UI presses.
  virtual void EarlyFrame(World&) {}
  /// One physics step, after every FixedUpdate hook of that step.
  virtual void PhysicsStep(World&, float /*stepSeconds*/) {}
  /// After every LateUpdate hook: the camera rig, then tweens.
  virtual void LateFrame(World&) {}
  /// Draw the frame.
  virtual void Render(World&) {}
  /// Before deferred destruction and scene loads.
  virtual void EndFrame(World&) {}
  /// An object tree is about to be unloaded with its scene.
  virtual void SceneUnloading(World&) {}
};

}  // namespace updraft
