#include "market/Purchaser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/signin/Catalog.h"
#include "core/signin/PlayerProfile.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/InAppStore.h"

namespace burrow {
namespace {

std::vector<std::string> Ids(const platform::IInAppStore& store) {
  std::vector<std::string> ids;
  for (const auto& p : store.products()) ids.push_back(p.id);
  return ids;
}

class PurchaserTest : public ::testing::Test {
 protected:
  PurchaserTest() {
    previous_ = platform::InAppStore::Set(store_);
    Catalog::loaded = false;
    PlayerProfile::loaded = false;
  }
  ~PurchaserTest() override {
    platform::InAppStore::Set(std::move(previous_));
    Catalog::loaded = false;
    PlayerProfile::loaded = false;
  }
  void RunFor(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) engine_.Step(1.0 / 60);
  }

  engine::Engine engine_{std::make_shared<engine::ManualClock>()};
  std::shared_ptr<platform::LocalInAppStore> store_ = std::make_shared<platform::LocalInAppStore>();
  std::shared_ptr<platform::IInAppStore> previous_;
  engine::LogCapture log_;
};

TEST_F(PurchaserTest, RegistersOnlyOnceTheCatalogAndTheProfileAreLoaded) {
  Purchaser::Instance().InitializePurchasing({"hc_small", "offer"});
  RunFor(1);
  Catalog::loaded = true;  // the profile is still missing
  RunFor(1);
  EXPECT_EQ(store_->initializeCalls(), 0);

  PlayerProfile::loaded = true;
  engine_.Step(0.11);  // the next 100 ms check
  EXPECT_EQ(store_->initializeCalls(), 1);
  EXPECT_FALSE(Purchaser::Instance().IsInitialized());  // the store answers later
  engine_.Step(1.0 / 60);
  EXPECT_TRUE(Purchaser::Instance().IsInitialized());
  EXPECT_TRUE(log_.Contains("<b>Purchaser</b> - store initialised", engine::LogLevel::Info));
  EXPECT_EQ(Ids(*store_), (std::vector<std::string>{"hc_small", "offer"}));
  for (const auto& p : store_->products()) EXPECT_EQ(p.type, platform::ProductType::Consumable);
}

TEST_F(PurchaserTest, AnInitialisedStoreFetchesTheNewIdsAsAdditionalProducts) {
  Catalog::loaded = true;
  PlayerProfile::loaded = true;
  Purchaser::Instance().InitializePurchasing({"hc_small"});
  RunFor(0.1);
  ASSERT_TRUE(store_->initialized());

  Purchaser::Instance().InitializePurchasing({"hc_small", "offer"});
  RunFor(0.1);
  EXPECT_EQ(store_->initializeCalls(), 1);
  EXPECT_EQ(store_->fetchCalls(), 1);
  EXPECT_EQ(Ids(*store_), (std::vector<std::string>{"hc_small", "offer"}));
  EXPECT_TRUE(log_.Contains("<b>Purchaser</b> - additional products fetched", engine::LogLevel::Info));
}

}  // namespace
}  // namespace burrow
