#pragma once
// A UI rectangle filled with a sprite (stretched to the rect) or, without a
// sprite, a plain colour.
#include <memory>

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace updraft {

class Image : public Graphic {
 public:
  /// Drawn stretched over the rect, tinted by drawColor(); nullptr: a plain
  /// rectangle of drawColor().
  std::shared_ptr<const Sprite> sprite;
};

}  // namespace updraft
