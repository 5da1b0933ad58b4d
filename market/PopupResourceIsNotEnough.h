#pragma once

#include <string>

#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine::ui {
class Button;
class Canvas;
class Image;
class Text;
}  // namespace engine::ui

namespace burrow {

// Opens whenever an action lacks hard currency: offers one store pack of it, or the market's.
// It stays open while the store buys and closes on any completed hard-currency purchase.
class PopupResourceIsNotEnough : public engine::Component {
 public:
  // ---- set by the scene
  engine::Ref<engine::ui::Text> _txtTitle;
  engine::Ref<engine::ui::Text> _txtInfo;
  engine::Ref<engine::ui::Text> _txtAmount;
  engine::Ref<engine::ui::Text> _txtPrice;
  engine::Ref<engine::ui::Image> _imgIcon;
  engine::Ref<engine::GameObject> _content;
  engine::Ref<engine::ui::Button> _btnBuy;
  engine::Ref<engine::ui::Button> _btnGoToShop;
  engine::Ref<engine::ui::Button> _btnCancel;
  std::string _messageNotEnoughHardCurrency;
  std::string _titleHardCurrency = "BUY GOLD";

  void NotEnoughHardCurrency();
  // Bound to the buttons.
  void Buy();
  void GoToShop();
  void Cancel();

  bool Shown() const;
  // The offered pack's price: the store's own text, else the catalog's bare number.
  static std::string PriceText(const std::string& packId, int catalogPrice);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void PurchaseProcessed();

  engine::Ref<engine::ui::Canvas> _canvas;
};

}  // namespace burrow
