#include "items/PlayerItemsManager.h"

#include <algorithm>
#include <exception>

#include "backend/records/PlayerItemReward.h"
#include "core/signin/PlayerProfile.h"
#include "dwellers/DwellerManagers.h"
#include "dwellers/DwellersManager.h"
#include "engine/Log.h"
#include "player/GameSceneManagers.h"
#include "player/PlayerData.h"

namespace burrow {

namespace {
profile::PlayerItem* Find(const std::string& instanceId) {
  if (instanceId.empty()) return nullptr;
  auto& items = PlayerProfile::playerItems;
  const auto it = std::find_if(items.begin(), items.end(), [&](const auto& i) { return i.instanceId == instanceId; });
  return it == items.end() ? nullptr : &*it;
}
}  // namespace

void PlayerItemsManager::Init() {
  StorageItems.clear();
  for (const auto& item : PlayerProfile::playerItems) {
    if (!item.isAtBackpack && !item.isAtDeadBackpack && item.characterEquipped.empty()) {
      StorageItems.push_back(item.instanceId);
    }
  }
  GameSceneManagers::Announce("PlayerItemsManager");
}

profile::PlayerItem PlayerItemsManager::GetPlayerItemByInstanceId(const std::string& instanceId) const {
  const profile::PlayerItem* item = Find(instanceId);
  return item ? *item : profile::PlayerItem{};
}

void PlayerItemsManager::UpdatePlayerItemData(const profile::PlayerItem& item, bool notify) {
  profile::PlayerItem* stored = Find(item.instanceId);
  if (!stored) return;
  *stored = item;
  if (notify) OnPlayerItemUpdated.Invoke(item.instanceId);
}

void PlayerItemsManager::AddToPlayerItemsList(const profile::PlayerItem& item) {
  if (item.instanceId.empty() || Find(item.instanceId)) return;
  PlayerProfile::playerItems.push_back(item);
}

void PlayerItemsManager::MarkAsStorage(const std::string& instanceId) {
  profile::PlayerItem* item = Find(instanceId);
  if (!item) return;
  item->isAtBackpack = false;
  item->isAtDeadBackpack = false;
  // The tutorial's item keeps its "-": nobody wears it either way.
  if (item->characterEquipped != "-") item->characterEquipped.clear();
  if (std::find(StorageItems.begin(), StorageItems.end(), instanceId) == StorageItems.end()) {
    StorageItems.push_back(instanceId);
  }
}

void PlayerItemsManager::UpdateDurabilityItemsOnBattle(std::vector<std::string>& toDestroy,
                                                       std::vector<profile::PlayerItem>& worn,
                                                       profile::Blueprints& gained) {
  const PlayerData* player = PlayerData::Instance();
  if (player && player->FTUEInProgress()) return;
  const SquadTeamUnitsManager* squad = SquadTeamUnitsManager::Instance();
  if (!squad) return;
  for (const auto& unit : squad->allUnits) {
    if (!unit) continue;
    for (std::string* equipped : {&unit->ClothEquippedUID, &unit->WeaponEquippedUID}) {
      profile::PlayerItem* item = Find(*equipped);
      if (!item) continue;
      int rarity = 0;
      try {
        const auto data = item->GetCustomData();
        if (data->undestroyable) continue;
        rarity = data->rarity;
      } catch (const std::exception& e) {
        // Not in the catalog: it wears like any other and gives no blueprint.
        engine::Log::Warning(std::string("Battle wear of an unknown item: ") + e.what());
      }
      item->durability -= 1;
      if (item->durability > 0) {
        worn.push_back(*item);
        continue;
      }
      toDestroy.push_back(item->instanceId);
      item->characterEquipped.clear();
      equipped->clear();
      const auto kind = static_cast<ItemData::ItemRarity>(rarity);
      if (kind >= ItemData::ItemRarity::COMMON && kind <= ItemData::ItemRarity::LEGENDARY) gained.AddCurrency(kind, 1);
    }
  }
}

void PlayerItemsManager::RemoveBrokenItems(const std::vector<std::string>& instanceIds) {
  auto& items = PlayerProfile::playerItems;
  for (const std::string& id : instanceIds) {
    items.erase(std::remove_if(items.begin(), items.end(), [&](const auto& i) { return i.instanceId == id; }),
                items.end());
    StorageItems.erase(std::remove(StorageItems.begin(), StorageItems.end(), id), StorageItems.end());
    if (const DwellersManager* roster = DwellersManager::Instance()) {
      for (const auto& unit : roster->OwnedDwellers()) {
        if (!unit) continue;
        if (unit->WeaponEquippedUID == id) unit->WeaponEquippedUID.clear();
        if (unit->ClothEquippedUID == id) unit->ClothEquippedUID.clear();
      }
    }
  }
}

std::optional<ItemData> PlayerItemsManager::GetItemDataByInstanceId(const std::string& instanceId) const {
  if (instanceId.empty()) return std::nullopt;
  const profile::PlayerItem* item = Find(instanceId);
  if (!item) {
    engine::Log::Error("Couldn't find the item data related with player item instance id: '" + instanceId + "'");
    return std::nullopt;
  }
  ItemData data;
  data.ID = item->id;
  data.Type = item->type == EquipType::Weapon ? ItemData::ItemType::WEAPON : ItemData::ItemType::EQUIPMENT;
  try {
    const auto custom = item->GetCustomData();
    data.Rarity = static_cast<ItemData::ItemRarity>(custom->rarity);
    data.Power = custom->power;
    for (const catalog::Stats& stat : custom->stats) data.Stats.push_back({stat.type, stat.value});
    if (item->type == EquipType::Weapon) {
      const catalog::WeaponData weapon = item->GetCustomDataWeapon();
      data.Damage = weapon.damage;
      data.ChemicalDamage = weapon.chemicalDamage;
      data.ChemicalKnowledge = weapon.chemicalKnowledge;
      data.FireRate = weapon.fire_rate;
      data.TypeDamage = weapon.damageType == "chemical"   ? ItemData::DamageType::CHEMICAL
                        : weapon.damageType == "physical" ? ItemData::DamageType::PHYSICAL
                                                          : ItemData::DamageType::NONE;
    } else if (item->type == EquipType::Cloth) {
      const catalog::ClothData cloth = item->GetCustomDataCloth();
      data.Defense = static_cast<float>(cloth.defense);
      data.ChemicalKnowledge = cloth.chemicalKnowledge;
      data.ArmorHelmetID = cloth.armorHelmetId;
      data.ArmorTorsoID = cloth.armorTorsoId;
      data.ArmorLegsID = cloth.armorLegsId;
      data.ArmorBackpackID = cloth.armorBackpackId;
      data.ArmorHelmetIcon = cloth.armorHelmetIcon;
      data.ArmorTorsoIcon = cloth.armorTorsoIcon;
    }
  } catch (const std::exception&) {
    // A template the catalog lacks: nothing more to show.
  }
  return data;
}

void PlayerItemsManager::NewItemsFromRewards(const std::vector<PlayerItemReward>& rewards) {
  if (!FeatureAvailable) return;
  std::vector<std::string> added;
  for (const PlayerItemReward& reward : rewards) {
    if (reward.instanceId.empty() || Find(reward.instanceId)) continue;
    profile::PlayerItem item;
    item.id = reward.itemId;
    item.instanceId = reward.instanceId;
    item.durability = reward.durability;
    item.isNew = true;
    try {
      item.type = item.GetCustomData()->type;
    } catch (const std::exception& e) {
      engine::Log::Warning(std::string("Reward item not in the catalog: ") + e.what());
    }
    PlayerProfile::playerItems.push_back(item);
    StorageItems.push_back(item.instanceId);
    added.push_back(item.instanceId);
  }
  if (!added.empty()) OnNewItemsFromRewards.Invoke(added);
}

const std::vector<profile::PlayerItem>& PlayerItemsManager::PlayerItems() const { return PlayerProfile::playerItems; }

bool PlayerItemsManager::ItemDataIsAtBackpack(const std::string& itemId) const {
  return std::any_of(PlayerProfile::playerItems.begin(), PlayerProfile::playerItems.end(),
                     [&](const profile::PlayerItem& item) { return item.id == itemId && item.isAtBackpack; });
}

namespace {
bool WornByNobody(const profile::PlayerItem& item) {
  return item.characterEquipped.empty() || item.characterEquipped == "-";
}
}  // namespace

std::string PlayerItemsManager::GetNonEquippedWeaponInstanceId() const {
  for (const auto& item : PlayerProfile::playerItems) {
    if (item.type == EquipType::Weapon && !item.instanceId.empty() && WornByNobody(item)) return item.instanceId;
  }
  return {};
}

void PlayerItemsManager::MarkAsEquipped(const std::string& instanceId) { std::erase(StorageItems, instanceId); }

void PlayerItemsManager::UpdatePlayerItemsBasedOnDwellerData(const std::string& dwellerUID,
                                                             const std::string& weaponInstanceId,
                                                             const std::string& clothInstanceId) {
  for (auto& item : PlayerProfile::playerItems) {
    if (item.instanceId.empty()) continue;
    if (item.instanceId == weaponInstanceId || item.instanceId == clothInstanceId) {
      item.characterEquipped = dwellerUID;
      MarkAsEquipped(item.instanceId);
    } else if (item.characterEquipped == dwellerUID) {
      item.characterEquipped = "-";  // worn by nobody
    }
  }
}

void PlayerItemsManager::CleanPlayerItemsEquipped() {
  for (auto& item : PlayerProfile::playerItems) {
    if (WornByNobody(item)) continue;
    item.characterEquipped.clear();
    if (!item.isAtBackpack && !item.isAtDeadBackpack &&
        std::find(StorageItems.begin(), StorageItems.end(), item.instanceId) == StorageItems.end()) {
      StorageItems.push_back(item.instanceId);
    }
  }
}

void PlayerItemsManager::EquippedFirstDweller(const std::vector<std::shared_ptr<UnitInfoData>>& dwellers,
                                              const std::vector<std::string>& firstTimeItems) {
  if (PlayerProfile::playerItems.empty()) {
    engine::Log::Error("<b>PlayerItemsManager</b> - first items can't be equipped: the owned items are not loaded");
    return;
  }
  if (dwellers.size() < 2 || !dwellers[1]) {
    engine::Log::Error("<b>PlayerItemsManager</b> - first items can't be equipped: no second dweller");
    return;
  }
  UnitInfoData& dweller = *dwellers[1];
  for (const std::string& id : firstTimeItems) {
    const auto it = std::find_if(PlayerProfile::playerItems.begin(), PlayerProfile::playerItems.end(),
                                 [&](const profile::PlayerItem& item) { return item.id == id && WornByNobody(item); });
    if (it == PlayerProfile::playerItems.end()) continue;
    if (it->type != EquipType::Weapon && it->type != EquipType::Cloth) continue;
    std::string& slot = it->type == EquipType::Weapon ? dweller.WeaponEquippedUID : dweller.ClothEquippedUID;
    // The dweller's previous item goes back to storage.
    if (profile::PlayerItem* previous = Find(slot); previous && previous != &*it) MarkAsStorage(previous->instanceId);
    slot = it->instanceId;
    it->characterEquipped = dweller.UID;
    it->isAtBackpack = false;
    MarkAsEquipped(it->instanceId);
  }
}

}  // namespace burrow
