/*
 * Checks the travel, energy, location and backpack calls against a fake cloud that records
 * requests and plays back prepared answers. One table covers the success path of each operation,
 * comparing the parameters sent and the result returned. Three further tests cover refusals: those
 * decided on the client before any call, and those sent by the server, with the reports and texts
 * they lead to. The location test also follows the stored preference through a refusal and a
 * success.
 */
#include <gtest/gtest.h>

#include <string>

#include "backend/records/SharedResponses.h"
#include "backend/records/TravelRecords.h"
#include "backend/service/FakeCloud.h"
#include "backend/service/TravelLocations.h"
#include "engine/Preferences.h"

namespace burrow::testing {
namespace {

using Origin = ErrorManager::GameExceptionOrigin;
using Type = ErrorManager::GameExceptionType;

// The adjacent raw strings join into one JSON object, which four replies in the table embed as
// their explorerTeamData.
const char* kTeam = R"({"backpackSC":10,"backpackHC":20,"backpackFood":30,"currentGlobalLocation":"zizeriz",)"
                    R"("timestampStartTraveling":0,"travelDuration":0,"travelBoosted":false,"currentGoalGlobalLocation":"",)"
                    R"("deadBackpackSC":0,"deadBackpackHC":0,"deadBackpackFood":0,"deadCurrentGlobalLocation":"",)"
                    R"("deadLocalPoint":""})";

// The rows give each argument a different value where a swap is possible: soft 10, hard 20 and
// food 30 would show up under the wrong key if two were exchanged.
TEST_F(CloudTable, TravelEnergyLocationAndBackpackOperations) {
  // The row for UpdateCurrentGlobalLocationAsync succeeds and so writes the location preference,
  // which is why a preference store is set up before the cases run.
  engine::ScopedPreferenceStore prefs;
  // A std::string is needed because a raw literal and a const char* cannot be joined with +.
  const std::string team = kTeam;
  // Only the uid and the progress are set. The expected request still lists the other fields as
  // false or 0, so defaults have to be sent and not left out.
  GlobalLocationProgress forest;
  forest.uid = "global_location_1";
  forest.mainProgressAmount = 3;
  // Each row holds the method's name, the cloud function, the expected parameters, the server's
  // answer, the call itself and the expected result. The expected result may name fewer fields
  // than the answer: the StartTravellingAsync row leaves out explorerTeamData. A new operation
  // needs its own row in this order.
  RunCases({
      {"AddBackpackResourcesAsync", "addExplorerBackpackResources", R"({"HC":20,"SC":10,"Food":30})",
       R"({"success":true,"explorerTeamData":)" + team + "}",
       Calls([](auto& s) { return s.AddBackpackResourcesAsync(10, 20, 30); }), ""},
      {"SendResourcesFromBackpackToDeadBackpackAsync", "sendResourcesFromExplorerBackpackToDeadBackpack", "{}",
       R"({"success":true})", Calls([](auto& s) { return s.SendResourcesFromBackpackToDeadBackpackAsync(); }), ""},
      {"CleanDeadBackpackAsync", "cleanExplorerDeadBackpack", "{}", R"({"success":true})",
       Calls([](auto& s) { return s.CleanDeadBackpackAsync(); }), ""},
      {"SendResourcesFromDeadBackpackToBackpack", "sendResourcesFromExplorerDeadBackpackToBackpack", "{}",
       R"({"success":true})", Calls([](auto& s) { return s.SendResourcesFromDeadBackpackToBackpack(); }), ""},
      {"SendCurrenciesFromBackpackToPlayerAsync", "sendResourcesFromExplorerBackpackToPlayer",
       R"({"sc":1,"hc":2,"food":3})", R"({"success":true,"explorerTeamData":)" + team + R"(,"sc":101,"food":53,"hc":12})",
       Calls([](auto& s) { return s.SendCurrenciesFromBackpackToPlayerAsync(1, 2, 3); }),
       R"({"explorerTeamData":)" + team + R"(,"sc":101,"food":53,"hc":12})"},
      {"UpdateCurrentGlobalLocationAsync", "updateCurrentGlobalLocation", R"({"globalLocationUID":"global_location_2"})",
       R"({"success":true,"explorerTeamData":)" + team + R"(,"now":1800000000000,"updatePlayerMissions":false})",
       Calls([](auto& s) { return s.UpdateCurrentGlobalLocationAsync("global_location_2"); }),
       R"({"explorerTeamData":)" + team + R"(,"now":1800000000000})"},
      {"UpdateDeadCurrentGlobalLocationAsync", "updateDeadCurrentGlobalLocation",
       R"({"deadGlobalLocationUID":"global_location_1","deadLocalPointUID":"point_4"})", R"({"success":true})",
       Calls([](auto& s) { return s.UpdateDeadCurrentGlobalLocationAsync("global_location_1", "point_4"); }), ""},
      {"GetTravelInformationAsync", "getTravelInformation", R"({"distanceInSeconds":12.5})",
       R"({"success":true,"regularDuration":120,"boostedDuration":60.5,"cost":3})",
       Calls([](auto& s) { return s.GetTravelInformationAsync(12.5f); }),
       R"({"regularDuration":120,"boostedDuration":60.5,"cost":3})"},
      {"StartTravellingAsync", "startTravelling",
       R"({"goalGlobalLocationUID":"zizeriz","distanceInSeconds":12,"boost":true,"boostedDurationInSeconds":30,)"
       R"("boostedEnergyCost":4})",
       R"({"success":true,"cost":4,"explorerTeamData":)" + team + R"(,"energyAmount":16.75,"now":5})",
       Calls([](auto& s) { return s.StartTravellingAsync("zizeriz", 12.0f, true, 30, 4); }),
       R"({"cost":4,"energyAmount":16.75,"now":5})"},
      {"SpeedUpTravelAsync", "speedUpTravel", R"({"distanceInSeconds":90,"cost":6})",
       R"({"success":true,"energyAmount":10})", Calls([](auto& s) { return s.SpeedUpTravelAsync(90, 6); }),
       R"({"energyAmount":10})"},
      {"UpdateGlobalLocationsAsync", "updateGlobalLocationsData",
       R"({"locations":[{"uid":"global_location_1","mainProgressAmount":3,"mainProgressCompleted":false,"isEvent":false,)"
       R"("eventStarted":false,"eventTimestampStart":0,"eventDuration":0,"eventFinished":false,"isLocked":false}]})",
       R"({"success":true,"playerProgressData":{"energyAmount":4}})",
       Calls([forest](auto& s) { return s.UpdateGlobalLocationsAsync({forest}); }), ""},
      {"UnlockGlobalLocation", "unlockGlobalLocation", R"({"global_location_uid":"global_location_4"})",
       R"({"success":true,"playerProgressData":{"energyAmount":4},"storyProgressUpdated":true,"storyCheckpointUid":"cp1"})",
       Calls([](auto& s) { return s.UnlockGlobalLocation("global_location_4"); }),
       R"({"playerProgressData":{"energyAmount":4},"storyProgressUpdated":true,"storyCheckpointUid":"cp1"})"},
      {"RegenerateEnergyForTravelling", "regenerateEnergyForTravelling", "{}",
       R"({"success":true,"energyAmount":5,"timestamp":1800000000000,"regenerationTime":300,"now":7})",
       Calls([](auto& s) { return s.RegenerateEnergyForTravelling(); }),
       R"({"energyAmount":5,"regenerationTime":300,"now":7})"},
      {"BuyEnergyForTravelling", "buyEnergyForTravelling", R"({"energyAmount":10,"hc":4})",
       R"({"success":true,"energyAmount":20,"hc":96})", Calls([](auto& s) { return s.BuyEnergyForTravelling(10, 4); }),
       R"({"energyAmount":20,"hc":96})"},
      {"GetEnergyByAds", "getEnergyForTravellingByAd", R"({"amount":5})",
       R"({"success":true,"energyAmount":25,"remainingAds":2,"now":8})",
       Calls([](auto& s) { return s.GetEnergyByAds(5); }), R"({"energyAmount":25,"remainingAds":2,"now":8})"},
      {"RefillEnergyAdsAmount", "refillEnergyAds", "{}", R"({"success":true,"remainingAds":3})",
       Calls([](auto& s) { return s.RefillEnergyAdsAmount(); }), R"({"remainingAds":3})"},
      {"SetEnergyForTravelling", "setEnergyForTravelling", R"({"energyAmount":15,"timestamp":1800000000123})",
       R"({"success":true})", Calls([](auto& s) { return s.SetEnergyForTravelling(15, 1'800'000'000'123); }), ""},
  });
}

// Runs three stages on one stored value: ids refused on the client, a refusal by the server, and
// then a success. Only the last may change the preference.
TEST_F(BackendServiceTest, TheCurrentLocationIsRememberedOnlyOnceTheServerTookIt) {
  engine::ScopedPreferenceStore prefs;
  const std::string key = travel::kCurrentGlobalLocationUIDKey;
  // Starting from a known value lets a write made too early show up as a difference.
  engine::PlayerPrefs::SetString(key, "zizeriz");

  // Both ids are below the minimum of two characters, and both give the same text.
  for (const char* bad : {"", "x"}) {
    // Cleared on each pass, so that entry 0 below belongs to this id and not to the one before.
    reports_.clear();
    auto task = service_.UpdateCurrentGlobalLocationAsync(bad);
    Await(task);
    EXPECT_EQ(FaultOf(task), "Current Global location UID can't be empty as parameter for BE");
    // An ASSERT and not an EXPECT, because the next lines index into the reports and must not run
    // when there are none.
    ASSERT_FALSE(reports_.empty());
    EXPECT_EQ(reports_[0].origin, Origin::BACKEND_ERROR);
    EXPECT_EQ(reports_[0].type, Type::UPDATE_GLOBAL_LOCATION);
  }
  // Checked after both ids: neither refusal may have reached the cloud.
  EXPECT_TRUE(cloud_->calls.empty());

  // Two answers wait for the same function and are used in the order given: the first call below
  // is refused, the second accepted.
  cloud_->Answer("updateCurrentGlobalLocation", R"({"success":false,"error":"locked"})");
  cloud_->Answer("updateCurrentGlobalLocation", R"({"success":true})");
  auto refused = service_.UpdateCurrentGlobalLocationAsync("global_location_7");
  Await(refused);
  EXPECT_EQ(FaultOf(refused), "locked");
  // The server's refusal leaves the earlier value in place, although the id itself passed the
  // client's check.
  EXPECT_EQ(engine::PlayerPrefs::GetString(key), "zizeriz");

  auto accepted = service_.UpdateCurrentGlobalLocationAsync("global_location_8");
  Await(accepted);
  EXPECT_TRUE(accepted.IsCompletedSuccessfully());
  // The stored value is the id that was sent, as the prepared answer carries no location at all.
  EXPECT_EQ(engine::PlayerPrefs::GetString(key), "global_location_8");
}

// The id is long enough to pass a mere length check, so this test depends on the goal being
// validated as a travel location.
TEST_F(BackendServiceTest, AJourneyToAnUnknownGoalIsRefusedOnTheClient) {
  auto task = service_.StartTravellingAsync("pvp_location_1", 10, false, 0, 0);
  Await(task);
  EXPECT_EQ(FaultOf(task), "Start travelling GOAL should be a valid uid");
  EXPECT_TRUE(cloud_->calls.empty());
  ASSERT_FALSE(reports_.empty());
  // CLIENT_LOGIC marks a goal the client itself turned down; a location id that is too short is
  // reported as BACKEND_ERROR.
  EXPECT_EQ(reports_[0].origin, Origin::CLIENT_LOGIC);
  EXPECT_EQ(reports_[0].type, Type::START_TRAVELLING);
}

// Four refused operations run one after another, each awaited before the next starts, so their
// reports lie in a fixed order. Every refusal makes two reports, and operation n, counted from 0,
// starts at entry 2n.
TEST_F(BackendServiceTest, TravelRefusalsReportTheTextsOfTheirOperation) {
  cloud_->Answer("getTravelInformation", R"({"success":false})");
  cloud_->Answer("sendResourcesFromExplorerDeadBackpackToBackpack", R"({"success":false,"error":"empty"})");
  // Both fields are filled with different texts here and in the next answer, which shows which one
  // each operation picks: error for the speed-up, errorCode for buying energy.
  cloud_->Answer("speedUpTravel", R"({"success":false,"errorCode":"code","error":"too_late"})");
  cloud_->Answer("buyEnergyForTravelling", R"({"success":false,"errorCode":"no_hc","error":"text"})");
  auto info = service_.GetTravelInformationAsync(3);
  Await(info);
  auto dead = service_.SendResourcesFromDeadBackpackToBackpack();
  Await(dead);
  auto speedUp = service_.SpeedUpTravelAsync(1, 1);
  Await(speedUp);
  auto energy = service_.BuyEnergyForTravelling(1, 1);
  Await(energy);

  EXPECT_EQ(FaultOf(info), "Response error at Get Traveel information");
  // Four refusals with two reports each make 8. The ASSERT also guards the indexing up to entry 6
  // below.
  ASSERT_EQ(reports_.size(), 8u);
  EXPECT_EQ(reports_[0].origin, Origin::BACKEND_RESPONSE);
  EXPECT_EQ(reports_[0].type, Type::GET_TRAVEL_INFORMATION);
  // This answer carries no error text, so the first report shows the operation's fixed report
  // text, while the second holds the fixed text that is also thrown.
  EXPECT_EQ(reports_[0].extraMessage, "No error field on this response");
  EXPECT_EQ(reports_[1].origin, Origin::BACKEND_ERROR);
  EXPECT_EQ(reports_[1].extraMessage, "Response error at Get Traveel information");
  // Moving resources back from the dead backpack shares its type with the clean-up, so the type
  // alone does not tell these two operations apart.
  EXPECT_EQ(reports_[2].type, Type::CLEAN_DEAD_BACKPACK);
  EXPECT_EQ(reports_[2].extraMessage, "empty");
  EXPECT_EQ(reports_[4].type, Type::SPEED_UP_TRAVEL);
  EXPECT_EQ(reports_[4].extraMessage, "too_late");
  EXPECT_EQ(reports_[6].type, Type::BUY_ENERGY_FOR_TRAVELLING);
  EXPECT_EQ(reports_[6].extraMessage, "no_hc");
}

}  // namespace
}  // namespace burrow::testing
