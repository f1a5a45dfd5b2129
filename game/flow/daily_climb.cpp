#include "game/flow/daily_climb.h"

#include <algorithm>
#include <chrono>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/core/game_object.h"
#include "engine/core/prefs.h"
#include "game/flow/score_manager_ctrl.h"
#include "game/flow/share_line.h"
#include "game/flow/level_progress.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

// Far more kinds than a run meets; past it the list stops growing.
constexpr std::size_t kLevelKindsRoom = 256;

}  // namespace FILE_LOCAL
}  // namespace

DailyClimb::DailyClimb(World& world) : world_(world), store_(world.device().dataDirectory()) {
  runLevelKinds_.reserve(FILE_LOCAL::kLevelKindsRoom);
  clock = [] {
    return static_cast<std::int64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
  };
}

DailyClimb& DailyClimb::Of(World& world) { return world.GetOrAddSystem<DailyClimb>(world); }

std::optional<DayNumber> DailyClimb::Today() const {
  if (pinnedDay) return pinnedDay;
  const DayNumber day = DayFromUnixSeconds(clock ? clock() : 0);
  if (!IsDailyDay(day)) return std::nullopt;
  return day;
}

void DailyClimb::BeginDailyRun(DayNumber day) {
  runDay_ = day;
  runBest_ = store_.Best(DailyStore::DayKey(day)).value_or(0);
}

void DailyClimb::BeginNormalRun() {
  runDay_ = pinnedDay;
  runBest_ = 0;
  if (const std::string key = RunKey(); !key.empty()) runBest_ = store_.Best(key).value_or(0);
}

std::string DailyClimb::RunKey() const {
  if (runDay_) return DailyStore::DayKey(*runDay_);
  if (pinnedSeed) return DailyStore::SeedKey(*pinnedSeed);
  return {};
}

void DailyClimb::SeedRun(bool continuing) {
  if (continuing) return;
  runLevelKinds_.clear();
  levelsSeen_ = nullptr;
  levelIndexSeen_ = -1;
  if (!runDay_ && (pinnedDay || pinnedSeed)) BeginNormalRun();  // a run started without the menu (--scene)
  if (runDay_) world_.Reseed(DailySeed(*runDay_));
  else if (pinnedSeed) world_.Reseed(*pinnedSeed);
  // A run with a record of its own keeps its path for a ghost, and plays
  // against the ghost of the best so far.
  playFrames_ = 0;
  recorded_.clear();
  recording_ = !RunKey().empty();
  if (recording_) recorded_.reserve(static_cast<std::size_t>(GhostPath::kMaxFrames) * 2);
  LoadGhost();
}

bool DailyClimb::RecordRunScore(int score) {
  const std::string key = RunKey();
  if (key.empty() || score <= runBest_) return false;
  std::string error;
  const bool raised = store_.StoreBestIfHigher(key, score, &error);
  if (!error.empty()) Log::Warning("daily best not saved: " + error);
  // Another writer may hold a higher one: show what is stored.
  runBest_ = std::max(score, store_.Best(key).value_or(0));
  if (!error.empty()) runBest_ = std::max(runBest_, score);
  if (raised) StoreGhost(score);
  if (raised && runDay_) Prune();
  return raised;
}

std::vector<DailyEntry> DailyClimb::History() const {
  std::optional<DayNumber> today = Today();
  if (!today) return {};
  return store_.History(*today);
}

void DailyClimb::Prune() {
  // The clock's day, never a pinned one: a climb of another day, played on
  // purpose, must not age out today's records.
  const DayNumber today = DayFromUnixSeconds(clock ? clock() : 0);
  if (IsDailyDay(today)) store_.Prune(today);
}

std::string DailyClimb::ShareLine(int score) const {
  if (!runDay_) return {};
  return DailyShareLine(*runDay_, score, runLevelKinds_);
}

void DailyClimb::LateFrame(World& world) {
  if (recording_ && world.time().deltaTime() > 0) {
    const ScoreManagerCtrl* manager = ScoreManagerCtrl::instance;
    const GameObject* player = manager ? manager->playerObj.Get() : nullptr;
    if (player && player->activeInHierarchy()) {
      if (playFrames_ < GhostPath::kMaxFrames) {
        const Vector3 p = player->transform().position();
        recorded_.push_back(p.x);
        recorded_.push_back(p.y);
      }
      ++playFrames_;
    }
  }
  const LevelProgress* levels = LevelProgress::instance;
  if (!levels || (levels == levelsSeen_ && levels->currentLevel() == levelIndexSeen_)) return;
  levelsSeen_ = levels;
  levelIndexSeen_ = levels->currentLevel();
  const std::string_view kind = levels->currentLevelKind();
  if (kind.empty()) return;
  // A continue reloads the scene in the same kind: still one entry.
  if (!runLevelKinds_.empty() && runLevelKinds_.back() == kind) return;
  if (runLevelKinds_.size() < FILE_LOCAL::kLevelKindsRoom) runLevelKinds_.push_back(kind);
}

bool DailyClimb::ghostsOn() const { return world_.prefs().GetInt(kShowGhostPref, 1) != 0; }

void DailyClimb::SetGhostsOn(bool on) { world_.prefs().SetInt(kShowGhostPref, on ? 1 : 0); }

std::uint64_t DailyClimb::ContentHashOnce() {
  if (!contentHash_) contentHash_ = contentHash ? contentHash() : 0;
  return *contentHash_;
}

void DailyClimb::LoadGhost() {
  ghost_.reset();
  const std::string key = RunKey();
  if (key.empty() || !ghostsOn()) return;
  std::optional<Bytes> bytes = store_.LoadGhost(key);
  if (!bytes) return;
  std::string why;
  std::optional<GhostPath> ghost = ParseGhost(*bytes, &why);
  if (ghost && ghost->key != key) {
    why = "it belongs to " + ghost->key;
    ghost.reset();
  }
  if (!ghost) {
    store_.KeepGhostAside(key, why);
    return;
  }
  // Another game's ghost may be sound, but it ran through other content:
  // it is left for that game and not shown here.
  if (ghost->contentHash != ContentHashOnce()) {
    Log::Warning(store_.PathOf(key, ".ghost") + ": the ghost was recorded with other content files or assets than "
                 "this game's; it is not shown");
    return;
  }
  ghost_ = std::move(ghost);
}

void DailyClimb::StoreGhost(int score) {
  const std::string key = RunKey();
  if (key.empty() || recorded_.empty()) return;
  GhostPath ghost;
  ghost.key = key;
  ghost.contentHash = ContentHashOnce();
  ghost.score = score;
  ghost.xy = recorded_;
  std::string error;
  if (!store_.StoreGhost(key, SerializeGhost(ghost), &error)) Log::Warning("ghost not saved: " + error);
}

}  // namespace updraft
