// The squad against a small roster: who is in it, who died, what the barracks widget and the
// population counter draw.

#include "dwellers/SquadTeamUnitsManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/ZizerizModuleData.h"
#include "backend/service/FakeCloud.h"
#include "core/GameEvents.h"
#include "dwellers/BarracksSquadHUD.h"
#include "dwellers/DwellersManager.h"
#include "engine/Engine.h"
#include "player/PlayerData.h"
#include "player/SceneManagersStub.h"

namespace burrow {
namespace {

using Types = ZizerizModuleSettingData::ZizerizModuleTypes;
// Must equal SquadTeamUnitsManager::kBarracksUID, since Init picks squad members by that slot.
constexpr const char* kBarracks = "zizeriz_module_0_1";

// Gives each test a roster, a squad manager and two rooms: a barracks for 2, 4 or 6 dwellers by
// level, and a gym for 1. Tests add dwellers with Own, call Init on the squad and then drive it
// through the game events. The manager's own announcements are logged in `told`, in the order they
// arrive.
class SquadTest : public ::testing::Test, protected testing::CloudTestBed {
 protected:
  SquadTest() {
    roster = &engine.CreateObject("Dwellers").AddComponent<DwellersManager>();
    squad = &engine.CreateObject("Squad").AddComponent<SquadTeamUnitsManager>();
    Room(kBarracks, Types::BARRACKS, {2, 4, 6});
    Room("gym", Types::TRAINING, {1});
    // The manager asks this hook for a room's type on each move. An unknown UID such as "nowhere"
    // gives null, which counts as not the barracks.
    DwellersManager::findRoom = [this](const std::string& uid) -> ZizerizModuleData* {
      const auto it = rooms.find(uid);
      return it == rooms.end() ? nullptr : it->second.get();
    };
    SquadTeamUnitsManager::OnInit.Add(this, [this] { told.push_back("init"); });
    SquadTeamUnitsManager::OnNewDwellerMovedToBarracks.Add(this, [this] { told.push_back("in"); });
    SquadTeamUnitsManager::OnDwellerRemovedFromBarracks.Add(this, [this] { told.push_back("out"); });
  }
  // The hook and the three events are static and outlive the fixture, while their lambdas capture
  // `this`. Left in place, they would run on a destroyed fixture in a later test.
  ~SquadTest() override {
    DwellersManager::findRoom = nullptr;
    SquadTeamUnitsManager::OnInit.RemoveAll(this);
    SquadTeamUnitsManager::OnNewDwellerMovedToBarracks.RemoveAll(this);
    SquadTeamUnitsManager::OnDwellerRemovedFromBarracks.RemoveAll(this);
  }

  // Builds a room with one level row per capacity and files it under its UID, replacing one
  // already there. Level 1 is the first row, so {2, 4, 6} at level 2 holds 4. The returned
  // reference stays valid because `rooms` shares ownership of the record.
  ZizerizModuleData& Room(const std::string& uid, Types type, std::vector<int> capacities) {
    auto kind = std::make_shared<ZizerizModuleSettingData>();
    kind->Type = type;
    for (int capacity : capacities) {
      ZizerizModuleSettingData::ZizerizModuleLevel level;
      level.dwellersCapacity = capacity;
      kind->Levels.push_back(level);
    }
    auto room = std::make_shared<ZizerizModuleData>();
    room->UID = uid;
    room->LoadSettings(kind);
    room->CurrentLevel = 1;
    rooms[uid] = room;
    return *room;
  }
  // An owned dweller standing in `room`.
  std::shared_ptr<UnitInfoData> Own(const std::string& uid, const std::string& room) {
    auto d = std::make_shared<UnitInfoData>();
    d->UID = uid;
    d->ModuleUID = room;
    d->Health = d->MaxHealth = 100;
    // Both lists are needed: Init walks AllDwellersUID and looks up the record for each UID. A UID
    // without a record is how a test makes a dweller that cannot be found.
    roster->Dwellers.push_back(d);
    roster->AllDwellersUID.push_back(uid);
    return d;
  }
  // Joins the UIDs with spaces in list order, so one string comparison checks members, order and
  // duplicates; an empty list gives an empty string.
  static std::string Uids(const SquadTeamUnitsManager::Units& units) {
    std::string out;
    for (const auto& u : units) out += (out.empty() ? "" : " ") + u->UID;
    return out;
  }

