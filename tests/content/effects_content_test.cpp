#include "content/effects_content.h"

#include <gtest/gtest.h>

#include "content/content_error.h"
#include "tests/content/content_text.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using test_content::Replace;
using test_content::ShippedText;

const std::string kEffectsFile = "content/effects.json";

// Returns an empty string when the text is accepted.
std::string EffectsErrorOf(const std::string& text) {
  try {
    ParseEffectsContent(text, kEffectsFile);
  } catch (const ContentError& e) {
    return e.what();
  }
  return "";
}

TEST(EffectsContent, ShippedShakesGrowFromALandingToAPickUpToADeath) {
  const EffectsContentData d = LoadEffectsContent(std::string(UPDRAFT_SOURCE_DIR) + "/content/effects.json");
  EXPECT_GT(d.landing.strength, 0);
  EXPECT_LT(d.landing.strength, d.pickUp.strength);
  EXPECT_LT(d.pickUp.strength, d.death.strength);
  // Light: even a death moves the 10-unit view by less than a quarter unit (8 texels).
  EXPECT_LE(d.death.strength, 0.25f);
  // A pick-up burst must emit something and must end by itself: a looping one would go on after
  // the pick-up.
  for (const BurstData* b : {&d.wingsBurst, &d.immunityBurst, &d.boostBurst}) {
    ASSERT_FALSE(b->look.bursts.empty());
    EXPECT_FALSE(b->look.loop);
  }
}

TEST(EffectsContent, BadFieldsAreNamed) {
  const std::string shipped = ShippedText("effects.json");
  // `from` must be long enough to hit the right place, as Replace changes the first match alone.
  // That is why the direction is matched together with its frequency of 14.
  struct Case {
    const char* from;
    const char* to;
    const char* error;
  } cases[] = {
      {"\"landing\": {\"strength\": 0.05", "\"landing\": {\"strength\": -1", "shakes.landing.strength: must not be negative"},
      {"\"direction\": [0, -1], \"frequency\": 14", "\"direction\": [0, 0], \"frequency\": 14",
       "shakes.landing.direction: must not be [0, 0]"},
      {"\"frequency\": 12", "\"frequency\": 0", "shakes.pickUp.frequency: must be more than 0"},
      {"\"death\": {", "\"dead\": {", "shakes.death: missing"},
      {"\"color\": [1, 0.86, 0.35, 1]", "\"color\": [1, 0.86]", "pickUpBursts.wings.color"},
      {"\"shape\": \"cone\"", "\"shape\": \"star\"", "pickUpBursts.boost.shape"},
  };
  for (const Case& c : cases) {
    const std::string error = EffectsErrorOf(Replace(shipped, c.from, c.to));
    // Looks for a part of the message, so a case may give just the field, as the colour and the
    // shape do, and leave the reason open.
    EXPECT_NE(error.find(kEffectsFile + ": " + c.error), std::string::npos) << c.to << " gave: " << error;
  }
  // The unedited text is accepted, so the errors above come from the edits.
  EXPECT_EQ(EffectsErrorOf(shipped), "");
  EXPECT_NE(EffectsErrorOf("[1, 2]").find("(top level): must be an object"), std::string::npos);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
