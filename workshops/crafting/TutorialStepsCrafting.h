#pragma once

#include <string>

#include "tutorial/TutorialStepBase.h"
#include "workshops/crafting/TutorialManagerCrafting.h"

namespace burrow {

struct ZizerizModuleData;

// A step of the crafting tutorial: its id is its TutorialCraftingID.
class TutorialStepCrafting : public TutorialStepBase {
 public:
  // Set in the scene, before the step wakes.
  TutorialCraftingID _craftingID = TutorialCraftingID::TRIGGER_TUTORIAL;

  std::string ToString() const override;

 protected:
  TutorialStepCrafting(TutorialManagerBase* owner, TutorialCraftingID id);
  void InitID() override { SetID(static_cast<int>(_craftingID)); }
};

// Waits for the selection of a weapon workshop that is not being built or upgraded.
class StepTriggerTutorial : public TutorialStepCrafting {
 public:
  explicit StepTriggerTutorial(TutorialManagerBase* owner = nullptr)
      : TutorialStepCrafting(owner, TutorialCraftingID::TRIGGER_TUTORIAL) {}

  bool _triggerEnabled = false;

  void OnZizerizModuleSelected(ZizerizModuleData& data);

 protected:
  void OnStep() override { EnableTrigger(); }
  void OnAdditionalDestroy() override { DisableTrigger(); }

 private:
  void EnableTrigger();
  void DisableTrigger();
};

// Locks the shelter's rotation, explains crafting and points at the workshop's opener.
class StepOpenWeapons : public TutorialStepCrafting {
 public:
  explicit StepOpenWeapons(TutorialManagerBase* owner = nullptr)
      : TutorialStepCrafting(owner, TutorialCraftingID::OPEN_WORKSHOP) {}
  void PointOpenButton();

 protected:
  void OnStep() override;
};

// Explains crafting again over the screen and points at its ranged-weapons tab.
class StepRangedWeapons : public TutorialStepCrafting {
 public:
  explicit StepRangedWeapons(TutorialManagerBase* owner = nullptr)
      : TutorialStepCrafting(owner, TutorialCraftingID::RANGED_WEAPONS) {}
  void PointRangedWeaponsButton();

 protected:
  void OnStep() override;
};

// Explains blueprints, then frees the shelter's rotation.
class StepBlueprints : public TutorialStepCrafting {
 public:
  explicit StepBlueprints(TutorialManagerBase* owner = nullptr)
      : TutorialStepCrafting(owner, TutorialCraftingID::INFO_BLUEPRINTS) {}
  void FinishTutorial();

 protected:
  void OnStep() override;
};

}  // namespace burrow
