/*
 * Tests the PvP tutorial by raising the events a player would cause and comparing what comes out.
 * The main fixture builds a small scene, replaces the hooks with recorders and gathers hook calls,
 * events and button presses in one list, so their order is checked too. One long test walks the
 * steps from start to end; the others take single branches such as a failed tap, a refused start
 * or a lost battle. A second, smaller fixture feeds steps straight to the gates without a manager.
 */
#include "pvp/PVPTutorialManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/GlobalLocationData.h"
#include "backend/records/PointLocationData.h"
#include "core/GameEvents.h"
#include "core/signin/MyProfile.h"
#include "core/signin/TitleData.h"
#include "engine/ClickableObject.h"
#include "engine/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "pvp/PopupChangeDisplayName.h"
#include "pvp/PvpScreenUI.h"
#include "pvp/PvpTestBed.h"
#include "ui/ftue/TutorialSteps.h"
#include "ui/services/UICallToAction.h"
#include "world/map/GlobalLocationsManager.h"
#include "world/story/DialogSystem.h"

namespace burrow {
namespace {

using Step = PVPTutorialSteps;

// A scene with one PvP location, its unlock point, four buttons to spotlight, the hand and the
// location's button. The point starts unwon, so a test decides when the tutorial may start.
// Actions and log lines build up until a Take helper empties them.
class PvpTutorialTest : public testing::PvpTestBed {
 protected:
  PvpTutorialTest() {
    StartThePlayerData();
    PlayerProfile::tutorialsStatesData.pvpTutorialState = "";
    // The second and third ids are the ones StartPVPTutorial follows to reach unlockPoint_; tests
    // change them to break that path.
    TitleData::globalLocations.pvpLocations = {{"pvp_location_1", "global_location_6", "local_point_6_3", 5}};
    unlockPoint_ = std::make_shared<PointLocationData>();
    unlockPoint_->UID = "local_point_6_3";
    auto location = std::make_shared<GlobalLocationData>();
    location->UID = "global_location_6";
    location->PointLocations = {unlockPoint_};
    auto pvpLocation = std::make_shared<GlobalLocationData>();
    pvpLocation->UID = "pvp_location_1";
    engine.CreateObject("GlobalLocationsManager").AddComponent<GlobalLocationsManager>().SetLocations({location, pvpLocation});
    UICallToAction::Build(engine.CreateObject("UICallToAction"));

    screen_ = &engine.CreateObject("Screen");
    screen_->AddComponent<engine::ui::RectTransform>().Stretch();
    screen_->AddComponent<engine::ui::Canvas>();
    engine::GameObject& pvpScreen = engine.CreateObject("PvpScreen");
    pvpScreen.AddComponent<PvpScreenUI>();
    hand_ = &engine.CreateObject("Hand");
    // Hidden from the start, so a visible hand in a test comes from the GO_TO_PVP_ANTENNA step.
    hand_->SetActive(false);
    selection_ = &engine.CreateObject("Selection Button").AddComponent<engine::ClickableObject>();

    tutorial = &engine.CreateObject("PVPTutorialManager").AddComponent<PVPTutorialManager>();
    const auto entry = [this](const char* name) {
      PVPTutorialManager::ButtonsCallToAction e;
      e._buttonToCopy = Button(name).ref();
      return e;
    };
    tutorial->_buttonsCallToActions[Step::GO_TO_GLOBAL_VIEW] = entry("Map Tab");
    tutorial->_buttonsCallToActions[Step::OPEN_PREBATTLE] = entry("Battle");
    tutorial->_buttonsCallToActions[Step::START_BATTLE] = entry("GO");
    tutorial->_buttonsCallToActions[Step::OPEN_LEADERBOARD] = entry("Leaderboard");
    // No button here, just the screen object. Its PvpScreenUI offers no opponent's card in this
    // scene, so SELECT_ENEMY finds nothing to point at and waits.
    PVPTutorialManager::ButtonsCallToAction card;
    card._relatedGO.push_back(pvpScreen.ref());
    tutorial->_buttonsCallToActions[Step::SELECT_ENEMY] = card;
    PVPTutorialManager::GlobalViewCallToAction world;
    world._handIndicator = hand_->ref();
    world._selectionButton = selection_->gameObject().ref();
    world._globalLocationData = pvpLocation;
    tutorial->_globalLocationsCallToActions[Step::GO_TO_PVP_ANTENNA] = world;

    PvpTutorialHooks::changeAllButtonsState = [this](bool on) { actions_.push_back(on ? "buttons on" : "buttons off"); };
    // The second argument is written down only when true, so a plain "block on" also shows that
    // the manager asked for an invisible block.
    PvpTutorialHooks::changeBlockPanelState = [this](bool on, bool visible) {
      actions_.push_back(std::string(on ? "block on" : "block off") + (visible ? " visible" : ""));
    };
    // Keeps the callback instead of running it; Frames counts the seconds down and calls it.
    PvpTutorialHooks::startBlockWithTimer = [this](float seconds, bool visible, std::function<void()> done) {
      actions_.push_back("timer " + std::to_string(seconds) + (visible ? " visible" : ""));
      timerLeft_ = seconds;
      timerDone_ = std::move(done);
    };
    PvpTutorialHooks::restart = [this] { actions_.push_back("restart"); };
    // The fixture's address is the key of each subscription, which lets the destructor remove them
    // all.
    PVPTutorialManager::PVPTutorialStarted.Add(this, [this] { actions_.push_back("started"); });
    PVPTutorialManager::ShowTutorialDialog.Add(
        this, [this](Step step) { actions_.push_back("dialog " + PvpTutorialStep::Name(step)); });
    PVPTutorialManager::OnMoveCameraToLocationForGuidance.Add(
        this, [this](GlobalLocationData& data) { actions_.push_back("camera " + data.UID); });
    PopupChangeDisplayName::OnOpenChangeNamePopup.Add(this, [this] { actions_.push_back("name popup"); });
    // Reads the state when the change is announced, so the entry tells which way it went.
    PVPManager::OnPvpUnlockedVariableChanged.Add(this, [this] {
      actions_.push_back(pvp->IsPvpUnlocked() ? "unlocked" : "locked");
    });
    // Lines logged while building the scene would otherwise turn up in the first check.
    log.Clear();
  }
  // The hooks and events are static and outlive the fixture, while their lambdas hold a pointer to
  // it. Left in place, they would call into a dead object in the next test.
  ~PvpTutorialTest() override {
    PvpTutorialHooks::changeAllButtonsState = nullptr;
    PvpTutorialHooks::changeBlockPanelState = nullptr;
    PvpTutorialHooks::startBlockWithTimer = nullptr;
    PvpTutorialHooks::restart = nullptr;
    PVPTutorialManager::PVPTutorialStarted.RemoveAll(this);
    PVPTutorialManager::ShowTutorialDialog.RemoveAll(this);
    PVPTutorialManager::OnMoveCameraToLocationForGuidance.RemoveAll(this);
    PopupChangeDisplayName::OnOpenChangeNamePopup.RemoveAll(this);
    PVPManager::OnPvpUnlockedVariableChanged.RemoveAll(this);
    TitleData::globalLocations = {};
  }

