// Health regeneration on game time and its catch-up on the server clock.

#include "dwellers/HealthRecoveryManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/records/PointLocationData.h"
#include "backend/service/FakeCloud.h"
#include "core/GameEvents.h"
#include "core/ServerClock.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/DwellersManager.h"
#include "dwellers/Health.h"
#include "dwellers/SquadTeamUnitsManager.h"
#include "engine/Engine.h"
#include "player/InventoryEvents.h"
#include "player/PlayerData.h"

namespace burrow {
namespace {

// Milliseconds. The fixture sets the server clock to this value, so an expected expiration can be
// written as kNow plus a span.
constexpr int64_t kNow = 1'700'000'000'000;

// The clock needs an owning component to run on, because Run is handed the reference of one.
struct ClockOwner : engine::Component {
  ServerClock clock;
};

class HealthRecoveryTest : public ::testing::Test, protected testing::CloudTestBed {
 protected:
  HealthRecoveryTest() {
    auto& owner = engine.CreateObject("Clock").AddComponent<ClockOwner>();
    owner.clock.Set(kNow);
    owner.clock.Run(owner.ref());
    player = &engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    // Three points a second is the rate behind the numbers expected below, except in the test that
    // sets it to 0.
    player->GameData.dwellerHealthRecoveryAmountPerSecond = 3;
    roster = &engine.CreateObject("Dwellers").AddComponent<DwellersManager>();
    squad = &engine.CreateObject("Squad").AddComponent<SquadTeamUnitsManager>();
    healer = &engine.CreateObject("Healer").AddComponent<HealthRecoveryManager>();
    GameEvents::OnDwellerHealthRecoveringCompleted.Add(this, [this](UnitInfoData& d) { completed.push_back(d.UID); });
  }
  // The handler captures this fixture and the event is static, so a handler left behind would
  // write into a destroyed object during a later test.
  ~HealthRecoveryTest() override { GameEvents::OnDwellerHealthRecoveringCompleted.RemoveAll(this); }

  // Enters the dweller in both roster lists, the records and the owned uids, but doesn't register
  // it for healing. That happens when its character is passed to StartUp.
  std::shared_ptr<UnitInfoData> Dweller(const std::string& uid, int health, int max = 100) {
    auto d = std::make_shared<UnitInfoData>();
    d->UID = uid;
    d->Health = health;
    d->MaxHealth = max;
    roster->Dwellers.push_back(d);
    roster->AllDwellersUID.push_back(uid);
    return d;
  }
  // A null record is allowed and gives a character without one, for the test that has to step past
  // it.
  CharacterBase* Character(const std::shared_ptr<UnitInfoData>& d) {
    engine::GameObject& object = engine.CreateObject("character " + (d ? d->UID : std::string("none")));
    object.AddComponent<Health>();
    auto& c = object.AddComponent<CharacterBase>();
    c.set_UnitInfo(d);
    return &c;
  }
  // The start-up registration; plans stamped afterwards are the test's own.
  void StartUp(std::vector<CharacterBase*> characters) { GameEvents::OnPlayerCharactersWereInitialized.Invoke(characters); }
  void BackFromBattle() {
    PointLocationData point;
    GameEvents::BackFromBattle.Invoke(point, false);
  }

