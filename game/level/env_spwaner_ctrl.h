#pragma once
// EnvSpwanerCtrl, the level progression, on the object named
// "Environment Swapner". It stacks level tiles, taken from the object pool's
// level pools, whenever the top of the stack is below the top edge of the
// view (at most one tile per frame), and lets each placed tile's spawn points
// scatter pooled objects over it. The tiles come from the current level kind;
// a kind ends, on a frame when a tile is due, once its random duration has
// passed and enough points were scored in it, and one of its followers
// (drawn at random) takes over. A kind may begin with a power-up tile whose
// wings last until the kind's deadline plus a buffer.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/types.h"
#include "game/flow/level_progress.h"

namespace updraft {

class GameObject;

class EnvSpwanerCtrl : public Behaviour, public LevelProgress {
 public:
  /// Names of the level kinds. `WingsLevel` has no level kind of its own.
  enum class LevelNames : std::int32_t {
    BasicLevel = 0,
    TrapLevel = 1,
    BreakableLevel = 2,
    BasicLevelWithEnemy = 3,
    Breakable_Basic_Enemy_Mixed_Level = 4,
    LazerLevel = 5,
    WingsLevel = 6,
    PatrolLevel = 7,
    EnemyShootLevel = 8,
    BreakableLevelL2 = 9,
    BasicLevelWithEnemyL2 = 10,
    RotatingFlyLevel = 11,
    LargeGearLevel = 12,
  };
  static constexpr int kLevelNamesCount = 13;
  /// The text of a level name ("BasicLevel"), or "" for a value outside the enumeration.
  static const char* ToString(LevelNames name);
  /// The enumerator whose text is `text`; false when there is none.
  static bool TryParse(std::string_view text, LevelNames& out);

  /// One level tile: the key of its level pool and its height in world units.
  struct SubLevel {
    std::string name;
    float height = 0;
  };
  /// One level kind.
  struct LevelsType {
    std::string name;
    /// The tiles this kind stacks, drawn uniformly.
    std::vector<SubLevel> tiles;
    /// Points to score during this kind before it may end.
    std::int32_t minScorePointsCollected = 0;
    /// The kind begins with `powerUpTile`.
    bool isPowerUpNeeded = false;
    /// The kinds that may follow, drawn uniformly (repeats and the kind itself allowed).
    std::vector<LevelNames> nextLevel;
    /// Shortest and longest duration, minutes of game time.
    float minDurationInMin = 0;
    float maxDurationInMin = 0;
    SubLevel powerUpTile;
  };

  /// Index in Levels of each level name, by enumerator value; -1 where no kind has the name.
  using LevelIndexTable = std::array<std::int32_t, kLevelNamesCount>;
  /// The index table of `levels`: each kind whose name is a level name, the
  /// first of a repeated name. Names outside the enumeration are passed over.
  static LevelIndexTable IndexLevels(const std::vector<LevelsType>& levels);

  /// The level progression of the current scene; a newer one replaces one
  /// whose scene is gone. Cleared when it is destroyed.
  static inline EnvSpwanerCtrl* instance = nullptr;

  /// Where the bottom edge of the next tile goes (x and z fixed, y grows). Setting.
  Vector3 nextSpawnPosition{0, 0, 0};
  /// Half the visible height of the view, world units; refreshed every frame
  /// from the active virtual camera. Setting.
  float cameraHeight = 0;
  /// The level kinds; a kind's place here is its index, resolved from the
  /// names when the progression starts (the first one begins a new run). Setting.
  std::vector<LevelsType> Levels;
  /// Index in Levels of the kind being played.
  std::int32_t currentLevelIndex = 0;
  /// The level deadline: game time (s) after which the current kind may end.
  float currentLevelTime = 0;
  /// The current kind's power-up tile has been stacked.
  bool isPowerupAdded = false;
  /// The run's score when the current kind began.
  float scoreAtStartOfLevel = 0;
  /// Points the current kind requires.
  float minScorePointsCollected = 0;

  /// Index in Levels of the level kind `name` as resolved at start, or -1
  /// (a name without a kind, or before the progression started).
  int LevelIndexOf(LevelNames name) const;

  /// The essential wings were taken with a flight of `wingsActiveTime`
  /// seconds: the deadline moves to the end of that flight less the buffer.
  void onEssentialPowerUpWingsActivated(float wingsActiveTime);
  /// Stacks one tile of `level` (its power-up tile when `addPowerup`) on top
  /// of the stack and lets its spawn points spawn. False when a content fault
  /// (no tile, no level pool) stopped it.
  bool SpawnLevel(const LevelsType& level, bool addPowerup);
  /// Lets every direct child of the tile that carries a SpawnObjCtrl spawn,
  /// in child order; stops at the first that fails.
  void SpawnChildObjects(GameObject& parentSubLevelObj);

  /// Seconds by which an essential flight outlasts the level deadline.
  float powerUpBufferSeconds() const { return powerUpBuffer; }

  const GameObject& progressObject() const override { return gameObject(); }
  std::int32_t currentLevel() const override { return currentLevelIndex; }
  std::string_view currentLevelKind() const override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  float calculateCurrentLevelTime(int index);
  void ChangeLevel(int index);
  /// The change of kind when due; true when it happened (no tile this frame).
  bool TryChangeLevel();
  float CurrentScore() const;

  float powerUpBuffer = 4;
  LevelIndexTable LevelIndex = EmptyIndex();

  static LevelIndexTable EmptyIndex();
};

}  // namespace updraft