  // A pressable button that records "source" and its name. The spotlight shows a copy, so this
  // entry proves that pressing the copy reaches the original's own listener.
  engine::GameObject& Button(const char* name) {
    engine::GameObject& o = engine.CreateObject(name);
    o.SetParent(screen_);
    auto& rt = o.AddComponent<engine::ui::RectTransform>();
    rt.sizeDelta = {200, 100};
    o.AddComponent<engine::ui::Image>();
    auto& button = o.AddComponent<engine::ui::Button>();
    button.onClick.AddSceneListener([this, name = std::string(name)] { actions_.push_back("source " + name); });
    return o;
  }

  // Frames for the spotlight to make its copy; the fake blocker counts down on them.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine.Step(kFrame);
      // Counted after the engine's step, so whatever the callback starts first gets a frame in the
      // next round.
      if (timerDone_) {
        timerLeft_ -= static_cast<float>(kFrame);
        // The small tolerance absorbs rounding from repeated subtraction, so 0.5 s ends on the
        // 30th frame of 1/60 s and not on the 31st. The callback is taken out before it is called,
        // so it runs once and may set a new timer.
        if (timerLeft_ <= 1e-6f) std::exchange(timerDone_, nullptr)();
      }
    }
  }
  // The name of the spotlighted copy's source; "" when none shows.
  std::string Spotlit() const {
    const UICallToAction* spotlight = UICallToAction::Instance();
    const engine::GameObject* copy = spotlight && spotlight->IsShowing() ? spotlight->ButtonCopy() : nullptr;
    // The copy carries its source's name, so tests compare against names such as "Map Tab".
    return copy ? copy->name() : "";
  }
  void PressSpotlight() {
    UICallToAction* spotlight = UICallToAction::Instance();
    // A failed ASSERT leaves only this helper; the calling test goes on and reports its own
    // mismatches as well.
    ASSERT_TRUE(spotlight && spotlight->ButtonCopy()) << "no spotlight to press";
    spotlight->ButtonCopy()->GetComponent<engine::ui::Button>()->onClick.Invoke();
  }
  // Hands over the list and empties it, so each check sees only what happened since the one
  // before.
  std::vector<std::string> TakeActions() { return std::exchange(actions_, {}); }
  // The lines of the tutorial's own prefix.
  std::vector<std::string> TakeStepLines() {
    std::vector<std::string> lines;
    for (const auto& e : log.entries()) {
      // The doubled colon picks out the lines that DoTutorialStep logs; warnings from the same
      // class have a single colon and are left out.
      if (e.text.rfind("PVPTutorialManager: : ", 0) == 0) lines.push_back(e.text);
    }
    // Clears the whole log, not just the lines returned. A check for a warning has to come before
    // this call.
    log.Clear();
    return lines;
  }
  void StartWithTheUnlockPointWon() {
    // Won before Init, so that Init itself starts the tutorial instead of waiting for an event.
    unlockPoint_->WasCompleted = true;
    tutorial->Init();
  }

