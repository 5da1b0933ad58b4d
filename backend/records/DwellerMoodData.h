#pragma once

#include <cstdint>
#include <memory>

#include "backend/records/UnitInfoData.h"

namespace burrow {

// A dweller's mood as the mood system shows and collects it.
struct DwellerMoodData {
  std::shared_ptr<UnitInfoData> DwellerData;
  int64_t LastTimeCollected = 0;
  // Seconds of game time left before the mood shows.
  float RemainingRealtimeToBeCollected = 0;
  // The bubble is up, waiting for a tap.
  bool IsCollectable = false;
  // The emoji the mood shows, an index into the mood manager's pictures.
  int CurrentIndexEmoji = 0;
};

}  // namespace burrow
