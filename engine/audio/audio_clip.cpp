#include "engine/audio/audio_clip.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/core/file_io.h"
#include "engine/core/log.h"

namespace updraft {
namespace {

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::string Stem(const std::string& path) {
  std::size_t slash = path.find_last_of("/\\");
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  std::size_t dot = file.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

std::shared_ptr<AudioClip> Fail(const std::string& name, const std::string& why) {
  Log::Error("Audio: cannot load '" + name + "': " + why);
  return nullptr;
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int frequency, int channels)
    : name_(std::move(name)), samples_(std::move(samples)), frequency_(frequency), channels_(channels) {
  // Clips may be loaded off the main thread.
  static std::atomic<std::uint64_t> nextId{1};
  id_ = nextId.fetch_add(1);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<std::int16_t> samples, int frequency,
                                                  int channels) {
  if (channels != 1 && channels != 2)
    return Fail(name, std::to_string(channels) + " channels (1 or 2 supported)");
  if (frequency < kMinFrequency || frequency > kMaxFrequency)
    return Fail(name, "sample rate " + std::to_string(frequency) + " Hz is out of range");
  samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(samples), frequency, channels));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path) {
  std::optional<Bytes> bytes = ReadFileBytes(path);
  if (!bytes) return Fail(path, "the file cannot be read");
  return ParseWav(bytes->data(), bytes->size(), path);
}

std::shared_ptr<AudioClip> AudioClip::ParseWav(const std::uint8_t* data, std::size_t size, const std::string& name) {
  if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
    return Fail(name, "not a RIFF/WAVE file");

  bool haveFormat = false;
  std::uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
  std::uint32_t rate = 0;
  const std::uint8_t* pcm = nullptr;
  std::size_t pcmBytes = 0;

  // Chunks are walked against the real size, never the header's claims.
  std::size_t at = 12;
  while (at + 8 <= size && !pcm) {
    const std::uint8_t* chunk = data + at;
    std::uint32_t chunkSize = U32(chunk + 4);
    std::size_t body = at + 8;
    if (chunkSize > size - body) return Fail(name, "truncated (a chunk runs past the end of the file)");
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (chunkSize < 16) return Fail(name, "format chunk too short");
      const std::uint8_t* f = data + body;
      format = U16(f);
      channels = U16(f + 2);
      rate = U32(f + 4);
      blockAlign = U16(f + 12);
      bits = U16(f + 14);
      if (format == kFormatExtensible) {
        if (chunkSize < 40) return Fail(name, "extensible format chunk too short");
        format = U16(f + 24);  // the first two bytes of the sub-format GUID hold the format code
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return Fail(name, "sample data comes before the format chunk");
      pcm = data + body;
      pcmBytes = chunkSize;
    }
    at = body + chunkSize + (chunkSize & 1u);
  }
  if (!haveFormat) return Fail(name, "no format chunk (truncated?)");
  if (!pcm) return Fail(name, "no sample data (truncated?)");

  if (channels != 1 && channels != 2) return Fail(name, std::to_string(channels) + " channels (1 or 2 supported)");
  if (rate < static_cast<std::uint32_t>(kMinFrequency) || rate > static_cast<std::uint32_t>(kMaxFrequency))
    return Fail(name, "sample rate " + std::to_string(rate) + " Hz is out of range");
  bool pcmOk = format == kFormatPcm && (bits == 8 || bits == 16);
  bool floatOk = format == kFormatFloat && bits == 32;
  if (!pcmOk && !floatOk)
    return Fail(name, "unsupported encoding (format " + std::to_string(format) + ", " + std::to_string(bits) +
                          " bits); PCM 8/16-bit or float 32-bit expected");
  std::size_t bytesPerSample = bits / 8u;
  if (blockAlign != channels * bytesPerSample) return Fail(name, "inconsistent block alignment");

  std::size_t frames = pcmBytes / blockAlign;
  if (frames == 0) return Fail(name, "no samples");
  std::size_t count = frames * channels;
  std::vector<std::int16_t> samples(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* s = pcm + i * bytesPerSample;
    if (bits == 8) {
      samples[i] = static_cast<std::int16_t>((static_cast<int>(s[0]) - 128) * 256);
    } else if (bits == 16) {
      samples[i] = static_cast<std::int16_t>(U16(s));
    } else {
      std::uint32_t raw = U32(s);
      float v;
      std::memcpy(&v, &raw, sizeof v);
      if (std::isnan(v)) v = 0;
      v = v < -1 ? -1 : (v > 1 ? 1 : v);
      samples[i] = static_cast<std::int16_t>(std::lround(v * 32767.0f));
    }
  }
  return std::shared_ptr<AudioClip>(new AudioClip(Stem(name), std::move(samples), static_cast<int>(rate), channels));
}

}  // namespace updraft
