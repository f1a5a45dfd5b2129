#pragma once
// ScoreManagerCtrl, the run manager: scores the climb, keeps the best score
// through the save store, loads the game scene behind a loading screen, ends
// runs by raising the game-over page, and carries a continue across a reload.
// The first one survives scene loads and is reached through `instance`.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/math/types.h"
#include "game/flow/run_end.h"

namespace updraft {

class ScoreManagerCtrl : public Behaviour {
 public:
  /// Text label of the current score; the in-game menu registers it. Setting.
  Ref<GameObject> currentScoreObj;
  /// The game-over canvas (an Animator with the bool "ShowGameOver" and a
  /// ScoreView); the game-over menu registers it. Setting.
  Ref<GameObject> CanvasGameOverObj;
  /// The object tagged "MainMenu", looked up at set-up.
  Ref<GameObject> CanvasMainMenuObj;
  /// The character of the current run; its spawner registers it.
  Ref<GameObject> playerObj;
  /// The loading screen; kept across scene loads once a load starts. Setting.
  Ref<GameObject> loadingGameScreenObj;
  /// Carries the Animator that closes the loading screen on "CloseWindow". Setting.
  Ref<GameObject> loadingGameScreenAnimatorObj;

  /// The surviving run manager, or nullptr. Cleared when it is destroyed.
  static inline ScoreManagerCtrl* instance = nullptr;

  /// Points of the current run.
  std::int32_t currentScore = 0;
  /// Best score, read from the save store at set-up.
  std::int32_t highScore = 0;
  /// The character's position when the last point was scored.
  Vector3 lastPosition{0, 0, 0};
  /// The next start of the game scene runs the continue countdown.
  bool enableCountDown = false;
  /// Level kind the level progression starts with when the game scene loads.
  std::int32_t currentLevelIndex = 0;
  /// The run has used its continue; the next game-over page offers none.
  bool showedRewaredAds = false;
  /// Written by the object pool: true once it has filled. Nothing waits on it.
  bool isObjectPoolComplete = false;
  /// What ended the last run (a hazard or a fall), for the game-over page.
  RunEnd lastRunEnd;

  /// A point is scored when the cut height passes the cut scoring base by more than this.
  static constexpr int kPointStep = 10;
  /// The height at which a steady climb from the scoring base reaches
  /// `score` points (each point kPointStep + 1 whole units above the last;
  /// a climb of under a unit a frame scores exactly there). For marks in the world.
  float HeightOfScore(std::int32_t score) const;

  /// Where ResetVariables puts a registered character.
  static inline const Vector3 kPlayerStartPosition{0, -9.39f, 10};

  /// Scores one point when the character's height, cut to a whole number,
  /// exceeds the cut scoring base by more than 10; then the base moves to the
  /// character. At most one point per call. Runs every frame, whatever the
  /// time scale; does nothing without a character.
  void CalculateCurrentScore();
  /// Zeroes the score, the level index and the scoring base, moves a
  /// registered character to kPlayerStartPosition and shows the score.
  void ResetVariables();
  /// LoadGameLevel("LevelVertical").
  void StartRun();
  /// Keeps the loading screen across scene loads and shows it, starts an
  /// asynchronous load of `levelName` and the routine that hides the screen
  /// once every load has finished (a watcher still running from an earlier
  /// load is replaced). May be called only while this object is active.
  void LoadGameLevel(const std::string& levelName);
  /// Waits until every load in scenesLoading is done, sets "CloseWindow" on
  /// the loading screen's animator, waits 1 s of game time and deactivates
  /// the loading screen.
  Routine GetSceneLoadProgress();
  /// Writes currentScore in decimal to the score label, if there is one.
  void DisplayCurrentScore();
  /// Ends the run: stores a new best score, fills the game-over page and
  /// sets "ShowGameOver" on its animator.
  void GameOverPage();
  /// Raises highScore to currentScore and stores it when the run beat it
  /// (strictly). A store that cannot write logs one warning; the run goes on
  /// and the file keeps the previous best.
  void CalculateHighScore();
  /// highScore := the stored best score, 0 when none is readable. A file that
  /// holds no valid best is kept aside (see DataEncryptCtrl::KeepDamagedBestScore)
  /// and named in damagedBestKeptAs, for the menu to tell the player once.
  void getHighScore();
  /// Stores `newHighScore` through the save store, which keeps the larger of
  /// it and the file's best (another copy of the game may have saved more);
  /// highScore becomes that. Logs one warning when the store fails.
  void setNewHighScore(int newHighScore);
  /// The name a damaged best-score file was kept under, until the menu has
  /// told the player (it then clears it); empty when there is nothing to tell.
  std::string damagedBestKeptAs;
  /// Prepares a continue: marks the continue as used, arms the countdown and
  /// keeps the level kind of the object named "Environment Swapner" (if any).
  void StoreCurrentGameLevel();

  /// The best-score text as a decimal 32-bit integer (optional sign, white
  /// space around it allowed), or 0 when it is anything else.
  static std::int32_t ParseScore(const std::string& text);

  /// The loads started by LoadGameLevel, in order (tests, tools).
  const std::vector<std::shared_ptr<AsyncOperation>>& loadsStarted() const { return scenesLoading; }

 protected:
  /// Registers the first manager as `instance`; a later copy destroys its own
  /// object at the end of the frame. Both then run SetupVariables on the survivor.
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SetupVariables();

  std::vector<std::shared_ptr<AsyncOperation>> scenesLoading;
  RoutineId loadProgress_;
};

}  // namespace updraft
