#pragma once
// An ad network for desktop and headless builds. A load completes (or, by
// setting, fails) after loadDelaySeconds of real time. Showing puts a
// full-screen simulated video over the game: a canvas with the seconds left
// and a close button. Watching to the end earns the reward; closing before
// the end earns nothing; both end with the closed notification.
//
// Like a real SDK it raises its notifications from a worker thread; they
// reach the game only through the world's main-thread queue, at the start of
// a frame. The worker sleeps until the next due event or until woken; it is
// joined when the network is destroyed with the world's systems, and a
// notification still queued then is never run.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/ads/ad_network.h"
#include "engine/core/handle.h"

namespace updraft {

class GameObject;
class RectTransform;
class Text;
class World;

/// Settings of a SimulatedAdNetwork (also reachable as SimulatedAdNetwork::Settings).
struct SimulatedAdSettings {
  /// Real seconds from LoadAd to its notification.
  double loadDelaySeconds = 1.0;
  /// Every load fails (OnAdFailedToLoad) instead of completing.
  bool failLoads = false;
  /// Real seconds the simulated video plays.
  double videoSeconds = 5.0;
  /// At the end of the video the reward is raised and the video closes
  /// itself; false: it waits for the close button after the reward.
  bool closeAfterVideo = true;
  /// Sorting order of the video canvas (over every game canvas).
  int canvasSortingOrder = 10000;
  /// Delays count the world's unscaled time instead of real time, and the
  /// notifications are handed over from Frame on the main thread (no worker):
  /// a headless run or a replay stays a pure function of its input.
  bool worldClock = false;
};

class SimulatedAdNetwork : public AdNetwork {
 public:
  using Settings = SimulatedAdSettings;


  SimulatedAdNetwork(World& world, Settings settings);
  explicit SimulatedAdNetwork(World& world) : SimulatedAdNetwork(world, Settings{}) {}
  ~SimulatedAdNetwork() override;

  /// Installs a simulated network with `settings` as the world's network.
  static SimulatedAdNetwork& Install(World& world, Settings settings = {});

  std::shared_ptr<RewardedAdClient> CreateRewardedAd(const std::string& adUnitId) override;
  void Frame(World& world) override;

  Settings& settings() { return settings_; }
  /// The video on screen right now.
  bool isShowing() const;
  /// The close button of the video on screen, or nullptr.
  GameObject* closeButton() const;
  /// Presses the close button (as the user would).
  void CloseVideo();

  class Client;

 private:
  friend class Client;
  enum class JobKind { LoadDone, VideoEnd, Closed };
  struct Job {
    std::chrono::steady_clock::time_point due;
    std::weak_ptr<Client> client;
    unsigned long long session;
    JobKind kind;
    // VideoEnd only: the video closes itself after the reward.
    bool alsoClose;
  };

  void Schedule(const std::shared_ptr<Client>& client, unsigned long long session, JobKind kind, double delaySeconds,
                bool alsoClose = false);
  /// Drops the client's pending jobs (or only its VideoEnd); true if a
  /// VideoEnd was among them.
  bool Cancel(const Client& client, bool onlyVideoEnd = false);
  void WorkerLoop();
  /// Real time, or the world's unscaled time with `worldClock`.
  std::chrono::steady_clock::time_point Now() const;
  /// Hands every due job to the main-thread queue. Worker thread, or the
  /// main thread where threads are unavailable. Called with the lock held.
  void RunDueJobs(std::unique_lock<std::mutex>& lock);
  void OpenVideo(const std::shared_ptr<Client>& client);
  /// Makes the video's canvas, hidden, unless it is there already.
  void BuildVideoCanvas();
  void CloseVideoCanvas();

  World& world_;
  Settings settings_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Job> jobs_;
  bool stopping_ = false;
  std::thread worker_;

  // Main thread only.
  std::vector<std::weak_ptr<Client>> clients_;
  std::shared_ptr<Client> showing_;
  bool videoAlsoCloses_ = true;
  std::chrono::steady_clock::time_point videoEnd_;
  Ref<GameObject> canvas_;
  Ref<GameObject> closeButton_;
  Ref<Text> countdown_;
  Ref<RectTransform> safeArea_;
  int shownSeconds_ = -1;
};

}  // namespace updraft
