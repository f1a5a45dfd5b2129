#pragma once
// The menus' objects of the scene "Menu" (the main-menu canvas, the ad
// controller, the frame-pacing counter), and the small UI kit both scenes'
// menus are built with. Canvases use the 720 x 1280 reference layout of the
// UI sprites (assets/sprites/README.md).
#include <functional>
#include <memory>
#include <string>

#include "content/ui_content.h"
#include "engine/math/types.h"
#include "engine/render/text_style.h"

namespace updraft {

class Button;
class GameObject;
class Image;
class Text;
class World;
struct ContentData;
struct Sprite;

/// Adds the ad controller, the frame-rate counter and the main-menu canvas
/// (tag "MainMenu", MainMenuCtrl, UITweenerCtrl) to the scene being built.
/// Call after AddFlowObjects: the run manager's start finds the canvas by tag.
void AddMainMenuObjects(World& world, const ContentData& content);

/// Objects shared by both scenes: the ad controller ("Ads Controller", with
/// the ad settings of `content`) and the frame-rate counter ("Fps Counter",
/// display off). Whichever scene loads first keeps its ad controller.
void AddAdsAndFramePacing(World& world, const ContentData& content);

namespace ui_kit {

/// Colours of the UI, matched to the sprites and the sky gradient.
namespace palette {
inline constexpr Color kSkyTop{0x5b / 255.0f, 0x4f / 255.0f, 0xcf / 255.0f, 1};
inline constexpr Color kSkyMiddle{0x6f / 255.0f, 0x9c / 255.0f, 0xf0 / 255.0f, 1};
inline constexpr Color kSkyBottom{0xbf / 255.0f, 0xe3 / 255.0f, 0xff / 255.0f, 1};
inline constexpr Color kInk{0.12f, 0.11f, 0.30f, 1};
inline constexpr Color kLight{1, 0.98f, 0.93f, 1};
inline constexpr Color kGold{1.0f, 0.80f, 0.25f, 1};
inline constexpr Color kPlay{1.0f, 0.72f, 0.26f, 1};
inline constexpr Color kGo{0.45f, 0.86f, 0.42f, 1};
inline constexpr Color kRound{0.36f, 0.31f, 0.80f, 1};
inline constexpr Color kPhoto{0.91f, 0.39f, 0.62f, 1};
inline constexpr Color kVideoChannel{0.91f, 0.33f, 0.33f, 1};
inline constexpr Color kHeart{0.98f, 0.58f, 0.22f, 1};
inline constexpr Color kDim{0.05f, 0.04f, 0.15f, 0.6f};
}  // namespace palette

/// The sprite of assets/sprites/`file` (loaded once per process and shared);
/// nullptr, with an error in the log naming the file, when it cannot be read.
std::shared_ptr<const Sprite> UiSprite(const std::string& file);

/// A root object with a Canvas (reference 720 x 1280, scaled with the screen).
GameObject& AddCanvas(World& world, const std::string& name, int sortingOrder);
/// A root object with a Canvas of `ui`'s reference resolution, scaled with the screen as `ui` says.
GameObject& AddCanvas(World& world, const std::string& name, int sortingOrder, const UiContentData& ui);
/// A child with a RectTransform anchored at `anchor` (fractions of the
/// parent), its centre `position` canvas units from there, `size` units big.
GameObject& AddRect(World& world, const std::string& name, GameObject& parent, Vector2 anchor, Vector2 position,
                    Vector2 size);
/// A child with the rect of `element` (anchored, or stretched between its anchors).
GameObject& AddRect(World& world, const std::string& name, GameObject& parent, const UiElementData& element);
/// A child filling its parent.
GameObject& AddStretched(World& world, const std::string& name, GameObject& parent);
/// An Image on `object` (sprite may be null: a plain colour), not catching presses
/// unless `raycastTarget`.
Image& AddImage(GameObject& object, std::shared_ptr<const Sprite> sprite, Color color, bool raycastTarget = false);
/// A Text label on `object`.
Text& AddText(GameObject& object, const std::string& text, int fontSize, Color color,
              TextAnchor alignment = TextAnchor::MiddleCenter);
/// A button: an Image of `sprite` tinted `color` and a Button whose click
/// plays the sound "ButtonClick" (when sound is on), then calls `onClick`.
Button& AddButton(GameObject& object, std::shared_ptr<const Sprite> sprite, Color color, std::function<void()> onClick);
/// A round button with a white icon (assets/sprites/`icon`) on it.
GameObject& AddRoundButton(World& world, const std::string& name, GameObject& parent, Vector2 anchor,
                           Vector2 position, float size, const std::string& icon, Color color,
                           std::function<void()> onClick);
/// A round button of `element`'s place, width and colour with a white icon,
/// the icon sized and placed as `ui` says.
GameObject& AddRoundButton(World& world, const std::string& name, GameObject& parent, const UiElementData& element,
                           const std::string& icon, std::function<void()> onClick, const UiContentData& ui);
/// The characters of assets/sprites/font_display.png, cell by cell.
inline constexpr const char* kDisplayFaceChars = "0123456789ABDEGNORSTWY!";
/// A Text label on `object` drawn in the large display face (DisplayTextCtrl)
/// with room for `capacity` characters; `fontSize` is the line height in
/// canvas units.
Text& AddDisplayText(World& world, GameObject& object, const std::string& text, int fontSize, Color color,
                     int capacity, TextAnchor alignment = TextAnchor::MiddleCenter);
/// The sky behind a menu: bands of the gradient's colours, top to bottom,
/// with clouds at the foot.
void AddSky(World& world, GameObject& canvas, const UiContentData& ui);

}  // namespace ui_kit
}  // namespace updraft
