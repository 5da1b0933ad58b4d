/*
 * Drives one camera through two views: the shelter, scrolled up and down in perspective, and the
 * map, dragged along x and z in an orthographic view. Events and gestures mostly just record
 * targets and flags, and Update moves the camera toward them frame by frame; switching views and
 * zooming place it directly. Automatic moves come first and run even while an open pop-up or a
 * tutorial step suspends manual scrolling. Awake and OnDestroy hook and unhook the handlers
 * through one shared function.
 */
#include "ui/CameraController.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "backend/records/GlobalLocationData.h"
#include "backend/records/ZizerizModuleData.h"
#include "core/GameEvents.h"
#include "dwellers/CharacterBase.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Light.h"
#include "engine/Log.h"
#include "engine/VirtualCamera.h"
#include "engine/ui/Graphic.h"
#include "items/inventory/InventoryManager.h"
#include "pvp/PVPTutorialManager.h"
#include "pvp/PvpLeaderboardUI.h"
#include "pvp/PvpPillageReportUI.h"
#include "ui/FTUEManager.h"
#include "ui/SpinnerController.h"
#include "workshops/crafting/CraftingUI.h"
#include "workshops/powerups/PopupPowerupLab.h"
#include "workshops/repair/PopupRepairWorkshop.h"
#include "workshops/powerups/PowerupTutorialManager.h"
#include "workshops/powerups/PowerupZizerizUI.h"
#include "world/story/DialogSystem.h"
#include "world/map/GlobalLocationsManager.h"
#include "world/missions/MissionsManager.h"
#include "zizeriz/GameUtils.h"
#include "zizeriz/UpgradeModulesPanel.h"
#include "zizeriz/ZizerizManager.h"

namespace burrow {

using engine::Vector2;
using engine::Vector3;
using SwipeType = SwipeController::SwipeType;

namespace {

constexpr float kDelayedMoveSeconds = 0.5f;
constexpr float kScrollAfterInventorySeconds = 0.25f;
// Smoothing closes in ever more slowly, so a move counts as finished this near its target rather
// than on exact equality.
constexpr float kArrivedDistance = 0.01f;
constexpr float kZoomInFieldOfView = 30.0f;
constexpr float kZoomOutFieldOfView = 44.0f;
constexpr float kZoomInX = 0.6f;
constexpr const char* kForestLocationUID = "global_location_1";

// snprintf stays inside the buffer and cuts a longer text short.
std::string Text(Vector3 v) {
  char s[96];
  std::snprintf(s, sizeof s, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y),
                static_cast<double>(v.z));
  return s;
}

std::string Text(float f) {
  char s[32];
  std::snprintf(s, sizeof s, "%g", static_cast<double>(f));
  return s;
}

// Scene references may be unset; this helper and the next then do nothing, which spares the
// callers a check.
void Show(const engine::Ref<engine::ui::Image>& image, bool shown) {
  if (image) image->gameObject().SetActive(shown);
}

void SwitchLight(const engine::Ref<engine::Light>& light, bool on) {
  if (light) light->set_enabled(on);
}

}  // namespace

// ---- life

void CameraController::Awake() {
  // A camera set in the scene wins, and the main camera is the fallback.
  if (!_camera) {
    if (engine::Camera* main = engine::Camera::main()) _camera = main->refAs<engine::Camera>();
  }
  if (_virtualCameraRegular) {
    _virtualCameraRegular->set_enabled(false);
    _virtualCameraRegular->set_lookAt(_cameraRegularTarget.get());
  }
  if (_camera) {
    _camera->transform().set_rotation(engine::Quaternion::identity());
    // This position supplies the x and z that the shelter view is pinned to in Update, so it has
    // to be read before anything moves the camera.
    _originalPosition = CameraPosition();
    _targetPosition = _originalPosition;
  } else {
    engine::Log::Error("<b>CameraController</b> - no camera to control");
  }
  // Handlers are hooked up even without a camera. CameraPosition then answers a zero vector,
  // SetCameraPosition does nothing, and Update returns before it reaches code that dereferences
  // _camera.
  Subscribe(true);
}

void CameraController::OnDestroy() { Subscribe(false); }

