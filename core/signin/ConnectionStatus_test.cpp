/*
 * Drives a ConnectionStatus watchdog through a real engine on a manual clock, with web answers
 * coming from a local web host or a per-test script. The fixture builds the engine, scenes, host
 * and web client. A test then sets the host's state, calls Boot() to load the start scene, and
 * steps frames with Run or RunUntil before checking the screen, the time scale and the recorded
 * requests. Much of the state checked is static and outlives an engine, so it is reset before and
 * after each test. Settings that the start scene or its first requests read must be in place
 * before Boot().
 */
#include "core/signin/ConnectionStatus.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "backend/gateway/PlayfabUtils.h"
#include "core/AnalyticsReports.h"
#include "core/GameEvents.h"
#include "core/signin/Catalog.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Query.h"
#include "platform/HttpTransport.h"
#include "platform/WebClient.h"
#include "platform/WebTestSupport.h"
#include "server/WebHost.h"

namespace burrow {
namespace {

using CSSreen = ConnectionStatus::CSSreen;
using Texts = ConnectionStatus::Texts;

constexpr int kStart = 0;
constexpr int kGame = 2;
// Length of one stepped frame in seconds: Run(0.5) is 10 frames. Timing tolerances in the tests
// are given as multiples of it.
constexpr double kFrame = 0.05;

// Answers from a local web host, or from a script; records every request with the real
// time it was made at.
class ScriptedWebClient final : public platform::IWebClient {
 public:
  struct Answer {
    int status = 200;
    std::string body;
    std::string error;
  };
  struct Request {
    std::string url;
    double at;
  };

  ScriptedWebClient(engine::Engine& engine, std::shared_ptr<platform::WebHost> host)
      : engine_(engine), local_(std::move(host), engine.sharedQueue()) {}

  // When set, answers instead of the web host.
  std::function<Answer(const std::string& url)> script;
  std::vector<Request> requests;

  // The request is recorded before it is answered, so Of() also counts requests still waiting for
  // a reply. The script runs at once, but its answer goes through the engine's queue, so the
  // caller's callback is not entered from inside Get.
  void Get(const std::string& url, const platform::WebHeaders& headers, platform::WebCallback callback) override {
    requests.push_back({url, engine_.realtimeSinceStartup()});
    if (!script) {
      local_.Get(url, headers, std::move(callback));
      return;
    }
    Answer a = script(url);
    engine_.queue().Post([callback = std::move(callback), a = std::move(a)] { callback(a.status, a.body, a.error); });
  }

  // Matches the name between "/" and "?", so "status.html" finds ".../status.html?r=123" but not a
  // URL without a query. The copies keep the order in which the requests were made, which the gap
  // measurements rely on.
  std::vector<Request> Of(const std::string& file) const {
    std::vector<Request> found;
    for (const auto& r : requests) {
      if (r.url.find("/" + file + "?") != std::string::npos) found.push_back(r);
    }
    return found;
  }

 private:
  engine::Engine& engine_;
  platform::LocalWebClient local_;
};

bool IsStatus(const std::string& url) { return url.find("/status.html?") != std::string::npos; }

// Member order matters here: scopedHost is initialised from host, so host has to be declared
// first. The engine is created in SetUp and not as an initialiser, because Fresh() replaces it
// within a test.
struct ConnectionStatusTest : ::testing::Test {
  std::shared_ptr<engine::ManualClock> clock;
  std::shared_ptr<engine::BasicApplicationHost> host = std::make_shared<engine::BasicApplicationHost>();
  engine::ScopedApplicationHost scopedHost{host};
  // The app-start reports handed to the analytics.
  int appStarts = 0;
  std::unique_ptr<engine::Engine> engine;
  std::shared_ptr<platform::WebHost> webHost;
  std::shared_ptr<ScriptedWebClient> web;
  std::shared_ptr<platform::IWebClient> previousWeb;
  // Read by the start scene's builder when the scene loads, so a test sets it after SetUp and
  // before Boot(). Being static, it can be reached from the builder lambda, which captures
  // nothing.
  static inline bool versionCheckOverride = false;

  void SetUp() override {
    ResetStatics();
    clock = std::make_shared<engine::ManualClock>();
    engine = std::make_unique<engine::Engine>(clock);
    engine->RegisterScene(kStart, "start", [](engine::Engine& e) {
      // Objects of a scene wake once it is built: editor data goes in before.
      e.CreateObject("ConnectionStatus").AddComponent<ConnectionStatus>().versionCheckOverride = versionCheckOverride;
      e.CreateObject("TitleData").AddComponent<TitleData>();
    });
    engine->RegisterScene(1, "menu", [](engine::Engine&) {});
    engine->RegisterScene(kGame, "game", [](engine::Engine&) {});
    webHost = std::make_shared<platform::WebHost>();
    // Exactly the forced version: the check asks for an update from one above it, so by default a
    // test passes the version check.
    webHost->SetAndroidVersion(Const::forceUpdateVersion);
    web = std::make_shared<ScriptedWebClient>(*engine, webHost);
    // Set hands back the client it replaces; TearDown puts that one in place again.
    previousWeb = platform::WebClient::Set(web);
    host->screenKeptAwake = false;
    appStarts = 0;
    AnalyticsReports::appStart = [this] { ++appStarts; };
  }

