#pragma once
// A named gain stage that sources send their output through. Groups chain to
// an optional parent; what a source in a group is heard at is its own volume
// times the volume of every group up the chain. Shared through shared_ptr so
// settings, scenes and sources can hold the same group; a change to `volume`
// reaches sources that are already playing by the end of the frame.
#include <memory>
#include <string>
#include <utility>

namespace updraft {

class AudioMixerGroup {
 public:
  /// Chains longer than this are cut here, so a group that was (wrongly) made
  /// its own ancestor cannot hang the frame.
  static constexpr int kMaxDepth = 16;

  explicit AudioMixerGroup(std::string groupName = "Master", std::shared_ptr<AudioMixerGroup> parentGroup = nullptr)
      : name(std::move(groupName)), parent(std::move(parentGroup)) {}

  std::string name;
  /// Gain of this stage, 0 to 1 (values outside are clamped when used). Default 1.
  float volume = 1;
  /// The group this one feeds into, or none.
  std::shared_ptr<AudioMixerGroup> parent;

  /// The product of the clamped volumes of this group and its ancestors.
  float effectiveVolume() const;
};

}  // namespace updraft
