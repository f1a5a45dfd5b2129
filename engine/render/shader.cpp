#include "engine/render/shader.h"

#include <atomic>
#include <map>

#include "engine/core/file_io.h"
#include "engine/core/log.h"

namespace updraft {

namespace {
namespace FILE_LOCAL {

// Atomic, so shaders made on different threads still get different ids; counting starts at 1,
// which leaves 0 unused.
std::atomic<std::uint64_t> nextShaderId{1};

// Shared by every built-in, so renaming an output here means renaming it in the fragment sources
// that read it, or the program fails to link.
constexpr const char* kVertex = R"(in vec3 a_position;
in vec2 a_uv;
in vec4 a_color;
uniform mat4 u_viewProjection;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

// Untextured draws bind a white texel, so this also serves plain colours.
constexpr const char* kSprite = R"(in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
out vec4 o_color;
void main() {
  o_color = texture(_MainTex, v_uv) * v_color;
}
)";

constexpr const char* kVertexColor = R"(in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() {
  o_color = v_color;
}
)";

constexpr const char* kBlit = R"(in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
out vec4 o_color;
void main() {
  o_color = texture(_MainTex, v_uv);
}
)";

constexpr const char* kText = R"(in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
out vec4 o_color;
void main() {
  o_color = vec4(v_color.rgb, v_color.a * texture(_MainTex, v_uv).a);
}
)";

}  // namespace FILE_LOCAL
}  // namespace

Shader::Shader(std::string name, std::string vertexSource, std::string fragmentSource)
    : name_(std::move(name)),
      vertexSource_(std::move(vertexSource)),
      fragmentSource_(std::move(fragmentSource)),
      id_(FILE_LOCAL::nextShaderId++) {}

std::shared_ptr<Shader> Shader::Load(const std::string& directory, const std::string& name, std::string* error) {
  const std::string base = directory + "/" + name;
  // An empty `why` is what marks success, so each check runs only while no earlier one has filled
  // it.
  auto source = [&](const std::string& path, std::string& text) {
    std::string why;
    auto bytes = ReadFileBytes(path, kMaxSourceBytes, &why);
    if (bytes && bytes->empty()) why = "the file is empty";
    for (std::size_t i = 0; bytes && why.empty() && i < bytes->size(); ++i)
      if ((*bytes)[i] == 0) why = "a NUL byte at " + std::to_string(i) + " (not a text file)";
    if (!why.empty() || !bytes) {
      const std::string message = path + ": cannot be used as a shader: " + why;
      if (error)
        *error = message;
      else
        Log::Error(message);
      return false;
    }
    text.assign(bytes->begin(), bytes->end());
    return true;
  };
  std::string vertex, fragment;
  // A bad vertex file ends the call before the fragment file is read, so one call reports one
  // problem at most.
  if (!source(base + ".vert", vertex) || !source(base + ".frag", fragment)) return nullptr;
  return std::make_shared<Shader>(name, std::move(vertex), std::move(fragment));
}

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
  static const std::map<std::string, std::shared_ptr<Shader>> builtIn = [] {
    std::map<std::string, std::shared_ptr<Shader>> m;
    m["Sprites/Default"] = std::make_shared<Shader>("Sprites/Default", FILE_LOCAL::kVertex, FILE_LOCAL::kSprite);
    m["Unlit/VertexColor"] = std::make_shared<Shader>("Unlit/VertexColor", FILE_LOCAL::kVertex, FILE_LOCAL::kVertexColor);
    m["Hidden/Blit"] = std::make_shared<Shader>("Hidden/Blit", FILE_LOCAL::kVertex, FILE_LOCAL::kBlit);
    m["Hidden/Text"] = std::make_shared<Shader>("Hidden/Text", FILE_LOCAL::kVertex, FILE_LOCAL::kText);
    return m;
  }();
  auto it = builtIn.find(name);
  return it == builtIn.end() ? nullptr : it->second;
}

}  // namespace updraft
