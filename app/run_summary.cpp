#include "app/run_summary.h"

#include <cstdio>

#include "engine/core/world.h"
#include "game/flow/score_manager_ctrl.h"
#include "game/level/env_spwaner_ctrl.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

constexpr const char* kGameScene = "LevelVertical";

int CurrentScore() { return ScoreManagerCtrl::instance ? ScoreManagerCtrl::instance->currentScore : 0; }

// Points into the level list, so the caller copies the name at once; nullptr when there is no
// level progression or its index is out of range.
const std::string* CurrentLevelKind() {
  const EnvSpwanerCtrl* levels = EnvSpwanerCtrl::instance;
  if (!levels || levels->currentLevelIndex < 0 ||
      static_cast<std::size_t>(levels->currentLevelIndex) >= levels->Levels.size())
    return nullptr;
  return &levels->Levels[static_cast<std::size_t>(levels->currentLevelIndex)].name;
}

}  // namespace FILE_LOCAL
}  // namespace

void RunTracker::MakeRoom() {
  if (runs_.capacity() - runs_.size() < 2) runs_.reserve(runs_.size() + 16);
  if (!runs_.empty()) {
    RunRecord& run = runs_.back();
    if (run.deaths.capacity() - run.deaths.size() < 2) run.deaths.reserve(run.deaths.size() + 4);
    if (run.levelKinds.capacity() - run.levelKinds.size() < 16) run.levelKinds.reserve(run.levelKinds.size() + 32);
  }
  auto fill = [](std::vector<std::string>& spares, std::size_t count, std::size_t room) {
    spares.reserve(count);
    while (spares.size() < count) {
      spares.emplace_back();
      spares.back().reserve(room);
    }
  };
  fill(spareDeaths_, 4, 1024);  // a death with the fields tools attach
  fill(spareNames_, 32, 32);    // a level kind's name
}

std::string RunTracker::TakeString(std::vector<std::string>& spares) {
  if (spares.empty()) return {};
  std::string s = std::move(spares.back());
  spares.pop_back();
  s.clear();
  return s;
}

void RunTracker::OnFrame(World& world, const std::vector<RunEvent>& events) {
  // The frame's game time belongs to the run that was playing during it.
  if (state_ == State::Playing && !runs_.empty()) runs_.back().seconds += world.time().deltaTime();
  // A scene loaded at the end of this frame has not started yet: its level
  // progression still shows its first kind, not the one a continue keeps.
  bool loaded = false;
  for (const RunEvent& e : events) {
    if (e.kind == RunEventKind::Scene) loaded = true;
    switch (e.kind) {
      case RunEventKind::Ad:
        if (e.detail() == "rewarded") rewarded_ = true;
        break;
      case RunEventKind::Scene:
        if (e.detail() != FILE_LOCAL::kGameScene) {
          // Back to the menu: whatever was rewarded is not a continue any more.
          if (state_ == State::Playing) state_ = State::Dead;
          rewarded_ = false;
          break;
        }
        if (rewarded_ && !runs_.empty() && state_ == State::Dead) {
          runs_.back().continued = true;
          runs_.back().endCause.clear();  // it has not ended after all
        } else {
          runs_.emplace_back();
        }
        rewarded_ = false;
        state_ = State::Playing;
        break;
      case RunEventKind::Death: {
        if (state_ != State::Playing || runs_.empty()) break;
        RunRecord& run = runs_.back();
        run.score = FILE_LOCAL::CurrentScore();
        run.endCause.assign(e.detail());
        std::string death = TakeString(spareDeaths_);
        death += "{\"cause\":";
        AppendJsonString(death, e.detail());
        char numbers[64];
        std::snprintf(numbers, sizeof numbers, ",\"score\":%d,\"frame\":%d", run.score, e.frame);
        death += numbers;
        if (!e.fields().empty()) {
          death += ',';
          death += e.fields();
        }
        death += '}';
        run.deaths.push_back(std::move(death));
        state_ = State::Dead;
        break;
      }
      default: break;
    }
  }
  if (loaded) MakeRoom();
  if (loaded || state_ != State::Playing || runs_.empty() || world.activeSceneName() != FILE_LOCAL::kGameScene) return;
  RunRecord& run = runs_.back();
  run.score = FILE_LOCAL::CurrentScore();
  if (const std::string* kind = FILE_LOCAL::CurrentLevelKind(); kind && (run.levelKinds.empty() || run.levelKinds.back() != *kind)) {
    std::string name = TakeString(spareNames_);
    name += *kind;
    run.levelKinds.push_back(std::move(name));
  }
}

std::string FormatRun(const RunRecord& run) {
  std::string out = "{\"score\":" + std::to_string(run.score) + ",\"endCause\":";
  if (run.endCause.empty()) out += "null";
  else AppendJsonString(out, run.endCause);
  out += ",\"continued\":";
  out += run.continued ? "true" : "false";
  out += ",\"levelKinds\":[";
  for (std::size_t i = 0; i < run.levelKinds.size(); ++i) {
    if (i) out += ',';
    AppendJsonString(out, run.levelKinds[i]);
  }
  out += "],\"seconds\":";
  AppendJsonNumber(out, run.seconds);
  out += ",\"deaths\":[";
  for (std::size_t i = 0; i < run.deaths.size(); ++i) {
    if (i) out += ',';
    // Already a JSON object, so it goes in unquoted; escaping it would turn it into a string.
    out += run.deaths[i];
  }
  out += "]}";
  return out;
}

std::string FormatSummary(const SummaryInfo& info, const std::vector<RunRecord>& runs) {
  std::string out = "{\"frames\":" + std::to_string(info.frames) + ",\"seed\":" + std::to_string(info.seed);
  // The date is checked (digits and dashes): it needs no escaping.
  if (!info.daily.empty()) out += ",\"daily\":\"" + info.daily + "\"";
  out += ",\"runs\":[";
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (i) out += ',';
    out += FormatRun(runs[i]);
  }
  out += "],\"best\":" + std::to_string(info.best) + ",\"wallSeconds\":";
  AppendJsonNumber(out, info.wallSeconds);
  out += '}';
  return out;
}

void PrintRunSummary(World& world) {
  const ScoreManagerCtrl* manager = ScoreManagerCtrl::instance;
  std::printf("{\"frames\":%d,\"scene\":\"%s\",\"score\":%d,\"highScore\":%d}\n", world.time().frameCount(),
              world.activeSceneName().c_str(), manager ? manager->currentScore : 0, manager ? manager->highScore : 0);
}

const char* GameIconFile() { return "assets/icon.png"; }

}  // namespace updraft
