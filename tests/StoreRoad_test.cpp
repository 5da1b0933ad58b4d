// The catalog's real-money products on their way to the platform's store, through the
// client as the app builds it.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <stdexcept>

#include "core/GameEvents.h"
#include "core/signin/Catalog.h"
#include "core/signin/PlayerProfile.h"
#include "core/FennickUtils.h"
#include "core/signin/MyProfile.h"
#include "market/Purchaser.h"
#include "platform/InAppStore.h"
#include "tests/RoadTest.h"

namespace burrow::tests {
namespace {

class StoreRoadTest : public RoadTest {
 protected:
  // The client's own store, while it runs.
  platform::LocalInAppStore& Store() { return dynamic_cast<platform::LocalInAppStore&>(platform::InAppStore::Current()); }
};

TEST_F(StoreRoadTest, EveryPackAndOfferOfTheCatalogIsRegisteredWithTheStore) {
  ASSERT_TRUE(Launch());
  ASSERT_TRUE(StepUntil([&] { return Catalog::loaded && Purchaser::Instance().IsInitialized(); }, 5));
  StepSeconds(1);  // the later catalogs' registrations come as additional products

  const Catalog* catalog = Catalog::Instance();
  ASSERT_NE(catalog, nullptr);
  std::vector<std::string> expected;
  for (const auto& pack : catalog->hcPacks) expected.push_back(pack.id);
  for (const auto& offer : catalog->smartPacks) expected.push_back(offer->id);
  ASSERT_FALSE(catalog->hcPacks.empty());
  ASSERT_FALSE(catalog->smartPacks.empty());

  std::vector<std::string> registered;
  for (const platform::ProductDefinition& product : Store().products()) {
    EXPECT_EQ(product.type, platform::ProductType::Consumable) << product.id;
    registered.push_back(product.id);
  }
  std::sort(expected.begin(), expected.end());
  std::sort(registered.begin(), registered.end());
  EXPECT_EQ(registered, expected);
}

// A purchase through the whole client and the in-process backend: the store redeems it,
// the purchaser credits and confirms it.
class StorePurchaseRoadTest : public StoreRoadTest {
 protected:
  void TearDown() override {
    GameEvents::OnHCWasUpdatedAfterPurchase.RemoveAll(this);
    StoreRoadTest::TearDown();
  }
  // Launches and waits for the store to be up; the cheapest gold pack.
  Catalog::CurrencyPack LaunchToStore() {
    EXPECT_TRUE(Launch());
    EXPECT_TRUE(StepUntil([&] { return Catalog::loaded && Purchaser::Instance().IsInitialized(); }, 5));
    StepSeconds(1);
    return Catalog::Instance()->hcPacks.at(0);
  }
  size_t Redeemed() {
    const engine::json::Value ledger = ServerState("_purchases");
    return ledger.is_array() ? ledger.size() : 0;
  }
  // The balance the server reports, read back as the purchaser does after a purchase.
  int ServerHc() {
    MyProfile::ReadCurrencyBalances().Forget();
    StepSeconds(0.5);
    return PlayerProfile::hc;
  }
};

TEST_F(StorePurchaseRoadTest, ACompletedGoldPackIsCreditedOnceByTheServerAndConfirmed) {
  const Catalog::CurrencyPack pack = LaunchToStore();
  ASSERT_GT(pack.amount, 0);
  ASSERT_EQ(Purchaser::Instance().GetItemLocalizedPrice(pack.id),
            "EUR " + FennickUtils::GetFormattedNumber(pack.price / 100.0));
  const int before = ServerHc();

  Purchaser::Instance().BuyProductID(pack.id);
  StepSeconds(1);
  EXPECT_EQ(Redeemed(), 1u);
  EXPECT_EQ(PlayerProfile::hc, before + pack.amount);  // re-read after the purchase
  EXPECT_TRUE(Store().pending().empty());
  EXPECT_EQ(ServerHc(), before + pack.amount);
}

TEST_F(StorePurchaseRoadTest, ACancelledPurchaseChangesNothing) {
  const Catalog::CurrencyPack pack = LaunchToStore();
  const int before = ServerHc();
  Store().outcome = platform::LocalInAppStore::Outcome::Cancel;
  Purchaser::Instance().BuyProductID(pack.id);
  StepSeconds(1);
  EXPECT_EQ(Redeemed(), 0u);
  EXPECT_TRUE(Store().pending().empty());
  EXPECT_EQ(ServerHc(), before);
}

TEST_F(StorePurchaseRoadTest, APurchaseStoppedBeforeItsConfirmationComesAgainAndIsCreditedOnce) {
  const Catalog::CurrencyPack pack = LaunchToStore();
  const int before = ServerHc();
  GameEvents::OnHCWasUpdatedAfterPurchase.Add(this, [](int, std::string) { throw std::runtime_error("stopped"); });
  Purchaser::Instance().BuyProductID(pack.id);
  StepSeconds(1);
  GameEvents::OnHCWasUpdatedAfterPurchase.RemoveAll(this);
  ASSERT_EQ(Store().pending().size(), 1u);
  Quit();

  // The next start.
  int delivered = 0;
  GameEvents::OnHCWasUpdatedAfterPurchase.Add(this, [&](int, std::string id) { delivered += id == pack.id; });
  LaunchToStore();
  EXPECT_EQ(delivered, 1);
  EXPECT_TRUE(Store().pending().empty());
  EXPECT_EQ(Redeemed(), 1u);
  EXPECT_EQ(ServerHc(), before + pack.amount);
}

}  // namespace
}  // namespace burrow::tests
