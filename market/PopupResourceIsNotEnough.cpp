#include "market/PopupResourceIsNotEnough.h"

#include <string>

#include "core/GameEvents.h"
#include "core/ResourceWords.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"

namespace burrow {

const std::string& PopupResourceIsNotEnough::TitleText() {
  static const std::string text = std::string("Not enough ") + ResourceWords::kGold;
  return text;
}

const std::string& PopupResourceIsNotEnough::MessageText() {
  static const std::string text = std::string("You don't have enough ") + ResourceWords::kGold + " for this.";
  return text;
}

void PopupResourceIsNotEnough::Awake() {
  if (auto* canvas = GetComponent<engine::ui::Canvas>()) {
    _canvas = canvas->refAs<engine::ui::Canvas>();
    canvas->set_enabled(false);
  }
  if (_btnClose) _closeListener = _btnClose->onClick.AddListener([this] { Hide(); });
  GameEvents::OnErrorHardCurrencyNotEnough.Add(this, [this] { ShowPopup(); });
}

void PopupResourceIsNotEnough::OnDestroy() {
  if (_btnClose) _btnClose->onClick.RemoveListener(_closeListener);
  GameEvents::OnErrorHardCurrencyNotEnough.RemoveAll(this);
}

bool PopupResourceIsNotEnough::Shown() const { return _canvas && _canvas->enabled(); }

void PopupResourceIsNotEnough::ShowPopup() {
  if (_txtTitle) _txtTitle->text = TitleText();
  if (_txtMessage) _txtMessage->text = MessageText();
  if (_canvas) _canvas->set_enabled(true);
}

void PopupResourceIsNotEnough::Hide() {
  if (_canvas) _canvas->set_enabled(false);
}

}  // namespace burrow
