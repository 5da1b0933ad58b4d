#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/Sprite.h"

namespace burrow {

// The market screen. So far only the display entries of the packs and its sections.
class MarketManager : public Singleton<MarketManager> {
 public:
  // The section the market opens on; GOLD is the hard-currency section.
  enum class MarketFocusType : int32_t {
    MODULES = 0,
    CRATES = 1,
    GOLD = 2,
    MONEY = 3,
    FOOD = 4,
    ASSISTANT = 5,
    SMARTPACK = 6,
    GUNPOWDER = 7,
  };

  // How the market shows one pack.
  struct PackInfo {
    std::string id;
    std::shared_ptr<const engine::Sprite> preview;
    std::string title;
  };

  std::vector<PackInfo> PacksInfo;  // set in the scene
};

}  // namespace burrow
