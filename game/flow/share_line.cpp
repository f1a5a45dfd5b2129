#include "game/flow/share_line.h"

#include <algorithm>

#include "game/flow/score_text.h"

namespace updraft {

std::string DailyShareLine(DayNumber day, int score, const std::vector<std::string_view>& levelKinds) {
  std::string line = "Updraft daily climb " + FormatDailyDate(day) + ": " + ScoreText(score) +
                     (score == 1 ? " point" : " points");
  std::vector<std::string_view> listed;
  for (std::string_view kind : levelKinds)
    if (!kind.empty() && std::find(listed.begin(), listed.end(), kind) == listed.end()) listed.push_back(kind);
  for (std::size_t i = 0; i < listed.size(); ++i) {
    line += i == 0 ? ", through " : ", ";
    line += listed[i];
  }
  return line;
}

}  // namespace updraft
