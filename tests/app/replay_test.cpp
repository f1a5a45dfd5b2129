// Recorded runs: the file format, its errors, and a replay that plays the
// shipped game exactly as it was recorded.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/replay.h"
#include "app/trace_writer.h"
#include "engine/core/world.h"
#include "tests/app/app_run.h"
#include "tests/support/temp_dir.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using test_support::ReadText;
using test_support::RunUpdraft;
using test_support::TempDir;
using test_support::WriteText;

// Builds a small recording from values that a careless format would lose: a hash with a leading
// zero digit, the largest 32-bit seed, and file bytes that include zero, 0xff, a newline and a
// space. The damage test edits its serialized text by searching for pieces such as "seed
// 4294967295", so a value changed here has to be changed there as well.
Replay Sample() {
  Replay r;
  r.contentHash = 0x0123456789abcdefULL;
  r.seed = 4294967295u;
  r.scene = "Menu";
  r.screenWidth = 450;
  r.screenHeight = 800;
  r.frames = 3;
  // The length is given because the literal begins with a zero byte, where a plain C string would
  // end and leave nothing.
  r.files = {{"PL_DATA.dat", std::string("\x00\xff\n ab", 6)}, {"prefs.txt", "isAudioOn=0\n"}};
  std::string error;
  // 1.00000012 reads as the float just above 1, so writing positions with too few digits would
  // turn it into 1. The result is dereferenced unchecked, so this script has to stay valid.
  r.input = *InputScript::Parse("1 down 7 540.25 384\n2 move 7 1.00000012 2\n3 up 7\n3 key left down\n", &error);
  // One length per frame: the count has to equal `frames`, or the file is refused.
  r.deltas = {1.0f / 60, 0.0173f, 0.1f};
  r.notes = {{2, 0, "\"sawSurvivingMove\":false"}, {2, 3, "\"a\":1"}};
  r.marks = {{3, 0xfedcba9876543210ULL}};
  return r;
}

/// `text` with its check line made again, so a content change is not mistaken for damage.
std::string Recheck(std::string text) {
  // The hash covers everything before the last "check ", so the search runs from the end in case
  // the body holds that word too. Text without a check line makes resize throw.
  text.resize(text.rfind("check "));
  // Sixteen hex digits and the closing zero.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(HashBytes(text)));
  return text + "check " + hex + "\n";
}

TEST(ContentHash, CoversTheDataFilesAndWhatTheyNameButNotTheCode) {
  TempDir root;
  std::filesystem::create_directories(root.File("content"));
  std::filesystem::create_directories(root.File("assets/sounds"));
  std::filesystem::create_directories(root.File("extra"));
  WriteText(root.File("content/sounds.json"), R"({"clip": "extra/named.ogg"})");
  WriteText(root.File("content/sounds.cpp"), "code");
  WriteText(root.File("content/README.md"), "notes");
  WriteText(root.File("assets/sounds/a.ogg"), "a");
  WriteText(root.File("extra/named.ogg"), "n");
  std::string error;
  const auto base = ContentHash(root.path(), &error);
  ASSERT_TRUE(base) << error;
  struct Case {
    const char* file;
    bool counts;
  };
  for (const Case& c : {Case{"content/sounds.cpp", false}, Case{"content/README.md", false},
                        Case{"assets/sounds/a.ogg", true}, Case{"extra/named.ogg", true},
                        Case{"content/sounds.json", true}}) {
    const std::string before = ReadText(root.File(c.file));
    WriteText(root.File(c.file), before + " ");
    const auto changed = ContentHash(root.path(), &error);
    ASSERT_TRUE(changed) << error;
    EXPECT_EQ(*changed != *base, c.counts) << c.file;
    WriteText(root.File(c.file), before);
  }
  EXPECT_EQ(*ContentHash(root.path(), &error), *base);
}

