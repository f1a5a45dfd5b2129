/*
 * Connects a single layer to the camera's movement announcements: Start subscribes, Move forwards
 * to the layer beside it, and disabling unsubscribes.
 */
#include "game/camera/parallax_object.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/camera/parallax_camera.h"
#include "game/camera/parallax_layer.h"

namespace updraft {

void ParallaxObject::Start() {
  if (!parallaxCamera)
    if (Camera* main = Camera::main(world())) parallaxCamera = main->GetComponent<ParallaxCamera>();
  if (ParallaxCamera* camera = parallaxCamera.Get())
    camera->onCameraTranslate.Add(*this, [this](float delta) { Move(delta); });
}

void ParallaxObject::Move(float delta) {
  // Looked up on every announcement, so a layer component added after start is moved too.
  if (auto* layer = GetComponent<ParallaxLayer>()) layer->Move(delta);
}

// Removal goes by owner, so calling this without an earlier subscription changes nothing.
void ParallaxObject::OnDisable() {
  if (ParallaxCamera* camera = parallaxCamera.Get()) camera->onCameraTranslate.Remove(*this);
}

}  // namespace updraft
