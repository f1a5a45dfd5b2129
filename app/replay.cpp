#include "app/replay.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "content/data_files.h"
#include "engine/core/file_io.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

constexpr const char* kMagic = "updraft-replay";
// Far beyond any real run or save file; keeps a damaged count from asking for gigabytes.
constexpr long long kMaxFrames = 100000000;
// One MiB for each saved file, counted in decoded bytes.
constexpr std::size_t kMaxSavedFileBytes = 1 << 20;

// Always 16 lower-case digits with leading zeros, which is the one form ParseHex accepts; the
// buffer's 17th byte holds the terminator.
std::string Hex64(std::uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

std::string Hex32(std::uint32_t v) {
  char buf[9];
  std::snprintf(buf, sizeof buf, "%08x", static_cast<unsigned>(v));
  return buf;
}

// Floats are stored as their bit pattern, so a replayed frame gets exactly the recorded length
// with no decimal rounding: 1.0f becomes 3f800000.
std::uint32_t FloatBits(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

float BitsFloat(std::uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// Upper-case digits are refused, so each value has a single spelling.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Needs exactly the given number of digits. Each one shifts the value by four bits: "1f" gives 1,
// then 16 + 15 = 31. The output may hold a partial value after a failure, so use it only on
// success.
bool ParseHex(std::string_view text, std::size_t digits, std::uint64_t& out) {
  if (text.size() != digits) return false;
  out = 0;
  for (char c : text) {
    int d = HexDigit(c);
    if (d < 0) return false;
    out = out << 4 | static_cast<std::uint64_t>(d);
  }
  return true;
}

// Accepts digits only, with no sign or space. The cap of 12 digits keeps the sum far inside a long
// long, so the range check sees the true value. The output is left alone on failure.
bool ParseDecimal(std::string_view text, long long min, long long max, long long& out) {
  if (text.empty() || text.size() > 12) return false;
  long long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < min || v > max) return false;
  out = v;
  return true;
}

bool IsStartingStateFile(std::string_view name) {
  for (const char* known : kStartingStateFiles)
    if (name == known) return true;
  return false;
}

/// Reads the file line by line, keeping the position for the raw input block.
class Reader {
 public:
  // Holds a view and hands out views into it, so the bytes must outlive both the reader and the
  // pieces taken from it.
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  /// The next line without its '\n'; false at the end or on a line with no '\n'.
  bool Line(std::string_view& out) {
    std::size_t end = bytes_.find('\n', at_);
    if (end == std::string_view::npos) return false;
    out = bytes_.substr(at_, end - at_);
    at_ = end + 1;
    ++line_;
    return true;
  }
  bool Raw(std::size_t count, std::string_view& out) {
    // Comparing with the bytes left avoids the overflow that adding count to the position could
    // cause; the position never passes the end.
    if (bytes_.size() - at_ < count) return false;
    out = bytes_.substr(at_, count);
    at_ += count;
    return true;
  }
  std::size_t at() const { return at_; }
  int line() const { return line_; }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
  int line_ = 0;
};

/// Splits "word rest" at the first space.
bool Field(std::string_view line, std::string_view word, std::string_view& rest) {
  // The length test comes first so that the character after the word exists. "seed 5" yields "5",
  // "seeds 5" fails, and "scene " yields an empty rest that the caller must judge.
  if (line.size() <= word.size() || line.substr(0, word.size()) != word || line[word.size()] != ' ') return false;
  rest = line.substr(word.size() + 1);
  return true;
}

}  // namespace FILE_LOCAL
}  // namespace

// Mixes in one byte at a time, with the product wrapping at 64 bits. Passing an earlier result as
// the seed continues that hash, so hashing two pieces in turn equals hashing them joined.
std::uint64_t HashBytes(std::string_view bytes, std::uint64_t seed) {
  std::uint64_t h = seed;
  // The unsigned type keeps bytes above 127 from being sign-extended into the high bits.
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  return h;
}

