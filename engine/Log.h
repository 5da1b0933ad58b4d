#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogEntry {
  LogLevel level;
  std::string text;
};

using LogSink = std::function<void(const LogEntry&)>;

const char* ToString(LogLevel level);
// Accepts "info", "warning" and "error" (any case).
std::optional<LogLevel> ParseLogLevel(std::string_view text);

// The client's log. Texts, rich-text tags and all, are passed through unchanged to the sink;
// the default sink writes entries at or above the minimum level to stderr, showing <b>, <i>
// and <color=…> as terminal styles when stderr is a terminal and dropping the tags otherwise.
class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Minimum level of the default stderr sink; other sinks see everything.
  static void SetMinLevel(LogLevel level);
  static LogLevel MinLevel();

  // Replaces the sink (an empty one restores the default) and returns the previous one.
  static LogSink SetSink(LogSink sink);

  // Whether the default sink treats stderr as a terminal; nullopt (the default) asks isatty.
  static void SetStderrIsTerminal(std::optional<bool> terminal);
};

// Collects every entry while it lives, instead of printing it. For tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& entries() const { return entries_; }
  // True when an entry's text contains `text` (and has `level`, when given).
  bool Contains(std::string_view text, std::optional<LogLevel> level = std::nullopt) const;
  size_t Count(LogLevel level) const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<LogEntry> entries_;
  LogSink previous_;
};

}  // namespace engine
