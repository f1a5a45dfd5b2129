#pragma once
// Small worlds for the level behaviours: a main camera the test moves by
// hand, a virtual camera whose lens gives the view's half height, a pool with
// plain templates, and counters for what a spawn point placed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/rig/virtual_camera.h"
#include "game/level/object_pooler_ctrl.h"
#include "tests/support/seeded_world.h"

namespace updraft::test {

inline constexpr float kFrame = test_support::kFrameSeconds;

/// A root with a sprite renderer `size` wide, tagged `tag`, and optional children of their own widths.
inline Template BoxTemplate(const std::string& name, Vector2 size, std::vector<float> childWidths = {},
                            std::string tag = "Untagged") {
  return Template(name, [=](GameObject& root) {
    root.SetTag(tag);
    root.AddComponent<SpriteRenderer>().SetSize(size);
    for (std::size_t i = 0; i < childWidths.size(); ++i) {
      GameObject& child = root.world().CreateGameObject(name + "Child" + std::to_string(i), &root);
      child.AddComponent<SpriteRenderer>().SetSize({childWidths[i], 1});
    }
  });
}

struct LevelWorld : test_support::SeededWorld {
  GameObject* camera = nullptr;
  VirtualCamera* vcam = nullptr;

  LevelWorld() : SeededWorld(7) {
    GameObject& cam = world.CreateGameObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    camera = &cam;
    GameObject& v = world.CreateGameObject("VCam");
    vcam = &v.AddComponent<VirtualCamera>();
    vcam->body = CameraBody::DoNothing;
    vcam->lens.orthographicSize = 8;
  }

  void CameraAt(float y) { camera->transform().SetPosition({0, y, -10}); }

  /// A pool object with the given definitions; its fill runs on the next frame's start.
  ObjectPoolerCtrl& Pool(std::vector<ObjectPoolerCtrl::Pool> pools, std::vector<ObjectPoolerCtrl::LevelPool> levels = {}) {
    auto& pool = world.CreateGameObject("Pool").AddComponent<ObjectPoolerCtrl>();
    pool.pools = std::move(pools);
    pool.levelPools = std::move(levels);
    return pool;
  }
};

}  // namespace updraft::test
