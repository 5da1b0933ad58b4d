#include "ui/GameHUDFooter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/GameEvents.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/ui/Query.h"
#include "market/MarketManager.h"
#include "ui/AlertManager.h"
#include "ui/CameraController.h"
#include "ui/FTUEManager.h"
#include "ui/GameHUD.h"

namespace burrow {
namespace {

using Tab = GameHUDFooter::MenuTabType;
using S = FTUEStep;

const char* const kLabels[] = {"MARKET", "BUILD", "SHELTER", "MAP", "EQUIPMENT"};

// The game scene's HUD with its footer, the tutorial's manager and the alert manager.
class FooterTest : public ::testing::Test {
 protected:
  FooterTest() {
    engine_.RegisterScene(1, "game", [this](engine::Engine& e) {
      e.CreateObject("AlertManager").AddComponent<AlertManager>();
      auto& ftue = e.CreateObject("FTUEManager").AddComponent<FTUEManager>();
      ftue.stepGroups = {{S::SELECT_ZIZERIZ_MODULE, S::GO_TO_GLOBAL_VIEW, S::SELECT_GLOBAL_LOCATION},
                         {S::SELECT_MARKET_FIRST_TIME, S::SELECT_DINNER_HALL_BUILDING}};
      ftue_ = ftue.refAs<FTUEManager>();
      hud_ = GameHUD::Build(e.CreateObject("GameHUD")).refAs<GameHUD>();
    });
    engine_.LoadScene(1);
    Frames(2);
    ftue_->GetMainSteps();
    footer_ = hud_->_footer.get();

    GameEvents::OnOpenMarket.Add(this, [this](MarketManager::MarketFocusType focus) {
      actions_.push_back(focus == MarketManager::MarketFocusType::CRATES ? "market crates" : "market buildings");
    });
    GameEvents::OnCloseMarketFromOutside.Add(this, [this] { actions_.push_back("close market"); });
    GameEvents::OnChangeGameView.Add(this, [this] { actions_.push_back("change view"); });
    GameEvents::OnOpenWarehouse.Add(this, [this] { actions_.push_back("warehouse"); });
  }
  ~FooterTest() override {
    GameEvents::OnOpenMarket.RemoveAll(this);
    GameEvents::OnCloseMarketFromOutside.RemoveAll(this);
    GameEvents::OnChangeGameView.RemoveAll(this);
    GameEvents::OnOpenWarehouse.RemoveAll(this);
  }

  void Frames(int n, double seconds = 1.0 / 60) { engine_.StepFrames(n, seconds); }
  bool Click(const char* label) { return engine::ui::ClickButton(engine_, label); }
  MainMenuTabController& Controller(Tab tab) const {
    const engine::Ref<MainMenuTabController> GameHUDFooter::*slots[] = {
        &GameHUDFooter::menuTabMarket, &GameHUDFooter::menuTabBuild, &GameHUDFooter::menuTabZizeriz,
        &GameHUDFooter::menuTabMap, &GameHUDFooter::menuTabEquipment};
    return *(footer_->*slots[static_cast<int>(tab)]).get();
  }
  bool Param(Tab tab, const char* name) const { return Controller(tab).animator()->GetBool(name); }
  // The labels of the pressed tabs.
  std::vector<std::string> Pressed() const {
    std::vector<std::string> pressed;
    for (int t = 0; t < 5; ++t) {
      if (Param(static_cast<Tab>(t), MainMenuTabController::kIsPressed)) pressed.emplace_back(kLabels[t]);
    }
    return pressed;
  }
  std::vector<std::string> TakeActions() { return std::exchange(actions_, {}); }

