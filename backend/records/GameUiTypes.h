#pragma once

#include <cstdint>

namespace burrow {

// Enumerations of the game's screens that the game events carry. They stand below the
// managers that own them (each keeps its old nested name), so the events need no
// manager's header.

// The screen the player is on (PlayerData::ScreenType).
enum class ScreenType : int32_t {
  NONE = 0,
  ZIZERIZ = 1,
  GLOBAL_VIEW = 2,
  INTERNAL_VIEW = 3,
  BATTLE = 4,
};

// The kinds of alert badges (AlertManager::AlertType).
enum class AlertType : int32_t {
  NONE = 0,
  SLOT_MARKET_AVAILABLE = 1,
  NEW_DWELLER = 2,
  NEW_EVENT = 3,
  CRATE_AVAILABLE = 4,
  NEW_ITEM = 5,
  UPGRADE_COMPLETED = 6,
  TRAINING_COMPLETED = 7,
};

// The section the market opens on; GOLD is the hard-currency section
// (MarketManager::MarketFocusType).
enum class MarketFocusType : int32_t {
  MODULES = 0,
  CRATES = 1,
  GOLD = 2,
  MONEY = 3,
  FOOD = 4,
  ASSISTANT = 5,
  SMARTPACK = 6,
  GUNPOWDER = 7,
};

// The counters a resource icon can fly to
// (ResourceAnimationsManager::TypePivotAnimationDestination).
enum class TypePivotAnimationDestination : int32_t {
  NONE = 0,
  GAME_HUD_FOOD = 1,
  GAME_HUD_SC = 2,
  GAME_HUD_HC = 3,
  GAME_HUD_ENERGY = 4,
  BACKPACK_FOOD = 5,
  BACKPACK_SC = 6,
  BACKPACK_HC = 7,
  GAME_HUD_DWELLERS = 8,
  GAME_HUD_GUNPOWDER = 9,
};

}  // namespace burrow
