// The repair item picker: what it lists and selects, the prices it shows, the requests its
// buttons send and what their callbacks do, and the list's overflow.

#include "workshops/repair/PopupSelectRepairItem.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "ui/services/WarningEvents.h"
#include "workshops/repair/RepairPickerTestScene.h"
#include "workshops/repair/RepairStatus.h"

namespace burrow {
namespace {

using engine::Ref;
using engine::ui::Button;
using engine::ui::Text;

// Builds a whole picker in code and plays the server's part by hand. Requests are noted in told as
// text and their callbacks kept, so a test decides if and when a reply comes.
class PickerTest : public testing::RepairScene {
 protected:
  PickerTest() {
    engine::GameObject& o = engine.CreateObject("Picker");
    // Inactive while the parts are put together: Awake attaches to the buttons and the block it
    // finds, so it must not run before they are set. Activating the object further down lets it
    // run.
    o.SetActive(false);
    picker = &o.AddComponent<PopupSelectRepairItem>();
    picker->canvas = o.AddComponent<engine::ui::Canvas>().refAs<engine::ui::Canvas>();
    engine::GameObject& large = engine.CreateObject("Large");
    testing::BuildTestTile(large);
    picker->selectedItemDisplay = large.GetComponent<InventoryItem>()->refAs<InventoryItem>();
    picker->selectedItemNameText = NewText();
    picker->repairNowButton = NewButton();
    picker->repairNowHCCostText = NewText();
    picker->repairStartButton = NewButton();
    picker->repairDurationText = NewText();
    picker->repairCostText = NewText();
    picker->noAvailableSlotsWarning = engine.CreateObject("Warning").ref();
    // Three tiles, few enough for the overflow test to exceed them with five guns.
    for (int i = 0; i < 3; ++i) {
      engine::GameObject& tile = engine.CreateObject("Tile " + std::to_string(i));
      testing::BuildTestTile(tile);
      InventoryItem& item = *tile.GetComponent<InventoryItem>();
      item._selection = engine.CreateObject("Selected").ref();
      picker->itemSlots.push_back(item.refAs<InventoryItem>());
    }
    engine::GameObject& status = engine.CreateObject("Status");
    block = &status.AddComponent<RepairStatus>();
    // The one text the tests read from the block; its other parts stay unset.
    block->speedUpHCCostText = NewText();
    picker->repairStatus = block->refAs<RepairStatus>();
    o.SetActive(true);
    workshop->selectRepairItemPopup = picker->refAs<PopupSelectRepairItem>();
    // Plenty of both currencies by default, so a shortage appears only where a test sets one.
    player->Money = 10'000;
    player->HardCurrency = 10'000;
    // Ten soft for one hard: the 250 missing in the start test cost 25.
    player->GameData.equivalenceHCtoSC = 10;

    GameEvents::OnStartItemRepair.Add(this, [this](std::string id, int cost, int duration,
                                                   std::function<void(RepairWorkshopSlotData)> done) {
      told.push_back("start " + id + " " + std::to_string(cost) + " " + std::to_string(duration));
      // Kept instead of called, which leaves the request unanswered until the test calls it with a
      // slot record.
      startDone = std::move(done);
    });
    GameEvents::OnStartInstantItemRepair.Add(this, [this](std::string id, int cost, std::function<void(std::string)> done) {
      told.push_back("instant " + id + " " + std::to_string(cost));
      instantDone = std::move(done);
    });
    // The retry is the picker's own start closure; calling it plays a finished purchase of the
    // missing currency.
    GameEvents::OnSoftCurrencyIsNotEnoughToBuyAtMarket.Add(this, [this](int missing, int price, GameEvents::Callback retry) {
      told.push_back("buy sc " + std::to_string(missing) + " for " + std::to_string(price));
      this->retry = std::move(retry);
    });
    GameEvents::OnErrorHardCurrencyNotEnough.Add(this, [this] { told.push_back("no hc"); });
    GameEvents::OnSpeedUpRepairSlot.Add(this, [this](std::string slot, std::string id, int price, GameEvents::Callback done) {
      told.push_back("speed up " + slot + " " + id + " " + std::to_string(price));
      // Speed-up, advert and claim share this one member, so it holds the callback of the latest
      // of them. The parameter hides the member, hence the explicit this.
      this->done = std::move(done);
    });
    GameEvents::OnStartSpeedUpRepairSlotWatchAd.Add(this, [this](std::string slot, GameEvents::Callback done) {
      told.push_back("ad " + slot);
      this->done = std::move(done);
    });
    GameEvents::OnClaimRepairedItem.Add(this, [this](std::string id, std::string slot, GameEvents::Callback done) {
      told.push_back("claim " + id + " " + slot);
      this->done = std::move(done);
    });
    GameEvents::OnItemRepairCompleted.Add(this, [this](std::string id) { told.push_back("completed " + id); });
    WarningEvents::ShowGenericWarningMessage.Add(this, [this](std::string text) { told.push_back("warn " + text); });
  }
  // Takes the listeners off the static events, which live on after the test. The advert hook is
  // static too, and the lambdas a test puts there refer to its local variables, so it has to be
  // emptied as well.
  ~PickerTest() override {
    GameEvents::OnStartItemRepair.RemoveAll(this);
    GameEvents::OnStartInstantItemRepair.RemoveAll(this);
    GameEvents::OnSoftCurrencyIsNotEnoughToBuyAtMarket.RemoveAll(this);
    GameEvents::OnErrorHardCurrencyNotEnough.RemoveAll(this);
    GameEvents::OnSpeedUpRepairSlot.RemoveAll(this);
    GameEvents::OnStartSpeedUpRepairSlotWatchAd.RemoveAll(this);
    GameEvents::OnClaimRepairedItem.RemoveAll(this);
    GameEvents::OnItemRepairCompleted.RemoveAll(this);
    WarningEvents::ShowGenericWarningMessage.RemoveAll(this);
    RepairScreenHooks::showRewardedAd = nullptr;
  }
  Ref<Button> NewButton() { return engine.CreateObject("Button").AddComponent<Button>().refAs<Button>(); }
  Ref<Text> NewText() { return engine.CreateObject("Text").AddComponent<Text>().refAs<Text>(); }
  // Ids in tile order; empty tiles are left out, so a shorter list gives a shorter result.
  std::vector<std::string> Listed() const {
    std::vector<std::string> ids;
    for (const auto& tile : picker->itemSlots) {
      if (!tile->UID().empty()) ids.push_back(tile->UID());
    }
    return ids;
  }
  // One flag per tile, empty ones included, so the positions match the tiles and not the result of
  // Listed.
  std::vector<bool> Marked() const {
    std::vector<bool> marked;
    for (const auto& tile : picker->itemSlots) marked.push_back(tile->IsCurrentlySelected());
    return marked;
  }
  bool NowOn() const { return picker->repairNowButton->interactable; }
  bool StartOn() const { return picker->repairStartButton->interactable; }
  bool WarningShown() const { return picker->noAvailableSlotsWarning->activeSelf(); }

