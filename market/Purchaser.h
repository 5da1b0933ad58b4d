#pragma once

#include <string>
#include <vector>

#include "engine/Task.h"
#include "platform/InAppStore.h"

namespace burrow {

// The game's store: registers the catalog's real-money products with the platform's in-app
// store. So far only the registration; buying comes with the market.
class Purchaser : public platform::IStoreListener {
 public:
  // Created on first use, lives for the whole process.
  static Purchaser& Instance();

  // Returns at once. Waits (100 ms steps of real time) until the catalog and the profile are
  // loaded, then registers one consumable product per id: as additional products when the
  // store is already initialised, else by initialising the store with them.
  void InitializePurchasing(std::vector<std::string> ids);

  bool IsInitialized() const;

  void OnInitialized() override;
  void OnInitializeFailed(const std::string& reason) override;

 private:
  Purchaser() = default;
  static engine::Task<void> RegisterWhenLoaded(Purchaser& self, std::vector<std::string> ids);
};

}  // namespace burrow
