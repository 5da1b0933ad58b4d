/*
 * Turns the command line into options, puts the services the game needs in place, runs the engine
 * and then restores what was there before. ParseArguments only checks and stores; RunClient opens
 * a window if one is needed, then drives Client through Start, the run and Stop. Each Install
 * method swaps a process-wide service for its own, keeps the previous one in a member and sets a
 * flag, and Stop reads those flags to undo just what was installed. The engine must exist before
 * the backend and web clients, which post to its queue, and must be gone before those services are
 * put back.
 */
#include "app/Client.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "app/Scenes.h"
#include "app/WindowedClient.h"
#include "engine/FileUtil.h"
#include "engine/Json.h"
#include "engine/SaveFile.h"
#include "engine/ui/Screen.h"
#include "market/UIOfferImageManager.h"
#include "core/signin/ConnectionStatus.h"
#include "platform/CommandLine.h"
#include "platform/DesktopHost.h"
#include "platform/HttpBackendClient.h"
#include "server/LocalBackend.h"
#include "server/LocalBackendClient.h"
#include "server/LocalChatClient.h"
#include "platform/LoopbackChatClient.h"
#include "platform/Analytics.h"
#include "platform/Attribution.h"
#include "platform/InAppStore.h"
#include "platform/LocalNotifications.h"
#include "platform/RewardedVideo.h"
#include "ui/services/MyAnalytics.h"

namespace burrow {
namespace {

// Used for the headless run only; RunWindowed is not given this rate.
constexpr double kFramesPerSecond = 60;

// The whole text must be a number: "1.5" passes, while "10s" fails because reading stops at the
// "s" before the end. "inf" does parse, so the finite test is what turns it away, and zero and
// negative values fail the last test.
std::optional<double> ParsePositiveSeconds(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || !std::isfinite(value) || value <= 0) return std::nullopt;
  return value;
}

// "WxH", each side from 64 to 8192 pixels.
bool ParseWindowSize(std::string_view text, int& width, int& height) {
  // The text is split at the first "x", so "540x960" gives 540 and 960. The outputs are written
  // only after both sides pass, which leaves the caller's defaults untouched on a refusal.
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  const auto w = platform::ParseWholeNumber(text.substr(0, x));
  const auto h = platform::ParseWholeNumber(text.substr(x + 1));
  const auto good = [](const std::optional<int>& v) { return v && *v >= 64 && *v <= 8192; };
  if (!good(w) || !good(h)) return false;
  width = *w;
  height = *h;
  return true;
}

// {"appId": "..."}: the deployment's chat application id.
bool ReadChatAppId(const std::string& path, std::string& appId, std::string& error) {
  // The flag is required by the call but not used: an absent file and an unreadable one both end
  // in a false return. appId is written only on success, so a caller's value survives a failure.
  bool missing = false;
  const std::optional<std::string> text = engine::ReadWholeFile(path, missing, error);
  if (!text) return false;
  try {
    const engine::json::Value file = engine::json::Value::parse(*text);
    // A top level that is not an object is treated as having no id, so it gets the same message as
    // a missing, non-text or empty "appId".
    const auto id = file.is_object() ? file.find("appId") : file.end();
    if (id == file.end() || !id->is_string() || id->get<std::string>().empty()) {
      error = path + " has no \"appId\" text";
      return false;
    }
    appId = id->get<std::string>();
    return true;
  } catch (const std::exception& e) {
    error = path + ": " + e.what();
    return false;
  }
}

// Leaves a url that already ends in a slash as it is, so applying it twice does no harm.
std::string WithTrailingSlash(std::string url) {
  if (!url.ends_with('/')) url += '/';
  return url;
}

}  // namespace

