#pragma once

#include <string>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Graphic.h"

namespace burrow {

// The battle's sums of hit points with their bars and the countdown; the only source of the
// time-up end.
class BattleHUD : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> _txtPlayerHealth;
  engine::Ref<engine::ui::Image> _progressBarPlayerHealth;
  engine::Ref<engine::ui::Text> _txtEnemyHealth;
  engine::Ref<engine::ui::Image> _progressBarEnemyHealth;
  engine::Ref<engine::ui::Text> _txtTime;
  engine::Ref<engine::GameObject> _content;

  // "mm:ss" of the whole seconds left.
  static std::string TimeText(float seconds);

  float RemainingBattleTime() const { return _remainingBattleTime; }
  bool TimeStarted() const { return _timeStarted; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void EnemyInitHealth(int value) { _initialEnemyHealth = value; }
  void ExplorerTeamInitHealth(int value) { _initialExplorerTeamHealth = value; }
  void EnemyHealthChanged(int value);
  void ExplorerTeamHealthChanged(int value);
  void BattleTimeInitialization(int seconds);
  void BattleStart(int seconds);
  void BattleEnd(bool) { _timeStarted = false; }
  void InventoryOpened();
  void InventoryClosed();
  void ShowTime();

  int _initialExplorerTeamHealth = 0;
  int _initialEnemyHealth = 0;
  bool _timeStarted = false;
  float _remainingBattleTime = 0;
  // The whole seconds last written and the text they went to: the countdown is written
  // once a second, not every frame.
  const engine::ui::Text* _timeShownOn = nullptr;
  int _timeShown = -1;
};

}  // namespace burrow
