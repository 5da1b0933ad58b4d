#pragma once

#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace burrow {

struct GlobalLocationData;
struct UnitInfoData;

// A toast: a line of text that stays a few seconds, then fades out.
class QuickNotificationPopup : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> _txtMessage;
  float _timeVisible = 5;              // seconds of the fade
  float _timeDelayToStartHiding = 5;   // seconds at full opacity first
  engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
  engine::Ref<engine::ui::Canvas> _canvas;

  void ShowNotification(const std::string& message);
  void Close();

  void EventHasFinished(GlobalLocationData& location);
  void ExplorerTeamWasDefeated();
  void GoalReached();
  void DeadDwellersBackToZizeriz();
  void NewUnitsBattleReward(const std::vector<UnitInfoData*>& survivors);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine Hide();

  engine::RoutineHandle hiding_;
};

}  // namespace burrow
