#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backend/records/UnitInfoData.h"
#include "core/Singleton.h"
#include "engine/Event.h"
#include "player/InventoryEvents.h"

namespace burrow {

struct DwellerData;
class ExploringTeamInformation;

// The inventory screen.
class InventoryManager : public Singleton<InventoryManager> {
 public:
  // The player data below sends the moves to the server: the events live with it.
  static inline auto& OnOpen = InventoryEvents::OnOpen;
  static inline auto& OnClose = InventoryEvents::OnClose;
  // An item moved: item instance id, dweller id (and the loot it came from).
  static inline auto& OnEquipItemFromStorage = InventoryEvents::OnEquipItemFromStorage;
  static inline auto& OnEquipItemFromBackpack = InventoryEvents::OnEquipItemFromBackpack;
  static inline auto& OnUnequipItemToStorage = InventoryEvents::OnUnequipItemToStorage;
  static inline auto& OnUnequipItemToBackpack = InventoryEvents::OnUnequipItemToBackpack;
  static inline auto& OnSendItemFromStorageToBackpack = InventoryEvents::OnSendItemFromStorageToBackpack;
  static inline auto& OnSendItemFromBackpackToStorage = InventoryEvents::OnSendItemFromBackpackToStorage;
  static inline auto& OnSendItemFromLootableToBackpack = InventoryEvents::OnSendItemFromLootableToBackpack;
  static inline auto& OnBackItemToStorage = InventoryEvents::OnBackItemToStorage;
  static inline auto& OnBackItemToBackpack = InventoryEvents::OnBackItemToBackpack;
  static inline auto& OnEquipItem = InventoryEvents::OnEquipItem;
  static inline auto& OnUnequipItem = InventoryEvents::OnUnequipItem;
  static inline auto& OnItemWasEquippedToCharacter = InventoryEvents::OnItemWasEquippedToCharacter;
  static inline auto& OnItemWasUnequippedToCharacter = InventoryEvents::OnItemWasUnequippedToCharacter;
  // The screen shows that dweller (after OnOpen when it was closed).
  static inline engine::Event<UnitInfoData&> OnShowDweller;
  // A move was refused: no room left there.
  static inline engine::Event<> OnBackpackFull;
  static inline engine::Event<> OnStorageFull;

  // The squad's row of cards; set in the scene.
  engine::Ref<ExploringTeamInformation> _exploringTeamInformation;

  // The dwellers the carousel shows, in its order; null entries are skipped.
  std::vector<std::shared_ptr<UnitInfoData>> CarouselDwellers;

  // Builds the slot widgets and announces the backpack pivots.
  void Init();
  // The inventory screen is open (between its OnOpen and OnClose).
  bool IsOpen() const { return open_; }
  // Closes an open inventory screen with its closing sound and raises OnClose; the loot check
  // is the screen's, which does not exist yet.
  void Close(bool checkLootIncomplete);
  // The server records of the carousel's dwellers.
  std::vector<DwellerData> GetDwellersDataFromCarousel() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ShowCharacter(const std::string& dwellerUID);
  void ShowExploringTeam(UnitInfoData& dweller);
  void OpenIfClosed();
  void Opened() { open_ = true; }
  void Closed() { open_ = false; }
  bool open_ = false;
};

}  // namespace burrow