// The options here are kept by hand in step with three places in ParseArguments: the branches of
// the apply function, the list of options with values and the list given to ReadOptions.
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
         "                          (default: the local backend inside the client)\n"
         "  --web-host URL          the game's web host (version and status files), e.g.\n"
         "                          http://127.0.0.1:8421/; plain http only to loopback hosts\n"
         "                          (default: the --backend server, else one inside the client)\n"
         "  --web-status STATUS     what the web host inside the client says: ok, um (under\n"
         "                          maintenance) or fail (an error reply) (default: ok)\n"
         "  --web-android-version N the forced-update Android version the web host inside the\n"
         "                          client announces (default: 0, no update needed)\n"
         "  --rewarded-video ANSWER how every rewarded advert ends: finished, skipped, failed or\n"
         "                          none (never ready) (default: finished)\n"
         "  --store OUTCOME         how every real-money purchase ends: complete, fail, cancel,\n"
         "                          or failed-initialise (the store never opens) (default: complete)\n"
         "  --chat-app-id ID        the chat service's application id (default: the one in\n"
         "                          data/chat.json)\n"
         "  --window                show the client in a desktop window (default: headless)\n"
         "  --window-size WxH       the window's size in pixels (default: 540x960)\n"
         "  --screenshot FILE       when the run ends, write its last frame to FILE as a PNG\n"
         "                          (drawn off screen without --window; use with --seconds)\n";
}

// Works in two passes. The first lifts out the bare "--window" flag; the second hands the
// remaining arguments to ReadOptions, which calls apply with a name and its value. Problems are
// returned as text in the result's error, and options accepted before the problem may already be
// set, so the options should be used only when ok() holds.
ParsedArguments ParseArguments(int argc, const char* const* argv) {
  ParsedArguments result;
  ClientOptions& o = result.options;
  // An empty return means the value was accepted; other text is the error to report.
  const auto apply = [&o](std::string_view name, std::string_view value) -> std::string {
    if (name == "--data-dir") {
      if (value.empty()) return "option '--data-dir' needs a folder";
      o.dataDir = std::string(value);
    } else if (name == "--seconds") {
      const auto seconds = ParsePositiveSeconds(value);
      if (!seconds) return "option '--seconds' needs a positive number, not '" + std::string(value) + "'";
      o.seconds = *seconds;
    } else if (name == "--backend") {
      try {
        // Called for its exception alone: a bad url throws before the option is stored, so
        // backendUrl never holds a refused value.
        platform::ParseBackendUrl(value);
        o.backendUrl = std::string(value);
      } catch (const std::invalid_argument& e) {
        return std::string("option '--backend': ") + e.what();
      }
    } else if (name == "--web-host") {
      try {
        if (value.find('?') != std::string_view::npos) throw std::invalid_argument("it may not have a query");
        platform::CheckWebUrl(value);
        o.webHostUrl = WithTrailingSlash(std::string(value));
      } catch (const std::invalid_argument& e) {
        return std::string("option '--web-host': ") + e.what();
      }
    } else if (name == "--web-status") {
      // Parsed here only to refuse a bad value early; the text itself is stored and parsed again
      // when the web host is built. The rewarded-video and store options work the same way.
      if (!platform::WebHost::ParseStatusSetting(value)) {
        return "option '--web-status' needs ok, um or fail, not '" + std::string(value) + "'";
      }
      o.webStatus = std::string(value);
    } else if (name == "--web-android-version") {
      const auto version = platform::ParseWholeNumber(value);
      if (!version) {
        return "option '--web-android-version' needs a whole number from 0, not '" + std::string(value) + "'";
      }
      o.webAndroidVersion = *version;
    } else if (name == "--rewarded-video") {
      if (!platform::LocalRewardedVideo::ParseAnswer(std::string(value))) {
        return "option '--rewarded-video' needs finished, skipped, failed or none, not '" + std::string(value) + "'";
      }
      o.rewardedVideo = std::string(value);
    } else if (name == "--store") {
      if (!platform::LocalInAppStore::ParseOutcome(value)) {
        return "option '--store' needs complete, fail, cancel or failed-initialise, not '" + std::string(value) + "'";
      }
      o.store = std::string(value);
    } else if (name == "--window-size") {
      if (!ParseWindowSize(value, o.windowWidth, o.windowHeight)) {
        return "option '--window-size' needs WIDTHxHEIGHT, each from 64 to 8192, not '" + std::string(value) + "'";
      }
    } else if (name == "--chat-app-id") {
      if (value.empty() || value.size() > platform::kMaxChatNameBytes) {
        return "option '--chat-app-id' needs an id of 1 to " + std::to_string(platform::kMaxChatNameBytes) +
               " characters";
      }
      o.chatAppId = std::string(value);
    } else if (name == "--screenshot") {
      if (value.empty()) return "option '--screenshot' needs a file";
      o.screenshotPath = std::string(value);
    } else {
      // This last branch takes whatever name has not matched above, which is "--log-level" as long
      // as the names given to ReadOptions each have a branch. A new option added to that list
      // without its own branch would have its value read as a log level.
      const auto level = engine::ParseLogLevel(value);
      if (!level) return "option '--log-level' needs info, warning or error, not '" + std::string(value) + "'";
      o.logLevel = *level;
    }
    return {};
  };
  // "--window" is the one option without a value; the rest go to the common reader.
  constexpr std::string_view kValued[] = {"--data-dir",   "--seconds",           "--log-level",   "--backend",
                                          "--web-host",   "--web-status",        "--web-android-version",
                                          "--window-size", "--screenshot", "--rewarded-video",
                                          "--store", "--chat-app-id"};
  // Holds the original argument pointers without the flag, in their old order and with the program
  // name still first.
  std::vector<const char*> rest;
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i] ? argv[i] : "";
    if (i > 0 && arg == "--window") {
      o.window = true;
      continue;
    }
    rest.push_back(argv[i]);
    // The value is copied along with its option so that it is not looked at as a flag. In
    // "--screenshot --window" the second word is therefore the file's name and opens no window. An
    // option with nothing after it is passed on alone, for ReadOptions to deal with.
    if (i > 0 && std::find(std::begin(kValued), std::end(kValued), arg) != std::end(kValued) && i + 1 < argc) {
      rest.push_back(argv[++i]);
    }
  }
  result.error = platform::ReadOptions(static_cast<int>(rest.size()), rest.data(),
                                       {"--data-dir", "--seconds", "--log-level", "--backend", "--web-host",
                                        "--web-status", "--web-android-version", "--window-size", "--screenshot",
                                        "--rewarded-video", "--store", "--chat-app-id"},
                                       o.showHelp, apply);
  // A screenshot needs the window code even when nothing is shown, so both options are refused in
  // a build without it. An earlier error is kept, as this test runs only when the parse succeeded.
  if (result.ok() && !HasWindow() && (o.window || !o.screenshotPath.empty())) {
    result.error = std::string(o.window ? "option '--window'" : "option '--screenshot'") +
                   ": this build has no window (it was built without SDL2)";
  }
  return result;
}

