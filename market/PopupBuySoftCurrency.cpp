#include "market/PopupBuySoftCurrency.h"

#include <string>
#include <utility>

#include "backend/records/GameUiTypes.h"
#include "core/GameEvents.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "player/PlayerData.h"

namespace burrow {

void PopupBuySoftCurrency::Awake() {
  if (auto* canvas = GetComponent<engine::ui::Canvas>()) {
    _canvas = canvas->refAs<engine::ui::Canvas>();
    canvas->set_enabled(false);
  }
  const auto show = [this](int amount, int price, Callback callback) { ShowPopup(amount, price, std::move(callback)); };
  GameEvents::OnSoftCurrencyIsNotEnoughToUpgradeZizerizModule.Add(this, show);
  GameEvents::OnSoftCurrencyIsNotEnoughToBuyAtMarket.Add(this, show);
}

void PopupBuySoftCurrency::OnDestroy() {
  GameEvents::OnSoftCurrencyIsNotEnoughToUpgradeZizerizModule.RemoveAll(this);
  GameEvents::OnSoftCurrencyIsNotEnoughToBuyAtMarket.RemoveAll(this);
}

bool PopupBuySoftCurrency::Shown() const { return _canvas && _canvas->enabled(); }

void PopupBuySoftCurrency::ShowPopup(int amountSC, int priceHC, Callback callback) {
  _amountSC = amountSC;
  _priceHC = priceHC;
  _callback = std::move(callback);
  if (_txtAmount) _txtAmount->text = std::to_string(amountSC);
  if (_txtPrice) _txtPrice->text = std::to_string(priceHC);
  if (!_canvas) return;
  if (animateOpen && _content) {
    animateOpen(*_canvas, _content->transform());
  } else {
    _canvas->set_enabled(true);
  }
}

void PopupBuySoftCurrency::Buy() {
  const PlayerData* player = PlayerData::Instance();
  if (!player) return;
  // The pop-up's values go with the event, so a later opening cannot change what is bought.
  const int amount = _amountSC;
  const int price = _priceHC;
  Callback callback = std::move(_callback);
  _callback = nullptr;
  if (_canvas) _canvas->set_enabled(false);
  if (player->HardCurrency < price) {
    GameEvents::OnOpenMarket.Invoke(MarketFocusType::GOLD);
  } else if (static_cast<float>(player->Money + amount) > player->MaxMoneyCapacity) {
    GameEvents::OnMaxCapacityWillBeSurpased.Invoke(ZizerizModuleSettingData::ZizerizModuleResources::MONEY);
  } else {
    GameEvents::OnBuySoftCurrencyWithHardCurrency.Invoke(amount, price, std::move(callback));
  }
}

void PopupBuySoftCurrency::Hide() {
  _callback = nullptr;
  if (_canvas) _canvas->set_enabled(false);
}

}  // namespace burrow
