#include "engine/ads/simulated_ad_network.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <system_error>

#include "engine/ads/rewarded_ad_client.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace updraft {

// Goes from Idle through Loading to Loaded or Failed, and from Loaded through Showing back to
// Idle; a failed client may load again. It must be owned by a shared_ptr, because LoadAd and Show
// call shared_from_this.
class SimulatedAdNetwork::Client : public RewardedAdClient, public std::enable_shared_from_this<Client> {
 public:
  enum class State { Idle, Loading, Loaded, Failed, Showing };

  Client(SimulatedAdNetwork& network, std::string adUnitId) : network_(&network), adUnitId_(std::move(adUnitId)) {}

  void LoadAd(const AdRequest&) override {
    if (!network_ || state_ == State::Loading || state_ == State::Loaded || state_ == State::Showing) return;
    state_ = State::Loading;
    // The number exposes stale notifications: the first load is session 1, a Release raises it to
    // 2, and a LoadDone already posted with 1 is then dropped in Deliver.
    network_->Schedule(shared_from_this(), ++session_, JobKind::LoadDone, network_->settings_.loadDelaySeconds);
  }

  bool IsLoaded() const override { return state_ == State::Loaded; }

  void Show() override {
    // One video at a time over all clients: while another plays, this client stays Loaded for a
    // later Show.
    if (!network_ || state_ != State::Loaded || network_->showing_) return;
    state_ = State::Showing;
    // Must come before OpenVideo, which stamps the VideoEnd job with the new number.
    ++session_;
    network_->OpenVideo(shared_from_this());
  }

  void Release() override {
    if (state_ == State::Loading) {
      if (network_) network_->Cancel(*this);
      state_ = State::Idle;
      ++session_;
    }
  }

  // Main thread, from the hand-off.
  void Deliver(JobKind kind, unsigned long long session) {
    if (session != session_) return;
    switch (kind) {
      case JobKind::LoadDone:
        if (state_ != State::Loading) return;
        if (network_ && network_->settings_.failLoads) {
          state_ = State::Failed;
          events().OnAdFailedToLoad.Raise(AdError{3, "No fill (simulated)"});
        } else {
          // The state is set before the event is raised, so a handler may call Show at once.
          state_ = State::Loaded;
          events().OnAdLoaded.Raise();
        }
        return;
      case JobKind::VideoEnd:
        if (state_ != State::Showing || rewarded_) return;
        // Limits the reward to one per showing. The session is left as it is, so a Closed posted
        // along with this VideoEnd is still accepted.
        rewarded_ = true;
        events().OnUserEarnedReward.Raise(Reward{"Reward", 1});
        return;
      case JobKind::Closed: {
        if (state_ != State::Showing) return;
        state_ = State::Idle;
        rewarded_ = false;
        ++session_;
        auto self = shared_from_this();  // the network may let go of it below
        if (network_ && network_->showing_ == self) {
          network_->CloseVideoCanvas();
          network_->showing_.reset();
        }
        events().OnAdClosed.Raise();
        return;
      }
    }
  }

  // Clients may outlive the network; after this call their LoadAd and Show return at once.
  void Detach() { network_ = nullptr; }
  unsigned long long session() const { return session_; }
  const std::string& adUnitId() const { return adUnitId_; }

 private:
  SimulatedAdNetwork* network_;
  std::string adUnitId_;
  State state_ = State::Idle;
  unsigned long long session_ = 0;
  bool rewarded_ = false;
};

SimulatedAdNetwork::SimulatedAdNetwork(World& world, Settings settings) : world_(world), settings_(settings) {
  // worldClock decides here whether a thread exists and in Now which clock is read, so it has to
  // be settled before construction.
  if (settings_.worldClock) return;  // Frame runs the jobs on the main thread
  try {
    worker_ = std::thread([this] { WorkerLoop(); });
  } catch (const std::system_error&) {
    // No threads on this platform (a browser build without them): Frame runs the jobs.
    Log::Info("Simulated ads: no worker thread, notifications run from the frame");
  }
}

// The join comes before the clean-up and also waits for a job the worker is just posting, so the
// thread no longer uses the world or the jobs when the clients are detached.
SimulatedAdNetwork::~SimulatedAdNetwork() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
  for (auto& weak : clients_)
    if (auto c = weak.lock()) c->Detach();
  if (GameObject* canvas = canvas_.Get()) {
    canvas->SetActive(false);
    world_.Destroy(*canvas);
  }
}

SimulatedAdNetwork& SimulatedAdNetwork::Install(World& world, Settings settings) {
  return static_cast<SimulatedAdNetwork&>(AdNetwork::Install(world, std::make_unique<SimulatedAdNetwork>(world, settings)));
}

