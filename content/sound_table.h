#pragma once
// The sound player's table, content/sounds.json:
//
//   { "sounds": [ { "name": "PlatformJump", "clip": "assets/sounds/PlatformJump.ogg",
//                   "volume": 0.75, "volumeVariance": 0.1, "pitch": 1,
//                   "pitchVariance": 0.1, "loop": false }, ... ] }
//
// The table holds 1 to 256 entries. "name" and "clip" (an Ogg Vorbis or WAV
// file relative to the asset root, decoded at start) are required; the
// other fields default to AudioManagerCtrl::Sound's defaults. Loaded and
// checked at start: a wrong field or a clip that does not load stops the game
// with a ContentError naming the file and the field.
#include <string>
#include <vector>

#include "game/flow/audio_manager_ctrl.h"

namespace updraft {

/// Parses and checks the table text `json` (`fileName` names it in errors) and
/// loads every clip from `assetRoot`. Throws ContentError.
std::vector<AudioManagerCtrl::Sound> ParseSoundTable(const std::string& json, const std::string& fileName,
                                                     const std::string& assetRoot);

/// ParseSoundTable of the file at `path`; an unreadable file is a ContentError.
std::vector<AudioManagerCtrl::Sound> LoadSoundTable(const std::string& path, const std::string& assetRoot);

/// LoadSoundTable of content/sounds.json under AssetRoot().
std::vector<AudioManagerCtrl::Sound> LoadSoundTable();

}  // namespace updraft