std::optional<std::uint64_t> ContentHash(const std::string& root, std::string* error) {
  auto paths = GameDataFiles(root, error);
  if (!paths) return std::nullopt;
  std::uint64_t h = HashBytes({});
  for (const std::string& p : *paths) {
    auto bytes = ReadFileBytes(root + "/" + p);
    if (!bytes) {
      if (error) *error = p + ": cannot be read";
      return std::nullopt;
    }
    h = HashBytes(p, h);
    h = HashBytes(std::string_view("\0", 1), h);
    h = HashBytes(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), h);
  }
  return h;
}

std::string SerializeReplay(const Replay& r) {
  std::string out;
  out += std::string(FILE_LOCAL::kMagic) + " " + std::to_string(r.version) + "\n";
  out += "content " + FILE_LOCAL::Hex64(r.contentHash) + "\n";
  out += "seed " + std::to_string(r.seed) + "\n";
  out += "scene " + r.scene + "\n";
  out += "screen " + std::to_string(r.screenWidth) + " " + std::to_string(r.screenHeight) + "\n";
  out += "frames " + std::to_string(r.frames) + "\n";
  out += "frame-seconds " + FILE_LOCAL::Hex32(FILE_LOCAL::FloatBits(r.frameSeconds)) + "\n";
  for (const SavedFile& f : r.files) {
    out += "file " + f.name + " ";
    static const char* kDigits = "0123456789abcdef";
    for (unsigned char c : f.bytes) {
      out += kDigits[c >> 4];
      out += kDigits[c & 15];
    }
    out += '\n';
  }
  const std::string input = r.input.ToText();
  out += "input " + std::to_string(input.size()) + "\n";
  out += input;
  out += "deltas " + std::to_string(r.deltas.size()) + "\n";
  for (float d : r.deltas) out += FILE_LOCAL::Hex32(FILE_LOCAL::FloatBits(d)) + "\n";
  out += "notes " + std::to_string(r.notes.size()) + "\n";
  for (const Replay::Note& n : r.notes)
    out += std::to_string(n.frame) + " " + std::to_string(n.index) + " " + n.fields + "\n";
  out += "marks " + std::to_string(r.marks.size()) + "\n";
  for (const Replay::Mark& m : r.marks) out += std::to_string(m.frame) + " " + FILE_LOCAL::Hex64(m.hash) + "\n";
  out += "check " + FILE_LOCAL::Hex64(HashBytes(out)) + "\n";
  return out;
}

namespace {
namespace FILE_LOCAL {

/// The file without its check line, once the check matches: a damaged file
/// gets one clear reason, not a parse error somewhere inside. False with `error`.
bool CheckedBody(std::string_view bytes, std::string_view& body, std::string& error) {
  const std::size_t checkAt = bytes.rfind("check ");
  if (checkAt == std::string_view::npos || (checkAt > 0 && bytes[checkAt - 1] != '\n')) {
    error = bytes.substr(0, std::strlen(kMagic)) != kMagic ? "not a replay file"
                                                            : "the file ends early (no check line: truncated)";
    return false;
  }
  const std::string_view check = bytes.substr(checkAt + 6);
  std::uint64_t want = 0;
  if (check.size() != 17 || check[16] != '\n' || !ParseHex(check.substr(0, 16), 16, want)) {
    error = "the check line is damaged (or the file is truncated)";
    return false;
  }
  if (HashBytes(bytes.substr(0, checkAt)) != want) {
    error = "the file is damaged (its check does not match)";
    return false;
  }
  body = bytes.substr(0, checkAt);
  return true;
}

/// Reads a checked body into a Replay, one section after the other, in the
/// order SerializeReplay writes them. Each step is false, with `error`
/// saying what and where, at the first fault.
class ReplayParser {
 public:
  explicit ReplayParser(std::string_view body) : body_(body), in_(body) {}

  std::string error;

