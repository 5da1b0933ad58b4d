/*
 * Converts sound effects to their names and back through one table indexed by the enum's value.
 */
#include "ui/services/Sfx.h"

#include <array>
#include <string>

namespace burrow {

namespace {
// Entry i must name the enum member with value i, so a new effect needs the same position in both,
// and the size raised.
constexpr std::array<std::string_view, 34> kNames = {
    "NONE",
    "BUTTON_TOGGLE_VIEW",
    "GENERIC_BUTTON",
    "OPEN_INVENTORY",
    "CLOSE_INVENTORY",
    "GO_BATTLE",
    "ROTATE_ZIZERIZ",
    "PICK_UP_ITEM",
    "PICK_UP_MONEY",
    "PICK_UP_FOOD",
    "PICK_UP_HC",
    "OPEN_LOOT",
    "REGULAR_UPGRADE",
    "INSTANT_UPGRADE",
    "MOVE_TO_MODULE",
    "PICK_UP_TRAINING",
    "START_TRAVEL",
    "ENTER_LOCATION",
    "SPEED_UP_UPGRADE",
    "SPEED_UP_TRAVEL",
    "START_BUILDING",
    "EQUIP_WEAPON",
    "EQUIP_CLOTH",
    "UNEQUIP_WEAPON",
    "UNEQUIP_CLOTH",
    "SELECT_ITEM",
    "ZIZERIZ_MODULE_REGULAR_UPGRADE",
    "ZIZERIZ_MODULE_SPEED_UP_UPGRADE",
    "ZIZERIZ_MODULE_INSTANT_UPGRADE",
    "ZIZERIZ_BUILDING",
    "NEW_EVENT",
    "NEW_LOCATION_UNLOCK",
    "DWELLER_MOOD_COLLECTED",
    "CLAIM_REWARDS",
};
}  // namespace

// A negative value turns into a huge index and falls through to the number, as 99 does, giving
// "99".
std::string SfxName(Sfx sfx) {
  const auto i = static_cast<size_t>(sfx);
  if (i < kNames.size()) return std::string(kNames[i]);
  return std::to_string(static_cast<int>(sfx));
}

// Matches the exact spelling; number texts from SfxName are not read back.
std::optional<Sfx> SfxFromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<Sfx>(i);
  }
  return std::nullopt;
}

}  // namespace burrow
