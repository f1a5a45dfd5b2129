#pragma once
// How every screen writes a score: plain decimal digits, a minus sign for a
// negative one, no separators. One place, so the playing label, the game-over
// page and the menu's best always read alike.
#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace updraft {

/// Room for any 32-bit score.
using ScoreDigits = std::array<char, 12>;

/// Writes `score` into `out` and returns the text written (a view into `out`,
/// valid while it lives). Makes no heap allocation, so a label can be set every frame.
inline std::string_view FormatScore(std::int32_t score, ScoreDigits& out) {
  auto [end, ec] = std::to_chars(out.data(), out.data() + out.size(), score);
  (void)ec;  // 12 characters hold every 32-bit value
  return {out.data(), static_cast<std::size_t>(end - out.data())};
}

/// The same text as a string, for what is written once (a panel as it
/// opens, a line to share), not every frame.
inline std::string ScoreText(std::int32_t score) {
  ScoreDigits digits;
  return std::string(FormatScore(score, digits));
}

}  // namespace updraft
