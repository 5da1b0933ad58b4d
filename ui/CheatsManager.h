#pragma once

#include <string>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"

namespace burrow {

class PlayerData;

// The developer panel: a few read-only facts about the player. Its other controls stay
// bound in the scene but do nothing in this game.
class CheatsManager : public engine::Component {
 public:
  static constexpr int kDefaultGoalPvpPoints = 1000;

  // Set in the scene.
  engine::Ref<engine::ui::Canvas> _panel;
  engine::Ref<engine::ui::Button> _btnOpenPanel;
  engine::Ref<engine::ui::Text> _txtPlayerId, _txtPlayerLevel, _txtVersion, _txtABSegment, _txtFTUEState;
  engine::Ref<engine::ui::Text> _txtCash, _txtFood, _txtGold, _txtGunpowder;
  engine::Ref<engine::ui::InputField> pvpPointsInputField;
  int _currencyToGive = 100;
  int goalPvpPoints = kDefaultGoalPvpPoints;
  bool _debugConsoleVisible = true;

  void Init();
  void Initialized();
  void UpdateCurrencyTexts();
  void PlayerProfileCleaned();
  void LoadPlayerId();
  void LoadPlayerLevel();
  // Not an integer: back to 1000, shown in the field without its change event.
  void SetGoalPvpPoints(const std::string& text);
  void Close();
  void ShowDebugConsole();
  void ChangeEventsPanelState(bool aState);
  void AddEvent(const std::string& aEventID);
  void EnableAllLocations() { allLocationsLocked_ = false; }

  // Kept for the scene's buttons; they have no effect in this game.
  void Open() {}
  void SetCurrencyAmount() {}
  void GetGold() {}
  void GetFood() {}
  void GetGunpowder() {}
  void GetHardCurrency() {}
  void GetEnergyForTravelling() {}
  void DisableFTUE() {}
  void ResetProfile() {}
  void CleanPlayerPrefs() {}
  void FinishCurrentInvasion() {}
  void InvokeInvasionEvent() {}
  void WinBattle() {}
  void TieBattle() {}
  void LoseBattle() {}
  void RotationZizeriz() {}
  void AllFaces() {}
  void SpeedUpRegularCrate() {}
  void SpeedUpAdsCrate() {}
  void ResetPvpTargets() {}
  void ResetPlayerPvpPoints() {}
  void ResetLocalPowerupTutorial() {}
  void ResetLocalCraftingTutorial() {}

  static CheatsManager& Build(engine::GameObject& root);

 protected:
  void Awake() override;
  void Start() override;

 private:
  void ShowFTUEState();
  PlayerData* player() const;

  engine::Ref<PlayerData> _playerData;
  static inline bool allLocationsLocked_ = true;  // nothing reads it
};

}  // namespace burrow
