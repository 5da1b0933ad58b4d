#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "core/signin/TitleData.h"
#include "engine/Routine.h"
#include "zizeriz/ZizerizModuleSettingData.h"

namespace burrow {

class IBackendService;

// The local model of the player's state in the game scene. So far the currencies, the
// resource capacities, the game data, the tutorial flag and the local reset.
class PlayerData : public Singleton<PlayerData> {
 public:
  // The screen the player is on.
  enum class ScreenType : int32_t {
    NONE = 0,
    ZIZERIZ = 1,
    GLOBAL_VIEW = 2,
    INTERNAL_VIEW = 3,
    BATTLE = 4,
  };

  // Set once the player has equipped a first assault weapon after the tutorial.
  static constexpr const char* FirstAssaultEquipmentKey = "VARNOCK_FIRST_ASSAULT_EQUIPMENT";
  // The last location the server accepted as the squad's current one.
  static constexpr const char* CurrentGlobalLocationUIDKey = "VARNOCK_CURRENT_GLOBAL_LOCATION_UID";

  // The locations a journey may lead to.
  static bool IsValidGlobalLocationUID(std::string_view globalLocationUID) {
    if (globalLocationUID.size() < 2) return false;
    static constexpr std::array<std::string_view, 7> kValid{"zizeriz",           "global_location_0",
                                                            "global_location_1", "global_location_2",
                                                            "global_location_4", "global_location_7",
                                                            "global_location_8"};
    for (std::string_view uid : kValid) {
      if (uid == globalLocationUID) return true;
    }
    return false;
  }

  int Money = 0;  // soft currency
  int HardCurrency = 0;
  float Food = 0;
  float Gunpowder = 0;

  float MaxFoodCapacity = 0;
  float MaxMoneyCapacity = 0;
  float MaxGunpowderCapacity = 0;

  TitleData::GameData GameData;

  // The player's level, from 1; the level lootbox rewards are chosen by.
  int PlayerLevel = 1;

  // True while the first-time tutorial has not been completed.
  bool FTUEInProgress = false;

  // The server operations that all game code uses; null until one is given. The game
  // scene's start-up makes it; tests hand in their own.
  std::shared_ptr<IBackendService> _backendService;
  IBackendService* BackendService() const { return _backendService.get(); }

  // True when adding `newAmount` to the stock of food, soft currency or gunpowder would
  // exceed its maximum; false for every other resource.
  bool IsResourceLimitReached(ZizerizModuleSettingData::ZizerizModuleResources resource, float newAmount) const;

  // The full local reset of the player: wipes the player's stored keys, then the device
  // reset ends, 2 s of real time later, in a soft restart. The waiting indicator stays up
  // until then. Never throws.
  void CleanData();

  // The stored keys the local reset deletes.
  static const std::vector<std::string>& PlayerKeys();

 private:
  engine::Routine ResetPlayerFromDevice();
};

}  // namespace burrow
