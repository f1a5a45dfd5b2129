#pragma once
// A sound held in memory: interleaved signed 16-bit PCM, mono or stereo, at
// any rate, read from WAV or Ogg Vorbis files. Clips are immutable once made and shared through shared_ptr, so a
// backend can upload a clip once and keep its buffer for as long as the clip
// lives.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace updraft {

class AudioClip {
 public:
  /// Lowest and highest sample rates a clip accepts, in Hz.
  static constexpr int kMinFrequency = 1000;
  static constexpr int kMaxFrequency = 192000;
  /// Largest sound file read, and longest clip decoded (an Ogg stream states
  /// its own length, which must not decide how much memory is taken).
  static constexpr std::size_t kMaxFileBytes = 32u << 20;
  static constexpr int kMaxSeconds = 600;

  /// Reads a RIFF/WAVE file: PCM 8-bit (unsigned) or 16-bit, or IEEE float
  /// 32-bit (clamped to -1..1 and converted), 1 or 2 channels, at a rate
  /// between kMinFrequency and kMaxFrequency. Anything else (missing file,
  /// another format, a truncated or inconsistent file) logs one error naming
  /// the file and returns nullptr. The clip's name is the file name without
  /// folder and extension ("assets/sounds/Wings.wav" -> "Wings").
  static std::shared_ptr<AudioClip> LoadWav(const std::string& path);
  /// As LoadWav, from the bytes of a WAV file already in memory. `name` names
  /// the clip and the source in error messages.
  static std::shared_ptr<AudioClip> ParseWav(const std::uint8_t* data, std::size_t size, const std::string& name);

  /// Reads an Ogg Vorbis file (decoded whole by libvorbis): 1 or 2 channels
  /// at a rate between kMinFrequency and kMaxFrequency. A missing, corrupt or
  /// truncated file, or another layout, logs one error naming the file and
  /// returns nullptr. Named like LoadWav's clips.
  static std::shared_ptr<AudioClip> LoadOgg(const std::string& path);
  /// As LoadOgg, from the bytes of an Ogg Vorbis file already in memory.
  static std::shared_ptr<AudioClip> ParseOgg(const std::uint8_t* data, std::size_t size, const std::string& name);
  /// Reads a sound file of either kind, told apart by its first bytes ("OggS"
  /// or "RIFF"), not by its name. Errors as LoadWav and LoadOgg.
  static std::shared_ptr<AudioClip> Load(const std::string& path);
  /// As Load, from bytes in memory.
  static std::shared_ptr<AudioClip> Parse(const std::uint8_t* data, std::size_t size, const std::string& name);

  /// A clip from interleaved samples (generated sounds, tests). `channels` is
  /// 1 or 2 and `frequency` within the limits above; a trailing partial frame
  /// is dropped. Invalid arguments log an error and return nullptr.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<std::int16_t> samples, int frequency,
                                                int channels = 1);

  const std::string& name() const { return name_; }
  /// Sample rate in Hz.
  int frequency() const { return frequency_; }
  /// 1 (mono) or 2 (stereo, interleaved left then right).
  int channels() const { return channels_; }
  /// Sample frames (one sample per channel each).
  std::size_t frameCount() const { return samples_.size() / static_cast<std::size_t>(channels_); }
  /// Duration in seconds at pitch 1.
  float length() const { return static_cast<float>(lengthSeconds()); }
  double lengthSeconds() const { return static_cast<double>(frameCount()) / frequency_; }
  /// Interleaved samples, frameCount() * channels() of them.
  const std::vector<std::int16_t>& samples() const { return samples_; }
  /// Unique per clip made in this process (never reused), so caches keyed by it
  /// cannot confuse a freed clip with a new one at the same address.
  std::uint64_t id() const { return id_; }

 private:
  AudioClip(std::string name, std::vector<std::int16_t> samples, int frequency, int channels);

  std::string name_;
  std::vector<std::int16_t> samples_;
  int frequency_;
  int channels_;
  std::uint64_t id_;
};

}  // namespace updraft
