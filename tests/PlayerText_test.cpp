// The reading of painted lines as player text or internal names.

#include "tests/PlayerText.h"

#include <gtest/gtest.h>

namespace burrow::tests {
namespace {

TEST(PlayerTextTest, InternalNamesAreToldFromWords) {
  const InternalNames internal{.names = {"zizeriz", "ftue selection", "global_location_0"}, .hidden = {"A1B2C3D4"}};
  struct Case {
    const char* line;
    bool internal;
  };
  const Case cases[] = {
      // Words, numbers and the counters' own currency words.
      {"START", false},
      {"Command Center · 12", false},
      {"x 100", false},
      {"3/5", false},
      {"1.5K Money", false},
      {"Lvl 4", false},
      {"[Level 3]", false},
      {"Gold 25", false},
      {"Dr. McAllister", false},
      {"Move here", false},
      // Object names and data ids, whatever their case.
      {"ZIZERIZ", true},
      {"Zizeriz", true},
      {"FTUE Selection", true},
      {"  ftue selection ", true},
      // snake_case and ALL_CAPS identifiers, inside a line too.
      {"global_location_1", true},
      {"Enemy: enemy_ge_melee", true},
      {"TANK_0_GE", true},
      {"TURRET_0", true},
      {"MOTIVATION_SPEECH", true},
      {"TURRET0", true},
      {"ge_smg x 1", true},
      {"rewardCrate", true},
      // Sprite paths.
      {"icons/food", true},
      {"Sprites\\Coin", true},
      {"weapon_01.png", true},
      {"crate.PNG", true},
      // The backend's currency codes and other words for money.
      {"25 HC", true},
      {"SC", true},
      {"100 Coins", true},
      // The player's id.
      {"USER ID: A1B2C3D4", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(!InternalNameIn(c.line, internal).empty(), c.internal) << "'" << c.line << "'";
  }
}

}  // namespace
}  // namespace burrow::tests
