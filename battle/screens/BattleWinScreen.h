#pragma once

#include <optional>
#include <string>
#include <vector>

#include "backend/records/DestroyedItemsData.h"
#include "backend/records/FTUEStep.h"
#include "backend/records/PlayerItemReward.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "player/BattleRewardEvents.h"
#include "pvp/PvpPoints.h"

namespace engine::ui {
class Canvas;
}

namespace burrow {

class BattleManager;
class DestroyedItemsPanel;
class ExplorerInformation;
class IconsManagerData;
class PopupCrateRewardSlot;
class ResultEnemyCard;
struct PointLocationData;

// The victory screen: the cards as the fight left them, then what the server booked for the
// win (resources, blueprints, survivors, fragments, items), and the destroyed items before
// the player leaves. Its sequence waits in real time.
class BattleWinScreen : public engine::Component {
 public:
  static inline engine::Event<> OnBack;
  // A lootbox battle reward's items arrived from the server (raised by the player data).
  static inline engine::Event<std::vector<PlayerItemReward>&>& OnRecievedLootboxItems =
      BattleRewardEvents::OnRecievedLootboxItems;

  static inline constexpr const char* kLabelOk = "OK";
  static inline constexpr const char* kLabelHome = "HOME";

  float _delayToShowEndBattle = 0;
  engine::Ref<engine::GameObject> _winMessage;
  engine::Ref<engine::ui::Button> _btnBack;
  engine::Ref<engine::ui::Text> _btnBackText;
  std::vector<engine::Ref<ExplorerInformation>> _explorersInfo;
  engine::Ref<engine::ui::Text> enemySquadHeaderText;
  std::vector<engine::Ref<ResultEnemyCard>> _enemiesInfo;
  engine::Ref<engine::GameObject> _victoryContent;
  engine::Ref<engine::GameObject> _btnBackFromBattle;
  engine::Ref<engine::Transform> _explorersStats;
  engine::Ref<engine::Transform> _enemiesStats;
  engine::Ref<engine::GameObject> _ftueIndicatorClaim;
  // The tutorial's steps whose hand shows the close as the way on, a later press elsewhere
  // completing them: the close does not.
  std::vector<FTUEStep> _closeLeadsOn;
  engine::Ref<DestroyedItemsPanel> _destroyedItemsPanel;
  engine::Ref<engine::GameObject> _rewardsPanel;
  std::vector<engine::Ref<PopupCrateRewardSlot>> rewardSlots;
  engine::Ref<engine::GameObject> _firstNewUnitReward;
  engine::Ref<engine::ui::Text> _txtUnitsReward;
  engine::Ref<engine::GameObject> _fragmentsReward;
  engine::Ref<engine::ui::Text> _txtFragmentsReward;
  engine::Ref<PvpPoints> pvpPointsRewardDisplay;  // a raid's points won
  engine::Ref<engine::ui::Text> _txtRewards;
  std::vector<engine::Ref<PopupCrateRewardSlot>> _itemSlots;
  std::string _animation;  // object template of the victory banner
  engine::Ref<engine::Transform> _animationContainer;
  engine::Ref<engine::Transform> _animationContainerInside;
  float _timeToHideAnimation = 0;
  float _speedStatsMovement = 0;
  float _explorersDestination = 0;
  float _enemiesDestination = 0;
  float _victoryOffset = 150;
  float _speedVictoryMovement = 1;
  IconsManagerData* _iconsManagerData = nullptr;  // none: the asset manager's

  void OnCloseButtonPressed();
  void BackFromBattle();
  void FTUEEnableBack();
  void FTUEDisableBack();
  void FTUEResetState();

  bool IsOpen() const;
  bool DestroyedItemsWaiting() const { return _showDestroyedItems; }
  // The sequence reached its end: the close button is shown.
  bool SequenceDone() const { return _sequenceDone; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void BattleEnd(bool won);
  void InventoryOpened();
  void OnDestroyedItemsAfterBattle(DestroyedItemsData& data);
  void LoadLootboxRewardItems(std::vector<PlayerItemReward>& items);
  void RewardsCredited(BattleRewardsCredited& credited);
  engine::Task<void> ShowSequence();
  void ShowRewards(const PointLocationData* point);
  void ShowItems();
  void CloseWinPopup();

  engine::Ref<BattleManager> _battleManager;
  engine::Ref<engine::ui::Canvas> _canvas;
  engine::Ref<engine::GameObject> _banner;
  engine::Task<void> _sequence;
  bool _ftueState = false;
  std::optional<std::vector<PlayerItemReward>> lootboxRewards;
  std::optional<BattleRewardsCredited> _credited;
  bool _showDestroyedItems = false;
  bool _rewardsShown = false;
  bool _sequenceDone = false;
  bool _closed = false;
};

}  // namespace burrow
