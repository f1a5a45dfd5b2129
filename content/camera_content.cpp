#include "content/camera_content.h"

#include <cmath>
#include <set>
#include <sstream>

#include "content/asset_root.h"
#include "content/json_fields.h"
#include "engine/render/sprite.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using namespace content_json;

/// A sprite file name that decodes now; a typo or a damaged file would otherwise draw nothing.
std::string SpriteFile(const Json& object, const std::string& key, const std::string& assetRoot, const std::string& file,
                   const std::string& parent) {
  std::string name = RequireString(object, key, file, parent);
  if (name.empty()) Fail(file, Join(parent, key), "must not be empty");
  std::string error = AssetPathProblem(assetRoot, "assets/sprites/" + name);
  if (!error.empty() || !Texture::LoadPng(assetRoot + "/assets/sprites/" + name, &error))
    Fail(file, Join(parent, key), "\"" + name + "\" under assets/sprites/ cannot be used: " + error);
  return name;
}

// Reads a sorting order, limited to the signed 16-bit range: 32767 passes and 32768 is refused.
int Order(const Json& object, const std::string& key, const std::string& file, const std::string& parent) {
  const Json& v = Require(object, key, file, parent);
  // The type test has to come first: it refuses 1.5 or a quoted "3" before get would convert or
  // throw an error that names no field.
  if (!v.is_number_integer() || v.get<long long>() < -32768 || v.get<long long>() > 32767)
    Fail(file, Join(parent, key), "must be a whole number from -32768 to 32767");
  return v.get<int>();
}

CameraContentData CameraFrom(const Json& root, const std::string& file, const std::string& assetRoot) {
  // Refuses a top level such as an array here, before any key is looked up in it.
  if (!root.is_object()) Fail(file, "(top level)", "must be an object");
  CameraContentData d;

  const Json& framing = Require(root, "framing", file, {});
  d.screenX = Between(framing, "screenX", 0, 1, file, "framing");
  // The two heights sit side by side in the file but share one struct: "screenY" is the resting
  // height, "flightScreenY" the one used in flight.
  d.screenY.defaultPos = Between(framing, "screenY", 0, 1, file, "framing");
  d.screenY.flyPos = Between(framing, "flightScreenY", 0, 1, file, "framing");
  const Json& damping = Require(framing, "damping", file, "framing");
  d.xDamping = NotNegative(damping, "x", file, "framing.damping", 60);
  d.yDamping = NotNegative(damping, "y", file, "framing.damping", 60);
  const Json& deadZone = Require(framing, "deadZone", file, "framing");
  d.deadZoneHeight = Between(deadZone, "height", 0, 1, file, "framing.deadZone");
  d.deadZoneTop = NotNegative(deadZone, "top", file, "framing.deadZone", 100);
  d.deadZoneBottom = NotNegative(deadZone, "bottom", file, "framing.deadZone", 100);

  const Json& sky = Require(root, "sky", file, {});
  d.skyTop = Colour(sky, "top", file, "sky");
  d.skyMiddle = Colour(sky, "middle", file, "sky");
  d.skyBottom = Colour(sky, "bottom", file, "sky");

  const Json& rink = Require(root, "rink", file, {});
  d.rinkSprite = SpriteFile(rink, "sprite", assetRoot, file, "rink");

  const Json& layers = Require(root, "parallax", file, {});
  if (!layers.is_array()) Fail(file, "parallax", "must be an array");
  Entries(layers, 0, 16, file, "parallax");
  // Names seen so far, kept only for this parse to detect duplicates.
  std::set<std::string> names;
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const std::string path = Index("parallax", i);
    ParallaxLayerData layer;
    layer.name = RequireString(layers[i], "name", file, path);
    if (layer.name.empty()) Fail(file, Join(path, "name"), "must not be empty");
    // insert reports false in `second` when the name is already there, so the error points at the
    // later of two equal layers.
    if (!names.insert(layer.name).second) Fail(file, Join(path, "name"), "\"" + layer.name + "\" is used twice");
    layer.sprite = SpriteFile(layers[i], "sprite", assetRoot, file, path);
    layer.factor = Between(layers[i], "factor", -10, 10, file, path);
    layer.order = Order(layers[i], "order", file, path);
    layer.tint = Colour(layers[i], "tint", file, path);
    // Layers keep the file's order; `order` is stored with each one and does not sort the list.
    d.parallax.push_back(layer);
  }

  const Json& ripple = Require(root, "ripple", file, {});
  d.rippleRefraction = Between(ripple, "refractionStrength", 0.01f, 1, file, "ripple");
  d.rippleReflectionColor = Colour(ripple, "reflectionColor", file, "ripple");
  d.rippleReflection = Between(ripple, "reflectionStrength", 0.01f, 1, file, "ripple");
  d.rippleWaveSpeed = Between(ripple, "waveSpeed", 1, 3, file, "ripple");
  return d;
}

}  // namespace FILE_LOCAL
}  // namespace

CameraContentData ParseCameraContent(const std::string& text, const std::string& file, const std::string& assetRoot) {
  return FILE_LOCAL::CameraFrom(content_json::Parse(text, file), file, assetRoot);
}

CameraContentData LoadCameraContent(const std::string& path, const std::string& assetRoot) {
  return FILE_LOCAL::CameraFrom(content_json::ReadContentFile(path), path, assetRoot);
}

CameraContentData LoadCameraContent() { return LoadCameraContent(AssetPath("content/camera.json"), AssetRoot()); }

}  // namespace updraft