  // The engine goes first, so its objects are destroyed while the web client is still installed.
  // The statics are reset after that, which also overrides whatever the destruction left in them.
  // The appStart hook captures this fixture and must not outlive it.
  void TearDown() override {
    engine.reset();
    platform::WebClient::Set(std::move(previousWeb));
    ResetStatics();
    AnalyticsReports::appStart = nullptr;
  }

  // Runs a case of a table on a fresh set-up.
  void Fresh() {
    // Everything a case configures is lost here, so table loops call Fresh() first and set the web
    // host's answers afterwards. The application host object is kept: its openedUrls, for example,
    // carry over from case to case.
    TearDown();
    SetUp();
  }

  // Statics survive the engine, so a value left by one test would leak into the next.
  // supportAddress is not among those reset; the test that changes it restores it by itself.
  static void ResetStatics() {
    versionCheckOverride = false;
    ConnectionStatus::connected = false;
    ConnectionStatus::paused = false;
    ConnectionStatus::pauseTime = 0;
    ConnectionStatus::defaultHosts = {platform::kLocalWebHostBase};
    ConnectionStatus::showNewVersionScreen = nullptr;
    ConnectionStatus::storeOtherAccountInfo = nullptr;
    PlayfabUtils::softRestart = nullptr;
    MyProfile::restarting = false;
    PlayerProfile::loaded = false;
    PlayerProfile::id.clear();
    Catalog::loaded = false;
    TitleData::loaded = false;
  }

  // Loads the start scene and runs its first frame: the watchdog wakes and starts.
  ConnectionStatus& Boot() {
    // A missing watchdog is reported by an exception, since the ASSERT macros need a function
    // returning void and this one returns a reference.
    engine->LoadScene(kStart);
    engine->Step(kFrame);
    ConnectionStatus* watchdog = ConnectionStatus::Instance();
    if (!watchdog) throw std::logic_error("no watchdog");
    return *watchdog;
  }

  void EnterGameScene() {
    engine->LoadScene(kGame);
    engine->Step(kFrame);
  }

  void Run(double seconds) {
    // Adding 0.5 rounds to the nearest frame. 0.15 / 0.05 comes out just below 3 in floating
    // point, and plain truncation would run 2 frames instead of 3.
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < frames; ++i) engine->Step(kFrame);
  }

  // Frames until `done` holds; false when `seconds` pass first.
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    // The condition is tested before each frame and once more after the last. One that already
    // holds costs no frame, and one that becomes true in the final frame still counts.
    for (double t = 0; t < seconds; t += kFrame) {
      if (done()) return true;
      engine->Step(kFrame);
    }
    return done();
  }

  // Frames until the next "ok" has been answered and the loop has acted on it.
  bool RunUntilConnected(double seconds) {
    // The flag alone could be seen before the loop has finished reacting to the answer, hence
    // three more frames and a second look at it. If the link is already up, this returns after
    // those three frames.
    if (!RunUntil([] { return ConnectionStatus::connected; }, seconds)) return false;
    Run(3 * kFrame);
    return ConnectionStatus::connected;
  }

  // Connected in the game scene, then the host fails long enough for a poll to miss it.
  ConnectionStatus& LoseTheLinkInTheGameScene() {
    // Half a second is enough for the first "ok". The next poll comes about 10 s after it, so the
    // 11 s with a failing host are sure to contain one.
    ConnectionStatus& watchdog = Boot();
    EnterGameScene();
    Run(0.5);
    webHost->SetFailing(true);
    Run(11);
    return watchdog;
  }

  // Raises the flags that a restart clears. Tests set them by hand and later read them to tell
  // whether a restart took place.
  static void SetLoadedFlags() {
    PlayerProfile::loaded = true;
    Catalog::loaded = true;
    TitleData::loaded = true;
  }

  int ActiveScene() const { return engine->activeScene().buildIndex; }
};

TEST_F(ConnectionStatusTest, TheVersionFileDecidesWhetherTheGameGoesOn) {
  struct Case {
    int android;
    bool newVersion;
  };
  // The two sides of the limit: the forced version itself still plays on, one above it stops the
  // game.
  for (const Case c : {Case{Const::forceUpdateVersion, false}, Case{Const::forceUpdateVersion + 1, true}}) {
    SCOPED_TRACE(c.android);
    Fresh();
    webHost->SetAndroidVersion(c.android);
    ConnectionStatus& watchdog = Boot();
    // Polls fall at about 0, 10 and 20 s; 25 s ends midway before the fourth, so the count of 3
    // does not depend on a few frames more or less.
    Run(25);

    const size_t statusPolls = web->Of("status.html").size();
    if (c.newVersion) {
      EXPECT_EQ(watchdog.shownScreen(), CSSreen::NewVersion);
      EXPECT_TRUE(engine::ui::IsTextShown(*engine, Texts::kNewVersionTitle));
      EXPECT_TRUE(watchdog.freeze);
      EXPECT_TRUE(watchdog.newVersionExist);
      EXPECT_FALSE(ConnectionStatus::connected);
      EXPECT_EQ(statusPolls, 0u);  // polling has ended
      EXPECT_EQ(web->requests.size(), 2u);  // the start's version check and the first not-paused's
      EXPECT_TRUE(engine::ui::ClickButton(*engine, Texts::kNewVersionButton));
      EXPECT_EQ(host->openedUrls, std::vector<std::string>{Const::RateLinkAndroid()});
    } else {
      EXPECT_FALSE(watchdog.overlayShown());
      EXPECT_TRUE(ConnectionStatus::connected);
      EXPECT_EQ(statusPolls, 3u);  // at once, after 10 s and after 20 s
    }
  }
}

