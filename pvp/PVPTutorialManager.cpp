/*
 * Walks the player through the PvP tutorial as a state machine over one current step. RunStep sets
 * a step and performs its action at once, while some callbacks only set it and leave the action to
 * a later trigger, such as the PvP screen's finished set-up or the end of a timed block. Control
 * returns through closed dialogs, pressed spotlights, a rename and the return from battle. Init
 * decides whether to listen to those events at all, and the COMPLETED step stops listening.
 */
#include "pvp/PVPTutorialManager.h"

#include "backend/records/GlobalLocationData.h"
#include "backend/records/PointLocationData.h"
#include "core/GameEvents.h"
#include "core/signin/ConnectionStatus.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/ClickableObject.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "market/SmartPacksManager.h"
#include "player/GameSceneManagers.h"
#include "pvp/PVPManager.h"
#include "pvp/PopupChangeDisplayName.h"
#include "pvp/PvpScreenUI.h"
#include "ui/ftue/TutorialSteps.h"
#include "ui/services/UICallToAction.h"
#include "world/map/GlobalLocationsManager.h"
#include "world/story/DialogSystem.h"

namespace burrow {

namespace {
using Step = PVPTutorialSteps;
}  // namespace

// ---- life

void PVPTutorialManager::Awake() {
  // A second manager removes its whole object and touches nothing shared; OnDestroy below leaves
  // the live manager's reference and step source alone for the same reason.
  if (_instance && _instance.get() != this) {
    engine().Destroy(gameObject());
    return;
  }
  _instance = refAs<PVPTutorialManager>();
  // The step gates read the tutorial through this function. It asks Instance() on each call, so it
  // yields no step, rather than INACTIVE, when no manager lives.
  PvpTutorialStep::current = [] {
    const PVPTutorialManager* self = Instance();
    return self ? std::optional<Step>(self->GetCurrentStep()) : std::nullopt;
  };
}

void PVPTutorialManager::OnDestroy() {
  Unsubscribe();
  if (_instance.get() != this) return;
  _instance = {};
  PvpTutorialStep::current = nullptr;
}

void PVPTutorialManager::Subscribe() {
  // The flag keeps a repeated call from adding each handler twice, which would run steps twice per
  // event.
  if (_subscribed) return;
  _subscribed = true;
  DialogSystem::OnClose.Add(this, &PVPTutorialManager::OnDialogClosed);
  PvpScreenUI::OnTargetsSetupIsCompleted.Add(this, &PVPTutorialManager::OnTargetsSetupIsCompleted);
  MyProfile::OnNameChanged.Add(this, &PVPTutorialManager::OnNameChanged);
  GameEvents::BackFromBattle.Add(this, &PVPTutorialManager::OnBackFromBattle);
}

void PVPTutorialManager::Unsubscribe() {
  if (!_subscribed) return;
  _subscribed = false;
  DialogSystem::OnClose.Remove(this, &PVPTutorialManager::OnDialogClosed);
  PvpScreenUI::OnTargetsSetupIsCompleted.Remove(this, &PVPTutorialManager::OnTargetsSetupIsCompleted);
  MyProfile::OnNameChanged.Remove(this, &PVPTutorialManager::OnNameChanged);
  GameEvents::BackFromBattle.Remove(this, &PVPTutorialManager::OnBackFromBattle);
  // The hand's click listener goes with the rest.
  for (auto& [step, entry] : _globalLocationsCallToActions) {
    engine::GameObject* button = entry._selectionButton.get();
    if (auto* clickable = button ? button->GetComponent<engine::ClickableObject>() : nullptr) {
      clickable->onRelease.RemoveAll(this);
    }
  }
}

// ---- start

void PVPTutorialManager::Init() {
  // The match is exact. Any other text, even the name of a step, starts the walk from the
  // beginning instead of resuming it.
  if (PlayerProfile::tutorialsStatesData.pvpTutorialState == "COMPLETED") {
    SetStep(Step::COMPLETED);
    if (PVPManager* pvp = PVPManager::Instance()) pvp->SetPvpUnlocked(true);
  } else {
    SetStep(Step::INACTIVE);
    // Listening comes before the first attempt: if the start conditions do not hold yet, a closed
    // dialog or a return from battle tries again.
    Subscribe();
    StartPVPTutorial();
  }
  GameSceneManagers::Announce("PVPTutorialManager");
}

// Can be called at any time and as often as wanted: each unmet condition returns quietly and
// leaves the step INACTIVE. Just the first PvP location counts; its two unlock ids lead to a
// global location and then to a point inside it, which must be won.
void PVPTutorialManager::StartPVPTutorial() {
  if (_currentTutorialStep != Step::INACTIVE) return;
  const DialogSystem* dialogs = DialogSystem::Instance();
  if (dialogs && dialogs->DialogIsActive()) return;
  const auto& pvpLocations = TitleData::globalLocations.pvpLocations;
  if (pvpLocations.empty()) return;
  const GlobalLocationsManager* map = GlobalLocationsManager::Instance();
  if (!map) return;
  const GlobalLocationData* location = map->GetGlobalLocationDataByUID(pvpLocations.front().globalLocationWhenUnlock);
  const PointLocationData* point =
      location ? location->GetLocalPointBasedOnUID(pvpLocations.front().localPointWhenUnlock) : nullptr;
  if (!point || !point->WasCompleted) return;
  RunStep(Step::FIRST_DIALOG);
}

// ---- steps

std::string PVPTutorialManager::StepLogLine(PVPTutorialSteps step) {
  // ClassName already ends in a colon and a space, so step lines begin with "PVPTutorialManager: :
  // ". The warnings in this class add no second colon, which tells the two kinds apart.
  const std::string prefix = std::string(ClassName) + ": ";
  switch (step) {
    case Step::INACTIVE: return prefix + "PVP tutorial INACTIVE";
    case Step::GO_TO_GLOBAL_VIEW: return prefix + "PVP tutorial GO_TO_GLOBAL_VIEW";
    case Step::COMPLETED: return prefix + "COMPLETED";
    default: return prefix + "PVP tutorial  " + PvpTutorialStep::Name(step);
  }
}

// The step is set before its action so that listeners called by the action already read the new
// one.
void PVPTutorialManager::RunStep(PVPTutorialSteps step) {
  SetStep(step);
  DoTutorialStep();
}

void PVPTutorialManager::DoTutorialStep() {
  // A copy, since an event raised below may move the current step before the switch is done.
  const Step step = _currentTutorialStep;
  engine::Log::Info(StepLogLine(step));
  switch (step) {
    case Step::INACTIVE:
    case Step::WAITING_BATTLE_RESULT:
      break;
    case Step::FIRST_DIALOG:
      PVPTutorialStarted.Invoke();
      ShowTutorialDialog.Invoke(step);
      break;
    case Step::GO_TO_GLOBAL_VIEW:
      if (SmartPacksManager* packs = SmartPacksManager::Instance()) packs->CloseSmartPack();
      Spotlight(step, nullptr, &PVPTutorialManager::GoToGlobalViewStepButton);
      break;
    case Step::SECOND_DIALOG: {
      ShowTutorialDialog.Invoke(step);
      // The camera target belongs to the next step's entry, so the location comes into view while
      // the second dialog still shows.
      const auto it = _globalLocationsCallToActions.find(Step::GO_TO_PVP_ANTENNA);
      if (it != _globalLocationsCallToActions.end() && it->second._globalLocationData) {
        OnMoveCameraToLocationForGuidance.Invoke(*it->second._globalLocationData);
      }
      break;
    }
    case Step::GO_TO_PVP_ANTENNA:
      // The HUD's buttons stay off from here until OPEN_LEADERBOARD or COMPLETED turns them on
      // again.
      ChangeAllButtonsState(false);
      ChangeGlobalViewCallToActionState(true, step);
      break;
    case Step::THIRD_DIALOG:
    case Step::FOURTH_DIALOG:
      // EnterPVPBuilding leads to either dialog, so both take the hand down. The hand is filed
      // under GO_TO_PVP_ANTENNA, hence that key and not the current step.
      ChangeGlobalViewCallToActionState(false, Step::GO_TO_PVP_ANTENNA);
      ShowTutorialDialog.Invoke(step);
      break;
    case Step::ENTER_NAME:
      PopupChangeDisplayName::OnOpenChangeNamePopup.Invoke();
      break;
    case Step::SELECT_ENEMY:
      SpotlightTutorialOpponent();
      break;
    case Step::OPEN_PREBATTLE:
      Spotlight(step, nullptr, &PVPTutorialManager::AfterOpenPreBattle);
      break;
    case Step::START_BATTLE:
      Spotlight(step, nullptr, &PVPTutorialManager::AfterBattleStart);
      break;
    case Step::FIFTH_DIALOG:
      ShowTutorialDialog.Invoke(step);
      break;
    case Step::OPEN_LEADERBOARD:
      Spotlight(step, nullptr, &PVPTutorialManager::AfterOpenLeaderboard);
      ChangeAllButtonsState(true);
      break;
    case Step::COMPLETED:
      // OnDialogClosed changes the step without looking at the current one, so dropping the
      // handlers is what keeps a finished tutorial finished.
      Unsubscribe();
      ChangeAllButtonsState(true);
      break;
  }
}

// When the entry, the target or the spotlight itself is absent, a warning is logged and the step
// stays as it is; the callback that would move on is then never registered.
void PVPTutorialManager::Spotlight(PVPTutorialSteps step, engine::GameObject* target,
                                   void (PVPTutorialManager::*callback)()) {
  const auto it = _buttonsCallToActions.find(step);
  if (it == _buttonsCallToActions.end()) {
    engine::Log::Warning(std::string(ClassName) + "no spotlight for " + PvpTutorialStep::Name(step));
    return;
  }
  const ButtonsCallToAction& entry = it->second;
  if (!target) target = entry._buttonToCopy.get();
  UICallToAction* spotlight = UICallToAction::Instance();
  if (!target || !spotlight) {
    engine::Log::Warning(std::string(ClassName) + "nothing to spotlight for " + PvpTutorialStep::Name(step));
    return;
  }
  // The callback holds a reference it checks, not a bare pointer, so a press after the manager is
  // gone does nothing.
  spotlight->StartCallToAction(
      *target, entry._visibleBlockPanel,
      [self = refAs<PVPTutorialManager>(), callback] {
        if (self) (self.get()->*callback)();
      },
      entry._handRotation, entry._handPositionFix);
}

// The card exists only once the screen has set up its opponents: without it the step waits for
// the next set-up, which runs it again.
void PVPTutorialManager::SpotlightTutorialOpponent() {
  const auto it = _buttonsCallToActions.find(Step::SELECT_ENEMY);
  engine::GameObject* screenObject =
      it != _buttonsCallToActions.end() && !it->second._relatedGO.empty() ? it->second._relatedGO.front().get() : nullptr;
  const PvpScreenUI* screen = screenObject ? screenObject->GetComponent<PvpScreenUI>() : nullptr;
  engine::GameObject* card = screen ? screen->GetTutorialOpponentSelectButton() : nullptr;
  if (!card) {
    engine::Log::Warning(std::string(ClassName) + "no tutorial opponent's card yet; SELECT_ENEMY waits for the screen");
    return;
  }
  Spotlight(Step::SELECT_ENEMY, card, &PVPTutorialManager::AfterEnemySelected);
}

// Removes this manager's listener before adding one, so running the step again does not stack
// them. The hand is switched even when the entry has no clickable button.
void PVPTutorialManager::ChangeGlobalViewCallToActionState(bool state, PVPTutorialSteps step) {
  const auto it = _globalLocationsCallToActions.find(step);
  if (it == _globalLocationsCallToActions.end()) return;
  GlobalViewCallToAction& entry = it->second;
  engine::GameObject* button = entry._selectionButton.get();
  if (auto* clickable = button ? button->GetComponent<engine::ClickableObject>() : nullptr) {
    clickable->onRelease.RemoveAll(this);
    if (state) {
      // After the location's own listener: only a tap that opened the PvP screen enters it,
      // or the blocker would wait for a set-up that never comes.
      clickable->onRelease.Add(this, [this] {
        const PVPManager* pvp = PVPManager::Instance();
        // After a tap has entered the screen, the listener stays until the dialog step runs;
        // further taps in between end here, without a warning.
        if (_currentTutorialStep != Step::GO_TO_PVP_ANTENNA) return;
        if (!pvp || !pvp->IsOpen) {
          engine::Log::Warning(std::string(ClassName) + "the PvP location opened no PvP screen");
          return;
        }
        EnterPVPBuilding();
      });
    }
  }
  if (engine::GameObject* hand = entry._handIndicator.get()) hand->SetActive(state);
}

void PVPTutorialManager::ChangeAllButtonsState(bool state) {
  if (PvpTutorialHooks::changeAllButtonsState) PvpTutorialHooks::changeAllButtonsState(state);
}

void PVPTutorialManager::ChangeBlockPanelState(bool state) {
  if (PvpTutorialHooks::changeBlockPanelState) PvpTutorialHooks::changeBlockPanelState(state, false);
}

// ---- callbacks

void PVPTutorialManager::GoToGlobalViewStepButton() { RunStep(Step::SECOND_DIALOG); }

// Only sets the dialog step and blocks input. OnTargetsSetupIsCompleted runs the step and lifts
// the block, so the dialog does not appear over a half-built screen. A player who has already
// chosen a name skips THIRD_DIALOG and ENTER_NAME.
void PVPTutorialManager::EnterPVPBuilding() {
  ChangeBlockPanelState(true);
  const bool named = engine::PlayerPrefs::GetInt(changedUsernamePlayerPrefsKey, 0) != 0;
  SetStep(named ? Step::FOURTH_DIALOG : Step::THIRD_DIALOG);
}

void PVPTutorialManager::AfterEnemySelected() { RunStep(Step::OPEN_PREBATTLE); }

void PVPTutorialManager::AfterOpenPreBattle() {
  // Set at once so the gates see START_BATTLE during the half-second block; the spotlight itself
  // follows when the block ends.
  SetStep(Step::START_BATTLE);
  auto run = [self = refAs<PVPTutorialManager>()] {
    // The step may have moved on during the block, in which case the late call must not run a
    // different step's action.
    if (self && self->GetCurrentStep() == Step::START_BATTLE) self->DoTutorialStep();
  };
  if (PvpTutorialHooks::startBlockWithTimer) {
    PvpTutorialHooks::startBlockWithTimer(0.5f, false, std::move(run));
  } else {
    run();
  }
}

void PVPTutorialManager::AfterBattleStart() {
  // Set without running, as this step has no action of its own. The raids open when the battle
  // starts, whatever its result.
  SetStep(Step::WAITING_BATTLE_RESULT);
  if (PVPManager* pvp = PVPManager::Instance()) pvp->SetPvpUnlocked(true);
}

void PVPTutorialManager::AfterOpenLeaderboard() { RunStep(Step::COMPLETED); }

// ---- handlers

void PVPTutorialManager::OnDialogClosed(std::string dialogID) {
  if (dialogID == "PVP_TUTORIAL_FIRST_DIALOG") {
    RunStep(Step::GO_TO_GLOBAL_VIEW);
  } else if (dialogID == "PVP_TUTORIAL_SECOND_DIALOG") {
    RunStep(Step::GO_TO_PVP_ANTENNA);
  } else if (dialogID == "PVP_TUTORIAL_THIRD_DIALOG") {
    RunStep(Step::ENTER_NAME);
  } else if (dialogID == "PVP_TUTORIAL_FOURTH_DIALOG") {
    RunStep(Step::SELECT_ENEMY);
  } else if (dialogID == "PVP_TUTORIAL_FIFTH_DIALOG") {
    RunStep(Step::OPEN_LEADERBOARD);
  } else {
    StartPVPTutorial();
  }
}

// Runs whichever step is current, so each new set-up repeats it. The block is lifted last, after
// the step has put up its dialog or spotlight.
void PVPTutorialManager::OnTargetsSetupIsCompleted() {
  DoTutorialStep();
  ChangeBlockPanelState(false);
}

void PVPTutorialManager::OnNameChanged() {
  if (_currentTutorialStep == Step::COMPLETED) return;
  // Saved before the step moves, so that a later walk finds the name already chosen and goes
  // straight to the fourth dialog.
  engine::PlayerPrefs::SetInt(changedUsernamePlayerPrefsKey, 1);
  engine::PlayerPrefs::Save();
  RunStep(Step::FOURTH_DIALOG);
}

void PVPTutorialManager::OnBackFromBattle(PointLocationData&, bool wonBattle) {
  // The battle just fought may have won the unlock point. If that starts the tutorial, the step is
  // FIRST_DIALOG and the next check returns; during the tutorial's own battle this call does
  // nothing.
  StartPVPTutorial();
  if (_currentTutorialStep != Step::WAITING_BATTLE_RESULT) return;
  if (wonBattle) {
    RunStep(Step::FIFTH_DIALOG);
  } else if (PvpTutorialHooks::restart) {
    PvpTutorialHooks::restart();
  } else if (ConnectionStatus* watchdog = ConnectionStatus::Instance()) {
    watchdog->Restart();
  } else {
    engine::Log::Warning(std::string(ClassName) + "no connection watchdog to restart the game");
  }
}

}  // namespace burrow
