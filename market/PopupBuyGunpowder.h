#pragma once

#include <string>

#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine::ui {
class Button;
class Canvas;
class Text;
}  // namespace engine::ui

namespace burrow {

// Tells how much gunpowder an action lacks. Only hides on close: the screen under it stays.
class PopupBuyGunpowder : public engine::Component {
 public:
  static constexpr const char* titleText = "Not enough gunpowder";
  static constexpr const char* messageFormat = "You need {0} more gunpowder.";

  // ---- set by the scene
  engine::Ref<engine::ui::Text> _txtTitle;
  engine::Ref<engine::ui::Text> _txtMessage;
  engine::Ref<engine::ui::Button> _btnClose;

  // `missing` is rounded up: a fraction short is still one more to get.
  void ShowPopup(float missing);
  void Hide();

  bool Shown() const;
  static std::string Message(float missing);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::ui::Canvas> _canvas;
  uint64_t _closeListener = 0;
};

}  // namespace burrow