TEST_F(ConnectionStatusTest, EveryRequestCarriesTwentyRandomDigits) {
  Boot();
  Run(21);
  // Has to be an ASSERT: the last check indexes the first three requests and must not run on a
  // shorter list.
  ASSERT_GE(web->requests.size(), 3u);
  const std::regex shape(R"(local://webhost/(version2|status)\.html\?r=[0-9]{20})");
  for (const auto& r : web->requests) EXPECT_TRUE(std::regex_match(r.url, shape)) << r.url;
  EXPECT_NE(web->requests[1].url, web->requests[2].url);
}

TEST_F(ConnectionStatusTest, OnlyExactlyOkConnects) {
  for (const std::string body : {"ok", "OK", "ok ", "ok\n", "", "okay"}) {
    SCOPED_TRACE("'" + body + "'");
    Fresh();
    webHost->SetStatusText(body);
    ConnectionStatus& watchdog = Boot();
    // Shorter than the 1 s wait that follows a first failure, so a rejected body has been counted
    // exactly once and attempt is 1, not 2.
    Run(0.5);
    const bool ok = body == "ok";
    EXPECT_EQ(ConnectionStatus::connected, ok);
    EXPECT_EQ(watchdog.attempt, ok ? 0 : 1);
    EXPECT_EQ(watchdog.shownScreen(), ok ? std::nullopt : std::optional(CSSreen::NotConnected));
    EXPECT_EQ(engine->timeScale(), ok ? 1.0f : 0.0f);
  }
}

TEST_F(ConnectionStatusTest, LostLinkStopsGameTimeAndTheNextOkGivesItBack) {
  ConnectionStatus& watchdog = Boot();
  Run(0.5);
  ASSERT_TRUE(ConnectionStatus::connected);
  // A scale other than the default 1, so that the last check can tell a restored value from a
  // plain reset to normal speed.
  engine->set_timeScale(1.5f);
  webHost->SetFailing(true);
  Run(10);
  EXPECT_FALSE(ConnectionStatus::connected);
  EXPECT_EQ(watchdog.shownScreen(), CSSreen::NotConnected);
  EXPECT_TRUE(engine::ui::IsTextShown(*engine, Texts::kNotConnectedMessage));
  EXPECT_EQ(engine->timeScale(), 0.0f);
  // Game time is compared across 3 s of frames while attempt goes on growing. The retry waits
  // therefore cannot run on game time: with the scale at 0 they would never end.
  const double gameTime = engine->timeAsDouble();
  Run(3);
  EXPECT_EQ(engine->timeAsDouble(), gameTime);  // stands still
  EXPECT_GE(watchdog.attempt, 2);

  webHost->SetFailing(false);
  ASSERT_TRUE(RunUntilConnected(5));
  EXPECT_EQ(watchdog.attempt, 0);
  EXPECT_FALSE(watchdog.overlayShown());
  EXPECT_EQ(engine->timeScale(), 1.5f);  // the scale in force when the link went
}

TEST_F(ConnectionStatusTest, FailuresGrowTheWaitUpToThirtySeconds) {
  // Only the status polls fail. The version file keeps answering 200, so the gaps measured below
  // are purely those between status attempts.
  web->script = [](const std::string& url) {
    if (IsStatus(url)) return ScriptedWebClient::Answer{503, "unavailable", "the web host answered HTTP 503"};
    return ScriptedWebClient::Answer{200, R"({"android": 17, "ios": 17})", ""};
  };
  ConnectionStatus& watchdog = Boot();
  // The start scene never restarts, so the attempts go on past twenty.
  ASSERT_TRUE(RunUntil([&] { return web->Of("status.html").size() >= 62; }, 2000));
  EXPECT_EQ(ActiveScene(), kStart);
  // 62 requests have been sent but the last may still be unanswered, so 61 counted failures are
  // the least that is certain.
  EXPECT_GE(watchdog.attempt, 61);
  EXPECT_EQ(engine->timeScale(), 0.0f);
  // Sixty-one failures in a row have not overwritten the saved scale with the 0 that the first of
  // them put in force.
  EXPECT_EQ(watchdog.savedTimeScale(), 1.0f);

  // The wait after the n-th failed attempt, between request n and n + 1.
  struct Case {
    int failures;
    double wait;
  };
  // The waits follow 0.5 + 0.5 * n seconds, capped at 30: n = 19 gives 10.0, n = 59 gives 30.0,
  // and n = 60 would give 30.5 but stays at 30. Their sum up to request 62 is about 975 s, well
  // inside the 2000 s limit.
  const Case cases[] = {{1, 1.0},   {2, 1.5},   {3, 2.0},   {19, 10.0}, {20, 10.5},
                        {58, 29.5}, {59, 30.0}, {60, 30.0}, {61, 30.0}};
  const auto polls = web->Of("status.html");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failures);
    // Request n has index n - 1, so the wait after failure n lies between indexes n - 1 and n. The
    // largest case, 61, reads index 61 and is the reason for waiting until 62 requests exist.
    const double gap = polls[static_cast<size_t>(c.failures)].at - polls[static_cast<size_t>(c.failures - 1)].at;
    // A wait may not end early, apart from rounding, but may end up to four frames (0.2 s) late,
    // because waits and answers are noticed on frame boundaries.
    EXPECT_GE(gap, c.wait - 1e-6);
    EXPECT_LE(gap, c.wait + 4 * kFrame);
  }
}