  PopupSelectRepairItem* picker = nullptr;
  RepairStatus* block = nullptr;
  std::vector<std::string> told;
  // Callbacks of the latest requests, empty until one was sent; the tests check them before
  // calling.
  std::function<void(RepairWorkshopSlotData)> startDone;
  std::function<void(std::string)> instantDone;
  GameEvents::Callback retry, done;
};

// The item at full durability must not take a tile, so the first tile holds w1. Items in repair
// are listed like the others and differ only in their buttons and the progress block.
TEST_F(PickerTest, OpeningListsTheWornStoredItemsAndSelectsOne) {
  // w0 full, w1..w3 worn.
  const struct {
    const char* name;
    std::string initial;
    std::vector<std::pair<std::string, std::string>> repairing;  // slot, item
    std::string selected;
    std::vector<bool> marked;
    bool now, start, warning, blockRepairing;
  } cases[] = {
      {"no initial item: the first", "", {}, "w1", {true, false, false}, true, true, false, false},
      {"the initial item", "w3", {}, "w3", {false, false, true}, true, true, false, false},
      {"an item in a slot", "w2", {{"repair_slot_1", "w2"}}, "w2", {false, true, false}, false, false, false, true},
      {"no idle slot", "w1", {{"repair_slot_1", "w2"}, {"repair_slot_2", "w3"}}, "w1", {true, false, false}, true,
       false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Slots are reset before each case, or the repairs of the case before would still occupy them.
    IdleSlots({"repair_slot_1", "repair_slot_2"});
    for (const auto& [slot, item] : c.repairing) Repairing(slot, item, 60'000);
    OwnGuns({5, 4, 3, 2});
    picker->OpenPopup(c.initial);
    EXPECT_TRUE(picker->IsOpen());
    EXPECT_EQ(Listed(), (std::vector<std::string>{"w1", "w2", "w3"}));
    EXPECT_EQ(picker->SelectedItemId(), c.selected);
    EXPECT_EQ(picker->selectedItemDisplay->UID(), c.selected);
    EXPECT_EQ(Marked(), c.marked);
    EXPECT_EQ(NowOn(), c.now);
    EXPECT_EQ(StartOn(), c.start);
    // The warning speaks of the slots and not of the item: with w2 in one slot and the other idle
    // it stays hidden, although w2 itself cannot be started.
    EXPECT_EQ(WarningShown(), c.warning);
    EXPECT_EQ(block->InstanceId(), c.selected);
    EXPECT_EQ(block->IsRepairing(), c.blockRepairing);
    EXPECT_EQ(block->State() == RepairSlotController::RepairSlotState::ACTIVE, c.blockRepairing);
  }
}

// One id belongs to a full item and the other to none, so neither matches in the loop and
// SelectItem is not called. The earlier opening supplies the selection that has to remain.
TEST_F(PickerTest, AnInitialItemNotListedSelectsNothing) {
  OwnGuns({5, 4});
  // Gives the picker a known choice first, so that the checks below can tell a kept selection from
  // an empty one.
  picker->OpenPopup("");
  ASSERT_EQ(picker->selectedItemDisplay->UID(), "w1");
  for (const char* id : {"w0", "elsewhere"}) {
    picker->OpenPopup(id);
    EXPECT_EQ(picker->SelectedItemId(), "w1") << id;
    EXPECT_EQ(picker->selectedItemDisplay->UID(), "w1") << id;
  }
}

// The rows vary the exchange rate and the dwellers. 400 / 7 is rounded down to 57, a rate of 0
// leaves just the price of the time, and a dweller who would halve the duration changes nothing.
TEST_F(PickerTest, TheInstantPriceIsTheFullDurationsPricePlusTheCostInHardCurrency) {
  // Durability 1 on a row of 100 / 60: 400 SC, 240 s; 240 s cost 4 started minutes × 2.
  const struct {
    int equivalence;
    int dwellers;
    int instant;
  } cases[] = {{10, 0, 8 + 40}, {7, 0, 8 + 57}, {0, 0, 8}, {10, 1, 8 + 40}};
  TitleData::gameData.repairWorkshop.reductionPerDweller = {0.0f, 0.5f};
  for (const auto& c : cases) {
    TitleData::gameData.equivalenceHCtoSC = c.equivalence;
    // The count serves as the index into the reduction table: one dweller reads 0.5, none reads 0.
    room_.DwellersInside.assign(static_cast<size_t>(c.dwellers), "dweller_2");
    OwnGuns({1});
    picker->OpenPopup("");
    EXPECT_EQ(picker->StartRepairCostSC(), 400);
    EXPECT_EQ(picker->RepairDuration(), 240);
    EXPECT_EQ(picker->RepairNowCost(), c.instant) << c.equivalence << "/" << c.dwellers;
    EXPECT_EQ(picker->repairCostText->text, "400");
    EXPECT_EQ(picker->repairDurationText->text, "4m 0s");
    EXPECT_EQ(picker->repairNowHCCostText->text, std::to_string(c.instant));
    EXPECT_EQ(picker->selectedItemNameText->text, "REPAIR gun");
  }
}

// Opening selects w0 and fills in its prices; only then is the full w1 selected, directly, since
// the list would not offer it. The texts must be emptied and not keep the prices of w0.
TEST_F(PickerTest, AFullItemShowsNoPriceAndNoRepair) {
  OwnGuns({4, 5});
  picker->OpenPopup("");
  picker->SelectItem("w1");
  EXPECT_EQ(picker->repairCostText->text, "");
  EXPECT_EQ(picker->repairDurationText->text, "");
  EXPECT_EQ(picker->repairNowHCCostText->text, "");
  EXPECT_FALSE(NowOn());
  EXPECT_FALSE(StartOn());
  EXPECT_FALSE(WarningShown());
}

// The purse is tried at exactly the cost and below it. In the second case nothing but the purchase
// is asked for; the start itself has to wait for the retry.
TEST_F(PickerTest, StartingPaysInSoftCurrencyOrBuysWhatIsMissingFirst) {
  const struct {
    int money;
    std::vector<std::string> told;
  } cases[] = {
      {400, {"start w0 400 240"}},
      {150, {"buy sc 250 for 25"}},
  };
  for (const auto& c : cases) {
    told.clear();
    OwnGuns({1});
    player->Money = c.money;
    picker->OpenPopup("");
    picker->repairStartButton->Click();
    EXPECT_EQ(told, c.told) << c.money;
  }
  // The retry sends the same start once, without asking again.
  told.clear();
  ASSERT_TRUE(retry);
  // The purse still holds 150, yet no second purchase is asked for, because the retry sends the
  // start without looking at the money.
  retry();
  EXPECT_EQ(told, std::vector<std::string>{"start w0 400 240"});
  // No reply yet, or a refusal ("cannot_afford" calls no one back): the picker stays.
  EXPECT_TRUE(picker->IsOpen());
  ASSERT_TRUE(startDone);
  // Plays the server's success with a record ending in 240 s. It passes through the workshop,
  // which is why the picker closes and the profile query below finds the item in its slot.
  startDone({"repair_slot_2", "w0", MyProfile::ServerNow() + 240'000});
  EXPECT_FALSE(picker->IsOpen());
  EXPECT_EQ(PopupRepairWorkshop::GetRepairSlotIdFromItemInstance("w0"), "repair_slot_2");
}

// The instant price is 8 for the time plus 40 for the cost, so 48 is just enough and 47 is one
// short.
TEST_F(PickerTest, RepairNowNeedsTheHardCurrencyAndCompletesTheItem) {
  OwnGuns({1});
  const struct {
    int hardCurrency;
    std::vector<std::string> told;
  } cases[] = {{47, {"no hc"}}, {48, {"instant w0 48"}}};
  for (const auto& c : cases) {
    told.clear();
    player->HardCurrency = c.hardCurrency;
    picker->OpenPopup("");
    picker->repairNowButton->Click();
    EXPECT_EQ(told, c.told) << c.hardCurrency;
  }
  told.clear();
  ASSERT_TRUE(instantDone);
  // The reply announces the completed item first and then closes the picker.
  instantDone("w0");
  EXPECT_EQ(told, std::vector<std::string>{"completed w0"});
  EXPECT_FALSE(picker->IsOpen());
}

// The price the handler computes at the press has to agree with the one the block displays,
// although the two are worked out separately.
TEST_F(PickerTest, TheHardCurrencySpeedUpPaysThePriceTheBlockShows) {
  // A 240 s repair with 120.5 s left: 3 started minutes, counted to the millisecond.
  OwnGuns({1});
  Repairing("repair_slot_1", "w0", 120'500);
  picker->OpenPopup("");
  // A frame of no length lets the block write its text without using up any of the repair time.
  engine.Step(0);
  ASSERT_EQ(block->speedUpHCCostText->text, "6");
  const struct {
    int hardCurrency;
    std::vector<std::string> told;
  } cases[] = {{5, {"no hc"}}, {6, {"speed up repair_slot_1 w0 6"}}};
  for (const auto& c : cases) {
    // The presses go through the block's button and reach the handler that Awake passed to it.
    told.clear();
    player->HardCurrency = c.hardCurrency;
    block->SpeedUpHCPressed();
    EXPECT_EQ(told, c.told) << c.hardCurrency;
  }
  ASSERT_TRUE(done);
  // Before this the picker is still waiting; the reply is what closes it.
  done();
  EXPECT_FALSE(picker->IsOpen());
}

// Goes through the outcomes an advert can report, then follows a watched one up to the server's
// reply.
TEST_F(PickerTest, OnlyAWatchedAdvertSpeedsUp) {
  OwnGuns({1});
  Repairing("repair_slot_2", "w0", 100'000);
  const struct {
    platform::ShowResult result;
    std::vector<std::string> told;
  } cases[] = {
      {platform::ShowResult::Finished, {"ad repair_slot_2"}},
      {platform::ShowResult::Skipped, {}},
      {platform::ShowResult::Failed, {}},
  };
  for (const auto& c : cases) {
    told.clear();
    // Forgets the callback of the case before, so the check after the loop sees one set by its own
    // press.
    done = nullptr;
    // Answers at once from within the call, with no advert in between.
    RepairScreenHooks::showRewardedAd = [&](RepairScreenHooks::AdCallback answer) { answer(c.result); };
    picker->OpenPopup("");
    block->SpeedUpAdPressed();
    EXPECT_EQ(told, c.told);
  }
  // Set again because the loop's lambda refers to c, which no longer exists after the loop.
  RepairScreenHooks::showRewardedAd = [&](RepairScreenHooks::AdCallback answer) { answer(platform::ShowResult::Finished); };
  block->SpeedUpAdPressed();
  ASSERT_TRUE(done);
  // The reply's record ends sooner: the same item is read again.
  Repairing("repair_slot_2", "w0", 40'000);
  // The reply selects the item again. With 40 s left of 240 the block must show 200 s elapsed,
  // which proves that it read the new record, and the picker stays open.
  done();
  EXPECT_TRUE(picker->IsOpen());
  EXPECT_NEAR(block->CurrentRepairElapsedTime(), 200, 0.01f);
}

TEST_F(PickerTest, AClaimIsSentOncePerPressAndClosesThePicker) {
  OwnGuns({1});
  // An end one second in the past makes the repair ready to claim.
  Repairing("repair_slot_1", "w0", -1000);
  picker->OpenPopup("");
  block->ClaimPressed();
  EXPECT_EQ(told, std::vector<std::string>{"claim w0 repair_slot_1"});
  told.clear();
  // The claim's reply announces the completion before the picker closes, and the request is not
  // sent a second time.
  done();
  EXPECT_EQ(told, std::vector<std::string>{"completed w0"});
  EXPECT_FALSE(picker->IsOpen());
}

// Both items are full, so the picker closes within OpenPopup itself and the warning takes its
// place.
TEST_F(PickerTest, WithNothingWornItClosesAndSaysSo) {
  OwnGuns({5, 5});
  picker->OpenPopup("");
  EXPECT_FALSE(picker->IsOpen());
  EXPECT_EQ(told, std::vector<std::string>{"warn All Items Repaired"});
}

// Five worn items meet three tiles: w0 to w2 are listed, w3 and w4 wait, which is the 2 in the
// warning.
TEST_F(PickerTest, MoreWornItemsThanTilesFillTheTilesAndTheRestWait) {
  OwnGuns({1, 2, 3, 4, 1});
  engine::LogCapture log;
  picker->OpenPopup("w4");
  EXPECT_EQ(Listed(), (std::vector<std::string>{"w0", "w1", "w2"}));
  // The requested item beyond the tiles is still the one shown.
  EXPECT_EQ(picker->SelectedItemId(), "w4");
  // The chosen w4 has no tile, so no tile may carry the mark.
  EXPECT_EQ(Marked(), (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(log.Contains("2 worn items wait", engine::LogLevel::Warning));
  // The count in this log line is the whole storage, not the number of listed items.
  EXPECT_TRUE(log.Contains("<i>LoadStorageItems</i> amount: [5]"));
}

// The tiles themselves still react after closing; what must stop is the picker listening to them.
TEST_F(PickerTest, ListTapsSelectOnlyWhileOpenAndTheMarketClosesIt) {
  OwnGuns({1, 2});
  picker->OpenPopup("");
  picker->itemSlots[1]->Select();
  EXPECT_EQ(picker->SelectedItemId(), "w1");
  GameEvents::OnOpenMarket.Invoke(MarketFocusType{});
  EXPECT_FALSE(picker->IsOpen());
  // This tile holds w0, so a tap still heard would change the selection away from w1.
  picker->itemSlots[0]->Select();
  EXPECT_EQ(picker->SelectedItemId(), "w1");
}

}  // namespace
}  // namespace burrow
