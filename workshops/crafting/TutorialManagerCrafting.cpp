#include "workshops/crafting/TutorialManagerCrafting.h"

#include "core/GameEvents.h"

namespace burrow {

std::string_view ToString(TutorialCraftingID id) {
  switch (id) {
    case TutorialCraftingID::TRIGGER_TUTORIAL:
      return "TRIGGER_TUTORIAL";
    case TutorialCraftingID::OPEN_WORKSHOP:
      return "OPEN_WORKSHOP";
    case TutorialCraftingID::RANGED_WEAPONS:
      return "RANGED_WEAPONS";
    case TutorialCraftingID::INFO_BLUEPRINTS:
      return "INFO_BLUEPRINTS";
  }
  return "";
}

void TutorialManagerCrafting::AdditionalSubscribe() {
  GameEvents::OnInitialized.Add(this, &TutorialManagerCrafting::OnGameInitialized);
}

void TutorialManagerCrafting::AdditionalUnsubscribe() {
  GameEvents::OnInitialized.Remove(this, &TutorialManagerCrafting::OnGameInitialized);
}

void TutorialManagerCrafting::RecoverTutorialState() {
  // The screens a later step points at are not open after a restart: begin at the trigger again.
  if (CurrentStepID() != TUTORIAL_COMPLETED_STATE) UpdateCurrentStep(TutorialCraftingID::TRIGGER_TUTORIAL);
}

}  // namespace burrow
