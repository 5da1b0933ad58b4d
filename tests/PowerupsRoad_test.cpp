// The power-ups played end to end through their model, as the workshop and lab screens drive
// it: the supplies workshop's slots and kinds, production and its queue, the loadout, research,
// and a battle spending from the loadout; each against the server's state and after a relaunch.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "backend/records/ZizerizModuleData.h"
#include "battle/BattleManager.h"
#include "battle/powerups/PowerUpsBattle.h"
#include "core/GameEvents.h"
#include "core/SpeedUpPrice.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "engine/Json.h"
#include "player/PlayerData.h"
#include "tests/BattleRoads.h"
#include "world/map/GlobalLocationsManager.h"
#include "tests/RoadTest.h"
#include "workshops/powerups/PowerupManager.h"
#include "workshops/repair/PopupRepairWorkshop.h"
#include "zizeriz/ZizerizManager.h"
#include "zizeriz/ZizerizModule.h"

namespace burrow {
// For the expectations' comparisons and messages.
static bool operator==(const PlayerPowerupData& a, const PlayerPowerupData& b) {
  // Both fields count, since a queue can hold the same id twice: two powerup_sniper_1 records
  // differ only in when they are ready. The operators sit in namespace burrow, where
  // argument-dependent lookup finds them for the vector comparisons and the test messages.
  return a.id == b.id && a.readyTimestamp == b.readyTimestamp;
}
[[maybe_unused]] static std::ostream& operator<<(std::ostream& out, const PlayerPowerupData& r) {
  return out << r.id << "@" << r.readyTimestamp;
}
}  // namespace burrow

namespace burrow::tests {
namespace {
namespace json = engine::json;
using Type = Powerup::PowerupType;

// The supplies workshop's room and, below, the supplies lab's. Equipped writes both into the
// stored rooms by these ids.
constexpr const char* kWorkshopSlot = "zizeriz_module_0_2";
constexpr const char* kLabSlot = "zizeriz_module_0_4";

// The arguments of every call of one cloud function, as the server received them.
struct CallLog {
  // Held for every access to calls: the cloud function appends while the test may be reading.
  std::mutex mutex;
  std::vector<json::Value> calls;
};

// Prepares the server's state, drives PowerupManager directly without any screen, and gives both
// sides as PlayerPowerupData lists, so that client and server can be compared with one equality
// check.
class PowerupsRoadTest : public RoadTest {
 protected:
  static PowerupManager& Powerups() { return *PowerupManager::Instance(); }

  // A player past the tutorials with a supplies workshop at `workshopLevel` (and a supplies lab
  // at `labLevel` when above 0), the kinds and slots the server derives for it, and gunpowder.
  void Equipped(int workshopLevel, int labLevel, int gunpowder) {
    EditState("zizerizProgressData", [&](json::Value& rooms) {
      json::Value& workshop = Room(rooms, kWorkshopSlot);
      workshop["settingsDataUID"] = "zizeriz_module_supplies_workshop";
      workshop["currentLevel"] = workshopLevel;
      // With labLevel 0 the lab's slot is left as the profile has it.
      if (labLevel > 0) {
        json::Value& lab = Room(rooms, kLabSlot);
        lab["settingsDataUID"] = "zizeriz_module_supplies_lab";
        lab["currentLevel"] = labLevel;
      }
    });
    EditState("playerProgressData", [&](json::Value& progress) {
      PastTheTutorial(progress);
      progress["gunpowderAmount"] = gunpowder;
    });
    PastTheMissionsWalkthrough();
    EditState("playerPowerupsData", [&](json::Value& powerups) {
      // Type 1 is SNIPER and type 2 is MOTIVATION_SPEECH, both at level 1.
      powerups["powerupUnlocks"] = json::Value::array({{{"type", 1}, {"level", 1}}, {{"type", 2}, {"level", 1}}});
      // One slot for each workshop level up to three: level 1 gives 1, level 2 gives 2, level 5
      // would still give 3.
      powerups["unlockedEquipSlots"] = std::min(workshopLevel, 3);
    });
    EditState("tutorialsStatesData", [](json::Value& tutorials) {
      // With the free operations already used, the tests' productions and speed-ups are charged,
      // which the gunpowder and hard currency checks rely on.
      tutorials["powerupFirstProduction"] = true;
      tutorials["powerupFirstSpeedUp"] = true;
    });
  }
  void SetHardCurrency(int hc) {
    EditState("virtualCurrency", [hc](json::Value& wallet) { wallet["HC"] = hc; });
  }
  // Logs the arguments of every call of `name` from now on.
  std::shared_ptr<CallLog> Record(const std::string& name) {
    auto log = std::make_shared<CallLog>();
    // The registered function is kept and called from the wrapper, so the server behaves as before
    // and only the arguments are noted. It has to be registered already, so Record is called after
    // the launch.
    const platform::CloudFunction inner = backend_->RegisteredCloudFunction(name);
    EXPECT_TRUE(inner) << name;
    // The wrapper holds its own reference to the log, so the log outlives the test's pointer if
    // the function is called later.
    backend_->RegisterCloudFunction(name, [inner, log](platform::CloudContext& ctx) {
      {
        // The lock covers only the append and is released before the real function runs, so a slow
        // call does not block a reader of the log.
        std::lock_guard<std::mutex> lock(log->mutex);
        log->calls.push_back(ctx.args());
      }
      return inner(ctx);
    });
    return log;
  }
  static size_t Calls(CallLog& log) {
    std::lock_guard<std::mutex> lock(log.mutex);
    return log.calls.size();
  }