  PVPTutorialManager* tutorial = nullptr;
  // Shared with the location given to GlobalLocationsManager, so changing WasCompleted here is
  // what the manager sees at its next start check.
  std::shared_ptr<PointLocationData> unlockPoint_;
  engine::GameObject* screen_ = nullptr;
  engine::GameObject* hand_ = nullptr;
  engine::ClickableObject* selection_ = nullptr;
  std::vector<std::string> actions_;
  float timerLeft_ = 0;
  // Empty while no timed block is running.
  std::function<void()> timerDone_;
};

// ---- the walk

TEST_F(PvpTutorialTest, TheStepsFollowEachOtherWithTheirLinesAndActions) {
  // Handed to the battle event as its point; the manager's handler does not use it.
  PointLocationData battlePoint;
  // One event and everything expected after it. Each row continues from the state the previous row
  // left, so rows cannot be reordered or dropped alone. No lines means that the step was set
  // without being run.
  struct Row {
    const char* event;
    std::function<void()> raise;
    Step step;
    std::vector<std::string> lines;  // run steps' lines, exact
    std::vector<std::string> actions;
    std::string spotlit;
    bool hand;
  };
  const std::vector<Row> rows = {
      {"start, the unlock point won", [&] { StartWithTheUnlockPointWon(); }, Step::FIRST_DIALOG,
       {"PVPTutorialManager: : PVP tutorial  FIRST_DIALOG"}, {"started", "dialog FIRST_DIALOG"}, "", false},
      {"first dialog closed", [] { DialogSystem::OnClose.Invoke("PVP_TUTORIAL_FIRST_DIALOG"); }, Step::GO_TO_GLOBAL_VIEW,
       {"PVPTutorialManager: : PVP tutorial GO_TO_GLOBAL_VIEW"}, {}, "Map Tab", false},
      {"map tab pressed", [&] { PressSpotlight(); }, Step::SECOND_DIALOG,
       {"PVPTutorialManager: : PVP tutorial  SECOND_DIALOG"},
       {"source Map Tab", "dialog SECOND_DIALOG", "camera pvp_location_1"}, "", false},
      {"second dialog closed", [] { DialogSystem::OnClose.Invoke("PVP_TUTORIAL_SECOND_DIALOG"); },
       Step::GO_TO_PVP_ANTENNA, {"PVPTutorialManager: : PVP tutorial  GO_TO_PVP_ANTENNA"}, {"buttons off"}, "", true},
      {"PvP location tapped, its screen opened",
       [&] {
         // The screen has to be open before the tap, since the listener checks it. The hand stays
         // visible in this row because the step is only set; the next row's set-up runs the step
         // and takes the hand down.
         pvp->IsOpen = true;
         selection_->onRelease.Invoke();
       },
       Step::THIRD_DIALOG, {}, {"block on"}, "", true},
      {"targets set up", [] { PvpScreenUI::OnTargetsSetupIsCompleted.Invoke(); }, Step::THIRD_DIALOG,
       {"PVPTutorialManager: : PVP tutorial  THIRD_DIALOG"}, {"dialog THIRD_DIALOG", "block off"}, "", false},
      {"third dialog closed", [] { DialogSystem::OnClose.Invoke("PVP_TUTORIAL_THIRD_DIALOG"); }, Step::ENTER_NAME,
       {"PVPTutorialManager: : PVP tutorial  ENTER_NAME"}, {"name popup"}, "", false},
      {"renamed", [] { MyProfile::OnNameChanged.Invoke(); }, Step::FOURTH_DIALOG,
       {"PVPTutorialManager: : PVP tutorial  FOURTH_DIALOG"}, {"dialog FOURTH_DIALOG"}, "", false},
      // The screen in this scene has no cards: the step waits (see its own test).
      {"fourth dialog closed", [] { DialogSystem::OnClose.Invoke("PVP_TUTORIAL_FOURTH_DIALOG"); }, Step::SELECT_ENEMY,
       {"PVPTutorialManager: : PVP tutorial  SELECT_ENEMY"}, {}, "", false},
      {"the card's press", [&] { tutorial->AfterEnemySelected(); }, Step::OPEN_PREBATTLE,
       {"PVPTutorialManager: : PVP tutorial  OPEN_PREBATTLE"}, {}, "Battle", false},
      {"battle pressed", [&] { PressSpotlight(); }, Step::START_BATTLE, {}, {"source Battle", "timer 0.500000"}, "",
       false},
      {"the blocker's end", [&] { Frames(30); }, Step::START_BATTLE, {"PVPTutorialManager: : PVP tutorial  START_BATTLE"},
       {}, "GO", false},
      {"go pressed", [&] { PressSpotlight(); }, Step::WAITING_BATTLE_RESULT, {}, {"source GO", "unlocked"}, "", false},
      {"back from a won battle", [&] { GameEvents::BackFromBattle.Invoke(battlePoint, true); }, Step::FIFTH_DIALOG,
       {"PVPTutorialManager: : PVP tutorial  FIFTH_DIALOG"}, {"dialog FIFTH_DIALOG"}, "", false},
      {"fifth dialog closed", [] { DialogSystem::OnClose.Invoke("PVP_TUTORIAL_FIFTH_DIALOG"); },
       Step::OPEN_LEADERBOARD, {"PVPTutorialManager: : PVP tutorial  OPEN_LEADERBOARD"}, {"buttons on"},
       "Leaderboard", false},
      {"leaderboard pressed", [&] { PressSpotlight(); }, Step::COMPLETED, {"PVPTutorialManager: : COMPLETED"},
       {"source Leaderboard", "buttons on"}, "", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.event);
    row.raise();
    // Lets the spotlight make its copy. These frames also count against a running block: three
    // pass in the row that presses "Battle", so the block ends on the 27th of the next row's 30.
    Frames(3);
    EXPECT_EQ(PvpTutorialStep::Name(tutorial->GetCurrentStep()), PvpTutorialStep::Name(row.step));
    // Read through the gates' source as well, so the manager and the gates are shown to agree at
    // each step.
    EXPECT_EQ(PvpTutorialStep::Current(), row.step) << "the gates read the manager's step";
    EXPECT_EQ(TakeStepLines(), row.lines);
    EXPECT_EQ(TakeActions(), row.actions);
    EXPECT_EQ(Spotlit(), row.spotlit);
    EXPECT_EQ(hand_->activeSelf(), row.hand);
  }
  EXPECT_TRUE(tutorial->IsTutorialFinished());
  EXPECT_FALSE(tutorial->Subscribed());
  // Nothing moves a completed tutorial.
  DialogSystem::OnClose.Invoke("PVP_TUTORIAL_FIRST_DIALOG");
  // A rename would lead any unfinished walk to the fourth dialog; here the handler is gone.
  MyProfile::OnNameChanged.Invoke();
  // The PvP screen is still marked open, so this tap is stopped by the tutorial having ended and
  // not by a closed screen.
  selection_->onRelease.Invoke();
  EXPECT_EQ(tutorial->GetCurrentStep(), Step::COMPLETED);
  EXPECT_TRUE(TakeActions().empty());
}

