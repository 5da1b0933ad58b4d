#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/Sprite.h"

namespace burrow {

// The market screen. So far only the display entries of the packs.
class MarketManager : public Singleton<MarketManager> {
 public:
  // How the market shows one pack.
  struct PackInfo {
    std::string id;
    std::shared_ptr<const engine::Sprite> preview;
    std::string title;
  };

  std::vector<PackInfo> PacksInfo;  // set in the scene
};

}  // namespace burrow
