#include "app/trace_writer.h"

#include "app/objects_in_view.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/world.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/level/object_pooler_ctrl.h"
#include "game/flow/score_manager_ctrl.h"
#include "game/level/env_spwaner_ctrl.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

// Chooses the comma by the last character: "{" becomes {"x": and {"x":1 becomes {"x":1,"y": with
// no flag to carry. A nested object ends in "}", so the member after it gets its comma too. The
// string must not be empty, and the name is written unescaped.
void Member(std::string& out, const char* name) {
  if (out.back() != '{') out += ',';
  out += '"';
  out += name;
  out += "\":";
}

void Number(std::string& out, const char* name, double value, TraceNumbers numbers) {
  Member(out, name);
  if (numbers == TraceNumbers::kDecimal) {
    AppendJsonNumber(out, value);
    return;
  }
  out += '"';
  TraceWriter::AppendHexFloat(out, value);
  out += '"';
}

std::uint64_t TraceHashFloat(std::uint64_t h, float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 4; ++i) {
    h ^= (bits >> (8 * i)) & 0xffu;
    h *= 1099511628211ULL;
  }
  return h;
}

/// Over every active object, in the world's order: where it is and how it is turned.
std::uint64_t WorldPlacesHash(World& world) {
  std::uint64_t h = 14695981039346656037ULL;
  for (const auto& o : world.objects()) {
    if (o->isDestroyed() || !o->activeInHierarchy()) continue;
    const Vector3 p = o->transform().position();
    const Quaternion q = o->transform().rotation();
    for (float v : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) h = TraceHashFloat(h, v);
  }
  return h;
}

void Whole(std::string& out, const char* name, long long value) {
  Member(out, name);
  out += std::to_string(value);
}

}  // namespace FILE_LOCAL
}  // namespace

TraceWriter::~TraceWriter() { Close(); }

void TraceWriter::AppendHexFloat(std::string& out, double value) {
  // Written here rather than with printf's %a: C libraries differ in how
  // they write the same bits, and the exact trace is compared across them.
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const bool negative = bits >> 63;
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  std::uint64_t fraction = bits & ((1ULL << 52) - 1);
  if (biased == 0x7ff) {
    out += fraction ? "nan" : negative ? "-inf" : "inf";
    return;
  }
  if (negative) out += '-';
  if (biased == 0 && fraction == 0) {
    out += "0x0p+0";
    return;
  }
  // Subnormals as 0x0.<fraction>p-1022, the rest as 0x1.<fraction>p<exp>.
  out += biased == 0 ? "0x0" : "0x1";
  const int exponent = biased == 0 ? -1022 : biased - 1023;
  if (fraction) {
    out += '.';
    static const char* kDigits = "0123456789abcdef";
    for (int shift = 48; fraction && shift >= 0; shift -= 4) {
      out += kDigits[(fraction >> shift) & 15];
      fraction &= (1ULL << shift) - 1;
    }
  }
  out += exponent < 0 ? "p-" : "p+";
  out += std::to_string(exponent < 0 ? -exponent : exponent);
}

bool TraceWriter::Open(const std::string& path, std::string* error) {
  // Lets go of a file opened earlier, so one writer can be opened again without leaking the
  // handle.
  Close();
  // Binary mode keeps each line end a single byte on every platform; an existing file is emptied.
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    if (error) *error = path + ": cannot be written (" + std::strerror(errno) + ")";
    return false;
  }
  // A line reaches the file as soon as it is written: a run that dies hard
  // (an abort deep in a library) still leaves every frame up to its end.
  std::setvbuf(file_, nullptr, _IOLBF, 1 << 14);
  failed_ = false;
  line_.reserve(1024);
  return true;
}

void TraceWriter::FormatEvent(const RunEvent& event, std::string& out) {
  out += "{\"type\":\"";
  out += ToString(event.kind);
  out += "\",\"";
  out += DetailName(event.kind);
  out += "\":";
  if (event.detail().empty()) out += "null";
  else AppendJsonString(out, event.detail());
  if (!event.fields().empty()) {
    out += ',';
    // Expects ready-made members such as "a":1, which join the event's own object.
    out += event.fields();
  }
  out += '}';
}

