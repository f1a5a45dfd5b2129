#pragma once
// The menus' look, content/ui.json: the palette, the reference canvas, and
// the place, size, text size and colour of every element of each screen
// (documented in content/README.md). Which screens and elements there are,
// and the fields each needs, is content/ui_screens.h: a missing one stops
// the start with "<file>: <screen>.<element>.<field>: <what is wrong>"
// rather than a scene that cannot be built.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/player_content.h"
#include "content/ui_screens.h"
#include "engine/math/types.h"

namespace updraft {

/// One element of a screen: a RectTransform anchored at `anchor` (fractions
/// of the parent; stretched to `anchorMax` when given), its centre
/// `position` canvas units from there, `size` units big.
struct UiElementData {
  Vector2 anchor{0.5f, 0.5f};
  std::optional<Vector2> anchorMax;
  Vector2 position{0, 0};
  Vector2 size{0, 0};
  /// Line height of its text, canvas units (0: no text).
  int fontSize = 0;
  /// Its image's or text's colour.
  Color color{1, 1, 1, 1};
  /// A spacing some elements repeat by (lines, a row of buttons), canvas units.
  float step = 0;
  /// The same for a second kind of step (an empty line), canvas units.
  float gap = 0;
};

using UiScreenData = std::map<std::string, UiElementData>;

struct UiContentData {
  /// The canvases' reference resolution and how they scale (0 width, 1 height).
  Vector2 referenceResolution{0, 0};
  float matchWidthOrHeight = 0;
  /// A round button's icon: its width and height as a share of the button's,
  /// how far above the centre it sits (share of the button), its colour.
  float roundIconShare = 0;
  float roundIconLift = 0;
  Color roundIconColour{1, 1, 1, 1};
  /// How far a pressed button's face sinks (wide and round ones), canvas units.
  float pressedShift = 0;
  float roundPressedShift = 0;
  /// Scale keys [seconds, scale] of the loading screen's close (it is gone
  /// at the last key) and of the game-over page's pop-in.
  std::vector<std::pair<float, float>> loadingClose;
  std::vector<std::pair<float, float>> gameOverShow;
  /// What the game-over page says ended the run: by the hazard's kind (its
  /// object's name: "Spike", "Bullet", ...), "fell" for a fall, "default"
  /// for a hazard the table does not name.
  std::vector<std::pair<std::string, std::string>> causes;
  /// The level banner's words by level kind (levels.json's names); a kind
  /// not listed shows no banner. Its seconds up and of its slide.
  std::vector<std::pair<std::string, std::string>> levelKinds;
  float bannerSeconds = 0;
  float bannerSlideSeconds = 0;
  /// The first-meeting tips' words by kind (the object's name, as in
  /// objects.json), and the seconds one is up.
  std::vector<std::pair<std::string, std::string>> tips;
  float tipSeconds = 0;
  /// The line at the best score's height: sprite file, size (world units),
  /// drawing order, colour before and after the run passes it.
  std::string bestLineSprite;
  Vector2 bestLineSize{0, 0};
  int bestLineOrder = 0;
  Color bestLineColour{1, 1, 1, 1};
  Color bestLinePassedColour{1, 1, 1, 1};
  /// The sparkles (star.png, in the passed colour) when it is passed.
  ParticleLookData bestLineSparkles;
  /// The named colours of the palette.
  std::map<std::string, Color> palette;
  /// By screen name, by element name.
  std::map<std::string, UiScreenData> screens;

  /// The element `element` of `screen`; the load checked it is there.
  const UiElementData& at(const UiScreen& screen, const UiElement& element) const;
  /// The palette's colour `name`; the load checked it is there.
  Color colour(const std::string& name) const;
};

/// One screen's elements of `ui`, looked up by their constants: `at(kTitle)`.
class UiScreenLook {
 public:
  UiScreenLook(const UiContentData& ui, const UiScreen& screen) : ui_(ui), screen_(screen) {}
  const UiElementData& operator()(const UiElement& element) const { return ui_.at(screen_, element); }

 private:
  const UiContentData& ui_;
  const UiScreen& screen_;
};

/// Parses and checks the text of a UI file; `file` names it in errors.
UiContentData ParseUiContent(const std::string& text, const std::string& file);
/// Reads and checks `path` (default content/ui.json under the asset root).
UiContentData LoadUiContent(const std::string& path);
UiContentData LoadUiContent();

}  // namespace updraft
