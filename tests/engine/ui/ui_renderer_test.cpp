#include "engine/ui/ui_renderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

// A canvas with a panel, a label and a badge in the panel, and a hidden page.
struct Ui {
  GameObject* canvas;
  GameObject* panel;
  GameObject* label;
  GameObject* badge;
  GameObject* page;
};

Ui BuildUi(World& world) {
  world.screen() = {360, 640};
  Ui ui;
  ui.canvas = &world.CreateGameObject("Canvas");
  ui.canvas->AddComponent<Canvas>();
  ui.panel = &world.CreateGameObject("Panel", ui.canvas);
  auto& panelRect = ui.panel->AddComponent<RectTransform>();
  panelRect.sizeDelta = {400, 300};
  ui.panel->AddComponent<Image>().color = {0.2f, 0.3f, 0.4f, 1};
  ui.label = &world.CreateGameObject("Label", ui.panel);
  auto& labelRect = ui.label->AddComponent<RectTransform>();
  labelRect.StretchToParent();
  ui.label->AddComponent<Text>().SetText("SCORE 12");
  ui.badge = &world.CreateGameObject("Badge", ui.panel);
  auto& badgeRect = ui.badge->AddComponent<RectTransform>();
  badgeRect.anchorMin = badgeRect.anchorMax = {1, 1};
  badgeRect.sizeDelta = {40, 40};
  ui.badge->AddComponent<Image>();
  ui.page = &world.CreateGameObject("Page", ui.canvas);
  ui.page->AddComponent<RectTransform>().StretchToParent();
  ui.page->AddComponent<Image>().color = {0, 0, 0, 0.5f};
  ui.page->SetActive(false);
  return ui;
}

void ExpectSameList(const DrawList& a, const DrawList& b) {
  ASSERT_EQ(a.vertices.size(), b.vertices.size());
  for (std::size_t i = 0; i < a.vertices.size(); ++i) {
    EXPECT_EQ(a.vertices[i].position, b.vertices[i].position) << "vertex " << i;
    EXPECT_EQ(a.vertices[i].uv, b.vertices[i].uv) << "vertex " << i;
    EXPECT_EQ(a.vertices[i].color, b.vertices[i].color) << "vertex " << i;
  }
  EXPECT_EQ(a.indices, b.indices);
  ASSERT_EQ(a.batches.size(), b.batches.size());
}

TEST(UiRendererTest, AnUnchangedUiKeepsLastFramesQuads) {
  World world;
  BuildUi(world);
  world.RunFrames(2);
  RenderSystem& render = RenderSystem::Of(world);
  const std::uint64_t builds = render.screenListBuilds();
  const RenderStats stats = render.stats();
  const std::vector<Vertex> vertices = render.screenList().vertices;
  world.RunFrames(30);
  EXPECT_EQ(render.screenListBuilds(), builds);
  EXPECT_EQ(render.stats().screenQuads, stats.screenQuads);
  EXPECT_EQ(render.stats().glyphs, stats.glyphs);
  EXPECT_GT(stats.glyphs, 0);
  EXPECT_EQ(render.screenList().vertices.size(), vertices.size());
}

// Each change, made after the UI was drawn and kept, draws what the same UI
// shows when it is drawn for the first time with the change already made.
TEST(UiRendererTest, EachChangeDrawsWhatAFreshUiDraws) {
  struct Case {
    const char* name;
    std::function<void(World&, Ui&)> change;
  };
  const std::vector<Case> cases = {
      {"text", [](World&, Ui& ui) { ui.label->GetComponent<Text>()->text = "SCORE 13"; }},
      {"font size", [](World&, Ui& ui) { ui.label->GetComponent<Text>()->fontSize = 48; }},
      {"text colour", [](World&, Ui& ui) { ui.label->GetComponent<Text>()->color = {1, 0, 0, 1}; }},
      {"tint", [](World&, Ui& ui) { ui.panel->GetComponent<Image>()->SetTint({0.5f, 0.5f, 0.5f, 1}); }},
      {"position", [](World&, Ui& ui) { ui.panel->GetComponent<RectTransform>()->anchoredPosition.y = 25; }},
      {"size", [](World&, Ui& ui) { ui.badge->GetComponent<RectTransform>()->sizeDelta.x = 60; }},
      {"scale", [](World&, Ui& ui) { ui.panel->transform().SetLocalScale({1.3f, 1.3f, 1}); }},
      {"shown", [](World&, Ui& ui) { ui.page->SetActive(true); }},
      {"hidden", [](World&, Ui& ui) { ui.panel->SetActive(false); }},
      {"disabled", [](World&, Ui& ui) { ui.badge->GetComponent<Image>()->SetEnabled(false); }},
      {"child added",
       [](World& world, Ui& ui) {
         GameObject& extra = world.CreateGameObject("Extra", ui.badge);
         extra.AddComponent<RectTransform>().sizeDelta = {10, 10};
         extra.AddComponent<Image>();
       }},
      {"moved to another parent", [](World&, Ui& ui) { ui.badge->transform().SetParent(&ui.canvas->transform(), false); }},
      {"component destroyed", [](World& world, Ui& ui) { world.Destroy(*ui.badge->GetComponent<Image>()); }},
      {"object destroyed", [](World& world, Ui& ui) { world.Destroy(*ui.label); }},
      {"screen size", [](World& world, Ui&) { world.screen() = {720, 1280}; }},
      {"canvas scaling", [](World&, Ui& ui) { ui.canvas->GetComponent<Canvas>()->referenceResolution = {360, 640}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World kept;
    Ui keptUi = BuildUi(kept);
    kept.RunFrames(3);
    RenderSystem& render = RenderSystem::Of(kept);
    const std::uint64_t builds = render.screenListBuilds();
    c.change(kept, keptUi);
    kept.RunFrames(2);  // a destroyed object is gone at the end of the first
    EXPECT_GT(render.screenListBuilds(), builds);

    World fresh;
    Ui freshUi = BuildUi(fresh);
    c.change(fresh, freshUi);
    fresh.RunFrames(2);
    ExpectSameList(render.screenList(), RenderSystem::Of(fresh).screenList());
  }
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
