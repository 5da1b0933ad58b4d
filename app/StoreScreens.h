#pragma once

#include <vector>

#include "market/MarketManager.h"

namespace engine {
class Engine;
}

namespace burrow {

// The rows of the market's four pack lists, one template per kind of pack.
inline constexpr const char* kHcPackSlotTemplate = "Store/SlotMarketHCPack";
inline constexpr const char* kScPackSlotTemplate = "Store/SlotMarketSCPack";
inline constexpr const char* kFoodPackSlotTemplate = "Store/SlotMarketFoodPack";
inline constexpr const char* kGunpowderPackSlotTemplate = "Store/SlotMarketGunpowderPack";

// Registers the pack rows: one row per pack with its picture, title, amount, and the buy
// button with the price.
void BuildStoreScreens(engine::Engine& engine);

// How the market shows the packs of the sample catalog and title data.
std::vector<MarketManager::PackInfo> StorePacksInfo();

}  // namespace burrow
