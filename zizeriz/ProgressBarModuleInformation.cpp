/*
 * Writes one room figure into a bar as text, fill and upgrade bonus, then makes it visible; Hide
 * later switches off the content alone.
 */
#include "zizeriz/ProgressBarModuleInformation.h"

#include <utility>

namespace burrow {

namespace {
using Types = ZizerizModuleSettingData::ZizerizModuleTypes;
}  // namespace

void ProgressBarModuleInformation::LoadData(const std::string& title, int currentAmount, int totalAmount,
                                            int upgradeAmount, Types zizerizModuleType, engine::ui::SpriteRef icon) {
  if (_txtTitle) _txtTitle->text = title;
  if (_txtCurrentAmount) {
    // Training rooms show just their limit and ignore currentAmount. A type not listed keeps the
    // earlier text.
    switch (zizerizModuleType) {
      case Types::NONE:
      case Types::PRODUCTION:
      case Types::SUPPORT:
        _txtCurrentAmount->text = std::to_string(currentAmount) + "/" + std::to_string(totalAmount);
        break;
      case Types::TRAINING:
      case Types::ACCOUNT_OFFICE:
      case Types::KITCHEN:
      case Types::ARMOURER_ACADEMY:
        _txtCurrentAmount->text = "Max lvl Training: " + std::to_string(totalAmount);
        break;
      default:
        break;
    }
  }
  if (_txtUpgrade) _txtUpgrade->text = upgradeAmount > 0 ? "+ " + std::to_string(upgradeAmount) : "";
  // An empty icon keeps the sprite already shown.
  if (_imgIcon && icon) _imgIcon->sprite = std::move(icon);
  if (_imgProgressBarFill) {
    // The casts avoid integer division: 30 of 120 fills 0.25, where whole numbers would give 0. A
    // zero total is caught before dividing.
    _imgProgressBarFill->set_fillAmount(
        totalAmount == 0 ? 0.0f : static_cast<float>(currentAmount) / static_cast<float>(totalAmount));
  }
  // Both objects are switched on, since the bar itself may be inactive too.
  gameObject().SetActive(true);
  if (_content) _content->SetActive(true);
}

void ProgressBarModuleInformation::Hide() {
  if (_content) _content->SetActive(false);
}

}  // namespace burrow
