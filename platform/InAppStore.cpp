/*
 * Plays an in-app store without taking payment: a purchase is priced by the app's function,
 * redeemed with the backend, kept as pending and handed to the listener. Initialize has to succeed
 * first, since its answer sets the listener and opens the store for purchases. InitiatePurchase
 * then leads, through the backend's reply, to Complete or Fail; ConfirmPendingPurchase ends what
 * Complete began. Answers are put off through AnswerLater and check `alive_` before they touch the
 * store. The pending list is mirrored in a file, so that an unconfirmed purchase comes again after
 * a restart.
 */
#include "platform/InAppStore.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <utility>

#include "engine/FileUtil.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "platform/AnswerLater.h"
#include "platform/BackendClient.h"

namespace platform {

// One pending purchase as the file holds it. Price and currency are left out, because Deliver
// looks them up afresh.
struct StoredPurchase {
  std::string id;
  std::string transactionId;
  BURROW_JSON_RECORD(StoredPurchase, id, transactionId)
};

namespace {

// Gives the listener a product to hear about when the store doesn't know the id: not available,
// price 0.
Product Unpriced(const std::string& id) {
  Product product;
  product.definition = {id, ProductType::Consumable};
  return product;
}

// Unique across runs and stores: the backend redeems each transaction id once.
std::string NewTransactionId() {
  static std::mt19937_64 random{std::random_device{}()};
  // The longest text is 6 characters of prefix, 32 hex digits and the terminator, 39 in all.
  char text[40];
  std::snprintf(text, sizeof text, "local-%016llx%016llx", static_cast<unsigned long long>(random()),
                static_cast<unsigned long long>(random()));
  return text;
}

// Made on first use, and returned by reference so that Set can replace it.
std::shared_ptr<IInAppStore>& CurrentStore() {
  static std::shared_ptr<IInAppStore> store = std::make_shared<LocalInAppStore>();
  return store;
}

}  // namespace

void LocalInAppStore::Add(const std::vector<ProductDefinition>& products) {
  for (const ProductDefinition& p : products) {
    // The first definition of an id stays: a later one with another type is ignored. Ids a, b, a
    // in one call give a, b.
    const bool known = std::any_of(products_.begin(), products_.end(),
                                   [&](const ProductDefinition& have) { return have.id == p.id; });
    if (!known) products_.push_back(p);
  }
}

const char* ToString(PurchaseFailureReason reason) {
  switch (reason) {
    case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
    case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
    case PurchaseFailureReason::UserCancelled: return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
    case PurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
    // There is no default case, so a compiler can warn when a new reason is left out here.
    case PurchaseFailureReason::Unknown: break;
  }
  return "Unknown";
}

std::optional<LocalInAppStore::Outcome> LocalInAppStore::ParseOutcome(std::string_view text) {
  if (text == "complete") return Outcome::Complete;
  if (text == "fail") return Outcome::Fail;
  if (text == "cancel") return Outcome::Cancel;
  if (text == "failed-initialise") return Outcome::FailInitialise;
  return std::nullopt;
}

LocalInAppStore::LocalInAppStore(std::string pendingFile) : pendingFile_(std::move(pendingFile)) { LoadPending(); }

void LocalInAppStore::Initialize(std::vector<ProductDefinition> products, IStoreListener* listener) {
  ++initializeCalls_;
  // Added at once, before the answer, so the products are known even when the initialisation then
  // fails.
  Add(products);
  // The lambda holds its own share of the flag, which therefore outlives the store and can be read
  // before any member is. `outcome` counts as it stands when the answer runs.
  AnswerLater([alive = alive_, this, listener] {
    if (!*alive) return;
    if (outcome == Outcome::FailInitialise) {
      if (listener) listener->OnInitializeFailed("PurchasingUnavailable");
      return;
    }
    const bool first = !initialized_;
    initialized_ = true;
    listener_ = listener;
    if (!listener) return;
    listener->OnInitialized();
    if (!first) return;  // a repeated initialisation delivers nothing twice
    // What the game did not confirm last time comes again; it was redeemed then.
    const std::vector<Product> again = pending_;
    // Goes over a copy, because a delivery that the listener completes erases from `pending_`. The
    // flag is read again each time, since the listener's code has run in between.
    for (const Product& purchase : again) {
      if (!*alive) return;
      Deliver(purchase);
    }
  });
}

std::optional<Product> LocalInAppStore::WithID(const std::string& id) const {
  const auto it = std::find_if(products_.begin(), products_.end(),
                               [&](const ProductDefinition& p) { return p.id == id; });
  if (it == products_.end()) return std::nullopt;
  Product product;
  product.definition = *it;
  product.isoCurrencyCode = currency;
  // A product without a price is still returned, but not as available. Zero counts as a price and
  // a negative number as none; 199 becomes 1.99. An unset `prices` is tested first, as calling an
  // empty std::function throws.
  if (const std::optional<int> hundredths = prices ? prices(id) : std::nullopt; hundredths && *hundredths >= 0) {
    product.availableToPurchase = true;
    product.localizedPrice = *hundredths / 100.0;
  }
  return product;
}

void LocalInAppStore::InitiatePurchase(const std::string& id) {
  AnswerLater([alive = alive_, this, id] {
    if (!*alive) return;
    const std::optional<Product> product = WithID(id);
    if (!initialized_) return Fail(id, PurchaseFailureReason::PurchasingUnavailable);
    if (!product || !product->availableToPurchase) return Fail(id, PurchaseFailureReason::ProductUnavailable);
    // Cancel and Fail end here, before the backend is asked, so nothing is redeemed.
    // FailInitialise matters only to Initialize; a store already initialised sells as with
    // Complete.
    switch (outcome) {
      case Outcome::Cancel: return Fail(id, PurchaseFailureReason::UserCancelled);
      case Outcome::Fail: return Fail(id, PurchaseFailureReason::PaymentDeclined);
      case Outcome::FailInitialise:
      case Outcome::Complete: break;
    }
    IBackendClient* backend = BackendClient::Current();
    if (!backend) return Fail(id, PurchaseFailureReason::PurchasingUnavailable);
    // Made before the request, so that the backend and the pending record hold the same id.
    const std::string transactionId = NewTransactionId();
    backend->RedeemLocalPurchase(
        {id, transactionId},
        [alive, this, id, transactionId](const RedeemLocalPurchaseResult& result) {
          // Checked once more, because the store may have gone while the backend was working.
          if (!*alive) return;
          if (!result.Granted) return Fail(id, PurchaseFailureReason::DuplicateTransaction);
          Complete(id, transactionId);
        },
        [alive, this, id](const BackendError& error) {
          if (!*alive) return;
          engine::Log::Warning("Local store: the backend refused the purchase of " + id + ": " + error.errorName + " " +
                               error.errorMessage);
          // The listener gets only this general reason; the backend's own words go to the log.
          Fail(id, PurchaseFailureReason::PurchasingUnavailable);
        });
  });
}

void LocalInAppStore::Fail(const std::string& id, PurchaseFailureReason reason) {
  if (!listener_) return;
  Product product = WithID(id).value_or(Unpriced(id));
  listener_->OnPurchaseFailed(product, reason);
}

void LocalInAppStore::Complete(const std::string& id, const std::string& transactionId) {
  Product purchase = WithID(id).value_or(Unpriced(id));
  purchase.transactionId = transactionId;
  pending_.push_back(purchase);
  // Saved before the listener hears of it: the backend has already redeemed the purchase, so if
  // the process ended during delivery, it would otherwise be lost.
  SavePending();
  Deliver(std::move(purchase));
}

void LocalInAppStore::Deliver(Product purchase) {
  // Without a listener the purchase simply stays pending.
  if (!listener_) return;
  if (std::optional<Product> priced = WithID(purchase.definition.id)) {  // one kept in the file has no price
    priced->transactionId = purchase.transactionId;
    purchase = std::move(*priced);
  }
  // An answer of Pending leaves the purchase in the list and the file until the game confirms it.
  if (listener_->ProcessPurchase(purchase) == PurchaseProcessingResult::Complete) ConfirmPendingPurchase(purchase);
}

void LocalInAppStore::ConfirmPendingPurchase(const Product& purchase) {
  const auto before = pending_.size();
  // Matched by transaction, not by product, so two purchases of the same product are confirmed one
  // by one. An unknown transaction changes nothing and writes no file.
  std::erase_if(pending_, [&](const Product& p) { return p.transactionId == purchase.transactionId; });
  if (pending_.size() != before) SavePending();
}

void LocalInAppStore::LoadPending() {
  if (pendingFile_.empty()) return;
  bool missing = false;
  std::string error;
  const std::optional<std::string> text = engine::ReadWholeFile(pendingFile_, missing, error);
  if (!text) {
    // No file yet is the normal first run and isn't logged.
    if (!missing) engine::Log::Error("Local store: cannot read " + pendingFile_ + ": " + error);
    return;
  }
  try {
    // The whole text is parsed before the first purchase is added, so a malformed file adds none
    // and the store starts without them.
    for (const StoredPurchase& stored : engine::json::Parse<std::vector<StoredPurchase>>(*text)) {
      Product purchase = Unpriced(stored.id);
      purchase.transactionId = stored.transactionId;
      pending_.push_back(std::move(purchase));
    }
  } catch (const std::exception& e) {
    engine::Log::Error("Local store: " + pendingFile_ + " is unreadable: " + e.what());
  }
}

// Rewrites the whole list each time; when the last purchase is confirmed, an empty list is
// written. A failed write is only logged, and the list in memory stays as it is.
void LocalInAppStore::SavePending() const {
  if (pendingFile_.empty()) return;
  std::vector<StoredPurchase> stored;
  for (const Product& p : pending_) stored.push_back({p.definition.id, p.transactionId});
  std::string error;
  if (!engine::WriteFileAtomically(pendingFile_, engine::json::Dump(stored), error)) {
    engine::Log::Error("Local store: cannot write " + pendingFile_ + ": " + error);
  }
}

void LocalInAppStore::FetchAdditionalProducts(std::vector<ProductDefinition> products, std::function<void()> onSuccess,
                                              std::function<void(const std::string& reason)> onFailure) {
  ++fetchCalls_;
  // Decided at the call, not when the answer runs: products refused here are not added, even if
  // the store is initialised in the meantime.
  if (!initialized_) {
    AnswerLater([alive = alive_, onFailure = std::move(onFailure)] {
      if (*alive && onFailure) onFailure("the store is not initialised");
    });
    return;
  }
  // Added before the answer, so onSuccess can already look them up.
  Add(products);
  AnswerLater([alive = alive_, onSuccess = std::move(onSuccess)] {
    if (*alive && onSuccess) onSuccess();
  });
}

IInAppStore& InAppStore::Current() { return *CurrentStore(); }

std::shared_ptr<IInAppStore> InAppStore::Set(std::shared_ptr<IInAppStore> store) {
  // The old store is moved out, not destroyed. If the caller drops it and nobody else holds it, a
  // local store's queued answers then do nothing.
  auto previous = std::move(CurrentStore());
  CurrentStore() = store ? std::move(store) : std::make_shared<LocalInAppStore>();
  return previous;
}

}  // namespace platform
