/*
 * Checks the command line parser and then whole runs of the client, from start to stop. The parser
 * tests are tables of arguments, each row giving either the options expected back or a fragment of
 * the error. The client tests share a fixture with a temporary folder, start a Client there on a
 * manual clock, step frames by hand and look at process-wide state such as the application host
 * and the current backend, web and audio clients. Because that state outlives a Client, tests note
 * it before Start and compare it again after Stop. Two tests leave Client out and register the
 * scenes on a bare engine.
 */
#include "app/Client.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <fstream>
#include <utility>
#include <vector>

#include "app/Scenes.h"
#include "app/WindowedClient.h"
#include "engine/Log.h"
#include "engine/ui/Query.h"
#include "ui/AlertManager.h"
#include "core/signin/ConnectionStatus.h"
#include "engine/Application.h"
#include "engine/Preferences.h"
#include "market/UIOfferImageManager.h"
#include "platform/HttpBackendClient.h"
#include "platform/WebClient.h"
#include "server/LocalBackendClient.h"
#include "ui/PopupSettings.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {
namespace {
namespace fs = std::filesystem;

// Puts a program name in front because ParseArguments takes argv[0] as the program: {"--seconds",
// "5"} goes in with an argc of 3. The vector is taken by value, so the insert leaves the caller's
// table alone. Unlike the argv of main, this array has no null pointer at its end, so only argc
// marks where it stops.
ParsedArguments Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "burrow");
  return ParseArguments(static_cast<int>(args.size()), args.data());
}

TEST(ParseArgumentsTest, GoodCommandLines) {
  struct Case {
    std::vector<const char*> args;
    std::string dataDir;
    double seconds;
    engine::LogLevel level;
    bool help;
  };
  // An empty folder in a row means the parser leaves dataDir empty; it does not fill in the
  // default folder itself.
  const Case cases[] = {
      {{}, "", 0, engine::LogLevel::Info, false},
      {{"--help"}, "", 0, engine::LogLevel::Info, true},
      {{"-h"}, "", 0, engine::LogLevel::Info, true},
      {{"--data-dir", "/tmp/b", "--seconds", "5"}, "/tmp/b", 5, engine::LogLevel::Info, false},
      {{"--seconds=0.25", "--log-level=WARNING"}, "", 0.25, engine::LogLevel::Warning, false},
      {{"--log-level", "error", "--data-dir=rel dir"}, "rel dir", 0, engine::LogLevel::Error, false},
      {{"--seconds", "1", "--seconds", "2"}, "", 2, engine::LogLevel::Info, false},  // the last one wins
  };
  for (const Case& c : cases) {
    const ParsedArguments p = Parse(c.args);
    // Shows the parser's message when a check below fails; ok() alone would only report false.
    SCOPED_TRACE(p.error);
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p.options.dataDir, c.dataDir);
    // Comparing doubles exactly works here because 0, 0.25, 1, 2 and 5 all have exact binary
    // forms.
    EXPECT_EQ(p.options.seconds, c.seconds);
    EXPECT_EQ(p.options.logLevel, c.level);
    EXPECT_EQ(p.options.showHelp, c.help);
  }
}

