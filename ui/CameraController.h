#pragma once

#include <string>
#include <vector>

#include "core/CameraControllerEvents.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "player/PlayerData.h"
#include "ui/SwipeController.h"

namespace engine {
class Camera;
class Light;
class VirtualCamera;
namespace ui {
class Image;
}
}  // namespace engine

namespace burrow {

class CharacterBase;
struct GlobalLocationData;
struct PointLocationData;
struct ZizerizModuleData;

// Owns the main camera and its two views: the shelter view (perspective, scrolled up and down
// with a finger) and the world view (orthographic, the map dragged within a rectangle). Rooms,
// dwellers, tutorials and events move it smoothly; while any pop-up it follows is open the
// player's scrolling stands still.
class CameraController : public engine::Component {
 public:
  // The view switched; true for the world view.
  static inline engine::Event<bool> OnWorldViewChanged;
  // A world-view drag moved in this frame; the drag ended.
  static inline auto& OnWorldViewStartDragging = CameraControllerEvents::OnWorldViewStartDragging;
  static inline auto& OnWorldViewStopDragging = CameraControllerEvents::OnWorldViewStopDragging;

  // ---- set in the scene
  engine::Ref<engine::Camera> _camera;  // none: the scene's main camera
  float _speedVertical = 0.0f;          // drag step per pixel, and the scroll's lerp speed factor
  float _minY = 0.0f;                   // range of the scroll target's height
  float _maxY = 0.0f;
  float _minDistanceTolerance = 1.5f;   // drag step that starts a scroll, distance that ends it
  float _verticalAutoMovementSmoothTimeMobile = 0.2f;
  engine::Ref<engine::ui::Image> _imgZoomIn;
  engine::Ref<engine::ui::Image> _imgZoomOut;
  engine::Ref<engine::Light> _zizerizViewLight;
  engine::Ref<engine::Light> _globalViewLight;
  engine::Vector3 _zizerizViewCameraPosition{};
  engine::Vector3 _zizerizViewCameraRotation{};
  // One point per room row of a face, top row first; its height frames that row.
  std::vector<engine::Ref<engine::GameObject>> _zizerizModuleSelectionPivots;
  int _amountRoomsPerColumn = 8;
  // The camera's height for the tutorial's first building: its room's row, in the scene's units.
  float _firstBuildingHeight = 0.35f;
  engine::Ref<engine::VirtualCamera> _virtualCameraRegular;
  engine::Ref<engine::GameObject> _cameraRegularTarget;
  // Its height is also the height of the moves to a location.
  engine::Vector3 _globalViewCameraPosition{};
  engine::Vector3 _globalViewCameraRotation{};
  engine::Vector3 _globalViewFirstGlobalLocationCameraPosition{};
  engine::Vector3 _globalViewFirstEventGlobalLocationCameraPosition{};
  float _globalViewCameraSize = 60.0f;  // field of view while the world view is shown
  int _globalViewCameraOrtograficSize = 32;
  float _speedGlobalView = 1.0f;
  float _minGlobalViewDistanceTolerance = 0.0f;
  engine::Ref<engine::GameObject> _pivotCameraTransform;
  float _globalViewMinX = 0.0f;
  float _globalViewMaxX = 0.0f;
  float _globalViewMinY = 0.0f;  // bounds of the target's z
  float _globalViewMaxY = 0.0f;
  bool _canDebug = false;

  // ---- bound to controls and tutorial steps in the scene
  void Zoom();
  void FTUEDisable();
  void FTUEFirstDwellerSelection();
  void FTUEFirstDwellerMovement();
  void FTUEGymBuilding();
  void FTUETrainingModuleBuilding();
  void FTUEFirstZizerizProductionRecollection();
  void FTUEFirstBuilding();
  void FTUEFirstGlobalLocationSelection();
  void FTUEZizerizGlobalLocationSelection();
  void FTUEForestSelection();
  void FTUEEventLocationSelection();
  // The tutorial's event location, framed as its pop-up's Show me frames it.
  void FTUEFirstEventLocationSelection();

