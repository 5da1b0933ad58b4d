#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Ref.h"

namespace burrow {

class IBackendService;
class PlayerData;

// Developer panel for trying server operations by hand: one button per operation, the
// arguments from the values below. Nothing in the game uses it.
class BackendServiceTester : public engine::Component {
 public:
  enum class BackendMethods : int32_t {
    NONE = 0,
    ADD_PLAYER_CURRENCIES = 1,
    ADD_BACKPACK_CURRENCIES = 2,
    SEND_BACKPACK_TO_DEAD_BACKPACK = 3,
    SEND_DEAD_BACKPACK_TO_BACKPACK = 4,
    SEND_BACKPACK_TO_PLAYER = 5,
    ADD_FOOD = 6,
    REMOVE_FOOD = 7,
    UPDATE_GLOBAL_LOCATION = 8,
    UPDATE_DEAD_GLOBAL_LOCATION = 9,
    GET_TRAVEL_INFORMATION = 10,
    START_TRAVELLING = 11,
  };

  // Fills an object with the panel and its buttons. Set the values before the object
  // first becomes active: the service is taken from the player data then.
  static void Build(engine::GameObject& root);

  // Values (set before the panel wakes).
  engine::Ref<PlayerData> _playerData;
  BackendMethods _backendMethodSelected = BackendMethods::NONE;  // a choice for the editor only
  int _playerSC = 0;
  int _playerHC = 0;
  int _backpackSC = 0;
  int _backpackHC = 0;
  int _backpackFood = 0;
  int _foodToAdd = 0;
  int _foodToRemove = 0;
  int _gunpowderToAdd = 0;
  std::string _globalLocation;
  std::string _deadGlobalLocation;
  std::string _deadLocalPoint;
  float _travelDistance = 0;
  bool _isBoosted = false;
  int _boostTime = 0;
  int _boostCost = 0;

  // The buttons. Each starts its operation and leaves it running; a failure has been
  // reported by the operation and is logged when it ends. Without a service they do nothing.
  void AddPlayerCurrencies();
  void AddBackpackCurrencies();
  void SendFromBackpackToDeadBackpack();
  void SendFromDeadBackpackToBackpack();
  void SendFromBackpackToPlayer();
  void AddFood();
  void RemoveFood();
  void AddGunpowder();
  void UpdateDeadGlobalLocation();
  void GetTravelInformation();
  void StartTravelling();
  void ApplyMethod() {}

  IBackendService* backendService() const { return _backendService.get(); }

 protected:
  void Awake() override;

 private:
  // The player data's service, shared with it.
  std::shared_ptr<IBackendService> _backendService;
};

}  // namespace burrow
