#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "tests/engine/audio/ogg_pages.h"
#include "tests/engine/audio/wav_bytes.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using test::MakeWav;
using test::Pcm16;
using test::TempDir;
using test::WavLayout;

int ErrorCount(const ScopedLogCapture& log) {
  int n = 0;
  for (const LogLine& l : log.lines()) n += l.level == LogLevel::Error;
  return n;
}

TEST(AudioClipLoad, GoodSixteenBitMonoFile) {
  TempDir dir;
  std::vector<std::int16_t> samples(22050);
  // The cast keeps the low 16 bits, so the ramp climbs by 7 from -30000 and wraps past 32767 twice
  // in 22050 samples. Both signs and nearly the full range are covered.
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(i * 7 - 30000);
  std::string path = dir.Write("Boing.wav", MakeWav({}, Pcm16(samples)));

  ScopedLogCapture log;
  auto clip = AudioClip::LoadWav(path);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "Boing");
  EXPECT_EQ(clip->frequency(), 44100);
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->frameCount(), 22050u);
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  EXPECT_EQ(clip->samples(), samples);
  EXPECT_EQ(ErrorCount(log), 0);
}

TEST(AudioClipLoad, StereoEightBitAndFloatAreConverted) {
  TempDir dir;
  // 8-bit is unsigned with 128 as silence.
  auto eight = AudioClip::LoadWav(dir.Write("e.wav", MakeWav({.channels = 2, .rate = 22050, .bits = 8},
                                                             {0, 128, 255, 128})));
  ASSERT_NE(eight, nullptr);
  EXPECT_EQ(eight->channels(), 2);
  EXPECT_EQ(eight->frameCount(), 2u);
  // Each byte maps to (v - 128) * 256, so 255 becomes 127 * 256 = 32512 and never reaches 32767.
  // Four bytes over two channels make the two frames.
  EXPECT_EQ(eight->samples(), (std::vector<std::int16_t>{-32768, 0, 32512, 0}));

  std::vector<std::uint8_t> payload;
  // Full scale is 32767 on both sides: -1 gives -32767, not -32768, and 0.5 gives 16383.5, which
  // rounds to 16384.
  for (float f : {0.0f, 1.0f, -1.0f, 0.5f, 3.0f, -7.0f}) {
    std::uint8_t raw[4];
    std::memcpy(raw, &f, 4);
    payload.insert(payload.end(), raw, raw + 4);
  }
  auto flt = AudioClip::LoadWav(dir.Write("f.wav", MakeWav({.format = 3, .rate = 48000, .bits = 32}, payload)));
  ASSERT_NE(flt, nullptr);
  EXPECT_EQ(flt->frequency(), 48000);
  // Out-of-range floats are clamped, not wrapped.
  EXPECT_EQ(flt->samples(), (std::vector<std::int16_t>{0, 32767, -32767, 16384, 32767, -32767}));
}

TEST(AudioClipLoad, SkipsUnknownChunksWithPadding) {
  TempDir dir;
  // The extra chunk holds 3 bytes and a pad byte. A reader that moved on by 3 would land on the
  // pad and miss the "fmt " tag.
  auto clip = AudioClip::LoadWav(dir.Write("x.wav", MakeWav({.extraChunkBeforeFormat = true}, Pcm16({1, 2, 3}))));
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->samples(), (std::vector<std::int16_t>{1, 2, 3}));
}

// Every prefix of a valid file is a truncated file: each must be refused with
// one error, never read past its end (run under a sanitizer to see that).
TEST(AudioClipLoad, EveryTruncationIsRefused) {
  std::vector<std::uint8_t> good = MakeWav({}, Pcm16({100, -100, 200, -200}));
  // Starts at 0, so empty input is covered too, and stops one byte short of the whole 52-byte
  // file. The capture is made anew in each pass to keep the counts apart.
  for (std::size_t cut = 0; cut < good.size(); ++cut) {
    ScopedLogCapture log;
    auto clip = AudioClip::ParseWav(good.data(), cut, "cut");
    EXPECT_EQ(clip, nullptr) << "cut at " << cut;
    EXPECT_EQ(ErrorCount(log), 1) << "cut at " << cut;
  }
  EXPECT_NE(AudioClip::ParseWav(good.data(), good.size(), "whole"), nullptr);
}

