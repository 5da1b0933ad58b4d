#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backend/records/UnitInfoData.h"
#include "core/Singleton.h"
#include "engine/Event.h"

namespace burrow {

struct DwellerData;

// The inventory screen.
class InventoryManager : public Singleton<InventoryManager> {
 public:
  static inline engine::Event<> OnOpen;
  static inline engine::Event<> OnClose;
  // An item moved: item instance id, dweller id (and the loot it came from).
  static inline engine::Event<std::string, std::string> OnEquipItemFromStorage;
  static inline engine::Event<std::string, std::string> OnEquipItemFromBackpack;
  static inline engine::Event<std::string, std::string> OnUnequipItemToStorage;
  static inline engine::Event<std::string, std::string> OnUnequipItemToBackpack;
  static inline engine::Event<std::string, std::string> OnSendItemFromStorageToBackpack;
  static inline engine::Event<std::string, std::string> OnSendItemFromBackpackToStorage;
  static inline engine::Event<std::string, std::string, std::string> OnSendItemFromLootableToBackpack;
  static inline engine::Event<std::string, std::string> OnBackItemToStorage;
  static inline engine::Event<std::string, std::string> OnBackItemToBackpack;

  // The dwellers the carousel shows, in its order; null entries are skipped.
  std::vector<std::shared_ptr<UnitInfoData>> CarouselDwellers;

  // Builds the slot widgets and announces the backpack pivots.
  void Init();
  // The server records of the carousel's dwellers.
  std::vector<DwellerData> GetDwellersDataFromCarousel() const;
};

// The fragments found so far.
class FragmentsManager : public Singleton<FragmentsManager> {
 public:
  int FragmentsAmount = 0;
  void Init();
  // Stores the amount a battle brought and tells the fragment displays.
  void ProcessUpdate(int fragmentsAmount);
  static inline engine::Event<int> OnFragmentsUpdated;
};

}  // namespace burrow
