#pragma once
// The menus' objects of the scene "Menu": the main-menu canvas, the ad
// controller, the frame-pacing counter. Built with the UI kit (ui_kit.h).
namespace updraft {

class World;
struct ContentData;

/// Adds the ad controller, the frame-rate counter and the main-menu canvas
/// (tag "MainMenu", MainMenuCtrl, UITweenerCtrl) to the scene being built.
/// Call after AddFlowObjects: the run manager's start finds the canvas by tag.
void AddMainMenuObjects(World& world, const ContentData& content);

/// Objects shared by both scenes: the ad controller ("Ads Controller", with
/// the ad settings of `content`) and the frame-rate counter ("Fps Counter",
/// display off). Whichever scene loads first keeps its ad controller.
void AddAdsAndFramePacing(World& world, const ContentData& content);

}  // namespace updraft
