#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <utility>

namespace updraft {

namespace {
namespace FILE_LOCAL {

// Looks only at the last key of a track, which is the latest one because keys are sorted.
template <class Track>
void Longest(const std::vector<Track>& tracks, float& length) {
  for (const Track& t : tracks)
    if (!t.keys.empty()) length = std::max(length, t.keys.back().time);
}

// Past the two end checks, time lies strictly between the first and the last key, so key i + 1
// exists. Keys at 1 s and 3 s with values 10 and 20 give weight 0.25 and value 12.5 at 1.5 s. Two
// inner keys with the same time make a jump to the later one.
template <class V, class Mix>
V SampleKeys(const std::vector<AnimationClip::Key<V>>& keys, float time, Mix mix) {
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  std::size_t i = AnimationClip::StepIndex(keys, time);
  const auto& a = keys[i];
  const auto& b = keys[i + 1];
  float span = b.time - a.time;
  return mix(a.value, b.value, span > 0 ? (time - a.time) / span : 1.0f);
}

}  // namespace FILE_LOCAL
}  // namespace

AnimationClip& AnimationClip::Sprites(std::string path, std::vector<Key<std::shared_ptr<const Sprite>>> keys) {
  sprites.push_back({std::move(path), std::move(keys)});
  return *this;
}

AnimationClip& AnimationClip::LocalPosition(std::string path, std::vector<Key<Vector3>> keys) {
  localPositions.push_back({std::move(path), std::move(keys)});
  return *this;
}

AnimationClip& AnimationClip::LocalScale(std::string path, std::vector<Key<Vector3>> keys) {
  localScales.push_back({std::move(path), std::move(keys)});
  return *this;
}

AnimationClip& AnimationClip::ColorOf(std::string path, std::vector<Key<Color>> keys, ColorSetter setter) {
  colors.push_back({std::move(path), std::move(keys), std::move(setter)});
  return *this;
}

AnimationClip& AnimationClip::Active(std::string path, std::vector<Key<bool>> keys) {
  actives.push_back({std::move(path), std::move(keys)});
  return *this;
}

float AnimationClip::length() const {
  float length = 0;
  FILE_LOCAL::Longest(sprites, length);
  FILE_LOCAL::Longest(localPositions, length);
  FILE_LOCAL::Longest(localScales, length);
  FILE_LOCAL::Longest(colors, length);
  FILE_LOCAL::Longest(actives, length);
  return length;
}

Vector3 AnimationClip::Sample(const std::vector<Key<Vector3>>& keys, float time) {
  return FILE_LOCAL::SampleKeys(keys, time, [](const Vector3& a, const Vector3& b, float w) { return a + (b - a) * w; });
}

Color AnimationClip::Sample(const std::vector<Key<Color>>& keys, float time) {
  return FILE_LOCAL::SampleKeys(keys, time, [](const Color& a, const Color& b, float w) { return Color::Lerp(a, b, w); });
}

}  // namespace updraft
