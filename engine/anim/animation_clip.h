#pragma once
// Keyframed animation data: tracks of values on objects reached by a child
// path relative to the animator's object ("" is that object itself, "Body/Ring"
// a grandchild, each step a direct child by exact name). Numeric tracks
// interpolate linearly between keys; sprite and active-flag tracks step (a
// key holds until the next). Before the first key a track holds the first
// value, after the last key the last value. Keys must be sorted by time;
// times are seconds from the start of the state. A clip is plain data, shared
// between animators.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/types.h"
#include "engine/render/sprite.h"

namespace updraft {

class GameObject;

class AnimationClip {
 public:
  template <class V>
  struct Key {
    float time = 0;
    V value{};
  };
  using ColorSetter = std::function<void(GameObject&, const Color&)>;

  struct SpriteTrack {
    std::string path;
    /// Drives SpriteRenderer::sprite on the target.
    std::vector<Key<std::shared_ptr<const Sprite>>> keys;
  };
  struct Vector3Track {
    std::string path;
    std::vector<Key<Vector3>> keys;
  };
  struct ColorTrack {
    std::string path;
    std::vector<Key<Color>> keys;
    /// Empty: the target's SpriteRenderer colour. Set it to drive anything
    /// else that has a colour (UI images); it is called every frame the
    /// track is applied.
    ColorSetter setter;
  };
  struct ActiveTrack {
    std::string path;
    /// GameObject::SetActive on the target (called only when the flag changes).
    std::vector<Key<bool>> keys;
  };

  std::vector<SpriteTrack> sprites;
  std::vector<Vector3Track> localPositions;
  std::vector<Vector3Track> localScales;
  std::vector<ColorTrack> colors;
  std::vector<ActiveTrack> actives;

  // Fluent building; each call appends one track.
  AnimationClip& Sprites(std::string path, std::vector<Key<std::shared_ptr<const Sprite>>> keys);
  AnimationClip& LocalPosition(std::string path, std::vector<Key<Vector3>> keys);
  AnimationClip& LocalScale(std::string path, std::vector<Key<Vector3>> keys);
  AnimationClip& ColorOf(std::string path, std::vector<Key<Color>> keys, ColorSetter setter = {});
  AnimationClip& Active(std::string path, std::vector<Key<bool>> keys);

  /// The time of the last key over all tracks, in seconds (0 for an empty clip).
  float length() const;

  // Sampling at `time` seconds (keys must not be empty).
  static Vector3 Sample(const std::vector<Key<Vector3>>& keys, float time);
  static Color Sample(const std::vector<Key<Color>>& keys, float time);
  /// Index of the key in force at `time` (stepped tracks).
  template <class V>
  static std::size_t StepIndex(const std::vector<Key<V>>& keys, float time) {
    std::size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1].time <= time) ++i;
    return i;
  }
};

}  // namespace updraft