TEST(ParseArgumentsTest, BadCommandLinesSayWhatIsWrong) {
  struct Case {
    std::vector<const char*> args;
    // Only a fragment of the error, looked up with find, so a row can name just the part it is
    // about.
    std::string message;
  };
  // "5s" shows that the whole value must be a number, and "1e999" that one too large for a double
  // is refused. Zero is refused although the field's default of 0 means "until quit", so that mode
  // is had by leaving the option out. "--help" does not end the reading early: a bad option after
  // it is still an error. A missing value and an empty one, as in "--data-dir=", get different
  // messages.
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--bogus=1"}, "unknown option '--bogus=1'"},
      {{"stray"}, "unexpected argument 'stray'"},
      {{"--seconds"}, "option '--seconds' needs a value"},
      {{"--data-dir"}, "option '--data-dir' needs a value"},
      {{"--data-dir="}, "option '--data-dir' needs a folder"},
      {{"--seconds", "0"}, "needs a positive number, not '0'"},
      {{"--seconds", "-3"}, "not '-3'"},
      {{"--seconds", "abc"}, "not 'abc'"},
      {{"--seconds", "5s"}, "not '5s'"},
      {{"--seconds", "nan"}, "not 'nan'"},
      {{"--seconds", "inf"}, "not 'inf'"},
      {{"--seconds", "1e999"}, "not '1e999'"},
      {{"--seconds", ""}, "not ''"},
      {{"--log-level", "debug"}, "needs info, warning or error, not 'debug'"},
      {{"--help", "--bogus"}, "unknown option '--bogus'"},
  };
  for (const Case& c : cases) {
    const ParsedArguments p = Parse(c.args);
    EXPECT_FALSE(p.ok()) << c.message;
    EXPECT_NE(p.error.find(c.message), std::string::npos) << p.error;
  }
}

TEST(ParseArgumentsTest, BackendUrlIsCheckedWhenRead) {
  struct Case {
    std::vector<const char*> args;
    std::string url;      // accepted
    std::string message;  // or refused with
  };
  const Case cases[] = {
      {{"--backend", "http://127.0.0.1:8421"}, "http://127.0.0.1:8421", ""},
      {{"--backend=http://[::1]:9000/game"}, "http://[::1]:9000/game", ""},
      {{"--backend", "http://example.com:8421"}, "", "option '--backend': bad backend URL 'http://example.com:8421'"},
      {{"--backend", "127.0.0.1:8421"}, "", "needs http:// or https://"},
      {{"--backend", "http://127.0.0.1:0"}, "", "port"},
      {{"--backend"}, "", "option '--backend' needs a value"},
  };
  for (const Case& c : cases) {
    const ParsedArguments p = Parse(c.args);
    // The last argument is the address, which tells the rows apart where the first is mostly just
    // "--backend". back() needs a row with at least one argument.
    SCOPED_TRACE(c.args.back());
    if (c.message.empty()) {
      ASSERT_TRUE(p.ok()) << p.error;
      EXPECT_EQ(p.options.backendUrl, c.url);
    } else {
      EXPECT_FALSE(p.ok());
      EXPECT_NE(p.error.find(c.message), std::string::npos) << p.error;
    }
  }
}

TEST(ParseArgumentsTest, WebHostOptions) {
  struct Case {
    std::vector<const char*> args;
    std::string webHost;
    std::string status;
    std::optional<int> version;
    std::string message;  // or refused with
  };
  const Case cases[] = {
      {{"--web-host", "http://127.0.0.1:8421"}, "http://127.0.0.1:8421/", "", std::nullopt, ""},
      {{"--web-host=https://web.example.com/files/"}, "https://web.example.com/files/", "", std::nullopt, ""},
      {{"--web-status", "um", "--web-android-version", "18"}, "", "um", 18, ""},
      {{"--web-status=fail", "--web-android-version=0"}, "", "fail", 0, ""},
      {{"--web-host", "http://example.com/"}, "", "", std::nullopt, "option '--web-host': bad web address"},
      {{"--web-host", "http://127.0.0.1/?r=1"}, "", "", std::nullopt, "may not have a query"},
      {{"--web-status", "down"}, "", "", std::nullopt, "needs ok, um or fail, not 'down'"},
      {{"--web-android-version", "-1"}, "", "", std::nullopt, "needs a whole number from 0, not '-1'"},
      {{"--web-android-version", "x"}, "", "", std::nullopt, "not 'x'"},
  };
  for (const Case& c : cases) {
    const ParsedArguments p = Parse(c.args);
    SCOPED_TRACE(c.args.front());
    if (c.message.empty()) {
      ASSERT_TRUE(p.ok()) << p.error;
      EXPECT_EQ(p.options.webHostUrl, c.webHost);
      EXPECT_EQ(p.options.webStatus, c.status);
      // An empty optional equals only another empty one, so this tells a version given as 0 from
      // one not given at all.
      EXPECT_EQ(p.options.webAndroidVersion, c.version);
    } else {
      EXPECT_FALSE(p.ok());
      EXPECT_NE(p.error.find(c.message), std::string::npos) << p.error;
    }
  }
}

