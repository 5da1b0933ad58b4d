/*
 * Offers soft currency at a price the asker has already worked out, and keeps the asker's
 * continuation until the buy. Buy hands that continuation on with the purchase event and does not
 * run it itself. Cancelling, a trip to the market and a capacity warning all leave it unrun.
 */
#include "market/PopupBuySoftCurrency.h"

#include <utility>

#include "core/GameEvents.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {

void PopupBuySoftCurrency::Awake() {
  PopupBuyResource::Awake();
  // Both events carry the same arguments, so one handler serves them.
  const auto show = [this](int amount, int price, Callback callback) {
    SoftCurrencyNotEnough(amount, price, std::move(callback));
  };
  GameEvents::OnSoftCurrencyIsNotEnoughToUpgradeZizerizModule.Add(this, show);
  GameEvents::OnSoftCurrencyIsNotEnoughToBuyAtMarket.Add(this, show);
}

void PopupBuySoftCurrency::OnDestroy() {
  PopupBuyResource::OnDestroy();
  GameEvents::OnSoftCurrencyIsNotEnoughToUpgradeZizerizModule.RemoveAll(this);
  GameEvents::OnSoftCurrencyIsNotEnoughToBuyAtMarket.RemoveAll(this);
}

void PopupBuySoftCurrency::SoftCurrencyNotEnough(int amountSC, int amountHC, Callback callback) {
  _callback = std::move(callback);
  Open(amountSC, amountHC);
}

void PopupBuySoftCurrency::Buy() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  const PlayerData* player = Player();
  if (player && !SentToTheMarket(MarketFocusType::GOLD)) {
    // A sum equal to the capacity still passes: 750 and 250 more fit in 1000, but 800 and 250 more
    // do not.
    if (static_cast<float>(player->Money + _amount) > player->MaxMoneyCapacity) {
      GameEvents::OnMaxCapacityWillBeSurpased.Invoke(ZizerizModuleSettingData::ZizerizModuleResources::MONEY);
    } else {
      GameEvents::OnBuySoftCurrencyWithHardCurrency.Invoke(_amount, _amountHC, _callback);
    }
  }
  Hide();
}

}  // namespace burrow
