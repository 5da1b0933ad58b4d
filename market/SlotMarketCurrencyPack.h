#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "backend/records/CatalogRecords.h"
#include "backend/records/GameUiTypes.h"
#include "backend/records/TitleDataRecordsStore.h"
#include "core/CConstants.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {
class Button;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace burrow::titledata {
struct GameData;
}

namespace burrow {

class IconsManagerData;
class PlayerData;

// A pack of the store's lists: its texts, its preview and its buy button, and the pack it
// offers now.
class SlotMarketCurrencyPack : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> _txtTitle;
  engine::Ref<engine::ui::Text> _txtAmount;
  engine::Ref<engine::ui::Text> _txtPrice;
  engine::Ref<engine::ui::Image> _imgPreview;
  engine::Ref<engine::ui::Button> _buyButton;
  engine::Ref<engine::ui::RectTransform> _startPivotForPurchaseAnimation;
  catalog::CurrencyPack _pack;
  float _animationToHUDDuration = 1;  // seconds

  const catalog::CurrencyPack& pack() const { return _pack; }

  virtual void Init(const catalog::CurrencyPack& pack, const std::string& title, engine::ui::SpriteRef preview);
  virtual void Buy() = 0;
  // None: the price shows empty.
  virtual std::optional<std::string> GetPrice() = 0;
  virtual bool CanHoldPurchase() = 0;
  virtual void AnimatePurchase() = 0;

  // The amount ("N0") and the price of `pack`, which must already be the one offered.
  void SetValueTexts(const catalog::CurrencyPack& pack);
  void ToggleButtonInteractable();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::optional<uint64_t> buyListener_;
};

// A resource bought with hard currency: a share of the player's storage of it, priced at the
// game data's exchange rate. It follows the stock and the capacity it is a share of.
class SlotMarketExchangePack : public SlotMarketCurrencyPack {
 public:
  std::shared_ptr<IconsManagerData> _iconsManagerData;
  titledata::CurrencyExchangeItem currencyExchangeItem;

  using SlotMarketCurrencyPack::Init;
  virtual void Init(const titledata::CurrencyExchangeItem& item, const std::string& title,
                    engine::ui::SpriteRef preview);
  // The pack `item` makes of the player's stock and capacity now.
  catalog::CurrencyPack GetCurrencyPackConfig(const titledata::CurrencyExchangeItem& item) const;
  void UpdateOffer();
  void HandleCapacityChanged(int newMax);

  void Buy() override;
  std::optional<std::string> GetPrice() override;
  bool CanHoldPurchase() override;
  void AnimatePurchase() override;

  // Where each kind reads and what it raises.
  struct Resource {
    float (*stock)(const PlayerData&);
    float (*capacity)(const PlayerData&);
    int titledata::GameData::*rate;  // units per hard currency
    engine::Event<>* changed;
    engine::Event<int>* capacityChanged;
    CConstants::IconsType icon;
    TypePivotAnimationDestination destination;
    engine::Event<int, int, std::string, std::function<void()>>* buy;
  };

 protected:
  explicit SlotMarketExchangePack(const Resource& resource) : resource_(&resource) {}
  void OnDestroy() override;

 private:
  const Resource* resource_;
  bool subscribed_ = false;
};

class SlotMarketSCPack : public SlotMarketExchangePack {
 public:
  SlotMarketSCPack();
};

class SlotMarketFoodPack : public SlotMarketExchangePack {
 public:
  SlotMarketFoodPack();
};

class SlotMarketGunpowderPack : public SlotMarketExchangePack {
 public:
  SlotMarketGunpowderPack();
};

// A catalog pack of hard currency bought with real money through the store; its price is in
// hundredths of the store's currency.
class SlotMarketHCPack : public SlotMarketCurrencyPack {
 public:
  std::shared_ptr<IconsManagerData> _iconsManagerData;

  void Buy() override;
  // The store's price ("EUR 4.99"); "$4.99" while the store can't price it.
  std::optional<std::string> GetPrice() override;
  bool CanHoldPurchase() override { return true; }
  void AnimatePurchase() override;
};

}  // namespace burrow
