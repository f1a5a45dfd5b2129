// Ogg Vorbis clips, read from the game's own sound files: whole files decode
// to their exact length, cut or damaged ones are refused with the reason.
// (Every shipped sound's level and ends: sound_assets_test.cpp.)
#include <gtest/gtest.h>

#include <cstring>

#include "engine/audio/audio_clip.h"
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

Bytes Shipped(const char* file) {
  std::optional<Bytes> bytes = ReadFileBytes(std::string(UPDRAFT_SOURCE_DIR) + "/assets/sounds/" + file);
  EXPECT_TRUE(bytes) << file;
  return bytes.value_or(Bytes{});
}

std::string OnlyError(const ScopedLogCapture& log) {
  std::string text;
  int errors = 0;
  for (const LogLine& l : log.lines())
    if (l.level == LogLevel::Error) {
      ++errors;
      text = l.text;
    }
  EXPECT_EQ(errors, 1) << text;
  return text;
}

TEST(OggClip, MusicDecodesToItsExactLength) {
  const Bytes ogg = Shipped("Music.ogg");
  auto clip = AudioClip::ParseOgg(ogg.data(), ogg.size(), "assets/sounds/Music.ogg");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "Music");
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->frequency(), 44100);
  // Four bars at 120 BPM: a loop that gained or lost samples to the codec would drift.
  EXPECT_EQ(clip->frameCount(), 8u * 44100u);
}

TEST(OggClip, LoadTellsTheKindByItsBytesNotItsName) {
  TempDir dir;
  const std::string oggNamedWav = dir.Write("click.wav", Shipped("ButtonClick.ogg"));
  const std::string wavNamedOgg = dir.Write("tone.ogg", MakeWav({}, Pcm16({10, -10, 20})));
  auto ogg = AudioClip::Load(oggNamedWav);
  auto wav = AudioClip::Load(wavNamedOgg);
  ASSERT_NE(ogg, nullptr);
  ASSERT_NE(wav, nullptr);
  EXPECT_NEAR(ogg->length(), 0.055f, 0.001f);
  EXPECT_EQ(wav->frameCount(), 3u);

  ScopedLogCapture log;
  const std::string text = dir.Write("notes.ogg", {'n', 'o', 't', 'e', 's', '\n'});
  EXPECT_EQ(AudioClip::Load(text), nullptr);
  const std::string error = OnlyError(log);
  EXPECT_NE(error.find(text), std::string::npos) << error;
  EXPECT_NE(error.find("neither an Ogg Vorbis nor a WAV file"), std::string::npos) << error;
}

TEST(OggClip, CutOrDamagedFilesAreRefusedWithTheReason) {
  const Bytes whole = Shipped("GameOver.ogg");
  ASSERT_GT(whole.size(), 4000u);
  struct Case {
    const char* what;
    Bytes bytes;
    const char* reason;
  };
  Bytes flipped = whole;
  flipped[1000] ^= 0xFF;  // inside the setup header's codebooks
  Bytes notVorbis = whole;
  std::memcpy(notVorbis.data() + 29, "xxxxxx", 6);  // the identification packet's "vorbis" tag
  test::ResealOggPage(notVorbis, 0);
  Bytes resealed = flipped;  // damaged inside, yet every page checks: the decoder itself must refuse it
  std::size_t page = 0;
  for (std::size_t at = 0; at + 4 <= 1000; ++at)
    if (std::memcmp(resealed.data() + at, "OggS", 4) == 0) page = at;
  test::ResealOggPage(resealed, page);
  Bytes trailing = whole;
  trailing.push_back(0);
  const std::vector<Case> cases = {
      {"cut in the headers", Bytes(whole.begin(), whole.begin() + 40), "truncated"},
      {"cut in the audio", Bytes(whole.begin(), whole.begin() + static_cast<long>(whole.size() * 2 / 3)), "truncated"},
      {"one byte short", Bytes(whole.begin(), whole.end() - 1), "truncated"},
      {"no Ogg capture", Bytes{'R', 'I', 'F', 'X', 0, 0, 0, 0}, "not an Ogg file"},
      {"not Vorbis", notVorbis, "not a readable Ogg Vorbis stream"},
      {"damaged setup", flipped, "fails its checksum"},
      {"resealed damage", resealed, "Ogg Vorbis stream"},
      {"data after the end", trailing, "after the last page"},
  };
  for (const Case& c : cases) {
    ScopedLogCapture log;
    EXPECT_EQ(AudioClip::ParseOgg(c.bytes.data(), c.bytes.size(), c.what), nullptr) << c.what;
    const std::string error = OnlyError(log);
    EXPECT_NE(error.find(c.what), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

// Streams whose every page checks but whose packets were crafted: the
// checksum gate lets them through, so the decoder must refuse them or decode
// them into a sound of its stated shape. The two files in the fuzz corpus
// crashed the previous decoder (SIGSEGV); the rest are the shipped sound
// damaged in its headers and audio and resealed.
TEST(OggClip, CraftedStreamsWithValidChecksumsAreRefusedOrDecoded) {
  for (const char* file : {"vorbis_sealed_crash_1.ogg", "vorbis_sealed_crash_2.ogg"}) {
    std::optional<Bytes> bytes = ReadFileBytes(std::string(UPDRAFT_SOURCE_DIR) + "/fuzz/corpus/sound/" + file);
    ASSERT_TRUE(bytes) << file;
    ScopedLogCapture log;
    EXPECT_EQ(AudioClip::Parse(bytes->data(), bytes->size(), file), nullptr) << file;
    const std::string error = OnlyError(log);
    EXPECT_NE(error.find("not a readable Ogg Vorbis stream"), std::string::npos) << error;
  }

  const Bytes whole = Shipped("GameOver.ogg");
  std::vector<std::size_t> pages;
  for (std::size_t at = 0; at + 4 <= whole.size(); ++at)
    if (std::memcmp(whole.data() + at, "OggS", 4) == 0) pages.push_back(at);
  ASSERT_GE(pages.size(), 3u);
  int refused = 0;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const std::size_t body = pages[p] + 27 + whole[pages[p] + 26];
    const std::size_t end = p + 1 < pages.size() ? pages[p + 1] : whole.size();
    for (std::size_t at = body; at < end; at += 97) {
      for (std::uint8_t value : {std::uint8_t{0x00}, std::uint8_t{0xFF}}) {
        Bytes crafted = whole;
        crafted[at] = value;
        test::ResealOggPage(crafted, pages[p]);
        ScopedLogCapture log;
        auto clip = AudioClip::Parse(crafted.data(), crafted.size(), "crafted.ogg");
        if (clip) {
          EXPECT_TRUE(clip->channels() == 1 || clip->channels() == 2);
          EXPECT_GT(clip->frameCount(), 0u);
          EXPECT_LE(clip->lengthSeconds(), AudioClip::kMaxSeconds);
        } else {
          ++refused;
          EXPECT_NE(OnlyError(log).find("crafted.ogg"), std::string::npos);
        }
      }
    }
  }
  EXPECT_GT(refused, 0);  // damage to the headers is refused, not played
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
