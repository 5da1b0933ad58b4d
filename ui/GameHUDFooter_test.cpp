/*
 * Plays the footer and the HUD inside a small game scene: taps on labelled buttons and raised
 * events go in, and the requests for the market, the view and the warehouse come out, along with
 * animator flags, counters, badges and sounds. FooterTest builds the scene and records the
 * requests as short words; HudButtonsTest adds the exact market focus. Time moves when a test
 * steps frames, so fades and delays can be read at chosen moments. The events outlive a test, so
 * handlers have to be removed, and many tables carry the state of one row into the next.
 */
#include "ui/GameHUDFooter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backend/records/PointLocationData.h"
#include "backend/records/UnitInfoData.h"
#include "backend/service/FakeCloud.h"
#include "core/GameEvents.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "dwellers/DwellerManagers.h"
#include "engine/Animator.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Query.h"
#include "items/PlayerItemsManager.h"
#include "items/inventory/InventoryManager.h"
#include "market/MarketManager.h"
#include "market/ResourcesDisplayers.h"
#include "platform/Audio.h"
#include "player/PlayerData.h"
#include "pvp/PVPTutorialManager.h"
#include "pvp/PopupChangeDisplayName.h"
#include "pvp/PvpPlayerDataDisplay.h"
#include "ui/ftue/TutorialSteps.h"
#include "ui/AlertManager.h"
#include "ui/FTUEManager.h"
#include "ui/FadeScreenTransitions.h"
#include "ui/GameHUD.h"
#include "ui/services/SoundFxManager.h"
#include "workshops/repair/PopupRepairWorkshop.h"
#include "workshops/powerups/PowerupZizerizUI.h"

namespace burrow {
namespace {

using Tab = GameHUDFooter::MenuTabType;
using S = FTUEStep;

// Indexed by the value of MenuTabType, so the order must follow that enum. The ZIZERIZ tab, value
// 2, is the one labelled "SHELTER".
const char* const kLabels[] = {"MARKET", "BUILD", "SHELTER", "MAP", "EQUIPMENT"};

// Gives the two effects different clip names, so that Clips can tell a button's sound from the
// view switch's.
platform::SoundRegistry Sounds() {
  platform::SoundRegistry r;
  r.folders["Sfx"] = {{"GENERIC_BUTTON", "click", {}, 1, 0}, {"BUTTON_TOGGLE_VIEW", "toggle", {}, 1, 0}};
  return r;
}

// The game scene's HUD with its footer and its tutorial table, the tutorial's manager, the
// player data (whose server calls a recording cloud answers), the fade and the sounds.
class FooterTest : public ::testing::Test {
 protected:
  // The recording cloud and the session ticket are in place before the scene loads, so whatever
  // the loading asks of the backend client meets them. The recorders are added after the load, so
  // that the events of the start leave nothing in actions_.
  FooterTest() {
    previous_ = platform::BackendClient::Set(cloud_);
    MyProfile::sessionTicket = "TICKET";
    engine_.RegisterScene(1, "game", [this](engine::Engine& e) {
      e.CreateObject("AlertManager").AddComponent<AlertManager>();
      auto& ftue = e.CreateObject("FTUEManager").AddComponent<FTUEManager>();
      ftue._welcomeStepsEnabled = ftue._zizerizFirstContactStepsEnabled = true;
      ftue._welcomeSteps = {S::SELECT_ZIZERIZ_MODULE, S::GO_TO_GLOBAL_VIEW, S::SELECT_GLOBAL_LOCATION};
      // The order matters to the tests: completing SELECT_MARKET_FIRST_TIME must lead to
      // SELECT_DINNER_HALL_BUILDING, a step that is not the HUD's.
      ftue._zizerizFirstContactSteps = {S::SELECT_MARKET_FIRST_TIME, S::SELECT_DINNER_HALL_BUILDING};
      ftue_ = ftue.refAs<FTUEManager>();
      e.CreateObject("SoundFxManager").AddComponent<SoundFxManager>();
      fade_ = FadeScreenTransitions::Build(e.CreateObject("Fade")).refAs<FadeScreenTransitions>();
      player_ = e.CreateObject("PlayerData").AddComponent<PlayerData>().refAs<PlayerData>();
      ftue._playerData = player_;
      items_ = e.CreateObject("PlayerItemsManager").AddComponent<PlayerItemsManager>().refAs<PlayerItemsManager>();
      hud_ = GameHUD::Build(e.CreateObject("GameHUD")).refAs<GameHUD>();
    });
    engine_.LoadScene(1);
    Frames(2);
    ftue_->GetMainSteps();
    footer_ = hud_->footerController.get();
    // Half a second each for the rise, the hold and the fall: 30 frames apiece at 60 frames a
    // second.
    fade_->_durationFadeIn = 0.5f;
    fade_->_delayToStartFadeOut = 0.5f;
    fade_->_durationFadeOut = 0.5f;

    // Every focus other than SMARTPACK and MODULES is recorded as "market currency", crates and
    // food alike. A test that must tell those apart uses the focuses_ of HudButtonsTest.
    GameEvents::OnOpenMarket.Add(this, [this](MarketManager::MarketFocusType focus) {
      actions_.push_back(focus == MarketManager::MarketFocusType::SMARTPACK ? "market packs"
                         : focus == MarketManager::MarketFocusType::MODULES ? "market buildings"
                                                                              : "market currency");
    });
    GameEvents::OnCloseMarketFromOutside.Add(this, [this] { actions_.push_back("close market"); });
    GameEvents::OnChangeGameView.Add(this, [this] { actions_.push_back("change view"); });
    GameEvents::OnOpenWarehouse.Add(this, [this] { actions_.push_back("warehouse"); });
    // The steps of the list the rest of the game's elements play.
    for (S step : {S::SELECT_ZIZERIZ_MODULE, S::SELECT_GLOBAL_LOCATION, S::SELECT_DINNER_HALL_BUILDING}) {
      // An unanswered step is logged as an error and reopens all the tabs, which would undo the
      // closed gates the tests look for. SELECT_MARKET_FIRST_TIME and GO_TO_GLOBAL_VIEW are absent
      // because the HUD answers them itself.
      TutorialState::AddAnswer(this, step, "the shelter");
    }
  }
  // This body runs before the members are destroyed, so the engine and its scene still exist while
  // the handlers leave. A handler left behind would write into the actions_ of a finished test.
  // The earlier backend client goes back last but one, before the ticket is cleared.
  ~FooterTest() override {
    GameEvents::OnOpenMarket.RemoveAll(this);
    GameEvents::OnCloseMarketFromOutside.RemoveAll(this);
    GameEvents::OnChangeGameView.RemoveAll(this);
    GameEvents::OnOpenWarehouse.RemoveAll(this);
    TutorialState::WithdrawAnswers(this);
    platform::BackendClient::Set(std::move(previous_));
    MyProfile::sessionTicket.clear();
  }

