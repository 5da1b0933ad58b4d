// The training speed-up row, the move warning and the selected-dweller panel over the real
// training managers, a shelter of one room per kind and the fake cloud.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/GameUiTypes.h"
#include "backend/records/SlotData.h"
#include "backend/records/ZizerizModuleData.h"
#include "backend/service/FakeCloud.h"
#include "core/GameEvents.h"
#include "core/signin/MyProfile.h"
#include "core/signin/TitleData.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/DwellerManagers.h"
#include "dwellers/DwellersManager.h"
#include "dwellers/Health.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "items/inventory/InventoryManager.h"
#include "player/PlayerData.h"
#include "ui/ftue/FTUEElementListener.h"
#include "world/missions/MissionsManager.h"
#include "zizeriz/PopupMoveUnitTrainingCompletedWarning.h"
#include "zizeriz/SpeedUpDwellerTrainingButton.h"
#include "zizeriz/ZizerizCharacterSelectionUI.h"
#include "zizeriz/ZizerizManager.h"

namespace burrow {
namespace {

using Types = ZizerizModuleSettingData::ZizerizModuleTypes;
// The cap tests try levels 4, 5 and 6 around this value, and the academy case of the track test
// uses level 6, so changing it changes which cases count as capped.
constexpr int kMaxTrainingLevel = 5;  // of every training room's current row
// The colour expected on the account, food and gunpowder icons. The fighter icon is expected in
// plain white, so this must stay different from white for the tint checks to mean anything.
const engine::Color kTint{0.2f, 0.6f, 1, 1};

// Makes a new sprite on each call, so two sprites of one name are different objects. The tests
// therefore compare names through SpriteName and not pointers.
engine::ui::SpriteRef Sprite(const std::string& name) { return std::make_shared<engine::Sprite>(engine::Sprite{name}); }
// An image without a sprite reads as "(none)", so a missing icon fails a comparison with a
// readable text instead of dereferencing null.
std::string SpriteName(const engine::ui::Image& image) { return image.sprite ? image.sprite->name : "(none)"; }
bool Active(const engine::Component& c) { return c.gameObject().activeSelf(); }

// Base of the three fixtures below. The test bed supplies the engine and cloud members; `engine.`
// in a body means that member, while `engine::` still names the namespace, because lookup before
// `::` ignores variables. Listeners and title data are static and outlive a test, so whatever the
// constructor sets up there has to be undone in the destructor.
class TrainingPanelsTest : public ::testing::Test, protected testing::CloudTestBed {
 protected:
  // Prices are set first, then the player, the managers and the rooms, and the listeners come
  // last. Derived fixtures build their widget after this has run, so a widget finds the managers
  // and rooms in place and subscribes later than the fixture does.
  TrainingPanelsTest() {
    MyProfile::sessionTicket = "TICKET";
    TitleData::cloudscriptVersion = -1;
    // Copied before the prices below overwrite it. The destructor puts it back, so other tests in
    // the same program do not inherit these prices.
    savedGameData_ = TitleData::gameData;
    // Free up to 60 s, then 2 for each started 30 s.
    TitleData::gameData.speedUpFreeTime = 60;
    // The whole remaining time is charged once it passes the free limit, not just the part above
    // it: 61 s is three started units and costs 6, 90 s still costs 6, and 91 s starts a fourth
    // unit and costs 8.
    TitleData::gameData.speedUpUnitTime = 30;
    TitleData::gameData.speedUpCostPerUnitTime = 2;
    player = &engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    // Assigned after the three price settings, so the player's data carries the same prices as the
    // title data.
    player->GameData = TitleData::gameData;
    // More than the dearest price used below, which is 28, so a speed-up is never refused for lack
    // of currency unless a test empties the balance itself.
    player->HardCurrency = 100;
    engine::GameObject& managers = engine.CreateObject("Managers");
    roster = &managers.AddComponent<DwellersManager>();
    managers.AddComponent<DwellersTrainingManager>().Init();
    managers.AddComponent<DwellersTrainingAccountManager>().Init();
    managers.AddComponent<DwellersTrainingFoodManager>().Init();
    managers.AddComponent<DwellersTrainingGunpowderManager>().Init();
    shelter = &engine.CreateObject("ZizerizManager").AddComponent<ZizerizManager>();
    // The first four rooms each train one track and the last three train none. Tests refer to
    // rooms by these ids, and "nowhere" is deliberately left out of the list.
    Room("gym", Types::TRAINING);
    Room("office", Types::ACCOUNT_OFFICE);
    Room("kitchen", Types::KITCHEN);
    Room("academy", Types::ARMOURER_ACADEMY);
    Room("shop", Types::PRODUCTION);
    Room("barracks", Types::BARRACKS);
    Room("command", Types::COMMAND_CENTER);

    // Builds a listener that logs a fixed prefix followed by the dweller's UID. The prefix is
    // captured by value because the listener is called long after this constructor has returned.
    const auto hear = [this](const std::string& line) { return [this, line](UnitInfoData& d) { told.push_back(line + d.UID); }; };
    // The fighter event carries the UID as a string, while the other three speed-up events pass
    // the dweller's record, so this one cannot use `hear`. The logged lines have the same shape
    // either way.
    GameEvents::OnSpeedUpDwellerTraining.Add(this, [this](std::string uid) { told.push_back("fighter speed-up " + uid); });
    DwellersTrainingAccountManager::OnSpeedUpTraining.Add(this, hear("account speed-up "));
    DwellersTrainingFoodManager::OnSpeedUpTraining.Add(this, hear("food speed-up "));
    DwellersTrainingGunpowderManager::OnSpeedUpTraining.Add(this, hear("gunpowder speed-up "));
    GameEvents::OnCancelDwellerMovement.Add(this, hear("cancel move "));
    GameEvents::OnCancelCharacterSelection.Add(this, hear("cancel selection "));
    GameEvents::OnTryingMoveTrainingDweller.Add(this, hear("trying fighter move "));
    GameEvents::OnTryingMoveAccountTrainingDweller.Add(this, hear("trying account move "));
    GameEvents::OnSelectedCharacterForMovement.Add(
        this, [this](std::string uid, std::string room) { told.push_back("move " + uid + " from " + room); });
    GameEvents::OnOpenTrainingWarningMovementPopup.Add(this, [this] { told.push_back("warning opened"); });
    GameEvents::OnCloseTrainingWarningMovementPopup.Add(this, [this] { told.push_back("warning closed"); });
  }
  // The events are static and their listeners hold `this`, so a listener left behind would write
  // into a destroyed fixture when a later test raises the event. An event added in the constructor
  // needs its removal here.
  ~TrainingPanelsTest() override {
    GameEvents::OnSpeedUpDwellerTraining.RemoveAll(this);
    DwellersTrainingAccountManager::OnSpeedUpTraining.RemoveAll(this);
    DwellersTrainingFoodManager::OnSpeedUpTraining.RemoveAll(this);
    DwellersTrainingGunpowderManager::OnSpeedUpTraining.RemoveAll(this);
    GameEvents::OnCancelDwellerMovement.RemoveAll(this);
    GameEvents::OnCancelCharacterSelection.RemoveAll(this);
    GameEvents::OnTryingMoveTrainingDweller.RemoveAll(this);
    GameEvents::OnTryingMoveAccountTrainingDweller.RemoveAll(this);
    GameEvents::OnSelectedCharacterForMovement.RemoveAll(this);
    GameEvents::OnOpenTrainingWarningMovementPopup.RemoveAll(this);
    GameEvents::OnCloseTrainingWarningMovementPopup.RemoveAll(this);
    TitleData::gameData = savedGameData_;
    MyProfile::sessionTicket.clear();
  }

