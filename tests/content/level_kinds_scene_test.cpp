// The game scene takes its level kinds from content/levels.json as they
// stand: their order there is their index, so an edited copy that moves a
// kind to the front starts every new run with it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "content/game_content.h"
#include "engine/core/world.h"
#include "game/level/env_spwaner_ctrl.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

namespace fs = std::filesystem;
using Env = EnvSpwanerCtrl;

TEST(LevelKindsScene, AReorderedFileReordersTheShippedProgression) {
  const fs::path dir = fs::temp_directory_path() / ("updraft-level-kinds-" + std::to_string(::getpid()));
  fs::create_directories(dir / "root");
  fs::copy(fs::path(UPDRAFT_SOURCE_DIR) / "content", dir / "root" / "content", fs::copy_options::recursive);
  fs::create_directory_symlink(fs::path(UPDRAFT_SOURCE_DIR) / "assets", dir / "root" / "assets");
  const fs::path file = dir / "root" / "content" / "levels.json";
  nlohmann::json levels;
  std::ifstream(file) >> levels;
  // LazerLevel first, BasicLevel last.
  auto& kinds = levels["levels"];
  std::swap(kinds[0], kinds[7]);
  std::swap(kinds[7], kinds[kinds.size() - 1]);
  std::ofstream(file) << levels.dump(2);
  setenv("UPDRAFT_ASSET_ROOT", (dir / "root").c_str(), 1);
  {
    World world(WorldSettings{.seeded = true, .seed = 3, .dataDirectory = (dir / "data").string()});
    RegisterGameScenes(world);
    world.LoadSceneNow("LevelVertical");
    world.RunFrames(1);
    Env* env = Env::instance;
    ASSERT_NE(env, nullptr);
    ASSERT_EQ(env->Levels.size(), 12u);
    EXPECT_EQ(env->currentLevelIndex, 0);
    EXPECT_EQ(env->Levels[0].name, "LazerLevel") << "a new run begins with the first kind of the file";
    EXPECT_EQ(env->LevelIndexOf(Env::LevelNames::BasicLevel), 11);
    EXPECT_EQ(env->LevelIndexOf(Env::LevelNames::LargeGearLevel), 7);
    EXPECT_EQ(env->LevelIndexOf(Env::LevelNames::TrapLevel), 3);
  }
  unsetenv("UPDRAFT_ASSET_ROOT");
  fs::remove_all(dir);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
