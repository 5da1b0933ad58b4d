/*
 * Drives the building-mode cancel panel, the no-space pop-up and the builders' pop-up through the
 * game's global events, and checks what is then shown. BuildingModeTest loads a scene with the
 * first two and counts the cancel events; BuildersPopupTest extends it with the third, including
 * its row of switches, buy button and counter. A test typically raises an event or clicks a button
 * and reads the visible state back. Events and title data are global, so what a test subscribes to
 * or changes has to be undone before the next one.
 */
#include "zizeriz/CancelBuildingMode.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/GameUiTypes.h"
#include "backend/records/GlobalLocationData.h"
#include "backend/records/ProfileRecords.h"
#include "backend/records/SlotData.h"
#include "backend/records/ZizerizModuleData.h"
#include "core/GameEvents.h"
#include "core/signin/TitleData.h"
#include "items/crates/FragmentsManager.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "platform/Audio.h"
#include "player/InventoryEvents.h"
#include "player/MissionsEvents.h"
#include "player/PlayerData.h"
#include "ui/services/SoundFxManager.h"
#include "zizeriz/PopupBuyConstructor.h"
#include "zizeriz/PopupNoMoreZizerizSpaceForBuilding.h"
#include "zizeriz/UpgradeModulesPanel.h"

namespace burrow {
namespace {

// The scene shared by all tests here: sound, player data, the cancel panel with its button, and
// the no-space pop-up with its content.
class BuildingModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The callback builds the scene when it is loaded; the fixture's pointers are null until then.
    engine.RegisterScene(1, "shelter", [this](engine::Engine& e) {
      e.CreateObject("SoundFxManager").AddComponent<SoundFxManager>();
      player = &e.CreateObject("PlayerData").AddComponent<PlayerData>();
      engine::GameObject& panelObject = e.CreateObject("CancelBuildingMode");
      panelObject.AddComponent<engine::ui::Canvas>();
      panel = &panelObject.AddComponent<CancelBuildingMode>();
      engine::GameObject& cancel = e.CreateObject("Cancel");
      cancel.SetParent(&panelObject);
      // The panel binds the click in its Awake, so the button must be set before that runs;
      // otherwise a tap would do nothing.
      panel->_btnCancel = cancel.AddComponent<engine::ui::Button>().refAs<engine::ui::Button>();
      engine::GameObject& popupObject = e.CreateObject("NoSpace");
      popupObject.AddComponent<engine::ui::Canvas>();
      noSpace = &popupObject.AddComponent<PopupNoMoreZizerizSpaceForBuilding>();
      engine::GameObject& content = e.CreateObject("Content");
      content.SetParent(&popupObject);
      // This is the body that the opening animation is handed, as the no-space test checks.
      noSpace->_content = content.ref();
    });
    engine.LoadScene(1);
    // A step of zero length lets the scene start up without moving time on.
    engine.Step(0.0);
    // An unfinished tutorial keeps the builders' counter hidden, which the last test checks by
    // setting this back to false.
    player->SetFTUEWasCompleted(true);
    // Counts every cancel event, whoever raised it; tests reset it between cases.
    GameEvents::OnCancelBuildingMode.Add(this, [this] { ++cancels; });
  }
  void TearDown() override {
    GameEvents::OnCancelBuildingMode.RemoveAll(this);
    // The hook is static and a test fills it with a lambda over its own locals, so it must not
    // stay set.
    PopupNoMoreZizerizSpaceForBuilding::animateOpen = nullptr;
  }
  // Names of the clips played so far, in order of playing.
  std::vector<std::string> Clips() const {
    std::vector<std::string> clips;
    for (const auto& p : audio->played()) clips.push_back(p.clip);
    return clips;
  }

  // The preference store and the audio are declared before the engine, so they are in place when
  // it is built and are destroyed after it.
  engine::ScopedPreferenceStore prefs;
  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  // The lambda is called on the spot: what is passed on is the registry it returns, with the
  // single sound "click".
  std::shared_ptr<platform::LocalAudio> audio = std::make_shared<platform::LocalAudio>(clock, [] {
    platform::SoundRegistry r;
    r.folders["Sfx"] = {{"GENERIC_BUTTON", "click", {}, 1, 0}};
    return r;
  }());
  platform::ScopedAudio scopedAudio{audio};
  engine::Engine engine{clock};
  PlayerData* player = nullptr;
  CancelBuildingMode* panel = nullptr;
  PopupNoMoreZizerizSpaceForBuilding* noSpace = nullptr;
  int cancels = 0;
};

