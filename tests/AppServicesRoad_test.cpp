// The app services of a whole run: analytics lines and scheduled notifications land in the
// data folder, and an event reaches the backend's player-event log.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "backend/records/ProfileRecordsState.h"
#include "core/GameEvents.h"
#include "engine/Json.h"
#include "engine/Preferences.h"
#include "player/PlayerData.h"
#include "tests/RoadTest.h"
#include "ui/FTUEManager.h"
#include "ui/services/MyAnalytics.h"
#include "ui/services/NotificationMgr.h"

namespace burrow::tests {
namespace {
namespace json = engine::json;

constexpr int64_t kDayMs = 24 * 3600 * 1000;

class AppServicesRoadTest : public RoadTest {
 protected:
  std::vector<std::string> Bodies() const {
    std::vector<std::string> bodies;
    for (const auto& n : Notifications()) bodies.push_back(n.at("body").get<std::string>());
    return bodies;
  }

  std::vector<std::string> AnalyticsEvents() const {
    std::vector<std::string> names;
    for (const json::Value& value : AnalyticsLines()) {
      if (value.contains("event")) names.push_back(value.at("event").get<std::string>());
    }
    return names;
  }
  void Pause(bool paused) {
    client_->engine().SetApplicationPaused(paused);
    Step();
  }
};

TEST_F(AppServicesRoadTest, PausingDuringTheTutorialSchedulesTheThreeComeBackRemindersAndResumingCancelsThem) {
  ASSERT_TRUE(Launch());
  ASSERT_TRUE(Player().FTUEInProgress());
  EXPECT_EQ(engine::PlayerPrefs::GetInt(NotificationMgr::kHasPermissionKey, -1), 1);  // the desktop grants

  const int64_t pausedAt = clock_->UtcMilliseconds();
  Pause(true);
  const auto scheduled = Notifications();
  ASSERT_EQ(scheduled.size(), 3u);
  const int64_t days[] = {2, 7, 15};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(scheduled[i].at("title"), "burrow");
    EXPECT_EQ(scheduled[i].at("body"), "Come back Soldier, We miss u! \U0001F622");
    EXPECT_EQ(scheduled[i].at("due").get<int64_t>(), pausedAt + days[i] * kDayMs);
  }
  Pause(false);
  EXPECT_TRUE(Notifications().empty());

  // The run reported its start to the analytics file.
  const auto events = AnalyticsEvents();
  EXPECT_NE(std::find(events.begin(), events.end(), "AppStart"), events.end());
}

TEST_F(AppServicesRoadTest, AfterTheTutorialAPauseAlsoRemindsOfTheGamesState) {
  ASSERT_TRUE(Launch());
  FTUEManager::OnCompleted.Invoke();
  PlayerData& player = Player();
  player.GameData.energyForTravellingRegenerationAmount = 1;
  player.GameData.energyForTravellingRegenerationTime = 600;
  player.MaxEnergyForTravelling = 20;

  struct Case {
    int energy;
    bool energyReminder;
  };
  for (const Case& c : {Case{15, true}, Case{16, false}}) {
    SCOPED_TRACE(c.energy);
    player.EnergyForTravelling = c.energy;
    Pause(true);
    const auto bodies = Bodies();
    EXPECT_EQ(std::count(bodies.begin(), bodies.end(), "Come back Soldier, We miss u! \U0001F622"), 3);
    const auto has = [&](const std::string& part) {
      return std::any_of(bodies.begin(), bodies.end(), [&](const std::string& b) { return b.find(part) != b.npos; });
    };
    EXPECT_TRUE(has("FREE Crate"));
    EXPECT_TRUE(has("ADs Crate"));
    EXPECT_EQ(has("Your Energy for Travelling is FULL \U0001F60F"), c.energyReminder);
    Pause(false);
  }
}

TEST_F(AppServicesRoadTest, EndBattleReachesTheAnalyticsFileInChunksAndTheBackendLogOnce) {
  ASSERT_TRUE(Launch());
  Blueprints blueprints;
  blueprints.blueprintCurrencies = {{"EPIC", 1}};
  MyAnalytics::TrackEndBattle("battle_1", true, "global_location_1", "local_point_0", 2, 10, 5, 0, 3, "", 0, 0, 120, 0,
                              "", "", blueprints);
  StepSeconds(0.5);

  const auto events = AnalyticsEvents();
  for (const char* chunk : {"end_battle.0", "end_battle.1", "end_battle.2", "end_battle.3"}) {
    EXPECT_EQ(std::count(events.begin(), events.end(), chunk), 1) << chunk;
  }
  int logged = 0;
  for (const auto& e : backend_->PlayerEvents(PlayerId())) {
    if (e.name != "end_battle") continue;
    ++logged;
    EXPECT_EQ(e.body.size(), 31u);
    EXPECT_EQ(e.body.at("earn_blueprint_epic"), 1);
    EXPECT_EQ(e.body.at("won_battle"), true);
  }
  EXPECT_EQ(logged, 1);
}

// The sign-in and the error screen report through the core; the app connects that to the
// analytics facade, so their reports land in the file as the facade's own do.
TEST_F(AppServicesRoadTest, TheReportsOfTheSignInAndTheErrorScreenReachTheAnalyticsFile) {
  ASSERT_TRUE(Launch());
  ASSERT_FALSE(PlayerId().empty());
  const auto events = AnalyticsEvents();
  EXPECT_EQ(std::count(events.begin(), events.end(), "AppStart"), 1);

  GameEvents::OnThrowException.Invoke({ErrorManager::GameExceptionOrigin::BACKEND_RESPONSE,
                                       ErrorManager::GameExceptionType::OPEN_CRATE, "crate failed"});
  Step();

  std::vector<json::Value> errors;
  for (const json::Value& line : AnalyticsLines()) {
    if (line.value("event", "") == "error.0") errors.push_back(line);
  }
  ASSERT_EQ(errors.size(), 1u);
  // The signed-in player's id, set by the sign-in, stamps the line.
  EXPECT_EQ(errors[0].at("user"), PlayerId());
  EXPECT_EQ(errors[0].at("params"), json::Value({{"error_origin", "BACKEND_RESPONSE"},
                                                 {"error_type", "OPEN_CRATE"},
                                                 {"error_message", "crate failed"}}));
  int logged = 0;
  for (const auto& e : backend_->PlayerEvents(PlayerId())) logged += e.name == "error" ? 1 : 0;
  EXPECT_EQ(logged, 1);
}

}  // namespace
}  // namespace burrow::tests
