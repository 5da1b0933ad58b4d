#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "platform/Audio.h"
#include "platform/BackendClient.h"
#include "platform/ChatClient.h"
#include "platform/RewardedVideo.h"
#include "platform/WebClient.h"
#include "server/WebHost.h"

namespace platform {
class LocalBackend;
class IAnalytics;
class IAttribution;
class ILocalNotifications;
class IInAppStore;
}

namespace burrow {

struct ClientOptions {
  std::string dataDir;  // empty: platform::DefaultDataDir()
  double seconds = 0;   // run this long, then stop; 0: until quit
  engine::LogLevel logLevel = engine::LogLevel::Info;
  // A backend served over HTTP ("http://127.0.0.1:8421"); empty: the local backend in this
  // process, its database in the data folder.
  std::string backendUrl{};
  // The local backend to run in this process instead of one in the data folder (tests that
  // set the server's clock and look at its state).
  std::shared_ptr<platform::LocalBackend> localBackend{};
  // Base address of the game's web host (its version and status files), ending in "/";
  // empty: the --backend server when given, else the web host inside this process.
  std::string webHostUrl{};
  // For trying by hand, what the web host inside this process answers: its status ("ok",
  // "um" or "fail"; empty: "ok") and its forced-update Android version (none: 0).
  std::string webStatus{};
  std::optional<int> webAndroidVersion{};
  // How every rewarded advert ends: "finished", "skipped", "failed", or "none" (never ready).
  std::string rewardedVideo = "finished";
  // How every real-money purchase ends: "complete", "fail", "cancel" or "failed-initialise".
  std::string store = "complete";
  // The chat service's application id; empty: the deployment's, from data/chat.json.
  std::string chatAppId{};
  // A desktop window of this size instead of running headless.
  bool window = false;
  int windowWidth = 540;
  int windowHeight = 960;
  // A PNG of the last frame, written when the run ends; drawn off screen without --window.
  std::string screenshotPath{};
  bool showHelp = false;
};

struct ParsedArguments {
  ClientOptions options;
  std::string error;  // empty when the command line is good
  bool ok() const { return error.empty(); }
};

// Reads the command line (argv[0] is the program). Options take their value as the next
// argument or after "=".
ParsedArguments ParseArguments(int argc, const char* const* argv);
std::string UsageText();

// One run of the client: start-up, the engine, and the orderly stop.
class Client {
 public:
  // `quitSignal`, when given, is watched once a frame; set it (from a signal handler too)
  // to stop the client.
  Client(ClientOptions options, std::shared_ptr<engine::IClock> clock,
         const std::atomic<bool>* quitSignal = nullptr);
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // Installs the host, the preferences, the backend client and the web client, creates the
  // engine and loads the start scene. False (logged) when the data folder can't be made or
  // the backend can't be set up.
  bool Start();
  // Destroys the engine, saves the preferences, drops the backend and web clients and
  // restores what Start replaced.
  void Stop();

  engine::Engine& engine() { return *engine_; }
  const std::string& dataDir() const { return dataDir_; }
  // The web host inside this process; null when the client uses one over HTTP.
  platform::WebHost* embeddedWebHost() const { return webHost_.get(); }

 private:
  void WatchQuitSignal();
  bool InstallBackend();
  // The chat client of the same backend, and the deployment's application id.
  void InstallChat(std::shared_ptr<platform::LocalBackend> local);
  bool InstallWebClient();
  // Analytics, install attribution and local notifications, kept as files in the data folder.
  void InstallAppServices();
  void InstallAudio();

  ClientOptions options_;
  std::shared_ptr<engine::IClock> clock_;
  const std::atomic<bool>* quitSignal_;
  std::string dataDir_;
  std::unique_ptr<engine::Engine> engine_;
  std::shared_ptr<engine::IApplicationHost> previousHost_;
  std::shared_ptr<engine::PreferenceStore> previousStore_;
  std::shared_ptr<engine::PreferenceStore> previousSaveFile_;
  std::shared_ptr<platform::IBackendClient> previousBackend_;
  platform::ChatClientFactory previousChatFactory_;
  std::string previousChatAppId_;
  bool chatInstalled_ = false;
  std::shared_ptr<platform::WebHost> webHost_;
  std::shared_ptr<platform::IWebClient> previousWebClient_;
  std::vector<std::string> previousWebHosts_;
  std::string previousOfferHostBase_;
  bool started_ = false;
  bool backendInstalled_ = false;
  bool webInstalled_ = false;
  std::shared_ptr<platform::IAnalytics> previousAnalytics_;
  std::shared_ptr<platform::IAttribution> previousAttribution_;
  std::shared_ptr<platform::ILocalNotifications> previousNotifications_;
  std::shared_ptr<platform::IRewardedVideo> previousRewardedVideo_;
  std::shared_ptr<platform::IInAppStore> previousInAppStore_;
  bool appServicesInstalled_ = false;
  std::shared_ptr<platform::IAudio> previousAudio_;
  bool audioInstalled_ = false;
};

// Runs the client against the real clock at 60 frames per second. Returns the process's
// exit status.
int RunClient(const ClientOptions& options, const std::atomic<bool>* quitSignal = nullptr);

}  // namespace burrow
