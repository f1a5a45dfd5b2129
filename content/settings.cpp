#include "content/settings.h"

#include "content/asset_root.h"
#include "content/json_fields.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using namespace content_json;

std::string RequireAscii(const Json& root, const char* key, std::size_t length, const std::string& file) {
  std::string value = RequireString(root, key, file);
  bool ascii = true;
  // 0x20 to 0x7E is the printable range, space included. Every byte of a multi-byte UTF-8
  // character is 0x80 or higher and fails, so in a value that passes, size() counts characters as
  // well as bytes.
  for (unsigned char c : value) ascii = ascii && c >= 0x20 && c < 0x7F;
  // Never echo the value: it is the save files' secret.
  if (value.size() != length || !ascii)
    Fail(file, key, "must be exactly " + std::to_string(length) + " printable ASCII characters");
  return value;
}

std::string RequireNonEmpty(const Json& object, const char* key, const std::string& file, const std::string& parent) {
  std::string value = RequireString(object, key, file, parent);
  if (value.empty()) Fail(file, Join(parent, key), "must not be empty");
  return value;
}

// A link's address: missing or empty when the game has no such page (its
// button is then not shown), otherwise an absolute http(s) address.
std::string OptionalUrl(const Json& object, const char* key, const std::string& file, const std::string& parent) {
  if (!object.is_object()) Fail(file, parent, "must be an object");
  if (!object.contains(key)) return {};
  std::string value = RequireString(object, key, file, parent);
  if (value.empty()) return value;
  if (value.rfind("https://", 0) != 0 && value.rfind("http://", 0) != 0)
    Fail(file, Join(parent, key), "must be an http:// or https:// address");
  return value;
}

GameSettings SettingsFrom(const Json& root, const std::string& fileName) {
  if (!root.is_object()) Fail(fileName, "(top level)", "must be an object");
  GameSettings s;
  s.saveKey = RequireAscii(root, "saveKey", 24, fileName);
  s.saveIv = RequireAscii(root, "saveIv", 16, fileName);
  const Json& ads = Require(root, "ads", fileName, {});
  s.adsTestMode = RequireBool(ads, "testMode", fileName, "ads");
  s.rewardedAdUnitIdTest = RequireNonEmpty(ads, "rewardedTestId", fileName, "ads");
  s.rewardedAdUnitIdProduction = RequireNonEmpty(ads, "rewardedProductionId", fileName, "ads");
  const Json& links = Require(root, "links", fileName, {});
  s.instagramUrl = OptionalUrl(links, "instagram", fileName, "links");
  s.youtubeUrl = OptionalUrl(links, "youtube", fileName, "links");
  s.patreonUrl = OptionalUrl(links, "patreon", fileName, "links");
  return s;
}

}  // namespace FILE_LOCAL
}  // namespace

GameSettings ParseGameSettings(const std::string& json, const std::string& fileName) {
  return FILE_LOCAL::SettingsFrom(content_json::Parse(json, fileName), fileName);
}

GameSettings LoadGameSettings(const std::string& path) { return FILE_LOCAL::SettingsFrom(content_json::ReadContentFile(path), path); }

GameSettings LoadGameSettings() { return LoadGameSettings(AssetPath("content/settings.json")); }

}  // namespace updraft
