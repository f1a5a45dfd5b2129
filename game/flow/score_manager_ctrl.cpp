#include "game/flow/score_manager_ctrl.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/flow/constants.h"
#include "game/flow/daily_climb.h"
#include "game/flow/data_encrypt_ctrl.h"
#include "game/flow/singleton.h"
#include "game/flow/score_text.h"
#include "game/flow/score_view.h"
#include "game/flow/level_progress.h"


namespace updraft {
namespace {
namespace FILE_LOCAL {


/// The float cut toward zero; heights out of int range saturate instead of overflowing.
int Truncate(float v) {
  // Only NaN differs from itself. It has to be caught here because it would pass both range tests
  // below and reach a cast that is undefined for it.
  if (!(v == v)) return 0;
  // 2147483520 is the largest float below 2^31; the next one up no longer fits an int.
  if (v >= 2147483520.0f) return std::numeric_limits<int>::max();
  if (v <= -2147483520.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

void SetAnimatorBool(GameObject* object, const char* name, bool value) {
  if (object)
    if (auto* animator = object->GetComponent<Animator>()) animator->SetBool(name, value);
}

void SetAnimatorTrigger(GameObject* object, const char* name) {
  if (object)
    if (auto* animator = object->GetComponent<Animator>()) animator->SetTrigger(name);
}

void SetLabel(GameObject* object, int value) {
  if (!object) return;
  if (auto* text = object->GetComponent<Text>()) {
    ScoreDigits digits;
    text->SetText(FormatScore(value, digits));
  }
}

}  // namespace FILE_LOCAL
}  // namespace

void ScoreManagerCtrl::Start() {
  Singleton<ScoreManagerCtrl>::RegisterSurviving(*this);
  scenesLoading.reserve(4);  // the play button's load finds room
  SetupVariables();
}

void ScoreManagerCtrl::OnDestroy() { Singleton<ScoreManagerCtrl>::Clear(*this); }

void ScoreManagerCtrl::SetupVariables() {
  ScoreManagerCtrl* survivor = instance;
  if (!survivor) return;
  survivor->lastPosition = {0, 0, 0};
  survivor->getHighScore();
  if (CanvasGameOverObj) FILE_LOCAL::SetAnimatorBool(survivor->CanvasGameOverObj.Get(), "ShowGameOver", false);
  GameObject* menu = world().FindWithTag(Constants::UI_CANVAS_MAIN_MENU);
  if (!menu) return;
  survivor->CanvasMainMenuObj = menu;
  if (auto* view = menu->GetComponent<ScoreView>()) view->SetupVariables();
}

void ScoreManagerCtrl::Update() { CalculateCurrentScore(); }

float ScoreManagerCtrl::HeightOfScore(std::int32_t score) const {
  const double base = std::trunc(static_cast<double>(lastPosition.y));
  return static_cast<float>(base + static_cast<double>(kPointStep + 1) * (static_cast<double>(score) - currentScore));
}

void ScoreManagerCtrl::CalculateCurrentScore() {
  GameObject* player = playerObj.Get();
  if (!player) return;
  const Vector3 position = player->transform().position();
  // Widened so a base near the int limit cannot overflow the comparison.
  if (static_cast<long long>(FILE_LOCAL::Truncate(position.y)) > static_cast<long long>(FILE_LOCAL::Truncate(lastPosition.y)) + kPointStep) {
    if (currentScore < std::numeric_limits<std::int32_t>::max()) ++currentScore;
    DisplayCurrentScore();
    lastPosition = position;
  }
}

void ScoreManagerCtrl::DisplayCurrentScore() { FILE_LOCAL::SetLabel(currentScoreObj.Get(), currentScore); }

// Clears the run but leaves the best score alone. The scoring base returns to 0 along with the
// player, otherwise the new run would earn nothing until it passed the old height.
void ScoreManagerCtrl::ResetVariables() {
  currentScore = 0;
  currentLevelIndex = 0;
  lastPosition = {0, 0, 0};
  if (GameObject* player = playerObj.Get()) player->transform().SetPosition(kPlayerStartPosition);
  DisplayCurrentScore();
}

void ScoreManagerCtrl::StartRun() { LoadGameLevel("LevelVertical"); }

void ScoreManagerCtrl::LoadGameLevel(const std::string& levelName) {
  if (GameObject* screen = loadingGameScreenObj.Get()) {
    world().DontDestroyOnLoad(*screen);
    screen->SetActive(true);
  }
  // Loads that are over are let go (the list would grow with every run).
  if (std::all_of(scenesLoading.begin(), scenesLoading.end(), [](const auto& op) { return op->isDone; }))
    scenesLoading.clear();
  scenesLoading.push_back(world().LoadSceneAsync(levelName));
  // One watcher at a time: an earlier one still in its closing second would
  // otherwise hide this load's screen early. The new one waits for every load.
  StopCoroutine(loadProgress_);
  loadProgress_ = StartCoroutine(GetSceneLoadProgress());
}

Routine ScoreManagerCtrl::GetSceneLoadProgress() {
  // Indexed: a load started while this waits is appended and waited for too.
  for (std::size_t i = 0; i < scenesLoading.size(); ++i)
    while (!scenesLoading[i]->isDone) co_await NextFrame{};
  FILE_LOCAL::SetAnimatorTrigger(loadingGameScreenAnimatorObj.Get(), "CloseWindow");
  co_await WaitForSeconds{1};
  if (GameObject* screen = loadingGameScreenObj.Get()) screen->SetActive(false);
}

void ScoreManagerCtrl::GameOverPage() {
  CalculateHighScore();
  DailyClimb::Of(world()).RecordRunScore(currentScore);
  GameObject* canvas = CanvasGameOverObj.Get();
  if (!canvas) return;
  if (auto* view = canvas->GetComponent<ScoreView>()) view->SetupVariables();
  FILE_LOCAL::SetAnimatorBool(canvas, "ShowGameOver", true);
}

void ScoreManagerCtrl::CalculateHighScore() {
  // An equal score is no new best, so a tie does not write the file.
  if (currentScore > highScore) {
    highScore = currentScore;
    setNewHighScore(currentScore);
  }
}

void ScoreManagerCtrl::getHighScore() {
  highScore = 0;
  DataEncryptCtrl* store = DataEncryptCtrl::instance;
  if (!store) return;
  const StoredNumber best = store->ReadBestScore();
  if (best.state == StoredNumber::State::Valid) highScore = static_cast<std::int32_t>(best.value);
  // Damage that still decrypts must not read as a best of 0 and be overwritten
  // unseen at the next record: it is moved aside now, and the menu says so.
  if (best.state == StoredNumber::State::Damaged)
    if (std::optional<std::string> kept = store->KeepDamagedBestScore()) damagedBestKeptAs = *kept;
}

void ScoreManagerCtrl::setNewHighScore(int newHighScore) {
  if (!DataEncryptCtrl::instance) {
    Log::Warning("best score not saved: no save store");
    return;
  }
  if (newHighScore < 0) return;
  try {
    const std::int64_t stored = DataEncryptCtrl::instance->StoreBestScore(newHighScore);
    highScore = static_cast<std::int32_t>(std::max<std::int64_t>(highScore, stored));
  } catch (const std::exception& e) {
    // The run goes on; the file keeps the previous best (the write is atomic).
    Log::Warning(std::string("best score not saved: ") + e.what());
  }
}

void ScoreManagerCtrl::StoreCurrentGameLevel() {
  showedRewaredAds = true;
  enableCountDown = true;
  // The level progression registers itself: its object is checked by name
  // ("Environment Swapner", exact), not searched for among the world's objects.
  if (const LevelProgress* env = LevelProgress::instance;
      env && env->progressObject().activeInHierarchy() && env->progressObject().name() == "Environment Swapner")
    currentLevelIndex = env->currentLevel();
}

// Reads a decimal number with optional surrounding white space and one sign; anything else counts
// as 0. " 120\n" gives 120, while "12a" and an empty text give 0.
std::int32_t ScoreManagerCtrl::ParseScore(const std::string& text) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  std::size_t begin = 0, end = text.size();
  while (begin < end && isSpace(text[begin])) ++begin;
  while (end > begin && isSpace(text[end - 1])) --end;
  bool negative = false;
  if (begin < end && (text[begin] == '+' || text[begin] == '-')) {
    negative = text[begin] == '-';
    ++begin;
  }
  if (begin == end) return 0;
  long long magnitude = 0;
  const char* first = text.data() + begin;
  const char* last = text.data() + end;
  auto [ptr, ec] = std::from_chars(first, last, magnitude);
  // The sign was consumed above, so a negative result here means a second one, as in "+-5".
  // Stopping short of the end means trailing characters.
  if (ec != std::errc() || ptr != last || magnitude < 0) return 0;
  const long long value = negative ? -magnitude : magnitude;
  // Checked after the sign is applied, in the wider type, so -2147483648 is accepted while
  // 2147483648 gives 0.
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) return 0;
  return static_cast<std::int32_t>(value);
}

}  // namespace updraft