// Covers the other branch of EnterPVPBuilding: with the preference set beforehand, THIRD_DIALOG
// and ENTER_NAME are left out.
TEST_F(PvpTutorialTest, AChosenNameLeadsFromThePvpLocationStraightToTheFourthDialog) {
  engine::PlayerPrefs::SetInt(PVPTutorialManager::changedUsernamePlayerPrefsKey, 1);
  StartWithTheUnlockPointWon();
  DialogSystem::OnClose.Invoke("PVP_TUTORIAL_FIRST_DIALOG");
  Frames(3);
  PressSpotlight();
  DialogSystem::OnClose.Invoke("PVP_TUTORIAL_SECOND_DIALOG");
  pvp->IsOpen = true;
  selection_->onRelease.Invoke();
  EXPECT_EQ(tutorial->GetCurrentStep(), Step::FOURTH_DIALOG) << "set, not run";
  // Drops what the walk has recorded so far, so the next comparison holds only what the set-up
  // causes.
  TakeActions();
  PvpScreenUI::OnTargetsSetupIsCompleted.Invoke();
  EXPECT_EQ(TakeActions(), (std::vector<std::string>{"dialog FOURTH_DIALOG", "block off"}));
  EXPECT_EQ(hand_->activeSelf(), false);
}

// The key is spelled out here rather than taken from the class, so renaming the stored key makes
// the test fail. The rename comes right after the start and still leads to the fourth dialog.
TEST_F(PvpTutorialTest, TheRenameSetsThePreferenceForTheNextWalk) {
  StartWithTheUnlockPointWon();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("changedUsernameAlready", 0), 0);
  MyProfile::OnNameChanged.Invoke();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("changedUsernameAlready", 0), 1);
  EXPECT_EQ(tutorial->GetCurrentStep(), Step::FOURTH_DIALOG);
}

