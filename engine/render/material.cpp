/*
 * Keeps named shader parameters in a vector searched by name. The setters go through Slot, which
 * finds or adds the entry and bumps the version; the getters go through Find and return zero or
 * null when the kind differs.
 */
#include "engine/render/material.h"

namespace updraft {

const Material::Property* Material::Find(std::string_view name) const {
  for (const Property& p : properties_)
    if (p.name == name) return &p;
  return nullptr;
}

// Each call counts as a change, even if the value written is the same. An existing name is reused
// whatever its kind, so names stay unique; adding one can move the vector's elements and
// invalidate earlier Property pointers.
Material::Property& Material::Slot(std::string_view name, Property::Kind kind) {
  ++version_;
  for (Property& p : properties_)
    if (p.name == name) {
      p.kind = kind;
      return p;
    }
  Property& p = properties_.emplace_back();
  p.kind = kind;
  p.name = std::string(name);
  return p;
}

void Material::SetFloat(std::string_view name, float value) {
  Property& p = Slot(name, Property::Kind::Float);
  p.value = {value, 0, 0, 0};
  p.texture.reset();
}

void Material::SetVector(std::string_view name, const Vector4& value) {
  Property& p = Slot(name, Property::Kind::Vector);
  p.value = value;
  p.texture.reset();
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
  Property& p = Slot(name, Property::Kind::Texture);
  p.texture = std::move(texture);
}

float Material::GetFloat(std::string_view name) const {
  const Property* p = Find(name);
  return p && p->kind == Property::Kind::Float ? p->value.x : 0.0f;
}

Vector4 Material::GetVector(std::string_view name) const {
  const Property* p = Find(name);
  return p && p->kind == Property::Kind::Vector ? p->value : Vector4(0, 0, 0, 0);
}

Color Material::GetColor(std::string_view name) const {
  Vector4 v = GetVector(name);
  return {v.x, v.y, v.z, v.w};
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
  const Property* p = Find(name);
  return p && p->kind == Property::Kind::Texture ? p->texture : nullptr;
}

}  // namespace updraft