// Adding and removing share one list, so an event entered here is also released on destruction.
// Methods are removed by the same method pointer. Lambdas cannot be compared, so events that use
// them are cleared by owner instead. An event may carry two flags, as OnCloseOpenCratePopup does;
// the second removal then has nothing left to do.
void CameraController::Subscribe(bool add) {
  const auto on = [this, add](auto& event, auto method) {
    if (add) {
      event.Add(this, method);
    } else {
      event.Remove(this, method);
    }
  };
  // A pop-up flag: `flag` takes `value` whenever `event` is raised, whatever its arguments.
  const auto flag = [this, add](auto& event, bool CameraController::*member, bool value) {
    if (add) {
      // Member pointer and value are captured by copy because the handler outlives this call. It
      // writes through `this`, so it must be removed before the component is gone.
      event.Add(this, [this, member, value](auto&&...) { this->*member = value; });
    } else {
      event.RemoveAll(this);
    }
  };
  // A flag that follows a bool argument (true: open).
  const auto toggle = [this, add](auto& event, bool CameraController::*member) {
    if (add) {
      event.Add(this, [this, member](bool open) { this->*member = open; });
    } else {
      event.RemoveAll(this);
    }
  };

  on(GameEvents::OnChangeGameView, &CameraController::WorldView);
  on(GameEvents::OnMoveCameraToZizerizModule, &CameraController::MoveToZizerizModule);
  on(GameEvents::OnSelectZizerizModule, &CameraController::ZizerizModuleSelection);
  on(GameEvents::OnZizerizModuleStartBuilding, &CameraController::ZizerizModuleSelection);
  on(CharacterBase::OnSelected, &CameraController::DwellerSelected);
  on(MissionsManager::OnMoveCameraToLocationForGuidance, &CameraController::MoveCameraToLocation);
  on(PVPTutorialManager::OnMoveCameraToLocationForGuidance, &CameraController::MoveCameraToLocation);
  on(GameEvents::OnShowNewEventLocation, &CameraController::ShowNewEventLocation);
  on(GameEvents::OnMoveCameraToCurrentLocation, &CameraController::MoveToCurrentLocation);
  on(GameEvents::OnResumeFTUEShowFirstLocation, &CameraController::ShowLocationAtGlobalView);
  on(GameEvents::OnResumeFTUEShowFirstEventLocation, &CameraController::ShowFirstEventLocationAtGlobalView);
  on(GameEvents::OnStartZizerizRotation, &CameraController::ZizerizRotation);
  on(GameEvents::OnScreenHasChanged, &CameraController::ScreenHasChanged);
  on(GameEvents::GoToBattle, &CameraController::HideGlobalViewLights);
  on(GameEvents::BackFromBattle, &CameraController::ShowGlobalViewLights);
  on(InventoryManager::OnOpen, &CameraController::OpenInventory);
  on(InventoryManager::OnClose, &CameraController::CloseInventory);
  on(SwipeController::OnTap, &CameraController::Tap);
  on(SwipeController::OnStartDrag, &CameraController::StartDrag);
  on(SwipeController::OnDrag, &CameraController::Drag);
  on(SwipeController::OnEndDrag, &CameraController::EndDrag);

  using C = CameraController;
  // Several events may drive one flag, and it is a plain bool, not a count: two openings followed
  // by one close leave it false.
  flag(GameEvents::OnZizerizInfoOptionSelected, &C::_zizerizPopupInformationUpgradeOpen, true);
  flag(GameEvents::OnZizerizUpgradeOptionSelected, &C::_zizerizPopupInformationUpgradeOpen, true);
  flag(GameEvents::OnZizerizInformationOptionClosed, &C::_zizerizPopupInformationUpgradeOpen, false);
  flag(GameEvents::OnZizerizUpgradeOptionClosed, &C::_zizerizPopupInformationUpgradeOpen, false);
  flag(GameEvents::OnCloseZizerizModuleSelection, &C::_zizerizPopupInformationUpgradeOpen, false);
  flag(GameEvents::OnIncompleteLootFromWonBattle, &C::_claimLootPopupIsOpen, true);
  flag(GameEvents::OnOpenIncompleteLoot, &C::_claimLootPopupIsOpen, false);
  flag(GameEvents::OnOpenMarket, &C::_marketPopupIsOpen, true);
  flag(GameEvents::OnCloseMarket, &C::_marketPopupIsOpen, false);
  flag(GameEvents::OnCloseMarketFromOutside, &C::_marketPopupIsOpen, false);
  // A crate opened from the market closes both.
  flag(GameEvents::OnCloseOpenCratePopup, &C::_marketPopupIsOpen, false);
  flag(GameEvents::OnCrateWasOpenedByPlayer, &C::_openCratePopupIsOpen, true);
  flag(GameEvents::OnCloseOpenCratePopup, &C::_openCratePopupIsOpen, false);
  flag(GameEvents::OnOpenSettings, &C::_popupSettingsIsOpen, true);
  flag(GameEvents::OnCloseSettings, &C::_popupSettingsIsOpen, false);
  flag(PopupPowerupLab::OnOpenSuppliesLabPopup, &C::_suppliesLabOpen, true);
  flag(PopupPowerupLab::OnCloseSupliesLabPopup, &C::_suppliesLabOpen, false);
  flag(PowerupZizerizUI::OnOpenSuppliesWorkshopPopup, &C::_suppliesWorkshopOpen, true);
  flag(PowerupZizerizUI::OnCloseSupliesWorkshopPopup, &C::_suppliesWorkshopOpen, false);
  flag(CraftingUI::OnOpenWeaponCraftingUI, &C::_craftingUIOpen, true);
  flag(CraftingUI::OnOpenArmorCraftingUI, &C::_craftingUIOpen, true);
  flag(CraftingUI::OnCloseCraftingUI, &C::_craftingUIOpen, false);
  toggle(PvpLeaderboardUI::OnToggleLeaderboard, &C::_leaderboardOpen);
  toggle(PvpPillageReportUI::OnTogglePillageReport, &C::_pillageReportOpen);
  flag(GameEvents::OnOpenTrainingWarningMovementPopup, &C::_trainingWarningMovementPopupIsOpen, true);
  flag(GameEvents::OnCloseTrainingWarningMovementPopup, &C::_trainingWarningMovementPopupIsOpen, false);
  flag(GameEvents::OnOpenNewEventPopup, &C::_newEventPopupIsOpen, true);
  flag(GameEvents::OnCloseNewEventPopup, &C::_newEventPopupIsOpen, false);
  flag(GameEvents::OnOpenExplorersEquipmentWarningPopup, &C::_explorersEquipmentWarningPopupIsOpen, true);
  flag(GameEvents::OnCloseExplorersEquipmentWarningPopup, &C::_explorersEquipmentWarningPopupIsOpen, false);
  flag(GameEvents::OnOpenGlobalLocationSelectionPopup, &C::_globalLocationSelectionPopupIsOpen, true);
  flag(GameEvents::OnCloseGlobalLocationSelectionPopup, &C::_globalLocationSelectionPopupIsOpen, false);
  flag(GameEvents::OnOpenUnlockNewLocationPopup, &C::_unlockNewLocationPopupIsOpen, true);
  // GameEvents::OnShowNewEventLocation clears it in its handler, after the move.
  flag(GameEvents::OnShowErrorMessagePopup, &C::_errorMessagePopupIsOpen, true);
  flag(GameEvents::OnCloseErrorMessagePopup, &C::_errorMessagePopupIsOpen, false);
  flag(MissionsManager::OnFirstTimeStarted, &C::_missionsFirstTimeStarted, true);
  flag(MissionsManager::OnFirstTimeFinished, &C::_missionsFirstTimeStarted, false);
  // These two events only lower _ftueState; it is raised by the FTUE methods at the end of the
  // file.
  flag(GameEvents::OnFTUEStepWasCompleted, &C::_ftueState, false);
  flag(FTUEManager::OnCompleted, &C::_ftueState, false);
  flag(PopupRepairWorkshop::OnOpenRepairWorkshopPopup, &C::_canScroll, false);
  flag(PopupRepairWorkshop::OnCloseRepairWorkshopPopup, &C::_canScroll, true);
  flag(DialogSystem::OnOpen, &C::_canScroll, false);
  // Written out by hand because this handler has a condition, while the helpers above can only
  // assign.
  if (add) {
    // The inventory keeps scrolling blocked until its own close.
    DialogSystem::OnClose.Add(this, [this](const std::string&) {
      if (!_inventoryOpened) _canScroll = true;
    });
  } else {
    DialogSystem::OnClose.RemoveAll(this);
  }
  flag(GameEvents::HelpMessageOpened, &C::_helpOpened, true);
  flag(GameEvents::HelpMessageClosed, &C::_helpOpened, false);
  toggle(UpgradeModulesPanel::OnUpgradeModulesPanelToggled, &C::isUpgradePanelVisible);
  toggle(PowerupTutorialManager::OnPowerupTutorialStart, &C::hasPowerupTutorialStarted);
}

