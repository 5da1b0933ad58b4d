// Power-ups on the local backend, against the repository's game data: sniper (type 1) costs
// 40/60/90 gunpowder and builds in 120/150/210 s at levels 1/2/3; its level 3 takes 660
// gunpowder and 3900 s of research with a level-2 lab; storage holds 9. Speed-ups: 2 HC per
// started 60 s beyond 60 free seconds.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "backend/records/SimpleResponse.h"
#include "backend/records/WorkshopRecords.h"
#include "server/ServerTestSupport.h"

namespace platform::testing {
namespace {

using burrow::PowerupEnqueueResponse;
using burrow::PowerupSpeedupCraftResponse;
using burrow::PowerupSpeedupUpgradeResponse;
using burrow::PowerupSpentResponse;
using burrow::PowerupUpdateLoadoutResponse;
using burrow::PowerupUpgradeFinishedResponse;
using burrow::PowerupUpgradeResponse;
using burrow::SimpleResponse;

// Timestamps in the slices are milliseconds while the game data gives seconds, so expected times
// read as t + 150 * kSecond. Room durations stay in plain seconds.
constexpr int64_t kSecond = 1000;
constexpr const char* kSupplies = "zizeriz_module_0_2";
constexpr const char* kLab = "zizeriz_module_0_3";

// Has exactly the two keys the server writes for a record, so a test can compare whole records and
// whole storage arrays with EXPECT_EQ and an extra or missing key would fail it.
json::Value Rec(std::string_view id, int64_t ready) { return {{"id", std::string(id)}, {"readyTimestamp", ready}}; }
// Appends one by one so that the result is an array whatever the count: Recs({}) is an empty array
// rather than null, which is what the slice holds for an empty storage, loadout or lab.
json::Value Recs(std::initializer_list<json::Value> records) {
  json::Value list = json::Value::array();
  for (const json::Value& r : records) list.push_back(r);
  return list;
}

// Tests write the player's slices directly, make calls through the backend and then read the
// slices back, so they check what was stored and not just the reply. The clock now_ moves only
// when a test assigns it, which lets ready times be compared exactly.
class PowerupFunctionsTest : public ServerTest {
 protected:
  // The baseline has to satisfy the ordinary checks: gunpowder for several productions, 100 HC,
  // and a level-2 lab, enough for the sniper's level 3. Tests that need a refusal spoil one of
  // these values.
  void SetUp() override {
    p_ = NewPlayer("powerups");
    SetRoom(kSupplies, "zizeriz_module_supplies_workshop", 3);
    SetRoom(kLab, "zizeriz_module_supplies_lab", 2);
    // Sniper at level 2, the speech at level 1, two equip slots.
    SetPowerups(Recs({}), Recs({}));
    SetGunpowder(1000);
    SetWallet(p_, 100, 500);
  }

  // Start is in milliseconds, duration in seconds. A start of now_ - 61 * kSecond with a duration
  // of 60 is a construction that ended one second ago and still waits to be settled. A uid the
  // player has no room for changes nothing, without an error.
  void SetRoom(std::string_view uid, std::string_view kind, int level, bool building = false, int64_t startMs = 0,
               int64_t durationSec = 0) {
    json::Value rooms = State(p_, kStateZizerizProgressData);
    for (json::Value& room : rooms["modules"]) {
      if (room["uid"] != uid) continue;
      room.update({{"settingsDataUID", kind},
                   {"currentLevel", level},
                   {"isBuilding", building},
                   {"timestampStartBuilding", startMs},
                   {"buildingDuration", durationSec}});
    }
    SetState(p_, kStateZizerizProgressData, rooms);
  }
  // Replaces the whole slice, so table cases do not inherit records from the case before. The
  // tutorial flags and the remembered free production live in other state and are not reset here.
  void SetPowerups(const json::Value& storage, const json::Value& equipped, const json::Value& lab = Recs({}),
                   const json::Value& unlocks = Recs({{{"type", 1}, {"level", 2}}, {{"type", 2}, {"level", 1}}}),
                   int slots = 2) {
    SetState(p_, kStatePlayerPowerupsData,
             {{"powerupStorage", storage},
              {"powerupEquipped", equipped},
              {"powerupUnlocks", unlocks},
              {"unlockedEquipSlots", slots},
              {"powerupLabLevelup", lab}});
  }
  json::Value Powerups() { return State(p_, kStatePlayerPowerupsData); }
  // Takes a double because the stored amount may hold a fraction: 59.5 must fail a cost of 60, and
  // 100.5 must keep its half through a refund. The rest of the progress slice is read first and
  // written back as it was.
  void SetGunpowder(double amount) {
    json::Value progress = State(p_, kStatePlayerProgressData);
    progress["gunpowderAmount"] = amount;
    SetState(p_, kStatePlayerProgressData, progress);
  }
  double Gunpowder() { return State(p_, kStatePlayerProgressData)["gunpowderAmount"].get<double>(); }
  int64_t Hc() { return State(p_, kStateVirtualCurrency)["HC"].get<int64_t>(); }
  // A kind with no row counts as level 0, the same reading the server uses for a locked one.
  int UnlockLevel(int type) {
    // Copied into a local because Powerups() returns a temporary; looping over a reference into it
    // would read a destroyed object.
    const json::Value unlocks = Powerups()["powerupUnlocks"];
    for (const json::Value& unlock : unlocks) {
      if (unlock["type"] == type) return unlock["level"].get<int>();
    }
    return 0;
  }

