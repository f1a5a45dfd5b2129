#pragma once
// The daily climb's calendar: UTC days as whole numbers, their "YYYY-MM-DD"
// text, and the seed of each day's climb. Pure functions: the same answer on
// every build, compiler and machine, so every player gets the same climb.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace updraft {

/// A UTC day: days since 1970-01-01 (day 0).
using DayNumber = std::int32_t;

/// The days a daily climb can be played and stored: 2000-01-01 to 2199-12-31.
/// A clock or an argument outside them is refused, so a far-off date can
/// never write a record that would age the real ones out.
inline constexpr DayNumber kFirstDailyDay = 10957;
inline constexpr DayNumber kLastDailyDay = 84005;

/// The day of `year`-`month`-`day` in the proleptic Gregorian calendar; no
/// check of the fields (see ParseDailyDate).
DayNumber DayFromCivil(int year, int month, int day);
/// The UTC day that `unixSeconds` (seconds since 1970-01-01T00:00Z) falls in.
DayNumber DayFromUnixSeconds(std::int64_t unixSeconds);
/// "YYYY-MM-DD" of `day` (four-digit years; days outside 0000 to 9999 are clamped to them).
std::string FormatDailyDate(DayNumber day);
/// The day written as exactly "YYYY-MM-DD" (a real date of the calendar,
/// within kFirstDailyDay to kLastDailyDay), or nothing.
std::optional<DayNumber> ParseDailyDate(std::string_view text);
/// True when `day` is within the days a daily climb can be played.
inline bool IsDailyDay(DayNumber day) { return day >= kFirstDailyDay && day <= kLastDailyDay; }

/// The seed of `day`'s climb: a fixed mix of the day number alone.
std::uint32_t DailySeed(DayNumber day);

}  // namespace updraft
