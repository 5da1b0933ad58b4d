#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace burrow {

// The game's sound effects; every screen asks the effects manager for one of these.
enum class Sfx {
  NONE = 0,
  BUTTON_TOGGLE_VIEW = 1,
  GENERIC_BUTTON = 2,
  OPEN_INVENTORY = 3,
  CLOSE_INVENTORY = 4,
  GO_BATTLE = 5,
  ROTATE_ZIZERIZ = 6,
  PICK_UP_ITEM = 7,
  PICK_UP_MONEY = 8,
  PICK_UP_FOOD = 9,
  PICK_UP_HC = 10,
  OPEN_LOOT = 11,
  REGULAR_UPGRADE = 12,
  INSTANT_UPGRADE = 13,
  MOVE_TO_MODULE = 14,
  PICK_UP_TRAINING = 15,
  START_TRAVEL = 16,
  ENTER_LOCATION = 17,
  SPEED_UP_UPGRADE = 18,
  SPEED_UP_TRAVEL = 19,
  START_BUILDING = 20,
  EQUIP_WEAPON = 21,
  EQUIP_CLOTH = 22,
  UNEQUIP_WEAPON = 23,
  UNEQUIP_CLOTH = 24,
  SELECT_ITEM = 25,
  ZIZERIZ_MODULE_REGULAR_UPGRADE = 26,
  ZIZERIZ_MODULE_SPEED_UP_UPGRADE = 27,
  ZIZERIZ_MODULE_INSTANT_UPGRADE = 28,
  ZIZERIZ_BUILDING = 29,
  NEW_EVENT = 30,
  NEW_LOCATION_UNLOCK = 31,
  DWELLER_MOOD_COLLECTED = 32,
  CLAIM_REWARDS = 33,
};

// The member's name ("GENERIC_BUTTON"); its number as text for a value without one.
std::string SfxName(Sfx sfx);
std::optional<Sfx> SfxFromName(std::string_view name);

}  // namespace burrow
