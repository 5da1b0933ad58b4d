/*
 * Builds the loot entries of a battle point and gathers its five blueprint counters into one
 * value; loading a loot leaves those counters and the other reward fields as they were.
 */
#include "backend/records/PointLocationData.h"

#include "backend/records/ItemData.h"
#include "engine/Random.h"

namespace burrow {

namespace {
// The first battle's loot comes at full durability, as the server grants it.
constexpr const char* kFullDurabilityPoint = "local_point_0_0";
}  // namespace

void PointLocationData::LoadLootData(const std::string& uid, const std::string& displayName, int food, int sc,
                                     int hc, int gunpowder, const profile::Blueprints& blueprints,
                                     const std::vector<std::string>* items) {
  LootDataStruct loot;
  loot.UID = uid;
  loot.displayName = displayName;
  // A null list gives a loot of resources only, with both item vectors empty.
  if (items) {
    loot.items = *items;
    loot.itemsDurability.reserve(items->size());
    for (size_t i = 0; i < items->size(); ++i) {
      // UID is the point's own id, not the loot's uid argument, so it must be set before this call
      // for the full durability to apply.
      loot.itemsDurability.push_back(UID == kFullDurabilityPoint
                                         ? ItemData::MAX_DURABILITY_FOR_GENERATION
                                         : engine::SharedRandom().Range(ItemData::MIN_DURABILITY_FOR_GENERATION,
                                                                        ItemData::MAX_DURABILITY_FOR_GENERATION));
    }
  }
  lootbox.reset();
  loot.food = food;
  loot.softCurrency = sc;
  loot.hardCurrency = hc;
  loot.gunpowder = gunpowder;
  loot.blueprints = blueprints;
  // Nothing is replaced: a second call with the same uid adds a second entry.
  LootsData.push_back(std::move(loot));
}

profile::Blueprints PointLocationData::GetBlueprintReward() const {
  return profile::Blueprints(commonBlueprintsReward, uncommonBlueprintsReward, rareBlueprintsReward,
                             epicBlueprintsReward, legendaryBlueprintsReward);
}

}  // namespace burrow
