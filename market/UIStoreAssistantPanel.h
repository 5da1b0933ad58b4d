#pragma once

#include "core/Singleton.h"

namespace burrow {

// The store's panel of assistant time. So far only what an assistant purchase asks of it.
class UIStoreAssistantPanel : public Singleton<UIStoreAssistantPanel> {
 public:
  // Redraws the buttons' prices and their "Buy for" or "Expand for" day texts.
  virtual void UpdatePanelUI() = 0;
};

}  // namespace burrow
