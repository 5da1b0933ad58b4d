// burrow-backend: the local backend as a process of its own, for `burrow --backend URL`.

#include <malloc.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/FileUtil.h"
#include "engine/Log.h"
#include "platform/CommandLine.h"
#include "platform/DesktopHost.h"
#include "server/HttpServer.h"
#include "server/LocalBackend.h"
#include "server/WebHost.h"

namespace {

// The parsed command line, with the defaults for options not given. ParseArguments fills it; main
// and Serve read it. An empty dataDir means DefaultBackendDir, and listen has no default, so a
// missing address can be told apart and refused.
struct ServerOptions {
  std::optional<platform::ListenAddress> listen;
  std::string dataDir;
  std::string gameData = BURROW_DATA_DIR;
  platform::WebHost::StatusSetting webStatus{"ok", false};
  int webAndroidVersion = 0;
  bool showHelp = false;
  std::string seedProfile;  // empty: new accounts get the starting state
  bool debugFunctions = false;
};

std::string DefaultBackendDir() { return platform::DefaultDataDir() + "/backend"; }

std::string UsageText() {
  return "Usage: burrow-backend --listen HOST:PORT [options]\n"
         "Serves the local game backend over HTTP, for 'burrow --backend http://HOST:PORT'.\n"
         "\n"
         "Options:\n"
         "  --listen HOST:PORT      loopback address to serve on; port 0 picks a free one\n"
         "  --data-dir DIR          folder of the database backend.sqlite (default: " +
         DefaultBackendDir() +
         ")\n"
         "  --game-data DIR         folder of title data and catalogs (default: " BURROW_DATA_DIR
         ")\n"
         "  --seed-profile FILE     every new account starts from this profile (for example\n"
         "                          " BURROW_DATA_DIR "/profiles/late-game.json)\n"
         "  --web-status STATUS     what the web host's status.html says: ok, um (under\n"
         "                          maintenance) or fail (an error reply) (default: ok)\n"
         "  --web-android-version N the forced-update Android version in version2.html\n"
         "                          (default: 0, no update needed)\n"
         "  --debug-functions       serve the developer-only functions (currency credits\n"
         "                          from nothing, purchases without a receipt, …)\n"
         "  --help                  show this text and exit\n";
}

// Empty error: good.
std::string ParseArguments(int argc, const char* const* argv, ServerOptions& o) {
  // The one switch without a value is taken out before the options are read.
  std::vector<const char*> args;
  for (int i = 0; i < argc; ++i) {
    if (i > 0 && std::string_view(argv[i]) == "--debug-functions") {
      o.debugFunctions = true;
    } else {
      args.push_back(argv[i]);
    }
  }
  // From here argc and argv describe the filtered list, so args must outlive the ReadOptions call.
  // It has no closing null pointer as main's argv does; readers must go by argc.
  argc = static_cast<int>(args.size());
  argv = args.data();
  // Stores one option's value and returns an error text, empty when accepted.
  const auto apply = [&o](std::string_view name, std::string_view value) -> std::string {
    if (value.empty()) return "option '" + std::string(name) + "' needs a value";
    if (name == "--listen") {
      try {
        o.listen = platform::ParseListenAddress(value);
      } catch (const std::invalid_argument& e) {
        return e.what();
      }
    } else if (name == "--data-dir") {
      o.dataDir = std::string(value);
    } else if (name == "--seed-profile") {
      o.seedProfile = std::string(value);
    } else if (name == "--web-status") {
      const auto setting = platform::WebHost::ParseStatusSetting(value);
      if (!setting) return "option '--web-status' needs ok, um or fail, not '" + std::string(value) + "'";
      o.webStatus = *setting;
    } else if (name == "--web-android-version") {
      const auto version = platform::ParseWholeNumber(value);
      if (!version) {
        return "option '--web-android-version' needs a whole number from 0, not '" + std::string(value) + "'";
      }
      o.webAndroidVersion = *version;
    } else {
      // The last branch takes "--game-data" without testing the name. It relies on the list given
      // to ReadOptions below: a new option needs an entry there and a branch here, or its value
      // would end up as the game data folder.
      o.gameData = std::string(value);
    }
    return {};
  };
  const std::string error = platform::ReadOptions(
      argc, argv, {"--listen", "--data-dir", "--game-data", "--seed-profile", "--web-status", "--web-android-version"}, o.showHelp,
      apply);
  if (!error.empty()) return error;
  // Help is settled before the required option and the folders are checked, so "--help" works by
  // itself.
  if (o.showHelp) return {};
  if (!o.listen) return "option '--listen HOST:PORT' is required";
  std::error_code ec;
  // With the error code overloads, a path that cannot be examined is reported as not existing
  // instead of throwing.
  if (!std::filesystem::is_directory(o.gameData, ec)) return "the game data folder '" + o.gameData + "' does not exist";
  if (!o.seedProfile.empty() && !std::filesystem::is_regular_file(o.seedProfile, ec)) {
    return "the profile '" + o.seedProfile + "' does not exist";
  }
  return {};
}

// Each open connection holds a descriptor: as many as the system lets the process have.
void RaiseDescriptorLimit(size_t connections) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  // A process may raise its soft limit up to the hard limit without special rights.
  if (limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    // Read back because the result of setrlimit is not looked at: the check below then uses the
    // limit really in force, raised or not.
    getrlimit(RLIMIT_NOFILE, &limit);
  }
  if (limit.rlim_cur < connections + 64) {
    engine::Log::Warning("burrow-backend: the process may open only " + std::to_string(limit.rlim_cur) +
                         " files, fewer than the " + std::to_string(connections) + " connections it serves");
  }
}

