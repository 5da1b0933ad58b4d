#pragma once

// What the server benchmarks share: the requests the game's client would send, made by the
// client's own gateway, and a quiet stderr while a load runs.

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backend/gateway/PlayfabUtils.h"
#include "core/signin/MyProfile.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/BackendClient.h"
#include "platform/BackendHttpProtocol.h"
#include "platform/JsonBackendClient.h"
#include "server/LocalBackend.h"

namespace bench {

// Keeps what the gateway would send instead of sending it.
class CapturingClient final : public platform::JsonBackendClient {
 public:
  std::string operation;
  std::string body;

 protected:
  void Send(std::string op, engine::json::OrderedValue request, std::string, std::function<void(platform::Reply)>) override {
    operation = std::move(op);
    body = request.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
};

// The server's log lines go where the process's stderr goes; while the load runs that is
// /dev/null, so that the cost of writing them is measured but they don't flood the output.
class QuietStderr {
 public:
  QuietStderr() : saved_(dup(STDERR_FILENO)) {
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
      dup2(null, STDERR_FILENO);
      close(null);
    }
  }
  ~QuietStderr() {
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

struct Call {
  std::string path;
  std::string body;
  std::string ticket;
};

// Signs `n` players in and returns the request each would send for `functionName`.
inline std::vector<Call> ClientCalls(platform::LocalBackend& backend, int n, const std::string& functionName) {
  auto previousSink = engine::Log::SetSink([](const engine::LogEntry&) {});
  engine::Engine e{std::make_shared<engine::ManualClock>()};
  auto capture = std::make_shared<CapturingClient>();
  auto previous = platform::BackendClient::Set(capture);
  std::vector<Call> calls;
  for (int i = 0; i < n; ++i) {
    const platform::Reply login = backend.Handle(
        "LoginWithCustomID", {{"customId", "load-" + std::to_string(i)}, {"createAccount", true}}, "");
    const std::string ticket = login.result["sessionTicket"].get<std::string>();
    burrow::MyProfile::sessionTicket = ticket;
    auto task = burrow::PlayfabUtils::ExecuteCloudscript<engine::json::Value>(functionName);
    (void)task;
    calls.push_back({std::string(platform::http::kApiPrefix) + capture->operation, capture->body, ticket});
  }
  burrow::MyProfile::sessionTicket.clear();
  platform::BackendClient::Set(previous);
  engine::Log::SetSink(std::move(previousSink));
  return calls;
}

// A folder of one benchmark's own, gone afterwards.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name)
      : path_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The backend on a database on disk in `folder`, as burrow-backend keeps it.
inline platform::LocalBackendOptions OnDiskBackend(const ScratchFolder& folder) {
  platform::LocalBackendOptions options;
  options.databasePath = (folder.path() / "backend.sqlite").string();
  options.dataFolder = BURROW_DATA_DIR;
  return options;
}

}  // namespace bench
