// The one place a score's text is decided: every screen's test compares
// against ScoreText, so this is where the format itself is pinned.
#include "game/flow/score_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace updraft {
namespace {
namespace FILE_LOCAL {

TEST(ScoreText, PlainDigitsWithASignForANegativeScore) {
  const struct {
    std::int32_t score;
    const char* text;
  } cases[] = {{0, "0"},
               {7, "7"},
               {1234567, "1234567"},
               {-5, "-5"},
               {std::numeric_limits<std::int32_t>::max(), "2147483647"},
               {std::numeric_limits<std::int32_t>::min(), "-2147483648"}};
  for (const auto& c : cases) {
    ScoreDigits digits;
    EXPECT_EQ(FormatScore(c.score, digits), c.text) << c.score;
    EXPECT_EQ(ScoreText(c.score), c.text) << c.score;
  }
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
