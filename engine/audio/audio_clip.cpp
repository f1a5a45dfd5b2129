#include "engine/audio/audio_clip.h"

#include <atomic>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/core/file_io.h"
// The implementation is compiled once, in the stb library; only its declarations here.
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>
#undef STB_VORBIS_HEADER_ONLY
#include "engine/core/log.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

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

// An Ogg stream ends with a page flagged end-of-stream. A file cut short
// has its last page missing or cut, which the decoder alone cannot tell
// from a shorter sound.
std::uint32_t OggPageCrc(const std::uint8_t* page, std::size_t size) {
  // Ogg's CRC-32: polynomial 0x04C11DB7, not reflected, over the page with its CRC field read as zero.
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t byte = i >= 22 && i < 26 ? 0 : page[i];
    crc ^= static_cast<std::uint32_t>(byte) << 24;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  return crc;
}

// Walks the stream page by page. stb_vorbis checks no page checksum and is not
// safe on damaged data (a fuzzer finds writes out of bounds within seconds), so
// only a stream whose pages tile the file, each with its checksum, reaches it.
// Returns an empty string for an intact stream, otherwise why it is not.
std::string OggPagesProblem(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kHeader = 27;
  std::size_t at = 0;
  int index = 0;
  bool ended = false;
  while (at < size) {
    if (ended) return "damaged (data after the last page)";
    if (size - at < kHeader) return "truncated (the stream has no whole last page)";
    const std::uint8_t* page = data + at;
    if (std::memcmp(page, "OggS", 4) != 0 || page[4] != 0)
      return "damaged (no Ogg page at byte " + std::to_string(at) + ")";
    const std::size_t segments = page[26];
    if (size - at < kHeader + segments) return "truncated (the stream has no whole last page)";
    std::size_t length = kHeader + segments;
    for (std::size_t i = 0; i < segments; ++i) length += page[kHeader + i];
    if (size - at < length) return "truncated (the stream has no whole last page)";
    const std::uint32_t stored = static_cast<std::uint32_t>(page[22]) | static_cast<std::uint32_t>(page[23]) << 8 |
                                 static_cast<std::uint32_t>(page[24]) << 16 | static_cast<std::uint32_t>(page[25]) << 24;
    if (OggPageCrc(page, length) != stored)
      return "damaged Ogg Vorbis stream (page " + std::to_string(index) + " fails its checksum)";
    ended = (page[5] & 0x04) != 0;
    at += length;
    ++index;
  }
  if (!ended) return "truncated (the stream has no whole last page)";
  return {};
}

constexpr std::size_t kVorbisArenaBytes = 1u << 20;

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

}  // namespace FILE_LOCAL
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
    return FILE_LOCAL::Fail(name, std::to_string(channels) + " channels (1 or 2 supported)");
  if (frequency < kMinFrequency || frequency > kMaxFrequency)
    return FILE_LOCAL::Fail(name, "sample rate " + std::to_string(frequency) + " Hz is out of range");
  samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(samples), frequency, channels));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path) {
  std::string why;
  std::optional<Bytes> bytes = ReadFileBytes(path, kMaxFileBytes, &why);
  if (!bytes) return FILE_LOCAL::Fail(path, "the file cannot be read (" + why + ")");
  return ParseWav(bytes->data(), bytes->size(), path);
}

std::shared_ptr<AudioClip> AudioClip::ParseWav(const std::uint8_t* data, std::size_t size, const std::string& name) {
  if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
    return FILE_LOCAL::Fail(name, "not a RIFF/WAVE file");

  bool haveFormat = false;
  std::uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
  std::uint32_t rate = 0;
  const std::uint8_t* pcm = nullptr;
  std::size_t pcmBytes = 0;

  // Chunks are walked against the real size, never the header's claims.
  std::size_t at = 12;
  while (at + 8 <= size && !pcm) {
    const std::uint8_t* chunk = data + at;
    std::uint32_t chunkSize = FILE_LOCAL::U32(chunk + 4);
    std::size_t body = at + 8;
    if (chunkSize > size - body) return FILE_LOCAL::Fail(name, "truncated (a chunk runs past the end of the file)");
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (chunkSize < 16) return FILE_LOCAL::Fail(name, "format chunk too short");
      const std::uint8_t* f = data + body;
      format = FILE_LOCAL::U16(f);
      channels = FILE_LOCAL::U16(f + 2);
      rate = FILE_LOCAL::U32(f + 4);
      blockAlign = FILE_LOCAL::U16(f + 12);
      bits = FILE_LOCAL::U16(f + 14);
      if (format == FILE_LOCAL::kFormatExtensible) {
        if (chunkSize < 40) return FILE_LOCAL::Fail(name, "extensible format chunk too short");
        format = FILE_LOCAL::U16(f + 24);  // the first two bytes of the sub-format GUID hold the format code
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return FILE_LOCAL::Fail(name, "sample data comes before the format chunk");
      pcm = data + body;
      pcmBytes = chunkSize;
    }
    at = body + chunkSize + (chunkSize & 1u);
  }
  if (!haveFormat) return FILE_LOCAL::Fail(name, "no format chunk (truncated?)");
  if (!pcm) return FILE_LOCAL::Fail(name, "no sample data (truncated?)");

  if (channels != 1 && channels != 2) return FILE_LOCAL::Fail(name, std::to_string(channels) + " channels (1 or 2 supported)");
  if (rate < static_cast<std::uint32_t>(kMinFrequency) || rate > static_cast<std::uint32_t>(kMaxFrequency))
    return FILE_LOCAL::Fail(name, "sample rate " + std::to_string(rate) + " Hz is out of range");
  bool pcmOk = format == FILE_LOCAL::kFormatPcm && (bits == 8 || bits == 16);
  bool floatOk = format == FILE_LOCAL::kFormatFloat && bits == 32;
  if (!pcmOk && !floatOk)
    return FILE_LOCAL::Fail(name, "unsupported encoding (format " + std::to_string(format) + ", " + std::to_string(bits) +
                          " bits); PCM 8/16-bit or float 32-bit expected");
  std::size_t bytesPerSample = bits / 8u;
  if (blockAlign != channels * bytesPerSample) return FILE_LOCAL::Fail(name, "inconsistent block alignment");

  std::size_t frames = pcmBytes / blockAlign;
  if (frames == 0) return FILE_LOCAL::Fail(name, "no samples");
  std::size_t count = frames * channels;
  std::vector<std::int16_t> samples(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* s = pcm + i * bytesPerSample;
    if (bits == 8) {
      samples[i] = static_cast<std::int16_t>((static_cast<int>(s[0]) - 128) * 256);
    } else if (bits == 16) {
      samples[i] = static_cast<std::int16_t>(FILE_LOCAL::U16(s));
    } else {
      std::uint32_t raw = FILE_LOCAL::U32(s);
      float v;
      std::memcpy(&v, &raw, sizeof v);
      if (std::isnan(v)) v = 0;
      v = v < -1 ? -1 : (v > 1 ? 1 : v);
      samples[i] = static_cast<std::int16_t>(std::lround(v * 32767.0f));
    }
  }
  return std::shared_ptr<AudioClip>(new AudioClip(FILE_LOCAL::Stem(name), std::move(samples), static_cast<int>(rate), channels));
}