std::shared_ptr<RewardedAdClient> SimulatedAdNetwork::CreateRewardedAd(const std::string& adUnitId) {
  auto client = std::make_shared<Client>(*this, adUnitId);
  // The video's canvas is made with the first ad, not when a video opens in play.
  BuildVideoCanvas();
  clients_.erase(std::remove_if(clients_.begin(), clients_.end(), [](const std::weak_ptr<Client>& w) { return w.expired(); }),
                 clients_.end());
  clients_.push_back(client);
  return client;
}

std::chrono::steady_clock::time_point SimulatedAdNetwork::Now() const {
  if (!settings_.worldClock) return std::chrono::steady_clock::now();
  // World seconds are wrapped in the steady_clock type, so due times and videoEnd_ are compared
  // the same way on either clock.
  return std::chrono::steady_clock::time_point(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(world_.time().unscaledTimeAsDouble())));
}

void SimulatedAdNetwork::Schedule(const std::shared_ptr<Client>& client, unsigned long long session, JobKind kind,
                                  double delaySeconds, bool alsoClose) {
  auto delay = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(delaySeconds > 0 ? delaySeconds : 0));
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back({Now() + delay, client, session, kind, alsoClose});
  }
  wake_.notify_all();
}

// Jobs whose client has died are dropped along the way, but do not count for the result. A job
// already posted to the main thread is out of reach here and is left to the session check.
bool SimulatedAdNetwork::Cancel(const Client& client, bool onlyVideoEnd) {
  std::lock_guard<std::mutex> lock(mutex_);
  bool hadVideoEnd = false;
  jobs_.erase(std::remove_if(jobs_.begin(), jobs_.end(),
                             [&](const Job& j) {
                               auto c = j.client.lock();
                               bool mine = (!c || c.get() == &client) && (!onlyVideoEnd || j.kind == JobKind::VideoEnd);
                               if (mine && c && j.kind == JobKind::VideoEnd) hadVideoEnd = true;
                               return mine;
                             }),
              jobs_.end());
  return hadVideoEnd;
}

// Takes out the earliest due job in each round. The lock is released while posting and jobs_ may
// change meanwhile, so each round searches afresh and keeps no iterator.
void SimulatedAdNetwork::RunDueJobs(std::unique_lock<std::mutex>& lock) {
  for (;;) {
    auto now = Now();
    auto due = std::min_element(jobs_.begin(), jobs_.end(), [](const Job& a, const Job& b) { return a.due < b.due; });
    if (due == jobs_.end() || due->due > now) return;
    Job job = *due;
    jobs_.erase(due);
    lock.unlock();
    // The SDK's thread only hands over; every state change happens on the main thread.
    std::weak_ptr<Client> weak = job.client;
    const unsigned long long session = job.session;
    world_.mainThread().Post([weak, session, kind = job.kind] {
      if (auto c = weak.lock()) c->Deliver(kind, session);
    });
    if (job.kind == JobKind::VideoEnd && job.alsoClose)
      world_.mainThread().Post([weak, session] {
        if (auto c = weak.lock()) c->Deliver(JobKind::Closed, session);
      });
    lock.lock();
  }
}

void SimulatedAdNetwork::WorkerLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    RunDueJobs(lock);
    // RunDueJobs let go of the lock, so the destructor may already have set the flag and sent its
    // wake-up; waiting now would miss it and the join would hang.
    if (stopping_) break;
    auto next = std::min_element(jobs_.begin(), jobs_.end(), [](const Job& a, const Job& b) { return a.due < b.due; });
    if (next == jobs_.end())
      wake_.wait(lock);
    else
      wake_.wait_until(lock, next->due);
  }
}

void SimulatedAdNetwork::Frame(World&) {
  if (!worker_.joinable()) {
    std::unique_lock<std::mutex> lock(mutex_);
    RunDueJobs(lock);
  }
  Text* countdown = countdown_.Get();
  if (!showing_ || !countdown) return;
  double left = std::chrono::duration<double>(videoEnd_ - Now()).count();
  // Rounded up: with 4.2 seconds left the text says 5, and 0 is reached only when the time is
  // over.
  int seconds = left > 0 ? static_cast<int>(std::ceil(left)) : 0;
  if (seconds == shownSeconds_) return;
  shownSeconds_ = seconds;
  if (seconds > 0) {
    countdown->SetText("Reward in ");
    countdown->text += std::to_string(seconds);
    countdown->text += " s";
  } else {
    countdown->SetText("Reward earned");
  }
}

bool SimulatedAdNetwork::isShowing() const { return showing_ != nullptr; }

GameObject* SimulatedAdNetwork::closeButton() const { return showing_ ? closeButton_.Get() : nullptr; }

void SimulatedAdNetwork::CloseVideo() {
  if (!showing_) return;
  // Before the end: the reward is dropped. After it, a self-closing video has
  // its closed notification on the way already.
  bool early = Cancel(*showing_, true);
  // With closeAfterVideo off, two presses can queue two Closed jobs; the first raises the session,
  // so the second is ignored.
  if (early || !videoAlsoCloses_) Schedule(showing_, showing_->session(), JobKind::Closed, 0);
}

