#pragma once

#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "dwellers/UnitInfoData.h"

namespace burrow {

// The dweller roster of the game scene. So far only the list of dwellers.
class DwellersManager : public Singleton<DwellersManager> {
 public:
  // The player's dwellers in roster order; an entry may be null.
  std::vector<std::shared_ptr<UnitInfoData>> Dwellers;
};

}  // namespace burrow
