/*
 * Subtracts in integers and only then narrows to float, which keeps short remaining times exact.
 */
#include "workshops/powerups/PowerupCrafting.h"

#include <algorithm>

#include "core/signin/MyProfile.h"

namespace burrow {

float PowerupCrafting::RemainingSeconds() const {
  return std::max(static_cast<float>(EndTimestamp - MyProfile::ServerNow()) / 1000.0f, 0.0f);
}

}  // namespace burrow