// ---------------------------------------------------------------- Client

Client::Client(ClientOptions options, std::shared_ptr<engine::IClock> clock, const std::atomic<bool>* quitSignal)
    : options_(std::move(options)), clock_(std::move(clock)), quitSignal_(quitSignal) {
  dataDir_ = options_.dataDir.empty() ? platform::DefaultDataDir() : options_.dataDir;
}

// Covers the paths that leave without an explicit Stop; after one it does nothing.
Client::~Client() { Stop(); }

// Returns false with nothing left installed. A bad data folder is found before the first service
// is swapped, and a later failure goes through Stop.
bool Client::Start() {
  engine::Log::SetMinLevel(options_.logLevel);
  std::error_code ec;
  engine::CreatePrivateFolders(dataDir_, ec);
  if (ec || !std::filesystem::is_directory(dataDir_)) {
    engine::Log::Error("Cannot use the data folder '" + dataDir_ + "': " +
                       (ec ? ec.message() : std::string("not a folder")));
    return false;
  }

  // The setters return what they replace, which is kept so that Stop can hand it back. This lets a
  // client run inside a process that already has its own host and stores.
  previousHost_ = engine::Application::SetHost(std::make_shared<platform::DesktopHost>(dataDir_));
  const std::string prefsPath = (std::filesystem::path(dataDir_) / "preferences.json").string();
  previousStore_ = engine::PlayerPrefs::SetStore(std::make_shared<engine::PreferenceStore>(prefsPath));
  const std::string saveFilePath = (std::filesystem::path(dataDir_) / "savefile.json").string();
  previousSaveFile_ = engine::SaveFile::SetStore(std::make_shared<engine::PreferenceStore>(saveFilePath));
  // From here on Stop has something to undo. It ignores a client that has not reached this line,
  // so a new step that swaps global state belongs after the host and stores, with its own flag.
  started_ = true;

  // Made before the installs below because the backend and web clients are given its queue.
  engine_ = std::make_unique<engine::Engine>(clock_);
  InstallAudio();
  // If the backend fails the web client is not tried. Stop copes with either case, since a flag is
  // set only once its install is complete.
  if (!InstallBackend() || !InstallWebClient()) {
    Stop();
    return false;
  }
  // Done before the scene is loaded, so the services are already in place for the first
  // components.
  InstallAppServices();
  RegisterScenes(*engine_);
  engine_->LoadScene(kStartScene);
  if (quitSignal_) WatchQuitSignal();
  engine::Log::Info("burrow " + engine::Application::version() + " started");
  return true;
}

