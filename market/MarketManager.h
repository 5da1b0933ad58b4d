#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/GameUiTypes.h"
#include "core/Singleton.h"
#include "engine/Sprite.h"
#include "engine/Task.h"

namespace burrow {

// The market screen. So far the display entries of the packs, its sections and the fresh
// crate the server makes after one was opened.
class MarketManager : public Singleton<MarketManager> {
 public:
  void Awake() override;
  void OnDestroy() override;

  // Asks the server for a new crate of that type and puts it in the player's crate slot.
  engine::Task<void> GenerateNewCrate(std::string type);

  // The section the market opens on; GOLD is the hard-currency section.
  using MarketFocusType = ::burrow::MarketFocusType;

  // How the market shows one pack.
  struct PackInfo {
    std::string id;
    std::shared_ptr<const engine::Sprite> preview;
    std::string title;
  };

  std::vector<PackInfo> PacksInfo;  // set in the scene
  // The first entry of that id; an all-empty one when none has it.
  PackInfo GetCurrencyPackInfo(const std::string& id) const;
};

}  // namespace burrow
