// The game-services sign-in and the install attribution of whole runs: the settings' button
// signs in, the local web host reads the id token, the account is linked on the server, and
// the attribution file carries the player's id once per run.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/signin/MyProfile.h"
#include "engine/Json.h"
#include "engine/Preferences.h"
#include "engine/ui/Query.h"
#include "platform/BackendClient.h"
#include "platform/GameServices.h"
#include "tests/RoadTest.h"
#include "ui/services/GameServicesMgr.h"

namespace burrow::tests {
namespace {
namespace json = engine::json;

class GameServicesRoadTest : public RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    previousServices_ = platform::GameServices::Set(services_);
  }
  void TearDown() override {
    RoadTest::TearDown();
    platform::GameServices::Set(std::move(previousServices_));
    GameServicesMgr::userId.reset();
    GameServicesMgr::loginKey.reset();
  }
  // A new run of the app: the platform's client starts signed out.
  bool Relaunch() {
    Quit();
    services_ = std::make_shared<platform::LocalGameServices>("road-user");
    platform::GameServices::Set(services_);
    GameServicesMgr::userId.reset();
    GameServicesMgr::loginKey.reset();
    return Launch();
  }
  // The account the server finds for the game-services user; empty when none.
  std::string LinkedAccount() {
    const auto reply =
        backend_->Handle("GetPlayFabIDsFromGoogleIDs", {{"googleIDs", {"road-user"}}}, MyProfile::sessionTicket);
    if (reply.error) return "<error>";
    return json::FromValue<platform::GetPlayFabIDsFromGoogleIDsResult>(reply.result).data.at(0).playFabId;
  }
  // The attribution lines of the data folder.
  std::vector<json::Value> AttributionLines() const {
    std::vector<json::Value> values;
    std::istringstream lines(ReadFile("attribution.jsonl"));
    for (std::string line; std::getline(lines, line);) values.push_back(json::Value::parse(line));
    return values;
  }

  std::shared_ptr<platform::LocalGameServices> services_ = std::make_shared<platform::LocalGameServices>("road-user");
  std::shared_ptr<platform::IGameServices> previousServices_;
};

TEST_F(GameServicesRoadTest, TheSettingsButtonSignsInAndTheServerLinksTheAccount) {
  ASSERT_TRUE(Launch());
  EXPECT_EQ(services_->authentications, 0);  // never asked before
  EXPECT_EQ(LinkedAccount(), "");

  GameEvents::OnOpenSettings.Invoke();
  Step();
  ASSERT_TRUE(engine::ui::ClickButton(client_->engine(), "Game services"));
  ASSERT_TRUE(StepUntil([&] { return LinkedAccount() == PlayerId(); }, 5));
  EXPECT_EQ(GameServicesMgr::userId, "road-user");  // read back by the local web host
  EXPECT_EQ(engine::PlayerPrefs::GetInt(GameServicesMgr::KeySG, -1), 1);
  EXPECT_TRUE(reports_.empty());

  // The next run signs in by itself.
  ASSERT_TRUE(Relaunch());
  EXPECT_EQ(services_->authentications, 1);
  EXPECT_TRUE(StepUntil([&] { return GameServicesMgr::loginKey.has_value(); }, 5));
  EXPECT_EQ(GameServicesMgr::userId, "road-user");
}

TEST_F(GameServicesRoadTest, TheAttributionFileCarriesThePlayerIdOncePerRunAndTheTutorialsEnd) {
  ASSERT_TRUE(Launch());
  ASSERT_TRUE(Relaunch());
  Player().MarkFTUEAsCompleted();
  std::vector<std::string> calls;
  std::vector<std::string> players;
  std::vector<json::Value> events;
  for (const json::Value& line : AttributionLines()) {
    calls.push_back(line.at("call").get<std::string>());
    if (line.at("call") == "addSessionCallbackParameter" && line.at("key") == "playfabid") {
      players.push_back(line.at("value").get<std::string>());
    }
    if (line.at("call") == "trackEvent") events.push_back(line.at("partnerParameters"));
  }
  EXPECT_EQ(players, (std::vector<std::string>{PlayerId(), PlayerId()}));
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "start"), 2);
  EXPECT_EQ(events, (std::vector<json::Value>{json::Value{{"success", "1"}, {"content_id", "1"}}}));
}

}  // namespace
}  // namespace burrow::tests
