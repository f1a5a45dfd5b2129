#pragma once
// The OpenGL backend: GL 3.3 core on desktops, GL ES 3.0 / WebGL2 elsewhere
// (through libepoxy). Needs a current GL context for its whole life,
// construction and destruction included.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/render_backend.h"

namespace updraft {

class Shader;

class GlRenderBackend : public RenderBackend {
 public:
  GlRenderBackend();
  ~GlRenderBackend() override;

  void BeginFrame(const Viewport& viewport) override;
  std::uint32_t CreateTarget(int width, int height) override;
  void DestroyTarget(std::uint32_t id) override;
  void SetTarget(std::uint32_t id, int width, int height) override;
  void Clear(const Color& color) override;
  void Draw(const DrawList& list, std::size_t first, std::size_t count, const Matrix4& viewProjection) override;
  void Blit(std::uint32_t sourceId, const Material* material) override;
  void EndFrame() override;
  bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;

  /// "#version 330 core" or "#version 300 es", as chosen for this context.
  const std::string& versionLine() const { return versionLine_; }

 private:
  struct Program {
    unsigned id = 0;
    bool failed = false;
    std::map<std::string, int, std::less<>> uniforms;
  };
  struct GpuTexture {
    unsigned id = 0;
    std::uint64_t version = 0;
    int width = 0, height = 0;
    int lastUsedFrame = 0;
  };
  struct Target {
    unsigned framebuffer = 0, texture = 0;
    int width = 0, height = 0;
  };

  Program* ProgramFor(const Shader& shader);
  int Uniform(Program& program, const std::string& name);
  unsigned TextureFor(const Texture* texture);
  void Upload(const DrawList& list);
  void UseProgram(const Material* material, bool text, unsigned mainTexture, const Matrix4& viewProjection);
  /// Unit 0 through the bilinear sampler, or through the texture's own filter.
  void SampleMainTexture(bool bilinear);
  void DropUnusedTextures();

  std::string versionLine_;
  struct Stream {
    unsigned vao = 0, vbo = 0, ibo = 0;
    std::ptrdiff_t vertexCapacity = 0, indexCapacity = 0;
  };
  // A frame uploads a few lists (the world, the UI, a blit's quad).
  std::array<Stream, 4> streams_;
  std::size_t uploadsThisFrame_ = 0;
  unsigned white_ = 0;
  unsigned bilinear_ = 0, boundSampler_ = 0;
  const DrawList* uploaded_ = nullptr;
  std::map<std::uint64_t, Program> programs_;
  std::map<std::uint64_t, GpuTexture> textures_;
  std::map<std::uint32_t, Target> targets_;
  std::uint32_t nextTarget_ = 1;
  std::uint32_t currentTarget_ = 0;
  Viewport viewport_;
  int frame_ = 0;
  DrawList blitQuad_;
};

}  // namespace updraft