  bool Version(Replay& r) {
    long long n = 0;
    if (!Next()) return false;
    if (!Field(line_, kMagic, rest_)) return Fail("not a replay file");
    if (!ParseDecimal(rest_, 0, 1000000, n)) return Bad("unreadable format version");
    if (n != kReplayVersion)
      return Fail("replay format version " + std::to_string(n) + " is not supported (this build reads version " +
                  std::to_string(kReplayVersion) + "): recorded by another version of the game");
    r.version = static_cast<int>(n);
    return true;
  }

  /// The content hash, seed and first scene: what the run was.
  bool Origin(Replay& r) {
    std::uint64_t hex = 0;
    long long n = 0;
    if (!Next()) return false;
    if (!Field(line_, "content", rest_) || !ParseHex(rest_, 16, hex)) return Bad("expected 'content <16 hex digits>'");
    r.contentHash = hex;
    if (!Number("seed", 4294967295LL, n, "expected 'seed <number>'")) return false;
    r.seed = static_cast<std::uint32_t>(n);
    if (!Next()) return false;
    if (!Field(line_, "scene", rest_) || rest_.empty() || rest_.size() > 64) return Bad("expected 'scene <name>'");
    r.scene = std::string(rest_);
    return true;
  }

  /// The screen's size, the frame count and the usual frame length.
  bool Frames(Replay& r) {
    if (!Next()) return false;
    std::string_view wh;
    std::size_t space = std::string_view::npos;
    long long w = 0, h = 0, n = 0;
    if (!Field(line_, "screen", wh) || (space = wh.find(' ')) == std::string_view::npos ||
        !ParseDecimal(wh.substr(0, space), 1, 16384, w) || !ParseDecimal(wh.substr(space + 1), 1, 16384, h))
      return Bad("expected 'screen <width> <height>'");
    r.screenWidth = static_cast<int>(w);
    r.screenHeight = static_cast<int>(h);
    if (!Number("frames", kMaxFrames, n, "expected 'frames <count>'")) return false;
    r.frames = static_cast<int>(n);
    std::uint64_t hex = 0;
    if (!Next()) return false;
    if (!Field(line_, "frame-seconds", rest_) || !ParseHex(rest_, 8, hex))
      return Bad("expected 'frame-seconds <8 hex digits>'");
    r.frameSeconds = BitsFloat(static_cast<std::uint32_t>(hex));
    if (!(r.frameSeconds > 0 && r.frameSeconds <= 1)) return Bad("frame length out of range");
    return true;
  }

  /// The saved files the run started from, up to the first line that is not one.
  bool SavedFiles(Replay& r) {
    for (;;) {
      if (!Next()) return false;
      if (!Field(line_, "file", rest_)) return true;
      if (!SavedFileLine(r)) return false;
    }
  }

  /// The input script, on the line after the saved files; it may not reach past the recorded frames.
  bool Input(Replay& r) {
    long long n = 0;
    if (!Field(line_, "input", rest_) || !ParseDecimal(rest_, 0, static_cast<long long>(body_.size()), n))
      return Bad("expected 'input <byte count>'");
    std::string_view script;
    if (!in_.Raw(static_cast<std::size_t>(n), script)) return Truncated();
    if (!script.empty() && script.back() != '\n') return Bad("the input block is damaged");
    std::string scriptError;
    auto parsed = InputScript::Parse(script, &scriptError);
    if (!parsed) return Fail("the recorded input is damaged (" + scriptError + ")");
    for (const InputEvent& e : parsed->events())
      if (e.frame > r.frames) return Fail("the recorded input goes past the recorded frames");
    r.input = std::move(*parsed);
    return true;
  }

  /// Every frame's length, or none when they were all the usual one.
  bool Deltas(Replay& r) {
    long long n = 0;
    if (!Number("deltas", kMaxFrames, n, "expected 'deltas <count>'")) return false;
    if (n != 0 && n != r.frames) return Bad("the frame lengths do not match the frame count");
    // Each length line is 9 bytes: check the room before reserving for them.
    if (static_cast<unsigned long long>(n) * 9 > body_.size() - in_.at()) return Truncated();
    r.deltas.reserve(static_cast<std::size_t>(n));
    std::uint64_t hex = 0;
    for (long long i = 0; i < n; ++i) {
      if (!in_.Line(line_) || !ParseHex(line_, 8, hex)) return Bad("a damaged frame length");
      float d = BitsFloat(static_cast<std::uint32_t>(hex));
      if (!(d >= 0 && d <= 1)) return Bad("a frame length out of range");
      r.deltas.push_back(d);
    }
    return true;
  }