void TraceWriter::FormatFrame(World& world, const std::vector<RunEvent>& events, std::string& out,
                              TraceNumbers numbers) {
  const Time& time = world.time();
  out += '{';
  FILE_LOCAL::Whole(out, "frame", time.frameCount());
  FILE_LOCAL::Number(out, "time", time.timeAsDouble(), numbers);
  FILE_LOCAL::Number(out, "unscaled", time.unscaledTimeAsDouble(), numbers);
  FILE_LOCAL::Number(out, "timeScale", time.timeScale(), numbers);
  FILE_LOCAL::Member(out, "scene");
  AppendJsonString(out, world.activeSceneName());

  const ScoreManagerCtrl* manager = ScoreManagerCtrl::instance;
  GameObject* player = manager ? manager->playerObj.Get() : nullptr;
  FILE_LOCAL::Member(out, "player");
  if (player && player->activeInHierarchy()) {
    const Vector3 p = player->transform().position();
    const Rigidbody2D* body = player->GetComponent<Rigidbody2D>();
    const Vector2 v = body ? body->velocity() : Vector2{0, 0};
    const Collider2D* collider = player->GetComponent<Collider2D>();
    out += '{';
    FILE_LOCAL::Number(out, "x", p.x, numbers);
    FILE_LOCAL::Number(out, "y", p.y, numbers);
    FILE_LOCAL::Number(out, "vx", v.x, numbers);
    FILE_LOCAL::Number(out, "vy", v.y, numbers);
    FILE_LOCAL::Member(out, "trigger");
    out += collider && collider->isTrigger ? "true" : "false";
    out += '}';
  } else {
    out += "null";
  }

  FILE_LOCAL::Member(out, "camera");
  if (Camera* camera = Camera::main(world)) {
    const Vector3 c = camera->transform().position();
    out += '{';
    FILE_LOCAL::Number(out, "x", c.x, numbers);
    FILE_LOCAL::Number(out, "y", c.y, numbers);
    FILE_LOCAL::Number(out, "size", camera->orthographicSize, numbers);
    out += '}';
  } else {
    out += "null";
  }

  FILE_LOCAL::Whole(out, "score", manager ? manager->currentScore : 0);
  FILE_LOCAL::Whole(out, "best", manager ? manager->highScore : 0);
  const EnvSpwanerCtrl* levels = EnvSpwanerCtrl::instance;
  FILE_LOCAL::Member(out, "level");
  if (levels) out += std::to_string(levels->currentLevelIndex);
  else out += "null";
  FILE_LOCAL::Member(out, "levelName");
  if (levels && levels->currentLevelIndex >= 0 &&
      static_cast<std::size_t>(levels->currentLevelIndex) < levels->Levels.size())
    AppendJsonString(out, levels->Levels[static_cast<std::size_t>(levels->currentLevelIndex)].name);
  else
    out += "null";

  long long active = 0;
  for (const auto& o : world.objects())
    if (!o->isDestroyed() && o->activeInHierarchy()) ++active;
  FILE_LOCAL::Whole(out, "activeObjects", active);
  if (numbers == TraceNumbers::kExact) {
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(FILE_LOCAL::WorldPlacesHash(world)));
    FILE_LOCAL::Member(out, "worldHash");
    out += '"';
    out += hash;
    out += '"';
  }

  FILE_LOCAL::Member(out, "events");
  out += '[';
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (i) out += ',';
    FormatEvent(events[i], out);
  }
  out += "]}";
}

void TraceWriter::FormatObjects(World& world, std::string& out, TraceNumbers numbers) {
  // Made at the first line and kept: a trace line allocates nothing.
  thread_local std::vector<ObjectInView> objects = [] {
    std::vector<ObjectInView> v;
    v.reserve(256);
    return v;
  }();
  ObjectsInView(world, objects);
  out += '[';
  bool first = true;
  for (const ObjectInView& o : objects) {
    if (!first) out += ',';
    first = false;
    out += "{\"kind\":";
    AppendJsonString(out, o.kind);
    FILE_LOCAL::Number(out, "x", o.center.x, numbers);
    FILE_LOCAL::Number(out, "y", o.center.y, numbers);
    FILE_LOCAL::Number(out, "w", o.size.x, numbers);
    FILE_LOCAL::Number(out, "h", o.size.y, numbers);
    FILE_LOCAL::Member(out, "sprite");
    if (!o.sprite.empty()) AppendJsonString(out, o.sprite);
    else out += "null";
    FILE_LOCAL::Member(out, "state");
    out += o.state == ObjectInView::State::kNone    ? "\"none\""
           : o.state == ObjectInView::State::kSolid ? "\"solid\""
                                                    : "\"trigger\"";
    out += '}';
  }
  out += ']';
}

void TraceWriter::WriteFrame(World& world, const std::vector<RunEvent>& events) {
  if (!file_) return;
  // Empties the text but reuses the buffer from frame to frame.
  line_.clear();
  FormatFrame(world, events, line_);
  WriteLine(line_);
}

void TraceWriter::WriteLine(std::string_view line) {
  if (!file_) return;
  // Adds the line end itself, so the line must not bring one. A short write counts as a failure.
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fputc('\n', file_) == EOF) failed_ = true;
}

void TraceWriter::Flush() {
  if (file_ && std::fflush(file_) != 0) failed_ = true;
}

bool TraceWriter::Close() {
  // A second call, such as the destructor's after an explicit Close, closes nothing and repeats
  // the earlier result.
  if (!file_) return !failed_;
  // Closing flushes what is still buffered, so a full disk may show only here. The pointer is
  // cleared even on failure, since the stream cannot be used after fclose.
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

}  // namespace updraft
