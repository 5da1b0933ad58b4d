#pragma once

#include <string>
#include <string_view>

#include "tutorial/TutorialManagerBase.h"

namespace burrow {

// The crafting tutorial's steps, stored by value in its preference.
enum class TutorialCraftingID {
  TRIGGER_TUTORIAL = 0,
  OPEN_WORKSHOP = 10,
  RANGED_WEAPONS = 20,
  INFO_BLUEPRINTS = 30,
};

// "TRIGGER_TUTORIAL" and so on; "" for a value that is no step.
std::string_view ToString(TutorialCraftingID id);

// Leads the player into a built weapon workshop: the opener, the ranged tab, the blueprints.
// It starts once the game is initialised; an unfinished run starts again at its trigger.
class TutorialManagerCrafting : public TutorialManagerBase {
 public:
  static constexpr const char* _fileName = "TutorialCrafting";
  static constexpr const char* DIALOGUE_ID_INFO = "CRAFTING_INFO";
  static constexpr const char* DIALOGUE_ID_BLUEPRINTS = "CRAFTING_BLUEPRINTS";

  using TutorialManagerBase::UpdateCurrentStep;
  void UpdateCurrentStep(TutorialCraftingID id) { UpdateCurrentStep(static_cast<int>(id)); }

 protected:
  std::string GetLocalSaveName() const override { return _fileName; }
  void AdditionalSubscribe() override;
  void AdditionalUnsubscribe() override;
  void RecoverTutorialState() override;

 private:
  void OnGameInitialized() { InitTutorial(); }
};

}  // namespace burrow
