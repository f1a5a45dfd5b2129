#include "game/flow/daily_store.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/keep_larger_save.h"
#include "engine/core/log.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

constexpr const char* kRecordHeader = "updraft daily record 1";

std::optional<DayNumber> DayOfFileName(const std::string& name, const char* extension) {
  const std::size_t ext = std::strlen(extension);
  if (name.size() != 10 + ext || name.compare(10, ext, extension) != 0) return std::nullopt;
  return ParseDailyDate(std::string_view(name).substr(0, 10));
}

}  // namespace FILE_LOCAL
}  // namespace

DailyStore::DailyStore(std::string dataDirectory)
    : directory_(dataDirectory.empty() ? std::string() : dataDirectory + "/daily") {}

std::string DailyStore::PathOf(const std::string& key, const char* extension) const {
  return directory_ + "/" + key + extension;
}

std::string DailyStore::FormatRecord(const std::string& key, int best) {
  return std::string(FILE_LOCAL::kRecordHeader) + "\n" + key + "\n" + std::to_string(best) + "\n";
}

std::optional<int> DailyStore::ParseRecord(const std::string& key, const std::string& text) {
  const std::string head = std::string(FILE_LOCAL::kRecordHeader) + "\n" + key + "\n";
  if (text.size() <= head.size() || text.compare(0, head.size(), head) != 0 || text.back() != '\n')
    return std::nullopt;
  const char* first = text.data() + head.size();
  const char* last = text.data() + text.size() - 1;
  int value = 0;
  auto [ptr, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || ptr != last || value < 0 || (*first == '0' && last - first > 1)) return std::nullopt;
  return value;
}

std::optional<int> DailyStore::ReadBest(const std::string& key, bool keepDamagedAside) const {
  if (directory_.empty()) return std::nullopt;
  const std::string path = PathOf(key, ".best");
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return std::nullopt;
  std::string why;
  std::optional<Bytes> bytes = ReadFileBytes(path, kMaxRecordBytes, &why);
  std::optional<int> best;
  if (bytes) best = ParseRecord(key, std::string(bytes->begin(), bytes->end()));
  if (best) return best;
  if (keepDamagedAside) {
    std::string moved;
    const bool kept = KeepDamagedFile(path, &moved);
    Log::Warning(path + ": the daily record is damaged (" + (bytes ? std::string("not a record") : why) + "); " +
                 (kept ? "kept as " + path + ".damaged" : "left in place: " + moved));
  }
  return std::nullopt;
}

std::optional<int> DailyStore::Best(const std::string& key) const { return ReadBest(key, true); }

NumberCodec DailyStore::CodecOf(const std::string& key) {
  NumberCodec codec;
  codec.decode = [key](const Bytes& bytes) {
    StoredNumber out;
    if (std::optional<int> best = ParseRecord(key, std::string(bytes.begin(), bytes.end()))) {
      out.state = StoredNumber::State::Valid;
      out.value = *best;
    } else {
      out.state = StoredNumber::State::Damaged;
      out.why = "not a daily record";
    }
    return out;
  };
  codec.encode = [key](std::int64_t value, Bytes& out) {
    const std::string text = FormatRecord(key, static_cast<int>(value));
    out.assign(text.begin(), text.end());
  };
  return codec;
}

bool DailyStore::StoreBestIfHigher(const std::string& key, int score, std::string* error) {
  if (error) error->clear();
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (directory_.empty()) return fail("no data directory");
  if (score < 0) return false;
  std::string why;
  if (!EnsureDirectory(directory_, &why)) return fail(directory_ + ": " + why);
  const std::string path = PathOf(key, ".best");
  RemoveLeftoverTemporaries(path);
  // Read, compare and write under one lock of the record: a second writer
  // waits, then reads the first one's record, so the higher score stays.
  const KeepLargerResult result = SaveKeepingLarger(path, PathOf(key, ".lock"), score, CodecOf(key), kMaxRecordBytes);
  if (result.found.state == StoredNumber::State::Damaged)
    Log::Warning(path + ": the daily record is damaged (" + result.found.why + "); " +
                 (result.keptAs.empty() ? std::string("left in place") : "kept as " + result.keptAs));
  if (!result.ok) return fail(result.error);
  return result.wrote;
}

std::vector<DailyEntry> DailyStore::History(DayNumber today) const {
  std::vector<DailyEntry> out;
  if (directory_.empty() || !IsDailyDay(today)) return out;
  for (DayNumber day = today; day > today - kHistoryDays && IsDailyDay(day); --day)
    if (std::optional<int> best = ReadBest(DayKey(day), true)) out.push_back({day, *best});
  return out;
}

int DailyStore::Streak(const std::vector<DailyEntry>& history, DayNumber today) {
  if (history.empty()) return 0;
  DayNumber expected = history.front().day == today ? today : today - 1;
  int streak = 0;
  for (const DailyEntry& entry : history) {  // newest first
    if (entry.day != expected) break;
    ++streak;
    --expected;
  }
  return streak;
}

int DailyStore::Prune(DayNumber today) {
  if (directory_.empty() || !IsDailyDay(today)) return 0;
  std::error_code ec;
  std::vector<std::pair<DayNumber, std::filesystem::path>> dated;
  DayNumber newest = kFirstDailyDay - 1;
  for (const auto& entry : std::filesystem::directory_iterator(directory_, ec)) {
    const std::string name = entry.path().filename().string();
    for (const char* extension : {".best", ".ghost", ".lock"}) {
      if (std::optional<DayNumber> day = FILE_LOCAL::DayOfFileName(name, extension)) {
        dated.emplace_back(*day, entry.path());
        if (std::strcmp(extension, ".best") == 0) newest = std::max(newest, *day);
      }
    }
  }
  // A clock set back must not age out what a later day stored.
  if (newest > today) return 0;
  int removed = 0;
  for (const auto& [day, path] : dated)
    if (day <= today - kHistoryDays && std::filesystem::remove(path, ec)) ++removed;
  return removed;
}

bool DailyStore::StoreGhost(const std::string& key, const Bytes& bytes, std::string* error) {
  if (directory_.empty()) {
    if (error) *error = "no data directory";
    return false;
  }
  if (!EnsureDirectory(directory_, error)) return false;
  RemoveLeftoverTemporaries(PathOf(key, ".ghost"));
  return WriteFileAtomically(PathOf(key, ".ghost"), bytes, error);
}

std::optional<Bytes> DailyStore::LoadGhost(const std::string& key) const {
  if (directory_.empty()) return std::nullopt;
  const std::string path = PathOf(key, ".ghost");
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return std::nullopt;
  std::string why;
  std::optional<Bytes> bytes = ReadFileBytes(path, kMaxGhostBytes, &why);
  if (!bytes) KeepGhostAside(key, why);
  return bytes;
}

void DailyStore::KeepGhostAside(const std::string& key, const std::string& why) const {
  const std::string path = PathOf(key, ".ghost");
  std::string moved;
  const bool kept = KeepDamagedFile(path, &moved);
  Log::Warning(path + ": the ghost is not used (" + why + "); " +
               (kept ? "kept as " + path + ".damaged" : "left in place: " + moved));
}

}  // namespace updraft
