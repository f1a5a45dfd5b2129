#pragma once
// Behaviours: components with per-frame hooks. A behaviour is put on a hook's
// list only if it overrides that hook (the base version takes it off the list
// the first time it runs), so idle hooks cost nothing.
//
// Order within one frame (see World::Frame):
//   1. main-thread hand-off          5. routines resume
//   2. input and UI events           6. LateUpdate, then the camera rig
//   3. physics steps: FixedUpdate,   7. tweens
//      Box2D, then contact/trigger   8. render: OnRenderImage, OnOverlay
//      hooks of that step            9. deferred destruction, scene loads
//   4. Start of newly enabled behaviours, then Update
// Start runs before the first FixedUpdate or Update of a behaviour, and after
// every object of its scene or template has had Awake.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace updraft {

class Collision2D;
class Collider2D;
class RenderTexture;

enum class Hook : std::uint8_t { FixedUpdate, Update, LateUpdate, RenderImage, Overlay, Count };

class Behaviour : public Component {
 public:
  bool started() const { return started_; }

  /// Starts `routine` on this behaviour: it runs at once to its first wait.
  /// Refused (with a warning) while the object is inactive.
  RoutineId StartCoroutine(Routine routine);
  /// Stops one routine of this behaviour; unknown or finished ids are ignored.
  void StopCoroutine(RoutineId id);
  /// Stops every routine of this behaviour.
  void StopAllCoroutines();

  // Hooks. Override the ones the behaviour needs.
  virtual void Start() {}
  virtual void FixedUpdate() { Unhook(Hook::FixedUpdate); }
  virtual void Update() { Unhook(Hook::Update); }
  virtual void LateUpdate() { Unhook(Hook::LateUpdate); }
  /// A solid contact began; runs after the physics step that found it.
  virtual void OnCollisionEnter2D(const Collision2D&) {}
  virtual void OnCollisionExit2D(const Collision2D&) {}
  /// Another collider entered one of this object's triggers (or this object's
  /// collider entered a trigger); runs after the physics step that found it.
  virtual void OnTriggerEnter2D(Collider2D&) {}
  virtual void OnTriggerExit2D(Collider2D&) {}
  /// After the camera has rendered: read `source`, write `destination`.
  virtual void OnRenderImage(RenderTexture& source, RenderTexture& destination);
  /// Whether OnRenderImage would change the picture this frame. While no
  /// hooked behaviour says so, the camera draws straight to the screen and
  /// the image-effect pass (two full-screen copies at least) is skipped.
  virtual bool WantsRenderImage() const { return true; }
  /// The overlay pass, drawn on top of everything (immediate-mode labels).
  virtual void OnOverlay() { Unhook(Hook::Overlay); }

 private:
  friend class World;
  void Unhook(Hook hook);

  bool started_ = false;
  std::uint8_t unhooked_ = 0;                       // bit per Hook the behaviour does not override
  int hookSlot_[static_cast<int>(Hook::Count)] = {-1, -1, -1, -1, -1};
  int startSlot_ = -1;
};

}  // namespace updraft