// Runs the backend until a stop signal arrives and returns the process's exit code: 0 after a
// normal stop, 1 when the data folder cannot be used or an exception ends the start or the run.
int Serve(const ServerOptions& o) {
  // A fixed threshold: large request bodies are mapped and unmapped whole, so their memory
  // goes back to the system after the reply instead of staying in the heap.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  RaiseDescriptorLimit(platform::HttpServerLimits{}.maxConnections);
  const std::string dataDir = o.dataDir.empty() ? DefaultBackendDir() : o.dataDir;
  std::error_code ec;
  engine::CreatePrivateFolders(dataDir, ec);
  // The second test covers a path that is not a folder although no error was reported; the message
  // then says so in place of a system error text.
  if (ec || !std::filesystem::is_directory(dataDir)) {
    std::cerr << "burrow-backend: cannot use the data folder '" << dataDir
              << "': " << (ec ? ec.message() : std::string("not a folder")) << "\n";
    return 1;
  }

  // Blocked before any thread starts, so every thread inherits it and the signals wait
  // for sigwait below instead of killing the process mid-write.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    platform::LocalBackendOptions options;
    options.databasePath = (std::filesystem::path(dataDir) / "backend.sqlite").string();
    options.dataFolder = o.gameData;
    options.seedProfilePath = o.seedProfile;
    options.debugFunctions = o.debugFunctions;
    if (o.debugFunctions) engine::Log::Warning("burrow-backend: developer-only functions are on");
    platform::LocalBackend backend(options);
    auto web = std::make_shared<platform::WebHost>();
    // The host gets its settings before the server starts, so the first request already sees them.
    web->Apply(o.webStatus);
    web->SetAndroidVersion(o.webAndroidVersion);
    // The folder is not checked here. If it does not exist, requests for offers get 404 and the
    // rest is served as usual.
    web->SetOffersFolder((std::filesystem::path(o.gameData) / "offers").string());
    platform::HttpServer server(backend, web);
    const platform::ListenAddress bound{o.listen->host, server.Start(o.listen->host, o.listen->port)};
    // std::endl flushes, so a parent process reading through a pipe gets the address before this
    // thread goes to sleep.
    std::cout << "burrow-backend listening on http://" << bound.ToString() << std::endl;

    int signal = 0;
    // Sleeps until one of the two signals is pending. sigwait needs them blocked in every thread,
    // which the mask set above ensures.
    sigwait(&stopSignals, &signal);
    engine::Log::Info(std::string("burrow-backend stopping (") + (signal == SIGINT ? "SIGINT" : "SIGTERM") + ")");
    // Stopped while the backend and the web host still exist, since the server works with both.
    server.Stop();
  } catch (const std::exception& e) {
    std::cerr << "burrow-backend: " << e.what() << "\n";
    return 1;
  }
  engine::Log::Info("burrow-backend stopped");
  return 0;
}

}  // namespace

// Exit codes: 2 for a command line that cannot be used, 0 after the help text, otherwise what
// Serve returns. Errors go to stderr and the help to stdout.
int main(int argc, char** argv) {
  ServerOptions options;
  const std::string error = ParseArguments(argc, argv, options);
  if (!error.empty()) {
    std::cerr << "burrow-backend: " << error << "\nTry 'burrow-backend --help'.\n";
    return 2;
  }
  if (options.showHelp) {
    std::cout << UsageText();
    return 0;
  }
  return Serve(options);
}
