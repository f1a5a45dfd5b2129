#pragma once
// DailyClimb: the session's side of the daily climb, a service of the world
// (one per world, made on first use). It knows today's UTC day, which climb
// the run in play is (a day's, or a fixed seed's in normal play), seeds each
// such run from it alone, and keeps its records through a DailyStore.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/system.h"
#include "game/flow/daily_date.h"
#include "game/flow/daily_store.h"
#include "game/flow/ghost_path.h"

namespace updraft {

class World;

class DailyClimb : public System {
 public:
  explicit DailyClimb(World& world);

  /// The world's one DailyClimb, made on first use.
  static DailyClimb& Of(World& world);

  /// Seconds since 1970-01-01T00:00Z. The system clock unless replaced
  /// (tests, a fixed day).
  std::function<std::int64_t()> clock;
  /// --daily: every run of the session is this day's climb, whatever the clock says.
  std::optional<DayNumber> pinnedDay;
  /// --ghost with --seed: every normal run replays this seed, with the ghost of its best.
  std::optional<std::uint32_t> pinnedSeed;

  /// The pinned day, else the clock's UTC day; nothing when that is no daily
  /// day (a clock far off), and the daily climb is then not offered.
  std::optional<DayNumber> Today() const;

  /// The next run is `day`'s climb. Call before the run's scene loads.
  void BeginDailyRun(DayNumber day);
  /// The next run is a normal one (a pinned day or seed still applies).
  void BeginNormalRun();
  /// The day of the run in play, or nothing for a normal run.
  std::optional<DayNumber> runDay() const { return runDay_; }
  /// The record key of the run in play ("2027-01-03", "seed-7"), or "" when
  /// the run keeps no record of its own.
  std::string RunKey() const;

  /// Called as the game scene is built: a new run (not a continue) of a day
  /// or a pinned seed restarts both generators from that seed, so the layout
  /// and every random draw follow from it alone.
  void SeedRun(bool continuing);

  /// Stores `score` as the run's climb's best when it beats it; the new best
  /// (or the kept one) is then `runBest()`. Logs one warning when the write
  /// fails; the run goes on. Returns true when the best was raised.
  bool RecordRunScore(int score);
  /// The best of the run's climb as stored (0 without a record).
  int runBest() const { return runBest_; }

  /// The last days' records up to today, newest first, and the streak.
  std::vector<DailyEntry> History() const;
  /// Removes records older than the history (see DailyStore::Prune).
  void Prune();

  DailyStore& store() { return store_; }

  /// The level kinds the run in play reached, in order (a kind met again
  /// after another is listed again). Static texts of the level names.
  const std::vector<std::string_view>& runLevelKinds() const { return runLevelKinds_; }
  /// The line to share after a daily run that scored `score`
  /// (DailyShareLine); "" when the run in play is no daily one.
  std::string ShareLine(int score) const;

  /// Notes the level kind in play, and the character's place in each play
  /// frame of a run that keeps a record (no allocation in play: both lists
  /// have room made at the run's start).
  void LateFrame(World& world) override;

  // ---- The ghost of the best run ----------------------------------------------

  /// The content hash of the game (the replay's); asked once, when a ghost
  /// is first stored or loaded. Unset: 0, and only ghosts of 0 are shown.
  std::function<std::uint64_t()> contentHash;
  /// The preference that turns ghosts off (1 on, the default; 0 off).
  static inline const std::string kShowGhostPref = "ShowGhost";
  bool ghostsOn() const;
  void SetGhostsOn(bool on);
  /// The ghost of the run's climb, loaded as the run began; nullptr when
  /// there is none, ghosts are off, or it could not be used.
  const GhostPath* ghost() const { return ghost_ ? &*ghost_ : nullptr; }
  /// Play frames of the run so far: frames in which game time ran with a
  /// character in play. A ghost and the recording count them alike.
  int playFrame() const { return playFrames_; }
  /// The path recorded so far of the run in play (x, y per play frame).
  const std::vector<float>& recordedPath() const { return recorded_; }

 private:
  World& world_;
  DailyStore store_;
  std::optional<DayNumber> runDay_;
  int runBest_ = 0;
  std::uint64_t ContentHashOnce();
  void LoadGhost();
  void StoreGhost(int score);

  std::vector<std::string_view> runLevelKinds_;
  std::optional<GhostPath> ghost_;
  std::vector<float> recorded_;
  int playFrames_ = 0;
  bool recording_ = false;
  std::optional<std::uint64_t> contentHash_;
  const void* levelsSeen_ = nullptr;
  int levelIndexSeen_ = -1;
};

}  // namespace updraft
