// The fragments: when the HUD gets its first numbers, what the count and the repair button
// show, the pop-ups that hide the button, and completing the collection on the server.

#include "items/crates/FragmentsManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/GlobalLocationData.h"
#include "backend/service/BackendServicePlayfab.h"
#include "backend/service/FakeCloud.h"
#include "core/GameEvents.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "player/InventoryEvents.h"
#include "player/MissionsEvents.h"
#include "player/PlayerData.h"

namespace burrow {
namespace {

using engine::ui::Text;

// Wires a player, the manager and a HUD by hand on the backend test base and writes what the
// manager announces into told, in order of arrival. Events and the tutorial gate are static, so
// whatever a test connects to them has to be taken off again before the test ends.
class FragmentsTest : public testing::BackendServiceTest {
 protected:
  FragmentsTest() {
    player = &engine_.CreateObject("PlayerData").AddComponent<PlayerData>();
    player->SetBackendService(std::make_shared<BackendServicePlayfab>());
    player->SetFTUEWasCompleted(true);
    // With a need of 10 the expected fills are plain tenths: 4 found fragments give 0.4.
    player->GameData.fragmentsNeeded = 10;
    manager = &engine_.CreateObject("FragmentsManager").AddComponent<FragmentsManager>();
    engine::GameObject& o = engine_.CreateObject("FragmentsHUD");
    // The object stays inactive until its references are filled in and is switched on after the
    // last one, so the HUD does not start up with half of its parts.
    o.SetActive(false);
    hud = &o.AddComponent<FragmentsHUD>();
    hud->_btnInfo = Part(o, "Button").ref();
    hud->_btnInfoAlert = Part(*hud->_btnInfo, "Alert").ref();
    hud->_txtFragments = Part(*hud->_btnInfo, "Count").AddComponent<Text>().refAs<Text>();
    hud->_imgProgressBarFill = Part(*hud->_btnInfo, "Bar").AddComponent<engine::ui::Image>().refAs<engine::ui::Image>();
    hud->_firstTimeIndicator = Part(o, "Hint").ref();
    engine::GameObject& repair = Part(o, "Repair");
    hud->_popupRepair = repair.AddComponent<engine::ui::Canvas>().refAs<engine::ui::Canvas>();
    hud->_txtFragmentsPopup = Part(repair, "Count").AddComponent<Text>().refAs<Text>();
    hud->_imgProgressBarFillPopup = Part(repair, "Bar").AddComponent<engine::ui::Image>().refAs<engine::ui::Image>();
    engine::GameObject& button = Part(repair, "RepairButton");
    // The button carries an Image of its own because the repair test reads the enabled or disabled
    // colour from that component.
    button.AddComponent<engine::ui::Image>();
    hud->_btnRepair = button.AddComponent<engine::ui::Button>().refAs<engine::ui::Button>();
    hud->_btnRepairAlert = Part(button, "Alert").ref();
    hud->_colorEnable = {0, 1, 0, 1};
    hud->_colorDisable = {0.5f, 0.5f, 0.5f, 1};
    hud->_popupRepairConfirmation = Part(o, "Confirm").AddComponent<engine::ui::Canvas>().refAs<engine::ui::Canvas>();
    // Shut as the scene builds them.
    hud->_popupRepair->set_enabled(false);
    hud->_popupRepairConfirmation->set_enabled(false);
    o.SetActive(true);
    // Both handlers write to the same list, so a test can check which event came and also that the
    // other one did not.
    FragmentsManager::OnInitialized.Add(this, [this](int a, int n) {
      told.push_back("init " + std::to_string(a) + "/" + std::to_string(n));
    });
    FragmentsManager::OnFragmentsChanged.Add(this, [this](int a) { told.push_back("changed " + std::to_string(a)); });
  }
  // The handlers capture this. Left in the static events they would be called on a destroyed
  // fixture by the next test that raises one.
  ~FragmentsTest() override {
    FragmentsManager::OnInitialized.RemoveAll(this);
    FragmentsManager::OnFragmentsChanged.RemoveAll(this);
  }

  engine::GameObject& Part(engine::GameObject& under, const std::string& name) {
    engine::GameObject& part = engine_.CreateObject(name);
    part.SetParent(&under);
    return part;
  }
  // Builds a fresh record and hands it over whole, so nothing carries over from an earlier call;
  // fields not set here have their defaults.
  void Progress(int amount, bool found, bool completed = false) {
    profile::PlayerProgressData progress;
    progress.fragmentsAmount = amount;
    progress.firstFragmentsWereFound = found;
    progress.fragmentsWereCompleted = completed;
    player->SetPlayerProgressData(progress);
  }
  bool Shown() const { return hud->_btnInfo->activeSelf(); }

