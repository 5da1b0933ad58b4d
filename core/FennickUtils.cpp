/*
 * Formats numbers with a fixed pattern and maps item classes to equipment slots by exact
 * comparison.
 */
#include "core/FennickUtils.h"

#include "core/CustomNumberFormat.h"

namespace burrow {

std::string FennickUtils::GetFormattedNumber(double number) { return detail::FormatCustomNumber(number, "#,0.##"); }

EquipType FennickUtils::ItemClassToEquipType(std::string_view itemClass) {
  if (itemClass == "weapon") return EquipType::Weapon;
  if (itemClass == "cloth") return EquipType::Cloth;
  if (itemClass == "utility") return EquipType::Utility;
  return EquipType::None;
}

EquipType FennickUtils::ItemClassToEquipType(const char* itemClass) {
  // A string view can't be built from a null pointer, so null is answered before the conversion.
  return itemClass ? ItemClassToEquipType(std::string_view(itemClass)) : EquipType::None;
}

}  // namespace burrow
