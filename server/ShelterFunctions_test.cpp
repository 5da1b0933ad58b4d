// Shelter rooms on the local backend, against the repository's game data: a new player has
// the command center (level 1) in slot 0_0, barracks in 0_1 and a print shop (MONEY, 90 an
// hour, holds 360) in 1_0; 100 HC, 500 SC, one builder; SC holds 2000 without a vault.
// Speed-ups: 2 HC per started 60 s beyond 60 free seconds; 100 SC per HC.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "backend/records/SimpleResponse.h"
#include "backend/records/ZizerizRecords.h"
#include "server/ServerTestSupport.h"

namespace platform::testing {
namespace {

using burrow::SimpleResponse;
using burrow::ZizerizProductionRecollectionResponse;
using burrow::ZizerizProgressDataResponse;
using burrow::ZizerizUpgradeModuleCompletedResponse;

// Clock values and stored timestamps are in milliseconds, while buildingDuration in a room is in
// seconds: a room with buildingDuration 60 is compared against 60 * kSecond of clock time.
constexpr int64_t kSecond = 1000;
constexpr int64_t kHour = 3'600'000;
constexpr const char* kCenter = "zizeriz_module_0_0";
constexpr const char* kPrintShop = "zizeriz_module_1_0";
// This slot and the next exist in a new player's shelter but hold no room, so builds and directly
// written rooms go here without meeting REFUSED_BUSY.
constexpr const char* kEmpty = "zizeriz_module_0_3";
constexpr const char* kEmpty2 = "zizeriz_module_0_4";

// A test brings the stored state to its starting point with the Set helpers, moves time by
// changing now_, sends a call through Call, and then compares three things: the decoded reply, the
// stored slices and, where a price or name was overruled, the log. The setters write straight into
// storage, so they can create states that play would not reach, such as 5000 SC without a vault.
class ShelterFunctionsTest : public ServerTest {
 protected:
  void SetUp() override { p_ = NewPlayer("shelter"); }

  // The slices a function of this family may change.
  json::Value Snapshot() {
    json::Value s = json::Value::object();
    // Comparing two snapshots proves "nothing changed" only for the slices named here, so a
    // function that starts to write another slice needs it added. The braced list must deduce a
    // single element type, which is why the last name is spelled as a string_view.
    for (const std::string_view key : {kStateVirtualCurrency, kStatePlayerProgressData, kStateZizerizProgressData,
                                       kStateMarketProgressData, kStateRepairWorkshopData, kStatePlayerPowerupsData,
                                       kStatePlayerDwellersData, std::string_view("_repairJobs")}) {
      s[std::string(key)] = State(p_, key);
    }
    return s;
  }
  // Returns a copy, so editing the result does not reach the stored room; SetRoom does that. A uid
  // that matches no room gives an empty value.
  json::Value Room(std::string_view uid) {
    const json::Value stored = State(p_, kStateZizerizProgressData);
    for (const json::Value& room : stored["modules"]) {
      if (room["uid"] == uid) return room;
    }
    return {};
  }
  // Reads the slice, merges the given fields into the matching room and writes the slice back.
  // Fields not named keep their stored values, so a test that reuses a room must reset whatever an
  // earlier step left in it. An unknown uid changes no room and reports nothing.
  void SetRoom(std::string_view uid, const json::Value& fields) {
    json::Value rooms = State(p_, kStateZizerizProgressData);
    for (json::Value& room : rooms["modules"]) {
      if (room["uid"] == uid) room.update(fields);
    }
    SetState(p_, kStateZizerizProgressData, rooms);
  }
  json::Value Progress() { return State(p_, kStatePlayerProgressData); }
  // Replaces one key and keeps the rest of the progress slice, which is why it reads before it
  // writes.
  void SetProgress(std::string_view key, const json::Value& value) {
    json::Value progress = Progress();
    progress[std::string(key)] = value;
    SetState(p_, kStatePlayerProgressData, progress);
  }
  json::Value MarketSlot(std::string_view uid) {
    const json::Value stored = State(p_, kStateMarketProgressData);
    for (const json::Value& slot : stored["slots"]) {
      if (slot["uid"] == uid) return slot;
    }
    return {};
  }
  // The default cost and duration of 0 match no real price or build time: tests that pass no
  // numbers still expect the server to charge and time the build from its own data.
  json::Value Build(std::string_view slot, std::string_view kind, int cost = 0, int duration = 0,
                    std::string_view market = "") {
    return Call(p_, "startBuildingZizerizModule",
                {{"module_uid", slot},
                 {"module_settings_uid", kind},
                 {"cost", cost},
                 {"duration", duration},
                 {"slot_market_uid", market}});
  }
  json::Value Upgrade(std::string_view slot, std::string_view kind) {
    return Call(p_, "startUpgradingZizerizModule",
                {{"module_uid", slot}, {"module_settings_uid", kind}, {"cost", 0}, {"duration", 0}});
  }
  // Serves both the instant upgrade and the speed-up, which take the same three parameters. The
  // cost is only what the client showed; the tests send wrong ones on purpose and expect the
  // server's price.
  json::Value WithCost(std::string_view function, std::string_view slot, int cost = 0) {
    return Call(p_, function, {{"module_uid", slot}, {"cost", cost}, {"currentProduction", 0}});
  }
  // Sends the asked amount as currentProduction too, so the client's claim about the stock always
  // agrees with its request, and a smaller credit can only come from the server's own count.
  json::Value Collect(std::string_view slot, int amount, std::string_view resource = "MONEY") {
    return Call(p_, "recollectProductionFromZizerizModule",
                {{"module_uid", slot}, {"amount", amount}, {"currentProduction", amount}, {"resourceType", resource}});
  }
  std::string Error(const json::Value& reply) { return Decoded<ZizerizProgressDataResponse>(reply).error; }

