#pragma once

#include <memory>

#include "backend/records/UnitInfoData.h"

namespace burrow {

// A dweller's mood as the mood system shows and collects it.
struct DwellerMoodData {
  std::shared_ptr<UnitInfoData> DwellerData;
  // The emoji the mood shows, an index into the mood manager's pictures.
  int CurrentIndexEmoji = 0;
};

}  // namespace burrow
