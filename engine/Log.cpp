#include "engine/Log.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <mutex>
#include <string>

namespace engine {
namespace {

// Logging may come from outside-service threads before they post to the main thread.
std::mutex& LogMutex() {
  static std::mutex m;
  return m;
}

LogLevel g_min_level = LogLevel::Info;
LogSink g_sink;

void DefaultSink(const LogEntry& e) {
  if (e.level < g_min_level) return;
  // One write per line: stderr is unbuffered, and lines from several threads must not mix.
  std::string line;
  line.reserve(e.text.size() + 12);
  line.append("[").append(ToString(e.level)).append("] ").append(e.text).push_back('\n');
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