  PlayerData* player = nullptr;
  FragmentsManager* manager = nullptr;
  FragmentsHUD* hud = nullptr;
  std::vector<std::string> told;
};

// Each of the first three rows fails one condition: no fragments, none marked as found, tutorial
// still running. The row that does show the button comes last because the checks after the loop
// read the texts and the bar it leaves behind.
TEST_F(FragmentsTest, StartUpShowsFoundFragmentsOnlyOutsideTheTutorial) {
  const struct {
    int amount;
    bool found, tutorial;
    std::vector<std::string> told;
  } cases[] = {
      {0, true, false, {}},
      {4, false, false, {}},
      {4, true, true, {}},
      {4, true, false, {"init 4/10"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    Progress(c.amount, c.found);
    player->SetFTUEWasCompleted(!c.tutorial);
    // Emptied before each Init, so the comparison sees only what this row announced.
    told.clear();
    manager->Init();
    EXPECT_EQ(told, c.told);
    // The button is expected exactly when something was announced, which ties the HUD's visibility
    // to the manager's event.
    EXPECT_EQ(Shown(), !c.told.empty());
  }
  EXPECT_EQ(hud->_txtFragments->text, "4/10");
  EXPECT_EQ(hud->_txtFragmentsPopup->text, "4/10");
  EXPECT_FLOAT_EQ(hud->_imgProgressBarFill->fillAmount(), 0.4f);
}

// Follows the count from nothing through the tutorial to normal play. The first total announced
// goes out as an initialisation because the HUD has no numbers yet; the ones after it go out as
// changes.
TEST_F(FragmentsTest, TheFirstReportingBattleShowsTheButtonAndLaterOnesCount) {
  Progress(0, false);
  manager->Init();
  EXPECT_FALSE(Shown());
  // During the tutorial the total of 2 is stored and the first find is marked, but nothing is
  // announced and the manager remains uninitialised.
  player->SetFTUEWasCompleted(false);
  manager->ProcessUpdate(2);
  EXPECT_TRUE(told.empty());
  EXPECT_EQ(player->PlayerProgressData().fragmentsAmount, 2);
  EXPECT_TRUE(player->PlayerProgressData().firstFragmentsWereFound);
  player->SetFTUEWasCompleted(true);
  // This 3 is the first total after the tutorial, so it arrives as "init 3/10"; the 5 then finds
  // an initialised manager and arrives as "changed 5".
  manager->ProcessUpdate(3);
  manager->ProcessUpdate(5);
  EXPECT_EQ(told, (std::vector<std::string>{"init 3/10", "changed 5"}));
  EXPECT_TRUE(Shown());
  EXPECT_EQ(hud->_txtFragments->text, "5/10");
}

// Calls the HUD's Init directly, row after row on the same HUD. The last row follows two completed
// ones, so Init also has to switch the button, its colour and both alerts back off. 12 of 10 would
// fill 1.2 and is expected at 1.0; with a need of 0, the amount 3 lies above the need, yet the
// fill must be 0 and the button shut.
TEST_F(FragmentsTest, TheRepairButtonOpensAtTheNeedOrAboveAndNeverWithoutANeed) {
  const struct {
    int amount, needed;
    bool completed;
    float fill;
    const char* text;
  } cases[] = {
      {9, 10, false, 0.9f, "9/10"},
      {10, 10, true, 1.0f, "10/10"},
      {12, 10, true, 1.0f, "12/10"},
      {3, 0, false, 0.0f, "3/0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A new capture for each row keeps an error of one row from counting for another. The check at
    // the end of the loop also demands that rows with a real need log no such error.
    engine::LogCapture log;
    hud->Init(c.amount, c.needed);
    EXPECT_EQ(hud->_txtFragments->text, c.text);
    EXPECT_FLOAT_EQ(hud->_imgProgressBarFillPopup->fillAmount(), c.fill);
    EXPECT_EQ(hud->_btnRepair->interactable, c.completed);
    EXPECT_EQ(hud->_btnRepair->GetComponent<engine::ui::Image>()->color,
              c.completed ? hud->_colorEnable : hud->_colorDisable);
    EXPECT_EQ(hud->_btnRepairAlert->activeSelf(), c.completed);
    EXPECT_EQ(hud->_btnInfoAlert->activeSelf(), c.completed);
    EXPECT_EQ(log.Contains("Fragments: the game data needs 0", engine::LogLevel::Error), c.needed == 0);
  }
}

// Runs every pair of opening and closing events through the same steps. Some pop-ups have two rows
// because they can close in more than one way, such as the pre-battle one by its close or its
// cancel event.
TEST_F(FragmentsTest, EachBlockingPopUpHidesTheButtonUntilItCloses) {
  GlobalLocationData location;
  const struct {
    const char* name;
    std::function<void()> open, close;
  } flags[] = {
      {"pre-battle", [] { GameEvents::OnOpenPreBattlePopup.Invoke(); }, [] { GameEvents::OnClosePreBattlePopup.Invoke(); }},
      {"pre-battle cancel", [] { GameEvents::OnOpenPreBattlePopup.Invoke(); }, [] { GameEvents::OnPreBattleCancel.Invoke(); }},
      {"inventory", [] { InventoryEvents::OnOpen.Invoke(); }, [] { InventoryEvents::OnClose.Invoke(); }},
      {"room info", [] { GameEvents::OnZizerizInfoOptionSelected.Invoke(); },
       [] { GameEvents::OnZizerizInformationOptionClosed.Invoke(); }},
      {"room upgrade", [] { GameEvents::OnZizerizUpgradeOptionSelected.Invoke(); },
       [] { GameEvents::OnCloseZizerizModuleSelection.Invoke(); }},
      {"market", [] { GameEvents::OnOpenMarket.Invoke(MarketFocusType::GOLD); },
       [] { GameEvents::OnCloseMarketFromOutside.Invoke(); }},
      {"crate opening",
       [] {
         std::vector<PlayerItem> none;
         GameEvents::OnCrateWasOpenedByPlayer.Invoke(PlayerCrateRewardData{}, none);
       },
       [] { GameEvents::OnCloseOpenCratePopup.Invoke(); }},
      {"new event", [] { GameEvents::OnOpenNewEventPopup.Invoke(); }, [] { GameEvents::OnCloseNewEventPopup.Invoke(); }},
      {"new location", [] { GameEvents::OnOpenUnlockNewLocationPopup.Invoke(); },
       [&] { GameEvents::OnShowNewEventLocation.Invoke(location); }},
      {"air drop", [] { GameEvents::OnAirDropShowPopup.Invoke(); },
       [] { GameEvents::OnCloseAirDropClaimRewardPopup.Invoke(); }},
      {"missions", [] { MissionsEvents::OnOpenPopup.Invoke(); }, [] { MissionsEvents::OnClosePopup.Invoke(); }},
      {"pvp map", [] { GameEvents::OnOpenPVPMapScreenPopup.Invoke(); },
       [] { GameEvents::OnClosePVPMapScreenPopup.Invoke(); }},
      {"crafting", [this] { hud->SetCraftingOpen(true); }, [this] { hud->SetCraftingOpen(false); }},
  };
  // 4 of 10 gives the HUD its numbers, so the button is visible before the first pop-up opens.
  hud->Init(4, 10);
  for (const auto& f : flags) {
    SCOPED_TRACE(f.name);
    // Asserted, because with a button already hidden the next check would pass without the pop-up
    // having done anything. It also proves that the row before left no flag set.
    ASSERT_TRUE(Shown());
    f.open();
    EXPECT_FALSE(Shown());
    // A screen change makes the HUD decide again about its button; on a screen that would show it,
    // the open pop-up still has to win.
    GameEvents::OnScreenHasChanged.Invoke(ScreenType::ZIZERIZ);
    EXPECT_FALSE(Shown());
    f.close();
    EXPECT_TRUE(Shown());
  }
  // Two open, one closed: still hidden.
  flags[5].open();
  // Index 5 is the market and 2 the inventory, counted from 0 in the table above, so a row
  // inserted before them changes what is tested here. Closing the inventory must not bring the
  // button back while the market is open.
  flags[2].open();
  flags[2].close();
  EXPECT_FALSE(Shown());
  flags[5].close();
  EXPECT_TRUE(Shown());
  // The equipment warning hides it without holding it hidden.
  GameEvents::OnOpenExplorersEquipmentWarningPopup.Invoke();
  EXPECT_FALSE(Shown());
  // The warning's own closing event is not raised here. Opening and closing the inventory is
  // enough to bring the button back, which shows that the warning left no flag behind.
  flags[2].open();
  flags[2].close();
  EXPECT_TRUE(Shown());
  // With no pop-up open, the screen alone decides: the internal view hides the button and the
  // global view shows it.
  GameEvents::OnScreenHasChanged.Invoke(ScreenType::INTERNAL_VIEW);
  EXPECT_FALSE(Shown());
  GameEvents::OnScreenHasChanged.Invoke(ScreenType::GLOBAL_VIEW);
  EXPECT_TRUE(Shown());
}

// Confirms three times: twice with no frame between, while the first call is still on its way, and
// once after the completion has been stored. The server must have been called once in all.
TEST_F(FragmentsTest, ConfirmingTwiceCompletesOnTheServerOnce) {
  Progress(10, true);
  hud->Init(10, 10);
  hud->OpenPopupRepair();
  EXPECT_TRUE(hud->_popupRepair->enabled());
  // The reference itself is empty, not just its object inactive: the first opening removes the
  // hint.
  EXPECT_FALSE(hud->_firstTimeIndicator);
  hud->OpenConfirmation();
  hud->OpenConfirmation();
  // The completion is an asynchronous task, so frames have to pass before the answer reaches the
  // player's data.
  for (int i = 0; i < 10; ++i) Frame();
  hud->OpenConfirmation();
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(cloud_->functions(), std::vector<std::string>{"markFragmentsAsCompleted"});
  EXPECT_TRUE(player->PlayerProgressData().fragmentsWereCompleted);
  // Completing spends nothing on the display; the count stays as Init set it.
  EXPECT_EQ(hud->_txtFragments->text, "10/10");
}

// Goes to the manager directly, without the HUD. After a refusal the mark for a completion on its
// way has to be released, or the second call would never reach the server.
TEST_F(FragmentsTest, ARefusedCompletionIsLoggedUnreportedAndTriedAgainLater) {
  Progress(10, true);
  // The answers are used up in the order given: the first call is refused, the second succeeds.
  cloud_->Answer("markFragmentsAsCompleted", R"({"success":false,"errorCode":"not_enough_fragments"})");
  cloud_->Answer("markFragmentsAsCompleted", R"({"success":true})");
  engine::LogCapture log;
  manager->OpenRepairConfirmation();
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_FALSE(player->PlayerProgressData().fragmentsWereCompleted);
  EXPECT_TRUE(log.Contains("Fragments completion failed", engine::LogLevel::Error));
  // A refusal by the server goes to the log as an error but does not become an error report.
  EXPECT_TRUE(reports_.empty());
  manager->OpenRepairConfirmation();
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(cloud_->functions().size(), 2u);
  EXPECT_TRUE(player->PlayerProgressData().fragmentsWereCompleted);
}

// Takes the hint through its whole life: ignored before Init, shown by the event, hidden by the
// PvP tutorial, kept through a refused opening and removed by the first real one.
TEST_F(FragmentsTest, TheHintShowsOnlyOnceTheHUDHasItsNumbersAndGoesForGoodWithTheFirstOpening) {
  hud->FirstFragmentObtained();
  EXPECT_FALSE(hud->_firstTimeIndicator->activeSelf());
  hud->Init(1, 10);
  FragmentsManager::OnFirstFragmentObtained.Invoke();
  EXPECT_TRUE(hud->_firstTimeIndicator->activeSelf());
  // The tutorial only switches the hint off. Its reference is still set further down, unlike after
  // an opening.
  hud->PVPTutorialStarted();
  EXPECT_FALSE(hud->_firstTimeIndicator->activeSelf());
  // While the PvP tutorial's gate refuses, the pop-up stays shut and the hint stays.
  FragmentsHUD::tutorialStepRefused = [] { return true; };
  hud->OpenPopupRepair();
  // The gate is static, so it is cleared right after the one call it is meant for; otherwise it
  // would refuse the next opening and those of later tests.
  FragmentsHUD::tutorialStepRefused = nullptr;
  EXPECT_FALSE(hud->_popupRepair->enabled());
  EXPECT_TRUE(hud->_firstTimeIndicator);
  int opened = 0, closed = 0;
  FragmentsManager::OnOpenPopup.Add(this, [&] { ++opened; });
  FragmentsManager::OnClosePopup.Add(this, [&] { ++closed; });
  hud->OpenPopupRepair();
  Frame();
  EXPECT_TRUE(hud->_popupRepair->enabled());
  EXPECT_FALSE(hud->_firstTimeIndicator);
  hud->ClosePopupRepair();
  EXPECT_FALSE(hud->_popupRepair->enabled());
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(closed, 1);
  // These two handlers hold references to the local counters and the fixture's destructor does not
  // remove them, so they have to go before the test returns.
  FragmentsManager::OnOpenPopup.RemoveAll(this);
  FragmentsManager::OnClosePopup.RemoveAll(this);
}

}  // namespace
}  // namespace burrow
