#pragma once

// Shared pieces of the fuzz targets: a silent log, the input as text, and a backend client
// that answers from HTTP reply bodies the way the HTTP client reads them.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/BackendHttpProtocol.h"
#include "platform/JsonBackendClient.h"

namespace fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
  return size ? std::string_view(reinterpret_cast<const char*>(data), size) : std::string_view();
}

// The first line of `text`, taken off it.
inline std::string_view TakeLine(std::string_view& text) {
  const size_t end = text.find('\n');
  const std::string_view line = text.substr(0, end);
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  return line;
}

// Millions of runs: the log would cost more than the code under test.
inline void SilenceLog() {
  static const bool silenced = [] {
    engine::Log::SetSink([](const engine::LogEntry&) {});
    return true;
  }();
  (void)silenced;
}

// Answers each operation with the body scripted for it (by operation name, or
// "GetCatalogItems:<version>"), a frame later through the engine's queue.
class BodyBackend : public platform::JsonBackendClient {
 public:
  std::map<std::string, std::string> bodies;
  int status = 200;
  bool loggedIn = true;

  bool IsClientLoggedIn() const override { return loggedIn; }

 protected:
  void Send(std::string operation, engine::json::OrderedValue request, std::string,
            std::function<void(platform::Reply)> done) override {
    std::string key = operation;
    if (operation == "GetCatalogItems") key += ":" + request.value("catalogVersion", std::string());
    const auto it = bodies.find(key);
    platform::Reply reply =
        platform::http::ReadReply(status, it == bodies.end() ? std::string_view() : it->second, "'" + operation + "'");
    engine::Engine::Current().sharedQueue()->Post(
        [done = std::move(done), reply = std::move(reply)] { done(reply); });
  }
};

}  // namespace fuzz
