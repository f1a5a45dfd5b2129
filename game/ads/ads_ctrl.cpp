#include "game/ads/ads_ctrl.h"

#include <functional>

#include "engine/ads/ad_request.h"
#include "engine/ads/rewarded_ad.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/flow/score_manager_ctrl.h"
#include "game/flow/singleton.h"
#include "engine/core/run_event_log.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

/// Runs `task` now on the main thread, or hands it to the main thread from any other.
void OnMainThread(World* world, std::function<void()> task) {
  if (world->mainThread().IsMainThread()) task();
  else world->mainThread().Post(std::move(task));
}

}  // namespace FILE_LOCAL
}  // namespace

AdsCtrl::AdsCtrl() = default;
AdsCtrl::~AdsCtrl() = default;

void AdsCtrl::Start() {
  if (!Singleton<AdsCtrl>::RegisterSurviving(*this)) return;
  MusicHold::instance = this;
  RequestInterstitialReward();
}

void AdsCtrl::OnDestroy() {
  if (MusicHold::instance == this) MusicHold::instance = nullptr;
  Singleton<AdsCtrl>::Clear(*this);
}

void AdsCtrl::RequestInterstitialReward() {
  const std::string& unit =
      testMode ? Android_Admob_interstitial_Rewarded_Video_ID : PROD_ANDROID_ADMOB_REWARDED_INTERSTITIAL_VIDEO_ID;
  interstitalRewardAd = std::make_unique<RewardedAd>(world(), unit);
  // The listeners may fire after this controller is gone (a video plays on
  // past a dropped ad), so they hold a handle, not the pointer.
  World* owner = &world();
  Ref<AdsCtrl> self(this);
  interstitalRewardAd->OnUserEarnedReward().AddListener([owner, self](const Reward& reward) {
    FILE_LOCAL::OnMainThread(owner, [self, reward] {
      if (AdsCtrl* ads = self.Get()) ads->HandleUserEarnedReward(nullptr, reward);
    });
  });
  interstitalRewardAd->OnAdClosed().AddListener([owner, self] {
    FILE_LOCAL::OnMainThread(owner, [self] {
      if (AdsCtrl* ads = self.Get()) ads->HandleOnInterstitialRewardAdClose(nullptr);
    });
  });
  interstitalRewardAd->LoadAd(AdRequest::Builder().Build());
}

void AdsCtrl::ShowInterstitalRewardAd() {
  if (!interstitalRewardAd || !interstitalRewardAd->IsLoaded()) return;
  interstitalRewardAd->Show();
  showingAd_ = true;
  if (auto* log = RunEventLog::Find(world())) log->Record(RunEventKind::Ad, "shown");
}

bool AdsCtrl::IsRewardAdReady() const { return interstitalRewardAd && interstitalRewardAd->IsLoaded(); }

void AdsCtrl::HandleUserEarnedReward(const void* /*sender*/, const Reward& /*reward*/) {
  if (auto* log = RunEventLog::Find(world())) log->Record(RunEventKind::Ad, "rewarded");
  RequestInterstitialReward();
  ScoreManagerCtrl* manager = ScoreManagerCtrl::instance;
  if (!manager) return;
  manager->StoreCurrentGameLevel();
  manager->enableCountDown = true;
  if (GameObject* page = manager->CanvasGameOverObj.Get()) page->SetActive(false);
  // Reloaded now, at the start of the frame (the reward is handed over
  // before anything else runs): a reload at the frame's end would first show
  // one picture of the place where the run was lost, between the video and
  // the countdown.
  world().LoadSceneNow(world().activeSceneName());
}

void AdsCtrl::HandleOnInterstitialRewardAdClose(const void* /*sender*/) {
  showingAd_ = false;
  if (auto* log = RunEventLog::Find(world())) log->Record(RunEventKind::Ad, "closed");
  RequestInterstitialReward();
}

}  // namespace updraft