  // Adds a room whose kind has a single settings row. The room stands at level 1, so that row is
  // its current one and supplies the training cap. Rooms that train nothing get the same cap of 5,
  // which lets a test prove that they still show no cap message.
  void Room(const std::string& uid, Types type) {
    auto kind = std::make_shared<ZizerizModuleSettingData>();
    kind->UID = uid + "_kind";
    kind->Type = type;
    ZizerizModuleSettingData::ZizerizModuleLevel row;
    row.maxTrainingLevel = kMaxTrainingLevel;
    row.dwellersCapacity = 4;
    kind->Levels = {row};
    auto room = std::make_shared<ZizerizModuleData>();
    room->UID = uid;
    room->CurrentLevel = 1;
    // The settings are loaded before the room joins the shelter, so the shelter never holds a room
    // without its kind.
    room->LoadSettings(kind);
    shelter->_zizerizModulesData.push_back(room);
  }
  // An owned dweller of the roster, idle in `room`, each level 1.
  std::shared_ptr<UnitInfoData> Dweller(const std::string& uid, const std::string& room) {
    // The roster and the caller share one record, so a test can change a dweller after showing it
    // and the widget sees the change. UIDs should stay unique within the roster, since events such
    // as a picked move carry nothing but the UID.
    auto d = std::make_shared<UnitInfoData>();
    d->UID = uid;
    d->BaseData.Name = "Name of " + uid;
    d->ModuleUID = room;
    d->TrainingLevel = d->AccountLevel = d->FoodLevel = d->GunpowderLevel = 1;
    roster->Dwellers.push_back(d);
    return d;
  }
  // Each call creates a new character, even for a dweller that already has one. A test that
  // selects the same character twice has to keep the returned reference.
  CharacterBase& Character(const std::shared_ptr<UnitInfoData>& d) {
    engine::GameObject& object = engine.CreateObject(d->UID);
    object.AddComponent<Health>();
    auto& character = object.AddComponent<CharacterBase>();
    character._unitInfoData = d;
    return character;
  }
  // Creates a named child with one component and returns a reference to it. Each part gets an
  // object of its own, so that a widget can switch it on and off alone and Active can check it
  // alone.
  template <class T>
  engine::Ref<T> Part(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& child = engine.CreateObject(name);
    child.SetParent(&parent);
    // The `template` keyword is required because the type of the AddComponent result depends on T;
    // without it the `<` would be parsed as a comparison.
    return child.AddComponent<T>().template refAs<T>();
  }
  // Steps the engine by sixtieths of a second. Widgets refresh in these frames, and the tests also
  // run two of them before they read which cloud functions were asked for.
  void Frames(int frames) {
    for (int i = 0; i < frames; ++i) engine.Step(1.0 / 60);
  }
  std::vector<std::string> Functions() const { return cloud->functions(); }

  PlayerData* player = nullptr;
  DwellersManager* roster = nullptr;
  ZizerizManager* shelter = nullptr;
  // One log for all events, in the order they were raised. Comparing the whole vector therefore
  // checks the order as well as the absence of unexpected events.
  std::vector<std::string> told;
  titledata::GameData savedGameData_;
};

// ---- the speed-up row

class SpeedUpRowTest : public TrainingPanelsTest {
 protected:
  // The object stays inactive while the component is added and its fields are filled, and is
  // activated last, so the row does not start up with empty references.
  SpeedUpRowTest() {
    engine::GameObject& object = engine.CreateObject("Row");
    object.SetActive(false);
    row = &object.AddComponent<SpeedUpDwellerTrainingButton>();
    row->_txtDwellerName = Part<engine::ui::Text>(object, "Name");
    row->_txtTrainingCost = Part<engine::ui::Text>(object, "Cost");
    row->_imgTrainingCostHC = Part<engine::ui::Image>(object, "HC");
    row->_txtTrainingFreeCost = Part<engine::ui::Text>(object, "Free");
    row->_txtTrainingCurrentLevel = Part<engine::ui::Text>(object, "Current");
    row->_txtTrainingNextLevel = Part<engine::ui::Text>(object, "Next");
    row->_imgIcon = Part<engine::ui::Image>(object, "Icon");
    object.SetActive(true);
    // The row reports hiding and selection to its owner through these two events. They go to the
    // same log as the manager events, so the order between manager and owner can be checked.
    row->OnHide.Add(this, [this](std::string uid) { told.push_back("hide " + uid); });
    row->OnSelect.Add(this, [this](std::string uid) { told.push_back("select " + uid); });
  }
  // The sprite names equal the track names, so a swapped argument appears as a wrong icon name in
  // the tests.
  void Load(std::shared_ptr<UnitInfoData> d) {
    row->LoadData(std::move(d), Sprite("fighter"), Sprite("account"), Sprite("food"), Sprite("gunpowder"), kTint);
  }
  // A dweller with each named track running, each at its own level and price.
  std::shared_ptr<UnitInfoData> Training(bool fighter, bool account, bool food, bool gunpowder) {
    // The UID is the same on each call, so a test that calls this repeatedly clears the roster
    // first. The levels 3 to 6 and the four prices all differ, so a value read from the wrong
    // track cannot pass by chance.
    auto d = Dweller("d1", "gym");
    d->IsTraining = fighter;
    d->IsAccountTraining = account;
    d->IsFoodTraining = food;
    d->IsGunpowderTraining = gunpowder;
    d->TrainingLevel = 3;
    d->AccountLevel = 4;
    d->FoodLevel = 5;
    d->GunpowderLevel = 6;
    // 100 s is four started units of 30 s at 2 each. The other three follow in the same way, with
    // 7, 10 and 14 units.
    d->TrainingRemainingTime = 100;           // 8
    d->AccountTrainingRemainingTime = 200;    // 14
    d->FoodTrainingRemainingTime = 300;       // 20
    d->GunpowderTrainingRemainingTime = 400;  // 28
    return d;
  }