TEST_F(ConnectionStatusTest, TwentyFailedAttemptsInTheGameSceneRestartIntoTheStartScene) {
  ConnectionStatus& watchdog = Boot();
  // A Ref turns false once its object is destroyed, so it can be tested after the restart, when a
  // plain pointer would dangle.
  const engine::Ref<TitleData> titleData = TitleData::Instance()->refAs<TitleData>();
  EnterGameScene();
  SetLoadedFlags();
  webHost->SetFailing(true);

  // The waits after failures 1 to 19 add up to 104.5 s, and the first failing poll can be about 10
  // s away, so 400 s leaves ample room.
  ASSERT_TRUE(RunUntil([&] { return watchdog.attempt == ConnectionStatus::maxAttempt; }, 400));
  EXPECT_EQ(ActiveScene(), kGame);
  const size_t requestsAtTwenty = web->requests.size();
  // The wait after the twentieth failure runs out first.
  Run(10.5 - 3 * kFrame);
  EXPECT_EQ(ActiveScene(), kGame);
  EXPECT_EQ(web->requests.size(), requestsAtTwenty);
  // Together with the run before, this makes 10.65 s: just past the 10.5 s wait, with frames left
  // for the restart and its first failed version check, yet short of the 1 s wait before a second
  // attempt. That keeps attempt at exactly 1 below.
  Run(6 * kFrame);

  EXPECT_EQ(ActiveScene(), kStart);
  EXPECT_EQ(watchdog.attempt, 1);  // the restarted loop's version check failed again
  EXPECT_FALSE(ConnectionStatus::connected);
  EXPECT_TRUE(MyProfile::restarting);
  EXPECT_FALSE(PlayerProfile::loaded);
  EXPECT_FALSE(Catalog::loaded);
  EXPECT_FALSE(TitleData::loaded);
  EXPECT_FALSE(titleData);  // destroyed, and the start scene brought a new one
  EXPECT_NE(TitleData::Instance(), nullptr);
  EXPECT_EQ(ConnectionStatus::Instance(), &watchdog);
}

TEST_F(ConnectionStatusTest, StartSceneFailuresDoNotRestart) {
  ConnectionStatus& watchdog = Boot();
  SetLoadedFlags();
  webHost->SetFailing(true);
  // Two failures past the limit that restarts the game scene, so a restart that came merely a
  // little late would be caught as well.
  ASSERT_TRUE(RunUntil([&] { return watchdog.attempt >= ConnectionStatus::maxAttempt + 2; }, 600));
  EXPECT_FALSE(MyProfile::restarting);
  EXPECT_TRUE(TitleData::loaded);
  EXPECT_EQ(ActiveScene(), kStart);
}

TEST_F(ConnectionStatusTest, MaintenanceIsFinalAndARestartOnlyChecksTheVersion) {
  // The status body "um" brings up the maintenance screen. One answer is enough: the 30 s that
  // follow would hold further polls if the loop were still running.
  webHost->SetStatusText("um");
  ConnectionStatus& watchdog = Boot();
  Run(30);
  EXPECT_EQ(watchdog.shownScreen(), CSSreen::UnderMaintenance);
  EXPECT_TRUE(engine::ui::IsTextShown(*engine, Texts::kMaintenanceMessage));
  EXPECT_TRUE(watchdog.freeze);
  EXPECT_FALSE(ConnectionStatus::connected);
  EXPECT_EQ(web->Of("status.html").size(), 1u);

  // A not-connected screen does not replace a final one.
  watchdog.ShowScreen(CSSreen::NotConnected, false);
  EXPECT_EQ(watchdog.shownScreen(), CSSreen::UnderMaintenance);
  watchdog.HideAll(false);
  EXPECT_TRUE(watchdog.overlayShown());

  // Emptied so that the counts below cover the restart alone. The overlay is still frozen, so the
  // fresh loop does its version check and then makes no status poll.
  web->requests.clear();
  watchdog.Restart();
  Run(30);
  EXPECT_EQ(web->Of("version2.html").size(), 1u);
  EXPECT_EQ(web->Of("status.html").size(), 0u);
  EXPECT_FALSE(ConnectionStatus::connected);

  EXPECT_TRUE(engine::ui::ClickButton(*engine, Texts::kQuitButton));
  EXPECT_TRUE(host->quitRequested);
}

