// The selected-room panel, its bars and its upgrade sheet over a small shelter: which
// controls a slot shows, the speed-up price, the training rows, the sheet's requirements and
// prices, and the events each action raises.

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
#include "workshops/crafting/CraftingUI.h"
#include "world/missions/MissionsManager.h"
#include "zizeriz/ProgressBarModuleInformation.h"
#include "zizeriz/SpeedUpDwellerTrainingButton.h"
#include "zizeriz/UnlockZizerizModuleSlot.h"
#include "zizeriz/ZizerizManager.h"
#include "zizeriz/ZizerizModule.h"
#include "zizeriz/ZizerizModuleSelectionUI.h"

namespace burrow {
namespace {

using Types = ZizerizModuleSettingData::ZizerizModuleTypes;
using Resources = ZizerizModuleSettingData::ZizerizModuleResources;
using Kind = ZizerizModuleSettingData;
using Row = ZizerizModuleSettingData::ZizerizModuleLevel;
// The only time the shelter's server clock gives in these tests, so the start stamp of an upgrade
// can be compared for equality instead of within a tolerance.
constexpr int64_t kNow = 1'700'000'000'000;

// Reads the object's own flag and ignores its parents. A control inside a closed sheet can
// therefore still count as active; where the sheet above matters, the bar test uses
// activeInHierarchy instead.
bool Active(const engine::Component& c) { return c.gameObject().activeSelf(); }
bool Active(const engine::GameObject& o) { return o.activeSelf(); }

// Builds a player, a roster, a shelter and one panel afresh for each test, and records the events
// the panel raises as short strings in `told`. Tests drive the panel through selection events or
// its public methods, then compare the whole list, so an extra event, a lacking one or a changed
// order fails them.
class RoomPanelTest : public ::testing::Test, protected testing::CloudTestBed {
 protected:
  // The title data is saved before it is changed, and the destructor puts it back. The player, the
  // roster and the shelter exist before BuildPanel switches the panel's object on, and the
  // listeners are added last, so nothing raised during the building reaches `told`.
  RoomPanelTest() {
    MyProfile::sessionTicket = "TICKET";
    TitleData::cloudscriptVersion = -1;
    savedGameData_ = TitleData::gameData;
    savedCrafting_ = TitleData::craftingData;
    // Free up to 60 s, then 2 for each started 30 s; 100 soft currency per hard.
    TitleData::gameData.speedUpFreeTime = 60;
    // The price counts started units: 91 s is four units of 30 s, so 8 and not 6. Changing any of
    // these four prices changes the expected costs in the tests below, such as 14 for 200 s and 43
    // for an instant upgrade.
    TitleData::gameData.speedUpUnitTime = 30;
    TitleData::gameData.speedUpCostPerUnitTime = 2;
    TitleData::gameData.equivalenceHCtoSC = 100;
    player = &engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    // Must follow the price assignments above; taken earlier, the player's own record would hold
    // the saved prices and not the ones the tests expect.
    player->GameData = TitleData::gameData;
    player->SetFTUEWasCompleted(true);
    player->HardCurrency = 100;
    player->Money = 1000;
    player->MaxMoneyCapacity = 5000;
    // Three builders leave room for the few upgrades a test has running at once. The test of busy
    // builders lowers the number itself.
    Builders(3);
    engine::GameObject& managers = engine.CreateObject("Managers");
    roster = &managers.AddComponent<DwellersManager>();
    managers.AddComponent<DwellersTrainingManager>().Init();
    shelter = &engine.CreateObject("ZizerizManager").AddComponent<ZizerizManager>();
    shelter->_serverClock = [] { return kNow; };
    // Each test starts with this kind known to the shelter but with no room of it. Its five rows
    // allow the vault levels up to 4 that the requirement test sets, and the money resource makes
    // its second bar show the player's money.
    vault = NewKind("zizeriz_module_vault", Types::SUPPORT, 5);
    vault->DisplayName = "Vault";
    vault->Resource = Resources::MONEY;
    BuildPanel();

    // Listeners are keyed by the fixture's address, which is what the destructor's RemoveAll calls
    // use to take them off. An event added here needs its matching line there.
    GameEvents::OnTryUpgradingWhenOtherModuleIsUnderConstruction.Add(this, [this] { told.push_back("builders busy"); });
    GameEvents::OnErrorNotPassLevelUpRequirements.Add(this, [this] { told.push_back("requirements"); });
    GameEvents::OnErrorHardCurrencyNotEnough.Add(this, [this] { told.push_back("hc short"); });
    // Keeps the continuation instead of running it, so a test can play the purchase later, after
    // changing the selection. The first number is the soft currency lacking and the second the
    // hard currency asked for it.
    GameEvents::OnSoftCurrencyIsNotEnoughToUpgradeZizerizModule.Add(
        this, [this](int missing, int price, std::function<void()> then) {
          told.push_back("sc short " + std::to_string(missing) + " for " + std::to_string(price));
          continuation = std::move(then);
        });
    // Makes one handler for each slot event, which writes the event's word, the slot's UID and the
    // price, as in "regular zizeriz_module_0_1 300". The inner lambda copies the pointer `what`,
    // which stays good because string literals last for the whole program.
    const auto slotEvent = [this](const char* what) {
      return [this, what](ZizerizModuleData& d, int price) {
        told.push_back(std::string(what) + " " + d.UID + " " + std::to_string(price));
      };
    };
    GameEvents::OnZizerizModuleRegularUpgrade.Add(this, slotEvent("regular"));
    GameEvents::OnZizerizModuleInstantUpgrade.Add(this, slotEvent("instant"));
    GameEvents::OnZizerizModuleSpeedUpUpgrade.Add(this, slotEvent("speed-up"));
    GameEvents::OnAskForBuildingRoomAssistance.Add(this, [this](std::string uid) { told.push_back("build " + uid); });
    GameEvents::OnRotateZizerizToColumn.Add(this, [this](int face) { told.push_back("rotate " + std::to_string(face)); });
    GameEvents::OnZizerizUpgradeOptionClosed.Add(this, [this] { told.push_back("sheet closed"); });
    CraftingUI::OnOpenWeaponCraftingUI.Add(this, [this] { told.push_back("weapon workshop"); });
    cloud->hold = true;  // the shelter's calls wait; the panel is what is tested
  }
  // The events and the title data are static and outlive the fixture, while the handlers capture
  // `this`. Left registered, they would write into a destroyed object as soon as the next test
  // raised an event.
  ~RoomPanelTest() override {
    GameEvents::OnTryUpgradingWhenOtherModuleIsUnderConstruction.RemoveAll(this);
    GameEvents::OnErrorNotPassLevelUpRequirements.RemoveAll(this);
    GameEvents::OnErrorHardCurrencyNotEnough.RemoveAll(this);
    GameEvents::OnSoftCurrencyIsNotEnoughToUpgradeZizerizModule.RemoveAll(this);
    GameEvents::OnZizerizModuleRegularUpgrade.RemoveAll(this);
    GameEvents::OnZizerizModuleInstantUpgrade.RemoveAll(this);
    GameEvents::OnZizerizModuleSpeedUpUpgrade.RemoveAll(this);
    GameEvents::OnAskForBuildingRoomAssistance.RemoveAll(this);
    GameEvents::OnRotateZizerizToColumn.RemoveAll(this);
    GameEvents::OnZizerizUpgradeOptionClosed.RemoveAll(this);
    CraftingUI::OnOpenWeaponCraftingUI.RemoveAll(this);
    TitleData::gameData = savedGameData_;
    TitleData::craftingData = savedCrafting_;
    MyProfile::sessionTicket.clear();
  }

