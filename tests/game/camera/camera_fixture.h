#pragma once
// A small world for the camera tests: a main camera with the rig's brain, a
// framing virtual camera (no damping, no dead zone) with the axis lock and
// the pixel rounding, and a character to follow.
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/rig/camera_brain.h"
#include "engine/rig/virtual_camera.h"
#include "game/camera/camera_axis_lock_ctrl.h"
#include "game/camera/round_camera_pos.h"
#include "tests/support/seeded_world.h"

namespace updraft::testing {

struct CameraFixture : test_support::SeededWorld {
  explicit CameraFixture(int screenWidth = 720, int screenHeight = 1280) : SeededWorld(0) {
    world.screen() = {screenWidth, screenHeight};
    CameraAxisLockCtrl::t = 0;
    GameObject& cam = world.CreateGameObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 0, -10});
    camera = &cam.AddComponent<Camera>();
    brain = &cam.AddComponent<CameraBrain>();

    GameObject& v = world.CreateGameObject("CM vcam1");
    v.transform().SetPosition({0, 0, -10});
    vcam = &v.AddComponent<VirtualCamera>();
    vcam->lens.orthographicSize = 8;
    FramingTransposer& f = vcam->framing();
    f.m_XDamping = 0;
    f.m_YDamping = 0;
    f.m_ScreenY = 0.6f;
    lock = &v.AddComponent<CameraAxisLockCtrl>();
    vcamObject = &v;

    player = &world.CreateGameObject("Player");
  }
  ~CameraFixture() { CameraAxisLockCtrl::t = 0; }

  Vector3 CameraPosition() const { return camera->transform().position(); }

  Camera* camera = nullptr;
  CameraBrain* brain = nullptr;
  VirtualCamera* vcam = nullptr;
  GameObject* vcamObject = nullptr;
  CameraAxisLockCtrl* lock = nullptr;
  GameObject* player = nullptr;
};

}  // namespace updraft::testing