TEST_F(BuildingModeTest, ThePanelShowsForBuildingModeAndWhatEndsItDecidesWhetherItCancels) {
  // One way of ending building mode, and the number of cancel events it should raise.
  struct Case {
    const char* name;
    std::function<void()> end;
    int cancels;
  };
  ZizerizModuleData slot;
  slot.UID = "zizeriz_module_0_3";
  // Five ways leave building mode and cancel it once each; placing or selecting a room carries on
  // with building and must raise no cancel.
  const Case cases[] = {
      {"the cancel button", [this] { panel->_btnCancel->Click(); }, 1},
      {"the inventory", [] { InventoryEvents::OnOpen.Invoke(); }, 1},
      {"the missions", [] { MissionsEvents::OnOpenPopup.Invoke(); }, 1},
      {"the market", [] { GameEvents::OnOpenMarket.Invoke(MarketFocusType{}); }, 1},
      {"another view", [] { GameEvents::OnChangeGameView.Invoke(); }, 1},
      {"a placed room", [&slot] { GameEvents::OnZizerizModuleStartBuilding.Invoke(slot); }, 0},
      {"a selected room", [&slot] { GameEvents::OnSelectZizerizModule.Invoke(slot); }, 0},
  };
  SlotMarketData market;
  EXPECT_FALSE(panel->Shown());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The count runs on across cases, so each starts from zero.
    cancels = 0;
    // The panel is opened anew each time, because the previous case has hidden it.
    GameEvents::OnStartBuildingMode.Invoke(market);
    EXPECT_TRUE(panel->Shown());
    c.end();
    EXPECT_FALSE(panel->Shown());
    EXPECT_EQ(cancels, c.cancels);
  }
  // The market opened outside building mode still cancels it.
  cancels = 0;
  GameEvents::OnOpenMarket.Invoke(MarketFocusType{});
  // The panel was already hidden here, so the event does not depend on its being shown.
  EXPECT_EQ(cancels, 1);
  EXPECT_FALSE(panel->Shown());
}

TEST_F(BuildingModeTest, ATutorialStepHidesTheCancelButtonUntilTheStepIsDone) {
  panel->FTUEDisable();
  EXPECT_FALSE(panel->_btnCancel->gameObject().activeSelf());
  EXPECT_FALSE(panel->_btnCancel->interactable);
  // The step's completion alone must undo both changes: the button is active and can be pressed
  // again.
  GameEvents::OnFTUEStepWasCompleted.Invoke();
  EXPECT_TRUE(panel->_btnCancel->gameObject().activeSelf());
  EXPECT_TRUE(panel->_btnCancel->interactable);
}

TEST_F(BuildingModeTest, NoFreeSlotOpensThePopupAnimatedAndClosingItClicks) {
  int opened = 0, closed = 0, animated = 0;
  GameEvents::OnOpenNoMoreZizerizSpacePopup.Add(this, [&] { ++opened; });
  GameEvents::OnCloseNoMoreZizerizSpacePopup.Add(this, [&] { ++closed; });
  // Replaces the opening animation. It enables the canvas, which the Shown() check relies on, and
  // makes sure that the content, not the whole pop-up, is what gets animated.
  PopupNoMoreZizerizSpaceForBuilding::animateOpen = [&](engine::ui::Canvas& canvas, engine::Transform& body) {
    ++animated;
    EXPECT_EQ(&body, &noSpace->_content->transform());
    canvas.set_enabled(true);
  };
  EXPECT_FALSE(noSpace->Shown());
  GameEvents::OnTryingBuildingNewModuleButNotSpaceAvailable.Invoke();
  EXPECT_TRUE(noSpace->Shown());
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(animated, 1);
  // Opening is silent; the one click heard later comes from Close.
  EXPECT_TRUE(Clips().empty());
  noSpace->Close();
  EXPECT_FALSE(noSpace->Shown());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(Clips(), (std::vector<std::string>{"click"}));
  // These handlers refer to local counters, so they are removed before the counters go out of
  // scope.
  GameEvents::OnOpenNoMoreZizerizSpacePopup.RemoveAll(this);
  GameEvents::OnCloseNoMoreZizerizSpacePopup.RemoveAll(this);
}