  // Reads the whole progress record, changes one field and hands it back through the setter, so
  // the player's other progress stays as it was.
  void Builders(int n) {
    profile::PlayerProgressData progress = player->PlayerProgressData();
    progress.constructorsUnlocked = n;
    player->SetPlayerProgressData(progress);
  }
  // A kind of `levels` rows: row i holds 4 + i places, costs 300 and 600 s to leave, caps
  // production at 360 and training at 5 + i.
  std::shared_ptr<Kind> NewKind(const std::string& uid, Types type, int levels) {
    auto kind = std::make_shared<Kind>();
    kind->UID = uid;
    kind->DisplayName = "Kind " + uid;
    kind->Type = type;
    kind->Description = "About " + uid;
    // Row i describes level i + 1, so a room at level 1 reads Levels[0] and the gain of its
    // upgrade is row 1 less row 0: 5 - 4 places, 400 - 360 production and 2000 - 1000 capacity.
    // The bar test's "+ 1", "+ 40" and "+ 1000" come from here.
    for (int i = 0; i < levels; ++i) {
      Row row;
      row.dwellersCapacity = 4 + i;
      row.upgradeCostSC = 300;
      row.upgradeTime = 600;
      row.maxProductionAmount = 360 + 40 * i;
      row.maxTrainingLevel = 5 + i;
      row.maxResourceCapacity = 1000 * (i + 1);
      kind->Levels.push_back(row);
    }
    // The shelter and the caller refer to the same object, so a test may still change a row's
    // price, requirements or unlocks after the kind is registered, and rooms made from it see the
    // change.
    shelter->_zizerizModuleSettingsData.push_back(kind);
    return kind;
  }
  // Adds a slot to the shelter's data only; no scene room is made. The slot is held by shared
  // pointer, so the returned reference stays good when later calls make the list grow. The newest
  // slot is the last in the list, which the guidance test relies on.
  ZizerizModuleData& Room(const std::string& uid, const std::shared_ptr<Kind>& kind, int level) {
    auto room = std::make_shared<ZizerizModuleData>();
    room->UID = uid;
    room->CurrentLevel = level;
    room->LoadSettings(kind);
    shelter->_zizerizModulesData.push_back(room);
    return *room;
  }
  // Makes a named child with one component and returns the engine's reference to it. Being a
  // child, it is hidden in the hierarchy whenever its parent is inactive, although its own flag
  // stays set.
  template <class T>
  engine::Ref<T> Part(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& child = engine.CreateObject(name);
    child.SetParent(&parent);
    return child.AddComponent<T>().template refAs<T>();
  }
  engine::Ref<engine::GameObject> Node(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& child = engine.CreateObject(name);
    child.SetParent(&parent);
    return child.ref();
  }
  engine::Ref<SpeedUpDwellerTrainingButton> TrainingRow(engine::GameObject& parent, const std::string& name) {
    auto row = Part<SpeedUpDwellerTrainingButton>(parent, name);
    row->_txtDwellerName = Part<engine::ui::Text>(row->gameObject(), "Name");
    row->_txtTrainingCost = Part<engine::ui::Text>(row->gameObject(), "Cost");
    return row;
  }
  // The bar's `_content` is a child apart from the bar object, so the two can be switched
  // separately. A bar is seen only when both, and the sheet they hang from, are active.
  engine::Ref<ProgressBarModuleInformation> Bar(engine::GameObject& parent, const std::string& name) {
    auto bar = Part<ProgressBarModuleInformation>(parent, name);
    bar->_content = Node(bar->gameObject(), "Content");
    bar->_txtTitle = Part<engine::ui::Text>(bar->gameObject(), "Title");
    bar->_txtCurrentAmount = Part<engine::ui::Text>(bar->gameObject(), "Amount");
    bar->_txtUpgrade = Part<engine::ui::Text>(bar->gameObject(), "Upgrade");
    bar->_imgProgressBarFill = Part<engine::ui::Image>(bar->gameObject(), "Fill");
    return bar;
  }
  // The object is inactive while its parts are wired and is switched on in the last line, so that
  // activation finds the references in place. Some references stay empty, among them the sheet's
  // two close buttons and the description texts, so the panel has to work without them in most
  // tests.
  void BuildPanel() {
    engine::GameObject& object = engine.CreateObject("ZizerizModuleSelectionUI");
    object.SetActive(false);
    object.AddComponent<engine::ui::Canvas>();
    panel = &object.AddComponent<ZizerizModuleSelectionUI>();
    using Button = engine::ui::Button;
    using Text = engine::ui::Text;
    panel->_btnInfo = Part<Button>(object, "Info");
    panel->_btnUpgrade = Part<Button>(object, "Upgrade");
    panel->_btnSpeedUp = Part<Button>(object, "SpeedUp");
    panel->_btnRepair = Part<Button>(object, "Repair");
    panel->_btnCancel = Part<Button>(object, "Cancel");
    panel->_btnSpeedUpTraining0 = TrainingRow(object, "Training0");
    panel->_btnSpeedUpTraining1 = TrainingRow(object, "Training1");
    panel->_btnRepairWorkshop = Part<Button>(object, "RepairWorkshop");
    panel->_btnSuppliesWorkshop = Part<Button>(object, "SuppliesWorkshop");
    panel->_btnSuppliesLab = Part<Button>(object, "SuppliesLab");
    panel->_btnWeaponWorkshop = Part<Button>(object, "WeaponWorkshop");
    panel->_btnOutfitWorkshop = Part<Button>(object, "OutfitWorkshop");
    panel->_txtName = Part<Text>(object, "Name");
    panel->_txtLevel = Part<Text>(object, "Level");
    panel->_txtButtonUpgrade = Part<Text>(object, "UpgradeLabel");
    panel->_txtSpeedUpCost = Part<Text>(object, "SpeedUpCost");
    panel->_speedUpCostContainer = Node(object, "CostContainer");
    panel->_speedUpFreeCostContainer = Node(object, "FreeContainer");
    panel->_informationPopup = Node(object, "Information");
    panel->_informationPopup->SetActive(false);
    panel->_informationProgressBarsContainer = Node(*panel->_informationPopup, "Bars");
    panel->_progressBarRoomCapacity = Bar(object, "Capacity");
    panel->_progressBarResourceProduction = Bar(object, "Production");
    panel->_upgradePopup = Node(object, "UpgradeSheet");
    panel->_upgradePopup->SetActive(false);
    engine::GameObject& sheet = *panel->_upgradePopup;
    panel->_upgradePopupContent = Node(sheet, "Content");
    panel->_upgradeProgressBarsContainer = Node(sheet, "Bars");
    panel->_txtUpgradeName = Part<Text>(sheet, "Title");
    panel->_txtUpgradeLabel = Part<Text>(sheet, "Label");
    panel->_txtUpgradeRegularCost = Part<Text>(sheet, "RegularCost");
    panel->_txtUpgradeRegularTime = Part<Text>(sheet, "RegularTime");
    panel->_txtUpgradeInstantCost = Part<Text>(sheet, "InstantCost");
    panel->_btnInstantUpgrade = Part<Button>(sheet, "Instant");
    panel->_btnRegularUpgrade = Part<Button>(sheet, "Regular");
    // The test of requirements reads the enabled or disabled colour from an Image on the button's
    // own object, so both action buttons get one here.
    panel->_btnInstantUpgrade->gameObject().AddComponent<engine::ui::Image>();
    panel->_btnRegularUpgrade->gameObject().AddComponent<engine::ui::Image>();
    panel->_requirementsContainer = Node(sheet, "Requirements");
    panel->_txtRequirements = Part<Text>(*panel->_requirementsContainer, "Text");
    panel->_vaultWarning = Node(sheet, "VaultWarning");
    panel->_unlocksContainer = Node(sheet, "Unlocks");
    // Two tiles are fewer than the three unlocks the unlock test gives a level, which makes the
    // limit by number of tiles visible.
    for (int i = 0; i < 2; ++i) {
      auto tile = Part<UnlockZizerizModuleSlot>(*panel->_unlocksContainer, "Tile" + std::to_string(i));
      tile->_txtName = Part<Text>(tile->gameObject(), "Name");
      tile->_txtUnlockType = Part<Text>(tile->gameObject(), "Type");
      panel->_unlockSlots.push_back(tile);
    }
    panel->_txtNoUnlocksAfterUpgrading = Part<Text>(sheet, "NoUnlocks");
    // Both colours are white by default; they are made different here so that a test can tell an
    // enabled button from a disabled one.
    panel->_colorEnable = {0, 1, 0, 1};
    panel->_colorDisable = {0.5f, 0.5f, 0.5f, 1};
    object.SetActive(true);
  }
  // A dweller is entered twice: the record goes to the roster, and only its UID goes into the
  // room. The training rows must therefore find the record by UID, and the order of calls gives
  // the order inside the room.
  std::shared_ptr<UnitInfoData> Trainee(const std::string& uid, ZizerizModuleData& room, bool training) {
    auto d = std::make_shared<UnitInfoData>();
    d->UID = uid;
    d->BaseData.Name = "Name of " + uid;
    d->ModuleUID = room.UID;
    d->TrainingLevel = 1;
    d->IsTraining = training;
    d->TrainingRemainingTime = 100;
    roster->Dwellers.push_back(d);
    room.DwellersInside.push_back(uid);
    return d;
  }
  // Selects through the event, not by calling SelectModule, so the panel's subscription is tested
  // along with it.
  void Select(ZizerizModuleData& room) { GameEvents::OnSelectZizerizModule.Invoke(room); }
  // Steps the engine in sixtieths of a second: 33 frames are 0.55 s and 90 are 1.5 s. Code that
  // waits on engine time moves on only here.
  void Frames(int frames) {
    for (int i = 0; i < frames; ++i) engine.Step(1.0 / 60);
  }

