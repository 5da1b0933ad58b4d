#pragma once

#include <string>
#include <vector>

#include "backend/records/DestroyedItemsData.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "pvp/PvpPoints.h"

namespace engine::ui {
class Canvas;
}

namespace burrow {

class BattleManager;
class DestroyedItemsPanel;
class ExplorerInformation;
class IconsManagerData;
class ResultEnemyCard;

// The defeat screen: the cards as the fight left them, a tip (or, for a raid, the PvP points
// lost), the time-up text when the clock ended it, and the destroyed items before the way
// back. Its sequence waits in game time.
class BattleLoseScreen : public engine::Component {
 public:
  float _delayToShowEndBattle = 0;
  engine::Ref<engine::ui::Button> _btnBack;
  engine::Ref<engine::ui::Text> _btnBackText;
  engine::Ref<engine::GameObject> _txtTimesUp;
  std::vector<engine::Ref<ExplorerInformation>> _explorersInfo;
  engine::Ref<engine::ui::Text> enemySquadHeaderText;
  std::vector<engine::Ref<ResultEnemyCard>> _enemiesInfo;
  engine::Ref<engine::Transform> _explorersStats;
  engine::Ref<engine::Transform> _enemiesStats;
  engine::Ref<engine::ui::Text> _txtWarningMessage;
  std::vector<std::string> _warningMessages;
  engine::Ref<PvpPoints> pvpPoints;  // a raid's points lost
  engine::Ref<engine::GameObject> warningMessageObj;
  engine::Ref<DestroyedItemsPanel> _destroyedItemsPanel;
  std::string _animation;  // object template of the defeat banner
  engine::Ref<engine::Transform> _animationContainer;
  engine::Ref<engine::Transform> _animationContainerInside;
  float _timeToHideAnimation = 0;
  float _speedStatsMovement = 0;
  float _explorersDestination = 0;
  float _enemiesDestination = 0;
  IconsManagerData* _iconsManagerData = nullptr;

  void OnBackButtonPressed();

  bool IsOpen() const;
  bool IsPvp() const { return isPvp; }
  bool DestroyedItemsWaiting() const { return _showDestroyedItems; }
  bool SequenceDone() const { return _sequenceDone; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void BattleEnd(bool won);
  void BattleTimesUp();
  void OnDestroyedItemsAfterBattle(DestroyedItemsData& data);
  engine::Routine ShowSequence();

  engine::Ref<BattleManager> _battleManager;
  engine::Ref<engine::ui::Canvas> _canvas;
  engine::Ref<engine::GameObject> _banner;
  bool isPvp = false;
  bool _showDestroyedItems = false;
  bool _sequenceDone = false;
};

}  // namespace burrow