// A tap that opens no screen (an empty squad, a drag) would leave the blocker up for a set-up
// that never comes.
TEST_F(PvpTutorialTest, ATapOnThePvpLocationThatOpensNoScreenKeepsTheStep) {
  // Calls the handlers and the button's callback directly, which reaches the antenna step without
  // waiting for a spotlight.
  StartWithTheUnlockPointWon();
  tutorial->OnDialogClosed("PVP_TUTORIAL_FIRST_DIALOG");
  tutorial->GoToGlobalViewStepButton();
  tutorial->OnDialogClosed("PVP_TUTORIAL_SECOND_DIALOG");
  TakeActions();
  log.Clear();
  selection_->onRelease.Invoke();
  EXPECT_EQ(tutorial->GetCurrentStep(), Step::GO_TO_PVP_ANTENNA);
  EXPECT_TRUE(TakeActions().empty());
  // The warning is the only trace of such a tap: no block goes up and the step does not move.
  EXPECT_TRUE(log.Contains("the PvP location opened no PvP screen", engine::LogLevel::Warning));
  // Run again (a second set-up), the hand keeps one listener: one tap, one entry.
  tutorial->DoTutorialStep();
  pvp->IsOpen = true;
  selection_->onRelease.Invoke();
  // "buttons off" comes from running the step again and "block on" from the tap that followed.
  EXPECT_EQ(TakeActions(), (std::vector<std::string>{"buttons off", "block on"}));
}

// ---- the start

TEST_F(PvpTutorialTest, TheProfilesStateDecidesTheStart) {
  struct Case {
    const char* state;
    Step step;
    bool subscribed;
    bool unlocked;
  };
  // "ENTER_NAME" is a real step's name and "completed" differs only in case; both begin at
  // INACTIVE, which shows that nothing but the exact word counts as finished.
  for (const Case& c : {Case{"COMPLETED", Step::COMPLETED, false, true}, Case{"ENTER_NAME", Step::INACTIVE, true, false},
                        Case{"", Step::INACTIVE, true, false}, Case{"completed", Step::INACTIVE, true, false}}) {
    SCOPED_TRACE(c.state);
    // The old manager has to go first: a new one created beside it would find the live instance
    // and remove its own object.
    engine.DestroyImmediate(tutorial->gameObject());
    // Undoes the unlock left by the "COMPLETED" case, so each case shows the effect of its own
    // Init.
    pvp->SetPvpUnlocked(false);
    tutorial = &engine.CreateObject("PVPTutorialManager").AddComponent<PVPTutorialManager>();
    PlayerProfile::tutorialsStatesData.pvpTutorialState = c.state;
    TakeActions();
    tutorial->Init();
    EXPECT_EQ(tutorial->GetCurrentStep(), c.step);
    EXPECT_EQ(tutorial->Subscribed(), c.subscribed);
    EXPECT_EQ(pvp->IsPvpUnlocked(), c.unlocked);
    EXPECT_EQ(tutorial->IsTutorialFinished(), c.step == Step::COMPLETED);
    // Not even a won unlock point and a closed dialog start a finished tutorial.
    unlockPoint_->WasCompleted = true;
    // Not one of the tutorial's dialogs, so its close falls through to the start check. A finished
    // tutorial has no handler left to hear it.
    DialogSystem::OnClose.Invoke("OTHER");
    EXPECT_EQ(tutorial->GetCurrentStep(), c.subscribed ? Step::FIRST_DIALOG : Step::COMPLETED);
    // The point is shared by all the cases; left won, it would make the next Init start at once
    // where INACTIVE is expected.
    unlockPoint_->WasCompleted = false;
  }
}

