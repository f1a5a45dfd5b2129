#pragma once
// The daily climb's objects on the main menu: the DAILY button and the
// panel it opens (DailyPanelCtrl on the menu canvas), laid out by the
// "daily" screen of ui.json.
namespace updraft {

class GameObject;
class World;
struct PlayerContentData;
struct UiContentData;

/// Adds the DAILY button and the hidden daily panel to the main-menu
/// `canvas` (which carries MainMenuCtrl). Call after the canvas's other
/// children, so the panel covers them.
void AddDailyMenuObjects(World& world, GameObject& canvas, const UiContentData& ui);

/// Adds the ghost (GhostCtrl): a translucent copy of `player`'s look, tinted
/// with `ui`'s palette colour "ghost", drawn just behind the character.
void AddGhostObject(World& world, const PlayerContentData& player, const UiContentData& ui);

/// Adds the SHARE button (DailyShareCtrl on `canvas`) to the game-over
/// page's `content`, the part the page shows and hides.
void AddDailyShareButton(World& world, GameObject& canvas, GameObject& content, const UiContentData& ui);

}  // namespace updraft
