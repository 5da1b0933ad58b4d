#pragma once

#include "backend/records/GameUiTypes.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine::ui {
class Canvas;
}

namespace burrow {

class PlayerData;

// Arrows at the edges of the shelter view: the face beside the one in view holds production
// to collect; a tap turns the shelter there. Only faces 0 and 1 look at each other.
class ZizerizResourceRecollectionIndicators : public engine::Component {
 public:
  // ---- set in the scene
  engine::Ref<PlayerData> _playerData;
  int _minProductionAmountToNotify = 0;
  engine::Ref<engine::GameObject> _foodIndicatorR, _moneyIndicatorR, _trainingIndicatorR, _gunpowderIndicatorR;
  engine::Ref<engine::GameObject> _foodIndicatorL, _moneyIndicatorL, _trainingIndicatorL, _gunpowderIndicatorL;

  // The arrows' tap.
  void RotateZizeriz(bool toLeft);
  void HideAll();

  bool CanvasShown() const;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void ShowCanvas(bool shown);
  bool OnShelterScreen() const;

  int _currentColumn = 0;
  engine::Ref<engine::ui::Canvas> _canvas;
};

}  // namespace burrow
