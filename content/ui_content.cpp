#include "content/ui_content.h"

#include <set>

#include "content/asset_root.h"
#include "content/json_fields.h"
#include "content/look_fields.h"
#include "content/particle_look_json.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using namespace content_json;

// Canvas units: the reference canvas is 720 wide.
constexpr float kMaxCanvas = 10000;

/// A palette name or [red, green, blue, alpha].
Color ElementColour(const Fields& f, const std::string& key, const UiContentData& ui) {
  // The JSON type picks the path: a string is looked up in the palette, anything else is read as a
  // colour given in place. The palette must be filled before the first call, or each name would be
  // unknown.
  const Json& c = Require(f.json(), key, f.file(), f.path());
  if (!c.is_string()) return f.Colour(key);
  const std::string name = c.get<std::string>();
  auto it = ui.palette.find(name);
  // Fail has to throw: the line after it reads through the iterator, which is end() here.
  if (it == ui.palette.end()) f.Fail(key, "\"" + name + "\" names no colour of the palette");
  return it->second;
}

/// Scale keys: [seconds, scale] pairs, 1 to 16, each later than the one before.
std::vector<std::pair<float, float>> ScaleKeys(const Fields& f, const std::string& key) {
  std::vector<std::pair<float, float>> keys;
  const Json& list = f.List(key, 1, 16);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string at = Index(f.PathOf(key), i);
    if (!list[i].is_array() || list[i].size() != 2) Fail(f.file(), at, "must be [seconds, scale]");
    const float t = Finite(list[i][0], f.file(), Index(at, 0));
    const float s = Finite(list[i][1], f.file(), Index(at, 1));
    if (t < 0 || t > 60) Fail(f.file(), Index(at, 0), "must be from 0 to 60");
    // Equal times are refused as well: with keys at 0, 0.2 and 0.2 seconds, the third one fails.
    // The first key has nothing to compare with and need not start at 0.
    if (!keys.empty() && t <= keys.back().first) Fail(f.file(), Index(at, 0), "must be later than the key before");
    if (s < 0 || s > 10) Fail(f.file(), Index(at, 1), "must be from 0 to 10");
    keys.emplace_back(t, s);
  }
  return keys;
}

// `needs` is a set of UiNeed bits. Anchor, position and size are read for every element, which is
// why kUiRect is 0 and adds no bit. A field whose bit is not set is not read and keeps its
// default, even if the file gives it.
UiElementData ElementFrom(const Fields& f, unsigned needs, const UiContentData& ui) {
  UiElementData e;
  e.anchor = f.Vec2("anchor", 0, 1);
  // Left empty without kUiStretch, so an element that is not stretched can be told from one whose
  // anchorMax equals its anchor.
  if (needs & kUiStretch) e.anchorMax = f.Vec2("anchorMax", 0, 1);
  e.position = f.Vec2("position", -kMaxCanvas, kMaxCanvas);
  e.size = f.Vec2("size", 0, kMaxCanvas);
  if (needs & kUiText) e.fontSize = f.Whole("fontSize", 1, 1000);
  if (needs & kUiColour) e.color = ElementColour(f, "color", ui);
  if (needs & kUiStep) e.step = f.Between("step", -kMaxCanvas, kMaxCanvas);
  if (needs & kUiGap) e.gap = f.Between("gap", -kMaxCanvas, kMaxCanvas);
  return e;
}

