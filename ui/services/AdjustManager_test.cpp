/*
 * Checks the attribution manager against a recording client and a backend that keeps the events
 * written to it. The fixture puts both in the process-wide slots, so the manager's calls appear in
 * client->calls and the ids it reports in Reported(). Answers to the advertising-id request need
 * an engine step, which is why the tests call Frame() before reading them. The last test leaves
 * the manager out and drives the client that writes JSON lines to a file.
 */
#include "ui/services/AdjustManager.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/GlobalLocationData.h"
#include "core/AnalyticsReports.h"
#include "core/GameEvents.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "platform/Attribution.h"
#include "platform/CloudOnlyBackendClient.h"
#include "ui/services/MyAnalytics.h"

namespace burrow {
namespace {

// The backend's player-event log: where the advertising ids are reported.
class EventLog final : public platform::CloudOnlyBackendClient {
 public:
  std::vector<platform::WriteEventRequest> written;
  // Keeps the request and calls neither callback; Reported() reads the kept requests.
  void WritePlayerEvent(const platform::WriteEventRequest& req, platform::ResultCallback<platform::EmptyResult>,
                        platform::ErrorCallback) override {
    written.push_back(req);
  }
  void ExecuteCloudScript(const platform::ExecuteCloudScriptRequest&,
                          platform::ResultCallback<platform::ExecuteCloudScriptResult>,
                          platform::ErrorCallback) override {}
  bool IsClientLoggedIn() const override { return true; }
};

// Holds the clients that were current before the test and puts them back afterwards, so no test
// leaves its recorders to the next one.
class AdjustManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousClient_ = platform::BackendClient::Set(log);
    previousAttribution_ = platform::Attribution::SetCurrent(client);
    // A static that outlives each manager: without the reset a test could pass on an id left by
    // another.
    AdjustManager::advertisingId = {};
    AdjustManager::RegisterTemplate(engine);
  }
  void TearDown() override {
    platform::BackendClient::Set(std::move(previousClient_));
    platform::Attribution::SetCurrent(std::move(previousAttribution_));
    AdjustManager::advertisingId = {};
  }

  // Returns the living manager or makes one from the template. The template sets no tokens, so
  // distinct ones are filled in here, and an event sent with the wrong token shows up in the
  // recorded call.
  AdjustManager& Manager() {
    AdjustManager& manager = *AdjustManager::Instance();
    manager.eventToken = {"tok-purchase", "tok-tutorial", "tok-level", "tok-achievement",
                          "tok-ad",       "tok-sub",      "tok-trial"};
    manager.token = "app-token";
    return manager;
  }
  void Frame() { engine.Step(1.0 / 60); }
  // The advertising ids reported, as "type:id".
  std::vector<std::string> Reported() const {
    std::vector<std::string> ids;
    for (const auto& w : log->written) {
      // The manager's other reports may share this log, so only the advertising ids are picked
      // out.
      if (w.eventName != "advertising_id") continue;
      ids.push_back(w.body.at("advertising_type").get<std::string>() + ":" + w.body.at("advertising_id").get<std::string>());
    }
    return ids;
  }

  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  // Shared, because the process-wide slots hold the same objects while the test reads what they
  // recorded.
  std::shared_ptr<EventLog> log = std::make_shared<EventLog>();
  std::shared_ptr<platform::RecordingAttribution> client = std::make_shared<platform::RecordingAttribution>();
  std::shared_ptr<platform::IBackendClient> previousClient_;
  std::shared_ptr<platform::IAttribution> previousAttribution_;
};

