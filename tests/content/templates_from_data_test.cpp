// The shipped scene's templates are built from the content files: an edited
// copy of a file changes the object the scene makes, and a broken copy stops
// the start with the file, the entry and the field named.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "content/content_error.h"
#include "content/game_content.h"
#include "content/level_objects.h"
#include "content/player_content.h"
#include "content/ui_content.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/level/bullet_ctrl.h"
#include "game/level/env_spwaner_ctrl.h"
#include "game/level/move_to_point_ctrl.h"
#include "game/level/patrol_ctrl.h"
#include "game/level/shoot_ctrl.h"
#include "game/player/imune_power_up_ctrl.h"
#include "game/player/wings_platform_ctrl.h"
#include "tests/content/content_text.h"
#include "tests/support/shipped_scene.h"
#include "tests/support/temp_dir.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

namespace fs = std::filesystem;
using test_support::ShippedScene;
using test_support::TempDir;

/// A copy of content/ beside the shipped assets, the asset root while it lives.
class ContentCopy {
 public:
  ContentCopy() {
    fs::copy(fs::path(UPDRAFT_SOURCE_DIR) / "content", root() / "content", fs::copy_options::recursive);
    fs::create_directory_symlink(fs::path(UPDRAFT_SOURCE_DIR) / "assets", root() / "assets");
    setenv("UPDRAFT_ASSET_ROOT", root().c_str(), 1);
  }
  ~ContentCopy() { unsetenv("UPDRAFT_ASSET_ROOT"); }
  fs::path root() const { return fs::path(dir.path()); }
  fs::path file(const std::string& name) const { return root() / "content" / name; }
  /// Writes `value` as the value of the first `key` after `within` in content/`name`,
  /// whatever the file holds there; false when it is not there.
  bool Edit(const std::string& name, const std::string& key, const std::string& value,
            const std::string& within = "") {
    std::ifstream in(file(name));
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    if (test_content::ValueSpan(s, key, within).first == std::string::npos) return false;
    std::ofstream(file(name)) << test_content::ReplaceValue(s, key, value, within);
    return true;
  }

 private:
  TempDir dir;
};

/// A value read off the shipped scene, or NaN when the object is not there.
using Probe = std::function<float(ShippedScene&)>;

/// The component T of a fresh object of pool `tag`, handed out far above the start.
template <class T>
T* Pooled(ShippedScene& s, const char* tag) {
  // Height 500 keeps the object away from the play around the start. Both a failed spawn and a
  // missing component come back as null, which the probes turn into kMissing.
  GameObject* o = s.Spawn(tag, {0, 500, 0});
  return o ? o->GetComponent<T>() : nullptr;
}

template <class T>
T* PooledChild(ShippedScene& s, const char* tag) {
  GameObject* o = s.Spawn(tag, {0, 500, 0});
  return o ? o->GetComponentInChildren<T>() : nullptr;
}

// What a probe returns when the object or component is not there. It is an ordinary number that no
// case expects, so it can be tested with == and !=; a NaN would differ even from itself.
constexpr float kMissing = -12345;

struct Retune {
  const char* what;
  const char* file;
  /// The first `key` after `within` (a key or a string value) is written as `value`.
  const char* key;
  const char* within;
  const char* value;
  float expected;
  Probe probe;
};