// ---- frame step

bool CameraController::Suspended() const {
  // A row pairs a flag with the value that blocks scrolling. Most block when true, but _canScroll
  // blocks when false. A new pop-up flag needs a row here besides its entries in Subscribe, or
  // Update will take no notice of it.
  struct Suspension {
    bool CameraController::*flag;
    bool suspendsWhen;
    const char* line;  // null: none
  };
  using C = CameraController;
  static constexpr Suspension kOrder[] = {
      {&C::_zizerizPopupInformationUpgradeOpen, true, "zizeriz info/upgrade popup opened"},
      {&C::_claimLootPopupIsOpen, true, "Claim loot popup opened"},
      {&C::_marketPopupIsOpen, true, "Market popup opened"},
      {&C::_openCratePopupIsOpen, true, "Open crate popup opened"},
      {&C::_popupSettingsIsOpen, true, "Settings popup opened"},
      {&C::_suppliesLabOpen, true, nullptr},
      {&C::_suppliesWorkshopOpen, true, nullptr},
      {&C::_craftingUIOpen, true, nullptr},
      {&C::_leaderboardOpen, true, nullptr},
      {&C::_pillageReportOpen, true, nullptr},
      {&C::_trainingWarningMovementPopupIsOpen, true, "Training warning popup opened"},
      {&C::_newEventPopupIsOpen, true, "New Event popup opened"},
      {&C::_explorersEquipmentWarningPopupIsOpen, true, "Explorers equipment warning popup opened"},
      {&C::_globalLocationSelectionPopupIsOpen, true, "Global location selection popup opened"},
      {&C::_unlockNewLocationPopupIsOpen, true, "Unlock new location popup opened"},
      {&C::_errorMessagePopupIsOpen, true, "Error message popup opened"},
      {&C::_loadingSpinnerIsVisible, true, "Spinner loading opened"},
      {&C::_missionsFirstTimeStarted, true, nullptr},
      {&C::_ftueState, true, nullptr},
      {&C::_canScroll, false, nullptr},
      {&C::_helpOpened, true, nullptr},
      {&C::isUpgradePanelVisible, true, nullptr},
      {&C::hasPowerupTutorialStarted, true, nullptr},
  };
  // The first matching row decides and ends the walk, so at most one line is logged per call. With
  // the market and the settings both open, the log names the market, which stands higher in the
  // table.
  for (const Suspension& s : kOrder) {
    if (this->*s.flag != s.suspendsWhen) continue;
    if (_canDebug && s.line) engine::Log::Info(s.line);
    return true;
  }
  return false;
}

