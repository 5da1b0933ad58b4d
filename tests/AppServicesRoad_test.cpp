// The app services of a whole run: analytics lines and scheduled notifications land in the
// data folder, and an event reaches the backend's player-event log.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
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

// Milliseconds, the unit of the clock readings and of the stored due times. The product,
// 86,400,000, still fits an int; the 64-bit type is for the sums with clock times.
constexpr int64_t kDayMs = 24 * 3600 * 1000;

// Checks what the app left behind, not the calls it made: the helpers read the stored
// notifications and analytics lines back through the base fixture.
class AppServicesRoadTest : public RoadTest {
 protected:
  std::vector<std::string> Bodies() const {
    std::vector<std::string> bodies;
    for (const auto& n : Notifications()) bodies.push_back(n.at("body").get<std::string>());
    return bodies;
  }

  // Names in file order with repeats kept, so a test can count that an event was written exactly
  // once. Lines without an event name are skipped.
  std::vector<std::string> AnalyticsEvents() const {
    std::vector<std::string> names;
    for (const json::Value& value : AnalyticsLines()) {
      if (value.contains("event")) names.push_back(value.at("event").get<std::string>());
    }
    return names;
  }
  // The frame after the switch lets the app react before a test reads the notifications.
  void Pause(bool paused) {
    client_->engine().SetApplicationPaused(paused);
    Step();
  }
};

