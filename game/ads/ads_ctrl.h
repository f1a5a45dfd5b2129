#pragma once
// AdsCtrl, the ad controller: keeps one rewarded video ad loaded, shows it on
// request, and turns its reward into a continue (the run manager keeps the
// level kind and arms the countdown, then the active scene is reloaded
// directly). The first one survives scene loads and is reached through
// `instance`; a later copy destroys its own object.
//
// The handlers change the run manager and load a scene, so they run on the
// main thread only: a notification raised on any other thread is handed to
// the world's main-thread queue first.
#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "game/flow/music_hold.h"

namespace updraft {

class RewardedAd;
struct Reward;

class AdsCtrl : public Behaviour, public MusicHold {
 public:
  /// The surviving ad controller, or nullptr. Cleared when it is destroyed.
  static inline AdsCtrl* instance = nullptr;

  /// Ad unit id used while testMode is on. Setting.
  std::string Android_Admob_interstitial_Rewarded_Video_ID;
  /// Ad unit id used while testMode is off. Setting.
  std::string PROD_ANDROID_ADMOB_REWARDED_INTERSTITIAL_VIDEO_ID;
  /// true: the test unit id; false: the production one. Setting.
  bool testMode = true;
  /// The current rewarded ad; each request replaces it.
  std::unique_ptr<RewardedAd> interstitalRewardAd;

  AdsCtrl();
  ~AdsCtrl() override;

  /// Makes a new rewarded ad for the unit id of the mode, listens for its
  /// reward and closed notifications and starts loading it (no targeting).
  /// The previous ad is dropped; a video of it still on screen plays on.
  void RequestInterstitialReward();
  /// Shows the current ad if it is loaded; otherwise nothing happens (no
  /// retry, no new request).
  void ShowInterstitalRewardAd();
  /// A video shown by this controller is on screen (from its showing until
  /// its closed notification); the game's music holds still meanwhile.
  bool isShowingAd() const { return showingAd_; }
  bool holdsMusic() const override { return showingAd_; }
  /// The current ad is loaded and can be shown.
  bool IsRewardAdReady() const;
  /// The continue: next ad requested, StoreCurrentGameLevel and
  /// enableCountDown on the run manager, the game-over page switched off at
  /// once (the picture goes from the video straight to the reloaded run), then
  /// the active scene is loaded again by name at once (it runs from the
  /// main-thread hand-off, at the start of a frame, so that frame already
  /// shows the reloaded run's countdown). `sender` and `reward` are not
  /// used (any reward counts). Without a run manager only the request is made.
  void HandleUserEarnedReward(const void* sender, const Reward& reward);
  /// The ad was dismissed: no video on screen, and the next ad is requested.
  void HandleOnInterstitialRewardAdClose(const void* sender);

 protected:
  /// Registers the first controller and makes the first request; a later
  /// copy destroys its own object at the end of the frame.
  void Start() override;
  void OnDestroy() override;

 private:
  bool showingAd_ = false;
};

}  // namespace updraft
