#pragma once
// The line a player shares after a daily climb: the game's name, the day,
// the score and the level kinds the run reached. Plain text with nothing
// personal in it (no name, no device, no place).
#include <string>
#include <string_view>
#include <vector>

#include "game/flow/daily_date.h"

namespace updraft {

/// "Updraft daily climb 2027-01-03: 123 points, through BasicLevel, TrapLevel"
/// (1 point; each kind once, in the order first reached; without kinds the
/// part after the score is left out).
std::string DailyShareLine(DayNumber day, int score, const std::vector<std::string_view>& levelKinds);

}  // namespace updraft
