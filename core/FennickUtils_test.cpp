/*
 * Checks the item class mapping with exact names, near misses, and empty and null texts.
 */
#include "core/FennickUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace burrow {
namespace {

TEST(FennickUtilsTest, ItemClassToEquipTypeIsExactAndCaseSensitive) {
  const struct {
    // A plain pointer, so that the table can hold null and the calls pick the pointer overload.
    const char* itemClass;
    EquipType type;
  } cases[] = {
      {"weapon", EquipType::Weapon}, {"cloth", EquipType::Cloth},   {"utility", EquipType::Utility},
      {"Weapon", EquipType::None},   {"CLOTH", EquipType::None},    {"weapon ", EquipType::None},
      {"hcpack", EquipType::None},   {"", EquipType::None},         {nullptr, EquipType::None},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FennickUtils::ItemClassToEquipType(c.itemClass), c.type) << (c.itemClass ? c.itemClass : "(null)");
  }
  // A std::string converts to the view overload, which the table doesn't call directly.
  EXPECT_EQ(FennickUtils::ItemClassToEquipType(std::string("cloth")), EquipType::Cloth);
}

}  // namespace
}  // namespace burrow
