#include "game/flow/daily_date.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

struct CivilDate {
  int year, month, day;
};

// Days to civil date and back, after the well-known era-based algorithm
// (eras of 400 years, March-based years so the leap day comes last).
CivilDate CivilFromDay(DayNumber days) {
  const std::int64_t z = static_cast<std::int64_t>(days) + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
  return {y, m, d};
}

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

bool ReadDigits(std::string_view text, std::size_t at, std::size_t count, int& out) {
  out = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

void PutDigits(std::string& out, int value, int count) {
  const std::size_t start = out.size();
  out.append(static_cast<std::size_t>(count), '0');
  for (int i = count - 1; i >= 0; --i) {
    out[start + static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

}  // namespace FILE_LOCAL
}  // namespace

DayNumber DayFromCivil(int year, int month, int day) {
  const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return static_cast<DayNumber>(era * 146097 + doe - 719468);
}

DayNumber DayFromUnixSeconds(std::int64_t unixSeconds) {
  std::int64_t days = unixSeconds / 86400;
  if (unixSeconds % 86400 < 0) --days;  // floor, for instants before 1970
  if (days > 2000000000) return 2000000000;
  if (days < -2000000000) return -2000000000;
  return static_cast<DayNumber>(days);
}

std::string FormatDailyDate(DayNumber day) {
  FILE_LOCAL::CivilDate c = FILE_LOCAL::CivilFromDay(day);
  if (c.year < 0) c = {0, 1, 1};
  if (c.year > 9999) c = {9999, 12, 31};
  std::string out;
  out.reserve(10);
  FILE_LOCAL::PutDigits(out, c.year, 4);
  out += '-';
  FILE_LOCAL::PutDigits(out, c.month, 2);
  out += '-';
  FILE_LOCAL::PutDigits(out, c.day, 2);
  return out;
}

std::optional<DayNumber> ParseDailyDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int year = 0, month = 0, day = 0;
  if (!FILE_LOCAL::ReadDigits(text, 0, 4, year) || !FILE_LOCAL::ReadDigits(text, 5, 2, month) || !FILE_LOCAL::ReadDigits(text, 8, 2, day))
    return std::nullopt;
  if (month < 1 || month > 12 || day < 1 || day > FILE_LOCAL::DaysInMonth(year, month)) return std::nullopt;
  const DayNumber number = DayFromCivil(year, month, day);
  if (!IsDailyDay(number)) return std::nullopt;
  return number;
}

std::uint32_t DailySeed(DayNumber day) {
  // SplitMix64's finaliser over the day and a constant of the game's own:
  // neighbouring days get unrelated seeds.
  std::uint64_t z = static_cast<std::uint64_t>(static_cast<std::int64_t>(day)) * 0x9E3779B97F4A7C15ull +
                    0x5550A11DDA11C1ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<std::uint32_t>(z ^ (z >> 32));
}

}  // namespace updraft
