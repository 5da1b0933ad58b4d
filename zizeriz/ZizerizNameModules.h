#pragma once

namespace burrow {

// Room names kept from the shelter's first layout; nothing reads them.
struct ZizerizNameModules {
  static constexpr const char* GYM = "GYM";
  static constexpr const char* BARRACKS = "BARRACKS";
  static constexpr const char* DINNING_HALL = "DINNING HALL";
  static constexpr const char* PRINT_SHOP = "PRINT SHOP";
  static constexpr const char* HOSPITAL = "HOSPITAL";
  static constexpr const char* COMMAND_CENTER = "COMMAND_CENTER";
};

}  // namespace burrow
