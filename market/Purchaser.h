#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Task.h"
#include "platform/InAppStore.h"

namespace burrow {

// The game's store: registers the catalog's real-money products with the platform's in-app
// store, buys them, credits completed purchases by product id and gives the price texts.
class Purchaser : public platform::IStoreListener {
 public:
  // Created on first use, lives for the whole process.
  static Purchaser& Instance();

  // Returns at once. Waits (100 ms steps of real time) until the catalog and the profile are
  // loaded, then registers one consumable product per id: as additional products when the
  // store is already initialised, else by initialising the store with them.
  void InitializePurchasing(std::vector<std::string> ids);

  // Shows the waiting spinner and starts the purchase; nothing while the store is down or
  // does not sell the product.
  void BuyProductID(const std::string& productId);

  // "EUR 4.99", or none while the store is down or does not sell the product.
  std::optional<std::string> GetItemLocalizedPrice(const std::string& id) const;
  // The former price before `discount` (a fraction), or empty in the same cases and for a
  // discount of 1 or more.
  std::string GetItemLocalizedFakePrice(const std::string& id, float discount) const;

  bool IsInitialized() const;
  bool ProductExist(const std::string& productId) const;

  void OnInitializeFailed(const std::string& reason) override;
  platform::PurchaseProcessingResult ProcessPurchase(const platform::Product& purchase) override;
  void OnPurchaseFailed(const platform::Product& product, platform::PurchaseFailureReason reason) override;
  void OnInitialized() override;

 private:
  Purchaser() = default;
  static engine::Task<void> RegisterWhenLoaded(Purchaser& self, std::vector<std::string> ids);
  // Credits by id, reports and confirms; a purchase left unconfirmed comes again at the
  // next start.
  void Credit(const platform::Product& purchase);
  std::optional<platform::Product> Available(const std::string& id) const;
};

}  // namespace burrow
