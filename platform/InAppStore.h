#pragma once

// The platform's in-app store, as the game's store singleton uses it: products are
// registered by id, the store initialises once with a listener and later takes more
// products. Results arrive later, on the main thread (never inside the call). The one
// implementation so far is local and only records what it was given; the real-money store
// comes with the market.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class ProductType { Consumable, NonConsumable, Subscription };

struct ProductDefinition {
  std::string id;
  ProductType type = ProductType::Consumable;
  friend bool operator==(const ProductDefinition&, const ProductDefinition&) = default;
};

// Hears how the store's initialisation went.
class IStoreListener {
 public:
  virtual ~IStoreListener() = default;
  virtual void OnInitialized() = 0;
  virtual void OnInitializeFailed(const std::string& reason) = 0;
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
};

// A store that sells nothing: it records the products and answers every request with
// success on the next drain of the engine's main-thread queue (at once when no engine runs).
class LocalInAppStore : public IInAppStore {
 public:
  ~LocalInAppStore() override { *alive_ = false; }

  void Initialize(std::vector<ProductDefinition> products, IStoreListener* listener) override;
  bool initialized() const override { return initialized_; }
  void FetchAdditionalProducts(std::vector<ProductDefinition> products, std::function<void()> onSuccess,
                               std::function<void(const std::string& reason)> onFailure) override;
  std::vector<ProductDefinition> products() const override { return products_; }

  int initializeCalls() const { return initializeCalls_; }
  int fetchCalls() const { return fetchCalls_; }

 private:
  void Add(const std::vector<ProductDefinition>& products);

  std::vector<ProductDefinition> products_;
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
