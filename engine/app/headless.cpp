#include "engine/app/headless.h"

#include "engine/core/world.h"

namespace updraft {

void RunHeadless(World& world, int frames, float frameSeconds) { world.RunFrames(frames, frameSeconds); }

}  // namespace updraft
