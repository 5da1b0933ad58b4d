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

// Tells that an action lacks hard currency. Only hides on close: the screen under it stays.
class PopupResourceIsNotEnough : public engine::Component {
 public:
  static const std::string& TitleText();
  static const std::string& MessageText();

  // ---- set by the scene
  engine::Ref<engine::ui::Text> _txtTitle;
  engine::Ref<engine::ui::Text> _txtMessage;
  engine::Ref<engine::ui::Button> _btnClose;

  void ShowPopup();
  void Hide();

  bool Shown() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::ui::Canvas> _canvas;
  uint64_t _closeListener = 0;
};

}  // namespace burrow