void SimulatedAdNetwork::OpenVideo(const std::shared_ptr<Client>& client) {
  showing_ = client;
  videoAlsoCloses_ = settings_.closeAfterVideo;
  shownSeconds_ = -1;
  videoEnd_ = Now() +
              std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                  std::chrono::duration<double>(std::max(settings_.videoSeconds, 0.0)));
  BuildVideoCanvas();
  GameObject* root = canvas_.Get();
  Canvas* canvas = root ? root->GetComponent<Canvas>() : nullptr;
  if (RectTransform* safeRt = safeArea_.Get(); safeRt && canvas) {
    // The countdown and the close button keep to the part of the screen no
    // notch or bar covers, like the game's own buttons (insets are in pixels).
    const SafeInsets& in = world_.safeInsets();
    const float scale = canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
    const float left = static_cast<float>(in.left) / scale, right = static_cast<float>(in.right) / scale;
    const float top = static_cast<float>(in.top) / scale, bottom = static_cast<float>(in.bottom) / scale;
    safeRt->sizeDelta = {-(left + right), -(top + bottom)};
    safeRt->anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
  }
  if (root) root->SetActive(true);
  Schedule(client, client->session(), JobKind::VideoEnd, settings_.videoSeconds, videoAlsoCloses_);
}

void SimulatedAdNetwork::BuildVideoCanvas() {
  if (canvas_.Get()) return;
  World::BuildScope build(world_);
  GameObject& root = world_.CreateGameObject("Simulated Ad");
  root.SetActive(false);
  Canvas& canvas = root.AddComponent<Canvas>();
  canvas.sortingOrder = settings_.canvasSortingOrder;
  root.AddComponent<RectTransform>().StretchToParent();

  GameObject& video = world_.CreateGameObject("Video", &root);
  video.AddComponent<RectTransform>().StretchToParent();
  video.AddComponent<Image>().color = Color(0.05f, 0.05f, 0.1f, 1);

  GameObject& title = world_.CreateGameObject("Title", &root);
  auto& titleRt = title.AddComponent<RectTransform>();
  titleRt.StretchToParent();
  Text& titleText = title.AddComponent<Text>();
  titleText.text = "Advertisement";
  titleText.alignment = TextAnchor::MiddleCenter;
  titleText.fontSize = 48;

  GameObject& safe = world_.CreateGameObject("Safe Area", &root);
  auto& safeRt = safe.AddComponent<RectTransform>();
  safeRt.anchorMin = {0, 0};
  safeRt.anchorMax = {1, 1};
  safeRt.pivot = {0.5f, 0.5f};

  GameObject& count = world_.CreateGameObject("Countdown", &safe);
  auto& countRt = count.AddComponent<RectTransform>();
  countRt.anchorMin = {0, 1};
  countRt.anchorMax = {1, 1};
  countRt.pivot = {0.5f, 1};
  countRt.anchoredPosition = {0, -40};
  countRt.sizeDelta = {-40, 60};
  Text& countText = count.AddComponent<Text>();
  countText.alignment = TextAnchor::UpperLeft;
  countText.fontSize = 32;
  // Room for the longest line it shows, written in play.
  countText.text.reserve(32);

  GameObject& close = world_.CreateGameObject("Close", &safe);
  auto& closeRt = close.AddComponent<RectTransform>();
  closeRt.anchorMin = closeRt.anchorMax = {1, 1};
  closeRt.pivot = {1, 1};
  closeRt.anchoredPosition = {-20, -20};
  closeRt.sizeDelta = {120, 120};
  close.AddComponent<Image>().color = Color(0.3f, 0.3f, 0.35f, 1);
  Button& button = close.AddComponent<Button>();
  button.pressedShift = {0, -6};  // the X sinks while held, like the game's buttons
  button.onClick.AddListener([this] { CloseVideo(); });
  GameObject& label = world_.CreateGameObject("Label", &close);
  label.AddComponent<RectTransform>().StretchToParent();
  Text& x = label.AddComponent<Text>();
  x.text = "X";
  x.alignment = TextAnchor::MiddleCenter;
  x.fontSize = 64;

  world_.DontDestroyOnLoad(root);
  canvas_ = &root;
  closeButton_ = &close;
  countdown_ = &countText;
  safeArea_ = &safeRt;
}

void SimulatedAdNetwork::CloseVideoCanvas() {
  // Kept, hidden, for the next video: opening one in play builds nothing.
  if (GameObject* canvas = canvas_.Get()) canvas->SetActive(false);
  if (Text* countdown = countdown_.Get()) countdown->text.clear();
}

}  // namespace updraft
