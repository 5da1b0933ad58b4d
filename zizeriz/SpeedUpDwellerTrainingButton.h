#pragma once

#include <memory>
#include <string>

#include "backend/records/UnitInfoData.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Graphic.h"

namespace burrow {

// The four training tracks of a dweller, in the order a running one is looked for.
enum class TrainingTrack { NONE, FIGHTER, ACCOUNT, FOOD, GUNPOWDER };

namespace training_tracks {
// The first running track in the order fighter, account, food, gunpowder; NONE when none runs.
TrainingTrack FirstRunning(const UnitInfoData& dweller);
bool Running(TrainingTrack track, const UnitInfoData& dweller);
int Level(TrainingTrack track, const UnitInfoData& dweller);
// The track's manager's price; 0 when the manager is not loaded.
int Price(TrainingTrack track, const UnitInfoData& dweller);
// Hands the speed-up to the track's manager, which checks the price and asks the server.
void SpeedUp(TrainingTrack track, const std::shared_ptr<UnitInfoData>& dweller);
}  // namespace training_tracks

// One row of the training speed-up list: a dweller's running training with its kind, its
// levels before and after and its price; a press speeds it up. Its owner hides it on
// either event.
class SpeedUpDwellerTrainingButton : public engine::Component {
 public:
  // With the dweller's uid: no training runs any more / a speed-up was asked for.
  engine::Event<std::string> OnHide;
  engine::Event<std::string> OnSelect;

  // ---- set by the scene
  engine::Ref<engine::ui::Text> _txtDwellerName;
  engine::Ref<engine::ui::Text> _txtTrainingCost;
  engine::Ref<engine::ui::Image> _imgTrainingCostHC;
  engine::Ref<engine::ui::Text> _txtTrainingFreeCost;
  engine::Ref<engine::ui::Text> _txtTrainingCurrentLevel;
  engine::Ref<engine::ui::Text> _txtTrainingNextLevel;
  engine::Ref<engine::ui::Image> _imgIcon;

  // ---- handed over by the owner
  engine::Color _colorSpeedUpAccount = engine::Color::white();
  engine::ui::SpriteRef _spriteFighterIcon;
  engine::ui::SpriteRef _spriteAccountIcon;
  engine::ui::SpriteRef _spriteFoodIcon;
  engine::ui::SpriteRef _spriteGunpowderIcon;

  void LoadData(std::shared_ptr<UnitInfoData> data, engine::ui::SpriteRef fighterIcon, engine::ui::SpriteRef accountIcon,
                engine::ui::SpriteRef foodIcon, engine::ui::SpriteRef gunpowderIcon, engine::Color colorSpeedUpAccount);
  const std::shared_ptr<UnitInfoData>& Data() const { return _data; }
  void UpdateTrainingInfo();
  void UpdateCost(int price);
  // Bound to the row's button.
  void Select();

 protected:
  void Update() override { UpdateTrainingInfo(); }

 private:
  std::shared_ptr<UnitInfoData> _data;
};

}  // namespace burrow
