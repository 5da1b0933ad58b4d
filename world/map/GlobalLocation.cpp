/*
 * Runs one location on the world map: its model, name and lock display, its HUD label, its event
 * countdown and the taps that enter it. Most changes arrive through the events bound in Subscribe,
 * and handlers that carry a location or UID compare it with _data first. A tap passes the gates
 * and EnteringCheck, then stores the selection in GlobalLocationsManager before
 * EnterGlobalLocation is raised; the loading and battle handlers later compare that selection with
 * _data. The tutorial flags _ftueState, _ftueEnters and _mapOpen decide when a guided step is
 * reported to FTUEElementListener.
 */
#include "world/map/GlobalLocation.h"

#include <algorithm>

#include "backend/records/GlobalLocationData.h"
#include "backend/records/PointLocationData.h"
#include "core/GameEvents.h"
#include "core/Utils.h"
#include "core/signin/TitleData.h"
#include "dwellers/SquadTeamUnitsManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "player/PlayerData.h"
#include "player/TutorialState.h"
#include "core/CameraControllerEvents.h"
#include "ui/ftue/FTUEElementListener.h"
#include "ui/services/SoundFxManager.h"
#include "world/map/GlobalLocationHUD.h"
#include "world/map/GlobalLocationsManager.h"
#include "world/map/WorldViewHooks.h"