TEST(TemplatesFromData, AnEditedCopyRetunesTheShippedScene) {
  const Retune cases[] = {
      {"closing walls' speed", "objects.json", "speed", "ClosingWalls", "3.25", 3.25f,
       [](ShippedScene& s) {
         auto* walls = Pooled<MoveToPointCtrl>(s, "ClosingWalls");
         return walls ? walls->speed : kMissing;
       }},
      {"a shooter's interval", "objects.json", "interval", "Shooter", "2.75", 2.75f,
       [](ShippedScene& s) {
         auto* shoot = Pooled<ShootCtrl>(s, "Shooter");
         return shoot ? shoot->spawnBulletEachTimeSeconds : kMissing;
       }},
      {"the bullets' speed", "objects.json", "speed", "bullet", "6.5", 6.5f,
       [](ShippedScene& s) {
         auto* shoot = Pooled<ShootCtrl>(s, "Shooter");
         if (!shoot) return kMissing;
         auto* bullet = s.world().Instantiate(shoot->bulletTemplate).GetComponent<BulletCtrl>();
         return bullet ? bullet->bulletSpeed : kMissing;
       }},
      {"a patrol's range", "objects.json", "halfRange", "PatrolEnemy", "2.375", 2.375f,
       [](ShippedScene& s) {
         auto* patrol = Pooled<PatrolCtrl>(s, "PatrolEnemy");
         GameObject* b = patrol && patrol->points.size() == 2 ? patrol->points[1].Get() : nullptr;
         return b ? b->transform().localPosition().x : kMissing;
       }},
      {"the boost's launch", "objects.json", "speed", "Boost", "19.5", 19.5f,
       [](ShippedScene& s) {
         auto* boost = Pooled<ImunePowerUpCtrl>(s, "Boost");
         return boost ? boost->jumpForce : kMissing;
       }},
      {"the wings' flight", "objects.json", "flightSeconds", "Wings", "8.25", 8.25f,
       [](ShippedScene& s) {
         auto* wings = Pooled<WingsPlatformCtrl>(s, "Wings");
         return wings ? wings->flyDurationInSeconds : kMissing;
       }},
      {"a gear's size", "objects.json", "radius", "LargeGear", "1.125", 1.125f,
       [](ShippedScene& s) {
         auto* gear = Pooled<CircleCollider2D>(s, "LargeGear");
         return gear ? gear->radius : kMissing;
       }},
      {"a button's place", "ui.json", "position", "Play Again Button", "[120, -10]", 120,
       [](ShippedScene& s) {
         // The game-over page is hidden until a loss, and Find skips what is inactive.
         for (const auto& o : s.world().objects())
           if (o->name() == "Play Again Button")
             if (auto* rect = o->GetComponent<RectTransform>()) return rect->anchoredPosition.x;
         return kMissing;
       }},
      {"a colour of the palette", "ui.json", "go", "", "[0.5, 0.86, 0.42, 1]", 0.5f,
       [](ShippedScene& s) {
         GameObject* button = s.world().Find("Ok Button");
         auto* image = button ? button->GetComponent<Image>() : nullptr;
         return image ? image->color.r : kMissing;
       }},
      {"the character's box", "player.json", "box", "character", "[0.625, 0.9]", 0.625f,
       [](ShippedScene& s) {
         auto* box = s.player() ? s.player()->GetComponent<BoxCollider2D>() : nullptr;
         return box ? box->size.x : kMissing;
       }},
      {"a level kind's duration", "levels.json", "minDurationInMin", "", "0.3125", 0.3125f,
       [](ShippedScene&) {
         EnvSpwanerCtrl* env = EnvSpwanerCtrl::instance;
         return env && !env->Levels.empty() ? env->Levels[0].minDurationInMin : kMissing;
       }},
  };
  {
    ShippedScene shipped;
    for (const Retune& c : cases) {
      const float value = c.probe(shipped);
      EXPECT_NE(value, kMissing) << c.what;
      EXPECT_NE(value, c.expected) << c.what << ": the edit must change the value";
    }
  }
  for (const Retune& c : cases) {
    SCOPED_TRACE(c.what);
    ContentCopy copy;
    ASSERT_TRUE(copy.Edit(c.file, c.key, c.value, c.within)) << c.key;
    ShippedScene scene;
    EXPECT_EQ(c.probe(scene), c.expected);
  }
}

// One edit that must be refused. The message leaves out the "content/" path and may be just the
// beginning of the real one.
struct Broken {
  const char* what;
  const char* file;
  const char* from;
  const char* to;
  const char* message;
};

