#pragma once
// DailyStore: the daily climb's records in the data directory, one file per
// climb under "daily/": "<key>.best" holds the best score of that climb,
// "<key>.ghost" the path of that best run. A key is a day ("2027-01-03") or,
// for normal play on a fixed seed, "seed-<N>". Every write is crash-safe and
// a best is never lowered, also with two writers at once; a damaged file is
// moved aside to "<file>.damaged" with one warning, never destroyed.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/file_io.h"
#include "engine/core/keep_larger_save.h"
#include "game/flow/daily_date.h"

namespace updraft {

/// One day of the history: the day and its best score.
struct DailyEntry {
  DayNumber day = 0;
  int best = 0;
};

class DailyStore {
 public:
  /// Days a record is kept and shown: today and the 29 before it.
  static constexpr int kHistoryDays = 30;
  /// Largest record or ghost file read (a ghost of an hour's run is ~1.7 MB).
  static constexpr std::size_t kMaxRecordBytes = 256;
  static constexpr std::size_t kMaxGhostBytes = 8u << 20;

  /// Records under `dataDirectory`/daily; an empty directory keeps nothing.
  explicit DailyStore(std::string dataDirectory);

  /// The key of `day`'s climb and of normal play on `seed`.
  static std::string DayKey(DayNumber day) { return FormatDailyDate(day); }
  static std::string SeedKey(std::uint32_t seed) { return "seed-" + std::to_string(seed); }

  /// The stored best of `key`, or nothing (no record; a damaged one is moved
  /// aside with a warning).
  std::optional<int> Best(const std::string& key) const;
  /// Stores `score` as the best of `key` when it beats the stored one
  /// (strictly): under a lock of that record, read, compare, write
  /// atomically, so two writers at once keep the higher. True when written;
  /// false with `error` empty when the stored best is as high, with `error`
  /// set when the write failed (the old record is then untouched).
  bool StoreBestIfHigher(const std::string& key, int score, std::string* error = nullptr);

  /// The days of the last kHistoryDays up to `today` that have a record, newest first.
  std::vector<DailyEntry> History(DayNumber today) const;
  /// Consecutive days played up to `today`, or up to yesterday while today
  /// is not played yet; 0 when neither was played.
  static int Streak(const std::vector<DailyEntry>& history, DayNumber today);
  /// Removes the records and ghosts of days before the last kHistoryDays up
  /// to `today`. Nothing is removed when `today` is before the newest stored
  /// day (the clock went backwards) or is no daily day. Returns how many
  /// files went.
  int Prune(DayNumber today);

  /// Writes the ghost bytes of `key` atomically. False with `error` on failure.
  bool StoreGhost(const std::string& key, const Bytes& bytes, std::string* error = nullptr);
  /// The ghost bytes of `key`, or nothing when there is none.
  std::optional<Bytes> LoadGhost(const std::string& key) const;
  /// Moves a ghost that cannot be used aside ("<file>.damaged") with a warning naming `why`.
  void KeepGhostAside(const std::string& key, const std::string& why) const;

  /// The file of `key` with `extension` (".best", ".ghost").
  std::string PathOf(const std::string& key, const char* extension) const;
  const std::string& directory() const { return directory_; }

  /// The text of a record of `key` with `best`, and its reading (nothing
  /// when the text is not exactly such a record of `key`).
  static std::string FormatRecord(const std::string& key, int best);
  static std::optional<int> ParseRecord(const std::string& key, const std::string& text);

 private:
  std::optional<int> ReadBest(const std::string& key, bool keepDamagedAside) const;
  static NumberCodec CodecOf(const std::string& key);

  std::string directory_;
};

}  // namespace updraft
