#include "market/PopupBuyGunpowder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameEvents.h"
#include "core/Utils.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"

namespace burrow {

std::string PopupBuyGunpowder::Message(float missing) {
  std::string text = messageFormat;
  const double amount = std::ceil(std::max(0.0, static_cast<double>(missing)));
  text.replace(text.find("{0}"), 3, Utils::FormatN0(amount));
  return text;
}

void PopupBuyGunpowder::Awake() {
  if (auto* canvas = GetComponent<engine::ui::Canvas>()) {
    _canvas = canvas->refAs<engine::ui::Canvas>();
    canvas->set_enabled(false);
  }
  if (_btnClose) _closeListener = _btnClose->onClick.AddListener([this] { Hide(); });
  GameEvents::OnGunpowderNotEnough.Add(this, [this](float missing) { ShowPopup(missing); });
}

void PopupBuyGunpowder::OnDestroy() {
  if (_btnClose) _btnClose->onClick.RemoveListener(_closeListener);
  GameEvents::OnGunpowderNotEnough.RemoveAll(this);
}

bool PopupBuyGunpowder::Shown() const { return _canvas && _canvas->enabled(); }

void PopupBuyGunpowder::ShowPopup(float missing) {
  if (_txtTitle) _txtTitle->text = titleText;
  if (_txtMessage) _txtMessage->text = Message(missing);
  if (_canvas) _canvas->set_enabled(true);
}

void PopupBuyGunpowder::Hide() {
  if (_canvas) _canvas->set_enabled(false);
}

}  // namespace burrow
