#pragma once

namespace burrow {

// The title data delivered with the sign-in. Only the records read so far.
struct TitleData {
  struct GameData {
    int zizerizFoodInitialCapacity = 0;
    int zizerizMoneyInitialCapacity = 0;
    int zizerizGunpowderInitialCapacity = 0;
  };
};

}  // namespace burrow
