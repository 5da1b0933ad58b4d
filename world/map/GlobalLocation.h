#pragma once

#include <memory>
#include <string>

#include "backend/records/GameUiTypes.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine::ui {
class Canvas;
class Text;
class Image;
}  // namespace engine::ui

namespace burrow {

struct GlobalLocationData;
struct PointLocationData;
class CBuildingAnimationController;
class GlobalLocationHUD;
class FTUEUseAllowed;

// One location of the world view's landscape: its model, lock, name with progress and event
// countdown, and what a tap on it does (enter the shelter, open the PvP screen, or enter its
// map).
class GlobalLocation : public engine::Component {
 public:
  static constexpr const char* kZizerizUID = "zizeriz";
  static constexpr const char* kPvpUID = "pvp_location_1";
  static constexpr const char* _firstEventGlobalLocationUID = "global_location_2";
  static constexpr const char* kProgressFormat = "{0} <color=#EFCD30><size=100>({1}/{2})</size></color>";

  // ---- set in the scene
  std::shared_ptr<GlobalLocationData> _data;
  engine::Ref<engine::GameObject> _content;
  engine::Ref<engine::GameObject> _modelContainer;
  engine::Ref<engine::ui::Canvas> _uiBlocked;
  engine::Ref<engine::GameObject> _imgLocked;
  engine::Ref<engine::GameObject> _btnSelection;
  engine::Ref<engine::ui::Text> _txtEventTimer;
  engine::Ref<engine::GameObject> _imgBackgroundEventTimer;
  engine::Ref<engine::GameObject> _iconTimer;
  engine::Ref<engine::GameObject> _FTUEIndicator;
  engine::Ref<engine::GameObject> _vfxActiveLocation;
  engine::Ref<engine::ui::Text> _txtName;
  engine::Ref<engine::ui::Image> _iconProgress;
  engine::Color _colorProgressCompleted = engine::Color::white();
  engine::Color _colorProgressIncompleted = engine::Color::white();
  engine::Ref<engine::GameObject> _enableSelection;
  std::string _hudTemplate;  // the label's template path
  engine::Ref<engine::GameObject> _globalLocationHUDsContainer;
  engine::Vector3 _offset{};

  GlobalLocationData* Data() const { return _data.get(); }
  bool FtueState() const { return _ftueState; }
  GlobalLocationHUD* Hud() const;
  engine::GameObject* Model() const { return _model.get(); }
  bool EventStarted() const { return _eventStarted; }
  float CurrentEventTime() const { return _currentEventTime; }

  // ---- controls
  void ClickSelection();
  void ClickEnterZizeriz();
  void ClickEnter();
  void PressEnter() { _pressed = true; }
  void ReleaseEnter();
  void Press() {
    _pressed = true;
    _draggedSincePress = false;
  }
  void Release() { _pressed = false; }
  // The tap target's release: a tap is a press and a release with no drag of the world view
  // between them, so a drag that starts on a location does not enter it.
  void ReleaseSelection();
  void ReleaseEnterZizeriz();
  void PressSpeedUp() {}

  // ---- tutorial operations
  void FTUEEnableSelectionFirstGlobalLocation();
  void FTUEEnableSelectionForest();
  void FTUEEnableEnterFirstGlobalLocation();
  void FTUEEnableEnterForest();
  void FTUEEnableSelectionZizerizGlobalLocation();
  void FTUEDisableSelection();
  void FTUEEnableSelectionFirstEventGlobalLocation();
  void FTUEEnableEnterFirstEventGlobalLocation();
  void FTUEResetState();

  void UpdateInformation();
  // The name text as the location shows it (rich text).
  static std::string NameText(const GlobalLocationData& data);
  // Completed main-story points.
  static int CompletedMainPoints(const GlobalLocationData& data);
  // "pvp_location_1"'s lock: locked unless the title data's unlocking point is completed.
  static bool PvpLocationLocked();

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Subscribe(bool add);
  void ScreenHasChanged(ScreenType screen);
  void Unlock(GlobalLocationData& location);
  void MissingUnlock(GlobalLocationData& location);
  void UnlockCommon();
  void CheckMainPathCompleted();
  void EventStarted(float seconds);
  void EndCountdown();
  void ShowCountdown(bool shown);
  void CleanAll();
  void LoadingInternalViewFinished();
  void EnterZizeriz();
  void DelayedTutorialNotice();
  bool EnteringCheck();
  bool GatesAllow() const;
  void ReportTutorialAction();
  void CreateHud();
  void EnableSelection(const char* uid);
  void EnableEnter(const char* uid);
  void SetSelectionShown(bool shown);
  void SetPointer(bool shown);

  engine::Ref<engine::GameObject> _model;
  CBuildingAnimationController* _animationScript = nullptr;
  engine::Ref<engine::Component> _hud;
  bool _eventStarted = false;
  float _currentEventTime = 0;
  bool _ftueState = false;
  // The guided step is an entering one: the tap enters, the map's loading answers.
  bool _ftueEnters = false;
  bool _mapOpen = false;  // this location's map has finished loading and still shows
  bool _isDragging = false;
  bool _pressed = false;
  bool _draggedSincePress = false;
};

}  // namespace burrow