TEST_F(AdjustManagerTest, TwoSignInsWithOneIdStartTheClientOnceAndAskForTheAdvertisingIdOnce) {
  client->advertisingId = "gaid-1";
  AdjustManager& manager = Manager();
  manager.Initialize("P1");
  Frame();
  manager.Initialize("P1");
  Frame();
  // The exact list proves both the order and the absence of repeats: the player id goes in before
  // the start, and the second sign-in adds no call.
  EXPECT_EQ(client->calls, (std::vector<std::string>{"add playfabid=P1", "start app-token", "adid?"}));
  EXPECT_TRUE(manager.initialized);
  EXPECT_EQ(manager.playfabid, "P1");
  ASSERT_TRUE(client->config);
  EXPECT_TRUE(client->config->production);
  EXPECT_TRUE(client->config->sendInBackground);
  // The advertising id came once, was kept and reported.
  EXPECT_EQ(AdjustManager::advertisingId.type, "Adid");
  EXPECT_EQ(AdjustManager::advertisingId.id, "gaid-1");
  EXPECT_TRUE(AdjustManager::advertisingId.enabled);
  EXPECT_EQ(Reported(), std::vector<std::string>{"Adid:gaid-1"});
}

TEST_F(AdjustManagerTest, TheSuppressLevelIsAllowedOnlyWhenItIsTheLogLevel) {
  using Level = platform::AttributionLogLevel;
  for (auto [level, allowed] : {std::pair{Level::Suppress, true}, std::pair{Level::Verbose, false},
                                std::pair{Level::Error, false}}) {
    SCOPED_TRACE(std::string(platform::ToString(level)));
    AdjustManager& manager = Manager();
    manager.logLevel = level;
    manager.Initialize("P1");
    ASSERT_TRUE(client->config);
    EXPECT_EQ(client->config->logLevel, level);
    EXPECT_EQ(client->config->allowSuppressLogLevel, allowed);
    // The level is read only on a manager's first Initialize, so each round needs a fresh manager.
    engine.DestroyImmediate(manager.gameObject());
    // Without this, the next round's ASSERT could pass on the config of the round before.
    client->config.reset();
  }
}

TEST_F(AdjustManagerTest, AnotherIdReplacesThePlayerParameterAndReportsBothIds) {
  client->advertisingId = "gaid-1";
  AdjustManager& manager = Manager();
  manager.Initialize("P1");
  Frame();
  // Drops the calls and reports of the first sign-in, so that the expectations below cover the
  // switch from P1 to P2 alone.
  client->calls.clear();
  log->written.clear();
  // Set before Initialize, which reads the client's own id during the call and does not wait for a
  // frame.
  client->adid = "adjust-7";
  client->advertisingId = "gaid-2";
  manager.Initialize("P2");
  Frame();
  EXPECT_EQ(client->calls, (std::vector<std::string>{"remove playfabid", "add playfabid=P2", "adid?"}));
  EXPECT_EQ(manager.playfabid, "P2");
  // The client's own id at once, the platform's when it arrives.
  EXPECT_EQ(Reported(), (std::vector<std::string>{"Adjust:adjust-7", "Adid:gaid-2"}));
  EXPECT_EQ(AdjustManager::advertisingId.id, "gaid-2");
}

TEST_F(AdjustManagerTest, AnotherIdWithoutTheClientsOwnIdReportsOnlyThePlatformsOne) {
  client->advertisingId = "gaid-1";
  AdjustManager& manager = Manager();
  manager.Initialize("P1");
  // No frame lies between the two sign-ins, so both requests are still open and are answered in
  // the same step; that is why "gaid-1" is reported twice. The client's own id is empty, so no
  // "Adjust:" entry appears.
  manager.Initialize("P2");
  Frame();
  EXPECT_EQ(Reported(), (std::vector<std::string>{"Adid:gaid-1", "Adid:gaid-1"}));
}

