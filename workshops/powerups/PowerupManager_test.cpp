/*
 * Runs PowerupManager against a fake cloud and compares what it leaves in the profile, its own
 * lists, the events and the error reports. The fixture fills the static title data and profile,
 * then builds a manager that reads them when OnInitialized is raised. Tests change the starting
 * point either by raising OnPlayerPowerupsUpdated with a new record or by editing the profile and
 * calling Restart. A typical test scripts a reply by function name, makes the call, steps some
 * frames so the task can finish, and then compares state. Profile, title data and events outlive a
 * test, so handlers and records have to be cleared again.
 */
#include "workshops/powerups/PowerupManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backend/records/ZizerizModuleData.h"
#include "backend/service/FakeCloud.h"
#include "core/ErrorManager.h"
#include "core/GameEvents.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Log.h"
#include "platform/Analytics.h"
#include "player/PlayerData.h"

namespace burrow {
namespace {

using Type = Powerup::PowerupType;
// A power of two is exact in binary floating point, so adding frames up brings no rounding drift:
// three frames are exactly 0.046875 s.
constexpr float kFrame = 1.0f / 64;

Powerup Def(const std::string& id, Type type, int level, float cooldown) {
  Powerup p;
  p.id = id;
  p.type = type;
  p.level = level;
  p.cooldown = cooldown;
  p.config = "{}";
  return p;
}

// The records the manager reads are static, so the constructor has to set them all before Restart
// and the destructor has to empty them, or one test's profile would leak into the next.
struct PowerupManagerTest : ::testing::Test {
  PowerupManagerTest() {
    MyProfile::sessionTicket = "TICKET";
    TitleData::cloudscriptVersion = -1;
    player = &bed.engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    bed.engine.Step(kFrame);
    player->SetFTUEWasCompleted(true);
    // The levels have gaps: first aid exists at 1 and 3 but not at 2, and AIRSTRIKE has no
    // definition at all. A test that resolves a kind at a level needs a pair listed here.
    TitleData::powerupData.powerups = {Def("sniper_1", Type::SNIPER, 1, 10), Def("sniper_2", Type::SNIPER, 2, 8),
                                       Def("aid_1", Type::FIRST_AID, 1, 20), Def("aid_3", Type::FIRST_AID, 3, 15),
                                       Def("medic_1", Type::MEDIC, 1, 30)};
    TitleData::powerupData.storageLimit = 9;
    // Indexed by the supplies workshop's level: level 2 reads 2 slots, and a level past the end,
    // such as 9, reads the last value, 3.
    TitleData::powerupData.equipSlotsPerLevel = {0, 1, 2, 3};
    // Keyed by workshop level, and a level also takes in the lower entries: at level 2 the entry
    // for 1 applies, while AIRSTRIKE has to wait for 3.
    TitleData::powerupData.unlockTypesPerLevel = {{1, {Type::SNIPER, Type::MEDIC}}, {3, {Type::AIRSTRIKE}}};
    PlayerPowerupsData& data = PlayerProfile::playerPowerupsData;
    // MEDIC has a definition but no record here, so it counts as locked, at level 0, until a
    // workshop test unlocks it.
    data.powerupUnlocks = {{Type::SNIPER, 2}, {Type::FIRST_AID, 3}};
    data.unlockedEquipSlots = 3;
    // Entries keep the id they were made with; the battle uses the player's level now.
    data.powerupEquipped = {{"aid_1", 5}, {"sniper_1", 6}, {"sniper_2", 7}};
    // Shares its id with the equipped sniper_2 and differs in the timestamp, 9 against 7, so a
    // mix-up of the two lists shows in the compared strings.
    data.powerupStorage = {{"sniper_2", 9}};
    GameEvents::OnThrowException.Add(this, [this](ErrorManager::GameException e) { reports.push_back(e); });
    // The two handlers keep a balance: 1 while a blocking call is open, 0 once it is closed, and
    // below 0 if an end came without a start.
    GameEvents::OnStartWaiting.Add(this, [this] { ++spinner; });
    GameEvents::OnEndWaiting.Add(this, [this] { --spinner; });
    Restart();
  }
  // A manager initialised from the profile as it is now (the catalogue's levels are read then).
  void Restart() {
    // The old manager has to be gone before the next one is created: the class is a singleton and
    // listens to static events, so two living ones would both answer them.
    if (manager) bed.engine.DestroyImmediate(manager->gameObject());
    manager = &bed.engine.CreateObject("Powerups").AddComponent<PowerupManager>();
    // Raised by hand and without stepping a frame, so the manager is ready as soon as Restart
    // returns. Profile edits made after this point do not reach the levels it has read.
    GameEvents::OnInitialized.Invoke();
  }
  // This body runs while the members still exist. The handlers capture `this` and write to
  // `reports` and `spinner`, so they must be detached before those are destroyed.
  ~PowerupManagerTest() override {
    GameEvents::OnThrowException.RemoveAll(this);
    GameEvents::OnStartWaiting.RemoveAll(this);
    GameEvents::OnEndWaiting.RemoveAll(this);
    PlayerProfile::playerPowerupsData = {};
    TitleData::powerupData = {};
  }
  // Id and timestamp together identify a record, so both go into the text: {"aid_1", 5} becomes
  // "aid_1@5". Two equal records give two equal strings.
  static std::vector<std::string> Ids(const std::vector<PlayerPowerupData>& list) {
    std::vector<std::string> ids;
    for (const auto& e : list) ids.push_back(e.id + "@" + std::to_string(e.readyTimestamp));
    return ids;
  }
  // Reads the profile, whereas LoadoutIds and StoredIds ask the manager. The two sides differ
  // after a local move and agree again once a reply has been taken over.
  std::vector<std::string> EquippedIds() const { return Ids(PlayerProfile::playerPowerupsData.powerupEquipped); }
  std::vector<std::string> LoadoutIds() const { return Ids(manager->GetEquippedPowerupsData()); }
  std::vector<std::string> StoredIds() const { return Ids(manager->GetStoredPowerupsData()); }
  // The spends the server was asked for, as id@readyTimestamp.
  std::vector<std::string> SpentIds() const {
    std::vector<std::string> ids;
    for (const auto& call : bed.cloud->calls) {
      // Other functions may be in the call list as well; the order of the remaining spends is the
      // order in which they were sent.
      if (call.function != "PowerupSpent") continue;
      const engine::json::Value sent = engine::json::Value::parse(call.parameters);
      ids.push_back(sent["powerupId"].get<std::string>() + "@" + std::to_string(sent["readyTimestamp"].get<int64_t>()));
    }
    return ids;
  }
  // Keeps the order in which reports were raised but drops their texts, so a test fixes who
  // reported what and not the wording.
  std::vector<std::pair<ErrorManager::GameExceptionOrigin, ErrorManager::GameExceptionType>> Reported() const {
    std::vector<std::pair<ErrorManager::GameExceptionOrigin, ErrorManager::GameExceptionType>> out;
    for (const auto& r : reports) out.emplace_back(r.origin, r.type);
    return out;
  }

