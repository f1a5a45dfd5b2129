#include "content/player_content.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "content/content_error.h"
#include "tests/content/content_text.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using test_content::RemoveKey;
using test_content::Replace;
using test_content::ReplaceValue;
using test_content::ShippedText;

const std::string kPlayerFile = "content/player.json";

std::string PlayerErrorOf(const std::string& text) {
  try {
    ParsePlayerContent(text, kPlayerFile);
  } catch (const ContentError& e) {
    return e.what();
  }
  return "";
}

TEST(PlayerContent, ShippedFileHoldsTheTuningTheGameWasMadeWith) {
  const PlayerContentData d = LoadPlayerContent(std::string(UPDRAFT_SOURCE_DIR) + "/content/player.json");
  EXPECT_EQ(d.spawn, Vector2(0, 2));
  EXPECT_EQ(d.movementSpeed, 10);
  // The same floats the literals give: the file must not shift a colour by a rounding.
  EXPECT_EQ(d.flyTrailColor, Color(1.0f, 0.82f, 0.25f, 1));
  EXPECT_EQ(d.ringSize, 1.5f);

  EXPECT_EQ(d.dustTrail.offset, Vector2(0, -0.5f));
  EXPECT_FALSE(d.dustTrail.loop);
  EXPECT_EQ(d.dustTrail.lifetime.min, 0.3f);
  EXPECT_EQ(d.dustTrail.lifetime.max, 0.5f);
  ASSERT_EQ(d.dustTrail.bursts.size(), 1u);
  EXPECT_EQ(d.dustTrail.bursts[0].count, 8);
  EXPECT_EQ(d.dustTrail.spread, 80);
  // A single number is a range of one value.
  EXPECT_EQ(d.jumpTrail.lifetime.min, 0.35f);
  EXPECT_EQ(d.jumpTrail.lifetime.max, 0.35f);
  EXPECT_TRUE(d.jumpTrail.bursts.empty());
  EXPECT_EQ(d.destroyBurst.shape, ParticleShapeType::Circle);
  EXPECT_EQ(d.destroyBurst.bursts.at(0).count, 30);
  EXPECT_TRUE(d.flyTrail.loop);
  EXPECT_EQ(d.flyTrail.direction, Vector2(0, -1));

  ASSERT_EQ(d.startColumn.size(), 12u);
  EXPECT_EQ(d.startColumn[0].at, Vector2(0, -3));
  EXPECT_FALSE(d.startColumn[0].breakable);
  EXPECT_TRUE(d.startColumn[2].breakable);
  EXPECT_EQ(d.startColumn[11].at, Vector2(2, 30));
  ASSERT_EQ(d.spikes.size(), 1u);
  EXPECT_EQ(d.spikes[0], Vector2(3.5f, 16.5f));
}

