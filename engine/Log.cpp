#include "engine/Log.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>

#include "engine/RichText.h"

namespace engine {
namespace {

// Logging may come from outside-service threads before they post to the main thread.
std::mutex& LogMutex() {
  static std::mutex m;
  return m;
}

LogLevel g_min_level = LogLevel::Info;
LogSink g_sink;
std::optional<bool> g_stderr_is_terminal;

bool StderrIsTerminal() {
  if (g_stderr_is_terminal) return *g_stderr_is_terminal;
  static const bool terminal = isatty(fileno(stderr)) != 0;
  return terminal;
}

// No colour tag parses to a negative channel, so this base tells tagged runs from the rest.
constexpr Color kNoColor{-1, -1, -1, 1};

int Channel(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// Each styled run is closed with a reset, so the text after a closing tag gets the outer
// run's full style back and nothing leaks past the end of the line.
std::string AnsiStyled(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 16);
  for (const TextRun& run : ParseRichText(text, kNoColor, 0)) {
    std::string codes;
    const auto add = [&](const std::string& code) { codes.append(codes.empty() ? "" : ";").append(code); };
    if (run.bold) add("1");
    if (run.italic) add("3");
    if (run.color.r >= 0) {
      add("38;2;" + std::to_string(Channel(run.color.r)) + ";" + std::to_string(Channel(run.color.g)) + ";" +
          std::to_string(Channel(run.color.b)));
    }
    if (codes.empty()) {
      out += run.text;
    } else {
      out.append("\x1b[").append(codes).append("m").append(run.text).append("\x1b[0m");
    }
  }
  return out;
}

void DefaultSink(const LogEntry& e) {
  if (e.level < g_min_level) return;
  const std::string text = StderrIsTerminal() ? AnsiStyled(e.text) : StripRichText(e.text);
  // One write per line: stderr is unbuffered, and lines from several threads must not mix.
  std::string line;
  line.reserve(text.size() + 12);
  line.append("[").append(ToString(e.level)).append("] ").append(text).push_back('\n');
  std::cerr.write(line.data(), static_cast<std::streamsize>(line.size()));
}

}  // namespace

const char* ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

std::optional<LogLevel> ParseLogLevel(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == "info") return LogLevel::Info;
  if (lower == "warning") return LogLevel::Warning;
  if (lower == "error") return LogLevel::Error;
  return std::nullopt;
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogEntry entry{level, std::string(text)};
  std::lock_guard lock(LogMutex());
  if (g_sink) {
    g_sink(entry);
  } else {
    DefaultSink(entry);
  }
}

void Log::SetMinLevel(LogLevel level) {
  std::lock_guard lock(LogMutex());
  g_min_level = level;
}

LogLevel Log::MinLevel() {
  std::lock_guard lock(LogMutex());
  return g_min_level;
}

LogSink Log::SetSink(LogSink sink) {
  std::lock_guard lock(LogMutex());
  LogSink previous = std::move(g_sink);
  g_sink = std::move(sink);
  return previous;
}

void Log::SetStderrIsTerminal(std::optional<bool> terminal) {
  std::lock_guard lock(LogMutex());
  g_stderr_is_terminal = terminal;
}

LogCapture::LogCapture() {
  previous_ = Log::SetSink([this](const LogEntry& e) { entries_.push_back(e); });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

bool LogCapture::Contains(std::string_view text, std::optional<LogLevel> level) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
    return (!level || e.level == *level) && e.text.find(text) != std::string::npos;
  });
}

size_t LogCapture::Count(LogLevel level) const {
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.level == level; }));
}

}  // namespace engine
