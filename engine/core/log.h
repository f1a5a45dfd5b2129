#pragma once
// A small levelled log. Sinks receive every line; tests capture them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace updraft {

enum class LogLevel { Debug, Info, Warning, Error };

const char* ToString(LogLevel level);

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);

  /// Lines below this level are dropped (default Info).
  static void SetMinimumLevel(LogLevel level);
  /// Replaces the default sink (standard error). Pass nullptr to restore it.
  static void SetSink(Sink sink);
};

/// Captures every log line while it lives, and keeps them from the default sink.
class ScopedLogCapture {
 public:
  ScopedLogCapture();
  ~ScopedLogCapture();
  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  /// Number of captured lines at `level` whose text equals `text`.
  int Count(LogLevel level, std::string_view text) const;

 private:
  std::vector<LogLine> lines_;
  LogLevel previousLevel_;
};

}  // namespace updraft
