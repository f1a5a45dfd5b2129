// The shipped game scene played twice on one seed by the bot, the second time
// with every particle system emitting more and the sound off: looks and sounds
// draw their random numbers apart from the level's, so the level is laid out
// and the run plays exactly as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/bot/bot.h"
#include "engine/anim/particle_system.h"
#include "engine/core/run_event_log.h"
#include "engine/rig/impulse_listener.h"
#include "game/flow/audio_manager_ctrl.h"
#include "game/level/env_spwaner_ctrl.h"
#include "tests/support/shipped_scene.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using test_support::ShippedScene;

// Game time played per run: long enough for a few level kinds and tiles.
constexpr int kFrames = 60 * 75;

void ChangeTheEffects(World& world) {
  for (const auto& object : world.objects())
    for (ParticleSystem* ps : object->GetComponents<ParticleSystem>()) {
      ps->main.maxParticles *= 2;
      ps->emission.rateOverTime *= 2;
      for (ParticleBurst& burst : ps->emission.bursts) burst.count = burst.count * 2 + 1;
    }
  ASSERT_NE(AudioManagerCtrl::instance, nullptr);
  AudioManagerCtrl::instance->isAudioOn = false;
}

void AppendNumber(std::string& out, double value) {
  AppendJsonNumber(out, value);
  out += ' ';
}

// One line per frame of what the game plays: the character, the score, the
// level kind, every level object in play and the events that are not looks
// or sounds.
std::string GameplayLine(ShippedScene& s, const RunEventLog& log) {
  World& world = s.world();
  std::string line = world.activeSceneName() + ' ';
  if (GameObject* player = s.FindPlayerAgain(); player && player->activeInHierarchy()) {
    const Vector3 p = s.playerPosition();
    AppendNumber(line, p.x);
    AppendNumber(line, p.y);
  }
  if (ScoreManagerCtrl* score = ScoreManagerCtrl::instance) line += "score " + std::to_string(score->currentScore) + ' ';
  if (EnvSpwanerCtrl* levels = EnvSpwanerCtrl::instance) {
    const auto index = static_cast<std::size_t>(levels->currentLevelIndex);
    if (index < levels->Levels.size()) line += levels->Levels[index].name + ' ';
    AppendNumber(line, levels->nextSpawnPosition.y);
  }
  if (GameObject* spawned = world.FindWithTag("SpawnerParent"))
    for (Transform* child : spawned->transform().children()) {
      if (!child->gameObject().activeInHierarchy()) continue;
      const Vector3 p = child->position();
      line += child->gameObject().name() + ' ';
      AppendNumber(line, p.x);
      AppendNumber(line, p.y);
    }
  for (const RunEvent& event : log.events()) {
    if (event.kind == RunEventKind::Shake || event.kind == RunEventKind::Sound) continue;
    line += ToString(event.kind);
    line += ':';
    line += event.detail();
    line += ' ';
  }
  return line;
}

struct Played {
  std::vector<std::string> lines;
  int landings = 0;
  int levelKinds = 0;
};

Played Play(std::uint32_t seed, bool changeEffects) {
  ShippedScene s(seed);
  World& world = s.world();
  RunEventLog& log = RunEventLog::Install(world);
  // The view holds still in both runs: what the camera shows decides when the
  // next tile goes in and what the bot steers by, so a different shake would
  // change the run through the camera, whatever generator drew it.
  for (const auto& object : world.objects())
    if (auto* listener = object->GetComponent<ImpulseListener>()) listener->m_Gain = 0;
  if (changeEffects) ChangeTheEffects(world);
  InstallBot(world, {.takeContinue = false});
  Played played;
  std::string lastKind;
  for (int i = 0; i < kFrames; ++i) {
    s.Step();
    played.lines.push_back(GameplayLine(s, log));
    for (const RunEvent& event : log.events()) played.landings += event.kind == RunEventKind::Land;
    if (EnvSpwanerCtrl* levels = EnvSpwanerCtrl::instance) {
      const auto index = static_cast<std::size_t>(levels->currentLevelIndex);
      if (index < levels->Levels.size() && levels->Levels[index].name != lastKind) {
        lastKind = levels->Levels[index].name;
        ++played.levelKinds;
      }
    }
    log.Clear();
  }
  return played;
}

TEST(EffectsScenario, MoreParticlesAndNoSoundLeaveTheLevelAndTheRunAsTheyWere) {
  // A seed on which the bot climbs through the level, so that many tiles go
  // in between landings' bursts and sounds.
  Played shipped;
  std::uint32_t seed = 1;
  for (; seed <= 8; ++seed) {
    shipped = Play(seed, false);
    if (shipped.landings >= 20 && shipped.levelKinds >= 2) break;
  }
  ASSERT_LE(seed, 8u) << "the bot climbed through two level kinds on none of the seeds";
  const Played changed = Play(seed, true);
  ASSERT_EQ(shipped.lines.size(), changed.lines.size());
  for (std::size_t i = 0; i < shipped.lines.size(); ++i)
    ASSERT_EQ(shipped.lines[i], changed.lines[i]) << "seed " << seed << ", first difference at frame " << i + 1;
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