TEST_F(AdjustManagerTest, EachSessionTheServiceAcceptsReportsTheClientsOwnId) {
  AdjustManager& manager = Manager();
  manager.Initialize("P1");
  ASSERT_TRUE(client->config && client->config->onSessionSuccess);
  // Called by hand in place of the service's answer. Each accepted session is reported, with no
  // check for an id seen before.
  client->config->onSessionSuccess("adjust-1");
  client->config->onSessionSuccess("adjust-2");
  EXPECT_EQ(Reported(), (std::vector<std::string>{"Adjust:adjust-1", "Adjust:adjust-2"}));
  // A session that ends after its manager is gone reaches nobody.
  auto late = client->config->onSessionSuccess;
  engine.DestroyImmediate(manager.gameObject());
  late("adjust-3");
  EXPECT_EQ(Reported().size(), 2u);
}

TEST_F(AdjustManagerTest, TheMilestonesCarryTheirTokensAndPartnerParameters) {
  // Declared before the table because two of its lambdas capture it by reference.
  GlobalLocationData city;
  city.UID = "global_location_3";
  // One milestone: what triggers it, and the single line the recording client should write for it.
  struct Case {
    const char* name;
    std::function<void(AdjustManager&)> track;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"tutorial", [](AdjustManager& m) { m.TrackTutorialComplete(); }, "event tok-tutorial success=1 content_id=1"},
      {"achievement", [](AdjustManager& m) { m.TrackAchievement("x"); }, "event tok-achievement description=x"},
      {"unlock", [&](AdjustManager&) { GameEvents::OnNewGlobalLocationUnlocked.Invoke(city); },
       "event tok-achievement description=unlock_new_location_global_location_3"},
      {"missed unlock", [&](AdjustManager&) { GameEvents::OnMissingGlobalLocationUnlocked.Invoke(city); },
       "event tok-achievement description=unlock_new_location_global_location_3"},
      {"ad", [](AdjustManager&) { MyAnalytics::TrackRewardedVideo("crate_ad"); }, "event tok-ad ad_type=crate_ad"},
      {"level", [](AdjustManager& m) { m.TrackLevelUp(12); }, "event tok-level level=12"},
      {"trial", [](AdjustManager& m) { m.TrackFreeTrial("vip"); },
       "event tok-trial product_id=vip product_type=subscription"},
      {"purchase", [](AdjustManager& m) { m.TrackPurchase("hc.1", "EUR", 4.99); },
       "event tok-purchase product_id=hc.1 product_type=product"},
      {"subscription", [](AdjustManager& m) { m.TrackSubscription("vip", "USD", 2.5); },
       "event tok-sub product_id=vip product_type=subscription"},
  };
  // Made before the loop, so that its tokens are set and its unlock handlers subscribed when the
  // cases run. The unlock and ad cases never touch the manager directly: they go through the game
  // events and MyAnalytics. Initialize is not called, which shows that tracking does not depend on
  // it.
  AdjustManager& manager = Manager();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    client->calls.clear();
    client->events.clear();
    c.track(manager);
    // Comparing the whole list also catches a milestone that is sent twice.
    EXPECT_EQ(client->calls, std::vector<std::string>{c.expected});
  }
  // Only the paid ones carry revenue.
  client->events.clear();
  manager.TrackPurchase("hc.1", "EUR", 4.99);
  manager.TrackFreeTrial("vip");
  ASSERT_EQ(client->events.size(), 2u);
  EXPECT_EQ(client->events[0].revenue, 4.99);
  EXPECT_EQ(client->events[0].currency, "EUR");
  // The trial's revenue is absent, not zero.
  EXPECT_FALSE(client->events[1].revenue);
}

TEST_F(AdjustManagerTest, PauseAndResumeReachTheClientOnlyOnceItHasStarted) {
  AdjustManager& manager = Manager();
  Frame();
  engine.SetApplicationPaused(true);
  engine.SetApplicationPaused(false);
  // The manager saw both changes but forwarded neither, because Initialize had not run yet.
  EXPECT_TRUE(client->calls.empty());
  manager.Initialize("P1");
  // Removes the start's own calls, which leaves only the pause and the resume to compare.
  client->calls.clear();
  engine.SetApplicationPaused(true);
  engine.SetApplicationPaused(false);
  EXPECT_EQ(client->calls, (std::vector<std::string>{"pause", "resume"}));
}

