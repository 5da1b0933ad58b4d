#pragma once

#include <functional>

#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine::ui {
class Button;
class Canvas;
class Text;
}  // namespace engine::ui

namespace burrow {

// Offers the soft currency an upgrade or a market building lacks for its hard-currency price. The buy goes to the
// player data, which runs the continuation once the server has sold it.
class PopupBuySoftCurrency : public engine::Component {
 public:
  using Callback = std::function<void()>;

  // The scene's pop-up opening (the animator sits above the market); without it the canvas
  // is just enabled.
  static inline std::function<void(engine::ui::Canvas&, engine::Transform&)> animateOpen;

  // ---- set by the scene
  engine::Ref<engine::GameObject> _content;
  engine::Ref<engine::ui::Text> _txtAmount;
  engine::Ref<engine::ui::Text> _txtPrice;
  engine::Ref<engine::ui::Button> _btnBuy;
  engine::Ref<engine::ui::Button> _btnCancel;
  engine::Ref<engine::ui::Button> _btnClose;

  void ShowPopup(int amountSC, int priceHC, Callback callback);
  // Bound to the buy button.
  void Buy();
  // Bound to the cancel and close controls.
  void Hide();

  bool Shown() const;
  int Amount() const { return _amountSC; }
  int Price() const { return _priceHC; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::ui::Canvas> _canvas;
  int _amountSC = 0;
  int _priceHC = 0;
  Callback _callback;
};

}  // namespace burrow