  // Declared first and therefore destroyed last, so the engine with its objects outlives the other
  // members.
  testing::CloudTestBed bed;
  PlayerData* player = nullptr;
  PowerupManager* manager = nullptr;
  std::vector<ErrorManager::GameException> reports;
  int spinner = 0;
};

// The entry's id gives the kind and the profile gives the level: aid_1 is first aid, held at 3, so
// aid_3; sniper_1 is a sniper, held at 2, so sniper_2. The last entry resolves to sniper_2 too,
// and the duplicate stays, since each entry is a power-up of its own.
TEST_F(PowerupManagerTest, TheLoadoutIsEachEntrysKindAtThePlayersLevelInOrder) {
  std::vector<std::string> ids;
  for (const Powerup& p : manager->GetEquippedPowerups()) ids.push_back(p.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"aid_3", "sniper_2", "sniper_2"}));
  EXPECT_EQ(manager->GetEquipedPowerupsMaxCapacity(), 3);
  EXPECT_EQ(manager->GetStoredPowerupsData().size(), 1u);
  ASSERT_NE(manager->GetPowerup("aid_3"), nullptr);
  EXPECT_EQ(manager->GetPowerup("aid_3")->cooldown, 15);
}

TEST_F(PowerupManagerTest, ALoadoutEntryNoDefinitionNamesIsPassedOver) {
  PlayerPowerupsData data = PlayerProfile::playerPowerupsData;
  data.powerupEquipped = {{"retired_1", 4}, {"sniper_1", 6}};
  // Raising the event hands the manager a new record just as a reply would, without a server call.
  PowerupManager::OnPlayerPowerupsUpdated.Invoke(data);
  // Capturing starts after the record was replaced, so the error has to come from resolving the
  // loadout. The entry is dropped there and the next one still resolves, sniper_1 to sniper_2.
  engine::LogCapture log;
  std::vector<std::string> ids;
  for (const Powerup& p : manager->GetEquippedPowerups()) ids.push_back(p.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"sniper_2"}));
  EXPECT_TRUE(log.Contains("retired_1", engine::LogLevel::Error));
  EXPECT_EQ(manager->GetPowerup("retired_1"), nullptr);
}

TEST_F(PowerupManagerTest, SpendingTakesTheFirstEntryOfTheKindOnlyOnceTheServerBookedIt) {
  // Holds replies back until Release, which opens the gap between sending and booking that this
  // test looks into.
  bed.cloud->hold = true;
  int spent = 0;
  ASSERT_TRUE(manager->SpendPowerup(Type::SNIPER, [&spent] { ++spent; }));
  // The request is made by a task, so frames have to pass before the call is visible in the
  // cloud's list.
  bed.engine.StepFrames(3, kFrame);
  EXPECT_EQ(bed.cloud->functions(), std::vector<std::string>{"PowerupSpent"});
  const engine::json::Value sent = engine::json::Value::parse(bed.cloud->calls.back().parameters);
  // What is sent is the record as equipped, sniper_1 with 6, and not sniper_2, which is what that
  // entry acts as in battle. The server can match only the record it knows.
  EXPECT_EQ(sent["powerupId"], "sniper_1");
  EXPECT_EQ(sent["readyTimestamp"], 6);
  EXPECT_EQ(EquippedIds().size(), 3u) << "nothing leaves before the reply";
  EXPECT_EQ(spent, 0);
  bed.cloud->Release();
  bed.engine.StepFrames(3, kFrame);
  EXPECT_EQ(spent, 1);
  // Two snipers were equipped and one spend removes one: sniper_1@6 came first in loadout order,
  // so sniper_2@7 stays.
  EXPECT_EQ(LoadoutIds(), (std::vector<std::string>{"aid_1@5", "sniper_2@7"}));
  EXPECT_EQ(EquippedIds(), LoadoutIds()) << "the profile keeps the loadout";
  EXPECT_TRUE(reports.empty());
  // Nothing of this kind is equipped, so the answer is an immediate false. The omitted callback is
  // an empty function.
  EXPECT_FALSE(manager->SpendPowerup(Type::MEDIC));
}

