#include "market/Purchaser.h"

#include <utility>

#include "core/signin/Catalog.h"
#include "core/signin/PlayerProfile.h"
#include "engine/Log.h"

namespace burrow {

Purchaser& Purchaser::Instance() {
  static Purchaser instance;
  return instance;
}

void Purchaser::InitializePurchasing(std::vector<std::string> ids) {
  RegisterWhenLoaded(*this, std::move(ids)).Forget();
}

engine::Task<void> Purchaser::RegisterWhenLoaded(Purchaser& self, std::vector<std::string> ids) {
  while (!Catalog::loaded || !PlayerProfile::loaded) co_await engine::Delay(100);

  std::vector<platform::ProductDefinition> products;
  products.reserve(ids.size());
  for (std::string& id : ids) products.push_back({std::move(id), platform::ProductType::Consumable});

  platform::IInAppStore& store = platform::InAppStore::Current();
  if (store.initialized()) {
    store.FetchAdditionalProducts(
        std::move(products), [] { engine::Log::Info("<b>Purchaser</b> - additional products fetched"); },
        [](const std::string& reason) {
          engine::Log::Warning("<b>Purchaser</b> - fetching additional products failed: " + reason);
        });
  } else {
    store.Initialize(std::move(products), &self);
  }
}

bool Purchaser::IsInitialized() const { return platform::InAppStore::Current().initialized(); }

void Purchaser::OnInitialized() { engine::Log::Info("<b>Purchaser</b> - store initialised"); }

void Purchaser::OnInitializeFailed(const std::string& reason) {
  engine::Log::Warning("<b>Purchaser</b> - store initialisation failed: " + reason);
}

}  // namespace burrow