namespace burrow {

// An installed playSound hook takes the sound over completely; the scene's own player is used when
// there is none.
void WorldViewHooks::Play(Sfx sfx) {
  if (playSound) {
    playSound(sfx);
  } else {
    PlaySceneSfx(sfx);
  }
}

namespace {

void SetActive(const engine::Ref<engine::GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}

bool TutorialInProgress() {
  const PlayerData* player = PlayerData::Instance();
  return player && player->FTUEInProgress();
}

// Without a player the answer is NONE, so the checks for GLOBAL_VIEW fail and entering is refused.
ScreenType CurrentScreen() {
  const PlayerData* player = PlayerData::Instance();
  return player ? player->CurrentScreen() : ScreenType::NONE;
}

// Replaces the first occurrence of the key and returns the text unchanged when the key is absent.
std::string Replace(std::string format, const std::string& key, const std::string& value) {
  if (const auto at = format.find(key); at != std::string::npos) format.replace(at, key.size(), value);
  return format;
}

}  // namespace

// Null entries are skipped. With one main point completed, one main point open and one side point
// completed, the result is 1.
int GlobalLocation::CompletedMainPoints(const GlobalLocationData& data) {
  return static_cast<int>(std::count_if(data.PointLocations.begin(), data.PointLocations.end(), [](const auto& p) {
    return p && p->IsMainStory && p->WasCompleted;
  }));
}

std::string GlobalLocation::NameText(const GlobalLocationData& data) {
  std::string text = Replace(kProgressFormat, "{0}", data.LocationName);
  text = Replace(text, "{1}", std::to_string(CompletedMainPoints(data)));
  return Replace(text, "{2}", std::to_string(data.PointLocations.size()));
}

// Locked is the answer for anything that cannot be resolved: no PvP entry, no map, an unknown
// location or an unknown point. The PvP location opens when the point named by the first entry is
// found and completed; further entries are not looked at.
bool GlobalLocation::PvpLocationLocked() {
  const auto& pvp = TitleData::globalLocations.pvpLocations;
  if (pvp.empty()) return true;
  const GlobalLocationsManager* map = GlobalLocationsManager::Instance();
  const GlobalLocationData* location = map ? map->GetGlobalLocationDataByUID(pvp.front().globalLocationWhenUnlock) : nullptr;
  if (!location) return true;
  for (const auto& point : location->PointLocations) {
    if (point && point->UID == pvp.front().localPointWhenUnlock) return !point->WasCompleted;
  }
  return true;
}

// The reference is held as a plain Component. The cast relies on CreateHud, which stores a
// GlobalLocationHUD in it; a null reference stays null.
GlobalLocationHUD* GlobalLocation::Hud() const { return static_cast<GlobalLocationHUD*>(_hud.get()); }

// ---------------------------------------------------------------- life

void GlobalLocation::Awake() {
  SetActive(_vfxActiveLocation, false);
  // Events can arrive from here on, before there is any data, so the handlers check _data
  // themselves.
  Subscribe(true);
  if (_uiBlocked) _uiBlocked->set_enabled(true);
  if (_data) {
    // The model already in place goes first, and _animationScript is cleared with it so that it
    // cannot refer to a component of the destroyed object. If the data names no known template,
    // the location stays without a model.
    if (_model) engine().DestroyImmediate(*_model);
    _model = {};
    _animationScript = nullptr;
    if (!_data->Model.empty() && engine().HasTemplate(_data->Model)) {
      if (engine::GameObject* model = engine().Instantiate(_data->Model)) {
        model->SetParent(_modelContainer ? _modelContainer.get() : &gameObject());
        model->transform().localPosition = {};
        _model = model->ref();
        _animationScript = model->GetComponent<CBuildingAnimationController>();
      }
    }
    // This comes after the model is built because the PvP branch of UpdateInformation sets the
    // state of _animationScript.
    if (_txtName) UpdateInformation();
  }
  ShowCountdown(false);
}

void GlobalLocation::Start() {
  if (!_data) {
    engine::Log::Info("There isn't any data associated with this Global Location");
    return;
  }
  // UpdateInformation may have made the HUD already; CreateHud then returns at once.
  CreateHud();
}

void GlobalLocation::OnEnable() {
  if (!_data || !_data->IsEvent || !_data->WasStarted) return;
  // Time may have passed while the object was inactive, so the remaining time is asked for again.
  // The hook's answer has priority, and an empty answer counts as 0 and ends the countdown;
  // without the hook the last stored time is used.
  const std::optional<float> left = WorldViewHooks::eventSecondsLeft ? WorldViewHooks::eventSecondsLeft(_data->UID)
                                                                      : std::optional<float>(_currentEventTime);
  if (left.value_or(0) <= 0) EndCountdown();
}

void GlobalLocation::OnDestroy() {
  Subscribe(false);
  // CreateHud parents the label to _globalLocationHUDsContainer rather than to this object, so it
  // has to be destroyed explicitly.
  if (_hud) engine().Destroy(_hud->gameObject());
}

// The two lists must stay in step: the handlers capture this, and one added below without a
// RemoveAll here would outlive the component.
void GlobalLocation::Subscribe(bool add) {
  if (!add) {
    GameEvents::OnScreenHasChanged.RemoveAll(this);
    GameEvents::OnNewGlobalLocationUnlocked.RemoveAll(this);
    GameEvents::OnMissingGlobalLocationUnlocked.RemoveAll(this);
    GameEvents::BackFromBattle.RemoveAll(this);
    GameEvents::OnScoutingEventHasStarted.RemoveAll(this);
    GameEvents::OnGlobalLocationEventResumed.RemoveAll(this);
    GameEvents::OnScoutingEventHasFinished.RemoveAll(this);
    GameEvents::OnCleanAllGlobalLocationEvents.RemoveAll(this);
    GameEvents::CleanAllData.RemoveAll(this);
    GameEvents::OnLoadingInternalViewHasFinished.RemoveAll(this);
    GameEvents::OnFTUEStepWasCompleted.RemoveAll(this);
    TutorialState::OnCompleted.RemoveAll(this);
    CameraControllerEvents::OnWorldViewStartDragging.RemoveAll(this);
    CameraControllerEvents::OnWorldViewStopDragging.RemoveAll(this);
    return;
  }
  GameEvents::OnScreenHasChanged.Add(this, [this](ScreenType s) { ScreenHasChanged(s); });
  GameEvents::OnNewGlobalLocationUnlocked.Add(this, [this](GlobalLocationData& l) { Unlock(l); });
  GameEvents::OnMissingGlobalLocationUnlocked.Add(this, [this](GlobalLocationData& l) { MissingUnlock(l); });
  GameEvents::BackFromBattle.Add(this, [this](PointLocationData&, bool) { CheckMainPathCompleted(); });
  GameEvents::OnScoutingEventHasStarted.Add(this, [this](GlobalLocationData& l) {
    // A new event starts with the full duration from the record, while the resumed one below
    // starts with the seconds it is given.
    if (_data && l.UID == _data->UID) EventStarted(static_cast<float>(_data->EventTimeDuration));
  });
  GameEvents::OnGlobalLocationEventResumed.Add(this, [this](const std::string& uid, int64_t seconds) {
    if (_data && uid == _data->UID) EventStarted(static_cast<float>(seconds));
  });
  GameEvents::OnScoutingEventHasFinished.Add(this, [this](GlobalLocationData& l) {
    if (_data && l.UID == _data->UID) SetActive(_content, false);
  });
  GameEvents::OnCleanAllGlobalLocationEvents.Add(this, [this] {
    if (_data && _data->IsEvent) SetActive(_content, false);
  });
  GameEvents::CleanAllData.Add(this, [this] { CleanAll(); });
  GameEvents::OnLoadingInternalViewHasFinished.Add(this, [this] { LoadingInternalViewFinished(); });
  GameEvents::OnFTUEStepWasCompleted.Add(this, [this] { FTUEResetState(); });
  TutorialState::OnCompleted.Add(this, [this] { FTUEResetState(); });
  CameraControllerEvents::OnWorldViewStartDragging.Add(this, [this] {
    _isDragging = true;
    // _isDragging falls back to false when the drag stops, but this flag stays, so letting go
    // after a finished drag is still not taken for a tap.
    if (_pressed) _draggedSincePress = true;
  });
  CameraControllerEvents::OnWorldViewStopDragging.Add(this, [this] { _isDragging = false; });
}

// ---------------------------------------------------------------- information

void GlobalLocation::UpdateInformation() {
  if (!_data) {
    if (_txtName) _txtName->text.clear();
    if (_iconProgress) _iconProgress->gameObject().SetActive(false);
    SetActive(_enableSelection, false);
    return;
  }
  GlobalLocationData& data = *_data;
  if (data.UID == kPvpUID) {
    SetActive(_enableSelection, !data.IsLocked);
    SetActive(_imgLocked, data.IsLocked);
    if (_animationScript) _animationScript->ChangeBuildingAnimationState(!data.IsLocked);
  } else if (_iconProgress) {
    if (data.IsLocked) {
      _iconProgress->color = _colorProgressIncompleted;
      SetActive(_enableSelection, false);
      if (_txtName) _txtName->text = data.LocationName;
    } else {
      const bool complete = CompletedMainPoints(data) == static_cast<int>(data.PointLocations.size());
      _iconProgress->color = complete ? _colorProgressCompleted : _colorProgressIncompleted;
      SetActive(_enableSelection, true);
      if (_txtName) _txtName->text = NameText(data);
    }
  } else if (_txtName) {
    _txtName->text = data.LocationName;
  }
  // The label is made late if it is still missing, but not at frame 0 or on an inactive object;
  // Start covers the first case. UpdateName then passes the change on to the label.
  if (!_hud && gameObject().activeInHierarchy() && engine().frameCount() > 0) CreateHud();
  if (GlobalLocationHUD* hud = Hud()) hud->UpdateName();
}

void GlobalLocation::CreateHud() {
  // Makes repeated calls harmless: Start and UpdateInformation both come here, and the first label
  // made is kept.
  if (_hud || !_data || _hudTemplate.empty()) return;
  engine::GameObject* label = engine().Instantiate(_hudTemplate);
  if (!label) return;
  label->SetParent(_globalLocationHUDsContainer.get());
  auto* hud = label->GetComponentInChildren<GlobalLocationHUD>();
  if (!hud) return;
  _hud = hud->refAs<engine::Component>();
  // The Zizeriz and PvP locations are set up without progress on their label.
  const bool progress = _data->UID != kZizerizUID && _data->UID != kPvpUID;
  const PlayerData* player = PlayerData::Instance();
  hud->Init(_data, player ? player->ZizerizCamera() : nullptr, gameObject(), CurrentScreen() == ScreenType::GLOBAL_VIEW,
            _colorProgressCompleted, _colorProgressIncompleted, _currentEventTime, _offset, progress);
}

void GlobalLocation::ScreenHasChanged(ScreenType screen) {
  // Either of these screens means that the location's map is no longer showing, which EnableEnter
  // and the tutorial notices depend on.
  if (screen == ScreenType::GLOBAL_VIEW || screen == ScreenType::ZIZERIZ) _mapOpen = false;
  if (!_data || screen != ScreenType::GLOBAL_VIEW) return;
  // The PvP lock is worked out afresh on each return to the world view, since battles may have
  // completed the unlocking point. It must precede the lines below, which read IsLocked.
  if (_data->UID == kPvpUID) _data->IsLocked = PvpLocationLocked();
  SetActive(_imgLocked, _data->IsLocked);
  UpdateInformation();
}

// ---------------------------------------------------------------- taps

bool GlobalLocation::GatesAllow() const {
  // A location without this component is not restricted by it.
  const auto* gate = GetComponent<FTUEUseAllowed>();
  if (gate && !gate->IsAllowed()) return false;
  return WorldViewHooks::PvpTutorialAllows(gameObject());
}

// Needs _data, which ClickSelection has checked. The order decides which notice the player gets:
// with an empty squad a locked location raises OnExplorerTeamEmpty, not
// OnSelectedGlobalLocationLocked.
bool GlobalLocation::EnteringCheck() {
  if (CurrentScreen() != ScreenType::GLOBAL_VIEW) return false;
  const SquadTeamUnitsManager* squad = SquadTeamUnitsManager::Instance();
  if (!squad || squad->AllUnits().empty()) {
    engine::Log::Info("<color=red>Global Location: there isn't any explorer at Barracks on this moment</color>");
    GameEvents::OnExplorerTeamEmpty.Invoke();
    return false;
  }
  if (_data->IsLocked) {
    GameEvents::OnSelectedGlobalLocationLocked.Invoke(*_data);
    return false;
  }
  return true;
}

void GlobalLocation::ClickSelection() {
  if (!_data || !GatesAllow() || WorldViewHooks::MarketOpen() || WorldViewHooks::PvpScreenOpen()) return;
  WorldViewHooks::Play(Sfx::ENTER_LOCATION);
  if (_data->UID == kZizerizUID) {
    // The tutorial's run home ends on the world view, where the HUD's shelter button is the
    // next step's.
    const bool runHome =
        TutorialInProgress() && _ftueState && TutorialState::CurrentStep() == FTUEStep::SELECT_ZIZERIZ_TO_TRAVEL_BACK;
    if (!runHome) EnterZizeriz();
    // The squad's run home is the step after this tap's; it takes this moment.
    if (TutorialInProgress() && _ftueState) DelayedTutorialNotice();
  } else if (EnteringCheck()) {
    GlobalLocationsManager* map = GlobalLocationsManager::Instance();
    if (_data->UID == kPvpUID) {
      // The PvP location has no map of points to load here, so the selection is cleared and the
      // handlers that compare it with _data no longer match an earlier location.
      if (map) map->GlobalLocationSelected = nullptr;
      if (WorldViewHooks::openPvpScreen) {
        WorldViewHooks::openPvpScreen();
      } else {
        engine::Log::Info("Global Location: the PvP screen is not in this scene");
      }
    } else {
      // Set before the event is raised, because LoadingInternalViewFinished and
      // CheckMainPathCompleted recognise the entered location by it.
      if (map) map->GlobalLocationSelected = _data;
      WorldViewHooks::Fade();
      GameEvents::EnterGlobalLocation.Invoke(_data->UID);
    }
  }
  // At an entering step the map's loading answers, once the map's own elements are there.
  if (TutorialInProgress() && _ftueState && !_ftueEnters) ReportTutorialAction();
}

void GlobalLocation::EnterZizeriz() {
  // While the tutorial runs, the way home is open just to the location it is guiding.
  if (TutorialInProgress() && !_ftueState) return;
  GameEvents::OnEnterZizerizFromGlobalLocation.Invoke();
  GameEvents::OnChangeGameView.Invoke();
}

// The state is checked again when the second is over: FTUEResetState may have ended the step
// meanwhile, and then nothing must be reported.
void GlobalLocation::DelayedTutorialNotice() {
  Invoke("TutorialNotice", [this] {
    if (_ftueState) ReportTutorialAction();
  }, 1.0f);
}

void GlobalLocation::ClickEnterZizeriz() {
  if (!GatesAllow()) return;
  // At this step the tap is left without effect, before any sound or fade.
  if (TutorialInProgress() && TutorialState::CurrentStep() == FTUEStep::SELECT_ZIZERIZ_BUTTON_FROM_GLOBAL_VIEW) return;
  WorldViewHooks::Play(Sfx::ENTER_LOCATION);
  WorldViewHooks::Fade();
  EnterZizeriz();
  DelayedTutorialNotice();
}

void GlobalLocation::ReleaseEnterZizeriz() {
  _pressed = false;
  // A release at the end of a drag that is still going on belongs to the camera, not to the
  // button.
  if (_isDragging) return;
  EnterZizeriz();
  DelayedTutorialNotice();
}

void GlobalLocation::ClickEnter() {
  if (!_data || !GatesAllow()) return;
  GameEvents::EnterGlobalLocation.Invoke(_data->UID);
}

void GlobalLocation::ReleaseSelection() {
  // Read before _pressed is cleared. A release counts as a tap when the press began here and no
  // drag started during it.
  const bool tapped = _pressed && !_draggedSincePress;
  _pressed = false;
  if (tapped) ClickSelection();
}

void GlobalLocation::ReleaseEnter() {
  _pressed = false;
  if (!_data || _isDragging) return;
  GameEvents::EnterGlobalLocation.Invoke(_data->UID);
}

void GlobalLocation::ReportTutorialAction() {
  if (auto* listener = GetComponent<FTUEElementListener>()) listener->ActionApplied();
}

// ---------------------------------------------------------------- unlocks and progress

void GlobalLocation::UnlockCommon() {
  _data->IsLocked = false;
  SetActive(_imgLocked, false);
  UpdateInformation();
}

void GlobalLocation::Unlock(GlobalLocationData& location) {
  if (!_data || location.UID != _data->UID) return;
  UnlockCommon();
  // The label is brought up just on the world view; on another screen the unlock is still recorded
  // and announced.
  if (GlobalLocationHUD* hud = Hud(); hud && CurrentScreen() == ScreenType::GLOBAL_VIEW) hud->Show();
  GameEvents::OnGlobalLocationUnlocked.Invoke(*_data);
}

// Unlocks quietly: unlike Unlock, it neither shows the HUD nor raises OnGlobalLocationUnlocked.
void GlobalLocation::MissingUnlock(GlobalLocationData& location) {
  if (!_data || location.UID != _data->UID) return;
  UnlockCommon();
}

void GlobalLocation::CheckMainPathCompleted() {
  const GlobalLocationsManager* map = GlobalLocationsManager::Instance();
  // Only the location whose map was entered reacts to the battle. BattlesWereCompleted makes the
  // announcement a single one until CleanAll clears it.
  if (!_data || !map || map->GlobalLocationSelected.get() != _data.get() || _data->BattlesWereCompleted) return;
  for (const auto& point : _data->PointLocations) {
    // One open main point is enough to stop. Side points and null entries do not count, so a list
    // without main points passes as completed.
    if (point && point->IsMainStory && !point->WasCompleted) return;
  }
  _data->BattlesWereCompleted = true;
  UpdateInformation();
  GameEvents::OnGlobalLocationMainPathCompleted.Invoke(_data->UID);
}

// ---------------------------------------------------------------- the event countdown

void GlobalLocation::ShowCountdown(bool shown) {
  if (_txtEventTimer) _txtEventTimer->gameObject().SetActive(shown);
  SetActive(_imgBackgroundEventTimer, shown);
  SetActive(_iconTimer, shown);
}

void GlobalLocation::EventStarted(float seconds) {
  _eventStarted = true;
  // A negative remainder is stored as 0. The value is kept even without a HUD, since CreateHud
  // hands it to a label made later.
  _currentEventTime = std::max(0.0f, seconds);
  ShowCountdown(true);
  if (_txtEventTimer) _txtEventTimer->text = ClockText(_currentEventTime);
  if (GlobalLocationHUD* hud = Hud()) {
    hud->UpdateEventTime(_currentEventTime);
    hud->ShowTimer(true);
  }
  SetActive(_content, true);
  // Its event opened it.
  if (_data && !_data->IsLocked) UnlockCommon();
}

// Clearing _eventStarted is what stops Update from writing the timer again until the next
// EventStarted.
void GlobalLocation::EndCountdown() {
  ShowCountdown(false);
  _eventStarted = false;
  _currentEventTime = 0;
}

void GlobalLocation::Update() {
  if (!_eventStarted || !_data || !_data->IsEvent || _data->WasFinished) return;
  float left = 0;
  if (WorldViewHooks::eventSecondsLeft) {
    // The hook's time replaces the stored one each frame, so the marker follows the event's own
    // clock; an event unknown to it reads as 0.
    left = WorldViewHooks::eventSecondsLeft(_data->UID).value_or(0);
  } else {
    // Without the invasion events the location keeps its own time, never below zero.
    _currentEventTime = std::max(0.0f, _currentEventTime - engine().deltaTime());
    left = _currentEventTime;
  }
  if (left < 0) {
    EndCountdown();
    return;
  }
  _currentEventTime = left;
  if (_txtEventTimer) _txtEventTimer->text = ClockText(left);
  if (GlobalLocationHUD* hud = Hud()) hud->UpdateEventTime(left);
}

// Clears the progress flags, so that the main path can be announced again. Event locations are
// hidden as well and come back when EventStarted shows _content.
void GlobalLocation::CleanAll() {
  if (!_data) return;
  _data->WasStarted = false;
  _data->WasFinished = false;
  _data->BattlesWereCompleted = false;
  if (_data->IsEvent) SetActive(_content, false);
}

// ---------------------------------------------------------------- tutorial

void GlobalLocation::LoadingInternalViewFinished() {
  const GlobalLocationsManager* map = GlobalLocationsManager::Instance();
  // Compares the selection set by the tap, so of all the locations just the entered one takes its
  // map as open.
  _mapOpen = _data && map && map->GlobalLocationSelected == _data;
  // A frame later: the next step may be the map's own, whose points wake with the map.
  if (_ftueState && _mapOpen) {
    Invoke("TutorialNotice", [this] {
      // Both flags are checked again, as the step may have been reset or the screen changed before
      // the call runs.
      if (_ftueState && _mapOpen) ReportTutorialAction();
    }, 0.0f);
  }
}

void GlobalLocation::SetSelectionShown(bool shown) { SetActive(_btnSelection, shown); }
void GlobalLocation::SetPointer(bool shown) { SetActive(_FTUEIndicator, shown); }

// Locations other than uid lose their tap pad and pointer, so the guided one is left to tap. Their
// _ftueState is not cleared here; FTUEResetState does that.
void GlobalLocation::EnableSelection(const char* uid) {
  const bool mine = _data && _data->UID == uid;
  if (mine) _ftueState = true;
  _ftueEnters = false;
  SetPointer(mine);
  SetSelectionShown(mine);
}

// A tap enters a location at once, so the travel and entering steps after its selection are
// done when its map has loaded: the guided location is in tutorial state for the loading notice,
// and reports straight away (a frame later, outside the step's own call) when its map already
// shows. Its tap pad stays, the pointer's place: a tap there is the entering.
void GlobalLocation::EnableEnter(const char* uid) {
  const bool mine = _data && _data->UID == uid;
  if (mine) _ftueState = true;
  // Keeps ClickSelection from reporting the tap itself; the report then comes from the map's
  // loading.
  _ftueEnters = mine;
  SetSelectionShown(mine);
  SetPointer(mine);
  if (mine && _mapOpen) {
    Invoke("TutorialNotice", [this] {
      if (_ftueState && _mapOpen) ReportTutorialAction();
    }, 0.0f);
  }
}

void GlobalLocation::FTUEEnableSelectionFirstGlobalLocation() { EnableSelection("global_location_0"); }
void GlobalLocation::FTUEEnableSelectionForest() { EnableSelection("global_location_1"); }
void GlobalLocation::FTUEEnableSelectionFirstEventGlobalLocation() { EnableSelection(_firstEventGlobalLocationUID); }
void GlobalLocation::FTUEEnableEnterFirstGlobalLocation() { EnableEnter("global_location_0"); }
void GlobalLocation::FTUEEnableEnterForest() { EnableEnter("global_location_1"); }
void GlobalLocation::FTUEEnableEnterFirstEventGlobalLocation() {
  EnableEnter(_firstEventGlobalLocationUID);
  engine::Log::Info(std::string("<b>FTUEEnableEnterFirstEventGlobalLocation</b> location: ") + (_data ? _data->UID : ""));
}
void GlobalLocation::FTUEEnableSelectionZizerizGlobalLocation() { EnableSelection(kZizerizUID); }
// Hides the tap pad and leaves the pointer and the tutorial flags as they are.
void GlobalLocation::FTUEDisableSelection() { SetSelectionShown(false); }

// Gives the tap pad back for normal play. Notices still waiting find _ftueState false and report
// nothing.
void GlobalLocation::FTUEResetState() {
  _ftueState = false;
  _ftueEnters = false;
  SetSelectionShown(true);
  SetPointer(false);
}

}  // namespace burrow