TEST_F(BuildingModeTest, TheBuildersPopupOpensOnABusyBuilderAndItsTooltipTogglesTheList) {
  engine::GameObject& listObject = engine.CreateObject("UpgradeModulesPanel");
  auto& list = listObject.AddComponent<UpgradeModulesPanel>();
  // Starts hidden, so the first click on the tooltip button shows it.
  listObject.SetActive(false);
  engine::GameObject& object = engine.CreateObject("PopupBuyConstructor");
  // Kept inactive until its fields are set, so it starts up with the canvas, text, button and list
  // in place.
  object.SetActive(false);
  auto& builders = object.AddComponent<PopupBuyConstructor>();
  engine::GameObject& popup = engine.CreateObject("Popup");
  popup.SetParent(&object);
  builders.mainCanvas = popup.AddComponent<engine::ui::Canvas>().refAs<engine::ui::Canvas>();
  builders.recruitedConstructorsText = popup.AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
  engine::GameObject& tooltip = engine.CreateObject("Tooltip");
  tooltip.SetParent(&object);
  builders.showTooltipButton = tooltip.AddComponent<engine::ui::Button>().refAs<engine::ui::Button>();
  builders.upgradeModulesPanel = list.refAs<UpgradeModulesPanel>();
  object.SetActive(true);
  std::vector<bool> toggles;
  UpgradeModulesPanel::OnUpgradeModulesPanelToggled.Add(this, [&](bool shown) { toggles.push_back(shown); });

  // The same check for building and for upgrading. Closing first makes sure that each event opens
  // the pop-up by itself.
  for (engine::Event<>* busy : {&GameEvents::OnTryBuildingWhenOtherModuleIsUnderConstruction,
                                &GameEvents::OnTryUpgradingWhenOtherModuleIsUnderConstruction}) {
    builders.ClosePopup();
    busy->Invoke();
    EXPECT_TRUE(builders.PopupShown());
    // No builder can be bought here, so the one the player has is also the total.
    EXPECT_EQ(builders.recruitedConstructorsText->text, "RECRUITED: 1/1");
  }
  builders.showTooltipButton->Click();
  EXPECT_TRUE(listObject.activeSelf());
  builders.showTooltipButton->Click();
  EXPECT_FALSE(listObject.activeSelf());
  builders.showTooltipButton->Click();
  builders.OpenPopup();  // opening the pop-up hides the list
  EXPECT_FALSE(listObject.activeSelf());
  // Three clicks give true, false, true, and OpenPopup adds the last false. The openings in the
  // loop added nothing, so hiding a list that is already hidden raises no event.
  EXPECT_EQ(toggles, (std::vector<bool>{true, false, true, false}));
  UpgradeModulesPanel::OnUpgradeModulesPanelToggled.RemoveAll(this);
}