  SpeedUpDwellerTrainingButton* row = nullptr;
};

// The order is fighter, account, food, gunpowder. Texts, icon, tint, event and cloud function must
// all come from the same track, even when others run beside it.
TEST_F(SpeedUpRowTest, OnlyTheFirstRunningTrackInOrderIsShownAndSpedUp) {
  // The first four rows drop one track at a time from the front. The last two leave gaps: with
  // account and gunpowder running the account is taken, and with fighter and gunpowder the
  // fighter.
  const struct {
    bool fighter, account, food, gunpowder;
    const char* price;
    const char* current;
    const char* next;
    const char* icon;
    bool tinted;
    const char* speedUp;
    const char* function;
  } cases[] = {
      {true, true, true, true, "8", "3", "4", "fighter", false, "fighter speed-up d1", "speedUpTrainingDweller"},
      {false, true, true, true, "14", "4", "5", "account", true, "account speed-up d1", "speedUpAccountTrainingDweller"},
      {false, false, true, true, "20", "5", "6", "food", true, "food speed-up d1", "speedUpFoodTrainingDweller"},
      {false, false, false, true, "28", "6", "7", "gunpowder", true, "gunpowder speed-up d1",
       "speedUpGunpowderTrainingDweller"},
      {false, true, false, true, "14", "4", "5", "account", true, "account speed-up d1", "speedUpAccountTrainingDweller"},
      {true, false, false, true, "8", "3", "4", "fighter", false, "fighter speed-up d1", "speedUpTrainingDweller"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speedUp);
    // Training adds another "d1", so the old one has to go first, or a lookup by UID could find
    // the previous case's dweller.
    roster->Dwellers.clear();
    cloud->calls.clear();
    told.clear();
    // Refilled for each case, so that a price paid in an earlier one cannot leave this one short.
    player->HardCurrency = 100;
    Load(Training(c.fighter, c.account, c.food, c.gunpowder));
    EXPECT_EQ(row->_txtDwellerName->text, "Name of d1");
    EXPECT_EQ(row->_txtTrainingCost->text, c.price);
    EXPECT_EQ(row->_txtTrainingCurrentLevel->text, c.current);
    EXPECT_EQ(row->_txtTrainingNextLevel->text, c.next);
    EXPECT_EQ(SpriteName(*row->_imgIcon), c.icon);
    EXPECT_EQ(row->_imgIcon->color, c.tinted ? kTint : engine::Color::white());
    row->Select();
    // The manager is asked first; the row tells its owner after.
    EXPECT_EQ(told, (std::vector<std::string>{c.speedUp, "select d1"}));
    // The events above are raised during the press itself. The cloud function is looked for after
    // two frames, and exactly one is expected, so the other running tracks must not be sped up
    // too.
    Frames(2);
    EXPECT_EQ(Functions(), std::vector<std::string>{c.function});
  }
}

// The free limit is inclusive: 60 s is free and 61 s costs 6. When free, the cost text and the
// currency image are both switched off and the free text takes their place.
TEST_F(SpeedUpRowTest, APriceOfZeroShowsTheFreeTextAndStillSpeedsUp) {
  const struct {
    float secondsLeft;
    bool free;
    const char* price;
  } cases[] = {{0, true, ""}, {60, true, ""}, {61, false, "6"}, {91, false, "8"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.secondsLeft);
    roster->Dwellers.clear();
    cloud->calls.clear();
    told.clear();
    auto d = Training(true, false, false, false);
    d->TrainingRemainingTime = c.secondsLeft;
    // Emptied before loading, so the empty price expected in the free cases shows that the row
    // leaves the cost text alone instead of writing "0" into it.
    row->_txtTrainingCost->text.clear();
    Load(d);
    EXPECT_EQ(Active(*row->_txtTrainingFreeCost), c.free);
    EXPECT_EQ(Active(*row->_txtTrainingCost), !c.free);
    EXPECT_EQ(Active(*row->_imgTrainingCostHC), !c.free);
    EXPECT_EQ(row->_txtTrainingCost->text, c.price);
  }
  // Free: pressed, the training is still sped up, for nothing.
  player->HardCurrency = 0;
  roster->Dwellers.clear();
  cloud->calls.clear();
  told.clear();
  auto d = Training(true, false, false, false);
  // Half the free time. By the unit rule alone 30 s would cost 2, which the empty balance could
  // not pay, so the press works only because the free limit is applied first.
  d->TrainingRemainingTime = 30;
  Load(d);
  row->Select();
  EXPECT_EQ(told, (std::vector<std::string>{"fighter speed-up d1", "select d1"}));
  EXPECT_EQ(player->HardCurrency, 0);
  Frames(2);
  EXPECT_EQ(Functions(), std::vector<std::string>{"speedUpTrainingDweller"});
}

// The row learns of the end by reading the record in its own refresh, with no event from the
// manager. It then tells its owner to hide it and leaves the last drawn values as they are.
TEST_F(SpeedUpRowTest, AFinishedTrainingHidesTheRowInItsNextRefreshAndChangesNothingElse) {
  auto d = Training(false, false, true, false);
  Load(d);
  // Several refreshes pass with the track still running, so the hide seen later is due to the
  // finished training and not to refreshing as such.
  Frames(3);
  EXPECT_TRUE(told.empty()) << "running: no hide";
  EXPECT_EQ(row->_txtTrainingCost->text, "20");
  d->IsFoodTraining = false;
  d->FoodTrainingRemainingTime = 0;
  // A value that would show up as "9" if the row went on to redraw. The text is expected to stay
  // at the "5" drawn by the load.
  d->FoodLevel = 9;
  Frames(1);
  EXPECT_EQ(told, std::vector<std::string>{"hide d1"});
  EXPECT_EQ(row->_txtTrainingCost->text, "20");
  EXPECT_EQ(row->_txtTrainingCurrentLevel->text, "5");
  EXPECT_EQ(SpriteName(*row->_imgIcon), "food");
}

// Two cases of nothing to speed up. Before any load, a press is silent because there is no dweller
// to name. With a dweller whose tracks are all idle, the owner is told but no manager and no cloud
// function is involved.
TEST_F(SpeedUpRowTest, WithoutARecordOrARunningTrackAPressDoesNoSpeedUp) {
  row->Select();
  EXPECT_TRUE(told.empty());
  Load(Training(false, false, false, false));
  // Drops whatever the load itself reported, so the next check sees the press alone.
  told.clear();
  row->Select();
  EXPECT_EQ(told, std::vector<std::string>{"select d1"}) << "nothing to speed up, the owner still hides it";
  Frames(2);
  EXPECT_TRUE(Functions().empty());
}

// ---- the move warning

class MoveWarningTest : public TrainingPanelsTest {
 protected:
  // The popup is put together on an inactive object, as the row is, and activated last. Its
  // content is a child object, separate from the popup's own object that carries the component.
  MoveWarningTest() {
    engine::GameObject& object = engine.CreateObject("PopupMoveUnitTrainingCompletedWarning");
    object.SetActive(false);
    object.AddComponent<engine::ui::Canvas>();
    warning = &object.AddComponent<PopupMoveUnitTrainingCompletedWarning>();
    warning->_content = engine.CreateObject("Content").ref();
    warning->_content->SetParent(&object);
    warning->_txtTitle = Part<engine::ui::Text>(object, "Title");
    warning->_txtMessageInProgress = Part<engine::ui::Text>(object, "InProgress");
    warning->_txtMessageCompleted = Part<engine::ui::Text>(object, "Completed");
    warning->_imgIcon = Part<engine::ui::Image>(object, "Icon");
    warning->_fighterIcon = Sprite("fighter");
    warning->_accountIcon = Sprite("account");
    warning->_foodIcon = Sprite("food");
    warning->_gunpowderIcon = Sprite("gunpowder");
    object.SetActive(true);
  }
  // Raises the same event that the selected-dweller panel raises when Move is pressed, so the
  // popup can be tested without that panel.
  void PickMove(const UnitInfoData& d) { GameEvents::OnSelectedCharacterForMovement.Invoke(d.UID, d.ModuleUID); }

