#pragma once

#include "engine/Event.h"

namespace burrow {

// The workshops' screens sit above the screens that hide their buttons while one is open;
// the events are held here and the screens name them.
struct WorkshopEvents {
  // The supplies workshop opened, and closed.
  static inline engine::Event<> OnOpenSuppliesWorkshopPopup;
  static inline engine::Event<> OnCloseSupliesWorkshopPopup;
  // The research lab opened, and closed.
  static inline engine::Event<> OnOpenSuppliesLabPopup;
  static inline engine::Event<> OnCloseSupliesLabPopup;
  // A crafting workshop opened, and closed.
  static inline engine::Event<> OnOpenWeaponCraftingUI;
  static inline engine::Event<> OnOpenArmorCraftingUI;
  static inline engine::Event<> OnCloseCraftingUI;
};

}  // namespace burrow
