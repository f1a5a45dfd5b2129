#include "engine/app/headless.h"

#include "engine/app/stop_request.h"
#include "engine/core/world.h"

namespace updraft {

void RunHeadless(World& world, int frames, float frameSeconds, const std::function<void()>& afterFrame) {
  for (int i = 0; i < frames && !StopRequested(); ++i) {
    world.Frame(frameSeconds);
    if (afterFrame) afterFrame();
  }
}

void RunHeadless(World& world, int frames, const std::function<float(int frame)>& frameSeconds,
                 const std::function<void()>& afterFrame) {
  for (int i = 1; i <= frames && !StopRequested(); ++i) {
    world.Frame(frameSeconds(i));
    if (afterFrame) afterFrame();
  }
}

}  // namespace updraft
