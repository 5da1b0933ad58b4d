#include "zizeriz/ZizerizModuleUpgradeVFX.h"

namespace burrow {

void ZizerizModuleUpgradeVFX::Awake() {
  if (_vfxs) _vfxs->SetActive(false);
}

void ZizerizModuleUpgradeVFX::ShowVFX() {
  if (!_vfxs) return;
  _vfxs->SetActive(true);
  // A second upgrade while it shows restarts the count.
  CancelInvoke("HideVFX");
  Invoke(
      "HideVFX",
      [this] {
        if (_vfxs) _vfxs->SetActive(false);
      },
      kShowSeconds);
}

}  // namespace burrow