TEST(ParseArgumentsTest, WindowOptions) {
  if (!HasWindow()) {
    // A headless build says so rather than running without the window asked for.
    for (const char* arg : {"--window", "--screenshot=a.png"}) {
      const ParsedArguments p = Parse({arg});
      EXPECT_NE(p.error.find("this build has no window"), std::string::npos) << p.error;
    }
    // The table below expects the window options to be accepted, which holds only in a build with
    // a window.
    return;
  }
  struct Case {
    std::vector<const char*> args;
    bool window;
    int width, height;
    std::string screenshot;
    std::string message;  // or refused with
  };
  // In "0x960" the width is 0, below the minimum of 64, and in "540x99999" the height is above
  // 8192. "--window=yes" is refused because the flag takes no value. Rows with a message carry
  // zeros for the size, which are not compared.
  const Case cases[] = {
      {{}, false, 540, 960, "", ""},
      {{"--window"}, true, 540, 960, "", ""},
      {{"--window-size", "720x1280", "--window"}, true, 720, 1280, "", ""},
      {{"--screenshot=/tmp/s.png", "--seconds", "2"}, false, 540, 960, "/tmp/s.png", ""},
      // A value that reads like the flag is still the other option's value.
      {{"--data-dir", "--window"}, false, 540, 960, "", ""},
      {{"--window-size", "540"}, false, 0, 0, "", "needs WIDTHxHEIGHT, each from 64 to 8192, not '540'"},
      {{"--window-size", "0x960"}, false, 0, 0, "", "not '0x960'"},
      {{"--window-size", "540x99999"}, false, 0, 0, "", "not '540x99999'"},
      {{"--window-size", "-5x10"}, false, 0, 0, "", "not '-5x10'"},
      {{"--window-size", "540x960x2"}, false, 0, 0, "", "not '540x960x2'"},
      {{"--screenshot="}, false, 0, 0, "", "option '--screenshot' needs a file"},
      {{"--window=yes"}, false, 0, 0, "", "unknown option '--window=yes'"},
  };
  for (const Case& c : cases) {
    const ParsedArguments p = Parse(c.args);
    // The first row has no arguments, and front() on an empty vector is undefined behaviour.
    SCOPED_TRACE(c.args.empty() ? "" : c.args.front());
    if (c.message.empty()) {
      ASSERT_TRUE(p.ok()) << p.error;
      EXPECT_EQ(p.options.window, c.window);
      EXPECT_EQ(p.options.windowWidth, c.width);
      EXPECT_EQ(p.options.windowHeight, c.height);
      EXPECT_EQ(p.options.screenshotPath, c.screenshot);
    } else {
      EXPECT_FALSE(p.ok());
      EXPECT_NE(p.error.find(c.message), std::string::npos) << p.error;
    }
  }
  EXPECT_NE(UsageText().find("--window-size WxH"), std::string::npos);
}

TEST(ParseArgumentsTest, TheRewardedVideoAnswerIsOneOfItsFourWords) {
  EXPECT_EQ(Parse({}).options.rewardedVideo, "finished");
  for (const char* answer : {"finished", "skipped", "failed", "none"}) {
    const ParsedArguments p = Parse({"--rewarded-video", answer});
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_EQ(p.options.rewardedVideo, answer);
  }
  // The message must list the accepted words in this order, so a new answer means changing this
  // text as well as the loop above.
  const ParsedArguments p = Parse({"--rewarded-video", "watched"});
  EXPECT_NE(p.error.find("option '--rewarded-video' needs finished, skipped, failed or none, not 'watched'"),
            std::string::npos)
      << p.error;
}

