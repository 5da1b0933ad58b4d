/*
 * Registers products with the in-app store, starts purchases and turns completed ones into hard
 * currency or packs. A purchase goes from BuyProductID to the store and comes back through
 * ProcessPurchase or OnPurchaseFailed, with the waiting events around it. The price and existence
 * queries share one check with buying, so they agree on what is for sale. Confirmation comes after
 * crediting, so a credit that throws leaves the purchase with the store.
 */
#include "market/Purchaser.h"

#include <exception>
#include <utility>

#include "core/FennickUtils.h"
#include "core/GameEvents.h"
#include "core/signin/Catalog.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "engine/Log.h"
#include "market/SmartPacksManager.h"
#include "ui/services/MyAnalytics.h"

namespace burrow {

Purchaser& Purchaser::Instance() {
  static Purchaser instance;
  return instance;
}

void Purchaser::InitializePurchasing(std::vector<std::string> ids) {
  RegisterWhenLoaded(*this, std::move(ids)).Forget();
}

// The coroutine outlives the call that started it: it owns its ids by value, and the reference
// stays valid because the instance is static. Both flags are tested again on each turn, so they
// may come up in either order.
engine::Task<void> Purchaser::RegisterWhenLoaded(Purchaser& self, std::vector<std::string> ids) {
  while (!Catalog::loaded || !PlayerProfile::loaded) co_await engine::Delay(100);

  std::vector<platform::ProductDefinition> products;
  products.reserve(ids.size());
  for (std::string& id : ids) products.push_back({std::move(id), platform::ProductType::Consumable});

  platform::IInAppStore& store = platform::InAppStore::Current();
  // Asked after the wait, because another registration may have brought the store up meanwhile.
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

std::optional<platform::Product> Purchaser::Available(const std::string& id) const {
  if (!IsInitialized()) return std::nullopt;
  std::optional<platform::Product> product = platform::InAppStore::Current().WithID(id);
  if (!product || !product->availableToPurchase) return std::nullopt;
  return product;
}

bool Purchaser::ProductExist(const std::string& productId) const { return Available(productId).has_value(); }

void Purchaser::BuyProductID(const std::string& productId) {
  if (!Available(productId)) return;
  // Raised after the check: a dropped request gets no answer that would end the wait.
  GameEvents::OnStartWaiting.Invoke();
  platform::InAppStore::Current().InitiatePurchase(productId);
}

std::optional<std::string> Purchaser::GetItemLocalizedPrice(const std::string& id) const {
  const std::optional<platform::Product> product = Available(id);
  if (!product) return std::nullopt;
  return product->isoCurrencyCode + " " + FennickUtils::GetFormattedNumber(product->localizedPrice);
}

std::string Purchaser::GetItemLocalizedFakePrice(const std::string& id, float discount) const {
  const std::optional<platform::Product> product = Available(id);
  if (!product) return {};
  // A price of 3 at a discount of 0.25 gives 3 / 0.75 = 4. The negated test below also turns away
  // a NaN discount.
  const double remaining = static_cast<double>(1.0f - discount);
  if (!(remaining > 0)) return {};  // no former price for a discount of everything or more
  return product->isoCurrencyCode + " " + FennickUtils::GetFormattedNumber(product->localizedPrice / remaining);
}

platform::PurchaseProcessingResult Purchaser::ProcessPurchase(const platform::Product& purchase) {
  Credit(purchase);
  // Pending even when Credit has already confirmed: finishing a purchase is left to
  // ConfirmPendingPurchase.
  return platform::PurchaseProcessingResult::Pending;
}

void Purchaser::Credit(const platform::Product& purchase) {
  const std::string& id = purchase.definition.id;
  try {
    // Tested before the pack branch, so an id with both substrings, such as
    // com.burrow.hc.pack.both, is credited as hard currency alone.
    if (id.find(".hc") != std::string::npos) {
      if (MyProfile* profile = MyProfile::Instance()) profile->UpdateCurrencys(id);
      GameEvents::OnHCWasUpdatedAfterPurchase.Invoke(PlayerProfile::hc, id);
    } else if (id.find("pack.") != std::string::npos) {
      if (SmartPacksManager* packs = SmartPacksManager::Instance()) packs->PackWasConsumed(id);
      GameEvents::OnEndWaiting.Invoke();
    } else {
      // Nothing was credited: confirming would lose the payment.
      engine::Log::Error("<b>Purchaser</b> - no crediting for product " + id + "; the purchase stays unconfirmed");
      GameEvents::OnEndWaiting.Invoke();
      // Leaves before the reporting and confirming below, having ended the wait itself.
      return;
    }
    MyAnalytics::TrackPurchase(id, purchase.localizedPrice, purchase.isoCurrencyCode);
    platform::InAppStore::Current().ConfirmPendingPurchase(purchase);
  } catch (const std::exception& e) {
    engine::Log::Error("<b>Purchaser</b> - crediting " + id + " failed: " + e.what() +
                       "; the purchase stays unconfirmed");
  }
  // Reached after a throw too, so the wait ends either way. For a pack this is the second end
  // event, so handlers must accept a repeat.
  GameEvents::OnEndWaiting.Invoke();
}

void Purchaser::OnPurchaseFailed(const platform::Product& product, platform::PurchaseFailureReason reason) {
  engine::Log::Info("<b>Purchaser</b> - purchase of " + product.definition.id +
                    " failed: " + platform::ToString(reason));
  GameEvents::OnEndWaiting.Invoke();
}

void Purchaser::OnInitialized() { engine::Log::Info("<b>Purchaser</b> - store initialised"); }

void Purchaser::OnInitializeFailed(const std::string& reason) {
  engine::Log::Warning("<b>Purchaser</b> - store initialisation failed: " + reason);
}

}  // namespace burrow
