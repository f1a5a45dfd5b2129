// One content loader, chosen at build time by UPDRAFT_FUZZ_CONTENT: every
// input gives a checked value or a ContentError, nothing else.
#include <cstdint>
#include <string>

#include "content/asset_root.h"
#include "content/camera_content.h"
#include "content/content_error.h"
#include "content/effects_content.h"
#include "content/level_objects.h"
#include "content/player_content.h"
#include "content/settings.h"
#include "content/sound_table.h"
#include "content/ui_content.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace updraft;
  fuzz::Quiet();
  // Built from pointer and length, so zero bytes inside the input are kept rather than ending the
  // text.
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Only ContentError counts as a normal refusal; another exception type leaves the function and
  // ends the run as a crash.
  try {
// An ordinary comparison, not conditional compilation: all the parsers must compile in every
// build, and a name that matches none simply parses nothing.
#define UPDRAFT_CONTENT_IS(name) (std::string_view(UPDRAFT_FUZZ_CONTENT) == name)
    if (UPDRAFT_CONTENT_IS("settings")) ParseGameSettings(text, "settings.json");
    // This loader and the camera one also take an asset root.
    if (UPDRAFT_CONTENT_IS("sounds")) ParseSoundTable(text, "sounds.json", AssetRoot());
    if (UPDRAFT_CONTENT_IS("levels")) ParseLevelContent(text, "levels.json");
    if (UPDRAFT_CONTENT_IS("objects")) ParseLevelObjects(text, "objects.json");
    if (UPDRAFT_CONTENT_IS("player")) ParsePlayerContent(text, "player.json");
    if (UPDRAFT_CONTENT_IS("camera")) ParseCameraContent(text, "camera.json", AssetRoot());
    if (UPDRAFT_CONTENT_IS("effects")) ParseEffectsContent(text, "effects.json");
    if (UPDRAFT_CONTENT_IS("ui")) ParseUiContent(text, "ui.json");
  } catch (const ContentError&) {
  }
  return 0;
}
