#pragma once
// The render system: every frame it draws the main camera's view (background
// colour, then every visible Renderer in sorting order), runs the image
// effects (Hook::RenderImage), then screen-space quads and text (UI), then
// the overlay pass (Hook::Overlay and Overlay::Label), on top of everything.
//
// Headless (the default) it does all the CPU work - culling, sorting,
// batching, bounds, stats - with a null backend; the desktop app installs the
// GL backend with SetBackend before the first frame.
//
// Submitting: Renderer::Draw (called by this system), and any code running
// before this system's Render in the frame (Update, LateUpdate, LateFrame,
// or a System::Render with order() < kOrder) may call DrawQuad, DrawMesh,
// DrawScreenQuad and DrawText. Submissions are for the current frame only.
// Textures and materials passed by pointer must stay alive until the frame's
// render phase is over. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/system.h"
#include "engine/math/types.h"
#include "engine/render/draw_list.h"
#include "engine/render/pixel_art_stage.h"
#include "engine/render/rect.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_texture.h"
#include "engine/render/text_style.h"

namespace updraft {

class Camera;
class Renderer;
class Font;
class Material;
class Mesh;
class Texture;
class TextureAtlas;
class World;
struct Sprite;

/// Counted per frame; reset at the start of each render.
struct RenderStats {
  /// Draw calls issued (one per batch, plus one per blit).
  int drawCalls = 0;
  /// Renderers drawn and skipped by the view test.
  int renderersDrawn = 0;
  int renderersCulled = 0;
  /// World quads (sprites, particles), world mesh triangles, screen quads, glyphs.
  int worldQuads = 0;
  int meshTriangles = 0;
  int screenQuads = 0;
  int glyphs = 0;
  /// Image-effect passes run and blits done.
  int imageEffects = 0;
  int blits = 0;
};

/// A textured quad in world space (sprites, particles).
struct WorldQuad {
  /// nullptr: plain colour.
  const Texture* texture = nullptr;
  /// nullptr: the sprite shader.
  const Material* material = nullptr;
  /// Texture coordinates (u0, v0, u1, v1), 0 to 1, v from the bottom.
  Vector4 uvRect{0, 0, 1, 1};
  /// Bottom-left, bottom-right, top-right, top-left in world units.
  Vector3 corners[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  Color color{1, 1, 1, 1};
  int sortingLayer = 0;
  int sortingOrder = 0;

  /// Fills corners from a centre, a size (world units) and a rotation about z
  /// (degrees, counter-clockwise); z of every corner is center.z.
  void SetCenterSize(const Vector3& center, const Vector2& size, float rotationDegrees = 0);
};

/// A quad in pixels of the game area, for UI. Drawn in submission order.
struct ScreenQuad {
  /// x, y of the bottom-left corner from the bottom-left of the game area.
  Rect rect;
  const Texture* texture = nullptr;
  /// The texture region (u0, v0, u1, v1); use SetSprite for a sprite's region.
  Vector4 uvRect{0, 0, 1, 1};
  Color color{1, 1, 1, 1};
  /// Pixels outside are not drawn (same convention as rect); width < 0: none.
  Rect clip{0, 0, -1, -1};

  /// Takes the texture and region of `sprite` (nothing when it is null).
  void SetSprite(const Sprite* sprite);
};

class RenderSystem : public System {
 public:
  /// Runs after every other system's Render phase work (UI submits before it).
  static constexpr int kOrder = 1000;

  /// The world's render system, made on first use with the null backend.
  static RenderSystem& Of(World& world);

  RenderSystem();
  ~RenderSystem() override;

  int order() const override { return kOrder; }
  void Render(World& world) override;

  /// Installs the backend that draws (owned from now on). Call before the first frame.
  void SetBackend(std::unique_ptr<RenderBackend> backend);
  RenderBackend& backend() { return *backend_; }
  /// Where the game area sits in the window; the desktop app keeps it current.
  void SetViewport(const Viewport& viewport) { viewport_ = viewport; }
  const Viewport& viewport() const { return viewport_; }

  /// Stats of the last rendered frame.
  const RenderStats& stats() const { return lastStats_; }
  /// The batched lists of the last frame: world (camera space) and screen.
  const DrawList& worldList() const { return worldList_; }
  const DrawList& screenList() const { return screenList_; }
  const DrawList& overlayList() const { return overlayList_; }

