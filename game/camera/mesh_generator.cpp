/*
 * Sizes a six-vertex sheet to the active virtual camera's view, colours it in three horizontal
 * rows and hands it to the object's render components. The virtual camera's lens size must be set
 * before the call, since the mesh keeps the size read here until the next call.
 */
#include "game/camera/mesh_generator.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/rig/camera_brain.h"
#include "engine/rig/virtual_camera.h"

namespace updraft {

void MeshGenerator::CreateBackgroundMesh() {
  Camera* main = Camera::main(world());
  CameraBrain* brain = main ? main->GetComponent<CameraBrain>() : nullptr;
  VirtualCamera* vcam = brain ? brain->ActiveVirtualCamera() : nullptr;
  if (!vcam) return;
  const float s = vcam->lens.orthographicSize;
  // Orthographic size is half the view height. Size 5 with aspect 0.5 gives height 5 and width
  // 2.5, so the mesh spans 5 by 10 units.
  height = (s + s) * 0.5f;
  width = height * main->aspect();

  auto mesh = std::make_shared<Mesh>();
  const float w = width, h = height;
  // Up the left edge, then down the right: 0 and 5 are the bottom corners, 1 and 4 the middle, 2
  // and 3 the top. The triangle indices and the colour list depend on this order.
  mesh->SetVertices({{-w, -h, 0}, {-w, 0, 0}, {-w, h, 0}, {w, h, 0}, {w, 0, 0}, {w, -h, 0}});
  // Lower band (bottom edge to middle line), then upper band; clockwise seen from the camera.
  mesh->SetTriangles({0, 4, 5, 0, 1, 4, 1, 2, 3, 1, 3, 4});

  auto* renderer = GetComponent<MeshRenderer>();
  if (!renderer) renderer = &gameObject().AddComponent<MeshRenderer>();
  auto* filter = GetComponent<MeshFilter>();
  if (!filter) filter = &gameObject().AddComponent<MeshFilter>();
  renderer->material = mat;
  filter->mesh = mesh;
  mesh->SetColors({color3, color2, color1, color1, color2, color3});
}

}  // namespace updraft