TEST(ParseArgumentsTest, TheStoreOutcomeIsOneOfItsFourWords) {
  EXPECT_EQ(Parse({}).options.store, "complete");
  // "failed-initialise" begins with "fail"; comparing the stored value shows that the longer word
  // is kept whole.
  for (const char* outcome : {"complete", "fail", "cancel", "failed-initialise"}) {
    const ParsedArguments p = Parse({"--store", outcome});
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_EQ(p.options.store, outcome);
  }
  const ParsedArguments p = Parse({"--store", "refund"});
  EXPECT_NE(p.error.find("option '--store' needs complete, fail, cancel or failed-initialise, not 'refund'"),
            std::string::npos)
      << p.error;
}

TEST(ParseArgumentsTest, UsageNamesEveryOption) {
  const std::string usage = UsageText();
  // This list is kept by hand, so a new option has to be added here to be checked. "--window-size"
  // is looked for in the WindowOptions test instead.
  for (const char* option : {"--help", "--data-dir", "--seconds", "--log-level", "--backend", "--web-host",
                             "--web-status", "--web-android-version", "--rewarded-video", "--store"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

// A new folder for each test keeps one test's database and preferences from being read by the
// next.
struct ClientTest : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    // mkdtemp writes the unique name over the six X's in place, so it needs a writable buffer; a
    // const string or a literal would not do.
    std::string pattern = (fs::temp_directory_path() / "burrow-client-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  // Runs after a failed assertion too, and after the clients in the test body are destroyed, so
  // nothing of theirs is still using the folder when it is removed. The minimum log level belongs
  // to the process, so it is put back for the next test.
  void TearDown() override {
    engine::Log::SetMinLevel(engine::LogLevel::Info);
    fs::remove_all(dir);
  }
};

TEST_F(ClientTest, StartsInTheStartSceneStopsOnTheQuitSignalAndSavesPreferences) {
  // This folder does not exist yet; Start has to make it.
  const fs::path data = dir / "data";
  auto clock = std::make_shared<engine::ManualClock>();
  // The client keeps a pointer to this flag, so the flag is declared first and outlives it.
  std::atomic<bool> quit{false};
  engine::LogCapture log;
  // A reference, not a copy: the check after Stop compares addresses to see that the very same
  // host is back.
  const auto& hostBefore = engine::Application::Host();
  {
    Client client({.dataDir = data.string()}, clock, &quit);
    ASSERT_TRUE(client.Start());
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_EQ(engine::Application::persistentDataPath(), data.string());
    EXPECT_EQ(engine::Application::platform(), engine::RuntimePlatform::Desktop);
    EXPECT_TRUE(log.Contains("burrow " + engine::Application::version() + " started", engine::LogLevel::Info));

    client.engine().StepFrames(3, 1.0 / 60);
    EXPECT_EQ(client.engine().activeScene().name, "start");
    EXPECT_EQ(client.engine().activeScene().buildIndex, 0);
    EXPECT_FALSE(client.engine().quitRequested());
    // The flag is looked at once a frame, so setting it changes nothing until the next Step.
    quit = true;
    client.engine().Step(1.0 / 60);
    EXPECT_TRUE(client.engine().quitRequested());

    // Set while the client's own store is installed, so the value should reach the file in the
    // data folder and not the store that was there before.
    engine::PlayerPrefs::SetInt("VARNOCK_CHECK", 7);
    client.Stop();
  }
  EXPECT_TRUE(log.Contains("burrow stopped", engine::LogLevel::Info));
  EXPECT_EQ(&engine::Application::Host(), &hostBefore);  // restored
  // PlayerPrefs is back on the earlier store, which never had the key; the 7 is found only by
  // opening the saved file directly.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("VARNOCK_CHECK"));
  EXPECT_EQ(engine::PreferenceStore((data / "preferences.json").string()).GetInt("VARNOCK_CHECK"), 7);
}

TEST_F(ClientTest, InstallsTheChosenBackendClientUntilStop) {
  // Stop is expected to leave no backend, which means something only if there was none to begin
  // with.
  ASSERT_EQ(platform::BackendClient::Current(), nullptr);
  {
    Client client({.dataDir = dir.string()}, std::make_shared<engine::ManualClock>());
    ASSERT_TRUE(client.Start());
    // dynamic_cast gives null both for another type and for no client at all, so one check covers
    // both.
    EXPECT_NE(dynamic_cast<platform::LocalBackendClient*>(platform::BackendClient::Current()), nullptr);
    EXPECT_TRUE(fs::is_regular_file(dir / "backend.sqlite"));
    client.Stop();
    EXPECT_EQ(platform::BackendClient::Current(), nullptr);
  }
  {
    // Made without a connection: nothing listens there, and nothing is asked yet.
    Client client({.dataDir = dir.string(), .backendUrl = "http://127.0.0.1:9"},
                  std::make_shared<engine::ManualClock>());
    ASSERT_TRUE(client.Start());
    auto* http = dynamic_cast<platform::HttpBackendClient*>(platform::BackendClient::Current());
    ASSERT_NE(http, nullptr);
    EXPECT_EQ(http->url().port, 9);
    client.Stop();
    EXPECT_EQ(platform::BackendClient::Current(), nullptr);
  }
}

TEST_F(ClientTest, InstallsTheLocalAudioWithTheSoundRegistryUntilStop) {
  // Kept only to compare addresses, before and after the run.
  platform::IAudio* before = &platform::Audio::Current();
  {
    Client client({.dataDir = dir.string()}, std::make_shared<engine::ManualClock>());
    ASSERT_TRUE(client.Start());
    auto* audio = dynamic_cast<platform::LocalAudio*>(&platform::Audio::Current());
    ASSERT_NE(audio, nullptr);
    ASSERT_NE(audio, before);
    EXPECT_FALSE(audio->LoadSoundAssets(SoundFxManager::kSoundsFolder).empty());
    client.engine().LoadScene(kGameScene);
    client.engine().Step(1.0 / 60);
    ASSERT_EQ(client.engine().activeScene().buildIndex, kGameScene);
    ASSERT_NE(SoundFxManager::Instance(), nullptr);
    // The expected count is the numeric value of CLAIM_REWARDS itself, so renumbering that enum
    // moves the number expected here.
    EXPECT_EQ(SoundFxManager::Instance()->sounds.size(), static_cast<size_t>(Sfx::CLAIM_REWARDS));
    ASSERT_NE(PopupSettings::Instance(), nullptr);
    // front() on an empty list is undefined behaviour, so the test must stop here if nothing was
    // played.
    ASSERT_FALSE(audio->played().empty());
    EXPECT_EQ(audio->played().front().clip, "main_theme");
    client.Stop();
  }
  EXPECT_EQ(&platform::Audio::Current(), before);
}

TEST_F(ClientTest, InstallsTheWebClientAndTheWatchdogsHostUntilStop) {
  ASSERT_EQ(platform::WebClient::Current(), nullptr);
  // Both values are copied, since Start writes over these statics and a reference would follow the
  // change.
  const auto hostsBefore = ConnectionStatus::defaultHosts;
  const std::string offersBefore = UIOfferImageManager::webHostBase;
  struct Case {
    ClientOptions options;
    bool embedded;
    std::string host;
  };
  // The rows show the order of choice: with neither address the host inside the process is used;
  // with a backend address alone, that server is used with a slash added; with both, the web
  // host's own address wins, so port 10 is expected and not 9.
  const Case cases[] = {
      {{.dataDir = dir.string()}, true, platform::kLocalWebHostBase},
      {{.dataDir = dir.string(), .backendUrl = "http://127.0.0.1:9"}, false, "http://127.0.0.1:9/"},
      {{.dataDir = dir.string(), .backendUrl = "http://127.0.0.1:9", .webHostUrl = "http://127.0.0.1:10/web/"},
       false,
       "http://127.0.0.1:10/web/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    Client client(c.options, std::make_shared<engine::ManualClock>());
    ASSERT_TRUE(client.Start());
    EXPECT_EQ(dynamic_cast<platform::LocalWebClient*>(platform::WebClient::Current()) != nullptr, c.embedded);
    EXPECT_EQ(dynamic_cast<platform::HttpWebClient*>(platform::WebClient::Current()) != nullptr, !c.embedded);
    EXPECT_EQ(client.embeddedWebHost() != nullptr, c.embedded);
    // The list must hold exactly this one host, so Start replaces the earlier hosts and does not
    // add to them.
    EXPECT_EQ(ConnectionStatus::defaultHosts, std::vector<std::string>{c.host});
    EXPECT_EQ(UIOfferImageManager::webHostBase, c.host) << "the offers' pictures come from the same host";
    // Stop is called while the client still exists, so the checks below test Stop itself and not
    // the destructor, and the next row begins from the earlier state.
    client.Stop();
    EXPECT_EQ(platform::WebClient::Current(), nullptr);
    EXPECT_EQ(ConnectionStatus::defaultHosts, hostsBefore);
    EXPECT_EQ(UIOfferImageManager::webHostBase, offersBefore);
  }
}

TEST_F(ClientTest, TheEmbeddedWebHostAnswersAsTheCommandLineSays) {
  struct Case {
    std::string status;
    std::optional<int> version;
    ConnectionStatus::CSSreen screen;
  };
  // In the last row the status is "ok", so it is the version 18 alone that brings up the
  // NewVersion screen.
  const Case cases[] = {
      {"um", std::nullopt, ConnectionStatus::CSSreen::UnderMaintenance},
      {"fail", std::nullopt, ConnectionStatus::CSSreen::NotConnected},
      {"ok", 18, ConnectionStatus::CSSreen::NewVersion},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    Client client({.dataDir = dir.string(), .webStatus = c.status, .webAndroidVersion = c.version},
                  std::make_shared<engine::ManualClock>());
    ASSERT_TRUE(client.Start());
    // Ten frames are about 0.17 seconds of engine time; the watchdog has to ask, get its answer
    // and show the screen within them.
    client.engine().StepFrames(10, 1.0 / 60);
    const ConnectionStatus* watchdog = ConnectionStatus::Instance();
    ASSERT_NE(watchdog, nullptr);
    // Read before Stop, which destroys the engine that runs the watchdog.
    EXPECT_EQ(watchdog->shownScreen(), c.screen);
    EXPECT_FALSE(ConnectionStatus::connected);
    client.Stop();
  }
}

TEST_F(ClientTest, UnusableBackendDatabaseIsAnError) {
  // SQLite can't open a folder as a database file. The data folder itself is good, so the failure
  // comes from the backend and not from the step that UnusableDataFolderIsAnError covers.
  fs::create_directories(dir / "backend.sqlite");  // a folder where the database should be
  engine::LogCapture log;
  Client client({.dataDir = dir.string()}, std::make_shared<engine::ManualClock>());
  EXPECT_FALSE(client.Start());
  EXPECT_TRUE(log.Contains("Cannot set up the backend", engine::LogLevel::Error));
  // A failed Start must leave no backend installed, even before Stop or the destructor runs.
  EXPECT_EQ(platform::BackendClient::Current(), nullptr);
}

TEST_F(ClientTest, AllScenesAreRegistered) {
  engine::Engine engine(std::make_shared<engine::ManualClock>());
  RegisterScenes(engine);
  const char* names[] = {"start", "menu", "game"};
  // The index is both the scene's build index and its place in the names, so 1 must be "menu";
  // reordering the scenes breaks this.
  for (int i = 0; i < 3; ++i) {
    engine.LoadScene(i);
    engine.Step(0.016);
    EXPECT_EQ(engine.activeScene().buildIndex, i);
    EXPECT_EQ(engine.activeScene().name, names[i]);
  }
}

TEST_F(ClientTest, TheGameSceneHoldsTheFooterTheBadgesAndTheStartScreen) {
  engine::Engine engine(std::make_shared<engine::ManualClock>());
  engine::LogCapture log;
  RegisterScenes(engine);
  engine.LoadScene(kStartScene);
  engine.Step(0.016);
  // Taken in the start scene, so that the same object can be recognised after the game scene has
  // loaded.
  const AlertManager* alerts = AlertManager::Instance();
  ASSERT_NE(alerts, nullptr);
  engine.LoadScene(kGameScene);
  engine.StepFrames(2, 0.016);
  EXPECT_EQ(AlertManager::Instance(), alerts) << "one manager across the loads";
  // The pointer check alone would miss a second manager made by the game scene but not returned by
  // Instance().
  EXPECT_EQ(engine.FindObjectsOfType<AlertManager>().size(), 1u);
  EXPECT_EQ(alerts->Registered(AlertManager::AlertType::CRATE_AVAILABLE).size(), 1u);
  for (const char* tab : {"MARKET", "BUILD", "SHELTER", "MAP", "EQUIPMENT", "START", "CLEAR DATA"}) {
    EXPECT_NE(engine::ui::FindButton(engine, tab), nullptr) << tab;
  }
}

TEST_F(ClientTest, TheDataFolderAndItsSecretsAreTheOwnersAlone) {
  // Fixes the mask so the result does not depend on the shell's. Under 022, folders asked for with
  // 0777 come out as 0755 and files asked for with 0666 as 0644, so the 0700 and 0600 expected
  // below can't come from the mask. It holds for the whole process, so the old one is put back
  // after the run.
  const mode_t oldMask = ::umask(022);
  // Two missing levels, so that the parent made on the way is checked as well as the data folder.
  const fs::path data = dir / "share" / "burrow";
  {
    Client client({.dataDir = data.string()}, std::make_shared<engine::ManualClock>());
    ASSERT_TRUE(client.Start());
    // Gives Stop a value to save, so that preferences.json has content when its mode is read.
    engine::PlayerPrefs::SetInt("VARNOCK_CHECK", 1);
    client.Stop();
  }
  ::umask(oldMask);
  for (const auto& [path, mode] : std::vector<std::pair<fs::path, unsigned>>{{dir / "share", 0700},
                                                                             {data, 0700},
                                                                             {data / "device-id", 0600},
                                                                             {data / "preferences.json", 0600},
                                                                             {data / "backend.sqlite", 0600}}) {
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0) << path;
    // st_mode also holds the file type, which the mask 0777 removes. A failure prints decimal
    // numbers: 384 is 0600 and 448 is 0700.
    EXPECT_EQ(st.st_mode & 0777, mode) << path;
  }
}

TEST_F(ClientTest, UnusableDataFolderIsAnError) {
  // A plain file stands where the parent folder should be. Making a folder below a file fails for
  // every user, while a read-only folder would not stop root.
  const fs::path blocker = dir / "file";
  { std::ofstream(blocker) << "x"; }
  // Made before Start so that it catches the error logged there.
  engine::LogCapture log;
  Client client({.dataDir = (blocker / "data").string()}, std::make_shared<engine::ManualClock>());
  EXPECT_FALSE(client.Start());
  EXPECT_TRUE(log.Contains("Cannot use the data folder", engine::LogLevel::Error));
}

}  // namespace
}  // namespace burrow
