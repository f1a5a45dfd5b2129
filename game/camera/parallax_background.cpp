/*
 * Subscribes to the camera at start, gathers the layers below this object and passes each
 * announced movement on to them. The subscription captures `this`, so it is withdrawn when the
 * object is destroyed.
 */
#include "game/camera/parallax_background.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/camera/parallax_camera.h"
#include "game/camera/parallax_layer.h"

namespace updraft {

void ParallaxBackground::Start() {
  if (!parallaxCamera)
    if (Camera* main = Camera::main(world())) parallaxCamera = main->GetComponent<ParallaxCamera>();
  // Registered under this object as owner, the same key OnDestroy uses to remove it.
  if (ParallaxCamera* camera = parallaxCamera.Get())
    camera->onCameraTranslate.Add(*this, [this](float delta) { Move(delta); });
  parallaxLayers.clear();
  for (Transform* child : transform().children())
    if (auto* layer = child->gameObject().GetComponent<ParallaxLayer>()) parallaxLayers.emplace_back(layer);
}

void ParallaxBackground::Move(float delta) {
  // Each reference is resolved again on every call, so a layer destroyed since start is skipped.
  for (const Ref<ParallaxLayer>& layer : parallaxLayers)
    if (ParallaxLayer* l = layer.Get()) l->Move(delta);
}

void ParallaxBackground::OnDestroy() {
  if (ParallaxCamera* camera = parallaxCamera.Get()) camera->onCameraTranslate.Remove(*this);
}

}  // namespace updraft
