// The ghost of the best run: the bot plays a daily climb to its end, and the
// ghost stored beside the day's best holds the character's place in every
// play frame. Played again the same day, the ghost stands where that run
// stood, frame by frame; a damaged ghost or one of other content is not
// shown and never stops the game.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "app/bot/bot.h"
#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "game/flow/daily_climb.h"
#include "game/flow/ghost_path.h"
#include "game/player/ghost_ctrl.h"
#include "tests/support/shipped_scene.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using test_support::ShippedScene;

constexpr DayNumber kDay = 20821;

/// Where the character is in each play frame of a run until its page shows.
struct PathWatch {
  std::vector<float> xy;
  void Frame(World& world) {
    GameObject* player = world.FindWithTag("Player");
    if (world.time().deltaTime() > 0 && player && player->activeInHierarchy()) {
      const Vector3 p = player->transform().position();
      xy.push_back(p.x);
      xy.push_back(p.y);
    }
  }
};

/// Steps the bot's run from the press of play to its game-over page;
/// `each` after every frame. False when it does not end within a minute of play.
template <class Each>
bool PlayRun(ShippedScene& s, Each&& each) {
  const int scene = s.world().activeSceneId();
  if (s.StepUntil([&] { return s.world().activeSceneId() != scene && s.world().activeSceneName() == "LevelVertical"; },
                  900) < 0)
    return false;
  return s.StepUntil([&] {
    each();
    return s.gameOverShown();
  }, 60 * 60) > 0;
}

TEST(GhostScenario, TheGhostFollowsTheBestRunFrameByFrame) {
  ShippedScene s(9, "Menu");
  DailyClimb& daily = DailyClimb::Of(s.world());
  daily.pinnedDay = kDay;
  InstallBot(s.world(), BotOptions{.takeContinue = false, .loseAtScore = 6});

  PathWatch first;
  ASSERT_TRUE(PlayRun(s, [&] { first.Frame(s.world()); }));
  ASSERT_GT(first.xy.size(), 200u);
  std::optional<Bytes> bytes = daily.store().LoadGhost(DailyStore::DayKey(kDay));
  ASSERT_TRUE(bytes) << "the best of the day keeps its ghost";
  std::string why;
  std::optional<GhostPath> stored = ParseGhost(*bytes, &why);
  ASSERT_TRUE(stored) << why;
  EXPECT_EQ(stored->xy, first.xy) << "the stored path is the run's, frame by frame";
  EXPECT_EQ(stored->score, daily.runBest());

  // The bot plays the day again: in each play frame the ghost stands where
  // the first run stood in the same play frame.
  int shown = 0, checked = 0, counted = 0;
  ASSERT_TRUE(PlayRun(s, [&] {
    // The frame the ghost showed, when this frame was a play frame (counted).
    const int frame = counted;
    const bool played = daily.playFrame() == counted + 1;
    counted = daily.playFrame();
    auto* ghost = s.world().FindObjectOfType<GhostCtrl>();
    if (!ghost || !ghost->isShowing()) return;
    ++shown;
    if (!played || frame >= stored->frames()) return;
    const Vector3 at = ghost->transform().position();
    const Vector2 want = stored->At(frame);
    EXPECT_EQ(at.x, want.x) << "play frame " << frame;
    EXPECT_EQ(at.y, want.y) << "play frame " << frame;
    ++checked;
  }));
  EXPECT_GT(shown, 200) << "the ghost was in play";
  EXPECT_GT(checked, 200);
}

TEST(GhostScenario, ABadGhostIsNotShownAndNeverStopsTheGame) {
  struct Case {
    const char* what;
    bool otherContent;
    bool keptAside;
  };
  for (const Case& c : {Case{"damaged", false, true}, Case{"of other content", true, false}}) {
    SCOPED_TRACE(c.what);
    ShippedScene s(9, "Menu");
    DailyClimb& daily = DailyClimb::Of(s.world());
    daily.pinnedDay = kDay;
    daily.contentHash = [] { return std::uint64_t{0x1234}; };
    GhostPath ghost;
    ghost.key = DailyStore::DayKey(kDay);
    ghost.contentHash = c.otherContent ? 0x9999 : 0x1234;
    ghost.score = 3;
    ghost.xy = {0, 0, 0, 1, 0, 2};
    Bytes bytes = SerializeGhost(ghost);
    if (!c.otherContent) bytes[bytes.size() / 2] ^= 0x40;
    ASSERT_TRUE(daily.store().StoreGhost(ghost.key, bytes));
    ScopedLogCapture log;
    InstallBot(s.world(), BotOptions{.takeContinue = false, .loseAtScore = 2});
    ASSERT_GT(s.StepUntil([&] { return s.world().activeSceneName() == "LevelVertical"; }, 600), 0);
    s.Step(60);
    EXPECT_EQ(daily.ghost(), nullptr);
    auto* shown = s.world().FindObjectOfType<GhostCtrl>();
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->isShowing());
    bool logged = false;
    for (const auto& line : log.lines()) logged |= line.text.find(".ghost") != std::string::npos;
    EXPECT_TRUE(logged) << "a line in the log names the file";
    const std::string path = daily.store().PathOf(ghost.key, ".ghost");
    EXPECT_EQ(std::ifstream(path + ".damaged").good(), c.keptAside);
    EXPECT_EQ(std::ifstream(path).good(), !c.keptAside) << "another game's ghost stays for that game";
  }
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