  PopupMoveUnitTrainingCompletedWarning* warning = nullptr;
};

TEST_F(MoveWarningTest, ItIsHiddenUntilAMoveIsPicked) { EXPECT_FALSE(warning->Shown()); }

// The room decides which track's flags are looked at, and those flags decide between the
// in-progress and the completed version. Each of the four kinds is tried in both states.
TEST_F(MoveWarningTest, TheTitleMessageAndIconFollowTheRoomsKindAndTheTrainingsState) {
  using Flag = bool UnitInfoData::*;
  // The flags are pointers to members, so one loop body can set a different field for each room.
  // The kitchen's titles say COOK although its icon and flags are named food.
  const struct {
    const char* room;
    Flag running;
    Flag completed;
    const char* runningTitle;
    const char* completedTitle;
    const char* icon;
  } kinds[] = {
      {"gym", &UnitInfoData::IsTraining, &UnitInfoData::TrainingWasCompleted, "FIGHTER TRAINING IN PROGRESS",
       "FIGHTER TRAINING COMPLETED", "fighter"},
      {"office", &UnitInfoData::IsAccountTraining, &UnitInfoData::AccountTrainingWasCompleted,
       "ACCOUNT TRAINING IN PROGRESS", "ACCOUNT TRAINING COMPLETED", "account"},
      {"kitchen", &UnitInfoData::IsFoodTraining, &UnitInfoData::FoodTrainingWasCompleted, "COOK TRAINING IN PROGRESS",
       "COOK TRAINING COMPLETED", "food"},
      {"academy", &UnitInfoData::IsGunpowderTraining, &UnitInfoData::GunpowderTrainingWasCompleted,
       "GUNPOWDER TRAINING IN PROGRESS", "GUNPOWDER TRAINING COMPLETED", "gunpowder"},
  };
  // The roster is not cleared between cases, so the counter gives each dweller a new UID and the
  // popup's lookup cannot return an earlier one.
  int n = 0;
  for (const auto& k : kinds) {
    for (const bool running : {true, false}) {
      SCOPED_TRACE(std::string(k.room) + (running ? " running" : " completed"));
      // Closed before each pick, so that being shown must come from this case. The log is cleared
      // after this call, which drops anything that the closing raises.
      warning->HidePopup();
      told.clear();
      auto d = Dweller("d" + std::to_string(n++), k.room);
      (*d).*(running ? k.running : k.completed) = true;
      PickMove(*d);
      EXPECT_TRUE(warning->Shown());
      EXPECT_EQ(warning->_txtTitle->text, running ? k.runningTitle : k.completedTitle);
      EXPECT_EQ(Active(*warning->_txtMessageInProgress), running);
      EXPECT_EQ(Active(*warning->_txtMessageCompleted), !running);
      EXPECT_EQ(SpriteName(*warning->_imgIcon), k.icon);
      // The event carries just the two ids, so getting the very same record back shows that the
      // popup looked it up in the roster.
      EXPECT_EQ(warning->DwellerSelected(), d);
      // The fixture subscribed before the popup existed, so the move is logged first and the
      // warning that it causes second.
      EXPECT_EQ(told, (std::vector<std::string>{"move " + d->UID + " from " + k.room, "warning opened"}));
    }
  }
}

// The popup needs both a training room and a running or completed training of that room's own
// track. Each case breaks one of these conditions, and the move event itself goes through
// unaffected.
TEST_F(MoveWarningTest, NoWarningForAnIdleTrainerOrAnyOtherRoom) {
  // The state functions change a fresh idle dweller. An empty function leaves it idle, which is
  // the whole case for the first four rooms.
  const struct {
    const char* room;
    std::function<void(UnitInfoData&)> state;
  } cases[] = {
      {"gym", [](UnitInfoData&) {}},
      {"office", [](UnitInfoData&) {}},
      {"kitchen", [](UnitInfoData&) {}},
      {"academy", [](UnitInfoData&) {}},
      // The other tracks do not count in a training room.
      {"gym", [](UnitInfoData& d) { d.IsAccountTraining = d.FoodTrainingWasCompleted = true; }},
      {"kitchen", [](UnitInfoData& d) { d.IsTraining = d.GunpowderTrainingWasCompleted = true; }},
      // Other rooms never warn, whatever the flags say.
      {"shop", [](UnitInfoData& d) { d.IsTraining = d.IsAccountTraining = d.IsFoodTraining = true; }},
      {"barracks", [](UnitInfoData& d) { d.TrainingWasCompleted = d.IsGunpowderTraining = true; }},
      {"command", [](UnitInfoData& d) { d.IsTraining = true; }},
      {"nowhere", [](UnitInfoData& d) { d.IsTraining = true; }},
  };
  int n = 0;
  for (const auto& c : cases) {
    // The number is part of the trace because gym and kitchen occur twice and the room name alone
    // would not tell which case failed.
    SCOPED_TRACE(std::string(c.room) + " #" + std::to_string(n));
    told.clear();
    auto d = Dweller("d" + std::to_string(n++), c.room);
    c.state(*d);
    PickMove(*d);
    EXPECT_FALSE(warning->Shown());
    EXPECT_EQ(told.size(), 1u) << "only the move itself";
  }
  // A dweller the roster does not know.
  GameEvents::OnSelectedCharacterForMovement.Invoke("stranger", "gym");
  // No case above opened the popup, so it would be shown here only if the unknown UID had opened
  // it. The room is a real gym, which leaves the missing dweller as the sole reason.
  EXPECT_FALSE(warning->Shown());
}

// The move was already announced when it was picked. Yes therefore has nothing to add and just
// closes, while No has to call the move off, and does so before the close is announced.
TEST_F(MoveWarningTest, NoCancelsTheMoveThenClosesAndYesOnlyCloses) {
  auto d = Dweller("d1", "gym");
  d->IsTraining = true;
  PickMove(*d);
  ASSERT_TRUE(warning->Shown());
  told.clear();
  warning->No();
  EXPECT_FALSE(warning->Shown());
  EXPECT_EQ(told, (std::vector<std::string>{"cancel move d1", "warning closed"}));

  // The dweller is still training, so a second pick after No warns again: answering once does not
  // silence the popup for that dweller.
  PickMove(*d);
  ASSERT_TRUE(warning->Shown());
  told.clear();
  warning->Yes();
  EXPECT_FALSE(warning->Shown());
  EXPECT_EQ(told, std::vector<std::string>{"warning closed"});
}

// ---- the selected-dweller panel

class SelectionPanelTest : public TrainingPanelsTest {
 protected:
  // Built on an inactive object and activated last, like the other two widgets, with all buttons,
  // texts, sprites and messages filled in between.
  SelectionPanelTest() {
    engine::GameObject& object = engine.CreateObject("ZizerizCharacterSelectionUI");
    object.SetActive(false);
    object.AddComponent<engine::ui::Canvas>();
    panel = &object.AddComponent<ZizerizCharacterSelectionUI>();
    panel->_btnEquipment = Part<engine::ui::Button>(object, "Equipment");
    panel->_btnMovement = Part<engine::ui::Button>(object, "Move");
    panel->_btnCancel = Part<engine::ui::Button>(object, "Cancel");
    panel->_btnTrainingSpeedUp = Part<engine::ui::Button>(object, "SpeedUp");
    // The price, level and icon parts are children of the speed-up button, so they belong to one
    // row, and RowShown needs to ask for the button alone.
    engine::GameObject& speedUp = panel->_btnTrainingSpeedUp->gameObject();
    panel->_txtTrainingCost = Part<engine::ui::Text>(speedUp, "Cost");
    panel->_txtTrainingFreeCost = Part<engine::ui::Text>(speedUp, "Free");
    panel->_imgTrainingCostHC = Part<engine::ui::Image>(speedUp, "HC");
    panel->_txtTrainingCurrentLevel = Part<engine::ui::Text>(speedUp, "Current");
    panel->_txtTrainingNextLevel = Part<engine::ui::Text>(speedUp, "Next");
    panel->_imgSpeedUpIcon = Part<engine::ui::Image>(speedUp, "Icon");
    // Expected on the food and gunpowder icons as well as on the account icon, despite the field's
    // name.
    panel->_colorSpeedUpAccount = kTint;
    panel->_spriteFighterIcon = Sprite("fighter");
    panel->_spriteAccountIcon = Sprite("account");
    panel->_spriteFoodIcon = Sprite("food");
    panel->_spriteGunpowderIcon = Sprite("gunpowder");
    panel->_txtName = Part<engine::ui::Text>(object, "Name");
    panel->_txtLevel = Part<engine::ui::Text>(object, "Level");
    panel->_txtMaxTraining = Part<engine::ui::Text>(object, "Max");
    // Four different texts, so a message taken from the wrong room is noticed.
    panel->_messageMaxGymLevel = "gym cap";
    panel->_messageMaxAccountOfficeLevel = "office cap";
    panel->_messageMaxKitchenLevel = "kitchen cap";
    panel->_messageMaxArmourerLevel = "academy cap";
    object.SetActive(true);
  }
  // Selects through a new character each time, which suits tests that hide the panel in between.
  // To select the same character again, call Character once and raise the event with its result.
  void Select(const std::shared_ptr<UnitInfoData>& d) { CharacterBase::OnSelected.Invoke(Character(d)); }
  bool RowShown() const { return Active(*panel->_btnTrainingSpeedUp); }
  bool CapShown() const { return Active(*panel->_txtMaxTraining); }

