#include "content/camera_content.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "content/content_error.h"
#include "tests/content/content_text.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using test_content::Replace;
using test_content::ShippedText;

const std::string kCameraFile = "content/camera.json";
const std::string kRoot = UPDRAFT_SOURCE_DIR;

std::string CameraErrorOf(const std::string& text) {
  try {
    ParseCameraContent(text, kCameraFile, kRoot);
  } catch (const ContentError& e) {
    return e.what();
  }
  return "";
}

TEST(CameraContent, ShippedFileHoldsTheTuningTheGameWasMadeWith) {
  const CameraContentData d = LoadCameraContent(kRoot + "/content/camera.json", kRoot);
  // The character's controller starts with the same heights, so a default
  // object and the file agree until a designer changes the file.
  EXPECT_EQ(d.screenY.defaultPos, CameraYPosClass{}.defaultPos);
  EXPECT_EQ(d.screenY.flyPos, CameraYPosClass{}.flyPos);
  EXPECT_EQ(d.screenX, 0.5f);
  EXPECT_EQ(d.xDamping, 0);
  EXPECT_EQ(d.yDamping, 0.35f);
  EXPECT_EQ(d.deadZoneHeight, 0);
  EXPECT_EQ(d.deadZoneTop, 0);
  EXPECT_EQ(d.deadZoneBottom, 1);
  // Written as decimals, read back as the very floats of the sprites' byte colours.
  EXPECT_EQ(d.skyTop, Color(0x5b / 255.0f, 0x4f / 255.0f, 0xcf / 255.0f, 1));
  EXPECT_EQ(d.skyMiddle, Color(0x6f / 255.0f, 0x9c / 255.0f, 0xf0 / 255.0f, 1));
  EXPECT_EQ(d.skyBottom, Color(0xbf / 255.0f, 0xe3 / 255.0f, 0xff / 255.0f, 1));
  EXPECT_EQ(d.rinkSprite, "rink.png");
  ASSERT_EQ(d.parallax.size(), 3u);
  EXPECT_EQ(d.parallax[0].name, "Far");
  EXPECT_EQ(d.parallax[0].sprite, "bg_far.png");
  EXPECT_EQ(d.parallax[0].factor, 0.9f);
  EXPECT_EQ(d.parallax[0].order, -30);
  EXPECT_EQ(d.parallax[0].tint, Color(1, 1, 1, 0.8f));
  EXPECT_EQ(d.parallax[2].factor, 0.5f);
  EXPECT_EQ(d.rippleRefraction, 0.5f);
  EXPECT_EQ(d.rippleReflectionColor, Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(d.rippleReflection, 0.7f);
  EXPECT_EQ(d.rippleWaveSpeed, 1.25f);
}

TEST(CameraContent, BadFieldsNameTheFileAndTheField) {
  const std::string good = ShippedText("camera.json");
  ASSERT_EQ(CameraErrorOf(good), "");
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {Replace(good, R"("screenY": 0.6,)", ""), "framing.screenY: missing"},
      {Replace(good, R"("screenY": 0.6)", R"("screenY": 1.1)"), "framing.screenY: must be from 0 to 1"},
      {Replace(good, R"("flightScreenY": 0.9)", R"("flightScreenY": -0.1)"),
       "framing.flightScreenY: must be from 0 to 1"},
      {Replace(good, R"("screenX": 0.5)", R"("screenX": true)"), "framing.screenX: must be a number"},
      {Replace(good, R"("y": 0.35)", R"("y": -0.35)"), "framing.damping.y: must not be negative"},
      {Replace(good, R"("damping": {"x": 0, "y": 0.35})", R"("damping": 0.35)"), "framing.damping: must be an object"},
      {Replace(good, R"("height": 0,)", R"("height": 2,)"), "framing.deadZone.height: must be from 0 to 1"},
      {Replace(good, R"("bottom": 1})", R"("bottom": -1})"), "framing.deadZone.bottom: must not be negative"},
      {Replace(good, "[0.356862754, 0.309803933, 0.811764717, 1]", "[91, 79, 207, 255]"),
       "sky.top[0]: must be from 0 to 1"},
      {Replace(good, "[0.749019623, 0.890196085, 1, 1]", "\"#bfe3ff\""),
       "sky.bottom: must be [red, green, blue, alpha]"},
      {Replace(good, R"("sprite": "rink.png")", R"("sprite": "")"), "rink.sprite: must not be empty"},
      {Replace(good, R"("sprite": "rink.png")", R"("sprite": "rinks.png")"),
       "rink.sprite: \"rinks.png\" under assets/sprites/ cannot be used: cannot open: No such file or directory"},
      {Replace(good, R"("bg_mid.png")", R"("bg_middle.png")"),
       "parallax[1].sprite: \"bg_middle.png\" under assets/sprites/ cannot be used: cannot open: No such file or directory"},
      {Replace(good, R"("name": "Mid")", R"("name": "Far")"), "parallax[1].name: \"Far\" is used twice"},
      {Replace(good, R"("factor": 0.75)", R"("factor": "slow")"), "parallax[1].factor: must be a number"},
      {Replace(good, R"("order": -20)", R"("order": -20.5)"),
       "parallax[1].order: must be a whole number from -32768 to 32767"},
      {Replace(good, "[1, 1, 1, 0.9]", "[1, 1, 1, 1.5]"), "parallax[1].tint[3]: must be from 0 to 1"},
      {Replace(good, R"("parallax": [)", R"("parallax": 3, "unused": [)"), "parallax: must be an array"},
      {Replace(good, R"("waveSpeed": 1.25)", R"("waveSpeed": 0.5)"), "ripple.waveSpeed: must be from 1 to 3"},
      {Replace(good, R"("refractionStrength": 0.5)", R"("refractionStrength": 0)"),
       "ripple.refractionStrength: must be from 0.01 to 1"},
      {Replace(good, R"("reflectionStrength": 0.7,)", ""), "ripple.reflectionStrength: missing"},
      {Replace(good, R"("ripple": {)", R"("rippel": {)"), "ripple: missing"},
      {"3", "(top level): must be an object"},
  };
  for (const auto& c : cases) EXPECT_EQ(CameraErrorOf(c.text), kCameraFile + ": " + c.message);
  // Too large even for a double: the JSON library's own range error, still a ContentError.
  EXPECT_EQ(CameraErrorOf(Replace(good, R"("screenX": 0.5)", R"("screenX": 1e999)")).rfind(kCameraFile + ": not valid JSON (", 0),
            0u);
}

TEST(CameraContent, NoParallaxLayersIsAPlainSky) {
  std::string text = ShippedText("camera.json");
  const std::size_t from = text.find(R"("parallax": [)");
  const std::size_t to = text.find("],", from);
  ASSERT_NE(to, std::string::npos);
  text.replace(from, to - from + 1, R"("parallax": [])");
  EXPECT_TRUE(ParseCameraContent(text, kCameraFile, kRoot).parallax.empty());
}

TEST(CameraContent, SpritesAreLookedForUnderTheGivenRoot) {
  try {
    ParseCameraContent(ShippedText("camera.json"), kCameraFile, "/nonexistent");
    ADD_FAILURE() << "no error";
  } catch (const ContentError& e) {
    EXPECT_EQ(std::string(e.what()), kCameraFile + ": rink.sprite: \"rink.png\" under assets/sprites/ cannot be used: cannot open: No such file or directory");
  }
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
