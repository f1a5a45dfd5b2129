#include "content/asset_check.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>

#include "content/camera_content.h"
#include "content/common_objects.h"
#include "content/content_error.h"
#include "content/game_content.h"
#include "content/sprite_library.h"
#include "engine/render/texture_atlas.h"
#include "engine/core/world.h"
#include "tests/support/temp_dir.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

namespace fs = std::filesystem;
using test_support::TempDir;

/// A copy of content/ and assets/ as the game's asset root while it lives.
class AssetRootCopy {
 public:
  AssetRootCopy() {
    for (const char* part : {"content", "assets"})
      fs::copy(fs::path(UPDRAFT_SOURCE_DIR) / part, fs::path(dir.path()) / part, fs::copy_options::recursive);
    // The old value is copied into a string before setenv, which may invalidate the pointer that
    // getenv returned.
    if (const char* old = getenv("UPDRAFT_ASSET_ROOT")) previous = old;
    setenv("UPDRAFT_ASSET_ROOT", dir.path().c_str(), 1);
  }
  // This body runs before `dir` is destroyed, so the variable is put back while the copy still
  // exists. A variable that was not set before is removed, not left empty.
  ~AssetRootCopy() {
    if (previous)
      setenv("UPDRAFT_ASSET_ROOT", previous->c_str(), 1);
    else
      unsetenv("UPDRAFT_ASSET_ROOT");
  }
  /// Cuts `relative` to half its length.
  void Truncate(const std::string& relative) {
    // Half a file still exists and opens, so the failure comes from its content and not from a
    // missing file.
    const fs::path path = fs::path(dir.path()) / relative;
    fs::resize_file(path, fs::file_size(path) / 2);
  }
  std::string File(const std::string& relative) const { return dir.File(relative); }

 private:
  TempDir dir;
  std::optional<std::string> previous;
};

// Loads the content and returns the error's text, or an empty string when the start goes through.
// An exception of another type is not caught here and fails the test.
std::string StartError() {
  try {
    LoadContentData();
  } catch (const ContentError& e) {
    return e.what();
  }
  return "";
}

TEST(StartupCheck, TheShippedAssetsAllDecode) { EXPECT_NO_THROW(CheckGameAssets()); }

TEST(SpriteLibrary, EveryShippedSpriteSharesTheAtlas) {
  // Both loaders are tried for each file, as either one could bring in a texture of its own.
  for (const std::string& file : GameSpriteFiles())
    for (auto sprite : {LoadWorldSprite(file), LoadUiSprite(file)}) {
      ASSERT_TRUE(sprite) << file;
      EXPECT_EQ(sprite->texture, TextureAtlas::Shared().texture()) << file << " draws on its own";
    }
}

// Each case damages one file and looks for a part of the message. A file named in JSON is reported
// by its JSON field, one named in C++ by its path.
TEST(StartupCheck, ADamagedAssetStopsTheStartNamingTheFile) {
  const struct {
    const char* damage;
    const char* message;
  } cases[] = {
      // Named by content/camera.json.
      {"assets/sprites/rink.png", "camera.json: rink.sprite: \"rink.png\" under assets/sprites/ cannot be used"},
      {"assets/sprites/bg_near.png", "camera.json: parallax[2].sprite: \"bg_near.png\""},
      // Named by the scenes' C++.
      {"assets/sprites/platform.png", "assets/sprites/platform.png: cannot be used"},
      {"assets/sprites/icon_pause.png", "assets/sprites/icon_pause.png: cannot be used"},
      // Named by content/sounds.json.
      {"assets/sounds/Wings.ogg", "sounds.json: sounds["},
  };
  {
    // The control: if a plain copy did not start, the errors below would prove nothing. The braces
    // end this copy, and restore the variable, before the next one is made.
    AssetRootCopy untouched;
    ASSERT_EQ(StartError(), "") << "an undamaged copy must start";
  }
  for (const auto& c : cases) {
    // A fresh copy for each case, so that the damage of an earlier one is not what gets reported.
    AssetRootCopy root;
    root.Truncate(c.damage);
    const std::string error = StartError();
    EXPECT_NE(error.find(c.message), std::string::npos) << c.damage << ": " << error;
  }
}