  ZizerizCharacterSelectionUI* panel = nullptr;
};

// The cap is reached at the maximum itself: with a maximum of 5, level 4 shows no message while 5
// and 6 do.
TEST_F(SelectionPanelTest, TheCapMessageShowsAtTheRoomsMaxTrainingLevelAndNotOneBelow) {
  using Level = int UnitInfoData::*;
  const struct {
    const char* room;
    Level level;
    const char* message;
  } kinds[] = {
      {"gym", &UnitInfoData::TrainingLevel, "gym cap"},
      {"office", &UnitInfoData::AccountLevel, "office cap"},
      {"kitchen", &UnitInfoData::FoodLevel, "kitchen cap"},
      {"academy", &UnitInfoData::GunpowderLevel, "academy cap"},
  };
  int n = 0;
  for (const auto& k : kinds) {
    for (const int level : {kMaxTrainingLevel - 1, kMaxTrainingLevel, kMaxTrainingLevel + 1}) {
      SCOPED_TRACE(std::string(k.room) + " at " + std::to_string(level));
      panel->HideSelection();
      // The text could still hold the previous case's message, which would let a case pass without
      // the panel having written anything.
      panel->_txtMaxTraining->text.clear();
      auto d = Dweller("d" + std::to_string(n++), k.room);
      // Every other track at the cap: only the room's own one counts.
      d->TrainingLevel = d->AccountLevel = d->FoodLevel = d->GunpowderLevel = kMaxTrainingLevel;
      (*d).*k.level = level;
      Select(d);
      ASSERT_TRUE(panel->Shown());
      const bool capped = level >= kMaxTrainingLevel;
      EXPECT_EQ(CapShown(), capped);
      // Below the cap only the visibility matters, so what the hidden text holds is not checked.
      if (capped) {
        EXPECT_EQ(panel->_txtMaxTraining->text, k.message);
      }
    }
  }
}

// Follows one training as its time runs down, with the panel open throughout: 91 s costs 8, 61 s
// costs 6, and 60 s and less is free. The test changes the record directly and raises no event, so
// the new price must come from the panel's own refresh.
TEST_F(SelectionPanelTest, AGymTrainingWithinTheFreeTimeLooksFreeAndStaysFree) {
  auto d = Dweller("d1", "gym");
  d->IsTraining = true;
  d->TrainingLevel = 2;
  d->TrainingRemainingTime = 91;
  Select(d);
  ASSERT_TRUE(RowShown());
  EXPECT_EQ(panel->_txtTrainingCost->text, "8");
  EXPECT_TRUE(Active(*panel->_txtTrainingCost));
  EXPECT_TRUE(Active(*panel->_imgTrainingCostHC));
  EXPECT_FALSE(Active(*panel->_txtTrainingFreeCost));
  EXPECT_EQ(panel->_txtTrainingCurrentLevel->text, "2");
  EXPECT_EQ(panel->_txtTrainingNextLevel->text, "3");
  EXPECT_EQ(SpriteName(*panel->_imgSpeedUpIcon), "fighter");
  EXPECT_EQ(panel->_imgSpeedUpIcon->color, engine::Color::white());
  // The price is read every frame.
  d->TrainingRemainingTime = 61;
  Frames(1);
  EXPECT_EQ(panel->_txtTrainingCost->text, "6");
  d->TrainingRemainingTime = 60;
  Frames(1);
  EXPECT_TRUE(Active(*panel->_txtTrainingFreeCost));
  EXPECT_FALSE(Active(*panel->_txtTrainingCost));
  EXPECT_FALSE(Active(*panel->_imgTrainingCostHC));
  d->TrainingRemainingTime = 12;
  // Several frames, so that a price coming back in a later refresh would be caught, and not just
  // the switch to free.
  Frames(3);
  EXPECT_TRUE(Active(*panel->_txtTrainingFreeCost));
  EXPECT_FALSE(Active(*panel->_txtTrainingCost));
  // The training ends: the row goes.
  d->IsTraining = false;
  // One refresh is enough for the row to go once its track has stopped, although 12 s are still
  // left on the record: the flag decides, not the time.
  Frames(1);
  EXPECT_FALSE(RowShown());
}

// All four tracks run in each case, so the room alone picks the row's content. Rooms that train
// nothing must show neither the row nor a cap, even with running tracks and very high levels.
TEST_F(SelectionPanelTest, EachTrainingRoomShowsItsOwnTrackWhileOtherRoomsShowNoRowAndNoCap) {
  const struct {
    const char* room;
    const char* icon;  // null: no row
    const char* price;
    const char* current;
  } cases[] = {
      {"gym", "fighter", "8", "2"},      {"office", "account", "14", "3"}, {"kitchen", "food", "20", "4"},
      {"academy", "gunpowder", "28", "6"}, {"shop", nullptr, "", ""},    {"barracks", nullptr, "", ""},
      {"command", nullptr, "", ""},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.room);
    panel->HideSelection();
    auto d = Dweller("d" + std::to_string(n++), c.room);
    d->IsTraining = d->IsAccountTraining = d->IsFoodTraining = d->IsGunpowderTraining = true;
    d->TrainingLevel = 2;
    d->AccountLevel = 3;
    d->FoodLevel = 4;
    // Above the cap of 5, and the academy still expects its row, with 7 as the next level: a
    // running training is shown whatever the cap says.
    d->GunpowderLevel = 6;
    d->TrainingRemainingTime = 100;
    d->AccountTrainingRemainingTime = 200;
    d->FoodTrainingRemainingTime = 300;
    d->GunpowderTrainingRemainingTime = 400;
    if (!c.icon) d->TrainingLevel = d->AccountLevel = d->FoodLevel = d->GunpowderLevel = 99;  // would cap anywhere
    Select(d);
    // The checks come after two refreshes, so a row that is right on selection but changed by a
    // later frame would fail here.
    Frames(2);
    ASSERT_TRUE(panel->Shown());
    EXPECT_EQ(RowShown(), c.icon != nullptr);
    if (!c.icon) {
      EXPECT_FALSE(CapShown());
      continue;
    }
    EXPECT_EQ(SpriteName(*panel->_imgSpeedUpIcon), c.icon);
    // The fighter icon keeps its own colours under white, and the other three take the tint, as in
    // the speed-up row.
    EXPECT_EQ(panel->_imgSpeedUpIcon->color, std::string(c.icon) == "fighter" ? engine::Color::white() : kTint);
    EXPECT_EQ(panel->_txtTrainingCost->text, c.price);
    EXPECT_EQ(panel->_txtTrainingCurrentLevel->text, c.current);
    EXPECT_EQ(panel->_txtTrainingNextLevel->text, std::to_string(std::stoi(c.current) + 1));
    // The level text is the fighter level in every room.
    EXPECT_EQ(panel->_txtLevel->text, "[Level 2]");
  }
}

// The panel must not wait for the cloud. Both events, the closing and the cleared dweller are
// checked before a frame has run, and the request is checked afterwards.
TEST_F(SelectionPanelTest, ASpeedUpClosesThePanelAtOnceBeforeTheServerAnswers) {
  const struct {
    const char* room;
    const char* speedUp;
    const char* function;
  } cases[] = {
      {"gym", "fighter speed-up ", "speedUpTrainingDweller"},
      {"office", "account speed-up ", "speedUpAccountTrainingDweller"},
      {"kitchen", "food speed-up ", "speedUpFoodTrainingDweller"},
      {"academy", "gunpowder speed-up ", "speedUpGunpowderTrainingDweller"},
  };
  // Keeps the cloud's answers back until Release, so requests are recorded while nothing that an
  // answer would trigger can close the panel instead.
  cloud->hold = true;
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.room);
    cloud->calls.clear();
    auto d = Dweller("d" + std::to_string(n++), c.room);
    // Every track runs: the room picks which one.
    d->IsTraining = d->IsAccountTraining = d->IsFoodTraining = d->IsGunpowderTraining = true;
    Select(d);
    ASSERT_TRUE(panel->Shown());
    told.clear();
    panel->SpeedUpTraining();
    EXPECT_FALSE(panel->Shown());
    EXPECT_EQ(panel->Data(), nullptr);
    // The manager is asked first and the selection is cancelled second. The cancel still names the
    // dweller although the panel's data is already null once the call returns.
    EXPECT_EQ(told, (std::vector<std::string>{c.speedUp + d->UID, "cancel selection " + d->UID}));
    Frames(2);
    EXPECT_EQ(Functions(), std::vector<std::string>{c.function}) << "asked, not answered yet";
  }
  // Lets the held answers through, and the frames after it deliver them while the dwellers and
  // managers still exist.
  cloud->Release();
  Frames(2);
}