  DwellersManager* roster = nullptr;
  SquadTeamUnitsManager* squad = nullptr;
  std::map<std::string, std::shared_ptr<ZizerizModuleData>> rooms;
  std::vector<std::string> told;
};

// Of the six owned UIDs, d0 is in the gym, "ghost" has no record and d3 stands in no room, which
// leaves d1, d2 and d4. d2 carries the dead mark, so Init sets its health to 0 and 3 members give
// 2 survivors.
TEST_F(SquadTest, StartUpTakesTheBarracksDwellersInRosterOrderAndTheirDeadMarks) {
  Own("d0", "gym");
  auto d1 = Own("d1", kBarracks);
  roster->AllDwellersUID.push_back("ghost");  // no record: skipped, the rest still counted
  auto d2 = Own("d2", kBarracks);
  d2->IsSquadTeamMemberDead = true;
  Own("d3", "");
  auto d4 = Own("d4", kBarracks);

  squad->Init();

  EXPECT_EQ(Uids(squad->AllUnits()), "d1 d2 d4");
  EXPECT_EQ(Uids(squad->DeadUnits()), "d2");
  EXPECT_EQ(squad->AllUnits()[0].get(), d1.get()) << "the roster's record, not a copy";
  EXPECT_EQ(d2->Health, 0);
  EXPECT_EQ(d4->Health, 100);
  EXPECT_EQ(squad->GetBattleUnitsSurvivorsAmount(), 2);
  EXPECT_TRUE(squad->IsDead("d2"));
  EXPECT_FALSE(squad->IsDead("d1"));
  EXPECT_TRUE(squad->ExistOnSquadTeam("d4"));
  EXPECT_FALSE(squad->ExistOnSquadTeam("d0"));
  // One "init" and nothing else: filling the squad at start-up does not count as dwellers moving
  // in.
  EXPECT_EQ(told, std::vector<std::string>{"init"});
}

// Two battles run on one squad. In the first, b is reported dead twice but listed once, and
// winning keeps that list. In the second, c dies and the battle is lost, so the list is rebuilt
// from the squad.
TEST_F(SquadTest, TheDeadListHoldsEachMemberOnceAndALostBattleListsTheWholeSquad) {
  auto a = Own("a", kBarracks);
  auto b = Own("b", kBarracks);
  auto c = Own("c", kBarracks);
  squad->Init();

  GameEvents::OnBattleStart.Invoke(60);
  GameEvents::OnDwellerDeadOnBattle.Invoke(*b);
  GameEvents::OnDwellerDeadOnBattle.Invoke(*b);
  EXPECT_EQ(Uids(squad->DeadUnits()), "b");
  GameEvents::BattleEnd.Invoke(true);
  EXPECT_EQ(Uids(squad->DeadUnits()), "b") << "a won battle changes nothing";

  // The start of the second battle must drop b, which is still listed from the first.
  GameEvents::OnBattleStart.Invoke(60);
  EXPECT_EQ(Uids(squad->DeadUnits()), "");
  GameEvents::OnDwellerDeadOnBattle.Invoke(*c);
  GameEvents::BattleEnd.Invoke(false);
  // c was listed before the loss, yet it appears once and in squad order, because the list is
  // emptied and refilled.
  EXPECT_EQ(Uids(squad->DeadUnits()), "a b c");
  EXPECT_FALSE(a->IsSquadTeamMemberDead) << "the manager never sets the flag";
}

// Each move goes through the game event, as in play, and is checked for both the squad it leaves
// and the announcement it causes.
TEST_F(SquadTest, MovesFollowTheBarracksAndAlwaysAnnounceThemselves) {
  Own("a", kBarracks);
  Own("b", "gym");
  squad->Init();
  told.clear();
  // One move with the squad expected after it; a null `event` means that nothing may be announced.
  struct Case {
    const char* dweller;
    const char* from;
    const char* to;
    const char* squadAfter;
    const char* event;
  };
  // The rows run in order on the same squad, so each starts from the result of the one before: "a"
  // becomes "a b", stays so, becomes "b" and stays so. The last row touches no barracks on either
  // side, so it changes nothing and announces nothing.
  for (const Case& c : std::vector<Case>{{"b", "gym", kBarracks, "a b", "in"},
                                         {"b", "gym", kBarracks, "a b", "in"},  // already in: listed once
                                         {"a", kBarracks, "gym", "b", "out"},
                                         {"a", kBarracks, "gym", "b", "out"},  // not in: still announced
                                         {"a", "gym", "nowhere", "b", nullptr}}) {
    // Emptied for each row, so that `told` holds the announcements of this move alone.
    told.clear();
    GameEvents::MoveDwellerFromOneModuleToAnother.Invoke(c.dweller, c.from, c.to);
    EXPECT_EQ(Uids(squad->AllUnits()), c.squadAfter) << c.dweller << " " << c.from << " -> " << c.to;
    EXPECT_EQ(told, c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{})
        << c.dweller << " " << c.from << " -> " << c.to;
  }
}

// One letter per drawn place: F full, E empty, L locked.
std::string Places(const BarracksSquadHUD& hud) {
  // The two icons tell a locked place from an open one, and the unit icon's colour then tells full
  // from empty. Both icons on or both off fits no state and gives '?', which makes the comparison
  // fail visibly.
  std::string out;
  for (const auto& place : hud._slots) {
    const bool unit = place->_unitIcon->gameObject().activeSelf();
    const bool lock = place->_lockIcon->gameObject().activeSelf();
    if (lock && !unit) {
      out += 'L';
    } else if (unit && !lock) {
      out += place->_unitIcon->color == place->_colorEnable ? 'F' : 'E';
    } else {
      out += '?';
    }
  }
  return out;
}

// Places are drawn members first, then open places up to the capacity, then locks. With 3 members
// at level 2 the capacity is 4, so 6 places show three full, one empty and two locked.
TEST_F(SquadTest, TheBarracksWidgetDrawsMembersOpenPlacesAndLocks) {
  struct Case {
    int members;
    int level;  // 0: no row, capacity 0
    int places;
    const char* text;
    const char* drawn;
  };
  // The later rows are the edges. No members at level 1 leaves 2 open places and a lock. At level
  // 0 the capacity is 0, yet the 2 members are still drawn full. With 5 members and only 4 places,
  // the places are all full while the text still counts 5.
  for (const Case& c : std::vector<Case>{{3, 2, 6, "[3/4]", "FFFELL"},
                                         {0, 1, 3, "[0/2]", "EEL"},
                                         {2, 0, 4, "[2/0]", "FFLL"},
                                         {5, 3, 4, "[5/6]", "FFFF"}}) {
    // The roster is emptied and refilled for each row, and Init then rebuilds the squad from it,
    // so no members carry over.
    roster->Dwellers.clear();
    roster->AllDwellersUID.clear();
    for (int i = 0; i < c.members; ++i) Own("m" + std::to_string(i), kBarracks);
    rooms[kBarracks]->CurrentLevel = c.level;
    squad->Init();

    engine::GameObject& root = engine.CreateObject("Barracks HUD");
    // The root stays inactive while the text and the places are wired up, and is switched on just
    // before the widget's Init.
    root.SetActive(false);
    auto& hud = root.AddComponent<BarracksSquadHUD>();
    hud._txtAmount = root.AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
    for (int i = 0; i < c.places; ++i) {
      auto& place = engine.CreateObject("Place").AddComponent<BarrackSquadSlot>();
      place._unitIcon = engine.CreateObject("Unit").AddComponent<engine::ui::Image>().refAs<engine::ui::Image>();
      place._lockIcon = engine.CreateObject("Lock").AddComponent<engine::ui::Image>().refAs<engine::ui::Image>();
      // The two colours must differ, because Places tells full from empty by comparing with
      // _colorEnable.
      place._colorEnable = {0, 1, 0, 1};
      place._colorDisable = {0.5f, 0.5f, 0.5f, 1};
      hud._slots.push_back(place.refAs<BarrackSquadSlot>());
    }
    root.SetActive(true);
    hud.Init(rooms[kBarracks]);
    EXPECT_EQ(hud._txtAmount->text, c.text) << c.members << " at level " << c.level;
    EXPECT_EQ(Places(hud), c.drawn) << c.members << " at level " << c.level;
    // Removed at once, so that the next row has only its own widget.
    engine.DestroyImmediate(root);
  }
}

// The widget's Init is called once, so the later texts can come only from events. The barracks is
// at level 1 with capacity 2: b moving in makes 1 of 2 into 2 of 2, and a moving out brings it
// back to 1. No places are wired, so only the text is checked.
TEST_F(SquadTest, TheWidgetRedrawsWhenADwellerMovesIn) {
  Own("a", kBarracks);
  Own("b", "gym");
  squad->Init();
  engine::GameObject& root = engine.CreateObject("Barracks HUD");
  auto& hud = root.AddComponent<BarracksSquadHUD>();
  hud._txtAmount = root.AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
  hud.Init(rooms[kBarracks]);
  EXPECT_EQ(hud._txtAmount->text, "[1/2]");
  GameEvents::MoveDwellerFromOneModuleToAnother.Invoke("b", "gym", kBarracks);
  EXPECT_EQ(hud._txtAmount->text, "[2/2]");
  GameEvents::MoveDwellerFromOneModuleToAnother.Invoke("a", kBarracks, "gym");
  EXPECT_EQ(hud._txtAmount->text, "[1/2]");
}

// The shelter's rooms in slot order, as the player data walks them.
struct RoomsInOrder : testing::SceneManagersStub {
  // Plain pointers: the fixture's `rooms` owns the records and must outlive their use here.
  std::vector<ZizerizModuleData*> slots;
  ZizerizModuleData* ZizerizModuleDataAt(int i) override {
    // Null for a negative index or one past the end; the sign is tested first because the cast
    // would turn a negative index into a huge one.
    return i >= 0 && static_cast<size_t>(i) < slots.size() ? slots[static_cast<size_t>(i)] : nullptr;
  }
};

// The capacity is the sum over the rooms of the row for each one's level. With all three at level
// 1 that is 2 + 1 + 3 = 6.
TEST_F(SquadTest, ThePopulationCounterShowsOwnedDwellersOverEveryRoomsCapacityAtItsLevel) {
  // Capacity rows: barracks {2, 4, 6}, gym {1}, a second kind {3, 5}; a slot at level 0 is
  // being built and holds no one.
  ZizerizModuleData& hall = Room("hall", Types::PRODUCTION, {3, 5});
  // Built after the hall, so that the three slots can point at rooms that already exist.
  auto managers = std::make_shared<RoomsInOrder>();
  managers->slots = {rooms[kBarracks].get(), rooms["gym"].get(), &hall};
  PlayerData& player = engine.CreateObject("PlayerData").AddComponent<PlayerData>();
  player.SetSceneManagers(managers);
  engine::GameObject& root = engine.CreateObject("Soldiers");
  auto& counter = root.AddComponent<SoldiersHUD>();
  counter._txtTeamUnitsAmount = root.AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
  counter._imgProgressBarFill = engine.CreateObject("Fill").AddComponent<engine::ui::Image>().refAs<engine::ui::Image>();
  // Levels and population are set first, then `tell` sends the event that must make the counter
  // redraw.
  struct Case {
    int barracks, gym, hall;  // levels
    int owned;
    void (*tell)();
    const char* text;
  };
  // Barracks at level 3 gives 6 + 1 + 3 = 10; the hall at level 0 drops its 3, leaving 7; at level
  // 2 it gives 5, making 12. `owned` must not fall from row to row, because the loop below adds
  // dwellers but never removes them.
  const Case cases[] = {
      {1, 1, 1, 0, [] { GameEvents::OnInitialized.Invoke(); }, "0/6"},
      {1, 1, 1, 3, [] { GameEvents::OnDwellersAmountHasChanged.Invoke(); }, "3/6"},
      {3, 1, 1, 3, [] { GameEvents::OnInitialized.Invoke(); }, "3/10"},
      {3, 1, 0, 3, [] { GameEvents::OnInitialized.Invoke(); }, "3/7"},
      {3, 1, 2, 3, [] { GameEvents::OnInitialized.Invoke(); }, "3/12"},
      // Past the last row a room keeps its last row's capacity.
      {5, 1, 2, 12, [] { GameEvents::OnDwellersAmountHasChanged.Invoke(); }, "12/12"},
  };
  for (const Case& c : cases) {
    rooms[kBarracks]->CurrentLevel = c.barracks;
    rooms["gym"]->CurrentLevel = c.gym;
    hall.CurrentLevel = c.hall;
    while (static_cast<int>(roster->AllDwellersUID.size()) < c.owned) Own("d" + std::to_string(roster->Dwellers.size()), "gym");
    // The event comes after the changes, since the counter is expected to show the state at the
    // time it is told.
    c.tell();
    EXPECT_EQ(counter._txtTeamUnitsAmount->text, c.text);
    const int capacity = player.ZizerizDwellersCapacity();
    // The bar is the same ratio as the text, capped at full: 3 of 6 fills half, 12 of 12 all of
    // it.
    EXPECT_FLOAT_EQ(counter._imgProgressBarFill->fillAmount(), std::min(1.0f, c.owned / static_cast<float>(capacity)))
        << c.text;
  }
  // A finished construction or upgrade shows the new capacity without a dweller changing.
  for (auto* event : {&GameEvents::OnZizerizModuleBuildingCompleted, &GameEvents::OnZizerizModuleRegularUpgradeCompleted,
                      &GameEvents::OnCompleteZizerizModuleBuildingAfterLoading}) {
    // The hall switches level on each pass, so each event has a new capacity to show. It starts at
    // 2, so the passes expect 10, 12 and 10: barracks 6, gym 1 and the hall's 3 or 5. The
    // population stays at 12 and may stand above the capacity.
    hall.CurrentLevel = hall.CurrentLevel == 1 ? 2 : 1;
    event->Invoke(hall);
    EXPECT_EQ(counter._txtTeamUnitsAmount->text, hall.CurrentLevel == 1 ? "12/10" : "12/12");
  }
}

// The panel offers a revive only for a dweller marked dead, and pressing it sends a request with
// that dweller's UID. The button goes away when the revive of the shown dweller is announced.
TEST_F(SquadTest, TheRevivePanelOffersADeadMembersReviveAndAsksForItOnly) {
  engine::GameObject& root = engine.CreateObject("Revive");
  root.SetActive(false);
  auto& panel = root.AddComponent<ReviveDeadUnitPanel>();
  panel._btnRevive = engine.CreateObject("Button").AddComponent<engine::ui::Button>().refAs<engine::ui::Button>();
  root.SetActive(true);
  std::vector<std::string> asked;
  // The event is static and the lambda refers to the local `asked`, so it has to be removed before
  // the test returns.
  GameEvents::OnReviveDweller.Add(this, [&](const std::string& uid) { asked.push_back(uid); });
  panel.Revive();
  EXPECT_TRUE(asked.empty()) << "no dweller shown";
  auto alive = Own("alive", kBarracks);
  auto dead = Own("dead", kBarracks);
  dead->IsSquadTeamMemberDead = true;
  // The living dweller comes first, so the panel is left showing the dead one for the request and
  // the announcements below.
  for (const auto& [dweller, offered] : std::vector<std::pair<std::shared_ptr<UnitInfoData>, bool>>{{alive, false},
                                                                                                   {dead, true}}) {
    panel.ShowDweller(dweller);
    EXPECT_EQ(panel._btnRevive->gameObject().activeSelf(), offered) << dweller->UID;
    EXPECT_EQ(panel._btnRevive->interactable, offered) << dweller->UID;
  }
  panel.Revive();
  // The announcement is matched by UID: one for "alive" leaves the button, one for "dead" hides
  // it.
  GameEvents::OnDwellerWasRevived.Invoke("alive");
  EXPECT_TRUE(panel._btnRevive->gameObject().activeSelf()) << "another dweller's revive";
  GameEvents::OnDwellerWasRevived.Invoke("dead");
  EXPECT_FALSE(panel._btnRevive->gameObject().activeSelf());
  // A single entry shows that the press before a dweller was shown sent nothing and that the later
  // press sent one request.
  EXPECT_EQ(asked, std::vector<std::string>{"dead"});
  GameEvents::OnReviveDweller.RemoveAll(this);
}

}  // namespace
}  // namespace burrow
