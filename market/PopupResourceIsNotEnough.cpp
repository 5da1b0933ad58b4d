/*
 * Offers a hard-currency pack when the player runs short. The shortage event fills the texts and
 * the picture from the catalog, the market and the store's price, then shows the canvas. Buying
 * just starts the purchase, and the canvas goes off when the after-purchase event arrives;
 * cancelling or going to the shop closes it at once. The pack is looked up afresh for showing and
 * for buying, so no copy of it is kept between the two.
 */
#include "market/PopupResourceIsNotEnough.h"

#include <optional>
#include <string>

#include "core/GameEvents.h"
#include "core/Utils.h"
#include "core/signin/Catalog.h"
#include "core/signin/TitleData.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "market/MarketManager.h"
#include "market/PopupOpening.h"
#include "market/Purchaser.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {

namespace {

// The catalog's hard-currency pack of that id; the empty pack when none.
Catalog::CurrencyPack OfferPack() {
  const std::string& id = TitleData::gameData.notEnoughHardCurrencyPackID;
  if (const Catalog* catalog = Catalog::Instance()) {
    for (const Catalog::CurrencyPack& pack : catalog->hcPacks) {
      if (pack.id == id) return pack;
    }
  }
  // The empty id marks that there is no offer: Buy stops on it, while the pop-up still opens with
  // the default pack's values.
  return {};
}

engine::ui::SpriteRef PreviewOf(const std::string& id) {
  if (const MarketManager* market = MarketManager::Instance()) {
    for (const MarketManager::PackInfo& info : market->PacksInfo) {
      if (info.id == id) return info.preview;
    }
  }
  return nullptr;
}

}  // namespace

void PopupResourceIsNotEnough::Awake() {
  if (auto* canvas = GetComponent<engine::ui::Canvas>()) {
    _canvas = canvas->refAs<engine::ui::Canvas>();
    canvas->set_enabled(false);
  }
  GameEvents::OnErrorHardCurrencyNotEnough.Add(this, [this] { NotEnoughHardCurrency(); });
  GameEvents::OnHCWasUpdatedAfterPurchase.Add(this, [this](int, std::string) { PurchaseProcessed(); });
}

void PopupResourceIsNotEnough::OnDestroy() {
  GameEvents::OnErrorHardCurrencyNotEnough.RemoveAll(this);
  GameEvents::OnHCWasUpdatedAfterPurchase.RemoveAll(this);
}

bool PopupResourceIsNotEnough::Shown() const { return _canvas && _canvas->enabled(); }

// The catalog price counts hundredths: 499 becomes 4.99 before formatting.
std::string PopupResourceIsNotEnough::PriceText(const std::string& packId, int catalogPrice) {
  if (std::optional<std::string> price = Purchaser::Instance().GetItemLocalizedPrice(packId)) return *price;
  // No currency sign: the catalog does not say which.
  return Utils::GetFormattedNumber(static_cast<double>(catalogPrice) * 0.01);
}

void PopupResourceIsNotEnough::NotEnoughHardCurrency() {
  // Each reference is checked by itself, so a scene without one of the labels still gets the
  // others filled.
  if (_txtInfo) _txtInfo->text = _messageNotEnoughHardCurrency;
  const Catalog::CurrencyPack pack = OfferPack();
  if (_txtAmount) _txtAmount->text = Utils::FormatN0(pack.amount);
  if (_txtPrice) _txtPrice->text = PriceText(pack.id, pack.price);
  if (_imgIcon) {
    _imgIcon->sprite = PreviewOf(pack.id);
    // No picture rather than a blank sheet.
    _imgIcon->set_enabled(_imgIcon->sprite != nullptr);
  }
  if (_txtTitle) _txtTitle->text = _titleHardCurrency;
  if (_canvas) PopupOpening::Open(*_canvas, _content.get());
}

void PopupResourceIsNotEnough::Buy() {
  const Catalog::CurrencyPack pack = OfferPack();
  // With no offer the press does nothing, not even a sound, and the pop-up stays open.
  if (pack.id.empty()) return;
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  Purchaser::Instance().BuyProductID(pack.id);
}

// With no handler for the market event, this just closes the pop-up.
void PopupResourceIsNotEnough::GoToShop() {
  if (_canvas) _canvas->set_enabled(false);
  if (GameEvents::OnOpenMarket.HasHandlers()) GameEvents::OnOpenMarket.Invoke(MarketFocusType::GOLD);
}

void PopupResourceIsNotEnough::Cancel() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  if (_canvas) _canvas->set_enabled(false);
}

void PopupResourceIsNotEnough::PurchaseProcessed() {
  if (_canvas) _canvas->set_enabled(false);
}

}  // namespace burrow