// Takes the start conditions one at a time: first the point is unwon, then it is won while a
// dialog shows, then both conditions hold.
TEST_F(PvpTutorialTest, TheStartWaitsForTheUnlockPointAndForNoDialogShowing) {
  // A real dialog box is needed, because the start check asks it whether a dialog is active.
  DialogSystem& box = engine.CreateObject("DialogSystem").AddComponent<DialogSystem>();
  box._dialogs.push_back({"OTHER", {"Line"}, {0}, -1, {}, 0});
  box.LoadDialogsState();
  PointLocationData battlePoint;
  tutorial->Init();
  EXPECT_EQ(tutorial->GetCurrentStep(), Step::INACTIVE) << "the unlock point is not won";
  // A won battle alone is not enough: the handler tries the start, but the unlock point is still
  // unwon.
  GameEvents::BackFromBattle.Invoke(battlePoint, true);
  EXPECT_EQ(tutorial->GetCurrentStep(), Step::INACTIVE);
  ASSERT_EQ(box.ShowDialog("OTHER"), DialogShowResult::Opened);
  unlockPoint_->WasCompleted = true;
  GameEvents::BackFromBattle.Invoke(battlePoint, true);
  EXPECT_EQ(tutorial->GetCurrentStep(), Step::INACTIVE) << "a dialog shows";
  box.CloseDialog();
  // Gives the box a second to finish closing and raise its close event, which tries the start
  // again.
  Frames(60);
  EXPECT_FALSE(box.DialogIsActive());
  EXPECT_EQ(tutorial->GetCurrentStep(), Step::FIRST_DIALOG) << "the other dialog's close runs the start check";
}

TEST_F(PvpTutorialTest, WithoutPvpLocationsOrTheirLocationNothingStarts) {
  // Won from the outset, so only the missing locations can be what holds the start back.
  unlockPoint_->WasCompleted = true;
  TitleData::globalLocations.pvpLocations.clear();
  tutorial->Init();
  EXPECT_EQ(tutorial->GetCurrentStep(), Step::INACTIVE);
  // No location with this id was registered, so the lookup ends before it reaches the point.
  TitleData::globalLocations.pvpLocations = {{"pvp_location_1", "global_location_9", "local_point_6_3", 5}};
  tutorial->StartPVPTutorial();
  EXPECT_EQ(tutorial->GetCurrentStep(), Step::INACTIVE);
  TitleData::globalLocations.pvpLocations = {{"pvp_location_1", "global_location_6", "local_point_6_3", 5}};
  // With the ids restored the same call succeeds, so the earlier refusals left nothing behind that
  // blocks a later start.
  tutorial->StartPVPTutorial();
  EXPECT_EQ(tutorial->GetCurrentStep(), Step::FIRST_DIALOG);
}

// ---- the PvP screen's set-ups

TEST_F(PvpTutorialTest, ASecondSetUpRunsTheStepAgain) {
  StartWithTheUnlockPointWon();
  tutorial->OnDialogClosed("PVP_TUTORIAL_FIRST_DIALOG");
  Frames(3);
  PressSpotlight();
  tutorial->OnDialogClosed("PVP_TUTORIAL_SECOND_DIALOG");
  pvp->IsOpen = true;
  selection_->onRelease.Invoke();
  // Moves from THIRD_DIALOG to FOURTH_DIALOG and runs it at once. The set-up below then runs the
  // same step a second time, which is why the dialog is asked for again.
  MyProfile::OnNameChanged.Invoke();
  TakeActions();
  TakeStepLines();
  PvpScreenUI::OnTargetsSetupIsCompleted.Invoke();
  EXPECT_EQ(TakeActions(), (std::vector<std::string>{"dialog FOURTH_DIALOG", "block off"}));
  tutorial->OnDialogClosed("PVP_TUTORIAL_FOURTH_DIALOG");
  // No card on this screen: nothing to point at, a warning, and the next set-up tries again.
  EXPECT_TRUE(log.Contains("no tutorial opponent's card yet", engine::LogLevel::Warning));
  // Comes after the check for the warning, since it empties the log.
  TakeStepLines();
  Frames(3);
  EXPECT_EQ(Spotlit(), "");
  // Two rounds, to show that a waiting step can be tried any number of times: each set-up logs the
  // step once more and leaves it where it is.
  for (int i = 0; i < 2; ++i) {
    PvpScreenUI::OnTargetsSetupIsCompleted.Invoke();
    EXPECT_EQ(TakeStepLines(), std::vector<std::string>{"PVPTutorialManager: : PVP tutorial  SELECT_ENEMY"});
    EXPECT_EQ(tutorial->GetCurrentStep(), Step::SELECT_ENEMY);
  }
}

