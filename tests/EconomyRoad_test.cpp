// Roads of the economy played end to end: the client's spending on a stepped clock, the
// in-process server's balances, and the totals the client shows afterwards.

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "core/GameEvents.h"
#include "core/signin/TitleData.h"
#include "engine/Log.h"
#include "items/inventory/InventoryManager.h"
#include "items/PlayerItemsManager.h"
#include "player/PlayerData.h"
#include "tests/RoadTest.h"

namespace burrow::tests {
namespace {
namespace json = engine::json;

// Drives the economy through the client's own events and checks the outcome both in the client and
// on the in-process server. A test prepares the player's server state where it needs to, launches,
// invokes an event and steps the clock until a callback or a state change shows the answer has
// arrived. Only then does it compare Player() with ServerState(), since the two agree only after
// the round trip. The fixture counts refusals for lack of hard currency in notEnoughHc_, and an
// empty reports_ means that the client reported no error on the way.
class EconomyRoadTest : public RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    GameEvents::OnErrorHardCurrencyNotEnough.Add(this, [this] { ++notEnoughHc_; });
  }
  void TearDown() override {
    // The event is static and outlives the fixture, and its handler writes to a member through
    // this. Left registered, it would touch a destroyed fixture when a later test runs short of
    // currency.
    GameEvents::OnErrorHardCurrencyNotEnough.RemoveAll(this);
    RoadTest::TearDown();
  }

  // A player past the first-time tutorial (it ends with a gym built): the client shows the
  // server's totals, not the first-time gifts.
  void FinishTutorialOnServer() {
    // Each state is read, edited and written back whole, so the fields not named here keep the
    // server's values.
    json::Value progress = ServerState("playerProgressData");
    PastTheTutorial(progress);
    backend_->SetPlayerState(PlayerId(), "playerProgressData", progress);
    json::Value rooms = ServerState("zizerizProgressData");
    for (json::Value& room : rooms["modules"]) {
      if (room["uid"] == "zizeriz_module_2_0") {
        room["settingsDataUID"] = "zizeriz_module_gym";
        room["currentLevel"] = 1;
      }
    }
    backend_->SetPlayerState(PlayerId(), "zizerizProgressData", rooms);
  }

  void ExpectClientShowsServerTotals() {
    const json::Value wallet = ServerState("virtualCurrency");
    EXPECT_EQ(Player().HardCurrency, wallet["HC"].get<int>());
    EXPECT_EQ(Player().Money, wallet["SC"].get<int>());
    // The server keeps food as a fraction while the client shows whole units: 12.7 on the server
    // must read 12 here.
    EXPECT_EQ(Player().Food, std::floor(ServerState("playerProgressData")["foodAmount"].get<double>()));
  }
  static int Count(const json::Value& list, const std::function<bool(const json::Value&)>& match) {
    return static_cast<int>(std::count_if(list.begin(), list.end(), match));
  }

  int notEnoughHc_ = 0;
};

