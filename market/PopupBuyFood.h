#pragma once

#include "market/PopupBuyResource.h"

namespace burrow {

// Offers the food a battle lacks for hard currency. It asks for the whole amount: what does not
// fit in the stores the server leaves out, and charges only for the rest.
class PopupBuyFood : public PopupBuyResource {
 public:
  void FoodNotEnoughForBattle(float amountNeeded);
  void Buy() override;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace burrow
