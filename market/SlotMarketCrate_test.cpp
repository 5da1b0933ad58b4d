// The store panel's crate and lootbox slots: what a crate slot reads, its own countdown and
// badge, that a tap opens the information of that slot or lootbox, that a watched advert
// reaches the slot of that type only, and the overflow question's two answers.

#include "market/SlotMarketCrate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/records/SlotData.h"
#include "core/GameEvents.h"
#include "core/signin/TitleData.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "market/PopupConfirmOpenCrate.h"
#include "player/PlayerData.h"

namespace burrow {
namespace {

using Resources = ZizerizModuleSettingData::ZizerizModuleResources;

std::shared_ptr<SlotCrateData> Crate(const std::string& type, float remaining, int ads, int watched) {
  auto slot = std::make_shared<SlotCrateData>();
  slot->Type = type;
  auto settings = std::make_shared<SlotCrateSettingData>();
  settings->duration = 7200;
  slot->SettingsData = settings;
  slot->RealRemainingTime = remaining;
  slot->AdsToBeOpened = ads;
  slot->WatchedAds = watched;
  return slot;
}

class SlotMarketCrateTest : public ::testing::Test {
 protected:
  SlotMarketCrateTest() {
    player = &engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    player->SlotsCrateData = {Crate("regular", 0, 0, 0), Crate("ads", 0, 2, 1), std::make_shared<SlotCrateData>()};
    GameEvents::OnViewCrateInfo.Add(this, [this](SlotCrateData& d) { told.push_back("crate " + d.Type); });
    GameEvents::OnViewLootboxInfo.Add(this, [this](titledata::LootboxData d) { told.push_back("lootbox " + d.id); });
    GameEvents::OnEnabledCrateToBeOpened.Add(this, [this](SlotCrateData& d) { told.push_back("enabled " + d.Type); });
  }
  ~SlotMarketCrateTest() override {
    GameEvents::OnViewCrateInfo.RemoveAll(this);
    GameEvents::OnViewLootboxInfo.RemoveAll(this);
    GameEvents::OnEnabledCrateToBeOpened.RemoveAll(this);
  }
  SlotMarketCrate& NewSlot(const std::string& name) {
    engine::GameObject& o = engine.CreateObject(name);
    auto& slot = o.AddComponent<SlotMarketCrate>();
    slot._txtTitle = engine.CreateObject("Title").AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
    slot._txtStatus = engine.CreateObject("Status").AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
    slot._hasUpdates = engine.CreateObject("Badge").ref();
    return slot;
  }

  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  PlayerData* player = nullptr;
  std::vector<std::string> told;
};

TEST_F(SlotMarketCrateTest, ACrateSlotReadsItsTimeItsAdvertsLeftOrOpen) {
  const struct {
    std::shared_ptr<SlotCrateData> slot;
    float remaining;
    const char* status;
  } cases[] = {
      {Crate("regular", 90, 0, 0), 90, "01:30"},
      {Crate("ads", 3700, 2, 2), 3700, "01:01:40"},
      // The slot's own countdown decides, not the record's.
      {Crate("regular", 0, 0, 0), 90, "01:30"},
      {Crate("ads", 0, 2, 1), 0, "1 Ads remaining"},
      {Crate("ads", 0, 2, 2), 0, "OPEN"},
      {Crate("regular", 0, 0, 0), 0, "OPEN"},
  };
  for (const auto& c : cases) EXPECT_EQ(SlotMarketCrate::Status(*c.slot, c.remaining), c.status);
}

TEST_F(SlotMarketCrateTest, TheSlotCountsItsOwnTimeAndAtZeroShowsItsBadgeOnce) {
  SlotMarketCrate& slot = NewSlot("Daily");
  SlotCrateData& daily = *player->SlotsCrateData[0];
  daily.RealRemainingTime = 3;
  daily.HasUpdates = true;
  slot.SetData(*player, daily, 3);
  EXPECT_FALSE(daily.HasUpdates) << "taken by a slot";
  EXPECT_EQ(slot._txtTitle->text, "Daily Crate");
  EXPECT_EQ(slot._txtStatus->text, "00:03");
  EXPECT_FALSE(slot._hasUpdates->activeSelf());
  engine.Step(1.0);
  EXPECT_EQ(slot._txtStatus->text, "00:02");
  EXPECT_TRUE(told.empty());
  engine.Step(2.5);
  engine.Step(1.0);
  EXPECT_EQ(slot._txtStatus->text, "OPEN");
  EXPECT_TRUE(slot._hasUpdates->activeSelf());
  EXPECT_TRUE(daily.HasUpdates);
  EXPECT_EQ(told, std::vector<std::string>{"enabled regular"});
}

TEST_F(SlotMarketCrateTest, AnAdvertCrateRunOutWithAdvertsMissingIsNotEnabled) {
  SlotMarketCrate& slot = NewSlot("Ads");
  SlotCrateData& ads = *player->SlotsCrateData[1];
  slot.SetData(*player, ads, 1);
  engine.Step(1.5);
  EXPECT_EQ(slot._txtStatus->text, "1 Ads remaining");
  EXPECT_TRUE(told.empty());
}

TEST_F(SlotMarketCrateTest, ATapOpensThatSlotsInformationAndALootboxsTapItsOwn) {
  SlotMarketCrate& slot = NewSlot("Ads");
  slot.SetData(*player, *player->SlotsCrateData[1], 0);
  titledata::LootboxData box;
  box.id = "lootbox_officer";
  box.name = "Officer's Footlocker";
  box.cost.HC = 150;
  auto& lootbox = engine.CreateObject("Lootbox").AddComponent<SlotMarketLootbox>();
  lootbox._txtTitle = engine.CreateObject("Title").AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
  lootbox._txtPrice = engine.CreateObject("Price").AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
  lootbox.Setup(box);
  EXPECT_EQ(lootbox._txtTitle->text, "Officer's Footlocker");
  EXPECT_EQ(lootbox._txtPrice->text.rfind("150 ", 0), 0u) << lootbox._txtPrice->text;
  slot.View();
  lootbox.View();
  EXPECT_EQ(told, (std::vector<std::string>{"crate ads", "lootbox lootbox_officer"}));
}

TEST_F(SlotMarketCrateTest, AWatchedAdvertReachesTheSlotOfThatTypeOnly) {
  SlotMarketCrate& daily = NewSlot("Daily");
  SlotMarketCrate& ads = NewSlot("Ads");
  daily.SetData(*player, *player->SlotsCrateData[0], 0);
  ads.SetData(*player, *player->SlotsCrateData[1], 0);
  SlotCrateData shown = *player->SlotsCrateData[1];
  shown.WatchedAds = 2;
  GameEvents::OnWatchedCrateAd.Invoke(shown);
  EXPECT_EQ(player->SlotsCrateData[1]->WatchedAds, 2);
  EXPECT_EQ(player->SlotsCrateData[0]->WatchedAds, 0);
  EXPECT_EQ(ads._txtStatus->text, "OPEN");
}

TEST(PopupConfirmOpenCrateMaxResourceCapacityTest, EachAnswerRunsItsActionOnceAndHides) {
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  engine::GameObject& root = engine.CreateObject("Confirm");
  root.SetActive(false);
  root.AddComponent<engine::ui::Canvas>();
  auto& popup = root.AddComponent<PopupConfirmOpenCrateMaxResourceCapacity>();
  root.SetActive(true);
  std::vector<std::string> told;
  const auto ask = [&] {
    GameEvents::OnResourceCapacityNotEnoughForCrateOpening.Invoke(
        "crate_daily", Resources::FOOD, [&] { told.push_back("accept"); }, [&] { told.push_back("refuse"); });
  };
  ask();
  EXPECT_TRUE(popup.Shown());
  popup.Open();
  popup.Open();
  EXPECT_FALSE(popup.Shown());
  ask();
  popup.Cancel();
  EXPECT_EQ(told, (std::vector<std::string>{"accept", "refuse"}));
}

}  // namespace
}  // namespace burrow
