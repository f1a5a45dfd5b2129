#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include <nlohmann/json.hpp>

#include "content/content_error.h"
#include "content/level_objects.h"
#include "engine/core/file_io.h"
#include "engine/anim/animator.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/flow/score_manager_ctrl.h"
#include "game/level/level_generator.h"
#include "game/level/remove_sprites_ctrl.h"
#include "game/level/spawn_obj_ctrl.h"
#include "game/player/wings_platform_ctrl.h"
#include "level_fixture.h"

namespace updraft::test {
namespace {
namespace FILE_LOCAL {

// A world with filled pools and a parent for what is spawned. A spawn point finds that parent by
// the tag SpawnerParent, so the tag is needed for SpawnObject to place anything.
struct SpawnWorld : LevelWorld {
  ObjectPoolerCtrl* pool = nullptr;
  GameObject* parent = nullptr;
  SpawnWorld() {
    // The sizes matter to the tests: 80 row platforms are more than the 50 rows LevelGenerator
    // lays below, so no platform is handed out twice and each one still stands where it was first
    // put.
    pool = &Pool({{"P", {BoxTemplate("P", {1, 1})}, true, 4},
                  {"Wings", {Template("Wings", [](GameObject& r) {
                     r.SetTag("Wings");
                     r.AddComponent<WingsPlatformCtrl>();
                   })},
                   true, 2},
                  {"NormalPlatform", {BoxTemplate("Row", {2, 0.5f}, {2})}, true, 80}});
    parent = &world.CreateGameObject("Spawned");
    parent->SetTag("SpawnerParent");
    Frames(1);
  }
  // Makes a spawn point whose limits are offsets from its own position: a point at x = 3 with
  // limits -2 and 2 places objects from 1 to 5. The key names the pool to draw from. SpawnObject
  // can be called at once, with no frame in between.
  SpawnObjCtrl& Point(Vector3 at, float xMin, float xMax, float yMin, float yMax, std::string key = "P") {
    GameObject& o = world.CreateGameObject("Point");
    o.transform().SetPosition(at);
    auto& s = o.AddComponent<SpawnObjCtrl>();
    s.xMin = xMin, s.xMax = xMax, s.yMin = yMin, s.yMax = yMax;
    s.platformType = std::move(key);
    return s;
  }
};

TEST(SpawnPoint, PlacesInsideItsRectangleAtItsDepth) {
  SpawnWorld w;
  auto& point = w.Point({3, 100, 2}, -2, 2, 0, 1);
  // Both start outside the possible range of 1 to 5, so the first draw replaces them.
  float lowX = 9, highX = -9;
  // The pool has only four objects, so they are reused many times over. Each is therefore checked
  // before the next request moves it.
  for (int i = 0; i < 200; ++i) {
    GameObject* o = point.SpawnObject(0, false, 0);
    ASSERT_NE(o, nullptr);
    Vector3 p = o->transform().position();
    ASSERT_GE(p.x, 1);
    ASSERT_LE(p.x, 5);
    ASSERT_GE(p.y, 100);
    ASSERT_LE(p.y, 101);
    ASSERT_FLOAT_EQ(p.z, 2);
    EXPECT_EQ(o->transform().parent(), &w.parent->transform());
    EXPECT_EQ(o->transform().rotation(), IdentityRotation());
    lowX = std::fmin(lowX, p.x), highX = std::fmax(highX, p.x);
  }
  // The lowest 0.2 of a range 4 wide is a twentieth of it. The chance that 200 even draws all miss
  // it is 0.95 to the power of 200, about 0.00004, and the same holds for the upper end.
  EXPECT_LT(lowX, 1.2f);
  EXPECT_GT(highX, 4.8f);
  // Equal limits leave nothing to chance: 3 - 1.5 gives exactly 1.5.
  auto& exact = w.Point({3, 100, 0}, -1.5f, -1.5f, 0, 0);
  EXPECT_FLOAT_EQ(exact.SpawnObject(0, false, 0)->transform().position().x, 1.5f);
  // Changed after the first spawn, which shows that the rotation settings are read at each
  // request.
  exact.rotateObj = true;
  exact.rotationDegreeZ = 30;
  EXPECT_NEAR(exact.SpawnObject(0, false, 0)->transform().eulerZ(), 30, 1e-3);
}

TEST(SpawnPoint, WingsFlyUntilTheDeadlinePlusTheBuffer) {
  SpawnWorld w;
  // The fixture has already run a frame, so only the rest of the 50 seconds is run. Adding 0.5
  // before the cast rounds to the nearest frame instead of cutting off a count such as 2998.99.
  w.world.RunFrames(static_cast<int>((50 - w.world.time().time()) * 60 + 0.5f), kFrame);
  ASSERT_NEAR(w.world.time().time(), 50, 0.01f);
  auto& point = w.Point({0, 0, 0}, 0, 0, 0, 0, "Wings");
  // The clock may be up to 0.01 s off 50, so the expected durations use the time read here and not
  // the round number.
  const float now = w.world.time().time();
  // The first argument is a point on the world's clock, not a length. At 50 s a deadline of 110
  // with a buffer of 4 leaves 64 s of flight, and the ordinary pair below, with no buffer, gets 60
  // s.
  auto* essential = point.SpawnObject(110, true, 4)->GetComponent<WingsPlatformCtrl>();
  EXPECT_FLOAT_EQ(essential->flyDurationInSeconds, 110 + 4 - now);
  EXPECT_TRUE(essential->isNessasoryPowerUp);
  auto* ordinary = point.SpawnObject(110, false, 0)->GetComponent<WingsPlatformCtrl>();
  EXPECT_FLOAT_EQ(ordinary->flyDurationInSeconds, 110 - now);
  EXPECT_FALSE(ordinary->isNessasoryPowerUp);
}

TEST(SpawnPoint, MissingParentOrPoolPlacesNothing) {
  SpawnWorld w;
  EXPECT_EQ(w.Point({0, 0, 0}, 0, 0, 0, 0, "Unknown").SpawnObject(0, false, 0), nullptr);
  // Done before the next point is created, so that point finds no parent even though its pool
  // exists.
  w.parent->SetTag("Untagged");
  EXPECT_EQ(w.Point({0, 0, 0}, 0, 0, 0, 0).SpawnObject(0, false, 0), nullptr);
  // The object at the head of the queue is still inactive, so the failed request did not use it.
  EXPECT_FALSE(w.pool->QueueAt("P", 0)->activeSelf());
}

TEST(LevelGenerator, RowsHoldAtMostOnePlatformNearAColumnAndFollowTheCharacter) {
  SpawnWorld w;
  GameObject& player = w.world.CreateGameObject("Player");
  GameObject& genObject = w.world.CreateGameObject("Generator");
  auto& gen = genObject.AddComponent<LevelGenerator>();
  // The three columns the platforms are placed around; the distance check at the end of the test
  // uses the same numbers.
  gen.DiffXPos = {-2, 0, 2};
  gen.playerObject = player;
  w.Frames(1);
  // 40 rows at start, then one row in the same frame's update, and one per frame after.
  EXPECT_FLOAT_EQ(gen.lastObjectSpawnerPos.y, 41);
  w.Frames(3);
  // One row a frame: 41 after the first frame, 44 after three more.
  EXPECT_FLOAT_EQ(gen.lastObjectSpawnerPos.y, 44);
  w.Frames(20);
  // Twenty frames at one row each would reach 64, but the rows stop at 50, because the character
  // they are measured against has not moved.
  EXPECT_FLOAT_EQ(gen.lastObjectSpawnerPos.y, 50);
  std::map<int, int> perRow;
  int placed = 0;
  for (std::size_t i = 0; i < 80; ++i) {
    GameObject* o = w.pool->QueueAt("NormalPlatform", i);
    // Objects that were never handed out are still inactive and stand in no row.
    if (!o->activeSelf()) continue;
    ++placed;
    Vector3 p = o->transform().position();
    // Rows are one unit apart, so the rounded height serves as the row number.
    ++perRow[static_cast<int>(std::lround(p.y))];
    // Distance to the nearest of the columns -2, 0 and 2. A platform may stray half a unit from
    // its column, and the small extra allows for float rounding.
    float nearest = std::fmin(std::fabs(p.x + 2), std::fmin(std::fabs(p.x), std::fabs(p.x - 2)));
    EXPECT_LE(nearest, 0.5f + 1e-5f);
  }
  for (const auto& [row, count] : perRow) EXPECT_EQ(count, 1) << "row " << row;
  // For 50 rows at even odds 25 platforms are expected, with a spread of about 3.5, so both bounds
  // are more than three spreads away.
  EXPECT_GT(placed, 12);  // about half of 50 rows
  EXPECT_LT(placed, 38);
}

// ---- The remover --------------------------------------------------------------------

struct RemoverWorld : LevelWorld {
  RemoveSpritesCtrl* remover = nullptr;
  ScoreManagerCtrl* manager = nullptr;
  Animator* gameOver = nullptr;
  // Wires up what the end of a run needs, a manager linked to a canvas with an animator, and then
  // the remover itself. The view reaches 12 units below the camera, so with the camera at 100 the
  // remover stands at 88 when a test begins.
  RemoverWorld() {
    manager = &world.CreateGameObject("Manager").AddComponent<ScoreManagerCtrl>();
    GameObject& canvas = world.CreateGameObject("GameOverCanvas");
    auto controller = std::make_shared<AnimatorController>();
    // The tests read ShowGameOver back from the animator, so the controller has to declare it.
    controller->AddBool("ShowGameOver").AddState("Idle", 1, true);
    gameOver = &canvas.AddComponent<Animator>();
    gameOver->controller = controller;
    manager->CanvasGameOverObj = canvas;
    GameObject& r = world.CreateGameObject("Remover");
    r.SetTag("SpriteDestroyer");
    auto& body = r.AddComponent<Rigidbody2D>();
    // Without gravity only the remover's own script changes its height.
    body.gravityScale = 0;
    auto& box = r.AddComponent<BoxCollider2D>();
    // Wide enough to meet everything the tests put between x = -3 and 3, and with half a unit of
    // reach above and below.
    box.size = {20, 1};
    box.isTrigger = true;
    remover = &r.AddComponent<RemoveSpritesCtrl>();
    CameraAt(100);
    Frames(2);
  }
  // Adds a still box at a world position, whatever its parent. A null parent puts it at the root
  // of the tree, which is a case of its own for the remover.
  GameObject& Solid(const std::string& name, std::string tag, Vector2 at, GameObject* parent) {
    GameObject& o = world.CreateGameObject(name, parent);
    o.SetTag(std::move(tag));
    o.transform().SetPosition({at.x, at.y, 0});
    o.AddComponent<BoxCollider2D>().size = {1, 0.5f};
    return o;
  }
};

TEST(Remover, FollowsTheViewBottomButNotASuddenDrop) {
  RemoverWorld w;
  Vector3 p = w.remover->transform().position();
  EXPECT_FLOAT_EQ(p.y, 88);
  EXPECT_FLOAT_EQ(p.z, 0);
  // The view bottom falls to 86.5, which is 1.5 below the remover, and that is too far to be
  // followed.
  w.CameraAt(98.5f);
  w.Frames(1);
  EXPECT_FLOAT_EQ(w.remover->transform().position().y, 88);
  // Now the bottom is at 87.05, only 0.95 below the remover's 88, so it is followed. The limit
  // lies somewhere between these two drops.
  w.CameraAt(99.05f);
  w.Frames(1);
  EXPECT_NEAR(w.remover->transform().position().y, 87.05f, 1e-4);
  w.CameraAt(99.5f);  // small drops are followed
  w.Frames(1);
  EXPECT_NEAR(w.remover->transform().position().y, 87.5f, 1e-4);
}

TEST(Remover, DeactivatesWhatItMeetsAndKeepsPooledObjectsPooled) {
  RemoverWorld w;
  GameObject& holder = w.world.CreateGameObject("Holder");  // tag "Untagged"
  holder.SetTag("SpawnerParent");
  // The platform and its holder have different tags, so only the platform is switched off. The
  // wall and the trap below share the tag Enemy, and there the parent is switched off instead.
  GameObject& platform = w.Solid("Platform", "Untagged", {0, 95}, &holder);
  GameObject& composite = w.world.CreateGameObject("Trap", &holder);
  composite.SetTag("Enemy");
  GameObject& part = w.Solid("Wall", "Enemy", {3, 95}, &composite);
  GameObject& rootObject = w.Solid("Rink", "Untagged", {-3, 95}, nullptr);
  // The remover is still at 88, well below the objects at 95, so these frames pass before there is
  // any contact.
  w.Frames(2);
  w.CameraAt(107);  // remover climbs to 95 and meets all three
  w.Frames(3);
  EXPECT_FALSE(platform.activeSelf());
  EXPECT_TRUE(holder.activeSelf());
  EXPECT_FALSE(composite.activeSelf()) << "the parent of the same tag goes with its part";
  // activeSelf reads the object's own flag, which stays set although the inactive parent takes the
  // part out of play.
  EXPECT_TRUE(part.activeSelf());
  EXPECT_TRUE(rootObject.activeSelf()) << "objects at the root are left alone";
  EXPECT_FALSE(w.gameOver->GetBool("ShowGameOver"));
}

// The character at the root of the tree, and below a holder of another tag
// (whose first step switches the character off before it is recognised).
class RemoverCharacter : public testing::TestWithParam<bool> {};

TEST_P(RemoverCharacter, EndsTheRunOnTheCharacterOnce) {
  RemoverWorld w;
  // The end of the run is expected to store this as the high score, which makes it visible that
  // the run was ended.
  w.manager->currentScore = 3;
  // The holder keeps its default tag, which differs from Player, so the character counts as a
  // child of something unrelated.
  GameObject* holder = GetParam() ? &w.world.CreateGameObject("Holder") : nullptr;
  GameObject& player = w.world.CreateGameObject("Player", holder);
  player.SetTag("Player");
  player.transform().SetPosition({0, 95, 0});
  auto& body = player.AddComponent<Rigidbody2D>();
  // Keeps the character at 95 until the remover gets there.
  body.gravityScale = 0;
  player.AddComponent<BoxCollider2D>().size = {0.8f, 0.9f};
  w.Frames(2);
  w.CameraAt(107);
  w.Frames(3);
  EXPECT_FALSE(player.activeSelf());
  EXPECT_TRUE(w.gameOver->GetBool("ShowGameOver"));
  EXPECT_EQ(w.manager->highScore, 3);
  // Gone, it meets the remover no more: a later best score stays unwritten.
  w.manager->currentScore = 9;
  w.CameraAt(90);
  w.Frames(3);
  w.CameraAt(107);
  w.Frames(3);
  // A second end of the run would have stored the 9.
  EXPECT_EQ(w.manager->highScore, 3);
}

INSTANTIATE_TEST_SUITE_P(Remover, RemoverCharacter, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "BelowAParent" : "AtTheRoot");
                         });

// ---- Content ------------------------------------------------------------------------

TEST(LevelContent, ShippedFileLoads) {
  LevelContentData data = LoadLevelContent(std::string(UPDRAFT_SOURCE_DIR) + "/content/levels.json");
  // Asserted because the next line reads index 7.
  ASSERT_EQ(data.levels.size(), 12u);
  EXPECT_EQ(data.levels[7].name, "LazerLevel");
  const LevelObjectKinds objects = LoadLevelObjects(std::string(UPDRAFT_SOURCE_DIR) + "/content/objects.json");
  // Pools name their templates as plain text, so the two files can drift apart. This finds a pool
  // whose template the objects file does not offer.
  for (const auto& pool : data.pools) EXPECT_TRUE(MakeLevelObjectTemplate(objects, pool.templateName)) << pool.tag;
}

// An edit of the shipped text that must be refused: the first place where from occurs is replaced
// by to, and the error has to contain message.
struct BadCase {
  const char* what;
  const char* from;
  const char* to;
  const char* message;
};

// The kinds of a levels file, edited as a designer would: the order, which
// kinds there are and their followers are data; the names are the game's.
TEST(LevelContent, KindsAreDataInAnyOrderUnderTheGamesNames) {
  const std::string path = std::string(UPDRAFT_SOURCE_DIR) + "/content/levels.json";
  std::optional<Bytes> bytes = ReadFileBytes(path);
  ASSERT_TRUE(bytes);
  const nlohmann::json shipped = nlohmann::json::parse(bytes->begin(), bytes->end());
  // Returns the list without the named kind. With fromFollowers set it also takes the name out of
  // each nextLevel list; otherwise the mentions stay behind, which is how the dangling follower
  // case is made. The list is taken by value, so the caller's stays intact until it assigns the
  // result.
  auto without = [](nlohmann::json levels, const std::string& name, bool fromFollowers) {
    nlohmann::json kept = nlohmann::json::array();
    for (auto& level : levels) {
      if (level["name"] == name) continue;
      if (fromFollowers) {
        nlohmann::json next = nlohmann::json::array();
        for (auto& n : level["nextLevel"])
          if (n != name) next.push_back(n);
        level["nextLevel"] = next;
      }
      kept.push_back(level);
    }
    return kept;
  };
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> edit;
    std::vector<std::string> order;  // the kinds loaded, or empty when the file fails
    const char* message = "";
  };
  // Each edit changes the list of levels in place. The names in order must match the edited file
  // exactly, as the loader is expected to keep the file's order and not that of the enumeration.
  const std::vector<Case> cases = {
      {"backwards",
       [](nlohmann::json& levels) { std::reverse(levels.begin(), levels.end()); },
       {"LargeGearLevel", "RotatingFlyLevel", "EnemyShootLevel", "PatrolLevel", "LazerLevel",
        "Breakable_Basic_Enemy_Mixed_Level", "BreakableLevelL2", "BreakableLevel", "TrapLevel",
        "BasicLevelWithEnemyL2", "BasicLevelWithEnemy", "BasicLevel"}},
      {"a kind left out while another still follows it",
       [&](nlohmann::json& levels) { levels = without(levels, "TrapLevel", false); },
       {},
       "levels[1].nextLevel[0]: \"TrapLevel\" has no level kind in levels"},
      {"a kind left out with its mentions",
       [&](nlohmann::json& levels) { levels = without(levels, "TrapLevel", true); },
       {"BasicLevel", "BasicLevelWithEnemy", "BasicLevelWithEnemyL2", "BreakableLevel", "BreakableLevelL2",
        "Breakable_Basic_Enemy_Mixed_Level", "LazerLevel", "PatrolLevel", "EnemyShootLevel", "RotatingFlyLevel",
        "LargeGearLevel"}},
      {"a kind the enumeration knows, added",
       [](nlohmann::json& levels) {
         // Copied before the new follower is added to levels[0], so the new kind has valid
         // contents and the original followers, and does not follow itself.
         nlohmann::json wings = levels[0];
         wings["name"] = "WingsLevel";
         levels[0]["nextLevel"].push_back("WingsLevel");
         levels.push_back(wings);
       },
       {"BasicLevel", "BasicLevelWithEnemy", "BasicLevelWithEnemyL2", "TrapLevel", "BreakableLevel",
        "BreakableLevelL2", "Breakable_Basic_Enemy_Mixed_Level", "LazerLevel", "PatrolLevel", "EnemyShootLevel",
        "RotatingFlyLevel", "LargeGearLevel", "WingsLevel"}},
      {"a follower the game does not know",
       [](nlohmann::json& levels) { levels[2]["nextLevel"][1] = "SkyLevel"; },
       {},
       "levels[2].nextLevel[1]: must be a level name"},
      {"no kinds", [](nlohmann::json& levels) { levels = nlohmann::json::array(); }, {}, "levels: must not be empty"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that no edit carries over into the next one.
    nlohmann::json edited = shipped;
    c.edit(edited["levels"]);
    try {
      LevelContentData data = ParseLevelContent(edited.dump(), "content/levels.json");
      // Getting this far means the parser accepted the file, which is an error for a case without
      // an expected order.
      ASSERT_FALSE(c.order.empty()) << c.what << ": accepted";
      std::vector<std::string> names;
      for (const auto& level : data.levels) names.push_back(level.name);
      EXPECT_EQ(names, c.order) << c.what;
      // Every follower resolves to the kind of its name.
      const EnvSpwanerCtrl::LevelIndexTable index = EnvSpwanerCtrl::IndexLevels(data.levels);
      for (const auto& level : data.levels)
        for (EnvSpwanerCtrl::LevelNames next : level.nextLevel) {
          const std::int32_t at = index[static_cast<std::size_t>(next)];
          // A negative entry means that the name has no kind, so it must be ruled out before the
          // value is used as an index.
          ASSERT_GE(at, 0) << c.what;
          EXPECT_EQ(data.levels[static_cast<std::size_t>(at)].name, EnvSpwanerCtrl::ToString(next)) << c.what;
        }
    } catch (const ContentError& e) {
      // A case that should load must not end up here; a case that should fail must also name the
      // right field.
      EXPECT_TRUE(c.order.empty()) << c.what << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

// Works on the raw text rather than on parsed JSON, because a key given twice or text that is not
// JSON cannot be expressed in a parsed object.
TEST(LevelContent, BadFilesNameTheFileAndTheField) {
  const std::string path = std::string(UPDRAFT_SOURCE_DIR) + "/content/levels.json";
  std::string good;
  {
    std::optional<Bytes> bytes = ReadFileBytes(path);
    ASSERT_TRUE(bytes);
    good.assign(bytes->begin(), bytes->end());
  }
  // The expected field is where the parser reports the fault, which need not be where the edit was
  // made: renaming levels[0] to TrapLevel is reported at levels[3], the second holder of that
  // name.
  const BadCase cases[] = {
      {"unknown object", "\"template\": \"Spike\"", "\"template\": \"Spikes\"", "levels.json: pools[2].template"},
      {"zero size", "\"size\": 22", "\"size\": 0", "levels.json: pools[0].size"},
      {"unknown pool key", "\"platformType\": \"Boost\"", "\"platformType\": \"Bost\"", "platformType: \"Bost\" names no pool"},
      {"follower without a kind", "\"nextLevel\": [\"BasicLevelWithEnemy\", \"BreakableLevel\"]",
       "\"nextLevel\": [\"WingsLevel\"]", "levels[0].nextLevel[0]: \"WingsLevel\" has no level kind in levels"},
      {"no followers", "\"nextLevel\": [\"BasicLevelWithEnemy\", \"BreakableLevel\"]", "\"nextLevel\": []",
       "levels[0].nextLevel: must list"},
      {"a kind twice", "\"name\": \"BasicLevel\"", "\"name\": \"TrapLevel\"", "levels[3].name: \"TrapLevel\" is repeated"},
      {"a kind the game does not know", "\"name\": \"BasicLevel\"", "\"name\": \"SkyLevel\"",
       "levels[0].name: \"SkyLevel\" is no level name (one of BasicLevel, TrapLevel,"},
      {"missing height", "\"height\": 10,", "", "tiles[0].height: missing"},
      {"a pool of a million", "\"size\": 22", "\"size\": 1000000", "pools[0].size: must be from 1 to 1000"},
      {"a million tile copies", "\"instances\": 2", "\"instances\": 1000000", "tiles[0].instances: must be from 1 to 100"},
      {"a start beyond any view", "\"startHeight\": 32", "\"startHeight\": 1e30", "startHeight: must be from"},
      {"a repeated key inside a list", "\"height\": 10,", "\"height\": 10, \"height\": 20,",
       "tiles[0].height: the key is repeated"},
      {"not json", "{", "[", "levels.json"},
  };
  for (const BadCase& c : cases) {
    std::string text = good;
    std::size_t at = text.find(c.from);
    // The search is exact, down to the spacing, so a change to levels.json can leave a case
    // without its text. Stopping here names that case, where replace would throw on the missing
    // position.
    ASSERT_NE(at, std::string::npos) << c.what;
    text.replace(at, std::string(c.from).size(), c.to);
    try {
      ParseLevelContent(text, "content/levels.json");
      // Records the failure and goes on, so the remaining cases are still tried.
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft::test
