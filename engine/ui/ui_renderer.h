#pragma once
// Draws every enabled root canvas in screen space through the RenderSystem
// (screen quads and text), bottom canvas first; inside a canvas, parents
// before children and children in order. Runs in the Render phase just
// before the RenderSystem itself. Canvases make sure it exists.
//
// The canvases' trees are walked once and kept as a flat list of elements
// with typed pointers to their parts; the walk is done again only when a
// tree changes shape (Transform::treeChanges) or an element is gone. Each
// frame the elements' drawn fields are compared with what was drawn: when
// nothing changed, the RenderSystem keeps last frame's screen list and no
// quad is laid out or rebuilt.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/system.h"
#include "engine/math/types.h"
#include "engine/render/render_system.h"
#include "engine/render/text_style.h"
#include "engine/ui/rect_transform.h"

namespace updraft {

class Canvas;
class GameObject;
class Image;
class Text;
class Transform;
class World;
struct Sprite;

class UiRenderer : public System {
 public:
  static constexpr int kOrder = RenderSystem::kOrder - 10;

  /// The world's UI renderer, made on first use.
  static UiRenderer& Of(World& world);

  UiRenderer();

  int order() const override { return kOrder; }
  void Render(World& world) override;

  /// Frames whose screen quads were laid out and submitted again (the rest kept theirs).
  std::uint64_t rebuilds() const { return rebuilds_; }

 private:
  // What decided how an element drew, as it was when it was last drawn.
  struct Drawn {
    bool active = false;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, scale;
    bool imageOn = false;
    Color imageColor;
    const Sprite* sprite = nullptr;
    bool textOn = false;
    Color textColor;
    int fontSize = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // The label, in drawnText_.
    std::uint32_t textOffset = 0, textLength = 0;
  };
  struct Element {
    Ref<GameObject> object;
    Ref<RectTransform> rect;
    Ref<Image> image;
    Ref<Text> text;
    bool hasRect = false, hasImage = false, hasText = false;
    // The element whose frame this one lays out in; kCanvasFrame: its
    // canvas's; kScreenFrame: the screen's (a canvas's own rect).
    int parent = 0;
    // One past the last element below this one: an inactive element skips there.
    int end = 0;
    // The canvas's own rect when the canvas sits under other objects: laid out the long way.
    bool laidOutAlone = false;
    Drawn drawn;
  };
  struct CanvasEntry {
    Ref<Canvas> canvas;
    int first = 0, end = 0;
    float scaleFactor = 1;
    Vector2 size;
  };
  static constexpr int kCanvasFrame = -1, kScreenFrame = -2;

  void Walk(const std::vector<Canvas*>& sorted);
  void WalkTree(Transform& transform, int parentFrame, bool isCanvas);
  enum class Change { None, Drawn, Tree };
  bool SameCanvases(const std::vector<Canvas*>& sorted) const;
  Change Changed(const World& world) const;
  void Submit(World& world, RenderSystem& render);
  void Remember(Element& e, const GameObject& object);
  bool Differs(const Element& e, const GameObject& object) const;

  std::vector<Element> elements_;
  int count_ = 0;
  std::vector<CanvasEntry> canvases_;
  int canvasCount_ = 0;
  std::uint64_t treeSeen_ = 0;
  int screenWidth_ = 0, screenHeight_ = 0;
  // The RenderSystem's screen list builds once this renderer's last submission was built.
  std::uint64_t builtAfterSubmit_ = 0;
  bool submitted_ = false;
  std::uint64_t rebuilds_ = 0;
  // Each element's own frame, filled in order as the quads are laid out.
  std::vector<RectTransform::Frame> frames_;
  // Every drawn label's text, one after another, as they were drawn.
  std::string drawnText_;
};

}  // namespace updraft
