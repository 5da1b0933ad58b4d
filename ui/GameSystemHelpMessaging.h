#pragma once

#include <functional>
#include <string>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace burrow {

class PlayerData;

// The older overlay of help messages for a new player's first milestones: a big message
// that the player closes, after which a small one keeps it on screen. Nothing in the game
// calls the milestones now; the first-time tutorial guides new players instead.
class GameSystemHelpMessaging : public engine::Component {
 public:
  // Set in the scene.
  engine::Ref<engine::ui::Text> _txtPopupMessage;
  engine::Ref<engine::ui::Text> _txtQuickMessage;
  engine::Ref<engine::ui::Canvas> _canvasPopupMessage;
  engine::Ref<engine::ui::Canvas> _canvasQuickMessage;
  // Plays the close button's click (the scene's audio source with its clip).
  std::function<void()> _playButtonClip;
  int _lastStepIndication = 10;

  // The milestones' messages (editor data, empty by default).
  std::string _unlockGoldModule, _unlockTrainingModule, _openInventory, _equipFirstItem, _openCratesContainer,
      _moveUnitToArmy, _goToWorldView, _selectFirstAttackArea, _goToFirstBattle, _lootFirstTime,
      _openLootInventoryFirstTime, _openFirstCrateBattleReward, _generateMoreGoldAndSoldiers, _firstLostBattle,
      _allAttackAreasCleared, _firstTimeInventoryAtZizerizBackpackItems;

  void ShowMessage(const std::string& message);
  // Button.
  void Close();
  int currentStep() const { return _currentStep; }
  PlayerData* playerData() const { return _playerData.get(); }

  // Milestones: each shows the message for the next thing to do.
  void GameStart(PlayerData& playerData);
  void UnlockGoldModule() { ShowMessage(_unlockTrainingModule); }
  void UnlockTrainingModule() { ShowMessage(_openInventory); }
  void OpenInventory() { ShowMessage(_equipFirstItem); }
  void EquipFirstItem() { ShowMessage(_openCratesContainer); }
  void OpenCrateForFirstTime() { ShowMessage(_moveUnitToArmy); }
  void MoveUnitToArmy() { ShowMessage(_goToWorldView); }
  void GoToWorldView() { ShowMessage(_selectFirstAttackArea); }
  void FirstScoutingAreaReached() { ShowMessage(_goToFirstBattle); }
  void FirstFinishedBattle() { ShowMessage(_lootFirstTime); }
  void LootFirstTime() { ShowMessage(_openLootInventoryFirstTime); }
  void FirstWinBattle() { ShowMessage(_openFirstCrateBattleReward); }
  void FirstLostBattle() { ShowMessage(_firstLostBattle); }
  void AllBattlesCompleted() { ShowMessage(_allAttackAreasCleared); }
  void FirstTimeInventoryWithBackpackItemsAtZizeriz() { ShowMessage(_firstTimeInventoryAtZizerizBackpackItems); }

  static GameSystemHelpMessaging& Build(engine::GameObject& root);

 protected:
  void Awake() override;

 private:
  int _currentStep = 0;
  engine::Ref<PlayerData> _playerData;
};

}  // namespace burrow