// The builders' pop-up and counter as the scene sets them up, the row of builders made from
// its first switch.
class BuildersPopupTest : public BuildingModeTest {
 protected:
  // Builds on the base scene and wires the pop-up by hand: counter, row of switches, buy button
  // and price.
  void SetUp() override {
    BuildingModeTest::SetUp();
    // The costs are global title data: kept here and put back in TearDown.
    savedCosts = TitleData::gameData.constructorUnlockCost;
    // Two prices stand for two more builders to buy, so three in all.
    TitleData::gameData.constructorUnlockCost = {300, 600};
    engine::GameObject& object = engine.CreateObject("PopupBuyConstructor");
    // Inactive until the wiring is complete, so that its start-up sees every field.
    object.SetActive(false);
    builders = &object.AddComponent<PopupBuyConstructor>();
    counter = &engine.CreateObject("Counter");
    counter->SetParent(&object);
    builders->mainHudDisplay = counter->ref();
    builders->constructorsUsedText = counter->AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
    engine::GameObject& popup = engine.CreateObject("Popup");
    popup.SetParent(&object);
    builders->mainCanvas = popup.AddComponent<engine::ui::Canvas>().refAs<engine::ui::Canvas>();
    builders->recruitedConstructorsText = popup.AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
    engine::GameObject& row = engine.CreateObject("Row");
    row.SetParent(&popup);
    // A function in place of a prefab: it makes one more switch under the parent it is given.
    builders->constructorTogglePrefab = [this](engine::GameObject& parent) -> engine::ui::Toggle& {
      engine::GameObject& toggle = engine.CreateObject("Builder");
      toggle.SetParent(&parent);
      return toggle.AddComponent<engine::ui::Toggle>();
    };
    // The first switch is made here with the same function; the pop-up adds the others once
    // OnInitialized is raised.
    builders->constructorToggle = builders->constructorTogglePrefab(row).refAs<engine::ui::Toggle>();
    engine::GameObject& buy = engine.CreateObject("Buy");
    buy.SetParent(&popup);
    builders->buyButton = buy.AddComponent<engine::ui::Button>().refAs<engine::ui::Button>();
    engine::GameObject& price = engine.CreateObject("Price");
    price.SetParent(&buy);
    builders->hcCostText = price.AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
    object.SetActive(true);
  }
  void TearDown() override {
    TitleData::gameData.constructorUnlockCost = savedCosts;
    BuildingModeTest::TearDown();
  }
  void SetBuilders(int count) {
    // Works on a copy and hands it back through the setter, so the other progress fields keep
    // their values.
    auto progress = player->PlayerProgressData();
    progress.constructorsUnlocked = count;
    player->SetPlayerProgressData(progress);
  }
  // The row from left to right, true for a switch that is on.
  std::vector<bool> Switches() const {
    std::vector<bool> on;
    for (const auto& toggle : builders->ConstructorDisplayToggles()) on.push_back(toggle->isOn());
    return on;
  }

  std::vector<int> savedCosts;
  PopupBuyConstructor* builders = nullptr;
  engine::GameObject* counter = nullptr;
};

TEST_F(BuildersPopupTest, TheRowShowsTheRecruitedBuildersAndTheNextPriceUntilTheListEnds) {
  GameEvents::OnInitialized.Invoke();
  // One switch for the first builder and one for each of the two prices.
  ASSERT_EQ(builders->ConstructorDisplayToggles().size(), 3u);
  // The existing switch is reused as the first of the row, not replaced.
  EXPECT_EQ(builders->ConstructorDisplayToggles().front(), builders->constructorToggle);
  GameEvents::OnInitialized.Invoke();  // the row is made once
  EXPECT_EQ(builders->ConstructorDisplayToggles().size(), 3u);
  // The price of the next builder is the entry after those already paid: with 1 builder 300, with
  // 2 builders 600. With 3 the list has ended, so the price is -1 and the button goes. A price of
  // 0 hides the button too.
  const struct {
    int builders;
    std::vector<int> costs;
    std::vector<bool> switches;
    const char* recruited;
    int price;
    bool buyShown;
  } cases[] = {
      {1, {300, 600}, {true, false, false}, "RECRUITED: 1/3", 300, true},
      {2, {300, 600}, {true, true, false}, "RECRUITED: 2/3", 600, true},
      {3, {300, 600}, {true, true, true}, "RECRUITED: 3/3", -1, false},
      {1, {0, 600}, {true, false, false}, "RECRUITED: 1/3", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.recruited + std::string(" ") + std::to_string(c.price));
    TitleData::gameData.constructorUnlockCost = c.costs;
    SetBuilders(c.builders);
    // Opening is what refreshes the row, the text and the price after the data has changed.
    builders->OpenPopup();
    EXPECT_EQ(Switches(), c.switches);
    EXPECT_EQ(builders->recruitedConstructorsText->text, c.recruited);
    EXPECT_EQ(builders->HcCost(), c.price);
    EXPECT_EQ(builders->buyButton->gameObject().activeSelf(), c.buyShown);
  }
  TitleData::gameData.constructorUnlockCost = {1500, 600};
  SetBuilders(1);
  builders->OpenPopup();
  // Prices of a thousand and more are shown with a separator.
  EXPECT_EQ(builders->hcCostText->text, "1,500");
}