UiContentData UiFrom(const Json& root, const std::string& file) {
  const Fields top(root, file, "");
  UiContentData ui;
  const Fields canvas = top.Child("canvas");
  ui.referenceResolution = canvas.Size("referenceResolution", kMaxCanvas);
  ui.matchWidthOrHeight = canvas.Between("matchWidthOrHeight", 0, 1);

  const Fields palette = top.Child("palette");
  for (const auto& [name, value] : palette.json().items()) ui.palette[name] = palette.Colour(name);
  for (const char* name : ui_palette::kNames)
    if (!ui.palette.count(name)) palette.Fail(name, "missing");

  const Fields animations = top.Child("animations");
  ui.loadingClose = ScaleKeys(animations, "loadingClose");
  ui.gameOverShow = ScaleKeys(animations, "gameOverShow");
  const Fields buttons = top.Child("buttons");
  ui.pressedShift = buttons.Between("pressedShift", -100, 100);
  ui.roundPressedShift = buttons.Between("roundPressedShift", -100, 100);
  const Fields round = top.Child("roundButton");
  ui.roundIconShare = round.Between("iconShare", 0, 1);
  ui.roundIconLift = round.Between("iconLift", -1, 1);
  ui.roundIconColour = ElementColour(round, "iconColor", ui);

  const Fields kinds = top.Child("levelKinds");
  for (const auto& [kind, value] : kinds.json().items()) {
    const std::string text = kinds.Name(kind);
    if (text.size() > 24) kinds.Fail(kind, "must be at most 24 characters");
    ui.levelKinds.emplace_back(kind, text);
  }
  const Fields progress = top.Child("progress");
  ui.bannerSeconds = progress.Between("bannerSeconds", 0.1f, 30);
  ui.bannerSlideSeconds = progress.Between("bannerSlideSeconds", 0, 0.5f * ui.bannerSeconds);
  ui.tipSeconds = progress.Between("tipSeconds", 0.1f, 30);
  const Fields bestLine = progress.Child("bestLine");
  const WorldLook look = WorldLookField(bestLine);
  ui.bestLineSprite = look.sprite;
  ui.bestLineSize = look.size;
  ui.bestLineOrder = look.order;
  ui.bestLineColour = ElementColour(bestLine, "color", ui);
  ui.bestLinePassedColour = ElementColour(bestLine, "passedColor", ui);
  ui.bestLineSparkles = ParseParticleLook(Require(bestLine.json(), "sparkles", file, bestLine.path()), file,
                                          bestLine.PathOf("sparkles"));

  const Fields tips = top.Child("tips");
  for (const auto& [kind, value] : tips.json().items()) {
    const std::string text = tips.Name(kind);
    // One line beside the icon.
    if (text.size() > 24) tips.Fail(kind, "must be at most 24 characters");
    ui.tips.emplace_back(kind, text);
  }

  const Fields causes = top.Child("causes");
  for (const auto& [kind, value] : causes.json().items()) {
    const std::string text = causes.Name(kind);
    // The label on the page holds one line of this many characters.
    if (text.size() > 24) causes.Fail(kind, "must be at most 24 characters");
    ui.causes.emplace_back(kind, text);
  }
  for (const char* needed : {"fell", "default"})
    if (!causes.Has(needed)) causes.Fail(needed, "missing");

  for (const UiScreen& needs : kGameUiScreens) {
    const Fields screen = top.Child(needs.name);
    std::set<std::string> known;
    UiScreenData& out = ui.screens[needs.name];
    for (const UiElement& element : needs.elements) {
      known.insert(element.name);
      out[element.name] = ElementFrom(screen.Child(element.name), element.needs, ui);
    }
    // A misspelt element would otherwise be ignored while the right one is missing.
    for (const auto& [element, value] : screen.json().items())
      if (!known.count(element)) screen.Fail(element, "is no element of this screen");
  }
  return ui;
}

}  // namespace FILE_LOCAL
}  // namespace

const UiElementData& UiContentData::at(const UiScreen& screen, const UiElement& element) const {
  return screens.at(screen.name).at(element.name);
}

Color UiContentData::colour(const std::string& name) const { return palette.at(name); }

UiContentData ParseUiContent(const std::string& text, const std::string& file) { return FILE_LOCAL::UiFrom(content_json::Parse(text, file), file); }

UiContentData LoadUiContent(const std::string& path) { return FILE_LOCAL::UiFrom(content_json::ReadContentFile(path), path); }

UiContentData LoadUiContent() { return LoadUiContent(AssetPath("content/ui.json")); }

}  // namespace updraft
