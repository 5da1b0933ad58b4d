#include "core/SpeedUpPrice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/Log.h"

namespace burrow {

int SpeedUpPrice(float seconds, int freeTime, int unitTime, int costPerUnit) {
  // Written as "not above" so that a NaN wait is free rather than cast to an integer.
  if (!(seconds > static_cast<float>(freeTime))) return 0;
  if (unitTime <= 0) {
    engine::Log::Error("The game data's speed-up unit time is not above 0");
    return 0;
  }
  // 2^31 units already price past the range at any nonzero unit price, and keep the cast
  // and the 64-bit product defined.
  constexpr float kUnitsCap = 2147483648.0f;
  const float units = std::min(std::ceil(seconds / static_cast<float>(unitTime)), kUnitsCap);
  const int64_t price = static_cast<int64_t>(units) * costPerUnit;
  return static_cast<int>(std::clamp<int64_t>(price, std::numeric_limits<int32_t>::min(),
                                              std::numeric_limits<int32_t>::max()));
}

}  // namespace burrow
