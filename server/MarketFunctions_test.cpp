// The market's cloud functions on the repository's game data: building slots, crates,
// lootboxes, offer packs, builders and assistant time. Every reply is read with the
// client's own record.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "backend/records/MarketRecords.h"
#include "backend/records/SharedResponses.h"
#include "backend/records/ZizerizRecords.h"
#include "server/ServerTestSupport.h"

namespace platform::testing {
namespace {

using burrow::BuyAssistantTimeResponse;
using burrow::BuyConstructorResponse;
using burrow::BuyLootboxResponse;
using burrow::ConsumePackResponse;
using burrow::GenerateCrateResponse;
using burrow::MarketProgressDataResponse;
using burrow::OpenCrateResponse;
using burrow::OpenLootboxResponse;
using burrow::UpdatePackDataResponse;
using burrow::WatchCrateAdResponse;

// Milliseconds, the unit of the test clock and of stored timestamps. Crate durations in the
// records are in seconds, so the tutorial crate's 10 equals 10 * kSecond here.
constexpr int64_t kSecond = 1000;
constexpr int64_t kDay = 86'400'000;
constexpr const char* kStarter = "com.burrow.pack.starter";
constexpr const char* kLiberator = "com.burrow.pack.city_liberated";

// The fixture reads and writes a player's stored slices directly, so a test can set up a state
// that would take many calls to reach, and can compare what a call answered with what it stored.
class MarketFunctionsTest : public ServerTest {
 protected:
  // The slices a function of this family may change.
  json::Value Snapshot() {
    // The refusal tests take one copy before the call and one after and compare them whole. A
    // change to a slice missing from this list, such as the missions, goes unnoticed, so a
    // function that starts writing another slice needs its key added here.
    json::Value s = json::Value::object();
    for (const std::string_view key :
         {kStateVirtualCurrency, kStatePlayerProgressData, kStateItems, kStatePlayerCratesData,
          kStateMarketProgressData, kStateSmartPacksData, kStateAssistantData, kStatePlayerDwellersData,
          kStateZizerizProgressData, std::string_view("_lootboxes"), std::string_view("_purchases")}) {
      s[std::string(key)] = State(p_, key);
    }
    return s;
  }
  // Reads the whole progress slice, replaces one field and writes it back, so the player's other
  // progress fields keep their values.
  void SetProgress(std::string_view key, const json::Value& value) {
    json::Value progress = State(p_, kStatePlayerProgressData);
    progress[std::string(key)] = value;
    SetState(p_, kStatePlayerProgressData, progress);
  }
  // Returns the first stored crate of the type, or a default Value when there is none; a check on
  // one of its fields then fails instead of reading a different crate.
  json::Value Crate(std::string_view type) {
    const json::Value crates = State(p_, kStatePlayerCratesData);
    for (const json::Value& c : crates["crates"]) {
      if (c["type"] == type) return c;
    }
    return {};
  }
  // The time check is a flag sent by the client. It can be turned off here to show that the server
  // applies its timer anyway.
  static json::Value OpenCrateArgs(const char* type, bool checkTime = true) {
    return {{"checkTimeToOpenCrate", checkTime}, {"crateType", type}, {"playerLevel", 1}};
  }
  // Keeps the stored order, because the tests check the position of the crates as well as their
  // presence.
  std::vector<std::string> CrateTypes() {
    std::vector<std::string> types;
    const json::Value crates = State(p_, kStatePlayerCratesData);
    for (const json::Value& c : crates["crates"]) types.push_back(c["type"]);
    return types;
  }

  // Sets the clock, signed in again: a session ticket lasts a day.
  void At(int64_t nowMs) {
    // The clock has to move before the sign-in, or the new ticket would be dated by the old time.
    // The device id is the one p_ was created with, so the same player comes back with the stored
    // state and a fresh session.
    now_ = nowMs;
    p_ = SignIn("market-device");
  }

