#pragma once
// A rewarded video ad for one ad unit, on the world's ad network.
//
//   RewardedAd ad(world, "unit-id");
//   ad.OnUserEarnedReward().AddListener([](const Reward&) { ... });
//   ad.OnAdClosed().AddListener([] { ... });
//   ad.LoadAd(AdRequest::Builder().Build());
//   ...  if (ad.IsLoaded()) ad.Show();
//
// Every notification runs on the main thread at the start of a frame (the
// world's main-thread hand-off), never inside the call that caused it.
// States: not loaded -> loading -> loaded (OnAdLoaded) or failed
// (OnAdFailedToLoad) -> showing -> closed (OnUserEarnedReward first if the
// video was watched to the end, then OnAdClosed). A shown ad is used up; make
// or load a new one for the next showing.
//
// Dropping the ad cancels a load in flight (no notification follows). A video
// on screen plays on and still raises its reward and closed notifications to
// the listeners added, so the handlers must stay valid until OnAdClosed.
// Main thread only.
#include <memory>
#include <string>

#include "engine/ads/ad_request.h"
#include "engine/ads/rewarded_ad_client.h"

namespace updraft {

class World;

class RewardedAd {
 public:
  /// An ad for `adUnitId` made by the world's network (AdNetwork::Of).
  RewardedAd(World& world, std::string adUnitId);
  ~RewardedAd();
  RewardedAd(const RewardedAd&) = delete;
  RewardedAd& operator=(const RewardedAd&) = delete;

  const std::string& adUnitId() const { return adUnitId_; }

  AdEvent<const Reward&>& OnUserEarnedReward() { return client_->events().OnUserEarnedReward; }
  AdEvent<>& OnAdClosed() { return client_->events().OnAdClosed; }
  AdEvent<>& OnAdLoaded() { return client_->events().OnAdLoaded; }
  AdEvent<const AdError&>& OnAdFailedToLoad() { return client_->events().OnAdFailedToLoad; }

  /// Starts loading; the result arrives as OnAdLoaded or OnAdFailedToLoad.
  /// Ignored while a load is in flight, while loaded and while showing (the
  /// pending load finishes once). After a failure or a showing it loads anew.
  void LoadAd(const AdRequest& request) { client_->LoadAd(request); }
  /// Whether a loaded ad is ready to show.
  bool IsLoaded() const { return client_->IsLoaded(); }
  /// Shows the loaded ad full screen over the game. Does nothing unless
  /// IsLoaded().
  void Show() { client_->Show(); }

 private:
  std::string adUnitId_;
  std::shared_ptr<RewardedAdClient> client_;
};

}  // namespace updraft
