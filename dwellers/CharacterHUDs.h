#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "backend/records/UnitInfoData.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"

namespace engine {
class Camera;
}

namespace burrow {

class CharacterBase;
class PlayerData;
class FTUEElementListener;
struct DwellerMoodData;
class DwellersTrainingAccountManager;
class DwellersTrainingFoodManager;
class DwellersTrainingGunpowderManager;

// What every training HUD over a character has: its canvas, a progress group with a fill and
// the time left, and a collect button. The character's template sets the references.
class CharacterTrainingHUDBase : public engine::Component {
 public:
  engine::Ref<engine::ui::Canvas> _canvas;
  engine::Ref<engine::GameObject> _btnRecollect;
  engine::Ref<engine::GameObject> _trainingProgress;
  engine::Ref<engine::ui::Image> _imgFillProgressBar;
  engine::Ref<engine::ui::Text> _txtProgressTime;
  std::shared_ptr<UnitInfoData> _dwellerData;
  engine::Camera* _camera = nullptr;
  bool _wasInitialized = false;

  bool CanvasShown() const;
  bool RecollectShown() const;
  bool ProgressShown() const;

 protected:
  bool IsThisDweller(const std::string& uid) const { return _dwellerData && _dwellerData->UID == uid; }
  void ShowCanvas(bool shown);
  void ShowRecollect(bool shown);
  void ShowProgress(bool shown);
  // Binds the dweller and the camera and shows the canvas, the first time only.
  bool InitOnce(const std::shared_ptr<UnitInfoData>& dweller, engine::Camera* camera);
  // Fill and time text of `remaining` seconds out of `duration`; a duration of 0 fills nothing.
  void ShowBar(float remaining, int duration);
  // Progress hidden, canvas and collect button shown, the room put on the assistant's list.
  void ShowCompleted();
  // The shelter view is on screen; the bars stand still elsewhere.
  static bool ShelterShown();
};

// The fighter-training HUD: progress while the gym training runs, the collect button once done.
// A tap on the dweller collects, at most once per lock.
class CharacterZizerizTrainingHUD : public CharacterTrainingHUDBase {
 public:
  // The player collected the completed training.
  engine::Event<> OnRecollect;
  // The hint shown with the collect button until the first collection.
  engine::Ref<engine::GameObject> _firstTimeIndicator;
  bool _canBeSelected = true;
  // Game seconds between two collections through this HUD.
  static constexpr float kCollectLock = 5;

  void Init(const std::shared_ptr<UnitInfoData>& dweller, engine::Camera* camera);
  // A gym training started or resumed; the seconds are not needed.
  void StartTraining(float seconds);
  void RecollectionCompleted();
  // A completed training found after load.
  void ShowTrainingRecollection();
  void ResumeTrainingCompleted();
  void Recollect() {}
  void UpdateTrainingProgressBar();

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void StartTrainingDweller(UnitInfoData& dweller);
  void StopTrainingDweller(UnitInfoData& dweller);
  void TrainingWasCompleted(UnitInfoData& dweller);
  void SpeedUpTraining(std::string uid);
  void CharacterSelection(std::string uid);
  void MoveDweller(std::string uid, std::string from, std::string to);
  void GameInitialization() {}
  void Resume() { _canBeSelected = true; }
  bool _followsManager = false;
};

// The account, food and gunpowder HUDs: one implementation, each following its own
// manager's events and reading its own track of the dweller.
template <class Manager>
class CharacterZizerizResourceTrainingHUD : public CharacterTrainingHUDBase {
 public:
  void Init(const std::shared_ptr<UnitInfoData>& dweller, engine::Camera* camera) { InitOnce(dweller, camera); }
  void StartTraining(UnitInfoData& dweller);
  void ResumeTrainingInProgress(UnitInfoData& dweller, int seconds);
  void StopTrainingDweller(UnitInfoData& dweller);
  void TrainingWasCompleted(UnitInfoData& dweller);
  void SpeedUpTraining(UnitInfoData& dweller);
  void CollectCompletedTraining(UnitInfoData& dweller);
  // A completed training found after load.
  void ShowTrainingRecollection();
  void ResumeTrainingCompleted();
  void RecollectionCompleted();
  void UpdateTrainingProgressBar();

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;
};

class CharacterZizerizAccountTrainingHUD
    : public CharacterZizerizResourceTrainingHUD<DwellersTrainingAccountManager> {};
class CharacterZizerizFoodTrainingHUD : public CharacterZizerizResourceTrainingHUD<DwellersTrainingFoodManager> {};
class CharacterZizerizGunpowderTrainingHUD
    : public CharacterZizerizResourceTrainingHUD<DwellersTrainingGunpowderManager> {};

// The dweller's name with its Move and Inventory buttons, and the badge of a newly arrived
// dweller, kept until the dweller is first selected.
class CharacterZizerizSelectionHUD : public engine::Component {
 public:
  engine::Ref<engine::ui::Canvas> _canvas;
  engine::Ref<engine::ui::Text> _txtName;
  engine::Ref<engine::ui::Button> _btnInventory;
  engine::Ref<engine::ui::Button> _btnMovement;
  engine::Ref<engine::ui::Canvas> _newUnitCanvas;
  bool _canDebug = false;
  std::shared_ptr<UnitInfoData> _data;
  PlayerData* _playerData = nullptr;
  // A tutorial step has prepared the buttons.
  bool _ftueState = false;
  engine::Camera* _camera = nullptr;
  // The tutorial's listener told when a button was used; none unless the scene sets one.
  engine::Ref<FTUEElementListener> _ftueListener;

  // Binds every time; the badge shows exactly for a new dweller.
  void Init(const std::shared_ptr<UnitInfoData>& dweller, engine::Camera* camera, bool newUnit, PlayerData* player);
  // Toggles the name for this dweller, hides it for any other.
  void CharacterSelected(CharacterBase& character);
  void Move();
  void Inventory();

  // The tutorial's preparations of the two buttons.
  void FTUEResetState();
  void FTUEFirstTimeDwellerMovementSelection();
  void FTUEFirstTimeDwellerInventorySelection();
  void FTUESecondTimeDwellerMovementSelection();
  void FTUEDisabled();
  void FTUEUnitInventorySelectionForRecollection();

  bool NameShown() const;
  bool BadgeShown() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void CharacterWasSelected(CharacterBase& character);
  void Hide();
  bool IsThisDweller(const std::string& uid) const { return _data && _data->UID == uid; }
  // Enables the buttons for the dwellers named (none: for nobody); the tutorial state goes
  // on for those dwellers.
  void Prepare(bool inventory, bool movement, std::initializer_list<const char*> dwellers);
  void ReportToTutorial();
};

// The emoji bubble of the dweller's mood.
class CharacterZizerizMoodHUD : public engine::Component {
 public:
  engine::Ref<engine::ui::Canvas> _canvas;
  engine::Ref<engine::ui::Image> _imgEmoji;
  std::shared_ptr<UnitInfoData> _dwellerData;
  engine::Camera* _camera = nullptr;

  void Init(const std::shared_ptr<UnitInfoData>& dweller, engine::Camera* camera);
  void Show(DwellerMoodData& mood);
  void Collect(std::string uid);
  bool Shown() const;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace burrow
