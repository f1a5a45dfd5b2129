#include "content/camera_content.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "content/content_error.h"
#include "tests/content/content_text.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using test_content::ColorOf;
using test_content::RemoveKey;
using test_content::Replace;
using test_content::ReplaceValue;
using test_content::ShippedJson;
using test_content::ShippedText;

// Just the name that error messages begin with: the tests pass the text itself, so the parser has
// no need to open this path.
const std::string kCameraFile = "content/camera.json";
// The folder under which the parser looks for assets/sprites/.
const std::string kRoot = UPDRAFT_SOURCE_DIR;

// The parser's message for `text`, or an empty string when it is accepted.
std::string CameraErrorOf(const std::string& text) {
  try {
    ParseCameraContent(text, kCameraFile, kRoot);
  } catch (const ContentError& e) {
    return e.what();
  }
  return "";
}

TEST(CameraContent, ShippedFileReadsAsItIsWritten) {
  const CameraContentData d = LoadCameraContent(kRoot + "/content/camera.json", kRoot);
  // The same floats a plain JSON reading gives: the parser must not shift a value by a rounding.
  const nlohmann::json j = ShippedJson("camera.json");
  const nlohmann::json& framing = j.at("framing");
  EXPECT_EQ(d.screenY.defaultPos, framing.at("screenY").get<float>());
  EXPECT_EQ(d.screenY.flyPos, framing.at("flightScreenY").get<float>());
  EXPECT_EQ(d.screenX, framing.at("screenX").get<float>());
  EXPECT_EQ(d.xDamping, framing.at("damping").at("x").get<float>());
  EXPECT_EQ(d.yDamping, framing.at("damping").at("y").get<float>());
  EXPECT_EQ(d.deadZoneHeight, framing.at("deadZone").at("height").get<float>());
  EXPECT_EQ(d.deadZoneTop, framing.at("deadZone").at("top").get<float>());
  EXPECT_EQ(d.deadZoneBottom, framing.at("deadZone").at("bottom").get<float>());
  EXPECT_EQ(d.skyTop, ColorOf(j.at("sky").at("top")));
  EXPECT_EQ(d.skyMiddle, ColorOf(j.at("sky").at("middle")));
  EXPECT_EQ(d.skyBottom, ColorOf(j.at("sky").at("bottom")));
  EXPECT_EQ(d.rinkSprite, j.at("rink").at("sprite").get<std::string>());
  ASSERT_EQ(d.parallax.size(), j.at("parallax").size());
  for (std::size_t i = 0; i < d.parallax.size(); ++i) {
    const nlohmann::json& layer = j.at("parallax")[i];
    EXPECT_EQ(d.parallax[i].name, layer.at("name").get<std::string>());
    EXPECT_EQ(d.parallax[i].sprite, layer.at("sprite").get<std::string>());
    EXPECT_EQ(d.parallax[i].factor, layer.at("factor").get<float>());
    EXPECT_EQ(d.parallax[i].order, layer.at("order").get<int>());
    EXPECT_EQ(d.parallax[i].tint, ColorOf(layer.at("tint")));
  }
  const nlohmann::json& ripple = j.at("ripple");
  EXPECT_EQ(d.rippleRefraction, ripple.at("refractionStrength").get<float>());
  EXPECT_EQ(d.rippleReflectionColor, ColorOf(ripple.at("reflectionColor")));
  EXPECT_EQ(d.rippleReflection, ripple.at("reflectionStrength").get<float>());
  EXPECT_EQ(d.rippleWaveSpeed, ripple.at("waveSpeed").get<float>());
}

