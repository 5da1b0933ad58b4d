#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/GlobalLocationData.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

namespace engine {
class BezierRoad;
class Camera;
namespace ui {
class Button;
class Canvas;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace burrow {

class FTUEElementListener;
class MapPointLocation;

// The marker on the point to fight next: a plain pin, or the point's reward picture.
class InternalViewTargetIndicator : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> _imgPinBattle;
  engine::Ref<engine::ui::Image> _imgRewardBattle;
  std::shared_ptr<const engine::Sprite> _spriteNewUnits, _spriteMediumCrate, _spriteBigCrate, _spriteBoss;

  void Setup(const PointLocationData& point);
};

// One point object of a location map, bound to a point of the location when the map loads.
class MapPointLocation : public engine::Component {
 public:
  // ---- set in the template
  engine::Ref<engine::GameObject> _imgIndicator, _imgLocked, _imgCompleted, _imgDeadIndicator;
  engine::Ref<engine::GameObject> _imgBossIndicator, _imgBossCompletedIndicator;
  engine::Ref<engine::ui::Button> _btnSelection;
  engine::Ref<engine::GameObject> _pivotTargetIndicator;
  engine::Ref<engine::ui::Text> _txtLocationName;
  engine::Ref<engine::GameObject> _locationNameContainer;
  engine::Ref<engine::GameObject> _fragmentIndicator;
  engine::Ref<engine::ui::Text> _txtFragmentsAmount;
  engine::Ref<engine::GameObject> _ftuePivot;
  engine::Ref<engine::GameObject> _iconReward;
  engine::Ref<engine::GameObject> _imgRewardUnits, _imgRewardCrateSmall, _imgRewardCrateMedium, _imgRewardCrateBig;
  engine::Ref<engine::BezierRoad> _path;  // none for the first point
  float _pathRegularThickness = 0.06f;
  float _pathCompletedThickness = 0.1f;
  engine::Color _colorCompleted{0.95f, 0.75f, 0.3f, 1};
  engine::Color _colorRegular{0.55f, 0.55f, 0.6f, 1};

  // ---- bound by the map
  void Bind(std::shared_ptr<PointLocationData> point) { _pointLocationData = std::move(point); }
  PointLocationData* pointLocationData() const { return _pointLocationData.get(); }
  engine::GameObject* PivotTargetIndicator() const { return _pivotTargetIndicator.get(); }

  void ShowAsCompleted(bool final);
  void ShowAsLocked(bool final);
  void ShowAsAvailable(bool final, const std::string& name);
  void ShowFragments(int amount);

  bool isSelectable() const { return _isSelectable; }
  void SetSelectable(bool selectable) { _isSelectable = selectable; }
  bool ftueState() const { return _ftueState; }

  // ---- the point's button
  void Attack();

  // ---- tutorial operations
  // Only "local_point_0_0" stays usable, with the pointer on it.
  void FTUEFirstLocalPoint();
  void FTUESecondLocalPoint();
  void FTUEThirdLocalPoint();
  void FTUEFirstEventLocalPoint();
  void FTUESecondEventLocalPoint();
  void FTUEDisableLocalPoint();
  void FTUEResetState();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OpenedPreBattle(PointLocationData&) { _isSelectable = false; }
  void BackFromBattle(PointLocationData&, bool) { _isSelectable = true; }
  void PreBattleCancelled() { _isSelectable = true; }
  void FTUEOnly(const char* uid, bool pointer);
  void SetRoad(engine::Color color, float thickness);
  FTUEElementListener* Listener() const;

  std::shared_ptr<PointLocationData> _pointLocationData;
  bool _isSelectable = false;
  bool _ftueState = false;
};

// The map of one location: its points in order, the marker, the name, the buttons and an
// event location's countdown.
class MapGlobalLocation : public engine::Component {
 public:
  // Seconds left of the event placed on a location; none: no event runs (0).
  static inline std::function<float(const GlobalLocationData&)> eventSecondsLeft;