struct BrokenValue {
  const char* what;
  const char* file;
  const char* key;
  const char* within;
  const char* value;
  const char* message;
};

// Picks the parser by file name, with a relative path as the label for messages. A name not listed
// here parses nothing, so its case would be reported as accepted.
void ParseAs(const std::string& file, const std::string& text) {
  const std::string path = "content/" + file;
  if (file == "objects.json") ParseLevelObjects(text, path);
  if (file == "ui.json") ParseUiContent(text, path);
  if (file == "player.json") ParsePlayerContent(text, path);
}

TEST(TemplatesFromData, ABrokenCopyNamesTheFileTheEntryAndTheField) {
  const Broken cases[] = {
      {"a platform that neither launches nor breaks", "objects.json", R"("launches": false, "breakable": true)",
       R"("launches": false, "breakable": false)", "CrumblingPlatform.breakable: must be true when launches is false"},
      {"a frame that is no sprite", "objects.json", R"("platform_bounce_2.png")", "2",
       "platforms.bounce.sprites[1]: must be a sprite file name"},
      {"a missing kind", "objects.json", R"("Shooter": {)", R"("Shootr": {)", "Shooter: missing"},
      {"a missing field", "objects.json", R"("interval":)", R"("intervals":)", "Shooter.interval: missing"},
      {"a sprite that is not there", "objects.json", R"("sprite": "shooter.png")", R"("sprite": "shoter.png")",
       "Shooter.sprite: \"shoter.png\" cannot be used ("},
      {"an unknown effect", "objects.json", R"("effect": "boost")", R"("effect": "jump")",
       "Boost.effect: must be \"immunity\" or \"boost\""},
      {"a screen without an element it needs", "ui.json", R"("Play Again Button": {)", R"("Play Again Buton": {)",
       "gameOver.Play Again Button: missing"},
      {"an element no screen has", "ui.json", R"("Home Button": {)",
       R"("Home": {"anchor": [0, 0], "position": [0, 0], "size": [1, 1]}, "Home Button": {)",
       "gameOver.Home: is no element of this screen"},
      {"a colour the palette lacks", "ui.json", R"("color": "heart")", R"("color": "hart")",
       "mainMenu.Support Button.color: \"hart\" names no colour of the palette"},
      {"an anchor off the parent", "ui.json", R"("anchor": [0.5, 0.79])", R"("anchor": [0.5, 1.79])",
       "mainMenu.Logo.anchor: each part must be from 0 to 1"},
      {"a text of no size", "ui.json", R"("fontSize": 136)", R"("fontSize": 0)",
       "countdown.Count.fontSize: must be a whole number from 1 to 1000"},
      {"a palette without a colour the code uses", "ui.json", R"("infoDim")", R"("infoDimmed")", "palette.infoDim: missing"},
  };
  // Values, whatever the shipped file is tuned to: the first `key` after `within`.
  const BrokenValue values[] = {
      {"a launch of nothing", "objects.json", "jumpForce", "platforms", "0", "platforms.jumpForce: must be more than 0"},
      {"a text for a number", "objects.json", "speed", "ClosingWalls", R"("fast")", "ClosingWalls.speed: must be a number"},
      {"a speed out of range", "objects.json", "speed", "PatrolGear", "0", "PatrolGear.speed: must be more than 0"},
      {"a size of nothing", "objects.json", "size", "bullet", "[0.3, 0]",
       "bullet.size: each part must be more than 0 and at most 100"},
      {"a hazard with two shapes", "objects.json", "radius", "LargeGear", R"(1, "box": [1, 1])",
       "LargeGear.box: give either box or radius"},
      {"a part that is no object", "objects.json", "beam", "LaserLeft", "6", "LaserLeft.beam: must be an object"},
      {"an order past the range", "objects.json", "order", "bullet", "40000",
       "bullet.order: must be a whole number from -32768 to 32767"},
      {"a character of no width", "player.json", "box", "character", "[0, 0.9]",
       "character.box: each part must be from 0.05 to 100"},
      // Sizes the physics cannot build are refused here, not logged in play.
      {"a spike too small to collide", "objects.json", "radius", "Spike", "1e-30", "Spike.radius: must be from 0.05 to 100"},
      {"a spike bar box too small to collide", "objects.json", "box", "SpikeBar", "[3, 1e-30]",
       "SpikeBar.box: each part must be from 0.05 to 100"},
      {"a gear radius too small to collide", "objects.json", "radius", "LargeGear", "0.001",
       "LargeGear.radius: must be from 0.05 to 100"},
      {"ring blinks out of order", "player.json", "blinks", "ring", "[0.2, 0.15, 0.55]",
       "character.ring.blinks[1]: must be later than the one before"},
  };
  const auto refused = [](const char* file, const std::string& text, const char* expected) {
    try {
      ParseAs(file, text);
      ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
      const std::string message = e.what();
      EXPECT_EQ(message.rfind("content/" + std::string(file) + ": " + expected, 0), 0u) << message;
    }
  };
  for (const Broken& c : cases) {
    SCOPED_TRACE(c.what);
    refused(c.file, test_content::Replace(test_content::ShippedText(c.file), c.from, c.to), c.message);
  }
  for (const BrokenValue& c : values) {
    SCOPED_TRACE(c.what);
    refused(c.file, test_content::ReplaceValue(test_content::ShippedText(c.file), c.key, c.value, c.within), c.message);
  }
}

