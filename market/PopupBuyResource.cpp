/*
 * Holds the state and steps shared by the hard-currency offers. A derived popup calls Open with an
 * amount and a price; both are stored, and its Buy reads them later. Buy asks SentToTheMarket
 * first and goes on to a purchase only when that returns false.
 */
#include "market/PopupBuyResource.h"

#include <string>

#include "backend/records/GameUiTypes.h"
#include "core/GameEvents.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "market/PopupOpening.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {

void PopupBuyResource::Awake() {
  if (auto* canvas = GetComponent<engine::ui::Canvas>()) {
    _canvas = canvas->refAs<engine::ui::Canvas>();
    canvas->set_enabled(false);
  }
  GameEvents::StartGame.Add(this, [this](PlayerData& data) { _playerData = data.refAs<PlayerData>(); });
}

void PopupBuyResource::OnDestroy() { GameEvents::StartGame.RemoveAll(this); }

PlayerData* PopupBuyResource::Player() const {
  if (PlayerData* player = _playerData.get()) return player;
  return PlayerData::Instance();
}

bool PopupBuyResource::Shown() const { return _canvas && _canvas->enabled(); }

// Gives a default colour when there is no button or it has no image.
engine::Color PopupBuyResource::BuyTint() const {
  const auto* image = _btnBuy ? _btnBuy->GetComponent<engine::ui::Image>() : nullptr;
  return image ? image->color : engine::Color{};
}

void PopupBuyResource::Open(int amount, int amountHC) {
  _amount = amount;
  _amountHC = amountHC;
  if (_txtNewAmount) _txtNewAmount->text = std::to_string(amount);
  if (_txtCost) _txtCost->text = std::to_string(amountHC);
  // Tinted only: a player short of hard currency may still press it and be sent for more.
  if (auto* image = _btnBuy ? _btnBuy->GetComponent<engine::ui::Image>() : nullptr) {
    const PlayerData* player = Player();
    // With a price of 3, a player holding 2 gets the disabled tint and one holding 3 the enabled
    // one. Without a player it is tinted as enabled.
    image->color = player && player->HardCurrency < amountHC ? _colorDisable : _colorEnable;
  }
  if (_canvas) PopupOpening::Open(*_canvas, _content.get());
}

bool PopupBuyResource::SentToTheMarket(MarketFocusType focus) const {
  const PlayerData* player = Player();
  // The balance is read again here, so hard currency gained since the offer opened counts. False
  // also means there is no player, which is why callers check for one first.
  if (!player || player->HardCurrency >= _amountHC) return false;
  // Other views are left before the market is opened.
  if (player->CurrentScreen() != ScreenType::ZIZERIZ) {
    if (GameEvents::ExitGlobalLocation.HasHandlers()) GameEvents::ExitGlobalLocation.Invoke();
    if (GameEvents::OnBackFromInternalView.HasHandlers()) GameEvents::OnBackFromInternalView.Invoke();
  }
  if (GameEvents::OnOpenMarket.HasHandlers()) GameEvents::OnOpenMarket.Invoke(focus);
  return true;
}

void PopupBuyResource::Hide() {
  if (_canvas) _canvas->set_enabled(false);
}

void PopupBuyResource::Cancel() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  Hide();
}

void PopupBuyResource::Close() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  Hide();
}

}  // namespace burrow