// Covers the three outcomes of a selection: the same character again closes the panel, another one
// replaces the dweller without a close in between, and one without a dweller is ignored.
TEST_F(SelectionPanelTest, ASecondSelectionOfTheSameDwellerClosesAnotherSwitches) {
  auto a = Dweller("a", "gym");
  a->TrainingLevel = 3;
  auto b = Dweller("b", "shop");
  b->TrainingLevel = 7;
  // Kept in a variable because a second call would create a different character, and the repeated
  // selection has to come from the same one.
  CharacterBase& characterA = Character(a);
  CharacterBase::OnSelected.Invoke(characterA);
  ASSERT_TRUE(panel->Shown());
  EXPECT_EQ(panel->_txtName->text, "Name of a");
  EXPECT_EQ(panel->_txtLevel->text, "[Level 3]");
  CharacterBase::OnSelected.Invoke(characterA);
  EXPECT_FALSE(panel->Shown());
  EXPECT_EQ(panel->Data(), nullptr);
  // Opens the panel again after the toggle closed it, so the selection of b that follows meets an
  // open panel and tests the switch.
  CharacterBase::OnSelected.Invoke(characterA);
  Select(b);
  EXPECT_TRUE(panel->Shown());
  EXPECT_EQ(panel->Data(), b);
  EXPECT_EQ(panel->_txtName->text, "Name of b");
  EXPECT_EQ(panel->_txtLevel->text, "[Level 7]");
  // A character without a dweller changes nothing.
  engine::GameObject& bare = engine.CreateObject("bare");
  // Built by hand, because Character would give it a record, and here the dweller must stay unset.
  bare.AddComponent<Health>();
  CharacterBase::OnSelected.Invoke(bare.AddComponent<CharacterBase>());
  EXPECT_EQ(panel->Data(), b);
}