  PlayerData* player = nullptr;
  DwellersManager* roster = nullptr;
  SquadTeamUnitsManager* squad = nullptr;
  HealthRecoveryManager* healer = nullptr;
  std::vector<std::string> completed;
};

TEST_F(HealthRecoveryTest, ASquadBackFromBattleHealsThreePointsASecondUpToItsMaximum) {
  auto d = Dweller("d", 100);
  StartUp({Character(d)});
  // The wound comes after the registration, because start-up heals a wounded dweller without a
  // plan to full at once and would leave nothing to watch.
  d->Health = 90;
  // The empty slot comes first, so the dweller gets its plan only if the loop goes on past a null
  // unit.
  squad->allUnits = {nullptr, d};
  BackFromBattle();
  // 10 missing points at 3 a second take 3.33 seconds, rounded up to 4 whole ones. The expiration
  // therefore lies 4000 ms ahead.
  EXPECT_EQ(d->TotalAmountRecoveringSeconds, 4);
  EXPECT_EQ(d->InitialRecoveryHP, 90);
  EXPECT_EQ(d->FinalRecoveryHP, 100);
  EXPECT_EQ(d->TimestampExpirationRecoveryHP, ServerClock::Now() + 4000);

  std::vector<int> seen;
  for (int half = 0; half < 10; ++half) {
    engine.Step(0.5);
    seen.push_back(d->Health);
  }
  // Points arrive once a second, on every second half step: 90 to 93, 96 and 99, then a last tick
  // cut to 1 point by the maximum. The steps after it change nothing, and completion is reported
  // once.
  EXPECT_EQ(seen, (std::vector<int>{90, 93, 93, 96, 96, 99, 99, 100, 100, 100}));
  EXPECT_EQ(completed, std::vector<std::string>{"d"});
  EXPECT_FALSE(d->IsRecovering);
}

// Only whole seconds count. 999 ms give nothing, 2500 ms give 2 * 3 = 6 points, and 3999 ms give
// 9. At 4000 ms the plan has expired, so the dweller is full and the expiration goes back to 0; a
// minute later gives the same.
TEST_F(HealthRecoveryTest, AReturnFromTheBackgroundAppliesTheTimeSinceThePlan) {
  struct Case {
    int64_t after;  // ms since the stamp
    int health;
    bool planLeft;
  };
  for (const Case& c : std::vector<Case>{{0, 90, true},
                                         {999, 90, true},
                                         {1000, 93, true},
                                         {2500, 96, true},
                                         {3999, 99, true},
                                         {4000, 100, false},
                                         {60000, 100, false}}) {
    UnitInfoData d;
    d.UID = "d";
    d.Health = 90;
    d.MaxHealth = 100;
    // No characters are registered and the record isn't in the roster, so the two direct calls
    // below are what changes it.
    StartUp({});
    healer->ResumeRecovery(d, kNow);
    healer->ResumeHPFromCurrentState(d, kNow + c.after);
    EXPECT_EQ(d.Health, c.health) << c.after << " ms";
    EXPECT_EQ(d.TimestampExpirationRecoveryHP != 0, c.planLeft) << c.after << " ms";
  }
}

TEST_F(HealthRecoveryTest, TheBackgroundEventCatchesUpEveryRegisteredDweller) {
  auto a = Dweller("a", 100);
  auto b = Dweller("b", 100);
  StartUp({Character(a), Character(b)});
  a->Health = 90;
  b->Health = 50;
  healer->ResumeRecovery(*a, kNow);
  healer->ResumeRecovery(*b, kNow);
  // 2500 ms hold two whole seconds, so both dwellers gain 6 points, each counted from its own
  // health.
  GameEvents::OnResumeFromBackground.Invoke(kNow + 2500);
  EXPECT_EQ(a->Health, 96);
  EXPECT_EQ(b->Health, 56);
}

TEST_F(HealthRecoveryTest, AFreshStartHealsTheWoundedAndSkipsCharactersWithoutARecord) {
  auto a = Dweller("a", 40);
  auto b = Dweller("b", 70);
  auto full = Dweller("full", 100);
  full->TimestampExpirationRecoveryHP = kNow + 5000;  // a stale plan at full health is left alone
  StartUp({Character(a), nullptr, Character(nullptr), Character(b), Character(full)});
  // Neither a nor b was given a plan, so there is no elapsed time to count and registration fills
  // them up.
  EXPECT_EQ(a->Health, 100);
  EXPECT_EQ(b->Health, 100) << "registration goes on past a character without a record";
  EXPECT_EQ(full->TimestampExpirationRecoveryHP, kNow + 5000);
  // A full bar at start-up doesn't show that b is registered. Wounding it again and seeing one
  // tick add 3 does.
  b->Health = 70;
  engine.Step(1.0);
  EXPECT_EQ(b->Health, 73);
}

TEST_F(HealthRecoveryTest, ADwellerDeliveredTwiceHealsOnce) {
  auto a = Dweller("a", 100);
  StartUp({Character(a), Character(a)});
  // The first entry is registered already, the null ends the walk, and the dweller behind it is
  // not reached. The count stays at 1.
  std::vector<UnitInfoData*> rescued{a.get(), nullptr, Dweller("late", 10).get()};
  GameEvents::OnNewRescuedUnitsAreAtZizeriz.Invoke(rescued);
  EXPECT_EQ(healer->Dwellers().size(), 1u) << "the list stops at the first empty entry";
  a->Health = 50;
  engine.Step(1.0);
  // A double registration would have added 6 points in this second and given 56.
  EXPECT_EQ(a->Health, 53);
}

TEST_F(HealthRecoveryTest, AnOutfitStampsAPlanAndAWeaponDoesNot) {
  auto d = Dweller("d", 100, 120);  // an outfit just raised the maximum
  StartUp({});
  for (auto type : {ItemData::ItemType::WEAPON, ItemData::ItemType::EQUIPMENT}) {
    ItemData item;
    item.Type = type;
    // Cleared before each event, so a plan left by the previous one can't pass for a new one.
    d->ResetHPRecoveryInformation();
    InventoryEvents::OnItemWasEquippedToCharacter.Invoke("d", "i1", item);
    const bool outfit = type == ItemData::ItemType::EQUIPMENT;
    // 120 - 100 = 20 missing points at 3 a second take 6.67 seconds, rounded up to 7. After a
    // weapon the plan keeps its cleared zeros.
    EXPECT_EQ(d->TotalAmountRecoveringSeconds, outfit ? 7 : 0);
    EXPECT_EQ(d->FinalRecoveryHP, outfit ? 120 : 0);
    d->ResetHPRecoveryInformation();
    InventoryEvents::OnItemWasUnequippedToCharacter.Invoke("d", "i1", item);
    EXPECT_EQ(d->TotalAmountRecoveringSeconds, outfit ? 7 : 0);
  }
  // At full health a stamp clears any old plan.
  d->Health = 120;
  // Any value but 0 would do here; it has to be seen to go.
  d->TimestampExpirationRecoveryHP = 5;
  healer->ResumeRecovery(*d, kNow);
  EXPECT_EQ(d->TimestampExpirationRecoveryHP, 0);
}

TEST_F(HealthRecoveryTest, NothingHealsInBattleOrDeadAndTheTimerWaits) {
  auto d = Dweller("d", 100);
  StartUp({Character(d)});
  d->Health = 50;
  engine.Step(0.25);
  EXPECT_FLOAT_EQ(healer->SecondsToNextTick("d"), 0.75f);
  // The first pass is alive and in battle, the second dead and out of it, so each condition is
  // shown to stop healing alone. Two seconds pass each time, yet the 0.75 left on the timer stays.
  for (bool inBattle : {true, false}) {
    d->InBattle = inBattle;
    d->IsSquadTeamMemberDead = !inBattle;
    engine.Step(2.0);
    EXPECT_EQ(d->Health, 50);
    EXPECT_FALSE(d->IsRecovering);
    EXPECT_FLOAT_EQ(healer->SecondsToNextTick("d"), 0.75f);
  }
  d->IsSquadTeamMemberDead = false;
  // The timer goes on from 0.75 to 0.25. The dweller already counts as recovering, though its
  // first points come only when the timer runs out.
  engine.Step(0.5);
  EXPECT_TRUE(d->IsRecovering);
  EXPECT_EQ(d->Health, 50);
  engine.Step(0.25);
  EXPECT_EQ(d->Health, 53);
}

TEST_F(HealthRecoveryTest, ARateOfZeroStampsEmptyPlansAndAddsNothing) {
  player->GameData.dwellerHealthRecoveryAmountPerSecond = 0;
  auto d = Dweller("d", 100);
  StartUp({Character(d)});
  d->Health = 50;
  healer->ResumeRecovery(*d, kNow);
  EXPECT_EQ(d->TotalAmountRecoveringSeconds, 0);
  // With no rate to divide by, the plan lasts 0 seconds and expires at the very moment it was
  // stamped, although 50 points are missing.
  EXPECT_EQ(d->TimestampExpirationRecoveryHP, kNow);
  engine.Step(3.0);
  EXPECT_EQ(d->Health, 50);
}

}  // namespace
}  // namespace burrow