TEST_F(ConnectionStatusTest, VersionCheckOverrideKeepsPollingThroughMaintenance) {
  webHost->SetStatusText("um");
  // Must come before Boot(), because the scene builder copies it into the component while the
  // scene is loading.
  versionCheckOverride = true;
  Boot();
  Run(30);
  EXPECT_EQ(web->Of("version2.html").size(), 0u);
  EXPECT_GE(web->Of("status.html").size(), 2u);
}

TEST_F(ConnectionStatusTest, AFailingHostPassesToTheNextAtOnce) {
  // The local web host does not answer for the first base, so the first usable reply comes from
  // index 1. Moving on costs no attempt and no wait: the link is up within half a second.
  ConnectionStatus::defaultHosts = {"local://elsewhere/", platform::kLocalWebHostBase};
  ConnectionStatus& watchdog = Boot();
  Run(0.5);
  EXPECT_TRUE(ConnectionStatus::connected);
  EXPECT_EQ(watchdog.currentHost, 1);
  EXPECT_EQ(watchdog.attempt, 0);

  webHost->SetFailing(true);
  // Long enough to reach the poll due about 10 s after the last "ok", and short enough to end
  // before the 1 s retry wait leads to a second attempt.
  Run(10.5);
  EXPECT_EQ(watchdog.shownScreen(), CSSreen::NotConnected);
  EXPECT_EQ(watchdog.currentHost, 0);  // from the last host back to the first
  EXPECT_EQ(watchdog.attempt, 1);      // both hosts failed: one attempt
}

// A transport whose every connection fails.
class UnreachableTransport final : public platform::IHttpTransport {
 public:
  bool SupportsTls() const override { return false; }
  // Connecting itself succeeds; the failure appears in Send, so the client gets as far as making
  // the request and reports it as a failed one.
  std::unique_ptr<platform::IHttpConnection> Connect(const platform::HttpEndpoint&) override {
    return std::make_unique<Connection>();
  }

 private:
  struct Connection final : platform::IHttpConnection {
    platform::HttpResult Send(const platform::HttpRequest&) override {
      platform::HttpResult result;
      result.error = platform::HttpError::Connection;
      result.errorName = "Connection";
      return result;
    }
    void Stop() override {}
  };
};

TEST_F(ConnectionStatusTest, AFailedRequestOverHttpNamesTheFileOnce) {
  // The previous transport is kept and put back at the end by hand, since TearDown restores the
  // web client but knows nothing of transports.
  const auto previousTransport = platform::HttpTransport::Set(std::make_shared<UnreachableTransport>());
  platform::WebClient::Set(std::make_shared<platform::HttpWebClient>(platform::HttpWebClientOptions{},
                                                                     engine->sharedQueue()));
  ConnectionStatus::defaultHosts = {"http://127.0.0.1:8421/"};
  // Opened before Boot() so that warnings from the first frame are captured too.
  engine::LogCapture log;
  Boot();
  const auto failed = [&] { return log.Contains(" request to http://127.0.0.1:8421/ failed", engine::LogLevel::Warning); };
  EXPECT_TRUE(platform::PumpUntil(*engine, failed));
  const std::regex once("the (version|status) request to http://127\\.0\\.0\\.1:8421/ failed: "
                        "GET http://127\\.0\\.0\\.1:8421/(version2|status)\\.html: [^/]*");
  for (const engine::LogEntry& e : log.entries()) {
    if (e.text.find(" request to ") == std::string::npos) continue;
    EXPECT_TRUE(std::regex_search(e.text, once)) << e.text;
    // The first and last ".html" are at the same place, so the file is named a single time,
    // although both the watchdog's text and the client's own error describe the request.
    EXPECT_EQ(e.text.find(".html"), e.text.rfind(".html")) << e.text;
  }
  engine.reset();  // the watchdog goes before the client it polls through
  platform::WebClient::Set(nullptr);
  platform::HttpTransport::Set(previousTransport);
}

TEST_F(ConnectionStatusTest, AVersionFileThatIsNotJsonCountsAsAFailedRequest) {
  // HTTP 200 with a body that is not JSON: the request itself works and reading it is what fails.
  web->script = [](const std::string& url) {
    if (IsStatus(url)) return ScriptedWebClient::Answer{200, "ok", ""};
    return ScriptedWebClient::Answer{200, "<html>oops</html>", ""};
  };
  engine::LogCapture log;
  ConnectionStatus& watchdog = Boot();
  Run(0.5);
  EXPECT_TRUE(log.Contains("the version file is not readable", engine::LogLevel::Warning));
  EXPECT_TRUE(ConnectionStatus::connected);  // the status poll went on and connected
  EXPECT_EQ(watchdog.attempt, 0);
}

