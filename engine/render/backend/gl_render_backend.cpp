#include "engine/render/backend/gl_render_backend.h"

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"

namespace updraft {

namespace {
namespace FILE_LOCAL {

// Attribute slots shared by the vertex layout set in the constructor and the names ProgramFor
// binds, which lets one vertex array serve every program.
constexpr GLuint kPosition = 0, kUv = 1, kColor = 2;

GLuint Compile(GLenum stage, const std::string& source, const std::string& name) {
  GLuint s = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
    Log::Error("Shader " + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") + " does not compile: " + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace FILE_LOCAL
}  // namespace

GlRenderBackend::GlRenderBackend() {
#ifdef __EMSCRIPTEN__
  const bool desktopGl = false;  // WebGL2 is GL ES 3.0
#else
  const bool desktopGl = epoxy_is_desktop_gl();
#endif
  versionLine_ = desktopGl ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
  for (Stream& stream : streams_) {
    glGenVertexArrays(1, &stream.vao);
    glGenBuffers(1, &stream.vbo);
    glGenBuffers(1, &stream.ibo);
    glBindVertexArray(stream.vao);
    glBindBuffer(GL_ARRAY_BUFFER, stream.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, stream.ibo);
    glEnableVertexAttribArray(FILE_LOCAL::kPosition);
    glEnableVertexAttribArray(FILE_LOCAL::kUv);
    glEnableVertexAttribArray(FILE_LOCAL::kColor);
    glVertexAttribPointer(FILE_LOCAL::kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glVertexAttribPointer(FILE_LOCAL::kUv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glVertexAttribPointer(FILE_LOCAL::kColor, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
  }

  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  // For shaders that place their own samples between pixel art's texels.
  glGenSamplers(1, &bilinear_);
  glSamplerParameteri(bilinear_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glSamplerParameteri(bilinear_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(bilinear_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(bilinear_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  // A full-target quad in clip space for blits.
  const Vector3 corners[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  blitQuad_.Begin(nullptr, nullptr, false, {0, 0, -1, -1});
  blitQuad_.AddQuad(corners, {0, 0, 1, 1}, {1, 1, 1, 1});

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Premultiplied output is not assumed: straight alpha over, keeping target alpha sensible.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

GlRenderBackend::~GlRenderBackend() {
  for (auto& [id, p] : programs_)
    if (p.id) glDeleteProgram(p.id);
  for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
  for (auto& [id, t] : targets_) {
    glDeleteFramebuffers(1, &t.framebuffer);
    glDeleteTextures(1, &t.texture);
  }
  glDeleteTextures(1, &white_);
  glBindSampler(0, 0);
  glDeleteSamplers(1, &bilinear_);
  for (Stream& stream : streams_) {
    glDeleteBuffers(1, &stream.vbo);
    glDeleteBuffers(1, &stream.ibo);
    glDeleteVertexArrays(1, &stream.vao);
  }
}

GlRenderBackend::Program* GlRenderBackend::ProgramFor(const Shader& shader) {
  Program& p = programs_[shader.id()];
  if (p.id || p.failed) return p.id ? &p : nullptr;
  GLuint vs = FILE_LOCAL::Compile(GL_VERTEX_SHADER, versionLine_ + shader.vertexSource(), shader.name());
  GLuint fs = FILE_LOCAL::Compile(GL_FRAGMENT_SHADER, versionLine_ + shader.fragmentSource(), shader.name());
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    p.failed = true;
    return nullptr;
  }
  GLuint prog = glCreateProgram();
  glAttachShader(prog, vs);
  glAttachShader(prog, fs);
  glBindAttribLocation(prog, FILE_LOCAL::kPosition, "a_position");
  glBindAttribLocation(prog, FILE_LOCAL::kUv, "a_uv");
  glBindAttribLocation(prog, FILE_LOCAL::kColor, "a_color");
  glLinkProgram(prog);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(prog, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(prog, sizeof log - 1, nullptr, log);
    Log::Error("Shader " + shader.name() + " does not link: " + log);
    glDeleteProgram(prog);
    p.failed = true;
    return nullptr;
  }
  p.id = prog;
  return &p;
}

// Misses are cached too: a name the program does not use gives -1, which the glUniform calls
// ignore.
int GlRenderBackend::Uniform(Program& program, const std::string& name) {
  auto it = program.uniforms.find(name);
  if (it != program.uniforms.end()) return it->second;
  int location = glGetUniformLocation(program.id, name.c_str());
  program.uniforms.emplace(name, location);
  return location;
}

// Gives the GL name of a current copy, uploading only when the version differs. An upload binds to
// whichever unit is active, so callers select the unit first.
unsigned GlRenderBackend::TextureFor(const Texture* texture) {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return white_;
  GpuTexture& t = textures_[texture->id()];
  // Stamped even when nothing is uploaded; otherwise DropUnusedTextures would delete textures that
  // are drawn each frame but never change.
  t.lastUsedFrame = frame_;
  if (t.id && t.version == texture->version()) return t.id;
  if (!t.id) glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (t.width != texture->width() || t.height != texture->height()) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->pixels().data());
    t.width = texture->width();
    t.height = texture->height();
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, texture->pixels().data());
  }
  const GLint filter = texture->filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
  const GLint wrap = texture->wrap == TextureWrap::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  t.version = texture->version();
  return t.id;
}

void GlRenderBackend::DropUnusedTextures() {
  // Textures are keyed by id, so a freed texture's GPU copy would linger; drop
  // copies not drawn for a while (a texture drawn again is simply re-uploaded).
  for (auto it = textures_.begin(); it != textures_.end();) {
    // BeginFrame sweeps every 300 frames, so a copy goes 601 to 900 frames after its last use. One
    // last used in frame 10 survives the sweep at 600 and is dropped at 900.
    if (frame_ - it->second.lastUsedFrame > 600) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

void GlRenderBackend::BeginFrame(const Viewport& viewport) {
  viewport_ = viewport;
  ++frame_;
  if (frame_ % 300 == 0) DropUnusedTextures();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, viewport.drawableWidth, viewport.drawableHeight);
  // A game area that fills the drawable is covered by the frame itself; a
  // clear of it first would be one more full-screen fill.
  if (viewport.x > 0 || viewport.y > 0 || viewport.width < viewport.drawableWidth ||
      viewport.height < viewport.drawableHeight) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  uploaded_ = nullptr;
  uploadsThisFrame_ = 0;
}

// The storage starts with undefined contents, so clear or fully cover a new target before reading
// it. Framebuffer 0 is bound on return, so call SetTarget before drawing.
std::uint32_t GlRenderBackend::CreateTarget(int width, int height) {
  Target t;
  t.width = width;
  t.height = height;
  glGenTextures(1, &t.texture);
  glBindTexture(GL_TEXTURE_2D, t.texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &t.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::Error("Render target " + std::to_string(width) + "x" + std::to_string(height) + " is incomplete");
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Ids start at 1, because SetTarget takes 0 as the screen.
  const std::uint32_t id = nextTarget_++;
  targets_[id] = t;
  return id;
}

void GlRenderBackend::DestroyTarget(std::uint32_t id) {
  auto it = targets_.find(id);
  if (it == targets_.end()) return;
  glDeleteFramebuffers(1, &it->second.framebuffer);
  glDeleteTextures(1, &it->second.texture);
  targets_.erase(it);
}

// A known target uses its stored size and ignores the arguments. Id 0 or an unknown id selects the
// screen, with the viewport placed at the game area's corner.
void GlRenderBackend::SetTarget(std::uint32_t id, int width, int height) {
  currentTarget_ = id;
  auto it = targets_.find(id);
  if (id != 0 && it != targets_.end()) {
    glBindFramebuffer(GL_FRAMEBUFFER, it->second.framebuffer);
    glViewport(0, 0, it->second.width, it->second.height);
  } else {
    currentTarget_ = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(viewport_.x, viewport_.y, width, height);
  }
}

void GlRenderBackend::Clear(const Color& color) {
  // Only the game area: the letterbox bars stay black.
  if (currentTarget_ == 0) {
    // glClear ignores the viewport, so it takes the scissor to confine it to the game area.
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
  }
  glClearColor(color.r, color.g, color.b, color.a);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
}

void GlRenderBackend::Upload(const DrawList& list) {
  if (uploaded_ == &list) return;
  // Each list of a frame in buffers of its own: no list overwrites what an
  // earlier draw of the same frame still reads.
  Stream& stream = streams_[std::min<std::size_t>(uploadsThisFrame_++, streams_.size() - 1)];
  const auto vertexBytes = static_cast<GLsizeiptr>(list.vertices.size() * sizeof(Vertex));
  const auto indexBytes = static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t));
  glBindVertexArray(stream.vao);
  glBindBuffer(GL_ARRAY_BUFFER, stream.vbo);
#ifdef __EMSCRIPTEN__
  // WebGL allocates and zero-fills every buffer it is given, and the
  // browser's GL process does it again: the storage is kept, grown only.
  auto fit = [](GLenum target, GLsizeiptr& capacity, GLsizeiptr bytes) {
    if (bytes <= capacity) return;
    capacity = std::max(bytes, 2 * capacity);
    glBufferData(target, capacity, nullptr, GL_DYNAMIC_DRAW);
  };
  fit(GL_ARRAY_BUFFER, stream.vertexCapacity, vertexBytes);
  glBufferSubData(GL_ARRAY_BUFFER, 0, vertexBytes, list.vertices.data());
  fit(GL_ELEMENT_ARRAY_BUFFER, stream.indexCapacity, indexBytes);
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, indexBytes, list.indices.data());
#else
  // Orphaning the buffers lets the driver keep drawing the previous contents.
  glBufferData(GL_ARRAY_BUFFER, vertexBytes, nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, vertexBytes, list.vertices.data());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes, nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, indexBytes, list.indices.data());
#endif
  uploaded_ = &list;
}

// Makes a program current and sets its uniforms and textures. A material's own shader comes first,
// then the text or sprite default; if that one cannot be built, the sprite shader takes over.
void GlRenderBackend::UseProgram(const Material* material, bool text, unsigned mainTexture,
                                 const Matrix4& viewProjection) {
  static const std::shared_ptr<Shader> sprite = Shader::Find("Sprites/Default");
  static const std::shared_ptr<Shader> textShader = Shader::Find("Hidden/Text");
  const Shader* shader = material && material->shader ? material->shader.get() : (text ? textShader.get() : sprite.get());
  Program* p = ProgramFor(*shader);
  if (!p) {
    shader = sprite.get();
    p = ProgramFor(*shader);
  }
  if (!p) return;
  glUseProgram(p->id);
  glUniformMatrix4fv(Uniform(*p, "u_viewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, mainTexture);
  SampleMainTexture(shader->bilinearMainTexture);
  glUniform1i(Uniform(*p, "_MainTex"), 0);
  if (!material) return;
  int unit = 1;
  // Extra textures take units 1, 2 and so on in property order. A property the program lacks is
  // skipped before it can take a unit.
  for (const Material::Property& prop : material->properties()) {
    const int location = Uniform(*p, prop.name);
    if (location < 0) continue;
    switch (prop.kind) {
      case Material::Property::Kind::Float: glUniform1f(location, prop.value.x); break;
      case Material::Property::Kind::Vector: glUniform4fv(location, 1, &prop.value.x); break;
      case Material::Property::Kind::Texture:
        if (prop.name == "_MainTex") break;  // the draw's own texture wins
        // Selected before TextureFor, whose upload binds to the active unit and would otherwise
        // displace a texture already set.
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        glBindTexture(GL_TEXTURE_2D, TextureFor(prop.texture.get()));
        glUniform1i(location, unit);
        ++unit;
        break;
    }
  }
  glActiveTexture(GL_TEXTURE0);
}

// A sampler object overrides the filter and wrap settings of the texture on its unit; 0 gives them
// back. boundSampler_ mirrors the GL state, so other drawing code must not rebind unit 0's
// sampler.
void GlRenderBackend::SampleMainTexture(bool bilinear) {
  const unsigned sampler = bilinear ? bilinear_ : 0;
  if (sampler == boundSampler_) return;
  glBindSampler(0, sampler);
  boundSampler_ = sampler;
}

void GlRenderBackend::Draw(const DrawList& list, std::size_t first, std::size_t count, const Matrix4& viewProjection) {
  if (count == 0 || list.indices.empty()) return;
  Upload(list);
  for (std::size_t i = first; i < first + count && i < list.batches.size(); ++i) {
    const Batch& b = list.batches[i];
    if (b.indexCount == 0) continue;
    // A width of 0 still turns the scissor on and hides the batch. On the screen, clips are
    // relative to the game area: with viewport_.x at 160, a clip x of 10 becomes 170. In an
    // offscreen target they are used unshifted.
    if (b.clip.z >= 0) {
      glEnable(GL_SCISSOR_TEST);
      const int ox = currentTarget_ == 0 ? viewport_.x : 0, oy = currentTarget_ == 0 ? viewport_.y : 0;
      glScissor(ox + static_cast<int>(b.clip.x), oy + static_cast<int>(b.clip.y), static_cast<int>(b.clip.z),
                static_cast<int>(b.clip.w));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    UseProgram(b.material, b.text, TextureFor(b.texture), viewProjection);
    // The last argument is a byte offset into the index buffer: firstIndex 6 gives 6 * 4 = 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::uintptr_t>(b.firstIndex) * sizeof(std::uint32_t)));
  }
  glDisable(GL_SCISSOR_TEST);
}

// Covers the current target with the source's picture, so SetTarget has to choose the destination
// first, and not the source itself. An unknown source id is ignored.
void GlRenderBackend::Blit(std::uint32_t sourceId, const Material* material) {
  auto it = targets_.find(sourceId);
  if (it == targets_.end()) return;
  static const std::shared_ptr<Shader> blit = Shader::Find("Hidden/Blit");
  const Shader* shader = material && material->shader ? material->shader.get() : blit.get();
  Program* p = ProgramFor(*shader);
  if (!p) p = ProgramFor(*blit);
  if (!p) return;
  Upload(blitQuad_);
  // The copy has to replace the destination, alpha included; blending would mix in what was there.
  glDisable(GL_BLEND);
  const Matrix4 identity(1.0f);
  // A material with a broken shader falls back to a plain copy rather than a black frame.
  if (material && material->shader && ProgramFor(*material->shader)) {
    UseProgram(material, false, it->second.texture, identity);
  } else {
    glUseProgram(p->id);
    glUniformMatrix4fv(Uniform(*p, "u_viewProjection"), 1, GL_FALSE, &identity[0][0]);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, it->second.texture);
    SampleMainTexture(false);
    glUniform1i(Uniform(*p, "_MainTex"), 0);
  }
  glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
  glEnable(GL_BLEND);
}

void GlRenderBackend::EndFrame() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

bool GlRenderBackend::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  width = viewport_.width;
  height = viewport_.height;
  rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Empties the queue of older errors, so the check at the end speaks for this read alone.
  while (glGetError() != GL_NO_ERROR) {
  }
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(viewport_.x, viewport_.y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL rows start at the bottom; images start at the top.
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> swap(row);
  // Half the height is enough: with 5 rows, 0 trades with 4, 1 with 3, and row 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* a = rgba.data() + static_cast<std::size_t>(y) * row;
    std::uint8_t* b = rgba.data() + static_cast<std::size_t>(height - 1 - y) * row;
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
  return glGetError() == GL_NO_ERROR;
}

}  // namespace updraft
