// Packs bought by clicks in the off-screen window on the late-game profile: a gold pack
// through the store (completed, cancelled, stopped before its confirmation) and the food pack
// that fills the storage, each against the in-process server.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/signin/Catalog.h"
#include "engine/Log.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Controls.h"
#include "market/MarketManager.h"
#include "market/Purchaser.h"
#include "market/ResourceAnimationsManager.h"
#include "market/ResourcesDisplayers.h"
#include "market/SlotMarketCurrencyPack.h"
#include "platform/InAppStore.h"
#include "player/PlayerData.h"
#include "tests/OffscreenRoadTest.h"
#include "ui/GameHUD.h"

namespace burrow::tests {
namespace {

namespace json = engine::json;
using engine::render::DrawItem;
using Focus = MarketFocusType;

// Every test here follows one route: launch against the in-process server, tap something found in
// the drawn frame, let time pass, then compare the server's stored state with what the client
// holds and draws. The gold tests also look at the store's pending list, where a purchase stays
// until it is confirmed. The helpers share frame_, which Draw() has to refresh before a
// component's place is looked up.
class PackRoadTest : public OffscreenRoadTest {
 protected:
  // The tests add handlers owned by `this` to a static event, and one of them captures the test's
  // locals by reference. They are removed before the base teardown, so an event raised while the
  // client shuts down can't reach locals that are already gone.
  void TearDown() override {
    GameEvents::OnHCWasUpdatedAfterPurchase.RemoveAll(this);
    OffscreenRoadTest::TearDown();
  }
  // Casting to a reference makes a store of another type throw std::bad_cast here, instead of
  // handing the tests a null pointer.
  platform::LocalInAppStore& Store() { return dynamic_cast<platform::LocalInAppStore&>(platform::InAppStore::Current()); }
  GameHUD& Hud() { return *GameHUD::Instance(); }
  MarketManager& Market() { return *MarketManager::Instance(); }
  void LaunchToStore(bool late = true) {
    if (late) {
      LaunchLateGame();
    } else {
      ASSERT_TRUE(Launch());
    }
    InstallTouches();
    ASSERT_TRUE(ClickStart());
    // Both are needed before a purchase: BuyCheapestGold() compares the slot with the catalog's
    // packs and its price text with the purchaser's localized price.
    ASSERT_TRUE(StepUntil([&] { return Catalog::loaded && Purchaser::Instance().IsInitialized(); }, 5));
    StepSeconds(1);
  }
  // Looks the component up in a freshly drawn frame, so the tap lands where it is visible now. A
  // component that wasn't drawn fails the test and prints what was shown.
  void TapDrawn(const engine::Component& what) {
    Draw();
    const DrawItem* drawn = frame_.Find(what);
    ASSERT_NE(drawn, nullptr) << Shown();
    Tap(Centre(drawn->VisibleRect()));
  }
  // The gold button, then the cheapest gold pack's buy button; that pack.
  const SlotMarketCurrencyPack& BuyCheapestGold() {
    TapDrawn(*Hud()._btnHC);
    StepSeconds(0.3);
    EXPECT_TRUE(Market().IsOpen() && Market().CurrentPanel() == 2) << Shown();
    const auto& slots = Market().PackSlots(Focus::GOLD);
    EXPECT_FALSE(slots.empty());
    const SlotMarketCurrencyPack& slot = *slots.front();
    // The tests take their expected amount from hcPacks.front(), so the first slot on screen must
    // be that same pack.
    EXPECT_EQ(slot.pack().id, Catalog::Instance()->hcPacks.front().id);
    EXPECT_EQ(slot._txtPrice->text, *Purchaser::Instance().GetItemLocalizedPrice(slot.pack().id));
    TapDrawn(*slot._buyButton);
    return slot;
  }
  // A state that isn't an array counts as 0, so the cancelled purchase can be checked without a
  // ledger ever having been stored.
  size_t Redeemed() {
    const json::Value ledger = ServerState("_purchases");
    return ledger.is_array() ? ledger.size() : 0;
  }
  int ServerHc() { return ServerState("virtualCurrency")["HC"].get<int>(); }
  // The shelter shows the side group's counters.
  const engine::ui::Text& SideText(ResourcesHUD kind) {
    // The enum's value is the index, so the order of _texts has to match ResourcesHUD.
    return *Hud()._resourcesDisplayerSide->_texts[static_cast<size_t>(kind)];
  }
};

TEST_F(PackRoadTest, AGoldPackBoughtByClickIsRedeemedOnceCreditedAndConfirmed) {
  LaunchToStore();
  const int before = ServerHc();
  const Catalog::CurrencyPack pack = Catalog::Instance()->hcPacks.front();
  // With an amount of 0 the balance checks below would pass even if nothing had been credited.
  ASSERT_GT(pack.amount, 0);
  BuyCheapestGold();
  // The bought gold flies from the middle of the window to the shown gold counter.
  const ResourceAnimationsManager& flights = *client_->engine().FindObjectOfType<ResourceAnimationsManager>();
  size_t mostInFlight = 0;
  bool allGold = true;
  // One second in 60 frames. Icons come and go, so the peak count is kept, not the count at the
  // end.
  for (int frame = 0; frame < 60; ++frame) {
    StepSeconds(1.0 / 60);
    const auto icons = client_->engine().FindObjectsOfType<AnimatedResource>();
    mostInFlight = std::max(mostInFlight, icons.size());
    for (const AnimatedResource* icon : icons) {
      // Once false, allGold stays false. The null checks come first, so an icon without an image
      // or sprite fails the test instead of crashing it.
      allGold = allGold && icon->_imgIcon && icon->_imgIcon->sprite && icon->_imgIcon->sprite->name == "icons/hc";
    }
  }
  EXPECT_EQ(mostInFlight, static_cast<size_t>(flights._amountAnimations));
  EXPECT_TRUE(allGold);
  EXPECT_EQ(Redeemed(), 1u);
  EXPECT_EQ(ServerHc(), before + pack.amount);
  EXPECT_TRUE(Store().pending().empty()) << "confirmed";
  StepSeconds(2.5);  // the counter counts to its total
  Draw();
  Shot("packs-01-gold-bought");
  EXPECT_EQ(Player().HardCurrency, before + pack.amount);
  EXPECT_EQ(Drawn(SideText(ResourcesHUD::HARD_COINS)), std::to_string(before + pack.amount)) << Shown();
  // GoogleTest evaluates the streamed message only when the check fails, so front() is never
  // called on an empty list.
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

TEST_F(PackRoadTest, ACancelledGoldPackChangesNothing) {
  LaunchToStore();
  const int before = ServerHc();
  // Set before the click, so that it is in place when the purchase reaches the store.
  Store().outcome = platform::LocalInAppStore::Outcome::Cancel;
  BuyCheapestGold();
  StepSeconds(1);
  EXPECT_EQ(Redeemed(), 0u);
  // An entry left pending would be delivered again at a later start, as the next test shows.
  EXPECT_TRUE(Store().pending().empty());
  EXPECT_EQ(ServerHc(), before);
  EXPECT_EQ(Player().HardCurrency, before);
}

TEST_F(PackRoadTest, AGoldPackStoppedBeforeItsConfirmationComesAgainAndIsCreditedOnce) {
  LaunchToStore();
  const int before = ServerHc();
  // A copy, because Quit() and a second Launch() come before its last use.
  const Catalog::CurrencyPack pack = Catalog::Instance()->hcPacks.front();
  // Throwing from this event interrupts the purchase before its confirmation, which is why one
  // entry is still pending below.
  GameEvents::OnHCWasUpdatedAfterPurchase.Add(this, [](int, std::string) { throw std::runtime_error("stopped"); });
  BuyCheapestGold();
  StepSeconds(1);
  // The throwing handler must go before the next start, or it would interrupt the second delivery
  // too.
  GameEvents::OnHCWasUpdatedAfterPurchase.RemoveAll(this);
  ASSERT_EQ(Store().pending().size(), 1u);
  Quit();

  // The next start.
  int delivered = 0;
  // Added before Launch(), so a delivery made during the start is counted. The comparison adds 1
  // for this pack's id and 0 for another.
  GameEvents::OnHCWasUpdatedAfterPurchase.Add(this, [&](int, std::string id) { delivered += id == pack.id; });
  ASSERT_TRUE(Launch());
  ASSERT_TRUE(StepUntil([&] { return Catalog::loaded && Purchaser::Instance().IsInitialized(); }, 5));
  StepSeconds(1);
  EXPECT_EQ(delivered, 1);
  EXPECT_TRUE(Store().pending().empty());
  // The client hears of the purchase in both runs, but the ledger holds one entry and the balance
  // grows by one pack.amount, not two.
  EXPECT_EQ(Redeemed(), 1u);
  EXPECT_EQ(ServerHc(), before + pack.amount);
}

TEST_F(PackRoadTest, TheFoodPackThatFillsTheStorageIsChargedAsShownAndCounted) {
  // A player past the tutorial with 250.5 of the first storage's 1,000 food.
  LaunchWithServerState([this] {
    EditState("playerProgressData", [](json::Value& progress) {
      PastTheTutorial(progress);
      progress["foodAmount"] = 250.5;
    });
    // The tutorial's last room stands.
    EditState("zizerizProgressData", [](json::Value& rooms) {
      json::Value& gym = Room(rooms, "zizeriz_module_0_2");
      gym["settingsDataUID"] = "zizeriz_module_gym";
      gym["currentLevel"] = 1;
    });
    PastTheMissionsWalkthrough();
    backend_->SetPlayerState(PlayerId(), "virtualCurrency", {{"HC", 400}, {"SC", 100}});
  });
  InstallTouches();
  ASSERT_TRUE(ClickStart());
  ASSERT_FALSE(Player().FTUEInProgress());
  ASSERT_FLOAT_EQ(Player().MaxFoodCapacity, 1000);
  // The start reads whole units; the half comes as a battle's reply leaves it.
  const float stock = 250.5f;
  ASSERT_FLOAT_EQ(Player().Food, 250);
  Player().Food = stock;
  // Food was assigned directly, so the event is raised by hand for its listeners.
  GameEvents::OnFoodHasChanged.Invoke();
  StepSeconds(2.5);
  Draw();
  const DrawItem* drawn = frame_.Find(*Hud()._resourcesDisplayerSide->_labels[static_cast<size_t>(ResourcesHUD::FOOD)],
                                      DrawItem::Kind::Text);
  ASSERT_NE(drawn, nullptr) << Shown();
  Tap(Centre(drawn->VisibleRect()));
  StepSeconds(0.3);
  ASSERT_TRUE(Market().IsOpen() && Market().CurrentPanel() == 2) << Shown();
  const SlotMarketCurrencyPack* fill = nullptr;
  for (const auto& slot : Market().PackSlots(Focus::FOOD)) {
    if (slot->pack().id == "food_pack_fill") fill = slot.get();
  }
  ASSERT_NE(fill, nullptr);
  // The free room is 1000 - 250.5 = 749.5, and the pack offers the whole units of it, 749.
  EXPECT_EQ(fill->pack().amount, 749);
  EXPECT_EQ(fill->_txtAmount->text, "749");
  ASSERT_TRUE(fill->_buyButton->interactable);
  const int price = fill->pack().price;
  // Over the market, the header's counter is the one drawn.
  const engine::ui::Text& counter = *Hud()._resourcesDisplayerHeader->_texts[static_cast<size_t>(ResourcesHUD::FOOD)];
  Draw();
  const std::string shownBefore = Drawn(counter);
  ASSERT_EQ(shownBefore, "250") << Shown();

  engine::LogCapture log;
  TapDrawn(*fill->_buyButton);
  // 250.5 has an exact float value, so this comparison turns true only when the stock really
  // changes.
  ASSERT_TRUE(StepUntil([&] { return Player().Food != stock; }, 5)) << Shown();
  // From the reply on, the drawn counter read each frame.
  std::vector<std::pair<double, std::string>> changes;
  std::string last = Drawn(counter);
  // Runs past the 2 s by which the counting must end. Each time is noted before its frame is
  // added, so it can read a frame early; the bounds below allow two frames, 1/30 s.
  for (double t = 0; t < 2.6; t += 1.0 / 60) {
    Step();
    Draw();
    const std::string now = Drawn(counter);
    if (now != last) changes.emplace_back(t, now);
    last = now;
  }
  Shot("packs-02-food-filled");
  for (const engine::LogEntry& e : log.entries()) {
    EXPECT_EQ(e.text.find("buyFoodPackWithHC charges"), std::string::npos) << "the server charged another price: " << e.text;
  }
  const json::Value wallet = ServerState("virtualCurrency");
  EXPECT_EQ(wallet["HC"].get<int>(), 400 - price);
  // The server keeps the half, 250.5 + 749 = 999.5, while the client holds and draws 999.
  EXPECT_DOUBLE_EQ(ServerState("playerProgressData")["foodAmount"].get<double>(), 250.5 + 749);
  EXPECT_FLOAT_EQ(Player().Food, 999) << "whole units, as the reply is read";
  ASSERT_FALSE(changes.empty()) << "the counter never moved from " << shownBefore;
  EXPECT_GE(changes.front().first, 0.5 - 1.0 / 30) << "counted before its wait";
  EXPECT_LE(changes.back().first, 2.0 + 1.0 / 30) << "still counting after 2 s";
  EXPECT_EQ(changes.back().second, "999");
  EXPECT_GT(changes.size(), 2u) << "counted, not jumped";
  EXPECT_GE(changes.back().first, 1.5) << "ended early";
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