TEST_F(AppServicesRoadTest, PausingDuringTheTutorialSchedulesTheThreeComeBackRemindersAndResumingCancelsThem) {
  ASSERT_TRUE(Launch());
  ASSERT_TRUE(Player().FTUEInProgress());
  EXPECT_EQ(engine::PlayerPrefs::GetInt(NotificationMgr::kHasPermissionKey, -1), 1);  // the desktop grants

  // Taken before the pause, which also runs a frame: the due times below must match this moment to
  // the millisecond.
  const int64_t pausedAt = clock_->UtcMilliseconds();
  Pause(true);
  const auto scheduled = Notifications();
  // Stops the test on a wrong count, since the loop indexes three entries. They must also come in
  // the order of the days: the first is due 2 * 86,400,000 = 172,800,000 ms after the pause.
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

// Each reminder at its own moment, to the second: a crate already waiting two minutes after
// the pause, one still closed two hours after it opens, the travel energy when it is full.
TEST_F(AppServicesRoadTest, AfterTheTutorialAPauseAlsoRemindsOfTheGamesStateEachAtItsTime) {
  ASSERT_TRUE(Launch());
  // Raises the tutorial's completion directly instead of playing through it, so the state
  // reminders are scheduled as well as the come-back ones.
  FTUEManager::OnCompleted.Invoke();
  PlayerData& player = Player();
  // One point every 600 s up to 20: from 15, five are missing, so the energy is full 3,000 s after
  // the pause.
  player.GameData.energyForTravellingRegenerationAmount = 1;
  player.GameData.energyForTravellingRegenerationTime = 600;
  player.MaxEnergyForTravelling = 20;
  SlotCrateData* regular = player.GetSlotCrateDataByType("regular");
  SlotCrateData* ads = player.GetSlotCrateDataByType("ads");
  ASSERT_TRUE(regular && ads);
  constexpr int64_t kMinuteMs = 60 * 1000;
  constexpr int64_t kHourMs = 60 * kMinuteMs;

  struct Case {
    const char* name;
    float regularLeft;  // s until the crate opens
    float adsLeft;
    int energy;
    std::vector<std::pair<std::string, int64_t>> expected;  // body, due after the pause
  };
  // In the first case the closed crate is due after 10 minutes plus 2 hours, 7,800,000 ms. In the
  // second, 89.5 s counts as 90 s, giving 7,290,000 ms, and energy 16 expects no reminder although
  // 15 does. The order matters and is not by due time: the energy, due after 50 minutes, follows
  // the crate due after 130.
  const Case cases[] = {
      {"free crate waiting, the other in ten minutes, energy 15 of 20", 0, 600, 15,
       {{"You forgot to open the FREE Crate \U0001F631", 2 * kMinuteMs},
        {"Your ADs Crate is ready to open \U0001F52B", 10 * kMinuteMs + 2 * kHourMs},
        {"Your Energy for Travelling is FULL \U0001F60F", 5 * 600 * 1000}}},
      {"free crate in 90 s, the other waiting, energy 16", 89.5f, 0, 16,
       {{"Your FREE Crate is ready to open \U0001F4B0", 90'000 + 2 * kHourMs},
        {"You forgot to open the ADs Crate \U0001F631", 2 * kMinuteMs}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one running client, so each sets all three inputs anew.
    regular->RealRemainingTime = c.regularLeft;
    ads->RealRemainingTime = c.adsLeft;
    player.EnergyForTravelling = c.energy;
    const int64_t pausedAt = clock_->UtcMilliseconds();
    Pause(true);
    const json::Value scheduled = Notifications();
    std::vector<std::pair<std::string, int64_t>> reminders;
    int comeBack = 0;
    for (const json::Value& n : scheduled) {
      const std::string body = n.at("body").get<std::string>();
      if (body == "Come back Soldier, We miss u! \U0001F622") {
        ++comeBack;
        continue;
      }
      // Notifications of other kinds are left out of the comparison; a state reminder is
      // recognised by one of these two words in its text.
      if (body.find("Crate") == std::string::npos && body.find("Energy") == std::string::npos) continue;
      reminders.emplace_back(body, n.at("due").get<int64_t>() - pausedAt);
    }
    EXPECT_EQ(comeBack, 3);
    EXPECT_EQ(reminders, c.expected);
    // Resuming must empty the schedule, or the next case would count this one's reminders too.
    Pause(false);
    EXPECT_TRUE(Notifications().empty());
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
  // The file holds the event in parts under numbered names, while the backend log below has it
  // whole under its plain name.
  for (const char* chunk : {"end_battle.0", "end_battle.1", "end_battle.2", "end_battle.3"}) {
    EXPECT_EQ(std::count(events.begin(), events.end(), chunk), 1) << chunk;
  }
  int logged = 0;
  for (const auto& e : backend_->PlayerEvents(PlayerId())) {
    if (e.name != "end_battle") continue;
    ++logged;
    // An exact count, so adding or dropping a field of the event fails here.
    EXPECT_EQ(e.body.size(), 31u);
    EXPECT_EQ(e.body.at("earn_blueprint_epic"), 1);
    EXPECT_EQ(e.body.at("won_battle"), true);
  }
  // Also guards the checks inside the loop, which would not run at all if no such event had
  // arrived.
  EXPECT_EQ(logged, 1);
}

// The sign-in and the error screen report through the core; the app connects that to the
// analytics facade, so their reports land in the file as the facade's own do.
TEST_F(AppServicesRoadTest, TheReportsOfTheSignInAndTheErrorScreenReachTheAnalyticsFile) {
  ASSERT_TRUE(Launch());
  ASSERT_FALSE(PlayerId().empty());
  const auto events = AnalyticsEvents();
  EXPECT_EQ(std::count(events.begin(), events.end(), "AppStart"), 1);

  // Raised as an event, with no failing backend call needed; the origin and type must come out as
  // their names in the written line.
  GameEvents::OnThrowException.Invoke({ErrorManager::GameExceptionOrigin::BACKEND_RESPONSE,
                                       ErrorManager::GameExceptionType::OPEN_CRATE, "crate failed"});
  Step();

  std::vector<json::Value> errors;
  for (const json::Value& line : AnalyticsLines()) {
    // Even an event with only three parameters carries a part number, so the name to look for ends
    // in ".0". The default covers lines without an event name.
    if (line.value("event", "") == "error.0") errors.push_back(line);
  }
  ASSERT_EQ(errors.size(), 1u);
  // The signed-in player's id, set by the sign-in, stamps the line.
  EXPECT_EQ(errors[0].at("user"), PlayerId());
  // Compares the whole object, so an extra parameter fails as well as a missing one.
  EXPECT_EQ(errors[0].at("params"), json::Value({{"error_origin", "BACKEND_RESPONSE"},
                                                 {"error_type", "OPEN_CRATE"},
                                                 {"error_message", "crate failed"}}));
  int logged = 0;
  for (const auto& e : backend_->PlayerEvents(PlayerId())) logged += e.name == "error" ? 1 : 0;
  EXPECT_EQ(logged, 1);
}

}  // namespace
}  // namespace burrow::tests