TEST_F(BuildersPopupTest, TooLittleHardCurrencyAsksForMoreAndKeepsThePopupOpen) {
  GameEvents::OnInitialized.Invoke();
  SetBuilders(1);
  // One less than the 300 that the second builder costs.
  player->HardCurrency = 299;
  builders->OpenPopup();
  int asked = 0;
  GameEvents::OnErrorHardCurrencyNotEnough.Add(this, [&asked] { ++asked; });
  builders->buyButton->Click();
  // Removed right after the click, as the handler writes to a local variable.
  GameEvents::OnErrorHardCurrencyNotEnough.RemoveAll(this);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(builders->PopupShown());
  // The refused purchase must leave the number of builders unchanged.
  EXPECT_EQ(player->PlayerProgressData().constructorsUnlocked, 1);
}

// Every cover of the counter, each of its opening events with each of its closing ones. A cover
// that hides takes the counter away and gives it back when it was the last; a flag-only one only
// keeps the next try to show it from succeeding.
TEST_F(BuildersPopupTest, TheCounterHidesUnderOtherScreensAndComesBackWhenNoneIsLeft) {
  GameEvents::OnInitialized.Invoke();
  // The starting point of every round below: nothing covers the counter.
  ASSERT_TRUE(builders->CounterShown());
  using Step = std::function<void()>;
  // Wraps an event without arguments as a step that raises it later, so it can stand in the table
  // beside the hand-written lambdas.
  const auto raise = [](engine::Event<>& event) -> Step { return [&event] { event.Invoke(); }; };
  GlobalLocationData location;
  // Every opening step of a row is tried with every closing step, so each closing event must clear
  // the cover on its own.
  const struct {
    const char* name;
    std::vector<Step> opens, closes;
    bool hides;  // false: flag only
  } cases[] = {
      {"world view", {[] { GameEvents::OnScreenHasChanged.Invoke(ScreenType::GLOBAL_VIEW); }},
       {[] { GameEvents::OnScreenHasChanged.Invoke(ScreenType::ZIZERIZ); }}, true},
      {"pre-battle", {raise(GameEvents::OnOpenPreBattlePopup)},
       {raise(GameEvents::OnClosePreBattlePopup), raise(GameEvents::OnPreBattleCancel)}, true},
      {"new location", {raise(GameEvents::OnOpenUnlockNewLocationPopup)},
       {[&location] { GameEvents::OnShowNewEventLocation.Invoke(location); }}, true},
      {"new event", {raise(GameEvents::OnOpenNewEventPopup)}, {raise(GameEvents::OnCloseNewEventPopup)}, true},
      {"explorers' equipment", {raise(GameEvents::OnOpenExplorersEquipmentWarningPopup)},
       {raise(GameEvents::OnCloseExplorersEquipmentWarningPopup)}, true},
      {"location selection", {raise(GameEvents::OnOpenGlobalLocationSelectionPopup)},
       {raise(GameEvents::OnCloseGlobalLocationSelectionPopup)}, false},
      {"training warning", {raise(GameEvents::OnOpenTrainingWarningMovementPopup)},
       {raise(GameEvents::OnCloseTrainingWarningMovementPopup)}, false},
      {"settings", {raise(GameEvents::OnOpenSettings)}, {raise(GameEvents::OnCloseSettings)}, false},
      {"error message", {raise(GameEvents::OnShowErrorMessagePopup)}, {raise(GameEvents::OnCloseErrorMessagePopup)},
       false},
      {"market", {[] { GameEvents::OnOpenMarket.Invoke(MarketFocusType{}); }},
       {raise(GameEvents::OnCloseMarket), raise(GameEvents::OnCloseMarketFromOutside),
        raise(GameEvents::OnCloseOpenCratePopup)},
       true},
      {"crate opened",
       {[] {
          std::vector<PlayerItem> items;
          GameEvents::OnCrateWasOpenedByPlayer.Invoke(PlayerCrateRewardData{}, items);
        },
        [] {
          // A crate opened from the market puts up two covers. Closing the crate's pop-up has to
          // clear both, or the counter would not come back.
          GameEvents::OnOpenMarket.Invoke(MarketFocusType{});
          std::vector<PlayerItem> items;
          GameEvents::OnCrateWasOpenedByPlayer.Invoke(PlayerCrateRewardData{}, items);
        }},
       {raise(GameEvents::OnCloseOpenCratePopup)}, true},
      {"inventory", {raise(InventoryEvents::OnOpen)}, {raise(InventoryEvents::OnClose)}, true},
      {"loot to claim", {raise(GameEvents::OnIncompleteLootFromWonBattle)}, {raise(GameEvents::OnOpenIncompleteLoot)},
       false},
      {"room's sheets", {raise(GameEvents::OnZizerizInfoOptionSelected), raise(GameEvents::OnZizerizUpgradeOptionSelected)},
       {raise(GameEvents::OnZizerizInformationOptionClosed), raise(GameEvents::OnZizerizUpgradeOptionClosed),
        raise(GameEvents::OnCloseZizerizModuleSelection)},
       true},
      {"missions", {raise(MissionsEvents::OnOpenPopup)}, {raise(MissionsEvents::OnClosePopup)}, true},
      {"fragments", {raise(FragmentsManager::OnOpenPopup)}, {raise(FragmentsManager::OnClosePopup)}, true},
      {"air drop", {raise(GameEvents::OnAirDropShowPopup)},
       {raise(GameEvents::OnAirDropClosePopup), raise(GameEvents::OnCloseAirDropClaimRewardPopup)}, true},
  };
  for (const auto& c : cases) {
    for (size_t o = 0; o < c.opens.size(); ++o) {
      // The row with the room's sheets, for instance, gives 2 x 3 = 6 rounds.
      for (size_t k = 0; k < c.closes.size(); ++k) {
        SCOPED_TRACE(std::string(c.name) + " open " + std::to_string(o) + " close " + std::to_string(k));
        // Another cover, the pre-battle one unless that is the one tried, cleared meanwhile.
        const bool preBattle = std::string(c.name) == "pre-battle";
        // The second cover must differ from the one under test, or closing it would clear the very
        // cover being checked.
        const Step otherOpen = raise(preBattle ? GameEvents::OnOpenNewEventPopup : GameEvents::OnOpenPreBattlePopup);
        const Step otherClose = raise(preBattle ? GameEvents::OnCloseNewEventPopup : GameEvents::OnPreBattleCancel);
        // Each round must leave the counter visible again; a cover left behind would spoil all the
        // rounds after it.
        ASSERT_TRUE(builders->CounterShown());
        builders->OpenPopup();
        c.opens[o]();
        // With a flag-only cover the counter stays visible at this point, even though the pop-up
        // is open.
        EXPECT_EQ(builders->CounterShown(), !c.hides);
        // Another cover cleared meanwhile does not bring the counter back over this one.
        otherOpen();
        otherClose();
        // Holds for both kinds. A hiding cover is still up; with a flag-only one the other cover
        // took the counter away, and the flag stops it from returning.
        EXPECT_FALSE(builders->CounterShown());
        c.closes[k]();
        if (c.hides) {
          EXPECT_TRUE(builders->CounterShown());
        } else {
          // The cover was flag only: the next event that tries to show the counter does.
          EXPECT_FALSE(builders->CounterShown());
          // The other cover is already closed; raising its event again merely makes the pop-up try
          // once more to show the counter.
          otherClose();
          EXPECT_TRUE(builders->CounterShown());
        }
      }
    }
  }
  // The market closes the pop-up too; the tutorial keeps the counter away.
  builders->OpenPopup();
  GameEvents::OnOpenMarket.Invoke(MarketFocusType{});
  EXPECT_FALSE(builders->PopupShown());
  // With the tutorial unfinished, closing the market no longer brings the counter back, although
  // no cover is left.
  player->SetFTUEWasCompleted(false);
  GameEvents::OnCloseMarket.Invoke();
  EXPECT_FALSE(builders->CounterShown());
}

}  // namespace
}  // namespace burrow
