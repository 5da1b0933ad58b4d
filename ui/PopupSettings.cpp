/*
 * Keeps the four switches of the settings in step with the stored preferences, the toggle images
 * and the systems that act on them. LoadOptions fills the switches at the start, and each toggle
 * method then flips its own, shows it, stores it and raises its event. Notifications differ: the
 * notification manager's answer, once it has one, overrides the stored key and is read again at
 * each opening. The quit and reset confirmations take turns with the body inside the same canvas.
 */
#include "ui/PopupSettings.h"

#include <optional>
#include <string>

#include "core/GameEvents.h"
#include "core/signin/PlayerProfile.h"
#include "engine/Application.h"
#include "engine/Preferences.h"
#include "engine/Quality.h"
#include "player/PlayerData.h"
#include "ui/Popup.h"
#include "ui/services/NotificationMgr.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {

namespace {
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
void ShowValue(const engine::Ref<ToggleSetting>& toggle, bool value) {
  if (toggle) toggle->SetValue(value);
}
// The stored switch, or on (stored at once) when there is none yet.
bool LoadSwitch(const char* key) {
  // Only a stored 1 counts as on; any other stored number reads as off.
  if (engine::PlayerPrefs::HasKey(key)) return engine::PlayerPrefs::GetInt(key) == 1;
  // Written without a save, so LoadOptions can load all the switches and save once at its end.
  engine::PlayerPrefs::SetInt(key, PlayerData::SettingsDefault);
  return true;
}
void StoreSwitch(const char* key, bool on) {
  engine::PlayerPrefs::SetInt(key, on ? 1 : 0);
  engine::PlayerPrefs::Save();
}
void ApplyQuality(bool hd) {
  engine::QualitySettings::SetQualityLevel(hd ? PlayerData::HIGH_QUALITY : PlayerData::LOW_QUALITY);
  engine::PlayerPrefs::SetInt(PopupSettings::kQualityChangedKey, 1);
}
}  // namespace

void ToggleSetting::SetValue(bool value) {
  if (_imgOn) _imgOn->gameObject().SetActive(value);
  if (_imgOff) _imgOff->gameObject().SetActive(!value);
}

void PopupSettings::Awake() {
  if (!instance_) instance_ = refAs<PopupSettings>();
  // The sound, below the screens, reads the effects switch of the pop-up that is the instance.
  SoundFxManager::settingsSfx = []() -> std::optional<bool> {
    // Looked up at each call rather than captured, so the function may outlive this pop-up. With
    // no instance it gives nullopt, and the stored setting decides.
    if (const PopupSettings* settings = Instance()) return settings->Sfxs();
    return std::nullopt;
  };
  if (auto* canvas = GetComponent<engine::ui::Canvas>()) _canvas = canvas->refAs<engine::ui::Canvas>();
  HidePopup();
  // OnDestroy removes this same pair of object and method, so the event does not call a destroyed
  // pop-up.
  GameEvents::OnOpenSettings.Add(this, &PopupSettings::ShowPopup);
}

void PopupSettings::OnDestroy() { GameEvents::OnOpenSettings.Remove(this, &PopupSettings::ShowPopup); }

void PopupSettings::Start() {
  if (_txtUserId) _txtUserId->text = "<color=#F8CF42>USER ID: </color> " + PlayerProfile::id;
  if (_txtVersion) _txtVersion->text = "v." + engine::Application::version();
  LoadOptions();
}

void PopupSettings::LoadOptions() {
  _music = LoadSwitch(PlayerData::SettingsMusicKey);
  ShowValue(_toggleMusic, _music);
  GameEvents::OnChangeMusicState.Invoke(_music);

  _sfx = LoadSwitch(PlayerData::SettingsSfxKey);
  ShowValue(_toggleSfx, _sfx);

  // A stored choice sets the quality; a first run leaves it to the device (and the sampler).
  const bool hdStored = engine::PlayerPrefs::HasKey(PlayerData::SettingsHdKey);
  // LoadSwitch writes the key when it is missing, so hdStored must be read before this call. Read
  // after it, a first run would look like a stored choice and be forced to high quality.
  _hd = LoadSwitch(PlayerData::SettingsHdKey);
  if (hdStored) ApplyQuality(_hd);
  ShowValue(_toggleHd, _hd);

  LoadNotifications();
  engine::PlayerPrefs::Save();
}