// The order of the steps matters. The automatic move comes before the suspension check because
// tutorial steps raise a suspending flag and then ask for a move that must still run. Manual
// movement follows, with the map and shelter parts kept apart by _worldView.
void CameraController::Update() {
  const PlayerData* player = PlayerData::Instance();
  if (!player || !_camera) return;
  const PlayerData::ScreenType screen = player->CurrentScreen();
  if (screen != PlayerData::ScreenType::ZIZERIZ && screen != PlayerData::ScreenType::GLOBAL_VIEW) return;

  // In the shelter view an automatic move is purely vertical: whatever x and z MoveTo was given
  // are replaced by the original ones. On the map the target is used as it stands.
  if (!_worldView) {
    _targetPosition.x = _originalPosition.x;
    _targetPosition.z = _originalPosition.z;
  }
  const float dt = engine::Time::deltaTime();

  // An automatic move runs whatever is open, and nothing else moves meanwhile.
  if (_automaticMovement) {
    Vector3 position = CameraPosition();
    if (!(_targetPosition == Vector3::zero())) {
      // _velocity carries the speed of the move from one frame to the next, which is why the
      // gesture handlers zero it when they take over.
      position = Vector3::SmoothDamp(position, _targetPosition, _velocity, _verticalAutoMovementSmoothTimeMobile, dt);
      SetCameraPosition(position);
    }
    if (Vector3::Distance(position, _targetPosition) <= kArrivedDistance) _automaticMovement = false;
    return;
  }

  // The spinner's own count: overlapping waits hold the camera until the last one ends.
  _loadingSpinnerIsVisible = SpinnerController::Waiting();
  if (Suspended()) return;

  // GlobalViewDrag casts the finger's rays onto this plane. It passes through this component's
  // transform with that transform's up as its normal, and it is refreshed before the drag code
  // reads it.
  if (engine::Input::touchCount() > 0) _plane = engine::Plane(transform().up(), transform().position());

  GlobalViewDrag();

  if (_worldView && _isGlobalViewScrolling) {
    const Vector3 position = CameraPosition();
    if (Vector3::Distance(position, _globalViewTarget) <= _minGlobalViewDistanceTolerance) {
      _isGlobalViewScrolling = false;
    } else {
      // Covers a share of the remaining distance per frame: with _speedGlobalView 5 and a frame of
      // 0.02 s that is 10 percent, quick at first and slow near the end. The clamped form caps the
      // share at 1, so a long frame lands on the target and not beyond it.
      SetCameraPosition(Vector3::LerpClamped(position, _globalViewTarget, _speedGlobalView * dt));
    }
  }

  if (!_worldView) {
    Vector3 position = CameraPosition();
    position.x = _originalPosition.x;
    position.z = _originalPosition.z;
    SetCameraPosition(position);
    if (_isScrolling) {
      // The scroll ends once the rest of the way is within both the tolerance and the gesture's
      // own length. Until then that length also sets the pace: _speedVertical 0.5, _distance 4 and
      // a frame of 0.02 s cover 4 percent of the rest, so longer swipes move faster.
      const float d = Vector3::Distance(position, _target);
      if (d <= _distance && d <= _minDistanceTolerance) {
        _isScrolling = false;
      } else {
        _target.x = _originalPosition.x;
        _target.z = _originalPosition.z;
        SetCameraPosition(Vector3::LerpClamped(position, _target, _speedVertical * _distance * dt));
      }
    }
  }
}