TEST_F(PvpTutorialTest, TheBattleSpotlightComesOnlyWhenTheHalfSecondBlockerEnds) {
  StartWithTheUnlockPointWon();
  // Jumps straight to OPEN_PREBATTLE; the callback does not look at the step it comes from.
  tutorial->AfterEnemySelected();
  Frames(3);
  TakeActions();
  PressSpotlight();
  EXPECT_EQ(TakeActions(), (std::vector<std::string>{"source Battle", "timer 0.500000"}));
  EXPECT_EQ(tutorial->GetCurrentStep(), Step::START_BATTLE);
  TakeStepLines();
  // The block has 0.5 s to run, so after 29 frames of 1/60 s about 0.017 s is left and the step
  // must not have run yet.
  Frames(29);  // 0.483 s
  EXPECT_TRUE(TakeStepLines().empty());
  EXPECT_EQ(Spotlit(), "");
  // The 30th frame ends the block and runs the step. Its spotlight takes a few frames more, hence
  // the wait before looking for "GO".
  Frames(1);
  EXPECT_EQ(TakeStepLines(), std::vector<std::string>{"PVPTutorialManager: : PVP tutorial  START_BATTLE"});
  Frames(3);
  EXPECT_EQ(Spotlit(), "GO");
  PressSpotlight();
  EXPECT_EQ(tutorial->GetCurrentStep(), Step::WAITING_BATTLE_RESULT);
  EXPECT_TRUE(TakeStepLines().empty()) << "WAITING_BATTLE_RESULT is set, not run";
  EXPECT_TRUE(pvp->IsPvpUnlocked());
}

TEST_F(PvpTutorialTest, TheReturnFromTheTutorialsBattle) {
  struct Case {
    bool won;
    Step step;
    std::vector<std::string> actions;
  };
  // A won battle goes on to the fifth dialog. A lost one keeps the step and asks for one restart
  // through the hook.
  for (const Case& c : {Case{true, Step::FIFTH_DIALOG, {"dialog FIFTH_DIALOG"}}, Case{false, Step::WAITING_BATTLE_RESULT, {"restart"}}}) {
    SCOPED_TRACE(c.won ? "won" : "lost");
    engine.DestroyImmediate(tutorial->gameObject());
    tutorial = &engine.CreateObject("PVPTutorialManager").AddComponent<PVPTutorialManager>();
    // Only the two steps this test passes through get a button; the new manager starts with no
    // entries at all.
    tutorial->_buttonsCallToActions[Step::START_BATTLE]._buttonToCopy = Button("GO").ref();
    tutorial->_buttonsCallToActions[Step::OPEN_PREBATTLE]._buttonToCopy = Button("Battle").ref();
    StartWithTheUnlockPointWon();
    PointLocationData point;
    // Even a win is ignored here, because only WAITING_BATTLE_RESULT takes the result as the
    // tutorial's own.
    GameEvents::BackFromBattle.Invoke(point, true);
    EXPECT_EQ(tutorial->GetCurrentStep(), Step::FIRST_DIALOG) << "another battle moves nothing";
    tutorial->AfterOpenPreBattle();
    // One frame more than the 30 the block lasts, so START_BATTLE has run and no timer is carried
    // into the next case.
    Frames(31);
    tutorial->AfterBattleStart();
    // Clears the timer, dialog and unlock entries, leaving only what the return from battle
    // causes.
    TakeActions();
    GameEvents::BackFromBattle.Invoke(point, c.won);
    EXPECT_EQ(tutorial->GetCurrentStep(), c.step);
    EXPECT_EQ(TakeActions(), c.actions) << "the restart, once";
  }
}

