// The weapon workshop's badge in the off-screen window, late-game player over the in-process
// backend: a craft the server holds counts down over the room and turns to READY by itself
// when it ends.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/Utils.h"
#include "engine/Json.h"
#include "tests/OffscreenRoadTest.h"
#include "workshops/crafting/CraftingDisplays.h"
#include "workshops/crafting/TutorialManagerCrafting.h"
#include "zizeriz/ZizerizManager.h"
#include "zizeriz/ZizerizModule.h"
#include "zizeriz/ZizerizModuleUI.h"

namespace burrow::tests {
namespace {

namespace json = engine::json;

constexpr const char* kWeaponWorkshop = "zizeriz_module_3_6";  // level 6

class CraftingBadgeRoadTest : public OffscreenRoadTest {};

TEST_F(CraftingBadgeRoadTest, AServerCraftCountsDownOverTheRoomAndTurnsReady) {
  constexpr int64_t kLeftMs = 90'000;
  ASSERT_NO_FATAL_FAILURE(LaunchLateGame([this] {
    EditState("assistantData", [](json::Value& assistant) { assistant["expiration"] = 0; });
    // Selecting the workshop would start its tutorial, another road's subject.
    StoreClientPreference(TutorialManagerCrafting::_fileName, TutorialManagerBase::TUTORIAL_COMPLETED_STATE);
    EditState("playerCraftingData", [this](json::Value& data) {
      // An uncommon weapon of the level-6 recipe (5700 s), 90 s from its end.
      data["weaponCraftingProgress"] = {{"workshopLevel", 6}, {"rarity", 2}, {"subtype", 1},
                                        {"timestamp", clock_->UtcMilliseconds() + kLeftMs},
                                        {"minLvl", 1}, {"maxLvl", 10}, {"adsCharges", 3}, {"adRechargeTimestamp", 0}};
    });
  }));
  InstallTouches();
  ASSERT_TRUE(ClickStart());
  ZizerizModule* room = ZizerizManager::Instance()->GetZizerizModuleByUID(kWeaponWorkshop);
  ASSERT_NE(room, nullptr);
  const CraftingModuleDisplayer& badge = *room->UI()->_craftingDisplayer;
  ASSERT_NO_FATAL_FAILURE(ClickRoom(kWeaponWorkshop));
  Draw();
  Shot("crafting_badge");
  ASSERT_TRUE(badge.gameObject().activeInHierarchy()) << Shown();
  EXPECT_FALSE(badge.IsReady());
  const std::string shown = Drawn(*badge._timeLeftText);
  EXPECT_FALSE(shown.empty()) << Shown();
  EXPECT_NEAR(badge._slider->fillAmount(), (5700.0f - 85) / 5700, 0.005f) << "about 85 s left of 5700";

  ASSERT_TRUE(StepUntil([&] { return badge.IsReady(); }, 95));
  Draw();
  EXPECT_TRUE(badge._craftingCompleted->activeInHierarchy());
  EXPECT_FALSE(badge._craftingProgress->activeInHierarchy());
  Shot("crafting_badge_ready");
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