  // These four point to components that belong to engine objects; the fixture does not delete
  // them.
  PlayerData* player = nullptr;
  DwellersManager* roster = nullptr;
  ZizerizManager* shelter = nullptr;
  ZizerizModuleSelectionUI* panel = nullptr;
  std::shared_ptr<Kind> vault;
  std::vector<std::string> told;
  std::function<void()> continuation;
  titledata::GameData savedGameData_;
  titledata::CraftingData savedCrafting_;
};

// ---- the panel

TEST_F(RoomPanelTest, EachSlotShowsItsLevelAndTheControlsItsStateAllows) {
  const auto shop = NewKind("zizeriz_module_print_shop", Types::PRODUCTION, 3);
  const auto barracks = NewKind("zizeriz_module_barracks", Types::BARRACKS, 3);
  // Level 0 reads "[BUILDING]" both while building and when a repair is due, but an upgrade in
  // progress keeps its present level in the text. With three rows, level 3 is the last and offers
  // no upgrade. The barracks in the tutorial use the upgrade button under the label "Repair", not
  // the repair button.
  const struct {
    const char* name;
    std::shared_ptr<Kind> kind;
    int level;
    bool building;
    bool needBuilding;
    bool tutorial;
    const char* levelText;
    bool speedUp, upgrade, repair;
    const char* upgradeLabel;
  } cases[] = {
      {"building at level 0", shop, 0, true, false, false, "[BUILDING]", true, false, false, ""},
      {"built", shop, 1, false, false, false, "[Level 1]", false, true, false, "Upgrade"},
      {"upgrading", shop, 2, true, false, false, "[Level 2]", true, false, false, ""},
      {"last level", shop, 3, false, false, false, "[Level 3]", false, false, false, ""},
      {"to repair", shop, 0, false, true, false, "[BUILDING]", false, false, true, ""},
      {"barracks in the tutorial", barracks, 1, false, false, true, "[Level 1]", false, true, false, "Repair"},
      {"barracks after it", barracks, 1, false, false, false, "[Level 1]", false, true, false, "Upgrade"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    player->SetFTUEWasCompleted(!c.tutorial);
    ZizerizModuleData& room = Room("zizeriz_module_0_" + std::to_string(n++), c.kind, c.level);
    room.IsBuilding = c.building;
    room.RemainingBuildingTime = 200;
    room.NeedBuilding = c.needBuilding;
    // The one panel serves each case in turn. Without clearing, a label left by an earlier case
    // could pass for one written now, and the empty expectations would mean nothing.
    panel->_txtButtonUpgrade->text.clear();
    Select(room);
    ASSERT_TRUE(panel->Shown());
    EXPECT_EQ(panel->CurrentModule(), &room);
    EXPECT_EQ(panel->_txtName->text, c.kind == shop ? "KIND ZIZERIZ_MODULE_PRINT_SHOP" : "KIND ZIZERIZ_MODULE_BARRACKS");
    EXPECT_EQ(panel->_txtLevel->text, c.levelText);
    EXPECT_EQ(Active(*panel->_btnSpeedUp), c.speedUp);
    EXPECT_EQ(Active(*panel->_btnUpgrade), c.upgrade);
    EXPECT_EQ(Active(*panel->_btnRepair), c.repair);
    EXPECT_EQ(panel->_txtButtonUpgrade->text, c.upgradeLabel);
    EXPECT_TRUE(Active(*panel->_btnInfo));
    EXPECT_TRUE(Active(*panel->_btnCancel));
  }
}

TEST_F(RoomPanelTest, TheSpeedUpPriceFollowsTheTimeLeftAndReadsFreeInTheFreeTime) {
  const auto shop = NewKind("zizeriz_module_print_shop", Types::PRODUCTION, 3);
  ZizerizModuleData& room = Room("zizeriz_module_0_1", shop, 1);
  room.IsBuilding = true;
  // Above the free time the whole remainder is charged, not just the part beyond 60 s: 61 s is
  // three started units, so 6, while exactly 60 s is free. Likewise 200 s is seven units, so 14.
  const struct {
    float secondsLeft;
    const char* text;
    int cost;
  } cases[] = {{200, "14", 14}, {91, "8", 8}, {61, "6", 6}, {60, "FREE", 0}, {0, "FREE", 0}};
  // At 500 s the price is 34, which none of the cases expects. The 14 of the first case must then
  // come from the frame's update and not from the selection.
  room.RemainingBuildingTime = 500;
  Select(room);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.secondsLeft);
    room.RemainingBuildingTime = c.secondsLeft;
    Frames(1);  // read every frame
    EXPECT_EQ(panel->_txtSpeedUpCost->text, c.text);
    EXPECT_EQ(panel->CurrentSpeedUpCost(), c.cost);
    EXPECT_EQ(Active(*panel->_speedUpCostContainer), c.cost > 0);
    EXPECT_EQ(Active(*panel->_speedUpFreeCostContainer), c.cost == 0);
  }
  // A free speed-up is charged 0 and finishes the level locally.
  player->HardCurrency = 0;
  told.clear();
  panel->SpeedUp();
  // The closing event is raised even though the upgrade sheet was not open, because a speed-up
  // closes the whole panel. The level rises although the shelter's call is held, so it doesn't
  // wait for a reply.
  EXPECT_EQ(told, (std::vector<std::string>{"speed-up zizeriz_module_0_1 0", "sheet closed"}));
  EXPECT_EQ(room.CurrentLevel, 2);
  EXPECT_FALSE(room.IsBuilding);
  EXPECT_FALSE(panel->Shown());
}

TEST_F(RoomPanelTest, ASpeedUpShortOfHardCurrencyIsRefusedAndTheBarStays) {
  const auto shop = NewKind("zizeriz_module_print_shop", Types::PRODUCTION, 3);
  ZizerizModuleData& room = Room("zizeriz_module_0_1", shop, 1);
  room.IsBuilding = true;
  room.RemainingBuildingTime = 200;  // 14
  player->HardCurrency = 13;
  Select(room);
  panel->SpeedUp();
  // The exact list also shows that no speed-up and no closing followed the refusal. One more unit
  // of currency, 14 for a price of 14, is enough: the limit is inclusive.
  EXPECT_EQ(told, std::vector<std::string>{"hc short"});
  EXPECT_TRUE(panel->Shown());
  EXPECT_EQ(room.CurrentLevel, 1);
  player->HardCurrency = 14;
  told.clear();
  panel->SpeedUp();
  EXPECT_EQ(told, (std::vector<std::string>{"speed-up zizeriz_module_0_1 14", "sheet closed"}));
}

TEST_F(RoomPanelTest, TheGymDuringTheTutorialClosesThePanel) {
  const auto gym = NewKind("zizeriz_module_gym", Types::TRAINING, 3);
  const auto shop = NewKind("zizeriz_module_print_shop", Types::PRODUCTION, 3);
  ZizerizModuleData& room = Room("zizeriz_module_0_2", gym, 1);
  ZizerizModuleData& other = Room("zizeriz_module_0_3", shop, 1);
  player->SetFTUEWasCompleted(false);
  // Another room is selected first, so that the panel is open and the gym's selection has
  // something to close. A panel that merely failed to open would not pass.
  Select(other);
  ASSERT_TRUE(panel->Shown());
  Select(room);
  EXPECT_FALSE(panel->Shown());
  EXPECT_EQ(panel->CurrentModule(), nullptr);
  player->SetFTUEWasCompleted(true);
  Select(room);
  EXPECT_TRUE(panel->Shown());
}

TEST_F(RoomPanelTest, ThreeTraineesFillTheRowsOfTheFirstTwoTrainingOnes) {
  const auto gym = NewKind("zizeriz_module_gym", Types::TRAINING, 3);
  ZizerizModuleData& room = Room("zizeriz_module_0_2", gym, 1);
  // The idle dweller stands first in the room, so a panel that took the first two occupants would
  // show the wrong one. After it and the unknown UID are passed over, "a" and "b" fill the rows
  // and "c" is left out.
  Trainee("idle", room, false);
  Trainee("a", room, true);
  room.DwellersInside.push_back("nobody");  // no such dweller: skipped
  Trainee("b", room, true);
  Trainee("c", room, true);
  Select(room);
  ASSERT_TRUE(Active(*panel->_btnSpeedUpTraining0));
  ASSERT_TRUE(Active(*panel->_btnSpeedUpTraining1));
  EXPECT_EQ(panel->_btnSpeedUpTraining0->Data()->UID, "a");
  EXPECT_EQ(panel->_btnSpeedUpTraining1->Data()->UID, "b");
  // Speeding the first up hides its row and leaves the other.
  panel->_btnSpeedUpTraining0->Select();
  // The emptied row is not refilled: "c" is still training but doesn't move into it, and "b" keeps
  // the second row.
  EXPECT_FALSE(Active(*panel->_btnSpeedUpTraining0));
  EXPECT_TRUE(Active(*panel->_btnSpeedUpTraining1));
  // A room of another kind shows none.
  const auto shop = NewKind("zizeriz_module_print_shop", Types::PRODUCTION, 3);
  ZizerizModuleData& other = Room("zizeriz_module_0_3", shop, 1);
  // This dweller is training as well, so the empty rows that follow are due to the room's kind and
  // not to a lack of trainees.
  Trainee("d", other, true);
  Select(other);
  EXPECT_FALSE(Active(*panel->_btnSpeedUpTraining0));
  EXPECT_FALSE(Active(*panel->_btnSpeedUpTraining1));
}

TEST_F(RoomPanelTest, WorkshopOpenersShowForTheirRoomWhenBuiltAndCraftingOn) {
  const auto weapons = NewKind("zizeriz_module_weapon_workshop", Types::WEAPON_WORKSHOP, 3);
  const auto repair = NewKind("zizeriz_module_repair_workshop", Types::REPAIR_WORKSHOP, 3);
  ZizerizModuleData& weaponRoom = Room("zizeriz_module_1_0", weapons, 1);
  ZizerizModuleData& repairRoom = Room("zizeriz_module_1_1", repair, 1);
  // Two conditions are separated here. The weapon opener follows the crafting switch, while the
  // repair opener shows with crafting off and goes away only because its room is building.
  const struct {
    const char* name;
    ZizerizModuleData* room;
    bool crafting, building;
    bool weapon, repairShown;
  } cases[] = {
      {"weapons, crafting on", &weaponRoom, true, false, true, false},
      {"weapons, crafting off", &weaponRoom, false, false, false, false},
      {"repair, built", &repairRoom, false, false, false, true},
      {"repair, building", &repairRoom, true, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // In segment "A" crafting is off while the test split is on, hence the negation: a case that
    // wants crafting turns the split off.
    TitleData::craftingData.abTesting = !c.crafting;
    TitleData::actualABTestSegment.segment = "A";
    c.room->IsBuilding = c.building;
    Select(*c.room);
    EXPECT_EQ(Active(*panel->_btnWeaponWorkshop), c.weapon);
    EXPECT_EQ(Active(*panel->_btnRepairWorkshop), c.repairShown);
    EXPECT_FALSE(Active(*panel->_btnOutfitWorkshop));
    EXPECT_FALSE(Active(*panel->_btnSuppliesWorkshop));
  }
  told.clear();
  // The last case left the repair room selected and building, so this also shows that the call
  // opens the workshop whatever room is selected.
  panel->OpenWeaponsWorkshop();
  EXPECT_EQ(told, std::vector<std::string>{"weapon workshop"});
}

TEST_F(RoomPanelTest, TheScreensThatTakeOverCloseItAndTheSelectedRoomsUpgradeEndingDoes) {
  const auto shop = NewKind("zizeriz_module_print_shop", Types::PRODUCTION, 3);
  ZizerizModuleData& room = Room("zizeriz_module_0_1", shop, 1);
  ZizerizModuleData& other = Room("zizeriz_module_0_2", shop, 1);
  SlotMarketData market;
  engine::GameObject& bare = engine.CreateObject("bare");
  bare.AddComponent<Health>();
  CharacterBase& character = bare.AddComponent<CharacterBase>();
  // Start and end of a rotation differ on purpose: the start closes the panel, the end must leave
  // it open. For a finished upgrade it is the room that counts, as only the selected one closes
  // it.
  const struct {
    const char* name;
    std::function<void()> raise;
    bool closes;
  } cases[] = {
      {"deselection", [] { GameEvents::OnDeselectZizerizModule.Invoke(); }, true},
      {"rotation", [] { GameEvents::OnStartZizerizRotation.Invoke(); }, true},
      {"rotation ended", [] { GameEvents::OnEndZizerizRotation.Invoke(); }, false},
      {"global view", [] { GameEvents::OnGlobalView.Invoke(); }, true},
      {"view change", [] { GameEvents::OnChangeGameView.Invoke(); }, true},
      {"building mode", [&] { GameEvents::OnStartBuildingMode.Invoke(market); }, true},
      {"market", [] { GameEvents::OnOpenMarket.Invoke(MarketFocusType::GOLD); }, true},
      {"air drop", [] { GameEvents::OnAirDropShowPopup.Invoke(); }, true},
      {"dweller", [&] { CharacterBase::OnSelected.Invoke(character); }, true},
      {"missions", [] { MissionsManager::OnOpenPopup.Invoke(); }, true},
      {"inventory", [] { InventoryManager::OnOpen.Invoke(); }, true},
      {"this room's upgrade done", [&] { GameEvents::OnZizerizModuleRegularUpgradeCompleted.Invoke(room); }, true},
      {"another room's upgrade done", [&] { GameEvents::OnZizerizModuleRegularUpgradeCompleted.Invoke(other); },
       false},
      {"a building done after the tutorial", [&] { GameEvents::OnZizerizModuleBuildingCompleted.Invoke(other); },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Earlier cases may have closed the panel, so each one selects the room and opens the sheet
    // again. `told` is cleared after that, which leaves only what the raised event causes.
    Select(room);
    panel->Upgrade();
    ASSERT_TRUE(panel->UpgradeShown());
    told.clear();
    c.raise();
    EXPECT_EQ(panel->Shown(), !c.closes);
    EXPECT_EQ(panel->CurrentModule() == nullptr, c.closes);
    EXPECT_EQ(panel->UpgradeShown(), !c.closes);
    // A closing raises the sheet's closing event exactly once, and an event that leaves the panel
    // open raises none.
    EXPECT_EQ(told, c.closes ? std::vector<std::string>{"sheet closed"} : std::vector<std::string>{});
  }
}

// ---- the bars

TEST_F(RoomPanelTest, TheBarsOfEachKindInTheInformationSheetAndTheUpgradeSheet) {
  // The amounts carry fractions to show that they are cut, not rounded: a capacity of 5000.6 reads
  // 5000 and a production of 12.7 reads 12. The fill is taken from the cut numbers, so it is
  // 12/360.
  player->Money = 1234;
  player->MaxMoneyCapacity = 5000.6f;
  const auto shop = NewKind("zizeriz_module_print_shop", Types::PRODUCTION, 3);
  shop->Resource = Resources::MONEY;
  const auto gym = NewKind("zizeriz_module_gym", Types::TRAINING, 3);
  const auto store = NewKind("zizeriz_module_store", Types::SUPPORT, 3);  // of no resource
  const auto barracks = NewKind("zizeriz_module_barracks", Types::BARRACKS, 3);
  const auto center = NewKind(ZizerizManager::kCommandCenterUID, Types::COMMAND_CENTER, 3);
  // The second bar takes its numbers from different places: production from the room's own amount,
  // the vault from the player's money and capacity, and training from the level cap, which fills
  // nothing. A support room of no resource reads "0/0" yet still shows its gain. The command
  // centre has a capacity bar on the information sheet but none on the upgrade sheet.
  const struct {
    const char* name;
    std::shared_ptr<Kind> kind;
    bool upgrade;
    bool capacity;
    const char* capacityText;
    const char* capacityUpgrade;
    bool second;
    const char* title;
    const char* amount;
    const char* secondUpgrade;
    float fill;
  } cases[] = {
      {"production", shop, false, true, "2/4", "", true, "Money production", "12/360", "", 12.0f / 360},
      {"production, upgrade", shop, true, true, "2/4", "+ 1", true, "Money production", "12/360", "+ 40",
       12.0f / 360},
      {"vault", vault, false, true, "2/4", "", true, "Money support", "1234/5000", "", 1234.0f / 5000},
      {"vault, upgrade", vault, true, true, "2/4", "+ 1", true, "Money support", "1234/5000", "+ 1000",
       1234.0f / 5000},
      {"support of nothing", store, true, true, "2/4", "+ 1", true, "", "0/0", "+ 1000", 0},
      {"gym", gym, true, true, "2/4", "+ 1", true, "Fighter Training", "Max lvl Training: 5", "+ 1", 0},
      {"barracks", barracks, false, true, "2/4", "", false, "", "", "", 0},
      {"command centre", center, false, true, "2/4", "", false, "", "", "", 0},
      {"command centre, upgrade", center, true, false, "", "", false, "", "", "", 0},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ZizerizModuleData& room = Room("zizeriz_module_2_" + std::to_string(n++), c.kind, 1);
    // These UIDs are not in the roster, yet the bar reads "2/4": the places taken are counted from
    // the room's list alone.
    room.DwellersInside = {"x", "y"};
    room.CurrentProductionAmount = 12.7f;
    Select(room);
    // The same two bars serve both sheets and each case, so they are hidden and emptied after the
    // selection. What is checked next must then have been written by opening the sheet.
    for (const auto& bar : {panel->_progressBarRoomCapacity, panel->_progressBarResourceProduction}) {
      bar->_content->SetActive(false);
      bar->gameObject().SetActive(false);
      bar->_txtTitle->text = bar->_txtCurrentAmount->text = bar->_txtUpgrade->text = "";
    }
    if (c.upgrade) {
      panel->Upgrade();
      ASSERT_TRUE(panel->UpgradeShown());
    } else {
      panel->ShowInfo();
      ASSERT_TRUE(panel->InformationShown());
      EXPECT_FALSE(Active(*panel->_btnInfo)) << "the bar hides under the sheet";
    }
    const ProgressBarModuleInformation& capacity = *panel->_progressBarRoomCapacity;
    const ProgressBarModuleInformation& second = *panel->_progressBarResourceProduction;
    // Checks the content through its parents, so a bar that is switched on but left under the
    // closed sheet does not count as shown.
    EXPECT_EQ(capacity._content->activeInHierarchy(), c.capacity);
    EXPECT_EQ(second._content->activeInHierarchy(), c.second);
    if (c.capacity) {
      EXPECT_EQ(capacity._txtTitle->text, "Room capacity");
      EXPECT_EQ(capacity._txtCurrentAmount->text, c.capacityText);
      EXPECT_EQ(capacity._txtUpgrade->text, c.capacityUpgrade);
      // Opening a sheet moves the bar into that sheet's container. A bar left under the other
      // sheet would vanish with it.
      EXPECT_EQ(capacity.gameObject().parent(),
                (c.upgrade ? panel->_upgradeProgressBarsContainer : panel->_informationProgressBarsContainer).get());
    }
    if (c.second) {
      EXPECT_EQ(second._txtTitle->text, c.title);
      EXPECT_EQ(second._txtCurrentAmount->text, c.amount);
      EXPECT_EQ(second._txtUpgrade->text, c.secondUpgrade);
      EXPECT_FLOAT_EQ(second._imgProgressBarFill->fillAmount(), c.fill);
    }
    // Either sheet may be open at the end of a case. Both calls are made so that the next case
    // starts with neither.
    panel->DeselectModule();
    panel->CloseInformation();
  }
}

// Needs no shelter or panel, so it runs outside the fixture on an engine of its own, with a clock
// that moves only by hand. The bar's `_content` is left unset, and loading has to cope with that.
TEST(ProgressBarModuleInformationTest, TheTextFollowsTheTypeAndATotalOfZeroFillsNothing) {
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  engine::GameObject& object = engine.CreateObject("Bar");
  auto& bar = object.AddComponent<ProgressBarModuleInformation>();
  const auto text = [&](const char* name) {
    engine::GameObject& child = engine.CreateObject(name);
    child.SetParent(&object);
    return child.AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
  };
  bar._txtTitle = text("Title");
  bar._txtCurrentAmount = text("Amount");
  bar._txtUpgrade = text("Upgrade");
  engine::GameObject& fill = engine.CreateObject("Fill");
  fill.SetParent(&object);
  bar._imgProgressBarFill = fill.AddComponent<engine::ui::Image>().refAs<engine::ui::Image>();
  // A total of 0 gives a fill of 0 where the plain division 5/0 would have no finite result. A
  // gain of 0 or less writes no upgrade text. The kitchen shows its total as the training cap and
  // fills nothing, and the barracks leave the amount text alone but still fill to 1/2.
  const struct {
    Types type;
    int current, total, upgrade;
    const char* amount;
    const char* upgradeText;
    float fill;
  } cases[] = {
      {Types::NONE, 3, 4, 2, "3/4", "+ 2", 0.75f},
      {Types::SUPPORT, 0, 0, 0, "0/0", "", 0},
      {Types::PRODUCTION, 5, 0, -1, "5/0", "", 0},
      {Types::KITCHEN, 0, 7, 1, "Max lvl Training: 7", "+ 1", 0},
      {Types::BARRACKS, 1, 2, 0, "(unchanged)", "", 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    // The marker text and the full bar are values that loading has to replace. An unchanged text
    // is then distinct from an empty one, and a fill of 0 must have been set.
    bar._txtCurrentAmount->text = "(unchanged)";
    bar._imgProgressBarFill->set_fillAmount(1);
    bar.LoadData("T", c.current, c.total, c.upgrade, c.type, nullptr);
    EXPECT_EQ(bar._txtTitle->text, "T");
    EXPECT_EQ(bar._txtCurrentAmount->text, c.amount);
    EXPECT_EQ(bar._txtUpgrade->text, c.upgradeText);
    EXPECT_FLOAT_EQ(bar._imgProgressBarFill->fillAmount(), c.fill);
  }
}

// ---- the upgrade sheet

TEST_F(RoomPanelTest, WithEveryBuilderBusyTheBuilderOfferOpensInsteadOfTheSheet) {
  const auto shop = NewKind("zizeriz_module_print_shop", Types::PRODUCTION, 3);
  ZizerizModuleData& room = Room("zizeriz_module_0_1", shop, 1);
  // Two rooms under construction against two builders leave none for the selected room. Raising
  // the number to three frees one, and the same call then opens the sheet.
  Room("zizeriz_module_0_2", shop, 1).IsBuilding = true;
  Room("zizeriz_module_0_3", shop, 1).IsBuilding = true;
  Builders(2);
  Select(room);
  panel->Upgrade();
  EXPECT_EQ(told, std::vector<std::string>{"builders busy"});
  EXPECT_FALSE(panel->UpgradeShown());
  Builders(3);
  told.clear();
  panel->Upgrade();
  EXPECT_TRUE(told.empty());
  EXPECT_TRUE(panel->UpgradeShown());
  EXPECT_EQ(panel->_txtUpgradeRegularCost->text, "300");
  EXPECT_EQ(panel->_txtUpgradeLabel->text, "UPGRADE");
  // 300 soft currency is 3 hard, and 600 s at 2 per 30 s is 40 more.
  EXPECT_EQ(panel->_txtUpgradeInstantCost->text, "43");
}

TEST_F(RoomPanelTest, RequirementsAreMetAtOrAboveTheirLevelAndTheFirstUnmetIsNamed) {
  const auto shop = NewKind("zizeriz_module_print_shop", Types::PRODUCTION, 3);
  const auto gym = NewKind("zizeriz_module_gym", Types::TRAINING, 5);
  // Requirements belong to the row of the present level, Levels[0] for a room at level 1, and
  // their order matters. When both are unmet, as with vault 2 and gym 1, the sheet names the vault
  // because it is listed first.
  shop->Levels[0].levelUpRequirements = {{vault, 3}, {gym, 2}};
  ZizerizModuleData& room = Room("zizeriz_module_0_1", shop, 1);
  ZizerizModuleData& theVault = Room("zizeriz_module_0_2", vault, 1);
  ZizerizModuleData& theGym = Room("zizeriz_module_0_3", gym, 1);
  const struct {
    int vaultLevel, gymLevel;
    const char* text;
    std::shared_ptr<Kind> required;
  } cases[] = {
      {4, 2, "", nullptr},
      {3, 5, "", nullptr},
      {2, 2, "Level 3 Vault is required", vault},
      {2, 1, "Level 3 Vault is required", vault},
      {4, 1, "Level 2 Kind zizeriz_module_gym is required", gym},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.vaultLevel) + " " + std::to_string(c.gymLevel));
    theVault.CurrentLevel = c.vaultLevel;
    theGym.CurrentLevel = c.gymLevel;
    // Cleared before the sheet opens, so that the empty text expected when everything is met
    // cannot be confused with one left by the case before.
    panel->_txtRequirements->text.clear();
    Select(room);
    panel->Upgrade();
    ASSERT_TRUE(panel->UpgradeShown());
    const bool met = c.required == nullptr;
    EXPECT_EQ(ZizerizModuleSelectionUI::CheckLevelUpRequirements(room.GetCurrentLevelData()), met);
    EXPECT_EQ(Active(*panel->_requirementsContainer), !met);
    EXPECT_EQ(panel->_txtRequirements->text, c.text);
    EXPECT_EQ(panel->RequiredSettings(), c.required);
    EXPECT_EQ(panel->_btnRegularUpgrade->interactable, met);
    EXPECT_EQ(panel->_btnInstantUpgrade->interactable, met);
    EXPECT_EQ(panel->_btnRegularUpgrade->GetComponent<engine::ui::Image>()->color,
              met ? panel->_colorEnable : panel->_colorDisable);
    // Each action tests again and keeps the sheet open when unmet.
    told.clear();
    if (!met) {
      panel->ApplyRegularUpgrade();
      panel->ApplyInstantUpgrade();
      // The methods are called directly, past the disabled buttons, so it is their own check that
      // refuses. No price event appears in the list, which means that nothing was charged or
      // started.
      EXPECT_EQ(told, (std::vector<std::string>{"requirements", "requirements"}));
      EXPECT_TRUE(panel->UpgradeShown());
    }
  }
}

// A requirement whose room kind the title data lacks can never be met: the upgrade is locked.
TEST_F(RoomPanelTest, ARequirementOfAnUnknownKindIsNotMet) {
  const auto shop = NewKind("zizeriz_module_print_shop", Types::PRODUCTION, 3);
  // The empty weak pointer stands for a kind that cannot be found. The level is still known, so
  // the text keeps the 2 and puts "room" where the kind's name would be.
  shop->Levels[0].levelUpRequirements = {{std::weak_ptr<Kind>(), 2}};
  ZizerizModuleData& room = Room("zizeriz_module_0_1", shop, 1);
  Select(room);
  panel->Upgrade();
  ASSERT_TRUE(panel->UpgradeShown());
  EXPECT_FALSE(ZizerizModuleSelectionUI::CheckLevelUpRequirements(room.GetCurrentLevelData()));
  EXPECT_TRUE(Active(*panel->_requirementsContainer));
  EXPECT_EQ(panel->_txtRequirements->text, "Level 2 room is required");
  EXPECT_FALSE(panel->_btnRegularUpgrade->interactable);
  told.clear();
  panel->ApplyRegularUpgrade();
  EXPECT_EQ(told, std::vector<std::string>{"requirements"});
}

TEST_F(RoomPanelTest, GuidanceToAKindWithNoRoomAsksForItsBuildingAndNeverTurns) {
  const auto shop = NewKind("zizeriz_module_print_shop", Types::PRODUCTION, 3);
  const auto lab = NewKind("zizeriz_module_supplies_lab", Types::SUPPLIES_LAB, 3);
  // The lab exists as a kind but no room of it is made, so there is nothing to turn to or to move
  // the camera to. The guidance falls back on asking for the building, by the kind's UID.
  shop->Levels[0].levelUpRequirements = {{lab, 1}};
  ZizerizModuleData& room = Room("zizeriz_module_3_1", shop, 1);
  Select(room);
  panel->Upgrade();
  told.clear();
  panel->UpgradeNotAllowed();
  Frames(90);
  // The closing event comes twice on this path, and both come before the request to build. The
  // list holds no turn even after 1.5 s.
  EXPECT_EQ(told, (std::vector<std::string>{"sheet closed", "sheet closed", "build zizeriz_module_supplies_lab"}));
  EXPECT_FALSE(panel->Shown());
}

TEST_F(RoomPanelTest, GuidanceTurnsToTheRoomsFaceThenMovesTheCameraThenAsksForItsUpgrade) {
  const auto shop = NewKind("zizeriz_module_print_shop", Types::PRODUCTION, 3);
  const auto gym = NewKind("zizeriz_module_gym", Types::TRAINING, 3);
  const auto center = NewKind(ZizerizManager::kCommandCenterUID, Types::COMMAND_CENTER, 3);
  // Scene rooms (asleep: only their slots are read) for the vault on face 2, the gym and
  // the command centre on face 0.
  const auto sceneRoom = [this](ZizerizModuleData& slot, int face) {
    // Takes the newest slot from the shelter's list as the room's data, so it has to be called
    // straight after Room() makes that slot. Another Room() call in between would tie the scene
    // room to the wrong slot.
    slot.Column = face;
    engine::GameObject& object = engine.CreateObject(slot.UID);
    object.SetActive(false);
    auto& room = object.AddComponent<ZizerizModule>();
    room._data = shelter->_zizerizModulesData.back();
    shelter->_zizerizModules.push_back(&room);
  };
  ZizerizModuleData& room = Room("zizeriz_module_0_1", shop, 1);
  sceneRoom(room, 0);
  sceneRoom(Room("zizeriz_module_2_0", vault, 1), 2);
  sceneRoom(Room("zizeriz_module_0_3", gym, 1), 0);
  sceneRoom(Room("zizeriz_module_0_0", center, 1), 0);
  GameEvents::OnMoveCameraToZizerizModule.Add(this, [this](ZizerizModuleData& d) { told.push_back("camera " + d.UID); });
  GameEvents::OnAskForZizerizModuleUpgradeAssistance.Add(this,
                                                         [this](ZizerizModuleData& d) { told.push_back("assist " + d.UID); });
  // Closings are of no interest here, and removing their listener leaves `told` with the guidance
  // steps alone.
  GameEvents::OnZizerizUpgradeOptionClosed.RemoveAll(this);
  const struct {
    const char* name;
    std::vector<Kind::ZizerizModuleLevelUpRequirement> requirements;
    bool vault;
    std::vector<std::string> first, then, last;
  } cases[] = {
      {"vault required", {{vault, 3}, {gym, 2}}, false, {"rotate 2"}, {"camera zizeriz_module_2_0"},
       {"assist zizeriz_module_2_0"}},
      {"gym required", {{gym, 2}, {vault, 3}}, false, {"camera zizeriz_module_0_3"}, {"assist zizeriz_module_0_3"}, {}},
      {"nothing required", {}, false, {"camera zizeriz_module_0_0"}, {"assist zizeriz_module_0_0"}, {}},
      {"to the vault", {}, true, {"rotate 2"}, {"camera zizeriz_module_2_0"}, {"assist zizeriz_module_2_0"}},
  };
  // The three lists are what is raised at once, within 0.55 s and within the next 0.55 s. A target
  // on face 2 starts with the turn and needs all three; one on face 0 needs no turn, so each step
  // comes one wait earlier and the last list is empty. With nothing required, the way leads to the
  // command centre.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    shop->Levels[0].levelUpRequirements = c.requirements;
    Select(room);
    panel->Upgrade();
    told.clear();
    if (c.vault) {
      panel->VaultIndications();
    } else {
      panel->UpgradeNotAllowed();
    }
    EXPECT_FALSE(panel->Shown());
    EXPECT_EQ(told, c.first);
    told.clear();
    Frames(33);  // 0.55 s
    EXPECT_EQ(told, c.then);
    told.clear();
    Frames(33);
    EXPECT_EQ(told, c.last);
    // Gives a step that comes late time to be raised before the next case selects the room again
    // and clears the list.
    Frames(33);
  }
  // Without a vault the way to it ends at the closing.
  shelter->_zizerizModules.erase(shelter->_zizerizModules.begin() + 1);
  Select(room);
  told.clear();
  panel->VaultIndications();
  Frames(90);
  EXPECT_TRUE(told.empty());
  // These two listeners are added in this test only and the destructor doesn't know them, so they
  // must be taken off here.
  GameEvents::OnMoveCameraToZizerizModule.RemoveAll(this);
  GameEvents::OnAskForZizerizModuleUpgradeAssistance.RemoveAll(this);
}

TEST_F(RoomPanelTest, ShortOfSoftCurrencyTheRegularUpgradeAsksToBuyAndStaysShortOfHardTheInstantCloses) {
  const auto shop = NewKind("zizeriz_module_print_shop", Types::PRODUCTION, 3);
  ZizerizModuleData& room = Room("zizeriz_module_0_1", shop, 1);
  player->Money = 50;  // 250 short of 300
  player->HardCurrency = 42;  // one short of 43
  Select(room);
  panel->Upgrade();
  told.clear();
  panel->ApplyRegularUpgrade();
  // The lack of 250 at 100 per unit is 2.5, rounded up to 3. The player has 42 and could pay that,
  // but the panel asks first and keeps its sheet open. The instant upgrade, one short of 43,
  // closes the sheet instead.
  EXPECT_EQ(told, std::vector<std::string>{"sc short 250 for 3"});
  EXPECT_TRUE(panel->UpgradeShown());
  EXPECT_EQ(room.TimestampStartBuilding, 0) << "nothing changes before the purchase";
  told.clear();
  panel->ApplyInstantUpgrade();
  EXPECT_EQ(told, (std::vector<std::string>{"hc short", "sheet closed"}));
  EXPECT_FALSE(panel->UpgradeShown());
  EXPECT_EQ(room.CurrentLevel, 1);

  // With enough of each: the regular upgrade starts at the server's time, the instant one
  // raises the level at once.
  player->Money = 300;
  // The money now equals the price exactly, which is enough. The sheet has to be opened again
  // because the refused instant upgrade closed it, while the room is still selected.
  panel->Upgrade();
  told.clear();
  panel->ApplyRegularUpgrade();
  EXPECT_EQ(told, (std::vector<std::string>{"regular zizeriz_module_0_1 300", "sheet closed"}));
  EXPECT_EQ(room.TimestampStartBuilding, kNow);
  EXPECT_EQ(room.TimeBuildingDuration, 600);
  EXPECT_TRUE(Active(*panel->_btnSpeedUp));
  EXPECT_FALSE(Active(*panel->_btnUpgrade));
  player->HardCurrency = 43;
  // The first room is now under upgrade, so a fresh one is used for the instant way. The level
  // text is checked without a new selection, which shows that the bar is rewritten in place.
  ZizerizModuleData& other = Room("zizeriz_module_0_2", shop, 1);
  Select(other);
  panel->Upgrade();
  told.clear();
  panel->ApplyInstantUpgrade();
  EXPECT_EQ(told, (std::vector<std::string>{"instant zizeriz_module_0_2 43", "sheet closed"}));
  EXPECT_EQ(other.CurrentLevel, 2);
  EXPECT_EQ(panel->_txtLevel->text, "[Level 2]");
}

TEST_F(RoomPanelTest, TheBoughtUpgradeGoesToTheRoomWhoseSheetAskedWhateverIsSelectedThen) {
  const auto shop = NewKind("zizeriz_module_print_shop", Types::PRODUCTION, 3);
  ZizerizModuleData& asked = Room("zizeriz_module_0_1", shop, 1);
  ZizerizModuleData& other = Room("zizeriz_module_0_2", shop, 2);
  // A different price for the other room makes a mix-up visible: an upgrade applied to the present
  // selection would report 900 and the other UID.
  shop->Levels[1].upgradeCostSC = 900;
  // The money stays at 50 while the continuation runs, so the upgrade then starts without testing
  // the price again.
  player->Money = 50;
  const struct {
    const char* name;
    std::function<void()> between;
  } cases[] = {
      {"another room selected", [&] { Select(other); }},
      {"nothing selected", [&] { panel->CancelSelection(); }},
      {"still selected", [] {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share both rooms, and the continuation of the case before has started an upgrade.
    // Without this reset the room would still be building when its sheet is asked for.
    asked.IsBuilding = false;
    asked.TimestampStartBuilding = 0;
    other.IsBuilding = false;
    Select(asked);
    panel->Upgrade();
    // Emptied first, so the assertion below proves that this case's request supplied a
    // continuation and not an earlier one.
    continuation = nullptr;
    panel->ApplyRegularUpgrade();
    ASSERT_TRUE(continuation);
    c.between();
    told.clear();
    continuation();
    EXPECT_EQ(told, (std::vector<std::string>{"regular zizeriz_module_0_1 300", "sheet closed"}));
    EXPECT_TRUE(asked.IsBuilding);
    EXPECT_EQ(asked.TimestampStartBuilding, kNow);
    EXPECT_EQ(asked.TimeBuildingDuration, 600);
    EXPECT_FALSE(other.IsBuilding);
  }
}

TEST_F(RoomPanelTest, UnlockTilesShowTheNextLevelsUnlocksUpToTheirNumber) {
  const auto center = NewKind(ZizerizManager::kCommandCenterUID, Types::COMMAND_CENTER, 3);
  const auto gym = NewKind("zizeriz_module_gym", Types::TRAINING, 3);
  const auto shop = NewKind("zizeriz_module_print_shop", Types::PRODUCTION, 3);
  using Action = Kind::PlayerActions;
  // Unlocks are read from the row of the level to be reached, Levels[1] for a room at level 1,
  // unlike costs and requirements, which stand in the row being left. The third unlock has no tile
  // and is dropped.
  center->Levels[1].levelUpUnlocks = {{Action::BUILD, gym}, {Action::UPGRADE, shop}, {Action::BUILD, vault}};
  ZizerizModuleData& room = Room("zizeriz_module_0_0", center, 1);
  Select(room);
  panel->Upgrade();
  ASSERT_TRUE(panel->UpgradeShown());
  EXPECT_TRUE(Active(*panel->_unlocksContainer));
  EXPECT_FALSE(Active(*panel->_txtNoUnlocksAfterUpgrading));
  ASSERT_TRUE(Active(*panel->_unlockSlots[0]));
  ASSERT_TRUE(Active(*panel->_unlockSlots[1]));
  EXPECT_EQ(panel->_unlockSlots[0]->_txtName->text, "Kind zizeriz_module_gym");
  EXPECT_EQ(panel->_unlockSlots[0]->_txtUnlockType->text, "New Room");
  EXPECT_EQ(panel->_unlockSlots[1]->_txtUnlockType->text, "Upgrade");
  // The next level of level 2 unlocks nothing.
  room.CurrentLevel = 2;
  Select(room);
  panel->Upgrade();
  EXPECT_FALSE(Active(*panel->_unlocksContainer));
  EXPECT_TRUE(Active(*panel->_txtNoUnlocksAfterUpgrading));
  // This tile was shown for the level before, so an upgrade without unlocks must also hide the
  // tiles used earlier.
  EXPECT_FALSE(Active(*panel->_unlockSlots[0]));
}

// ---- the tutorial

TEST_F(RoomPanelTest, EachPreparationTakesThePressFromItsControlsOnly) {
  using P = ZizerizModuleSelectionUI;
  using Op = std::function<void(P&)>;
  // Pressable after the operation: cancel, information, speed-up, repair, upgrade, and the
  // sheet's tap-to-close, close and instant upgrade.
  const struct {
    const char* name;
    Op op;
    std::vector<bool> pressable;
    bool state;
  } cases[] = {
      {"reset", [](P& p) { p.FTUEResetState(); }, {1, 1, 1, 1, 1, 1, 1, 1}, false},
      {"repair", [](P& p) { p.FTUEPreparePopupForRepair(); }, {0, 0, 0, 0, 1, 1, 1, 1}, true},
      {"speed-up", [](P& p) { p.FTUEPreparePopupForSpeedUp(); }, {0, 0, 1, 0, 0, 1, 1, 1}, true},
      {"regular upgrade", [](P& p) { p.FTUEPreparePopupForRegularUpgrade(); }, {0, 0, 0, 0, 1, 0, 0, 0}, true},
      {"command centre's regular upgrade", [](P& p) { p.FTUEPreparePopupForCommandCenterRegularUpgrade(); },
       {0, 0, 0, 0, 1, 0, 0, 0}, true},
      {"command centre's upgrade", [](P& p) { p.FTUEPrepareCommandCenterUpgrade(); }, {0, 0, 0, 0, 1, 1, 1, 1},
       true},
      {"command centre's instant upgrade", [](P& p) { p.FTUEPreparePopupForCommandCenterInstantUpgrade(); },
       {0, 0, 0, 0, 1, 0, 0, 1}, true},
      {"disabled", [](P& p) { p.FTUEDisabled(); }, {0, 0, 0, 0, 0, 1, 1, 1}, false},
      {"disabled, cancel hidden", [](P& p) { p.FTUEDisabledAllHideCancel(); }, {0, 0, 0, 0, 0, 1, 1, 1}, true},
  };
  // BuildPanel leaves these two empty. They are made here because the preparations lock them along
  // with the other controls.
  panel->_btnUpgradeTapClose = Part<engine::ui::Button>(*panel->_upgradePopup, "TapClose");
  panel->_btnUpgradeClose = Part<engine::ui::Button>(*panel->_upgradePopup, "Close");
  // The order must match the `pressable` lists above, as the loop compares the two by index.
  const std::vector<engine::Ref<engine::ui::Button>> controls = {
      panel->_btnCancel,  panel->_btnInfo,           panel->_btnSpeedUp,      panel->_btnRepair,
      panel->_btnUpgrade, panel->_btnUpgradeTapClose, panel->_btnUpgradeClose, panel->_btnInstantUpgrade};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Locks would otherwise add up from case to case, and a preparation that failed to take a
    // press would go unnoticed behind an earlier one.
    panel->FTUEResetState();
    c.op(*panel);
    for (size_t i = 0; i < controls.size(); ++i) EXPECT_EQ(controls[i]->interactable, c.pressable[i]) << i;
    EXPECT_EQ(panel->FTUEState(), c.state);
  }
  // The instant upgrade is the command centre's only way: its regular one is shut.
  panel->_btnRegularUpgrade->interactable = true;
  panel->FTUEPreparePopupForCommandCenterInstantUpgrade();
  EXPECT_FALSE(panel->_btnRegularUpgrade->interactable);
  // The upgrade comes back for the command centre's step after a lock of every button.
  panel->FTUEDisabled();
  panel->FTUEPrepareCommandCenterUpgrade();
  EXPECT_TRUE(panel->_btnUpgrade->interactable);
  // A completed step undoes every lock; a hidden cancel shows at the next selection.
  panel->FTUEDisabledAllHideCancel();
  // Raised as an event so that the panel's own subscription does the unlocking. The cancel
  // button's visibility is a separate matter, which the selection below restores.
  GameEvents::OnFTUEStepWasCompleted.Invoke();
  for (const auto& control : controls) EXPECT_TRUE(control->interactable);
  EXPECT_FALSE(panel->FTUEState());
  const auto shop = NewKind("zizeriz_module_print_shop", Types::PRODUCTION, 3);
  Select(Room("zizeriz_module_0_1", shop, 1));
  EXPECT_TRUE(Active(*panel->_btnCancel));
}

TEST_F(RoomPanelTest, TheCommandCentresUpgradeStepsAreReportedFromTheBarAndTheSheet) {
  using P = ZizerizModuleSelectionUI;
  std::vector<FTUEElementListener::FTUEEvent> rows;
  // Each row ties a tutorial step to the preparation that the listener runs on the panel when that
  // step is announced.
  rows.push_back(FTUEElementListener::Row(FTUEStep::SELECT_BUTTON_UPGRADE_COMMAND_CENTER, *panel,
                                          &P::FTUEPrepareCommandCenterUpgrade));
  rows.push_back(FTUEElementListener::Row(FTUEStep::CONFIRM_COMMAND_CENTER_UPGRADE, *panel,
                                          &P::FTUEPreparePopupForCommandCenterInstantUpgrade));
  FTUEElementListener& listener = FTUEElementListener::Add(*panel, std::move(rows), &P::FTUEDisabled, nullptr);
  listener._canDebug = false;
  int completed = 0;
  GameEvents::OnFTUEStepWasCompleted.Add(this, [&completed] { ++completed; });
  const auto center = NewKind(ZizerizManager::kCommandCenterUID, Types::COMMAND_CENTER, 3);
  ZizerizModuleData& room = Room("zizeriz_module_0_0", center, 1);
  player->SetFTUEWasCompleted(false);
  // The same presses are made with and without an announced step. A press counts as a completion
  // only inside its step, so ordinary upgrades by the player must not move the tutorial on.
  const struct {
    const char* name;
    FTUEStep step;  // NONE: no step announced
    bool sheetFirst;
    std::function<void(P&)> press;
    int completions;
  } cases[] = {
      {"upgrade in its step", FTUEStep::SELECT_BUTTON_UPGRADE_COMMAND_CENTER, false, [](P& p) { p.Upgrade(); }, 1},
      // The sheet was opened in the step before.
      {"instant upgrade in its step", FTUEStep::CONFIRM_COMMAND_CENTER_UPGRADE, true,
       [](P& p) { p.ApplyInstantUpgrade(); }, 1},
      {"instant upgrade in no step", FTUEStep::NONE, true, [](P& p) { p.ApplyInstantUpgrade(); }, 0},
      {"upgrade in no step", FTUEStep::NONE, false, [](P& p) { p.Upgrade(); }, 0},
      {"regular upgrade in no step", FTUEStep::NONE, true, [](P& p) { p.ApplyRegularUpgrade(); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The earlier cases leave the room at a higher level or under construction. It is put back so
    // that the sheet can open again.
    room.IsBuilding = false;
    room.CurrentLevel = 1;
    panel->FTUEResetState();
    Select(room);
    if (c.sheetFirst) panel->Upgrade();
    // The count starts after the sheet is opened, so only the press under test can add to it.
    completed = 0;
    if (c.step != FTUEStep::NONE) listener.FtueEventWasCalled(c.step);
    c.press(*panel);
    EXPECT_EQ(completed, c.completions);
    if (c.sheetFirst) {
      EXPECT_FALSE(panel->UpgradeShown());
    }
  }
  // The handler refers to the local `completed`, so it has to go before this function returns.
  GameEvents::OnFTUEStepWasCompleted.RemoveAll(this);
}

}  // namespace
}  // namespace burrow
