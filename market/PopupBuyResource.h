#pragma once

#include <functional>

#include "backend/records/GameUiTypes.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "player/PlayerData.h"

namespace engine::ui {
class Button;
class Canvas;
class Text;
}  // namespace engine::ui

namespace burrow {

// What the soft-currency, food and gunpowder offers share: an amount for a hard-currency price,
// a buy control tinted by whether the player can pay, and a cancel and a close.
class PopupBuyResource : public engine::Component {
 public:
  // ---- set by the scene
  engine::Ref<engine::GameObject> _content;
  engine::Ref<engine::ui::Text> _txtNewAmount;
  engine::Ref<engine::ui::Text> _txtCost;
  engine::Ref<engine::ui::Button> _btnBuy;
  engine::Ref<engine::ui::Button> _btnCancel;
  engine::Ref<engine::ui::Button> _btnClose;
  engine::Color _colorEnable{1, 1, 1, 1};
  engine::Color _colorDisable{1, 1, 1, 1};

  // Bound to the buy button.
  virtual void Buy() = 0;
  // Bound to the cancel and close buttons.
  void Cancel();
  void Close();

  bool Shown() const;
  int Amount() const { return _amount; }
  int Price() const { return _amountHC; }
  // The tint the buy button's image has now.
  engine::Color BuyTint() const;

 protected:
  void Awake() override;
  void OnDestroy() override;
  // Writes the texts, tints the buy button and opens.
  void Open(int amount, int amountHC);
  // Too little hard currency: back from the world or a location's map, then to the market's
  // `focus` packs. False when the player can pay.
  bool SentToTheMarket(MarketFocusType focus) const;
  void Hide();

  engine::Ref<engine::ui::Canvas> _canvas;
  int _amount = 0;
  int _amountHC = 0;
  // The player handed over when the game starts; the scene's player until then.
  PlayerData* Player() const;
  engine::Ref<PlayerData> _playerData;
};

}  // namespace burrow
