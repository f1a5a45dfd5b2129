#pragma once
// A shader with named parameters: textures, colours, 4-vectors, floats.
// Setting a parameter that exists reuses its slot (no allocation), so
// per-frame updates are cheap.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/types.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"

namespace updraft {

class Material {
 public:
  struct Property {
    enum class Kind { Float, Vector, Texture } kind = Kind::Float;
    std::string name;
    /// Floats in x; colours as (r, g, b, a).
    Vector4 value{0, 0, 0, 0};
    std::shared_ptr<Texture> texture;
  };

  explicit Material(std::shared_ptr<Shader> shader = nullptr) : shader(std::move(shader)) {}

  std::shared_ptr<Shader> shader;
  /// Made at run time; never written with a scene (informational).
  bool dontSave = false;

  void SetFloat(std::string_view name, float value);
  void SetVector(std::string_view name, const Vector4& value);
  void SetColor(std::string_view name, const Color& value) { SetVector(name, value.ToVector4()); }
  void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);

  /// The stored value, or 0 / (0,0,0,0) / nullptr when unset or of another kind.
  float GetFloat(std::string_view name) const;
  Vector4 GetVector(std::string_view name) const;
  Color GetColor(std::string_view name) const;
  std::shared_ptr<Texture> GetTexture(std::string_view name) const;
  bool HasProperty(std::string_view name) const { return Find(name) != nullptr; }

  const std::vector<Property>& properties() const { return properties_; }
  /// Bumped whenever a parameter changes.
  std::uint64_t version() const { return version_; }

 private:
  const Property* Find(std::string_view name) const;
  Property& Slot(std::string_view name, Property::Kind kind);
  std::vector<Property> properties_;
  std::uint64_t version_ = 1;
};

}  // namespace updraft
