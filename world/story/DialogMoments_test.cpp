/*
 * Raises the game's events one by one and checks which story dialog the dialog box is asked for.
 * Requests are read back from the log and not from the screen, so one that the box turns down
 * still counts. The fixture supplies a player, a few rooms, a squad and a map, and replaces the
 * box whenever a test needs its once-per-scene flags clear. Simple moments are written as table
 * rows that raise their event twice; those that depend on time, use limits or the story's pop-ups
 * step the engine themselves. The last test checks that a destroyed box leaves no handler behind.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/PointLocationData.h"
#include "backend/records/UnitInfoData.h"
#include "backend/records/ZizerizModuleData.h"
#include "backend/service/FakeCloud.h"
#include "core/GameEvents.h"
#include "dwellers/SquadTeamUnitsManager.h"
#include "engine/Log.h"
#include "player/PlayerData.h"
#include "player/PvpEvents.h"
#include "player/SceneManagersStub.h"
#include "player/TutorialState.h"
#include "world/map/GlobalLocationsManager.h"
#include "world/missions/MissionsManager.h"
#include "world/story/DialogSystem.h"
#include "world/story/StoryManager.h"

namespace burrow {
namespace {

using Types = ZizerizModuleSettingData::ZizerizModuleTypes;
using Resources = ZizerizModuleSettingData::ZizerizModuleResources;
using Actions = ZizerizModuleSettingData::PlayerActions;
using Level = ZizerizModuleSettingData::ZizerizModuleLevel;
using Ids = std::vector<std::string>;
// One frame at 60 frames per second; all waits in these tests are made of such steps.
constexpr double kFrame = 1.0 / 60;

// Every id the moments ask for, without use limits, so each request that reaches the box opens.
const char* const kMomentIds[] = {
    "START_GAME", "AFTER_FIRST_UPGRADE", "COMMAND_CENTER_UPGRADE_UNLOCKS", "FIRST_TIME_BUILDING_GYM",
    "FIRST_UPGRADE_COMPLETED", "FIRST_TIME_AT_GLOBAL_VIEW", "FIRST_GOAL_REACHED", "FIRST_PRE_BATTLE",
    "FIRST_CLOSE_WIN_BATTLE_POPUP", "FIRST_WIN_BATTLE_REWARD_UNITS", "FIRST_TIME_OPEN_ZIZERIZ_AFTER_GOING_BACK",
    "FIRST_TIME_BUILDING_DINNER_HALL", "FIRST_TIME_EVENT_OCURRED", "FIRST_TIME_WIN_BATTLE_BUT_UNITS_DIE",
    "FIRST_TIME_MOVE_UNIT_AT_GYM", "FIRST_TIME_MOVE_UNIT_AT_DINNER_HALL", "FIRST_TIME_MOVE_UNIT_AT_PRINT_SHOP",
    "FIRST_TIME_ITEM_FIGHTER_ATTRIBUTE_NOT_ALLOWED", "FIGHTER_LEVEL_UP_COLLECT_GYM_MAX_LEVEL",
    "FIGHTER_LEVEL_UP_COLLECT", "FOOD_IS_NOT_ENOUGH_FOR_BATTLE", "CURRENT_EVENT_HAS_FINISHED_WHILE_PLAYER_OFF",
    "CURRENT_EVENT_WHERE_EXPLORER_TEAM_IS_HAS_FINISHED", "ITEM_BROKEN_AFTER_BATTLE", "SHOWOFF_BACK_TO_ZIZERIZ",
    "SHOWOFF_EXPLORERS_DIED", "SHOWOFF_START_BATTLE", "FIRST_TIME_LOSE_BATTLE", "FTUE_FINALIZATION",
    "FIRST_TIME_MISSIONS_OPEN", "FIRST_TIME_CLAIM_MISSION_REWARD_WITH_ITEMS", "INVASION_A", "INVASION_B",
};

// The shelter's rooms as the start-up's managers answer them.
class Rooms : public testing::SceneManagersStub {
 public:
  // An unknown id gives null, which is how the tests for a destination or training room called
  // "nowhere" reach the branch without a room.
  ZizerizModuleData* GetZizerizModuleDataByUID(const std::string& uid) override {
    const auto found = rooms.find(uid);
    return found == rooms.end() ? nullptr : found->second.get();
  }
  std::map<std::string, std::shared_ptr<ZizerizModuleData>> rooms;
};

// Makes one row of a room's level table: the actions it unlocks and the highest training level it
// allows, zero unless given.
Level Unlocking(std::vector<Actions> actions, int maxTrainingLevel = 0) {
  Level level;
  for (Actions action : actions) level.levelUpUnlocks.push_back({action, {}});
  level.maxTrainingLevel = maxTrainingLevel;
  return level;
}

// Builds a room together with the settings it refers to. The row for level n stands at index n -
// 1, so a room at level 1 reads levels[0]; the default gives three rows that unlock nothing.
std::shared_ptr<ZizerizModuleData> MakeRoom(const std::string& uid, Types type, Resources resource, int level,
                                            std::vector<Level> levels = {Level{}, Level{}, Level{}}) {
  auto kind = std::make_shared<ZizerizModuleSettingData>();
  kind->UID = "kind_of_" + uid;
  kind->Type = type;
  kind->Resource = resource;
  kind->Levels = std::move(levels);
  auto room = std::make_shared<ZizerizModuleData>();
  room->UID = uid;
  room->CurrentLevel = level;
  room->LoadSettings(kind);
  return room;
}

// Holds the world the dialog box looks into. The player, squad, map and rooms last for the whole
// test, while the box is replaced by NewScene(), so a dead dweller or a current point set once is
// still there in the next scene.
class MomentsTest : public ::testing::Test {
 protected:
  MomentsTest() {
    player_ = &bed_.engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    bed_.engine.Step(kFrame);
    player_->SetSceneManagers(rooms_);
    locations_ = &bed_.engine.CreateObject("GlobalLocationsManager").AddComponent<GlobalLocationsManager>();
    squad_ = &bed_.engine.CreateObject("SquadTeamUnitsManager").AddComponent<SquadTeamUnitsManager>();
    AddRoom(MakeRoom("gym", Types::TRAINING, Resources::TRAINING, 1, {Unlocking({}, 3), Unlocking({}, 5)}));
    // A second training room, so that a test can show that the gym's flag belongs to the scene and
    // not to one room.
    AddRoom(MakeRoom("gym2", Types::TRAINING, Resources::TRAINING, 1));
    AddRoom(MakeRoom("dinner", Types::PRODUCTION, Resources::FOOD, 1));
    AddRoom(MakeRoom("print", Types::PRODUCTION, Resources::MONEY, 1));
    // The unlocks of level 2 are in row 1: a centre at level 2 may build, at level 1 only upgrade.
    AddRoom(MakeRoom("centre", Types::COMMAND_CENTER, Resources::NONE, 2,
                     {Unlocking({Actions::UPGRADE}), Unlocking({Actions::UPGRADE, Actions::BUILD})}));
    // Building is unlocked in the row of level 2, which this centre has not reached. It must ask
    // for nothing, which shows that the row of the current level is read and not that of the next.
    AddRoom(MakeRoom("centre1", Types::COMMAND_CENTER, Resources::NONE, 1,
                     {Unlocking({Actions::UPGRADE}), Unlocking({Actions::BUILD})}));
    NewScene();
  }
  // The story's event is static, so handlers left on it would carry over into the next test.
  ~MomentsTest() override { StoryManager::OnDialogCanBeShown.Clear(); }

  // The key is read before the pointer changes hands: std::move is only a cast here, and the move
  // itself happens inside the assignment.
  void AddRoom(std::shared_ptr<ZizerizModuleData> room) { rooms_->rooms[room->UID] = std::move(room); }
  // Throws for an id that was never added, so a misspelt room stops the test at once.
  ZizerizModuleData& Room(const std::string& uid) { return *rooms_->rooms.at(uid); }

  // A new game scene: a new box, its flags all clear.
  DialogSystem& NewScene() {
    // The old box has to go first. Two boxes following the same events would each log the request,
    // and every id would be counted twice.
    if (box_) bed_.engine.DestroyImmediate(box_->gameObject());
    box_ = &bed_.engine.CreateObject("DialogSystem").AddComponent<DialogSystem>();
    for (const char* id : kMomentIds) box_->_dialogs.push_back({id, {"Line"}, {0}, -1, {}, 0});
    // The ids of the first-time tutorial steps get no entry here. Their test only needs the
    // request, which is logged even when the box has no such dialog.
    for (const char* step : {"PVP_TUTORIAL_FIRST_DIALOG", "PVP_TUTORIAL_SECOND_DIALOG", "PVP_TUTORIAL_THIRD_DIALOG",
                             "PVP_TUTORIAL_FOURTH_DIALOG", "PVP_TUTORIAL_FIFTH_DIALOG"}) {
      box_->_dialogs.push_back({step, {"Line"}, {0}, -1, {}, 0});
    }
    box_->_characterNames = {"Varnock"};
    box_->_characterSprites = {nullptr};
    // Comes after the list is filled, since it works on the dialogs present at that moment; a test
    // that changes a limit later has to call it again.
    box_->LoadDialogsState();
    // Whatever was logged while the scene was being built must not count as a request.
    log_.Clear();
    return *box_;
  }
  // The player stores the opposite fact, that the tutorial was completed, hence the negation.
  void Tutorial(bool inProgress) { player_->SetFTUEWasCompleted(!inProgress); }

  // The ids asked for since the last call, in order, whatever the box answered; each dialog
  // that opened is closed again so that the next request finds the box free.
  Ids Asked() {
    // Keeps the log lines that carry the box's opening marker and takes the id from between the
    // first pair of square brackets, so a line with [START_GAME] yields START_GAME. Other lines
    // are skipped.
    Ids ids;
    for (const engine::LogEntry& entry : log_.entries()) {
      const std::string& text = entry.text;
      if (text.find("<b>Init Dialog</b>") == std::string::npos) continue;
      const size_t open = text.find('[');
      ids.push_back(text.substr(open + 1, text.find(']', open) - open - 1));
    }
    // The log is emptied before the box is closed, so a request that the closing itself sets off
    // is kept for the next call.
    log_.Clear();
    box_->CloseDialog();
    return ids;
  }
  // Steps whole frames until at least `seconds` have passed, so one second is 60 frames. The
  // tolerance keeps a sum that rounds to just under the target from adding another. This is real
  // time: at a time scale of 0.5, game time moves half as far.
  void Seconds(double seconds) {
    for (double t = 0; t + 1e-9 < seconds; t += kFrame) bed_.engine.Step(kFrame);
  }

  testing::CloudTestBed bed_;
  std::shared_ptr<Rooms> rooms_ = std::make_shared<Rooms>();
  PlayerData* player_ = nullptr;
  GlobalLocationsManager* locations_ = nullptr;
  SquadTeamUnitsManager* squad_ = nullptr;
  DialogSystem* box_ = nullptr;
  engine::LogCapture log_;
};

// ---- the rows, each raised twice in a fresh scene: once-per-scene rows ask once

struct Row {
  const char* name;
  bool tutorial;
  std::function<void(MomentsTest&)> raise;  // raised twice
  Ids asked;                                // over both raises
};

// Runs tables of moments. The short helpers below raise a room event by the room's id, so that a
// row fits on a line or two.
class MomentRowsTest : public MomentsTest {
 protected:
  // Gives each row its own scene and raises its event twice, collecting the requests after each
  // raise. A once-per-scene moment therefore yields one id, a repeating one yields the same id
  // twice, and a moment that does not apply yields none.
  void Run(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.name) + (row.tutorial ? ", during the tutorial" : ", after the tutorial"));
      Tutorial(row.tutorial);
      // Follows the tutorial switch and clears the flags, so the order of the rows in a table does
      // not affect their results.
      NewScene();
      Ids asked;
      for (int i = 0; i < 2; ++i) {
        row.raise(*this);
        for (std::string& id : Asked()) asked.push_back(std::move(id));
      }
      EXPECT_EQ(asked, row.asked);
    }
  }
  void SpeedUp(const char* room) { GameEvents::OnZizerizModuleSpeedUpUpgrade.Invoke(Room(room), 10); }
  void Completed(const char* room) { GameEvents::OnZizerizModuleRegularUpgradeCompleted.Invoke(Room(room)); }
  void Instant(const char* room) { GameEvents::OnZizerizModuleInstantUpgrade.Invoke(Room(room), 10); }
  // The dweller and the room it leaves stay the same, so only the destination can account for a
  // difference between rows.
  void Move(const char* to) { GameEvents::MoveDwellerFromOneModuleToAnother.Invoke("d1", "barracks", to); }
};

TEST_F(MomentRowsTest, RoomUpgradesAndTheCommandCentre) {
  const Ids none;
  // The command centre's dialog has no once-per-scene flag and ignores the tutorial, so both
  // raises ask for it in either state.
  const Ids centre = {"COMMAND_CENTER_UPGRADE_UNLOCKS", "COMMAND_CENTER_UPGRADE_UNLOCKS"};
  Run({
      {"regular upgrade", true, [this](MomentsTest&) { GameEvents::OnZizerizModuleRegularUpgrade.Invoke(Room("gym"), 5); },
       {"AFTER_FIRST_UPGRADE"}},
      {"regular upgrade", false, [this](MomentsTest&) { GameEvents::OnZizerizModuleRegularUpgrade.Invoke(Room("gym"), 5); },
       none},
      // The gym's speed-up, then a second one: the gym flag is taken, the next asks the upgrade.
      {"gym speed-up", true, [this](MomentsTest&) { SpeedUp("gym"); },
       {"FIRST_TIME_BUILDING_GYM", "FIRST_UPGRADE_COMPLETED"}},
      {"another room's speed-up", true, [this](MomentsTest&) { SpeedUp("print"); }, {"FIRST_UPGRADE_COMPLETED"}},
      {"gym speed-up", false, [this](MomentsTest&) { SpeedUp("gym"); }, none},
      {"centre speed-up, level 2 builds", true, [this](MomentsTest&) { SpeedUp("centre"); }, centre},
      {"centre speed-up, level 2 builds", false, [this](MomentsTest&) { SpeedUp("centre"); }, centre},
      {"centre speed-up, level 1 only upgrades", true, [this](MomentsTest&) { SpeedUp("centre1"); }, none},
      {"gym completed", true, [this](MomentsTest&) { Completed("gym"); }, {"FIRST_TIME_BUILDING_GYM"}},
      {"dinner hall completed", true, [this](MomentsTest&) { Completed("dinner"); },
       {"FIRST_TIME_BUILDING_DINNER_HALL"}},
      {"print shop completed", true, [this](MomentsTest&) { Completed("print"); }, none},
      {"gym completed", false, [this](MomentsTest&) { Completed("gym"); }, none},
      {"dinner hall completed", false, [this](MomentsTest&) { Completed("dinner"); }, none},
      {"centre completed", false, [this](MomentsTest&) { Completed("centre"); }, centre},
      {"centre completed, level 1", false, [this](MomentsTest&) { Completed("centre1"); }, none},
      {"gym instant", true, [this](MomentsTest&) { Instant("gym"); }, {"FIRST_TIME_BUILDING_GYM"}},
      {"print shop instant", true, [this](MomentsTest&) { Instant("print"); }, none},
      {"gym instant", false, [this](MomentsTest&) { Instant("gym"); }, none},
      {"centre instant", true, [this](MomentsTest&) { Instant("centre"); }, centre},
      {"centre instant", false, [this](MomentsTest&) { Instant("centre"); }, centre},
  });
}

// The completed upgrade of the first gym takes the flag, so the instant upgrade of the second asks
// for nothing and its speed-up falls through to the general upgrade dialog. The requests are read
// once at the end, since they are logged even while the box is busy.
TEST_F(MomentRowsTest, TheGymFlagIsSharedByItsThreeTriggers) {
  Tutorial(true);
  Completed("gym");
  Instant("gym2");
  SpeedUp("gym2");
  EXPECT_EQ(Asked(), (Ids{"FIRST_TIME_BUILDING_GYM", "FIRST_UPGRADE_COMPLETED"}));
}

TEST_F(MomentRowsTest, TutorialMomentsShowOncePerSceneAndNotAfterTheTutorial) {
  // Builds the same table for either state of the tutorial; only the expected ids differ.
  const auto rows = [](bool tutorial) {
    // During the tutorial one id is expected over the two raises, and afterwards none.
    const auto once = [tutorial](const char* id) { return tutorial ? Ids{id} : Ids{}; };
    // The rows outlive this function, so the lambda that passes the point by reference holds a
    // shared pointer to it; a local object would be gone by the time the row is raised.
    const auto keep = std::make_shared<PointLocationData>();
    return std::vector<Row>{
        {"global view", tutorial, [](MomentsTest&) { GameEvents::OnGlobalView.Invoke(); },
         once("FIRST_TIME_AT_GLOBAL_VIEW")},
        {"goal reached", tutorial, [](MomentsTest&) { GameEvents::ScoutGoalReached.Invoke(); },
         once("FIRST_GOAL_REACHED")},
        {"pre-battle details", tutorial, [keep](MomentsTest&) { GameEvents::OnOpenPreBattleDetails.Invoke(*keep); },
         once("FIRST_PRE_BATTLE")},
        {"shelter view", tutorial, [](MomentsTest&) { GameEvents::OnZizerizView.Invoke(); },
         once("FIRST_TIME_OPEN_ZIZERIZ_AFTER_GOING_BACK")},
        {"first event", tutorial, [](MomentsTest&) { GameEvents::OnFirstScoutingEventHasStarted.Invoke(); },
         once("FIRST_TIME_EVENT_OCURRED")},
        {"dead dwellers", tutorial, [](MomentsTest&) { GameEvents::OnNotifyDeadDwellersOnBattle.Invoke(); },
         once("FIRST_TIME_WIN_BATTLE_BUT_UNITS_DIE")},
    };
  };
  Run(rows(true));
  Run(rows(false));
}

// The two production rooms differ in their resource alone, food or money, and each has its own
// dialog. The command centre and an unknown room have none.
TEST_F(MomentRowsTest, DwellerMovesByTheDestinationRoom) {
  Run({
      {"to the gym", true, [this](MomentsTest&) { Move("gym"); }, {"FIRST_TIME_MOVE_UNIT_AT_GYM"}},
      {"to the dinner hall", true, [this](MomentsTest&) { Move("dinner"); }, {"FIRST_TIME_MOVE_UNIT_AT_DINNER_HALL"}},
      {"to the print shop", true, [this](MomentsTest&) { Move("print"); }, {"FIRST_TIME_MOVE_UNIT_AT_PRINT_SHOP"}},
      {"to the centre", true, [this](MomentsTest&) { Move("centre"); }, {}},
      {"to no room", true, [this](MomentsTest&) { Move("nowhere"); }, {}},
      {"to the gym", false, [this](MomentsTest&) { Move("gym"); }, {}},
  });
}

// These moments must behave alike during and after the tutorial. The first two ask once per scene
// and the others on each raise, except for the cleaned profile, which is followed but asks for no
// dialog.
TEST_F(MomentRowsTest, MomentsWithoutTheTutorialCondition) {
  for (bool tutorial : {true, false}) {
    Run({
        {"attribute not allowed", tutorial, [](MomentsTest&) { GameEvents::OnFighterAttributeNotAllowed.Invoke(); },
         {"FIRST_TIME_ITEM_FIGHTER_ATTRIBUTE_NOT_ALLOWED"}},
        {"food short", tutorial, [](MomentsTest&) { GameEvents::OnFoodIsNotEnoughForBattle.Invoke(12.5f); },
         {"FOOD_IS_NOT_ENOUGH_FOR_BATTLE"}},
        {"start game", tutorial, [](MomentsTest&) { GameEvents::OnStartGameFromShowOff.Invoke(); },
         {"START_GAME", "START_GAME"}},
        {"event finished while off", tutorial,
         [](MomentsTest&) { GameEvents::OnEventHasFinishedWhilePlayerOff.Invoke("event_1"); },
         {"CURRENT_EVENT_HAS_FINISHED_WHILE_PLAYER_OFF", "CURRENT_EVENT_HAS_FINISHED_WHILE_PLAYER_OFF"}},
        {"event where the squad is finished", tutorial,
         [](MomentsTest&) {
           GlobalLocationData location;
           GameEvents::OnEventWherePlayerIsHasFinished.Invoke(location);
         },
         {"CURRENT_EVENT_WHERE_EXPLORER_TEAM_IS_HAS_FINISHED", "CURRENT_EVENT_WHERE_EXPLORER_TEAM_IS_HAS_FINISHED"}},
        {"item broken", tutorial, [](MomentsTest&) { GameEvents::OnItemWasBrokenAfterBattle.Invoke(); },
         {"ITEM_BROKEN_AFTER_BATTLE", "ITEM_BROKEN_AFTER_BATTLE"}},
        {"show-off back home", tutorial, [](MomentsTest&) { GameEvents::OnShowoffGoBackToZizeriz.Invoke(); },
         {"SHOWOFF_BACK_TO_ZIZERIZ", "SHOWOFF_BACK_TO_ZIZERIZ"}},
        {"show-off explorers died", tutorial, [](MomentsTest&) { GameEvents::OnShowoffExplorersDied.Invoke(); },
         {"SHOWOFF_EXPLORERS_DIED", "SHOWOFF_EXPLORERS_DIED"}},
        {"tutorial completed", tutorial, [](MomentsTest&) { TutorialState::OnCompleted.Invoke(); },
         {"FTUE_FINALIZATION", "FTUE_FINALIZATION"}},
        {"missions opened", tutorial, [](MomentsTest&) { MissionsManager::OnFirstTimeOpen.Invoke(); },
         {"FIRST_TIME_MISSIONS_OPEN", "FIRST_TIME_MISSIONS_OPEN"}},
        {"mission reward with items", tutorial,
         [](MomentsTest&) { MissionsManager::OnFirstMissionRewardWithItems.Invoke(); },
         {"FIRST_TIME_CLAIM_MISSION_REWARD_WITH_ITEMS", "FIRST_TIME_CLAIM_MISSION_REWARD_WITH_ITEMS"}},
        {"profile cleaned", tutorial, [](MomentsTest&) { GameEvents::OnPlayerProfileWasCleaned.Invoke(); }, {}},
    });
  }
}

TEST_F(MomentRowsTest, BattlesWonAndLost) {
  auto point = std::make_shared<PointLocationData>();
  auto dead = std::make_shared<UnitInfoData>();
  dead->UID = "d1";
  // Returns a raise function for a won or a lost battle; the copied pointer keeps the point alive
  // for as long as the row.
  const auto back = [point](bool won) { return [point, won](MomentsTest&) { GameEvents::BackFromBattle.Invoke(*point, won); }; };
  const Ids lost = {"FIRST_TIME_LOSE_BATTLE", "FIRST_TIME_LOSE_BATTLE"};
  // Has to run before a death is reported below: the squad is not rebuilt between scenes, so from
  // then on a won battle counts as one with losses.
  Run({{"lost", true, back(false), lost}, {"lost", false, back(false), lost}, {"won, nobody died", false, back(true), {}}});
  squad_->DwellerDeadOnBattle(*dead);
  Run({{"won, a dweller died", false, back(true),
        {"FIRST_TIME_WIN_BATTLE_BUT_UNITS_DIE", "FIRST_TIME_WIN_BATTLE_BUT_UNITS_DIE"}}});

  // Closing the win screen: the tutorial's once, then the rescued dwellers of the current point.
  const auto closed = [](MomentsTest&) { GameEvents::OnBattleWinPopupWasClosed.Invoke(); };
  Run({{"win closed, no current point", true, closed, {"FIRST_CLOSE_WIN_BATTLE_POPUP"}},
       {"win closed, no current point", false, closed, {}}});
  // This point stays the current one through the scenes that follow, first without rescued
  // dwellers and then with one.
  PointLocationData current;
  current.UID = "p1";
  locations_->SetCurrentLocalPoint(current);
  Run({{"win closed, a point without rescued dwellers", false, closed, {}}});
  current.CharactersUIDReward = {"rescued_1"};
  locations_->SetCurrentLocalPoint(current);
  // During the tutorial the rescued dwellers are not mentioned, not even on the second close, when
  // the tutorial's own dialog has already been asked for. Afterwards each close asks for them.
  Run({{"win closed, a point with rescued dwellers", true, closed, {"FIRST_CLOSE_WIN_BATTLE_POPUP"}},
       {"win closed, a point with rescued dwellers", false, closed,
        {"FIRST_WIN_BATTLE_REWARD_UNITS", "FIRST_WIN_BATTLE_REWARD_UNITS"}}});
}

// Separates asking from opening: the battle is lost four times and the dialog is asked for four
// times, but it opens only as often as its limit allows, once in the first round and three times
// in the second.
TEST_F(MomentsTest, ALostBattleShowsAsOftenAsItsUsesAllow) {
  PointLocationData point;
  for (int maxUses : {1, 3}) {
    SCOPED_TRACE(maxUses);
    // Each round has a preference store of its own, so that nothing stored in the first can use up
    // the limit of the second.
    engine::ScopedPreferenceStore prefs;
    NewScene();
    for (DialogObjectData& dialog : box_->_dialogs) {
      if (dialog.id == "FIRST_TIME_LOSE_BATTLE") dialog.maxUses = maxUses;
    }
    // NewScene() has already loaded the state with the old limit, so it is loaded again after the
    // change.
    box_->LoadDialogsState();
    int opened = 0;
    for (int i = 0; i < 4; ++i) {
      GameEvents::BackFromBattle.Invoke(point, false);
      // Has to be read before Asked(), which closes the box.
      opened += box_->VisibleDialogID() == "FIRST_TIME_LOSE_BATTLE" ? 1 : 0;
      EXPECT_EQ(Asked(), Ids{"FIRST_TIME_LOSE_BATTLE"});
    }
    EXPECT_EQ(opened, maxUses);
  }
}

// ---- the step tables

TEST_F(MomentsTest, EveryFirstTimeTutorialStepOfTheTableAndNoOther) {
  using S = FTUEStep;
  // Each listed step with the dialog it asks for during the tutorial. All steps run in one scene,
  // so every entry also shows that the steps before it do not block it.
  const std::pair<S, const char*> table[] = {
      {S::SELECT_DWELLER_INVENTORY, "FIRST_TIME_EQUIP_UNITS"},
      {S::SELECT_SECOND_LOCAL_POINT, "BEFORE_GOING_SECOND_BATTLE"},
      {S::SELECT_INTERNAL_VIEW_BACK_BUTTON, "FIRST_GO_BACK_TO_GLOBAL_VIEW"},
      {S::HORIZONTAL_DRAG_ZIZERIZ_FIRST_TIME, "FIRST_TIME_ZIZERIZ_ROTATION"},
      {S::SELECT_MARKET_FIRST_TIME, "FIRST_TIME_MARKET"},
      {S::SELECT_EMPTY_MODULE_FOR_BUILDING_GYM, "FIRST_TIME_EMPTY_BUILDING_SLOT"},
      {S::SELECT_SPEED_UP_FIRST_BUILDING, "SPEED_UP_REMEMBER"},
      {S::SELECT_RECOLLECTION_BUTTON, "RECOLLECT_RESOURCES_FROM_BACKPACK"},
      {S::FIRST_TIME_MODULE_PRODUCTION_RECOLLECTION, "FIRST_TIME_ZIZERIZ_MODULE_MONEY_PRODUCTION_RECOLLECTION"},
      {S::SELECT_ZIZERIZ_BUTTON_FROM_GLOBAL_VIEW_SECOND_TIME, "FIRST_CRATE"},
      {S::SELECT_MARKET_SECOND_TIME, "START_BUILDING_TRAINING_MODULE"},
  };
  // Pins the numbering of the steps, because the plain numbers further down rely on it: 92 is
  // meant as the step right after the last one in the table.
  ASSERT_EQ(static_cast<int>(S::SELECT_MARKET_SECOND_TIME), 91);
  for (bool tutorial : {true, false}) {
    Tutorial(tutorial);
    for (const auto& [step, id] : table) {
      SCOPED_TRACE(std::string(id) + (tutorial ? "" : ", after the tutorial"));
      TutorialState::OnStepApplied.Invoke(step);
      EXPECT_EQ(Asked(), tutorial ? Ids{id} : Ids{});
    }
  }
  // The steps around the table's ask for nothing.
  Tutorial(true);
  // Named and numbered steps outside the table, among them its direct neighbour 92, to show that
  // the lookup needs an exact match and not a range.
  for (S step : {S::NONE, S::SELECT_ZIZERIZ_MODULE, static_cast<S>(10), static_cast<S>(59), static_cast<S>(92)}) {
    TutorialState::OnStepApplied.Invoke(step);
    EXPECT_EQ(Asked(), Ids{}) << static_cast<int>(step);
  }
}

TEST_F(MomentsTest, PvpStepsAndPowerupDialoguesOfTheirTables) {
  using P = PVPTutorialSteps;
  // Five step values lead to a dialog: 10, 30, 50, 70 and 120. Values between them, such as 20 and
  // 110, and ones outside, such as 0 and 9999, ask for nothing.
  const std::pair<int, const char*> table[] = {
      {10, "PVP_TUTORIAL_FIRST_DIALOG"}, {20, ""}, {30, "PVP_TUTORIAL_SECOND_DIALOG"}, {40, ""},
      {50, "PVP_TUTORIAL_THIRD_DIALOG"}, {70, "PVP_TUTORIAL_FOURTH_DIALOG"},     {110, ""},
      {120, "PVP_TUTORIAL_FIFTH_DIALOG"}, {0, ""},                                {9999, ""},
  };
  for (const auto& [value, id] : table) {
    SCOPED_TRACE(value);
    PvpEvents::ShowTutorialDialog.Invoke(static_cast<P>(value));
    // Looks at the first character of the id, so an entry without a dialog expects an empty list.
    EXPECT_EQ(Asked(), *id ? Ids{id} : Ids{});
  }
  // The event hands its answer back through this variable. For an undefined dialogue nothing is
  // asked and the variable keeps the value it came with.
  DialogShowResult result = DialogShowResult::Unknown;
  PowerupTutorialDialogEvents::ShowTutorialDialog.Invoke(PowerupTutorialDialogues::UNDEFINED, result);
  EXPECT_EQ(Asked(), Ids{});
  EXPECT_EQ(result, DialogShowResult::Unknown);
  // An id that is not a power-up dialogue gives 0. The fifth dialogue gives 6, so the step cannot
  // be worked out from the ordinal in the name.
  EXPECT_EQ(DialogSystem::GetPowerupDialogStep("FIRST_CRATE"), 0);
  EXPECT_EQ(DialogSystem::GetPowerupDialogStep("POWERUP_TUTORIAL_FIFTH_DIALOG"), 6);
}

// ---- training collected: at the room's maximum every time, below it once, 2 s of real time later

TEST_F(MomentsTest, TrainingCollectedBelowTheMaximumAsksOnceTwoRealSecondsLater) {
  UnitInfoData dweller;
  dweller.UID = "d1";
  dweller.ModuleUID = "gym";  // level 1: at most 3
  dweller.TrainingLevel = 2;
  bed_.engine.set_timeScale(0);  // game time stands still; the wait is real time
  GameEvents::OnRecollectTrainingCompleted.Invoke(dweller);
  Seconds(1);
  // A second collection one second into the wait neither restarts it nor queues another request:
  // the single dialog still comes two seconds after the first collection.
  GameEvents::OnRecollectTrainingCompleted.Invoke(dweller);
  Seconds(0.9);
  EXPECT_EQ(Asked(), Ids{}) << "at 1.9 s";
  // Completes the two seconds, with one more frame so that the wait has surely ended.
  Seconds(0.1 + kFrame);
  EXPECT_EQ(Asked(), Ids{"FIGHTER_LEVEL_UP_COLLECT"}) << "at 2 s";
  Seconds(5);
  // The wait is over and the dialog was shown, yet a later collection in the same scene asks for
  // nothing, even after three more seconds.
  GameEvents::OnRecollectTrainingCompleted.Invoke(dweller);
  Seconds(3);
  EXPECT_EQ(Asked(), Ids{});
  bed_.engine.set_timeScale(1);
}

TEST_F(MomentsTest, TrainingCollectedAtTheMaximumAsksEveryTime) {
  struct Case {
    const char* room;
    int trainingLevel;
    bool atMaximum;
  };
  // The gym is at level 1 with a maximum of 3. Level 5 is the maximum of its next level and 4 lies
  // above its own, yet neither counts, so the levels must be equal. A dweller at level 0 in an
  // unknown room is not at a maximum either.
  const Case cases[] = {{"gym", 3, true}, {"gym", 5, false}, {"gym", 4, false}, {"nowhere", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.room) + " " + std::to_string(c.trainingLevel));
    // Clears the once-per-scene flag, which the cases below the maximum would otherwise find
    // taken.
    NewScene();
    UnitInfoData dweller;
    dweller.ModuleUID = c.room;
    dweller.TrainingLevel = c.trainingLevel;
    GameEvents::OnRecollectTrainingCompleted.Invoke(dweller);
    const Ids first = Asked();
    GameEvents::OnRecollectTrainingCompleted.Invoke(dweller);
    const Ids second = Asked();
    const Ids max = {"FIGHTER_LEVEL_UP_COLLECT_GYM_MAX_LEVEL"};
    EXPECT_EQ(first, c.atMaximum ? max : Ids{});
    EXPECT_EQ(second, c.atMaximum ? max : Ids{});
    // Passes the two-second wait. Below the maximum, the two collections together give one delayed
    // request; at the maximum nothing is left waiting.
    Seconds(2.1);
    EXPECT_EQ(Asked(), c.atMaximum ? Ids{} : Ids{"FIGHTER_LEVEL_UP_COLLECT"});
  }
}

// ---- the show-off's battle dialog goes by itself after 3 s of game time, only while it runs

TEST_F(MomentsTest, TheShowOffBattleDialogHidesAfterThreeGameSeconds) {
  struct Case {
    const char* name;
    bool showoff;
    bool endsBefore;  // the show-off ends 1 s in
    bool hiddenAfter;
  };
  const Case cases[] = {
      {"show-off runs", true, false, true},
      {"show-off ends first", true, true, false},
      {"no show-off", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewScene();
    if (c.showoff) GameEvents::OnShowOffStarts.Invoke();
    // At half speed the three seconds of game time take six real seconds, so a timer that ran on
    // real time would hide the dialog too early and fail the check at 5.8 s.
    bed_.engine.set_timeScale(0.5f);
    GameEvents::OnBattleWillStart.Invoke(60);
    EXPECT_EQ(box_->VisibleDialogID(), c.showoff ? "SHOWOFF_START_BATTLE" : "");
    if (c.endsBefore) {
      Seconds(1);
      // Ends the show-off two real seconds...
      GameEvents::OnStartGameFromShowOff.Invoke();
    }
    Seconds(5.8 - (c.endsBefore ? 1 : 0));  // 2.9 s of game time in all
    EXPECT_EQ(box_->IsDialogVisible(), c.showoff);
    // Brings the total to 6.1 real seconds, or 3.05 s of game time, just past the limit.
    Seconds(0.3);
    EXPECT_EQ(box_->IsDialogVisible(), c.showoff && !c.hiddenAfter);
    bed_.engine.set_timeScale(1);
    log_.Clear();
    box_->CloseDialog();
    // Ends the show-off for the next case. The event also asks for the start dialog, which the
    // Asked() call after it closes and removes from the log.
    GameEvents::OnStartGameFromShowOff.Invoke();
    Asked();
  }
}

// ---- invasion dialogs and the story's pop-ups

class InvasionTest : public MomentsTest {
 protected:
  InvasionTest() { story_ = &bed_.engine.CreateObject("StoryManager").AddComponent<StoryManager>(); }
  // The market serves as the pop-up that makes the story hold dialogs back; closing it gives
  // waiting ones their chance.
  void OpenMarket() { GameEvents::OnOpenMarket.Invoke(MarketFocusType::MODULES); }
  void CloseMarket() { GameEvents::OnCloseMarket.Invoke(); }
  void Invasion(const char* id) { GameEvents::OnStartInvasionDialog.Invoke(id); }
  StoryManager* story_ = nullptr;
};

TEST_F(InvasionTest, NowWhenTheStoryAllowsElseWhenThePopupCloses) {
  Invasion("INVASION_A");
  EXPECT_EQ(box_->VisibleDialogID(), "INVASION_A");
  box_->CloseDialog();

  OpenMarket();
  Invasion("INVASION_A");
  EXPECT_FALSE(box_->IsDialogVisible());
  // A frame passes with the market still open, which shows that waiting alone does not let the
  // dialog through.
  bed_.engine.Step(kFrame);
  EXPECT_FALSE(box_->IsDialogVisible());
  CloseMarket();
  EXPECT_EQ(box_->VisibleDialogID(), "INVASION_A");
  box_->CloseDialog();
  // Asked once: it no longer waits.
  OpenMarket();
  CloseMarket();
  EXPECT_FALSE(box_->IsDialogVisible());
}

// Two dialogs are held back by one pop-up, but the box shows one at a time. The second has to stay
// in the queue until the box is free and no pop-up is open.
TEST_F(InvasionTest, ADeferredDialogThatFindsTheBoxTakenWaitsForTheNextChance) {
  OpenMarket();
  Invasion("INVASION_A");
  Invasion("INVASION_B");
  CloseMarket();
  EXPECT_EQ(box_->VisibleDialogID(), "INVASION_A");
  EXPECT_EQ(box_->WaitingInvasionDialogs(), Ids{"INVASION_B"});
  // With the box taken, the waiting dialog must not replace the one on display as time goes by.
  Seconds(1);
  EXPECT_EQ(box_->VisibleDialogID(), "INVASION_A");
  // The story's own close of the box lets the second one show.
  Seconds(1);
  // The dialog has a single line, so Next() closes it, and that close brings up the second one
  // without another event.
  box_->Next();
  EXPECT_EQ(box_->VisibleDialogID(), "INVASION_B");
  EXPECT_TRUE(box_->WaitingInvasionDialogs().empty());
  box_->Next();
  Seconds(1);
  box_->Next();
  EXPECT_FALSE(box_->IsDialogVisible());
  // A pop-up opened while it waited keeps it waiting, too.
  OpenMarket();
  Invasion("INVASION_A");
  Invasion("INVASION_B");
  CloseMarket();
  // The market opens again while the first dialog is still on display. Closing that dialog frees
  // the box, but the second now waits for the market.
  OpenMarket();
  Seconds(1);
  box_->CloseDialog();
  EXPECT_FALSE(box_->IsDialogVisible());
  CloseMarket();
  EXPECT_EQ(box_->VisibleDialogID(), "INVASION_B");
}

// ---- the box leaves every event it followed when it goes

TEST(DialogMomentsHandlers, AllGoWithTheBox) {
  // A bare test bed without the fixture's box, so the box created below is the only one whose
  // handlers are counted.
  testing::CloudTestBed bed;
  // Each entry pairs a name for the failure message with a function that looks at the event when
  // called, so the same list serves before and after the box is destroyed. An event the box newly
  // follows needs an entry here, or its removal goes unchecked.
  const std::vector<std::pair<const char*, std::function<bool()>>> events = {
      {"OnStartGameFromShowOff", [] { return GameEvents::OnStartGameFromShowOff.HasHandlers(); }},
      {"OnShowOffStarts", [] { return GameEvents::OnShowOffStarts.HasHandlers(); }},
      {"OnCloseDialogFromOutside", [] { return GameEvents::OnCloseDialogFromOutside.HasHandlers(); }},
      {"OnZizerizModuleRegularUpgrade", [] { return GameEvents::OnZizerizModuleRegularUpgrade.HasHandlers(); }},
      {"OnZizerizModuleSpeedUpUpgrade", [] { return GameEvents::OnZizerizModuleSpeedUpUpgrade.HasHandlers(); }},
      {"OnGlobalView", [] { return GameEvents::OnGlobalView.HasHandlers(); }},
      {"ScoutGoalReached", [] { return GameEvents::ScoutGoalReached.HasHandlers(); }},
      {"OnOpenPreBattleDetails", [] { return GameEvents::OnOpenPreBattleDetails.HasHandlers(); }},
      {"OnBattleWinPopupWasClosed", [] { return GameEvents::OnBattleWinPopupWasClosed.HasHandlers(); }},
      {"OnZizerizView", [] { return GameEvents::OnZizerizView.HasHandlers(); }},
      {"OnZizerizModuleRegularUpgradeCompleted",
       [] { return GameEvents::OnZizerizModuleRegularUpgradeCompleted.HasHandlers(); }},
      {"OnZizerizModuleInstantUpgrade", [] { return GameEvents::OnZizerizModuleInstantUpgrade.HasHandlers(); }},
      {"OnFirstScoutingEventHasStarted", [] { return GameEvents::OnFirstScoutingEventHasStarted.HasHandlers(); }},
      {"OnNotifyDeadDwellersOnBattle", [] { return GameEvents::OnNotifyDeadDwellersOnBattle.HasHandlers(); }},
      {"MoveDwellerFromOneModuleToAnother",
       [] { return GameEvents::MoveDwellerFromOneModuleToAnother.HasHandlers(); }},
      {"OnFighterAttributeNotAllowed", [] { return GameEvents::OnFighterAttributeNotAllowed.HasHandlers(); }},
      {"OnRecollectTrainingCompleted", [] { return GameEvents::OnRecollectTrainingCompleted.HasHandlers(); }},
      {"OnFoodIsNotEnoughForBattle", [] { return GameEvents::OnFoodIsNotEnoughForBattle.HasHandlers(); }},
      {"OnPlayerProfileWasCleaned", [] { return GameEvents::OnPlayerProfileWasCleaned.HasHandlers(); }},
      {"OnEventHasFinishedWhilePlayerOff", [] { return GameEvents::OnEventHasFinishedWhilePlayerOff.HasHandlers(); }},
      {"OnEventWherePlayerIsHasFinished", [] { return GameEvents::OnEventWherePlayerIsHasFinished.HasHandlers(); }},
      {"OnItemWasBrokenAfterBattle", [] { return GameEvents::OnItemWasBrokenAfterBattle.HasHandlers(); }},
      {"OnShowoffGoBackToZizeriz", [] { return GameEvents::OnShowoffGoBackToZizeriz.HasHandlers(); }},
      {"OnShowoffExplorersDied", [] { return GameEvents::OnShowoffExplorersDied.HasHandlers(); }},
      {"OnBattleWillStart", [] { return GameEvents::OnBattleWillStart.HasHandlers(); }},
      {"BackFromBattle", [] { return GameEvents::BackFromBattle.HasHandlers(); }},
      {"PVP ShowTutorialDialog", [] { return PvpEvents::ShowTutorialDialog.HasHandlers(); }},
      {"Powerup ShowTutorialDialog", [] { return PowerupTutorialDialogEvents::ShowTutorialDialog.HasHandlers(); }},
      {"OnStepApplied", [] { return TutorialState::OnStepApplied.HasHandlers(); }},
      {"OnCompleted", [] { return TutorialState::OnCompleted.HasHandlers(); }},
      {"OnFirstTimeOpen", [] { return MissionsManager::OnFirstTimeOpen.HasHandlers(); }},
      {"OnFirstMissionRewardWithItems", [] { return MissionsManager::OnFirstMissionRewardWithItems.HasHandlers(); }},
      {"OnStartInvasionDialog", [] { return GameEvents::OnStartInvasionDialog.HasHandlers(); }},
  };
  auto& box = bed.engine.CreateObject("DialogSystem").AddComponent<DialogSystem>();
  // Without this first pass the second would prove nothing, since an event that was never followed
  // has no handlers either.
  for (const auto& [name, has] : events) EXPECT_TRUE(has()) << name;
  bed.engine.DestroyImmediate(box.gameObject());
  for (const auto& [name, has] : events) EXPECT_FALSE(has()) << name;
}

}  // namespace
}  // namespace burrow
