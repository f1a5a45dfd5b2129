#pragma once
// What an ad network implements for one rewarded ad: the SDK side behind
// RewardedAd. A phone build puts a real SDK behind this; desktop and headless
// builds use SimulatedAdNetwork. Main thread only, except where a network
// says otherwise about its own threads.
#include <string>

#include "engine/ads/ad_event.h"
#include "engine/ads/ad_request.h"

namespace updraft {

/// What the user earned by watching to the end.
struct Reward {
  std::string type;
  double amount = 0;
};

/// Why a load failed.
struct AdError {
  int code = 0;
  std::string message;
};

/// The notifications of one ad. A network raises them on the main thread
/// only, at the world's main-thread hand-off (the start of a frame).
struct RewardedAdEvents {
  AdEvent<> OnAdLoaded;
  AdEvent<const AdError&> OnAdFailedToLoad;
  AdEvent<const Reward&> OnUserEarnedReward;
  /// The ad was dismissed, whether or not the reward was earned.
  AdEvent<> OnAdClosed;
};

class RewardedAdClient {
 public:
  virtual ~RewardedAdClient() = default;

  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  /// The RewardedAd that owns this client is gone: cancel a load in flight
  /// (no notification may follow it). A video on screen plays on and still
  /// raises its notifications.
  virtual void Release() = 0;

  RewardedAdEvents& events() { return events_; }

 private:
  RewardedAdEvents events_;
};

}  // namespace updraft