  Player p_;
};

// ---- building

TEST_F(ShelterFunctionsTest, ABuildChargesTheKindsPriceStartsTheRoomAndEndsTheTutorial) {
  // The three flags start in their unfinished state, so the flipped values checked at the end are
  // the work of the build itself.
  SetProgress("ftueWasCompleted", false);
  SetProgress("firstTime", true);
  SetProgress("firstTimePlayingGame", true);
  // Cost, duration and market slot are all wrong here. The build must still succeed, with each of
  // them replaced by what the server derives from the kind of room.
  const auto r =
      Decoded<ZizerizProgressDataResponse>(Build(kEmpty, "zizeriz_module_dinning_hall", 1, 1, "someone_elses_slot"));
  ASSERT_TRUE(r.success) << r.error;
  EXPECT_EQ(r.sc, 350);  // build_cost_sc 150, whatever the client showed
  EXPECT_EQ(r.hc, 100);
  EXPECT_EQ(r.now, kTestNow);
  EXPECT_TRUE(log_.Contains("Local backend: startBuildingZizerizModule charges 150, the client showed 1"));

  const json::Value room = Room(kEmpty);
  EXPECT_EQ(room["settingsDataUID"], "zizeriz_module_dinning_hall");
  // A room under construction stays at level 0 and reaches level 1 only when the construction is
  // settled.
  EXPECT_EQ(room["currentLevel"], 0);
  EXPECT_EQ(room["isBuilding"], true);
  EXPECT_EQ(room["timestampStartBuilding"], kTestNow);
  EXPECT_EQ(room["buildingDuration"], 30);  // build_time, not the client's 1
  // The market slot is found through the kind of room: production_0 is counted up although the
  // request named another slot.
  const json::Value slot = MarketSlot("production_0");
  EXPECT_EQ(slot["built"], 1);
  EXPECT_EQ(slot["hasUpdates"], false);
  const json::Value progress = Progress();
  EXPECT_EQ(progress["ftueWasCompleted"], true);
  EXPECT_EQ(progress["firstTime"], false);
  EXPECT_EQ(progress["firstTimePlayingGame"], false);
  EXPECT_EQ(State(p_, kStateVirtualCurrency)["SC"], 350);
  EXPECT_EQ(r.marketProgressData.slots.size(), State(p_, kStateMarketProgressData)["slots"].size());
  EXPECT_EQ(r.playerLevel, 1);
}

// Each case breaks one condition. For the vault the wallet holds 5000 SC, so the refusal comes
// from the command center's level and not from the price.
TEST_F(ShelterFunctionsTest, BuildRefusalsChangeNothing) {
  struct Case {
    const char* name;
    const char* slot;
    const char* kind;
    int64_t sc;
    const char* error;
  };
  const Case cases[] = {
      {"occupied slot", kPrintShop, "zizeriz_module_dinning_hall", 500, "REFUSED_BUSY"},
      {"unknown slot", "zizeriz_module_9_9", "zizeriz_module_dinning_hall", 500, "REFUSED_NOT_FOUND"},
      {"unknown kind", kEmpty, "zizeriz_module_castle", 500, "REFUSED_NOT_FOUND"},
      {"kind without a market slot", kEmpty, "zizeriz_module_barracks", 500, "REFUSED_NOT_FOUND"},
      {"command center too low", kEmpty, "zizeriz_module_vault", 5000, "REFUSED_REQUIREMENTS"},
      {"one SC short", kEmpty, "zizeriz_module_dinning_hall", 149, "REFUSED_NOT_ENOUGH_SC"},
  };
  for (const Case& c : cases) {
    SetWallet(p_, 100, c.sc);
    // Taken after SetWallet, so the test's own change to the wallet does not show up as a
    // difference.
    const json::Value before = Snapshot();
    EXPECT_EQ(Error(Build(c.slot, c.kind)), c.error) << c.name;
    EXPECT_EQ(Snapshot(), before) << c.name;
  }
  SetWallet(p_, 100, 150);  // exactly enough
  // The price check includes equality: 149 SC was refused above, 150 passes. The slot is still
  // free because none of the refused builds left anything in it.
  EXPECT_TRUE(Decoded<ZizerizProgressDataResponse>(Build(kEmpty, "zizeriz_module_dinning_hall")).success);
}

TEST_F(ShelterFunctionsTest, BuildsNeedAFreeBuilderAndRoomUnderTheCap) {
  SetWallet(p_, 100, 5000);
  ASSERT_TRUE(Decoded<ZizerizProgressDataResponse>(Build(kEmpty, "zizeriz_module_refrigerator")).success);
  // The one builder is busy until the 60 s are over (within the tolerance).
  now_ += 57 * kSecond;
  // 57 s plus the 2 s of tolerance makes 59, one short of 60, so the refrigerator still holds the
  // only builder. One second later the sum is 60 and the builder is free.
  EXPECT_EQ(Error(Build(kEmpty2, "zizeriz_module_dinning_hall")), "REFUSED_NO_FREE_BUILDER");
  now_ += 1 * kSecond;
  const auto r = Decoded<ZizerizProgressDataResponse>(Build(kEmpty2, "zizeriz_module_dinning_hall"));
  ASSERT_TRUE(r.success) << r.error;
  // No completion call was sent for the refrigerator. The second build settles finished
  // constructions before it counts busy builders; in the other order it would be refused.
  EXPECT_EQ(Room(kEmpty)["currentLevel"], 1);  // settled first
  EXPECT_EQ(Room(kEmpty)["isBuilding"], false);
  // One refrigerator at most.
  SetProgress("constructorsUnlocked", 3);
  // The dining hall started a moment ago and still occupies a builder. With three builders
  // unlocked that no longer matters, and the cap is what refuses the second refrigerator.
  EXPECT_EQ(Error(Build("zizeriz_module_0_5", "zizeriz_module_refrigerator")), "REFUSED_CAP_REACHED");
}

TEST_F(ShelterFunctionsTest, TheRepairRoomMovesTheRepairTutorialOnWhenStartedAndWhenDone) {
  // Level 1 of the command center does not have to carry this test: the level is written directly,
  // without the cost and time of an upgrade.
  SetRoom(kCenter, {{"currentLevel", 2}});
  SetWallet(p_, 100, 5000);
  const auto started = Decoded<ZizerizProgressDataResponse>(Build(kEmpty, "zizeriz_module_repair_workshop"));
  ASSERT_TRUE(started.success) << started.error;
  // Starting the room moves the tutorial to 10 but gives no repair slot yet. The slot comes with
  // completion, together with state 20.
  EXPECT_EQ(started.repairWorkshopData.repairWorkshopTutorialState, 10);
  EXPECT_TRUE(started.repairWorkshopData.slotDatas.empty());
  // 120 s: 118 priced, two started minutes.
  const auto done = Decoded<ZizerizProgressDataResponse>(WithCost("speedUpUpgradeZizerizModule", kEmpty, 4));
  ASSERT_TRUE(done.success) << done.error;
  // 118 s is past the free minute, so the whole of it is billed: two started minutes at 2 HC each,
  // 100 - 4 = 96.
  EXPECT_EQ(done.hc, 96);
  EXPECT_EQ(done.repairWorkshopData.repairWorkshopTutorialState, 20);
  ASSERT_EQ(done.repairWorkshopData.slotDatas.size(), 1u);
  EXPECT_EQ(done.repairWorkshopData.slotDatas[0].slotId, "repair_slot_1");
  EXPECT_EQ(State(p_, kStateRepairWorkshopData)["repairWorkshopTutorialState"], 20);
}

// ---- upgrading

TEST_F(ShelterFunctionsTest, ATimedUpgradeRunsOnTheServersClockAndRaisesThePlayersLevel) {
  // One hour at 90 plus the 10 already stored gives the 100 expected below. Both fields are set
  // because the stock is the stored amount plus what accrued since the stamp.
  SetRoom(kPrintShop, {{"timestampLastProduction", kTestNow - kHour}, {"currentProductionAmount", 10}});
  const auto started = Decoded<ZizerizProgressDataResponse>(Upgrade(kPrintShop, "zizeriz_module_print_shop"));
  ASSERT_TRUE(started.success) << started.error;
  EXPECT_EQ(started.sc, 200);  // 300
  json::Value room = Room(kPrintShop);
  EXPECT_EQ(room["isBuilding"], true);
  EXPECT_EQ(room["buildingDuration"], 60);
  EXPECT_NEAR(room["currentProductionAmount"].get<double>(), 100.0, 1e-6);  // booked before it stops
  // The stamp moves to the start of the upgrade along with the booking. If it stayed an hour back,
  // the same 90 units would be counted a second time.
  EXPECT_EQ(room["timestampLastProduction"], kTestNow);

  // 57.9 s of 60: the client counted ahead; the room stays building.
  now_ = kTestNow + 57'900;
  auto r = Decoded<ZizerizUpgradeModuleCompletedResponse>(
      Call(p_, "regularUpUpgradeZizerizModuleCompleted", {{"module_uid", kPrintShop}, {"currentProduction", 0}}));
  ASSERT_TRUE(r.success) << r.error;
  // 57.9 s plus 2 s of tolerance is 59.9, not yet 60. The early call is answered with success all
  // the same, and the room in the reply's wake is unchanged.
  EXPECT_EQ(Room(kPrintShop)["isBuilding"], true);
  EXPECT_EQ(r.playerLevel, 1);
  // The first millisecond that counts as finished: 58,000 + 2,000 = 60,000.
  now_ = kTestNow + 58'000;
  r = Decoded<ZizerizUpgradeModuleCompletedResponse>(
      Call(p_, "regularUpUpgradeZizerizModuleCompleted", {{"module_uid", kPrintShop}, {"currentProduction", 0}}));
  ASSERT_TRUE(r.success) << r.error;
  room = Room(kPrintShop);
  EXPECT_EQ(room["currentLevel"], 2);
  EXPECT_EQ(room["isBuilding"], false);
  // At 90 an hour the 58 s of building would have added 1.45 units, far more than the tolerance of
  // this comparison, so production during the upgrade would be noticed.
  EXPECT_NEAR(room["currentProductionAmount"].get<double>(), 100.0, 1e-6);  // nothing made while building
  EXPECT_EQ(r.playerLevel, 2);                                              // 38 + 16 xp
  // A repeat is a success without change.
  const json::Value before = Snapshot();
  // The room is no longer building, so the repeated call must not raise it to level 3 or grant the
  // experience again.
  EXPECT_TRUE(
      Decoded<ZizerizUpgradeModuleCompletedResponse>(
          Call(p_, "regularUpUpgradeZizerizModuleCompleted", {{"module_uid", kPrintShop}, {"currentProduction", 0}}))
          .success);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(ShelterFunctionsTest, UpgradeRefusalsChangeNothing) {
  struct Case {
    const char* name;
    json::Value room;
    const char* kind;
    int64_t sc;
    const char* error;
  };
  // The cases also fix which refusal wins when several apply. The room that is already building
  // also occupies the only builder, yet the answer is BUSY; level 12 under a level 1 command
  // center answers MAX_LEVEL.
  const Case cases[] = {
      {"already building",
       {{"isBuilding", true}, {"timestampStartBuilding", kTestNow}, {"buildingDuration", 600}},
       "zizeriz_module_print_shop",
       5000,
       "REFUSED_BUSY"},
      {"other kind", json::Value::object(), "zizeriz_module_dinning_hall", 5000, "REFUSED_NOT_FOUND"},
      {"at the last level", {{"currentLevel", 12}}, "zizeriz_module_print_shop", 5000, "REFUSED_MAX_LEVEL"},
      {"command center too low", {{"currentLevel", 2}}, "zizeriz_module_print_shop", 5000, "REFUSED_REQUIREMENTS"},
      {"one SC short", json::Value::object(), "zizeriz_module_print_shop", 299, "REFUSED_NOT_ENOUGH_SC"},
  };
  for (const Case& c : cases) {
    // SetRoom merges, so without this reset a case would inherit the previous one's running
    // construction or its level 12.
    SetRoom(kPrintShop,
            {{"currentLevel", 1}, {"isBuilding", false}, {"timestampStartBuilding", 0}, {"buildingDuration", 0}});
    SetRoom(kPrintShop, c.room);
    SetWallet(p_, 100, c.sc);
    const json::Value before = Snapshot();
    EXPECT_EQ(Error(Upgrade(kPrintShop, c.kind)), c.error) << c.name;
    EXPECT_EQ(Snapshot(), before) << c.name;
  }
  // There is no room in this slot, so there is nothing to upgrade, even though the kind itself
  // exists.
  EXPECT_EQ(Error(Upgrade(kEmpty, "zizeriz_module_print_shop")), "REFUSED_NOT_FOUND");
  // A builder busy elsewhere.
  SetRoom(kPrintShop, {{"currentLevel", 1}});
  SetRoom(kCenter, {{"isBuilding", true}, {"timestampStartBuilding", kTestNow}, {"buildingDuration", 600}});
  // The wallet still holds 299 SC from the last case, one short of the price, so the answer also
  // shows that builders are checked before money.
  EXPECT_EQ(Error(Upgrade(kPrintShop, "zizeriz_module_print_shop")), "REFUSED_NO_FREE_BUILDER");
}

TEST_F(ShelterFunctionsTest, AnInstantUpgradeCostsTheSoftCurrencyInHcPlusTheWholeTime) {
  // Print shop from level 1: 300 SC -> 3 HC, 60 s -> 2 HC.
  SetWallet(p_, 4, 500);
  // The client shows 4 and the wallet holds 4, but the server's price is 3 + 2 = 5. Unlike a
  // speed-up, the instant upgrade gives no free minute: its 60 s cost 2 HC.
  EXPECT_EQ(Error(WithCost("instantUpgradeZizerizModule", kPrintShop, 4)), "REFUSED_NOT_ENOUGH_HC");
  SetWallet(p_, 5, 500);
  SetRoom(kPrintShop, {{"timestampLastProduction", kTestNow - kHour}, {"currentProductionAmount", 0}});
  auto r = Decoded<ZizerizProgressDataResponse>(WithCost("instantUpgradeZizerizModule", kPrintShop, 1));
  ASSERT_TRUE(r.success) << r.error;
  EXPECT_EQ(r.hc, 0);
  // The soft-currency part of the price is converted to HC, so the SC balance is not touched.
  EXPECT_EQ(r.sc, 500);
  EXPECT_EQ(r.playerLevel, 2);
  json::Value room = Room(kPrintShop);
  EXPECT_EQ(room["currentLevel"], 2);
  // The hour is booked before the level goes up; booked afterwards, it would be counted at level
  // 2's rate.
  EXPECT_NEAR(room["currentProductionAmount"].get<double>(), 90.0, 1e-6);  // the hour at level 1's rate
  EXPECT_TRUE(log_.Contains("Local backend: instantUpgradeZizerizModule charges 5, the client showed 1"));

  // Under a timed upgrade: finished by it at the same price (level 1 of the center: 4 + 4).
  SetWallet(p_, 100, 500);
  // Started at the current time with nothing elapsed, so a discount for time already waited would
  // not show here. The 90 s count as two started minutes, 4 HC, on top of 4 HC for the soft
  // currency.
  SetRoom(kCenter, {{"isBuilding", true}, {"timestampStartBuilding", kTestNow}, {"buildingDuration", 90}});
  r = Decoded<ZizerizProgressDataResponse>(WithCost("instantUpgradeZizerizModule", kCenter, 8));
  ASSERT_TRUE(r.success) << r.error;
  EXPECT_EQ(r.hc, 92);
  room = Room(kCenter);
  EXPECT_EQ(room["currentLevel"], 2);
  EXPECT_EQ(room["isBuilding"], false);
  // The finished timer is cleared as well, so the level just gained cannot be settled a second
  // time from the old start and duration.
  EXPECT_EQ(room["buildingDuration"], 0);
  // Market slots whose command-center requirement is now met are flagged.
  EXPECT_EQ(MarketSlot("support_1")["hasUpdates"], true);

  SetRoom(kPrintShop, {{"currentLevel", 12}});
  EXPECT_EQ(Error(WithCost("instantUpgradeZizerizModule", kPrintShop)), "REFUSED_MAX_LEVEL");
  SetRoom(kPrintShop, {{"currentLevel", 2}});
  // The command center is at level 2 by now, and the print shop's step from 2 to 3 still asks for
  // more. The 92 HC left rule out the wallet as the reason.
  EXPECT_EQ(Error(WithCost("instantUpgradeZizerizModule", kPrintShop)), "REFUSED_REQUIREMENTS");
}

// The price follows the remaining time less 2 s. At 27 s of 90 that is 63 - 2 = 61, past the free
// minute and billed in full as two started minutes, 4 HC. At 28 s it is exactly 60 and costs
// nothing, so the price drops from 4 to 0 without passing 2.
TEST_F(ShelterFunctionsTest, SpeedUpsArePricedOnTheServersTimeLeft) {
  struct Case {
    int64_t elapsedMs;  // of the center's 90 s upgrade
    int price;
  };
  // Two seconds are the player's; 60 s are free; at 88 s the settlement has finished it already.
  const Case cases[] = {{0, 4}, {27 * kSecond, 4}, {28 * kSecond, 0}, {60 * kSecond, 0}, {88 * kSecond, 0}};
  for (const Case& c : cases) {
    SetWallet(p_, 100, 500);
    // Each case rebuilds the same level 1 construction, because the one before has ended with the
    // center at level 2.
    SetRoom(
        kCenter,
        {{"currentLevel", 1}, {"isBuilding", true}, {"timestampStartBuilding", kTestNow}, {"buildingDuration", 90}});
    // Set from kTestNow rather than added to now_, so the elapsed times of the cases do not pile
    // up.
    now_ = kTestNow + c.elapsedMs;
    // The client shows 99 HC each time; none of the expected prices depends on it.
    const auto r = Decoded<ZizerizProgressDataResponse>(WithCost("speedUpUpgradeZizerizModule", kCenter, 99));
    ASSERT_TRUE(r.success) << r.error;
    EXPECT_EQ(r.hc, 100 - c.price) << c.elapsedMs;
    // At 88 s the construction is settled before the speed-up looks at it. The call then succeeds
    // for free and must not add a second level.
    EXPECT_EQ(Room(kCenter)["currentLevel"], 2);
  }
  SetWallet(p_, 3, 500);
  // The start is now_, not kTestNow: the last case left the clock 88 s on, and a construction
  // begun at kTestNow would be settled for free instead of refused.
  SetRoom(kCenter,
          {{"currentLevel", 1}, {"isBuilding", true}, {"timestampStartBuilding", now_}, {"buildingDuration", 90}});
  json::Value before = Snapshot();
  EXPECT_EQ(Error(WithCost("speedUpUpgradeZizerizModule", kCenter, 4)), "REFUSED_NOT_ENOUGH_HC");
  EXPECT_EQ(Snapshot(), before);
  before = Snapshot();
  // The print shop is not building, so there is no time to buy off.
  EXPECT_EQ(Error(WithCost("speedUpUpgradeZizerizModule", kPrintShop)), "REFUSED_NOT_READY");
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(ShelterFunctionsTest, RoomsFinishedWhileAwayAreMarkedByTheSettlement) {
  // Two constructions run at once below, which fits two unlocked builders.
  SetProgress("constructorsUnlocked", 2);
  SetRoom(kCenter,
          {{"isBuilding", true}, {"timestampStartBuilding", kTestNow - 100 * kSecond}, {"buildingDuration", 90}});
  SetRoom(kPrintShop, {{"isBuilding", true}, {"timestampStartBuilding", kTestNow}, {"buildingDuration", 60}});
  // The list from the client does not decide anything. The center is past its 90 s and is
  // completed, the print shop has just started and stays, and the unknown uid is passed over
  // without failing the call.
  const auto r = Decoded<ZizerizProgressDataResponse>(
      Call(p_, "markUpgradeZizerizModulesAsCompleted", {{"modules_uid", {kCenter, kPrintShop, "zizeriz_module_9_9"}}}));
  ASSERT_TRUE(r.success) << r.error;
  EXPECT_EQ(Room(kCenter)["currentLevel"], 2);
  EXPECT_EQ(Room(kPrintShop)["isBuilding"], true);  // not due by our clock
  EXPECT_EQ(r.storyProgressUpdated, false);
  EXPECT_EQ(r.storyCheckpointUid, "");
}

// ---- production

TEST_F(ShelterFunctionsTest, ACollectionCreditsTheServersStockWithinTheFreeRoom) {
  struct Case {
    const char* name;
    int64_t sc;
    double stored;
    // Negative values lie in the past and add production; a positive one is a stamp in the future,
    // which must count as no elapsed time rather than as negative production.
    int64_t lastMs;  // relative to now
    int asked;
    // The credit is the smallest of three numbers: the amount asked, the whole units in stock and
    // the free room in the wallet. With 1900 SC of 2000 and 180 in stock, 100 are credited and 80
    // stay. With ten hours elapsed, 900 would have been made, but the room holds only 360.
    int64_t credited;
    double left;
  };
  // 90 an hour; 2000 SC at most; the clock's window: 90 x 2 s = 0.05, less than a unit.
  const Case cases[] = {
      {"all of it", 0, 0, -2 * kHour, 180, 180, 0},
      {"less than the stock", 0, 0, -2 * kHour, 100, 100, 80},
      {"a unit ahead of our stock", 0, 0, -2 * kHour, 181, 180, 0},
      {"far ahead", 0, 0, -2 * kHour, 500, 180, 0},
      {"the window rounds a stock just short of a unit up", 0, 9.96, 0, 10, 10, 0},
      {"capacity keeps the rest in the room", 1900, 0, -2 * kHour, 180, 100, 80},
      {"at the capacity", 2000, 50, 0, 50, 0, 50},
      {"stock at its cap", 0, 0, -10 * kHour, 360, 360, 0},
      {"stamped after now", 0, 10, kHour, 50, 10, 0},
      {"stamped after now, stored below zero", 0, -5, kHour, 0, 0, 0},
      {"a negative ask", 0, 30, 0, -7, 0, 30},
  };
  for (const Case& c : cases) {
    SetWallet(p_, 100, c.sc);
    // The cases share one player and one clock time, so what an earlier collection recorded here
    // is emptied before the next case; otherwise it could count against that case's credit.
    SetState(p_, "_collections", json::Value::object());
    SetRoom(kPrintShop, {{"currentProductionAmount", c.stored}, {"timestampLastProduction", now_ + c.lastMs}});
    const auto r = Decoded<ZizerizProductionRecollectionResponse>(Collect(kPrintShop, c.asked));
    ASSERT_TRUE(r.success) << c.name << ": " << r.error;
    EXPECT_EQ(r.sc, c.sc + c.credited) << c.name;
    EXPECT_EQ(r.now, now_) << c.name;
    const json::Value room = Room(kPrintShop);
    EXPECT_NEAR(room["currentProductionAmount"].get<double>(), c.left, 1e-6) << c.name;
    // Stricter than the comparison above, which would let a tiny negative stock pass. In the case
    // of 9.96 stored and 10 credited, the remainder must be 0 and not -0.04.
    EXPECT_GE(room["currentProductionAmount"].get<double>(), 0.0) << c.name;
    // The stamp moves to now even when nothing is credited, and it replaces a stamp that lay in
    // the future.
    EXPECT_EQ(room["timestampLastProduction"], now_) << c.name;
  }
}

// The window for the client's clock is lent once: later production repays it before the
// next collection may take more.
TEST_F(ShelterFunctionsTest, TheClocksWindowIsLentOnceNotOncePerCollection) {
  // A level-12 print shop (1600 an hour, holds 6400) with three dwellers of account level 20
  // (320 an hour each): 2560 an hour, 0.711 a second; the window is 2 s of it, 1.42.
  json::Value dwellers = State(p_, kStatePlayerDwellersData);
  // Guards the three indexed accesses below.
  ASSERT_GE(dwellers["dwellers"].size(), 3u);
  json::Value inside = json::Value::array();
  for (size_t i = 0; i < 3; ++i) {
    dwellers["dwellers"][i]["accountLevel"] = 20;
    inside.push_back(dwellers["dwellers"][i]["uid"]);
  }
  SetState(p_, kStatePlayerDwellersData, dwellers);
  // The three dwellers are first taken out of whichever rooms list them and then put into the
  // print shop, so none of them is listed in two rooms.
  json::Value rooms = State(p_, kStateZizerizProgressData);
  for (json::Value& room : rooms["modules"]) {
    if (room["dwellersInside"].is_array()) {
      json::Value kept = json::Value::array();
      for (const json::Value& uid : room["dwellersInside"]) {
        if (std::find(inside.begin(), inside.end(), uid) == inside.end()) kept.push_back(uid);
      }
      room["dwellersInside"] = kept;
    }
    if (room["uid"] == kPrintShop) room.update({{"currentLevel", 12}, {"dwellersInside", inside}});
  }
  SetState(p_, kStateZizerizProgressData, rooms);
  // 1600 + 3 x 320 = 2560 units an hour. The rate must be this high for the test to work: at level
  // 1 the window is 0.05 and would never yield a whole unit.
  constexpr double kPerSecond = 2560.0 / 3600.0;
  constexpr double kWindow = 2 * kPerSecond;

  struct Case {
    const char* name;
    double stored;
    int64_t stepMs;                // between two collections
    int asked;                     // by each of 30 collections
    // Compared only when the clock stands still between collections. When it moves, the credit per
    // call depends on rounding, and the two bounds in the loop are checked instead.
    std::vector<int64_t> credits;  // missing ones 0
  };
  const Case cases[] = {
      {"an empty room at one time: the window once", 0, 0, 5000, {1}},
      {"a real stock: the stock, then the window once", 500, 0, 500, {500, 1}},
      {"a real stock asked far beyond: both at once", 500, 0, 5000, {501}},
      {"a second apart: what was made, the window lent once", 0, kSecond, 5000, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetWallet(p_, 100, 0);
    SetState(p_, "_collections", json::Value::object());
    SetRoom(kPrintShop, {{"currentProductionAmount", c.stored}, {"timestampLastProduction", now_}});
    // The clock runs on from case to case, so what the room made is measured from the start of
    // this case.
    const int64_t start = now_;
    int64_t total = 0;
    // Thirty calls make a repeated loan visible: lending one unit each time would take 30 SC out
    // of an empty room instead of 1.
    for (size_t i = 0; i < 30; ++i) {
      if (i > 0) now_ += c.stepMs;
      const auto r = Decoded<ZizerizProductionRecollectionResponse>(Collect(kPrintShop, c.asked));
      ASSERT_TRUE(r.success) << r.error;
      // The wallet starts the case at 0, so the balance in the reply is the running total and the
      // difference is this call's credit.
      const int64_t credited = r.sc - total;
      total = r.sc;
      if (c.stepMs == 0) {
        EXPECT_EQ(credited, i < c.credits.size() ? c.credits[i] : 0) << "collection " << i;
      }
      // Never more than what the room made by our clock and one window.
      const double made = c.stored + kPerSecond * static_cast<double>(now_ - start) / 1000.0;
      // In the last case 29 s pass, in which the room makes 20.6 units. The total may reach 22.04
      // at most, and the check below demands at least 20, so repaying the window must not cost the
      // player units really made.
      EXPECT_LE(static_cast<double>(total), made + kWindow + 1e-6) << "collection " << i;
      EXPECT_GE(static_cast<double>(total), std::floor(made)) << "collection " << i;
    }
    EXPECT_EQ(State(p_, kStateVirtualCurrency)["SC"], total);
    // What was lent ahead must not be kept as a negative stock in the room.
    EXPECT_GE(Room(kPrintShop)["currentProductionAmount"].get<double>(), 0.0);
  }
}

TEST_F(ShelterFunctionsTest, TheRemainderOfACollectionGoesOnGrowing) {
  SetWallet(p_, 100, 1900);
  SetRoom(kPrintShop, {{"currentProductionAmount", 0}, {"timestampLastProduction", now_ - 2 * kHour}});
  // Two hours make 180, but only 100 fit into the wallet, so 80 remain in the room for the next
  // collection.
  ASSERT_EQ(Decoded<ZizerizProductionRecollectionResponse>(Collect(kPrintShop, 180)).sc, 2000);
  SetWallet(p_, 100, 0);
  now_ += kHour;
  const auto r = Decoded<ZizerizProductionRecollectionResponse>(Collect(kPrintShop, 170));
  EXPECT_EQ(r.sc, 170);  // 80 kept + 90 made since
  EXPECT_NEAR(Room(kPrintShop)["currentProductionAmount"].get<double>(), 0.0, 1e-6);
}

// Collections come in streams: the title data and the large slices are parsed once, and a
// slice changed behind the backend's back is read anew, never served as it was.
TEST_F(ShelterFunctionsTest, RepeatedCollectionsParseNothingTwiceYetSeeEveryStoredChange) {
  SetRoom(kPrintShop, {{"currentProductionAmount", 0}, {"timestampLastProduction", now_ - kHour}});
  // Warms up: after this first collection the title data and the slices it needs have been parsed,
  // and the counts taken below are compared with those after the second.
  Collect(kPrintShop, 1);
  // A slice that was never parsed has no entry, which counts as zero.
  const auto parsed = [this](std::string_view key) {
    const auto counts = backend_.Parses().states;
    const auto it = counts.find(std::string(key));
    return it == counts.end() ? int64_t{0} : it->second;
  };
  // Between these counts and the checks after the next collection, no State or Room call may be
  // added, since reading a slice from the test can raise its count.
  const int64_t titles = backend_.Parses().titles;
  const int64_t dwellers = parsed(kStatePlayerDwellersData);
  const int64_t rooms = parsed(kStateZizerizProgressData);
  const int64_t missions = parsed(kStatePlayerMissionsData);
  // Gives the room another hour of production, so the second collection has a stock to credit and
  // a room to change.
  now_ += kHour;
  ASSERT_TRUE(Decoded<ZizerizProductionRecollectionResponse>(Collect(kPrintShop, 1)).success);
  EXPECT_EQ(backend_.Parses().titles, titles);
  EXPECT_EQ(parsed(kStatePlayerDwellersData), dwellers);
  EXPECT_EQ(parsed(kStateZizerizProgressData), rooms);
  EXPECT_EQ(parsed(kStatePlayerMissionsData), missions);

  // The stock and the wallet set from outside are the ones the next collection counts on.
  SetWallet(p_, 100, 0);
  SetRoom(kPrintShop, {{"currentProductionAmount", 40}, {"timestampLastProduction", now_}});
  json::Value stored = State(p_, kStatePlayerDwellersData);
  // The slice has to differ from the one already parsed; the value itself plays no part in the
  // expected credit.
  stored["dwellers"][0]["health"] = stored["dwellers"][0]["health"].get<int64_t>() - 1;
  SetState(p_, kStatePlayerDwellersData, stored);
  const int64_t dwellersBefore = parsed(kStatePlayerDwellersData);  // the test's own read counts
  const auto r = Decoded<ZizerizProductionRecollectionResponse>(Collect(kPrintShop, 40));
  EXPECT_EQ(r.sc, 40);
  EXPECT_NEAR(Room(kPrintShop)["currentProductionAmount"].get<double>(), 0.0, 1e-6);
  // Exactly one more: the changed slice is read again, and only once within the collection.
  EXPECT_EQ(parsed(kStatePlayerDwellersData), dwellersBefore + 1);
}

// A collection writes anew only the room it changes and keeps the rooms parsed for the next
// one: call after call, what each replies is what is stored, whether it changed one room,
// none, or settled a construction besides.
TEST_F(ShelterFunctionsTest, CollectionsStoreTheRoomsTheyReply) {
  SetRoom(kPrintShop, {{"currentProductionAmount", 0}, {"timestampLastProduction", now_ - 2 * kHour}});
  // Kept from before the first step, to show that writing the print shop anew leaves its neighbour
  // exactly as it was.
  const json::Value center = Room(kCenter);
  struct Step {
    const char* what;
    const char* slot;
    int amount;
    const char* resource;
    bool settling;
  };
  const Step steps[] = {
      {"a collection", kPrintShop, 50, "MONEY", false},
      {"the next", kPrintShop, 10, "MONEY", false},
      {"a room that makes nothing", "zizeriz_module_0_1", 5, "", false},
      {"a construction settled by the collection", kPrintShop, 20, "MONEY", true},
      {"the one after", kPrintShop, 5, "MONEY", false},
  };
  for (const Step& step : steps) {
    now_ += kHour;
    if (step.settling) {
      // A 1 s construction started two hours ago is overdue, so the collection itself has to
      // settle it before it replies. The step after it makes no outside write and therefore
      // continues from the rooms left by that settlement.
      SetRoom(kPrintShop, {{"isBuilding", true}, {"timestampStartBuilding", now_ - 2 * kHour}, {"buildingDuration", 1}});
    }
    const json::Value reply = Collect(step.slot, step.amount, step.resource);
    ASSERT_TRUE(reply.value("success", false)) << step.what << ": " << reply.dump();
    const json::Value stored = State(p_, kStateZizerizProgressData);
    // Compares the whole slice, so a room missing from the reply or changed only in storage fails
    // here.
    EXPECT_EQ(reply["zizerizProgressData"], stored) << step.what;
    EXPECT_EQ(Room(kCenter), center) << step.what;
    if (std::string_view(step.slot) == kPrintShop) {
      EXPECT_EQ(Room(kPrintShop)["timestampLastProduction"], now_) << step.what;
    }
    if (step.settling) {
      EXPECT_EQ(Room(kPrintShop)["isBuilding"], false) << step.what;
    }
  }
}

TEST_F(ShelterFunctionsTest, FoodGoesToTheProgressAndRoomsThatMakeNothingCreditNothing) {
  // Turns the free slot into a finished dining hall by writing it directly. Stamped now, it holds
  // exactly 40.5, with nothing accrued on top.
  SetRoom(kEmpty, {{"settingsDataUID", "zizeriz_module_dinning_hall"},
                   {"currentLevel", 1},
                   {"currentProductionAmount", 40.5},
                   {"timestampLastProduction", now_}});
  SetProgress("foodAmount", 200);
  // Asks under the wrong resource name. The kind of room decides where the credit goes: food rises
  // from 200 to 240 and SC stays at 500.
  const auto r = Decoded<ZizerizProductionRecollectionResponse>(Collect(kEmpty, 40, "MONEY"));
  ASSERT_TRUE(r.success) << r.error;
  EXPECT_EQ(r.food, 240);
  EXPECT_EQ(r.sc, 500);
  EXPECT_EQ(Progress()["foodAmount"], 240);
  // Only whole units are credited, and the half unit stays in the room.
  EXPECT_NEAR(Room(kEmpty)["currentProductionAmount"].get<double>(), 0.5, 1e-6);
  EXPECT_TRUE(log_.Contains("the client named MONEY"));

  const json::Value before = Snapshot();
  // A room without production answers with success and changes nothing, whereas a slot that does
  // not exist is refused.
  const auto none = Decoded<ZizerizProductionRecollectionResponse>(Collect("zizeriz_module_0_1", 50, ""));
  ASSERT_TRUE(none.success);
  EXPECT_EQ(none.sc, 500);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Decoded<ZizerizProductionRecollectionResponse>(Collect("zizeriz_module_9_9", 5)).error,
            "REFUSED_NOT_FOUND");
}

// ---- rooms over the caps

TEST_F(ShelterFunctionsTest, RoomsOverACapGoLastFirstAndTheirDwellersGoHome) {
  SetRoom(kEmpty, {{"settingsDataUID", "zizeriz_module_refrigerator"}, {"currentLevel", 1}});
  // The room in the later slot is the one to go although it has the higher level: position
  // decides, not level.
  SetRoom(kEmpty2, {{"settingsDataUID", "zizeriz_module_refrigerator"},
                    {"currentLevel", 2},
                    {"dwellersInside", {"dweller_1"}},
                    {"currentProductionAmount", 3}});
  // dweller_1 now lives in the surplus refrigerator, so the barracks must not list it any more.
  // The link is stored on both sides, in the room's list and in the dweller's moduleUID, and the
  // loop below sets the second.
  SetRoom("zizeriz_module_0_1", {{"dwellersInside", json::Value::array()}});
  json::Value dwellers = State(p_, kStatePlayerDwellersData);
  for (json::Value& d : dwellers["dwellers"]) {
    if (d["uid"] == "dweller_1") d["moduleUID"] = kEmpty2;
  }
  SetState(p_, kStatePlayerDwellersData, dwellers);

  const auto r = Decoded<SimpleResponse>(Call(p_, "RemoveModulesOverCap"));
  ASSERT_TRUE(r.success) << r.error;
  EXPECT_EQ(Room(kEmpty)["settingsDataUID"], "zizeriz_module_refrigerator");
  const json::Value gone = Room(kEmpty2);
  // The slot itself stays in the list, reset to an empty one that can be built on again.
  EXPECT_EQ(gone["settingsDataUID"], "");
  EXPECT_EQ(gone["currentLevel"], 0);
  EXPECT_EQ(gone["currentProductionAmount"], 0);
  EXPECT_TRUE(gone["dwellersInside"].empty());
  // The evicted dweller is appended after those already in the command center, and the comparison
  // depends on that order.
  EXPECT_EQ(Room(kCenter)["dwellersInside"], json::Value({"dweller_0", "dweller_2", "dweller_1"}));
  const json::Value moved = State(p_, kStatePlayerDwellersData);
  for (const json::Value& d : moved["dwellers"]) {
    if (d["uid"] == "dweller_1") {
      EXPECT_EQ(d["moduleUID"], kCenter);
    }
  }
  // The test placed both rooms without touching the market, so this count comes from the removal
  // and covers only the room that was kept.
  EXPECT_EQ(MarketSlot("support_0")["built"], 1);
  // One line for the removed room, naming the slot, the kind and built against cap; none
  // for the room kept.
  EXPECT_TRUE(log_.Contains(std::string("Local backend: RemoveModulesOverCap removed ") + kEmpty2 +
                            " (zizeriz_module_refrigerator): 2 built, cap 1"));
  EXPECT_FALSE(log_.Contains(std::string("removed ") + kEmpty + " "));

  // The line from the first run would otherwise still be found by the last check, which proves
  // that a second run removes nothing.
  log_.Clear();
  const json::Value before = Snapshot();
  EXPECT_TRUE(Decoded<SimpleResponse>(Call(p_, "RemoveModulesOverCap")).success);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_FALSE(log_.Contains("RemoveModulesOverCap removed"));
}

// ---- malformed requests

TEST_F(ShelterFunctionsTest, MalformedRequestsAreRefusedAndChangeNothing) {
  struct Case {
    const char* function;
    json::Value params;
  };
  // Wrong types, null and missing keys are refused alike, and nothing is converted: the cost "150"
  // equals the real price but is a string. In a list, one bad entry refuses the whole request,
  // even next to a valid uid.
  const Case cases[] = {
      {"startBuildingZizerizModule",
       {{"module_uid", kEmpty},
        {"module_settings_uid", "zizeriz_module_dinning_hall"},
        {"cost", "150"},
        {"duration", 30},
        {"slot_market_uid", "production_0"}}},
      {"startBuildingZizerizModule", {{"module_uid", kEmpty}, {"cost", 150}}},
      {"startUpgradingZizerizModule", {{"module_uid", 7}, {"module_settings_uid", "x"}, {"cost", 0}, {"duration", 0}}},
      {"instantUpgradeZizerizModule", {{"module_uid", kPrintShop}, {"cost", 5}}},
      {"speedUpUpgradeZizerizModule", {{"module_uid", kPrintShop}, {"cost", nullptr}, {"currentProduction", 0}}},
      {"regularUpUpgradeZizerizModuleCompleted", {{"currentProduction", 0}}},
      {"markUpgradeZizerizModulesAsCompleted", {{"modules_uid", {kCenter, 3}}}},
      {"markUpgradeZizerizModulesAsCompleted", {{"modules_uid", kCenter}}},
      {"recollectProductionFromZizerizModule", {{"module_uid", kPrintShop}, {"amount", 5}, {"currentProduction", 5}}},
  };
  for (const Case& c : cases) {
    const json::Value before = Snapshot();
    // The raw reply is checked here, so success must be present as false and not merely default to
    // it.
    const json::Value reply = Call(p_, c.function, c.params);
    EXPECT_EQ(reply["success"], false) << c.function;
    EXPECT_EQ(reply["error"], "REFUSED_BAD_REQUEST") << c.function << " " << c.params.dump();
    EXPECT_EQ(Snapshot(), before) << c.function;
  }
  // This request is well formed; it is refused because the server of this fixture runs without
  // debug functions.
  EXPECT_EQ(
      Decoded<ZizerizProgressDataResponse>(
          Call(p_, "updateZizerizModulesData", {{"modules", {{{"uid", kPrintShop}, {"currentProductionAmount", 5}}}}}))
          .error,
      "DEBUG_FUNCTIONS_DISABLED");
}

// Runs on a server that accepts the debug functions refused above. It does not share the shelter
// fixture, so the test creates its own player.
class ShelterDebugTest : public DebugServerTest {};

TEST_F(ShelterDebugTest, StockIsSetWithinTheRoomsMaximum) {
  const Player p = NewPlayer("shelter-debug");
  // One amount above the print shop's maximum of 360, one for a room that stores nothing, and one
  // for a slot that does not exist. The first two are cut to fit and the third is ignored, without
  // failing the call.
  const json::Value modules = {{{"uid", kPrintShop}, {"currentProductionAmount", 1000.5}},
                               {{"uid", kCenter}, {"currentProductionAmount", 12.75}},
                               {{"uid", "zizeriz_module_9_9"}, {"currentProductionAmount", 1}}};
  const auto r = Decoded<ZizerizProgressDataResponse>(Call(p, "updateZizerizModulesData", {{"modules", modules}}));
  ASSERT_TRUE(r.success) << r.error;
  const json::Value set = State(p, kStateZizerizProgressData);
  for (const json::Value& room : set["modules"]) {
    if (room["uid"] == kPrintShop) {
      EXPECT_EQ(room["currentProductionAmount"], 360);
    }
    if (room["uid"] == kCenter) {
      EXPECT_EQ(room["currentProductionAmount"], 0);
    }  // holds nothing
  }
  // A negative amount is accepted and raised to 0. The room held 360 from the call before, so the
  // 0 found afterwards shows that the value was clamped and not skipped.
  EXPECT_EQ(
      Decoded<ZizerizProgressDataResponse>(
          Call(p, "updateZizerizModulesData", {{"modules", {{{"uid", kPrintShop}, {"currentProductionAmount", -1}}}}}))
          .success,
      true);
  const json::Value cleared = State(p, kStateZizerizProgressData);
  for (const json::Value& room : cleared["modules"]) {
    if (room["uid"] == kPrintShop) {
      EXPECT_EQ(room["currentProductionAmount"], 0);
    }
  }
}

}  // namespace
}  // namespace platform::testing