TEST_F(PowerupManagerTest, AFailedSpendIsFatalAndKeepsTheEntry) {
  struct Case {
    const char* name;
    void (*reply)(testing::FakeCloud&);
  };
  const std::vector<Case> cases = {
      {"refused", [](testing::FakeCloud& c) { c.Answer("PowerupSpent", R"({"success":false,"errorCode":"NOPE"})"); }},
      {"failed", [](testing::FakeCloud& c) { c.Fail("PowerupSpent", 2, "down"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reports.clear();
    // Scripted replies and recorded calls stay on the cloud between cases; without clearing them
    // the second case would still refuse and would count the first one's calls.
    bed.cloud->replies.clear();
    bed.cloud->calls.clear();
    c.reply(*bed.cloud);
    int spent = 0;
    manager->SpendPowerup(Type::FIRST_AID, [&spent] { ++spent; });
    bed.engine.StepFrames(5, kFrame);
    EXPECT_EQ(spent, 0);
    EXPECT_EQ(LoadoutIds().front(), "aid_1@5");
    // A failed spend waits on nothing: the entry can be used again.
    bed.cloud->hold = true;
    // Accepted only if the failure took aid_1@5 off the pending spends. It is the one first aid in
    // the loadout, so a leftover mark would make this return false.
    EXPECT_TRUE(manager->SpendPowerup(Type::FIRST_AID));
    bed.engine.StepFrames(2, kFrame);
    EXPECT_EQ(SpentIds(), (std::vector<std::string>{"aid_1@5", "aid_1@5"}));
    bed.cloud->hold = false;
    bed.cloud->replies.clear();
    // The refusal is in place before Release lets the held call go on, so the second spend fails
    // as well and the entry survives twice.
    bed.cloud->Answer("PowerupSpent", R"({"success":false,"errorCode":"AGAIN"})");
    bed.cloud->Release();
    bed.engine.StepFrames(5, kFrame);
    // The service reports a failed call on its own too; each failed spend reports once.
    const auto spentReports = std::count_if(reports.begin(), reports.end(), [](const ErrorManager::GameException& e) {
      return e.type == ErrorManager::GameExceptionType::POWERUP_SPENT &&
             e.origin == ErrorManager::GameExceptionOrigin::CLIENT_LOGIC;
    });
    // One for the case's own failure and one for the released AGAIN reply. Filtering on
    // CLIENT_LOGIC leaves out the service's reports for the same calls.
    EXPECT_EQ(spentReports, 2);
  }
}

// Follows the pending list. With sniper_1@6 and sniper_2@7 equipped, the first use takes 6, the
// second has to pass over it and takes 7, and the third finds both waiting and is turned down
// although the loadout still holds them.
TEST_F(PowerupManagerTest, ASecondUseBeforeTheReplyTakesAnotherEntryOrNone) {
  struct Case {
    const char* name;
    std::vector<PlayerPowerupData> equipped;
    std::vector<bool> accepted;  // one per use of a sniper
    std::vector<std::string> sent;
    std::vector<std::string> left;
  };
  const std::vector<Case> cases = {
      {"two equipped", {{"aid_1", 5}, {"sniper_1", 6}, {"sniper_2", 7}}, {true, true, false},
       {"sniper_1@6", "sniper_2@7"}, {"aid_1@5"}},
      {"one equipped", {{"sniper_1", 6}, {"aid_1", 5}}, {true, false}, {"sniper_1@6"}, {"aid_1@5"}},
      // Two equal records are two power-ups: each use takes one of them.
      {"two equal records", {{"sniper_1", 0}, {"sniper_1", 0}}, {true, true, false}, {"sniper_1@0", "sniper_1@0"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerPowerupsData data = PlayerProfile::playerPowerupsData;
    data.powerupEquipped = c.equipped;
    PowerupManager::OnPlayerPowerupsUpdated.Invoke(data);
    bed.cloud->calls.clear();
    bed.cloud->hold = true;
    int spent = 0;
    // No frame is stepped between the uses, so no reply can come in and each one sees the earlier
    // ones as pending. With two equal sniper_1@0 records, one pending spend must block one of them
    // and not both.
    for (size_t i = 0; i < c.accepted.size(); ++i) {
      EXPECT_EQ(manager->SpendPowerup(Type::SNIPER, [&spent] { ++spent; }), c.accepted[i]) << "use " << i;
    }
    bed.engine.StepFrames(3, kFrame);
    EXPECT_EQ(SpentIds(), c.sent);
    bed.cloud->hold = false;
    bed.cloud->Release();
    bed.engine.StepFrames(3, kFrame);
    EXPECT_EQ(spent, static_cast<int>(c.sent.size()));
    // Each reply removes one record. Removing by equality without stopping at the first match
    // would still pass for equal records here, but `spent` above also has to match the number
    // sent.
    EXPECT_EQ(LoadoutIds(), c.left);
    EXPECT_TRUE(reports.empty());
  }
}

TEST_F(PowerupManagerTest, ASpendWithoutAMatchSendsNothing) {
  struct Case {
    const char* name;
    std::function<bool(PowerupManager&)> spend;
    std::string sent;  // empty: nothing sent
  };
  const std::vector<Case> cases = {
      {"by kind", [](PowerupManager& m) { return m.SpendPowerup(Type::SNIPER); }, "sniper_1@6"},
      {"by kind, none equipped", [](PowerupManager& m) { return m.SpendPowerup(Type::MEDIC); }, ""},
      {"by id", [](PowerupManager& m) { return m.SpendPowerup(std::string("sniper_2")); }, "sniper_2@7"},
      {"by id, in storage only", [](PowerupManager& m) { return m.SpendPowerup(std::string("medic_1")); }, ""},
      {"by record", [](PowerupManager& m) { return m.SpendPowerup(PlayerPowerupData{"sniper_2", 7}); }, "sniper_2@7"},
      {"by record, other end time", [](PowerupManager& m) { return m.SpendPowerup(PlayerPowerupData{"sniper_2", 9}); }, ""},
  };
  // A copy taken up front, because accepted cases shorten the loadout and each case has to start
  // from the same three entries.
  const PlayerPowerupsData original = PlayerProfile::playerPowerupsData;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PowerupManager::OnPlayerPowerupsUpdated.Invoke(original);
    bed.cloud->calls.clear();
    auto analytics = std::make_shared<platform::RecordingAnalytics>();
    platform::ScopedAnalytics scoped(analytics);
    // The result is known at once, before any frame: true means a spend was sent, not that the
    // server has booked it.
    EXPECT_EQ(c.spend(*manager), !c.sent.empty());
    bed.engine.StepFrames(3, kFrame);
    EXPECT_EQ(SpentIds(), c.sent.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.sent});
    // The use is counted when it is sent, under the spent record's id.
    std::vector<std::string> used;
    for (const auto& e : analytics->events) {
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      if (e.name.rfind("powerup_used", 0) != 0) continue;
      for (const auto& [key, value] : e.params) {
        if (key == "idPowerup") used.push_back(value);
      }
    }
    // Cuts the timestamp off: "sniper_1@6" has its @ at index 8, which leaves "sniper_1". A
    // refused use must not be counted at all.
    EXPECT_EQ(used, c.sent.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.sent.substr(0, c.sent.find('@'))});
    if (c.sent.empty()) {
      // sniper_2@9 exists in storage, yet spending that record finds nothing, because only the
      // loadout is searched.
      EXPECT_EQ(LoadoutIds(), Ids(original.powerupEquipped));
    }
  }
}

TEST_F(PowerupManagerTest, StorageAndLoadoutLimits) {
  const auto inProduction = [](int n) {
    std::vector<PlayerPowerupData> list;
    // The shift needs a 64-bit operand, since shifting an int by 50 is undefined. Adding i keeps
    // the records distinct.
    for (int i = 0; i < n; ++i) list.push_back({"sniper_1", (int64_t{1} << 50) + i});  // far in the future
    return list;
  };
  const auto ready = [](int n) {
    std::vector<PlayerPowerupData> list;
    for (int i = 0; i < n; ++i) list.push_back({"aid_1", 100 + i});
    return list;
  };
  const auto join = [](std::vector<PlayerPowerupData> a, const std::vector<PlayerPowerupData>& b) {
    // `a` is taken by value, so the caller's list is not touched by the append.
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct Case {
    const char* name;
    std::vector<PlayerPowerupData> stored;
    bool hasRoom;
  };
  // Records still in production take room as much as ready ones.
  const std::vector<Case> cases = {
      {"7 ready, 2 in production", join(ready(7), inProduction(2)), false},
      {"6 ready, 2 in production", join(ready(6), inProduction(2)), true},
      {"9 in production", inProduction(9), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerPowerupsData data = PlayerProfile::playerPowerupsData;
    data.powerupStorage = c.stored;
    PowerupManager::OnPlayerPowerupsUpdated.Invoke(data);
    engine::LogCapture log;
    EXPECT_EQ(manager->GetStorageMaxCapacity(), 9);
    // The test is size below limit: 7 + 2 = 9 is not below 9, so there is no room, while 6 + 2 = 8
    // leaves one place.
    EXPECT_EQ(manager->HasAvailableStorageSpace(), c.hasRoom);
    EXPECT_EQ(manager->StorePowerup({"sniper_1", 6}), c.hasRoom);
    EXPECT_EQ(log.Contains("[Powerup Storage]: Not enough space to store.", engine::LogLevel::Warning), !c.hasRoom);
    if (c.hasRoom) {
      // Storing moves the record: it is appended to the storage and leaves the loadout. A refusal
      // changes neither list, as the other branch checks.
      EXPECT_EQ(StoredIds().back(), "sniper_1@6");
      EXPECT_EQ(LoadoutIds(), (std::vector<std::string>{"aid_1@5", "sniper_2@7"}));
    } else {
      EXPECT_EQ(StoredIds(), Ids(c.stored));
      EXPECT_EQ(LoadoutIds().size(), 3u);
    }
  }

  // A full loadout refuses; fewer slots than equipped unequips nothing.
  PlayerPowerupsData data = PlayerProfile::playerPowerupsData;
  data.powerupStorage = {{"medic_1", 1}, {"medic_1", 1}};
  // Two slots for three equipped entries: the count may exceed the limit after a reply, and the
  // room test, 3 < 2, is simply false.
  data.unlockedEquipSlots = 2;
  PowerupManager::OnPlayerPowerupsUpdated.Invoke(data);
  engine::LogCapture log;
  EXPECT_EQ(LoadoutIds().size(), 3u);
  EXPECT_FALSE(manager->HasAvailableEquippedSpace());
  manager->EquipPowerup({"medic_1", 1});
  EXPECT_TRUE(log.Contains("[Powerup Storage]: Not enough space to equip.", engine::LogLevel::Warning));
  EXPECT_EQ(StoredIds().size(), 2u);
  // With four slots 3 < 4 holds, so the same call now succeeds. The record is raised again in
  // full, which also resets both lists.
  data.unlockedEquipSlots = 4;
  PowerupManager::OnPlayerPowerupsUpdated.Invoke(data);
  manager->EquipPowerup({"medic_1", 1});
  EXPECT_EQ(LoadoutIds().back(), "medic_1@1");
  EXPECT_EQ(StoredIds(), (std::vector<std::string>{"medic_1@1"})) << "one of the two equal records moves";
  EXPECT_EQ(EquippedIds().size(), 3u) << "moves are local until saved";
}

// Each of the four ways a room can change level has to lead to the same result, so the checks are
// run once per event.
TEST_F(PowerupManagerTest, TheSuppliesWorkshopSetsTheSlotsAndTheKinds) {
  auto kind = std::make_shared<ZizerizModuleSettingData>();
  kind->Type = ZizerizModuleSettingData::ZizerizModuleTypes::SUPPLIES_WORKSHOP;
  auto other = std::make_shared<ZizerizModuleSettingData>();
  other->Type = ZizerizModuleSettingData::ZizerizModuleTypes::SUPPLIES_LAB;
  struct Case {
    const char* name;
    void (*raise)(ZizerizModuleData&);
  };
  const std::vector<Case> events = {
      {"built", [](ZizerizModuleData& m) { GameEvents::OnZizerizModuleBuildingCompleted.Invoke(m); }},
      {"upgraded", [](ZizerizModuleData& m) { GameEvents::OnZizerizModuleRegularUpgradeCompleted.Invoke(m); }},
      {"instant", [](ZizerizModuleData& m) { GameEvents::OnZizerizModuleInstantUpgrade.Invoke(m, 40); }},
      {"sped up", [](ZizerizModuleData& m) { GameEvents::OnZizerizModuleSpeedUpUpgrade.Invoke(m, 40); }},
  };
  const PlayerPowerupsData original = PlayerProfile::playerPowerupsData;
  std::vector<std::string> heard;
  PowerupManager::OnMaxEquipSlotsUpdated.Add(this, [&](int slots) { heard.push_back("slots " + std::to_string(slots)); });
  PowerupManager::OnUnlockedPowerupsUpdated.Add(this, [&] { heard.push_back("kinds"); });
  for (const Case& e : events) {
    SCOPED_TRACE(e.name);
    PlayerProfile::playerPowerupsData = original;
    // Starting from one slot makes both outcomes visible: a foreign room must leave 1, and level 2
    // of the supplies workshop must raise it to 2.
    PlayerProfile::playerPowerupsData.unlockedEquipSlots = 1;
    Restart();
    // Cleared after Restart so that anything raised while the manager initialises is not counted.
    heard.clear();
    ZizerizModuleData room;
    room.LoadSettings(other);
    // The foreign room has the same level as the real one later, so its type alone decides that
    // nothing happens.
    room.CurrentLevel = 2;
    e.raise(room);
    EXPECT_TRUE(heard.empty()) << "another room changes nothing";
    EXPECT_EQ(manager->GetEquipedPowerupsMaxCapacity(), 1);

    room.LoadSettings(kind);
    e.raise(room);
    EXPECT_EQ(heard, (std::vector<std::string>{"slots 2", "kinds"}));
    EXPECT_EQ(manager->GetEquipedPowerupsMaxCapacity(), 2);
    // Level 1's kinds: the sniper keeps its level, the medic joins at 1; level 3's stay out.
    EXPECT_EQ(manager->GetPlayerPowerupLevel(Type::SNIPER), 2);
    EXPECT_EQ(manager->GetPlayerPowerupLevel(Type::MEDIC), 1);
    EXPECT_EQ(manager->GetPlayerPowerupLevel(Type::AIRSTRIKE), 0);
    // Sniper and first aid were there and the medic is added. First aid is in no level's list and
    // still keeps its record, so unlocking adds kinds and does not rebuild the list.
    EXPECT_EQ(PlayerProfile::playerPowerupsData.powerupUnlocks.size(), 3u);
    room.CurrentLevel = 9;
    e.raise(room);
    EXPECT_EQ(manager->GetEquipedPowerupsMaxCapacity(), 3) << "past the table, its last value";
    EXPECT_TRUE(bed.cloud->calls.empty()) << "the shelter's own reply carries the server's record";
  }
  // The handlers hold references to the local `heard`, so they must go before the function
  // returns.
  PowerupManager::OnMaxEquipSlotsUpdated.RemoveAll(this);
  PowerupManager::OnUnlockedPowerupsUpdated.RemoveAll(this);
}

TEST_F(PowerupManagerTest, SavingTheLoadout) {
  manager->StorePowerup({"aid_1", 5});  // a local move: aid_1 leaves the loadout
  std::vector<std::string> order;
  PowerupManager::OnPlayerPowerupsUpdated.Add(this, [&](PlayerPowerupsData) { order.push_back("updated"); });

  // The server's record, not the local lists, is what stays; an array it lacks is empty.
  bed.cloud->Answer("PowerupUpdateLoadout", R"({"success":true,"playerPowerupsData":{
      "powerupEquipped":[{"id":"sniper_2","readyTimestamp":7}],"unlockedEquipSlots":2}})");
  // The slot count is read when the callback runs, not when it is passed. "callback 2" therefore
  // proves that the reply's slots were applied first.
  manager->UpdateLoadoutOnServer([&] { order.push_back("callback " + std::to_string(manager->GetEquipedPowerupsMaxCapacity())); });
  // No frame has passed yet: the spinner starts within the call itself, so the player cannot act
  // before the request is out.
  EXPECT_EQ(spinner, 1);
  bed.engine.StepFrames(5, kFrame);
  ASSERT_EQ(bed.cloud->functions(), std::vector<std::string>{"PowerupUpdateLoadout"});
  const engine::json::Value sent = engine::json::Value::parse(bed.cloud->calls[0].parameters);
  // After the move the loadout is sniper_1@6 and sniper_2@7, and the storage is sniper_2@9 and
  // aid_1@5. Both lists are sent whole, with the moved record last.
  EXPECT_EQ(sent["equippedPowerups"].size(), 2u);
  EXPECT_EQ(sent["storedPowerups"].size(), 2u);
  EXPECT_EQ(sent["storedPowerups"][1]["id"], "aid_1");
  EXPECT_EQ(order, (std::vector<std::string>{"updated", "callback 2"}));
  EXPECT_EQ(LoadoutIds(), (std::vector<std::string>{"sniper_2@7"}));
  EXPECT_TRUE(StoredIds().empty());
  EXPECT_EQ(EquippedIds(), LoadoutIds());
  EXPECT_EQ(spinner, 0);
  EXPECT_TRUE(reports.empty());

  // A refusal keeps the local moves, unsaved, and reaches the player once (the service's
  // own reports come first).
  order.clear();
  manager->StorePowerup({"sniper_2", 7});
  // Drops the scripted success, so the second save can meet only the refusal.
  bed.cloud->replies.clear();
  bed.cloud->Answer("PowerupUpdateLoadout", R"({"success":false,"errorCode":"LOADOUT_INVALID"})");
  manager->UpdateLoadoutOnServer([&] { order.push_back("callback"); });
  bed.engine.StepFrames(5, kFrame);
  using O = ErrorManager::GameExceptionOrigin;
  using T = ErrorManager::GameExceptionType;
  EXPECT_EQ(Reported(), (std::vector<std::pair<O, T>>{{O::BACKEND_RESPONSE, T::POWERUP_UPDATE_LOADOUT},
                                                      {O::BACKEND_ERROR, T::POWERUP_UPDATE_LOADOUT},
                                                      {O::CLIENT_LOGIC, T::POWERUP_UPDATE_LOADOUT}}));
  EXPECT_TRUE(order.empty());
  EXPECT_TRUE(LoadoutIds().empty());
  // The local lists and the profile now disagree: the sniper is stored locally and still equipped
  // in the profile. A failed save does not roll the move back.
  EXPECT_EQ(StoredIds(), (std::vector<std::string>{"sniper_2@7"}));
  EXPECT_EQ(EquippedIds(), (std::vector<std::string>{"sniper_2@7"})) << "the profile keeps the server's record";
  EXPECT_EQ(spinner, 0);
  PowerupManager::OnPlayerPowerupsUpdated.RemoveAll(this);
}

TEST_F(PowerupManagerTest, AReplyRecordWithoutItsArraysReadsThemAsEmpty) {
  // The storage missing and the loadout null: both lists empty, the slots the reply's.
  bed.cloud->Answer("PowerupUpdateLoadout", R"({"success":true,"playerPowerupsData":{"powerupEquipped":null,
      "powerupUnlocks":[{"type":1,"level":2}],"unlockedEquipSlots":1,"powerupLabLevelup":null}})");
  bool saved = false;
  manager->UpdateLoadoutOnServer([&] { saved = true; });
  bed.engine.StepFrames(5, kFrame);
  // The missing and null arrays are no parse failure: the save succeeds, its callback runs and
  // nothing is reported.
  EXPECT_TRUE(saved);
  EXPECT_TRUE(LoadoutIds().empty());
  EXPECT_TRUE(StoredIds().empty());
  EXPECT_EQ(manager->GetEquipedPowerupsMaxCapacity(), 1);
  EXPECT_TRUE(manager->GetEquippedPowerups().empty());
  EXPECT_TRUE(PlayerProfile::playerPowerupsData.powerupLabLevelup.empty());
  EXPECT_TRUE(reports.empty());
}

