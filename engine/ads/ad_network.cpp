#include "engine/ads/ad_network.h"

#include "engine/ads/simulated_ad_network.h"
#include "engine/core/system.h"
#include "engine/core/world.h"

namespace updraft {

namespace {
namespace FILE_LOCAL {

// Owns the world's network so it goes with the world's systems, after the
// objects (whose ads may still release themselves on the way out).
class AdSystem : public System {
 public:
  // After input and the UI event system: the video's close button has been handled.
  int order() const override { return -40; }
  void EarlyFrame(World& world) override {
    if (network) network->Frame(world);
  }
  std::unique_ptr<AdNetwork> network;
};

AdSystem& SystemOf(World& world) { return world.GetOrAddSystem<AdSystem>(); }

}  // namespace FILE_LOCAL
}  // namespace

AdNetwork& AdNetwork::Of(World& world) {
  FILE_LOCAL::AdSystem& system = FILE_LOCAL::SystemOf(world);
  if (!system.network) system.network = std::make_unique<SimulatedAdNetwork>(world);
  return *system.network;
}

AdNetwork& AdNetwork::Install(World& world, std::unique_ptr<AdNetwork> network) {
  FILE_LOCAL::AdSystem& system = FILE_LOCAL::SystemOf(world);
  system.network = std::move(network);
  return *system.network;
}

}  // namespace updraft
