#include "content/daily_objects.h"

#include <string>

#include "content/ui_kit.h"
#include "content/player_content.h"
#include "content/sprite_library.h"
#include "content/ui_content.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/player/ghost_ctrl.h"
#include "game/ui/daily_panel_ctrl.h"
#include "game/ui/daily_share_ctrl.h"
#include "game/ui/main_menu_ctrl.h"

namespace updraft {

using namespace ui_kit;

namespace {
namespace FILE_LOCAL {

Ref<GameObject> AddDailyLabel(World& world, const std::string& name, GameObject& parent, const UiElementData& look,
                              const std::string& text, TextAnchor alignment = TextAnchor::MiddleCenter) {
  GameObject& object = AddRect(world, name, parent, look);
  AddText(object, text, look.fontSize, look.color, alignment);
  return Ref<GameObject>(object);
}

}  // namespace FILE_LOCAL
}  // namespace

void AddDailyMenuObjects(World& world, GameObject& canvas, const UiContentData& ui) {
  using namespace ui_daily;
  const UiScreenLook at(ui, kDailyScreen);
  auto& panelCtrl = canvas.AddComponent<DailyPanelCtrl>();
  Ref<DailyPanelCtrl> handler(panelCtrl);

  GameObject& daily = AddRect(world, "Daily Button", canvas, at(kMenuButton));
  AddButton(daily, UiSprite("ui_button.png"), at(kMenuButton).color, [handler] {
    if (DailyPanelCtrl* p = handler.Get()) p->Open();
  }, ui);
  FILE_LOCAL::AddDailyLabel(world, "Label", daily, at(kMenuLabel), "DAILY");

  GameObject& root = AddStretched(world, "Daily Panel", canvas);
  // The dim catches presses: the menu behind waits while the panel is open.
  AddImage(AddStretched(world, "Dim", root), nullptr, at(kDim).color, true);
  GameObject& panel = AddRect(world, "Panel", root, at(kPanel));
  AddImage(panel, UiSprite("ui_panel.png"), Color::White());
  FILE_LOCAL::AddDailyLabel(world, "Title", panel, at(kTitle), "DAILY CLIMB");
  panelCtrl.dateTxtObj = FILE_LOCAL::AddDailyLabel(world, "Date", panel, at(kDate), "");
  FILE_LOCAL::AddDailyLabel(world, "Best Caption", panel, at(kBestCaption), "BEST TODAY");
  panelCtrl.bestTxtObj = FILE_LOCAL::AddDailyLabel(world, "Best", panel, at(kBest), "");
  panelCtrl.streakTxtObj = FILE_LOCAL::AddDailyLabel(world, "Streak", panel, at(kStreak), "");
  UiElementData dateLook = at(kRowDate);
  UiElementData scoreLook = at(kRowScore);
  // The four days before today: with today's best, the streak reads at a glance.
  for (int i = 0; i < 4; ++i) {
    panelCtrl.rowDateTxtObjs.push_back(FILE_LOCAL::AddDailyLabel(world, "Row Date", panel, dateLook, "", TextAnchor::MiddleLeft));
    panelCtrl.rowScoreTxtObjs.push_back(
        FILE_LOCAL::AddDailyLabel(world, "Row Score", panel, scoreLook, "", TextAnchor::MiddleRight));
    dateLook.position.y -= dateLook.step;
    scoreLook.position.y -= scoreLook.step;
  }

  GameObject& back = AddRect(world, "Daily Back Button", root, at(kBackButton));
  AddButton(back, UiSprite("ui_button.png"), at(kBackButton).color, [handler] {
    if (DailyPanelCtrl* p = handler.Get()) p->Close();
  }, ui);
  FILE_LOCAL::AddDailyLabel(world, "Label", back, at(kBackLabel), "BACK");
  GameObject& climb = AddRect(world, "Daily Climb Button", root, at(kClimbButton));
  AddButton(climb, UiSprite("ui_button.png"), at(kClimbButton).color, [handler] {
    if (DailyPanelCtrl* p = handler.Get()) p->onClickClimbBtn();
  }, ui);
  FILE_LOCAL::AddDailyLabel(world, "Label", climb, at(kClimbLabel), "CLIMB");
  GameObject& ghost = AddRect(world, "Daily Ghost Button", root, at(kGhostButton));
  AddButton(ghost, UiSprite("ui_button.png"), at(kGhostButton).color, [handler] {
    if (DailyPanelCtrl* p = handler.Get()) p->onClickGhostBtn();
  }, ui);
  panelCtrl.ghostTxtObj = FILE_LOCAL::AddDailyLabel(world, "Label", ghost, at(kGhostLabel), "GHOST: ON");
  panelCtrl.panelObj = root;
}

void AddDailyShareButton(World& world, GameObject& canvas, GameObject& content, const UiContentData& ui) {
  using namespace ui_daily;
  const UiScreenLook at(ui, kDailyScreen);
  auto& share = canvas.AddComponent<DailyShareCtrl>();
  Ref<DailyShareCtrl> handler(share);
  GameObject& button = AddRect(world, "Share Button", content, at(kShareButton));
  AddButton(button, UiSprite("ui_button.png"), at(kShareButton).color, [handler] {
    if (DailyShareCtrl* s = handler.Get()) s->onClickShareBtn();
  }, ui);
  share.labelTxtObj = FILE_LOCAL::AddDailyLabel(world, "Label", button, at(kShareLabel), "SHARE");
  share.shareButtonObj = button;
}

void AddGhostObject(World& world, const PlayerContentData& player, const UiContentData& ui) {
  GameObject& ghost = world.CreateGameObject("Ghost");
  ghost.transform().SetPosition({player.spawn.x, player.spawn.y, 0});
  auto& renderer = ghost.AddComponent<SpriteRenderer>();
  renderer.sprite = LoadWorldSprite(player.look.sprite);
  renderer.SetSize(player.look.size);
  renderer.sortingOrder = player.look.order - 1;
  renderer.color = ui.colour(ui_palette::kGhost);
  ghost.AddComponent<GhostCtrl>();
}

}  // namespace updraft
