// A market building record from its room kind's title data: the requirements as {room,
// level} in order, and the command-center level they ask for.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/records/SlotData.h"
#include "engine/Json.h"

namespace burrow {
namespace {

// Flattens the rooms to "uid:level;" pieces, so one string comparison checks names, levels, order
// and count together; no rooms give an empty string.
std::string Rooms(const SlotMarketData& slot) {
  std::string out;
  for (const auto& m : slot.RequiredModules) out += m.uid + ":" + std::to_string(m.level) + ";";
  return out;
}

TEST(SlotMarketDataTest, RequirementsGiveTheRoomsInOrderAndTheLastCommandCenterLevel) {
  struct Case {
    const char* name;
    // Null leaves the key out of the JSON, unlike "[]"; both must empty the room list and keep the
    // level.
    const char* requirements;  // the title data's field, or none
    // Nonzero where the level must survive InitData, 0 where it must come from the requirements.
    int levelBefore;
    std::string rooms;
    int level;
  };
  // In the last case the level goes 0, 5, then 3: taking the first or the highest would give 5.
  // Both command center entries still stay in the room list.
  const std::vector<Case> cases = {
      {"missing array", nullptr, 3, "", 3},
      {"empty array", "[]", 3, "", 3},
      {"no command center keeps the level", R"([{"zizeriz_module":"zizeriz_module_gym","level_required":2}])", 4,
       "zizeriz_module_gym:2;", 4},
      {"one command center", R"([{"zizeriz_module":"zizeriz_module_command_center","level_required":2}])", 0,
       "zizeriz_module_command_center:2;", 2},
      {"two command centers: the last wins, even when lower",
       R"([{"zizeriz_module":"zizeriz_module_command_center","level_required":5},
           {"zizeriz_module":"zizeriz_module_gym","level_required":1},
           {"zizeriz_module":"zizeriz_module_command_center","level_required":3}])",
       0, "zizeriz_module_command_center:5;zizeriz_module_gym:1;zizeriz_module_command_center:3;", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The object stays open here so that the optional field, with its own leading comma, can
    // follow before the closing brace.
    std::string text = R"({"market_uid":"training_0","build_time":90,"build_cost_sc":250,"amount_cap":2)";
    if (c.requirements) text += std::string(R"(,"building_requirements":)") + c.requirements;
    text += "}";
    const auto record = engine::json::Parse<titledata::ZizerizModuleSettings>(text);
    SlotMarketData slot;
    slot.CommandCenterLevelRequired = c.levelBefore;
    // Leftovers that InitData must replace: the 7 becomes 0 and the stale room disappears even
    // when no requirements come.
    slot.AmountBuilt = 7;
    slot.RequiredModules = {{"stale", 9}};
    slot.InitData(record);
    EXPECT_EQ(Rooms(slot), c.rooms);
    EXPECT_EQ(slot.CommandCenterLevelRequired, c.level);
    EXPECT_EQ(slot.UID, "training_0");
    EXPECT_EQ(slot.BuildingTime, 90);
    EXPECT_EQ(slot.Cost, 250);
    EXPECT_EQ(slot.AmountCap, 2);
    EXPECT_EQ(slot.AmountBuilt, 0);
  }
}

}  // namespace
}  // namespace burrow
