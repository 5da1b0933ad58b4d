#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "backend/records/PvpPlayerRecords.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {
class Animator;
namespace ui {
class Button;
class Canvas;
class Text;
}  // namespace ui
}  // namespace engine

namespace burrow {

class PvpOpponentSelectButton;
class PvpPlayerDataDisplay;

// The PvP screen: today's opponents on cards and pins, the chosen one's card and the raid's start.
class PvpScreenUI : public engine::Component {
 public:
  static constexpr const char* kIsLoading = "IsLoading";

  // The opponents of an opening are on screen.
  static inline engine::Event<> OnTargetsSetupIsCompleted;

  // Set in the scene.
  engine::Ref<PvpPlayerDataDisplay> clientPvpDataDisplay;
  engine::Ref<PvpPlayerDataDisplay> opponentDetailPanel;
  // A new card under the cards' container.
  std::function<PvpOpponentSelectButton&(engine::GameObject& parent)> opponentSelectButtonPrefab;
  engine::Ref<engine::GameObject> opponentSelectButtonLayoutParent;
  engine::Ref<engine::ui::Text> battleCostText;
  engine::Ref<engine::ui::Button> backButton;
  std::vector<engine::Ref<engine::GameObject>> noOpponentsEnable, noOpponentsDisable;
  std::vector<engine::Ref<engine::GameObject>> loadingDisable;
  engine::Ref<engine::Animator> loadingAnimator;
  float loadTime = 3;  // s

  engine::Ref<engine::ui::Canvas> canvas;
  std::vector<engine::Ref<PvpOpponentSelectButton>> pvpOpponentSelectButtons;
  std::optional<pvp::PvpPlayerData> selectedOpponentData;
  bool isSettingUp = false;
  engine::RoutineHandle loadingRoutine;
  std::optional<pvp::PvpDailyTargets> targets;

  // Handler of PVPManager::OpenPvpScreenUI: opens the screen and loads the targets.
  void Setup(pvp::PvpPlayerData& clientData);
  void Open();
  void ClosePvpScreen();
  // The chosen opponent's raid: its point filled, then the pre-battle pop-up.
  void HandleBattleButtonClicked();
  // The first card ever made, for the tutorial's hand; none before the first set-up.
  engine::GameObject* GetTutorialOpponentSelectButton() const;
  void OnNameChanged();

  bool IsShown() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine LoadingRoutine();
  void SetupTargets();
  void SelectOpponent(PvpOpponentSelectButton& card);
  void SetLoading(bool loading);
  uint64_t _backListener = 0;
};

}  // namespace burrow