void PopupSettings::LoadNotifications() {
  NotificationMgr* manager = NotificationMgr::Instance();
  if (manager && manager->HoldsSwitch()) {
    // The player answered the permission request (or chose here before): that answer stands,
    // and this pop-up's key only follows it.
    _notifications = manager->NotificationsEnabled();
    engine::PlayerPrefs::SetInt(PlayerData::SettingsNotificationsKey, _notifications ? 1 : 0);
  } else {
    _notifications = LoadSwitch(PlayerData::SettingsNotificationsKey);
    // An answer still to come replaces this when it comes.
    if (manager) manager->ToggleNotifications(_notifications);
  }
  ShowValue(_toggleNotifications, _notifications);
}

void PopupSettings::ShowPopup() {
  if (!_canvas) return;
  // The permission's answer may have come after the options were loaded.
  LoadNotifications();
  PopupAnimator* animator = PopupAnimator::Instance();
  // Without an animator or content to scale, the canvas is simply enabled, so the settings still
  // open.
  if (animator && _content) {
    animator->AnimateScalePopup(*_canvas, _content->transform());
  } else {
    _canvas->set_enabled(true);
  }
}

void PopupSettings::HidePopup() {
  if (_canvas) _canvas->set_enabled(false);
}

void PopupSettings::Close() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  // HidePopup alone tells no one; OnCloseSettings is raised only when the player closes the pop-up
  // here.
  HidePopup();
  GameEvents::OnCloseSettings.Invoke();
}

void PopupSettings::ToggleMusic() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  _music = !_music;
  ShowValue(_toggleMusic, _music);
  StoreSwitch(PlayerData::SettingsMusicKey, _music);
  // Raised after the flip and the store, so a listener that reads Music() or the preference finds
  // the new value.
  GameEvents::OnChangeMusicState.Invoke(_music);
}

void PopupSettings::ToggleSfx() {
  // Clicks before the flip: turning effects on is silent, turning them off still clicks.
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  _sfx = !_sfx;
  ShowValue(_toggleSfx, _sfx);
  StoreSwitch(PlayerData::SettingsSfxKey, _sfx);
  GameEvents::OnChangeSFXsState.Invoke(_sfx);
}

void PopupSettings::ToggleHd() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  _hd = !_hd;
  ShowValue(_toggleHd, _hd);
  ApplyQuality(_hd);
  // Comes after ApplyQuality because StoreSwitch also saves: the quality-changed mark set there
  // goes to storage with the HD choice.
  StoreSwitch(PlayerData::SettingsHdKey, _hd);
  GameEvents::OnChangeHDState.Invoke(_hd);
}

void PopupSettings::ToggleNotifications() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  _notifications = !_notifications;
  ShowValue(_toggleNotifications, _notifications);
  StoreSwitch(PlayerData::SettingsNotificationsKey, _notifications);
  GameEvents::OnChangeNotificationsState.Invoke(_notifications);
  if (NotificationMgr* notifications = NotificationMgr::Instance()) notifications->ToggleNotifications(_notifications);
}

// Touches only the body and its close button. Callers set the confirmation the opposite way
// themselves, so that the two are not shown together.
void PopupSettings::ShowBody(bool shown) {
  SetShown(_content, shown);
  SetShown(_btnTotalClose, shown);
}

void PopupSettings::QuitGame() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  ShowBody(false);
  SetShown(_quitConfirmation, true);
}

void PopupSettings::ConfirmQuit() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  engine::Application::Quit();
}

void PopupSettings::CancelQuit() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  ShowBody(true);
  SetShown(_quitConfirmation, false);
}

void PopupSettings::ResetProfile() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  ShowBody(false);
  SetShown(_resetConfirmation, true);
}

void PopupSettings::CancelResetProfile() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  ShowBody(true);
  SetShown(_resetConfirmation, false);
}

void PopupSettings::ConfirmResetProfile() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  // The body is restored before the canvas is hidden, so the next opening shows the settings and
  // not the confirmation. HidePopup is used instead of Close, so OnCloseSettings is not raised and
  // no second click plays.
  ShowBody(true);
  SetShown(_resetConfirmation, false);
  HidePopup();
  if (PlayerData* player = PlayerData::Instance()) player->CleanData();
}

}  // namespace burrow
