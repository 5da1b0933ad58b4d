#pragma once

#include <functional>
#include <string>
#include <vector>

#include "backend/records/ZizerizModuleSettingData.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine::ui {
class ScrollRect;
}

namespace burrow {

class UpgradeModulePanelButton;

// The list of the rooms that can be upgraded now, one row each; a tap on a row turns the
// shelter to the room, moves the camera to it and selects it. Rows are pooled, never destroyed.
class UpgradeModulesPanel : public engine::Component {
 public:
  // True when the list is shown, false when it is hidden.
  static inline engine::Event<bool> OnUpgradeModulesPanelToggled;

  // ---- set in the scene
  // Makes a new row under the list's content (the row template).
  std::function<UpgradeModulePanelButton&(engine::GameObject& content)> upgradeButtonPrefab;
  engine::Ref<engine::ui::ScrollRect> upgradeButtonScrollRect;

  // Rebuilds the rows from the shelter as it is now.
  void Setup();
  void OpenAvailableUpgradesPanel();
  void CloseAvailableUpgradesPanel();
  // A row's tap: focuses the slot with that uid.
  void OnUpgradeButtonClicked(const std::string& slotUID);

  // Every row made so far, shown or not.
  const std::vector<engine::Ref<UpgradeModulePanelButton>>& UpgradeButtonPool() const { return upgradeButtonPool; }

 private:
  UpgradeModulePanelButton* TakeRow();
  engine::Routine Focus(std::string slotUID);

  std::vector<engine::Ref<UpgradeModulePanelButton>> upgradeButtonPool;
};

}  // namespace burrow
