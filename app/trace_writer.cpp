#include "app/trace_writer.h"

#include <cerrno>
#include <cstring>

#include "engine/core/world.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "game/flow/score_manager_ctrl.h"
#include "game/level/env_spwaner_ctrl.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

void Member(std::string& out, const char* name) {
  if (out.back() != '{') out += ',';
  out += '"';
  out += name;
  out += "\":";
}

void Number(std::string& out, const char* name, double value) {
  Member(out, name);
  AppendJsonNumber(out, value);
}

void Whole(std::string& out, const char* name, long long value) {
  Member(out, name);
  out += std::to_string(value);
}

}  // namespace FILE_LOCAL
}  // namespace

TraceWriter::~TraceWriter() { Close(); }

bool TraceWriter::Open(const std::string& path, std::string* error) {
  Close();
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
    out += event.fields();
  }
  out += '}';
}

void TraceWriter::FormatFrame(World& world, const std::vector<RunEvent>& events, std::string& out) {
  const Time& time = world.time();
  out += '{';
  FILE_LOCAL::Whole(out, "frame", time.frameCount());
  FILE_LOCAL::Number(out, "time", time.timeAsDouble());
  FILE_LOCAL::Number(out, "unscaled", time.unscaledTimeAsDouble());
  FILE_LOCAL::Number(out, "timeScale", time.timeScale());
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
    FILE_LOCAL::Number(out, "x", p.x);
    FILE_LOCAL::Number(out, "y", p.y);
    FILE_LOCAL::Number(out, "vx", v.x);
    FILE_LOCAL::Number(out, "vy", v.y);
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
    FILE_LOCAL::Number(out, "x", c.x);
    FILE_LOCAL::Number(out, "y", c.y);
    FILE_LOCAL::Number(out, "size", camera->orthographicSize);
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

  FILE_LOCAL::Member(out, "events");
  out += '[';
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (i) out += ',';
    FormatEvent(events[i], out);
  }
  out += "]}";
}

void TraceWriter::WriteFrame(World& world, const std::vector<RunEvent>& events) {
  if (!file_) return;
  line_.clear();
  FormatFrame(world, events, line_);
  WriteLine(line_);
}

void TraceWriter::WriteLine(std::string_view line) {
  if (!file_) return;
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fputc('\n', file_) == EOF) failed_ = true;
}

void TraceWriter::Flush() {
  if (file_ && std::fflush(file_) != 0) failed_ = true;
}

bool TraceWriter::Close() {
  if (!file_) return !failed_;
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

}  // namespace updraft
