#pragma once
// A shader program as source text. Sources carry no #version line: the
// backend puts "#version 330 core" (desktop GL) or "#version 300 es" with
// precision lines (GL ES, WebGL2) in front when it compiles them.
//
// Conventions every engine shader follows:
//   vertex inputs   a_position (vec3), a_uv (vec2), a_color (vec4)
//   uniforms        u_viewProjection (mat4, world or pixels to clip space),
//                   _MainTex (sampler2D: the sprite, glyph or source picture)
//   fragment output o_color (vec4)
// Material parameters are uniforms of the same name (float, vec4, sampler2D).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace updraft {

class Shader {
 public:
  Shader(std::string name, std::string vertexSource, std::string fragmentSource);

  /// Largest source file Load reads.
  static constexpr std::size_t kMaxSourceBytes = 256 * 1024;

  /// Reads `<directory>/<name>.vert` and `<directory>/<name>.frag`; nullptr
  /// when either cannot be read, is empty, larger than kMaxSourceBytes or
  /// holds a NUL byte (no GLSL source does). The reason, naming the file,
  /// goes to `error` when given, else to the log as an error.
  static std::shared_ptr<Shader> Load(const std::string& directory, const std::string& name,
                                      std::string* error = nullptr);
  /// Built-in shaders, made once: "Sprites/Default" (texture times vertex
  /// colour), "Unlit/VertexColor" (vertex colour only, for gradient meshes),
  /// "Hidden/Blit" (copies _MainTex), "Hidden/Text" (alpha-only glyph atlas
  /// times vertex colour). Unknown names: nullptr.
  static std::shared_ptr<Shader> Find(const std::string& name);

  const std::string& name() const { return name_; }
  const std::string& vertexSource() const { return vertexSource_; }
  const std::string& fragmentSource() const { return fragmentSource_; }
  /// Unique per shader object; the backend keys its compiled programs on it.
  std::uint64_t id() const { return id_; }

  /// The backend samples _MainTex bilinearly, its edges clamped, whatever
  /// the texture's own filter and wrap (for shaders that choose where to
  /// sample between the texels of pixel art drawn nearest elsewhere).
  bool bilinearMainTexture = false;

 private:
  std::string name_, vertexSource_, fragmentSource_;
  std::uint64_t id_;
};

}  // namespace updraft
