#pragma once

#include "engine/Event.h"

namespace burrow {

// The repair workshop pop-up. So far only what its watchers listen to.
class PopupRepairWorkshop {
 public:
  static inline engine::Event<> OnOpenRepairWorkshopPopup;
  static inline engine::Event<> OnCloseRepairWorkshopPopup;
};

}  // namespace burrow
