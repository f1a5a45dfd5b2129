// What the shipped screens draw from the UI's kept quads is what laying the
// UI out afresh draws: through the
// menu, the loading screen, play, deaths, the game-over page, continues and
// new runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/bot/bot.h"
#include "content/game_content.h"
#include "engine/core/system.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_renderer.h"
#include "tests/support/temp_dir.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

// Right after the frame is drawn (before the frame's end destroys or loads
// anything), lays the UI out afresh and compares it with what was drawn.
class FreshLayoutCheck : public System {
 public:
  int order() const override { return RenderSystem::kOrder + 1; }
  void Render(World& world) override {
    if (++frame_ % 7 != 0) return;
    RenderSystem& render = RenderSystem::Of(world);
    const std::vector<Vertex> drawn = render.screenList().vertices;
    const std::vector<std::uint32_t> drawnIndices = render.screenList().indices;
    Transform::NoteTreeChange();  // the UI walks its trees and lays everything out again
    UiRenderer::Of(world).Render(world);
    render.Render(world);
    ++checks;
    const DrawList& fresh = render.screenList();
    bool same = drawn.size() == fresh.vertices.size() && drawnIndices == fresh.indices;
    for (std::size_t i = 0; same && i < drawn.size(); ++i)
      same = drawn[i].position == fresh.vertices[i].position && drawn[i].uv == fresh.vertices[i].uv &&
             drawn[i].color == fresh.vertices[i].color;
    if (!same && mismatches.size() < 5)
      mismatches.push_back("frame " + std::to_string(frame_) + " in " + world.activeSceneName() + ": " +
                           std::to_string(drawn.size()) + " vertices drawn, " +
                           std::to_string(fresh.vertices.size()) + " afresh");
  }

  int checks = 0;
  std::vector<std::string> mismatches;

 private:
  int frame_ = 0;
};

TEST(UiDrawingScenario, KeptQuadsAreWhatAFreshLayoutDraws) {
  test_support::TempDir dir;
  World world(WorldSettings{.seeded = true, .seed = 7, .dataDirectory = dir.str()});
  RegisterGameScenes(world);
  world.LoadSceneNow(kFirstScene);
  InstallBot(world, BotOptions{.takeContinue = true, .loseAtScore = 4});
  FreshLayoutCheck& check = world.AddSystem<FreshLayoutCheck>();
  UiRenderer& ui = UiRenderer::Of(world);
  constexpr int kFrames = 4000;
  const std::uint64_t before = ui.rebuilds();
  world.RunFrames(kFrames);
  for (const std::string& m : check.mismatches) ADD_FAILURE() << m;
  EXPECT_GT(check.checks, kFrames / 8);
  const double rebuilt = static_cast<double>(ui.rebuilds() - before) - check.checks;
  // How often depends on how long the ads take in real time: a figure, not a check.
  std::printf("UI laid out and rebuilt in %.0f of %d frames\n", rebuilt, kFrames);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
