#pragma once

#include <string>
#include <string_view>

#include "backend/records/EquipType.h"

namespace burrow {

// The general utilities the game takes from its maker's library.
struct FennickUtils {
  // "#,0.##", the same text as Utils::GetFormattedNumber; the store's prices use it.
  static std::string GetFormattedNumber(double number);

  // The equipment slot of a catalog item class: "weapon", "cloth" or "utility", exactly in
  // lower case; None for anything else and for a missing text.
  static EquipType ItemClassToEquipType(std::string_view itemClass);
  static EquipType ItemClassToEquipType(const char* itemClass);
};

}  // namespace burrow