TEST_F(EconomyRoadTest, SoftCurrencyBoughtWithHardCurrencyAndTheRefusalWhenShort) {
  ASSERT_TRUE(Launch());
  const int hc = Player().HardCurrency;
  const int sc = Player().Money;
  // 1000 SC at 100 SC per HC: 10 HC, whatever the client says it costs.
  bool bought = false;
  GameEvents::OnBuySoftCurrencyWithHardCurrency.Invoke(1000, 1, [&] { bought = true; });
  ASSERT_TRUE(StepUntil([&] { return bought; }));
  EXPECT_EQ(Player().HardCurrency, hc - 10);
  EXPECT_EQ(Player().Money, sc + 1000);
  ExpectClientShowsServerTotals();

  // Short of hard currency: the tolerated refusal, no report, nothing changes anywhere.
  Quit();
  // The state is replaced between Quit and the next Launch, so the second start loads the small
  // wallet instead of running on with the old totals.
  backend_->SetPlayerState(PlayerId(), "virtualCurrency", {{"HC", 2}, {"SC", sc + 1000}});
  FinishTutorialOnServer();
  ASSERT_TRUE(Launch());
  ASSERT_EQ(Player().HardCurrency, 2);
  bool called = false;
  // 300 SC at 100 SC per HC costs 3 HC, one more than the 2 in the wallet.
  GameEvents::OnBuySoftCurrencyWithHardCurrency.Invoke(300, 3, [&] { called = true; });
  // The handler belongs to the fixture, not the client, so its count runs across both launches.
  // Exactly 1 also shows that the first purchase was not refused.
  ASSERT_TRUE(StepUntil([&] { return notEnoughHc_ == 1; }));
  // A further second gives a late success callback or a late report time to arrive before the
  // checks that nothing happened.
  StepSeconds(1);
  EXPECT_FALSE(called);
  EXPECT_TRUE(reports_.empty());
  EXPECT_EQ(Player().HardCurrency, 2);
  EXPECT_EQ(Player().Money, sc + 1000);
  EXPECT_EQ(ServerState("virtualCurrency"), json::Value({{"HC", 2}, {"SC", sc + 1000}}));
}

TEST_F(EconomyRoadTest, TheTutorialCrateOpensOnItsTimerAndADailyCrateTakesItsPlace) {
  ASSERT_TRUE(Launch());
  // Asks the server anew on each call, so the wait below sees the crates change.
  const auto crates = [this] { return ServerState("playerCratesData")["crates"]; };
  // Builds a predicate for Count. It keeps only the pointer, which is enough because the callers
  // pass string literals.
  const auto isType = [](const char* type) { return [type](const json::Value& c) { return c["type"] == type; }; };
  ASSERT_EQ(Count(crates(), isType("ftue")), 1);
  ASSERT_EQ(Count(crates(), isType("regular")), 0);

  int opened = 0;
  PlayerCrateRewardData reward;
  GameEvents::OnCrateWasOpenedByPlayer.Add(this, [&](PlayerCrateRewardData r, std::vector<PlayerItem>&) {
    reward = r;
    ++opened;
  });
  StepSeconds(11);  // the tutorial crate's 10 s
  GameEvents::OnOpenCrate.Invoke("ftue");
  // Waits for both sides: the client's event and the server's new daily crate. Waiting for the
  // event alone could let the checks below run before the replacement exists.
  ASSERT_TRUE(StepUntil([&] { return opened == 1 && Count(crates(), isType("regular")) == 1; }));
  // The handler captures reward and opened by reference, and TearDown clears only the hard
  // currency event, so it has to go before these locals do.
  GameEvents::OnCrateWasOpenedByPlayer.RemoveAll(this);
  StepSeconds(0.5);

  EXPECT_EQ(reward.type, "ftue");
  // Only the sum is checked, so a crate that pays in just one of the two still passes.
  EXPECT_GT(reward.sc + reward.food, 0);
  EXPECT_EQ(Count(crates(), isType("ftue")), 0);
  const SlotCrateData* daily = Player().GetSlotCrateDataByType("regular");
  ASSERT_NE(daily, nullptr);
  EXPECT_EQ(daily->Type, "regular");
  EXPECT_GT(daily->RealRemainingTime, 0);
  ExpectClientShowsServerTotals();
  EXPECT_TRUE(reports_.empty());
}

