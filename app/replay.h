#pragma once
// Recorded runs (--record, --replay). A replay file holds everything a run
// depends on besides the program: the format version, a hash of the content
// files and assets, the seed, the screen, the saved state the run started
// from (best score, preferences), the first scene, the frame count and the
// input of every frame. Replaying it plays the same run: the same trace,
// line for line.
//
// The file is text, one item a line, and ends with a check line:
//
//   updraft-replay 2
//   content <16 hex digits>          hash of the game's data files
//                                    (content/data_files.h)
//   seed <0..4294967295>
//   scene <name>
//   screen <width> <height>          pixels
//   frames <N>
//   frame-seconds <8 hex digits>     the bits of the float every frame lasts
//   file <name> <hex bytes>          0 or more; names from kStartingStateFiles
//   input <byte count>               then that many bytes of input script
//   deltas <count>                   0 or N lines of 8 hex digits: the bits of
//                                    each frame's length (windowed recordings)
//   notes <count>                    then lines "<frame> <index> <json>": the
//                                    fields tools (the bot) attached to the
//                                    index-th event of a frame's trace line
//   marks <count>                    then lines "<frame> <16 hex digits>": the
//                                    hash of that frame's exact trace line
//                                    (TraceNumbers::kExact), every 60 frames
//                                    and the last
//   check <16 hex digits>            hash of every byte before this line
//
// A replay runs without the tools of the recorded run (the bot's input is in
// the file), so it puts their notes back on the events, and it compares its
// trace lines with the marks to say where, if ever, it parted from the run.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/run_event_log.h"
#include "engine/core/system.h"
#include "engine/input/input_script.h"

namespace updraft {

class World;

// 2: the marks hash the exact trace line, and the content hash covers the
// game's data files only. A version-1 file is refused, never played.
inline constexpr int kReplayVersion = 2;
/// The files of the data directory that make up the saved state of a run.
inline constexpr const char* kStartingStateFiles[] = {"PL_DATA.dat", "IN_APP_DAT.dat", "prefs.txt"};

struct SavedFile {
  std::string name;
  std::string bytes;
};

struct Replay {
  int version = kReplayVersion;
  std::uint64_t contentHash = 0;
  std::uint32_t seed = 0;
  std::string scene;
  int screenWidth = 720;
  int screenHeight = 1280;
  int frames = 0;
  float frameSeconds = 1.0f / 60.0f;
  std::vector<SavedFile> files;
  InputScript input;
  /// Each frame's length in seconds, or empty: every frame is frameSeconds.
  std::vector<float> deltas;
  struct Note {
    int frame = 0;
    int index = 0;
    std::string fields;
  };
  std::vector<Note> notes;
  struct Mark {
    int frame = 0;
    std::uint64_t hash = 0;
  };
  std::vector<Mark> marks;

  /// Length of frame `frame` (1-based).
  float FrameSeconds(int frame) const {
    if (frame >= 1 && static_cast<std::size_t>(frame) <= deltas.size()) return deltas[static_cast<std::size_t>(frame - 1)];
    return frameSeconds;
  }
};

/// A parsed replay, or the one-line reason it is not one.
struct ReplayParseResult {
  std::optional<Replay> replay;
  std::string error;
};

/// Reads a replay from its bytes. Never throws; any truncation, damage or
/// unknown version is an error.
ReplayParseResult ParseReplay(std::string_view bytes);
/// The bytes of `replay` (ParseReplay of them gives it back).
std::string SerializeReplay(const Replay& replay);

/// FNV-1a, 64 bits.
std::uint64_t HashBytes(std::string_view bytes, std::uint64_t seed = 14695981039346656037ULL);
/// A hash of the game's data files under `root` (GameDataFiles: paths and
/// bytes, in path order), the same on every build of the same content.
/// Nothing with `error` set when a file cannot be read.
std::optional<std::uint64_t> ContentHash(const std::string& root, std::string* error);

/// The starting-state files present in `dataDirectory`.
std::vector<SavedFile> ReadStartingState(const std::string& dataDirectory);
/// Writes `files` into `dataDirectory` (names must be starting-state files).
bool WriteStartingState(const std::string& dataDirectory, const std::vector<SavedFile>& files, std::string* error);

/// Frames between two marks.
inline constexpr int kReplayMarkEvery = 60;

/// Captures the input of every frame as the Input system is about to take
/// it, whatever fed it (a window, a script, the bot), each frame's length,
/// the tools' notes on the events and the marks of the trace.
class ReplayRecorder : public System {
 public:
  /// Installs the world's recorder; `replay` already holds the header.
  static ReplayRecorder& Install(World& world, Replay header);

  explicit ReplayRecorder(Replay header) : replay_(std::move(header)) { MakeRoom(); }
  int order() const override { return -101; }  // after scripts and the bot, just before Input samples
  void EarlyFrame(World& world) override;
  /// After each frame, with its events and its trace line: notes its length,
  /// the fields tools attached to events, and a mark now and then.
  void FrameDone(World& world, const std::vector<RunEvent>& events, std::string_view traceLine);
  /// The recording so far. Frame lengths are kept only when they vary.
  Replay Finish() const;

 private:
  /// Room ahead in every list, so recording a frame allocates nothing; made
  /// at the start and topped up at each scene load (where loads allocate anyway).
  void MakeRoom();

  Replay replay_;
  /// Frames recorded; their lengths are kept in replay_.deltas only once one varies.
  std::size_t framesDone_ = 0;
  bool varied_ = false;
  bool sawScreen_ = false;
  std::uint64_t lastHash_ = 0;
};

/// Plays a replay's notes back onto the events and checks its marks.
class ReplayChecker {
 public:
  explicit ReplayChecker(const Replay& replay) : replay_(replay) {}
  /// Before the frame's trace line is made: the recorded notes of this frame.
  void PutBackNotes(World& world, RunEventLog& log);
  /// After: compares the line with the mark of this frame, if it has one.
  void Check(World& world, std::string_view traceLine);
  /// The first frame whose mark did not match, or 0.
  int partedAt() const { return partedAt_; }

 private:
  const Replay& replay_;
  std::size_t nextNote_ = 0;
  std::size_t nextMark_ = 0;
  int partedAt_ = 0;
};

}  // namespace updraft
