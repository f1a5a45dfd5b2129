#pragma once
// The game's settings file, content/settings.json: the save store's key and
// IV, the rewarded-ad unit ids and the main menu's outside addresses. Loaded
// and checked at start; a missing or wrong field stops the game with a
// ContentError naming the file and the field. Only the links may be left out
// (or empty): a link without an address has no button.
#include <string>

namespace updraft {

struct GameSettings {
  /// AES-192 key of the save files: 24 ASCII characters. Never change it once
  /// released: every stored file is read with it.
  std::string saveKey;
  /// AES initialisation vector of the save files: 16 ASCII characters; same rule.
  std::string saveIv;

  /// Rewarded ads: use the test unit id (true) or the production one.
  bool adsTestMode = true;
  /// Ad unit id of the rewarded video in test mode; not empty.
  std::string rewardedAdUnitIdTest;
  /// Ad unit id of the rewarded video in production; not empty.
  std::string rewardedAdUnitIdProduction;

  /// The main menu's link buttons: absolute http(s) addresses, or empty when
  /// the game has no such page (the button is then not shown).
  std::string instagramUrl;
  std::string youtubeUrl;
  std::string patreonUrl;
};

/// Parses and checks the settings text `json`; `fileName` names it in errors.
/// Throws ContentError on invalid JSON or any missing or wrong field.
GameSettings ParseGameSettings(const std::string& json, const std::string& fileName);

/// Reads and checks the file at `path` (ParseGameSettings); a file that cannot
/// be read is a ContentError too.
GameSettings LoadGameSettings(const std::string& path);

/// LoadGameSettings of content/settings.json under AssetRoot().
GameSettings LoadGameSettings();

}  // namespace updraft