  /// The fields tools attached to events, in frame and index order.
  bool Notes(Replay& r) {
    long long n = 0;
    if (!Number("notes", kMaxFrames, n, "expected 'notes <count>'")) return false;
    for (long long i = 0; i < n; ++i) {
      if (!Next()) return false;
      const std::size_t a = line_.find(' ');
      const std::size_t b = a == std::string_view::npos ? a : line_.find(' ', a + 1);
      long long frame = 0, index = 0;
      if (b == std::string_view::npos || !ParseDecimal(line_.substr(0, a), 1, r.frames, frame) ||
          !ParseDecimal(line_.substr(a + 1, b - a - 1), 0, 1000000, index) || b + 1 >= line_.size())
        return Bad("a damaged note");
      if (!r.notes.empty() &&
          (frame < r.notes.back().frame || (frame == r.notes.back().frame && index <= r.notes.back().index)))
        return Bad("notes out of order");
      r.notes.push_back({static_cast<int>(frame), static_cast<int>(index), std::string(line_.substr(b + 1))});
    }
    return true;
  }

  /// The hashes of the exact trace now and then, in frame order.
  bool Marks(Replay& r) {
    long long n = 0;
    if (!Number("marks", kMaxFrames, n, "expected 'marks <count>'")) return false;
    std::uint64_t hex = 0;
    for (long long i = 0; i < n; ++i) {
      if (!Next()) return false;
      const std::size_t a = line_.find(' ');
      long long frame = 0;
      if (a == std::string_view::npos || !ParseDecimal(line_.substr(0, a), 1, r.frames, frame) ||
          !ParseHex(line_.substr(a + 1), 16, hex))
        return Bad("a damaged mark");
      if (!r.marks.empty() && frame <= r.marks.back().frame) return Bad("marks out of order");
      r.marks.push_back({static_cast<int>(frame), hex});
    }
    return true;
  }

  /// The frame count must be what the file holds: a recording marks every
  /// kReplayMarkEvery frames and the last, so a header that claims more
  /// frames than were recorded (with its check made again) is refused, not
  /// played for hours. Nothing may follow the marks.
  bool Whole(const Replay& r) {
    const long long wantMarks = r.frames / kReplayMarkEvery + (r.frames % kReplayMarkEvery != 0 ? 1 : 0);
    if (static_cast<long long>(r.marks.size()) != wantMarks || (r.frames > 0 && r.marks.back().frame != r.frames))
      return Fail("the frame count (" + std::to_string(r.frames) + ") does not match the recorded frames (" +
                  std::to_string(r.marks.size()) + " marks)");
    if (in_.at() != body_.size()) return Bad("unexpected text before the check line");
    return true;
  }

 private:
  bool Fail(std::string reason) {
    error = std::move(reason);
    return false;
  }
  bool Truncated() { return Fail("the file ends early (truncated at line " + std::to_string(in_.line() + 1) + ")"); }
  bool Bad(const char* what) { return Fail(std::string("line ") + std::to_string(in_.line()) + ": " + what); }

  /// The next line, or false as a truncated file.
  bool Next() { return in_.Line(line_) || Truncated(); }

  /// The next line as "`word` <count>", the count from 0 to `max`; else Bad(`expected`).
  bool Number(const char* word, long long max, long long& n, const char* expected) {
    if (!Next()) return false;
    if (!Field(line_, word, rest_) || !ParseDecimal(rest_, 0, max, n)) return Bad(expected);
    return true;
  }

