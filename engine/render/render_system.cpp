#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_atlas.h"

namespace updraft {

namespace {
namespace FILE_LOCAL {
constexpr Vector4 kNoClip{0, 0, -1, -1};

Vector4 ClipOf(const Rect& r) { return r.width < 0 ? kNoClip : Vector4(r.x, r.y, r.width, r.height); }
}  // namespace FILE_LOCAL
}  // namespace

void WorldQuad::SetCenterSize(const Vector3& center, const Vector2& size, float rotationDegrees) {
  const float rad = glm::radians(rotationDegrees);
  const float c = std::cos(rad), s = std::sin(rad);
  const Vector2 h = size * 0.5f;
  // Corners run lower left, lower right, upper right, upper left, the order the screen quads use
  // too. With size (2, 1) turned by 90 degrees, the lower right corner (1, -0.5) lands at (0.5, 1)
  // from the centre.
  const Vector2 local[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
  for (int i = 0; i < 4; ++i)
    corners[i] = {center.x + local[i].x * c - local[i].y * s, center.y + local[i].x * s + local[i].y * c, center.z};
}

void ScreenQuad::SetSprite(const Sprite* sprite) {
  if (!sprite) return;
  texture = sprite->texture.get();
  // While the texture has no size, uvRect keeps the value it had. The texture is held as a plain
  // pointer, so its owner must keep it alive until the quad has been drawn.
  if (texture && texture->width() > 0 && texture->height() > 0) uvRect = sprite->uvRect();
}

RenderSystem& RenderSystem::Of(World& world) {
  return world.GetOrAddSystem<RenderSystem>();
}

RenderSystem::RenderSystem()
    : backend_(std::make_unique<RenderBackend>()), font_(Font::Default()), atlas_(&TextureAtlas::Shared()) {
  // Room for a busy game frame from the start, so the busiest frame of a run
  // does not allocate in play.
  constexpr std::size_t kQuads = 1024;
  renderers_.reserve(kQuads);
  quads_.reserve(kQuads);
  items_.reserve(kQuads);
  worldList_.vertices.reserve(4 * kQuads);
  worldList_.indices.reserve(6 * kQuads);
  screenQuads_.reserve(kQuads);
  screenItems_.reserve(kQuads);
  // Text draws a quad a glyph: a label that shows for the first time in play
  // (a banner, a tip) must find room too.
  screenList_.vertices.reserve(4 * kQuads);
  screenList_.indices.reserve(6 * kQuads);
  texts_.reserve(kQuads / 4);
  overlayItems_.reserve(kQuads / 4);
  overlayTexts_.reserve(kQuads / 4);
  textChars_.reserve(4 * kQuads);
}

// Both corners are the same point, so a whole quad samples one white spot and shows its own colour
// unchanged.
Vector4 RenderSystem::WhiteRect() const {
  const Vector2 white = atlas_->whiteUV();
  return {white.x, white.y, white.x, white.y};
}

RenderSystem::~RenderSystem() {
  // The pictures belong to backend_, so they are destroyed here, before the members themselves go.
  pixelArt_.Release();
  for (RenderTexture& t : targets_)
    if (t.backendId_ != 0) backend_->DestroyTarget(t.backendId_);
}

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
  pixelArt_.Release();
  for (RenderTexture& t : targets_) {
    if (t.backendId_ != 0) backend_->DestroyTarget(t.backendId_);
    t.width_ = t.height_ = 0;
    t.backendId_ = 0;
    t.backend_ = nullptr;
  }
  backend_ = backend ? std::move(backend) : std::make_unique<RenderBackend>();
  screenListBuilt_ = false;
}

// ---- Submitting -------------------------------------------------------------------------------

void RenderSystem::DrawQuad(const WorldQuad& quad) {
  // The sort depth is the mean z of two opposite corners: 1 and 3 give 2. The index is read before
  // the push below, so it names the slot this quad is about to fill.
  items_.push_back({WorldItem::Kind::Quad, quad.sortingLayer, quad.sortingOrder,
                    (quad.corners[0].z + quad.corners[2].z) * 0.5f, submittingOwner_, sequence_++,
                    static_cast<std::uint32_t>(quads_.size())});
  quads_.push_back(quad);
}

void RenderSystem::DrawMesh(const Mesh& mesh, const Material* material, const Matrix4& localToWorld, int sortingLayer,
                            int sortingOrder) {
  if (!mesh.IsValid()) {
    Log::Error("Mesh not drawn: a triangle index is out of range or the index count is not a multiple of 3");
    return;
  }
  if (mesh.triangles().empty()) return;
  items_.push_back({WorldItem::Kind::Mesh, sortingLayer, sortingOrder, localToWorld[3].z, submittingOwner_, sequence_++,
                    static_cast<std::uint32_t>(meshes_.size())});
  // Only pointers are kept. The mesh and material must stay alive until BuildWorldList() reads
  // them, and the mesh's indices must stay valid, as they are not checked again there.
  meshes_.push_back({&mesh, material, localToWorld});
}

void RenderSystem::DrawScreenQuad(const ScreenQuad& quad) {
  screenItems_.push_back({false, static_cast<std::uint32_t>(screenQuads_.size())});
  screenQuads_.push_back(quad);
}

void RenderSystem::DrawText(const Rect& rect, std::string_view text, const TextStyle& style, Rect clip) {
  if (text.empty()) return;
  screenItems_.push_back({true, static_cast<std::uint32_t>(texts_.size())});
  texts_.push_back({rect, static_cast<std::uint32_t>(textChars_.size()), static_cast<std::uint32_t>(text.size()),
                    style, clip});
  // The characters are copied, so the caller's text need only last for this call. Items store an
  // offset, not a pointer, because appending can move the buffer.
  textChars_.append(text);
}

void RenderSystem::DrawOverlayText(const Rect& rect, std::string_view text, const TextStyle& style) {
  if (text.empty()) return;
  // Overlay items are kept apart from the screen items so that they can be built and drawn after
  // them, but their characters share textChars_.
  overlayItems_.push_back({true, static_cast<std::uint32_t>(overlayTexts_.size())});
  overlayTexts_.push_back({rect, static_cast<std::uint32_t>(textChars_.size()),
                           static_cast<std::uint32_t>(text.size()), style, {0, 0, -1, -1}});
  textChars_.append(text);
}

// ---- Building the lists ---------------------------------------------------------------------------

void RenderSystem::AddRenderer(Renderer& renderer) {
  // The renderer remembers its own slot, which lets RemoveRenderer() find it without a search.
  renderer.renderSlot_ = static_cast<int>(renderers_.size());
  renderers_.push_back(&renderer);
}

void RenderSystem::RemoveRenderer(Renderer& renderer) {
  if (renderer.renderSlot_ < 0) return;
  const auto slot = static_cast<std::size_t>(renderer.renderSlot_);
  // The last renderer fills the gap: removing slot 1 of 4 moves slot 3 into it. When the removed
  // renderer is itself the last, the next line writes its old slot back, so setting it to -1 has
  // to come at the end.
  renderers_[slot] = renderers_.back();
  renderers_[slot]->renderSlot_ = static_cast<int>(slot);
  renderers_.pop_back();
  renderer.renderSlot_ = -1;
}

void RenderSystem::MakeRoomForRenderer(int change) {
  // Counts the renderers that have reserved room, registered or not, so that AddRenderer() need
  // not allocate later. Growth at least doubles: with a capacity of 1024, the 1025th renderer
  // raises it to 2048.
  madeRenderers_ = static_cast<std::size_t>(static_cast<long>(madeRenderers_) + change);
  if (change > 0 && renderers_.capacity() < madeRenderers_)
    renderers_.reserve(std::max(madeRenderers_, 2 * renderers_.capacity()));
}

Renderer::~Renderer() {
  if (roomIn_) roomIn_->MakeRoomForRenderer(-1);
}

void Renderer::ReserveRoom() {
  // A renderer is counted once however often this is called, and its destructor takes the count
  // back from the same system.
  if (roomIn_) return;
  roomIn_ = &RenderSystem::Of(world());
  roomIn_->MakeRoomForRenderer(1);
}

void Renderer::Register() { RenderSystem::Of(world()).AddRenderer(*this); }

void Renderer::Unregister() {
  // Looks the system up without adding it, so unregistering does not create a render system.
  if (RenderSystem* render = world().GetSystem<RenderSystem>()) render->RemoveRenderer(*this);
}

void RenderSystem::CollectRenderers(const Camera* camera) {
  if (!camera) return;
  const Vector3 c = camera->transform().position();
  const float halfH = camera->orthographicSize, halfW = camera->orthographicSize * camera->aspect();
  // The list's order changes as renderers come and go; the sort below orders
  // ties by the objects' creation, so the picture does not depend on it.
  for (std::size_t i = 0; i < renderers_.size(); ++i) {
    const Renderer* renderer = renderers_[i];
    const Bounds b = renderer->bounds();
    const Vector3 lo = b.min(), hi = b.max();
    // Boxes that only touch the view's edge are kept: with a right edge at 5, a box starting at 5
    // is drawn and one starting at 5.1 is culled. Depth plays no part.
    if (hi.x < c.x - halfW || lo.x > c.x + halfW || hi.y < c.y - halfH || lo.y > c.y + halfH) {
      ++stats_.renderersCulled;
      continue;
    }
    ++stats_.renderersDrawn;
    // Items submitted inside Draw() are stamped with this serial, which BuildWorldList() uses to
    // break ties. It goes back to 0 after the loop, so quads submitted directly carry no object's
    // serial.
    submittingOwner_ = renderer->gameObject().serial();
    renderer->Draw(*this);
  }
  submittingOwner_ = 0;
}

void RenderSystem::BuildWorldList() {
  std::sort(items_.begin(), items_.end(), [](const WorldItem& a, const WorldItem& b) {
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.z != b.z) return a.z > b.z;  // farther first
    if (a.owner != b.owner) return a.owner < b.owner;
    return a.sequence < b.sequence;
  });
  worldList_.Clear();
  for (const WorldItem& item : items_) {
    if (item.kind == WorldItem::Kind::Quad) {
      const WorldQuad& q = quads_[item.index];
      if (!q.texture && !q.material) {
        // Plain colour samples the atlas's white patch, so it joins the sprites' batch.
        worldList_.Begin(nullptr, atlas_->texture().get(), false, FILE_LOCAL::kNoClip);
        worldList_.AddQuad(q.corners, WhiteRect(), q.color.ToVector4());
      } else {
        worldList_.Begin(q.material, q.texture, false, FILE_LOCAL::kNoClip);
        worldList_.AddQuad(q.corners, q.uvRect, q.color.ToVector4());
      }
      ++stats_.worldQuads;
    } else {
      const MeshItem& m = meshes_[item.index];
      const Mesh& mesh = *m.mesh;
      // Without a material a mesh draws in vertex colours: over the atlas's white patch.
      const bool plain = !m.material;
      const std::uint32_t base = worldList_.Begin(m.material, plain ? atlas_->texture().get() : nullptr, false, FILE_LOCAL::kNoClip);
      const bool colors = mesh.colors().size() == mesh.vertices().size();
      const bool uvs = mesh.uv().size() == mesh.vertices().size();
      for (std::size_t i = 0; i < mesh.vertices().size(); ++i) {
        Vertex v;
        v.position = Vector3(m.localToWorld * Vector4(mesh.vertices()[i], 1.0f));
        if (plain) v.uv = atlas_->whiteUV();
        else if (uvs) v.uv = mesh.uv()[i];
        if (colors) v.color = mesh.colors()[i].ToVector4();
        worldList_.AddVertex(v);
      }
      for (int index : mesh.triangles()) worldList_.AddIndex(base, static_cast<std::uint32_t>(index));
      stats_.meshTriangles += static_cast<int>(mesh.triangles().size() / 3);
    }
  }
}

