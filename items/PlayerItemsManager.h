#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/ItemData.h"
#include "backend/records/ProfileRecords.h"
#include "core/Singleton.h"
#include "engine/Event.h"
#include "engine/Task.h"

namespace burrow {

struct PlayerItem;
struct PlayerItemReward;
struct UnitInfoData;
class CharacterBase;

// Sources of granted items that sit above the item model; their managers name these.
struct ItemGrantEvents {
  // MissionsManager's and SmartPacksManager's grants.
  static inline engine::Event<std::vector<PlayerItemReward>&> OnGetNewItemsFromReward;
  static inline engine::Event<std::vector<PlayerItemReward>&> OnNewPlayerItemsFromPack;
};

// The client's view of item kinds (templates completed from the catalog) and of the items the
// player owns, with where each one is: storage, backpack or worn.
class PlayerItemsManager : public Singleton<PlayerItemsManager> {
 public:
  struct PlayerItemInfo {
    std::string instanceId;
    profile::PlayerItem item;
    std::optional<ItemData> template_;  // none for an id no template has
  };
  struct ItemLevel {
    std::string instanceId;
    int level = 0;
  };

  static constexpr int MIN_ITEM_DURABILITY_FOR_GENERATION = ItemData::MIN_DURABILITY_FOR_GENERATION;
  static constexpr int MAX_ITEM_DURABILITY_FOR_GENERATION = ItemData::MAX_DURABILITY_FOR_GENERATION;
  static constexpr const char* kNobody = "-";  // characterEquipped of an item nobody wears

  // (sender, property name) after each change.
  engine::Event<PlayerItemsManager&, std::string> PropertyChanged;

  // Scene settings.
  bool _featureAvailable = true;
  std::vector<ItemData> _catalogItems;  // the templates; filled from the catalog's ids when left empty
  int _storageMaxCapacity = 0;
  int _backpackMaxCapacity = 0;
  bool _canDebug = false;
  bool _needsDataFromItems = true;

  bool FeatureAvailable() const { return _featureAvailable; }
  const std::vector<ItemData>& CatalogItems() const { return _catalogItems; }
  int StorageCapacity() const { return _storageMaxCapacity; }
  int BackpackMaxCapacity() const { return _backpackMaxCapacity; }
  const std::vector<std::string>& StorageItems() const { return _storageItems; }
  const std::vector<std::string>& BackpackItems() const { return _backpackItems; }
  const std::vector<std::string>& EquippedItems() const { return _equippedItems; }
  bool IsStorageFull() const { return _isStorageFull; }
  bool IsBackpackFull() const { return _isBackpackFull; }
  int BackpackCurrentCapacity() const { return static_cast<int>(_backpackItems.size()); }
  const std::vector<profile::PlayerItem>& PlayerItems() const { return _playerItemsList; }

  // Tutorial reorder, templates from the catalog, then the owned items from the profile.
  void Init();
  void CheckPlayerItemsDuringFTUE();
  void LoadCatalogItemsDataFromServer();
  void LoadPlayerItemsFromServer();

  // ---- look-ups
  const ItemData* GetItemDataFromCatalog(const std::string& itemUID) const;
  std::optional<ItemData> GetItemDataByInstanceId(const std::string& instanceId) const;
  // An all-empty record when the item is not owned.
  profile::PlayerItem GetPlayerItemByInstanceId(const std::string& itemInstanceId) const;
  int GetPlayerItemIndex(const std::string& instanceId) const;
  static bool PlayerItemIsEquipped(const profile::PlayerItem& item);
  // Some dweller record of the profile wears it.
  bool IsPlayerItemEquipped(const std::string& itemInstanceId) const;
  bool ItemDataIsAtBackpack(const std::string& itemDataID) const;
  std::string GetNonEquippedWeaponInstanceId() const;

  // ---- record updates
  void UpdatePlayerItemData(const profile::PlayerItem& item, bool notifyPropertyChanged);
  void UpdatePlayerItem(size_t index, const std::string& itemInstanceId, const PlayerItemInfo& itemInfo);
  void UpdatePlayerItemsBasedOnDwellerData(const std::string& dwellerUID, const std::string& weaponUID,
                                           const std::string& clothUID);
  void CleanPlayerItemsEquipped();