TEST_F(AdjustManagerTest, TheSignInHookMakesTheManagerFromItsTemplateAndStartsIt) {
  // Connects the sign-in report to the manager. Manager() is not used in this test, so the
  // instance found below can only have been made by the hook.
  MyAnalytics::ConnectReports();
  AnalyticsReports::SignedIn("P9");
  AdjustManager* manager = AdjustManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(manager->initialized);
  EXPECT_EQ(manager->playfabid, "P9");
  // Follows from dontDestroy: the object survives scene loads.
  EXPECT_TRUE(manager->gameObject().persistent());
}

TEST(JsonLinesAttributionTest, WritesOneLinePerCallAndAnswersItsSessionLater) {
  // The process id keeps test runs side by side from writing to the same file.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("burrow-attribution-" + std::to_string(::getpid()) + ".jsonl");
  // A file left by an earlier run would spoil the line count below.
  std::filesystem::remove(path);
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  // The fixed clock function makes the time of every line predictable.
  platform::JsonLinesAttribution client(path, "device-1", [] { return int64_t{1234}; });
  EXPECT_EQ(client.GetAdid(), "");
  std::vector<std::string> sessions;
  platform::AttributionConfig config;
  config.appToken = "app";
  config.logLevel = platform::AttributionLogLevel::Info;
  config.sendInBackground = true;
  config.onSessionSuccess = [&](const std::string& adid) { sessions.push_back(adid); };
  client.AddSessionCallbackParameter("playfabid", "P1");
  client.Start(config);
  // The session is answered on the next engine step, not inside Start; the client's own id is
  // likewise empty until then.
  EXPECT_TRUE(sessions.empty());
  engine.Step(1.0 / 60);
  EXPECT_EQ(sessions, std::vector<std::string>{"device-1"});
  EXPECT_EQ(client.GetAdid(), "device-1");
  bool answered = false;
  client.GetAdvertisingId([&](const std::string&) { answered = true; });
  client.TrackEvent({"tok", 1.5, "EUR", {{"product_id", "p"}}});
  client.RemoveSessionCallbackParameter("playfabid");
  client.OnPause();
  client.OnResume();
  engine.Step(1.0 / 60);
  // This client logs the request for an advertising id but does not answer it, even after a step.
  EXPECT_FALSE(answered);

  std::ifstream in(path);
  std::vector<engine::json::Value> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(engine::json::Value::parse(line));
  // Removed before the first ASSERT, which would leave the test early and the file behind.
  std::filesystem::remove(path);
  // One line for each call made to the client except GetAdid, which was called twice and writes
  // none; the session's answer writes none either.
  ASSERT_EQ(lines.size(), 7u);
  std::vector<std::string> calls;
  for (const auto& line : lines) {
    EXPECT_EQ(line.at("time"), 1234);
    calls.push_back(line.at("call").get<std::string>());
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"addSessionCallbackParameter", "start", "getAdvertisingId", "trackEvent",
                                             "removeSessionCallbackParameter", "pause", "resume"}));
  EXPECT_EQ(lines[0].at("key"), "playfabid");
  EXPECT_EQ(lines[0].at("value"), "P1");
  EXPECT_EQ(lines[1].at("token"), "app");
  EXPECT_EQ(lines[1].at("environment"), "production");
  EXPECT_EQ(lines[1].at("logLevel"), "info");
  EXPECT_EQ(lines[1].at("sendInBackground"), true);
  EXPECT_EQ(lines[3].at("revenue"), 1.5);
  EXPECT_EQ(lines[3].at("currency"), "EUR");
  EXPECT_EQ(lines[3].at("partnerParameters").at("product_id"), "p");
}

}  // namespace
}  // namespace burrow
