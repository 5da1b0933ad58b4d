#pragma once

#include <string>

#include "backend/records/ItemData.h"
#include "engine/Event.h"

namespace burrow {

// The inventory screen's events. The screen (InventoryManager) sits above the player data,
// which sends each move to the server; both name the same events.
struct InventoryEvents {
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
  // An item was put on / taken off the character the inventory shows: instance id, template.
  static inline engine::Event<std::string, ItemData> OnEquipItem;
  static inline engine::Event<std::string, ItemData> OnUnequipItem;
  // A character put an item on / took it off: dweller uid, instance id, template.
  static inline engine::Event<std::string, std::string, ItemData> OnItemWasEquippedToCharacter;
  static inline engine::Event<std::string, std::string, ItemData> OnItemWasUnequippedToCharacter;
};

}  // namespace burrow