TEST_F(ConnectionStatusTest, ReturnFromTheBackgroundRestartsAfterTwentyMinutes) {
  struct Case {
    double away;
    bool restarts;
  };
  // One second on either side of the limit of 20 * 60 = 1200 s.
  for (const Case c : {Case{1199, false}, Case{1201, true}}) {
    SCOPED_TRACE(c.away);
    Fresh();
    ConnectionStatus& watchdog = Boot();
    EnterGameScene();
    SetLoadedFlags();
    Run(1);
    struct Listener {
      int calls = 0;
      void OnUnpause() { ++calls; }
    } listener;
    watchdog.OnUnpause.Add(&listener, &Listener::OnUnpause);
    watchdog.OnUnpause.Add(&listener, &Listener::OnUnpause);  // held once
    web->requests.clear();

    engine->SetApplicationPaused(true);
    EXPECT_TRUE(ConnectionStatus::paused);
    // Moves the clock without stepping a frame, as no frames run in the background. TimeOut() is
    // read while still paused, against the moment the pause began.
    clock->Advance(c.away);
    EXPECT_EQ(ConnectionStatus::TimeOut(), c.restarts);
    engine->SetApplicationPaused(false);
    EXPECT_FALSE(ConnectionStatus::paused);
    engine->Step(kFrame);

    // After 1199 s the game scene stays, the loaded flags survive and the listener is told. After
    // 1201 s the restart takes the place of that notice, so the listener hears nothing.
    EXPECT_EQ(ActiveScene(), c.restarts ? kStart : kGame);
    EXPECT_EQ(TitleData::loaded, !c.restarts);
    EXPECT_EQ(listener.calls, c.restarts ? 0 : 1);
    EXPECT_EQ(web->Of("version2.html").size(), 1u);  // the loop began afresh either way
  }
}

TEST_F(ConnectionStatusTest, AThrowingUnpauseListenerIsIgnored) {
  ConnectionStatus& watchdog = Boot();
  struct Listener {
    int calls = 0;
    void Throw() {
      ++calls;
      throw std::runtime_error("listener broke");
    }
  } listener;
  // Added after Boot(), so the "not paused" of the first start is not counted and one pause and
  // return gives exactly one call.
  watchdog.OnUnpause.Add(&listener, &Listener::Throw);
  engine::LogCapture log;
  engine->SetApplicationPaused(true);
  engine->SetApplicationPaused(false);
  EXPECT_EQ(listener.calls, 1);
  EXPECT_TRUE(log.Contains("listener broke", engine::LogLevel::Warning));
  watchdog.OnUnpause.Remove(&listener, &Listener::Throw);
  engine->SetApplicationPaused(true);
  engine->SetApplicationPaused(false);
  EXPECT_EQ(listener.calls, 1);
}

TEST_F(ConnectionStatusTest, TheWatchdogOwnsTheRestartHooksWhileItLives) {
  EXPECT_FALSE(PlayfabUtils::softRestart);
  ConnectionStatus& watchdog = Boot();
  EXPECT_TRUE(host->keepAwake());
  EXPECT_EQ(appStarts, 1);
  ASSERT_TRUE(PlayfabUtils::softRestart);
  ASSERT_TRUE(ConnectionStatus::showNewVersionScreen);

  EnterGameScene();
  SetLoadedFlags();
  // Called through the hook, as the backend code would, and not on the watchdog: this proves what
  // the hook is bound to.
  PlayfabUtils::softRestart();
  engine->Step(kFrame);
  EXPECT_EQ(ActiveScene(), kStart);
  EXPECT_FALSE(PlayerProfile::loaded);
  // The reloaded start scene's duplicate went at once and left the hooks to the survivor.
  EXPECT_EQ(ConnectionStatus::Instance(), &watchdog);
  EXPECT_EQ(engine->FindObjectsOfType<ConnectionStatus>().size(), 1u);
  EXPECT_EQ(appStarts, 2);  // the duplicate woke too
  ASSERT_TRUE(PlayfabUtils::softRestart);

  // The fatal-error screen's way on.
  EnterGameScene();
  GameEvents::OnRestartGame.Invoke();
  engine->Step(kFrame);
  EXPECT_EQ(ActiveScene(), kStart);

  // The title data's forced-update check goes through the watchdog's screen.
  EXPECT_TRUE(ConnectionStatus::CheckNewVersion({Const::forceUpdateVersion + 1, 0}));
  EXPECT_EQ(watchdog.shownScreen(), CSSreen::NewVersion);

  // The watchdog reference is dead from here on. Its destruction has to empty the hooks, or a
  // later call would reach a destroyed object.
  engine->DestroyImmediate(watchdog.gameObject());
  EXPECT_FALSE(PlayfabUtils::softRestart);
  EXPECT_FALSE(ConnectionStatus::showNewVersionScreen);
  GameEvents::OnRestartGame.Invoke();  // nobody listens any more
}

TEST_F(ConnectionStatusTest, RestartSkipsUnknownClassNames) {
  ConnectionStatus& watchdog = Boot();
  const engine::Ref<TitleData> titleData = TitleData::Instance()->refAs<TitleData>();
  // The unknown name comes first on purpose: TitleData is removed only if the loop goes on after
  // the warning. Both effects are checked without a frame in between, so Restart() removes the
  // objects before it returns.
  watchdog.classesToRemove = {"NoSuchService", "TitleData"};
  engine::LogCapture log;
  watchdog.Restart();
  EXPECT_TRUE(log.Contains("no class 'NoSuchService'", engine::LogLevel::Warning));
  EXPECT_FALSE(titleData);
}

