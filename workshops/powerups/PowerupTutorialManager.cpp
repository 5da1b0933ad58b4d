/*
 * Runs a guided sequence through the supplies workshop, with the current step kept in PlayerPrefs
 * so that it survives a restart. Awake only subscribes; the step is loaded, checked and recovered
 * when PowerupManager reports that it is initialized. From there LaunchTutorialStep either waits
 * for a shelter event, asks for a dialogue or puts a spotlight on a button. A closed dialogue
 * leads through AfterDialog to its spotlight, and the press callback does the action and calls
 * Advance, which saves the next step and launches it. The two _check flags hold a recovered or
 * waiting step until the player selects the room or opens the popup.
 */
#include "workshops/powerups/PowerupTutorialManager.h"

#include <utility>

#include "backend/records/ZizerizModuleData.h"
#include "core/GameEvents.h"
#include "core/signin/PlayerProfile.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "ui/services/UICallToAction.h"
#include "workshops/powerups/PopupPowerupTutorial.h"
#include "workshops/powerups/PowerupDisplays.h"
#include "workshops/powerups/PowerupManager.h"
#include "workshops/powerups/PowerupScreenHooks.h"
#include "workshops/powerups/PowerupZizerizUI.h"
#include "world/story/DialogSystem.h"

namespace burrow {

namespace {

using Step = PowerupTutorialManager::PowerupTutorialStep;
using Dialogue = PowerupTutorialDialogues;
constexpr auto kSupplies = ZizerizModuleSettingData::ZizerizModuleTypes::SUPPLIES_WORKSHOP;

// A room without settings data counts as not being the supplies workshop, and Type is not asked
// for it.
bool IsSupplies(const ZizerizModuleData& room) { return room.SettingsData() && room.Type() == kSupplies; }

// The dialogue each step waits for before its spotlight.
Dialogue DialogueOf(Step step) {
  // HandleCloseDialog compares a closed dialogue with this mapping. Steps under default give
  // UNDEFINED, so no closing dialogue can move them forward.
  switch (step) {
    case Step::TAP_SUPPLIES_OPEN: return Dialogue::SUPPLIES_OPEN;
    case Step::TAP_POWERUP: return Dialogue::POWERUP_INFO;
    case Step::SPEED_UP_POWERUP: return Dialogue::POWERUP_SPEED_UP;
    case Step::TAP_STORAGE_POWERUP: return Dialogue::POWERUP_EQUIP;
    default: return Dialogue::UNDEFINED;
  }
}

}  // namespace

void PowerupTutorialManager::Awake() { Subscribe(); }

void PowerupTutorialManager::OnDestroy() { Unsubscribe(); }

void PowerupTutorialManager::Subscribe() {
  // The flag keeps each handler registered once and makes Unsubscribe harmless when repeated:
  // TutorialEnd may already have removed the handlers before OnDestroy runs. An event added here
  // needs its Remove counterpart in Unsubscribe.
  if (subscribed_) return;
  subscribed_ = true;
  PowerupManager::OnPowerupManagerInitialized.Add(this, &PowerupTutorialManager::Init);
  GameEvents::OnZizerizModuleStartBuilding.Add(this, &PowerupTutorialManager::OnStartBuilding);
  GameEvents::OnZizerizModuleBuildingCompleted.Add(this, &PowerupTutorialManager::OnBuildingCompleted);
  GameEvents::OnZizerizModuleRegularUpgradeCompleted.Add(this, &PowerupTutorialManager::OnBuildingCompleted);
  GameEvents::OnZizerizModuleInstantUpgrade.Add(this, &PowerupTutorialManager::OnBuildingCompletedWithCost);
  GameEvents::OnZizerizModuleSpeedUpUpgrade.Add(this, &PowerupTutorialManager::OnBuildingCompletedWithCost);
  DialogSystem::OnClose.Add(this, &PowerupTutorialManager::HandleCloseDialog);
  GameEvents::OnZizerizModuleSelected.Add(this, &PowerupTutorialManager::OnZizerizModuleSelected);
  GameEvents::OnZizerizModuleDeselected.Add(this, &PowerupTutorialManager::OnZizerizModuleDeselected);
  PowerupZizerizUI::OnOpenSuppliesWorkshopPopup.Add(this, &PowerupTutorialManager::OnOpenSuppliesWorkshopPopup);
}

void PowerupTutorialManager::Unsubscribe() {
  if (!subscribed_) return;
  subscribed_ = false;
  PowerupManager::OnPowerupManagerInitialized.Remove(this, &PowerupTutorialManager::Init);
  GameEvents::OnZizerizModuleStartBuilding.Remove(this, &PowerupTutorialManager::OnStartBuilding);
  GameEvents::OnZizerizModuleBuildingCompleted.Remove(this, &PowerupTutorialManager::OnBuildingCompleted);
  GameEvents::OnZizerizModuleRegularUpgradeCompleted.Remove(this, &PowerupTutorialManager::OnBuildingCompleted);
  GameEvents::OnZizerizModuleInstantUpgrade.Remove(this, &PowerupTutorialManager::OnBuildingCompletedWithCost);
  GameEvents::OnZizerizModuleSpeedUpUpgrade.Remove(this, &PowerupTutorialManager::OnBuildingCompletedWithCost);
  DialogSystem::OnClose.Remove(this, &PowerupTutorialManager::HandleCloseDialog);
  GameEvents::OnZizerizModuleSelected.Remove(this, &PowerupTutorialManager::OnZizerizModuleSelected);
  GameEvents::OnZizerizModuleDeselected.Remove(this, &PowerupTutorialManager::OnZizerizModuleDeselected);
  PowerupZizerizUI::OnOpenSuppliesWorkshopPopup.Remove(this, &PowerupTutorialManager::OnOpenSuppliesWorkshopPopup);
}

// ---- start

void PowerupTutorialManager::Init() {
  // Null when the hook is unset or no such room is built. It is read before LaunchTutorial because
  // RecoverTutorialState decides by it whether to wait for the building.
  _suppliesWorkshopData = PowerupScreenHooks::Room(kSupplies);
  LaunchTutorial();
}

void PowerupTutorialManager::LaunchTutorial() {
  LoadTutorialState();
  if (IsTutorialCompleted()) return;
  // Checked before recovery, so that a player who already has power-ups is not sent back through
  // the early steps.
  if (ShouldSkipTutorial()) {
    SkipTutorial();
    return;
  }
  // The free production was used already (another device, or preferences lost) but the step is
  // before it: the screen would refuse it at step 50, after replaying the steps up to there.
  if (static_cast<int>(_currentStep) <= 50 && PlayerProfile::tutorialsStatesData.powerupFirstProduction) {
    engine::Log::Info("[PowerupTutorialManager]: the free production was used; the tutorial is over");
    UpdateCurrentStep(Step::COMPLETED, true);
    return;
  }
  RecoverTutorialState();
}

void PowerupTutorialManager::LoadTutorialState() {
  _currentStep = static_cast<Step>(engine::PlayerPrefs::GetInt(TUTORIAL_POWERUP_STEP_ID, 0));
  // Handlers are registered from Awake on, so building events can arrive before this load. Until
  // the flag is set, the building handlers ignore them rather than act on a step that was not read
  // yet.
  loaded_ = true;
}

void PowerupTutorialManager::SaveTutorialState() {
  engine::PlayerPrefs::SetInt(TUTORIAL_POWERUP_STEP_ID, static_cast<int>(_currentStep));
  engine::PlayerPrefs::Save();
}

void PowerupTutorialManager::UpdateCurrentStep(PowerupTutorialStep step, bool save) {
  _currentStep = step;
  if (save) SaveTutorialState();
}

// Works on the number, not on one enum value: a stored 9999 is complete, 9998 is not.
bool PowerupTutorialManager::IsTutorialCompleted() const { return static_cast<int>(_currentStep) > 9998; }

// Detects power-ups that the tutorial flags do not account for. With a storage value of 2 and
// powerupFirstProduction unset the result is true; with the flag set, storage alone no longer
// skips. The equipped value is paired with powerupFirstSpeedUp in the same way. Without a
// PowerupManager nothing can be judged, so the tutorial is not skipped.
bool PowerupTutorialManager::ShouldSkipTutorial() const {
  const PowerupManager* powerups = PowerupManager::Instance();
  if (!powerups) return false;
  const TutorialsStatesData& flags = PlayerProfile::tutorialsStatesData;
  return (powerups->GetStorageCurrentCapacity() > 0 && !flags.powerupFirstProduction) ||
         (powerups->GetEquipedPowerupsCurrentCapacity() > 0 && !flags.powerupFirstSpeedUp);
}

void PowerupTutorialManager::SkipTutorial() {
  UpdateCurrentStep(Step::COMPLETED, true);
  if (PowerupManager* powerups = PowerupManager::Instance()) powerups->PowerupTutorialFinished();
}

// Maps a saved step to a point that can be resumed in a fresh session, since open screens and
// dialogues are gone. A saved 30 goes back to TAP_SUPPLIES_OPEN, and a saved 70 goes to
// TAP_STORAGE_POWERUP. Values above 80 that are not yet complete just end the tutorial. Except for
// the first and last branches nothing is launched here; a _check flag leaves that to the player's
// next action.
void PowerupTutorialManager::RecoverTutorialState() {
  const int step = static_cast<int>(_currentStep);
  // With the room already built, a step of 0 falls through to the next branch, because the
  // building event this step waits for would not be what brings the player on.
  if (step <= 0 && !_suppliesWorkshopData) {
    LaunchTutorialStep();
  } else if (step <= 50) {
    UpdateCurrentStep(Step::TAP_SUPPLIES_OPEN, true);
    _checkModuleSelected = true;
  } else if (step == 60) {
    const PowerupManager* powerups = PowerupManager::Instance();
    // Step 60 is kept only while something is still queued. An empty queue, or no manager, moves
    // on to the stored power-up. Either way the step starts when the supplies popup opens.
    if (!powerups || powerups->GetQueuedPowerups().empty()) {
      engine::Log::Info("Powerup crafting ended. Skipping step");
      UpdateCurrentStep(Step::TAP_STORAGE_POWERUP, true);
    }
    _checkOpenSupplies = true;
  } else if (step <= 80) {
    UpdateCurrentStep(Step::TAP_STORAGE_POWERUP, true);
    _checkOpenSupplies = true;
  } else {
    TutorialEnd();
  }
}

// ---- steps

void PowerupTutorialManager::Advance(PowerupTutorialStep step) {
  // Saved before launching, so an interruption during the new step recovers from that step and not
  // from the one before.
  UpdateCurrentStep(step, true);
  LaunchTutorialStep();
}

void PowerupTutorialManager::LaunchTutorialStep() {
  PowerupZizerizUI* screen = nullptr;
  switch (_currentStep) {
    case Step::WAITING_SUPPLIES_BUILT:
      break;
    case Step::TAP_SUPPLIES:
      _checkModuleSelected = true;
      break;
    case Step::TAP_SUPPLIES_OPEN:
      // This pair is reversed by TutorialEnd, so each way out after this step has to pass through
      // there.
      OnToggleRotationTutorial.Invoke(false);
      OnPowerupTutorialStart.Invoke(true);
      if (PopupPowerupTutorial* hand = PopupPowerupTutorial::Instance()) hand->PointModuleHand(false);
      RequestDialog(Dialogue::SUPPLIES_OPEN);
      break;
    case Step::TAP_PRODUCE_BUTTON:
      screen = Screen();
      // The callback runs at a later press, so it asks Screen() again instead of capturing the
      // pointer found now.
      Spotlight(screen ? screen->GetOpenProductionPanelButton() : nullptr, {}, [this] {
        if (PowerupZizerizUI* s = Screen()) s->OpenProductionPanel();
        Advance(Step::TAP_POWERUP);
      });
      break;
    case Step::TAP_POWERUP:
      RequestDialog(Dialogue::POWERUP_INFO);
      break;
    case Step::PRODUCE_POWERUP:
      screen = Screen();
      if (screen) screen->FTUEPowerupFreeCost();
      Spotlight(screen ? screen->GetFTUEBuyPowerup() : nullptr, {}, [this] {
        PowerupZizerizUI* s = Screen();
        if (!s) return OnBackendRequestFailed();
        // The step moves on only from the success callback. A failed request, like a missing
        // screen, ends the tutorial through OnBackendRequestFailed, so the player is not left
        // waiting on this step.
        s->FTUEEnqueueFreePowerup([this] { Advance(Step::SPEED_UP_POWERUP); }, [this] { OnBackendRequestFailed(); });
      });
      break;
    case Step::SPEED_UP_POWERUP:
      RequestDialog(Dialogue::POWERUP_SPEED_UP);
      break;
    case Step::TAP_STORAGE_POWERUP:
      RequestDialog(Dialogue::POWERUP_EQUIP);
      break;
    case Step::EQUIP_STORAGE_POWERUP:
      screen = Screen();
      Spotlight(screen ? screen->GetFTUEEquipButton() : nullptr, {}, [this] {
        if (PowerupZizerizUI* s = Screen()) s->FTUEEquipStoredPowerup();
        Advance(Step::COMPLETED);
      });
      break;
    case Step::COMPLETED:
      SaveTutorialState();
      TutorialEnd();
      break;
  }
}

// Second half of the dialogue steps: puts the spotlight on the button the dialogue was about. It
// is reached from HandleCloseDialog, or directly from RequestDialog when no dialogue was shown.
// SUPPLIES_START_BUILD falls under default, as nothing follows it.
void PowerupTutorialManager::AfterDialog(PowerupTutorialDialogues dialogue) {
  PowerupZizerizUI* screen = Screen();
  switch (dialogue) {
    case Dialogue::SUPPLIES_OPEN:
      Spotlight(PowerupScreenHooks::suppliesOpener ? PowerupScreenHooks::suppliesOpener() : nullptr, {0, 25, 0}, [this] {
        // Raised before Advance, because the next step looks for a button on the supplies screen.
        // This class also listens to the event, but its handler returns at once unless
        // _checkOpenSupplies was set by recovery.
        PowerupZizerizUI::OnOpenSuppliesWorkshopPopup.Invoke();
        Advance(Step::TAP_PRODUCE_BUTTON);
      });
      break;
    case Dialogue::POWERUP_INFO:
      Spotlight(screen ? screen->GetFTUEPowerupButton() : nullptr, {}, [this] {
        if (PowerupZizerizUI* s = Screen()) s->OpenFTUEPowerup();
        Advance(Step::PRODUCE_POWERUP);
      });
      break;
    case Dialogue::POWERUP_SPEED_UP:
      if (screen) screen->FTUESpeedUpFreeCost();
      Spotlight(screen ? screen->GetFTUESpeedButton() : nullptr, {-150, 20, 0}, [this] {
        PowerupZizerizUI* s = Screen();
        if (!s) return OnBackendRequestFailed();
        s->FTUESpeedUp([this] { Advance(Step::TAP_STORAGE_POWERUP); }, [this] { OnBackendRequestFailed(); });
      });
      break;
    case Dialogue::POWERUP_EQUIP:
      // Nothing stored to equip (sold or spent meanwhile): a spotlight on nothing would block the screen.
      if (!screen || !screen->GetFTUEStoredPowerupToEquip()) {
        engine::Log::Error("[PowerupTutorialManager]: no stored power-up to equip; the tutorial ends");
        Advance(Step::COMPLETED);
        return;
      }
      Spotlight(screen->GetFTUEStoredPowerupToEquipButton(), {}, [this] {
        if (PowerupZizerizUI* s = Screen()) s->FTUEShowStoredContext();
        Advance(Step::EQUIP_STORAGE_POWERUP);
      });
      break;
    default:
      break;
  }
}

// Takes a null target on purpose, so callers can pass on a failed lookup. A missing target or
// spotlight completes the tutorial instead of leaving a step that no press could finish.
void PowerupTutorialManager::Spotlight(engine::GameObject* target, engine::Vector3 handOffset,
                                       std::function<void()> onPress) {
  UICallToAction* spotlight = UICallToAction::Instance();
  if (!target || !spotlight) {
    engine::Log::Error(std::string("[PowerupTutorialManager]: no ") + (target ? "spotlight" : "button") +
                       " for step " + std::to_string(static_cast<int>(_currentStep)) + "; the tutorial ends");
    Advance(Step::COMPLETED);
    return;
  }
  spotlight->StartCallToAction(*target, false, std::move(onPress), 0, handOffset);
}

PowerupZizerizUI* PowerupTutorialManager::Screen() {
  // The found screen is kept and searched for again only while the handle is empty. The result can
  // still be null, so callers check it.
  if (!_powerupZizerizUI) {
    if (auto* found = engine().FindObjectOfType<PowerupZizerizUI>()) _powerupZizerizUI = found->refAs<PowerupZizerizUI>();
  }
  return _powerupZizerizUI.get();
}

// ---- dialogs

void PowerupTutorialManager::RequestDialog(PowerupTutorialDialogues dialogue) {
  // Starts as Unknown, so if no listener fills in a result, the step goes on without its dialogue.
  DialogShowResult result = DialogShowResult::Unknown;
  ShowTutorialDialog.Invoke(dialogue, result);
  awaitedDialogue_ = dialogue;
  switch (result) {
    case DialogShowResult::Opened:
      break;
    case DialogShowResult::Busy:
      // Another dialog is up: asked again when it closes.
      retryDialogue_ = dialogue;
      break;
    case DialogShowResult::Unknown:
    case DialogShowResult::Spent:
      // No close will come: the step goes on as if it had closed.
      engine::Log::Info("[PowerupTutorialManager]: dialog " + std::to_string(static_cast<int>(dialogue)) +
                        " not shown; the step goes on");
      awaitedDialogue_ = Dialogue::UNDEFINED;
      AfterDialog(dialogue);
      break;
  }
}

void PowerupTutorialManager::HandleCloseDialog(std::string dialogID) {
  const auto closed = static_cast<Dialogue>(DialogSystem::GetPowerupDialogStep(dialogID));
  if (retryDialogue_ != Dialogue::UNDEFINED) {
    // The retry is cleared before the new request, because RequestDialog sets it again if yet
    // another dialog is up. Retrying comes before the check below, since the dialog that just
    // closed is usually not the awaited one.
    RequestDialog(std::exchange(retryDialogue_, Dialogue::UNDEFINED));
    return;
  }
  // Only the dialogue the current step asked for goes on; any other close is not ours.
  if (closed == Dialogue::UNDEFINED || closed != awaitedDialogue_ || closed != DialogueOf(_currentStep)) return;
  awaitedDialogue_ = Dialogue::UNDEFINED;
  AfterDialog(closed);
}

// ---- the shelter

void PowerupTutorialManager::OnStartBuilding(ZizerizModuleData& room) {
  if (!loaded_ || _currentStep != Step::WAITING_SUPPLIES_BUILT || !IsSupplies(room)) return;
  RequestDialog(Dialogue::SUPPLIES_START_BUILD);
}

void PowerupTutorialManager::OnBuildingCompleted(ZizerizModuleData& room) {
  if (!loaded_ || _currentStep != Step::WAITING_SUPPLIES_BUILT || !IsSupplies(room)) return;
  // Leaving the waiting step here also means that a later completion or upgrade of the same room
  // is ignored by the check above.
  UpdateCurrentStep(Step::TAP_SUPPLIES, true);
  _suppliesWorkshopData = &room;
  LaunchTutorialStep();
}

void PowerupTutorialManager::OnBuildingCompletedWithCost(ZizerizModuleData& room, int) { OnBuildingCompleted(room); }

void PowerupTutorialManager::OnZizerizModuleSelected(ZizerizModuleData& room) {
  if (!_checkModuleSelected || !IsSupplies(room)) return;
  // Cleared first, so one selection launches the step once. After TAP_SUPPLIES the step moves to
  // TAP_SUPPLIES_OPEN; a recovered tutorial is already there and is only launched.
  _checkModuleSelected = false;
  if (_currentStep == Step::TAP_SUPPLIES) UpdateCurrentStep(Step::TAP_SUPPLIES_OPEN, true);
  LaunchTutorialStep();
}

void PowerupTutorialManager::OnOpenSuppliesWorkshopPopup() {
  if (!_checkOpenSupplies) return;
  _checkOpenSupplies = false;
  LaunchTutorialStep();
}

void PowerupTutorialManager::OnBackendRequestFailed() { Advance(Step::COMPLETED); }

// ---- end

void PowerupTutorialManager::TutorialEnd() {
  OnToggleRotationTutorial.Invoke(true);
  OnPowerupTutorialStart.Invoke(false);
  Unsubscribe();
}

void PowerupTutorialManager::ResetLocalTutorialData() {
  UpdateCurrentStep(Step::WAITING_SUPPLIES_BUILT, true);
  // UpdateCurrentStep has just written the key, so it is deleted afterwards; the next load then
  // gets the default of 0. Subscriptions and the _check flags are left as they are.
  engine::PlayerPrefs::DeleteKey(TUTORIAL_POWERUP_STEP_ID);
  engine::PlayerPrefs::Save();
}

}  // namespace burrow