TEST(ReplayFile, WhatIsWrittenReadsBackTheSame) {
  const Replay r = Sample();
  const std::string bytes = SerializeReplay(r);
  ReplayParseResult back = ParseReplay(bytes);
  ASSERT_TRUE(back.replay) << back.error;
  const Replay& b = *back.replay;
  EXPECT_EQ(b.contentHash, r.contentHash);
  EXPECT_EQ(b.seed, r.seed);
  EXPECT_EQ(b.scene, r.scene);
  EXPECT_EQ(b.screenWidth, 450);
  EXPECT_EQ(b.frames, 3);
  ASSERT_EQ(b.files.size(), 2u);
  EXPECT_EQ(b.files[0].bytes, r.files[0].bytes);
  EXPECT_EQ(b.input.ToText(), r.input.ToText());
  EXPECT_EQ(b.deltas, r.deltas);
  ASSERT_EQ(b.notes.size(), 2u);
  EXPECT_EQ(b.notes[1].index, 3);
  EXPECT_EQ(b.notes[0].fields, r.notes[0].fields);
  ASSERT_EQ(b.marks.size(), 1u);
  EXPECT_EQ(b.marks[0].hash, r.marks[0].hash);
  // Frames count from 1, so frame 2 has the second length.
  EXPECT_EQ(b.FrameSeconds(2), 0.0173f);
  // Writing the result again also covers what is not compared above, such as the screen height and
  // the second file's bytes.
  EXPECT_EQ(SerializeReplay(b), bytes);
}

TEST(ReplayFile, EveryKeyAndTouchARecordingCanHoldReadsBack) {
  InputScript script;
  for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
    InputEvent e;
    e.kind = InputEvent::Kind::KeyDown;
    e.frame = k + 1;
    e.key = static_cast<Key>(k);
    script.Add(e);
  }
  script.Add({InputEvent::Kind::Down, 20, Input::kMouseFingerId, {123.456789f, 0.1f}, Key::Count});
  script.Add({InputEvent::Kind::Release, 21, 0, {0, 0}, Key::Count});
  Replay r;
  r.frames = 21;
  r.scene = "Menu";
  r.input = script;
  r.marks = {{21, 0}};
  ReplayParseResult back = ParseReplay(SerializeReplay(r));
  ASSERT_TRUE(back.replay) << back.error;
  const auto& events = back.replay->input.events();
  ASSERT_EQ(events.size(), script.events().size());
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].kind, script.events()[i].kind) << i;
    EXPECT_EQ(events[i].key, script.events()[i].key) << i;
    EXPECT_EQ(events[i].position, script.events()[i].position) << i;
    EXPECT_EQ(events[i].fingerId, script.events()[i].fingerId) << i;
  }
}

TEST(ReplayFile, EveryTruncationIsRefusedWithAReason) {
  const std::string bytes = SerializeReplay(Sample());
  // The cuts run from an empty file to one that lacks just its last byte.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    ReplayParseResult r = ParseReplay(std::string_view(bytes).substr(0, n));
    ASSERT_FALSE(r.replay) << "cut at " << n;
    EXPECT_FALSE(r.error.empty());
  }
  EXPECT_NE(ParseReplay(bytes.substr(0, bytes.size() / 2)).error.find("truncated"), std::string::npos);
}

TEST(ReplayFile, DamageAndUnknownContentAreRefused) {
  const std::string good = SerializeReplay(Sample());
  auto edited = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  struct Case {
    std::string bytes;
    std::string reason;
  };
  const Case cases[] = {
      {edited("seed 4294967295", "seed 4294967294"), "damaged"},
      {"hello\n", "not a replay file"},
      {Recheck(edited("updraft-replay 2", "updraft-replay 9")), "version 9 is not supported"},
      // Marks of rounded trace lines, a hash over other files: never played.
      {Recheck(edited("updraft-replay 2", "updraft-replay 1")), "version 1 is not supported"},
      {Recheck(edited("file prefs.txt", "file ../../etc")), "unknown name"},
      {Recheck(edited("seed 4294967295", "seed 4294967296")), "seed"},
      {Recheck(edited("frames 3", "frames 2")), "past the recorded frames"},
      {Recheck(edited("deltas 3", "deltas 2")), "frame lengths do not match"},
      {Recheck(edited("3 up 7", "3 uq 7")), "recorded input is damaged"},
      {Recheck(edited("3 up 7", "3 up 77")), "input block is damaged"},
      {Recheck(edited("screen 450 800", "screen 0 800")), "screen"},
      {Recheck(edited("2 3 \"a\"", "1 3 \"a\"")), "notes out of order"},
      {Recheck(edited("marks 1\n3 ", "marks 1\n9 ")), "damaged mark"},
      {Recheck(edited("marks 1\n3 ", "marks 1\n2 ")), "does not match the recorded frames"},
  };
  for (const Case& c : cases) {
    ReplayParseResult r = ParseReplay(c.bytes);
    EXPECT_FALSE(r.replay) << c.reason;
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << "wanted '" << c.reason << "', got: " << r.error;
  }
}

