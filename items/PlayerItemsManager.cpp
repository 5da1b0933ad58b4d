/*
 * Keeps the player's owned items and where they are. Ownership sits in three stores holding the
 * same data: _playerItems and _playerItemsList, which run in parallel by index, and
 * _playerItemsDictionary, keyed by instance id. Place is kept apart, as instance ids in the
 * storage, backpack and equipped lists. Init fills the catalog templates and then the stores;
 * after that, game events add items, the move methods shift ids between lists and notify
 * listeners, and battles and drops wear items down or remove them. Code that changes an item must
 * update all three stores, which AddNewPlayerItem, UpdatePlayerItem and RemovePlayerItem do.
 */
#include "items/PlayerItemsManager.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "backend/records/ItemRecords.h"
#include "backend/records/MarketRecords.h"
#include "backend/records/PlayerItemReward.h"
#include "backend/records/ProfileRecordsState.h"
#include "backend/service/IBackendService.h"
#include "core/ErrorManager.h"
#include "core/FennickUtils.h"
#include "core/GameEvents.h"
#include "core/signin/Catalog.h"
#include "core/signin/PlayerProfile.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/DwellerManagers.h"
#include "dwellers/DwellersManager.h"
#include "dwellers/Health.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "player/GameSceneManagers.h"
#include "player/PlayerData.h"