// The level text is rewritten by the collection event and not by a new selection. While the panel
// is hidden the event is ignored, so the text keeps the last level that it showed.
TEST_F(SelectionPanelTest, ACollectedTrainingRewritesTheLevelWhileShownOnly) {
  auto d = Dweller("d1", "gym");
  d->TrainingLevel = 3;
  // A different dweller with level 1, so writing the event's dweller instead of the shown one
  // would give "[Level 1]".
  auto other = Dweller("d2", "gym");
  Select(d);
  d->TrainingLevel = 4;
  // Any dweller's collection: the text is the shown dweller's level.
  GameEvents::OnRecollectTrainingCompleted.Invoke(*other);
  EXPECT_EQ(panel->_txtLevel->text, "[Level 4]");
  panel->HideSelection();
  // With the panel hidden this would read "[Level 5]" if the event were still handled; the text is
  // expected to stay at 4.
  d->TrainingLevel = 5;
  GameEvents::OnRecollectTrainingCompleted.Invoke(*d);
  EXPECT_EQ(panel->_txtLevel->text, "[Level 4]");
}

// Each of these events has to hide the panel and clear its dweller, since leaving Data() set would
// make the next selection look like a change from a dweller that is no longer shown.
TEST_F(SelectionPanelTest, TheScreensThatTakeOverHideIt) {
  ZizerizModuleData room;
  SlotMarketData slot;
  // Two events take a room or a slot as argument, so those lambdas refer to the blank locals
  // above, which outlive the loop.
  const struct {
    const char* name;
    std::function<void()> raise;
  } cases[] = {
      {"room selected", [&] { GameEvents::OnSelectZizerizModule.Invoke(room); }},
      {"global view", [] { GameEvents::OnGlobalView.Invoke(); }},
      {"market", [] { GameEvents::OnOpenMarket.Invoke(MarketFocusType{}); }},
      {"building mode", [&] { GameEvents::OnStartBuildingMode.Invoke(slot); }},
      {"rotation", [] { GameEvents::OnStartZizerizRotation.Invoke(); }},
      {"missions", [] { MissionsManager::OnOpenPopup.Invoke(); }},
      {"inventory", [] { InventoryManager::OnOpen.Invoke(); }},
  };
  auto d = Dweller("d1", "gym");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The panel is closed again by the end of each case, so this opens it anew and the hiding can
    // be credited to the event of the case.
    Select(d);
    ASSERT_TRUE(panel->Shown());
    c.raise();
    EXPECT_FALSE(panel->Shown());
    EXPECT_EQ(panel->Data(), nullptr);
  }
  Select(d);
  // The start of a rotation is among the hiding events and its end is not. The panel was selected
  // again just before, so it must survive this call.
  GameEvents::OnEndZizerizRotation.Invoke();
  EXPECT_TRUE(panel->Shown()) << "the end of a rotation keeps it";
}

// The dwellers are idle, so the extra "trying" event depends on the room's kind and not on a
// running training. Only the gym and the office have one; the kitchen and the shop raise the move
// alone.
TEST_F(SelectionPanelTest, MoveAsksTheRoomsToMoveTheDwellerAndTellsWhichTrainingItLeaves) {
  const struct {
    const char* room;
    const char* trying;  // null: none
  } cases[] = {{"gym", "trying fighter move "}, {"office", "trying account move "}, {"kitchen", nullptr}, {"shop", nullptr}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.room);
    auto d = Dweller("d" + std::to_string(n++), c.room);
    Select(d);
    told.clear();
    panel->Move();
    EXPECT_FALSE(panel->Shown());
    // The move is expected first and the "trying" event second. Both name the dweller although the
    // panel has been closed by the time Move returns.
    std::vector<std::string> expected{"move " + d->UID + " from " + c.room};
    if (c.trying) expected.push_back(c.trying + d->UID);
    EXPECT_EQ(told, expected);
  }
  // Without a dweller the buttons but Cancel do nothing.
  told.clear();
  panel->Move();
  panel->Inventory();
  panel->SpeedUpTraining();
  EXPECT_TRUE(told.empty());
  // The last Move left the panel without a dweller. Cancel still raises its event, which needs a
  // record, so the listener gets one with an empty UID and the logged line ends after the prefix.
  panel->Cancel();
  EXPECT_EQ(told, std::vector<std::string>{"cancel selection "});
}