TEST_F(EconomyRoadTest, AHardCurrencyLootboxIsBoughtThenOpened) {
  LaunchWithServerState([this] { backend_->SetPlayerState(PlayerId(), "virtualCurrency", {{"HC", 500}, {"SC", 500}}); });
  const size_t itemsBefore = ServerState("items").size();
  int opened = 0;
  GameEvents::OnCrateWasOpenedByPlayer.Add(this, [&](PlayerCrateRewardData r, std::vector<PlayerItem>&) {
    EXPECT_EQ(r.type, "lootbox_officer");
    ++opened;
  });
  // The client's price is a request: the officer's footlocker costs 150 HC on the server.
  GameEvents::OnBuyLootbox.Invoke("lootbox_officer", "HC", 1, "reward_officer_1");
  ASSERT_TRUE(StepUntil([&] { return opened == 1; }));
  GameEvents::OnCrateWasOpenedByPlayer.RemoveAll(this);
  StepSeconds(0.5);

  // With no stored lootboxes this becomes a null value of size 0, so the size check fails cleanly
  // before lootboxes[0] is read.
  const json::Value lootboxes = backend_->GetPlayerState(PlayerId(), "_lootboxes").value_or(json::Value());
  ASSERT_EQ(lootboxes.size(), 1u);
  EXPECT_EQ(lootboxes[0]["opened"], true);
  EXPECT_EQ(ServerState("items").size(), itemsBefore + 3);  // three drop-table entries
  // The officer's reward draws 0 to 15 HC.
  EXPECT_GE(ServerState("virtualCurrency")["HC"].get<int>(), 500 - 150);
  // With the 500 HC set at launch, the wallet must end between 350 and 365.
  EXPECT_LE(ServerState("virtualCurrency")["HC"].get<int>(), 500 - 150 + 15);
  ExpectClientShowsServerTotals();
  EXPECT_TRUE(reports_.empty());
}

TEST_F(EconomyRoadTest, SevenItemMovesAreSentWhenTheInventoryCloses) {
  // Seven items of the player's own, all in storage, beside the tutorial's first items.
  LaunchWithServerState([this] {
    json::Value items = ServerState("items");
    // The ids end in 0 to 6; the loop that moves the items rebuilds the same ids.
    for (int i = 0; i < 7; ++i) {
      items.push_back({{"id", "weapon_US_knife01_A"},
                       {"type", "weapon"},
                       {"instanceId", "a00000000000000" + std::to_string(i)},
                       {"is_at_backpack", false},
                       {"is_at_dead_backpack", false},
                       {"character_equipped", ""},
                       {"durability", 5}});
    }
    backend_->SetPlayerState(PlayerId(), "items", items);
  });
  PlayerItemsManager* model = PlayerItemsManager::Instance();
  ASSERT_NE(model, nullptr);
  InventoryManager::OnOpen.Invoke();
  for (int i = 0; i < 7; ++i) {
    // The screen moves the item in the model, then tells the player data.
    const std::string id = "a00000000000000" + std::to_string(i);
    ASSERT_FALSE(model->GetPlayerItemByInstanceId(id).instanceId.empty());
    model->SendItemFromStorageToBackpack(id);
    InventoryManager::OnSendItemFromStorageToBackpack.Invoke(id, "");
  }
  InventoryManager::OnClose.Invoke();
  // Counts on the server, so the number rises only once the moves have been sent and stored.
  const auto inBackpack = [this] {
    const json::Value items = ServerState("items");
    return Count(items, [](const json::Value& i) { return i["is_at_backpack"] == true; });
  };
  // Exactly 7 means that every move arrived and that none of the player's other items lies in the
  // backpack.
  ASSERT_TRUE(StepUntil([&] { return inBackpack() == 7; }));
  EXPECT_TRUE(reports_.empty());
}

