#pragma once

#include "backend/records/FTUEStep.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Controls.h"

namespace burrow {

class AlertNotification;
class GameHUDFooter;

// The game screen's heads-up display, as far as the footer and the first-time tutorial use
// it: the tabs' actions and permission flags, the tutorial's select-market step and the
// crate badge of the market tab.
class GameHUD : public engine::Component {
 public:
  // Whether each footer tab may be used now; all true when the HUD wakes.
  bool canClickMarket = true;
  bool canClickBuild = true;
  bool canClickZizeriz = true;
  bool canClickMap = true;
  bool canClickEquipment = true;

  // Set in the scene.
  engine::Ref<GameHUDFooter> _footer;
  engine::Ref<engine::ui::Button> _btnHC;
  engine::Ref<engine::GameObject> _ftueIndicator;
  engine::Ref<AlertNotification> _crateAlertNotification;

  bool ftueState() const { return _ftueState; }
  bool worldView() const { return worldView_; }

  // The footer's actions.
  void OpenMarketCrates();
  void OpenMarket();
  void ChangeGameViewToZizeriz();
  void ChangeGameViewToMap();
  void OpenWarehouse();

  // The tutorial's hooks.
  void FTUEInitialized();
  // Only the build tab answers until the tutorial's step is completed.
  engine::Routine FTUESelectMarket();
  void FTUEResetState();
  void FTUECompleted() { FTUEResetState(); }

  static constexpr float kFtueIndicatorDelay = 1.0f;  // seconds of real time

  // The HUD's layout under `root`: the footer with its five labelled tabs ("MARKET",
  // "BUILD", "SHELTER", "MAP", "EQUIPMENT"), the crate badge on the market tab, the
  // hard-currency button and the tutorial's pointer.
  static GameHUD& Build(engine::GameObject& root);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void StepApplied(FTUEStep step);
  void WorldViewChanged(bool worldView);
  void CrateOpened();

  bool _ftueState = false;
  bool worldView_ = false;
};

}  // namespace burrow
