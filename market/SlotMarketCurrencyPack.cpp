/*
 * Fills the store's pack slots with an amount, a price and a buy button, and passes a purchase on
 * when the button is clicked. The base class owns the widgets and the click listener, and reads
 * the price, the room and the purchase itself through virtual methods. An exchange pack works its
 * offer out from the player's storage and the exchange rate, keeps it in `_pack`, and works it out
 * again when the resource's events are raised. Its three kinds differ only in a constant table of
 * accessors and events. A hard-currency pack keeps the catalog's offer and buys through
 * `Purchaser`.
 */
#include "market/SlotMarketCurrencyPack.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/CustomNumberFormat.h"
#include "core/GameEvents.h"
#include "core/IconsManagerData.h"
#include "core/Utils.h"
#include "core/signin/TitleData.h"
#include "engine/Ease.h"
#include "engine/Log.h"
#include "engine/ui/Controls.h"
#include "engine/ui/RectTransform.h"
#include "market/Purchaser.h"
#include "player/PlayerData.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {

// ---- every pack

void SlotMarketCurrencyPack::Init(const catalog::CurrencyPack& pack, const std::string& title,
                                  engine::ui::SpriteRef preview) {
  // Stored before the texts are written, because `GetPrice` and `CanHoldPurchase` read `_pack`,
  // not the argument.
  _pack = pack;
  SetValueTexts(pack);
  if (_imgPreview) _imgPreview->sprite = std::move(preview);
  if (_txtTitle) _txtTitle->text = title;
}

void SlotMarketCurrencyPack::SetValueTexts(const catalog::CurrencyPack& pack) {
  if (_txtAmount) _txtAmount->text = detail::FormatCustomNumber(pack.amount, "#,0");
  if (_txtPrice) _txtPrice->text = GetPrice().value_or("");
  ToggleButtonInteractable();
}

void SlotMarketCurrencyPack::ToggleButtonInteractable() {
  if (_buyButton) _buyButton->interactable = CanHoldPurchase();
}

void SlotMarketCurrencyPack::OnEnable() {
  // A held listener id means the click is already wired; a second listener would buy twice on one
  // click.
  if (!_buyButton || buyListener_) return;
  // The listener holds a `Ref` and tests it, so a click that outlives the slot does nothing. `Buy`
  // is virtual, so one listener serves each kind of pack.
  buyListener_ = _buyButton->onClick.AddListener([self = refAs<SlotMarketCurrencyPack>()] {
    if (self) self->Buy();
  });
}

void SlotMarketCurrencyPack::OnDisable() {
  if (_buyButton && buyListener_) _buyButton->onClick.RemoveListener(*buyListener_);
  buyListener_.reset();
}

// ---- the exchange packs

void SlotMarketExchangePack::Init(const titledata::CurrencyExchangeItem& item, const std::string& title,
                                  engine::ui::SpriteRef preview) {
  // Kept so that `UpdateOffer` can work the pack out again later without the caller.
  currencyExchangeItem = item;
  SlotMarketCurrencyPack::Init(GetCurrencyPackConfig(item), title, std::move(preview));
  // A slot can be given another item; its handlers must not be added a second time, or each change
  // would run them twice.
  if (subscribed_) return;
  subscribed_ = true;
  // A share below the whole capacity keeps its amount whatever the stock: only whether it
  // still fits changes.
  if (item.percent >= 1) {
    resource_->changed->Add(this, &SlotMarketExchangePack::UpdateOffer);
  } else {
    resource_->changed->Add(this, &SlotMarketExchangePack::ToggleButtonInteractable);
  }
  resource_->capacityChanged->Add(this, &SlotMarketExchangePack::HandleCapacityChanged);
}

// The subscriptions last from the first `Init` to destruction, not from enable to disable, so a
// hidden slot keeps its offer current.
void SlotMarketExchangePack::OnDestroy() {
  // Just one of these two was added, depending on the item's share. Removing both saves
  // remembering which.
  resource_->changed->Remove(this, &SlotMarketExchangePack::UpdateOffer);
  resource_->changed->Remove(this, &SlotMarketExchangePack::ToggleButtonInteractable);
  resource_->capacityChanged->Remove(this, &SlotMarketExchangePack::HandleCapacityChanged);
}