// Chooses between three backends: one handed in through the options, a new one inside the client,
// or one reached over http. A backend handed in wins over a url. Whatever can throw runs before
// the global client is replaced, so a failure leaves the previous one in place.
bool Client::InstallBackend() {
  std::shared_ptr<platform::IBackendClient> client;
  // Stays null only for the http backend; InstallChat uses that to choose the kind of chat.
  std::shared_ptr<platform::LocalBackend> local;
  try {
    if (options_.localBackend) {
      client = std::make_shared<platform::LocalBackendClient>(options_.localBackend, engine_->sharedQueue());
      local = options_.localBackend;
    } else if (options_.backendUrl.empty()) {
      platform::LocalBackendOptions options;
      // The database is written in the player's data folder, while the game's own data is read
      // from the folder set at build time.
      options.databasePath = (std::filesystem::path(dataDir_) / "backend.sqlite").string();
      options.dataFolder = BURROW_DATA_DIR;
      auto backend = std::make_shared<platform::LocalBackend>(std::move(options));
      client = std::make_shared<platform::LocalBackendClient>(backend, engine_->sharedQueue());
      local = std::move(backend);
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
  InstallChat(std::move(local));
  return true;
}

// An id from the command line wins over chat.json. A file that gives none costs only a warning:
// the factory is still installed, with an empty id, and the start goes on.
void Client::InstallChat(std::shared_ptr<platform::LocalBackend> local) {
  std::string appId = options_.chatAppId;
  if (appId.empty()) {
    std::string error;
    if (!ReadChatAppId(std::string(BURROW_DATA_DIR) + "/chat.json", appId, error)) {
      engine::Log::Warning("The chat has no application id: " + error);
    }
  }
  previousChatAppId_ = platform::ChatClients::SetAppId(std::move(appId));
  // With a local backend the chat is built on the same object the game's calls go to. Otherwise it
  // connects to the backend's url, so game and chat share one server in both cases.
  previousChatFactory_ = platform::ChatClients::SetFactory(
      local ? platform::LocalChatClientFactory(std::move(local))
            : platform::LoopbackChatClientFactory(platform::LoopbackChatClientOptions{.baseUrl = options_.backendUrl}));
  chatInstalled_ = true;
}

bool Client::InstallWebClient() {
  std::shared_ptr<platform::IWebClient> client;
  std::string base;
  try {
    if (!options_.webHostUrl.empty() || !options_.backendUrl.empty()) {
      base = !options_.webHostUrl.empty() ? options_.webHostUrl : WithTrailingSlash(options_.backendUrl);
      if (!options_.webStatus.empty() || options_.webAndroidVersion) {
        engine::Log::Warning("--web-status and --web-android-version set the web host inside the client; " + base +
                             " answers for itself (burrow-backend takes the same options)");
      }
      client = std::make_shared<platform::HttpWebClient>(platform::HttpWebClientOptions{}, engine_->sharedQueue());
    } else {
      auto host = std::make_shared<platform::WebHost>();
      // The host keeps its own defaults for a status or version that was not given.
      if (const auto setting = platform::WebHost::ParseStatusSetting(options_.webStatus)) host->Apply(*setting);
      if (options_.webAndroidVersion) host->SetAndroidVersion(*options_.webAndroidVersion);
      host->SetOffersFolder(BURROW_DATA_DIR "/offers");
      client = std::make_shared<platform::LocalWebClient>(host, engine_->sharedQueue());
      base = platform::kLocalWebHostBase;
      // Kept as a member as well as inside the web client; Stop drops this reference together with
      // the client.
      webHost_ = std::move(host);
    }
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Cannot set up the web client: ") + e.what());
    return false;
  }
  engine::Log::Info("Web host: " + base);
  previousWebClient_ = platform::WebClient::Set(std::move(client));
  // The list is replaced as a whole, so the base chosen above is the only default host until Stop
  // restores the old list.
  previousWebHosts_ = std::exchange(ConnectionStatus::defaultHosts, {base});
  // The offers' hostless picture links resolve against the same host.
  previousOfferHostBase_ = std::exchange(UIOfferImageManager::webHostBase, base);
  webInstalled_ = true;
  return true;
}

void Client::InstallAppServices() {
  const std::filesystem::path dir(dataDir_);
  auto clock = clock_;
  // Captures a copy of the clock's shared pointer and not the client, so a service can still stamp
  // its records if something holds it longer than the client lives.
  auto nowMs = [clock] { return clock->UtcMilliseconds(); };
  previousAnalytics_ =
      platform::Analytics::SetCurrent(std::make_shared<platform::JsonLinesAnalytics>(dir / "analytics.jsonl", nowMs));
  // The attribution client's own id stands for the device, as on a phone.
  previousAttribution_ = platform::Attribution::SetCurrent(std::make_shared<platform::JsonLinesAttribution>(
      dir / "attribution.jsonl", engine::Application::deviceUniqueIdentifier(), nowMs));
  previousNotifications_ = platform::LocalNotifications::SetCurrent(
      std::make_shared<platform::FileLocalNotifications>(dir / "notifications.json", nowMs));
  const auto advertAnswer = platform::LocalRewardedVideo::ParseAnswer(options_.rewardedVideo);
  // Without a usable answer in the options an advert counts as watched to the end.
  previousRewardedVideo_ = platform::RewardedVideo::Set(std::make_shared<platform::LocalRewardedVideo>(
      advertAnswer.value_or(platform::ShowResult::Finished)));
  // Unconfirmed purchases wait in the data folder for the next start.
  auto store = std::make_shared<platform::LocalInAppStore>((dir / "store_pending.json").string());
  // An outcome that is absent or does not parse leaves the one the store was constructed with.
  store->outcome = platform::LocalInAppStore::ParseOutcome(options_.store).value_or(store->outcome);
  previousInAppStore_ = platform::InAppStore::Set(std::move(store));
  // The sign-in and the error screen report through the core; they stay connected after
  // the stop, as the facade itself stays reachable.
  MyAnalytics::ConnectReports();
  appServicesInstalled_ = true;
}

void Client::WatchQuitSignal() {
  // Re-posted each frame; the flag is all a signal handler may safely touch.
  engine_->queue().Post([this] {
    // Relaxed order is enough, as the flag stands alone and no other data is read on the strength
    // of it. Returning after the request, without posting again, ends the chain.
    if (quitSignal_->load(std::memory_order_relaxed)) {
      engine::Log::Info("Quit requested");
      engine_->RequestQuit();
      return;
    }
    WatchQuitSignal();
  });
}

// Safe to call more than once: the first call clears started_, so the one from the destructor
// returns at once. The steps between are tied to their flags because Start also calls this when it
// has failed halfway.
void Client::Stop() {
  if (!started_) return;
  started_ = false;
  // The engine goes first: components may still write preferences while being destroyed.
  engine_.reset();
  // After the engine: the chat disconnects while it is destroyed.
  if (chatInstalled_) {
    platform::ChatClients::SetFactory(std::move(previousChatFactory_));
    platform::ChatClients::SetAppId(std::move(previousChatAppId_));
    chatInstalled_ = false;
  }
  // After the engine: components may still call the backend while being destroyed.
  if (backendInstalled_) {
    platform::BackendClient::Set(std::move(previousBackend_));
    backendInstalled_ = false;
  }
  if (webInstalled_) {
    platform::WebClient::Set(std::move(previousWebClient_));
    ConnectionStatus::defaultHosts = std::move(previousWebHosts_);
    UIOfferImageManager::webHostBase = std::move(previousOfferHostBase_);
    webHost_.reset();
    webInstalled_ = false;
  }
  // After the engine: the notification manager schedules while it is destroyed.
  if (appServicesInstalled_) {
    platform::Analytics::SetCurrent(std::move(previousAnalytics_));
    platform::Attribution::SetCurrent(std::move(previousAttribution_));
    platform::LocalNotifications::SetCurrent(std::move(previousNotifications_));
    platform::RewardedVideo::Set(std::move(previousRewardedVideo_));
    platform::InAppStore::Set(std::move(previousInAppStore_));
    appServicesInstalled_ = false;
  }
  if (audioInstalled_) {
    platform::Audio::SetCurrent(std::move(previousAudio_));
    audioInstalled_ = false;
  }
  // Both saves come before their store is swapped back; the other way round they would act on the
  // restored store, and values written while the engine was destroyed would not be saved by them.
  engine::PlayerPrefs::Save();
  engine::PlayerPrefs::SetStore(std::move(previousStore_));
  engine::SaveFile::Save();
  engine::SaveFile::SetStore(std::move(previousSaveFile_));
  // Put back last, as it was the first to be set in Start, so the client's host is still current
  // during the saves.
  engine::Application::SetHost(std::move(previousHost_));
  engine::Log::Info("burrow stopped");
}

void Client::InstallAudio() {
  // No device here: the local audio keeps a record of what would sound. A broken registry
  // leaves the game silent, never stopped.
  platform::SoundRegistry registry;
  std::string error;
  // A failed load is logged and the start goes on; this method has no result for Start to test.
  if (!platform::LoadSoundRegistryFile(std::string(BURROW_DATA_DIR) + "/sounds.json", registry, error)) {
    engine::Log::Error("Cannot read the sound registry: " + error);
  }
  // Installed whether or not the registry was read, so there is a current audio object in both
  // cases. It shares the client's clock.
  previousAudio_ = platform::Audio::SetCurrent(std::make_shared<platform::LocalAudio>(clock_, std::move(registry)));
  audioInstalled_ = true;
}

// Returns 1 when the window or the client can't start, the windowed run's status when there is a
// window, and 0 after a headless run. The quit flag is read through the pointer during the run, so
// it must outlive this call.
int RunClient(const ClientOptions& options, const std::atomic<bool>* quitSignal) {
  Client client(options, std::make_shared<engine::SystemClock>(), quitSignal);
  std::unique_ptr<engine::render::IWindow> window;
  // A screenshot alone also needs a window to draw in; options.window is then false, and passing
  // it on is what keeps that window off the screen.
  if (options.window || !options.screenshotPath.empty()) {
    std::string error;
    window = OpenWindow(options.windowWidth, options.windowHeight, options.window, error);
    if (!window) {
      engine::Log::Error("Cannot open the window: " + error);
      return 1;
    }
    // The screens are built for the window from the first scene on.
    engine::ui::Screen::SetSize(window->width(), window->height());
  }
  // A failed Start has already cleaned up after itself, so there is nothing to stop here.
  if (!client.Start()) return 1;
  int status = 0;
  if (window) {
    status = RunWindowed(client.engine(), *window, options);
  } else {
    client.engine().Run(kFramesPerSecond, options.seconds);
  }
  // Stopped by hand so that the engine is destroyed while the window still exists. The window is
  // declared after the client, so leaving that to the destructor would close the window first.
  client.Stop();
  return status;
}

}  // namespace burrow