TEST_F(PowerupManagerTest, ResearchStartsWithTheServersGunpowderAndStep) {
  player->SetGunpowder(500);
  int updates = 0;
  PowerupManager::OnPlayerPowerupsUpdated.Add(this, [&](PlayerPowerupsData d) {
    ++updates;
    // Checked inside the handler, so the new step has to be in the record by the time the event is
    // raised, not merely after the task ends.
    EXPECT_EQ(d.powerupLabLevelup.size(), 1u);
  });
  bed.cloud->Answer("PowerupStartLevelUp", R"({"success":true,"gunpowder":380,
      "powerupLabLevelup":[{"id":"aid_3","readyTimestamp":123456}]})");
  // The fixture already holds first aid at level 3, and the call goes out all the same: the client
  // leaves that judgement to the server.
  manager->UpgradePowerup("aid_3");
  EXPECT_EQ(spinner, 1);
  bed.engine.StepFrames(5, kFrame);
  ASSERT_EQ(bed.cloud->functions(), std::vector<std::string>{"PowerupStartLevelUp"});
  EXPECT_EQ(engine::json::Value::parse(bed.cloud->calls[0].parameters)["powerupId"], "aid_3");
  // 380 is taken straight from the reply; the client computes no price.
  EXPECT_EQ(player->Gunpowder, 380);
  EXPECT_EQ(Ids(PlayerProfile::playerPowerupsData.powerupLabLevelup), std::vector<std::string>{"aid_3@123456"});
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(spinner, 0);
  EXPECT_TRUE(reports.empty());
  PowerupManager::OnPlayerPowerupsUpdated.RemoveAll(this);
}

