/*
 * Fills one tile with a name, an unlock type and a picture and shows it, or hides it; text and
 * image parts the scene left unset are skipped.
 */
#include "zizeriz/UnlockZizerizModuleSlot.h"

#include <memory>

namespace burrow {

void UnlockZizerizModuleSlot::LoadData(const std::string& name, const std::string& unlockType,
                                       const engine::Sprite& preview) {
  if (_txtName) _txtName->text = name;
  if (_txtUnlockType) _txtUnlockType->text = unlockType;
  if (_imgPreview) _imgPreview->sprite = std::make_shared<engine::Sprite>(preview);
  gameObject().SetActive(true);
}

void UnlockZizerizModuleSlot::Hide() { gameObject().SetActive(false); }

}  // namespace burrow
