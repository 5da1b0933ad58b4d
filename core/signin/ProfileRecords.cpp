/*
 * Converts player records as the server sends them into the game's own records under profile and
 * answers questions about them, such as time left, blueprint amounts and crafting progress.
 * Conversion happens in constructors that take the wire record, and blueprints first pass through
 * a parser that turns rarity text into enum members. Answers about time are not stored: they are
 * worked out at each call from MyProfile::ServerNow() in milliseconds, so the same record can
 * answer differently a moment later. Item, repair and crafting questions also read the shared
 * Catalog, PlayerProfile and TitleData, and depend on what those hold at that moment.
 */
#include "backend/records/ProfileRecords.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <typeinfo>
#include <utility>

#include "backend/records/CraftingTypes.h"
#include "core/AssetKeys.h"
#include "core/FennickUtils.h"
#include "core/signin/Catalog.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Log.h"

namespace burrow {
namespace {

using Rarity = ItemData::ItemRarity;

// A member name (exact case) or a member's number.
std::optional<Rarity> ParseRarity(std::string_view text) {
  if (const auto member = assetkeys::MemberFromName<Rarity>(text)) return member;
  int number = -1;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole text has to be consumed, so "2x" gives nothing instead of 2, and a number too large
  // for int is refused through ec.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  // A number is accepted only if a listed member has it, so no rarity outside the enum's table can
  // be cast into being.
  for (const auto& [member, name] : assetkeys::kItemRarity) {
    if (static_cast<int>(member) == number) return member;
  }
  return std::nullopt;
}

bool IsBlueprintRarity(Rarity rarity) {
  const auto& order = crafting::blueprintRarities;
  return std::find(order.begin(), order.end(), rarity) != order.end();
}

// Server times come from outside: differences of extreme values must not overflow.
int64_t SaturatingSub(int64_t a, int64_t b) {
  int64_t out = 0;
  // On overflow the sign of b gives the direction: taking away a negative number can only run past
  // the top, taking away a positive one only past the bottom. INT64_MAX minus -1 therefore stays
  // at INT64_MAX.
  if (__builtin_sub_overflow(a, b, &out)) {
    return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  }
  return out;
}

int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t out = 0;
  if (__builtin_add_overflow(a, b, &out)) {
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  }
  return out;
}

// Seconds from the server clock to a server time; 0 once it has passed.
float SecondsUntil(int64_t timestamp) {
  // Both times become double before the subtraction, so extreme values cannot overflow an integer.
  // A time 2500 ms ahead gives 2.5.
  const double left = (static_cast<double>(timestamp) - static_cast<double>(MyProfile::ServerNow())) / 1000.0;
  return left > 0 ? static_cast<float>(left) : 0.0f;
}

int ClampToInt(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

float CraftingProgress(const profile::PlayerCurrentCraftingProgress& line, bool weapon) {
  if (!line.IsCrafting()) return 0;
  const TitleData::CraftingConfig config =
      weapon ? TitleData::craftingData.GetWeaponCraftingConfig(line.workshopLevel, line.rarity)
             : TitleData::craftingData.GetOutfitCraftingConfig(line.workshopLevel, line.rarity);
  // A required time of 0 or less cannot serve as a divisor, so progress is then all or nothing, as
  // IsReady() says.
  if (!(config.timeRequiredSec > 0)) return line.IsReady() ? 1.0f : 0.0f;
  // With 600 s required and 150 s left this is 1 - 150 / 600 = 0.75. The clamp below matters when
  // more time is left than the recipe asks for: 700 s of 600 would come out negative.
  const float done = 1.0f - line.TimeLeft() / config.timeRequiredSec;
  return std::clamp(done, 0.0f, 1.0f);
}

}  // namespace

// ---- wire records

profile::Blueprints Blueprints::GetBlueprints() const {
  // An entry with an unknown rarity is dropped without a log line. If none survives, the
  // profile::Blueprints constructor puts five zero entries in place of the empty list.
  std::vector<profile::BlueprintCurrency> list;
  for (const BlueprintCurrency& entry : blueprintCurrencies) {
    if (const auto rarity = ParseRarity(entry.rarity)) list.push_back({*rarity, entry.amount});
  }
  return profile::Blueprints(std::move(list));
}

// The start is in milliseconds and the duration in seconds, hence the division, which drops the
// fraction: 1999 ms count as 1 s. The result is not held at 0, so a 60 s event that began 150 s
// ago gives -90.
float PlayerInvasionEvent::RealTimeRemaining() const {
  const int64_t elapsedSeconds = SaturatingSub(MyProfile::ServerNow(), timestampStart) / 1000;
  return static_cast<float>(SaturatingSub(duration, elapsedSeconds));
}

bool PlayerPowerupData::IsReady() const { return MyProfile::ServerNow() >= readyTimestamp; }

namespace profile {

// ---- owned items

PlayerItem::PlayerItem(const ::burrow::PlayerItem& wire)
    : type(FennickUtils::ItemClassToEquipType(wire.type)),
      id(wire.id),
      instanceId(wire.instanceId),
      isAtBackpack(wire.is_at_backpack),
      isAtDeadBackpack(wire.is_at_dead_backpack),
      characterEquipped(wire.character_equipped),
      durability(wire.durability),
      isNew(false) {}

// Callers may dereference the result without a check: a missing catalog, an unknown id and a null
// entry each throw instead of giving null.
std::shared_ptr<const Catalog::ItemData> PlayerItem::GetCustomData() const {
  const Catalog* catalog = Catalog::Instance();
  if (!catalog) throw std::logic_error("No catalog to look up item [" + id + "]");
  const auto it = catalog->items.find(id);
  if (it == catalog->items.end() || !it->second) throw std::out_of_range("Item [" + id + "] is not in the catalog");
  return it->second;
}

Catalog::WeaponData PlayerItem::GetCustomDataWeapon() const {
  // A cast to a reference throws std::bad_cast if the item is not a weapon. The result is copied
  // out while the temporary pointer still keeps the catalog entry alive.
  return dynamic_cast<const Catalog::WeaponData&>(*GetCustomData());
}

Catalog::ClothData PlayerItem::GetCustomDataCloth() const {
  return dynamic_cast<const Catalog::ClothData&>(*GetCustomData());
}

bool PlayerItem::IsItemInRepairWorkshop() const { return PlayerProfile::IsItemInRepairWorkshop(instanceId); }

bool PlayerItem::IsItemInRepairWorkshop(float& remainingTime) const {
  // Set first, so the caller has a defined value even when the item is in no slot.
  remainingTime = 0;
  const auto& slots = PlayerProfile::repairWorkshopData.slotDatas;
  const auto slot = std::find_if(slots.begin(), slots.end(), [this](const RepairWorkshopSlotData& candidate) {
    return candidate.playerItemInstanceId == instanceId;
  });
  if (slot == slots.end()) return false;
  // The hook wins when one is installed, and its value is passed on as it is. Otherwise the slot's
  // expiration is measured against the server clock, with 0 as the lowest result.
  remainingTime = PlayerProfile::getRemainingRepairTime ? PlayerProfile::getRemainingRepairTime(instanceId)
                                                        : SecondsUntil(slot->expirationTimestamp);
  return true;
}

// ---- blueprints

Blueprints::Blueprints(std::vector<BlueprintCurrency> currencies) : blueprintCurrencies(std::move(currencies)) {
  // The constructor taking five amounts fills the list itself, so this assignment does not lead
  // back here. A partial list that is not empty stays partial.
  if (blueprintCurrencies.empty()) *this = Blueprints(0, 0, 0, 0, 0);
}

Blueprints::Blueprints(int common, int uncommon, int rare, int epic, int legendary)
    : blueprintCurrencies{{Rarity::COMMON, common},
                          {Rarity::UNCOMMON, uncommon},
                          {Rarity::RARE, rare},
                          {Rarity::EPIC, epic},
                          {Rarity::LEGENDARY, legendary}} {}

// The first entry wins if a rarity is listed twice. A rarity without an entry reads the same as
// one with amount 0.
int Blueprints::GetBlueprintAmountByRarity(ItemData::ItemRarity rarity) const {
  for (const BlueprintCurrency& entry : blueprintCurrencies) {
    if (entry.rarity == rarity) return entry.amount;
  }
  return 0;
}

void Blueprints::GetIndividualBlueprintAmounts(int& commons, int& uncommons, int& rares, int& epics,
                                               int& legendaries) const {
  commons = GetBlueprintAmountByRarity(Rarity::COMMON);
  uncommons = GetBlueprintAmountByRarity(Rarity::UNCOMMON);
  rares = GetBlueprintAmountByRarity(Rarity::RARE);
  epics = GetBlueprintAmountByRarity(Rarity::EPIC);
  legendaries = GetBlueprintAmountByRarity(Rarity::LEGENDARY);
}

bool Blueprints::HasAnyNonZero() const {
  for (Rarity rarity : crafting::blueprintRarities) {
    if (GetBlueprintAmountByRarity(rarity) > 0) return true;
  }
  return false;
}

void Blueprints::AddCurrency(ItemData::ItemRarity rarity, int amount) {
  if (blueprintCurrencies.empty()) *this = Blueprints(0, 0, 0, 0, 0);
  for (BlueprintCurrency& entry : blueprintCurrencies) {
    if (entry.rarity != rarity) continue;
    // Added in 64 bits and then clamped, so 2147483647 plus 1 stays at 2147483647. A negative
    // amount is subtracted in the same way.
    entry.amount = ClampToInt(static_cast<int64_t>(entry.amount) + amount);
    return;
  }
  // Reached only when no entry has this rarity. One that is not a blueprint rarity must not gain
  // an entry, so the list is left as it was.
  if (!IsBlueprintRarity(rarity)) {
    engine::Log::Error("Cannot add Blueprint Currency. Rarity " + assetkeys::MemberName(rarity) + " not found!");
    return;
  }
  // A partial list from the server: the grant gets its own entry rather than being lost.
  const auto at = std::find_if(blueprintCurrencies.begin(), blueprintCurrencies.end(),
                               [&](const BlueprintCurrency& entry) { return entry.rarity > rarity; });
  // Placed before the first entry of a higher rarity, or at the end if there is none, so a list
  // sorted by rarity stays sorted.
  blueprintCurrencies.insert(at, BlueprintCurrency{rarity, amount});
}

// ---- progress

PlayerProgressData::PlayerProgressData(const ::burrow::PlayerProgressData& wire)
    : firstTime(wire.firstTime),
      firstTimePlayingGame(wire.firstTimePlayingGame),
      foodAmount(wire.foodAmount),
      energyAmount(wire.energyAmount),
      gunpowderAmount(wire.gunpowderAmount),
      energyForTravellingRegenerationTimestamp(wire.energyForTravellingRegenerationTimestamp),
      globalLocationsProgress(wire.globalLocationsProgress),
      remainingAdsForEnergy(wire.remainingAdsForEnergy),
      timestampStartRefillAdsForEnergy(wire.timestampStartRefillAdsForEnergy),
      tankEventWasCompleted(wire.tankEventWasCompleted),
      ftueWasCompleted(wire.ftueWasCompleted),
      fragmentsAmount(wire.fragmentsAmount),
      fragmentsWereCompleted(wire.fragmentsWereCompleted),
      firstFragmentsWereFound(wire.firstFragmentsWereFound),
      nameChangeCount(wire.nameChangeCount),
      constructorsUnlocked(std::max(wire.constructorsUnlocked, 1)),
      playerBlueprints(wire.playerBlueprints.GetBlueprints()) {}

// ---- crafting

PlayerCurrentCraftingProgress::PlayerCurrentCraftingProgress(const ::burrow::PlayerCurrentCraftingProgress& wire)
    : workshopLevel(wire.workshopLevel),
      rarity(static_cast<ItemData::ItemRarity>(wire.rarity)),
      subtype(wire.subtype),
      timestamp(wire.timestamp),
      minLvl(wire.minLvl),
      maxLvl(wire.maxLvl),
      adsCharges(wire.adsCharges),
      adRechargeTimestamp(wire.adRechargeTimestamp) {}

float PlayerCurrentCraftingProgress::TimeLeft() const { return SecondsUntil(timestamp); }

bool PlayerCurrentCraftingProgress::ShouldRefreshAdCharges() const {
  const TitleData::CraftingData& crafting = TitleData::craftingData;
  if (adsCharges >= crafting.adMaxCharges) return false;
  // In 64 bits: a recharge time past 24.8 days must not wrap around.
  const int64_t rechargeMs = static_cast<int64_t>(crafting.adRechargeTimeSec) * 1000;
  // Due only once the clock is past the sum: a start at 1,000,000 ms with 3600 s of recharge is
  // due after 4,600,000 ms. Saturating keeps a huge start time in the far future, where wrapping
  // would make it look long past.
  return SaturatingAdd(adRechargeTimestamp, rechargeMs) < MyProfile::ServerNow();
}

PlayerCraftingData::PlayerCraftingData(const ::burrow::PlayerCraftingData& wire)
    : weaponCraftingProgress(wire.weaponCraftingProgress), outfitCraftingProgress(wire.outfitCraftingProgress) {}

float PlayerCraftingData::GetWeaponCraftingProgress() const { return CraftingProgress(weaponCraftingProgress, true); }
float PlayerCraftingData::GetOutfitCraftingProgress() const { return CraftingProgress(outfitCraftingProgress, false); }

}  // namespace profile
}  // namespace burrow