TEST_F(PowerupManagerTest, AFinishedStepSetsTheKindToTheRepliesLevel) {
  using O = ErrorManager::GameExceptionOrigin;
  using T = ErrorManager::GameExceptionType;
  struct Case {
    const char* name;
    // The kinds' levels before the finish, as the profile holds them when the manager starts. The
    // reply names a definition, and that definition's level, not a step of one, is what the first
    // record of its kind reaches.
    std::vector<PlayerPowerupUnlockData> before;
    std::string reply;
    std::vector<PlayerPowerupUnlockData> after;  // the profile's and the catalogue's
    bool cleared;  // the research record
    std::vector<std::pair<O, T>> reported;
  };
  const std::vector<Case> cases = {
      {"one level up", {{Type::SNIPER, 1}, {Type::FIRST_AID, 3}}, R"({"success":true,"id":"sniper_2"})",
       {{Type::SNIPER, 2}, {Type::FIRST_AID, 3}}, true, {}},
      {"a repeated reply raises nothing", {{Type::SNIPER, 2}, {Type::FIRST_AID, 3}}, R"({"success":true,"id":"sniper_2"})",
       {{Type::SNIPER, 2}, {Type::FIRST_AID, 3}}, true, {}},
      {"the reply's kind rises, the first record only", {{Type::SNIPER, 2}, {Type::FIRST_AID, 1}, {Type::FIRST_AID, 1}},
       R"({"success":true,"id":"aid_3"})", {{Type::SNIPER, 2}, {Type::FIRST_AID, 3}, {Type::FIRST_AID, 1}}, true, {}},
      {"a kind without a record", {{Type::SNIPER, 2}}, R"({"success":true,"id":"medic_1"})", {{Type::SNIPER, 2}}, true, {}},
      {"refused", {{Type::SNIPER, 1}}, R"({"success":false,"errorCode":"NOT_READY"})", {{Type::SNIPER, 1}}, false,
       {{O::BACKEND_RESPONSE, T::POWERUP_UPGRADE_FINISHED},
        {O::BACKEND_ERROR, T::POWERUP_UPGRADE_FINISHED},
        {O::CLIENT_LOGIC, T::POWERUP_UPGRADE_FINISHED}}},
      {"an id no definition has", {{Type::SNIPER, 1}}, R"({"success":true,"id":"retired_2"})", {{Type::SNIPER, 1}},
       false, {{O::CLIENT_LOGIC, T::POWERUP_UPGRADE_FINISHED}}},
  };
  // Turns each record into text such as a name followed by 2, so that lists compare in order and a
  // failure prints readably.
  const auto levels = [](const std::vector<PlayerPowerupUnlockData>& unlocks) {
    std::vector<std::string> out;
    for (const auto& u : unlocks) out.push_back(PowerupController::GetPowerupName(u.type) + " " + std::to_string(u.level));
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reports.clear();
    bed.cloud->calls.clear();
    bed.cloud->replies.clear();
    PlayerPowerupsData data = PlayerProfile::playerPowerupsData;
    data.powerupUnlocks = c.before;
    // Research is under way in each case, so an empty list afterwards can only come from the
    // finish.
    data.powerupLabLevelup = {{"sniper_2", 1000}};
    PlayerProfile::playerPowerupsData = data;
    // The catalogue's levels are read at initialisation, so the profile has to be complete before
    // this.
    Restart();
    bed.cloud->Answer("PowerupFinishedLevelUp", c.reply);
    int updates = 0;
    // Added after Restart so that the finish alone is counted, and removed within the loop because
    // it refers to this round's `updates`.
    PowerupManager::OnPlayerPowerupsUpdated.Add(this, [&](PlayerPowerupsData) { ++updates; });
    manager->UpgradePowerupFinished();
    EXPECT_EQ(spinner, 0) << "the finish does not block";
    bed.engine.StepFrames(5, kFrame);
    PowerupManager::OnPlayerPowerupsUpdated.RemoveAll(this);
    EXPECT_EQ(bed.cloud->functions(), std::vector<std::string>{"PowerupFinishedLevelUp"});
    EXPECT_EQ(levels(PlayerProfile::playerPowerupsData.powerupUnlocks), levels(c.after));
    // The catalogue reads a kind's first record.
    for (auto it = c.after.rbegin(); it != c.after.rend(); ++it) {
      // With first aid recorded at 3 and then at 1, the expected level is 3, from the first of the
      // two.
      const auto first = std::find_if(c.after.begin(), c.after.end(), [&](const auto& u) { return u.type == it->type; });
      EXPECT_EQ(manager->GetPlayerPowerupLevel(it->type), first->level) << PowerupController::GetPowerupName(it->type);
    }
    EXPECT_EQ(PlayerProfile::playerPowerupsData.powerupLabLevelup.empty(), c.cleared);
    // The record is cleared and the event raised together or not at all. A kind without a record
    // still clears the research, while an id without a definition stops before both.
    EXPECT_EQ(updates, c.cleared ? 1 : 0);
    EXPECT_EQ(Reported(), c.reported);
  }
}