// Turns the first touch into _globalViewTarget and the scrolling flag; Update does the moving
// right after. It dereferences _camera, so it may only be called once Update has checked that
// there is one.
void CameraController::GlobalViewDrag() {
  if (!_worldView) return;
  if (engine::Input::touchCount() == 0) {
    // Catches a touch that vanishes without an Ended phase. After Ended the flag is already down,
    // so the stop event is not raised a second time.
    if (_isGlobalViewScrolling) {
      _isGlobalViewScrolling = false;
      OnWorldViewStopDragging.Invoke();
    }
    return;
  }
  const engine::Touch touch = engine::Input::GetTouch(0);
  switch (touch.phase) {
    case engine::TouchPhase::Began:
      // Target and pivot restart from where the camera is now, so nothing is carried over from the
      // previous drag.
      _globalViewTarget = CameraPosition();
      if (_pivotCameraTransform) _pivotCameraTransform->transform().set_position(CameraPosition());
      break;
    case engine::TouchPhase::Moved: {
      Vector3 movement{};
      float before = 0;
      float now = 0;
      // The finger's previous and current positions are projected onto the plane and subtracted
      // old minus new, so the camera moves against the finger and the map follows it: a finger
      // going from x 3 to x 5 on the plane gives -2. If either ray misses the plane, the movement
      // stays zero.
      const engine::Ray from = _camera->ScreenPointToRay(touch.position - touch.deltaPosition);
      const engine::Ray to = _camera->ScreenPointToRay(touch.position);
      if (_plane.Raycast(from, before) && _plane.Raycast(to, now)) movement = from.GetPoint(before) - to.GetPoint(now);
      _isGlobalViewScrolling = true;
      OnWorldViewStartDragging.Invoke();
      Vector3 pivot = CameraPosition() + movement;
      // The pivot adds up the whole drag's movement without limits, while the camera eases along
      // behind it. Building on the lagging camera position instead, as happens when no pivot is
      // set, loses the part it has not caught up with yet.
      if (_pivotCameraTransform) {
        engine::Transform& t = _pivotCameraTransform->transform();
        t.set_position(t.position() + movement);
        pivot = t.position();
      }
      // While the map is drawn in a band of the screen, what the HUD hides above and below
      // it can still be dragged into the band.
      float above = 0, below = 0;
      if (_camera && _camera->orthographic) {
        const engine::Camera::Viewport& band = _camera->viewport;
        // Screen fractions outside the band become world units through twice the orthographic
        // size. With size 10, y 0.1 and height 0.7, above is 0.2 * 20 = 4 and below is 0.1 * 20 =
        // 2, so z may run 4 past its upper limit and 2 under its lower one.
        above = (1 - band.y - band.height) * 2 * _camera->orthographicSize;
        below = band.y * 2 * _camera->orthographicSize;
      }
      // The limits named Y bound the world's z, since the map is dragged along x and z; the height
      // stays that of the map view.
      _globalViewTarget = {engine::Mathf::Clamp(pivot.x, _globalViewMinX, _globalViewMaxX), _globalViewCameraPosition.y,
                           engine::Mathf::Clamp(pivot.z, _globalViewMinY - below, _globalViewMaxY + above)};
      break;
    }
    case engine::TouchPhase::Ended:
      _isGlobalViewScrolling = false;
      OnWorldViewStopDragging.Invoke();
      break;
    case engine::TouchPhase::Stationary:
    case engine::TouchPhase::Canceled:
      break;
  }
}

Vector3 CameraController::CameraPosition() const { return _camera ? _camera->transform().position() : Vector3{}; }

void CameraController::SetCameraPosition(Vector3 position) {
  if (_camera) _camera->transform().set_position(position);
}

// ---- views

void CameraController::SetLights() {
  SwitchLight(_zizerizViewLight, !_worldView);
  SwitchLight(_globalViewLight, _worldView);
}

// Flips the view instead of setting one, so a caller that needs a certain view must test
// _worldView first. It also drops any automatic move, which was aimed at the view being left; a
// move for the new view has to be requested after this call. Listeners of OnWorldViewChanged hear
// true before the camera is placed on the map, but false after it is back at the shelter.
void CameraController::WorldView() {
  _worldView = !_worldView;
  engine::Log::Info(std::string("<b>WorldView</b>: ") + (_worldView ? "True" : "False"));
  SetLights();
  if (_worldView) {
    OnWorldViewChanged.Invoke(true);
    _automaticMovement = false;
    if (_camera) {
      engine::Camera& cam = *_camera;
      // Holds the field of view, not a size: a shelter zoomed to 30 degrees comes back at 30 when
      // the map closes.
      _beforeGlobalViewCameraSize = cam.fieldOfView;
      cam.transform().set_position(_globalViewCameraPosition);
      cam.transform().set_eulerAngles(_globalViewCameraRotation);
      cam.fieldOfView = _globalViewCameraSize;
      cam.orthographic = true;
      cam.orthographicSize = static_cast<float>(_globalViewCameraOrtograficSize);
    }
  } else {
    _automaticMovement = false;
    if (_camera) {
      engine::Camera& cam = *_camera;
      cam.transform().set_position(_zizerizViewCameraPosition);
      cam.transform().set_eulerAngles(_zizerizViewCameraRotation);
      cam.usePhysicalProperties = true;
      cam.fieldOfView = _beforeGlobalViewCameraSize;
      cam.orthographic = false;
      cam.transform().set_rotation(engine::Quaternion::identity());
    }
    OnWorldViewChanged.Invoke(false);
  }
  if (_firstTimeUsed) {
    // Lowered before the event goes out, so a listener that switches the view again does not raise
    // it twice.
    _firstTimeUsed = false;
    GameEvents::GoToWorldViewFirstTime.Invoke();
  }
  if (_worldView) {
    GameEvents::OnGlobalView.Invoke();
  } else {
    GameEvents::OnZizerizView.Invoke();
  }
}

