#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <utility>

#include <vorbis/vorbisfile.h>

#include "engine/core/file_io.h"
#include "engine/core/log.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

// Builds the value from single bytes, low byte first, so neither the host's byte order nor the
// pointer's alignment matters. The bytes 0x44 0xAC give 0xAC44, which is 44100.
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Cuts the directory and the last extension: "sounds/jump.ogg" becomes "jump" and "a.b.wav"
// becomes "a.b". A name whose only dot comes first, such as ".wav", is kept whole.
std::string Stem(const std::string& path) {
  std::size_t slash = path.find_last_of("/\\");
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  std::size_t dot = file.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

// Returns a null clip so that a parser can log and leave in one return statement.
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
    // With an unreflected CRC the byte enters at the top and bits leave from the high end. The
    // register starts at zero and is not inverted at the end, unlike the CRC-32 used by zlib.
    crc ^= static_cast<std::uint32_t>(byte) << 24;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  return crc;
}

// Walks the stream page by page, so a damaged or cut file is refused with a
// reason of its own (the decoder would skip a bad page and play on) and only
// a stream whose pages tile the file, each with its checksum, is decoded.
// Returns an empty string for an intact stream, otherwise why it is not.
std::string OggPagesProblem(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kHeader = 27;
  std::size_t at = 0;
  int index = 0;
  bool ended = false;
  while (at < size) {
    if (ended) return "damaged (data after the last page)";
    // The subtraction cannot wrap, because the loop condition keeps at below size.
    if (size - at < kHeader) return "truncated (the stream has no whole last page)";
    const std::uint8_t* page = data + at;
    if (std::memcmp(page, "OggS", 4) != 0 || page[4] != 0)
      return "damaged (no Ogg page at byte " + std::to_string(at) + ")";
    const std::size_t segments = page[26];
    // The segment table has to lie inside the data before the loop below may read it.
    if (size - at < kHeader + segments) return "truncated (the stream has no whole last page)";
    std::size_t length = kHeader + segments;
    // A page's length is the header, the table and the sum of the table's entries. Three segments
    // of 255, 255 and 10 bytes give 27 + 3 + 520 = 550.
    for (std::size_t i = 0; i < segments; ++i) length += page[kHeader + i];
    if (size - at < length) return "truncated (the stream has no whole last page)";
    const std::uint32_t stored = static_cast<std::uint32_t>(page[22]) | static_cast<std::uint32_t>(page[23]) << 8 |
                                 static_cast<std::uint32_t>(page[24]) << 16 | static_cast<std::uint32_t>(page[25]) << 24;
    if (OggPageCrc(page, length) != stored)
      return "damaged Ogg Vorbis stream (page " + std::to_string(index) + " fails its checksum)";
    // Bit 0x04 marks the end of the stream. It is acted on at the next turn of the loop, so a
    // second stream appended to the first is refused as trailing data.
    ended = (page[5] & 0x04) != 0;
    at += length;
    ++index;
  }
  if (!ended) return "truncated (the stream has no whole last page)";
  return {};
}

// vorbisfile reads the stream through these, from the bytes in memory.
struct OggMemoryReader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at;
};

std::size_t OggMemoryRead(void* into, std::size_t itemSize, std::size_t items, void* source) {
  auto* r = static_cast<OggMemoryReader*>(source);
  if (itemSize == 0) return 0;
  const std::size_t n = std::min(items, (r->size - r->at) / itemSize);
  std::memcpy(into, r->data + r->at, n * itemSize);
  r->at += n * itemSize;
  return n;
}

int OggMemorySeek(void* source, ogg_int64_t offset, int whence) {
  auto* r = static_cast<OggMemoryReader*>(source);
  const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(r->at)
                                                                      : static_cast<ogg_int64_t>(r->size);
  if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
  const ogg_int64_t to = base + offset;
  if (to < 0 || to > static_cast<ogg_int64_t>(r->size)) return -1;
  r->at = static_cast<std::size_t>(to);
  return 0;
}

long OggMemoryTell(void* source) { return static_cast<long>(static_cast<OggMemoryReader*>(source)->at); }

