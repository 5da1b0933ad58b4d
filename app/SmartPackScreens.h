#pragma once

namespace engine {
class Engine;
}

namespace burrow {

class SmartPacksManager;

inline constexpr const char* kSmartPackPopupTemplate = "market/smart_pack_popup";
inline constexpr const char* kSmartPackButtonsTemplate = "market/smart_pack_buttons";
inline constexpr const char* kMarketSmartPackSlotTemplate = "market/smart_pack_slot";

// The personal offers' views: the offer pop-up over a dimmed screen, the HUD bar of the
// active packs' buttons and the market's offer slot. Registers their templates and gives the
// manager the two layers it makes the pop-up and the bar under.
void BuildSmartPackScreens(engine::Engine& engine, SmartPacksManager& manager);

}  // namespace burrow
