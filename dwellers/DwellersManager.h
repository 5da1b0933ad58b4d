#pragma once

#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "core/signin/TitleDataRecordsGame.h"
#include "dwellers/UnitInfoData.h"

namespace burrow {

// The dweller roster of the game scene: the definitions and the player's dwellers.
class DwellersManager : public Singleton<DwellersManager> {
 public:
  // The player's dwellers in roster order; an entry may be null.
  std::vector<std::shared_ptr<UnitInfoData>> Dwellers;
  // The possible dwellers, from the title data.
  std::vector<titledata::Dweller> Definitions;

  // Fills the definitions from the title data's dweller configuration.
  void Init();
  // Every dweller record returns to its base state.
  void CleanPlayerDwellersData();
  // One dweller record per owned dweller of the profile.
  void LoadPlayerCharacters();
  // Clears equipment ids that no owned item has.
  void LoadPlayerCharactersEquippedItems();
  // Restores each dweller's running actions from its stored timestamps.
  void LoadCharactersActions();
};

}  // namespace burrow