TEST(ReplayFile, AFrameCountBeyondWhatTheFileHoldsIsRefused) {
  // Frames of fixed length carry no per-frame line; only the marks tell how
  // many were recorded. A header that claims 100,000,000 frames, its check
  // made again, would otherwise play for hours.
  Replay r = Sample();
  r.deltas.clear();
  const std::string good = SerializeReplay(r);
  ASSERT_TRUE(ParseReplay(good).replay);
  std::string claimed = good;
  claimed.replace(claimed.find("frames 3"), 8, "frames 100000000");
  ReplayParseResult parsed = ParseReplay(Recheck(claimed));
  EXPECT_FALSE(parsed.replay);
  EXPECT_NE(parsed.error.find("frame count (100000000) does not match"), std::string::npos) << parsed.error;
}

// Records 61 frames by hand, with a tool's note on the death, then plays the same events in new
// worlds that have no such tool. The notes have to come from the recording, and the checker has to
// tell a matching run from a changed one.
TEST(ReplayNotes, WhatToolsAttachedComesBackAndAPartingIsNoticed) {
  World recorded;
  RunEventLog& log = RunEventLog::Install(recorded);
  log.Annotate(RunEventKind::Death, [](RunEvent& e) { e.AddField("sawSurvivingMove", false); });
  ReplayRecorder recorder{Replay{}};
  std::vector<std::string> lines;
  // Stopping one frame after 60 makes the last frame earn its mark only by being last.
  for (int f = 1; f <= 61; ++f) {
    recorded.Frame(1 / 60.f);
    log.Record(RunEventKind::Land, "NormalPlatform");
    // The landing is logged first, so the death is event 1 of frame 30, counted from 0.
    if (f == 30) log.Record(RunEventKind::Death, "fall");
    std::string line;
    TraceWriter::FormatFrame(recorded, log.events(), line);
    recorder.FrameDone(recorded, log.events(), line);
    lines.push_back(line);
    // Clearing comes after the line is formatted and recorded, and lets event indexes start from 0
    // again in the next frame.
    log.Clear();
  }
  const Replay replay = recorder.Finish();
  ASSERT_EQ(replay.notes.size(), 1u);
  EXPECT_EQ(replay.notes[0].frame, 30);
  EXPECT_EQ(replay.notes[0].index, 1);
  ASSERT_EQ(replay.marks.size(), 2u) << "every 60 frames and the last";
  EXPECT_EQ(replay.marks[1].frame, 61);

  // Replays the events with another platform at `differentFrame` and returns where the checker saw
  // a parting. Frames start at 1, so passing 0 changes nothing, and a result of 0 means no
  // parting.
  auto replayed = [&](int differentFrame) {
    World world;
    RunEventLog& again = RunEventLog::Install(world);
    ReplayChecker checker(replay);
    for (int f = 1; f <= 61; ++f) {
      world.Frame(1 / 60.f);
      again.Record(RunEventKind::Land, f == differentFrame ? "BreakablePlatform" : "NormalPlatform");
      if (f == 30) again.Record(RunEventKind::Death, "fall");
      // Notes go back before the line is formatted, as the recorded world had them by then; later
      // they would miss the text being compared.
      checker.PutBackNotes(world, again);
      std::string line;
      TraceWriter::FormatFrame(world, again.events(), line);
      EXPECT_TRUE(f == differentFrame || line == lines[static_cast<std::size_t>(f - 1)]) << line;
      checker.Check(world, line);
      again.Clear();
    }
    return checker.partedAt();
  };
  EXPECT_EQ(replayed(0), 0);
  EXPECT_EQ(replayed(61), 61);
}

TEST(Replay, ARecordedRunReplaysToTheSameTrace) {
  TempDir dir;
  const std::string recording = dir.File("run.replay");
  ASSERT_EQ(RunUpdraft({"--headless", "--bot", "--seed", "12", "--scene", "LevelVertical", "--frames", "1500",
                        "--record", recording, "--trace", dir.File("live.jsonl")}),
            0);
  // No bot, seed or scene is passed: the replay has to take the run from the file, and the options
  // refuse --bot or --seed beside --replay.
  ASSERT_EQ(RunUpdraft({"--headless", "--replay", recording, "--trace", dir.File("replayed.jsonl")}), 0);
  const std::string live = ReadText(dir.File("live.jsonl"));
  // Without this, two empty traces would count as equal.
  EXPECT_FALSE(live.empty());
  // Comparing inside EXPECT_TRUE keeps a failure from printing both traces in full.
  EXPECT_TRUE(live == ReadText(dir.File("replayed.jsonl"))) << "the replay played another run";
}