TEST_F(PowerupManagerTest, ASpedUpStepTakesTheServersHardCurrency) {
  player->HardCurrency = 200;
  int currencyEvents = 0;
  GameEvents::OnHardCurrencyHasChanged.Add(this, [&] { ++currencyEvents; });
  PlayerPowerupsData data = PlayerProfile::playerPowerupsData;
  data.powerupLabLevelup = {{"sniper_2", 999999}};
  data.powerupUnlocks = {{Type::SNIPER, 1}, {Type::FIRST_AID, 3}};
  data.powerupEquipped = {{"sniper_1", 6}};
  PlayerProfile::playerPowerupsData = data;
  Restart();
  ASSERT_EQ(manager->GetEquippedPowerups().front().id, "sniper_1");

  bed.cloud->Answer("PowerupSpeedupUpgrade", R"({"success":true,"hc":188,"id":"sniper_2"})");
  manager->SpeedupUpgrade("sniper_2", 12);
  EXPECT_EQ(spinner, 1);
  bed.engine.StepFrames(5, kFrame);
  ASSERT_EQ(bed.cloud->functions(), std::vector<std::string>{"PowerupSpeedupUpgrade"});
  const engine::json::Value sent = engine::json::Value::parse(bed.cloud->calls[0].parameters);
  EXPECT_EQ(sent["powerupId"], "sniper_2");
  EXPECT_EQ(sent["hcCost"], 12);
  // The reply's value matches 200 - 12 here, so this alone does not tell a copied balance from a
  // computed one; the second reply below does.
  EXPECT_EQ(player->HardCurrency, 188);
  EXPECT_EQ(currencyEvents, 1);
  EXPECT_TRUE(PlayerProfile::playerPowerupsData.powerupLabLevelup.empty());
  EXPECT_EQ(manager->GetPlayerPowerupLevel(Type::SNIPER), 2);
  // The loadout record is still sniper_1; what it resolves to changes because the kind's level is
  // looked up on each request.
  EXPECT_EQ(manager->GetEquippedPowerups().front().id, "sniper_2") << "the equipped sniper acts at the new level";
  EXPECT_EQ(spinner, 0);

  // A reply naming no definition keeps the hard currency it carried, and is reported.
  bed.cloud->replies.clear();
  bed.cloud->Answer("PowerupSpeedupUpgrade", R"({"success":true,"hc":170,"id":"retired_2"})");
  manager->SpeedupUpgrade("sniper_2", 12);
  bed.engine.StepFrames(5, kFrame);
  // Subtracting the cost would give 188 - 12 = 176, so 170 has to be the server's figure. It is
  // applied before the unknown id stops the rest.
  EXPECT_EQ(player->HardCurrency, 170);
  // One report and no more: the call itself succeeded, so the service adds none of its own.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].type, ErrorManager::GameExceptionType::POWERUP_UPGRADE_SPEEDUP);
  EXPECT_EQ(spinner, 0);
  GameEvents::OnHardCurrencyHasChanged.RemoveAll(this);
}

}  // namespace
}  // namespace burrow