  // A production asked as the workshop screen asks it; whether its reply was applied.
  bool Produce(const std::string& id) {
    // Set only by the success callback. A refused production leaves it false, and the wait then
    // returns false after 5 seconds.
    bool done = false;
    Powerups().CraftPowerup(id, [&] { done = true; }, [] {});
    return StepUntil([&] { return done; }, 5);
  }
  // Both clocks on to `utcMs`.
  void AdvanceTo(int64_t utcMs) { clock_->Advance(static_cast<double>(utcMs - clock_->UtcMilliseconds()) / 1000.0); }
  json::Value ServerPowerups() { return ServerState("playerPowerupsData"); }
  static std::vector<PlayerPowerupData> Records(const json::Value& list) {
    std::vector<PlayerPowerupData> out;
    // The order of the list is kept, so comparing two results also compares the order of storage
    // or queue.
    for (const json::Value& e : list) out.push_back({e["id"].get<std::string>(), e["readyTimestamp"].get<int64_t>()});
    return out;
  }
  // The client's queue in the same form as the server's list, for a direct comparison.
  static std::vector<PlayerPowerupData> Records(const std::vector<PowerupCrafting>& queue) {
    std::vector<PlayerPowerupData> out;
    for (const PowerupCrafting& e : queue) out.push_back(e.GetPlayerPowerupData());
    return out;
  }
  // The server's records still in production, by its clock, in storage order.
  std::vector<PlayerPowerupData> InProductionOnServer() {
    std::vector<PlayerPowerupData> out;
    for (const PlayerPowerupData& r : Records(ServerPowerups()["powerupStorage"])) {
      // A record whose time equals the clock counts as finished: ready at 5000 with the clock at
      // 5000 is left out, at 4999 it is still in production.
      if (r.readyTimestamp > clock_->UtcMilliseconds()) out.push_back(r);
    }
    return out;
  }
};

// Upgrades the workshop from level 1 to 2 and checks that the equip slots and the unlocked kinds
// agree between the manager, the profile and the server.
TEST_F(PowerupsRoadTest, TheSuppliesWorkshopUpgradedToTwoGivesTwoKindsAndTwoSlotsAsTheServerHolds) {
  LaunchWithServerState([this] {
    Equipped(1, 0, 0);
    SetHardCurrency(1000);
  });
  ASSERT_TRUE(Powerups().IsPowerupsManagerInitialized());
  ASSERT_EQ(Powerups().GetEquipedPowerupsMaxCapacity(), 1);
  std::vector<int> raised;
  // The event is static and the listener writes to a local, so it is removed below, before that
  // local goes out of scope.
  PowerupManager::OnMaxEquipSlotsUpdated.Add(this, [&](int slots) { raised.push_back(slots); });

  ZizerizModule* room = ZizerizManager::Instance()->GetZizerizModuleByUID(kWorkshopSlot);
  ASSERT_NE(room, nullptr);
  ZizerizModuleData& workshop = *room->Data();
  ++workshop.CurrentLevel;  // the upgrade sheet raises it
  // The client's data already carries level 2 when the event is raised; the wait that follows is
  // for the stored room to reach the same level.
  GameEvents::OnZizerizModuleInstantUpgrade.Invoke(workshop, 0);
  ASSERT_TRUE(StepUntil([&] { return StoredRoom(kWorkshopSlot)["currentLevel"] == 2; }, 5));
  StepSeconds(0.5);
  PowerupManager::OnMaxEquipSlotsUpdated.RemoveAll(this);

  // Exactly one notice, carrying the new count; a repeated one would make the list longer and
  // fail.
  EXPECT_EQ(raised, std::vector<int>{2});
  EXPECT_EQ(Powerups().GetEquipedPowerupsMaxCapacity(), 2);
  EXPECT_EQ(Powerups().GetUnlockedPowerupTypes(), (std::vector<Type>{Type::SNIPER, Type::MOTIVATION_SPEECH}));
  const json::Value stored = ServerPowerups();
  EXPECT_EQ(stored["unlockedEquipSlots"], 2);
  EXPECT_EQ(PlayerProfile::playerPowerupsData.unlockedEquipSlots, 2);
  std::vector<json::Value> unlocks;
  for (const PlayerPowerupUnlockData& u : PlayerProfile::playerPowerupsData.powerupUnlocks) {
    // Rebuilt in the server's JSON form, so that kinds, levels and order are compared in one go.
    unlocks.push_back({{"type", static_cast<int>(u.type)}, {"level", u.level}});
  }
  EXPECT_EQ(json::Value(unlocks), stored["powerupUnlocks"]);
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

// Follows one production from its cost to its completion, then leaves two running over a relaunch
// to show that the queue is rebuilt from the server's records.
TEST_F(PowerupsRoadTest, AProductionCostsTheServersGunpowderEndsAtItsTimeAndIsQueuedAgainAfterARelaunch) {
  LaunchWithServerState([this] { Equipped(2, 0, 500); });
  std::vector<std::string> completed;
  PowerupManager::OnCraftComplete.Add(this, [&](PowerupCrafting c) { completed.push_back(c.ID); });

  ASSERT_TRUE(Produce("powerup_sniper_1"));
  // A sniper costs 40 gunpowder: 500 - 40 = 460 on both sides.
  EXPECT_EQ(ServerState("playerProgressData")["gunpowderAmount"], 460);
  EXPECT_EQ(Player().Gunpowder, 460);
  const std::vector<PlayerPowerupData> serverQueue = InProductionOnServer();
  ASSERT_EQ(serverQueue.size(), 1u);
  EXPECT_EQ(Records(Powerups().GetQueuedPowerups()), serverQueue);
  const PowerupCrafting* head = Powerups().GetCurrentCraftingPowerup();
  ASSERT_NE(head, nullptr);
  // The end shown by the client is the server's timestamp, not one it worked out from its own
  // clock.
  EXPECT_EQ(head->EndTimestamp, serverQueue[0].readyTimestamp);

  // Just short of the server's end nothing completes; past it, once.
  AdvanceTo(serverQueue[0].readyTimestamp - 2000);
  // The clock stands 2 seconds before the end and one more is stepped, so a second still remains
  // and nothing may complete.
  StepSeconds(1);
  EXPECT_TRUE(completed.empty());
  AdvanceTo(serverQueue[0].readyTimestamp);
  // Reaching the end is not enough by itself: frames have to run for the client to notice it.
  StepSeconds(1.1);
  EXPECT_EQ(completed, std::vector<std::string>{"powerup_sniper_1"});
  EXPECT_EQ(Powerups().GetCurrentCraftingPowerup(), nullptr);

  // Two more in production when the game closes come back in the queue of the next start.
  ASSERT_TRUE(Produce("powerup_sniper_1"));
  ASSERT_TRUE(Produce("powerup_motivation_speech_1"));
  // Removed before the game closes, so that nothing in the relaunch writes to the list.
  PowerupManager::OnCraftComplete.RemoveAll(this);
  Quit();
  ASSERT_TRUE(Launch());
  const std::vector<PlayerPowerupData> relaunched = InProductionOnServer();
  // Makes sure there is something to compare, as two empty queues would be equal too.
  ASSERT_EQ(relaunched.size(), 2u);
  EXPECT_EQ(Records(Powerups().GetQueuedPowerups()), relaunched);
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

// Speeds up a full queue of three for one price, then fills it again and cancels the middle item
// to check the refund and the new end of the item behind it.
TEST_F(PowerupsRoadTest, ASpeedUpOfThreeChargesTheServersPriceAndACancelRefundsAndBringsTheLaterEndForward) {
  LaunchWithServerState([this] {
    Equipped(2, 0, 1000);
    SetHardCurrency(500);
  });
  for (const char* id : {"powerup_sniper_1", "powerup_motivation_speech_1", "powerup_sniper_1"}) {
    ASSERT_TRUE(Produce(id)) << id;
  }
  ASSERT_EQ(Powerups().GetQueuedPowerups().size(), 3u);

  // The screen's price: the whole queue's wait, to the latest end.
  const PowerupCrafting last = Powerups().GetQueuedPowerups().back();
  // Worked out once and used both as the argument and in the checks, since the price falls as the
  // remaining time does.
  const int price = PopupRepairWorkshop::GetSpeedUpCost(last.RemainingSeconds());
  ASSERT_GT(price, 0);
  bool done = false;
  Powerups().SpeedUpCraftingPowerups(price, [&] { done = true; });
  ASSERT_TRUE(StepUntil([&] { return done; }, 5));
  EXPECT_EQ(ServerState("virtualCurrency")["HC"], 500 - price);
  EXPECT_EQ(Player().HardCurrency, 500 - price);
  EXPECT_TRUE(InProductionOnServer().empty());
  // The reply's ends are the server's now, which the client's clock reaches a frame later: the
  // three then leave the queue one per timer tick.
  EXPECT_TRUE(StepUntil([] { return PowerupManager::Instance()->GetQueuedPowerups().empty(); }, 3));
  for (const PlayerPowerupData& r : Powerups().GetStoredPowerupsData()) EXPECT_TRUE(r.IsReady()) << r;

  // Three more; the middle one cancelled gives its gunpowder back and the last ends sooner by
  // the middle one's whole production time, which had not started.
  const float gunpowderBefore = Player().Gunpowder;
  for (const char* id : {"powerup_sniper_1", "powerup_motivation_speech_1", "powerup_sniper_1"}) {
    ASSERT_TRUE(Produce(id)) << id;
  }
  // A copy, so it still holds the old ends after the cancel and the new ones can be compared with
  // it.
  const std::vector<PowerupCrafting> queued = Powerups().GetQueuedPowerups();
  ASSERT_EQ(queued.size(), 3u);
  // 40 for each sniper and 30 for the speech, 110 in all.
  EXPECT_EQ(Player().Gunpowder, gunpowderBefore - 40 - 30 - 40);
  done = false;
  Powerups().CancelPowerup(queued[1].GetPlayerPowerupData(), [&] { done = true; });
  ASSERT_TRUE(StepUntil([&] { return done; }, 5));
  // The speech's 30 come back in full, which leaves the two snipers' 80 spent.
  EXPECT_EQ(Player().Gunpowder, gunpowderBefore - 80);
  EXPECT_EQ(ServerState("playerProgressData")["gunpowderAmount"], gunpowderBefore - 80);
  const std::vector<PowerupCrafting> after = Powerups().GetQueuedPowerups();
  ASSERT_EQ(after.size(), 2u);
  // The item in front of the cancelled one keeps its end, as its production does not depend on
  // what stood behind it.
  EXPECT_EQ(after[0].GetPlayerPowerupData(), queued[0].GetPlayerPowerupData());
  EXPECT_EQ(after[1].ID, "powerup_sniper_1");
  // Timestamps are in milliseconds, so the speech's 90 seconds are 90,000. The second sniper now
  // starts when the first one ends.
  EXPECT_EQ(after[1].EndTimestamp, queued[2].EndTimestamp - 90'000);  // the speech's 90 s
  EXPECT_EQ(Records(after), InProductionOnServer());
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

// Equipping has two parts: EquipPowerup moves the record on the client, and UpdateLoadoutOnServer
// saves the result. The test checks the server before and after the save, then the client after a
// relaunch.
TEST_F(PowerupsRoadTest, AnEquippedPowerupIsSavedWithTheLoadoutAndComesBackAfterARelaunch) {
  LaunchWithServerState([this] {
    Equipped(2, 0, 0);
    EditState("playerPowerupsData", [](json::Value& powerups) {
      // Two finished records with different small timestamps, so each can be recognised by its
      // time as well as its id.
      powerups["powerupStorage"] = json::Value::array({{{"id", "powerup_sniper_1"}, {"readyTimestamp", 1000}},
                                                       {{"id", "powerup_motivation_speech_1"}, {"readyTimestamp", 2000}}});
    });
  });
  const PlayerPowerupData speech{"powerup_motivation_speech_1", 2000};
  Powerups().EquipPowerup(speech);
  // Only moved here until it is saved.
  EXPECT_EQ(Records(ServerPowerups()["powerupEquipped"]), std::vector<PlayerPowerupData>{});
  bool saved = false;
  Powerups().UpdateLoadoutOnServer([&] { saved = true; });
  ASSERT_TRUE(StepUntil([&] { return saved; }, 5));
  EXPECT_EQ(Records(ServerPowerups()["powerupEquipped"]), std::vector<PlayerPowerupData>{speech});
  // The speech has left the storage: a save moves the record and must not leave a second copy
  // behind.
  EXPECT_EQ(Records(ServerPowerups()["powerupStorage"]), (std::vector<PlayerPowerupData>{{"powerup_sniper_1", 1000}}));
  const std::vector<PlayerPowerupData> equipped = Powerups().GetEquippedPowerupsData();
  EXPECT_EQ(equipped, std::vector<PlayerPowerupData>{speech});

  Quit();
  ASSERT_TRUE(Launch());
  // Read from a fresh start, so the loadout can only have come from the saved state.
  EXPECT_EQ(Powerups().GetEquippedPowerupsData(), std::vector<PlayerPowerupData>{speech});
  EXPECT_EQ(Powerups().GetStoredPowerupsData(), (std::vector<PlayerPowerupData>{{"powerup_sniper_1", 1000}}));
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

// Runs two research steps on the sniper: level 2 by waiting out its time, level 3 by paying to
// finish it.
TEST_F(PowerupsRoadTest, ResearchRaisesTheLevelOnceOnBothSidesAndASpeedUpCostsTheRulesPrice) {
  LaunchWithServerState([this] {
    Equipped(2, 2, 1000);
    SetHardCurrency(500);
    EditState("playerPowerupsData", [](json::Value& powerups) {
      // A level 1 sniper in the loadout from the start, used further down to see what the research
      // does to records made before it.
      powerups["powerupEquipped"] = json::Value::array({{{"id", "powerup_sniper_1"}, {"readyTimestamp", 1000}}});
    });
  });
  // Installed before the research starts, so that the finish call cannot be missed.
  const auto finishes = Record("PowerupFinishedLevelUp");
  ASSERT_EQ(Powerups().GetPlayerPowerupLevel(Type::SNIPER), 1);

  Powerups().UpgradePowerup("powerup_sniper_2");
  ASSERT_TRUE(StepUntil([] { return !PlayerProfile::playerPowerupsData.powerupLabLevelup.empty(); }, 5));
  // The step to level 2 costs 300: 1000 - 300 = 700.
  EXPECT_EQ(Player().Gunpowder, 700);
  EXPECT_EQ(ServerState("playerProgressData")["gunpowderAmount"], 700);
  const std::vector<PlayerPowerupData> running = Records(ServerPowerups()["powerupLabLevelup"]);
  ASSERT_EQ(running.size(), 1u);
  EXPECT_EQ(PlayerProfile::playerPowerupsData.powerupLabLevelup, running);
  EXPECT_EQ(running[0].id, "powerup_sniper_2");

  // The scene's lab asks the finish itself once the time is over.
  AdvanceTo(running[0].readyTimestamp + 1000);
  Step();
  ASSERT_TRUE(StepUntil([] { return PlayerProfile::playerPowerupsData.powerupLabLevelup.empty(); }, 5));
  // Leaves time for a second finish request to show up before the count is checked.
  StepSeconds(0.5);
  EXPECT_EQ(Calls(*finishes), 1u);
  EXPECT_EQ(Powerups().GetPlayerPowerupLevel(Type::SNIPER), 2);
  // The sniper is the first of the two unlocks written by Equipped, hence index 0.
  EXPECT_EQ(ServerPowerups()["powerupUnlocks"][0], json::Value({{"type", 1}, {"level", 2}}));
  EXPECT_EQ(ServerPowerups()["powerupLabLevelup"], json::Value::array());
  // The level-1 record acts at the new level.
  const std::vector<Powerup> battleLoadout = Powerups().GetEquippedPowerups();
  ASSERT_EQ(battleLoadout.size(), 1u);
  // The stored record keeps the id powerup_sniper_1, but the battle is handed the definition of
  // the researched level.
  EXPECT_EQ(battleLoadout[0].id, "powerup_sniper_2");

  // The next level finished at once: the price of its whole wait by the one rule.
  Powerups().UpgradePowerup("powerup_sniper_3");
  ASSERT_TRUE(StepUntil([] { return !PlayerProfile::playerPowerupsData.powerupLabLevelup.empty(); }, 5));
  StepSeconds(3);  // off the minute the step's whole wait ends on
  // Wraps the running research record to get its remaining time, which the price is worked out
  // from just as for a production.
  const PowerupCrafting step(PlayerProfile::playerPowerupsData.powerupLabLevelup[0]);
  const int price = PopupRepairWorkshop::GetSpeedUpCost(step.RemainingSeconds());
  ASSERT_GT(price, 0);
  Powerups().SpeedupUpgrade(step.ID, price);
  ASSERT_TRUE(StepUntil([] { return PlayerProfile::playerPowerupsData.powerupLabLevelup.empty(); }, 5));
  EXPECT_EQ(ServerState("virtualCurrency")["HC"], 500 - price);
  EXPECT_EQ(Player().HardCurrency, 500 - price);
  EXPECT_EQ(Powerups().GetPlayerPowerupLevel(Type::SNIPER), 3);
  EXPECT_EQ(ServerPowerups()["powerupUnlocks"][0]["level"], 3);
  // Still the one call from the first step: paying for the second did not go through the ordinary
  // finish.
  EXPECT_EQ(Calls(*finishes), 1u);
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

// Uses the late-game profile with its own loadout, enters a real battle and presses the sniper's
// button, then follows the spent record to the server, the client and the analytics log.
TEST_F(PowerupsRoadTest, ABattleSpendingTheEquippedSniperBooksThatRecordAndLogsItsUse) {
  LaunchLateGame();
  const auto spends = Record("PowerupSpent");
  const std::vector<PlayerPowerupData> equipped = Records(ServerPowerups()["powerupEquipped"]);
  // Searched by prefix, because the level at the end of the id depends on the profile; rfind with
  // position 0 matches only at the start.
  const auto sniper = std::find_if(equipped.begin(), equipped.end(),
                                   [](const PlayerPowerupData& r) { return r.id.rfind("powerup_sniper_", 0) == 0; });
  ASSERT_NE(sniper, equipped.end());

  GameEvents::OnChangeGameView.Invoke();
  GlobalLocationsManager& map = *GlobalLocationsManager::Instance();
  for (const auto& location : map.GlobalLocations()) {
    // Selects the location directly, in place of a click on the map.
    if (location->UID == "global_location_5") map.GlobalLocationSelected = location;
  }
  PointLocationData* point = map.GetLocalPointDataBasedOnUID("local_point_5_1");
  ASSERT_NE(point, nullptr);
  GameEvents::OnShowLoadingBattle.Invoke();
  GameEvents::GoToBattle.Invoke(*point);
  // The manager may not exist yet while the battle loads, so the pointer is checked before it is
  // asked.
  ASSERT_TRUE(StepUntil([] { return BattleManager::Instance() && BattleManager::Instance()->BattleStarted(); }, 10));
  UIUsePowerUpButton* button = nullptr;
  for (UIUsePowerUpButton* b : client_->engine().FindObjectsOfType<UIUsePowerUpButton>()) {
    if (b->Type() == Type::SNIPER) button = b;
  }
  ASSERT_NE(button, nullptr);
  // The button may not be usable as soon as the battle starts, so it gets up to 30 seconds.
  ASSERT_TRUE(StepUntil([&] { return button->Interactable(); }, 30));
  button->ButtonPressed();
  ASSERT_TRUE(StepUntil([&] { return Calls(*spends) == 1; }, 5));
  StepSeconds(0.5);
  {
    std::lock_guard<std::mutex> lock(spends->mutex);
    // Id and time together name the exact record spent, not just its kind.
    EXPECT_EQ(spends->calls[0]["powerupId"], sniper->id);
    EXPECT_EQ(spends->calls[0]["readyTimestamp"], sniper->readyTimestamp);
  }
  std::vector<PlayerPowerupData> left = equipped;
  // The iterator belongs to equipped and cannot be used on the copy, so it is turned into an
  // index. For the third record that is 2, and only that one is erased.
  left.erase(left.begin() + (sniper - equipped.begin()));
  EXPECT_EQ(Records(ServerPowerups()["powerupEquipped"]), left);
  EXPECT_EQ(Powerups().GetEquippedPowerupsData(), left);
  bool logged = false;
  for (const json::Value& line : AnalyticsLines()) {
    // The event is compared first, because at throws if a line has no params; lines of other
    // events never get that far.
    if (line.value("event", std::string()).rfind("powerup_used", 0) == 0 &&
        line.at("params").value("idPowerup", std::string()) == sniper->id) {
      logged = true;
    }
  }
  EXPECT_TRUE(logged) << ReadFile("analytics.jsonl");
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

}  // namespace
}  // namespace burrow::tests
