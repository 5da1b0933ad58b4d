/*
 * Shows a pop-up for an invasion event, counts its time down and closes itself once that time has
 * run out. An event raised on the world view is loaded at once; one raised on another screen is
 * remembered until the world view opens, then loaded from Update after a short delay. Loading
 * marks the location as started and raises OnScoutingEventHasStarted before the canvas opens. Hide
 * drops the location, and every way of closing raises OnCloseNewEventPopup after it. During a
 * guided tutorial step _ftueState blocks Close, which leaves ShowMe as the player's way out.
 */
#include "world/events/PopupNewEvent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "backend/records/GlobalLocationData.h"
#include "core/GameEvents.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "player/PlayerData.h"
#include "player/TutorialState.h"
#include "ui/ftue/FTUEElementListener.h"
#include "world/events/InvasionEventManager.h"
#include "world/map/GlobalLocationsManager.h"
#include "world/map/WorldViewHooks.h"

namespace burrow {

namespace {

void SetInteractable(const engine::Ref<engine::ui::Button>& button, bool on) {
  if (button) button->interactable = on;
}

void SetShown(const engine::Ref<engine::ui::Button>& button, bool on) {
  if (button) button->gameObject().SetActive(on);
}

constexpr float kLoadDelay = 0.01f;  // s of game time, so the world view settles first

}  // namespace

// The conversion to long cuts the fraction, and negative input becomes 0. For 3725.9 the total is
// 3725: 3725 / 3600 = 1, 3725 / 60 % 60 = 62 % 60 = 2 and 3725 % 60 = 5, giving 01:02:05. Hours do
// not wrap at a day, so 90000 gives 25:00:00.
std::string PopupNewEvent::TimerText(float seconds) {
  const long total = std::max(0L, static_cast<long>(seconds));
  char text[32];
  std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
  return text;
}

void PopupNewEvent::Awake() {
  if (auto* canvas = GetComponent<engine::ui::Canvas>()) {
    _canvas = canvas->refAs<engine::ui::Canvas>();
    canvas->set_enabled(false);
  }
  SetInteractable(_btnShowMe, false);
  SetInteractable(_btnSeeLater, false);
  // The handlers are keyed by this and most capture it, so an event added here needs its RemoveAll
  // in OnDestroy.
  GameEvents::OnScreenHasChanged.Add(this, [this](ScreenType s) { ScreenHasChanged(s); });
  GameEvents::OnScoutingEventInvoked.Add(this, [this](GlobalLocationData& l) { Invoked(l); });
  GameEvents::OnPlayerProfileWasCleaned.Add(this, [] { engine::PlayerPrefs::DeleteKey(FirstTimeShowingEventKey); });
  GameEvents::OnFTUEStepWasCompleted.Add(this, [this] { FTUEResetState(); });
  TutorialState::OnCompleted.Add(this, [this] { FTUEResetState(); });
  GameEvents::OnGlobalLocationEventResumed.Add(this, [this](const std::string& uid, int64_t seconds) {
    // A resumed event changes the time only if it is the one on display.
    if (_data && _data->UID == uid && Shown()) {
      _duration = static_cast<float>(seconds);
      RefreshTimer();
    }
  });
  GameEvents::OnStoryDialogClose.Add(this, [this](const std::string& id) {
    if (id != FirstEventDialogId) return;
    engine::PlayerPrefs::SetInt(FirstTimeShowingEventKey, 1);
    PlayerData* player = PlayerData::Instance();
    if (player && player->CurrentScreen() == ScreenType::GLOBAL_VIEW) {
      // The waiting event is taken over here, so the next screen change must not load it again.
      _showPopup = false;
      if (_remembered) LoadRememberedSoon();
    }
  });
}

void PopupNewEvent::OnDestroy() {
  GameEvents::OnScreenHasChanged.RemoveAll(this);
  GameEvents::OnScoutingEventInvoked.RemoveAll(this);
  GameEvents::OnPlayerProfileWasCleaned.RemoveAll(this);
  GameEvents::OnFTUEStepWasCompleted.RemoveAll(this);
  TutorialState::OnCompleted.RemoveAll(this);
  GameEvents::OnGlobalLocationEventResumed.RemoveAll(this);
  GameEvents::OnStoryDialogClose.RemoveAll(this);
}

bool PopupNewEvent::Shown() const { return _canvas && _canvas->enabled(); }

std::shared_ptr<GlobalLocationData> PopupNewEvent::Shared(GlobalLocationData& location) const {
  // The map's own shared_ptr is preferred, matched by address, so that the pop-up shares ownership
  // of the record.
  if (GlobalLocationsManager* map = GlobalLocationsManager::Instance()) {
    for (const auto& held : map->GlobalLocations()) {
      if (held.get() == &location) return held;
    }
  }
  // Not the map's own: borrowed, as the map's locations outlive the pop-up's use of them.
  return std::shared_ptr<GlobalLocationData>(std::shared_ptr<void>(), &location);
}

void PopupNewEvent::Invoked(GlobalLocationData& location) {
  PlayerData* player = PlayerData::Instance();
  if (!player) {
    engine::Log::Error("<color=red>There isn't Player Data assigned</color>");
    return;
  }
  if (player->CurrentScreen() == ScreenType::GLOBAL_VIEW) {
    LoadData(Shared(location));
  } else {
    // There is one slot: a further event raised before the world view opens replaces the one
    // remembered.
    _remembered = Shared(location);
    _showPopup = true;
  }
}

void PopupNewEvent::LoadData(std::shared_ptr<GlobalLocationData> location) {
  // A refusal comes before any change, so the location is not marked as started and no event is
  // raised.
  if (!location || !WorldViewHooks::PvpTutorialAllows(gameObject())) return;
  _data = std::move(location);
  _duration = static_cast<float>(_data->EventTimeDuration);
  RefreshTimer();
  if (_txtDescription) _txtDescription->text = _data->EventDescription;
  if (_imgPreview) _imgPreview->sprite = std::make_shared<const engine::Sprite>(engine::Sprite{_data->PicPreview});
  _data->WasStarted = true;
  _data->EventStartedTimestamp = 0;
  // GlobalLocation listens to this and starts its own countdown for the location with the same
  // UID.
  GameEvents::OnScoutingEventHasStarted.Invoke(*_data);
  Show();
  if (_ftueAwaitingFirstEvent) {
    _ftueAwaitingFirstEvent = false;
    if (auto* listener = GetComponent<FTUEElementListener>()) listener->ActionApplied();
  }
}

void PopupNewEvent::Show() {
  SetInteractable(_btnSeeLater, false);
  SetInteractable(_btnTapToClose, false);
  if (_canvas) {
    if (WorldViewHooks::openAnimated && _content) {
      WorldViewHooks::openAnimated(*_canvas, _content->transform());
    } else {
      _canvas->set_enabled(true);
    }
  }
  WorldViewHooks::Play(Sfx::NEW_EVENT);
  SetInteractable(_btnShowMe, true);
  // Rounded down to whole milliseconds, so 0.1239 becomes 0.123. A delay of 0 still counts as
  // pending, since Update tests for >= 0, and the two buttons come on at its next run.
  _interactableIn = std::floor(_delayToBeInteractable * 1000.0f) / 1000.0f;
  GameEvents::OnOpenNewEventPopup.Invoke();
}

void PopupNewEvent::RefreshTimer() {
  if (_txtTimer) _txtTimer->text = TimerText(_duration);
}

void PopupNewEvent::Update() {
  if (_interactableIn >= 0) {
    _interactableIn -= engine().unscaledDeltaTime();
    if (_interactableIn <= 0) {
      _interactableIn = -1;
      SetInteractable(_btnSeeLater, true);
      SetInteractable(_btnTapToClose, true);
    }
  }
  if (_loadIn >= 0) {
    _loadIn -= engine().deltaTime();
    if (_loadIn <= 0) {
      _loadIn = -1;
      // The move empties the slot, and LoadData turns a null pointer away.
      LoadData(std::move(_remembered));
      _remembered.reset();
    }
  }
  if (!_data || !Shown() || _duration == 0) return;
  // The clamp gives exactly 0 at the end, which the comparisons with 0 rely on: 0.01 s left and a
  // frame of 0.016 s give 0, not -0.006.
  _duration = std::clamp(_duration - engine().deltaTime(), 0.0f, static_cast<float>(_data->EventTimeDuration));
  RefreshTimer();
  if (_duration == 0) {
    Hide();
    GameEvents::OnCloseNewEventPopup.Invoke();
  }
}

void PopupNewEvent::Hide() {
  _duration = 0;
  _data.reset();
  if (_canvas) _canvas->set_enabled(false);
}

void PopupNewEvent::ScreenHasChanged(ScreenType screen) {
  if (screen != ScreenType::GLOBAL_VIEW || !_showPopup) return;
  _showPopup = false;
  LoadRememberedSoon();
}

void PopupNewEvent::LoadRememberedSoon() { _loadIn = kLoadDelay; }

void PopupNewEvent::Close() {
  if (_ftueState) return;
  WorldViewHooks::Play(Sfx::GENERIC_BUTTON);
  Hide();
  GameEvents::OnCloseNewEventPopup.Invoke();
}

void PopupNewEvent::ShowMe() {
  WorldViewHooks::Play(Sfx::GENERIC_BUTTON);
  // The copy keeps the pointer valid for the listeners even if one of them closes the pop-up and
  // so clears _data.
  std::shared_ptr<GlobalLocationData> location = _data;
  if (location) GameEvents::OnShowNewEventLocation.Invoke(*location);
  Hide();
  GameEvents::OnCloseNewEventPopup.Invoke();
  if (_ftueState) {
    if (auto* listener = GetComponent<FTUEElementListener>()) listener->ActionApplied();
  }
}

void PopupNewEvent::FTUEFirstTimeShowEvent() {
  if (_txtTapToClose) _txtTapToClose->gameObject().SetActive(false);
  SetInteractable(_btnSeeLater, false);
  SetShown(_btnSeeLater, false);
  SetInteractable(_btnClose, false);
  SetShown(_btnClose, false);
  SetInteractable(_btnTapToClose, false);
  SetInteractable(_btnShowMe, true);
  // Close does nothing from here until FTUEResetState, and ShowMe reports the tutorial action.
  _ftueState = true;
}

void PopupNewEvent::FTUEShowFirstEvent() {
  // The flag goes up before the request, so an event raised within that call already finds it set
  // when LoadData checks.
  _ftueAwaitingFirstEvent = true;
  if (InvasionEventManager* invasions = InvasionEventManager::Instance()) invasions->FTUEShowFirstEvent();
}

void PopupNewEvent::FTUEDisabled() {
  _ftueAwaitingFirstEvent = false;
  SetInteractable(_btnSeeLater, false);
  SetInteractable(_btnShowMe, false);
  SetInteractable(_btnTapToClose, false);
}

// Runs after each completed tutorial step and at the tutorial's end, so it must also be harmless
// when no button was restricted.
void PopupNewEvent::FTUEResetState() {
  for (const auto* button : {&_btnShowMe, &_btnSeeLater, &_btnTapToClose, &_btnClose}) {
    SetInteractable(*button, true);
    SetShown(*button, true);
  }
  if (_txtTapToClose) _txtTapToClose->gameObject().SetActive(true);
  _ftueState = false;
}

}  // namespace burrow