TEST_F(ConnectionStatusTest, ADebugReportOnlyLogsAndLeavesTheScreenAlone) {
  ConnectionStatus& watchdog = Boot();
  Run(0.5);
  engine::LogCapture log;
  ConnectionStatus::ShowDebugPopup("ServiceUnavailable");
  EXPECT_FALSE(watchdog.overlayShown());
  EXPECT_TRUE(log.Contains("ServiceUnavailable", engine::LogLevel::Warning));
}

TEST_F(ConnectionStatusTest, DebugPopupWithoutAWatchdogOnlyLogs) {
  // Boot() is not called, so there is no instance: both static calls have to manage without one.
  engine::LogCapture log;
  ConnectionStatus::ShowDebugPopup("lost");
  ConnectionStatus::ShowFailureMessage("lost too");
  EXPECT_TRUE(log.Contains("lost", engine::LogLevel::Warning));
  EXPECT_TRUE(log.Contains("lost too", engine::LogLevel::Warning));
}

TEST_F(ConnectionStatusTest, AFailureMessageOutlastsTheOkPollsUntilThePlayerAnswersIt) {
  ConnectionStatus& watchdog = Boot();
  Run(0.5);
  ASSERT_TRUE(ConnectionStatus::connected);
  SetLoadedFlags();

  ConnectionStatus::ShowFailureMessage("Cannot connect to your profile");
  EXPECT_EQ(watchdog.shownScreen(), CSSreen::DebugPopup);
  EXPECT_TRUE(engine::ui::IsTextShown(*engine, "Cannot connect to your profile"));
  // The link is fine, but nothing will load the profile: the message waits for the player,
  // and the not-connected screen doesn't push it away either.
  Run(21);
  EXPECT_TRUE(engine::ui::IsTextShown(*engine, "Cannot connect to your profile"));
  webHost->SetFailing(true);
  Run(11);
  EXPECT_EQ(watchdog.shownScreen(), CSSreen::DebugPopup);
  webHost->SetFailing(false);

  // In the start scene the message offers the retry button; in the game scene, further down, the
  // same message offers the restart button. Either press clears the overlay's hold and starts
  // loading again.
  ASSERT_TRUE(engine::ui::ClickButton(*engine, Texts::kRetryButton));
  EXPECT_FALSE(watchdog.overlayShown());
  EXPECT_FALSE(watchdog.freeze);
  EXPECT_TRUE(MyProfile::restarting);
  EXPECT_FALSE(TitleData::loaded);

  // Outside the start scene the same way on is a restart.
  ASSERT_TRUE(RunUntilConnected(5));
  EnterGameScene();
  ConnectionStatus::ShowFailureMessage("Cannot load the catalog Items");
  EXPECT_TRUE(engine::ui::ClickButton(*engine, Texts::kRestartButton));
  engine->Step(kFrame);
  EXPECT_EQ(ActiveScene(), kStart);
}

TEST_F(ConnectionStatusTest, AFailureMessageGivesWayToFinalScreensAndToASignIn) {
  ConnectionStatus& watchdog = Boot();
  Run(0.5);
  // A sign-in that succeeds lowers it.
  ConnectionStatus::ShowFailureMessage("first");
  // Lowers the message and releases the freeze with it. The second half shows that the same call
  // leaves a final screen such as Banned standing.
  ConnectionStatus::LowerFailureMessage();
  EXPECT_FALSE(watchdog.overlayShown());
  EXPECT_FALSE(watchdog.freeze);

  // A final screen replaces it and is not lowered in its place.
  ConnectionStatus::ShowFailureMessage("second");
  watchdog.ShowScreen(CSSreen::Banned, false);
  EXPECT_EQ(watchdog.shownScreen(), CSSreen::Banned);
  ConnectionStatus::LowerFailureMessage();
  EXPECT_EQ(watchdog.shownScreen(), CSSreen::Banned);
  // Nor does a message replace a final screen.
  ConnectionStatus::ShowFailureMessage("third");
  EXPECT_EQ(watchdog.shownScreen(), CSSreen::Banned);
  EXPECT_FALSE(engine::ui::IsTextShown(*engine, "third"));
}

TEST_F(ConnectionStatusTest, TheFirstNotPausedStartsTheLoopAfresh) {
  // The engine reports "not paused" right after the first start: the loop starts again
  // with its version check, and only one loop polls from then on.
  Boot();
  // Both version checks are sent within Boot()'s single frame: one by the start, one by the "not
  // paused" report. If the first loop lived on, the status count below would come to more than 3.
  EXPECT_EQ(web->Of("version2.html").size(), 2u);
  Run(25);
  EXPECT_EQ(web->Of("version2.html").size(), 2u);
  EXPECT_EQ(web->Of("status.html").size(), 3u);  // at once, after 10 s and after 20 s
}