  void Frames(int n, double seconds = 1.0 / 60) { engine_.StepFrames(n, seconds); }
  // True tells that a button took the tap, not that its tab allowed it: a refused tab gives true
  // as well.
  bool Click(const char* label) { return engine::ui::ClickButton(engine_, label); }
  MainMenuTabController& Controller(Tab tab) const {
    // Pointers to members in the enum's order, so that the tab's value is the index. A value
    // outside 0 to 4 would read past the array, which is why the unknown tab of a later test goes
    // to the footer and not through here.
    const engine::Ref<MainMenuTabController> GameHUDFooter::*slots[] = {
        &GameHUDFooter::menuTabMarket, &GameHUDFooter::menuTabBuild, &GameHUDFooter::menuTabZizeriz,
        &GameHUDFooter::menuTabMap, &GameHUDFooter::menuTabEquipment};
    return *(footer_->*slots[static_cast<int>(tab)]).get();
  }
  bool Param(Tab tab, const char* name) const { return Controller(tab).animator()->GetBool(name); }
  // The labels of the pressed tabs.
  std::vector<std::string> Pressed() const {
    // Collects every pressed tab and does not stop at the first, so comparing with a list of one
    // label also proves that the other four were released.
    std::vector<std::string> pressed;
    for (int t = 0; t < 5; ++t) {
      if (Param(static_cast<Tab>(t), MainMenuTabController::kIsPressed)) pressed.emplace_back(kLabels[t]);
    }
    return pressed;
  }
  // Empties the record as it hands it over, so the next check sees just what happened since.
  std::vector<std::string> TakeActions() { return std::exchange(actions_, {}); }
  // The tutorial is over and the game shows the shelter.
  void PlayingInTheShelter() {
    player_->SetFTUEWasCompleted(true);
    GameEvents::OnZizerizView.Invoke();
    // Drops what the set-up itself caused, so that a test's first check starts from its own tap.
    TakeActions();
  }
  // The tutorial resumes at `step`.
  void TutorialAt(S step) {
    ftue_->SetCurrentStep(step);
    ftue_->ResumeFromHere();
    // Two frames let the resumed step be announced, so the gates are set when the helper returns.
    Frames(2);
  }
  std::vector<std::string> Clips() const {
    std::vector<std::string> clips;
    for (const auto& p : audio_->played()) clips.push_back(p.clip);
    return clips;
  }