std::string VorbisError(int code) {
  switch (code) {
    case OV_ENOTVORBIS: return "no Vorbis data";
    case OV_EBADHEADER: return "bad Vorbis header";
    case OV_EVERSION: return "unknown Vorbis version";
    case OV_EREAD: return "read error";
    case OV_EFAULT: return "decoder fault";
    case OV_EIMPL: return "unsupported feature";
    case OV_EINVAL: return "invalid stream";
    case OV_EBADLINK: return "bad link";
    case OV_HOLE: return "missing audio data";
    default: return "error " + std::to_string(code);
  }
}

std::int16_t VorbisSampleToPcm16(float v) {
  if (!(v == v)) return 0;
  const long s = std::lround(static_cast<double>(v) * 32768.0);
  return static_cast<std::int16_t>(s < -32768 ? -32768 : (s > 32767 ? 32767 : s));
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

}  // namespace FILE_LOCAL
}  // namespace

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int frequency, int channels)
    : name_(std::move(name)), samples_(std::move(samples)), frequency_(frequency), channels_(channels) {
  // Clips may be loaded off the main thread.
  static std::atomic<std::uint64_t> nextId{1};
  // The atomic increment gives each clip its own id even when several threads load at once.
  // Counting starts at 1.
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
  // The reference decoder (libvorbis, cmake/Vorbis.cmake), made for streams
  // from anywhere: a crafted stream whose pages all check is its to refuse.
  FILE_LOCAL::OggMemoryReader reader{data, size, 0};
  const ov_callbacks callbacks{FILE_LOCAL::OggMemoryRead, FILE_LOCAL::OggMemorySeek, nullptr, FILE_LOCAL::OggMemoryTell};
  OggVorbis_File file;
  if (const int error = ov_open_callbacks(&reader, &file, nullptr, 0, callbacks); error != 0)
    return FILE_LOCAL::Fail(name, "not a readable Ogg Vorbis stream (" + FILE_LOCAL::VorbisError(error) + ")");
  struct Closer {
    OggVorbis_File* f;
    ~Closer() { ov_clear(f); }
  } closer{&file};

  if (ov_streams(&file) != 1) return FILE_LOCAL::Fail(name, "several chained streams (one expected)");
  const vorbis_info* info = ov_info(&file, 0);
  if (!info) return FILE_LOCAL::Fail(name, "not a readable Ogg Vorbis stream (no stream information)");
  const int channels = info->channels;
  if (channels != 1 && channels != 2) return FILE_LOCAL::Fail(name, std::to_string(channels) + " channels (1 or 2 supported)");
  if (info->rate < kMinFrequency || info->rate > kMaxFrequency)
    return FILE_LOCAL::Fail(name, "sample rate " + std::to_string(info->rate) + " Hz is out of range");
  const ogg_int64_t total = ov_pcm_total(&file, -1);
  if (total <= 0) return FILE_LOCAL::Fail(name, "no samples (truncated?)");
  if (total / info->rate >= kMaxSeconds) return FILE_LOCAL::Fail(name, "longer than " + std::to_string(kMaxSeconds) + " s");
  const std::size_t frames = static_cast<std::size_t>(total);

  std::vector<std::int16_t> samples(frames * static_cast<std::size_t>(channels));
  std::size_t got = 0;
  while (got < frames) {
    float** pcm = nullptr;
    int link = 0;
    const long n = ov_read_float(&file, &pcm, static_cast<int>(std::min<std::size_t>(frames - got, 4096)), &link);
    if (n == 0) break;
    if (n < 0) return FILE_LOCAL::Fail(name, "corrupt audio data (" + FILE_LOCAL::VorbisError(static_cast<int>(n)) + ")");
    if (link != 0) return FILE_LOCAL::Fail(name, "several chained streams (one expected)");
    const std::size_t count = std::min(static_cast<std::size_t>(n), frames - got);
    std::int16_t* out = samples.data() + got * static_cast<std::size_t>(channels);
    for (std::size_t f = 0; f < count; ++f)
      for (int c = 0; c < channels; ++c) out[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
          FILE_LOCAL::VorbisSampleToPcm16(pcm[c][f]);
    got += count;
  }
  if (got < frames) return FILE_LOCAL::Fail(name, "truncated (" + std::to_string(got) + " of " + std::to_string(frames) + " samples)");
  return std::shared_ptr<AudioClip>(new AudioClip(FILE_LOCAL::Stem(name), std::move(samples), static_cast<int>(info->rate), channels));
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
