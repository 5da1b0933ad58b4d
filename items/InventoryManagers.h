#pragma once

#include <string>

#include "core/Singleton.h"
#include "engine/Event.h"

namespace burrow {

// The inventory screen.
class InventoryManager : public Singleton<InventoryManager> {
 public:
  static inline engine::Event<> OnOpen;
  static inline engine::Event<> OnClose;
  // Builds the slot widgets and announces the backpack pivots.
  void Init();
};

// The fragments found so far.
class FragmentsManager : public Singleton<FragmentsManager> {
 public:
  void Init();
};

}  // namespace burrow