// Each field within its own limit, the whole may still be more than a phone
// holds: every pool at 1,000 copies and every tile at 100 instances.
TEST(TemplatesFromData, LevelContentOverItsBudgetIsRefusedNamingTheLargestPart) {
  const nlohmann::json shipped = nlohmann::json::parse(test_content::ShippedText("levels.json"));
  EXPECT_NO_THROW(ParseLevelContent(shipped.dump(), "content/levels.json"));
  // Tiles keep their shipped spawn points, or get 64 each (copies of their first).
  auto withSizes = [&](int poolSize, int tileInstances, bool fullTiles = false) {
    nlohmann::json j = shipped;
    for (auto& pool : j["pools"]) pool["size"] = poolSize;
    for (auto& tile : j["tiles"]) {
      tile["instances"] = tileInstances;
      if (fullTiles && !tile["spawnPoints"].empty())
        while (tile["spawnPoints"].size() < 64) tile["spawnPoints"].push_back(tile["spawnPoints"][0]);
    }
    return j.dump();
  };
  EXPECT_NO_THROW(ParseLevelContent(withSizes(100, 10), "content/levels.json")) << "well within the budget";
  const struct {
    int pools, tiles;
    bool fullTiles;
  } heavy[] = {{1000, 2, false}, {22, 100, true}, {1000, 100, true}};
  for (const auto& [pools, tiles, fullTiles] : heavy) {
    try {
      ParseLevelContent(withSizes(pools, tiles, fullTiles), "content/levels.json");
      ADD_FAILURE() << pools << " copies a pool, " << tiles << " a tile: accepted";
    } catch (const ContentError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("the level content is too large: "), std::string::npos) << message;
      EXPECT_NE(message.find(fullTiles ? "content/levels.json: tiles[" : "content/levels.json: pools["),
                std::string::npos)
          << message;
    }
  }
}

TEST(TemplatesFromData, ABrokenCopyStopsTheStartBeforeAnySceneExists) {
  ContentCopy copy;
  ASSERT_TRUE(copy.Edit("objects.json", "interval", "-1", "Shooter"));
  World world(WorldSettings{.dataDirectory = (copy.root() / "data").string()});
  try {
    RegisterGameScenes(world);
    ADD_FAILURE() << "accepted";
  } catch (const ContentError& e) {
    EXPECT_EQ(std::string(e.what()), copy.file("objects.json").string() + ": Shooter.interval: must be more than 0");
  }
  EXPECT_FALSE(world.HasScene("LevelVertical"));
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
