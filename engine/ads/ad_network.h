#pragma once
// The mobile advertising SDK of a world. The app installs the platform's
// network before first use; otherwise the simulated network is used.
#include <memory>
#include <string>

namespace updraft {

class RewardedAdClient;
class World;

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;

  /// The world's network; installs a SimulatedAdNetwork with default
  /// settings on first use if none was installed.
  static AdNetwork& Of(World& world);
  /// Makes `network` the world's network. The world owns it and destroys it
  /// with its systems (after its objects), which must stop every thread of
  /// the network. Replacing a network drops the old one at once.
  static AdNetwork& Install(World& world, std::unique_ptr<AdNetwork> network);

  /// Makes the SDK side of one rewarded ad.
  virtual std::shared_ptr<RewardedAdClient> CreateRewardedAd(const std::string& adUnitId) = 0;
  /// Called on the main thread every frame in EarlyFrame, after the UI event system.
  virtual void Frame(World&) {}
};

}  // namespace updraft
