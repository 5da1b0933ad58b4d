/*
 * Runs the crafting tutorial's four steps, each of which ends by calling Finish. The trigger waits
 * for a room selection, the next two show a dialog and then point at a button, and the last shows
 * a dialog only. The rotation lock spans steps: StepOpenWeapons takes it and StepBlueprints gives
 * it back.
 */
#include "workshops/crafting/TutorialStepsCrafting.h"

#include "backend/records/ZizerizModuleData.h"
#include "core/GameEvents.h"
#include "tutorial/TutorialUtils.h"

namespace burrow {

TutorialStepCrafting::TutorialStepCrafting(TutorialManagerBase* owner, TutorialCraftingID id) : _craftingID(id) {
  if (owner) _tutorialManagerOwner = owner->refAs<TutorialManagerBase>();
}

std::string TutorialStepCrafting::ToString() const {
  return "<color=#fc8403>ID: " + std::to_string(static_cast<int>(_craftingID)) + " - " +
         std::string(burrow::ToString(_craftingID)) + "</color>";
}

// ---- trigger

void StepTriggerTutorial::EnableTrigger() {
  // Keeps a second OnStep from adding the handler twice.
  if (_triggerEnabled) return;
  _triggerEnabled = true;
  GameEvents::OnZizerizModuleSelected.Add(this, &StepTriggerTutorial::OnZizerizModuleSelected);
}

void StepTriggerTutorial::DisableTrigger() {
  // Runs without checking the flag, because destruction also comes here for a step that never
  // listened.
  GameEvents::OnZizerizModuleSelected.Remove(this, &StepTriggerTutorial::OnZizerizModuleSelected);
  _triggerEnabled = false;
}

void StepTriggerTutorial::OnZizerizModuleSelected(ZizerizModuleData& data) {
  if (data.Type() != ZizerizModuleSettingData::ZizerizModuleTypes::WEAPON_WORKSHOP || data.IsBuilding) return;
  // Stops listening before the step ends, so a further selection cannot finish it again.
  DisableTrigger();
  Finish();
}

// ---- the opener

void StepOpenWeapons::OnStep() {
  // Locked before the dialog is requested, so the lock holds even while a busy box keeps the step
  // waiting.
  TutorialUtils::LockZizerizRotation(true);
  LaunchDialogue(TutorialManagerCrafting::DIALOGUE_ID_INFO, [this] { PointOpenButton(); });
}

void StepOpenWeapons::PointOpenButton() {
  CallToAction([this] { Finish(); }, true);
}

// ---- the ranged tab

void StepRangedWeapons::OnStep() {
  LaunchDialogue(TutorialManagerCrafting::DIALOGUE_ID_INFO, [this] { PointRangedWeaponsButton(); });
}

void StepRangedWeapons::PointRangedWeaponsButton() {
  CallToAction([this] { Finish(); }, true);
}

// ---- blueprints

void StepBlueprints::OnStep() {
  LaunchDialogue(TutorialManagerCrafting::DIALOGUE_ID_BLUEPRINTS, [this] { FinishTutorial(); });
}

void StepBlueprints::FinishTutorial() {
  TutorialUtils::LockZizerizRotation(false);
  Finish();
}

}  // namespace burrow