void CameraController::ScreenHasChanged(PlayerData::ScreenType screen) {
  if (screen == PlayerData::ScreenType::GLOBAL_VIEW) SwitchLight(_globalViewLight, true);
}

void CameraController::HideGlobalViewLights(PointLocationData&) { SwitchLight(_globalViewLight, false); }

void CameraController::ShowGlobalViewLights(PointLocationData&, bool) { SwitchLight(_globalViewLight, true); }

// Over the map the two lights swap while the inventory is open; SetLights in CloseInventory makes
// them match the view again. _inventoryOpened tells the dialog's close handler to leave scrolling
// blocked.
void CameraController::OpenInventory() {
  _inventoryOpened = true;
  _canScroll = false;
  if (_worldView) {
    SwitchLight(_zizerizViewLight, true);
    SwitchLight(_globalViewLight, false);
  }
}

void CameraController::CloseInventory() {
  SetLights();
  StartCoroutine(AllowScrollAfterInventory());
}

engine::Routine CameraController::AllowScrollAfterInventory() {
  // Both flags change together after the wait. A dialog that closes during it still finds
  // _inventoryOpened true and does not release the scroll early.
  co_await engine::WaitForSeconds{kScrollAfterInventorySeconds};
  _canScroll = true;
  _inventoryOpened = false;
}

void CameraController::Zoom() {
  _zoomIn = !_zoomIn;
  // The icon on show is the action that comes next: once zoomed in, the zoom-out image is visible.
  Show(_imgZoomIn, !_zoomIn);
  Show(_imgZoomOut, _zoomIn);
  if (!_camera) return;
  _camera->fieldOfView = _zoomIn ? kZoomInFieldOfView : kZoomOutFieldOfView;
  Vector3 position = CameraPosition();
  position.x = _zoomIn ? kZoomInX : 0.0f;
  SetCameraPosition(position);
}

// ---- shelter scroll gestures

void CameraController::Tap() {
  // A touch halts a glide at once, and the target becomes the present position so that nothing
  // pulls the camera on. _isDragging is raised here too, so Drag is accepted after a tap as well
  // as after StartDrag.
  _isScrolling = false;
  _isDragging = true;
  _velocity = Vector3::zero();
  _currentSwipe = SwipeType::NONE;
  _target = CameraPosition();
  if (_canDebug) engine::Log::Info("<color=orange>TOuch</color>");
}

// Leaves _isScrolling alone. With the target set to the camera's own position, the next Update
// finds no distance left and ends an old scroll, unless Drag has set a new target first.
void CameraController::StartDrag(Vector2) {
  _isDragging = true;
  _velocity = Vector3::zero();
  _currentSwipe = SwipeType::NONE;
  _target = CameraPosition();
  if (_canDebug) engine::Log::Info("<color=green>Start Drag</color>");
}

void CameraController::Drag(SwipeController::DragInfo info) {
  // Update is suspended by these flags too, but a target recorded meanwhile would send the camera
  // off as soon as they clear, so the gesture is refused here.
  if (_ftueState || !_canScroll || _helpOpened || !_isDragging) return;
  if (info.swipeType != SwipeType::UP && info.swipeType != SwipeType::DOWN) return;
  _currentSwipe = info.swipeType;
  // With _speedVertical 0.01, a swipe whose ends lie 300 apart gives a distance of 3; going down
  // from camera height 10 it aims at 13, before the clamp. Swipes within the tolerance do not
  // start a scroll.
  _distance = Vector2::Distance(info.startPosition, info.endPosition) * _speedVertical;
  if (_distance > _minDistanceTolerance) _isScrolling = true;
  // The scene follows the finger: a finger moving down lifts the camera.
  const float step = info.swipeType == SwipeType::DOWN ? _distance : -_distance;
  _target = CameraPosition() + Vector3{0, step, 0};
  CheckClamp();
  if (_canDebug) engine::Log::Info("target: " + Text(_target) + ", initial distance: " + Text(_distance));
}

