/*
 * Drives the purchaser against a local in-app store on an engine stepped by hand, covering
 * registration, price texts, crediting by product id, failed purchases and redelivery at the next
 * start. The base fixture swaps in a store and clears the loaded flags; the second adds prices, a
 * backend that redeems or refuses, event listeners and the offer manager's objects. Answers arrive
 * while a test steps the engine, so it can look at the state before and after them. The purchaser
 * and the game's statics outlive a test, which is why the destructors undo the swaps.
 */
#include "market/Purchaser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <utility>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

#include "core/GameEvents.h"
#include "core/signin/MyProfile.h"
#include "core/signin/TitleData.h"
#include "core/signin/Catalog.h"
#include "core/signin/PlayerProfile.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "market/SmartPacksManager.h"
#include "platform/Analytics.h"
#include "platform/CloudOnlyBackendClient.h"
#include "platform/InAppStore.h"
#include "player/PlayerData.h"

namespace burrow {
namespace {

// Keeps the store's order and any duplicates, so comparing whole lists catches both a repeated id
// and a changed order.
std::vector<std::string> Ids(const platform::IInAppStore& store) {
  std::vector<std::string> ids;
  for (const auto& p : store.products()) ids.push_back(p.id);
  return ids;
}

class PurchaserTest : public ::testing::Test {
 protected:
  PurchaserTest() {
    previous_ = platform::InAppStore::Set(store_);
    // The flags are static: one left set by an earlier test would let registration go ahead
    // without waiting.
    Catalog::loaded = false;
    PlayerProfile::loaded = false;
  }
  ~PurchaserTest() override {
    platform::InAppStore::Set(std::move(previous_));
    Catalog::loaded = false;
    PlayerProfile::loaded = false;
  }
  // Advances in frames of 1/60 s, so RunFor(1) takes about sixty steps and delays and queued
  // answers get handled along the way.
  void RunFor(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) engine_.Step(1.0 / 60);
  }

  // Declared first, so it is built before the store and the log capture and destroyed after them.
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
  // Two seconds have passed, the second with the catalog loaded; a wait on the catalog alone would
  // have initialised the store by now.
  EXPECT_EQ(store_->initializeCalls(), 0);

  PlayerProfile::loaded = true;
  // A single step longer than the 100 ms delay is enough to wake the waiting task.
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
  // With both flags already up the wait loop is skipped, so a tenth of a second is enough for the
  // store to come up.
  Catalog::loaded = true;
  PlayerProfile::loaded = true;
  Purchaser::Instance().InitializePurchasing({"hc_small"});
  RunFor(0.1);
  ASSERT_TRUE(store_->initialized());