namespace burrow {

namespace {

using Type = ErrorManager::GameExceptionType;

// Raises the game's exception event but does not itself end the caller's work: the callers go on
// to rethrow or return.
void Report(Type type, const std::string& message) {
  GameEvents::OnThrowException.Invoke(
      ErrorManager::GameException{ErrorManager::GameExceptionOrigin::CLIENT_LOGIC, type, message});
}

bool Contains(const std::vector<std::string>& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

// Removes the id when present; true when it was.
bool Erase(std::vector<std::string>& list, const std::string& id) {
  // Removing the first match is enough, because the methods that add to these lists check Contains
  // first.
  const auto it = std::find(list.begin(), list.end(), id);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

std::string FullText(bool full) { return full ? "True" : "False"; }

}  // namespace

// The lambdas are registered under this as their owner, which is what lets OnDestroy take them off
// with RemoveAll(this). An event added here needs its line there too.
void PlayerItemsManager::Awake() {
  GameEvents::OnNewPlayerItemsFromCrate.Add(this, [this](std::vector<PlayerItem>& items) { NewItemsFromCrateEvent(items); });
  GameEvents::OnNewPlayerItemsFromLootbox.Add(this,
                                              [this](std::vector<PlayerItem>& items) { NewItemsFromCrateEvent(items); });
  // These three events carry PlayerItemReward lists and share one handler; crates and lootboxes
  // above carry PlayerItem records and go to the other.
  for (auto* source : {&GameEvents::OnNewPlayerItemsFromAirDrop, &ItemGrantEvents::OnGetNewItemsFromReward,
                       &ItemGrantEvents::OnNewPlayerItemsFromPack}) {
    source->Add(this, [this](std::vector<PlayerItemReward>& items) { NewItemsFromRewardsEvent(items); });
  }
}

void PlayerItemsManager::OnDestroy() {
  GameEvents::OnNewPlayerItemsFromCrate.RemoveAll(this);
  GameEvents::OnNewPlayerItemsFromLootbox.RemoveAll(this);
  GameEvents::OnNewPlayerItemsFromAirDrop.RemoveAll(this);
  ItemGrantEvents::OnGetNewItemsFromReward.RemoveAll(this);
  ItemGrantEvents::OnNewPlayerItemsFromPack.RemoveAll(this);
}

// ---- start-up

void PlayerItemsManager::Init() {
  // The order matters. The tutorial reorder works on the source list before it is copied into the
  // stores, and the templates must be there before the player's items, since a record whose kind
  // has no template is skipped. The announcement comes last, when the items can be read.
  CheckPlayerItemsDuringFTUE();
  LoadCatalogItemsDataFromServer();
  LoadPlayerItemsFromServer();
  GameSceneManagers::Announce("PlayerItemsManager");
}

// Puts the first-time items in order, but only while the tutorial runs and its saved step has not
// passed CLOSE_INVENTORY. Later on, the list is left as it came.
void PlayerItemsManager::CheckPlayerItemsDuringFTUE() {
  PlayerData* player = PlayerData::Instance();
  if (!player || !player->FTUEInProgress()) return;
  GameSceneManagers* managers = player->SceneManagers();
  if (!managers) return;
  // The start-up has not resumed the tutorial yet: the stored step tells how far it got.
  const FTUEStep reached = managers->TutorialLastStepSaved();
  if (managers->TutorialOverpassStep(reached, FTUEStep::CLOSE_INVENTORY)) return;
  const std::shared_ptr<IBackendService> service = player->BackendService();
  // A reference to the source's own list, not a copy: LoadPlayerItemsFromServer picks its source
  // by the same test and so reads the list handed to the reorder.
  std::vector<profile::PlayerItem>& items = service ? service->GetPlayerItems() : PlayerProfile::playerItems;
  try {
    player->ReorderFirstTimeItems(items);
  } catch (const std::exception& e) {
    // A profile past its first items: the load takes the list as it is.
    engine::Log::Warning(std::string("<i>ReorderFirstTimeItems</i> skipped: ") + e.what());
  }
}

// Works in two passes: the first makes bare templates when there are none, the second fills every
// template from the catalog entry with its ID. Running it again therefore refreshes the existing
// templates instead of adding more.
void PlayerItemsManager::LoadCatalogItemsDataFromServer() {
  const Catalog* catalog = Catalog::Instance();
  // A missing catalog is only logged, so Init carries on; a failure inside the try block below
  // stops it.
  if (!catalog) {
    engine::Log::Error("Couldn't find an instance of Catalog");
    return;
  }
  try {
    if (_catalogItems.empty()) {
      // No templates set in the scene: one per catalog item, in id order, with the outfit's
      // part names and pictures the catalog carries.
      std::vector<std::string> ids;
      for (const auto& [id, entry] : catalog->items) ids.push_back(id);
      std::sort(ids.begin(), ids.end());
      for (const std::string& id : ids) {
        ItemData data;
        data.ID = id;
        // The pointer form of dynamic_cast gives null for a weapon or an empty entry, which then
        // keeps just its ID in this pass.
        if (const auto* cloth = dynamic_cast<const catalog::ClothData*>(catalog->items.at(id).get())) {
          data.ArmorHelmetID = cloth->armorHelmetId;
          data.ArmorTorsoID = cloth->armorTorsoId;
          data.ArmorLegsID = cloth->armorLegsId;
          data.ArmorBackpackID = cloth->armorBackpackId;
          data.ArmorHelmetIcon = cloth->armorHelmetIcon;
          data.ArmorTorsoIcon = cloth->armorTorsoIcon;
        }
        _catalogItems.push_back(std::move(data));
      }
    }
    for (ItemData& data : _catalogItems) {
      const auto found = catalog->items.find(data.ID);
      if (found == catalog->items.end() || !found->second) {
        engine::Log::Info("<color=red>Catalog item '" + data.ID + "' not found</color>");
        continue;
      }
      const catalog::ItemData& entry = *found->second;
      // An entry of type None adds nothing, so even its name and rarity stay as the template had
      // them.
      if (entry.type == EquipType::None) continue;
      if (entry.type == EquipType::Weapon) {
        // The reference form throws std::bad_cast if the entry calls itself a weapon but is not a
        // WeaponData. That ends the whole load through the catch below, with the later templates
        // not yet filled.
        const auto& weapon = dynamic_cast<const catalog::WeaponData&>(entry);
        data.Type = ItemData::ItemType::WEAPON;
        data.Damage = weapon.damage;
        data.ChemicalDamage = weapon.chemicalDamage;
        data.ChemicalKnowledge = weapon.chemicalKnowledge;
        data.ChemicalKnowledgeFactor = weapon.chemicalKnowledgeFactor;
        data.FireRate = weapon.fire_rate;
        data.RadiusAttack = weapon.radius_attack_detection;
        // Emptied first, or a second load would append the same stats again.
        data.Stats.clear();
        for (const catalog::Stats& stat : weapon.stats) data.Stats.push_back({stat.type, stat.value});
        data.Skills = weapon.skills;
        // A number outside the enum is not cast; the template keeps the weapon type it already
        // had.
        if (weapon.weapon_type >= 0 && weapon.weapon_type <= static_cast<int>(ItemData::WeaponType::GUN)) {
          data.TypeWeapon = static_cast<ItemData::WeaponType>(weapon.weapon_type);
        }
        // Lower-cased so that "Physical" and "physical" both give PHYSICAL; a word other than the
        // two known ones gives NONE. The lambda takes unsigned char because std::tolower is
        // undefined for negative values.
        std::string kind = weapon.damageType;
        std::transform(kind.begin(), kind.end(), kind.begin(), [](unsigned char c) { return std::tolower(c); });
        data.TypeDamage = kind == "physical"   ? ItemData::DamageType::PHYSICAL
                          : kind == "chemical" ? ItemData::DamageType::CHEMICAL
                                               : ItemData::DamageType::NONE;
      } else if (entry.type == EquipType::Cloth) {
        const auto& cloth = dynamic_cast<const catalog::ClothData&>(entry);
        data.Type = ItemData::ItemType::EQUIPMENT;
        data.Defense = static_cast<float>(cloth.defense);
        data.Stats.clear();
        for (const catalog::Stats& stat : cloth.stats) data.Stats.push_back({stat.type, stat.value});
        data.Skills = cloth.skills;
        // As with weapons, a cloth type outside the enum leaves the template's own value.
        if (cloth.cloth_type >= 0 && cloth.cloth_type <= static_cast<int>(ItemData::ClothType::CHEMICAL)) {
          data.TypeCloth = static_cast<ItemData::ClothType>(cloth.cloth_type);
        }
      }
      // Shared by weapons and outfits, after the part that belongs to their type.
      data.Name = entry.name;
      data.LevelTrainingRequired = entry.training_level_required;
      data.Description = entry.description;
      data.Rarity = static_cast<ItemData::ItemRarity>(entry.rarity);
      data.Power = entry.power;
      data.IsUndestroyable = entry.undestroyable;
      if (_canDebug) {
        engine::Log::Info("Item: " + data.ID + ", is undestroyable: <b>" + FullText(data.IsUndestroyable) +
                          "</b>, data: " + entry.name);
      }
    }
  } catch (const std::exception& e) {
    // Rethrown after logging, so Init stops here: no player items are loaded and the manager is
    // not announced.
    engine::Log::Error(std::string("Load catalog items from server. Error: ") + e.what());
    Report(Type::LOAD_CATALOG_ITEMS_FROM_SERVER, e.what());
    throw;
  }
}

// Rebuilds the stores from the profile's records, with every unworn item in storage and the
// backpack empty. Records fail one by one, so a bad one is undone and skipped while the rest load.
void PlayerItemsManager::LoadPlayerItemsFromServer() {
  _storageItems.clear();
  _backpackItems.clear();
  _isStorageFull = false;
  _isBackpackFull = false;
  const PlayerData* player = PlayerData::Instance();
  const std::shared_ptr<IBackendService> service = player ? player->BackendService() : nullptr;
  const std::vector<profile::PlayerItem>& records = service ? service->GetPlayerItems() : PlayerProfile::playerItems;
  _playerItems.clear();
  _playerItemsList.clear();
  _playerItemsDictionary.clear();
  _playerItems.reserve(records.size());
  _playerItemsList.reserve(records.size());
  if (_canDebug) engine::Log::Info("<b>LoadPlayerItemsFromServer</b> - start");
  for (size_t i = 0; i < records.size(); ++i) {
    // What this record changed, to take back when it fails half-way.
    const size_t held = _playerItems.size();
    // Remembers whether earlier records had already placed this id, so that the catch block takes
    // back only what this record added.
    const bool stored = Contains(_storageItems, records[i].instanceId);
    const bool equipped = Contains(_equippedItems, records[i].instanceId);
    try {
      const profile::PlayerItem& record = records[i];
      const ItemData* data = GetItemDataFromCatalog(record.id);
      // A record of an unknown kind is dropped whole: it enters neither the stores nor a place
      // list.
      if (!data) continue;
      if (record.instanceId.empty()) {
        engine::Log::Warning("LoadPlayerItemsFromServer -> item.InstanceId is NULL for index: " + std::to_string(i));
        continue;
      }
      // Without this flag only the three stores are filled, and the place lists get nothing from
      // the records.
      if (_needsDataFromItems) {
        // Every item nobody wears is stored, past the capacity too: the full flag tells.
        if (IsPlayerItemEquipped(record.instanceId)) {
          // The equipped list is not emptied at the start of a load, so a reload can meet ids that
          // are already in it.
          if (!Contains(_equippedItems, record.instanceId)) _equippedItems.push_back(record.instanceId);
        } else {
          AddItemToStorage(record.instanceId);
        }
      }
      // If two records share an instance id, the first one wins and the second is ignored.
      if (!_playerItemsDictionary.count(record.instanceId)) {
        PlayerItemInfo info{record.instanceId, record, *data};
        // The load leaves the backpack list empty, so the copied record must not go on saying it
        // lies in one. The source record keeps its flags.
        info.item.isAtBackpack = false;
        info.item.isAtDeadBackpack = false;
        AddNewPlayerItem(record.instanceId, info);
      }
      if (_canDebug) {
        engine::Log::Info("<b>LoadPlayerItemsFromServer</b> - instanceId: " + record.instanceId + ", ID: " +
                          record.id + ", index: " + std::to_string(i) + " of " + std::to_string(records.size()));
      }
    } catch (const std::exception& e) {
      // One bad record must not cost the others, nor the sort.
      if (_playerItems.size() > held) RemovePlayerItem(records[i].instanceId);
      if (!stored) Erase(_storageItems, records[i].instanceId);
      if (!equipped) Erase(_equippedItems, records[i].instanceId);
      engine::Log::Error("LoadPlayerItemsFromServer - record " + std::to_string(i) + " skipped: " + e.what());
    }
  }
  if (_canDebug) engine::Log::Info("<b>LoadPlayerItemsFromServer</b> - stop");
  // Sorting waits until the loop is done because levels are read from the dictionary, and an
  // item's id reaches storage before its dictionary entry exists.
  ReorderItemsByLevel();
}

// Adds to all three stores at once, which keeps the two vectors parallel. It does not check for
// duplicates: callers test the dictionary first, since a repeated id would overwrite the
// dictionary entry but leave two entries in each vector. Placing the item in storage or elsewhere
// is also up to the caller.
void PlayerItemsManager::AddNewPlayerItem(const std::string& itemInstanceId, const PlayerItemInfo& itemInfo) {
  _playerItemsDictionary[itemInstanceId] = itemInfo;
  _playerItems.push_back(itemInfo);
  _playerItemsList.push_back(itemInfo.item);
}

// ---- look-ups

const ItemData* PlayerItemsManager::GetItemDataFromCatalog(const std::string& itemUID) const {
  // The id wanted here is the catalog's, not an owned item's instance id. The pointer returned
  // points into _catalogItems and holds only as long as that vector is not changed.
  if (itemUID.empty()) return nullptr;
  for (const ItemData& data : _catalogItems) {
    if (data.ID == itemUID) return &data;
  }
  engine::Log::Info("<color=red>Couldn't find, from Catalog, the item data related with UID: '" + itemUID +
                    "'</color>");
  return nullptr;
}

std::optional<ItemData> PlayerItemsManager::GetItemDataByInstanceId(const std::string& instanceId) const {
  // An empty id is a quiet miss, while an unknown one is logged as an error. An owned item without
  // a template also gives an empty result, with no log.
  if (instanceId.empty()) return std::nullopt;
  const auto it = _playerItemsDictionary.find(instanceId);
  if (it == _playerItemsDictionary.end()) {
    engine::Log::Error("Couldn't find the item data related with player item instance id: '" + instanceId + "'");
    return std::nullopt;
  }
  return it->second.template_;
}

profile::PlayerItem PlayerItemsManager::GetPlayerItemByInstanceId(const std::string& itemInstanceId) const {
  const auto it = _playerItemsDictionary.find(itemInstanceId);
  if (it != _playerItemsDictionary.end()) return it->second.item;
  engine::Log::Info("<color=red>Couldn't find the player item related with instance id: '" + itemInstanceId +
                    "'</color>");
  // A miss returns a blank record marked as a weapon rather than an error, so callers must not
  // take the type as proof that the item exists.
  profile::PlayerItem empty;
  empty.type = EquipType::Weapon;
  return empty;
}

// The index fits both _playerItems and _playerItemsList, until the next removal shifts the entries
// behind it.
int PlayerItemsManager::GetPlayerItemIndex(const std::string& instanceId) const {
  for (size_t i = 0; i < _playerItems.size(); ++i) {
    if (_playerItems[i].instanceId == instanceId) return static_cast<int>(i);
  }
  return -1;
}

// Judges by the item's own record, where both an empty name and kNobody mean unworn.
// IsPlayerItemEquipped asks the other side, the dwellers in the profile, so the two can differ
// while only one side has been updated.
bool PlayerItemsManager::PlayerItemIsEquipped(const profile::PlayerItem& item) {
  return !item.characterEquipped.empty() && item.characterEquipped != kNobody;
}

bool PlayerItemsManager::IsPlayerItemEquipped(const std::string& itemInstanceId) const {
  if (itemInstanceId.empty()) return false;
  const auto& dwellers = PlayerProfile::playerDwellersData.dwellers;
  return std::any_of(dwellers.begin(), dwellers.end(), [&](const DwellerData& d) {
    return d.weaponEquippedUID == itemInstanceId || d.clothEquippedUID == itemInstanceId;
  });
}

// Asks about a kind of item, not a single one: any backpack item whose template has this catalog
// ID counts.
bool PlayerItemsManager::ItemDataIsAtBackpack(const std::string& itemDataID) const {
  return std::any_of(_backpackItems.begin(), _backpackItems.end(), [&](const std::string& id) {
    const auto it = _playerItemsDictionary.find(id);
    return it != _playerItemsDictionary.end() && it->second.template_ && it->second.template_->ID == itemDataID;
  });
}

std::string PlayerItemsManager::GetNonEquippedWeaponInstanceId() const {
  for (const PlayerItemInfo& info : _playerItems) {
    if (info.item.instanceId.empty() || PlayerItemIsEquipped(info.item)) continue;
    // The first match in store order wins, not the strongest weapon. An item without a template
    // cannot be told to be a weapon and is passed over.
    if (info.template_ && info.template_->Type == ItemData::ItemType::WEAPON) return info.item.instanceId;
  }
  return {};
}

// ---- record updates

void PlayerItemsManager::UpdatePlayerItemData(const profile::PlayerItem& item, bool notifyPropertyChanged) {
  for (size_t i = 0; i < _playerItems.size(); ++i) {
    if (_playerItems[i].instanceId.empty() || _playerItems[i].instanceId != item.instanceId) continue;
    // Working on a copy keeps the template and instance id, replaces only the record, and lets
    // UpdatePlayerItem write the result to all three stores. An item that is not owned changes
    // nothing and notifies no one.
    PlayerItemInfo info = _playerItems[i];
    info.item = item;
    UpdatePlayerItem(i, info.instanceId, info);
    if (notifyPropertyChanged) Notify("UpdatePlayerItemData");
    return;
  }
}

// Writes one item's new state to the three stores. The index and the id must name the same item,
// as the vectors go by the first and the dictionary by the second. It only overwrites: an index
// out of range or an unknown id adds nothing.
void PlayerItemsManager::UpdatePlayerItem(size_t index, const std::string& itemInstanceId,
                                          const PlayerItemInfo& itemInfo) {
  if (index < _playerItems.size()) _playerItems[index] = itemInfo;
  if (index < _playerItemsList.size()) _playerItemsList[index] = itemInfo.item;
  if (const auto it = _playerItemsDictionary.find(itemInstanceId); it != _playerItemsDictionary.end()) {
    it->second = itemInfo;
  }
}

// Brings the items' wearer in line with what a dweller now has on. If D wore W1 and the call names
// W2, W1 goes to kNobody and W2 to D, even if W2 was marked for someone else. An empty weapon or
// cloth id matches no item, so whatever D had in that slot is released. The place lists are not
// touched.
void PlayerItemsManager::UpdatePlayerItemsBasedOnDwellerData(const std::string& dwellerUID,
                                                             const std::string& weaponUID,
                                                             const std::string& clothUID) {
  for (size_t i = 0; i < _playerItems.size(); ++i) {
    PlayerItemInfo info = _playerItems[i];
    if (info.instanceId.empty()) continue;
    const bool named = info.instanceId == weaponUID || info.instanceId == clothUID;
    if (!named && info.item.characterEquipped == dwellerUID) {
      info.item.characterEquipped = kNobody;
    } else if (named && info.item.characterEquipped != dwellerUID) {
      info.item.characterEquipped = dwellerUID;
    } else {
      continue;
    }
    UpdatePlayerItem(i, info.instanceId, info);
  }
}

// Takes every item off its wearer and puts it in storage. Going by index is fine here, because
// MarkAsStorage reorders only the storage ids and not _playerItems. It sends no notification of
// its own.
void PlayerItemsManager::CleanPlayerItemsEquipped() {
  for (size_t i = 0; i < _playerItems.size(); ++i) {
    PlayerItemInfo info = _playerItems[i];
    if (info.instanceId.empty()) continue;
    info.item.characterEquipped = kNobody;
    UpdatePlayerItem(i, info.instanceId, info);
    MarkAsStorage(info.instanceId);
  }
}

// ---- moves

void PlayerItemsManager::AddItemToStorage(const std::string& id) {
  // The id is added even when storage is full; the flag only tells. With a capacity of 10, the
  // tenth item sets it, and an eleventh still goes in and leaves it set.
  if (!Contains(_storageItems, id)) _storageItems.push_back(id);
  _isStorageFull = static_cast<int>(_storageItems.size()) >= StorageCapacity();
  engine::Log::Info("<color=green>PlayerItemsManager</color> Add item to <b>STORAGE</b>, is full: " +
                    FullText(_isStorageFull));
}

void PlayerItemsManager::AddItemToBackpack(const std::string& id) {
  if (!Contains(_backpackItems, id)) _backpackItems.push_back(id);
  // Worked out after the id is in, so the flag already counts the new item.
  _isBackpackFull = BackpackCurrentCapacity() >= BackpackMaxCapacity();
  engine::Log::Info("<color=green>PlayerItemsManager</color> Add item to <b>BACKPACK</b>, is full: " +
                    FullText(_isBackpackFull));
}

void PlayerItemsManager::AddToEquippedItems(const std::string& id) {
  if (Contains(_equippedItems, id)) return;
  _equippedItems.push_back(id);
  engine::Log::Info("<color=green>PlayerItemsManager</color> Add item '" + id + "' to <b>EQUIPPED items</b>");
}

void PlayerItemsManager::RemoveFromEquippedItems(const std::string& id) { Erase(_equippedItems, id); }

void PlayerItemsManager::RemoveFromBackpack(const std::string& id) {
  if (Erase(_backpackItems, id)) {
    engine::Log::Info("<color=red>PlayerItemsManager</color> Remove item from <b>BACKPACK</b>");
  }
  _isBackpackFull = BackpackCurrentCapacity() >= BackpackMaxCapacity();
}

// Returns whether the id was there, which UpdateAfterDropItem uses to sort only when storage has
// changed. The full flag is touched only on a real removal.
bool PlayerItemsManager::RemoveFromStorage(const std::string& id) {
  if (!Erase(_storageItems, id)) return false;
  _isStorageFull = false;
  engine::Log::Info("<color=red>PlayerItemsManager</color> Remove item from <b>STORAGE</b>");
  return true;
}

void PlayerItemsManager::SendItemFromBackpackToStorage(const std::string& id) {
  if (Erase(_backpackItems, id)) {
    engine::Log::Info("<color=red>PlayerItemsManager</color> Remove item from <b>BACKPACK</b>");
  }
  _isBackpackFull = false;
  AddItemToStorage(id);
  Notify("SendItemFromBackpackToStorage");
}

void PlayerItemsManager::SendItemFromStorageToBackpack(const std::string& id) {
  RemoveFromStorage(id);
  _isStorageFull = false;
  AddItemToBackpack(id);
  Notify("SendItemFromStorageToBackpack");
}

void PlayerItemsManager::EquipItemFromStorage(const std::string& id, const std::string& dwellerUID) {
  RemoveFromStorage(id);
  _isStorageFull = false;
  // Sends back the piece the dweller had on in the same slot. The dweller's data must still name
  // that old piece at this point, as that is where it is read from; updating the dweller first
  // would send back the new item instead.
  CheckEquippedItemBack(id, dwellerUID, true);
  AddToEquippedItems(id);
  // Needed because the swapped-out piece was appended at the end of storage.
  ReorderItemsByLevel();
  Notify("EquipItemFromStorage");
}

void PlayerItemsManager::EquipItemFromBackpack(const std::string& id, const std::string& dwellerID) {
  if (Erase(_backpackItems, id)) {
    engine::Log::Info("<color=red>PlayerItemsManager</color> Remove item from <b>BACKPACK</b>");
  }
  _isBackpackFull = false;
  // The old piece goes to the backpack here, not to storage, so no sort follows.
  CheckEquippedItemBack(id, dwellerID, false);
  AddToEquippedItems(id);
  Notify("EquipItemFromBackpack");
}

// The dweller's id is left unnamed because the lists record places, not wearers; the record's
// characterEquipped is not changed here.
void PlayerItemsManager::UnequipItemToStorage(const std::string& id, const std::string&) {
  AddItemToStorage(id);
  RemoveFromEquippedItems(id);
  ReorderItemsByLevel();
  Notify("UnequipItemToStorage");
}

void PlayerItemsManager::UnequipItemToBackpack(const std::string& id, const std::string&) {
  AddItemToBackpack(id);
  RemoveFromEquippedItems(id);
  Notify("UnequipItemToBackpack");
}

// Moves an item to the equipped list from wherever it lies; ids missing from a list are simply not
// removed. It changes neither the item's wearer nor the dweller's slot, which callers set
// themselves.
void PlayerItemsManager::MarkAsEquipped(const std::string& id) {
  RemoveFromBackpack(id);
  RemoveFromStorage(id);
  AddToEquippedItems(id);
  Notify("MarkAsEquipped");
}

// The way back to storage from either of the other lists. Unlike MarkAsEquipped it does not
// notify, so a caller that needs listeners told must do it.
void PlayerItemsManager::MarkAsStorage(const std::string& id) {
  RemoveFromEquippedItems(id);
  RemoveFromBackpack(id);
  AddItemToStorage(id);
  ReorderItemsByLevel();
}

void PlayerItemsManager::UpdateAfterDropItem(const std::string& id) {
  // An id that is not owned, or was already dropped, ends here without a notification.
  if (!_playerItemsDictionary.count(id)) return;
  if (RemoveFromStorage(id)) ReorderItemsByLevel();
  if (Erase(_backpackItems, id)) {
    engine::Log::Info("<color=red>PlayerItemsManager</color> Remove item from <b>BACKPACK</b>");
  }
  _isBackpackFull = false;
  RemovePlayerItem(id);
  Notify("UpdateAfterDropItem");
}

void PlayerItemsManager::RemovePlayerItem(const std::string& itemInstanceId) {
  // The dictionary decides whether the item is owned. The vectors are then cut at one shared
  // index, which keeps them parallel; entries behind it move down by one, so an index taken
  // earlier may name another item. The place lists are left to the caller.
  if (!_playerItemsDictionary.erase(itemInstanceId)) return;
  const int index = GetPlayerItemIndex(itemInstanceId);
  if (index < 0) return;
  _playerItems.erase(_playerItems.begin() + index);
  _playerItemsList.erase(_playerItemsList.begin() + index);
}

// Finds what the incoming item displaces and moves it off the equipped list. The slot follows the
// incoming item's type: an outfit displaces the cloth, a weapon the weapon. With an unknown item,
// an unknown dweller or an empty slot, nothing happens.
void PlayerItemsManager::CheckEquippedItemBack(const std::string& itemInstanceId, const std::string& dwellerUID,
                                               bool toStorage) {
  const std::optional<ItemData> data = GetItemDataByInstanceId(itemInstanceId);
  const DwellersManager* roster = DwellersManager::Instance();
  const std::shared_ptr<UnitInfoData> unit = roster ? roster->GetDwellerDataByUID(dwellerUID) : nullptr;
  if (!data || !unit) return;
  std::string previous;
  if (data->Type == ItemData::ItemType::EQUIPMENT && !unit->ClothEquippedUID.empty()) {
    previous = unit->ClothEquippedUID;
  } else if (data->Type == ItemData::ItemType::WEAPON && !unit->WeaponEquippedUID.empty()) {
    previous = unit->WeaponEquippedUID;
  }
  if (previous.empty()) return;
  RemoveFromEquippedItems(previous);
  if (toStorage) {
    AddItemToStorage(previous);
  } else {
    AddItemToBackpack(previous);
  }
}

// Sorts storage best first: by training level, then rarity, both from high to low, then by type,
// weapon DPS and defense. Items at levels 3, 7 and 7 come out with both sevens in front, their
// rarity deciding between them, and the 3 last. Full ties keep their present order, because the
// sort is stable.
void PlayerItemsManager::ReorderItemsByLevel() {
  std::vector<ItemLevel> keys;
  keys.reserve(_storageItems.size());
  for (const std::string& id : _storageItems) {
    const auto it = _playerItemsDictionary.find(id);
    // An id with no owned item or no template counts as level 0 and so sinks towards the end, but
    // it is not dropped.
    const int level = it != _playerItemsDictionary.end() && it->second.template_
                          ? it->second.template_->LevelTrainingRequired
                          : 0;
    keys.push_back({id, level});
  }
  const auto templateOf = [this](const ItemLevel& key) -> const ItemData* {
    const auto it = _playerItemsDictionary.find(key.instanceId);
    return it != _playerItemsDictionary.end() && it->second.template_ ? &*it->second.template_ : nullptr;
  };
  // Stands in for a missing template, so the comparison has values to read on both sides.
  static const ItemData kNone;
  std::stable_sort(keys.begin(), keys.end(), [&](const ItemLevel& a, const ItemLevel& b) {
    if (a.level != b.level) return a.level > b.level;
    const ItemData* ta = templateOf(a);
    const ItemData* tb = templateOf(b);
    const ItemData& x = ta ? *ta : kNone;
    const ItemData& y = tb ? *tb : kNone;
    if (x.Rarity != y.Rarity) return x.Rarity > y.Rarity;
    if (x.Type != y.Type) return x.Type < y.Type;
    if (x.GetWeaponDPS() != y.GetWeaponDPS()) return x.GetWeaponDPS() > y.GetWeaponDPS();
    return x.Defense > y.Defense;
  });
  // The keys hold the same ids in a new order, so writing over the list in place loses nothing and
  // the full flag stays right.
  for (size_t i = 0; i < keys.size(); ++i) _storageItems[i] = keys[i].instanceId;
}

// ---- new items

void PlayerItemsManager::NewItemsFromRewards(const std::vector<PlayerItemReward>& newItems) {
  // Turns rewards into owned, stored items marked as new. Nothing happens while the feature is
  // unavailable or the list is empty.
  if (!FeatureAvailable() || newItems.empty()) return;
  for (const PlayerItemReward& reward : newItems) {
    const ItemData* data = GetItemDataFromCatalog(reward.itemId);
    // Unknown kinds are skipped, and so are instance ids already owned: the same reward arriving
    // twice adds one item.
    if (!data || _playerItemsDictionary.count(reward.instanceId)) continue;
    profile::PlayerItem item;
    item.id = reward.itemId;
    item.instanceId = reward.instanceId;
    // Rewards bring no type here, so it comes from the template; whatever is not EQUIPMENT counts
    // as a weapon.
    item.type = data->Type == ItemData::ItemType::EQUIPMENT ? EquipType::Cloth : EquipType::Weapon;
    item.isAtBackpack = reward.isAtBackpack;
    item.isAtDeadBackpack = reward.isAtDeadBackpack;
    item.durability = reward.durability;
    item.isNew = true;
    AddNewPlayerItem(item.instanceId, PlayerItemInfo{item.instanceId, item, *data});
    AddItemToStorage(item.instanceId);
  }
  // Sorted and notified once for the whole batch, even if each reward in it was skipped.
  ReorderItemsByLevel();
  Notify("NewItems");
}

void PlayerItemsManager::NewItemsFromCrate(const std::vector<PlayerItem>& newItems) {
  // Follows the same steps as NewItemsFromRewards, for records in the wire format of crates and
  // lootboxes.
  if (!FeatureAvailable() || newItems.empty()) return;
  for (const PlayerItem& wire : newItems) {
    const ItemData* data = GetItemDataFromCatalog(wire.id);
    if (!data || _playerItemsDictionary.count(wire.instanceId)) continue;
    profile::PlayerItem item;
    item.id = wire.id;
    item.instanceId = wire.instanceId;
    // Here the record carries its own class, so the type is converted from that instead of being
    // read from the template.
    item.type = FennickUtils::ItemClassToEquipType(wire.type);
    item.isAtBackpack = wire.is_at_backpack;
    item.isAtDeadBackpack = wire.is_at_dead_backpack;
    item.durability = wire.durability;
    item.isNew = true;
    AddNewPlayerItem(item.instanceId, PlayerItemInfo{item.instanceId, item, *data});
    AddItemToStorage(item.instanceId);
  }
  ReorderItemsByLevel();
  Notify("NewItems");
}

void PlayerItemsManager::AddToPlayerItemsList(const profile::PlayerItem& item) {
  // Adds an item to the stores only; it joins no place list. Unlike the crate and reward paths, it
  // keeps an item of unknown kind, with an empty template, which is why readers must test
  // template_ before using it.
  if (_playerItemsDictionary.count(item.instanceId)) return;
  const ItemData* data = GetItemDataFromCatalog(item.id);
  AddNewPlayerItem(item.instanceId, PlayerItemInfo{item.instanceId, item, data ? std::optional(*data) : std::nullopt});
  Notify("NewItems");
}

// ---- the tutorial's first unit

void PlayerItemsManager::EquippedFirstDweller(const std::vector<CharacterBase*>& characters) {
  // With no items loaded this reports and returns, whereas the failures below also throw to the
  // caller.
  if (_playerItemsList.empty()) {
    engine::Log::Error("Player items weren't loaded");
    Report(Type::FIRST_PLAYER_ITEMS, "Player items weren't loaded");
    return;
  }
  try {
    // The tutorial's unit is the second in the list, so at least two characters are needed, and
    // that one must have its data.
    if (characters.size() < 2 || !characters[1] || !characters[1]->_unitInfoData) {
      throw std::runtime_error("there is no second character");
    }
    CharacterBase& character = *characters[1];
    UnitInfoData& unit = *character._unitInfoData;
    const PlayerData* player = PlayerData::Instance();
    const std::vector<std::string> firstTimeItems = player ? player->GameData.firstTimeItems : std::vector<std::string>{};
    if (firstTimeItems.size() < 2) throw std::runtime_error("the game data names no first-time items");
    // Returns the position of the first owned item of a kind. Throwing on a miss means both pieces
    // are found before anything is changed.
    const auto find = [&](const std::string& id) -> size_t {
      for (size_t i = 0; i < _playerItems.size(); ++i) {
        if (_playerItems[i].item.id == id) return i;
      }
      throw std::runtime_error("the first-time item '" + id + "' is not owned");
    };
    // The game data names the outfit first and the weapon second.
    const size_t cloth = find(firstTimeItems[0]);
    const size_t weapon = find(firstTimeItems[1]);
    for (const size_t index : {cloth, weapon}) {
      PlayerItemInfo info = _playerItems[index];
      info.item.characterEquipped = unit.UID;
      UpdatePlayerItem(index, info.instanceId, info);
    }
    const std::string clothId = _playerItems[cloth].instanceId;
    const std::string weaponId = _playerItems[weapon].instanceId;
    // The unit's slots are set before EquipBasedOnData below, which dresses the character from
    // them.
    unit.ClothEquippedUID = clothId;
    MarkAsEquipped(clothId);
    unit.WeaponEquippedUID = weaponId;
    MarkAsEquipped(weaponId);
    character.EquipBasedOnData();
    const std::optional<ItemData>& outfit = _playerItems[static_cast<size_t>(GetPlayerItemIndex(clothId))].template_;
    // Starting health plus the outfit's defense. With 100 and 12.5, the Health component gets
    // 112.5, while the unit's whole-number fields get 112, as the cast cuts off the fraction.
    const float health = static_cast<float>(unit.BaseData.InitialHealth) + (outfit ? outfit->Defense : 0.0f);
    if (Health* hitPoints = character.health()) {
      hitPoints->set_MaxHealth(health);
      hitPoints->set_CurrentHealth(health);
    }
    unit.Health = static_cast<int>(health);
    unit.MaxHealth = static_cast<int>(health);
    // Leaves the two first-time items as the only ones with a wearer. The place lists of the
    // others are not changed.
    for (size_t i = 0; i < _playerItems.size(); ++i) {
      if (_playerItems[i].instanceId == clothId || _playerItems[i].instanceId == weaponId) continue;
      PlayerItemInfo info = _playerItems[i];
      info.item.characterEquipped = kNobody;
      UpdatePlayerItem(i, info.instanceId, info);
    }
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("First player items. Error: ") + e.what());
    Report(Type::FIRST_PLAYER_ITEMS, e.what());
    throw;
  }
}

// ---- durability

int PlayerItemsManager::GenerateItemDurability(const std::string&) {
  // The item's id plays no part: all kinds draw from the same range.
  return engine::SharedRandom().Range(MIN_ITEM_DURABILITY_FOR_GENERATION, MAX_ITEM_DURABILITY_FOR_GENERATION);
}

// Wears one equipped item by step and returns true only if it broke and the slot was emptied.
// equippedUID is the unit's own field, so clearing it undresses the unit's data. A surviving item
// goes to itemsToUpdateDurability, a broken one with a template to itemsToDestroy.
bool PlayerItemsManager::WearItem(UnitInfoData& unit, std::string& equippedUID, int step,
                                  std::vector<std::string>& itemsToDestroy,
                                  std::vector<profile::PlayerItem>& itemsToUpdateDurability,
                                  profile::Blueprints& blueprints,
                                  std::map<std::string, std::vector<ItemData*>>& destroyed) {
  const std::string instanceId = equippedUID;
  const int index = GetPlayerItemIndex(instanceId);
  if (index < 0) {
    // The server keeps wearing it; taking it off here would strip the unit for nothing.
    engine::Log::Warning("Update durability items - unit '" + unit.UID + "' wears '" + instanceId +
                         "', which is not owned: left alone");
    return false;
  }
  PlayerItemInfo& info = _playerItems[static_cast<size_t>(index)];
  // Such an item loses no durability and is not listed for an update either.
  if (info.template_ && info.template_->IsUndestroyable) return false;
  // With a step of 1, durability 2 becomes 1 and the item survives, while 1 becomes 0 and it
  // breaks. A step of 0 leaves a working item as it is.
  const int durability = info.item.durability - step;
  if (durability < 1) {
    // Keyed by unit, so an outfit and a weapon that break in the same battle share one list.
    std::vector<ItemData*>& list = destroyed[unit.UID];
    if (info.template_) {
      // The map names the kind's template, which outlives the owned item.
      const auto kind = std::find_if(_catalogItems.begin(), _catalogItems.end(),
                                     [&](const ItemData& d) { return d.ID == info.template_->ID; });
      // The fallback points into _playerItems, so it holds only until that entry moves or is
      // removed.
      list.push_back(kind != _catalogItems.end() ? &*kind : &*info.template_);
      // The item is only listed here and stays in the stores; RemoveBrokenItems takes listed ids
      // out.
      itemsToDestroy.push_back(instanceId);
      // One blueprint is earned for each broken item, of that item's rarity.
      blueprints.AddCurrency(info.template_->Rarity, 1);
    }
    equippedUID.clear();
    return true;
  }
  PlayerItemInfo updated = info;
  updated.item.durability = durability;
  itemsToUpdateDurability.push_back(updated.item);
  UpdatePlayerItem(static_cast<size_t>(index), instanceId, updated);
  return false;
}

void PlayerItemsManager::UpdateDurabilityItemsOnBattle(std::vector<std::string>& itemsToDestroy,
                                                       std::vector<profile::PlayerItem>& itemsToUpdateDurability,
                                                       profile::Blueprints& blueprints) {
  try {
    // Blueprints start from zero on each call, but the two lists are only appended to, so a caller
    // wanting this battle's items alone must pass them empty.
    blueprints = profile::Blueprints();
    std::map<std::string, std::vector<ItemData*>> destroyed;
    std::vector<std::string> order;  // the units in squad order, for the log
    const SquadTeamUnitsManager* squad = SquadTeamUnitsManager::Instance();
    // A copy of the list, whose shared pointers keep the units alive while the loop runs.
    const std::vector<std::shared_ptr<UnitInfoData>> units =
        squad ? squad->allUnits : std::vector<std::shared_ptr<UnitInfoData>>{};
    const PlayerData* player = PlayerData::Instance();
    // In the tutorial the step is 0, so fighting costs no durability, though surviving items are
    // still listed for an update.
    const int step = player && player->FTUEInProgress() ? 0 : 1;
    for (const std::shared_ptr<UnitInfoData>& unit : units) {
      if (!unit) continue;
      bool clothDestroyed = false;
      bool weaponDestroyed = false;
      if (!unit->ClothEquippedUID.empty()) {
        clothDestroyed = WearItem(*unit, unit->ClothEquippedUID, step, itemsToDestroy, itemsToUpdateDurability,
                                  blueprints, destroyed);
      }
      if (!unit->WeaponEquippedUID.empty()) {
        weaponDestroyed = WearItem(*unit, unit->WeaponEquippedUID, step, itemsToDestroy, itemsToUpdateDurability,
                                   blueprints, destroyed);
      }
      // Waits until both slots are done, so a unit that lost both pieces is refreshed once.
      if (clothDestroyed || weaponDestroyed) {
        if (!Contains(order, unit->UID)) order.push_back(unit->UID);
        RefreshCharacter(*unit, clothDestroyed, weaponDestroyed);
      }
    }
    if (!itemsToDestroy.empty()) {
      engine::Log::Info("<b>RemovePlayerItems</b> from <i>" + std::to_string(destroyed.size()) + "</i> dwellers, like '" +
                        (order.empty() ? std::string() : order.front()) + "'");
      // Raised while the broken items are still owned, so the template pointers in the map can be
      // read by listeners.
      GameEvents::OnDestroyExplorersItems.Invoke(destroyed);
    }
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Update durability items. Error: ") + e.what());
    Report(Type::UPDATE_DURABILITY_ITEMS_ON_BATTLE, e.what());
    throw;
  }
}

// Brings the character in the scene and the unit's health in line with the lost pieces. The unit's
// slots must already be cleared, as EquipBasedOnData dresses from them again. If no character is
// found, the health numbers are still corrected.
void PlayerItemsManager::RefreshCharacter(UnitInfoData& unit, bool clothDestroyed, bool weaponDestroyed) {
  const DwellersManager* roster = DwellersManager::Instance();
  CharacterBase* character = roster ? roster->GetCharacterBasedOnUID(unit.UID) : nullptr;
  if (character) {
    if (clothDestroyed) character->EquipCloth(std::nullopt);
    if (weaponDestroyed) character->EquipWeapon(std::nullopt);
    character->EquipBasedOnData();
  }
  // Only an outfit adds to health, so losing just a weapon ends here.
  if (!clothDestroyed) return;
  const PlayerData* player = PlayerData::Instance();
  if (!player) return;
  // The maximum without the outfit. If it is 100, a unit at 90 of 130 ends at 90 of 100, and one
  // at 120 is cut to 100. It must not be negative, since std::clamp needs its lower bound not to
  // exceed the upper.
  const int maxHealth = player->GetCurrentTrainingSettingsData(unit).newInitialMaxHealth;
  // The outfit's defense is gone: a hurt unit keeps its hurt, as the server keeps it.
  unit.Health = std::clamp(unit.Health, 0, maxHealth);
  unit.MaxHealth = maxHealth;
  if (Health* hitPoints = character ? character->health() : nullptr) {
    hitPoints->set_CurrentHealth(static_cast<float>(unit.Health));
    hitPoints->set_MaxHealth(static_cast<float>(maxHealth));
  }
}

// Does the half that WearItem leaves open: the unit's slot is already clear, and here the item
// leaves the stores and the equipped list. Ids that are not owned are skipped, and nothing is
// notified.
void PlayerItemsManager::RemoveBrokenItems(const std::vector<std::string>& itemsToRemove) {
  for (const std::string& id : itemsToRemove) {
    if (!_playerItemsDictionary.count(id)) continue;
    RemovePlayerItem(id);
    RemoveFromEquippedItems(id);
  }
}

// Drops items locally first and asks the server afterwards. The listeners of OnDropItem hear of
// every id before anything is removed.
void PlayerItemsManager::DropItems(const std::vector<std::string>& itemInstanceIds, bool grantBlueprints) {
  for (const std::string& id : itemInstanceIds) {
    if (!GameEvents::OnDropItem.empty()) GameEvents::OnDropItem.Invoke(id);
  }
  std::vector<std::string> catalogIds;
  try {
    // The kinds are looked up before the removal, which erases the dictionary entries they come
    // from. An id that is not owned adds an empty string, so both lists keep the same length and
    // position i means the same item in each.
    for (const std::string& id : itemInstanceIds) {
      const auto it = _playerItemsDictionary.find(id);
      catalogIds.push_back(it != _playerItemsDictionary.end() ? it->second.item.id : std::string());
    }
    for (const std::string& id : itemInstanceIds) UpdateAfterDropItem(id);
  } catch (const std::exception& e) {
    std::string ids;
    for (const std::string& id : itemInstanceIds) ids += (ids.empty() ? "" : ", ") + id;
    engine::Log::Error("Error trying drop an item: " + ids + ". Error: " + e.what());
    Report(Type::DROP_ITEM, std::string("Error trying to drop item. Error: ") + e.what());
    // A local failure ends the drop before the server is asked.
    return;
  }
  // Not awaited: DropItems returns without waiting for the server's answer.
  FinishDrop(itemInstanceIds, std::move(catalogIds), grantBlueprints).Forget();
}

// The lists are taken by value because the caller does not wait: references could outlive what
// they point to once the coroutine is suspended. A refused or failed drop is logged and reported,
// and the items removed by DropItems are not put back.
engine::Task<void> PlayerItemsManager::FinishDrop(std::vector<std::string> ids, std::vector<std::string> catalogIds,
                                                  bool grantBlueprints) {
  std::string failure;
  try {
    PlayerData* player = PlayerData::Instance();
    const std::shared_ptr<IBackendService> service = player ? player->BackendService() : nullptr;
    // Thrown so that a missing service ends in the same report as a failed call.
    if (!service) throw std::runtime_error("no backend service");
    const DropDisassembleItemsResponse reply = co_await service->DropItems(ids, catalogIds, grantBlueprints);
    // An answered refusal, reported with the server's error code; failures of the call itself go
    // through the catch block.
    if (!reply.success) {
      engine::Log::Error("An error ocurred trying drop an item");
      Report(Type::DROP_ITEM, "Error trying to drop item. Error: " + reply.errorCode);
      co_return;
    }
    if (grantBlueprints) {
      // Fetched again rather than reusing player, as the instance may have gone or changed during
      // the wait.
      if (PlayerData* now = PlayerData::Instance()) now->UpdatePlayerBlueprintCurrencies(reply.blueprints.GetBlueprints());
    }
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (failure.empty()) co_return;
  std::string list;
  for (const std::string& id : ids) list += (list.empty() ? "" : ", ") + id;
  engine::Log::Error("Error trying drop an item: " + list + ". Error: " + failure);
  Report(Type::DROP_ITEM, "Error trying to drop item. Error: " + failure);
}

}  // namespace burrow
