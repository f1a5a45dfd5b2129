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
#include "game/player/camera_y_pos_class.h"

namespace updraft {
namespace {

// Drawn behind the playing field: the gradient, then the layers far to near.
constexpr int kBackgroundLayer = -1;
constexpr int kGradientOrder = -100;
// The rink sits behind every gameplay sprite (orders 0 and up).
constexpr int kRinkOrder = -5;

struct LayerSpec {
  const char* name;
  const char* sprite;
  /// Share of the camera's climb the layer copies: far layers nearly stand still on screen.
  float parallaxFactor;
  int sortingOrder;
  Color tint;
};

// Far stars drift slowest; the near cloud banks pass at half the field's speed.
constexpr LayerSpec kLayers[] = {
    {"Far", "bg_far.png", 0.9f, -30, {1, 1, 1, 0.8f}},
    {"Mid", "bg_mid.png", 0.75f, -20, {1, 1, 1, 0.9f}},
    {"Near", "bg_near.png", 0.5f, -10, {1, 1, 1, 1}},
};

GameObject& AddBackground(World& world, GameObject& camera) {
  GameObject& background = world.CreateGameObject("Background", &camera);
  // At the centre of the view, behind everything (the camera sits at z -10).
  background.transform().SetLocalPosition({0, 0, 20});
  background.AddComponent<MeshFilter>();
  auto& renderer = background.AddComponent<MeshRenderer>();
  renderer.sortingLayer = kBackgroundLayer;
  renderer.sortingOrder = kGradientOrder;
  auto& generator = background.AddComponent<MeshGenerator>();
  generator.mat = std::make_shared<Material>(Shader::Find("Unlit/VertexColor"));
  // Sky colours that match the sprites: violet at the top, light blue below.
  generator.color1 = Color(0x5b / 255.0f, 0x4f / 255.0f, 0xcf / 255.0f, 1);
  generator.color2 = Color(0x6f / 255.0f, 0x9c / 255.0f, 0xf0 / 255.0f, 1);
  generator.color3 = Color(0xbf / 255.0f, 0xe3 / 255.0f, 0xff / 255.0f, 1);
  return background;
}

GameObject& AddVirtualCamera(World& world) {
  GameObject& object = world.CreateGameObject("CM vcam1");
  object.transform().SetPosition({0, 0, -10});
  auto& vcam = object.AddComponent<VirtualCamera>();
  // A 10-unit field on a 9:16 screen until the ratio controller fits the real one.
  vcam.lens.orthographicSize = 10.0f * 16.0f / 9.0f * 0.5f;
  FramingTransposer& framing = vcam.framing();
  framing.m_ScreenX = 0.5f;
  framing.m_ScreenY = CameraYPosClass{}.defaultPos;
  framing.m_XDamping = 0;
  // Quick enough to keep a launched character in view, slow enough not to jerk.
  framing.m_YDamping = 0.35f;
  // Follow a rise at once; never follow down, so bounces do not bob the view
  // and a falling character drops out of it.
  framing.m_DeadZoneHeight = 0;
  framing.m_DeadZoneTop = 0;
  framing.m_DeadZoneBottom = 1;
  // The axis lock runs before the rounding, so the final position is both locked and on the grid.
  auto& lock = object.AddComponent<CameraAxisLockCtrl>();
  lock.axis = u'x';
  lock.position = 0;
  object.AddComponent<RoundCameraPos>().m_PixelsPerUnit = kSpritePixelsPerUnit;
  object.AddComponent<ImpulseListener>();
  return object;
}

GameObject& AddRink(World& world) {
  GameObject& rink = world.CreateGameObject("Rink");
  auto& renderer = rink.AddComponent<TiledSpriteRenderer>();
  renderer.sprite = LoadWorldSprite("rink.png");
  renderer.sortingOrder = kRinkOrder;
  return rink;
}

void AddParallaxLayers(World& world) {
  GameObject& root = world.CreateGameObject("Parallax Background");
  root.AddComponent<ParallaxBackground>();
  for (const LayerSpec& spec : kLayers) {
    GameObject& layer = world.CreateGameObject(spec.name, &root);
    layer.AddComponent<ParallaxLayer>().parallaxFactor = spec.parallaxFactor;
    auto& renderer = layer.AddComponent<TiledSpriteRenderer>();
    renderer.sprite = LoadWorldSprite(spec.sprite);
    renderer.color = spec.tint;
    renderer.sortingLayer = kBackgroundLayer;
    renderer.sortingOrder = spec.sortingOrder;
  }
}

}  // namespace

GameCameraObjects AddGameCameraObjects(World& world) {
  GameCameraObjects out;
  GameObject& camera = AddMainCamera(world);
  camera.GetComponent<Camera>()->backgroundColor = Color(0xbf / 255.0f, 0xe3 / 255.0f, 0xff / 255.0f, 1);
  camera.AddComponent<ParallaxCamera>();
  auto& ripple = camera.AddComponent<RippleEffect>();
  ripple.shader = Shader::Load(AssetPath("assets/shaders"), "ripple");
  GameObject& background = AddBackground(world, camera);

  out.mainCamera = &camera;
  out.vcam = &AddVirtualCamera(world);
  out.rink = &AddRink(world);
  AddParallaxLayers(world);

  auto& ratio = camera.AddComponent<CameraRatioController>();
  ratio.rink = out.rink->GetComponent<TiledSpriteRenderer>();
  ratio.backgroundMeshGenerator = background;
  return out;
}

}  // namespace updraft