  // The slices a function of this family may change.
  json::Value Snapshot() {
    // Compared before and after a call to show that no slice moved. The remembered free production
    // and the battle are separate state and do not appear in it.
    json::Value s = json::Value::object();
    for (const std::string_view key : {kStateVirtualCurrency, kStatePlayerProgressData, kStateZizerizProgressData,
                                       kStatePlayerPowerupsData, kStateTutorialsStatesData}) {
      s[std::string(key)] = State(p_, key);
    }
    return s;
  }
  // A refused call: its text, and nothing changed.
  template <class R>
  void ExpectRefused(std::string_view function, const json::Value& params, std::string_view text) {
    // Taken before the call so that a partial change shows up, for instance gunpowder paid ahead
    // of a later refusal. The functions work on copies held by PowerupCall and write them in
    // Store(), which a refused call never reaches; even a construction settled on the way is not
    // kept. R must be the reply record of the function called.
    const json::Value before = Snapshot();
    const R reply = Decoded<R>(Call(p_, function, params));
    EXPECT_FALSE(reply.success) << function;
    EXPECT_EQ(reply.errorCode, text) << function;
    EXPECT_EQ(Snapshot(), before) << function;
  }

  Player p_;
};

TEST_F(PowerupFunctionsTest, EnqueueProducesTheKindAtThePlayersLevelBehindTheQueue) {
  const int64_t t = now_;
  struct Case {
    const char* name;
    json::Value storage;
    json::Value equipped;
    double gunpowder;
    const char* id;
    const char* error;  // "" for success
    const char* produced;
    int64_t ready;
  };
  // Nine ready records fill the storage although none is in production: the limit counts every
  // stored record, not the length of the queue.
  json::Value nine = Recs({});
  for (int i = 0; i < 9; ++i) nine.push_back(Rec("powerup_sniper_2", t - kSecond));
  // Eight stored and two equipped make ten held, yet the production is accepted, since only
  // powerupStorage is measured against the limit. All of them are ready, so the new one starts now
  // and ends at t + 150 s.
  json::Value eightAndEquipped = nine;
  eightAndEquipped.erase(eightAndEquipped.begin());
  // The queue case: the record that was ready 5 s ago is ignored, the queue ends at t + 100 s, and
  // the speech's 90 s give t + 190 s. In the last row 59.5 is compared with 60 unrounded. The
  // locked row has a valid definition but no unlock row, so it is refused as locked and not as
  // unknown.
  const std::vector<Case> cases = {
      {"the player's level", Recs({}), Recs({}), 1000, "powerup_sniper_2", "", "powerup_sniper_2", t + 150 * kSecond},
      {"another level's id replaced", Recs({}), Recs({}), 1000, "powerup_sniper_1", "", "powerup_sniper_2",
       t + 150 * kSecond},
      {"behind the last in production", Recs({Rec("powerup_sniper_2", t - 5 * kSecond),
                                              Rec("powerup_sniper_2", t + 100 * kSecond)}),
       Recs({}), 1000, "powerup_motivation_speech_1", "", "powerup_motivation_speech_1", t + 190 * kSecond},
      {"equipped ones take no storage", eightAndEquipped, Recs({Rec("powerup_sniper_2", 1), Rec("powerup_sniper_2", 2)}),
       1000, "powerup_sniper_2", "", "powerup_sniper_2", t + 150 * kSecond},
      {"locked kind", Recs({}), Recs({}), 1000, "powerup_stimulant_1", "REFUSED_LOCKED", "", 0},
      {"unknown id", Recs({}), Recs({}), 1000, "powerup_none", "REFUSED_NOT_FOUND", "", 0},
      {"storage full", nine, Recs({}), 1000, "powerup_sniper_2", "REFUSED_CAP_REACHED", "", 0},
      {"short of gunpowder", Recs({}), Recs({}), 59.5, "powerup_sniper_2", "REFUSED_NOT_ENOUGH_GUNPOWDER", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetPowerups(c.storage, c.equipped);
    SetGunpowder(c.gunpowder);
    if (*c.error) {
      ExpectRefused<PowerupEnqueueResponse>("PowerupEnqueue", {{"powerupId", c.id}}, c.error);
      continue;
    }
    const auto reply = Decoded<PowerupEnqueueResponse>(Call(p_, "PowerupEnqueue", {{"powerupId", c.id}}));
    ASSERT_TRUE(reply.success) << reply.errorCode;
    const json::Value storage = Powerups()["powerupStorage"];
    ASSERT_EQ(storage.size(), c.storage.size() + 1);
    EXPECT_EQ(storage.back(), Rec(c.produced, c.ready));
    // The price follows what was produced, not what was asked: a request for powerup_sniper_1 by a
    // level-2 player costs 60, not 40.
    const double cost = std::string(c.produced) == "powerup_sniper_2" ? 60 : 30;
    EXPECT_DOUBLE_EQ(Gunpowder(), c.gunpowder - cost);
    EXPECT_EQ(reply.gunpowder, static_cast<int>(c.gunpowder - cost));
    ASSERT_EQ(reply.playerPowerupsData.powerupStorage.size(), storage.size());
    EXPECT_EQ(reply.playerPowerupsData.powerupStorage.back().readyTimestamp, c.ready);
  }
}

TEST_F(PowerupFunctionsTest, AWorkshopDueToFinishUnlocksBeforeTheProduction) {
  // The workshop's first construction ended a second ago: nothing is unlocked in the slice yet.
  SetRoom(kSupplies, "zizeriz_module_supplies_workshop", 0, true, now_ - 61 * kSecond, 60);
  // No unlocks and no slots, so the call can succeed only if the construction is settled before
  // the player's level is looked up. PowerupCall does that in its constructor, and the produced
  // record is then the level-1 sniper with its 120 s.
  SetPowerups(Recs({}), Recs({}), Recs({}), Recs({}), 0);
  const auto reply = Decoded<PowerupEnqueueResponse>(Call(p_, "PowerupEnqueue", {{"powerupId", "powerup_sniper_1"}}));
  ASSERT_TRUE(reply.success) << reply.errorCode;
  EXPECT_EQ(UnlockLevel(1), 1);
  EXPECT_EQ(Powerups()["unlockedEquipSlots"], 1);
  EXPECT_EQ(Powerups()["powerupStorage"], Recs({Rec("powerup_sniper_1", now_ + 120 * kSecond)}));
}

// A call that reads the rooms only to collect settles the workshop all the same, over the
// slice as it holds.
TEST_F(PowerupFunctionsTest, AWorkshopDueToFinishIsSettledByACollectionOverTheStoredSlice) {
  SetRoom(kSupplies, "zizeriz_module_supplies_workshop", 0, true, now_ - 61 * kSecond, 60);
  // A record still in production is put in beforehand: settling must add the unlock and the slot
  // to the slice without dropping this record or shifting its ready time.
  const json::Value storage = Recs({Rec("powerup_sniper_1", now_ + 5 * kSecond)});
  SetPowerups(storage, Recs({}), Recs({}), Recs({}), 0);
  const json::Value reply =
      Call(p_, "recollectProductionFromZizerizModule",
           {{"module_uid", kSupplies}, {"amount", 0}, {"currentProduction", 0}, {"resourceType", ""}});
  ASSERT_TRUE(reply.value("success", false)) << reply.dump();
  EXPECT_EQ(UnlockLevel(1), 1);
  EXPECT_EQ(Powerups()["unlockedEquipSlots"], 1);
  EXPECT_EQ(Powerups()["powerupStorage"], storage);
}

TEST_F(PowerupFunctionsTest, CancelRefundsAndMovesTheLaterRecordsEarlier) {
  const int64_t t = now_;
  // A ready record, then a queue: the head ends in 50 s, then two of 150 s each.
  const json::Value storage = Recs({Rec("powerup_sniper_2", t - kSecond), Rec("powerup_sniper_2", t + 50 * kSecond),
                                    Rec("powerup_sniper_2", t + 200 * kSecond),
                                    Rec("powerup_sniper_2", t + 350 * kSecond)});
  struct Case {
    const char* name;
    json::Value cancelled;
    json::Value after;
    double refund;
  };
  // Cancelling the record at 200 s: it started when the head ended at 50 s, so its share is 150 s
  // and the last moves from 350 to 200. Cancelling the head: it has 50 s left, so 200 and 350
  // become 150 and 300. The last two rows match nothing in production and change nothing, but the
  // call still succeeds and returns the current state.
  const std::vector<Case> cases = {
      {"the last", Rec("powerup_sniper_2", t + 350 * kSecond),
       Recs({storage[0], storage[1], storage[2]}), 60},
      {"one not started", Rec("powerup_sniper_2", t + 200 * kSecond),
       Recs({storage[0], storage[1], Rec("powerup_sniper_2", t + 200 * kSecond)}), 60},
      {"the head", Rec("powerup_sniper_2", t + 50 * kSecond),
       Recs({storage[0], Rec("powerup_sniper_2", t + 150 * kSecond), Rec("powerup_sniper_2", t + 300 * kSecond)}), 60},
      {"a ready one", Rec("powerup_sniper_2", t - kSecond), storage, 0},
      {"an unknown one", Rec("powerup_sniper_2", t + 51 * kSecond), storage, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetPowerups(storage, Recs({}));
    // The half unit shows the two views of the balance: storage keeps 160.5 after a refund of 60,
    // while the reply carries the floor, 160.
    SetGunpowder(100.5);
    const auto reply = Decoded<PowerupEnqueueResponse>(Call(p_, "PowerupCancel", {{"powerup", c.cancelled}}));
    ASSERT_TRUE(reply.success) << reply.errorCode;
    EXPECT_EQ(Powerups()["powerupStorage"], c.after);
    EXPECT_DOUBLE_EQ(Gunpowder(), 100.5 + c.refund);
    EXPECT_EQ(reply.gunpowder, static_cast<int>(100 + c.refund));
  }
  // With no readyTimestamp the record cannot be identified, as several may share an id. SentRecord
  // refuses it before any of the player's state is loaded.
  ExpectRefused<PowerupEnqueueResponse>("PowerupCancel", {{"powerup", {{"id", "powerup_sniper_2"}}}},
                                        "REFUSED_BAD_REQUEST");
}

// The tutorial's production cost nothing, so its cancel gives nothing back; paid ones still
// give back their whole cost, wherever the free one stands in the queue.
TEST_F(PowerupFunctionsTest, TheTutorialsFreeProductionCancelsForNothing) {
  struct Cancel {
    size_t index;  // in storage at the time
    double refund;
  };
  struct Case {
    const char* name;
    std::vector<std::string> steps;  // "tutorial", "paid" (60 gunpowder), "finish" (the tutorial's speed-up)
    std::vector<Cancel> cancels;
  };
  // Third row: paid ends at 150 s, free at 300 s. Cancelling the paid one moves the free one to
  // 150 s, and its remembered copy must move too or the second cancel would refund 60. Last row:
  // the free one is finished, then a paid one takes the same id and the same 150 s end, so the
  // speed-up has to forget the remembered copy or this refund would be lost.
  const std::vector<Case> cases = {
      {"the tutorial's production", {"tutorial"}, {{0, 0}}},
      {"a paid production", {"paid"}, {{0, 60}}},
      {"paid ahead of the free one, then the free one moved up", {"paid", "tutorial"}, {{0, 60}, {0, 0}}},
      {"paid behind the free one", {"tutorial", "paid"}, {{1, 60}, {0, 0}}},
      {"a paid one at the time the free one had before it was finished", {"tutorial", "finish", "paid"}, {{1, 60}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetPowerups(Recs({}), Recs({}));
    SetState(p_, kStateTutorialsStatesData,
             {{"pvpTutorialState", "INACTIVE"}, {"powerupFirstProduction", false}, {"powerupFirstSpeedUp", false}});
    // Each case repeats the same ids and times on a clock that stands still, so a record left from
    // an earlier case could match a paid production here and withhold its refund.
    SetState(p_, "_freePowerupProduction", json::Value::object());
    SetGunpowder(1000);
    for (const std::string& step : c.steps) {
      const json::Value reply = step == "tutorial" ? Call(p_, "PowerupTutorialEnqueue")
                                : step == "paid"   ? Call(p_, "PowerupEnqueue", {{"powerupId", "powerup_sniper_2"}})
                                                   : Call(p_, "PowerupTutorialSpeedupCraft");
      ASSERT_TRUE(reply["success"]) << step;
    }
    for (const Cancel& cancel : c.cancels) {
      // Read again for every cancel, because the one before may have moved the remaining records
      // and a cancel has to name the current ready time exactly.
      const json::Value storage = Powerups()["powerupStorage"];
      ASSERT_GT(storage.size(), cancel.index);
      const json::Value record = storage[cancel.index];
      const double before = Gunpowder();
      const auto reply = Decoded<PowerupEnqueueResponse>(Call(p_, "PowerupCancel", {{"powerup", record}}));
      ASSERT_TRUE(reply.success) << reply.errorCode;
      EXPECT_DOUBLE_EQ(Gunpowder(), before + cancel.refund) << record.dump();
      EXPECT_EQ(Powerups()["powerupStorage"].size(), storage.size() - 1);
      EXPECT_EQ(reply.gunpowder, static_cast<int>(before + cancel.refund));
    }
  }
}

TEST_F(PowerupFunctionsTest, TheLoadoutIsTheClientsPartitionOfOurRecordsWithinWhatItMayBe) {
  const int64_t t = now_;
  const json::Value r1 = Rec("powerup_sniper_2", t - 10 * kSecond);
  const json::Value r2 = Rec("powerup_motivation_speech_1", t + kSecond);  // ready within the tolerance
  const json::Value r3 = Rec("powerup_sniper_2", t - 20 * kSecond);
  // Known to the server but a minute from ready, well beyond the tolerance, so it may be stored
  // but not equipped.
  const json::Value busy = Rec("powerup_sniper_2", t + 60 * kSecond);
  const json::Value worn = Rec("powerup_sniper_2", t - 30 * kSecond);
  SetPowerups(Recs({r1, r2, r3, busy}), Recs({worn}));
  const json::Value unknown = Rec("powerup_sniper_2", t - 99 * kSecond);

  // Three ready ones for two slots (the third goes back), one in production (back to storage),
  // one the server never made (dropped); r3 not listed stays in storage.
  const auto reply = Decoded<PowerupUpdateLoadoutResponse>(
      Call(p_, "PowerupUpdateLoadout",
           {{"equippedPowerups", Recs({r1, busy, unknown, r2, worn})}, {"storedPowerups", Recs({r1})}}));
  ASSERT_TRUE(reply.success) << reply.errorCode;
  // In the order sent: r1 takes the first slot, busy is not ready, unknown matches no record, r2
  // takes the second slot, and worn finds both full although it was equipped before.
  EXPECT_EQ(Powerups()["powerupEquipped"], Recs({r1, r2}));
  // No entry comes from the client's stored list: its r1 was already taken by the equipped list,
  // and a record can be taken once, so naming it twice does not duplicate it. Then follow the ones
  // sent back in their order, busy and worn, and last the unlisted r3.
  EXPECT_EQ(Powerups()["powerupStorage"], Recs({busy, worn, r3}));
  ASSERT_EQ(reply.playerPowerupsData.powerupEquipped.size(), 2u);
  EXPECT_EQ(reply.playerPowerupsData.powerupStorage.size(), 3u);

  // Both lists empty: everything goes to storage, nothing is lost.
  ASSERT_TRUE(Decoded<PowerupUpdateLoadoutResponse>(
                  Call(p_, "PowerupUpdateLoadout", {{"equippedPowerups", Recs({})}, {"storedPowerups", Recs({})}}))
                  .success);
  EXPECT_EQ(Powerups()["powerupEquipped"], Recs({}));
  EXPECT_EQ(Powerups()["powerupStorage"].size(), 5u);

  ExpectRefused<PowerupUpdateLoadoutResponse>("PowerupUpdateLoadout",
                                              {{"equippedPowerups", Recs({r1})}, {"storedPowerups", "all"}},
                                              "REFUSED_BAD_REQUEST");
}

TEST_F(PowerupFunctionsTest, TheQueueIsSpedUpAtOurPriceAndFreeUnderTheFreeTime) {
  const int64_t t = now_;
  struct Case {
    const char* name;
    int64_t lastEnd;  // the latest ready time in production, 0 for none
    int64_t hc;
    const char* error;
    int64_t price;
  };
  // First row: 120 s less the 2 s in the player's favour leaves 118 s, two started minutes at 2
  // HC, so 4. The free minute is not deducted from a longer wait. Second row: 62 s becomes 60 s,
  // which is still free. The last row has 3 HC against a price of 4.
  const std::vector<Case> cases = {
      {"two started units", t + 120 * kSecond, 10, "", 4},
      {"within the free time (the 2 s are the player's)", t + 62 * kSecond, 10, "", 0},
      {"nothing in production", 0, 10, "", 0},
      {"short of HC", t + 120 * kSecond, 3, "REFUSED_NOT_ENOUGH_HC", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const json::Value ready = Rec("powerup_sniper_2", t - kSecond);
    json::Value storage = Recs({ready});
    if (c.lastEnd) {
      // An earlier record ahead of the last one: the price covers the time to the end of the whole
      // queue, not a sum over records, and one payment finishes both.
      storage.push_back(Rec("powerup_sniper_2", t + 20 * kSecond));
      storage.push_back(Rec("powerup_sniper_2", c.lastEnd));
    }
    SetPowerups(storage, Recs({}));
    SetWallet(p_, c.hc, 500);
    if (*c.error) {
      ExpectRefused<PowerupSpeedupCraftResponse>("PowerupSpeedupCraft", {{"hcCost", 1}}, c.error);
      continue;
    }
    // Cleared so that a price line logged by an earlier case cannot satisfy this one.
    log_.Clear();
    const auto reply = Decoded<PowerupSpeedupCraftResponse>(Call(p_, "PowerupSpeedupCraft", {{"hcCost", 1}}));
    ASSERT_TRUE(reply.success) << reply.errorCode;
    EXPECT_EQ(reply.hc, c.hc - c.price);
    EXPECT_EQ(Hc(), c.hc - c.price);
    const json::Value after = Powerups()["powerupStorage"];
    // Finished records get the time of the call, while the one that was already ready keeps its
    // older time, hence at most t rather than equal to it.
    for (const json::Value& record : after) EXPECT_LE(record["readyTimestamp"].get<int64_t>(), t);
    // With an empty queue the function returns before it logs a price, so the line is expected
    // only where something was in production. A price of 0 is logged as well.
    if (c.price != 1 && c.lastEnd) {
      EXPECT_TRUE(log_.Contains("Local backend: PowerupSpeedupCraft charges " + std::to_string(c.price) +
                                ", the client showed 1"));
    }
  }
}

TEST_F(PowerupFunctionsTest, TheTutorialGivesOneFreeProductionAndOneFreeSpeedUp) {
  // Type 2 is listed first on purpose: the tutorial picks the lowest unlocked type, not the first
  // row, and uses the player's level of it. With no gunpowder at all, success also shows that
  // nothing is charged.
  SetPowerups(Recs({}), Recs({}), Recs({}), Recs({{{"type", 2}, {"level", 1}}, {{"type", 1}, {"level", 2}}}));
  SetGunpowder(0);
  const auto made = Decoded<PowerupEnqueueResponse>(Call(p_, "PowerupTutorialEnqueue"));
  ASSERT_TRUE(made.success) << made.errorCode;
  EXPECT_EQ(Powerups()["powerupStorage"], Recs({Rec("powerup_sniper_2", now_ + 150 * kSecond)}));  // lowest kind
  EXPECT_DOUBLE_EQ(Gunpowder(), 0);
  EXPECT_EQ(State(p_, kStateTutorialsStatesData)["powerupFirstProduction"], true);
  // A second tutorial production changes nothing.
  const json::Value afterFirst = Snapshot();
  ASSERT_TRUE(Decoded<PowerupEnqueueResponse>(Call(p_, "PowerupTutorialEnqueue")).success);
  EXPECT_EQ(Snapshot(), afterFirst);

  const auto sped = Decoded<PowerupSpeedupCraftResponse>(Call(p_, "PowerupTutorialSpeedupCraft"));
  ASSERT_TRUE(sped.success);
  EXPECT_EQ(sped.hc, 100);
  EXPECT_EQ(Powerups()["powerupStorage"], Recs({Rec("powerup_sniper_2", now_)}));
  EXPECT_EQ(State(p_, kStateTutorialsStatesData)["powerupFirstSpeedUp"], true);
  // Only once: a later production stays in production.
  SetGunpowder(100);
  ASSERT_TRUE(Decoded<PowerupEnqueueResponse>(Call(p_, "PowerupEnqueue", {{"powerupId", "powerup_sniper_2"}})).success);
  const json::Value queued = Snapshot();
  ASSERT_TRUE(Decoded<PowerupSpeedupCraftResponse>(Call(p_, "PowerupTutorialSpeedupCraft")).success);
  EXPECT_EQ(Snapshot(), queued);

  // Nothing unlocked: nothing to produce.
  SetState(p_, kStateTutorialsStatesData,
           {{"pvpTutorialState", "INACTIVE"}, {"powerupFirstProduction", false}, {"powerupFirstSpeedUp", false}});
  SetPowerups(Recs({}), Recs({}), Recs({}), Recs({}), 0);
  // Works only because the flags were cleared above: once powerupFirstProduction is set, the call
  // returns success before it looks at the unlocks.
  ExpectRefused<PowerupEnqueueResponse>("PowerupTutorialEnqueue", json::Value::object(), "REFUSED_LOCKED");

  // A skipped tutorial.
  ASSERT_TRUE(Decoded<SimpleResponse>(Call(p_, "PowerupTutorialFinished")).success);
  EXPECT_EQ(State(p_, kStateTutorialsStatesData),
            json::Value({{"pvpTutorialState", "INACTIVE"}, {"powerupFirstProduction", true}, {"powerupFirstSpeedUp", true}}));
}

TEST_F(PowerupFunctionsTest, ResearchStartsWithItsCheckedCostsAndFinishesOnTime) {
  const json::Value running = Rec("powerup_motivation_speech_2", now_ + 1800 * kSecond);
  struct Case {
    const char* name;
    const char* id;
    int labLevel;
    json::Value lab;
    double gunpowder;
    const char* error;
  };
  // The order of the checks decides the text. A locked kind is at level 0 and is refused as
  // REFUSED_MAX_LEVEL, and the fourth level is two above the player's, so 5000 gunpowder does not
  // help. Any record in the lab means busy; RunningResearch does not look at its time. The last
  // row is one short of the cost of 660.
  const std::vector<Case> cases = {
      {"the current level", "powerup_sniper_2", 2, Recs({}), 1000, "REFUSED_MAX_LEVEL"},
      {"two levels up", "powerup_sniper_4", 2, Recs({}), 5000, "REFUSED_MAX_LEVEL"},
      {"a locked kind", "powerup_stimulant_2", 2, Recs({}), 1000, "REFUSED_MAX_LEVEL"},
      {"unknown", "powerup_none", 2, Recs({}), 1000, "REFUSED_NOT_FOUND"},
      {"another research runs", "powerup_sniper_3", 2, Recs({running}), 1000, "REFUSED_BUSY"},
      {"the lab too low", "powerup_sniper_3", 1, Recs({}), 1000, "REFUSED_REQUIREMENTS"},
      {"short of gunpowder", "powerup_sniper_3", 2, Recs({}), 659, "REFUSED_NOT_ENOUGH_GUNPOWDER"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetRoom(kLab, "zizeriz_module_supplies_lab", c.labLevel);
    SetPowerups(Recs({}), Recs({}), c.lab);
    SetGunpowder(c.gunpowder);
    ExpectRefused<PowerupUpgradeResponse>("PowerupStartLevelUp", {{"powerupId", c.id}}, c.error);
  }

  SetRoom(kLab, "zizeriz_module_supplies_lab", 2);
  SetPowerups(Recs({}), Recs({}));
  SetGunpowder(700);
  const auto started = Decoded<PowerupUpgradeResponse>(Call(p_, "PowerupStartLevelUp", {{"powerupId", "powerup_sniper_3"}}));
  ASSERT_TRUE(started.success) << started.errorCode;
  const int64_t ready = now_ + 3900 * kSecond;
  EXPECT_EQ(started.gunpowder, 40);
  ASSERT_EQ(started.powerupLabLevelup.size(), 1u);
  EXPECT_EQ(started.powerupLabLevelup[0].readyTimestamp, ready);
  EXPECT_EQ(Powerups()["powerupLabLevelup"], Recs({Rec("powerup_sniper_3", ready)}));

  ExpectRefused<PowerupUpgradeFinishedResponse>("PowerupFinishedLevelUp", json::Value::object(), "REFUSED_NOT_READY");
  now_ = ready - 1500;  // the client's countdown ends within the tolerance
  const auto finished = Decoded<PowerupUpgradeFinishedResponse>(Call(p_, "PowerupFinishedLevelUp"));
  ASSERT_TRUE(finished.success) << finished.errorCode;
  EXPECT_EQ(finished.id, "powerup_sniper_3");
  EXPECT_EQ(UnlockLevel(1), 3);
  EXPECT_EQ(Powerups()["powerupLabLevelup"], Recs({}));
  // Finishing empties the lab, so a repeated report finds no research and cannot raise the level
  // again.
  ExpectRefused<PowerupUpgradeFinishedResponse>("PowerupFinishedLevelUp", json::Value::object(), "REFUSED_NOT_FOUND");
}

TEST_F(PowerupFunctionsTest, ResearchIsSpedUpAtOurPrice) {
  const int64_t ready = now_ + 3900 * kSecond;
  SetPowerups(Recs({}), Recs({}), Recs({Rec("powerup_sniper_3", ready)}));
  // 3898 s priced: 65 started minutes at 2 HC.
  SetWallet(p_, 129, 0);
  ExpectRefused<PowerupSpeedupUpgradeResponse>("PowerupSpeedupUpgrade",
                                               {{"powerupId", "powerup_sniper_3"}, {"hcCost", 100}},
                                               "REFUSED_NOT_ENOUGH_HC");
  // The id must be that of the running research. This check comes before the price, so the answer
  // is not found even though the wallet is still short.
  ExpectRefused<PowerupSpeedupUpgradeResponse>("PowerupSpeedupUpgrade",
                                               {{"powerupId", "powerup_sniper_4"}, {"hcCost", 100}},
                                               "REFUSED_NOT_FOUND");
  // One more than the price of 130, so the remaining 1 shows the exact charge, and that the
  // client's 100 was not used.
  SetWallet(p_, 131, 0);
  const auto reply = Decoded<PowerupSpeedupUpgradeResponse>(
      Call(p_, "PowerupSpeedupUpgrade", {{"powerupId", "powerup_sniper_3"}, {"hcCost", 100}}));
  ASSERT_TRUE(reply.success) << reply.errorCode;
  EXPECT_EQ(reply.hc, 1);
  EXPECT_EQ(reply.id, "powerup_sniper_3");
  EXPECT_EQ(UnlockLevel(1), 3);
  EXPECT_EQ(Powerups()["powerupLabLevelup"], Recs({}));
  EXPECT_TRUE(log_.Contains("Local backend: PowerupSpeedupUpgrade charges 130, the client showed 100"));
}

TEST_F(PowerupFunctionsTest, ASpentPowerupLeavesTheLoadoutOnceAndASecondReportChangesNothing) {
  const json::Value a = Rec("powerup_sniper_2", now_ - 10 * kSecond);
  const json::Value b = Rec("powerup_sniper_2", now_ - 20 * kSecond);
  // Two identical records and one with the same id but another time. Records carry no unique key,
  // so a report removes the first match and no more: a, b, a becomes b, a, then b. The second call
  // here therefore spends the twin, and only the third is a repeat that finds nothing.
  SetPowerups(Recs({}), Recs({a, b, a}));
  const json::Value params = {{"powerupId", "powerup_sniper_2"}, {"readyTimestamp", a["readyTimestamp"]}};
  ASSERT_TRUE(Decoded<PowerupSpentResponse>(Call(p_, "PowerupSpent", params)).success);
  EXPECT_EQ(Powerups()["powerupEquipped"], Recs({b, a}));
  ASSERT_TRUE(Decoded<PowerupSpentResponse>(Call(p_, "PowerupSpent", params)).success);
  EXPECT_EQ(Powerups()["powerupEquipped"], Recs({b}));
  const json::Value before = Snapshot();
  // Still a success: a report with no matching record is answered like the first one, so a client
  // that sends it again gets no error.
  ASSERT_TRUE(Decoded<PowerupSpentResponse>(Call(p_, "PowerupSpent", params)).success);
  EXPECT_EQ(Snapshot(), before);
  ExpectRefused<PowerupSpentResponse>("PowerupSpent", {{"powerupId", "powerup_sniper_2"}}, "REFUSED_BAD_REQUEST");
}

}  // namespace
}  // namespace platform::testing