TEST_F(EconomyRoadTest, ARepairIsStartedFinishedAndClaimed) {
  // A repair workshop and a worn knife (rarity 1: 20 SC and 60 s per missing point).
  LaunchWithServerState([this] {
    json::Value rooms = ServerState("zizerizProgressData");
    for (json::Value& room : rooms["modules"]) {
      if (room["uid"] == "zizeriz_module_1_1") {
        room["settingsDataUID"] = "zizeriz_module_repair_workshop";
        room["currentLevel"] = 1;
      }
    }
    backend_->SetPlayerState(PlayerId(), "zizerizProgressData", rooms);
    json::Value items = ServerState("items");
    // Full durability is 5, so 2 leaves three points missing: 3 x 20 = 60 SC and 3 x 60 = 180 s,
    // the figures used below.
    items[0]["durability"] = 2;
    backend_->SetPlayerState(PlayerId(), "items", items);
  });
  const std::string worn = ServerState("items")[0]["instanceId"];
  const int sc = Player().Money;

  std::string slotId;
  // The slot's id is known only from this callback, and the claim needs it together with the
  // item's id.
  GameEvents::OnStartItemRepair.Invoke(worn, 0, 0, [&](PlayerProfile::RepairWorkshopSlotData slot) { slotId = slot.slotId; });
  ASSERT_TRUE(StepUntil([&] { return !slotId.empty(); }));
  EXPECT_EQ(Player().Money, sc - 60);
  EXPECT_EQ(ServerState("virtualCurrency")["SC"], sc - 60);

  StepSeconds(180);  // three missing points
  bool claimed = false;
  GameEvents::OnClaimRepairedItem.Invoke(worn, slotId, [&] { claimed = true; });
  ASSERT_TRUE(StepUntil([&] { return claimed; }));
  EXPECT_EQ(ServerState("items")[0]["durability"], 5);
  EXPECT_EQ(PlayerItemsManager::Instance()->GetPlayerItemByInstanceId(worn).durability, 5);
  const json::Value repair = ServerState("repairWorkshopData");
  for (const json::Value& slot : repair["slotDatas"]) {
    // An empty item id marks a free slot, so the claim must have released the one the knife was
    // in.
    EXPECT_EQ(slot["playerItemInstanceId"], "");
  }
  EXPECT_TRUE(reports_.empty());
}

TEST_F(EconomyRoadTest, CleanDataGivesAFirstTimePlayerOnTheNextStart) {
  ASSERT_TRUE(Launch());
  bool bought = false;
  // The purchase moves the totals away from the first-time gifts. Without it, the checks after the
  // restart could pass on data that was never cleaned.
  GameEvents::OnBuySoftCurrencyWithHardCurrency.Invoke(1000, 10, [&] { bought = true; });
  ASSERT_TRUE(StepUntil([&] { return bought; }));

  Player().CleanData();
  // The server forgets the player and the client restarts into a new game.
  ASSERT_TRUE(StepUntil([&] { return initialized_ == 2; }, 60));
  StepSeconds(1.5);
  EXPECT_EQ(Player().HardCurrency, TitleData::gameData.firstTimeGiftHC);
  EXPECT_EQ(Player().Money, TitleData::gameData.firstTimeGiftSC);
  EXPECT_TRUE(Player().FTUEInProgress());
  ExpectClientShowsServerTotals();
  EXPECT_TRUE(reports_.empty());
}

// The same purchase against burrow-backend over loopback HTTP.
TEST_F(EconomyRoadTest, SoftCurrencyBoughtOverLoopbackFromABackendProcess) {
  ASSERT_TRUE(LaunchOverLoopback());
  const int hc = Player().HardCurrency;
  const int sc = Player().Money;
  bool bought = false;
  GameEvents::OnBuySoftCurrencyWithHardCurrency.Invoke(1000, 10, [&] { bought = true; });
  // The backend is a separate process that answers in real time, which stepping the game clock
  // alone does not bring any closer.
  ASSERT_TRUE(StepUntilReal([&] { return bought; }));
  EXPECT_EQ(Player().HardCurrency, hc - 10);
  EXPECT_EQ(Player().Money, sc + 1000);
  EXPECT_TRUE(reports_.empty());
  const std::string player = PlayerId();

  // Stopping the process hands back its stored state as a local backend, so the wallet can be
  // checked without the client. The player's id is read beforehand for that lookup.
  const std::unique_ptr<platform::LocalBackend> stored = StopLoopbackBackend();
  ASSERT_NE(stored, nullptr);
  // An empty optional never equals a value, so a wallet that was not stored fails here too.
  EXPECT_EQ(stored->GetPlayerState(player, "virtualCurrency"), json::Value({{"HC", hc - 10}, {"SC", sc + 1000}}));
}

}  // namespace
}  // namespace burrow::tests
