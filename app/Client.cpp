#include "app/Client.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "app/Scenes.h"
#include "platform/DesktopHost.h"
#include "platform/HttpBackendClient.h"
#include "platform/localbackend/LocalBackend.h"
#include "platform/localbackend/LocalBackendClient.h"

namespace burrow {
namespace {

constexpr double kFramesPerSecond = 60;

std::optional<double> ParsePositiveSeconds(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || !std::isfinite(value) || value <= 0) return std::nullopt;
  return value;
}

}  // namespace

std::string UsageText() {
  return "Usage: burrow [options]\n"
         "Runs the burrow game client.\n"
         "\n"
         "Options:\n"
         "  --help                  show this text and exit\n"
         "  --data-dir DIR          folder for preferences and caches (default: " +
         platform::DefaultDataDir() +
         ")\n"
         "  --seconds N             run N seconds, then exit (default: until quit)\n"
         "  --log-level LEVEL       info, warning or error (default: info)\n"
         "  --backend URL           use the backend served at URL, e.g. http://127.0.0.1:8421\n"
         "                          (burrow-backend); plain http only to loopback hosts\n"
         "                          (default: the local backend inside the client)\n";
}

ParsedArguments ParseArguments(int argc, const char* const* argv) {
  ParsedArguments result;
  ClientOptions& o = result.options;
  for (int i = 1; i < argc && result.ok(); ++i) {
    std::string_view arg = argv[i] ? argv[i] : "";
    if (arg == "--help" || arg == "-h") {
      o.showHelp = true;
      continue;
    }

    std::string_view name = arg;
    std::optional<std::string_view> value;
    if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    const bool known = name == "--data-dir" || name == "--seconds" || name == "--log-level" || name == "--backend";
    if (!known) {
      result.error = arg.starts_with("-") ? "unknown option '" + std::string(arg) + "'"
                                          : "unexpected argument '" + std::string(arg) + "'";
      break;
    }
    if (!value) {
      if (i + 1 >= argc) {
        result.error = "option '" + std::string(name) + "' needs a value";
        break;
      }
      value = argv[++i];
    }

    if (name == "--data-dir") {
      if (value->empty()) {
        result.error = "option '--data-dir' needs a folder";
      } else {
        o.dataDir = std::string(*value);
      }
    } else if (name == "--seconds") {
      if (const auto seconds = ParsePositiveSeconds(*value)) {
        o.seconds = *seconds;
      } else {
        result.error = "option '--seconds' needs a positive number, not '" + std::string(*value) + "'";
      }
    } else if (name == "--backend") {
      try {
        platform::ParseBackendUrl(*value);
        o.backendUrl = std::string(*value);
      } catch (const std::invalid_argument& e) {
        result.error = std::string("option '--backend': ") + e.what();
      }
    } else {
      if (const auto level = engine::ParseLogLevel(*value)) {
        o.logLevel = *level;
      } else {
        result.error = "option '--log-level' needs info, warning or error, not '" + std::string(*value) + "'";
      }
    }
  }
  return result;
}

// ---------------------------------------------------------------- Client

Client::Client(ClientOptions options, std::shared_ptr<engine::IClock> clock, const std::atomic<bool>* quitSignal)
    : options_(std::move(options)), clock_(std::move(clock)), quitSignal_(quitSignal) {
  dataDir_ = options_.dataDir.empty() ? platform::DefaultDataDir() : options_.dataDir;
}

Client::~Client() { Stop(); }

bool Client::Start() {
  engine::Log::SetMinLevel(options_.logLevel);
  std::error_code ec;
  std::filesystem::create_directories(dataDir_, ec);
  if (ec || !std::filesystem::is_directory(dataDir_)) {
    engine::Log::Error("Cannot use the data folder '" + dataDir_ + "': " +
                       (ec ? ec.message() : std::string("not a folder")));
    return false;
  }

  previousHost_ = engine::Application::SetHost(std::make_shared<platform::DesktopHost>(dataDir_));
  const std::string prefsPath = (std::filesystem::path(dataDir_) / "preferences.json").string();
  previousStore_ = engine::PlayerPrefs::SetStore(std::make_shared<engine::PreferenceStore>(prefsPath));
  started_ = true;

  engine_ = std::make_unique<engine::Engine>(clock_);
  if (!InstallBackend()) {
    Stop();
    return false;
  }
  RegisterScenes(*engine_);
  engine_->LoadScene(kStartScene);
  if (quitSignal_) WatchQuitSignal();
  engine::Log::Info("burrow " + engine::Application::version() + " started");
  return true;
}

bool Client::InstallBackend() {
  std::shared_ptr<platform::IBackendClient> client;
  try {
    if (options_.backendUrl.empty()) {
      platform::LocalBackendOptions local;
      local.databasePath = (std::filesystem::path(dataDir_) / "backend.sqlite").string();
      local.dataFolder = BURROW_DATA_DIR;
      auto backend = std::make_shared<platform::LocalBackend>(std::move(local));
      client = std::make_shared<platform::LocalBackendClient>(std::move(backend), engine_->sharedQueue());
      engine::Log::Info("Backend: the local backend in " + dataDir_);
    } else {
      platform::HttpBackendClientOptions http;
      http.baseUrl = options_.backendUrl;
      auto httpClient = std::make_shared<platform::HttpBackendClient>(std::move(http), engine_->sharedQueue());
      engine::Log::Info("Backend: " + httpClient->url().ToString());
      client = std::move(httpClient);
    }
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Cannot set up the backend: ") + e.what());
    return false;
  }
  previousBackend_ = platform::BackendClient::Set(std::move(client));
  backendInstalled_ = true;
  return true;
}

void Client::WatchQuitSignal() {
  // Re-posted each frame; the flag is all a signal handler may safely touch.
  engine_->queue().Post([this] {
    if (quitSignal_->load(std::memory_order_relaxed)) {
      engine::Log::Info("Quit requested");
      engine_->RequestQuit();
      return;
    }
    WatchQuitSignal();
  });
}

void Client::Stop() {
  if (!started_) return;
  started_ = false;
  // The engine goes first: components may still write preferences while being destroyed.
  engine_.reset();
  // After the engine: components may still call the backend while being destroyed.
  if (backendInstalled_) {
    platform::BackendClient::Set(std::move(previousBackend_));
    backendInstalled_ = false;
  }
  engine::PlayerPrefs::Save();
  engine::PlayerPrefs::SetStore(std::move(previousStore_));
  engine::Application::SetHost(std::move(previousHost_));
  engine::Log::Info("burrow stopped");
}

int RunClient(const ClientOptions& options, const std::atomic<bool>* quitSignal) {
  Client client(options, std::make_shared<engine::SystemClock>(), quitSignal);
  if (!client.Start()) return 1;
  client.engine().Run(kFramesPerSecond, options.seconds);
  client.Stop();
  return 0;
}

}  // namespace burrow
