#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backend/records/UnitInfoData.h"
#include "engine/Event.h"
#include "engine/Object.h"

namespace engine {
class Camera;
}

namespace burrow {

class PlayerData;

// The HUDs over a dweller's character, as far as the character drives them: each keeps what it
// was last told and lists every call in `told`, for the screens that will draw them.
class CharacterHUDBase : public engine::Component {
 public:
  std::shared_ptr<UnitInfoData> _dwellerData;
  engine::Camera* _camera = nullptr;
  bool _wasInitialized = false;
  std::vector<std::string> told;

 protected:
  // Binds the dweller and the camera the first time only.
  void InitOnce(const std::shared_ptr<UnitInfoData>& dweller, engine::Camera* camera) {
    told.push_back("Init");
    if (_wasInitialized) return;
    _wasInitialized = true;
    _dwellerData = dweller;
    _camera = camera;
  }
};

// The fighter-training HUD: progress while the gym training runs, the collect button once done.
class CharacterZizerizTrainingHUD : public CharacterHUDBase {
 public:
  // The player collected the completed training.
  engine::Event<> OnRecollect;
  bool progressShown = false;
  bool recollectionShown = false;

  void Init(const std::shared_ptr<UnitInfoData>& dweller, engine::Camera* camera) { InitOnce(dweller, camera); }
  void StartTraining(float /*seconds*/) {
    told.push_back("StartTraining");
    progressShown = true;
    recollectionShown = false;
  }
  void RecollectionCompleted() {
    told.push_back("RecollectionCompleted");
    recollectionShown = false;
  }
  void ShowTrainingRecollection() {
    told.push_back("ShowTrainingRecollection");
    progressShown = false;
    recollectionShown = true;
  }
};

// The account, food and gunpowder twins.
class CharacterZizerizResourceTrainingHUD : public CharacterHUDBase {
 public:
  bool recollectionShown = false;
  void Init(const std::shared_ptr<UnitInfoData>& dweller, engine::Camera* camera) { InitOnce(dweller, camera); }
  void ShowTrainingRecollection() {
    told.push_back("ShowTrainingRecollection");
    recollectionShown = true;
  }
};
class CharacterZizerizAccountTrainingHUD : public CharacterZizerizResourceTrainingHUD {};
class CharacterZizerizFoodTrainingHUD : public CharacterZizerizResourceTrainingHUD {};
class CharacterZizerizGunpowderTrainingHUD : public CharacterZizerizResourceTrainingHUD {};

// The dweller's name with its buttons, and the badge of a newly arrived dweller.
class CharacterZizerizSelectionHUD : public CharacterHUDBase {
 public:
  PlayerData* _playerData = nullptr;
  bool newUnitShown = false;
  // Binds every time; the badge shows exactly for a new dweller.
  void Init(const std::shared_ptr<UnitInfoData>& dweller, engine::Camera* camera, bool newUnit, PlayerData* player) {
    told.push_back("Init");
    _dwellerData = dweller;
    _camera = camera;
    newUnitShown = newUnit;
    _playerData = player;
  }
};

// The dweller's mood bubble; the character sets its dweller and camera.
class CharacterZizerizMoodHUD : public CharacterHUDBase {};

}  // namespace burrow
