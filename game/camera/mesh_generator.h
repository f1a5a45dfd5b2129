#pragma once
// MeshGenerator: the background behind everything, a six-vertex mesh the size
// of the camera's view whose vertex colours blend three colours from the top
// edge (color1) through the middle line (color2) to the bottom edge (color3).
// Its object carries a MeshRenderer and a MeshFilter, and should move with
// the camera (a child of it) with its origin at the centre of the view.
#include <memory>

#include "engine/core/behaviour.h"
#include "engine/math/types.h"

namespace updraft {

class Material;

class MeshGenerator : public Behaviour {
 public:
  /// Half the width of the mesh, world units; written by CreateBackgroundMesh.
  float width = 1;
  /// Half the height of the mesh, world units; written by CreateBackgroundMesh.
  float height = 1;
  /// Given to the object's MeshRenderer; it must draw vertex colours
  /// (nullptr: the renderer's default, "Unlit/VertexColor").
  std::shared_ptr<Material> mat;
  /// Top edge.
  Color color1{0.357f, 0.310f, 0.812f, 1};
  /// Middle line.
  Color color2{0.435f, 0.612f, 0.941f, 1};
  /// Bottom edge.
  Color color3{0.749f, 0.890f, 1.0f, 1};

  /// Builds a new mesh from the orthographic size of the main camera's active
  /// virtual camera and the main camera's aspect, and hands it to the
  /// object's MeshFilter (replacing the previous one) and `mat` to its
  /// MeshRenderer. Does nothing when there is no main camera, brain or active
  /// virtual camera; a missing MeshFilter or MeshRenderer is added.
  void CreateBackgroundMesh();
};

}  // namespace updraft
