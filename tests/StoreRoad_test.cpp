// The catalog's real-money products on their way to the platform's store, through the
// client as the app builds it.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/signin/Catalog.h"
#include "market/Purchaser.h"
#include "platform/InAppStore.h"
#include "tests/RoadTest.h"

namespace burrow::tests {
namespace {

class StoreRoadTest : public RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    previousStore_ = platform::InAppStore::Set(store_);
  }
  void TearDown() override {
    RoadTest::TearDown();
    platform::InAppStore::Set(std::move(previousStore_));
  }

  std::shared_ptr<platform::LocalInAppStore> store_ = std::make_shared<platform::LocalInAppStore>();
  std::shared_ptr<platform::IInAppStore> previousStore_;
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
  for (const platform::ProductDefinition& product : store_->products()) {
    EXPECT_EQ(product.type, platform::ProductType::Consumable) << product.id;
    registered.push_back(product.id);
  }
  std::sort(expected.begin(), expected.end());
  std::sort(registered.begin(), registered.end());
  EXPECT_EQ(registered, expected);
}

}  // namespace
}  // namespace burrow::tests