std::shared_ptr<AudioClip> AudioClip::LoadOgg(const std::string& path) {
  std::string why;
  std::optional<Bytes> bytes = ReadFileBytes(path, kMaxFileBytes, &why);
  if (!bytes) return FILE_LOCAL::Fail(path, "the file cannot be read (" + why + ")");
  return ParseOgg(bytes->data(), bytes->size(), path);
}

std::shared_ptr<AudioClip> AudioClip::ParseOgg(const std::uint8_t* data, std::size_t size, const std::string& name) {
  if (!data || size < 4 || std::memcmp(data, "OggS", 4) != 0) return FILE_LOCAL::Fail(name, "not an Ogg file");
  if (size > static_cast<std::size_t>(INT32_MAX)) return FILE_LOCAL::Fail(name, "too large");
  if (std::string problem = FILE_LOCAL::OggPagesProblem(data, size); !problem.empty()) return FILE_LOCAL::Fail(name, problem);
  int error = 0;
  // stb_vorbis sizes its tables from the stream's headers; in a fixed arena a
  // hostile header can neither take unbounded memory nor leak what it took.
  std::vector<char> arena(FILE_LOCAL::kVorbisArenaBytes);
  stb_vorbis_alloc alloc{arena.data(), static_cast<int>(arena.size())};
  stb_vorbis* vorbis = stb_vorbis_open_memory(data, static_cast<int>(size), &error, &alloc);
  if (!vorbis) return FILE_LOCAL::Fail(name, "not a readable Ogg Vorbis stream (stb_vorbis error " + std::to_string(error) + ")");
  struct Closer {
    stb_vorbis* v;
    ~Closer() { stb_vorbis_close(v); }
  } closer{vorbis};

  const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
  if (info.channels != 1 && info.channels != 2)
    return FILE_LOCAL::Fail(name, std::to_string(info.channels) + " channels (1 or 2 supported)");
  if (info.sample_rate < static_cast<unsigned>(kMinFrequency) || info.sample_rate > static_cast<unsigned>(kMaxFrequency))
    return FILE_LOCAL::Fail(name, "sample rate " + std::to_string(info.sample_rate) + " Hz is out of range");
  const unsigned frames = stb_vorbis_stream_length_in_samples(vorbis);
  if (frames == 0) return FILE_LOCAL::Fail(name, "no samples (truncated?)");
  if (frames / info.sample_rate >= static_cast<unsigned>(kMaxSeconds))
    return FILE_LOCAL::Fail(name, "longer than " + std::to_string(kMaxSeconds) + " s");
  stb_vorbis_seek_start(vorbis);

  std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * static_cast<std::size_t>(info.channels));
  std::size_t got = 0;
  while (got < frames) {
    const int n = stb_vorbis_get_samples_short_interleaved(
        vorbis, info.channels, samples.data() + got * static_cast<std::size_t>(info.channels),
        static_cast<int>((frames - got) * static_cast<std::size_t>(info.channels)));
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (stb_vorbis_get_error(vorbis) != VORBIS__no_error && got < frames)
    return FILE_LOCAL::Fail(name, "corrupt audio data");
  if (got < frames) return FILE_LOCAL::Fail(name, "truncated (" + std::to_string(got) + " of " + std::to_string(frames) + " samples)");
  return std::shared_ptr<AudioClip>(new AudioClip(FILE_LOCAL::Stem(name), std::move(samples), static_cast<int>(info.sample_rate),
                                                  info.channels));
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  std::string why;
  std::optional<Bytes> bytes = ReadFileBytes(path, kMaxFileBytes, &why);
  if (!bytes) return FILE_LOCAL::Fail(path, "the file cannot be read (" + why + ")");
  return Parse(bytes->data(), bytes->size(), path);
}

std::shared_ptr<AudioClip> AudioClip::Parse(const std::uint8_t* data, std::size_t size, const std::string& name) {
  if (data && size >= 4 && std::memcmp(data, "OggS", 4) == 0) return ParseOgg(data, size, name);
  if (data && size >= 4 && std::memcmp(data, "RIFF", 4) == 0) return ParseWav(data, size, name);
  return FILE_LOCAL::Fail(name, "neither an Ogg Vorbis nor a WAV file");
}

}  // namespace updraft