  /// "file <name> <hex bytes>": one of the known saved files, given once.
  bool SavedFileLine(Replay& r) {
    std::size_t space = rest_.find(' ');
    if (space == std::string_view::npos) return Bad("expected 'file <name> <hex bytes>'");
    std::string_view name = rest_.substr(0, space), data = rest_.substr(space + 1);
    if (!IsStartingStateFile(name)) return Bad("a saved file with an unknown name");
    if (data.size() % 2 != 0 || data.size() / 2 > kMaxSavedFileBytes) return Bad("a saved file's bytes are damaged");
    for (const SavedFile& f : r.files)
      if (f.name == name) return Bad("a saved file given twice");
    SavedFile f{std::string(name), {}};
    f.bytes.reserve(data.size() / 2);
    for (std::size_t i = 0; i < data.size(); i += 2) {
      int hi = HexDigit(data[i]), lo = HexDigit(data[i + 1]);
      if (hi < 0 || lo < 0) return Bad("a saved file's bytes are damaged");
      f.bytes += static_cast<char>(hi << 4 | lo);
    }
    r.files.push_back(std::move(f));
    return true;
  }

  std::string_view body_;
  Reader in_;
  std::string_view line_, rest_;
};

}  // namespace FILE_LOCAL
}  // namespace

ReplayParseResult ParseReplay(std::string_view bytes) {
  ReplayParseResult result;
  std::string_view body;
  if (!FILE_LOCAL::CheckedBody(bytes, body, result.error)) return result;
  FILE_LOCAL::ReplayParser parse(body);
  Replay r;
  if (parse.Version(r) && parse.Origin(r) && parse.Frames(r) && parse.SavedFiles(r) && parse.Input(r) &&
      parse.Deltas(r) && parse.Notes(r) && parse.Marks(r) && parse.Whole(r))
    result.replay = std::move(r);
  else
    result.error = std::move(parse.error);
  return result;
}

// A file that cannot be read is left out, so a fresh data directory gives an empty list.
std::vector<SavedFile> ReadStartingState(const std::string& dataDirectory) {
  std::vector<SavedFile> files;
  for (const char* name : kStartingStateFiles) {
    auto bytes = ReadFileBytes(dataDirectory + "/" + name);
    if (!bytes) continue;
    files.push_back({name, std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size())});
  }
  return files;
}

bool WriteStartingState(const std::string& dataDirectory, const std::vector<SavedFile>& files, std::string* error) {
  for (const SavedFile& f : files) {
    if (!FILE_LOCAL::IsStartingStateFile(f.name)) {
      if (error) *error = "not a saved-state file: " + f.name;
      return false;
    }
    if (!WriteFileAtomically(dataDirectory + "/" + f.name, f.bytes, error)) return false;
  }
  return true;
}

ReplayRecorder& ReplayRecorder::Install(World& world, Replay header) {
  // A second call returns the recorder already there and ignores its header, so a recording under
  // way is not reset.
  if (auto* existing = world.GetSystem<ReplayRecorder>()) return *existing;
  return world.AddSystem<ReplayRecorder>(std::move(header));
}

// Copies the input still pending for this frame, stamped with the frame number. The screen size is
// taken once, on the first frame, and replaces the header's.
void ReplayRecorder::EarlyFrame(World& world) {
  if (!sawScreen_) {
    replay_.screenWidth = world.screen().width;
    replay_.screenHeight = world.screen().height;
    sawScreen_ = true;
  }
  const int frame = world.time().frameCount();
  for (const Input::RawEvent& raw : Input::Of(world).pending()) {
    InputEvent e;
    e.frame = frame;
    e.fingerId = raw.fingerId;
    e.position = raw.position;
    e.key = raw.key;
    switch (raw.kind) {
      case Input::RawEvent::Kind::Down: e.kind = InputEvent::Kind::Down; break;
      case Input::RawEvent::Kind::Move: e.kind = InputEvent::Kind::Move; break;
      case Input::RawEvent::Kind::Up: e.kind = InputEvent::Kind::Up; break;
      case Input::RawEvent::Kind::KeyDown: e.kind = InputEvent::Kind::KeyDown; break;
      case Input::RawEvent::Kind::KeyUp: e.kind = InputEvent::Kind::KeyUp; break;
      case Input::RawEvent::Kind::ReleaseAll: e.kind = InputEvent::Kind::Release; break;
    }
    replay_.input.Add(e);
  }
}