  engine::ScopedPreferenceStore prefs_;
  engine::LogCapture log_;
  engine::Engine engine_{std::make_shared<engine::ManualClock>()};
  engine::Ref<GameHUD> hud_;
  engine::Ref<FTUEManager> ftue_;
  GameHUDFooter* footer_ = nullptr;
  std::vector<std::string> actions_;
};

TEST_F(FooterTest, EachTabRunsItsActionAndBecomesTheOnePressed) {
  EXPECT_EQ(Pressed(), std::vector<std::string>{"SHELTER"}) << "the tab that starts on";
  struct Case {
    const char* label;
    std::vector<std::string> actions;
  };
  const Case cases[] = {
      {"MARKET", {"market crates"}},
      {"BUILD", {"market buildings"}},
      {"EQUIPMENT", {"warehouse", "close market"}},
      {"SHELTER", {"close market"}},  // already in the shelter view
      {"MAP", {"close market", "change view"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_TRUE(Click(c.label));
    EXPECT_EQ(TakeActions(), c.actions);
    EXPECT_EQ(Pressed(), std::vector<std::string>{c.label});
  }
  // The camera reports the world view: the map tab knows it is there, the shelter tab switches back.
  CameraController::OnWorldViewChanged.Invoke(true);
  ASSERT_TRUE(Click("MAP"));
  EXPECT_EQ(TakeActions(), std::vector<std::string>{"close market"});
  ASSERT_TRUE(Click("SHELTER"));
  EXPECT_EQ(TakeActions(), (std::vector<std::string>{"close market", "change view"}));
}

TEST_F(FooterTest, ARefusedTabDoesNothingAndAnEmptyActionStillPresses) {
  hud_->canClickEquipment = false;
  ASSERT_TRUE(Click("EQUIPMENT"));
  EXPECT_TRUE(TakeActions().empty());
  EXPECT_EQ(Pressed(), std::vector<std::string>{"SHELTER"});

  // No action, no test: the tab just becomes the pressed one.
  footer_->Setup({}, {}, {}, {}, {}, {}, {}, {}, {}, {});
  ASSERT_TRUE(Click("EQUIPMENT"));
  EXPECT_TRUE(TakeActions().empty());
  EXPECT_EQ(Pressed(), std::vector<std::string>{"EQUIPMENT"});
}

TEST_F(FooterTest, TheSelectMarketStepLocksTheFooterToTheBuildTabUntilItIsCompleted) {
  ftue_->SetCurrentStep(S::SELECT_MARKET_FIRST_TIME);
  ftue_->ResumeFromHere();
  Frames(2);
  EXPECT_TRUE(hud_->ftueState());
  EXPECT_FALSE(hud_->_btnHC->interactable);

  for (const char* label : {"MARKET", "SHELTER", "MAP", "EQUIPMENT"}) {
    SCOPED_TRACE(label);
    ASSERT_TRUE(Click(label));
    EXPECT_TRUE(TakeActions().empty());
    EXPECT_EQ(Pressed(), std::vector<std::string>{"SHELTER"});
  }
  ASSERT_TRUE(Click("BUILD"));
  EXPECT_EQ(TakeActions(), std::vector<std::string>{"market buildings"});
  EXPECT_EQ(Pressed(), std::vector<std::string>{"BUILD"});

  // The pointer comes after a second of real time, even with the game's time stopped.
  engine_.set_timeScale(0);
  Frames(1, 0.9);
  EXPECT_FALSE(hud_->_ftueIndicator->activeSelf());
  Frames(1, 0.2);
  EXPECT_TRUE(hud_->_ftueIndicator->activeSelf());

  GameEvents::OnFTUEStepWasCompleted.Invoke();
  EXPECT_FALSE(hud_->ftueState());
  EXPECT_TRUE(hud_->_btnHC->interactable);
  ASSERT_TRUE(Click("MARKET"));
  EXPECT_EQ(TakeActions(), std::vector<std::string>{"market crates"});
}

TEST_F(FooterTest, AStepCompletedWithinTheWaitGetsNoPointer) {
  ftue_->SetCurrentStep(S::SELECT_MARKET_FIRST_TIME);
  ftue_->ResumeFromHere();
  Frames(2);
  GameEvents::OnFTUEStepWasCompleted.Invoke();
  Frames(3, 0.5);
  EXPECT_FALSE(hud_->_ftueIndicator->activeSelf());
}

TEST_F(FooterTest, TheTutorialGatesBuildAndMapByItsCurrentStep) {
  struct Case {
    S current;
    bool build, map;
  };
  const Case cases[] = {
      {S::SELECT_ZIZERIZ_MODULE, false, false},
      {S::SELECT_GLOBAL_LOCATION, false, true},
      {S::SELECT_DINNER_HALL_BUILDING, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(FTUEStepName(c.current));
    ftue_->SetCurrentStep(c.current);
    hud_->FTUEInitialized();
    EXPECT_EQ(hud_->canClickBuild, c.build);
    EXPECT_EQ(hud_->canClickMap, c.map);
    ASSERT_TRUE(Click("BUILD"));
    EXPECT_EQ(TakeActions().empty(), !c.build);
  }
  // Showing a view opens the map tab again.
  ftue_->SetCurrentStep(S::SELECT_ZIZERIZ_MODULE);
  hud_->FTUEInitialized();
  CameraController::OnWorldViewChanged.Invoke(false);
  EXPECT_TRUE(hud_->canClickMap);
}

TEST_F(FooterTest, ChangeActiveTogglePressesWithoutActingAndRejectsUnknownTabs) {
  footer_->ChangeActiveToggle(Tab::MAP);
  EXPECT_EQ(Pressed(), std::vector<std::string>{"MAP"});
  EXPECT_TRUE(TakeActions().empty());

  footer_->ChangeActiveToggle(static_cast<Tab>(7));
  EXPECT_TRUE(log_.Contains("Unhandled Menu Tab Type", engine::LogLevel::Error));
  EXPECT_EQ(Pressed(), std::vector<std::string>{"MAP"});

  CameraController::OnWorldViewChanged.Invoke(false);
  EXPECT_EQ(Pressed(), std::vector<std::string>{"SHELTER"});
}

TEST_F(FooterTest, HidingATabMakesItUnclickableUntilItIsMadeClickableAgain) {
  using C = MainMenuTabController;
  MainMenuTabController& map = Controller(Tab::MAP);
  map.ToggleVisibility(false);
  EXPECT_FALSE(Param(Tab::MAP, C::kIsVisible));
  EXPECT_FALSE(Param(Tab::MAP, C::kIsClickable));
  EXPECT_TRUE(log_.Contains("MainMenuTabController: MenuTabMap set to unclickable"));

  map.ToggleVisibility(true);
  EXPECT_TRUE(Param(Tab::MAP, C::kIsVisible));
  EXPECT_FALSE(Param(Tab::MAP, C::kIsClickable));

  map.ToggleVisibility(false);
  log_.Clear();
  map.ToggleButtonClickable(true);
  EXPECT_TRUE(Param(Tab::MAP, C::kIsClickable));
  EXPECT_TRUE(Param(Tab::MAP, C::kIsVisible));
  EXPECT_TRUE(log_.Contains("MainMenuTabController: MenuTabMap set to clickable"));
  EXPECT_EQ(log_.Count(engine::LogLevel::Info), 1u) << "no further round between the two";
}

TEST_F(FooterTest, ATabWhoseAnimatorArrivesLateFindsIt) {
  engine::GameObject& object = engine_.CreateObject("LateTab");
  auto& tab = object.AddComponent<MainMenuTabController>();
  tab.TogglePressed(true);  // nothing to drive yet
  auto& animator = object.AddComponent<engine::Animator>();
  animator.AddBool(MainMenuTabController::kIsPressed);
  tab.TogglePressed(true);
  EXPECT_TRUE(animator.GetBool(MainMenuTabController::kIsPressed));
}

TEST_F(FooterTest, TheMarketTabsCrateBadgeLightsOnACrateAlert) {
  AlertNotification* badge = hud_->_crateAlertNotification.get();
  ASSERT_NE(badge, nullptr);
  EXPECT_FALSE(badge->shown());
  GameEvents::OnNewAlert.Invoke(AlertManager::AlertType::CRATE_AVAILABLE);
  EXPECT_TRUE(badge->shown());
}

}  // namespace
}  // namespace burrow
