#pragma once

#include <functional>

#include "market/PopupBuyResource.h"

namespace burrow {

// Offers the soft currency an upgrade or a market building lacks for its hard-currency price. The buy goes to the
// player data, which runs the continuation once the server has sold it.
class PopupBuySoftCurrency : public PopupBuyResource {
 public:
  using Callback = std::function<void()>;

  void SoftCurrencyNotEnough(int amountSC, int amountHC, Callback callback);
  void Buy() override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Callback _callback;
};

}  // namespace burrow
