/*
 * Holds the arithmetic and look-ups behind the player's state: currency amounts kept within their
 * limits, prices rounded up, and searches over slots, rooms, dwellers and level tables. The
 * currency changes and SetPlayerLevel store the new value before raising their event, so a handler
 * that reads the member back sees it. Prices depend on GameData and training values on
 * TrainingSettings, so both must be filled before the results mean anything. Rooms, dwellers and
 * battle points are reached through managers_, which may be null; the methods here then answer
 * with a neutral value such as 0, false or "-".
 */
#include "player/PlayerData.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "backend/records/PointLocationData.h"
#include "backend/records/ZizerizModuleData.h"
#include "core/GameEvents.h"
#include "core/signin/MyProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "player/GameSceneManagers.h"

namespace burrow {

namespace {
// A title data without the equivalence gives no price rather than an undefined one; the
// server charges its own price anyway.
int CeilDiv(float amount, float equivalence) {
  // Written as a negation so that NaN is caught too; a test for <= 0 would let it through to the
  // division.
  if (!(equivalence > 0)) {
    engine::Log::Error("PlayerData - a currency equivalence of the game data is not above 0");
    return 0;
  }
  // Rounds up so that a partial unit is paid in full: 250 at 100 per unit is 2.5 and costs 3,
  // while an amount of 0 costs 0.
  return static_cast<int>(std::ceil(amount / equivalence));
}

// Row `index` of a table; the last row past the end; an empty row for an empty table.
template <class Row>
Row RowOrLast(const std::vector<Row>& table, int index) {
  // The row is returned by value, so the caller's copy is unaffected by later changes to the
  // table. The empty check must come first, because back() on an empty vector is undefined.
  if (table.empty()) return {};
  if (index < 0) index = 0;
  return static_cast<size_t>(index) < table.size() ? table[static_cast<size_t>(index)] : table.back();
}
}  // namespace

// The event is raised on every call, even when the level is the same as before.
void PlayerData::SetPlayerLevel(int level) {
  _playerLevel = level;
  GameEvents::OnPlayerLevelChanged.Invoke(level);
}

// Raises no event and leaves the held amounts alone. An amount above a new, lower capacity stays
// until the next client-side change clamps it.
void PlayerData::SetCapacities(float money, float food, float gunpowder) {
  MaxMoneyCapacity = money;
  MaxFoodCapacity = food;
  MaxGunpowderCapacity = gunpowder;
}

// --- client-side changes

void PlayerData::ClientSoftCurrencyChanged(int amount, bool positive) {
  // Returning early also skips the clamp and the event, so a change of 0 can't be used to refresh
  // listeners.
  if (amount == 0) return;
  const float next = static_cast<float>(Money) + (positive ? 1.0f : -1.0f) * static_cast<float>(amount);
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // requires. SetCapacities has to run first: with a capacity of 0 every change ends at 0. The
  // clamp works on spending as well: 1200 held with a capacity of 1000, less 100, gives 1000 and
  // not 1100.
  Money = static_cast<int>(std::clamp(next, 0.0f, std::max(0.0f, MaxMoneyCapacity)));
  GameEvents::OnSoftCurrencyHasChanged.Invoke();
}

void PlayerData::ClientHardCurrencyChanged(int amount, bool positive) {
  if (amount == 0) return;
  // Added in 64 bits because two large ints could overflow. Hard currency has no capacity, so only
  // 0 and the largest 32-bit value bound it.
  const int64_t next = static_cast<int64_t>(HardCurrency) + (positive ? 1 : -1) * static_cast<int64_t>(amount);
  HardCurrency = static_cast<int>(std::clamp<int64_t>(next, 0, std::numeric_limits<int32_t>::max()));
  GameEvents::OnHardCurrencyHasChanged.Invoke();
}

void PlayerData::ClientFoodChanged(int amount, bool positive) {
  if (amount == 0) return;
  // Fractions are dropped before the addition, and again after the clamp because the capacity may
  // be fractional: 10.7 plus 5 gives 15, and a capacity of 99.5 stops at 99.
  const float next = std::trunc(Food) + (positive ? 1.0f : -1.0f) * static_cast<float>(amount);
  Food = std::trunc(std::clamp(next, 0.0f, std::max(0.0f, MaxFoodCapacity)));
  GameEvents::OnFoodHasChanged.Invoke();
}

void PlayerData::ClientGunpowderChanged(int amount, bool positive) {
  if (amount == 0) return;
  const float next = std::trunc(Gunpowder) + (positive ? 1.0f : -1.0f) * static_cast<float>(amount);
  Gunpowder = std::trunc(std::clamp(next, 0.0f, std::max(0.0f, MaxGunpowderCapacity)));
  GameEvents::OnGunpowderHasChanged.Invoke();
}

// Stores the amount as given, with neither the clamp nor the truncation of ClientGunpowderChanged,
// so the caller has to pass a value that fits.
void PlayerData::SetGunpowder(float amount) {
  Gunpowder = amount;
  GameEvents::OnGunpowderHasChanged.Invoke();
}

// --- capacity checks

bool PlayerData::IsMoneyLimitReached(float newAmount) const {
  // The comparison is strict, so filling up exactly is allowed: with 900 held and a capacity of
  // 1000, adding 100 gives false and adding 101 gives true.
  return MaxMoneyCapacity < static_cast<float>(Money) + newAmount;
}
bool PlayerData::IsFoodLimitReached(float newAmount) const { return MaxFoodCapacity < Food + newAmount; }
bool PlayerData::IsGunpowderLimitReached(float newAmount) const { return MaxGunpowderCapacity < Gunpowder + newAmount; }

bool PlayerData::IsResourceLimitReached(ZizerizModuleSettingData::ZizerizModuleResources resource,
                                        float newAmount) const {
  using Resources = ZizerizModuleSettingData::ZizerizModuleResources;
  switch (resource) {
    case Resources::FOOD:
      return IsFoodLimitReached(newAmount);
    case Resources::MONEY:
      return IsMoneyLimitReached(newAmount);
    case Resources::GUNPOWDER:
      return IsGunpowderLimitReached(newAmount);
    // A resource without a capacity here never counts as full.
    default:
      return false;
  }
}

// --- conversions

void PlayerData::GetConversionBetweenHCAndSC(int amountSC, int& totalSC, int& totalHC,
                                             std::optional<int> overrideEquivalance) const {
  // An override replaces the game data's rate for this one call, in both the price and the amount
  // it buys.
  const int equivalence = overrideEquivalance.value_or(GameData.equivalenceHCtoSC);
  totalHC = CeilDiv(static_cast<float>(amountSC), static_cast<float>(equivalence));
  // Recomputed from the rounded price, so the player gets all that the hard currency buys: 250
  // asked at a rate of 100 costs 3 and yields 300. A rate of 0 or less makes both totals 0.
  totalSC = totalHC * equivalence;
}
int PlayerData::GetConversionBetweenSCAndFood(int amountFood) const {
  return CeilDiv(static_cast<float>(amountFood), static_cast<float>(GameData.equivalenceSCtoFood));
}
int PlayerData::GetConversionHCtoFood(int amountFood) const {
  return CeilDiv(static_cast<float>(amountFood), static_cast<float>(GameData.equivalenceHCtoFood));
}
int PlayerData::GetConversionHCtoGunpowder(int amountGunpowder) const {
  return CeilDiv(static_cast<float>(amountGunpowder), static_cast<float>(GameData.equivalenceHCtoGunpowder));
}
int PlayerData::GetConversionBetweenHCAndEnergy(int amountEnergy) const {
  return CeilDiv(static_cast<float>(amountEnergy), GameData.equivalenceHCtoEnergy);
}

int PlayerData::GetBlueprintCurrencyByType(ItemData::ItemRarity rarity) const {
  switch (rarity) {
    case ItemData::ItemRarity::COMMON:
      return BlueprintsCommon;
    case ItemData::ItemRarity::UNCOMMON:
      return BlueprintsUncommon;
    case ItemData::ItemRarity::RARE:
      return BlueprintsRare;
    case ItemData::ItemRarity::EPIC:
      return BlueprintsEpic;
    case ItemData::ItemRarity::LEGENDARY:
      return BlueprintsLegendary;
    default:
      return 0;
  }
}

// --- slot look-ups

SlotMarketData* PlayerData::GetSlotMarketDataByUID(const std::string& uid) const {
  for (const auto& slot : SlotsMarketData) {
    if (slot && slot->UID == uid) return slot.get();
  }
  return nullptr;
}
SlotMarketData* PlayerData::GetSlotMarketDataByModuleUID(const std::string& moduleUID) const {
  for (const auto& slot : SlotsMarketData) {
    if (slot && slot->ModuleUID == moduleUID) return slot.get();
  }
  return nullptr;
}
SlotMarketData* PlayerData::GetSlotMarketDataByZizerizModuleTypeUID(const std::string& settingsUID) const {
  for (const auto& slot : SlotsMarketData) {
    // A slot may have no settings, hence the extra null test before the UID is read.
    if (slot && slot->SettingsData && slot->SettingsData->UID == settingsUID) return slot.get();
  }
  return nullptr;
}
SlotCrateData* PlayerData::GetSlotCrateDataByType(const std::string& type) const {
  for (const auto& slot : SlotsCrateData) {
    if (!slot) continue;
    // A "ftue" slot also answers for "regular", whichever of the two comes first in the list. It
    // doesn't work the other way round: asking for "ftue" skips a "regular" slot.
    if (slot->Type == type || (type == "regular" && slot->Type == "ftue")) return slot.get();
  }
  return nullptr;
}
SlotCrateSettingData* PlayerData::GetCrateSettingsBasedOnType(const std::string& type) const {
  for (const auto& setting : CrateSettings) {
    if (setting && setting->type == type) return setting.get();
  }
  return nullptr;
}
// Matches the exact type, unlike GetSlotCrateDataByType: with just a "ftue" slot present,
// "regular" is found there but counts as not added here.
bool PlayerData::CrateTypeWasAlreadyAdded(const std::string& crateType) const {
  for (const auto& slot : SlotsCrateData) {
    if (slot && slot->Type == crateType) return true;
  }
  return false;
}

// --- derived values

int PlayerData::CratesAvailable() const {
  int count = 0;
  for (const auto& slot : SlotsCrateData) {
    if (slot && slot->RealRemainingTime <= 0) ++count;
  }
  return count;
}

int64_t PlayerData::GetCrateRemainingTime(const std::string& crateType) const {
  const SlotCrateData* slot = GetSlotCrateDataByType(crateType);
  // An unknown crate type gives 0, the same answer as a crate that is ready; callers who need to
  // tell them apart must look up the slot.
  if (!slot) return 0;
  // Whole seconds are rounded up before the change to milliseconds, so 12.3 s gives 13000 and a
  // running crate doesn't show 0 early.
  return static_cast<int64_t>(std::ceil(slot->RealRemainingTime)) * 1000;
}

int64_t PlayerData::GetEnergyForTravellingFullRemainingTime() const {
  if (EnergyForTravelling >= MaxEnergyForTravelling) return 0;
  const int amount = GameData.energyForTravellingRegenerationAmount;
  // A title data without a regeneration amount never refills.
  if (amount <= 0) return 0;
  // Energy comes back in whole steps, so the last partial one counts in full: 7 missing at 2 per
  // step takes 4 steps, and with 300 s per step that makes 1,200,000 ms. Time already spent in the
  // current step is not deducted.
  const int steps = CeilDiv(static_cast<float>(MaxEnergyForTravelling - EnergyForTravelling), static_cast<float>(amount));
  return static_cast<int64_t>(steps) * GameData.energyForTravellingRegenerationTime * 1000;
}

int64_t PlayerData::GetLongestDwellerTrainingCompletionRemainingTime(std::string& dwellerName) const {
  // Cleared up front so that the name is empty whenever the result is 0.
  dwellerName.clear();
  int64_t best = 0;
  if (!managers_) return 0;
  const MyProfile* profile = MyProfile::Instance();
  const int64_t now = profile ? profile->playfabTimestamp() : MyProfile::ServerNow();
  for (const auto& dweller : managers_->Dwellers()) {
    if (!dweller || !dweller->IsTraining) continue;
    // The start and now are in milliseconds, the duration in seconds. A start at 1,000,000 with 60
    // s, seen at 1,020,000, leaves 40,000.
    const int64_t left = dweller->TimestampStartTraining + static_cast<int64_t>(dweller->TrainingDuration) * 1000 - now;
    // With best starting at 0, trainings already over are passed by. On a tie the dweller earlier
    // in the roster keeps the place.
    if (left > best) {
      best = left;
      dwellerName = dweller->BaseData.Name;
    }
  }
  return best;
}

// 4 uses or more are high, 2 and 3 medium, anything below 2 low.
engine::Color PlayerData::GetDurabilityColorBasedOnUses(int uses) const {
  if (uses >= 4) return _durabilityColorHigh;
  if (uses < 2) return _durabilityColorLow;
  return _durabilityColorMedium;
}

std::shared_ptr<const engine::Sprite> PlayerData::GetLootIcon(IconLocalPointType iconType) const {
  switch (iconType) {
    case IconLocalPointType::NONE:
      return _lootIconBackpack;
    case IconLocalPointType::MEDIUM_CRATE:
      return _lootIconMediumCrate;
    case IconLocalPointType::BIG_CRATE:
      return _lootIconBigCrate;
    // LOCKED, NEW_UNITS, SUB_BOSS and BOSS have no icon of their own and show the small crate.
    default:
      return _lootIconSmallCrate;
  }
}

bool PlayerData::IsValidGlobalLocationUID(const std::string& uid) { return travel::IsValidGlobalLocationUID(uid); }

namespace {
const titledata::ZizerizModuleSettings* RoomKind(const titledata::GameData& game, const std::string& uid) {
  for (const auto& kind : game.zizerizModuleSettings) {
    if (kind.uid == uid) return &kind;
  }
  return nullptr;
}
}  // namespace

// Being static, it reads the title data itself and not the GameData copy.
int PlayerData::GetBarrackLevelToUnlockExplorerSlot(int slotIndex) {
  const auto* barracks = RoomKind(TitleData::gameData, "zizeriz_module_barracks");
  if (barracks) {
    for (size_t row = 0; row < barracks->levels.size(); ++row) {
      // Slots count from 0 and levels from 1. With capacities 2, 4 and 6, slot 2 needs room for 3,
      // which row 1 offers first, so the answer is level 2.
      if (barracks->levels[row].dwellers_capacity >= slotIndex + 1) return static_cast<int>(row) + 1;
    }
  }
  // Also the answer when the room kind is absent or no level is large enough.
  return 10;
}

int PlayerData::GetCurrentBarracksCapacity() const {
  if (!managers_) return 0;
  // Finds one room by its fixed uid, not by its kind; the capacity is 0 if no such room is found.
  const ZizerizModuleData* room = managers_->GetZizerizModuleDataByUID("zizeriz_module_0_1");
  return room ? room->GetLevelData(room->CurrentLevel).dwellersCapacity : 0;
}

bool PlayerData::BattleWasWon(const std::string& localPointUID) const {
  const PointLocationData* point = managers_ ? managers_->GetLocalPointDataBasedOnUID(localPointUID) : nullptr;
  return point && point->WasCompleted;
}

// PlayerProgressData() hands out a copy, so the timestamp can't be changed through it.
void PlayerData::SetPlayerProgressEnergyForTravellingTimestamp(int64_t now) {
  _playerProgress.energyForTravellingRegenerationTimestamp = now;
}

std::string PlayerData::GetPlayerItemEquipped(const profile::PlayerItem& playerItem) const {
  if (managers_) {
    for (const auto& dweller : managers_->Dwellers()) {
      // The instance id must not be empty: a cleared slot holds an empty string and would match
      // it.
      if (dweller && (dweller->WeaponEquippedUID == playerItem.instanceId ||
                      dweller->ClothEquippedUID == playerItem.instanceId)) {
        return dweller->UID;
      }
    }
  }
  return "-";
}

// Changes the local records alone; no event is raised and nothing is sent from here.
void PlayerData::CleanPlayerCharactersEquipmentData() {
  if (!managers_) return;
  for (const auto& dweller : managers_->Dwellers()) {
    if (!dweller) continue;
    dweller->WeaponEquippedUID.clear();
    dweller->ClothEquippedUID.clear();
  }
}

void PlayerData::GivePlayerItem(const std::string& itemId) {
  if (MyProfile* profile = MyProfile::Instance()) profile->AddItem(itemId);
}

int PlayerData::ZizerizDwellersCapacity() const {
  if (!managers_) return 0;
  int capacity = 0;
  // The walk stops at the first null room, so rooms have to be indexed from 0 without gaps to be
  // counted.
  for (int i = 0; const ZizerizModuleData* room = managers_->ZizerizModuleDataAt(i); ++i) {
    capacity += room->GetCurrentLevelData().dwellersCapacity;
  }
  return capacity;
}

int PlayerData::PlayerLevelFromExperience(int experience, const std::vector<int>& levelTable) {
  int level = 1;
  for (int entry : levelTable) {
    // Stopping at the first entry above the experience relies on an ascending table. With 100, 250
    // and 500, an experience of 250 passes two entries and gives level 3; an empty table gives
    // level 1.
    if (entry > experience) break;
    ++level;
  }
  return level;
}

// --- training tables

DwellerTrainingSettingsData::TrainingSetting PlayerData::GetTrainingSettingsData(const UnitInfoData& dweller) const {
  // Row N describes the step from level N to N + 1, so the level itself picks the next training.
  // At the top level the last row is repeated; ask ExistNextTrainingSettingsData to tell whether a
  // next step exists.
  return RowOrLast(TrainingSettings.ServerSettings, dweller.TrainingLevel);
}
DwellerTrainingSettingsData::TrainingSetting PlayerData::GetCurrentTrainingSettingsData(
    const UnitInfoData& dweller) const {
  // Level 0 has no row behind it and shares row 0 with level 1.
  if (dweller.TrainingLevel <= 0) return RowOrLast(TrainingSettings.ServerSettings, 0);
  return RowOrLast(TrainingSettings.ServerSettings, dweller.TrainingLevel - 1);
}
bool PlayerData::ExistNextTrainingSettingsData(const UnitInfoData& dweller) const {
  // With 5 rows, level 4 still has a next step and level 5 has none.
  return dweller.TrainingLevel < static_cast<int>(TrainingSettings.ServerSettings.size());
}
DwellerTrainingSettingsData::AccountSetting PlayerData::GetAccountTrainingSettingsData(
    const UnitInfoData& dweller) const {
  // Picks the row after the one GetCharacterStatBasedOnLevel reads: at level 3 this is row 3,
  // there it is row 2. The food and gunpowder versions do the same.
  return RowOrLast(TrainingSettings.ServerAccountSettings, dweller.AccountLevel);
}
DwellerTrainingSettingsData::FoodSetting PlayerData::GetFoodTrainingSettingsData(const UnitInfoData& dweller) const {
  return RowOrLast(TrainingSettings.ServerFoodSettings, dweller.FoodLevel);
}
DwellerTrainingSettingsData::GunpowderSetting PlayerData::GetGunpowderTrainingSettingsData(
    const UnitInfoData& dweller) const {
  return RowOrLast(TrainingSettings.ServerGunpowderSettings, dweller.GunpowderLevel);
}

int PlayerData::GetCharacterStatBasedOnLevel(ZizerizModuleSettingData::ZizerizModuleResources resource,
                                             int currentLevel) const {
  using Resources = ZizerizModuleSettingData::ZizerizModuleResources;
  // Levels count from 1, rows from 0. Unlike RowOrLast, a level outside the table is logged and
  // gives 0 instead of the nearest row, so level 0 produces nothing.
  const int index = currentLevel - 1;
  const auto inside = [index](size_t size) { return index >= 0 && static_cast<size_t>(index) < size; };
  switch (resource) {
    case Resources::FOOD:
      if (!inside(TrainingSettings.ServerFoodSettings.size())) {
        engine::Log::Error("Index out of character Food stats");
        return 0;
      }
      return TrainingSettings.ServerFoodSettings[static_cast<size_t>(index)].foodGenerationPerHour;
    case Resources::MONEY: {
      if (!inside(TrainingSettings.ServerAccountSettings.size())) {
        engine::Log::Error("Index out of character Account stats");
        return 0;
      }
      const int value = TrainingSettings.ServerAccountSettings[static_cast<size_t>(index)].moneyGenerationPerHour;
      engine::Log::Info("<b>GetCharacterStatBasedOnLevel</b> from dweller at Account Level " +
                        std::to_string(currentLevel) + " is " + std::to_string(value));
      return value;
    }
    case Resources::GUNPOWDER:
      if (!inside(TrainingSettings.ServerGunpowderSettings.size())) {
        engine::Log::Error("Index out of character Gunpowder stats");
        return 0;
      }
      return TrainingSettings.ServerGunpowderSettings[static_cast<size_t>(index)].gunpowderGenerationPerHour;
    default:
      return 0;
  }
}

// Each resource has its own level on the dweller, and money goes by AccountLevel; passing the
// wrong one would read a valid but unrelated row.
int PlayerData::GetDwellerProductionPerHourByResource(const UnitInfoData& dweller,
                                                      ZizerizModuleSettingData::ZizerizModuleResources resource) const {
  using Resources = ZizerizModuleSettingData::ZizerizModuleResources;
  switch (resource) {
    case Resources::FOOD:
      return GetCharacterStatBasedOnLevel(resource, dweller.FoodLevel);
    case Resources::MONEY:
      return GetCharacterStatBasedOnLevel(resource, dweller.AccountLevel);
    case Resources::GUNPOWDER:
      return GetCharacterStatBasedOnLevel(resource, dweller.GunpowderLevel);
    default:
      return 0;
  }
}

int PlayerData::GetHealthBasedOnTimeSinceStartRecovering(const UnitInfoData& dweller, int64_t nowPlayfab) const {
  // Both times must be milliseconds of the same clock. The integer division drops the unfinished
  // second, so 10,900 ms counts as 10.
  const int64_t seconds = (nowPlayfab - dweller.TimeWhenStartHealthRecovery) / 1000;
  // Floored to whole points: 0.25 per second over 10 s is 2.5 and gives 2, so 40 becomes 42. Using
  // double keeps a very long absence from overflowing an int before the clamp.
  const double recovered = std::floor(static_cast<double>(GameData.dwellerHealthRecoveryAmountPerSecond) *
                                      static_cast<double>(seconds));
  const double health = static_cast<double>(dweller.HealthBeforeStartingRecovery) + recovered;
  // The inner max keeps the clamp's range valid if MaxHealth is negative; the result is then 0.
  return static_cast<int>(std::clamp(health, 0.0, static_cast<double>(std::max(0, dweller.MaxHealth))));
}

}  // namespace burrow