void RenderSystem::AppendText(const TextItem& item, DrawList& list) {
  const std::string_view text(textChars_.data() + item.offset, item.length);
  const int scale = Font::ScaleFor(item.style.fontSizePx);
  const float cellW = static_cast<float>(Font::kCellWidth * scale), cellH = static_cast<float>(Font::kCellHeight * scale);
  const Vector2 size = Font::Measure(text, item.style.fontSizePx);
  const int anchor = static_cast<int>(item.style.alignment);
  const int column = anchor % 3, row = anchor / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
  // Whole pixels keep the glyphs crisp.
  float top = item.rect.y + item.rect.height;
  if (row == 1) top = item.rect.y + std::floor((item.rect.height + size.y) * 0.5f);
  if (row == 2) top = item.rect.y + size.y;
  top = std::floor(top);
  const Vector4 clip = FILE_LOCAL::ClipOf(item.clip);
  const Vector4 color = item.style.color.ToVector4();
  // Glyphs come from the shared atlas (white with the glyph's alpha), so text
  // joins the UI sprites' batch; only a font that did not fit draws on its own.
  const std::optional<Vector4> fontRegion = atlas_->Place(*font_->atlas());
  if (fontRegion)
    list.Begin(pixelArt_.uiMaterial(), atlas_->texture().get(), false, clip);
  else
    list.Begin(nullptr, font_->atlas().get(), true, clip);
  std::size_t lineStart = 0;
  float lineTop = top;
  while (lineStart <= text.size()) {
    std::size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
    const float width = Font::Measure(line, item.style.fontSizePx).x;
    float x = item.rect.x;
    if (column == 1) x = item.rect.x + (item.rect.width - width) * 0.5f;
    if (column == 2) x = item.rect.x + item.rect.width - width;
    x = std::floor(x);
    for (char ch : line) {
      if (ch != ' ') {
        const Vector3 corners[4] = {{x, lineTop - cellH, 0}, {x + cellW, lineTop - cellH, 0}, {x + cellW, lineTop, 0},
                                    {x, lineTop, 0}};
        list.AddQuad(corners, fontRegion ? atlas_->MapUV(font_->GlyphUV(ch), *fontRegion) : font_->GlyphUV(ch), color);
        ++stats_.glyphs;
      }
      x += cellW;
    }
    lineTop -= cellH;
    lineStart = lineEnd + 1;
  }
}

