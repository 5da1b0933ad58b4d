// The repair helpers: costs by rarity and missing durability, the speed-up price, the time
// the workshop's dwellers take off, and the repair block's running and idle displays.

#include "workshops/repair/RepairStatus.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "backend/records/ZizerizModuleData.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "workshops/repair/PopupRepairWorkshop.h"

namespace burrow {
namespace {

class RepairHelpersTest : public ::testing::Test {
 protected:
  RepairHelpersTest() {
    saved_ = TitleData::gameData;
    auto& game = TitleData::gameData;
    game.speedUpFreeTime = 60;
    game.speedUpUnitTime = 120;
    game.speedUpCostPerUnitTime = 3;
    game.repairWorkshop.reductionPerDweller = {0.0f, 0.1f, 0.2f};
    game.repairWorkshop.repairCosts = {{1, 20, 60, 1}, {4, 100, 600, 1}, {4, 1, 1, 1}};
    PopupRepairWorkshop::findWorkshopRoom = [this]() -> const ZizerizModuleData* { return built_ ? &room_ : nullptr; };
  }
  ~RepairHelpersTest() override {
    TitleData::gameData = saved_;
    PopupRepairWorkshop::findWorkshopRoom = nullptr;
    PlayerProfile::repairWorkshopData = {};
  }
  titledata::GameData saved_;
  ZizerizModuleData room_;
  bool built_ = true;
};

TEST_F(RepairHelpersTest, CostsCountTheMissingPointsOfTheRaritysFirstRow) {
  const struct {
    int rarity, durability, cost, duration;
  } cases[] = {{1, 4, 20, 60}, {1, 1, 80, 240}, {4, 2, 300, 1800}, {3, 2, 0, 0}};
  for (const auto& c : cases) {
    int cost = -1, duration = -1;
    PopupRepairWorkshop::GetItemRepairCosts(c.rarity, c.durability, cost, duration);
    EXPECT_EQ(cost, c.cost) << c.rarity << "/" << c.durability;
    EXPECT_EQ(duration, c.duration) << c.rarity << "/" << c.durability;
  }
}

TEST_F(RepairHelpersTest, TheSpeedUpIsFreeUpToTheFreeTimeThenPerStartedUnit) {
  const struct {
    float seconds;
    int price;
  } cases[] = {{0, 0}, {60, 0}, {61, 3}, {120, 3}, {121, 6}, {-5, 0}};
  for (const auto& c : cases) EXPECT_EQ(PopupRepairWorkshop::GetSpeedUpCost(c.seconds), c.price) << c.seconds;
}

TEST_F(RepairHelpersTest, TheSpeedUpPriceSurvivesBadGameDataAndLongWaits) {
  auto& game = TitleData::gameData;
  game.speedUpUnitTime = 1;
  EXPECT_EQ(PopupRepairWorkshop::GetSpeedUpCost(1e9f), std::numeric_limits<int32_t>::max());
  game.speedUpUnitTime = 0;
  engine::LogCapture log;
  EXPECT_EQ(PopupRepairWorkshop::GetSpeedUpCost(600), 0);
  EXPECT_TRUE(log.Contains("speed-up unit time is not above 0", engine::LogLevel::Error));
}

TEST_F(RepairHelpersTest, DwellersInTheWorkshopShortenTheTotal) {
  const struct {
    bool built;
    int dwellers;
    float left;
  } cases[] = {{false, 0, 700}, {true, 0, 700}, {true, 1, 600}, {true, 2, 500}, {true, 5, 500}};
  for (const auto& c : cases) {
    built_ = c.built;
    room_.DwellersInside.assign(static_cast<size_t>(c.dwellers), "d");
    EXPECT_FLOAT_EQ(RepairSlotController::CalculateModdedRemainingRepairTime(1000, 300), c.left) << c.dwellers;
  }
}

TEST_F(RepairHelpersTest, TheBlockShowsARunningRepairAndItsClaimOnceReady) {
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  engine::GameObject& o = engine.CreateObject("Repair");
  RepairStatus& block = o.AddComponent<RepairStatus>();
  block._idle = engine.CreateObject("Idle").ref();
  block._progressBlock = engine.CreateObject("Running").ref();
  engine::GameObject& claim = engine.CreateObject("Claim");
  block._btnClaim = claim.AddComponent<engine::ui::Button>().refAs<engine::ui::Button>();
  int claimed = 0;
  block.Setup(nullptr, nullptr, [&] { ++claimed; });
  ItemData item;
  item.Rarity = ItemData::ItemRarity::COMMON;
  PlayerProfile::repairWorkshopData.slotDatas = {{"repair_slot_1", "i1", MyProfile::ServerNow() + 100'000}};
  block.SetItem(item, "i1", true);
  EXPECT_TRUE(block._progressBlock->activeSelf());
  EXPECT_FALSE(block._idle->activeSelf());
  EXPECT_FALSE(claim.activeSelf()) << "not ready yet";
  PlayerProfile::repairWorkshopData.slotDatas[0].expirationTimestamp = MyProfile::ServerNow() - 1000;
  block.SetItem(item, "i1", true);
  EXPECT_TRUE(claim.activeSelf());
  block.ClaimRepaired();
  EXPECT_EQ(claimed, 1);
  block.SetItem(item, "i2", false);
  EXPECT_TRUE(block._idle->activeSelf());
  EXPECT_FALSE(block._progressBlock->activeSelf());
  block.Teardown();
  EXPECT_FALSE(block.Available());
}

}  // namespace
}  // namespace burrow