TEST(CameraContent, BadFieldsNameTheFileAndTheField) {
  const std::string good = ShippedText("camera.json");
  ASSERT_EQ(CameraErrorOf(good), "");
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {RemoveKey(good, "screenY"), "framing.screenY: missing"},
      {ReplaceValue(good, "screenY", "1.1"), "framing.screenY: must be from 0 to 1"},
      {ReplaceValue(good, "flightScreenY", "-0.1"),
       "framing.flightScreenY: must be from 0 to 1"},
      {ReplaceValue(good, "screenX", "true"), "framing.screenX: must be a number"},
      {ReplaceValue(good, "y", "-0.35", "damping"), "framing.damping.y: must not be negative"},
      {ReplaceValue(good, "damping", "0.35"), "framing.damping: must be an object"},
      {ReplaceValue(good, "height", "2", "deadZone"), "framing.deadZone.height: must be from 0 to 1"},
      {ReplaceValue(good, "bottom", "-1", "deadZone"), "framing.deadZone.bottom: must not be negative"},
      {ReplaceValue(good, "top", "[91, 79, 207, 255]", "sky"),
       "sky.top[0]: must be from 0 to 1"},
      {ReplaceValue(good, "bottom", "\"#bfe3ff\"", "sky"),
       "sky.bottom: must be [red, green, blue, alpha]"},
      {Replace(good, R"("sprite": "rink.png")", R"("sprite": "")"), "rink.sprite: must not be empty"},
      {Replace(good, R"("sprite": "rink.png")", R"("sprite": "rinks.png")"),
       "rink.sprite: \"rinks.png\" under assets/sprites/ cannot be used: cannot open: No such file or directory"},
      {Replace(good, R"("bg_mid.png")", R"("bg_middle.png")"),
       "parallax[1].sprite: \"bg_middle.png\" under assets/sprites/ cannot be used: cannot open: No such file or directory"},
      {Replace(good, R"("name": "Mid")", R"("name": "Far")"), "parallax[1].name: \"Far\" is used twice"},
      {ReplaceValue(good, "factor", R"("slow")", "bg_mid.png"), "parallax[1].factor: must be a number"},
      {ReplaceValue(good, "order", "-20.5", "bg_mid.png"),
       "parallax[1].order: must be a whole number from -32768 to 32767"},
      {ReplaceValue(good, "tint", "[1, 1, 1, 1.5]", "bg_mid.png"), "parallax[1].tint[3]: must be from 0 to 1"},
      {Replace(good, R"("parallax": [)", R"("parallax": 3, "unused": [)"), "parallax: must be an array"},
      {ReplaceValue(good, "waveSpeed", "0.5"), "ripple.waveSpeed: must be from 1 to 3"},
      {ReplaceValue(good, "refractionStrength", "0"),
       "ripple.refractionStrength: must be from 0.01 to 1"},
      {RemoveKey(good, "reflectionStrength"), "ripple.reflectionStrength: missing"},
      {Replace(good, R"("ripple": {)", R"("rippel": {)"), "ripple: missing"},
      {"3", "(top level): must be an object"},
  };
  for (const auto& c : cases) EXPECT_EQ(CameraErrorOf(c.text), kCameraFile + ": " + c.message);
  // Too large even for a double: the JSON library's own range error, still a ContentError.
  EXPECT_EQ(CameraErrorOf(ReplaceValue(good, "screenX", "1e999")).rfind(kCameraFile + ": not valid JSON (", 0),
            0u);
}

TEST(CameraContent, NoParallaxLayersIsAPlainSky) {
  std::string text = ShippedText("camera.json");
  const std::size_t from = text.find(R"("parallax": [)");
  // Takes the first "]," after the start of the array as its end. This holds while no layer
  // contains that pair of characters: a tint followed by a comma would end the cut too early.
  const std::size_t to = text.find("],", from);
  // Covers both searches: when the start is not found, the search from npos finds nothing either.
  ASSERT_NE(to, std::string::npos);
  // The + 1 takes in the closing bracket but leaves the comma, so the next field still follows
  // correctly.
  text.replace(from, to - from + 1, R"("parallax": [])");
  EXPECT_TRUE(ParseCameraContent(text, kCameraFile, kRoot).parallax.empty());
}

// The same text that passes with the real root must fail with a folder that does not exist, which
// shows that the root argument is used. The message names rink.sprite although the parallax
// sprites are missing too, so the rink is looked up before them.
TEST(CameraContent, SpritesAreLookedForUnderTheGivenRoot) {
  try {
    ParseCameraContent(ShippedText("camera.json"), kCameraFile, "/nonexistent");
    // Reached when the parser does not throw; without it the test would pass in silence.
    ADD_FAILURE() << "no error";
  } catch (const ContentError& e) {
    EXPECT_EQ(std::string(e.what()), kCameraFile + ": rink.sprite: \"rink.png\" under assets/sprites/ cannot be used: cannot open: No such file or directory");
  }
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