TEST(PlayerContent, BadFieldsNameTheFileAndTheField) {
  const std::string good = ShippedText("player.json");
  ASSERT_EQ(PlayerErrorOf(good), "");
  const std::string dust = R"("offset": [0, -0.5], "loop": false, "duration": 0.3,)";
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {Replace(good, R"("movementSpeed": 10,)", ""), "character.movementSpeed: missing"},
      {Replace(good, R"("movementSpeed": 10)", R"("movementSpeed": "10")"), "character.movementSpeed: must be a number"},
      {Replace(good, R"("movementSpeed": 10)", R"("movementSpeed": -1)"), "character.movementSpeed: must not be negative"},
      // Finite as a double, not as a float.
      {Replace(good, R"("ringSize": 1.5)", R"("ringSize": 1e300)"), "character.ringSize: must be from -1000000 to 1000000"},
      {Replace(good, R"("ringSize": 1.5)", R"("ringSize": 1e5)"), "character.ringSize: must be at most 100"},
      {Replace(good, R"("movementSpeed": 10)", R"("movementSpeed": 1e30)"),
       "character.movementSpeed: must be from -1000000 to 1000000"},
      {Replace(good, R"("movementSpeed": 10)", R"("movementSpeed": 5000)"), "character.movementSpeed: must be from 0 to 1000"},
      {Replace(good, R"("ringSize": 1.5)", R"("ringSize": 1.5, "ringSize": 2)"), "character.ringSize: the key is repeated"},
      {Replace(good, "[1, 0.82, 0.25, 1]", "[1, 1.2, 0.25, 1]"), "character.flyTrailColor[1]: must be from 0 to 1"},
      {Replace(good, "[1, 0.82, 0.25, 1]", "[1, -0.1, 0.25, 1]"), "character.flyTrailColor[1]: must be from 0 to 1"},
      {Replace(good, "[1, 0.82, 0.25, 1]", "[1, 0.82, 0.25]"),
       "character.flyTrailColor: must be [red, green, blue, alpha]"},
      {Replace(good, R"("spawn": [0, 2])", R"("spawn": [0, "2"])"), "character.spawn[1]: must be a number"},
      {Replace(good, R"("spawn": [0, 2])", R"("spawn": {"x": 0, "y": 2})"), "character.spawn: must be [x, y]"},
      {Replace(good, R"("ringSize": 1.5)", R"("ringSize": 0)"), "character.ringSize: must be more than 0"},
      {Replace(good, R"("dustTrail": {)", R"("dustTrial": {)"), "character.particles.dustTrail: missing"},
      {Replace(good, dust, R"("offset": [0, -0.5], "loop": 0, "duration": 0.3,)"),
       "character.particles.dustTrail.loop: must be true or false"},
      {Replace(good, dust, R"("offset": [0, -0.5], "loop": false, "duration": 0,)"),
       "character.particles.dustTrail.duration: must be more than 0"},
      {Replace(good, R"("lifetime": [0.3, 0.5])", R"("lifetime": [0.5, 0.3])"),
       "character.particles.dustTrail.lifetime: max must not be less than min"},
      {Replace(good, R"("speed": [1, 2.5])", R"("speed": [-1, 2.5])"),
       "character.particles.dustTrail.speed: must not be negative"},
      {Replace(good, R"("speed": [1, 2.5])", R"("speed": [1, 2, 3])"),
       "character.particles.dustTrail.speed: must be a number or [min, max]"},
      {Replace(good, R"({"time": 0, "count": 8})", R"({"time": 0, "count": 8.5})"),
       "character.particles.dustTrail.bursts[0].count: must be a whole number from 1 to 10000"},
      {Replace(good, R"({"time": 0, "count": 8})", R"({"time": -1, "count": 8})"),
       "character.particles.dustTrail.bursts[0].time: must not be negative"},
      {Replace(good, R"("shape": "cone")", R"("shape": "Cone")"),
       "character.particles.dustTrail.shape: must be \"cone\" or \"circle\""},
      {Replace(good, R"("direction": [0, 1], "spread": 80)", R"("direction": [0, 0], "spread": 80)"),
       "character.particles.dustTrail.direction: must not be [0, 0]"},
      {Replace(good, R"("spread": 80)", R"("spread": 181)"),
       "character.particles.dustTrail.spread: must be from 0 to 180"},
      {Replace(good, R"("rate": 40)", R"("rate": -40)"), "character.particles.jumpTrail.rate: must not be negative"},
      {Replace(good, R"({"x": 2.5, "y": 0, "breakable": false})", R"({"x": 2.5, "breakable": false})"),
       "startColumn.platforms[1].y: missing"},
      {Replace(good, R"({"x": 2.5, "y": 0, "breakable": false})", R"({"x": 2.5, "y": 0, "breakable": "no"})"),
       "startColumn.platforms[1].breakable: must be true or false"},
      {Replace(good, R"({"x": 3.5, "y": 16.5})", "[-3.5, 7.5]"), "startColumn.spikes[0]: must be an object"},
      {"[]", "(top level): must be an object"},
      {RemoveKey(good, "falling"), "character.gravity.falling: missing"},
      // Gravity pulls down: an upward one would carry the character off the top.
      {ReplaceValue(good, "rising", "9.8"), "character.gravity.rising: must be from -1000 to -0.001"},
      {ReplaceValue(good, "wrapInset", "-1"), "character.wrapInset: must be from 0 to 100"},
      {ReplaceValue(good, "endsEarlySeconds", "2"), "character.ring.endsEarlySeconds: must be from 0 to 1"},
  };
  for (const auto& c : cases) EXPECT_EQ(PlayerErrorOf(c.text), kPlayerFile + ": " + c.message);
}

TEST(PlayerContent, ListsMustBeListsAndTheColumnNotEmpty) {
  const std::string good = ShippedText("player.json");
  const std::size_t from = good.find(R"("platforms": [)");
  const std::size_t to = good.find("],", from);
  ASSERT_NE(to, std::string::npos);
  std::string empty = good;
  empty.replace(from, to - from + 1, R"("platforms": [])");
  EXPECT_EQ(PlayerErrorOf(empty), kPlayerFile + ": startColumn.platforms: must list at least one platform");
  EXPECT_EQ(PlayerErrorOf(Replace(good, R"("bursts": [],)", R"("bursts": 0,)")),
            kPlayerFile + ": character.particles.jumpTrail.bursts: must be an array");
  EXPECT_EQ(PlayerErrorOf(Replace(good, "\"spikes\": [\n      {\"x\": 3.5, \"y\": 16.5}\n    ]",
                            R"("spikes": {"x": 3.5, "y": 16.5})")),
            kPlayerFile + ": startColumn.spikes: must be an array");
  EXPECT_EQ(PlayerErrorOf(good.substr(0, good.size() / 2)).rfind(kPlayerFile + ": not valid JSON (", 0), 0u);
  // Too large even for a double: the JSON library's own range error, still a ContentError.
  EXPECT_EQ(PlayerErrorOf(Replace(good, R"("ringSize": 1.5)", R"("ringSize": 1e999)")).rfind(kPlayerFile + ": not valid JSON (", 0),
            0u);
}

TEST(PlayerContent, AnUnreadableFileIsAContentError) {
  try {
    LoadPlayerContent("/nonexistent/player.json");
    ADD_FAILURE() << "no error";
  } catch (const ContentError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("/nonexistent/player.json: cannot be read (", 0), 0u) << e.what();
  }
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