TEST_F(PvpTutorialTest, TheStepIsTheGatesOnlyWhileTheManagerLives) {
  StartWithTheUnlockPointWon();
  EXPECT_EQ(PvpTutorialStep::Current(), Step::FIRST_DIALOG);
  // Destroying the manager clears the step source as well, so the gates read no step at all
  // instead of the last one.
  engine.DestroyImmediate(tutorial->gameObject());
  EXPECT_EQ(PvpTutorialStep::Current(), std::nullopt);
  EXPECT_EQ(PVPTutorialManager::Instance(), nullptr);
}

TEST_F(PvpTutorialTest, ASecondManagerTakesItsObjectAway) {
  engine::GameObject& second = engine.CreateObject("Second");
  second.AddComponent<PVPTutorialManager>();
  // Gives the engine a frame to carry out the removal that the second manager asked for when it
  // woke.
  Frames(1);
  // The second manager's destruction must not clear the shared reference, which still belongs to
  // the first.
  EXPECT_EQ(PVPTutorialManager::Instance(), tutorial);
  EXPECT_TRUE(engine.Find("Second") == nullptr);
}

// ---- the gates

class PvpTutorialGatesTest : public ::testing::Test {
 protected:
  // The step source is static and the test fills it with a lambda over a local case, so it must
  // not survive the test.
  ~PvpTutorialGatesTest() override { PvpTutorialStep::current = nullptr; }
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  engine::LogCapture log;
};

TEST_F(PvpTutorialGatesTest, TheGatesRefuseOrSkipOnlyOnTheirStepsAndSaySo) {
  using S = Step;
  // A current step, the steps listed on the component and whether that holds the button. Being
  // held means refused by one component and skipped by the other.
  struct Case {
    std::optional<S> current;
    std::vector<S> listed;
    bool held;
  };
  // An empty list holds nothing. Without a tutorial even a listed INACTIVE does not match, whereas
  // a tutorial that stands at INACTIVE does.
  const Case cases[] = {
      {S::SELECT_ENEMY, {S::GO_TO_GLOBAL_VIEW, S::SELECT_ENEMY}, true},
      {S::OPEN_LEADERBOARD, {S::GO_TO_GLOBAL_VIEW, S::SELECT_ENEMY}, false},
      {S::SELECT_ENEMY, {}, false},
      {std::nullopt, {S::INACTIVE}, false},
      {S::INACTIVE, {S::INACTIVE}, true},
  };
  engine::GameObject& o = engine.CreateObject("Missions Button");
  auto& notAllowed = o.AddComponent<TutorialStepsNotAllowed>();
  auto& skips = o.AddComponent<TutorialStepsSkips>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current ? PvpTutorialStep::Name(*c.current) : "none");
    // Stands in for the manager; each round replaces it with one that reads its own case.
    PvpTutorialStep::current = [&c] { return c.current; };
    notAllowed._pvpTutorialStepsNotAllowed = c.listed;
    skips._tutorialStepsWhenSkip = c.listed;
    log.Clear();
    // The two calls are made in the order of the expected log lines, so swapping them would break
    // the comparison below.
    EXPECT_EQ(notAllowed.IsAllowed(), !c.held);
    EXPECT_EQ(skips.SkipOnThisTutorialStep(), c.held);
    std::vector<std::string> lines;
    for (const auto& e : log.entries()) lines.push_back(e.text);
    if (c.held) {
      const std::string step = PvpTutorialStep::Name(*c.current);
      EXPECT_EQ(lines, (std::vector<std::string>{
                           "<b>TutorialStepsNotAllowed</b> - Object: Missions Button, Current Step: " + step,
                           "<b>Skipping code on </b> - Object: Missions Button, Current Step: " + step}));
    } else {
      // A gate that lets the action through stays silent.
      EXPECT_TRUE(lines.empty());
    }
  }
}

// Step log lines and the gates' messages are built from these names, so a wrong name would mislead
// wherever a step is reported. A value that has no name comes back as its number.
TEST(PvpTutorialStepNames, EveryStepHasItsMembersName) {
  EXPECT_EQ(PvpTutorialStep::Name(Step::GO_TO_PVP_ANTENNA), "GO_TO_PVP_ANTENNA");
  EXPECT_EQ(PvpTutorialStep::Name(Step::WAITING_BATTLE_RESULT), "WAITING_BATTLE_RESULT");
  EXPECT_EQ(PvpTutorialStep::Name(Step::COMPLETED), "COMPLETED");
  EXPECT_EQ(PvpTutorialStep::Name(static_cast<Step>(15)), "15");
}

}  // namespace
}  // namespace burrow
