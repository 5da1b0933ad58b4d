#pragma once

#include <memory>
#include <string>

#include "backend/records/GameUiTypes.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine::ui {
class Button;
class Canvas;
class Image;
class Text;
}  // namespace engine::ui

namespace burrow {

struct GlobalLocationData;

// Announces a new invasion with its countdown and offers to show its location.
class PopupNewEvent : public engine::Component {
 public:
  static constexpr const char* FirstTimeShowingEventKey = "VARNOCK_FIRST_TIME_SHOWING_EVENT";
  static constexpr const char* FirstEventDialogId = "FIRST_TIME_EVENT_OCURRED";

  engine::Ref<engine::GameObject> _content;
  engine::Ref<engine::ui::Text> _txtTimer;
  engine::Ref<engine::ui::Text> _txtDescription;
  engine::Ref<engine::ui::Image> _imgPreview;
  engine::Ref<engine::ui::Button> _btnShowMe;
  engine::Ref<engine::ui::Button> _btnSeeLater;
  engine::Ref<engine::ui::Button> _btnTapToClose;
  engine::Ref<engine::ui::Button> _btnClose;
  engine::Ref<engine::ui::Text> _txtTapToClose;
  float _delayToBeInteractable = 0.5f;  // s of real time

  void ShowMe();
  void Close();
  void FTUEFirstTimeShowEvent();
  // The tutorial's event is asked for; its step is done once this pop-up shows it.
  void FTUEShowFirstEvent();
  void FTUEDisabled();
  void FTUEResetState();

  bool Shown() const;
  const GlobalLocationData* Location() const { return _data.get(); }
  float Duration() const { return _duration; }
  bool WaitingForWorldView() const { return _showPopup; }
  // "hh:mm:ss", hours always shown, the fraction dropped.
  static std::string TimerText(float seconds);

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void Invoked(GlobalLocationData& location);
  void LoadData(std::shared_ptr<GlobalLocationData> location);
  void Show();
  void Hide();
  void RefreshTimer();
  void ScreenHasChanged(ScreenType screen);
  void LoadRememberedSoon();
  std::shared_ptr<GlobalLocationData> Shared(GlobalLocationData& location) const;

  engine::Ref<engine::ui::Canvas> _canvas;
  std::shared_ptr<GlobalLocationData> _data;
  std::shared_ptr<GlobalLocationData> _remembered;
  float _duration = 0;
  bool _showPopup = false;
  bool _ftueState = false;
  bool _ftueAwaitingFirstEvent = false;
  // Pending delays: the load on game time, the buttons' on real time; below 0 when none.
  float _loadIn = -1;
  float _interactableIn = -1;
};

}  // namespace burrow