  // The order of these members counts: they are built from the top down and destroyed from the
  // bottom up. The host, preferences, log and sound therefore exist before the engine and outlast
  // it.
  engine::ScopedApplicationHost host_{[] {
    auto host = std::make_shared<engine::BasicApplicationHost>();
    host->versionText = "1.0.0";
    return host;
  }()};
  engine::ScopedPreferenceStore prefs_;
  engine::LogCapture log_;
  // Shared by the sound and the engine, so it must be declared before both of their initialisers
  // use it.
  std::shared_ptr<engine::ManualClock> clock_ = std::make_shared<engine::ManualClock>();
  std::shared_ptr<platform::LocalAudio> audio_ = std::make_shared<platform::LocalAudio>(clock_, Sounds());
  platform::ScopedAudio scopedAudio_{audio_};
  std::shared_ptr<testing::FakeCloud> cloud_ = std::make_shared<testing::FakeCloud>();
  std::shared_ptr<platform::IBackendClient> previous_;
  engine::Engine engine_{clock_};
  engine::Ref<GameHUD> hud_;
  engine::Ref<FTUEManager> ftue_;
  engine::Ref<PlayerData> player_;
  engine::Ref<FadeScreenTransitions> fade_;
  engine::Ref<PlayerItemsManager> items_;
  // A plain pointer, unlike the Refs above: it does not turn empty when the HUD's object is
  // destroyed, so Controller, Param and Pressed must not be used after that.
  GameHUDFooter* footer_ = nullptr;
  std::vector<std::string> actions_;
};

TEST_F(FooterTest, EachTabRunsItsActionAndBecomesTheOnePressed) {
  EXPECT_EQ(Pressed(), std::vector<std::string>{"SHELTER"}) << "the tab that starts on";
  PlayingInTheShelter();
  struct Case {
    const char* label;
    std::vector<std::string> actions;
  };
  // The rows share one running game. MAP comes last because it asks for a change of view; such a
  // change records "close market" twice, against once for a tab whose view is already shown.
  const Case cases[] = {
      {"MARKET", {"market packs"}},
      {"BUILD", {"market buildings"}},
      {"EQUIPMENT", {"warehouse", "close market"}},
      {"SHELTER", {"close market"}},  // already in the shelter view
      {"MAP", {"close market", "close market", "change view"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_TRUE(Click(c.label));
    EXPECT_EQ(TakeActions(), c.actions);
    EXPECT_EQ(Pressed(), std::vector<std::string>{c.label});
  }
  // The camera reports the world view: the map tab knows it is there, the shelter tab switches back.
  GameEvents::OnGlobalView.Invoke();
  ASSERT_TRUE(Click("MAP"));
  EXPECT_EQ(TakeActions(), std::vector<std::string>{"close market"});
  ASSERT_TRUE(Click("SHELTER"));
  EXPECT_EQ(TakeActions(), (std::vector<std::string>{"close market", "close market", "change view"}));
}

TEST_F(FooterTest, ARefusedTabDoesNothingAndAnEmptyActionStillPresses) {
  // The footer asks its permission at the moment of the tap, so changing the HUD's flag is enough
  // and Setup need not run again.
  hud_->canClickEquipment = false;
  ASSERT_TRUE(Click("EQUIPMENT"));
  EXPECT_TRUE(TakeActions().empty());
  EXPECT_EQ(Pressed(), std::vector<std::string>{"SHELTER"});

  // No action, no test: the tab just becomes the pressed one.
  footer_->Setup({}, {}, {}, {}, {}, {}, {}, {}, {}, {});
  // The HUD's flag is still false here. The tab presses all the same, because the emptied
  // permission is not asked any more.
  ASSERT_TRUE(Click("EQUIPMENT"));
  EXPECT_TRUE(TakeActions().empty());
  EXPECT_EQ(Pressed(), std::vector<std::string>{"EQUIPMENT"});
}

TEST_F(FooterTest, TheSelectMarketStepLocksTheFooterToTheBuildTabWhichCompletesIt) {
  GameEvents::OnZizerizView.Invoke();
  TakeActions();
  TutorialAt(S::SELECT_MARKET_FIRST_TIME);
  EXPECT_TRUE(hud_->ftueState());
  EXPECT_FALSE(hud_->_btnHC->interactable);
  // BUILD is left out on purpose: a tap on it would complete the step and open the gate under
  // test.
  for (const char* label : {"MARKET", "SHELTER", "MAP", "EQUIPMENT"}) {
    SCOPED_TRACE(label);
    ASSERT_TRUE(Click(label));
    EXPECT_TRUE(TakeActions().empty());
    EXPECT_EQ(Pressed(), std::vector<std::string>{"SHELTER"});
  }
  // The hand comes after a second of real time, even with the game's time stopped.
  engine_.set_timeScale(0);
  // The delay is 1000 ms. The two frames of TutorialAt add at most 0.034 s, so 0.9 s still falls
  // short of it, and the 0.2 s that follow go past it.
  Frames(1, 0.9);
  EXPECT_FALSE(hud_->_ftueIndicator->activeSelf());
  Frames(1, 0.2);
  EXPECT_TRUE(hud_->_ftueIndicator->activeSelf());
  engine_.set_timeScale(1);

  // The build tab opens the market and reports the step, once.
  int completions = 0;
  GameEvents::OnFTUEStepWasCompleted.Add(this, [&completions] { ++completions; });
  ASSERT_TRUE(Click("BUILD"));
  // The handler holds a reference to a local counter, so it must not outlive this test, and the
  // fixture's destructor does not remove it from this event.
  GameEvents::OnFTUEStepWasCompleted.RemoveAll(this);
  EXPECT_EQ(TakeActions(), std::vector<std::string>{"market buildings"});
  EXPECT_EQ(Pressed(), std::vector<std::string>{"BUILD"});
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(ftue_->CurrentStep(), S::SELECT_DINNER_HALL_BUILDING);
  // The manager has already moved on, but the new step is not announced yet. In between, the HUD
  // is in its reset state with everything usable; the next step's gates close during the two
  // frames below.
  EXPECT_FALSE(hud_->ftueState());
  EXPECT_TRUE(hud_->_btnHC->interactable);
  // The next step is none of the HUD's: its tabs close and its hand hides.
  Frames(2);
  EXPECT_FALSE(hud_->canClickMarket);
  EXPECT_FALSE(hud_->_ftueIndicator->activeSelf());
}

TEST_F(FooterTest, AGateStepCompletedBeforeItsHandIsDueShowsNoHand) {
  GameEvents::OnZizerizView.Invoke();
  TakeActions();
  TutorialAt(S::SELECT_MARKET_FIRST_TIME);
  // A quarter of the hand's one-second delay, so the wait is still pending when the tap completes
  // the step.
  Frames(1, 0.25);
  ASSERT_TRUE(Click("BUILD"));
  EXPECT_EQ(TakeActions(), std::vector<std::string>{"market buildings"});
  Frames(2);  // the next step is announced, and hides the hand
  // The wait the gate started ends after its step did.
  Frames(4, 0.25);
  // By now 0.25 s, two short frames and four times 0.25 s have passed, more than the delay of 1 s.
  // A wait that ignored the end of its step would have shown the hand.
  EXPECT_FALSE(hud_->_ftueIndicator->activeSelf());
}

TEST_F(FooterTest, AStepNothingInTheGameAnswersSaysSoAndLeavesEveryTabOpen) {
  GameEvents::OnZizerizView.Invoke();
  TutorialAt(S::SELECT_ZIZERIZ_MODULE);
  // Proves that the gate was shut while the step had its answer; without this, the open tabs
  // further down would prove nothing.
  ASSERT_FALSE(hud_->canClickMap);
  TutorialState::WithdrawAnswers(this);  // the shelter is gone: nothing plays the step
  // A capture of its own starts empty, so the error found below comes from this announcement and
  // not from the scene's start.
  engine::LogCapture log;
  ftue_->InvokeStep();
  Frames(2);
  EXPECT_TRUE(log.Contains("nothing in the game answers the step SELECT_ZIZERIZ_MODULE", engine::LogLevel::Error));
  EXPECT_TRUE(hud_->canClickMarket && hud_->canClickBuild && hud_->canClickZizeriz && hud_->canClickMap &&
              hud_->canClickEquipment);
  EXPECT_TRUE(hud_->_btnHC->interactable);
  // The HUD's own step is answered: no word of it, and its gate closes the other tabs.
  log.Clear();
  // Goes from the all-open state left by the unanswered step to a gate of the HUD's own, so the
  // closed market tab shows that the gate was set afresh.
  ftue_->SetCurrentStep(S::GO_TO_GLOBAL_VIEW);
  ftue_->InvokeStep();
  Frames(2);
  EXPECT_FALSE(log.Contains("nothing in the game answers"));
  EXPECT_TRUE(hud_->canClickMap);
  EXPECT_FALSE(hud_->canClickMarket);
}

TEST_F(FooterTest, TheMapTabDuringAClosedGateDoesNothingAndTheOpenGateSwitchesTheViewAndReportsOnce) {
  GameEvents::OnZizerizView.Invoke();
  TakeActions();
  TutorialAt(S::SELECT_ZIZERIZ_MODULE);  // not the HUD's: every tab closed
  // Forgets the sounds so far, so that the empty list below speaks for the refused taps alone.
  audio_->ClearPlayed();
  ASSERT_TRUE(Click("MAP"));
  EXPECT_TRUE(TakeActions().empty());
  EXPECT_EQ(Pressed(), std::vector<std::string>{"SHELTER"}) << "no tab pressed";
  // Asked directly, the switch stays shut while the tutorial expects nothing of the HUD.
  hud_->ChangeGameView();
  // No permission of the footer is asked on this path, so the refusal has to come from
  // ChangeGameView itself, before it raises an event or plays a sound.
  EXPECT_TRUE(TakeActions().empty());
  EXPECT_TRUE(Clips().empty());

  ftue_->SetCurrentStep(S::GO_TO_GLOBAL_VIEW);
  ftue_->InvokeStep();
  Frames(2);
  int completions = 0;
  GameEvents::OnFTUEStepWasCompleted.Add(this, [&completions] { ++completions; });
  ASSERT_TRUE(Click("MAP"));
  GameEvents::OnFTUEStepWasCompleted.RemoveAll(this);
  // One tap closes the market twice on its way to the other view, yet the step must be reported a
  // single time, as the count below checks.
  EXPECT_EQ(TakeActions(), (std::vector<std::string>{"close market", "close market", "change view"}));
  EXPECT_EQ(Clips(), std::vector<std::string>{"toggle"});
  EXPECT_TRUE(fade_->isFading());
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Pressed(), std::vector<std::string>{"MAP"});
}

TEST_F(FooterTest, TheViewSwitchIsShutInsideALocationAndInAFight) {
  PlayingInTheShelter();
  struct Case {
    const char* name;
    std::function<void()> enter;
  };
  // The battle row's lambda refers to this object and raises the event with it, so it has to live
  // as long as the table.
  PointLocationData point;
  const Case cases[] = {
      {"inside a location", [] { GameEvents::EnterGlobalLocation.Invoke("global_location_0"); }},
      {"in a fight", [&point] { GameEvents::GoToBattle.Invoke(point); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.enter();
    // Lets the entry settle before the records are emptied, so what is checked afterwards stems
    // from the switch alone.
    Frames(3);
    TakeActions();
    audio_->ClearPlayed();
    // Called directly, since in neither place is there a footer to tap.
    hud_->ChangeGameView();
    EXPECT_TRUE(TakeActions().empty());
    EXPECT_TRUE(Clips().empty()) << "no sound";
    EXPECT_FALSE(fade_->isFading()) << "no fade";
    EXPECT_FALSE(hud_->_footer->enabled()) << "no footer there either";
  }
}

TEST_F(FooterTest, TwoFadesInQuickSuccessionGiveOneWholeFadeFromTheSecond) {
  fade_->FadeIn();
  Frames(15);  // halfway in
  // 15 frames are 0.25 s, half of the 0.5 s rise, so the alpha is near 0.5. The wide bounds leave
  // room for a few frames either way.
  EXPECT_GT(fade_->alpha(), 0.3f);
  EXPECT_LT(fade_->alpha(), 0.7f);
  fade_->FadeIn();
  EXPECT_EQ(fade_->alpha(), 0) << "started again from clear";
  EXPECT_TRUE(fade_->blocksTouches());
  std::vector<float> alphas;
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    // Entry i is the alpha after i + 1 frames: entry 14 is 15 frames in, halfway up, and entry 75
    // is 76 frames in, 16 of the 30 frames down, or about 0.47.
    alphas.push_back(fade_->alpha());
  }
  // In over half a second, held half a second, out over half a second: 90 frames.
  EXPECT_NEAR(alphas[14], 0.5f, 0.05f);
  EXPECT_EQ(alphas[30], 1.0f);
  // The entry that exposes a leftover of the first fade: that one started 15 frames earlier, so
  // its fall would begin 45 frames into this loop and the alpha would be below 1 by frame 56.
  EXPECT_EQ(alphas[55], 1.0f);
  EXPECT_NEAR(alphas[75], 0.5f, 0.08f);
  EXPECT_EQ(alphas[100], 0.0f);
  EXPECT_FALSE(fade_->isFading());
  EXPECT_FALSE(fade_->blocksTouches());
  EXPECT_TRUE(std::is_sorted(alphas.begin(), alphas.begin() + 30)) << "rising all the way";
}

TEST_F(FooterTest, BuyingFromACounterIsRefusedInTheTutorialAFightAMapOrALocation) {
  struct Case {
    const char* name;
    std::function<void()> where;
    bool opens;
  };
  PointLocationData point;
  // The rows run in order and build on each other. The inventory row raises no view event: it
  // stands on the world view of the row before. Nothing closes the inventory afterwards, so the
  // location refuses even with it open.
  const Case cases[] = {
      {"during the tutorial", [] { GameEvents::OnZizerizView.Invoke(); }, false},
      {"in the shelter", [this] { PlayingInTheShelter(); }, true},
      {"on the world view", [] { GameEvents::OnGlobalView.Invoke(); }, false},
      {"on the world view with the inventory open", [] { InventoryManager::OnOpen.Invoke(); }, true},
      {"inside a location", [] { GameEvents::EnterGlobalLocation.Invoke("global_location_0"); }, false},
      {"in a fight", [&point] {
         // Both events are needed. GoToBattle brings the battle screen, where buying is still
         // possible; the start of the fight is what makes the HUD refuse.
         GameEvents::GoToBattle.Invoke(point);
         GameEvents::OnBattleStart.Invoke(30);
       }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.where();
    Frames(2);
    TakeActions();
    // Stands for the other openers, which pass through the same OpenMarketFromCurrency with
    // another focus.
    hud_->OpenMarketFromFood();
    EXPECT_EQ(TakeActions() == std::vector<std::string>{"market currency"}, c.opens);
  }
}

TEST_F(FooterTest, EachViewShowsItsCounters) {
  using K = ResourcesHUD;
  const std::vector<K> all = {K::SOFT_COINS, K::HARD_COINS, K::FOOD, K::GUNPOWDER, K::DWELLERS};
  struct Case {
    const char* name;
    std::function<void()> open;
    bool side;                // the shelter's bar, else the pop-ups' bar
    std::vector<K> counters;  // shown on that bar
  };
  // No row closes what the one before it opened, so each also checks that the bar drops its old
  // counters: "repair" follows "pre-battle" and must hide the food again. The last row closes the
  // market, which brings back the shelter's bar.
  const Case cases[] = {
      {"pre-battle", [] { GameEvents::OnOpenPreBattlePopup.Invoke(); }, false, {K::FOOD}},
      {"repair", [] { PopupRepairWorkshop::OnOpenRepairWorkshopPopup.Invoke(); }, false, {K::SOFT_COINS, K::HARD_COINS}},
      {"supplies", [] { PowerupZizerizUI::OnOpenSuppliesWorkshopPopup.Invoke(); }, false, {K::HARD_COINS, K::GUNPOWDER}},
      {"market", [] { GameEvents::OnOpenMarket.Invoke(MarketManager::MarketFocusType::CRATES); }, false,
       {K::SOFT_COINS, K::HARD_COINS, K::FOOD, K::GUNPOWDER}},
      {"build tab", [this] { hud_->ShowResourcesBuilding(); }, false, {K::SOFT_COINS, K::HARD_COINS}},
      {"the shelter", [] { GameEvents::OnCloseMarket.Invoke(); }, true, all},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.open();
    ResourcesDisplayers& shown = c.side ? *hud_->_resourcesDisplayerSide : *hud_->_resourcesDisplayerHeader;
    ResourcesDisplayers& other = c.side ? *hud_->_resourcesDisplayerHeader : *hud_->_resourcesDisplayerSide;
    EXPECT_TRUE(shown.Enabled());
    EXPECT_FALSE(other.Enabled());
    for (K kind : all) {
      const bool expected = std::find(c.counters.begin(), c.counters.end(), kind) != c.counters.end();
      EXPECT_EQ(shown.Shown(kind), expected) << ResourcesDisplayers::Label(kind);
    }
    // The total catches a counter that is shown without being in the list above.
    EXPECT_EQ(shown.VisibleDisplayers(), static_cast<int>(c.counters.size()));
    EXPECT_EQ(hud_->profileDisplay->gameObject().activeSelf(), c.side) << "the plate goes with the shelter's bar";
  }
  // The counters read the player's totals.
  player_->Money = 1234;
  GameEvents::OnSoftCurrencyHasChanged.Invoke();
  // Checks that index 0 is the money counter before its text is read below.
  EXPECT_EQ(hud_->_resourcesDisplayerSide->_labels[0]->text, "Money");
  // 25 steps of 0.1 s give the running number 2.5 s to arrive; read at once, it could still be on
  // its way.
  Frames(25, 0.1);  // counted to it
  EXPECT_EQ(hud_->_resourcesDisplayerSide->_texts[0]->text, "1,234");
}

TEST_F(FooterTest, TheVersionTextIsTheApplicationsVersionAsWritten) {
  // Two empty texts would be equal, and the comparison below would then prove nothing.
  ASSERT_FALSE(engine::Application::version().empty());
  EXPECT_EQ(hud_->_txtVersion->text, engine::Application::version());
}

TEST_F(FooterTest, TheSquadButtonOpensTheInventoryOnlyWithASquad) {
  int opened = 0, empty = 0;
  // Adds 1 when the unit handed over has no UID and 0 otherwise, so the count checks the argument
  // together with the event.
  GameEvents::OnSelectedExploringTeamAtGlobalView.Add(this, [&opened](UnitInfoData& d) { opened += d.UID.empty(); });
  GameEvents::OnExplorerTeamEmpty.Add(this, [&empty] { ++empty; });
  // The squad exists but has no units yet, which is the case that must be refused.
  auto& squad = engine_.CreateObject("Squad").AddComponent<SquadTeamUnitsManager>();
  hud_->OpenTeamInventory();
  EXPECT_EQ(empty, 1);
  EXPECT_TRUE(log_.Contains("there isn't any explorer at Barracks on this moment"));
  squad.allUnits.push_back(std::make_shared<UnitInfoData>());
  hud_->OpenTeamInventory();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(empty, 1);
  // Both handlers refer to counters on this test's stack, and the fixture's destructor does not
  // clear these two events.
  GameEvents::OnSelectedExploringTeamAtGlobalView.RemoveAll(this);
  GameEvents::OnExplorerTeamEmpty.RemoveAll(this);
}

TEST_F(FooterTest, TheTutorialGatesBuildAndMapByItsCurrentStep) {
  struct Case {
    S current;
    bool build, map;
  };
  // The rows follow the order of the tutorial. At SELECT_GLOBAL_LOCATION the step that leads to
  // the map is already past, so the map is open; the build tab waits until
  // SELECT_MARKET_FIRST_TIME is past too.
  const Case cases[] = {
      {S::SELECT_ZIZERIZ_MODULE, false, false},
      {S::SELECT_GLOBAL_LOCATION, false, true},
      {S::SELECT_DINNER_HALL_BUILDING, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(FTUEStepName(c.current));
    ftue_->SetCurrentStep(c.current);
    // Reads the manager's current step, so the step has to be set first.
    hud_->FTUEInitialized();
    EXPECT_EQ(hud_->canClickBuild, c.build);
    EXPECT_EQ(hud_->canClickMap, c.map);
    ASSERT_TRUE(Click("BUILD"));
    // Compares both ways: an open tab must have acted and a closed one must not.
    EXPECT_EQ(TakeActions().empty(), !c.build);
  }
  // Showing a view opens the map tab again.
  ftue_->SetCurrentStep(S::SELECT_ZIZERIZ_MODULE);
  hud_->FTUEInitialized();
  GameEvents::OnZizerizView.Invoke();
  EXPECT_TRUE(hud_->canClickMap);
}

TEST_F(FooterTest, ChangeActiveTogglePressesWithoutActingAndRejectsUnknownTabs) {
  footer_->ChangeActiveToggle(Tab::MAP);
  EXPECT_EQ(Pressed(), std::vector<std::string>{"MAP"});
  EXPECT_TRUE(TakeActions().empty());

  // 7 lies outside the tabs' 0 to 4. The cast is well defined because the enum has a fixed
  // underlying type, so the value reaches the end of the footer's switch unchanged.
  footer_->ChangeActiveToggle(static_cast<Tab>(7));
  EXPECT_TRUE(log_.Contains("Unhandled Menu Tab Type", engine::LogLevel::Error));
  EXPECT_EQ(Pressed(), std::vector<std::string>{"MAP"});

  GameEvents::OnZizerizView.Invoke();
  // A view shown by other means moves the pressed tab too, without a tap.
  EXPECT_EQ(Pressed(), std::vector<std::string>{"SHELTER"});
}

TEST_F(FooterTest, HidingATabMakesItUnclickableUntilItIsMadeClickableAgain) {
  using C = MainMenuTabController;
  MainMenuTabController& map = Controller(Tab::MAP);
  map.ToggleVisibility(false);
  EXPECT_FALSE(Param(Tab::MAP, C::kIsVisible));
  EXPECT_FALSE(Param(Tab::MAP, C::kIsClickable));
  EXPECT_TRUE(log_.Contains("MainMenuTabController: MenuTabMap set to unclickable"));

  // The link between the two flags runs one way here: hiding takes the clickable state away, but
  // showing does not give it back.
  map.ToggleVisibility(true);
  EXPECT_TRUE(Param(Tab::MAP, C::kIsVisible));
  EXPECT_FALSE(Param(Tab::MAP, C::kIsClickable));

  map.ToggleVisibility(false);
  // Forgets the line logged by the hiding above, so that the count below covers the one call that
  // follows.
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
  // The first press was dropped, not kept for later, so it has to be repeated once there is an
  // animator.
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

// ---- the counters' and the squad's buttons, the new-items badge, the name button

class HudButtonsTest : public FooterTest {
 protected:
  HudButtonsTest() {
    // Joins the handler that FooterTest added to the same event for the same owner. Both run, so
    // one opening leaves its word in actions_ and its exact focus in focuses_.
    GameEvents::OnOpenMarket.Add(this, [this](MarketManager::MarketFocusType focus) { focuses_.push_back(focus); });
  }
  ~HudButtonsTest() override {
    // Must happen here and not be left to the base class: focuses_ is destroyed before the base
    // destructor runs, and the handler would write into it. It removes the base's handler on this
    // event as well, which nothing needs by then.
    GameEvents::OnOpenMarket.RemoveAll(this);
    // Static, so a PvP tutorial step begun in one test would still be current in the next.
    PvpTutorialStep::current = nullptr;
  }
  std::vector<MarketManager::MarketFocusType> TakeFocuses() { return std::exchange(focuses_, {}); }
  int ClicksPlayed() const {
    const auto clips = Clips();
    return static_cast<int>(std::count(clips.begin(), clips.end(), "click"));
  }
  bool BadgeShown() const { return hud_->_alertWarehouse->shown(); }

  std::vector<MarketManager::MarketFocusType> focuses_;
};

TEST_F(HudButtonsTest, TheCappedCountersOfEitherBarOpenTheStoreOnTheirResourceAndTheOthersOnlyRead) {
  using F = MarketManager::MarketFocusType;
  using K = ResourcesHUD;
  PlayingInTheShelter();
  // In the order the loop taps the counters: coins, food, gunpowder.
  const std::vector<F> packs = {F::MONEY, F::FOOD, F::GUNPOWDER};
  for (const bool side : {true, false}) {
    SCOPED_TRACE(side ? "the side bar" : "the header bar");
    // The store's counters are the header's; closing it brings the shelter's back.
    const auto bars = [this, side] { side ? GameEvents::OnCloseMarket.Invoke() : hud_->ShowResourcesMarket(); };
    bars();
    ResourcesDisplayers& bar = side ? *hud_->_resourcesDisplayerSide : *hud_->_resourcesDisplayerHeader;
    ASSERT_TRUE(bar.Enabled());
    TakeFocuses();
    for (K kind : {K::SOFT_COINS, K::FOOD, K::GUNPOWDER}) {
      engine::ui::Button* button = bar._buttons[static_cast<size_t>(kind)].get();
      ASSERT_NE(button, nullptr) << ResourcesDisplayers::Label(kind);
      EXPECT_EQ(&button->gameObject(), bar._displayers[static_cast<size_t>(kind)].get());
      EXPECT_TRUE(button->Click()) << ResourcesDisplayers::Label(kind);
      // The tap opened the market, which switches to the header's counters. This puts the tested
      // bar back before the next tap.
      bars();
      EXPECT_FALSE(bar._texts[static_cast<size_t>(kind)]->raycastTarget) << "the button, not its text, takes the tap";
    }
    EXPECT_EQ(TakeFocuses(), packs);
    // Gold and dwellers have no button at all on either bar, so their references stay empty.
    for (K kind : {K::HARD_COINS, K::DWELLERS}) EXPECT_FALSE(bar._buttons[static_cast<size_t>(kind)]);
  }
}

TEST_F(HudButtonsTest, ACounterOpensTheStoreOnlyWhereItsTableAllows) {
  using F = MarketManager::MarketFocusType;
  PointLocationData point;
  const std::function<void()> shelter = [] { GameEvents::OnZizerizView.Invoke(); };
  const std::function<void()> world = [] { GameEvents::OnGlobalView.Invoke(); };
  const std::function<void()> location = [] { GameEvents::EnterGlobalLocation.Invoke("global_location_0"); };
  const std::function<void()> battle = [&point] { GameEvents::GoToBattle.Invoke(point); };
  struct Case {
    const char* name;
    bool tutorial;
    std::function<void()> screen;
    bool fight;  // a fight starts; once started it runs on through the later rows
    bool inventory;
    bool opens;
  };
  // The order matters because no row ends the fight: it begins at "the battle screen in a fight"
  // and the flag stays set to the end. The shelter row after it still opens the store, so the flag
  // alone does not refuse; the battle screen must be showing as well. The last row turns the
  // tutorial back on and is refused on a view that otherwise allows it.
  const Case cases[] = {
      {"the shelter during the tutorial", true, shelter, false, false, false},
      {"the shelter", false, shelter, false, false, true},
      {"the shelter, the inventory open", false, shelter, false, true, true},
      {"the world view", false, world, false, false, false},
      {"the world view, the inventory open", false, world, false, true, true},
      {"a location, the inventory open", false, location, false, true, false},
      {"a location", false, location, false, false, false},
      {"the battle screen before its fight", false, battle, false, false, true},
      {"the battle screen in a fight", false, battle, true, false, false},
      {"the shelter, a fight's end not heard", false, shelter, true, false, true},
      {"the world view, the inventory open, during the tutorial", true, world, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player_->SetFTUEWasCompleted(!c.tutorial);
    c.screen();
    if (c.fight) GameEvents::OnBattleStart.Invoke(30);
    // Checks the table against the HUD: a row moved to the wrong side of the fight's start fails
    // here and not in a puzzling way below.
    ASSERT_EQ(hud_->isOnBattle(), c.fight);
    // Set afresh in each row, so the inventory, unlike the fight, does not carry over.
    c.inventory ? InventoryManager::OnOpen.Invoke() : InventoryManager::OnClose.Invoke();
    Frames(1);
    TakeFocuses();
    // The sounds are not cleared between the rows, so the clicks are counted as a difference:
    // three for the three openers, none when refused.
    const int clicks = ClicksPlayed();
    hud_->OpenMarketFromSoftCurrency();
    hud_->OpenMarketFromFood();
    hud_->OpenMarketFromGunpowder();
    const std::vector<F> expected = c.opens ? std::vector<F>{F::MONEY, F::FOOD, F::GUNPOWDER} : std::vector<F>{};
    EXPECT_EQ(TakeFocuses(), expected);
    EXPECT_EQ(ClicksPlayed() - clicks, c.opens ? 3 : 0);
    if (c.opens) {
      EXPECT_TRUE(hud_->_resourcesDisplayerHeader->Enabled()) << "the market's counters";
    }
  }
  // Without the player data nothing is known, so nothing opens.
  player_->SetFTUEWasCompleted(true);
  shelter();
  // The tutorial is complete and the shelter shows, the conditions under which the second row
  // opened the store. The missing player data is thus the one thing left to refuse it.
  engine_.DestroyImmediate(player_->gameObject());
  TakeFocuses();
  hud_->OpenMarketFromFood();
  EXPECT_TRUE(TakeFocuses().empty());
}

TEST_F(HudButtonsTest, TheSquadButtonOfTheHeaderOpensTheSquadsInventory) {
  int opened = 0, empty = 0;
  GameEvents::OnSelectedExploringTeamAtGlobalView.Add(this, [&opened](UnitInfoData& d) { opened += d.UID.empty(); });
  GameEvents::OnExplorerTeamEmpty.Add(this, [&empty] { ++empty; });
  auto& squad = engine_.CreateObject("Squad").AddComponent<SquadTeamUnitsManager>();
  PlayingInTheShelter();
  ASSERT_TRUE(hud_->_btnSquad);
  EXPECT_EQ(hud_->_btnSquad->gameObject().parent(), hud_->_btnSettings->gameObject().parent()) << "beside the settings";
  // Taps the labelled button, so the wiring in the header is checked too; the earlier squad test
  // calls OpenTeamInventory directly.
  EXPECT_TRUE(Click("SQUAD"));
  EXPECT_EQ(empty, 1);
  EXPECT_EQ(opened, 0);
  squad.allUnits.push_back(std::make_shared<UnitInfoData>());
  EXPECT_TRUE(Click("SQUAD"));
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(empty, 1);
  GameEvents::OnSelectedExploringTeamAtGlobalView.RemoveAll(this);
  GameEvents::OnExplorerTeamEmpty.RemoveAll(this);
}

TEST_F(HudButtonsTest, TheNewItemsBadgeLightsOnNewItemsAndGoesOutWhereItsTableSays) {
  struct Case {
    const char* name;
    std::function<void()> where;
    std::function<void()> act;
    bool shown;
  };
  // Makes an act that raises the manager's change event with the given property name. No item is
  // touched, so the name alone decides. The lambda keeps the bare pointer, which suits the
  // literals passed here.
  const auto property = [this](const char* name) {
    return [this, name] { items_->PropertyChanged.Invoke(*items_, name); };
  };
  const std::function<void()> closeInventory = [] { InventoryManager::OnClose.Invoke(); };
  const Case cases[] = {
      {"new items", [] { GameEvents::OnZizerizView.Invoke(); }, property("NewItems"), true},
      {"the inventory closed in the shelter", [] { GameEvents::OnZizerizView.Invoke(); }, closeInventory, false},
      {"the inventory closed on the world view", [] { GameEvents::OnGlobalView.Invoke(); }, closeInventory, true},
      {"the inventory closed in a location", [] { GameEvents::EnterGlobalLocation.Invoke("global_location_0"); },
       closeInventory, true},
      {"the warehouse opened", [] { GameEvents::OnGlobalView.Invoke(); }, [this] { hud_->OpenWarehouse(); }, false},
      {"another change of the items", [] { GameEvents::OnZizerizView.Invoke(); }, property("EquipItemFromStorage"), true},
  };
  PlayingInTheShelter();
  EXPECT_FALSE(BadgeShown()) << "hidden when the HUD wakes";
  property("EquipItemFromStorage")();
  EXPECT_FALSE(BadgeShown()) << "only new items light it";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The place is entered before the badge is lit, so whatever the entry does to the badge cannot
    // decide the row; only the act can.
    c.where();
    // Each case starts from a lit badge.
    items_->PropertyChanged.Invoke(*items_, "NewItems");
    ASSERT_TRUE(BadgeShown());
    c.act();
    EXPECT_EQ(BadgeShown(), c.shown);
  }
}

TEST_F(HudButtonsTest, TheHudFollowsTheItemManagerOnlyWhileBothLive) {
  engine::LogCapture log;
  // The manager goes first, while the HUD still follows it. The HUD's own end then has to cope
  // with a manager that no longer exists.
  engine_.DestroyImmediate(items_->gameObject());
  Frames(1);
  // Its subscription went with the manager: the HUD's end touches nothing of it.
  engine_.DestroyImmediate(hud_->gameObject());
  Frames(1);
  // The Ref reads as empty once its object is destroyed. The fixture's footer_ does not, so it is
  // left alone from here on.
  EXPECT_FALSE(hud_);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(HudButtonsTest, TheNameButtonsControllerAsksForThePopupOnlyAfterThePvpTutorial) {
  ASSERT_TRUE(hud_->nameButtonController) << "made when the HUD woke";
  ASSERT_EQ(hud_->nameButtonController->button.get(), hud_->changeNameButton.get());
  EXPECT_TRUE(hud_->changeNameButton->gameObject().activeSelf()) << "shown: the pop-up is there to open";
  int asked = 0;
  PopupChangeDisplayName::OnOpenChangeNamePopup.Add(this, [&asked] { ++asked; });
  engine::ui::Button& button = *hud_->changeNameButton;
  button.onClick.Invoke();
  EXPECT_EQ(asked, 0) << "no PvP tutorial to ask";
  auto& tutorial = engine_.CreateObject("PVPTutorialManager").AddComponent<PVPTutorialManager>();
  // The state is stored before each Init. The same manager is initialised twice, first with the
  // tutorial still running and then with it completed, so both answers pass through one button.
  PlayerProfile::tutorialsStatesData.pvpTutorialState = "";
  tutorial.Init();
  button.onClick.Invoke();
  EXPECT_EQ(asked, 0) << "the tutorial still runs";
  PlayerProfile::tutorialsStatesData.pvpTutorialState = "COMPLETED";
  tutorial.Init();
  // The profile is static, so it is put back for the tests that follow. The manager keeps what
  // Init found, and the tap below still asks for the pop-up.
  PlayerProfile::tutorialsStatesData = {};
  button.onClick.Invoke();
  EXPECT_EQ(asked, 1);
  // Takes the controller off the button while the button itself lives on, so one more click must
  // leave the count at 1.
  hud_->nameButtonController->Teardown();
  button.onClick.Invoke();
  EXPECT_EQ(asked, 1) << "torn down";
  // The handler refers to the local counter and would otherwise outlive it.
  PopupChangeDisplayName::OnOpenChangeNamePopup.RemoveAll(this);
}

}  // namespace
}  // namespace burrow
