#pragma once
// Holds the mesh its object's MeshRenderer draws.
#include <memory>

#include "engine/core/component.h"
#include "engine/render/mesh.h"

namespace updraft {

class MeshFilter : public Component {
 public:
  /// Replacing it drops the previous mesh (when nothing else holds it).
  std::shared_ptr<Mesh> mesh;
};

}  // namespace updraft
