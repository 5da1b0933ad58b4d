#pragma once

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace burrow {

// One on/off switch of the settings: an image for each state.
class ToggleSetting : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> _imgOn;
  engine::Ref<engine::ui::Image> _imgOff;

  void SetValue(bool value);
};

// The settings pop-up of the game scene: music, effects, HD graphics and notifications,
// the player's id and version, and the confirmed quit and profile reset. Its four values
// are the running game's settings.
class PopupSettings : public engine::Component {
 public:
  static constexpr const char* kQualityChangedKey = "quality_changed";

  // The first settings pop-up to wake.
  static PopupSettings* Instance() { return instance_.get(); }

  // Set in the scene.
  engine::Ref<engine::ui::Text> _txtUserId;
  engine::Ref<engine::ui::Text> _txtVersion;
  engine::Ref<engine::GameObject> _content;
  engine::Ref<engine::GameObject> _btnTotalClose;
  engine::Ref<engine::GameObject> _quitConfirmation;
  engine::Ref<engine::GameObject> _resetConfirmation;
  engine::Ref<ToggleSetting> _toggleMusic;
  engine::Ref<ToggleSetting> _toggleSfx;
  engine::Ref<ToggleSetting> _toggleHd;
  engine::Ref<ToggleSetting> _toggleNotifications;
  engine::Ref<engine::ui::Canvas> _canvas;

  bool Music() const { return _music; }
  bool Sfxs() const { return _sfx; }
  bool Hd() const { return _hd; }
  bool Notifications() const { return _notifications; }

  void ShowPopup();
  void HidePopup();
  void Close();
  void ToggleMusic();
  void ToggleSfx();
  void ToggleHd();
  void ToggleNotifications();
  void QuitGame();
  void ConfirmQuit();
  void CancelQuit();
  void ResetProfile();
  void CancelResetProfile();
  void ConfirmResetProfile();
  void LoadOptions();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // The notifications switch as the notification manager holds it (see the .cpp).
  void LoadNotifications();
  // The body and close button, or one of the confirmations.
  void ShowBody(bool shown);

  bool _music = true;
  bool _sfx = true;
  bool _hd = true;
  bool _notifications = true;

  static inline engine::Ref<PopupSettings> instance_;
};


}  // namespace burrow
