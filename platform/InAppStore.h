#pragma once

// The platform's in-app store, as the game's store singleton uses it: products are
// registered by id, the store initialises once with a listener and later takes more
// products; a purchase completes or fails later, and a completed one stays pending until
// the game confirms it. Results arrive later, on the main thread (never inside the call).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class ProductType { Consumable, NonConsumable, Subscription };

struct ProductDefinition {
  std::string id;
  ProductType type = ProductType::Consumable;
  friend bool operator==(const ProductDefinition&, const ProductDefinition&) = default;
};

// A product as the store sells it.
struct Product {
  ProductDefinition definition;
  bool availableToPurchase = false;
  double localizedPrice = 0;     // in the store's currency
  std::string isoCurrencyCode;   // "EUR"
  std::string transactionId;     // of the purchase a completion reports; empty otherwise
};

enum class PurchaseProcessingResult { Complete, Pending };

enum class PurchaseFailureReason {
  PurchasingUnavailable,
  ProductUnavailable,
  UserCancelled,
  PaymentDeclined,
  DuplicateTransaction,
  Unknown,
};
const char* ToString(PurchaseFailureReason reason);

// Hears how the store's initialisation and its purchases went.
class IStoreListener {
 public:
  virtual ~IStoreListener() = default;
  virtual void OnInitializeFailed(const std::string& reason) = 0;
  // A completed purchase; Pending keeps it open until ConfirmPendingPurchase.
  virtual PurchaseProcessingResult ProcessPurchase(const Product& purchase) = 0;
  virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
  virtual void OnInitialized() = 0;
};

class IInAppStore {
 public:
  virtual ~IInAppStore() = default;

  // Configures the store with these products and starts its initialisation; the listener
  // must outlive the store's answer.
  virtual void Initialize(std::vector<ProductDefinition> products, IStoreListener* listener) = 0;
  // True once an initialisation has succeeded.
  virtual bool initialized() const = 0;
  // Adds products to an initialised store.
  virtual void FetchAdditionalProducts(std::vector<ProductDefinition> products, std::function<void()> onSuccess,
                                       std::function<void(const std::string& reason)> onFailure) = 0;
  // Every product the store knows, in the order it first heard of them.
  virtual std::vector<ProductDefinition> products() const = 0;
  // The product with this id as the store sells it, or none.
  virtual std::optional<Product> WithID(const std::string& id) const = 0;
  // Starts a purchase; the listener hears ProcessPurchase or OnPurchaseFailed later.
  virtual void InitiatePurchase(const std::string& id) = 0;
  // Closes a pending purchase (by its transaction id).
  virtual void ConfirmPendingPurchase(const Product& purchase) = 0;
};

// The game's own store: it answers on the next drain of the engine's main-thread queue
// (at once when no engine runs), prices products from `prices` and completes, fails or
// cancels purchases as `outcome` says. A completion is redeemed with the backend first
// ("RedeemLocalPurchase", the signed-in client's ticket); a refused redemption is a failure.
// Unconfirmed purchases are kept in `pendingFile` (when given) and delivered again after the
// next initialisation, without a second redemption.
class LocalInAppStore : public IInAppStore {
 public:
  enum class Outcome { Complete, Fail, Cancel, FailInitialise };
  // "complete", "fail", "cancel" or "failed-initialise".
  static std::optional<Outcome> ParseOutcome(std::string_view text);

  // A product's price in hundredths of the store currency (the catalog's "RM"), or none for
  // a product the store does not sell. Set by the app.
  static inline std::function<std::optional<int>(const std::string& id)> prices;

  LocalInAppStore() = default;
  explicit LocalInAppStore(std::string pendingFile);
  ~LocalInAppStore() override { *alive_ = false; }

  std::string currency = "EUR";
  Outcome outcome = Outcome::Complete;

  void Initialize(std::vector<ProductDefinition> products, IStoreListener* listener) override;
  bool initialized() const override { return initialized_; }
  void FetchAdditionalProducts(std::vector<ProductDefinition> products, std::function<void()> onSuccess,
                               std::function<void(const std::string& reason)> onFailure) override;
  std::vector<ProductDefinition> products() const override { return products_; }
  std::optional<Product> WithID(const std::string& id) const override;
  void InitiatePurchase(const std::string& id) override;
  void ConfirmPendingPurchase(const Product& purchase) override;

  int initializeCalls() const { return initializeCalls_; }
  int fetchCalls() const { return fetchCalls_; }
  // Purchases completed and not confirmed yet.
  const std::vector<Product>& pending() const { return pending_; }

 private:
  void Add(const std::vector<ProductDefinition>& products);
  void Complete(const std::string& id, const std::string& transactionId);
  void Deliver(Product purchase);
  void Fail(const std::string& id, PurchaseFailureReason reason);
  void LoadPending();
  void SavePending() const;

  std::vector<ProductDefinition> products_;
  std::vector<Product> pending_;
  std::string pendingFile_;
  IStoreListener* listener_ = nullptr;
  bool initialized_ = false;
  int initializeCalls_ = 0;
  int fetchCalls_ = 0;
  // Answers still queued check this, so a store that goes first answers nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The store the game uses; a local store until one is set.
class InAppStore {
 public:
  static IInAppStore& Current();
  // Replaces the store (null restores a fresh local one) and returns the previous one.
  static std::shared_ptr<IInAppStore> Set(std::shared_ptr<IInAppStore> store);
};

}  // namespace platform
