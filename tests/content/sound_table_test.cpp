#include "content/sound_table.h"

#include <gtest/gtest.h>

#include "content/content_error.h"
#include "engine/audio/audio_clip.h"
#include "game/flow/audio_constants.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

const std::string kRoot = UPDRAFT_SOURCE_DIR;

// Gives the message of the ContentError, or an empty string when the table is accepted.
std::string SoundTableErrorOf(const std::string& json) {
  try {
    ParseSoundTable(json, "content/sounds.json", kRoot);
  } catch (const ContentError& e) {
    return e.what();
  }
  return "";
}

TEST(SoundTable, ShippedTableHasEveryPlayedNameWithItsClip) {
  auto sounds = LoadSoundTable(kRoot + "/content/sounds.json", kRoot);
  for (const char* name : {AudioConstants::PLATFORM_JUMP, AudioConstants::BREAKABLE_PLATFORM_JUMP,
                           AudioConstants::GAME_OVER, AudioConstants::IMUNITY_JUMP_ACQUIRED,
                           AudioConstants::BOOST_JUMP_ACQUIRED, AudioConstants::WINGS_ACQUIRED, "ButtonClick"}) {
    bool found = false;
    // A name that is listed without a loaded clip still counts as not found. Should a name appear
    // twice, the last entry decides.
    for (const auto& s : sounds)
      if (s.name == name) found = s.clip != nullptr;
    EXPECT_TRUE(found) << name;
  }
}

TEST(SoundTable, MissingFieldsTakeTheEntryDefaults) {
  // Name and clip are the two fields an entry cannot leave out; the bad entries below show both
  // reported as missing.
  auto sounds = ParseSoundTable(R"({"sounds": [{"name": "Wings", "clip": "assets/sounds/Wings.ogg"}]})",
                                "content/sounds.json", kRoot);
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_FLOAT_EQ(sounds[0].volume, 0.75f);
  EXPECT_FLOAT_EQ(sounds[0].volumeVariance, 0.1f);
  EXPECT_FLOAT_EQ(sounds[0].pitch, 1);
  EXPECT_FLOAT_EQ(sounds[0].pitchVariance, 0.1f);
  EXPECT_FALSE(sounds[0].loop);
}

TEST(SoundTable, BadEntriesNameTheFileAndTheField) {
  // This clip really exists, so cases that splice it in fail on the field they are about and not
  // on loading the sound.
  const std::string clip = R"("clip": "assets/sounds/Wings.ogg")";
  const struct {
    std::string json;
    std::string message;
  } cases[] = {
      {R"({"sound": []})", "content/sounds.json: sounds: missing"},
      {R"({"sounds": {}})", "content/sounds.json: sounds: must be a list"},
      {R"({"sounds": []})", "content/sounds.json: sounds: must not be empty"},
      {R"({"sounds": [{"name": "A", "name": "B", )" + clip + "}]}",
       "content/sounds.json: sounds[0].name: the key is repeated"},
      {R"({"sounds": [{"name": "A", )" + clip + R"(}, {"name": "B", "volume": 1, "volume": 0, )" + clip + "}]}",
       "content/sounds.json: sounds[1].volume: the key is repeated"},
      {R"({"sounds": [{)" + clip + "}]}", "content/sounds.json: sounds[0].name: missing"},
      {R"({"sounds": [{"name": "A", )" + clip + R"(}, {"name": "B"}]})", "content/sounds.json: sounds[1].clip: missing"},
      {R"({"sounds": [{"name": "A", "volume": 1.5, )" + clip + "}]}",
       "content/sounds.json: sounds[0].volume: must be between 0.000000 and 1.000000"},
      {R"({"sounds": [{"name": "A", "loop": "yes", )" + clip + "}]}",
       "content/sounds.json: sounds[0].loop: must be true or false"},
      {R"({"sounds": [{"name": "A", "clip": "assets/sounds/Nope.ogg"}]})",
       "content/sounds.json: sounds[0].clip: cannot load assets/sounds/Nope.ogg"},
  };
  // The index in each message counts from zero: a fault in the second entry is reported as
  // sounds[1].
  for (const auto& c : cases) EXPECT_EQ(SoundTableErrorOf(c.json), c.message);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
