#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/ItemData.h"
#include "backend/records/ProfileRecords.h"
#include "core/Singleton.h"
#include "engine/Event.h"

namespace burrow {

struct PlayerItemReward;
struct UnitInfoData;

// The player's items: the owned records (the snapshot's own list), the storage's size and
// contents, and the item feature's switch.
class PlayerItemsManager : public Singleton<PlayerItemsManager> {
 public:
  // An owned item's record was replaced: its instance id.
  static inline engine::Event<std::string> OnPlayerItemUpdated;

  bool FeatureAvailable = true;           // the item feature's switch, set in the scene
  int StorageCapacity = 0;                // item places of the storage
  std::vector<std::string> StorageItems;  // instance ids of the items stored

  // Loads the owned items from the profile.
  void Init();

  // The owned item with that instance id; an all-empty record when none.
  profile::PlayerItem GetPlayerItemByInstanceId(const std::string& instanceId) const;
  // Replaces the record with the same instance id; with `notify`, raises OnPlayerItemUpdated.
  void UpdatePlayerItemData(const profile::PlayerItem& item, bool notify);
  // Adds the record when its instance id is new.
  void AddToPlayerItemsList(const profile::PlayerItem& item);
  // Moves the item to storage: off the dwellers, the backpack and the dead backpack.
  void MarkAsStorage(const std::string& instanceId);

  // A battle's wear: each squad member's outfit, then weapon (undestroyable ones skipped)
  // loses one point (none while the first-time tutorial runs). At 0 the item comes off the
  // dweller, its id goes to `toDestroy` and one blueprint of its rarity to `gained`;
  // otherwise its record with the new durability goes to `worn`.
  void UpdateDurabilityItemsOnBattle(std::vector<std::string>& toDestroy, std::vector<profile::PlayerItem>& worn,
                                     profile::Blueprints& gained);
  // Removes the items from the owned list, the storage and the dwellers.
  void RemoveBrokenItems(const std::vector<std::string>& instanceIds);
  // The template of an owned item; none (with an error line for an id not held) otherwise.
  std::optional<ItemData> GetItemDataByInstanceId(const std::string& instanceId) const;
  // Items the server granted: those not held yet go to storage. Nothing with the feature off.
  void NewItemsFromRewards(const std::vector<PlayerItemReward>& rewards);
  // The owned item records.
  const std::vector<profile::PlayerItem>& PlayerItems() const;
  // An item with that catalog id is in the backpack.
  bool ItemDataIsAtBackpack(const std::string& itemId) const;
  // The first owned weapon nobody wears; empty when none.
  std::string GetNonEquippedWeaponInstanceId() const;
  // The item leaves storage: a dweller wears it.
  void MarkAsEquipped(const std::string& instanceId);
  // The dweller wears those two items (either may be empty) and no other.
  void UpdatePlayerItemsBasedOnDwellerData(const std::string& dwellerUID, const std::string& weaponInstanceId,
                                           const std::string& clothInstanceId);
  // Nobody wears anything; the items go back to storage.
  void CleanPlayerItemsEquipped();
  // The first-time items (catalog ids, outfit and weapon) go onto the second dweller of the
  // list; an error line when the owned items or that dweller are missing.
  void EquippedFirstDweller(const std::vector<std::shared_ptr<UnitInfoData>>& dwellers,
                            const std::vector<std::string>& firstTimeItems);
  // Raised with the instance ids NewItemsFromRewards added.
  static inline engine::Event<std::vector<std::string>> OnNewItemsFromRewards;
};

}  // namespace burrow