  // ---- read by tests and the scene's widgets
  engine::Camera* controlledCamera() const { return _camera.get(); }
  bool worldView() const { return _worldView; }
  bool zoomIn() const { return _zoomIn; }
  bool automaticMovement() const { return _automaticMovement; }
  engine::Vector3 targetPosition() const { return _targetPosition; }
  engine::Vector3 originalPosition() const { return _originalPosition; }
  bool isScrolling() const { return _isScrolling; }
  bool isDragging() const { return _isDragging; }
  engine::Vector3 target() const { return _target; }
  bool isGlobalViewScrolling() const { return _isGlobalViewScrolling; }
  engine::Vector3 globalViewTarget() const { return _globalViewTarget; }
  bool canScroll() const { return _canScroll; }
  bool inventoryOpened() const { return _inventoryOpened; }
  bool ftueState() const { return _ftueState; }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void Subscribe(bool add);
  // The first suspension that holds, in the order the frame tests them; writes its debug line.
  bool Suspended() const;
  void GlobalViewDrag();
  engine::Vector3 CameraPosition() const;
  void SetCameraPosition(engine::Vector3 position);

  // ---- handlers
  void WorldView();
  void MoveToZizerizModule(ZizerizModuleData& module);
  void ZizerizModuleSelection(ZizerizModuleData& module);
  void DwellerSelected(CharacterBase& character);
  void MoveCameraToLocation(GlobalLocationData& location);
  void ShowNewEventLocation(GlobalLocationData& location);
  void MoveToCurrentLocation();
  void ShowLocationAtGlobalView(GlobalLocationData& location);
  void ShowFirstEventLocationAtGlobalView(GlobalLocationData& location);
  void ZizerizRotation();
  void ScreenHasChanged(PlayerData::ScreenType screen);
  void HideGlobalViewLights(PointLocationData& point);
  void ShowGlobalViewLights(PointLocationData& point, bool won);
  void OpenInventory();
  void CloseInventory();
  void Tap();
  void StartDrag(engine::Vector2 position);
  void Drag(SwipeController::DragInfo info);
  void EndDrag();

  // ---- moves
  void MoveTo(engine::Vector3 target);
  // To the row of the room in that slot; false (no move) when the shelter has no such slot.
  bool MoveToRowOf(const std::string& moduleUID);
  void MoveToPivotHeight(size_t pivot);
  engine::Routine MoveAfterDelay(engine::Vector3 target);
  engine::Routine MoveToLocationAfterDelay(std::string locationUID);
  engine::Routine MoveToPositionAtEndOfFrame(engine::Vector3 position);
  engine::Routine AllowScrollAfterInventory();
  void SetLights();
  void CheckClamp();

  engine::Plane _plane{};
  engine::Vector3 _originalPosition{};
  bool _worldView = false;
  bool _zoomIn = false;
  engine::Vector3 _targetPosition{};
  bool _automaticMovement = false;
  engine::Vector3 _velocity{};
  engine::Vector3 _target{};
  float _distance = 0.0f;
  bool _isScrolling = false;
  bool _isDragging = false;
  SwipeController::SwipeType _currentSwipe = SwipeController::SwipeType::NONE;
  engine::Vector3 _globalViewTarget{};
  bool _isGlobalViewScrolling = false;
  float _beforeGlobalViewCameraSize = 0.0f;
  bool _firstTimeUsed = true;
  bool _canScroll = true;
  bool _inventoryOpened = false;
  bool _helpOpened = false;
  bool _ftueState = false;

  // Pop-up flags: set by one event, cleared by another, no nesting count.
  bool _zizerizPopupInformationUpgradeOpen = false;
  bool _claimLootPopupIsOpen = false;
  bool _marketPopupIsOpen = false;
  bool _openCratePopupIsOpen = false;
  bool _popupSettingsIsOpen = false;
  bool _suppliesLabOpen = false;
  bool _suppliesWorkshopOpen = false;
  bool _craftingUIOpen = false;
  bool _leaderboardOpen = false;
  bool _pillageReportOpen = false;
  bool _trainingWarningMovementPopupIsOpen = false;
  bool _newEventPopupIsOpen = false;
  bool _explorersEquipmentWarningPopupIsOpen = false;
  bool _globalLocationSelectionPopupIsOpen = false;
  bool _unlockNewLocationPopupIsOpen = false;
  bool _errorMessagePopupIsOpen = false;
  bool _loadingSpinnerIsVisible = false;  // read from the scene's spinner each frame
  bool _missionsFirstTimeStarted = false;
  bool isUpgradePanelVisible = false;
  bool hasPowerupTutorialStarted = false;
};

}  // namespace burrow
