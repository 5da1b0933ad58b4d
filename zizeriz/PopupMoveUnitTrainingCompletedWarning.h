#pragma once

#include <functional>
#include <memory>
#include <string>

#include "backend/records/UnitInfoData.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {
class Button;
class Canvas;
}  // namespace engine::ui

namespace burrow {

// Warns, when the player picks "move" for a dweller, that its training in the room it
// leaves is running or waits for its collection. The move mode the same pick starts goes
// on; "No" cancels it.
class PopupMoveUnitTrainingCompletedWarning : public engine::Component {
 public:
  // The scene's pop-up opening (the animator sits above the shelter); without it the canvas
  // is just enabled.
  static inline std::function<void(engine::ui::Canvas&, engine::Transform&)> animateOpen;

  // ---- set by the scene
  engine::Ref<engine::GameObject> _content;
  engine::Ref<engine::ui::Button> _btnYes;
  engine::Ref<engine::ui::Button> _btnNo;
  engine::Ref<engine::ui::Text> _txtTitle;
  engine::Ref<engine::ui::Text> _txtMessageInProgress;
  engine::Ref<engine::ui::Text> _txtMessageCompleted;
  engine::Ref<engine::ui::Image> _imgIcon;
  engine::ui::SpriteRef _fighterIcon;
  engine::ui::SpriteRef _accountIcon;
  engine::ui::SpriteRef _foodIcon;
  engine::ui::SpriteRef _gunpowderIcon;

  void CheckTrainingStatus(std::string dwellerUID, std::string moduleUID);
  void ShowPopupForFighterTraining();
  void ShowPopupForAccountTraining();
  void ShowPopupForFoodTraining();
  void ShowPopupForGunpowderTraining();
  void OpenPopup();
  void HidePopup();
  // Bound to the two buttons.
  void Yes();
  void No();

  bool Shown() const;
  // The dweller warned about last.
  const std::shared_ptr<UnitInfoData>& DwellerSelected() const { return _dwellerSelectedData; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Fills the pop-up for a track that runs or waits; false (and nothing shown) otherwise.
  bool Fill(bool running, bool completed, const char* runningTitle, const char* completedTitle,
            const engine::ui::SpriteRef& icon);

  engine::Ref<engine::ui::Canvas> _canvas;
  std::shared_ptr<UnitInfoData> _dwellerSelectedData;
};

}  // namespace burrow
