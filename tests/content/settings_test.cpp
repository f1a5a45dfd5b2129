#include "content/settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "content/asset_root.h"
#include "content/content_error.h"
#include "tests/content/content_text.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

// A complete valid sample: the key has the required 24 characters (a to x) and the other value has
// 16. Each error case spoils one part of it.
const char* kGood = R"({
  "saveKey": "abcdefghijklmnopqrstuvwx",
  "saveIv": "0123456789abcdef",
  "ads": {"testMode": false, "rewardedTestId": "t", "rewardedProductionId": "p"},
  "links": {"instagram": "https://a.example", "youtube": "https://b.example", "patreon": "http://c.example"}
})";

/// The message of the ContentError that parsing `json` throws, or "" if none.
std::string SettingsErrorOf(const std::string& json) {
  try {
    ParseGameSettings(json, "content/settings.json");
  } catch (const ContentError& e) {
    return e.what();
  }
  return "";
}

using test_content::Replace;

TEST(Settings, GoodFileGivesEveryField) {
  GameSettings s = ParseGameSettings(kGood, "content/settings.json");
  EXPECT_EQ(s.saveKey, "abcdefghijklmnopqrstuvwx");
  EXPECT_EQ(s.saveIv, "0123456789abcdef");
  EXPECT_FALSE(s.adsTestMode);
  EXPECT_EQ(s.rewardedAdUnitIdTest, "t");
  EXPECT_EQ(s.rewardedAdUnitIdProduction, "p");
  EXPECT_EQ(s.patreonUrl, "http://c.example");
}

TEST(Settings, ALinkLeftOutOrEmptyHasNoAddress) {
  GameSettings s = ParseGameSettings(
      Replace(Replace(kGood, R"("instagram": "https://a.example", )", ""), "https://b.example", ""),
      "content/settings.json");
  EXPECT_EQ(s.instagramUrl, "");
  EXPECT_EQ(s.youtubeUrl, "");
  EXPECT_EQ(s.patreonUrl, "http://c.example");
}

TEST(Settings, ShippedFileIsValid) {
  GameSettings s = LoadGameSettings(std::string(UPDRAFT_SOURCE_DIR) + "/content/settings.json");
  // Only the lengths are checked, so the shipped values can change without touching this test.
  EXPECT_EQ(s.saveKey.size(), 24u);
  EXPECT_EQ(s.saveIv.size(), 16u);
}

TEST(Settings, BadFieldsNameTheFileAndTheField) {
  // The case ending in \xC3\xA9 has 22 letters plus two bytes, 24 bytes in all, so the length is
  // right and only the printable ASCII rule can refuse it.
  const struct {
    std::string json;
    std::string message;
  } cases[] = {
      {Replace(kGood, R"("saveKey": "abcdefghijklmnopqrstuvwx",)", ""), "content/settings.json: saveKey: missing"},
      {Replace(kGood, "abcdefghijklmnopqrstuvwx", "short"),
       "content/settings.json: saveKey: must be exactly 24 printable ASCII characters"},
      {Replace(kGood, "abcdefghijklmnopqrstuvwx", "abcdefghijklmnopqrstuv\xC3\xA9"),
       "content/settings.json: saveKey: must be exactly 24 printable ASCII characters"},
      {Replace(kGood, R"("0123456789abcdef")", "16"), "content/settings.json: saveIv: must be a text"},
      {Replace(kGood, R"("testMode": false)", R"("testMode": 0)"), "content/settings.json: ads.testMode: must be true or false"},
      {Replace(kGood, R"("rewardedProductionId": "p")", R"("rewardedProductionId": "")"),
       "content/settings.json: ads.rewardedProductionId: must not be empty"},
      {Replace(kGood, "https://b.example", "b.example"),
       "content/settings.json: links.youtube: must be an http:// or https:// address"},
      {Replace(kGood, R"("links": {)", R"("linkz": {)"), "content/settings.json: links: missing"},
      {"[1, 2]", "content/settings.json: (top level): must be an object"},
  };
  for (const auto& c : cases) EXPECT_EQ(SettingsErrorOf(c.json), c.message);
}

TEST(Settings, ErrorsNeverEchoTheKey) {
  // One letter too many, 25 instead of 24, so the key is refused and there is a message to search.
  const std::string message = SettingsErrorOf(Replace(kGood, "abcdefghijklmnopqrstuvwx", "abcdefghijklmnopqrstuvwxy"));
  EXPECT_NE(message, "");
  EXPECT_EQ(message.find("abcdefghijklmnopqrstuvwxy"), std::string::npos);
}

TEST(Settings, BrokenJsonAndMissingFileAreContentErrors) {
  EXPECT_EQ(SettingsErrorOf("{\"saveKey\": ").rfind("content/settings.json: not valid JSON", 0), 0u);
  EXPECT_THROW(LoadGameSettings("/nonexistent/settings.json"), ContentError);
}

TEST(Settings, AssetRootCanBeOverridden) {
  const std::string dir = (std::filesystem::temp_directory_path() / "updraft-settings-root").string();
  std::filesystem::create_directories(dir + "/content");
  std::ofstream(dir + "/content/settings.json") << Replace(kGood, "0123456789abcdef", "fedcba9876543210");
  // The root is set with a trailing slash and expected back without it.
  setenv("UPDRAFT_ASSET_ROOT", (dir + "/").c_str(), 1);
  EXPECT_EQ(AssetRoot(), dir);
  EXPECT_EQ(LoadGameSettings().saveIv, "fedcba9876543210");
  unsetenv("UPDRAFT_ASSET_ROOT");
  // The answer changes as soon as the variable is gone, so AssetRoot must look it up again and not
  // keep the earlier result.
  EXPECT_EQ(AssetRoot(), UPDRAFT_DEFAULT_ASSET_ROOT);
  std::filesystem::remove_all(dir);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