// Single precision throughout, as the server prices the same pack.
catalog::CurrencyPack SlotMarketExchangePack::GetCurrencyPackConfig(const titledata::CurrencyExchangeItem& item) const {
  const PlayerData* player = PlayerData::Instance();
  const float cap = player ? resource_->capacity(*player) : 0.0f;
  const float stock = player ? resource_->stock(*player) : 0.0f;
  const int rate = TitleData::gameData.*(resource_->rate);
  // A share is rounded up to whole units: a tenth of 1005 is 100.5, offered as 101.
  float amount = std::ceil(cap * item.percent);
  // The free room is cut down to whole units, so the pack still fits: 1000 less 250.5 stored
  // leaves 749.5, offered as 749. A share of 1.5 is held to the room in the same way.
  if (item.percent >= 1) amount = std::min(amount, std::trunc(cap - stock));
  // A stock above its capacity (the server keeps one) leaves no room, not a negative pack.
  amount = std::max(amount, 0.0f);
  float modifier = item.equivalenceModifier;
  if (modifier == 0) {
    engine::Log::Error(
        "CurrencyExchangeItem tiene 0 en su modificador. No se puede dividir por 0. Favor modificar TitleData. ID: " +
        item.id);
    modifier = 1;
  }
  // A rate of 0 or less can't price anything (nor can the server): the pack offers nothing,
  // which keeps its button off.
  const float perHc = modifier * static_cast<float>(rate);
  // Written as a negated test so that a NaN is refused along with zero and negative rates.
  if (!(perHc > 0)) {
    engine::Log::Error("No price for the pack " + item.id + ": the exchange rate is " + std::to_string(rate) +
                       " with the modifier " + std::to_string(modifier));
    return catalog::CurrencyPack(item.id, 0, 0);
  }
  // Hard currency for one unit of the resource: at a rate of 100 with a modifier of 2, one unit
  // costs 0.005.
  const float unit = 1.0f / perHc;
  // Three decimals first, so that single-precision noise (21 / 7 = 3.0000002) adds no HC.
  const float scaled = std::nearbyint(unit * amount * 1000.0f);
  // Both values are cast to int below, and a cast from a float outside int's range is undefined.
  // 2e9 stays under the largest 32-bit int, 2147483647.
  if (!std::isfinite(amount) || !std::isfinite(scaled) || amount > 2e9f || std::fabs(scaled) > 2e9f) {
    engine::Log::Error("No price for the pack " + item.id + ": the exchange rate is " + std::to_string(rate));
    return catalog::CurrencyPack(item.id, 0, 0);
  }
  // Any remaining fraction costs a whole HC: 250 units at 100 each HC give 2500 thousandths, then
  // 2.5, then 3. 10004 units at 10000 give 1000 thousandths, so exactly 1.
  const float price = std::ceil(static_cast<float>(static_cast<int>(scaled)) / 1000.0f);
  return catalog::CurrencyPack(item.id, static_cast<int>(amount), static_cast<int>(price));
}

void SlotMarketExchangePack::UpdateOffer() {
  _pack = GetCurrencyPackConfig(currencyExchangeItem);
  SetValueTexts(_pack);
  ToggleButtonInteractable();
}

// The new maximum in the event is ignored: the offer is read from the player data, which must hold
// the new capacity before the event is raised.
void SlotMarketExchangePack::HandleCapacityChanged(int) { UpdateOffer(); }

std::optional<std::string> SlotMarketExchangePack::GetPrice() { return Utils::GetFormattedNumber(_pack.price); }

// The room is compared unrounded with the whole pack: 100 free units refuse a pack of 500. An
// empty pack is refused even when there is room, which covers both a full storage and an item
// without a price.
bool SlotMarketExchangePack::CanHoldPurchase() {
  const PlayerData* player = PlayerData::Instance();
  if (!player) return false;
  const float room = resource_->capacity(*player) - resource_->stock(*player);
  return room >= static_cast<float>(_pack.amount) && _pack.amount > 0;
}

// The button's state stands for the room: no capacity test here.
void SlotMarketExchangePack::Buy() {
  const PlayerData* player = PlayerData::Instance();
  if (!player || player->FTUEInProgress()) return;
  // Having exactly the price is enough. Being short raises the error event and asks for no
  // purchase.
  if (player->HardCurrency < _pack.price) {
    GameEvents::OnErrorHardCurrencyNotEnough.Invoke();
    return;
  }
  // Nothing is paid or added here; the event's listener receives the amount, the price, the id and
  // a callback to run once the purchase is done. The slot may be gone by then, so the callback
  // tests its `Ref` first.
  resource_->buy->Invoke(_pack.amount, _pack.price, _pack.id, [self = refAs<SlotMarketExchangePack>()] {
    if (self) self->AnimatePurchase();
  });
}