TEST(Replay, TheSavedStateTheRunStartedFromComesBack) {
  TempDir dir;
  // A best score and a switched-off sound, from a first session in this
  // directory whose bot loses its life once it has scored.
  const std::string data = dir.File("data");
  ASSERT_EQ(RunUpdraft({"--headless", "--bot", "--no-continue", "--bot-lose-at", "1", "--seed", "2", "--frames", "1200",
                        "--data-dir", data}),
            0);
  WriteText(data + "/prefs.txt", "isAudioOn=0\n");
  const std::string recording = dir.File("run.replay");
  ASSERT_EQ(RunUpdraft({"--headless", "--bot", "--seed", "2", "--scene", "LevelVertical", "--frames", "300",
                        "--data-dir", data, "--record", recording, "--trace", dir.File("live.jsonl")}),
            0);
  // No data directory is given, so the saved best and the sound setting can only come from the
  // recording.
  ASSERT_EQ(RunUpdraft({"--headless", "--replay", recording, "--trace", dir.File("replayed.jsonl")}), 0);
  const std::string live = ReadText(dir.File("live.jsonl"));
  // These two checks show that the saved state really shaped the live run. Otherwise a recording
  // that dropped it could still match a run from default state.
  EXPECT_EQ(live.find("\"type\":\"sound\",\"name\":\"PlatformJump\""), std::string::npos) << "sound was off";
  EXPECT_EQ(live.find("\"best\":0"), std::string::npos) << "the run started from the saved best";
  EXPECT_TRUE(live == ReadText(dir.File("replayed.jsonl")));
}

TEST(Replay, ARunThatPartsFromItsRecordingSaysWhere) {
  TempDir dir;
  const std::string recording = dir.File("run.replay");
  ASSERT_EQ(RunUpdraft({"--headless", "--bot", "--seed", "12", "--scene", "LevelVertical", "--frames", "600",
                        "--record", recording}),
            0);
  // The same file with one press gone: a run that no longer follows its marks.
  std::string text = ReadText(recording);
  // The space after "down" matters: a key event ends its line with that word, so this finds a
  // pointer press.
  const std::size_t press = text.find(" down ");
  ASSERT_NE(press, std::string::npos);
  // From after the previous newline through the line's own newline, so the whole line goes and no
  // blank one stays.
  const std::size_t start = text.rfind('\n', press) + 1, end = text.find('\n', press) + 1;
  const std::string removed = text.substr(start, end - start);
  text.erase(start, end - start);
  // The number after "input " is the block's size in bytes and has to shrink with it: dropping "1
  // down 0 10 20" and its newline takes off 15.
  const std::size_t count = text.find("input ") + 6;
  const std::size_t countEnd = text.find('\n', count);
  text.replace(count, countEnd - count, std::to_string(std::stoul(text.substr(count, countEnd - count)) - removed.size()));
  WriteText(recording, Recheck(text));
  // The edited file must still parse, so that the exit code below comes from the run and not from
  // a refused file, which would give 2.
  ASSERT_TRUE(ParseReplay(ReadText(recording)).replay);
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunUpdraft({"--headless", "--replay", recording}), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("parted from its recording at frame"), std::string::npos);
}

TEST(Replay, BadFilesAndOtherContentStopWithExitCodeTwo) {
  TempDir dir;
  const std::string recording = dir.File("run.replay");
  ASSERT_EQ(RunUpdraft({"--headless", "--frames", "30", "--record", recording}), 0);
  const std::string good = ReadText(recording);
  ASSERT_TRUE(ParseReplay(good).replay);

  // The check line ends in 16 hex digits and a newline, so losing 10 bytes leaves the body whole
  // and 7 digits of the check.
  WriteText(dir.File("truncated.replay"), good.substr(0, good.size() - 10));
  std::string other = good;
  // Picks digits whose first differs from the current one, so the content hash is sure to change.
  // Recheck then makes the file sound again, leaving the foreign content as the reason to refuse
  // it.
  other.replace(other.find("content ") + 8, 4, other.substr(other.find("content ") + 8, 1) == "0" ? "1111" : "0000");
  WriteText(dir.File("other.replay"), Recheck(other));
  for (const char* name : {"truncated.replay", "other.replay", "missing.replay"})
    EXPECT_EQ(RunUpdraft({"--headless", "--replay", dir.File(name)}), 2) << name;
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