TEST(AudioClipLoad, RefusesWhatItCannotPlay) {
  // Takes the bytes by value, so `good` stays intact between cases. In MakeWav's plain layout the
  // format chunk's size is at offset 16 and the data chunk's at 40. The huge sizes also catch
  // 32-bit sums that wrap: 20 + 0xFFFFFFF0 would come out as 4 and seem to fit.
  auto withSize = [](std::vector<std::uint8_t> b, std::size_t at, std::uint32_t v) {
    std::memcpy(b.data() + at, &v, 4);
    return b;
  };
  std::vector<std::uint8_t> good = MakeWav({}, Pcm16({1, 2}));
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"text file", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}, "not a RIFF/WAVE file"},
      {"24-bit", MakeWav({.bits = 24}, std::vector<std::uint8_t>(6)), "unsupported encoding"},
      {"ADPCM", MakeWav({.format = 2, .bits = 4}, std::vector<std::uint8_t>(8)), "unsupported encoding"},
      {"six channels", MakeWav({.channels = 6}, std::vector<std::uint8_t>(24)), "channels"},
      {"zero rate", MakeWav({.rate = 0}, Pcm16({1})), "sample rate"},
      {"no samples", MakeWav({}, {}), "no samples"},
      // A data chunk that claims 4 GB in a 50-byte file.
      {"hostile data size", withSize(good, 40, 0xFFFFFFFFu), "truncated"},
      {"hostile format size", withSize(good, 16, 0xFFFFFFF0u), "truncated"},
  };
  for (const Case& c : cases) {
    ScopedLogCapture log;
    EXPECT_EQ(AudioClip::ParseWav(c.bytes.data(), c.bytes.size(), c.what), nullptr) << c.what;
    // Must be an ASSERT: the lines below index the first log line, which may not exist if nothing
    // was logged.
    ASSERT_EQ(ErrorCount(log), 1) << c.what;
    EXPECT_NE(log.lines()[0].text.find(c.what), std::string::npos) << log.lines()[0].text;
    EXPECT_NE(log.lines()[0].text.find(c.reason), std::string::npos) << log.lines()[0].text;
  }
}

TEST(AudioClipLoad, MissingAndNonWavFilesLogTheirPath) {
  TempDir dir;
  std::string text = dir.Write("notes.wav", {'#', ' ', 'n', 'o', 't', ' ', 'a', 'u', 'd', 'i', 'o', '\n'});
  for (const std::string& path : {dir.File("absent.wav"), text}) {
    ScopedLogCapture log;
    EXPECT_EQ(AudioClip::LoadWav(path), nullptr);
    ASSERT_EQ(ErrorCount(log), 1);
    EXPECT_NE(log.lines()[0].text.find(path), std::string::npos);
  }
}

TEST(AudioClipFromSamples, ValidatesAndDropsPartialFrames) {
  // Five samples in two channels make two whole frames, and the fifth sample is dropped. Length
  // counts frames, hence 2 / 8000 s.
  auto stereo = AudioClip::FromSamples("s", {1, 2, 3, 4, 5}, 8000, 2);
  ASSERT_NE(stereo, nullptr);
  EXPECT_EQ(stereo->frameCount(), 2u);
  EXPECT_FLOAT_EQ(stereo->length(), 2.0f / 8000);

  ScopedLogCapture log;
  EXPECT_EQ(AudioClip::FromSamples("bad", {1}, 44100, 3), nullptr);
  EXPECT_EQ(AudioClip::FromSamples("bad", {1}, 10, 1), nullptr);
  EXPECT_EQ(ErrorCount(log), 2);
  // Equal samples and rate still give two clips with different ids.
  EXPECT_NE(AudioClip::FromSamples("a", {1}, 8000)->id(), AudioClip::FromSamples("b", {1}, 8000)->id());
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft

namespace updraft {
namespace {
namespace FILE_LOCAL {

// An Ogg stream states its own length in its last page; a lie there must not
// decide how much memory the decoder takes.
TEST(AudioClipLoad, AnOggThatClaimsHoursIsRefusedBeforeDecoding) {
  // A sound of several audio pages: in a one-page stream the decoder takes a
  // large last granule for a late start and plays the page's own samples.
  std::optional<Bytes> ogg = ReadFileBytes(std::string(UPDRAFT_SOURCE_DIR) + "/assets/sounds/GameOver.ogg");
  ASSERT_TRUE(ogg);
  std::size_t last = std::string::npos;
  for (std::size_t at = 0; at + 4 <= ogg->size(); ++at)
    if (std::memcmp(ogg->data() + at, "OggS", 4) == 0) last = at;
  ASSERT_NE(last, std::string::npos);
  ASSERT_TRUE(AudioClip::Parse(ogg->data(), ogg->size(), "GameOver.ogg"));
  Bytes lying = *ogg;
  const std::uint64_t granule = 0xFFFFFFF0ull;  // 24 hours at 48 kHz
  for (int i = 0; i < 8; ++i) lying[last + 6 + i] = static_cast<std::uint8_t>(granule >> (8 * i));
  test::ResealOggPage(lying, last);  // so the page stays valid
  ScopedLogCapture log;
  EXPECT_EQ(AudioClip::Parse(lying.data(), lying.size(), "lying.ogg"), nullptr);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].text.find("lying.ogg': longer than 600 s"), std::string::npos) << log.lines()[0].text;
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