void SlotMarketExchangePack::AnimatePurchase() {
  auto& event = GameEvents::OnStartResourceAnimationWithPivotDestination;
  engine::ui::RectTransform* start = _startPivotForPurchaseAnimation.get();
  // The flight is decoration: without a listener or a starting pivot it is skipped, and the
  // purchase is unaffected.
  if (event.empty() || !start) return;
  const engine::ui::SpriteRef icon = _iconsManagerData ? _iconsManagerData->GetIconByType(resource_->icon) : nullptr;
  event.Invoke(*start, resource_->destination, icon, _animationToHUDDuration, engine::Ease::InFlash,
               GameEvents::Callback{}, false, engine::Vector2{0, 0});
}

namespace {

using Resource = SlotMarketExchangePack::Resource;

float Money(const PlayerData& p) { return static_cast<float>(p.Money); }
float MoneyCapacity(const PlayerData& p) { return p.MaxMoneyCapacity; }
float Food(const PlayerData& p) { return p.Food; }
float FoodCapacity(const PlayerData& p) { return p.MaxFoodCapacity; }
float Gunpowder(const PlayerData& p) { return p.Gunpowder; }
float GunpowderCapacity(const PlayerData& p) { return p.MaxGunpowderCapacity; }

// The initializers are matched to `Resource` by position. The stock and capacity readers have the
// same type, so swapping them would still compile and turn the room negative.
const Resource kSC{&Money,
                   &MoneyCapacity,
                   &titledata::GameData::equivalenceHCtoSC,
                   &GameEvents::OnSoftCurrencyHasChanged,
                   &GameEvents::OnMaxSoftCurrencyCapacityChanged,
                   CConstants::IconsType::SC,
                   TypePivotAnimationDestination::GAME_HUD_SC,
                   &GameEvents::OnBuySoftCurrencyPackWithHardCurrency};
const Resource kFood{&Food,
                     &FoodCapacity,
                     &titledata::GameData::equivalenceHCtoFood,
                     &GameEvents::OnFoodHasChanged,
                     &GameEvents::OnMaxFoodCapacityChanged,
                     CConstants::IconsType::FOOD,
                     TypePivotAnimationDestination::GAME_HUD_FOOD,
                     &GameEvents::OnBuyFoodPackWithHardCurrency};
const Resource kGunpowder{&Gunpowder,
                          &GunpowderCapacity,
                          &titledata::GameData::equivalenceHCtoGunpowder,
                          &GameEvents::OnGunpowderHasChanged,
                          &GameEvents::OnMaxGunpowderCapacityChanged,
                          CConstants::IconsType::GUNPOWDER,
                          TypePivotAnimationDestination::GAME_HUD_GUNPOWDER,
                          &GameEvents::OnBuyGunpowderPackWithHardCurrency};

}  // namespace

// The base keeps a pointer to the table, not a copy, so the table must outlive the slots; at
// namespace scope it does.
SlotMarketSCPack::SlotMarketSCPack() : SlotMarketExchangePack(kSC) {}
SlotMarketFoodPack::SlotMarketFoodPack() : SlotMarketExchangePack(kFood) {}
SlotMarketGunpowderPack::SlotMarketGunpowderPack() : SlotMarketExchangePack(kGunpowder) {}

// ---- the hard-currency packs

void SlotMarketHCPack::Buy() {
  // The tutorial's manager reads the same flag: no real-money purchase before it ends.
  const PlayerData* player = PlayerData::Instance();
  if (player && player->FTUEInProgress()) return;
  // A pack without an id names no product to ask the store for.
  if (_pack.id.empty()) return;
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  Purchaser::Instance().BuyProductID(_pack.id);
}

std::optional<std::string> SlotMarketHCPack::GetPrice() {
  // Looked up by `_pack.id` at each call, so the answer changes from the catalog's price to the
  // store's as soon as the store can give one.
  if (std::optional<std::string> price = Purchaser::Instance().GetItemLocalizedPrice(_pack.id)) return price;
  // The product is taken in single precision, then widened: 499 shows as 4.99.
  const float price = static_cast<float>(_pack.price) * 0.01f;
  return "$" + Utils::GetFormattedNumber(static_cast<double>(price));
}

// `Buy` hands over no callback here, unlike in the exchange packs, so nothing in this class starts
// the flight.
void SlotMarketHCPack::AnimatePurchase() {
  auto& event = GameEvents::OnStartResourceAnimationWithPivotDestination;
  engine::ui::RectTransform* start = _startPivotForPurchaseAnimation.get();
  if (event.empty() || !start) return;
  const engine::ui::SpriteRef icon = _iconsManagerData ? _iconsManagerData->GetIconByType(CConstants::IconsType::HC) : nullptr;
  event.Invoke(*start, TypePivotAnimationDestination::GAME_HUD_HC, icon, _animationToHUDDuration, engine::Ease::InFlash,
               GameEvents::Callback{}, false, engine::Vector2{0, 0});
}

}  // namespace burrow
