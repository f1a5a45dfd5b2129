/*
 * Passes a request for a rewarded ad on to the ad controller.
 */
#include "game/ads/monetizer.h"

#include "game/ads/ads_ctrl.h"

namespace updraft {

void Monetizer::ShowInterstitalRewardedAds() {
  if (AdsCtrl::instance) AdsCtrl::instance->ShowInterstitalRewardAd();
}

}  // namespace updraft