// The scroll's range, reaching further down while the view is drawn in a band of the screen
// centred below the screen's centre: by as much as the band's centre lies below it on the
// shelter's face, so the bottom rooms still come wholly into the band.
void CameraController::CheckClamp() {
  // Stays zero, leaving the plain limits, when there is no first pivot to measure the depth by,
  // when the camera is orthographic, when the pivot lies behind it, or when the band's centre is
  // not below the middle of the screen.
  float reach = 0;
  const engine::GameObject* face = _zizerizModuleSelectionPivots.empty() ? nullptr : _zizerizModuleSelectionPivots[0].get();
  if (_camera && !_camera->orthographic && face) {
    const engine::Transform& eye = _camera->transform();
    const float depth = Vector3::Dot(face->transform().position() - eye.position(), eye.forward());
    const engine::Camera::Viewport& band = _camera->viewport;
    const float below = 0.5f - (band.y + band.height / 2);
    // At a given depth the perspective view is 2 * depth * tan(fov / 2) high. With a field of view
    // of 90 degrees and depth 10 that is 20; a band from 0 to 0.8 has its centre 0.1 below the
    // middle, so the reach is 2 and the lower limit becomes _minY - 2.
    if (depth > 0 && below > 0) reach = below * 2 * depth * std::tan(_camera->fieldOfView * 0.5f * engine::Mathf::kDeg2Rad);
  }
  _target.y = engine::Mathf::Clamp(_target.y, _minY - reach, _maxY);
}

// _isScrolling is left as it is, so the camera glides on to the last target after the finger
// lifts.
void CameraController::EndDrag() {
  _isDragging = false;
  _velocity = Vector3::zero();
  _currentSwipe = SwipeType::NONE;
  if (_canDebug) engine::Log::Info("<color=red>Stop Drag</color>");
}

void CameraController::ZizerizRotation() {
  _isScrolling = false;
  _isDragging = true;
  _velocity = Vector3::zero();
  _currentSwipe = SwipeType::NONE;
  _target = CameraPosition();
}

// ---- automatic moves

void CameraController::MoveTo(Vector3 target) {
  // There is one target and no queue: a later request replaces a running one, and Update lowers
  // the flag on arrival.
  _targetPosition = target;
  _automaticMovement = true;
}

// The remainder of the room's index is its row: with 4 rooms per column, index 6 is row 2, at the
// same height as indices 2 and 10. Answers false and leaves a running move untouched when the
// shelter, the room or the row's pivot is missing. Testing the room count first also keeps the
// remainder from dividing by zero.
bool CameraController::MoveToRowOf(const std::string& moduleUID) {
  const ZizerizManager* shelter = ZizerizManager::Instance();
  if (!shelter || _amountRoomsPerColumn <= 0) return false;
  const int index = shelter->GetZizerizModuleIndex(moduleUID);
  if (index < 0) return false;
  const size_t row = static_cast<size_t>(index % _amountRoomsPerColumn);
  if (row >= _zizerizModuleSelectionPivots.size() || !_zizerizModuleSelectionPivots[row]) return false;
  const Vector3 position = CameraPosition();
  MoveTo({position.x, _zizerizModuleSelectionPivots[row]->transform().position().y, position.z});
  return true;
}

// Here the caller names the pivot directly, without a room; an index out of range or an unset
// pivot starts no move.
void CameraController::MoveToPivotHeight(size_t pivot) {
  if (pivot >= _zizerizModuleSelectionPivots.size() || !_zizerizModuleSelectionPivots[pivot]) return;
  const Vector3 position = CameraPosition();
  MoveTo({position.x, _zizerizModuleSelectionPivots[pivot]->transform().position().y, position.z});
}

void CameraController::MoveToZizerizModule(ZizerizModuleData& module) {
  if (!MoveToRowOf(module.UID)) return;
  if (_canDebug) engine::Log::Info("<b>CameraController</b> - MoveToZizerizModule, module: " + module.UID);
}

void CameraController::ZizerizModuleSelection(ZizerizModuleData& module) {
  if (!MoveToRowOf(module.UID)) return;
  if (_canDebug) engine::Log::Info("<b>CameraController</b> - ZizerizModuleSelection, module: " + module.UID);
}

void CameraController::DwellerSelected(CharacterBase& character) {
  if (!character._unitInfoData) return;
  MoveToRowOf(character._unitInfoData->ModuleUID);
}

void CameraController::MoveCameraToLocation(GlobalLocationData& location) {
  // Only x and z come from the location's pivot. The height is the map view's own, so the camera
  // slides level over the map.
  const Vector3 pivot = location.GlobalViewCameraPivot;
  MoveTo({pivot.x, _globalViewCameraPosition.y, pivot.z});
}

