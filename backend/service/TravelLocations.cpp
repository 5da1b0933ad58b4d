/*
 * Accepts a journey's target if it equals one of the seven listed ids exactly; other strings, the
 * empty one included, are refused.
 */
#include "backend/service/TravelLocations.h"

namespace burrow::travel {

bool IsValidGlobalLocationUID(const std::string& uid) {
  if (uid.size() < 2) return false;
  for (const char* valid : {"zizeriz", "global_location_0", "global_location_1", "global_location_2",
                            "global_location_4", "global_location_7", "global_location_8"}) {
    if (uid == valid) return true;
  }
  return false;
}

}  // namespace burrow::travel