TEST_F(ConnectionStatusTest, NonProgressionErrorNamesCodeAndPlayer) {
  ConnectionStatus& watchdog = Boot();
  const std::string support = ConnectionStatus::supportAddress;
  ConnectionStatus::supportAddress = "help@example.com";
  int playfabErrors = 0;
  // Registered under this as its owner, so RemoveAll(this) can drop it before the captured local
  // counter goes out of scope.
  GameEvents::OnPlayfabError.Add(this, [&] { ++playfabErrors; });
  watchdog.ShowNonProgressionError(7, true);
  GameEvents::OnPlayfabError.RemoveAll(this);
  ConnectionStatus::supportAddress = support;
  // The code is padded to three digits, 7 becoming "007", and the empty PlayerProfile::id left by
  // ResetStatics is shown as "?".
  EXPECT_EQ(watchdog.debugText->text, "FATAL ERROR: 007\n\nUSER ID: ?\n\nSend this screenshot to help@example.com");
  EXPECT_TRUE(watchdog.freeze);
  EXPECT_EQ(playfabErrors, 1);
}

TEST_F(ConnectionStatusTest, FinalScreensFreezeAndOnlyAForcedHideLowersThem) {
  ConnectionStatus& watchdog = Boot();
  for (const CSSreen screen : {CSSreen::NewVersion, CSSreen::UnderMaintenance, CSSreen::OtherLogin,
                               CSSreen::AccountExist, CSSreen::Banned}) {
    SCOPED_TRACE(std::string(ConnectionStatus::ToString(screen)));
    // Cleared in each round, so that the check after ShowScreen proves this screen sets the freeze
    // and not the one before it.
    watchdog.freeze = false;
    watchdog.ShowScreen(screen, false);
    EXPECT_TRUE(watchdog.freeze);
    watchdog.HideAll(false);
    EXPECT_TRUE(watchdog.overlayShown());
    watchdog.HideAll(true);
    EXPECT_FALSE(watchdog.overlayShown());
  }
  watchdog.freeze = false;
  watchdog.ShowScreen(CSSreen::NotConnected, true);  // forced
  EXPECT_TRUE(watchdog.freeze);

  // The other-login screen's button restarts and lowers the overlay.
  watchdog.freeze = false;
  watchdog.ShowScreen(CSSreen::OtherLogin, false);
  ASSERT_TRUE(engine::ui::ClickButton(*engine, Texts::kRestartButton));
  EXPECT_FALSE(watchdog.overlayShown());
  EXPECT_FALSE(watchdog.freeze);
}

TEST_F(ConnectionStatusTest, OtherAccountWaitsForTheProfile) {
  ConnectionStatus& watchdog = Boot();
  Run(0.5);
  std::string stored;
  ConnectionStatus::storeOtherAccountInfo = [&](const PlayerInfoSmall& info) { stored = info.name; };
  PlayerInfoSmall info;
  info.name = "Other";
  // The account is stored at once, but the screen waits until PlayerProfile::loaded is set; a
  // whole second without it shows nothing. Once it is set, three frames are enough.
  watchdog.ShowOtherAccount(info);
  EXPECT_EQ(stored, "Other");
  Run(1);
  EXPECT_FALSE(watchdog.overlayShown());
  PlayerProfile::loaded = true;
  Run(0.15);
  EXPECT_EQ(watchdog.shownScreen(), CSSreen::AccountExist);
  EXPECT_TRUE(watchdog.freeze);

  // Emptied so that an ignored call can be told apart from one storing the same name again.
  stored.clear();
  watchdog.ShowOtherAccount(info);  // frozen: nothing
  EXPECT_TRUE(stored.empty());
}

TEST_F(ConnectionStatusTest, GameTimeStaysStoppedBehindTheFatalErrorScreen) {
  ConnectionStatus& watchdog = LoseTheLinkInTheGameScene();
  ASSERT_EQ(watchdog.savedTimeScale(), 1.0f);
  // Raised while the link is down, when the time scale is already 0 and 1.0 is saved for later.
  // The error drops the saved value, so the reconnect has nothing to give back and the game stays
  // stopped behind the error screen.
  GameEvents::OnErrorManagerShowError.Invoke(ErrorManager::GameException{});
  webHost->SetFailing(false);
  ASSERT_TRUE(RunUntilConnected(5));
  EXPECT_EQ(engine->timeScale(), 0.0f);
  EXPECT_EQ(watchdog.savedTimeScale(), std::nullopt);
}

TEST_F(ConnectionStatusTest, AReturnWhileDisconnectedKeepsTheScaleToGiveBack) {
  ConnectionStatus& watchdog = LoseTheLinkInTheGameScene();
  ASSERT_EQ(watchdog.savedTimeScale(), 1.0f);
  engine->SetApplicationPaused(true);
  // Well below the 1200 s limit, so the return starts the loop afresh without a restart. The new
  // loop fails while the scale is already 0 and must not save that 0 over the 1.0.
  clock->Advance(60);
  engine->SetApplicationPaused(false);
  Run(3);
  webHost->SetFailing(false);
  // 35 s exceeds the longest retry wait of 30 s, so a new attempt falls within it however many
  // have failed.
  ASSERT_TRUE(RunUntilConnected(35));
  EXPECT_EQ(engine->timeScale(), 1.0f);
}

}  // namespace
}  // namespace burrow