  // GoogleTest builds a new fixture object for each test, so this initializer gives each test a
  // newly created player and no state passes from one test to the next.
  Player p_ = NewPlayer("market-device");
};

TEST_F(MarketFunctionsTest, ANewPlayerStartsWithTheMarketSlotsTheTutorialAndAdCratesAndNoPackOnOffer) {
  // Read through the call a client uses to load its data, not from the stored state, so the
  // starting slices are also checked for decoding into the client's records.
  const json::Value snapshot = Call(p_, "getAllUserData");
  const auto market = Decoded<burrow::MarketProgressData>(snapshot["marketProgressData"]);
  // Every room kind with a market uid, in title order; the first layout has one print shop.
  ASSERT_EQ(market.slots.size(), 15u);
  EXPECT_EQ(market.slots[0].uid, "training_0");
  EXPECT_EQ(market.slots[0].moduleUID, "zizeriz_module_gym");
  EXPECT_EQ(market.slots[0].cap, 3);
  EXPECT_EQ(market.slots[2].moduleUID, "zizeriz_module_print_shop");
  EXPECT_EQ(market.slots[2].built, 1);
  EXPECT_EQ(market.slots.back().moduleUID, "zizeriz_module_outfit_workshop");
  for (const auto& slot : market.slots) EXPECT_FALSE(slot.hasUpdates) << slot.uid;
  EXPECT_TRUE(market.purchaseLog.empty());

  const auto crates = Decoded<burrow::PlayerCratesData>(snapshot["playerCratesData"]);
  ASSERT_EQ(crates.crates.size(), 2u);
  EXPECT_EQ(crates.crates[0].type, "ftue");
  EXPECT_EQ(crates.crates[0].duration, 10);
  EXPECT_EQ(crates.crates[1].type, "ads");
  EXPECT_EQ(crates.crates[1].adsToBeOpened, 2);
  EXPECT_EQ(crates.crates[1].minItemDurability, 3);
  EXPECT_EQ(crates.crates[1].maxItemDurability, 5);
  for (const auto& crate : crates.crates) {
    EXPECT_EQ(crate.timestampStart, kTestNow);
    EXPECT_TRUE(crate.items.empty());  // drawn at opening
  }

  const auto packs = Decoded<burrow::SmartPackData>(snapshot["smartPacksData"]);
  // -1 means that no pack is shown in the market; otherwise the value is an index into
  // activePacks.
  EXPECT_EQ(packs.marketPackIndex, -1);
  EXPECT_TRUE(packs.activePacks.empty());
}

TEST_F(MarketFunctionsTest, MarketSlotsTakeOnlyTheSeenFlagFromTheClient) {
  // Two flags are stored as true beforehand because the request can only turn a flag off. With all
  // of them false, a call that ignored the client would look the same as one that obeyed it.
  json::Value market = State(p_, kStateMarketProgressData);
  market["slots"][0]["hasUpdates"] = true;  // training_0
  market["slots"][1]["hasUpdates"] = true;  // production_0
  market["slots"][2]["built"] = 9;          // stale: the rooms say 1
  SetState(p_, kStateMarketProgressData, market);

  // Four cases in one request: training_0 goes from true to false and is cleared, production_0
  // stays true, support_0 asks for true over a stored false and is not given it, and the unknown
  // uid adds no slot. The caps, counts and module uids sent along are ignored.
  const json::Value reply =
      Call(p_, "updateMarketSlotsData",
           {{"slots",
             {{{"uid", "training_0"}, {"cap", 99}, {"built", 7}, {"hasUpdates", false}, {"moduleUID", "x"}},
              {{"uid", "production_0"}, {"cap", 99}, {"built", 7}, {"hasUpdates", true}, {"moduleUID", "x"}},
              {{"uid", "support_0"}, {"cap", 0}, {"built", 0}, {"hasUpdates", true}, {"moduleUID", ""}},
              {{"uid", "no_such_slot"}, {"cap", 1}, {"built", 1}, {"hasUpdates", false}, {"moduleUID", ""}}}}});
  const auto r = Decoded<MarketProgressDataResponse>(reply);
  ASSERT_TRUE(r.success) << reply.dump();
  ASSERT_EQ(r.marketProgressData.slots.size(), 15u);
  EXPECT_FALSE(r.marketProgressData.slots[0].hasUpdates);  // seen
  EXPECT_EQ(r.marketProgressData.slots[0].cap, 3);
  EXPECT_TRUE(r.marketProgressData.slots[1].hasUpdates);  // the client cannot set it
  EXPECT_EQ(r.marketProgressData.slots[1].built, 0);
  // The stored 9 was wrong on purpose: the count is taken again from the rooms, so a stale number
  // is corrected by the next update.
  EXPECT_EQ(r.marketProgressData.slots[2].built, 1);
  EXPECT_FALSE(r.marketProgressData.slots[3].hasUpdates);  // support_0
  EXPECT_EQ(reply["marketProgressData"], State(p_, kStateMarketProgressData));

  // A slot without its flag is malformed: refused, nothing changed.
  const json::Value before = Snapshot();
  // production_0 still has its flag set from the update above. If a missing flag were read as
  // false, this request would clear it and the snapshots would differ.
  const json::Value bad = Call(p_, "updateMarketSlotsData", {{"slots", {{{"uid", "production_0"}}}}});
  EXPECT_EQ(Decoded<MarketProgressDataResponse>(bad).error, "REFUSED_BAD_REQUEST");
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(MarketFunctionsTest, ACrateOpensOnItsOwnTimerWhateverTheClientAsks) {
  // The tutorial crate takes 10 s; 2 s are the client's.
  now_ = kTestNow + 7999;
  // The crate opens at 10,000 - 2,000 = 8,000 ms after its start, so 7,999 ms is the last moment
  // at which it must be refused.
  const json::Value before = Snapshot();
  for (const bool checkTime : {true, false}) {
    const json::Value early = Call(p_, "openCrate_loot", OpenCrateArgs("ftue", checkTime));
    EXPECT_EQ(Decoded<OpenCrateResponse>(early).errorCode, "REFUSED_NOT_READY");
  }
  // The player has no daily crate while the tutorial crate holds its place, so the answer is that
  // it was not found, not that it is not ready.
  EXPECT_EQ(Decoded<OpenCrateResponse>(Call(p_, "openCrate_loot", OpenCrateArgs("regular"))).errorCode,
            "REFUSED_NOT_FOUND");
  EXPECT_EQ(Snapshot(), before);

  now_ = kTestNow + 8000;
  // New items are appended to the stored list, so the count taken before the opening is also the
  // index of the first drawn item in the checks below.
  const size_t owned = State(p_, kStateItems).size();
  const json::Value reply = Call(p_, "openCrate_loot", OpenCrateArgs("ftue"));
  const auto r = Decoded<OpenCrateResponse>(reply);
  ASSERT_TRUE(r.success) << reply.dump();
  // reward_crate_ftue: hc 20, sc 300, food 200, 2 common blueprints, two items of durability 5.
  EXPECT_EQ(r.hc_earn, 20);
  EXPECT_EQ(r.sc_earn, 300);
  EXPECT_EQ(r.food_earn, 200);
  EXPECT_EQ(r.gunpowder_earn, 0);
  // The balances are totals after the payout: a new player starts with 100 HC, 500 SC, 200 food
  // and 50 gunpowder, and the crate adds 20, 300, 200 and 0.
  EXPECT_EQ(r.hc, 120);
  EXPECT_EQ(r.sc, 800);
  EXPECT_EQ(r.food, 400);
  EXPECT_EQ(r.gunpowder, 50);
  EXPECT_EQ(State(p_, kStateVirtualCurrency), json::Value({{"HC", 120}, {"SC", 800}}));
  const json::Value progress = State(p_, kStatePlayerProgressData);
  EXPECT_EQ(progress["foodAmount"], 400);
  EXPECT_EQ(progress["playerBlueprints"]["blueprintCurrencies"][0], json::Value({{"rarity", "COMMON"}, {"amount", 2}}));

  ASSERT_EQ(r.playerItems.size(), 2u);
  const json::Value items = State(p_, kStateItems);
  std::set<std::string> ids;
  for (const auto& item : r.playerItems) {
    EXPECT_EQ(item.durability, 5);
    EXPECT_TRUE(item.type == "weapon" || item.type == "cloth") << item.type;
    EXPECT_EQ(item.instanceId.size(), 16u);
    ids.insert(item.instanceId);
  }
  EXPECT_EQ(ids.size(), 2u);
  ASSERT_EQ(items.size(), owned + 2);
  // Matches the stored items with the answered ones by instance id. Since the ids are distinct and
  // the list grew by exactly two, the reply and the inventory hold the same items.
  for (size_t i = owned; i < items.size(); ++i) EXPECT_TRUE(ids.count(items[i]["instanceId"].get<std::string>()));

  // The crate is gone; the missions are answered as stored, the first chapter's crate opened.
  EXPECT_EQ(CrateTypes(), std::vector<std::string>({"ads"}));
  EXPECT_EQ(reply["playerMissionsData"], State(p_, kStatePlayerMissionsData));
  EXPECT_TRUE(r.updatePlayerMissions);
  // Opened once only.
  EXPECT_EQ(Decoded<OpenCrateResponse>(Call(p_, "openCrate_loot", OpenCrateArgs("ftue"))).errorCode,
            "REFUSED_NOT_FOUND");
}

TEST_F(MarketFunctionsTest, ACrateThatCannotPayOutStaysOwned) {
  // A crate whose type the title data no longer knows: refused, the crate kept for later.
  json::Value crates = State(p_, kStatePlayerCratesData);
  // With no duration, a start at 0 and no advertisements to watch, neither the timer nor the ad
  // count can refuse this crate. The missing title entry is the one reason left, which makes the
  // expected error unambiguous.
  crates["crates"].push_back(
      {{"type", "retired"}, {"duration", 0}, {"timestampStart", 0}, {"watchedAds", 0}, {"adsToBeOpened", 0}});
  SetState(p_, kStatePlayerCratesData, crates);
  const json::Value before = Snapshot();
  const auto r = Decoded<OpenCrateResponse>(Call(p_, "openCrate_loot", OpenCrateArgs("retired")));
  EXPECT_FALSE(r.success);
  EXPECT_EQ(r.errorCode, "REFUSED_CONFIG");
  EXPECT_EQ(r.sc, 0);  // a refusal carries empty data, never a half-done payout
  EXPECT_TRUE(r.playerItems.empty());
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(MarketFunctionsTest, CrateCreditsAreClampedToTheFreeRoomButHardCurrencyIsNot) {
  // The tutorial crate offers 300 SC, but 2000 - 1900 leaves room for 100, so 100 is credited and
  // also reported as earned. The rest is not kept for later.
  SetWallet(p_, 5, 1900);               // money capacity 2000
  SetProgress("foodAmount", 950.5);     // food capacity 1000
  SetProgress("gunpowderAmount", 400);  // above its capacity of 300: kept, nothing added
  now_ = kTestNow + 10 * kSecond;
  const auto r = Decoded<OpenCrateResponse>(Call(p_, "openCrate_loot", OpenCrateArgs("ftue")));
  ASSERT_TRUE(r.success);
  EXPECT_EQ(r.sc_earn, 100);
  EXPECT_EQ(r.sc, 2000);
  // The free room is 1000 - 950.5 = 49.5, and credits are whole units, so 49 of the 200 food are
  // added. The state then holds 999.5, while the reply gives the whole number 999.
  EXPECT_EQ(r.food_earn, 49);
  EXPECT_EQ(r.food, 999);
  // A balance already above its capacity is left as it is and not cut down to 300.
  EXPECT_EQ(r.gunpowder, 400);
  EXPECT_EQ(r.hc_earn, 20);
  EXPECT_EQ(r.hc, 25);
  EXPECT_EQ(State(p_, kStatePlayerProgressData)["foodAmount"], 999.5);
}

TEST_F(MarketFunctionsTest, TheAdCrateNeedsItsAdvertisementsAndItsTime) {
  // An hour has passed, and the opening at the end of this test succeeds at the same clock time.
  // The refusal here therefore comes from the missing advertisements, not from the timer.
  now_ = kTestNow + 3600 * kSecond;
  EXPECT_EQ(Decoded<OpenCrateResponse>(Call(p_, "openCrate_loot", OpenCrateArgs("ads"))).errorCode,
            "REFUSED_NOT_READY");
  // The third call expects 2 again: the count stops at adsToBeOpened, and a further watch still
  // succeeds without raising it.
  for (const int expected : {1, 2, 2}) {
    const json::Value reply = Call(p_, "markAdCrateAsWatched", {{"crateType", "ads"}});
    const auto r = Decoded<WatchCrateAdResponse>(reply);
    ASSERT_TRUE(r.success);
    ASSERT_EQ(r.playerCratesData.crates.size(), 2u);
    EXPECT_EQ(r.playerCratesData.crates[1].watchedAds, expected);
    EXPECT_EQ(Crate("ads")["watchedAds"], expected);
  }
  // No advertisements to watch, or no such crate: nothing changes.
  const json::Value before = Snapshot();
  for (const char* type : {"ftue", "regular", "special"}) {
    EXPECT_TRUE(Decoded<WatchCrateAdResponse>(Call(p_, "markAdCrateAsWatched", {{"crateType", type}})).success);
  }
  EXPECT_EQ(Snapshot(), before);

  const auto r = Decoded<OpenCrateResponse>(Call(p_, "openCrate_loot", OpenCrateArgs("ads")));
  ASSERT_TRUE(r.success);
  for (const auto& item : r.playerItems) {
    EXPECT_GE(item.durability, 3);  // the ad crate's durability range
    EXPECT_LE(item.durability, 5);
  }
  EXPECT_GE(r.hc_earn, 1);
  EXPECT_LE(r.hc_earn, 3);
}

TEST_F(MarketFunctionsTest, GeneratingCratesKeepsOnePerTypeInTitleOrder) {
  // A minute after the player's creation, so that the new crate's timestamp can be told apart from
  // the starting crates' kTestNow.
  now_ = kTestNow + 60 * kSecond;
  // The daily crate takes the tutorial crate's place, first in title order.
  auto r = Decoded<GenerateCrateResponse>(Call(p_, "generateCrate", {{"crateType", "regular"}}));
  ASSERT_TRUE(r.success);
  // The tutorial crate was never opened and is gone all the same: generating the daily crate
  // replaces it, and the ad crate keeps its later place.
  EXPECT_EQ(CrateTypes(), std::vector<std::string>({"regular", "ads"}));
  const json::Value regular = Crate("regular");
  EXPECT_EQ(regular["timestampStart"], now_);
  EXPECT_EQ(regular["duration"], 14400);
  EXPECT_EQ(regular["adsToBeOpened"], 0);
  EXPECT_EQ(regular["minItemDurability"], 3);
  EXPECT_EQ(regular["maxItemDurability"], 5);

  // Asked again later (the market asks after openings and at refills): the same crates.
  now_ += 3600 * kSecond;
  // The clock has moved on by an hour, so a crate that was rebuilt instead of kept would carry a
  // new timestampStart and make the snapshots differ.
  const json::Value before = Snapshot();
  // The tutorial type is also answered with success. The caller gets the current crates back and
  // needs no special case for a type that will not be made.
  for (const char* type : {"regular", "ads", "ftue"}) {
    const json::Value reply = Call(p_, "generateCrate", {{"crateType", type}});
    EXPECT_TRUE(Decoded<GenerateCrateResponse>(reply).success) << type;
    EXPECT_EQ(reply["playerCratesData"], State(p_, kStatePlayerCratesData));
  }
  EXPECT_EQ(Snapshot(), before);
  r = Decoded<GenerateCrateResponse>(Call(p_, "generateCrate", {{"crateType", "special"}}));
  EXPECT_EQ(r.errorCode, "REFUSED_NOT_FOUND");
  EXPECT_EQ(r.error, "REFUSED_NOT_FOUND");
  EXPECT_EQ(Snapshot(), before);

  // The tutorial crate is never made again: opened, its place stays empty until the daily one.
  SetState(p_, kStatePlayerCratesData, {{"crates", json::Value::array()}});
  // An empty crate list is the strictest case: there is neither a tutorial crate nor a daily crate
  // in its place, and the request still adds nothing.
  EXPECT_TRUE(Decoded<GenerateCrateResponse>(Call(p_, "generateCrate", {{"crateType", "ftue"}})).success);
  EXPECT_TRUE(CrateTypes().empty());
  // Asked for in the reverse of title order. The expected list shows that a new crate is inserted
  // at its title position and not simply appended.
  Call(p_, "generateCrate", {{"crateType", "ads"}});
  Call(p_, "generateCrate", {{"crateType", "regular"}});
  EXPECT_EQ(CrateTypes(), std::vector<std::string>({"regular", "ads"}));
}

TEST_F(MarketFunctionsTest, ALootboxIsBoughtAtTheServersPriceAndOpenedOnce) {
  // 100 HC is less than the officer box's 150, while 3000 SC covers the supply box's 2500. One
  // wallet therefore serves both the refused and the successful purchase.
  SetWallet(p_, 100, 3000);
  const json::Value before = Snapshot();
  struct Refused {
    const char* id;
    const char* error;
  };
  for (const Refused& c : {Refused{"lootbox_officer", "REFUSED_NOT_ENOUGH_HC"},  // 150 HC
                           Refused{"lootbox_nothing", "REFUSED_NOT_FOUND"}}) {
    // The request claims a cost of 0, which the wallet could pay. The refusal shows that the
    // balance is compared with the server's price.
    const json::Value reply =
        Call(p_, "BuyLootbox", {{"lootBoxId", c.id}, {"currencyCode", "HC"}, {"currencyCost", 0}, {"playerLevel", 1}});
    EXPECT_EQ(Decoded<BuyLootboxResponse>(reply).errorCode, c.error) << c.id;
  }
  EXPECT_EQ(Snapshot(), before);

  // The supply box costs 2500 SC whatever the client shows; the reward is chosen at our level.
  const json::Value bought =
      Call(p_, "BuyLootbox",
           {{"lootBoxId", "lootbox_supply"}, {"currencyCode", "SC"}, {"currencyCost", 1}, {"playerLevel", 25}});
  const auto b = Decoded<BuyLootboxResponse>(bought);
  ASSERT_TRUE(b.success) << bought.dump();
  EXPECT_EQ(b.sc, 500);
  EXPECT_EQ(b.hc, 100);
  EXPECT_EQ(b.grantedContainerIID.size(), 16u);
  // A price that differs from the one shown does not stop the purchase. The server's price is
  // charged, and the difference is written to the log.
  EXPECT_TRUE(log_.Contains("Local backend: BuyLootbox charges 2500 SC, the client showed 1 SC"));
  // The ledger entry links the two calls: the purchase fixes the reward and stores it under the
  // container id, and OpenLootbox later finds it by that id. The opened flag starts as false and
  // decides whether a box can still pay out.
  const json::Value ledger = State(p_, "_lootboxes");
  ASSERT_EQ(ledger.size(), 1u);
  EXPECT_EQ(ledger[0]["containerIID"], b.grantedContainerIID);
  EXPECT_EQ(ledger[0]["lootboxId"], "lootbox_supply");
  EXPECT_EQ(ledger[0]["rewardId"], "reward_supply_1");
  EXPECT_EQ(ledger[0]["opened"], false);

  // A refused opening (here a malformed one) leaves the bought box owned and openable.
  const json::Value paid = Snapshot();
  // The request has no rewardId. Although the server pays the reward it stored, the field must be
  // present for the request to be accepted.
  const json::Value malformed = Call(p_, "OpenLootbox", {{"containerIID", b.grantedContainerIID}});
  EXPECT_EQ(Decoded<OpenLootboxResponse>(malformed).errorCode, "REFUSED_BAD_REQUEST");
  EXPECT_EQ(
      Decoded<OpenLootboxResponse>(Call(p_, "OpenLootbox", {{"containerIID", "0000000000000000"}, {"rewardId", ""}}))
          .errorCode,
      "REFUSED_NOT_FOUND");
  EXPECT_EQ(Snapshot(), paid);

  // The reward of the purchase is paid, not the one the client names.
  const size_t owned = State(p_, kStateItems).size();
  const json::Value opened =
      Call(p_, "OpenLootbox", {{"containerIID", b.grantedContainerIID}, {"rewardId", "reward_general_3"}});
  const auto o = Decoded<OpenLootboxResponse>(opened);
  ASSERT_TRUE(o.success) << opened.dump();
  EXPECT_TRUE(log_.Contains("chosen at purchase"));
  EXPECT_GE(o.sc_earn, 300);  // reward_supply_1: sc 300-700, food 100-250, gunpowder 20-60
  EXPECT_LE(o.sc_earn, 700);
  // 500 is what the purchase left of the 3000 SC, so the opening pays into the wallet and takes
  // nothing more from it.
  EXPECT_EQ(o.sc, 500 + o.sc_earn);
  EXPECT_GE(o.food_earn, 100);
  EXPECT_LE(o.food_earn, 250);
  EXPECT_EQ(o.food, 200 + o.food_earn);
  EXPECT_GE(o.gunpowder_earn, 20);
  EXPECT_LE(o.gunpowder_earn, 60);
  EXPECT_EQ(o.hc_earn, 0);
  ASSERT_EQ(o.playerItems.size(), 2u);
  for (const auto& item : o.playerItems) EXPECT_EQ(item.durability, 5);
  EXPECT_EQ(State(p_, kStateItems).size(), owned + 2);
  // The result is copied into a Value of its own, because the state returned by the call is a
  // temporary that ends with this statement.
  const json::Value blueprints = State(p_, kStatePlayerProgressData)["playerBlueprints"]["blueprintCurrencies"];
  EXPECT_GE(blueprints[0]["amount"].get<int>(), 2);
  EXPECT_GE(blueprints[1]["amount"].get<int>(), 1);
  // The opened box stays in the ledger with its flag set. A second opening is answered like an
  // unknown id, so the client cannot tell the two apart by the error.
  EXPECT_EQ(State(p_, "_lootboxes")[0]["opened"], true);

  // A second opening gets nothing.
  const json::Value done = Snapshot();
  EXPECT_EQ(Decoded<OpenLootboxResponse>(
                Call(p_, "OpenLootbox", {{"containerIID", b.grantedContainerIID}, {"rewardId", "reward_supply_1"}}))
                .errorCode,
            "REFUSED_NOT_FOUND");
  EXPECT_EQ(Snapshot(), done);
}

TEST_F(MarketFunctionsTest, TheLootboxLedgerDropsOnlyOpenedBoxes) {
  // Entries 0, 5, 10, 15 and 20 are unopened and the other 20 are opened. The purchase makes 26
  // entries and 20 are kept, so six opened ones must go: 5 unopened, 14 opened and the new box
  // remain.
  json::Value ledger = json::Value::array();
  for (int i = 0; i < 25; ++i) {
    ledger.push_back({{"containerIID", "c" + std::to_string(i)},
                      {"lootboxId", "lootbox_supply"},
                      {"rewardId", "reward_supply_1"},
                      {"opened", i % 5 != 0},
                      {"atMs", i}});
  }
  SetState(p_, "_lootboxes", ledger);
  SetWallet(p_, 1000, 0);
  ASSERT_TRUE(
      Decoded<BuyLootboxResponse>(
          Call(p_, "BuyLootbox",
               {{"lootBoxId", "lootbox_officer"}, {"currencyCode", "HC"}, {"currencyCost", 150}, {"playerLevel", 1}}))
          .success);
  const json::Value kept = State(p_, "_lootboxes");
  EXPECT_EQ(kept.size(), 20u);
  std::set<std::string> ids;
  for (const json::Value& e : kept) ids.insert(e["containerIID"]);
  for (int i = 0; i < 25; i += 5) EXPECT_TRUE(ids.count("c" + std::to_string(i))) << i;  // unopened: owned
  EXPECT_FALSE(ids.count("c1"));                                                         // the oldest opened ones go
  EXPECT_TRUE(ids.count("c24"));
  // The new box is appended last and must survive the trimming done by its own purchase.
  EXPECT_EQ(kept.back()["lootboxId"], "lootbox_officer");
}

TEST_F(MarketFunctionsTest, OffersRunTheirTimeExpireAndReturnOnlyAfterTheDelay) {
  // Expects success even when the pack is not put on offer: addPack answers with the current
  // offers, and callers learn the outcome from the list. The reply must also equal the stored
  // slice.
  const auto add = [&](const char* id) {
    const json::Value reply = Call(p_, "addPack", {{"smartPackID", id}});
    const auto r = Decoded<UpdatePackDataResponse>(reply);
    EXPECT_TRUE(r.success) << reply.dump();
    EXPECT_EQ(reply["smartPacksData"], State(p_, kStateSmartPacksData));
    return r.smartPacksData;
  };
  auto packs = add(kStarter);
  ASSERT_EQ(packs.activePacks.size(), 1u);
  EXPECT_EQ(packs.activePacks[0].state, "ACTIVE");
  EXPECT_EQ(packs.activePacks[0].started, kTestNow);
  EXPECT_EQ(packs.activePacks[0].expiration, kTestNow + 2 * kDay);
  EXPECT_EQ(packs.activePacks[0].regenerationDelay, 7 * kDay);
  EXPECT_EQ(packs.marketPackIndex, 0);

  // Not offered: a pack already on offer, an hc pack, a smart pack no trigger names, no pack.
  const json::Value before = Snapshot();
  // The starter is sent again while it is still active. The unchanged snapshot also proves that
  // its start and expiration were not renewed, so asking repeatedly cannot prolong an offer.
  for (const char* id : {kStarter, "com.burrow.hc.pouch", "lootbox_supply", "", "com.burrow.pack.nothing"}) add(id);
  EXPECT_EQ(Snapshot(), before);

  At(kTestNow + kDay);
  packs = add(kLiberator);
  ASSERT_EQ(packs.activePacks.size(), 2u);
  // A second offer does not move the market to it; the index stays on the first pack while that
  // one is active.
  EXPECT_EQ(packs.marketPackIndex, 0);

  // The starter offer ends: the market shows the next one.
  At(kTestNow + 2 * kDay);
  // The clock stands exactly on the starter's expiration, so an offer counts as ended from that
  // millisecond on and not one later. The liberator began a day later and is still running.
  const json::Value checked = Call(p_, "checkPackStates");
  packs = Decoded<UpdatePackDataResponse>(checked).smartPacksData;
  EXPECT_EQ(packs.activePacks[0].state, "EXPIRED");
  EXPECT_EQ(packs.activePacks[1].state, "ACTIVE");
  EXPECT_EQ(packs.marketPackIndex, 1);

  // Within its delay an expired offer stays expired; after it, it runs again.
  At(kTestNow + 9 * kDay - 1);
  // The delay counts from the expiration: 2 days of offer plus 7 days of delay make day 9. One
  // millisecond before that the request is ignored, and exactly on day 9 the offer starts again.
  packs = add(kStarter);
  EXPECT_EQ(packs.activePacks[0].state, "EXPIRED");
  EXPECT_EQ(packs.activePacks[1].state, "EXPIRED");  // expired first
  EXPECT_EQ(packs.marketPackIndex, -1);
  At(kTestNow + 9 * kDay);
  packs = add(kStarter);
  // The returning offer reuses its entry at index 0 with new times, so a pack does not appear
  // twice in the list.
  EXPECT_EQ(packs.activePacks[0].state, "ACTIVE");
  EXPECT_EQ(packs.activePacks[0].started, now_);
  EXPECT_EQ(packs.activePacks[0].expiration, now_ + 2 * kDay);
  EXPECT_EQ(packs.marketPackIndex, 0);

  // The starter pack, once used, is never offered.
  json::Value used = State(p_, kStateSmartPacksData);
  // The list is emptied as well, so neither an active entry nor a running delay can explain the
  // missing offer. The flag alone has to prevent it.
  used["starterPackUsed_01"] = true;
  used["activePacks"] = json::Value::array();
  SetState(p_, kStateSmartPacksData, used);
  EXPECT_TRUE(add(kStarter).activePacks.empty());
}

TEST(MarketSettingsTest, OfferTimesComeFromTheServerSettings) {
  // The repository's game data with server settings of its own; a wrong type keeps the default.
  namespace fs = std::filesystem;
  // The process id keeps test processes that run at the same time from sharing a folder; the
  // removal below clears what an earlier process with the same id may have left.
  const fs::path folder = fs::temp_directory_path() / ("burrow-market-settings-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "server");
  // Title data and catalogs are linked, not copied, so the settings file is the one part that is
  // the test's own. Removing the folder later deletes the links and does not follow them into the
  // repository.
  fs::create_directory_symlink(fs::path(BURROW_DATA_DIR) / "title-data", folder / "title-data");
  fs::create_directory_symlink(fs::path(BURROW_DATA_DIR) / "catalogs", folder / "catalogs");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the backend is created and reads it.
  std::ofstream(folder / "server" / "backend.json")
      << R"({"packs": {"offerDurationSec": 60, "regenerationDelaySec": "soon"}})";

  // Created before the backend, so that warnings logged while the settings are read are captured
  // too.
  engine::LogCapture log;
  LocalBackendOptions options;
  options.dataFolder = folder.string();
  options.nowMs = [] { return kTestNow; };
  {
    // The backend lives in its own block and is destroyed before the folder it was given is
    // removed.
    LocalBackend backend(options);
    const Reply login =
        backend.Handle("LoginWithAndroidDeviceID", {{"androidDeviceId", "settings"}, {"createAccount", true}}, "");
    ASSERT_FALSE(login.error);
    // Without the fixture the call takes the full route: the login returns a session ticket, the
    // ticket authorizes the script call, and the function's own answer is found under
    // functionResult.
    const Reply reply = backend.Handle(
        "ExecuteCloudScript",
        {{"functionName", "addPack"}, {"functionParameter", {{"smartPackID", kStarter}, {"version", "_16"}}}},
        login.result.value("sessionTicket", ""));
    ASSERT_FALSE(reply.error);
    const auto packs = json::FromValue<UpdatePackDataResponse>(reply.result["functionResult"]).smartPacksData;
    ASSERT_EQ(packs.activePacks.size(), 1u);
    EXPECT_EQ(packs.activePacks[0].expiration, kTestNow + 60 * kSecond);
    // The setting holds text where a number is needed, so the default of 7 days applies. The valid
    // setting beside it still takes effect, and the warning names the rejected key.
    EXPECT_EQ(packs.activePacks[0].regenerationDelay, 7 * kDay);
    EXPECT_TRUE(log.Contains("\"packs.regenerationDelaySec\"", engine::LogLevel::Warning));
  }
  fs::remove_all(folder);
}

TEST_F(MarketFunctionsTest, BoughtPacksAreGrantedOnceOldestFirstAndUnclamped) {
  SetWallet(p_, 10, 1990);  // near the money capacity of 2000: pack goods are not clamped
  // The assistant is still running for a day, so the starter pack's day must be added to that
  // expiration and not counted from now.
  SetState(p_, kStateAssistantData, {{"last_pause_timestamp", 0}, {"expiration", kTestNow + kDay}, {"skin", "a"}});
  Call(p_, "addPack", {{"smartPackID", kStarter}});
  // The list order differs from the atMs order on purpose: the liberator is stored after the
  // starter but is older, so it must be granted first. The credited and consumed entries must pay
  // nothing, and the oldest entry names a pack that does not exist.
  const json::Value purchases = {
      {{"transactionId", "t-starter"}, {"itemId", kStarter}, {"kind", "smartpack"}, {"state", "pending"}, {"atMs", 20}},
      {{"transactionId", "t-hc"},
       {"itemId", "com.burrow.hc.pouch"},
       {"kind", "hcpack"},
       {"state", "credited"},
       {"atMs", 5}},
      {{"transactionId", "t-old"}, {"itemId", kLiberator}, {"kind", "smartpack"}, {"state", "consumed"}, {"atMs", 1}},
      {{"transactionId", "t-lib"}, {"itemId", kLiberator}, {"kind", "smartpack"}, {"state", "pending"}, {"atMs", 10}},
      {{"transactionId", "t-bad"},
       {"itemId", "com.burrow.pack.gone"},
       {"kind", "smartpack"},
       {"state", "pending"},
       {"atMs", 0}}};
  SetState(p_, "_purchases", purchases);
  const size_t owned = State(p_, kStateItems).size();

  const json::Value reply = Call(p_, "consumePacks");
  const auto r = Decoded<ConsumePackResponse>(reply);
  ASSERT_TRUE(r.success) << reply.dump();
  // Liberator (older) then starter: sc 6000 + 3000, food 2000 + 1500, hc 500 + 300.
  EXPECT_EQ(r.sc, 1990 + 9000);
  // 3700 food is far above the capacity of 1000 that limits crate rewards; bought goods are
  // credited in full.
  EXPECT_EQ(r.food, 200 + 3500);
  EXPECT_EQ(r.hc, 10 + 800);
  EXPECT_EQ(State(p_, kStateVirtualCurrency), json::Value({{"HC", 810}, {"SC", 10990}}));
  EXPECT_EQ(r.assistantData.expiration, kTestNow + 2 * kDay);  // extended by the starter's day
  EXPECT_EQ(r.assistantData.skin, "a");
  std::vector<std::string> granted;
  // Collected in the order of the reply, so the comparison below also checks which purchase was
  // paid first.
  for (const auto& item : r.newPlayerItems) {
    granted.push_back(item.itemId);
    EXPECT_EQ(item.durability, 5);
    EXPECT_FALSE(item.isAtBackpack);
  }
  EXPECT_EQ(granted, std::vector<std::string>({"weapon_US_rifle03_A", "US_armor_field03_A", "weapon_US_rifle02_A",
                                               "US_armor_rifleman02_A"}));
  EXPECT_EQ(State(p_, kStateItems).size(), owned + 4);

  // The liberator's unit joins the first room; rooms and dwellers agree.
  EXPECT_EQ(r.newUnits, std::vector<std::string>({"dweller_10"}));
  const auto dwellers = Decoded<burrow::PlayerDwellersData>(State(p_, kStatePlayerDwellersData));
  ASSERT_FALSE(dwellers.dwellers.empty());
  EXPECT_EQ(dwellers.dwellers.back().uid, "dweller_10");
  EXPECT_EQ(dwellers.dwellers.back().moduleUID, "zizeriz_module_0_0");
  EXPECT_EQ(dwellers.dwellers.back().health, dwellers.dwellers.back().maxHealth);
  // A new dweller is recorded twice: its own record names the room, and the room lists the
  // dweller. Both slices have to be written together or they would contradict each other.
  EXPECT_EQ(State(p_, kStateZizerizProgressData)["modules"][0]["dwellersInside"].back(), "dweller_10");

  // Both packs consumed, the starter marked used; the unknown pack stays pending.
  const auto& packs = r.smartPacksData;
  EXPECT_TRUE(packs.starterPackUsed_01);
  // The liberator was never put on offer here, yet it has an entry now. Consuming a pack adds one
  // if needed, and that entry is what later keeps addPack from offering it.
  ASSERT_EQ(packs.activePacks.size(), 2u);
  EXPECT_EQ(packs.activePacks[0].pack_id, kStarter);
  EXPECT_EQ(packs.activePacks[0].state, "CONSUMED");
  EXPECT_EQ(packs.activePacks[1].pack_id, kLiberator);
  EXPECT_EQ(packs.activePacks[1].state, "CONSUMED");
  EXPECT_EQ(packs.marketPackIndex, -1);
  // The purchases keep their stored positions; granting by age does not reorder the list. Index 0
  // is the starter, 3 the pending liberator and 4 the unknown pack, which did not stop the other
  // two from being granted.
  const json::Value after = State(p_, "_purchases");
  EXPECT_EQ(after[0]["state"], "consumed");
  EXPECT_EQ(after[1]["state"], "credited");
  EXPECT_EQ(after[3]["state"], "consumed");
  EXPECT_EQ(after[4]["state"], "pending");

  // Sent again at the next start: nothing more.
  const json::Value before = Snapshot();
  const auto again = Decoded<ConsumePackResponse>(Call(p_, "consumePacks"));
  ASSERT_TRUE(again.success);
  // With nothing left to grant, the call still succeeds and reports the current balances, so the
  // client can send it at each start.
  EXPECT_EQ(again.sc, 10990);
  EXPECT_EQ(again.hc, 810);
  EXPECT_EQ(again.food, 3700);
  EXPECT_TRUE(again.newUnits.empty());
  EXPECT_TRUE(again.newPlayerItems.empty());
  EXPECT_EQ(Snapshot(), before);
  // A consumed pack is never offered again.
  Call(p_, "addPack", {{"smartPackID", kLiberator}});
  EXPECT_EQ(Snapshot(), before);
}

// The starter pack is the player's once, however many times its purchase is redeemed.
TEST_F(MarketFunctionsTest, TheStarterPackIsGrantedOnceWhateverIsBought) {
  const auto starter = [](const char* transaction, int64_t atMs) {
    return json::Value{
        {"transactionId", transaction}, {"itemId", kStarter}, {"kind", "smartpack"}, {"state", "pending"}, {"atMs", atMs}};
  };
  struct Case {
    const char* name;
    bool usedBefore;
    json::Value purchases;
    int granted;                      // starter packs' goods credited: 3000 SC, 300 HC each
    std::vector<std::string> states;  // of the purchases afterwards
  };
  // In the last case both purchases are pending in the same call. The first sets the used flag and
  // the second must already see it, so the flag has to be checked for each purchase and not once
  // at the beginning.
  const std::vector<Case> cases = {
      {"a first starter pack", false, {starter("t-1", 10)}, 1, {"consumed"}},
      {"a second one after the first was used", true, {starter("t-2", 10)}, 0, {"declined"}},
      {"two redeemed before one start", false, {starter("t-3", 10), starter("t-4", 20)}, 1, {"consumed", "declined"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one player, so the wallet, the used flag, the offers and the purchases are
    // set again for each. The items are not reset, which is why their count is taken anew.
    SetWallet(p_, 10, 100);
    json::Value packs = State(p_, kStateSmartPacksData);
    packs["starterPackUsed_01"] = c.usedBefore;
    packs["activePacks"] = json::Value::array();
    SetState(p_, kStateSmartPacksData, packs);
    SetState(p_, "_purchases", c.purchases);
    const size_t owned = State(p_, kStateItems).size();

    const auto r = Decoded<ConsumePackResponse>(Call(p_, "consumePacks"));
    ASSERT_TRUE(r.success);
    EXPECT_EQ(r.sc, 100 + 3000 * c.granted);
    EXPECT_EQ(r.hc, 10 + 300 * c.granted);
    EXPECT_EQ(State(p_, kStateVirtualCurrency), json::Value({{"HC", 10 + 300 * c.granted}, {"SC", 100 + 3000 * c.granted}}));
    EXPECT_EQ(State(p_, kStateItems).size(), owned + r.newPlayerItems.size());
    if (c.granted == 0) {
      EXPECT_TRUE(r.newPlayerItems.empty());
    }
    EXPECT_TRUE(r.smartPacksData.starterPackUsed_01);
    const json::Value after = State(p_, "_purchases");
    ASSERT_EQ(after.size(), c.states.size());
    // A surplus starter purchase ends as declined and not as pending, so it is settled and the
    // next start does not try it again.
    for (size_t i = 0; i < c.states.size(); ++i) EXPECT_EQ(after[i]["state"], c.states[i]) << i;

    // Nothing is left to grant at the next start.
    const json::Value settled = Snapshot();
    ASSERT_TRUE(Decoded<ConsumePackResponse>(Call(p_, "consumePacks")).success);
    EXPECT_EQ(Snapshot(), settled);
  }
}

TEST_F(MarketFunctionsTest, BuildersCostTheNextEntryUntilTheListEnds) {
  // The player starts with one builder, and the number unlocked selects the price: the first
  // purchase costs entry 0 (300), the second entry 1 (600), and with three builders the list has
  // no entry left.
  SetWallet(p_, 1000, 0);
  // constructorUnlockCost [300, 600]
  auto r = Decoded<BuyConstructorResponse>(Call(p_, "BuyConstructor", {{"hcCost", 300}}));
  ASSERT_TRUE(r.success);
  EXPECT_EQ(r.hc, 700);
  EXPECT_EQ(r.constructorsUnlocked, 2);
  // One HC short of the second price. The request claims a cost of 0, so accepting it would mean
  // that the client's price had been used.
  SetWallet(p_, 599, 0);
  json::Value before = Snapshot();
  EXPECT_EQ(Decoded<BuyConstructorResponse>(Call(p_, "BuyConstructor", {{"hcCost", 0}})).errorCode,
            "REFUSED_NOT_ENOUGH_HC");
  EXPECT_EQ(Snapshot(), before);
  SetWallet(p_, 700, 0);
  r = Decoded<BuyConstructorResponse>(Call(p_, "BuyConstructor", {{"hcCost", 1}}));
  ASSERT_TRUE(r.success);
  EXPECT_EQ(r.hc, 100);
  EXPECT_EQ(r.constructorsUnlocked, 3);
  EXPECT_EQ(State(p_, kStatePlayerProgressData)["constructorsUnlocked"], 3);
  EXPECT_TRUE(log_.Contains("Local backend: BuyConstructor charges 600, the client showed 1"));
  // 5000 HC would pay any price in the list, so the refusal can only come from the list's end.
  SetWallet(p_, 5000, 0);
  before = Snapshot();
  EXPECT_EQ(Decoded<BuyConstructorResponse>(Call(p_, "BuyConstructor", {{"hcCost", 0}})).errorCode,
            "REFUSED_MAX_LEVEL");
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(MarketFunctionsTest, AssistantTimeIsBoughtByOfferAndExtendsARunningAssistant) {
  SetWallet(p_, 300, 0);
  // Offers: 0 = 1 day for 80, 2 = 7 days for 400.
  auto r = Decoded<BuyAssistantTimeResponse>(Call(p_, "buyAssistantTime", {{"buttonID", 0}}));
  ASSERT_TRUE(r.success);
  EXPECT_EQ(r.HCbalance, 220);
  EXPECT_EQ(r.assistantData.expiration, kTestNow + kDay);
  // Half of the first day is gone, but the assistant still runs. The second day is added to its
  // expiration and gives day 2; counting from now would give day 1.5 and lose the time already
  // paid for.
  now_ += kDay / 2;
  r = Decoded<BuyAssistantTimeResponse>(Call(p_, "buyAssistantTime", {{"buttonID", 0}}));
  EXPECT_EQ(r.assistantData.expiration, kTestNow + 2 * kDay);
  EXPECT_EQ(State(p_, kStateAssistantData)["expiration"], kTestNow + 2 * kDay);

  // Too little HC, no such offer, no offer index: success false and nothing changes.
  const json::Value before = Snapshot();
  // Two purchases at 80 leave 140 of the 300 HC, too little for offer 2 at 400. Index 3 lies past
  // the offers, -1 lies before them, and the last value is text where a number is expected.
  for (const json::Value& button : {json::Value(2), json::Value(3), json::Value(-1), json::Value("0")}) {
    EXPECT_FALSE(Decoded<BuyAssistantTimeResponse>(Call(p_, "buyAssistantTime", {{"buttonID", button}})).success)
        << button.dump();
  }
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(MarketFunctionsTest, BrokenStoredRecordsAreSkippedWithoutAFailure) {
  // A number, a string, a null and an object whose type is not text. The plain string "ads" equals
  // the type asked for below but must not be taken for a crate.
  SetState(p_, kStatePlayerCratesData, {{"crates", {7, "ads", nullptr, {{"type", 3}}}}});
  SetState(p_, "_lootboxes", {{"not", "a list"}});
  SetState(p_, "_purchases", "broken");
  SetWallet(p_, 0, 5000);
  EXPECT_EQ(Decoded<OpenCrateResponse>(Call(p_, "openCrate_loot", OpenCrateArgs("ads"))).errorCode,
            "REFUSED_NOT_FOUND");
  EXPECT_TRUE(Decoded<WatchCrateAdResponse>(Call(p_, "markAdCrateAsWatched", {{"crateType", "ads"}})).success);
  EXPECT_TRUE(Decoded<GenerateCrateResponse>(Call(p_, "generateCrate", {{"crateType", "ads"}})).success);
  EXPECT_EQ(Crate("ads")["adsToBeOpened"], 2);
  EXPECT_TRUE(
      Decoded<BuyLootboxResponse>(
          Call(p_, "BuyLootbox",
               {{"lootBoxId", "lootbox_supply"}, {"currencyCode", "SC"}, {"currencyCost", 2500}, {"playerLevel", 1}}))
          .success);
  // The stored value was an object and not a list, so the purchase starts a new ledger that holds
  // just the bought box.
  EXPECT_EQ(State(p_, "_lootboxes").size(), 1u);
  EXPECT_TRUE(Decoded<ConsumePackResponse>(Call(p_, "consumePacks")).success);
  // An unreadable purchase record is left as stored, whereas the lootbox ledger above was
  // replaced. The call answers success because it found nothing to grant.
  EXPECT_EQ(State(p_, "_purchases"), "broken");  // not ours to rewrite

  SetState(p_, kStateSmartPacksData,
           {{"activePacks", {1, {{"pack_id", 5}}, {{"pack_id", kStarter}, {"state", "ACTIVE"}, {"expiration", "x"}}}}});
  SetState(p_, kStateAssistantData, {{"expiration", "soon"}});
  const auto packs = Decoded<UpdatePackDataResponse>(Call(p_, "checkPackStates")).smartPacksData;
  ASSERT_EQ(packs.activePacks.size(), 1u);
  EXPECT_EQ(packs.activePacks[0].state, "EXPIRED");
  const auto assistant = Decoded<BuyAssistantTimeResponse>(Call(p_, "buyAssistantTime", {{"buttonID", 0}}));
  EXPECT_FALSE(assistant.success);  // no HC
  SetWallet(p_, 80, 0);
  // The stored expiration was text, so there is no running time to extend and the bought day
  // counts from now.
  EXPECT_EQ(Decoded<BuyAssistantTimeResponse>(Call(p_, "buyAssistantTime", {{"buttonID", 0}})).assistantData.expiration,
            kTestNow + kDay);
  // The slots are rebuilt from the title data and the rooms, so a broken value there does no
  // lasting harm. The purchase log cannot be rebuilt: its valid entry is kept and the broken one
  // dropped.
  SetState(p_, kStateMarketProgressData,
           {{"slots", 5}, {"purchaseLog", {3, {{"id", "pack_sc_1"}, {"timesPurchased", 2}}}}});
  const auto market =
      Decoded<MarketProgressDataResponse>(Call(p_, "updateMarketSlotsData", {{"slots", json::Value::array()}}));
  EXPECT_TRUE(market.success);
  EXPECT_EQ(market.marketProgressData.slots.size(), 15u);
  ASSERT_EQ(market.marketProgressData.purchaseLog.size(), 1u);
  EXPECT_EQ(market.marketProgressData.purchaseLog[0].timesPurchased, 2);
}

TEST_F(MarketFunctionsTest, MalformedRequestsAreRefusedAndChangeNothing) {
  // Full balances and a clock a day ahead, when the tutorial crate is long ready, leave the shape
  // of the request as the reason for the refusals below.
  SetWallet(p_, 10000, 10000);
  At(kTestNow + kDay);
  struct Case {
    const char* function;
    json::Value params;
    // The replies do not name their error alike, so each case gives the member that carries it. A
    // null pointer means that success alone is checked.
    const char* field;
  };
  // Each request has a single defect, a missing field or one of the wrong type, so a refusal can
  // be traced to that field. A new function of this family needs a case of its own here.
  const Case cases[] = {
      {"updateMarketSlotsData", {{"slots", "all"}}, "error"},
      {"openCrate_loot", {{"crateType", "ftue"}, {"playerLevel", 1}}, "errorCode"},
      {"openCrate_loot", {{"checkTimeToOpenCrate", true}, {"crateType", 5}, {"playerLevel", 1}}, "errorCode"},
      {"generateCrate", json::Value::object(), "errorCode"},
      {"markAdCrateAsWatched", {{"crateType", nullptr}}, "error"},
      {"BuyLootbox", {{"lootBoxId", "lootbox_supply"}, {"currencyCode", "SC"}, {"playerLevel", 1}}, "errorCode"},
      {"OpenLootbox", {{"containerIID", 7}, {"rewardId", ""}}, "errorCode"},
      {"addPack", {{"smartPackID", true}}, nullptr},
      {"BuyConstructor", {{"hcCost", "300"}}, "errorCode"},
      {"buyAssistantTime", json::Value::object(), nullptr},
  };
  const json::Value before = Snapshot();
  for (const Case& c : cases) {
    const json::Value reply = Call(p_, c.function, c.params);
    EXPECT_EQ(reply["success"], false) << c.function << " " << reply.dump();
    if (c.field) {
      EXPECT_EQ(reply[c.field], "REFUSED_BAD_REQUEST") << c.function;
    }
  }
  // One comparison after the loop covers all the cases, since none of them may change a slice.
  EXPECT_EQ(Snapshot(), before);
}

}  // namespace
}  // namespace platform::testing