void CameraController::ShowNewEventLocation(GlobalLocationData& location) {
  // Must come first: switching places the camera at the map's height, which is read below, and it
  // cancels automatic moves, so it would undo a MoveTo made earlier.
  if (!_worldView) WorldView();
  const Vector3 pivot = location.GlobalViewCameraPivot;
  MoveTo({pivot.x, CameraPosition().y, pivot.z});
  _unlockNewLocationPopupIsOpen = false;
}

void CameraController::MoveToCurrentLocation() {
  if (!_worldView) return;
  // The position is worked out now, as the argument of the call; just the move itself waits for
  // the end of the frame.
  StartCoroutine(MoveToPositionAtEndOfFrame(GameUtils::GetCurrentGlobalLocationPosition()));
}

engine::Routine CameraController::MoveToPositionAtEndOfFrame(Vector3 position) {
  co_await engine::WaitForEndOfFrame{};
  // A zero position is taken as nowhere to go, so no move starts.
  if (position == Vector3::zero()) co_return;
  MoveTo({position.x, _globalViewCameraPosition.y, position.z});
}

// The wait runs in game time. The automatic move has not begun during it, so for the FTUE callers
// it is _ftueState that keeps manual scrolling out until then.
engine::Routine CameraController::MoveAfterDelay(Vector3 target) {
  co_await engine::WaitForSeconds{kDelayedMoveSeconds};
  MoveTo(target);
}

// The UID is taken by value because the string made from the caller's literal is gone before the
// wait ends, while the routine keeps its own copy. The manager is looked up after the wait, so it
// need not exist when the routine starts.
engine::Routine CameraController::MoveToLocationAfterDelay(std::string locationUID) {
  co_await engine::WaitForSeconds{kDelayedMoveSeconds};
  const GlobalLocationsManager* world = GlobalLocationsManager::Instance();
  if (!world) {
    engine::Log::Error("<b>CameraController</b> - no GlobalLocationsManager to find " + locationUID);
    co_return;
  }
  // The manager writes its own error line for a missing location.
  const GlobalLocationData* location = world->GetGlobalLocationDataByUID(locationUID);
  if (location) MoveTo(location->GlobalViewCameraPivot);
}

void CameraController::ShowLocationAtGlobalView(GlobalLocationData&) {
  StartCoroutine(MoveAfterDelay(_globalViewFirstGlobalLocationCameraPosition));
}

void CameraController::ShowFirstEventLocationAtGlobalView(GlobalLocationData&) {
  StartCoroutine(MoveAfterDelay(_globalViewFirstEventGlobalLocationCameraPosition));
}

// ---- tutorial steps

void CameraController::FTUEDisable() { _ftueState = true; }

// This step and those below follow one pattern: raise _ftueState so that Suspended blocks manual
// scrolling, then request an automatic move, which Update runs before it asks Suspended. Scrolling
// returns when a completion event lowers the flag.
void CameraController::FTUEFirstDwellerSelection() {
  _ftueState = true;
  MoveToPivotHeight(0);
}

void CameraController::FTUEFirstDwellerMovement() {
  _ftueState = true;
  MoveToPivotHeight(1);
}

void CameraController::FTUEGymBuilding() {
  _ftueState = true;
  MoveToPivotHeight(2);
}

void CameraController::FTUETrainingModuleBuilding() {
  _ftueState = true;
  MoveToPivotHeight(3);
}

void CameraController::FTUEFirstZizerizProductionRecollection() {
  _ftueState = true;
  engine::Log::Info("<b>CameraController</b> - FTUE: First Zizeriz Production Recollection");
  MoveToPivotHeight(0);
}

void CameraController::FTUEFirstBuilding() {
  _ftueState = true;
  // Aims at a height of its own instead of a room's pivot, so it works without any pivots set.
  MoveTo({_originalPosition.x, _firstBuildingHeight, _originalPosition.z});
}

void CameraController::FTUEFirstGlobalLocationSelection() {
  _ftueState = true;
  StartCoroutine(MoveAfterDelay(_globalViewFirstGlobalLocationCameraPosition));
}

void CameraController::FTUEZizerizGlobalLocationSelection() {
  _ftueState = true;
  // The target is the point where WorldView places the camera, so this step brings the map back to
  // its opening position.
  StartCoroutine(MoveAfterDelay(_globalViewCameraPosition));
}

void CameraController::FTUEForestSelection() {
  _ftueState = true;
  StartCoroutine(MoveToLocationAfterDelay(kForestLocationUID));
}

void CameraController::FTUEFirstEventLocationSelection() {
  _ftueState = true;
  StartCoroutine(MoveAfterDelay(_globalViewFirstEventGlobalLocationCameraPosition));
}

void CameraController::FTUEEventLocationSelection() {
  _ftueState = true;
  // Waits just for the end of the frame, not the half second of the other map steps, and unlike
  // MoveToCurrentLocation it does not check which view is active.
  StartCoroutine(MoveToPositionAtEndOfFrame(GameUtils::GetCurrentGlobalLocationPosition()));
}

}  // namespace burrow