// A preparation sets which buttons can be pressed and whether the tutorial state is on. Each is
// run from both states, because one of them leaves the state as it was.
TEST_F(SelectionPanelTest, TheTutorialPreparationsLockTheButtonsAsTheirTableSays) {
  using P = ZizerizCharacterSelectionUI;
  using Op = std::function<void(P&)>;
  // The last two columns give the expected state when starting from off and from on. They differ
  // for "disabled" alone: it locks all three buttons but keeps the state, so it gives false from
  // off and true from on.
  const struct {
    const char* name;
    Op op;
    bool equipment, movement, cancel;
    bool stateFromOff, stateFromOn;
  } cases[] = {
      {"reset", [](P& p) { p.FTUEResetState(); }, true, true, true, false, false},
      {"first move", [](P& p) { p.FTUEFirstTimeDwellerMovementSelection(); }, false, true, false, true, true},
      {"first inventory", [](P& p) { p.FTUEFirstTimeDwellerInventorySelection(); }, true, false, false, true,
       true},
      {"second move", [](P& p) { p.FTUESecondTimeDwellerMovementSelection(); }, false, true, false, true, true},
      {"disabled", [](P& p) { p.FTUEDisabled(); }, false, false, false, false, true},
      {"recollection", [](P& p) { p.FTUEUnitInventorySelectionForRecollection(); }, true, false, false, true,
       true},
  };
  for (const auto& c : cases) {
    for (const bool fromOn : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (fromOn ? " from on" : " from off"));
      // From the opposite locks, so that an operation leaving a button alone shows.
      panel->FTUEDisabled();
      // FTUEDisabled does not touch the state, so another call has to set it: the first move turns
      // it on and the reset turns it off.
      if (fromOn) {
        panel->FTUEFirstTimeDwellerMovementSelection();
      } else {
        panel->FTUEResetState();
      }
      // Done after the state is set, because the calls above write the locks too and would
      // overwrite these values.
      panel->_btnEquipment->interactable = !c.equipment;
      panel->_btnMovement->interactable = !c.movement;
      panel->_btnCancel->interactable = !c.cancel;
      c.op(*panel);
      EXPECT_EQ(panel->_btnEquipment->interactable, c.equipment);
      EXPECT_EQ(panel->_btnMovement->interactable, c.movement);
      EXPECT_EQ(panel->_btnCancel->interactable, c.cancel);
      EXPECT_EQ(panel->FTUEState(), fromOn ? c.stateFromOn : c.stateFromOff);
      EXPECT_TRUE(panel->_btnEquipment->gameObject().activeSelf()) << "a locked button stays in view";
    }
  }
  // A completed step undoes the locks.
  panel->FTUEFirstTimeDwellerInventorySelection();
  // The inventory step had locked Move and Cancel, so those two show the unlocking. Equipment was
  // never locked by it and is not checked.
  GameEvents::OnFTUEStepWasCompleted.Invoke();
  EXPECT_TRUE(panel->_btnMovement->interactable);
  EXPECT_TRUE(panel->_btnCancel->interactable);
  EXPECT_FALSE(panel->FTUEState());
}

// Connects a real tutorial listener to the panel, so a step announced to the listener reaches the
// panel's preparation, and the button pressed next reports the step as completed. Outside a step
// the same buttons still work and close the panel, but report nothing.
TEST_F(SelectionPanelTest, MoveAndEquipmentReportTheGuidedActionOnlyInTheirTutorialStep) {
  using P = ZizerizCharacterSelectionUI;
  // Each row ties a tutorial step to the panel method that prepares for it. The list is moved into
  // the listener and not used afterwards.
  std::vector<FTUEElementListener::FTUEEvent> rows;
  rows.push_back(FTUEElementListener::Row(FTUEStep::SELECT_DWELLER_MOVEMENT_FIRST_TIME, *panel,
                                          &P::FTUEFirstTimeDwellerMovementSelection));
  rows.push_back(FTUEElementListener::Row(FTUEStep::SELECT_DWELLER_INVENTORY, *panel,
                                          &P::FTUEFirstTimeDwellerInventorySelection));
  FTUEElementListener& listener = FTUEElementListener::Add(*panel, std::move(rows), &P::FTUEDisabled, nullptr);
  listener._canDebug = false;
  int completed = 0;
  // The listener holds a reference to the local counter, and the fixture's destructor does not
  // cover this event, so it is removed at the end of the test before the counter goes out of
  // scope.
  GameEvents::OnFTUEStepWasCompleted.Add(this, [&completed] { ++completed; });
  const struct {
    const char* name;
    FTUEStep step;  // NONE: no step announced
    std::function<void(P&)> press;
    int completions;
  } cases[] = {
      {"move in its step", FTUEStep::SELECT_DWELLER_MOVEMENT_FIRST_TIME, [](P& p) { p.Move(); }, 1},
      {"equipment in its step", FTUEStep::SELECT_DWELLER_INVENTORY, [](P& p) { p.Inventory(); }, 1},
      {"move outside the tutorial", FTUEStep::NONE, [](P& p) { p.Move(); }, 0},
      {"equipment outside the tutorial", FTUEStep::NONE, [](P& p) { p.Inventory(); }, 0},
  };
  auto d = Dweller("d1", "shop");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    completed = 0;
    // Clears the tutorial state and unlocks the buttons, so a case without a step cannot inherit
    // the previous step.
    panel->FTUEResetState();
    if (c.step != FTUEStep::NONE) listener.FtueEventWasCalled(c.step);
    // Selected after the step is announced, so the selection must leave the tutorial state alone
    // for the press to be counted.
    Select(d);
    c.press(*panel);
    EXPECT_FALSE(panel->Shown());
    EXPECT_EQ(completed, c.completions);
  }
  GameEvents::OnFTUEStepWasCompleted.RemoveAll(this);
}

}  // namespace
}  // namespace burrow
