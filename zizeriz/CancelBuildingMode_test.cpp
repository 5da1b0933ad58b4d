#include "zizeriz/CancelBuildingMode.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/SlotData.h"
#include "backend/records/ZizerizModuleData.h"
#include "core/GameEvents.h"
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

class BuildingModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.RegisterScene(1, "shelter", [this](engine::Engine& e) {
      e.CreateObject("SoundFxManager").AddComponent<SoundFxManager>();
      player = &e.CreateObject("PlayerData").AddComponent<PlayerData>();
      engine::GameObject& panelObject = e.CreateObject("CancelBuildingMode");
      panelObject.AddComponent<engine::ui::Canvas>();
      panel = &panelObject.AddComponent<CancelBuildingMode>();
      engine::GameObject& cancel = e.CreateObject("Cancel");
      cancel.SetParent(&panelObject);
      panel->_btnCancel = cancel.AddComponent<engine::ui::Button>().refAs<engine::ui::Button>();
      engine::GameObject& popupObject = e.CreateObject("NoSpace");
      popupObject.AddComponent<engine::ui::Canvas>();
      noSpace = &popupObject.AddComponent<PopupNoMoreZizerizSpaceForBuilding>();
      engine::GameObject& content = e.CreateObject("Content");
      content.SetParent(&popupObject);
      noSpace->_content = content.ref();
    });
    engine.LoadScene(1);
    engine.Step(0.0);
    player->SetFTUEWasCompleted(true);
    GameEvents::OnCancelBuildingMode.Add(this, [this] { ++cancels; });
  }
  void TearDown() override {
    GameEvents::OnCancelBuildingMode.RemoveAll(this);
    PopupNoMoreZizerizSpaceForBuilding::animateOpen = nullptr;
  }
  std::vector<std::string> Clips() const {
    std::vector<std::string> clips;
    for (const auto& p : audio->played()) clips.push_back(p.clip);
    return clips;
  }

  engine::ScopedPreferenceStore prefs;
  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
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
  struct Case {
    const char* name;
    std::function<void()> end;
    int cancels;
  };
  ZizerizModuleData slot;
  slot.UID = "zizeriz_module_0_3";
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
    cancels = 0;
    GameEvents::OnStartBuildingMode.Invoke(market);
    EXPECT_TRUE(panel->Shown());
    c.end();
    EXPECT_FALSE(panel->Shown());
    EXPECT_EQ(cancels, c.cancels);
  }
  // The market opened outside building mode still cancels it.
  cancels = 0;
  GameEvents::OnOpenMarket.Invoke(MarketFocusType{});
  EXPECT_EQ(cancels, 1);
  EXPECT_FALSE(panel->Shown());
}

TEST_F(BuildingModeTest, ATutorialStepHidesTheCancelButtonUntilTheStepIsDone) {
  panel->FTUEDisable();
  EXPECT_FALSE(panel->_btnCancel->gameObject().activeSelf());
  EXPECT_FALSE(panel->_btnCancel->interactable);
  GameEvents::OnFTUEStepWasCompleted.Invoke();
  EXPECT_TRUE(panel->_btnCancel->gameObject().activeSelf());
  EXPECT_TRUE(panel->_btnCancel->interactable);
}

TEST_F(BuildingModeTest, NoFreeSlotOpensThePopupAnimatedAndClosingItClicks) {
  int opened = 0, closed = 0, animated = 0;
  GameEvents::OnOpenNoMoreZizerizSpacePopup.Add(this, [&] { ++opened; });
  GameEvents::OnCloseNoMoreZizerizSpacePopup.Add(this, [&] { ++closed; });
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
  EXPECT_TRUE(Clips().empty());
  noSpace->Close();
  EXPECT_FALSE(noSpace->Shown());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(Clips(), (std::vector<std::string>{"click"}));
  GameEvents::OnOpenNoMoreZizerizSpacePopup.RemoveAll(this);
  GameEvents::OnCloseNoMoreZizerizSpacePopup.RemoveAll(this);
}

TEST_F(BuildingModeTest, TheBuildersPopupOpensOnABusyBuilderAndItsTooltipTogglesTheList) {
  engine::GameObject& listObject = engine.CreateObject("UpgradeModulesPanel");
  auto& list = listObject.AddComponent<UpgradeModulesPanel>();
  listObject.SetActive(false);
  engine::GameObject& object = engine.CreateObject("PopupBuyConstructor");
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

  for (engine::Event<>* busy : {&GameEvents::OnTryBuildingWhenOtherModuleIsUnderConstruction,
                                &GameEvents::OnTryUpgradingWhenOtherModuleIsUnderConstruction}) {
    builders.ClosePopup();
    busy->Invoke();
    EXPECT_TRUE(builders.PopupShown());
    EXPECT_EQ(builders.recruitedConstructorsText->text, "RECRUITED: 1/1");
  }
  builders.showTooltipButton->Click();
  EXPECT_TRUE(listObject.activeSelf());
  builders.showTooltipButton->Click();
  EXPECT_FALSE(listObject.activeSelf());
  builders.showTooltipButton->Click();
  builders.OpenPopup();  // opening the pop-up hides the list
  EXPECT_FALSE(listObject.activeSelf());
  EXPECT_EQ(toggles, (std::vector<bool>{true, false, true, false}));
  UpgradeModulesPanel::OnUpgradeModulesPanelToggled.RemoveAll(this);
}

}  // namespace
}  // namespace burrow
