#include "content/camera_objects.h"
#include "content/sprite_library.h"

#include <memory>
#include <string>

#include "content/asset_root.h"
#include "content/common_objects.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"
#include "engine/rig/impulse_listener.h"
#include "engine/rig/virtual_camera.h"
#include "game/camera/camera_axis_lock_ctrl.h"
#include "game/camera/camera_ratio_controller.h"
#include "game/camera/mesh_generator.h"
#include "game/camera/parallax_background.h"
#include "game/camera/parallax_camera.h"
#include "game/camera/parallax_layer.h"
#include "game/camera/ripple_effect.h"
#include "game/camera/round_camera_pos.h"
#include "game/camera/tiled_sprite_renderer.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

// Drawn behind the playing field: the gradient, then the layers far to near.
constexpr int kBackgroundLayer = -1;
constexpr int kGradientOrder = -100;
// The rink sits behind every gameplay sprite (orders 0 and up).
constexpr int kRinkOrder = -5;

GameObject& AddBackground(World& world, GameObject& camera, const CameraContentData& content) {
  GameObject& background = world.CreateGameObject("Background", &camera);
  // At the centre of the view, behind everything (the camera sits at z -10).
  background.transform().SetLocalPosition({0, 0, 20});
  background.AddComponent<MeshFilter>();
  auto& renderer = background.AddComponent<MeshRenderer>();
  renderer.sortingLayer = kBackgroundLayer;
  renderer.sortingOrder = kGradientOrder;
  auto& generator = background.AddComponent<MeshGenerator>();
  generator.mat = std::make_shared<Material>(Shader::Find("Unlit/VertexColor"));
  generator.color1 = content.skyTop;
  generator.color2 = content.skyMiddle;
  generator.color3 = content.skyBottom;
  return background;
}

GameObject& AddVirtualCamera(World& world, const CameraContentData& content) {
  GameObject& object = world.CreateGameObject("CM vcam1");
  object.transform().SetPosition({0, 0, -10});
  auto& vcam = object.AddComponent<VirtualCamera>();
  // A 10-unit field on a 9:16 screen until the ratio controller fits the real one.
  vcam.lens.orthographicSize = 10.0f * 16.0f / 9.0f * 0.5f;
  FramingTransposer& framing = vcam.framing();
  framing.m_ScreenX = content.screenX;
  // The character's controller moves it to the flight height and back.
  framing.m_ScreenY = content.screenY.defaultPos;
  framing.m_XDamping = content.xDamping;
  framing.m_YDamping = content.yDamping;
  framing.m_DeadZoneHeight = content.deadZoneHeight;
  framing.m_DeadZoneTop = content.deadZoneTop;
  framing.m_DeadZoneBottom = content.deadZoneBottom;
  // The axis lock runs before the rounding, so the final position is both locked and on the grid.
  auto& lock = object.AddComponent<CameraAxisLockCtrl>();
  lock.axis = u'x';
  lock.position = 0;
  object.AddComponent<RoundCameraPos>().m_PixelsPerUnit = kSpritePixelsPerUnit;
  // Shakes move the view by whole texels, so the pixel art stays on its grid.
  object.AddComponent<ImpulseListener>().m_Snap = 1.0f / kSpritePixelsPerUnit;
  return object;
}

GameObject& AddRink(World& world, const CameraContentData& content) {
  GameObject& rink = world.CreateGameObject("Rink");
  auto& renderer = rink.AddComponent<TiledSpriteRenderer>();
  renderer.sprite = LoadWorldSprite(content.rinkSprite);
  renderer.sortingOrder = kRinkOrder;
  return rink;
}

void AddParallaxLayers(World& world, const CameraContentData& content) {
  GameObject& root = world.CreateGameObject("Parallax Background");
  root.AddComponent<ParallaxBackground>();
  for (const ParallaxLayerData& layerData : content.parallax) {
    GameObject& layer = world.CreateGameObject(layerData.name, &root);
    layer.AddComponent<ParallaxLayer>().parallaxFactor = layerData.factor;
    auto& renderer = layer.AddComponent<TiledSpriteRenderer>();
    renderer.sprite = LoadWorldSprite(layerData.sprite);
    renderer.color = layerData.tint;
    renderer.sortingLayer = kBackgroundLayer;
    renderer.sortingOrder = layerData.order;
  }
}

}  // namespace FILE_LOCAL
}  // namespace

GameCameraObjects AddGameCameraObjects(World& world, const CameraContentData& content) {
  GameCameraObjects out;
  GameObject& camera = AddMainCamera(world);
  // Whatever the gradient does not cover yet blends into its bottom edge.
  camera.GetComponent<Camera>()->backgroundColor = content.skyBottom;
  camera.AddComponent<ParallaxCamera>();
  auto& ripple = camera.AddComponent<RippleEffect>();
  ripple.refractionStrength = content.rippleRefraction;
  ripple.reflectionColor = content.rippleReflectionColor;
  ripple.reflectionStrength = content.rippleReflection;
  ripple.waveSpeed = content.rippleWaveSpeed;
  ripple.shader = Shader::Load(AssetPath("assets/shaders"), "ripple");
  GameObject& background = FILE_LOCAL::AddBackground(world, camera, content);

  out.mainCamera = &camera;
  out.vcam = &FILE_LOCAL::AddVirtualCamera(world, content);
  out.rink = &FILE_LOCAL::AddRink(world, content);
  FILE_LOCAL::AddParallaxLayers(world, content);

  auto& ratio = camera.AddComponent<CameraRatioController>();
  ratio.rink = out.rink->GetComponent<TiledSpriteRenderer>();
  ratio.backgroundMeshGenerator = background;
  return out;
}

}  // namespace updraft