  Purchaser::Instance().InitializePurchasing({"hc_small", "offer"});
  RunFor(0.1);
  // Still one call: the second registration took the fetch branch. It named hc_small again, yet
  // the list below holds that id once.
  EXPECT_EQ(store_->initializeCalls(), 1);
  EXPECT_EQ(store_->fetchCalls(), 1);
  EXPECT_EQ(Ids(*store_), (std::vector<std::string>{"hc_small", "offer"}));
  EXPECT_TRUE(log_.Contains("<b>Purchaser</b> - additional products fetched", engine::LogLevel::Info));
}

// Redeems as the backend does: once per transaction id, or refuses everything.
class RedeemingBackend : public platform::CloudOnlyBackendClient {
 public:
  // Records the function's name and then reports an error. The record is what counts here:
  // Consumed looks for consumePacks in it.
  void ExecuteCloudScript(const platform::ExecuteCloudScriptRequest& req,
                          platform::ResultCallback<platform::ExecuteCloudScriptResult>,
                          platform::ErrorCallback onError) override {
    functions.push_back(req.functionName);
    // Queued rather than called directly, so the caller has returned before its error handler
    // runs.
    engine::Engine::Current().sharedQueue()->Post(
        [onError] { onError(platform::MakeBackendError(platform::BackendErrorCode::Unknown, "not faked")); });
  }
  void RedeemLocalPurchase(const platform::RedeemLocalPurchaseRequest& req,
                           platform::ResultCallback<platform::RedeemLocalPurchaseResult> onResult,
                           platform::ErrorCallback onError) override {
    redemptions.push_back(req);
    // insert gives true for a new transaction id and false for a repeat. This is settled at the
    // call, whereas refuse is read when the queued answer runs.
    const bool fresh = seen.insert(req.TransactionId).second;
    engine::Engine::Current().sharedQueue()->Post([this, fresh, onResult, onError] {
      if (refuse) return onError(platform::MakeBackendError(platform::BackendErrorCode::InvalidParams, "refused"));
      onResult({fresh});
    });
  }
  std::vector<platform::RedeemLocalPurchaseRequest> redemptions;
  std::vector<std::string> functions;  // the cloud functions called
  std::set<std::string> seen;
  bool refuse = false;
};

// A store up with priced products, a backend that redeems, and the game's events heard.
class PurchaserStoreTest : public PurchaserTest {
 protected:
  PurchaserStoreTest() {
    // Raised again after the base constructor cleared them, so StartStore registers without the
    // 100 ms wait.
    Catalog::loaded = true;
    PlayerProfile::loaded = true;
    // Installs the test's price source and keeps the earlier one for the destructor. An id without
    // an entry in prices_ has no price.
    previousPrices_ = std::exchange(platform::LocalInAppStore::prices, [this](const std::string& id) {
      const auto it = prices_.find(id);
      return it == prices_.end() ? std::nullopt : std::optional<int>(it->second);
    });
    previousBackend_ = platform::BackendClient::Set(backend_);
    // Start and end go into one list, so tests can check their order as well as their number.
    GameEvents::OnStartWaiting.Add(this, [this] { waits.push_back("start"); });
    GameEvents::OnEndWaiting.Add(this, [this] { waits.push_back("end"); });
    GameEvents::OnHCWasUpdatedAfterPurchase.Add(this, [this](int hc, std::string id) {
      hcUpdates.push_back({hc, id});
      // Thrown from inside the event that Credit raises, after the update is recorded, so it lands
      // in Credit's catch block.
      if (throwOnCredit) throw std::runtime_error("the balance is broken");
    });
    MyProfile::sessionTicket = "TICKET";
    TitleData::cloudscriptVersion = -1;
    // The offer manager asks the server through the player's service.
    engine_.CreateObject("PlayerData").AddComponent<PlayerData>();
    // Credit finds the offer manager through its Instance; without this object a bought pack would
    // leave no consumePacks call.
    engine_.CreateObject("SmartPacksManager").AddComponent<SmartPacksManager>();
  }
  ~PurchaserStoreTest() override {
    // The handlers capture this fixture; left registered, they would run on a destroyed object in
    // the next test.
    GameEvents::OnStartWaiting.RemoveAll(this);
    GameEvents::OnEndWaiting.RemoveAll(this);
    GameEvents::OnHCWasUpdatedAfterPurchase.RemoveAll(this);
    platform::BackendClient::Set(std::move(previousBackend_));
    // The installed price source captures this as well, so it has to be replaced before the
    // fixture is gone.
    platform::LocalInAppStore::prices = std::move(previousPrices_);
    // Keeps a purchase left pending from turning up in a later run of the same test.
    std::filesystem::remove(pendingFile_);
    MyProfile::sessionTicket.clear();
  }
  // Registers every priced id with `store` and steps until it is up.
  void StartStore(const std::shared_ptr<platform::LocalInAppStore>& store) {
    // Takes the place of the base fixture's store. previous_ is untouched, so the base destructor
    // still restores the one from before the test.
    platform::InAppStore::Set(store);
    std::vector<std::string> ids;
    for (const auto& [id, price] : prices_) ids.push_back(id);
    Purchaser::Instance().InitializePurchasing(ids);
    RunFor(0.3);
    // A failed ASSERT leaves just this helper; the calling test goes on.
    ASSERT_TRUE(store->initialized());
  }
  void Buy(const std::string& id) {
    // Steps on until the answers are in. A test that checks the moment between request and answer
    // calls BuyProductID itself.
    Purchaser::Instance().BuyProductID(id);
    RunFor(0.1);
  }
  // The grants the offer manager asked for after a bought pack.
  size_t Consumed() const {
    // Counts from the start of the test, so the effect of one purchase is the difference between
    // two calls.
    return static_cast<size_t>(std::count(backend_->functions.begin(), backend_->functions.end(), "consumePacks"));
  }