  // ---- moves between the places; none checks a capacity
  void AddItemToStorage(const std::string& id);
  void AddItemToBackpack(const std::string& id);
  void AddToEquippedItems(const std::string& id);
  void RemoveFromEquippedItems(const std::string& id);
  void RemoveFromBackpack(const std::string& id);
  void SendItemFromBackpackToStorage(const std::string& id);
  void SendItemFromStorageToBackpack(const std::string& id);
  void EquipItemFromStorage(const std::string& id, const std::string& dwellerUID);
  void EquipItemFromBackpack(const std::string& id, const std::string& dwellerID);
  void UnequipItemToStorage(const std::string& id, const std::string& dwellerID);
  void UnequipItemToBackpack(const std::string& id, const std::string& characterID);
  void MarkAsEquipped(const std::string& id);
  void MarkAsStorage(const std::string& id);
  void UpdateAfterDropItem(const std::string& id);
  void RemovePlayerItem(const std::string& itemInstanceId);
  void ReorderItemsByLevel();

  // ---- new items
  void NewItemsFromRewards(const std::vector<PlayerItemReward>& newItems);
  void AddItemsFromRewards(const std::vector<PlayerItemReward>& newItems) { NewItemsFromRewards(newItems); }
  void NewItemsFromCrate(const std::vector<PlayerItem>& newItems);
  void AddToPlayerItemsList(const profile::PlayerItem& item);

  // The game data's first-time outfit and weapon go onto the second character.
  void EquippedFirstDweller(const std::vector<CharacterBase*>& characters);

  // ---- durability
  // 3 or 4: the loot of a battle point.
  static int GenerateItemDurability(const std::string& itemUID);
  // The squad's wear after a battle; fills the lists and resets then fills `blueprints`.
  void UpdateDurabilityItemsOnBattle(std::vector<std::string>& itemsToDestroy,
                                     std::vector<profile::PlayerItem>& itemsToUpdateDurability,
                                     profile::Blueprints& blueprints);
  void RemoveBrokenItems(const std::vector<std::string>& itemsToRemove);
  // Removes the items here at once, then asks the server; a refusal is reported, not undone.
  void DropItems(const std::vector<std::string>& itemInstanceIds, bool grantBlueprints);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void AddNewPlayerItem(const std::string& itemInstanceId, const PlayerItemInfo& itemInfo);
  void CheckEquippedItemBack(const std::string& itemInstanceId, const std::string& dwellerUID, bool toStorage);
  bool RemoveFromStorage(const std::string& id);
  void Notify(const char* name) { PropertyChanged.Invoke(*this, name); }
  void NewItemsFromCrateEvent(std::vector<PlayerItem>& items) { NewItemsFromCrate(items); }
  void NewItemsFromRewardsEvent(std::vector<PlayerItemReward>& items) { NewItemsFromRewards(items); }
  // Wears one of the unit's items; true when it was destroyed.
  bool WearItem(UnitInfoData& unit, std::string& equippedUID, int step, std::vector<std::string>& itemsToDestroy,
                std::vector<profile::PlayerItem>& itemsToUpdateDurability, profile::Blueprints& blueprints,
                std::map<std::string, std::vector<ItemData*>>& destroyed);
  void RefreshCharacter(UnitInfoData& unit, bool clothDestroyed, bool weaponDestroyed);
  static engine::Task<void> FinishDrop(std::vector<std::string> ids, std::vector<std::string> catalogIds,
                                       bool grantBlueprints);

  std::vector<PlayerItemInfo> _playerItems;
  std::vector<profile::PlayerItem> _playerItemsList;
  std::map<std::string, PlayerItemInfo> _playerItemsDictionary;
  std::vector<std::string> _storageItems;
  std::vector<std::string> _backpackItems;
  std::vector<std::string> _equippedItems;
  bool _isStorageFull = false;
  bool _isBackpackFull = false;
};

}  // namespace burrow
