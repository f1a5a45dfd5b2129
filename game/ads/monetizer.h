#pragma once
// Monetizer: lets a button of any scene ask for the rewarded ad.
#include "engine/core/behaviour.h"

namespace updraft {

class Monetizer : public Behaviour {
 public:
  /// AdsCtrl::instance->ShowInterstitalRewardAd(); nothing without an ad controller.
  void ShowInterstitalRewardedAds();
};

}  // namespace updraft
