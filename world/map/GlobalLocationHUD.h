#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backend/records/GameUiTypes.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine {
class Camera;
}
namespace engine::ui {
class Canvas;
class CanvasGroup;
class Text;
class Image;
}  // namespace engine::ui

namespace burrow {

struct GlobalLocationData;

// "hh:mm:ss" of an event's time left; a negative time shows as zero.
std::string ClockText(float seconds);

// The market and inventory flags shared by the world view's overlays: opening either on the
// world view hides them; each close clears its own flag and shows them again unless the
// other is still set.
class WorldViewOverlay : public engine::Component {
 public:
  bool _isGlobalView = false;
  bool _inventoryOpened = false;
  bool _marketOpened = false;

 protected:
  void Awake() override { Subscribe(true); }
  void OnDestroy() override { Subscribe(false); }
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void ScreenHasChanged(ScreenType screen);

 private:
  void Subscribe(bool add);
  void Opened(bool& flag);
  void Closed(bool& flag);
};

// The floating label of one world-view location: its name with progress, the PvP icon, the
// event countdown; placed over the location after every frame while the world view shows.
class GlobalLocationHUD : public WorldViewOverlay {
 public:
  static constexpr const char* kProgressFormat = "{0} <color=#EFCD30><size=24>({1}/{2})</size></color>";

  // ---- set in the template
  engine::Ref<engine::GameObject> _content;
  engine::Ref<engine::ui::Text> _txtName;
  engine::Ref<engine::GameObject> _pvpIcon;
  engine::Ref<engine::ui::Image> _iconLocationProgress;
  engine::Ref<engine::GameObject> _iconTimer;
  engine::Ref<engine::ui::Text> _txtEventTimer;
  engine::Ref<engine::ui::Canvas> _canvas;
  engine::Ref<engine::ui::CanvasGroup> _canvasGroup;

  // ---- state
  std::shared_ptr<GlobalLocationData> _data;
  engine::Ref<engine::Camera> _camera;
  engine::Ref<engine::GameObject> _target;
  engine::Vector3 _offset{};
  engine::Color _colorProgressCompleted = engine::Color::white();
  engine::Color _colorProgressIncompleted = engine::Color::white();
  bool _showProgress = true;

  // Set by its location once created.
  void Init(std::shared_ptr<GlobalLocationData> data, engine::Camera* camera, engine::GameObject& target,
            bool isGlobalView, engine::Color completed, engine::Color incompleted, float eventSeconds,
            engine::Vector3 offset, bool showProgress);
  void UpdateName();
  // Negative times are not shown.
  void UpdateEventTime(float seconds);
  void ShowTimer(bool shown);
  void Show() override;
  void Hide() override;
  bool Shown() const;
  // The label's text for a location (rich text).
  static std::string NameText(const GlobalLocationData* data, bool showProgress);

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void ScreenHasChanged(ScreenType screen) override;

 private:
  void EventFinished(GlobalLocationData& location);
  void Place();
};

// A marker of one target at the screen's edge: over the target while it shows, clamped to the
// screen's bounds when it does not.
class GlobalViewIndicators : public WorldViewOverlay {
 public:
  engine::Ref<engine::Camera> _camera;
  engine::Ref<engine::ui::Image> _img;
  std::string _sprite;
  engine::Ref<engine::GameObject> _target;
  engine::Vector3 _offset{};
  float _minScreenY = 0;
  float _maxScreenY = 0;
  std::vector<engine::Ref<engine::GameObject>> _extraImages;
  // Window pixels (y down) its centre stays within.
  float _minX = 0, _minY = 0, _maxX = 0, _maxY = 0;

  void Show() override;
  void Hide() override;
  bool Shown() const;

 protected:
  void Start() override;
  void LateUpdate() override;
};

// Shown when a location is unlocked; Show me moves the camera there.
class GlobalLocationUnlockedPopup : public engine::Component {
 public:
  engine::Ref<engine::GameObject> _content;
  engine::Ref<engine::ui::Text> _txtName;
  engine::Ref<engine::ui::Image> _imgPreview;
  engine::Ref<engine::ui::Canvas> _canvas;
  GlobalLocationData* _data = nullptr;

  void ShowPopup(GlobalLocationData& location);
  void ShowMe();
  bool IsOpen() const;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

// Why a location is locked: which location must be completed first.
class GlobalLocationLockedPopup : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> _txtMessage;
  std::string _message = "'{0}' can't be unlocked until '{1}' was completed";
  engine::Ref<engine::ui::Canvas> _canvas;
  bool _playerData = false;  // player data is known (GameEvents::StartGame came)

  void ShowMessage(const GlobalLocationData& location);
  void Close();
  bool IsOpen() const;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

// The moving parts of a location model, switched on while the location is open.
class CBuildingAnimationController : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> _objectsToEnable;
  std::vector<engine::Ref<engine::Component>> _rotatorsToEnable;
  std::vector<engine::Ref<engine::Component>> _animatorsToEnable;

  void ChangeBuildingAnimationState(bool on);
  bool State() const { return _state; }

 private:
  bool _state = false;
};

}  // namespace burrow
