/*
 * Records run events in order and builds their extra fields as JSON text. Record appends an event
 * stamped with its kind, frame and detail, then runs the annotators registered for that kind,
 * which can add fields to it. The AddField overloads write a quoted name and a value into one
 * growing string, relying on the Append helpers for escaping and number format.
 */
#include "engine/core/run_event_log.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace updraft {
void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
          out += buf;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

void AppendJsonNumber(std::string& out, double value) {
  // JSON has no way to write infinity or NaN.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4f", value);
  // "-0.0000" and "0.0000" are the same number: one text for both.
  out += std::strcmp(buf, "-0.0000") == 0 ? "0.0000" : buf;
}

const char* ToString(RunEventKind kind) {
  switch (kind) {
    case RunEventKind::Land: return "land";
    case RunEventKind::Pickup: return "pickup";
    case RunEventKind::FlightStart: return "flightStart";
    case RunEventKind::FlightEnd: return "flightEnd";
    case RunEventKind::Break: return "break";
    case RunEventKind::Death: return "death";
    case RunEventKind::Shake: return "shake";
    case RunEventKind::Sound: return "sound";
    case RunEventKind::Scene: return "scene";
    case RunEventKind::Ad: return "ad";
  }
  return "";
}

const char* DetailName(RunEventKind kind) {
  switch (kind) {
    case RunEventKind::Land:
    case RunEventKind::Break:
    case RunEventKind::Shake: return "key";
    case RunEventKind::Pickup:
    case RunEventKind::FlightStart:
    case RunEventKind::FlightEnd: return "powerUp";
    case RunEventKind::Death: return "cause";
    case RunEventKind::Sound:
    case RunEventKind::Scene: return "name";
    case RunEventKind::Ad: return "stage";
  }
  return "detail";
}

// Keeps at most kMaxDetail bytes; longer text loses its end. The terminator can land at index
// kMaxDetail, so the buffer needs one byte more than that.
void RunEvent::SetDetail(std::string_view text) {
  const std::size_t n = text.size() < kMaxDetail ? text.size() : kMaxDetail;
  if (n > 0) std::memcpy(detail_, text.data(), n);  // an empty view may hold a null pointer
  detail_[n] = '\0';
  detailLength_ = static_cast<unsigned char>(n);
}

// Starts a member, with a comma unless it is the first: after "a":1, adding b as true gives
// "a":1,"b":true. A value must follow at once.
void RunEvent::AddName(std::string_view name) {
  if (!fields_.empty()) fields_ += ',';
  AppendJsonString(fields_, name);
  fields_ += ':';
}

void RunEvent::AddField(std::string_view name, bool value) {
  AddName(name);
  fields_ += value ? "true" : "false";
}

void RunEvent::AddField(std::string_view name, int value) {
  AddName(name);
  fields_ += std::to_string(value);
}

void RunEvent::AddField(std::string_view name, double value) {
  AddName(name);
  AppendJsonNumber(fields_, value);
}

void RunEvent::AddField(std::string_view name, std::string_view text) {
  AddName(name);
  AppendJsonString(fields_, text);
}

// The text goes in unescaped, so it must already be name and value pairs without outer braces or a
// leading comma.
void RunEvent::AddFields(std::string_view json) {
  if (json.empty()) return;
  if (!fields_.empty()) fields_ += ',';
  fields_ += json;
}

// Calling this again for the same world returns the log already there.
RunEventLog& RunEventLog::Install(World& world) {
  if (RunEventLog* log = Find(world)) return *log;
  return world.AddSystem<RunEventLog>(world);
}

void RunEventLog::Record(RunEventKind kind, std::string_view detail) {
  RunEvent& event = events_.emplace_back();
  event.kind = kind;
  event.frame = world_.time().frameCount();
  event.SetDetail(detail);
  // By index: an annotator may record events of its own.
  auto& list = annotators_[static_cast<int>(kind)];
  // Fixed before the annotators run, so it still points at this event after they append others.
  const std::size_t at = events_.size() - 1;
  for (std::size_t i = 0; i < list.size(); ++i) list[i](events_[at]);
}

// Annotators of one kind run in the order added, and each sees the fields that earlier ones wrote.
void RunEventLog::Annotate(RunEventKind kind, Annotator annotator) {
  annotators_[static_cast<int>(kind)].push_back(std::move(annotator));
}

}  // namespace updraft
