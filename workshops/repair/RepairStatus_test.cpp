// The repair helpers: costs by rarity and missing durability, the speed-up price, the time
// the workshop's dwellers take off, and the progress block: its states, countdown, ready
// latch, buttons and advert text.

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
#include "workshops/repair/RepairPickerTestScene.h"

namespace burrow {
namespace {

// Puts known prices into the global game data and its own room behind the workshop query, then
// undoes both. These are statics, so anything left changed would reach the next test.
class RepairHelpersTest : public ::testing::Test {
 protected:
  RepairHelpersTest() {
    saved_ = TitleData::gameData;
    auto& game = TitleData::gameData;
    game.speedUpFreeTime = 60;
    game.speedUpUnitTime = 120;
    game.speedUpCostPerUnitTime = 3;
    // Indexed by the number of dwellers inside: none takes off nothing, one takes off 10 percent,
    // two take off 20 percent.
    game.repairWorkshop.reductionPerDweller = {0.0f, 0.1f, 0.2f};
    // Each row begins with rarity, cost per missing point and seconds per missing point. Rarity 4
    // has two rows on purpose: the cheap second one must never be picked.
    game.repairWorkshop.repairCosts = {{1, 20, 60, 1}, {4, 100, 600, 1}, {4, 1, 1, 1}};
    // The lambda reads built_ at call time, so a test can add or remove the room halfway through.
    // It captures the fixture, which is why the destructor has to clear it.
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
    // Full durability is 5 here, so rarity 4 at durability 2 misses 3 points: 3 × 100 = 300 and 3
    // × 600 = 1800 s. Rarity 3 has no row and costs nothing.
    int rarity, durability, cost, duration;
  } cases[] = {{1, 4, 20, 60}, {1, 1, 80, 240}, {4, 2, 300, 1800}, {3, 2, 0, 0}};
  for (const auto& c : cases) {
    // Starting at -1 shows that the helper writes both results even when no row matches; zeros
    // here would hide a missing write.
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
  // A billion units at 3 each is 3,000,000,000, more than an int32_t holds, so the price must stop
  // at the maximum instead of wrapping.
  EXPECT_EQ(PopupRepairWorkshop::GetSpeedUpCost(1e9f), std::numeric_limits<int32_t>::max());
  // A unit of 0 cannot divide the wait; the helper has to answer 0 and log an error.
  game.speedUpUnitTime = 0;
  engine::LogCapture log;
  EXPECT_EQ(PopupRepairWorkshop::GetSpeedUpCost(600), 0);
  EXPECT_TRUE(log.Contains("speed-up unit time is not above 0", engine::LogLevel::Error));
}

TEST_F(RepairHelpersTest, DwellersInTheWorkshopShortenTheTotal) {
  // The reduction applies to the total before the elapsed 300 s is taken off: with one dweller
  // 1000 × 0.9 - 300 = 600. Five dwellers exceed the table and get its last entry, 1000 × 0.8 -
  // 300 = 500.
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

// ---- the progress block

class RepairStatusTest : public testing::RepairScene {
 protected:
  RepairStatusTest() {
    engine::GameObject& o = engine.CreateObject("Repair Status");
    // The object stays inactive until every reference below is set, so the block does not come
    // alive with half its controls missing.
    o.SetActive(false);
    block = &o.AddComponent<RepairStatus>();
    block->speedUpAdButton = NewButton();
    block->speedUpHCButton = NewButton();
    block->claimRepairedItemButton = NewButton();
    block->speedUpAdTimeText = NewText();
    block->speedUpHCCostText = NewText();
    block->progressBarText = NewText();
    block->progressBarFillImage = engine.CreateObject("Fill").AddComponent<engine::ui::Image>().refAs<engine::ui::Image>();
    block->repairInProgress = engine.CreateObject("In Progress").ref();
    block->readyToClaim = engine.CreateObject("Ready").ref();
    block->displayDuringRepairs = {engine.CreateObject("Running").ref()};
    block->hideDuringRepairs = {engine.CreateObject("Idle").ref()};
    o.SetActive(true);
    OwnGuns({4, 4});  // 60 s and 100 SC each
  }
  engine::Ref<engine::ui::Button> NewButton() {
    return engine.CreateObject("Button").AddComponent<engine::ui::Button>().refAs<engine::ui::Button>();
  }
  engine::Ref<engine::ui::Text> NewText() {
    return engine.CreateObject("Text").AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
  }
  const ItemData& gun() const { return items->_catalogItems[0]; }
  bool Shown(const engine::Ref<engine::GameObject>& o) const { return o->activeSelf(); }
  RepairStatus* block = nullptr;
};

TEST_F(RepairStatusTest, SettingAnItemShowsItsRepairState) {
  using State = RepairSlotController::RepairSlotState;
  const struct {
    const char* name;
    int64_t endsInMs;  // < 0: not in a slot
    State state;
    // Elapsed is the 60 s total minus what is left: 60 - 45.5 = 14.5. A finished repair counts as
    // the full 60, however long ago it ended.
    float elapsed;
  } cases[] = {
      {"running", 45'500, State::ACTIVE, 14.5f},
      {"over", -1, State::READY, 60},
      {"not in a slot", 0, State::IDLE, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both slots are emptied for each case, so a repair from the case before cannot be found
    // again.
    IdleSlots({"repair_slot_1", "repair_slot_2"});
    const bool repairing = c.state != State::IDLE;
    // A negative end is placed five seconds in the past; a row whose state is IDLE puts nothing
    // into a slot.
    if (repairing) Repairing("repair_slot_2", "w1", c.endsInMs < 0 ? -5000 : c.endsInMs);
    block->SetItem(gun(), "w1", repairing);
    EXPECT_EQ(block->State(), c.state);
    EXPECT_EQ(Shown(block->repairInProgress), c.state == State::ACTIVE);
    EXPECT_EQ(Shown(block->readyToClaim), c.state == State::READY);
    EXPECT_EQ(Shown(block->displayDuringRepairs[0]), repairing);
    EXPECT_EQ(Shown(block->hideDuringRepairs[0]), !repairing);
    if (!repairing) continue;
    EXPECT_FLOAT_EQ(block->TotalRepairDuration(), 60);
    EXPECT_NEAR(block->CurrentRepairElapsedTime(), c.elapsed, 0.01f);
    // A ready repair is held ready: its end becomes now.
    if (c.state == State::READY) {
      EXPECT_EQ(PlayerProfile::repairWorkshopData.slotDatas[1].expirationTimestamp, MyProfile::ServerNow());
    }
  }
}

TEST_F(RepairStatusTest, ItCountsDownOnGameTimeThenTurnsReady) {
  Repairing("repair_slot_1", "w0", 30'000);
  block->SetItem(gun(), "w0", true);
  engine.Step(10);
  EXPECT_EQ(block->progressBarText->text, "20s");
  EXPECT_EQ(block->speedUpHCCostText->text, "2");  // 20 s: one started minute
  // Of the 60 s total, 30 were already gone at the start and 10 more have passed, hence 40 / 60.
  EXPECT_NEAR(block->progressBarFillImage->fillAmount(), 40.0f / 60, 1e-4f);
  engine.Step(19);
  EXPECT_EQ(block->progressBarText->text, "1s");
  EXPECT_FALSE(Shown(block->readyToClaim));
  // 10 + 19 + 1.5 = 30.5 s, just past the 30 s end, so this step is the one that must turn the
  // block ready.
  engine.Step(1.5);
  EXPECT_EQ(block->State(), RepairSlotController::RepairSlotState::READY);
  EXPECT_TRUE(Shown(block->readyToClaim));
  EXPECT_FALSE(Shown(block->repairInProgress));
  EXPECT_EQ(PlayerProfile::repairWorkshopData.slotDatas[0].expirationTimestamp, MyProfile::ServerNow());
  // Ready does no per-frame work.
  block->progressBarText->text = "kept";
  engine.Step(1);
  EXPECT_EQ(block->progressBarText->text, "kept");
}

TEST_F(RepairStatusTest, TeardownStopsTheCountdown) {
  Repairing("repair_slot_1", "w0", 30'000);
  block->SetItem(gun(), "w0", true);
  block->Teardown();
  EXPECT_EQ(block->State(), RepairSlotController::RepairSlotState::UNAVAILABLE);
  // 40 s goes well past the 30 s end, so a countdown still alive would have written its text and
  // shown the claim object.
  engine.Step(40);
  EXPECT_EQ(block->progressBarText->text, "");
  EXPECT_FALSE(Shown(block->readyToClaim));
}

TEST_F(RepairStatusTest, ASlotNamingAnItemNoLongerOwnedShowsNoRunningRepair) {
  Repairing("repair_slot_1", "sold", 30'000);
  block->SetItem(gun(), "sold", true);
  // Only ACTIVE is ruled out; the test leaves open which other state the block reports.
  EXPECT_NE(block->State(), RepairSlotController::RepairSlotState::ACTIVE);
  engine.Step(40);
  EXPECT_EQ(block->progressBarText->text, "");
  EXPECT_FALSE(Shown(block->readyToClaim));
}

TEST_F(RepairStatusTest, EachButtonCallsItsOwnCallbackOncePerPress) {
  std::vector<std::string> pressed;
  block->Setup([&] { pressed.push_back("ad"); }, [&] { pressed.push_back("hc"); }, [&] { pressed.push_back("claim"); });
  // The presses come in a different order from Setup's arguments, so two swapped callbacks would
  // show in the list.
  block->speedUpHCButton->Click();
  block->claimRepairedItemButton->Click();
  block->speedUpAdButton->Click();
  EXPECT_EQ(pressed, (std::vector<std::string>{"hc", "claim", "ad"}));
  // A second Setup must replace the first callbacks, not add to them; otherwise the next press
  // would append a fourth entry.
  block->Setup(nullptr, nullptr, nullptr);
  block->speedUpAdButton->Click();  // no owner's callback: nothing
  EXPECT_EQ(pressed.size(), 3u);
}

TEST_F(RepairStatusTest, TheAdvertTextIsTheReductionInMinutes) {
  const struct {
    int64_t ms;
    const char* text;
  } cases[] = {{300000, "-5 min"}, {90000, "-1.5 min"}, {90999, "-1.5 min"}};
  for (const auto& c : cases) {
    TitleData::gameData.repairSpeedUpWatchAdReductionMs = c.ms;
    // Setup writes the advert text, so it runs again after each change of the reduction.
    block->Setup(nullptr, nullptr, nullptr);
    EXPECT_EQ(block->speedUpAdTimeText->text, c.text) << c.ms;
  }
}

}  // namespace
}  // namespace burrow
