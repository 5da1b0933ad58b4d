#pragma once

namespace engine {
class Engine;
}

namespace burrow {

class MarketManager;

inline constexpr const char* kMarketCrateSlotTemplate = "market/crate_slot";
inline constexpr const char* kMarketLootboxSlotTemplate = "market/lootbox_slot";
inline constexpr const char* kMarketAssistantPanelTemplate = "market/assistant_panel";
inline constexpr const char* kMarketAssistantOfferTemplate = "market/assistant_offer";

// The market: its frame with the close button and the two tabs, the buildings panel's
// two-column grid and the store panel's one list of sections, with the crate and lootbox
// slot templates and the assistant panel with its offer rows. Returns the market, hidden until opened.
MarketManager& BuildMarketScreens(engine::Engine& engine);

}  // namespace burrow