  // ---- set in the template
  std::shared_ptr<GlobalLocationData> _data;
  std::vector<engine::Ref<MapPointLocation>> _locations;
  engine::Ref<engine::ui::Text> _txtLocationName;
  engine::Ref<engine::ui::Button> _btnBack;
  engine::Ref<engine::ui::Button> _btnSquad;
  engine::Ref<InternalViewTargetIndicator> _targetIndicator;
  engine::Ref<engine::GameObject> _eventTimerContainer;
  engine::Ref<engine::ui::Text> _txtEventTimer;
  engine::Ref<engine::GameObject> _alertTeamInventory;
  engine::Ref<engine::ui::Canvas> _canvas;

  GlobalLocationData* Data() const { return _data.get(); }
  engine::GameObject* BackButtonPivot() const;
  engine::GameObject* ZizerizButtonPivot() const { return nullptr; }
  int pointLocationSelected() const { return _pointLocationSelected; }
  bool ftueState() const { return _ftueState; }
  float remainingTime() const { return _remainingTime; }

  void LoadInformation();
  void UnlockNextMainLocation();
  // The point object showing that point; null when none.
  MapPointLocation* GetLocalPointByUID(const std::string& uid) const;
  // The first point object, in order, whose point is not completed; null when none.
  MapPointLocation* GetFirstAvailableLocalPoint() const;

  // ---- controls
  void BackToGlobalView();
  void OpenZizerizView();
  void TeamInventory();

  // ---- tutorial
  void FTUEEnableBack();
  // The squad's button opens the inventory where a loot step is played: it completes nothing.
  void FTUEGuideToSquad();
  engine::GameObject* SquadButtonPivot() const;
  // The step is played by the map taking the squad back from a won battle.
  void FTUEAwaitReturnFromBattle() { _ftueReturnAwaited = true; }
  void FTUEResetState();

  // "{0:00}:{1:00}:{2:00}" of whole hours, minutes and seconds; never below zero.
  static std::string FormatCountdown(float seconds);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ShowTargetIndicator(MapPointLocation& point);
  void HideTargetIndicator();
  void ShowCanvas(bool shown);
  void GoToBattle(PointLocationData& point);
  void BackFromBattle(PointLocationData& point, bool won);
  void CleanAllData();
  void TeamWasDefeated() { ShowCanvas(false); }
  void EventFinished(GlobalLocationData& location);
  void LocationUnlocked(GlobalLocationData&) { BackToGlobalView(); }
  void EventResumed(std::string uid, int64_t secondsLeft);
  void LeaveMap();
  void TutorialNotice();
  int PointCount() const;

  int _pointLocationSelected = -1;
  bool _ftueState = false;
  bool _ftueReturnAwaited = false;
  bool _currentEventWasFinished = false;
  float _remainingTime = 0;
};

// The "InternalView" scene's owner: instantiates the entered location's map template under
// the map container and draws it with the map's camera while the map shows.
class InternalViewManager : public engine::Component {
 public:
  static constexpr const char* kScene = "InternalView";

  engine::Ref<engine::Camera> _camera;
  engine::Ref<engine::GameObject> _mapContainer;

  MapGlobalLocation* map() const { return _map.get(); }
  bool unloading() const { return _unloading; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void GoToBattle(PointLocationData&) {
    _hiddenBeforeBattle = _hidden;
    SetCameraOn(false);
  }
  void PreBattleCancelled() { SetCameraOn(true); }
  void BackFromBattle(PointLocationData&, bool won);
  void Unload();
  void SetCameraOn(bool on);

  engine::Ref<MapGlobalLocation> _map;
  engine::Ref<engine::Camera> _hidden;  // the camera the map's took over from
  // The camera the map hid, shown again while a battle is fought: hidden again on a win.
  engine::Ref<engine::Camera> _hiddenBeforeBattle;
  bool _unloading = false;
};

}  // namespace burrow
