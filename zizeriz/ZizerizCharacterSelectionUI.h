#pragma once

#include <memory>
#include <string>

#include "backend/records/UnitInfoData.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {
class Button;
class Canvas;
}  // namespace engine::ui

namespace burrow {

class CharacterBase;
class PlayerData;

// The panel of the selected dweller: its name and fighter level, the training cap of its
// room, the speed-up of its training there, and the move, equipment and close buttons. It
// changes no state: its actions are events and training-manager calls.
class ZizerizCharacterSelectionUI : public engine::Component {
 public:
  // ---- set by the scene
  engine::Ref<engine::ui::Button> _btnEquipment;
  engine::Ref<engine::ui::Button> _btnMovement;
  engine::Ref<engine::ui::Button> _btnCancel;
  engine::Ref<engine::ui::Button> _btnTrainingSpeedUp;
  engine::Ref<engine::ui::Text> _txtTrainingCost;
  engine::Ref<engine::ui::Text> _txtTrainingFreeCost;
  engine::Ref<engine::ui::Image> _imgTrainingCostHC;
  engine::Ref<engine::ui::Text> _txtTrainingCurrentLevel;
  engine::Ref<engine::ui::Text> _txtTrainingNextLevel;
  engine::Ref<engine::ui::Image> _imgSpeedUpIcon;
  engine::Color _colorSpeedUpAccount = engine::Color::white();
  engine::ui::SpriteRef _spriteFighterIcon;
  engine::ui::SpriteRef _spriteAccountIcon;
  engine::ui::SpriteRef _spriteFoodIcon;
  engine::ui::SpriteRef _spriteGunpowderIcon;
  engine::Ref<engine::ui::Text> _txtName;
  engine::Ref<engine::ui::Text> _txtLevel;
  engine::Ref<engine::ui::Text> _txtMaxTraining;
  std::string _messageMaxGymLevel;
  std::string _messageMaxAccountOfficeLevel;
  std::string _messageMaxKitchenLevel;
  std::string _messageMaxArmourerLevel;
  bool _canDebug = false;

  // ---- bound to the buttons
  void Inventory();
  void Move();
  void Cancel();
  void SpeedUpTraining();

  void HideSelection();
  void CharacterSelected(CharacterBase& character);
  void RecollectTrainingCompleted(UnitInfoData& dweller);

  // ---- tutorial preparations
  void FTUEResetState();
  void FTUEFirstTimeDwellerMovementSelection();
  void FTUEFirstTimeDwellerInventorySelection();
  void FTUESecondTimeDwellerMovementSelection();
  void FTUEDisabled();
  void FTUEUnitInventorySelectionForRecollection();

  // ---- read by the scene and the tests
  const std::shared_ptr<UnitInfoData>& Data() const { return _data; }
  bool Shown() const;
  bool FTUEState() const { return _ftueState; }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void CheckMaxTrainingInfo();
  void UpdateTrainingInfo();
  void ShowSpeedUpCost(int price);
  void ShowCanvas(bool shown);
  void SetButtons(bool equipment, bool movement, bool cancel);
  void ReportTutorialAction();

  std::shared_ptr<UnitInfoData> _data;
  engine::Ref<engine::ui::Canvas> _canvas;
  PlayerData* _playerData = nullptr;
  bool _ftueState = false;
  bool _isAtGym = false;
  bool _isAtAccountOffice = false;
  bool _isAtKitchen = false;
  bool _isAtArmourer = false;
};

}  // namespace burrow
