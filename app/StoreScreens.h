#pragma once

#include <vector>

#include "market/MarketManager.h"

namespace engine {
class Engine;
}

namespace burrow {

// The store's money, food and gunpowder packs, opened from the HUD's counters: a sheet under
// the header, one row per pack with its title, amount, price and buy button.
void BuildStoreScreens(engine::Engine& engine);

// How the market shows the packs of the sample title data.
std::vector<MarketManager::PackInfo> StorePacksInfo();

}  // namespace burrow
