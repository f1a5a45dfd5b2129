/*
 * Ties a client of the world's ad network to the lifetime of a RewardedAd.
 */
#include "engine/ads/rewarded_ad.h"

#include "engine/ads/ad_network.h"

namespace updraft {

// adUnitId_ is declared before client_, so it is already set when read here.
RewardedAd::RewardedAd(World& world, std::string adUnitId)
    : adUnitId_(std::move(adUnitId)), client_(AdNetwork::Of(world).CreateRewardedAd(adUnitId_)) {}

RewardedAd::~RewardedAd() {
  if (client_) client_->Release();
}

}  // namespace updraft