  // Prices are in hundredths: 499 is 4.99. The ids cover each way through Credit: hard currency, a
  // pack, both substrings at once, and neither with com.burrow.gift.
  std::map<std::string, int> prices_ = {{"com.burrow.hc.pouch", 499},  {"com.burrow.pack.starter", 123450},
                                        {"com.burrow.hc.pack.both", 50}, {"com.burrow.gift", 100000},
                                        {"com.burrow.hc.crate", 300}};
  std::shared_ptr<RedeemingBackend> backend_ = std::make_shared<RedeemingBackend>();
  // Named after the running test so that tests do not share a file. It must stay above filed_,
  // which is built from it, as members are initialised in order of declaration.
  std::string pendingFile_ = ::testing::TempDir() + "burrow_store_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json";
  std::shared_ptr<platform::LocalInAppStore> filed_ = std::make_shared<platform::LocalInAppStore>(pendingFile_);
  std::shared_ptr<platform::RecordingAnalytics> analytics_ = std::make_shared<platform::RecordingAnalytics>();
  platform::ScopedAnalytics scopedAnalytics_{analytics_};
  std::vector<std::string> waits;
  std::vector<std::pair<int, std::string>> hcUpdates;
  bool throwOnCredit = false;

 private:
  std::function<std::optional<int>(const std::string&)> previousPrices_;
  std::shared_ptr<platform::IBackendClient> previousBackend_;
};

TEST_F(PurchaserStoreTest, PriceTextsComeFromTheStoreInItsCurrency) {
  const Purchaser& purchaser = Purchaser::Instance();
  EXPECT_EQ(purchaser.GetItemLocalizedPrice("com.burrow.hc.pouch"), std::nullopt);  // the store is down
  EXPECT_EQ(purchaser.GetItemLocalizedFakePrice("com.burrow.hc.pouch", 0.5f), "");
  filed_->currency = "USD";
  StartStore(filed_);

  struct Case {
    std::string id;
    float discount;
    std::optional<std::string> price;
    std::string former;
  };
  // The former price is the price divided by what the discount leaves: 1234.50 / 0.5 = 2469 and 3
  // / 0.75 = 4. Trailing zeros are dropped, so 1234.50 reads 1,234.5.
  const Case cases[] = {
      {"com.burrow.pack.starter", 0.5f, "USD 1,234.5", "USD 2,469"},
      {"com.burrow.gift", 0.0f, "USD 1,000", "USD 1,000"},
      {"com.burrow.hc.pack.both", 0.5f, "USD 0.5", "USD 1"},
      {"com.burrow.hc.crate", 0.25f, "USD 3", "USD 4"},
      {"com.burrow.hc.crate", 1.0f, "USD 3", ""},  // no former price for a whole discount
      {"com.burrow.hc.crate", 1.5f, "USD 3", ""},
      {"com.burrow.unsold", 0.5f, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id + " at " + std::to_string(c.discount));
    EXPECT_EQ(purchaser.GetItemLocalizedPrice(c.id), c.price);
    EXPECT_EQ(purchaser.GetItemLocalizedFakePrice(c.id, c.discount), c.former);
    // Both answers rest on the same availability check, so a product has a price exactly when it
    // exists.
    EXPECT_EQ(purchaser.ProductExist(c.id), c.price.has_value());
  }
}

TEST_F(PurchaserStoreTest, EuroIsTheLocalStoresCurrencyAndFormerPricesUndoTheDiscount) {
  StartStore(filed_);
  EXPECT_EQ(Purchaser::Instance().GetItemLocalizedPrice("com.burrow.hc.pouch"), "EUR 4.99");
  // Half off leaves 0.5, and 4.99 / 0.5 = 9.98.
  EXPECT_EQ(Purchaser::Instance().GetItemLocalizedFakePrice("com.burrow.hc.pouch", 0.5f), "EUR 9.98");
}

TEST_F(PurchaserStoreTest, ACompletedPurchaseIsRedeemedThenCreditedByItsIdAndConfirmed) {
  StartStore(filed_);
  // The balance that the update event has to carry next to the product id.
  PlayerProfile::hc = 70;
  struct Case {
    std::string id;
    bool hc;
    bool pack;
    bool confirmed;
  };
  const Case cases[] = {
      {"com.burrow.hc.pouch", true, false, true},
      {"com.burrow.hc.pack.both", true, false, true},  // both substrings: hard currency only
      {"com.burrow.pack.starter", false, true, true},
      {"com.burrow.gift", false, false, false},  // nothing credited: left for a later start
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    backend_->redemptions.clear();
    hcUpdates.clear();
    waits.clear();
    analytics_->purchases.clear();
    // The pending list and the call record are not cleared between rows, so both are compared by
    // difference.
    const size_t consumedBefore = Consumed();
    const size_t pendingBefore = filed_->pending().size();

    Purchaser::Instance().BuyProductID(c.id);
    EXPECT_EQ(waits, std::vector<std::string>{"start"});
    EXPECT_TRUE(backend_->redemptions.empty());  // the store answers later, not inside the call
    RunFor(0.1);

    // Stops the test here if the list is empty, before the lines below index into it.
    ASSERT_EQ(backend_->redemptions.size(), 1u);
    EXPECT_EQ(backend_->redemptions[0].ItemId, c.id);
    EXPECT_FALSE(backend_->redemptions[0].TransactionId.empty());
    EXPECT_EQ(hcUpdates.size(), c.hc ? 1u : 0u);
    if (c.hc) {
      EXPECT_EQ(hcUpdates[0], (std::pair<int, std::string>{70, c.id}));
    }
    EXPECT_EQ(Consumed() - consumedBefore, c.pack ? 1u : 0u);
    EXPECT_EQ(filed_->pending().size() - pendingBefore, c.confirmed ? 0u : 1u);
    ASSERT_EQ(analytics_->purchases.size(), c.confirmed ? 1u : 0u);
    if (c.confirmed) {
      EXPECT_EQ(analytics_->purchases[0].productId, c.id);
      EXPECT_DOUBLE_EQ(analytics_->purchases[0].amount, prices_.at(c.id) / 100.0);
      EXPECT_EQ(analytics_->purchases[0].currency, "EUR");
    }
    // A pack ends the wait twice and hard currency once, so the test fixes a minimum count and the
    // last entry, not the whole list.
    ASSERT_GE(waits.size(), 2u);
    EXPECT_EQ(waits.back(), "end");
  }
  EXPECT_TRUE(log_.Contains("<b>Purchaser</b> - no crediting for product com.burrow.gift", engine::LogLevel::Error));
}

TEST_F(PurchaserStoreTest, FailedCancelledOrRefusedPurchasesCreditNothing) {
  struct Case {
    const char* name;
    platform::LocalInAppStore::Outcome outcome;
    bool refuse;
    const char* reason;
    size_t redemptions;
  };
  // A failed or cancelled payment ends before the backend is asked, hence no redemption. A refusal
  // comes from the backend, so one request was made.
  const Case cases[] = {
      {"fail", platform::LocalInAppStore::Outcome::Fail, false, "PaymentDeclined", 0},
      {"cancel", platform::LocalInAppStore::Outcome::Cancel, false, "UserCancelled", 0},
      {"refused", platform::LocalInAppStore::Outcome::Complete, true, "PurchasingUnavailable", 1},
  };
  StartStore(filed_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    filed_->outcome = c.outcome;
    backend_->refuse = c.refuse;
    backend_->redemptions.clear();
    waits.clear();
    Buy("com.burrow.hc.pouch");
    EXPECT_EQ(backend_->redemptions.size(), c.redemptions);
    EXPECT_TRUE(hcUpdates.empty());
    EXPECT_TRUE(filed_->pending().empty());
    EXPECT_TRUE(analytics_->purchases.empty());
    // One end event: Credit is not entered, and OnPurchaseFailed ends the wait alone.
    EXPECT_EQ(waits, (std::vector<std::string>{"start", "end"}));
    EXPECT_TRUE(log_.Contains(std::string("purchase of com.burrow.hc.pouch failed: ") + c.reason));
    // The log is not cleared between rows, so the refused row has to stay last; placed earlier,
    // its line would still be found when the other rows expect none.
    EXPECT_EQ(log_.Contains("Local store: the backend refused the purchase of com.burrow.hc.pouch"), c.refuse);
  }
}

TEST_F(PurchaserStoreTest, NothingIsBoughtWhileTheStoreIsDownOrForAnUnsoldProduct) {
  filed_->outcome = platform::LocalInAppStore::Outcome::FailInitialise;
  platform::InAppStore::Set(filed_);
  // Initialised directly, because StartStore asserts that the store comes up, and this outcome
  // makes it fail.
  filed_->Initialize({{"com.burrow.hc.pouch"}}, &Purchaser::Instance());
  RunFor(0.1);
  EXPECT_FALSE(Purchaser::Instance().IsInitialized());
  EXPECT_TRUE(log_.Contains("<b>Purchaser</b> - store initialisation failed", engine::LogLevel::Warning));
  Buy("com.burrow.hc.pouch");

  filed_->outcome = platform::LocalInAppStore::Outcome::Complete;
  StartStore(filed_);  // the same button works once the store is up
  Buy("com.burrow.unsold");
  // Covers both attempts above, the one with the store down and the one for the unsold product:
  // neither got as far as the start event.
  EXPECT_TRUE(waits.empty());
  EXPECT_TRUE(backend_->redemptions.empty());
  Buy("com.burrow.hc.pouch");
  EXPECT_EQ(backend_->redemptions.size(), 1u);
}

TEST_F(PurchaserStoreTest, ACreditThatThrowsStaysPendingAndComesBackOnceAtTheNextStart) {
  StartStore(filed_);
  throwOnCredit = true;
  Buy("com.burrow.hc.pouch");
  // The exception skipped the confirmation, so the store still holds the purchase.
  ASSERT_EQ(filed_->pending().size(), 1u);
  EXPECT_TRUE(log_.Contains("<b>Purchaser</b> - crediting com.burrow.hc.pouch failed: the balance is broken",
                            engine::LogLevel::Error));
  EXPECT_EQ(waits.back(), "end");
  // Tracking follows the crediting inside the same try block, so the throw skipped it too.
  EXPECT_TRUE(analytics_->purchases.empty());

  // The next start: a new store on the same file.
  throwOnCredit = false;
  hcUpdates.clear();
  auto next = std::make_shared<platform::LocalInAppStore>(pendingFile_);
  // The purchase is read back from the file on construction, before the store is started.
  ASSERT_EQ(next->pending().size(), 1u);
  // No Buy follows: bringing the store up is what delivers the pending purchase to ProcessPurchase
  // again.
  StartStore(next);
  EXPECT_EQ(hcUpdates.size(), 1u);
  EXPECT_TRUE(next->pending().empty());
  EXPECT_EQ(backend_->redemptions.size(), 1u);  // redeemed once, with the first delivery
  // Two deliveries but one report, made by the one that was credited through to the end.
  ASSERT_EQ(analytics_->purchases.size(), 1u);
  EXPECT_DOUBLE_EQ(analytics_->purchases[0].amount, 4.99);
  EXPECT_EQ(analytics_->purchases[0].currency, "EUR");

  // And not again at the one after.
  hcUpdates.clear();
  auto third = std::make_shared<platform::LocalInAppStore>(pendingFile_);
  StartStore(third);
  // Confirming took the purchase off the pending list, so another start has nothing to deliver.
  EXPECT_TRUE(hcUpdates.empty());
}

}  // namespace
}  // namespace burrow
