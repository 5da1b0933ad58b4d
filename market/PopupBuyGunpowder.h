#pragma once

#include "market/PopupBuyResource.h"

namespace burrow {

// Offers the gunpowder an action lacks for hard currency, unless it would not fit in the stores.
class PopupBuyGunpowder : public PopupBuyResource {
 public:
  void GunpowderNotEnough(float amountNeeded);
  void Buy() override;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace burrow
