#pragma once

#include <optional>
#include <vector>

#include "backend/records/ProfileRecordsWorkshops.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "player/WorkshopEvents.h"
#include "workshops/powerups/PowerupCrafting.h"
#include "workshops/powerups/PowerupDisplays.h"

namespace engine::ui {
class Button;
class Canvas;
class Text;
}  // namespace engine::ui

namespace burrow {

class PowerupDefinition;

// The research lab: one button per power-up kind, one research at a time, its speed-up, and
// the finish request when its time is over (asked here only, whether the lab is open or not).
class PopupPowerupLab : public engine::Component {
 public:
  static inline engine::Event<>& OnOpenSuppliesLabPopup = WorkshopEvents::OnOpenSuppliesLabPopup;
  static inline engine::Event<>& OnCloseSupliesLabPopup = WorkshopEvents::OnCloseSupliesLabPopup;

  static constexpr const char* freeText = "FREE";

  // ---- set in the scene
  engine::Ref<engine::ui::Button> closeButton;
  // One per kind, in the list order of the kinds.
  std::vector<engine::Ref<PowerupDisplay_Upgrade>> upgradePowerupButtons;
  engine::Ref<engine::GameObject> emptyFooter;
  engine::Ref<engine::GameObject> upgradingFooter;
  PowerupDisplay_Details upgradingDisplay;
  engine::Ref<PowerupDisplay_Queued> inProgressDisplay;
  engine::Ref<engine::ui::Button> speedupUpgradeButton;
  engine::Ref<engine::ui::Text> speedupUpgradeCostText;
  engine::Ref<PowerupZizerizUIPopup> powerupUpgradePopup;

  void OpenPopup();
  void ClosePopup();
  void OnCloseButtonClicked();
  void Init();
  void OnPlayerPowerupsUpdated(const PlayerPowerupsData& data);
  void UpdateUpgradeButtons();
  void OnUpgradePowerupButtonClicked(PowerupDisplay& tile);
  void OnStartUpgradeButtonClicked(const PowerupDefinition& powerup);
  void OnSpeedUpButtonClicked();
  int GetSpeedUpHCCost() const;
  void OnUpdateUpgrade();

  bool IsOpen() const;
  // The running research as last read; none once its finish was asked.
  const std::optional<PowerupCrafting>& CurrentUpgradeData() const { return currentUpgradeData; }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override { OnUpdateUpgrade(); }

 private:
  engine::Ref<engine::ui::Canvas> canvas;
  std::optional<PowerupCrafting> currentUpgradeData;
  uint64_t closeListener_ = 0, speedupListener_ = 0;
};

}  // namespace burrow
