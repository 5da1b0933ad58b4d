// The market's crates tab: what a crate slot reads, that a tap opens the information of that
// slot or lootbox, that a watched advert reaches the market's own slot, and the overflow
// question's two answers.

#include "market/MarketCrateSlots.h"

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
#include "player/PlayerData.h"

namespace burrow {
namespace {

using Resources = ZizerizModuleSettingData::ZizerizModuleResources;

// Gives the record a type and settings, unlike the bare SlotCrateData in the fixture's third
// entry, which stands for a free slot. The remaining time is in seconds.
std::shared_ptr<SlotCrateData> Crate(const std::string& type, float remaining, int ads, int watched) {
  auto slot = std::make_shared<SlotCrateData>();
  slot->Type = type;
  slot->SettingsData = std::make_shared<SlotCrateSettingData>();
  slot->RealRemainingTime = remaining;
  slot->AdsToBeOpened = ads;
  slot->WatchedAds = watched;
  return slot;
}

class MarketCrateSlotsTest : public ::testing::Test {
 protected:
  // The root stays inactive until its canvas, the component and _content are in place, so the
  // component is not switched on half wired.
  MarketCrateSlotsTest() {
    player = &engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    // The tests index into this order: 0 is a regular crate ready to open, 1 an advert crate with
    // one of two adverts watched, 2 the free slot.
    player->SlotsCrateData = {Crate("regular", 0, 0, 0), Crate("ads", 0, 2, 1), std::make_shared<SlotCrateData>()};
    titledata::LootboxData box;
    box.id = "lootbox_officer";
    box.name = "Officer's Footlocker";
    box.cost.HC = 150;
    TitleData::lootboxData.lootboxes = {box};
    engine::GameObject& root = engine.CreateObject("MarketCrates");
    root.SetActive(false);
    root.AddComponent<engine::ui::Canvas>();
    slots = &root.AddComponent<MarketCrateSlots>();
    engine::GameObject& content = engine.CreateObject("Slots");
    content.SetParent(&root);
    content.AddComponent<engine::ui::RectTransform>();
    slots->_content = content.ref();
    root.SetActive(true);
    // Both listeners write into one list, so a test can check which pop-up was asked for and also
    // the order of the taps.
    GameEvents::OnViewCrateInfo.Add(this, [this](SlotCrateData& d) { told.push_back("crate " + d.Type); });
    GameEvents::OnViewLootboxInfo.Add(this, [this](titledata::LootboxData d) { told.push_back("lootbox " + d.id); });
  }
  // The events and the title data are static and outlive the fixture. Left in place, the handlers
  // would hold a dead fixture and the lootbox would leak into the next test.
  ~MarketCrateSlotsTest() override {
    GameEvents::OnViewCrateInfo.RemoveAll(this);
    GameEvents::OnViewLootboxInfo.RemoveAll(this);
    TitleData::lootboxData = {};
  }
  // Looks for the exact object name, such as "Crate ads". The result is null when no child has
  // that name or the child has no button, so callers assert on it before clicking.
  engine::ui::Button* SlotButton(const std::string& name) {
    for (engine::GameObject* child : slots->_content->children()) {
      if (child->name() == name) return child->GetComponent<engine::ui::Button>();
    }
    return nullptr;
  }

  // Owns the objects behind the raw pointers below. With a manual clock, the tests move time
  // through Step.
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  PlayerData* player = nullptr;
  MarketCrateSlots* slots = nullptr;
  std::vector<std::string> told;
};

// Time left comes before adverts: the second case has both adverts watched but still shows its
// clock, 3700 seconds being 1 hour, 1 minute and 40 seconds. The adverts left are 2 - 1 = 1 in the
// third case.
TEST_F(MarketCrateSlotsTest, ACrateSlotReadsItsTimeItsAdvertsLeftOrOpen) {
  const struct {
    std::shared_ptr<SlotCrateData> slot;
    const char* status;
  } cases[] = {
      {Crate("regular", 90, 0, 0), "01:30"},
      {Crate("ads", 3700, 2, 2), "01:01:40"},
      {Crate("ads", 0, 2, 1), "1 Ads remaining"},
      {Crate("ads", 0, 2, 2), "OPEN"},
      {Crate("regular", 0, 0, 0), "OPEN"},
  };
  for (const auto& c : cases) EXPECT_EQ(MarketCrateSlots::CrateStatus(*c.slot), c.status);
}

TEST_F(MarketCrateSlotsTest, TheTabOpensOnTheCratesAndATapOpensThatSlotsInformation) {
  // Opening the market on another tab must leave this one hidden.
  GameEvents::OnOpenMarket.Invoke(MarketFocusType::MODULES);
  EXPECT_FALSE(slots->Shown());
  GameEvents::OnOpenMarket.Invoke(MarketFocusType::CRATES);
  EXPECT_TRUE(slots->Shown());
  // Two crates (the free slot has none) and the lootbox.
  EXPECT_EQ(slots->_content->children().size(), 3u);
  ASSERT_NE(SlotButton("Crate ads"), nullptr);
  ASSERT_NE(SlotButton("Lootbox lootbox_officer"), nullptr);
  SlotButton("Crate ads")->Click();
  SlotButton("Lootbox lootbox_officer")->Click();
  EXPECT_EQ(told, (std::vector<std::string>{"crate ads", "lootbox lootbox_officer"}));
  GameEvents::OnCloseMarketFromOutside.Invoke();
  EXPECT_FALSE(slots->Shown());
}

TEST_F(MarketCrateSlotsTest, AWatchedAdvertReachesTheMarketsSlotOfThatType) {
  // A copy of the record goes out with the event, so the check below passes only if the handler
  // finds the player's own record by type and updates it.
  SlotCrateData shown = *player->SlotsCrateData[1];
  shown.WatchedAds = 2;
  GameEvents::OnWatchedCrateAd.Invoke(shown);
  EXPECT_EQ(player->SlotsCrateData[1]->WatchedAds, 2);
  EXPECT_EQ(player->SlotsCrateData[0]->WatchedAds, 0);
}

TEST_F(MarketCrateSlotsTest, TheMarketCountsTheCratesTimeOnGameTime) {
  player->SlotsCrateData[0]->RealRemainingTime = 5;
  engine.Step(2.0);
  EXPECT_NEAR(player->SlotsCrateData[0]->RealRemainingTime, 3.0f, 1e-3);
  // Ten more seconds on the 3 left would give -7. The exact comparison with 0 checks that the
  // countdown stops there.
  engine.Step(10.0);
  EXPECT_EQ(player->SlotsCrateData[0]->RealRemainingTime, 0.0f);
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
  popup.OpenAnyway();
  // The second call comes after the popup was answered and must not run the accept action again.
  popup.OpenAnyway();
  EXPECT_FALSE(popup.Shown());
  // Asking again after an answer must bring fresh callbacks, so Cancel adds one "refuse" and
  // nothing from the first question.
  ask();
  popup.Cancel();
  EXPECT_EQ(told, (std::vector<std::string>{"accept", "refuse"}));
}

}  // namespace
}  // namespace burrow
