#include "engine/core/log.h"

#include <cstdio>

namespace updraft {
namespace {
namespace FILE_LOCAL {

struct LogState {
  Log::Sink sink;
  LogLevel minimum = LogLevel::Info;
};

LogState& state() {
  static LogState s;
  return s;
}

}  // namespace FILE_LOCAL
}  // namespace

const char* ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
  FILE_LOCAL::LogState& s = FILE_LOCAL::state();
  if (level < s.minimum) return;
  if (s.sink) {
    s.sink(level, text);
    return;
  }
  std::fprintf(stderr, "[%s] %.*s\n", ToString(level), static_cast<int>(text.size()), text.data());
}

void Log::SetMinimumLevel(LogLevel level) { FILE_LOCAL::state().minimum = level; }
void Log::SetSink(Sink sink) { FILE_LOCAL::state().sink = std::move(sink); }

ScopedLogCapture::ScopedLogCapture() : previousLevel_(FILE_LOCAL::state().minimum) {
  FILE_LOCAL::state().minimum = LogLevel::Debug;
  Log::SetSink([this](LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); });
}

ScopedLogCapture::~ScopedLogCapture() {
  Log::SetSink(nullptr);
  FILE_LOCAL::state().minimum = previousLevel_;
}

int ScopedLogCapture::Count(LogLevel level, std::string_view text) const {
  int n = 0;
  for (const LogLine& line : lines_)
    if (line.level == level && line.text == text) ++n;
  return n;
}

}  // namespace updraft
