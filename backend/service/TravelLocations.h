#pragma once

#include <string>

namespace burrow::travel {

// The preference key of the location the player is at ("zizeriz" for the shelter); the
// operations store it once the server has taken a new one.
inline constexpr const char* kCurrentGlobalLocationUIDKey = "VARNOCK_CURRENT_GLOBAL_LOCATION_UID";

// The locations a journey may head for.
bool IsValidGlobalLocationUID(const std::string& globalLocationUID);

}  // namespace burrow::travel