  // ---- Submitting (current frame) ------------------------------------------
  void DrawQuad(const WorldQuad& quad);
  /// Draws `mesh` transformed by `localToWorld` with `material` (nullptr:
  /// vertex colours) at the given sorting layer and order; z for depth
  /// sorting is the transformed origin's z. Invalid meshes draw nothing.
  void DrawMesh(const Mesh& mesh, const Material* material, const Matrix4& localToWorld, int sortingLayer,
                int sortingOrder);
  void DrawScreenQuad(const ScreenQuad& quad);
  /// Draws `text` (printable ASCII; others show as '?', '\n' breaks lines) in
  /// `rect` (pixels, y from the bottom) with the pixel font, aligned by `style`.
  /// `clip`: see ScreenQuad. The text is copied.
  void DrawText(const Rect& rect, std::string_view text, const TextStyle& style, Rect clip = {0, 0, -1, -1});
  /// The overlay list, drawn after everything else (see Overlay::Label).
  void DrawOverlayText(const Rect& rect, std::string_view text, const TextStyle& style);
  /// This frame's screen quads and text are last frame's: its screen list is
  /// drawn again as it was built instead of being rebuilt. The one who
  /// submits the screen's quads says so, and then submits none of them.
  void KeepScreenList() { keepScreenList_ = true; }
  /// Times the screen list was built (not kept) since this system was made.
  std::uint64_t screenListBuilds() const { return screenListBuilds_; }

 private:
  friend class Graphics;
  friend class Renderer;
  friend class Camera;
  void AddRenderer(Renderer& renderer);
  void RemoveRenderer(Renderer& renderer);
  /// Room on the list for every renderer made, enabled or not.
  void MakeRoomForRenderer(int change);
  void EffectBlit(RenderTexture& source, RenderTexture& destination, const Material* material);

  struct WorldItem {
    enum class Kind : std::uint8_t { Quad, Mesh } kind;
    int sortingLayer;
    int sortingOrder;
    float z;
    std::uint64_t owner;  // serial of the submitting renderer's object; 0 outside renderers
    std::uint32_t sequence;
    std::uint32_t index;  // into quads_ or meshes_
  };
  struct MeshItem {
    const Mesh* mesh;
    const Material* material;
    Matrix4 localToWorld;
  };
  struct TextItem {
    Rect rect;
    std::uint32_t offset, length;  // into textChars_
    TextStyle style;
    Rect clip;
  };
  struct ScreenItem {
    bool text;
    std::uint32_t index;  // into screenQuads_ or texts_
  };

  void CollectRenderers(const Camera* camera);
  void BuildWorldList();
  void BuildScreenList(const std::vector<ScreenItem>& items, const std::vector<TextItem>& texts, DrawList& list);
  void AppendText(const TextItem& item, DrawList& list);
  void EnsureTargets(int width, int height);
  /// Texture coordinates of the atlas's white patch, for plain colour.
  Vector4 WhiteRect() const;
  void ClearSubmissions();

  std::unique_ptr<RenderBackend> backend_;
  // Active and enabled renderers and cameras; they join and leave as they are enabled and disabled.
  std::vector<Renderer*> renderers_;
  std::vector<Camera*> cameras_;
  std::size_t madeRenderers_ = 0;  // alive, enabled or not
  std::uint64_t submittingOwner_ = 0;
  Viewport viewport_;
  RenderStats stats_, lastStats_;

  std::vector<WorldQuad> quads_;
  std::vector<MeshItem> meshes_;
  std::vector<WorldItem> items_;
  std::vector<ScreenQuad> screenQuads_;
  std::vector<TextItem> texts_;
  std::vector<ScreenItem> screenItems_;
  std::vector<TextItem> overlayTexts_;
  std::vector<ScreenItem> overlayItems_;
  std::string textChars_;
  std::uint32_t sequence_ = 0;
  bool keepScreenList_ = false;
  bool screenListBuilt_ = false;
  std::uint64_t screenListBuilds_ = 0;
  // What the kept list counts in the stats.
  int screenListQuads_ = 0, screenListGlyphs_ = 0;

  DrawList worldList_, screenList_, overlayList_;
  RenderTexture targets_[2];
  PixelArtStage pixelArt_;
  bool inEffects_ = false;
  // The system whose image-effect pass is running (Graphics::Blit has no world).
  static inline RenderSystem* active_ = nullptr;
  RenderTexture* lastWritten_ = nullptr;
  std::shared_ptr<Font> font_;
  // Sprites, glyphs and plain colour share this texture, so they batch together.
  TextureAtlas* atlas_;
};

}  // namespace updraft
