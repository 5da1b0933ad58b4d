/*
 * Creates the crafting tutorial's manager and its steps, then gives two of the steps a button to
 * point at. The buttons are looked up among screens already in the scene, and a failed lookup ends
 * in an error in the log while the steps themselves still exist.
 */
#include "app/CraftingTutorialScreens.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Controls.h"
#include "workshops/crafting/CraftingDisplays.h"
#include "workshops/crafting/CraftingUI.h"
#include "workshops/crafting/TutorialManagerCrafting.h"
#include "workshops/crafting/TutorialStepsCrafting.h"
#include "zizeriz/ZizerizModuleSelectionUI.h"

namespace burrow {

namespace {

// A spotlight on the button; a missing one leaves the step waiting, which the log tells.
void PointAt(TutorialStepBase& step, const engine::Ref<engine::ui::Button>& button, engine::Vector3 handOffset,
             const char* what) {
  if (!button) {
    engine::Log::Error(std::string("[CraftingTutorial]: no ") + what + " to point at");
    return;
  }
  CallToActionData data;
  data.ButtonToCopy = button->gameObject().ref();
  data.HandOffset = handOffset;
  step._callToActions.push_back(data);
}

}  // namespace

void BuildCraftingTutorialScreens(engine::Engine& engine) {
  // Created first because every step takes its address.
  auto& manager = engine.CreateObject("TutorialManagerCrafting").AddComponent<TutorialManagerCrafting>();
  engine.CreateObject("StepTriggerTutorial").AddComponent<StepTriggerTutorial>(&manager);
  auto& open = engine.CreateObject("StepOpenWeapons").AddComponent<StepOpenWeapons>(&manager);
  auto& ranged = engine.CreateObject("StepRangedWeapons").AddComponent<StepRangedWeapons>(&manager);
  engine.CreateObject("StepBlueprints").AddComponent<StepBlueprints>(&manager);

  // The room panel's "Weapons" opener; the hand sits under its label.
  const auto* panel = engine.FindObjectOfType<ZizerizModuleSelectionUI>();
  // Without a panel an empty reference is passed, so PointAt reports it instead of this line
  // reading through null.
  PointAt(open, panel ? panel->_btnWeaponWorkshop : engine::Ref<engine::ui::Button>(), {0, -30, 0},
          "weapon workshop opener");
  // The crafting screen's RANGED tab.
  engine::Ref<engine::ui::Button> rangedTab;
  if (const auto* screen = engine.FindObjectOfType<CraftingUI>()) {
    for (const auto& tab : screen->weaponTabButtons) {
      // Does not stop at the first match: with two RANGED tabs the later one would win. Outfit
      // tabs are not searched.
      if (tab && tab->WeaponCraftingType() == CraftingUI::WeaponCraftingType::RANGED) rangedTab = tab->_button;
    }
  }
  PointAt(ranged, rangedTab, {0, 25, 0}, "ranged weapons tab");
}

}  // namespace burrow