void RenderSystem::BuildScreenList(const std::vector<ScreenItem>& items, const std::vector<TextItem>& texts,
                                   DrawList& list) {
  list.Clear();
  for (const ScreenItem& item : items) {
    if (item.text) {
      AppendText(texts[item.index], list);
      continue;
    }
    const ScreenQuad& q = screenQuads_[item.index];
    const Vector3 corners[4] = {{q.rect.x, q.rect.y, 0},
                                {q.rect.x + q.rect.width, q.rect.y, 0},
                                {q.rect.x + q.rect.width, q.rect.y + q.rect.height, 0},
                                {q.rect.x, q.rect.y + q.rect.height, 0}};
    if (q.texture) {
      list.Begin(pixelArt_.uiMaterial(), q.texture, false, FILE_LOCAL::ClipOf(q.clip));
      list.AddQuad(corners, q.uvRect, q.color.ToVector4());
    } else {
      list.Begin(pixelArt_.uiMaterial(), atlas_->texture().get(), false, FILE_LOCAL::ClipOf(q.clip));
      list.AddQuad(corners, WhiteRect(), q.color.ToVector4());
    }
    ++stats_.screenQuads;
  }
}

void RenderSystem::EnsureTargets(int width, int height) {
  for (RenderTexture& t : targets_) {
    // A picture is remade only when its size or backend differs, so a steady frame size costs
    // nothing here.
    if (t.width_ == width && t.height_ == height && t.backend_ == backend_.get()) continue;
    if (t.backendId_ != 0) backend_->DestroyTarget(t.backendId_);
    t.width_ = width;
    t.height_ = height;
    t.backend_ = backend_.get();
    t.backendId_ = backend_->CreateTarget(width, height);
  }
}

