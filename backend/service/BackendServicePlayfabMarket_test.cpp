#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/records/MarketRecords.h"
#include "backend/records/SharedResponses.h"
#include "backend/service/FakeCloud.h"

namespace burrow::testing {
namespace {

using Origin = ErrorManager::GameExceptionOrigin;
using Type = ErrorManager::GameExceptionType;

// Gives the service a player before each test body starts. The tests below that need a service
// without one use BackendServiceTest instead.
class MarketOperations : public CloudTable {
 protected:
  // The constructor body runs after player_ is built, so the service gets the address of a live
  // object. Later changes to player_.level are seen by the service through that pointer.
  MarketOperations() { service_.SetPlayerState(&player_); }
  FakePlayerState player_;
};

TEST_F(MarketOperations, Table) {
  // The crate row expects this 7 in its payload. The lootbox row passes 3 as an argument and
  // expects 3, so the two sources of the level can't be mixed up unnoticed.
  player_.level = 7;
  MarketSlotData slot;
  slot.uid = "slot_1";
  slot.cap = 2;
  slot.built = 1;
  slot.moduleUID = "kitchen";
  // One text serves as reply and as expected result, so the AddPack row proves that the pack data
  // survives the round trip. The CheckPacksState row gets the same data but expects just the
  // success flag.
  const std::string packs =
      R"({"starterPackUsed_01":true,"starterPackUsed_02":false,"starterPackUsed_03":false,"marketPackIndex":0,)"
      R"("activePacks":[{"pack_id":"pack.starter","state":"ACTIVE","expiration":5,"started":1,"regenerationDelay":0}]})";
  // A row holds the operation, the cloud function, the expected parameters, the reply, the call
  // and the expected result, which is empty for a task without a value. Zero values are not
  // treated alike: gunpowder_earn 0 is left out of the crate result, while the fields of a
  // generated crate are written out even when 0 or empty.
  RunCases({
      {"UpdateMarketSlots", "updateMarketSlotsData",
       R"({"slots":[{"uid":"slot_1","cap":2,"built":1,"hasUpdates":false,"moduleUID":"kitchen"}]})",
       R"({"success":true,"marketProgressData":{"slots":[]}})", Calls([slot](auto& s) { return s.UpdateMarketSlots({slot}); }),
       ""},
      {"OpenCrateAsync", "openCrate_loot", R"({"checkTimeToOpenCrate":true,"crateType":"regular","playerLevel":7})",
       R"({"success":true,"playerItems":[{"id":"knife_1","type":"weapon","instanceId":"I1","is_at_backpack":false,)"
       R"("is_at_dead_backpack":false,"character_equipped":"","durability":30}],"hc":5,"sc":100,"food":20,"gunpowder":3,)"
       R"("hc_earn":1,"sc_earn":50,"food_earn":10,"gunpowder_earn":0,"updatePlayerMissions":true})",
       Calls([](auto& s) { return s.OpenCrateAsync("regular", true, 1000, 500); }),
       R"({"playerItems":[{"id":"knife_1","type":"weapon","instanceId":"I1","is_at_backpack":false,)"
       R"("is_at_dead_backpack":false,"character_equipped":"","durability":30}],"hc":5,"sc":100,"food":20,"gunpowder":3,)"
       R"("hc_earn":1,"sc_earn":50,"food_earn":10,"updatePlayerMissions":true})"},
      {"GenerateCrateAsync", "generateCrate", R"({"crateType":"ads"})",
       R"({"success":true,"playerCratesData":{"crates":[{"type":"ads","duration":3600,"adsToBeOpened":3}]}})",
       Calls([](auto& s) { return s.GenerateCrateAsync("ads"); }),
       R"({"playerCratesData":{"crates":[{"type":"ads","items":[],"itemsDurability":[],"food":0,"hc":0,"sc":0,"duration":3600,"timestampStart":0,"watchedAds":0,"adsToBeOpened":3,"minItemDurability":0,"maxItemDurability":0}]}})"},
      {"WatchCrateAd", "markAdCrateAsWatched", R"({"crateType":"ads"})",
       R"({"success":true,"playerCratesData":{"crates":[{"type":"ads","watchedAds":1}]}})",
       Calls([](auto& s) { return s.WatchCrateAd("ads"); }), R"({"playerCratesData":{"crates":[{"type":"ads","items":[],"itemsDurability":[],"food":0,"hc":0,"sc":0,"duration":0,"timestampStart":0,"watchedAds":1,"adsToBeOpened":0,"minItemDurability":0,"maxItemDurability":0}]}})"},
      {"BuyLootboxAsync", "BuyLootbox", R"({"lootBoxId":"box_gold","currencyCode":"HC","currencyCost":40,"playerLevel":3})",
       R"({"success":true,"hc":60,"sc":900,"grantedContainerIID":"C1"})",
       Calls([](auto& s) { return s.BuyLootboxAsync("box_gold", "HC", 40, 3); }),
       R"({"hc":60,"sc":900,"grantedContainerIID":"C1"})"},
      {"OpenLootboxAsync", "OpenLootbox", R"({"containerIID":"C1","rewardId":"reward_3"})",
       R"({"success":true,"hc":61,"hc_earn":1,"sc":950,"sc_earn":50,"food":10,"food_earn":10,"gunpowder":4,)"
       R"("gunpowder_earn":4,"playerItems":[]})",
       Calls([](auto& s) { return s.OpenLootboxAsync("C1", "reward_3"); }),
       R"({"hc":61,"hc_earn":1,"sc":950,"sc_earn":50,"food":10,"food_earn":10,"gunpowder":4,"gunpowder_earn":4})"},
      {"AddPack", "addPack", R"({"smartPackID":"pack.starter"})", R"({"smartPacksData":)" + packs + R"(,"success":true})",
       Calls([](auto& s) { return s.AddPack("pack.starter"); }), R"({"smartPacksData":)" + packs + "}"},
      {"CheckPacksState", "checkPackStates", "{}", R"({"smartPacksData":)" + packs + R"(,"success":true})",
       Calls([](auto& s) { return s.CheckPacksState(); }), R"({"success":true})"},
      {"ConsumePacks", "consumePacks", "{}",
       R"({"success":true,"sc":10,"food":20,"hc":30,"assistantData":{"last_pause_timestamp":0,"expiration":99,"skin":"a"},)"
       R"("newUnits":["u1"],"newPlayerItems":[{"itemId":"rifle_2","instanceId":"I9","isAtDeadBackpack":false,)"
       R"("isAtBackpack":false,"characterEquipped":"","durability":80}]})",
       Calls([](auto& s) { return s.ConsumePacks(); }),
       R"({"sc":10,"food":20,"hc":30,"assistantData":{"expiration":99,"skin":"a"},"newUnits":["u1"],)"
       R"("newPlayerItems":[{"itemId":"rifle_2","instanceId":"I9","isAtDeadBackpack":false,"isAtBackpack":false,)"
       R"("characterEquipped":"","durability":80}]})"},
  });
}

// Guards against a level that is cached on first use or read too late: the level changes from 2 to
// 9 between two calls, and each payload must keep its own.
TEST_F(MarketOperations, ACrateSendsTheLevelAtTheMomentOfTheCall) {
  player_.level = 2;
  auto first = service_.OpenCrateAsync("regular", false, 1, 1);
  player_.level = 9;
  auto second = service_.OpenCrateAsync("regular", false, 1, 1);
  Await(second);
  // An assert and not an expect, because the next lines index both entries and must not run on a
  // shorter list.
  ASSERT_EQ(cloud_->calls.size(), 2u);
  EXPECT_EQ(engine::json::Value::parse(cloud_->calls[0].parameters)["playerLevel"], 2);
  EXPECT_EQ(engine::json::Value::parse(cloud_->calls[1].parameters)["playerLevel"], 9);
}

// The refusal must come from the client itself, so the origin is CLIENT_LOGIC and the cloud sees
// nothing.
TEST_F(BackendServiceTest, ACrateWithoutPlayerDataIsRefusedWithoutACall) {
  auto task = service_.OpenCrateAsync("regular", true, 1, 1);
  Await(task);
  EXPECT_TRUE(task.IsFaulted());
  EXPECT_TRUE(cloud_->calls.empty());
  ASSERT_FALSE(reports_.empty());
  EXPECT_EQ(reports_[0].origin, Origin::CLIENT_LOGIC);
  EXPECT_EQ(reports_[0].type, Type::OPEN_CRATE);

  // The player data taken back as it goes: refused again.
  FakePlayerState player;
  service_.SetPlayerState(&player);
  service_.SetPlayerState(nullptr);
  // Without this, reports_[0] would still be the first refusal and the check below would pass
  // without a new report. The call list is not cleared, so its emptiness covers both attempts.
  reports_.clear();
  auto again = service_.OpenCrateAsync("regular", true, 1, 1);
  Await(again);
  EXPECT_TRUE(again.IsFaulted());
  EXPECT_TRUE(cloud_->calls.empty());
  ASSERT_FALSE(reports_.empty());
  EXPECT_EQ(reports_[0].origin, Origin::CLIENT_LOGIC);
}

// Two refusals with different rules for the text: AddPack replaces the server's words with a fixed
// one, while UpdateMarketSlots passes the error field on and leaves errorCode out.
TEST_F(BackendServiceTest, MarketRefusalsReportTheirOwnTexts) {
  cloud_->Answer("addPack", R"({"success":false,"error":"server text"})");
  cloud_->Answer("updateMarketSlotsData", R"({"success":false,"error":"slot_missing","errorCode":"ignored"})");
  auto pack = service_.AddPack("pack.x");
  auto slots = service_.UpdateMarketSlots({});
  Await(pack);
  Await(slots);
  EXPECT_EQ(FaultOf(pack), "Error at response");
  EXPECT_EQ(FaultOf(slots), "slot_missing");
  // Two reports are expected per refusal, so the pack's begin at index 0 and the slots' at index
  // 2.
  ASSERT_EQ(reports_.size(), 4u);
  EXPECT_EQ(reports_[0].type, Type::ADD_PACK);
  EXPECT_EQ(reports_[0].origin, Origin::BACKEND_RESPONSE);
  EXPECT_EQ(reports_[0].extraMessage, "Error at response");
  EXPECT_EQ(reports_[2].type, Type::UPDATE_MARKET_SLOTS_DATA);
  EXPECT_EQ(reports_[2].extraMessage, "slot_missing");
}

}  // namespace
}  // namespace burrow::testing
