/*
 * Runs the battle, event, air-drop, mission and story operations against a fake cloud that records
 * calls and plays back prepared replies. A table checks, for each operation, the function name,
 * the arguments sent and the record decoded from the reply. The separate tests cover what a table
 * row can't show: the order of logging and reply, refusals that are tolerated, failures that are
 * swallowed, and a client fault after the server has succeeded. They share the fixture's service_,
 * cloud_ and reports_. The last test also changes global title data and event listeners, which it
 * puts back at its end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/records/BattleRecords.h"
#include "backend/records/PointLocationData.h"
#include "backend/records/SharedResponses.h"
#include "backend/records/SimpleResponse.h"
#include "backend/service/FakeCloud.h"
#include "engine/Log.h"

namespace burrow::testing {
namespace {

using Origin = ErrorManager::GameExceptionOrigin;
using Type = ErrorManager::GameExceptionType;
using Rarity = ItemData::ItemRarity;

// The catalogue id is set on purpose although the expected arguments in the table don't contain
// it: that shows the conversion to an update leaves it out. The backpack flag and wearer d1 do
// reappear there.
PlayerProfile::PlayerItem Item(std::string instanceId, int durability) {
  PlayerProfile::PlayerItem item;
  item.id = "catalog";
  item.instanceId = std::move(instanceId);
  item.isAtBackpack = true;
  item.characterEquipped = "d1";
  item.durability = durability;
  return item;
}

// Fills the long parameter list once for both tests that end a battle; they vary the worn items
// and the blueprint reward. The rewards are 5, 6, 7 and 8 for food, sc, hc and gunpowder, so two
// neighbouring arguments swapped by mistake would show up in the table's JSON.
engine::Task<BattleEndResponse> EndOfBattle(BackendServicePlayfab& s, std::vector<PlayerProfile::PlayerItem> worn,
                                            PlayerProfile::Blueprints reward) {
  return s.ProcessEndBattle(true, {}, "", "", {}, "zizeriz_module_0_1", "cc", {"d1"}, {}, "global_location_1", 2, false,
                            "", {"i9"}, std::move(worn), "point_3", {}, 5, 6, 7, 8, std::move(reward), {});
}

class BattleOperations : public CloudTable {
 protected:
  // The body runs after player_ has been constructed, so the service gets the address of a live
  // object. StartInvasionEvent needs this state for the level; tests on the plain
  // BackendServiceTest fixture don't attach it here.
  BattleOperations() { service_.SetPlayerState(&player_); }
  FakePlayerState player_;
};

TEST_F(BattleOperations, Table) {
  // Comes back as playerLevel 4 in the StartInvasionEvent row.
  player_.level = 4;
  PointLocationData point;
  // These are the two fields StartBattle reads from the point: they become local_point "point_3"
  // and food_cost 4 in its row.
  point.UID = "point_3";
  point.BattleCost = 4;
  // Used both in replies and in expected results, since an item with all these fields reads and
  // writes back as the same text.
  const std::string item =
      R"({"itemId":"knife_1","instanceId":"I1","isAtDeadBackpack":false,"isAtBackpack":false,"characterEquipped":"","durability":55})";
  const std::string missions = R"({"first_time":false,"current_chapter_uid":"ch1","chapters":[]})";
  const std::string story = R"({"checkpoints":[{"uid":"cp1","moment":"after","mission_uid":"m1","dialogs":[]}]})";
  // The reply has no "reached" field, but the decoded record writes it out with its default,
  // false. Rows with story data therefore need this second text for the expected result.
  const std::string storyDecoded =
      R"({"checkpoints":[{"uid":"cp1","moment":"after","mission_uid":"m1","dialogs":[],"reached":false}]})";
  const std::string airDrop = R"({"timestampStart":1,"duration":60,"expirationTime":61000})";
  // Each row holds the method name, the cloud function, the expected arguments, the server's
  // reply, the call and the expected decoded result. EndBattle expects an empty text because its
  // task carries no value. When a parameter or record field is added, both the argument text and
  // the result text of its row may need to change.
  RunCases({
      {"ProcessEndBattle", "processEndBattle",
       R"({"wonBattle":true,"itemsFromBackpack":[],"deadGlobalLocationUID":"","deadLocalPointUID":"","dwellersToUpdate":[],)"
       R"("barracksUID":"zizeriz_module_0_1","commandCenterUID":"cc","barracksDwellers":["d1"],"commandCenterDwellers":[],)"
       R"("currentGlobalLocationUID":"global_location_1","progressAmount":2,"progressCompleted":false,)"
       R"("unlockGlobalLocation":"","itemsToDestroy":["i9"],"itemsToUpdateDurability":[{"instanceId":"i1",)"
       R"("isAtBackpack":true,"isAtDeadBackpack":false,"characterEquipped":"d1","durability":12}],)"
       R"("localPointUID":"point_3","rescuedDwellers":[],"foodReward":5,"scReward":6,"hcReward":7,"gunpowderReward":8,)"
       R"("blueprintReward":{"blueprintCurrencies":[{"rarity":"EPIC","amount":2}]},)"
       R"("blueprintsFromDestroyedItems":{"blueprintCurrencies":[]}})",
       R"({"success":true,"playerMissionsData":)" + missions + R"(,"updatePlayerMissions":true,"storyProgressUpdated":true,)"
       R"("storyCheckpointUid":"cp1","storyProgressData":)" + story + R"(,"fragmentsWereUpdated":true,"fragmentsAmount":3,)"
       R"("backpackFood":1,"backpackSC":2,"backpackHC":3,"food":40,"sc":50,"hc":60,"gunpowder":70,)"
       R"("blueprints":{"blueprintCurrencies":[{"rarity":"EPIC","amount":9}]}})",
       Calls([](auto& s) {
         // Item i1 with durability 12 has to appear in itemsToUpdateDurability. The reward sends 2
         // EPIC while the reply answers with 9, so a result that merely echoed the request would
         // not pass.
         return EndOfBattle(s, {Item("i1", 12)}, PlayerProfile::Blueprints(std::vector<PlayerProfile::BlueprintCurrency>{{Rarity::EPIC, 2}}));
       }),
       R"({"playerMissionsData":)" + missions + R"(,"updatePlayerMissions":true,"storyProgressUpdated":true,)"
       R"("storyCheckpointUid":"cp1","storyProgressData":)" + storyDecoded + R"(,"fragmentsWereUpdated":true,)"
       R"("fragmentsAmount":3,"backpackFood":1,"backpackSC":2,"backpackHC":3,"food":40,"sc":50,"hc":60,"gunpowder":70,)"
       R"("blueprints":{"blueprintCurrencies":[{"rarity":"EPIC","amount":9}]}})"},
      {"InvokeNewEvent", "invokeEvent", R"({"event_uid":"tank"})",
       R"({"success":true,"playerEventSystemProgressData":{"lastEventInvokedTimestamp":9,"oldInvokedEvents":["a"]}})",
       Calls([](auto& s) { return s.InvokeNewEvent("tank"); }),
       R"({"playerEventSystemProgressData":{"lastEventInvokedTimestamp":9,"oldInvokedEvents":["a"]}})"},
      {"FinishEvent", "finishEvent", R"({"event_uid":"tank"})",
       R"({"success":true,"playerEventSystemProgressData":{"nextEventInvocationChecking":11}})",
       Calls([](auto& s) { return s.FinishEvent("tank"); }),
       R"({"playerEventSystemProgressData":{"nextEventInvocationChecking":11}})"},
      {"StartInvasionEvent", "StartInvasionEvent", R"({"eventId":"inv_1","playerLevel":4,"ignoreCooldown":false})",
       R"({"success":true,"playerInvasionProgress":{"currentInvokedEvents":[{"id":"inv_1","duration":600,)"
       R"("timestampStart":5,"battles":["b1"]}]}})",
       Calls([](auto& s) { return s.StartInvasionEvent("inv_1", false); }),
       R"({"playerInvasionProgress":{"currentInvokedEvents":[{"id":"inv_1","duration":600,"timestampStart":5,"battles":["b1"]}]}})"},
      {"FinishInvasionEvent", "FinishInvasionEvent", R"({"eventId":"inv_1"})",
       R"({"success":true,"playerInvasionProgress":{"oldInvokedEvents":["inv_1"]}})",
       Calls([](auto& s) { return s.FinishInvasionEvent("inv_1"); }),
       R"({"playerInvasionProgress":{"oldInvokedEvents":["inv_1"]}})"},
      {"StartBattle", "startBattle",
       R"({"food_cost":4,"global_location":"global_location_1","local_point":"point_3","explorers_amount":3,)"
       R"("explorers_power":40,"enemies_amount":5,"enemies_power":50})",
       R"({"success":true,"playerProgressData":{"foodAmount":16}})",
       Calls([point](auto& s) { return s.StartBattle("global_location_1", point, 3, 40, 5, 50); }),
       R"({"playerProgressData":{"foodAmount":16}})"},
      {"EndBattle", "endBattle",
       R"({"battle_won":false,"explorers_survivors_amount":1,"reward_sc":2,"reward_hc":3,"reward_food":4,)"
       R"("reward_items":["knife_1"],"weapons_durability":5,"cloths_durability":6})",
       R"({"success":true})", Calls([](auto& s) { return s.EndBattle(false, 1, 2, 3, 4, {"knife_1"}, 5, 6); }), ""},
      {"GetBattleRewardItemsAsync", "getBattleRewardItems", R"({"items":["knife_1","rifle_2"],"items_durability":[30,40]})",
       R"({"success":true,"now":12,"newPlayerItems":[)" + item + "]}",
       Calls([](auto& s) { return s.GetBattleRewardItemsAsync({"knife_1", "rifle_2"}, {30, 40}); }),
       R"({"now":12,"newPlayerItems":[)" + item + "]}"},
      {"GetLootboxBattleRewardItems", "GrantLootboxRewardItems", R"({"rewardId":"reward_3"})",
       R"({"success":true,"newPlayerItems":[)" + item + "]}",
       Calls([](auto& s) { return s.GetLootboxBattleRewardItems("reward_3"); }), R"({"newPlayerItems":[)" + item + "]}"},
      {"GenerateAirDropConfiguration", "generateAirDrop", "{}",
       R"({"success":true,"playerAirDropData":)" + airDrop + R"(,"now":13})",
       Calls([](auto& s) { return s.GenerateAirDropConfiguration(); }),
       R"({"playerAirDropData":)" + airDrop + R"(,"now":13})"},
      {"GenerateAirDropRewardsToBeClaimed", "generateAirDropRewards", "{}",
       R"({"success":true,"playerAirDropData":{"rewardsToBeClaimed":["r1"]}})",
       Calls([](auto& s) { return s.GenerateAirDropRewardsToBeClaimed(); }),
       R"({"playerAirDropData":{"rewardsToBeClaimed":["r1"]}})"},
      {"ClaimAirDropRewards", "claimAirDropRewards", "{}",
       R"({"success":true,"rewardItems":["r1"],"newPlayerItems":[)" + item + R"(],"now":14})",
       Calls([](auto& s) { return s.ClaimAirDropRewards(); }),
       R"({"rewardItems":["r1"],"newPlayerItems":[)" + item + R"(],"now":14})"},
      {"GeneratePlayerMissionsData", "generateMissionChapters", "{}",
       R"({"success":true,"playerMissionsData":)" + missions + R"(,"wasUpdated":true,"now":15})",
       Calls([](auto& s) { return s.GeneratePlayerMissionsData(); }),
       R"({"playerMissionsData":)" + missions + R"(,"wasUpdated":true,"now":15})"},
      {"ClaimMissionReward", "claimPlayerMissionReward",
       R"({"mission_uid":"m1","max_money_capacity":1000,"max_food_capacity":500})",
       R"({"success":true,"sc":100,"hc":5,"food":50,"nextMission":"m2","chapterWasCompleted":false,"newPlayerItems":[]})",
       Calls([](auto& s) { return s.ClaimMissionReward("m1", 1000, 500); }),
       R"({"sc":100,"hc":5,"food":50,"nextMission":"m2","chapterWasCompleted":false,"newPlayerItems":[]})"},
      {"ClaimChapterReward", "claimPlayerChapterMissionsReward",
       R"({"chapter_uid":"ch1","max_money_capacity":1000,"max_food_capacity":500})",
       R"({"success":true,"sc":200,"hc":6,"food":60,"storyProgressUpdated":true,"storyCheckpointUid":"cp1",)"
       R"("storyProgressData":)" + story + "}",
       Calls([](auto& s) { return s.ClaimChapterReward("ch1", 1000, 500); }),
       R"({"sc":200,"hc":6,"food":60,"storyProgressUpdated":true,"storyCheckpointUid":"cp1","storyProgressData":)" +
           storyDecoded + "}"},
      {"GenerateStoryProgressData", "generateStoryProgressData", "{}",
       R"({"success":true,"storyProgressData":)" + story + R"(,"now":16})",
       Calls([](auto& s) { return s.GenerateStoryProgressData(); }),
       R"({"storyProgressData":)" + storyDecoded + R"(,"now":16})"},
      {"MarkFragmentsAsCompleted", "markFragmentsAsCompleted", "{}", R"({"success":true})",
       Calls([](auto& s) { return s.MarkFragmentsAsCompleted(); }), R"({"success":true})"},
  });
}

TEST_F(BackendServiceTest, TheBattleEndLogsEachWornItemBeforeTheCall) {
  // Has to exist before the call, because the lines are written while ProcessEndBattle is being
  // called.
  engine::LogCapture log;
  // Holding the reply back means that the lines found below were written without waiting for the
  // server.
  cloud_->hold = true;
  auto task = EndOfBattle(service_, {Item("a", 3), Item("b", 2), Item("c", 1)}, {});
  // The request is already recorded although nothing has been awaited, so the call starts at once.
  ASSERT_EQ(cloud_->calls.size(), 1u);
  std::vector<std::string> lines;
  // Keeps just the lines with the end-of-battle marker, so other logging doesn't disturb the exact
  // comparison.
  for (const auto& e : log.entries()) {
    if (e.text.find("<b>End Battle</b>") != std::string::npos) lines.push_back(e.text);
  }
  // Compares the full list, which fixes the wording, the order of the items and one line per item:
  // a, b, c with 3, 2, 1.
  EXPECT_EQ(lines, (std::vector<std::string>{"<b>End Battle</b> - update durability, item: a, durability: 3",
                                              "<b>End Battle</b> - update durability, item: b, durability: 2",
                                              "<b>End Battle</b> - update durability, item: c, durability: 1"}));
  // The held reply must be let go before awaiting, or the task could not finish.
  cloud_->hold = false;
  cloud_->Release();
  Await(task);

  // Empties the capture so that the check for absence sees the second call alone, in which no item
  // is worn.
  log.Clear();
  auto none = EndOfBattle(service_, {}, {});
  Await(none);
  EXPECT_FALSE(log.Contains("<b>End Battle</b>"));
}

TEST_F(BattleOperations, KnownEventRefusalsComeBackWithoutAReport) {
  // Two replies wait under the same function name and are used in order: the first answers the
  // call stored in known, the second, in lower case, answers otherCase further down.
  cloud_->Answer("invokeEvent", R"({"success":false,"errorCode":"EndpointError_InvokeNewEvent_NoMoreAvailableEvents"})");
  cloud_->Answer("invokeEvent", R"({"success":false,"errorCode":"endpointerror_invokenewevent_nomoreavailableevents"})");
  cloud_->Answer("StartInvasionEvent", R"({"success":false,"errorCode":"maxSimultaneousEvents"})");
  auto known = service_.InvokeNewEvent("e");
  Await(known);
  auto invasion = service_.StartInvasionEvent("inv", true);
  Await(invasion);
  // The assertion stops the test before GetResult is asked for a result that a faulted task
  // wouldn't have.
  ASSERT_TRUE(known.IsCompletedSuccessfully());
  EXPECT_FALSE(known.GetResult().success);
  ASSERT_TRUE(invasion.IsCompletedSuccessfully());
  EXPECT_EQ(invasion.GetResult().errorCode, "maxSimultaneousEvents");
  // Checked before the third call, so the reports counted below belong to the lower-case refusal
  // alone.
  EXPECT_TRUE(reports_.empty());

  auto otherCase = service_.InvokeNewEvent("e");
  Await(otherCase);
  EXPECT_TRUE(otherCase.IsFaulted());
  // The one untolerated refusal leaves two reports. The first carries the operation's own type
  // and, because the operation was made with kErrorCode, the code exactly as the server spelled
  // it.
  ASSERT_EQ(reports_.size(), 2u);
  EXPECT_EQ(reports_[0].type, Type::EVENT_SYSTEM_INVOKE_NEW_EVENT);
  EXPECT_EQ(reports_[0].extraMessage, "endpointerror_invokenewevent_nomoreavailableevents");
}

TEST_F(BackendServiceTest, SwallowingOperationsNeverReport) {
  // Three different ways to go wrong, one per operation: a call that fails, a reply that refuses,
  // and a script error without a result. Each uses its own function name, so the three calls can
  // be started together without taking each other's replies.
  cloud_->Fail("generateAirDrop", 1000, "offline");
  cloud_->Answer("claimAirDropRewards", R"({"success":false,"error":"nothing","rewardItems":["r"]})");
  // Put straight into the queue with the first two fields empty, leaving the script error as the
  // sole content of the reply.
  cloud_->replies["generateStoryProgressData"].push_back({std::nullopt, std::nullopt, std::string("ScriptError")});
  auto failed = service_.GenerateAirDropConfiguration();
  auto refused = service_.ClaimAirDropRewards();
  auto script = service_.GenerateStoryProgressData();
  Await(failed);
  Await(refused);
  Await(script);
  ASSERT_TRUE(failed.IsCompletedSuccessfully());
  // Compared as JSON text with a default-built record, which covers the fields that are written
  // out without naming them one by one.
  EXPECT_EQ(engine::json::Dump(failed.GetResult()), engine::json::Dump(AirDropDataResponse{}));
  ASSERT_TRUE(refused.IsCompletedSuccessfully());
  // The refusal keeps what the server sent: error "nothing" and item "r" both survive, where the
  // failed call above gave an empty record.
  EXPECT_EQ(refused.GetResult().error, "nothing");
  EXPECT_EQ(refused.GetResult().rewardItems, std::vector<std::string>{"r"});
  ASSERT_TRUE(script.IsCompletedSuccessfully());
  EXPECT_FALSE(script.GetResult().success);
  EXPECT_TRUE(reports_.empty());
}

// The world map's reset after an invasion the server finished is the client's part: without
// a map it is a client fault, logged.
TEST_F(BackendServiceTest, WithoutAWorldMapAFinishedInvasionIsAClientFault) {
  // The invasion configuration is global, so it is copied here and restored in the last line to
  // keep other tests unaffected.
  const TitleData::InvasionEventData saved = TitleData::invasionEventData;
  TitleData::InvasionEventConfig config;
  // The id must equal the one passed to FinishInvasionEvent, as the hook finds the config by it;
  // map_location is then what it looks up on the map.
  config.id = "inv_1";
  config.map_location = "global_location_7";
  TitleData::invasionEventData.eventConfigs = {config};
  int finished = 0;
  // Registered under this, the key for removal at the end. The listener refers to the local
  // counter, so it must not outlive the test.
  GameEvents::OnScoutingEventHasFinished.Add(this, [&finished](GlobalLocationData&) { ++finished; });
  auto mapless = std::make_shared<FakeScene>();
  mapless->hasWorldMap = false;
  // The first pass has no scene at all, the second a scene whose map is missing. Both leave the
  // hook with an empty optional, so the same message is expected twice.
  for (const auto& scene : {std::shared_ptr<FakeScene>(), mapless}) {
    SCOPED_TRACE(scene ? "a scene without a map" : "no scene");
    ScopedScene connected(scene);
    // A fresh capture for each pass, so the line logged in the first can't satisfy the check in
    // the second.
    engine::LogCapture log;
    cloud_->Answer("FinishInvasionEvent", R"({"success":true})");
    auto task = service_.FinishInvasionEvent("inv_1");
    Await(task);
    // The server did its part, so the task succeeds even though the hook threw.
    ASSERT_TRUE(task.IsCompletedSuccessfully()) << FaultOf(task);
    EXPECT_TRUE(log.Contains("FinishInvasionEvent applied on the server; client fault after it. Error: no world map to "
                             "reset the location of invasion [inv_1]",
                             engine::LogLevel::Error));
  }
  // One entry for two passes: without a scene there is nothing to ask, and the second pass asks
  // for the configured location, not for the event id.
  EXPECT_EQ(mapless->lookedUp, std::vector<std::string>{"global_location_7"});
  // The hook throws before it reaches the event, so listeners hear nothing of a reset that didn't
  // happen.
  EXPECT_EQ(finished, 0);
  EXPECT_TRUE(reports_.empty());
  GameEvents::OnScoutingEventHasFinished.RemoveAll(this);
  TitleData::invasionEventData = saved;
}

}  // namespace
}  // namespace burrow::testing
