/*
 * Steps a world through a fixed number of frames in a plain loop, never waiting on a clock.
 */
#include "engine/app/headless.h"

#include "engine/core/world.h"

namespace updraft {

void RunHeadless(World& world, int frames, float frameSeconds, const std::function<void()>& afterFrame) {
  // Without a callback the world runs the whole batch itself; otherwise control must return here
  // between frames.
  if (!afterFrame) {
    world.RunFrames(frames, frameSeconds);
    return;
  }
  for (int i = 0; i < frames; ++i) {
    world.Frame(frameSeconds);
    afterFrame();
  }
}

void RunHeadless(World& world, int frames, const std::function<float(int frame)>& frameSeconds,
                 const std::function<void()>& afterFrame) {
  for (int i = 1; i <= frames; ++i) {
    world.Frame(frameSeconds(i));
    if (afterFrame) afterFrame();
  }
}

}  // namespace updraft