void ReplayRecorder::MakeRoom() {
  // Ten minutes of frames at 60 a second, a few input events a second.
  constexpr std::size_t kFrames = 10 * 60 * 60, kInput = 4096, kMarks = kFrames / kReplayMarkEvery, kNotes = 1024;
  auto ahead = [](auto& list, std::size_t room) {
    if (list.capacity() - list.size() < room / 2) list.reserve(list.size() + room);
  };
  if (varied_) ahead(replay_.deltas, kFrames);
  if (replay_.input.capacity() - replay_.input.events().size() < kInput / 2)
    replay_.input.Reserve(replay_.input.events().size() + kInput);
  ahead(replay_.marks, kMarks);
  ahead(replay_.notes, kNotes);
}

void ReplayRecorder::FrameDone(World& world, const std::vector<RunEvent>& events, std::string_view traceLine) {
  const float d = world.time().unscaledDeltaTime();
  if (d != replay_.frameSeconds && !varied_) {
    // Every frame so far lasted frameSeconds: from now on each one's length is kept.
    varied_ = true;
    replay_.deltas.reserve(framesDone_ + 10 * 60 * 60);
    replay_.deltas.assign(framesDone_, replay_.frameSeconds);
  }
  if (varied_) replay_.deltas.push_back(d);
  ++framesDone_;
  const int frame = world.time().frameCount();
  replay_.frames = frame;
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (!events[i].fields().empty()) replay_.notes.push_back({frame, static_cast<int>(i), events[i].fields()});
    if (events[i].kind == RunEventKind::Scene) MakeRoom();
  }
  lastHash_ = HashBytes(traceLine);
  if (frame % kReplayMarkEvery == 0) replay_.marks.push_back({frame, lastHash_});
}

// Works on a copy, so the recorder itself is unchanged.
Replay ReplayRecorder::Finish() const {
  Replay out = replay_;
  if (!varied_) out.deltas.clear();
  // Adds a closing mark unless the last frame has one. With a mark every 60 frames, say, a run of
  // 130 frames would carry marks at 60, 120 and 130.
  if (out.frames > 0 && (out.marks.empty() || out.marks.back().frame != out.frames))
    out.marks.push_back({out.frames, lastHash_});
  return out;
}

// Adds the recorded fields to this frame's events by index. Notes of earlier frames that were not
// used are skipped first, or the cursor would stick on them.
void ReplayChecker::PutBackNotes(World& world, RunEventLog& log) {
  const int frame = world.time().frameCount();
  while (nextNote_ < replay_.notes.size() && replay_.notes[nextNote_].frame < frame) ++nextNote_;
  for (; nextNote_ < replay_.notes.size() && replay_.notes[nextNote_].frame == frame; ++nextNote_) {
    const Replay::Note& note = replay_.notes[nextNote_];
    if (static_cast<std::size_t>(note.index) < log.events().size())
      log.event(static_cast<std::size_t>(note.index)).AddFields(note.fields);
    else if (!partedAt_)
      partedAt_ = frame;  // the recorded run had an event here that this one lacks
  }
}

void ReplayChecker::Check(World& world, std::string_view traceLine) {
  const int frame = world.time().frameCount();
  while (nextMark_ < replay_.marks.size() && replay_.marks[nextMark_].frame < frame) ++nextMark_;
  if (nextMark_ >= replay_.marks.size() || replay_.marks[nextMark_].frame != frame) return;
  // Only marked frames are compared, so a difference is reported at the first mark that shows it,
  // which may be later than where it began. Once a frame is set it is kept.
  if (!partedAt_ && HashBytes(traceLine) != replay_.marks[nextMark_].hash) partedAt_ = frame;
  ++nextMark_;
}

}  // namespace updraft
