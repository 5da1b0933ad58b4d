#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "backend/records/GameUiTypes.h"
#include "backend/records/Powerup.h"
#include "backend/records/ProfileRecordsWorkshops.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "player/WorkshopEvents.h"
#include "workshops/powerups/PowerupCrafting.h"

namespace engine::ui {
class Button;
class Canvas;
class CanvasGroup;
class ScrollRect;
class Text;
}  // namespace engine::ui

namespace burrow {

class PowerupDisplay;
class PowerupDisplay_Equipped;
class PowerupDisplay_Produce;
class PowerupDisplay_Queued;
class PowerupDisplayContextMenu;
class PowerupDefinition;
class PowerupZizerizUIPopup;

// The supplies workshop screen: production, the queue and its speed-up, the stored power-ups
// and the loadout. It keeps no game state: it shows the power-up model and changes it only
// through the model's operations, which call the server.
class PowerupZizerizUI : public engine::Component {
 public:
  // A tile template: makes a new tile under the list's content.
  template <class T>
  using TileTemplate = std::function<T&(engine::GameObject& content)>;
  using Action = std::function<void()>;

  // Request: open the screen.
  static inline engine::Event<>& OnOpenSuppliesWorkshopPopup = WorkshopEvents::OnOpenSuppliesWorkshopPopup;
  // Fact: the screen closed.
  static inline engine::Event<>& OnCloseSupliesWorkshopPopup = WorkshopEvents::OnCloseSupliesWorkshopPopup;

  // ---- set in the scene
  engine::Ref<engine::ui::Button> closeButton;
  engine::Ref<engine::ui::ScrollRect> productionQueueScrollRect;
  engine::Ref<engine::ui::Button> speedUpQueueButton;
  engine::Ref<engine::ui::Text> speedUpCostText;
  engine::Ref<engine::ui::ScrollRect> powerupInventoryScrollRect;
  engine::Ref<engine::ui::Text> currentStorageUsedText;
  engine::Ref<engine::ui::Text> maxStorageText;
  engine::Ref<engine::ui::ScrollRect> equippedScrollRect;
  engine::Ref<engine::ui::Button> openProductionPanelButton;
  engine::Ref<engine::ui::CanvasGroup> productionPanel;
  std::vector<engine::Ref<PowerupDisplay_Produce>> producePowerupButtons;
  engine::Ref<engine::ui::Button> closeProductionPanelButton;
  engine::Ref<PowerupZizerizUIPopup> powerupZizerizUIPopup;
  engine::Ref<PowerupDisplayContextMenu> powerupDisplayContextMenu;
  TileTemplate<PowerupDisplay_Equipped> equippedPowerupPrefab;
  TileTemplate<PowerupDisplay_Queued> queuedPowerupPrefab;
  TileTemplate<PowerupDisplay> storedPowerupPrefab;
  engine::Ref<engine::ui::Canvas> canvas;

  void Init();
  void OpenPanel();
  void ClosePanel();
  void OpenProductionPanel();
  void CloseProductionPanel();
  void RefreshAllDisplays();
  void RefreshStorageDisplay();
  void RefreshStoredPowerups();
  void RefreshQueuedPowerups();
  void RefreshEquippedPowerups();

  void ShowProducePopup(PowerupDisplay& display);
  void ShowInfoPopup(PowerupDisplay& display);
  void TryEnqueuePowerup(const Powerup& powerup);
  void TryEquipPowerup(PowerupDisplay& display);
  void TryStorePowerup(PowerupDisplay& display);
  void OnSpeedUpQueueClicked();
  int GetSpeedUpAllHCCost() const;
  void OnStoredPowerupClicked(PowerupDisplay& display);
  void OnQueuedPowerupClicked(PowerupDisplay& display);
  void OnEquippedPowerupClicked(PowerupDisplay& display);
  void OnSuccessfulEnqueuePowerup();

  // ---- the power-up tutorial's hooks
  engine::GameObject* GetOpenProductionPanelButton() const;
  engine::GameObject* GetFTUEPowerupButton() const;
  void OpenFTUEPowerup();
  engine::GameObject* GetFTUEBuyPowerup() const;
  void FTUEPowerupFreeCost();
  void FTUEEnqueueFreePowerup(Action onSuccesCallback, Action onErrorCallback);
  void FTUESpeedUpFreeCost();
  engine::GameObject* GetFTUESpeedButton() const;
  void FTUESpeedUp(Action onSuccesCallback, Action onErrorCallback);
  // The first tile of the stored pool; null when the pool is empty.
  PowerupDisplay* GetFTUEStoredPowerupToEquip() const;
  engine::GameObject* GetFTUEStoredPowerupToEquipButton() const;
  void FTUEShowStoredContext();
  engine::GameObject* GetFTUEEquipButton() const;
  void FTUEEquipStoredPowerup();

  // ---- what the screen shows, for its watchers and tests
  bool IsOpen() const;
  bool IsProductionPanelShown() const;
  bool DidAdjustLoadout() const { return didAdjustLoadout; }
  int64_t FurthestTimestamp() const { return furthestTimestamp; }
  bool ShowingFTUEFreeText() const { return _showingFTUEFreeText; }
  // The shown tiles of each list, in list order.
  std::vector<PowerupDisplay*> ShownStored() const;
  std::vector<PowerupDisplay_Queued*> ShownQueued() const;
  std::vector<PowerupDisplay_Equipped*> ShownEquipped() const;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SetProduceTiles();
  void OnPlayerPowerupsUpdated(const PlayerPowerupsData& data);
  void OnCraftComplete(const PowerupCrafting& crafting);
  void OnOpenMarket(const MarketFocusType& type);
  void OnBuyResourceMaxCapacity();
  void UpdateSpeedUpPrice();
  void Enqueue(const std::string& id);
  using TileOp = void (PowerupZizerizUI::*)(PowerupDisplay&);
  // A menu entry running `op` on the tile while it still shows the tapped record.
  std::function<void()> MenuEntry(PowerupDisplay& display, TileOp op);
  void CancelQueued(PowerupDisplay& tile);
  void SetProductionPanelShown(bool shown);
  template <class T>
  T& TakeTile(std::vector<engine::Ref<T>>& pool, const TileTemplate<T>& make, const engine::Ref<engine::ui::ScrollRect>& list);
  template <class T>
  static void HideAll(std::vector<engine::Ref<T>>& pool);

  std::vector<engine::Ref<PowerupDisplay_Equipped>> equippedDisplayPool;
  std::vector<engine::Ref<PowerupDisplay_Queued>> queuedDisplayPool;
  std::vector<engine::Ref<PowerupDisplay>> storedDisplayPool;
  bool didAdjustLoadout = false;
  int64_t furthestTimestamp = 0;
  int speedUpFreeTime = 0;
  int speedUpUnitTime = 0;
  int speedUpCostPerUnitTime = 0;
  bool _showingFTUEFreeText = false;
  bool initialised_ = false;
  std::vector<std::pair<engine::Ref<engine::ui::Button>, uint64_t>> buttonListeners_;
};

}  // namespace burrow