void RenderSystem::ClearSubmissions() {
  // Runs after the last list is drawn, since items refer to these arrays by index and offset.
  quads_.clear();
  meshes_.clear();
  items_.clear();
  screenQuads_.clear();
  texts_.clear();
  screenItems_.clear();
  overlayTexts_.clear();
  overlayItems_.clear();
  textChars_.clear();
  sequence_ = 0;
}

// ---- The frame ------------------------------------------------------------------------------------------

void RenderSystem::EffectBlit(RenderTexture& source, RenderTexture& destination, const Material* material) {
  backend_->SetTarget(destination.backendId_, destination.width_, destination.height_);
  backend_->Blit(source.backendId_, material);
  ++stats_.drawCalls;
  ++stats_.blits;
  // Tells Render() which picture the running effect wrote last, and so whether to swap.
  lastWritten_ = &destination;
}

void RenderSystem::Render(World& world) {
  stats_ = {};
  viewport_.width = std::max(world.screen().width, 1);
  viewport_.height = std::max(world.screen().height, 1);
  if (viewport_.drawableWidth < viewport_.x + viewport_.width) viewport_.drawableWidth = viewport_.x + viewport_.width;
  if (viewport_.drawableHeight < viewport_.y + viewport_.height)
    viewport_.drawableHeight = viewport_.y + viewport_.height;
  const int w = viewport_.width, h = viewport_.height;

  Camera* camera = Camera::main(world);
  CollectRenderers(camera);
  BuildWorldList();
  // The crisp-pixel stage: the world at the art's resolution, enlarged evenly.
  const PixelArtStage::Size art = camera ? PixelArtStage::ArtSize(*camera, w, h) : PixelArtStage::Size{};
  const int worldW = art.active() ? art.width : w, worldH = art.active() ? art.height : h;
  const Matrix4 viewProjection = !camera         ? Matrix4(1.0f)
                                 : art.active() ? PixelArtStage::ViewProjection(*camera, art)
                                                : camera->viewProjection();
  const Color background = camera ? camera->backgroundColor : Color::Black();

  backend_->BeginFrame(viewport_);
  int effects = 0;
  world.ForEachHooked(Hook::RenderImage, [&](Behaviour& b) { effects += b.WantsRenderImage(); });
  if (camera && effects > 0) {
    EnsureTargets(worldW, worldH);
    RenderTexture* current = &targets_[0];
    RenderTexture* spare = &targets_[1];
    backend_->SetTarget(current->backendId_, worldW, worldH);
    backend_->Clear(background);
    backend_->Draw(worldList_, 0, worldList_.batches.size(), viewProjection);
    stats_.drawCalls += static_cast<int>(worldList_.batches.size());
    inEffects_ = true;
    active_ = this;
    world.ForEachHooked(Hook::RenderImage, [&](Behaviour& b) {
      lastWritten_ = nullptr;
      b.OnRenderImage(*current, *spare);
      // An effect that wrote nothing (or only the base hook) passes the picture on.
      if (lastWritten_ == spare) {
        std::swap(current, spare);
        ++stats_.imageEffects;
      }
    });
    inEffects_ = false;
    active_ = nullptr;
    backend_->SetTarget(0, w, h);
    if (art.active()) pixelArt_.Upscale(*backend_, current->backendId_, art, w, h);
    else backend_->Blit(current->backendId_, nullptr);
    ++stats_.drawCalls;
    ++stats_.blits;
  } else if (art.active()) {
    const std::uint32_t target = pixelArt_.Target(*backend_, art);
    backend_->SetTarget(target, art.width, art.height);
    backend_->Clear(background);
    backend_->Draw(worldList_, 0, worldList_.batches.size(), viewProjection);
    stats_.drawCalls += static_cast<int>(worldList_.batches.size());
    backend_->SetTarget(0, w, h);
    pixelArt_.Upscale(*backend_, target, art, w, h);
    ++stats_.drawCalls;
    ++stats_.blits;
  } else {
    backend_->SetTarget(0, w, h);
    backend_->Clear(background);
    backend_->Draw(worldList_, 0, worldList_.batches.size(), viewProjection);
    stats_.drawCalls += static_cast<int>(worldList_.batches.size());
  }

  const Matrix4 pixels = glm::ortho(0.0f, static_cast<float>(w), 0.0f, static_cast<float>(h), -1.0f, 1.0f);
  if (keepScreenList_ && !screenItems_.empty())
    Log::Error("Screen list kept in a frame that also submitted screen quads: rebuilt from them");
  if (keepScreenList_ && screenListBuilt_ && screenItems_.empty()) {
    stats_.screenQuads += screenListQuads_;
    stats_.glyphs += screenListGlyphs_;
  } else {
    const int quads = stats_.screenQuads, glyphs = stats_.glyphs;
    BuildScreenList(screenItems_, texts_, screenList_);
    screenListQuads_ = stats_.screenQuads - quads;
    screenListGlyphs_ = stats_.glyphs - glyphs;
    screenListBuilt_ = true;
    ++screenListBuilds_;
  }
  keepScreenList_ = false;
  backend_->Draw(screenList_, 0, screenList_.batches.size(), pixels);
  stats_.drawCalls += static_cast<int>(screenList_.batches.size());

  world.ForEachHooked(Hook::Overlay, [](Behaviour& b) { b.OnOverlay(); });
  BuildScreenList(overlayItems_, overlayTexts_, overlayList_);
  backend_->Draw(overlayList_, 0, overlayList_.batches.size(), pixels);
  stats_.drawCalls += static_cast<int>(overlayList_.batches.size());

  backend_->EndFrame();
  lastStats_ = stats_;
  ClearSubmissions();
}

}  // namespace updraft