TEST(StartupCheck, AnEmptyOrBinaryShaderStopsTheStart) {
  AssetRootCopy root;
  { std::ofstream(root.File("assets/shaders/ripple.frag"), std::ios::trunc); }
  EXPECT_NE(StartError().find("ripple.frag: cannot be used as a shader: the file is empty"), std::string::npos);
  { std::ofstream(root.File("assets/shaders/ripple.frag"), std::ios::binary) << std::string("void main\0", 10); }
  // The length of 10 is needed to keep the NUL: nine characters of "void main" and the NUL after
  // them. Built from the literal alone, the string would end before it.
  EXPECT_NE(StartError().find("ripple.frag: cannot be used as a shader: a NUL byte"), std::string::npos);
}

// A content file names files inside the asset root only: no "..", no
// absolute path, no symbolic link that leads out of assets/ or content/.
TEST(StartupCheck, AContentPathThatLeadsOutOfTheAssetRootStopsTheStart) {
  TempDir outside;
  fs::copy_file(fs::path(UPDRAFT_SOURCE_DIR) / "assets/sounds/Wings.ogg", outside.File("x.ogg"));
  fs::copy_file(fs::path(UPDRAFT_SOURCE_DIR) / "assets/sprites/shooter.png", outside.File("x.png"));
  auto edit = [](const std::string& path, const std::string& from, const std::string& to) {
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    std::ofstream(path, std::ios::trunc) << text;
  };
  const struct {
    const char* what;
    std::function<void(AssetRootCopy&)> spoil;
    const char* message;
  } cases[] = {
      {"a clip up and out", [&](AssetRootCopy& r) {
         edit(r.File("content/sounds.json"), "\"assets/sounds/Wings.ogg\"", "\"assets/../../" +
              fs::relative(outside.File("x.ogg"), r.File("")).string() + "\"");
       }, "sounds.json: sounds[7].clip: "},
      {"a sprite up and out", [&](AssetRootCopy& r) {
         edit(r.File("content/objects.json"), "\"shooter.png\"", "\"../../../x.png\"");
       }, "\"..\" (it would lead out of the asset root)"},
      {"an absolute clip", [&](AssetRootCopy& r) {
         edit(r.File("content/sounds.json"), "\"assets/sounds/Wings.ogg\"", "\"" + outside.File("x.ogg") + "\"");
       }, "must be relative to the asset root, not absolute"},
      {"a sprite that is a link leading out", [&](AssetRootCopy& r) {
         fs::remove(r.File("assets/sprites/shooter.png"));
         fs::create_symlink(outside.File("x.png"), r.File("assets/sprites/shooter.png"));
       }, "shooter.png: cannot be used: leads out of the asset root through a symbolic link"},
      {"a clip that is a link leading out", [&](AssetRootCopy& r) {
         fs::remove(r.File("assets/sounds/Wings.ogg"));
         fs::create_symlink(outside.File("x.ogg"), r.File("assets/sounds/Wings.ogg"));
       }, "leads out of the asset root through a symbolic link"},
  };
  for (const auto& c : cases) {
    AssetRootCopy root;
    c.spoil(root);
    const std::string error = StartError();
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
  // A link inside the root that stays inside is no escape.
  AssetRootCopy root;
  fs::rename(root.File("assets/sprites/shooter.png"), root.File("assets/shooter-real.png"));
  fs::create_symlink("../shooter-real.png", root.File("assets/sprites/shooter.png"));
  EXPECT_EQ(StartError(), "");
}

// The start-up check decodes GameSpriteFiles(); a sprite a scene asks for
// that is not listed there would only fail when the scene is built.
TEST(StartupCheck, EverySpriteTheScenesAskForIsChecked) {
  TempDir data;
  World world(WorldSettings{.dataDirectory = data.path()});
  RegisterGameScenes(world);
  world.LoadSceneNow("Menu");
  world.RunFrames(2);
  world.LoadSceneNow("LevelVertical");
  // Both scenes are built and run for a while, so that sprites asked for after the load are
  // included as well.
  world.RunFrames(120);
  const CameraContentData camera = LoadCameraContent();
  std::set<std::string> checked(GameSpriteFiles().begin(), GameSpriteFiles().end());
  // The camera's sprites are named in camera.json and checked through it, so they count as checked
  // without being in GameSpriteFiles().
  checked.insert(camera.rinkSprite);
  for (const ParallaxLayerData& layer : camera.parallax) checked.insert(layer.sprite);
  // With an empty list of requests the loop below would pass without checking a thing.
  ASSERT_GT(RequestedSpriteFiles().size(), 10u);
  for (const std::string& file : RequestedSpriteFiles())
    EXPECT_TRUE(checked.count(file)) << file << " is used by a scene: add it to GameSpriteFiles() in "
                                     << "content/sprite_library.cpp so the start-up check decodes it";
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
