#pragma once
// The small UI kit every screen of both scenes is built with: canvases,
// rects, images, labels, buttons, the display face, the sky. Canvases use the
// 720 x 1280 reference layout of the UI sprites (assets/sprites/README.md).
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
struct Sprite;

namespace ui_kit {

/// The sprite of assets/sprites/`file` (loaded once per process and shared);
/// nullptr, with an error in the log naming the file, when it cannot be read.
std::shared_ptr<const Sprite> UiSprite(const std::string& file);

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
/// plays the sound "ButtonClick" (when sound is on), then calls `onClick`;
/// pressed, its face sinks as `ui` says.
Button& AddButton(GameObject& object, std::shared_ptr<const Sprite> sprite, Color color, std::function<void()> onClick,
                  const UiContentData& ui);
/// A round button of `element`'s place, width and colour with a white icon,
/// the icon sized and placed as `ui` says.
GameObject& AddRoundButton(World& world, const std::string& name, GameObject& parent, const UiElementData& element,
                           const std::string& icon, std::function<void()> onClick, const UiContentData& ui);
/// The two feel toggles (reduced motion, haptics) under `parent`, placed by
/// `screen`'s elements (ui_feel's: kMenuSettingsScreen or kPauseSettingsScreen).
void AddFeelToggles(World& world, GameObject& parent, const UiContentData& ui, const UiScreen& screen);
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
