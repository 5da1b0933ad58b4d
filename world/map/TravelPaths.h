#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine {
class Renderer;
}
namespace engine::ui {
class Button;
class Canvas;
class Text;
}  // namespace engine::ui

namespace burrow {

struct GlobalLocationData;

// The roads a world-view location's squad marker would travel. No travel is ever started,
// so what runs is the scrolling of a road's material when the scene turns it on.
class PathsManager : public engine::Component {
 public:
  float _tilingDistanceMultiplier = 1;
  float _scrollX = 0;
  float _scrollY = 0;
  bool _canScroll = false;
  // The road whose material scrolls.
  engine::Ref<engine::Renderer> _material;
  int _currentPathIndex = -1;

 protected:
  void Update() override;
};

// The location selection pop-up of the travel feature: nothing opens it; the tutorial still
// prepares and resets its buttons.
class GlobalLocationSelectionPopup : public engine::Component {
 public:
  static inline engine::Event<> OnBoostSelected;
  static inline engine::Event<> OnRegularSelected;
  static inline engine::Event<> OnClose;

  engine::Ref<engine::GameObject> _content;
  engine::Ref<engine::ui::Button> _btnBoost;
  engine::Ref<engine::ui::Button> _btnRegular;
  engine::Ref<engine::ui::Button> _btnClose;
  engine::Ref<engine::ui::Button> _btnBackgroundClose;
  std::vector<engine::Ref<engine::GameObject>> _scoutingStarts;
  engine::Ref<engine::GameObject> _scoutingProgressContainer;
  engine::Ref<engine::ui::Canvas> _canvas;
  bool _ftueState = false;

  void Close();
  void Boost() {}
  void Regular() {}
  void InitScoutingAreas();
  void FTUEResetState();
  void FTUEEnableBoost();
  void FTUEDisable();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SetButtons(bool close, bool background, bool regular, bool boost);
};

// The invasion banner: a finished invasion shows its banner until it is closed.
class ScoutingEventsHUD : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> _txtEventDescription;
  engine::Ref<engine::ui::Text> _txtEventRemainingTime;
  engine::Ref<engine::ui::Canvas> _notificationCanvas;
  engine::Ref<engine::ui::Canvas> _notificationFinishedCanvas;
  float _timeToFinish = 0;  // game time

  void ScoutingEventStarts(const GlobalLocationData& location, float seconds);
  void ScoutingEventFinishes(GlobalLocationData& location);
  void CloseNotificationFinished();
  void CloseNotification();
  bool RunningShown() const;
  bool FinishedShown() const;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace burrow
