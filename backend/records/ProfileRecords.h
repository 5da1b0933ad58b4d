#pragma once

// The snapshot's records in the profile's own form, where it differs from the wire form:
// items with their equipment slot, progress with typed blueprints and at least one builder,
// crafting lines with typed rarities. Every other slice the profile keeps in its wire form.
// Records are values; their lists are copied with them.

#include <memory>
#include <string>
#include <vector>

#include "backend/records/CatalogRecords.h"
#include "backend/records/EquipType.h"
#include "backend/records/ItemData.h"
#include "backend/records/ProfileRecordsEvents.h"
#include "backend/records/ProfileRecordsState.h"
#include "backend/records/ProfileRecordsWorkshops.h"
#include "engine/Json.h"

namespace burrow::profile {

// One owned item; the item model keeps its items in this form.
struct PlayerItem {
  EquipType type = EquipType::None;
  std::string id;  // catalog item id
  std::string instanceId;
  bool isAtBackpack = false;
  bool isAtDeadBackpack = false;
  std::string characterEquipped;  // dweller id
  int durability = 0;
  bool isNew = false;  // shown as new in the inventory

  PlayerItem() = default;
  // From the wire: the item class gives the slot; never new.
  explicit PlayerItem(const ::burrow::PlayerItem& wire);

  // The catalog's template of this item. Throw std::out_of_range for an id the catalog
  // lacks, std::bad_cast for a template of the other kind and std::logic_error while there
  // is no catalog; callers ask only for the kind the item is.
  catalog::WeaponData GetCustomDataWeapon() const;
  catalog::ClothData GetCustomDataCloth() const;
  std::shared_ptr<const catalog::ItemData> GetCustomData() const;

  // A repair slot of the profile holds this item.
  bool IsItemInRepairWorkshop() const;
  // The same; remainingTime is the repair time left in seconds, 0 when not in repair.
  bool IsItemInRepairWorkshop(float& remainingTime) const;

  BURROW_JSON_RECORD(PlayerItem, type, id, instanceId, isAtBackpack, isAtDeadBackpack, characterEquipped, durability,
                     isNew)
  friend bool operator==(const PlayerItem&, const PlayerItem&) = default;
};

// An amount of blueprints of one rarity.
struct BlueprintCurrency {
  ItemData::ItemRarity rarity = ItemData::ItemRarity::NONE;
  int amount = 0;
  BURROW_JSON_RECORD(BlueprintCurrency, rarity, amount)
  friend bool operator==(const BlueprintCurrency&, const BlueprintCurrency&) = default;
};

// Blueprint amounts by rarity: five entries, COMMON to LEGENDARY, when complete.
struct Blueprints {
  std::vector<BlueprintCurrency> blueprintCurrencies;

  Blueprints() = default;
  // Keeps the entries; none gives the five zero entries.
  explicit Blueprints(std::vector<BlueprintCurrency> currencies);
  Blueprints(int common, int uncommon, int rare, int epic, int legendary);

  // The first entry of the rarity; 0 without one.
  int GetBlueprintAmountByRarity(ItemData::ItemRarity rarity) const;
  void GetIndividualBlueprintAmounts(int& commons, int& uncommons, int& rares, int& epics, int& legendaries) const;
  // One of COMMON to LEGENDARY has some; RELIC does not count.
  bool HasAnyNonZero() const;
  // Adds to the first entry of the rarity (a negative amount takes away), saturating at the
  // int range. An empty list becomes the five zero entries first; a blueprint rarity
  // missing from a partial list gets its entry, in rarity order; any other rarity is
  // refused with an error log.
  void AddCurrency(ItemData::ItemRarity rarity, int amount);

  BURROW_JSON_RECORD(Blueprints, blueprintCurrencies)
  friend bool operator==(const Blueprints&, const Blueprints&) = default;
};

struct PlayerProgressData {
  bool firstTime = false;
  bool firstTimePlayingGame = false;
  float foodAmount = 0;
  float energyAmount = 0;
  float gunpowderAmount = 0;
  int64_t energyForTravellingRegenerationTimestamp = 0;
  std::vector<GlobalLocationProgress> globalLocationsProgress;
  int remainingAdsForEnergy = 0;
  int64_t timestampStartRefillAdsForEnergy = 0;
  bool tankEventWasCompleted = false;
  bool ftueWasCompleted = false;
  int fragmentsAmount = 0;
  bool fragmentsWereCompleted = false;
  bool firstFragmentsWereFound = false;
  int nameChangeCount = 0;
  int constructorsUnlocked = 0;
  Blueprints playerBlueprints;

  PlayerProgressData() = default;
  // Every field by name, with at least one builder and the blueprints converted.
  explicit PlayerProgressData(const ::burrow::PlayerProgressData& wire);

  BURROW_JSON_RECORD(PlayerProgressData, firstTime, firstTimePlayingGame, foodAmount, energyAmount, gunpowderAmount,
                     energyForTravellingRegenerationTimestamp, globalLocationsProgress, remainingAdsForEnergy,
                     timestampStartRefillAdsForEnergy, tankEventWasCompleted, ftueWasCompleted, fragmentsAmount,
                     fragmentsWereCompleted, firstFragmentsWereFound, nameChangeCount, constructorsUnlocked,
                     playerBlueprints)
};

// One crafting line. Times against the server clock.
struct PlayerCurrentCraftingProgress {
  int workshopLevel = 0;
  ItemData::ItemRarity rarity = ItemData::ItemRarity::NONE;  // NONE while idle
  int subtype = 0;
  int64_t timestamp = 0;  // the craft is finished
  int minLvl = 0;
  int maxLvl = 0;
  int adsCharges = 0;
  int64_t adRechargeTimestamp = 0;

  PlayerCurrentCraftingProgress() = default;
  explicit PlayerCurrentCraftingProgress(const ::burrow::PlayerCurrentCraftingProgress& wire);

  bool IsCrafting() const { return rarity != ItemData::ItemRarity::NONE; }
  // Seconds until timestamp; 0 once it has passed.
  float TimeLeft() const;
  // An idle line counts as ready: ask IsCrafting first.
  bool IsReady() const { return TimeLeft() == 0; }
  // Below the title data's maximum of charges, and the recharge time has passed.
  bool ShouldRefreshAdCharges() const;

  BURROW_JSON_RECORD(PlayerCurrentCraftingProgress, workshopLevel, rarity, subtype, timestamp, minLvl, maxLvl,
                     adsCharges, adRechargeTimestamp)
};

struct PlayerCraftingData {
  PlayerCurrentCraftingProgress weaponCraftingProgress;
  PlayerCurrentCraftingProgress outfitCraftingProgress;

  PlayerCraftingData() = default;
  explicit PlayerCraftingData(const ::burrow::PlayerCraftingData& wire);

  // The elapsed share, 0 to 1, of the line's configured crafting time; 0 while idle.
  float GetWeaponCraftingProgress() const;
  float GetOutfitCraftingProgress() const;

  BURROW_JSON_RECORD(PlayerCraftingData, weaponCraftingProgress, outfitCraftingProgress)
};

}  // namespace burrow::profile
