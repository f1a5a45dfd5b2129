#include "content/sound_table.h"

#include "content/asset_root.h"
#include "content/json_fields.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using namespace content_json;

// Both limits are allowed values. The fallback goes through the same check as a value from the
// file, so a default outside the range fails as well.
float RequireRange(const Json& entry, const char* key, float fallback, float min, float max, const std::string& file,
                   const std::string& parent) {
  float v = OptionalNumber(entry, key, fallback, file, parent);
  // The test is negated on purpose: NaN makes both comparisons false, so it fails here, where v <
  // min || v > max would let it through.
  if (!(v >= min && v <= max))
    Fail(file, Join(parent, key), "must be between " + std::to_string(min) + " and " + std::to_string(max));
  return v;
}

std::vector<AudioManagerCtrl::Sound> SoundsFrom(const Json& root, const std::string& fileName,
                                                const std::string& assetRoot) {
  const Json& list = Require(root, "sounds", fileName, {});
  if (!list.is_array()) Fail(fileName, "sounds", "must be a list");
  // The game plays its sounds by name: a table without any plays nothing, silently.
  Entries(list, 1, 256, fileName, "sounds");
  std::vector<AudioManagerCtrl::Sound> sounds;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string at = "sounds[" + std::to_string(i) + "]";
    const Json& entry = list[i];
    if (!entry.is_object()) Fail(fileName, at, "must be an object");
    AudioManagerCtrl::Sound s;
    s.name = RequireString(entry, "name", fileName, at);
    if (s.name.empty()) Fail(fileName, at + ".name", "must not be empty");
    const std::string clipPath = RequireString(entry, "clip", fileName, at);
    if (clipPath.empty()) Fail(fileName, at + ".clip", "must not be empty");
    s.volume = RequireRange(entry, "volume", s.volume, 0, 1, fileName, at);
    // A spread of 2 or more could draw a factor of 0 or below.
    s.volumeVariance = RequireRange(entry, "volumeVariance", s.volumeVariance, 0, 1.99f, fileName, at);
    s.pitch = RequireRange(entry, "pitch", s.pitch, 0.01f, AudioSource::kMaxPitch, fileName, at);
    s.pitchVariance = RequireRange(entry, "pitchVariance", s.pitchVariance, 0, 1.99f, fileName, at);
    s.loop = OptionalBool(entry, "loop", s.loop, fileName, at);
    if (const std::string problem = AssetPathProblem(assetRoot, clipPath); !problem.empty())
      Fail(fileName, at + ".clip", "\"" + clipPath + "\" " + problem);
    s.clip = AudioClip::Load(assetRoot + "/" + clipPath);
    if (!s.clip) Fail(fileName, at + ".clip", "cannot load " + clipPath);
    sounds.push_back(std::move(s));
  }
  return sounds;
}

}  // namespace FILE_LOCAL
}  // namespace

std::vector<AudioManagerCtrl::Sound> ParseSoundTable(const std::string& json, const std::string& fileName,
                                                     const std::string& assetRoot) {
  return FILE_LOCAL::SoundsFrom(content_json::Parse(json, fileName), fileName, assetRoot);
}

std::vector<AudioManagerCtrl::Sound> LoadSoundTable(const std::string& path, const std::string& assetRoot) {
  return FILE_LOCAL::SoundsFrom(content_json::ReadContentFile(path), path, assetRoot);
}

std::vector<AudioManagerCtrl::Sound> LoadSoundTable() {
  return LoadSoundTable(AssetPath("content/sounds.json"), AssetRoot());
}

}  // namespace updraft
