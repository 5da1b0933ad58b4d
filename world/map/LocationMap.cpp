/*
 * Runs the view inside one location. InternalViewManager creates the entered location's map and
 * swaps cameras, MapGlobalLocation draws the location's points on the map's point objects, and
 * MapPointLocation shows one point and turns a tap into an event. The point data is shared, so
 * WasCompleted and IsLocked set here change the location itself. A battle passes through
 * GameEvents: Attack raises OnOpenPreBattleDetails, GoToBattle records the point's index, and
 * BackFromBattle completes it and opens the next. Listeners added in Awake or Start are removed in
 * OnDestroy.
 */
#include "world/map/LocationMap.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "backend/records/UnitInfoData.h"
#include "core/ErrorManager.h"
#include "core/GameEvents.h"
#include "engine/BezierRoad.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "items/crates/FragmentsManager.h"
#include "player/GameSceneManagers.h"
#include "player/InventoryEvents.h"
#include "player/PlayerData.h"
#include "player/TutorialState.h"
#include "ui/ftue/FTUEElementListener.h"
#include "ui/services/SoundFxManager.h"
#include "world/map/GlobalLocationHUD.h"
#include "world/map/GlobalLocationsManager.h"

namespace burrow {

namespace {

using Icon = PointLocationData::IconLocalPointType;

// Passes over an empty reference, so a template may leave parts unset and the ShowAs methods need
// no checks of their own.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// Also false when there is no PlayerData, so the taps that ask it do nothing without a player.
bool OnMap() {
  const PlayerData* player = PlayerData::Instance();
  return player && player->CurrentScreen() == ScreenType::INTERNAL_VIEW;
}

bool InTutorial() {
  const PlayerData* player = PlayerData::Instance();
  return player && player->FTUEInProgress();
}

void Fade() {
  if (PlayerData* player = PlayerData::Instance()) {
    if (GameSceneManagers* managers = player->SceneManagers()) managers->FadeIn();
  }
}

}  // namespace

// ---- the marker

void InternalViewTargetIndicator::Setup(const PointLocationData& point) {
  std::shared_ptr<const engine::Sprite> reward;
  switch (point.IconType) {
    case Icon::MEDIUM_CRATE: reward = _spriteMediumCrate; break;
    case Icon::BIG_CRATE: reward = _spriteBigCrate; break;
    case Icon::NEW_UNITS: reward = _spriteNewUnits; break;
    case Icon::BOSS: reward = _spriteBoss; break;
    default: break;
  }
  // Names the same four icons as the switch above, and the two must stay in step: an icon added
  // only here would show a reward image without a sprite, and one added only there would still
  // show the pin.
  const bool showsReward = point.IconType == Icon::MEDIUM_CRATE || point.IconType == Icon::BIG_CRATE ||
                           point.IconType == Icon::NEW_UNITS || point.IconType == Icon::BOSS;
  if (_imgPinBattle) _imgPinBattle->gameObject().SetActive(!showsReward);
  if (_imgRewardBattle) {
    _imgRewardBattle->gameObject().SetActive(showsReward);
    if (showsReward) _imgRewardBattle->sprite = reward;
  }
}

// ---- a point

void MapPointLocation::Awake() {
  SetActive(_imgDeadIndicator, false);
  SetActive(_fragmentIndicator, false);
  GameEvents::BackFromBattle.Add(this, &MapPointLocation::BackFromBattle);
  GameEvents::OnPreBattleCancel.Add(this, &MapPointLocation::PreBattleCancelled);
  GameEvents::OnOpenPreBattleDetails.Add(this, &MapPointLocation::OpenedPreBattle);
  GameEvents::OnFTUEStepWasCompleted.Add(this, &MapPointLocation::FTUEResetState);
  TutorialState::OnCompleted.Add(this, &MapPointLocation::FTUEResetState);
}

// Attack refuses taps without this flag, and MapGlobalLocation::EventFinished takes it away again
// when the event ends.
void MapPointLocation::Start() { _isSelectable = true; }

// The events are static and outlive this object; a listener left behind would be called on a
// destroyed point.
void MapPointLocation::OnDestroy() {
  GameEvents::BackFromBattle.RemoveAll(this);
  GameEvents::OnPreBattleCancel.RemoveAll(this);
  GameEvents::OnOpenPreBattleDetails.RemoveAll(this);
  GameEvents::OnFTUEStepWasCompleted.RemoveAll(this);
  TutorialState::OnCompleted.RemoveAll(this);
}

void MapPointLocation::SetRoad(engine::Color color, float thickness) {
  // Empty for a point that no road leads to, such as the first.
  if (engine::BezierRoad* road = _path.get()) {
    road->SetColor(color);
    road->SetThickness(thickness);
  }
}

// Also switches off what ShowAsLocked or ShowAsAvailable may have left on, because a point changes
// state on a live map with no reset in between.
void MapPointLocation::ShowAsCompleted(bool final) {
  SetActive(_imgIndicator, false);
  SetActive(_imgCompleted, true);
  SetActive(_imgLocked, false);
  SetActive(_iconReward, false);
  SetActive(_locationNameContainer, false);
  SetActive(_imgBossIndicator, false);
  if (final) SetActive(_imgBossCompletedIndicator, true);
  SetRoad(_colorCompleted, _pathCompletedThickness);
}

// The place on the path chooses first, a lock or, for the last point, the boss picture; then the
// icon may overrule it. A last point with BIG_CRATE shows the crate and neither lock nor boss,
// while one with BOSS keeps the boss picture.
void MapPointLocation::ShowAsLocked(bool final) {
  SetActive(_imgIndicator, false);
  SetActive(_imgCompleted, false);
  SetActive(_imgLocked, !final);
  SetActive(_imgBossIndicator, final);
  SetActive(_locationNameContainer, false);
  // With no point bound, NONE leaves the choice by place as it is.
  const Icon icon = _pointLocationData ? _pointLocationData->IconType : Icon::NONE;
  if (icon == Icon::LOCKED) {
    SetActive(_iconReward, false);
  } else if (icon == Icon::MEDIUM_CRATE || icon == Icon::BIG_CRATE || icon == Icon::NEW_UNITS) {
    SetActive(_imgLocked, false);
    SetActive(_imgBossIndicator, false);
    SetActive(_iconReward, true);
    SetActive(_imgRewardCrateMedium, icon == Icon::MEDIUM_CRATE);
    SetActive(_imgRewardCrateBig, icon == Icon::BIG_CRATE);
    SetActive(_imgRewardUnits, icon == Icon::NEW_UNITS);
    SetActive(_imgRewardCrateSmall, false);
  }
  SetRoad(_colorRegular, _pathRegularThickness);
}

// The last point gets no indicator of its own here. Callers run ShowTargetIndicator next, and that
// marker can show the boss or a reward.
void MapPointLocation::ShowAsAvailable(bool final, const std::string& name) {
  SetActive(_imgIndicator, !final);
  SetActive(_imgBossIndicator, false);
  SetActive(_imgCompleted, false);
  SetActive(_imgLocked, false);
  SetActive(_iconReward, false);
  if (_txtLocationName) _txtLocationName->text = name;
  SetActive(_locationNameContainer, true);
  SetRoad(_colorRegular, _pathRegularThickness);
}

void MapPointLocation::ShowFragments(int amount) {
  SetActive(_fragmentIndicator, true);
  if (_txtFragmentsAmount) _txtFragmentsAmount->text = "x" + std::to_string(amount);
}

FTUEElementListener* MapPointLocation::Listener() const { return GetComponent<FTUEElementListener>(); }

// The order of the checks decides what the player notices. Off the map, unselectable, unbound or
// held back by the tutorial, a tap does nothing; on a locked point it gives a sound and an event;
// on a won point it does nothing again.
void MapPointLocation::Attack() {
  if (!OnMap() || !_isSelectable || !_pointLocationData) return;
  // The gate is optional: a point object without the component is not held back.
  if (const auto* gate = GetComponent<FTUEUseAllowed>(); gate && !gate->IsAllowed()) return;
  PointLocationData& point = *_pointLocationData;
  if (point.IsLocked) {
    PlaySceneSfx(Sfx::GENERIC_BUTTON);
    GameEvents::OnTryToAttackLocalPointLocked.Invoke();
    return;
  }
  // A won point is never fought again.
  if (point.WasCompleted) return;
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  // Keeps the point alive through the listeners, whatever they do with the map.
  const std::shared_ptr<PointLocationData> held = _pointLocationData;
  // Read before the event is raised, because a listener may complete a tutorial step and
  // FTUEResetState would then clear _ftueState.
  const bool guided = _ftueState && InTutorial();
  GameEvents::OnOpenPreBattleDetails.Invoke(*held);
  if (guided) {
    if (FTUEElementListener* listener = Listener()) listener->ActionApplied();
  }
}

// Works when it is called on all the point objects of a map, as MapGlobalLocation::Start does: the
// one bound to uid keeps its button, and each of the others loses its own until FTUEResetState.
void MapPointLocation::FTUEOnly(const char* uid, bool pointer) {
  engine::ui::Button* button = _btnSelection.get();
  if (!_pointLocationData || _pointLocationData->UID != uid) {
    if (button) {
      button->interactable = false;
      button->gameObject().SetActive(false);
    }
    if (!_pointLocationData) {
      if (FTUEElementListener* listener = Listener()) listener->HideIndicator();
    }
    return;
  }
  _ftueState = true;
  if (button) {
    button->interactable = true;
    button->gameObject().SetActive(true);
  }
  if (FTUEElementListener* listener = Listener()) {
    if (pointer && _ftuePivot) listener->ShowIndicatorWithPivot(*_ftuePivot);
    listener->SetCurrentStep(TutorialState::CurrentStep());
  }
}

// These uids have to match the title data: if no point carries the one asked for, all of them lose
// their buttons and none can be tapped. Among these steps only the first asks for the pointer.
void MapPointLocation::FTUEFirstLocalPoint() { FTUEOnly("local_point_0_0", true); }
void MapPointLocation::FTUESecondLocalPoint() { FTUEOnly("local_point_0_1", false); }
void MapPointLocation::FTUEThirdLocalPoint() { FTUEOnly("local_point_0_2", false); }
void MapPointLocation::FTUEFirstEventLocalPoint() { FTUEOnly("local_point_2_0", false); }
void MapPointLocation::FTUESecondEventLocalPoint() { FTUEOnly("local_point_2_1", false); }

void MapPointLocation::FTUEDisableLocalPoint() {
  if (engine::ui::Button* button = _btnSelection.get()) {
    button->interactable = false;
    button->gameObject().SetActive(false);
  }
}

// Runs at each completed step as well as at the tutorial's end, so a step that narrows the choice
// of points has to do so after this.
void MapPointLocation::FTUEResetState() {
  _ftueState = false;
  if (engine::ui::Button* button = _btnSelection.get()) {
    button->interactable = true;
    button->gameObject().SetActive(true);
  }
}

// ---- the map

void MapGlobalLocation::Awake() {
  // Hidden until Start, which shows the canvas and fills in the location.
  ShowCanvas(false);
  HideTargetIndicator();
  GameEvents::GoToBattle.Add(this, &MapGlobalLocation::GoToBattle);
  GameEvents::BackFromBattle.Add(this, &MapGlobalLocation::BackFromBattle);
  GameEvents::CleanAllData.Add(this, &MapGlobalLocation::CleanAllData);
  GameEvents::ExploringTeamWasDefeated.Add(this, &MapGlobalLocation::TeamWasDefeated);
  GameEvents::OnEventWherePlayerIsHasFinished.Add(this, &MapGlobalLocation::EventFinished);
  GameEvents::OnNewGlobalLocationUnlocked.Add(this, &MapGlobalLocation::LocationUnlocked);
  GameEvents::OnGlobalLocationEventResumed.Add(this, &MapGlobalLocation::EventResumed);
  GameEvents::OnFTUEStepWasCompleted.Add(this, &MapGlobalLocation::FTUEResetState);
  TutorialState::OnCompleted.Add(this, &MapGlobalLocation::FTUEResetState);
}

void MapGlobalLocation::OnDestroy() {
  GameEvents::GoToBattle.RemoveAll(this);
  GameEvents::BackFromBattle.RemoveAll(this);
  GameEvents::CleanAllData.RemoveAll(this);
  GameEvents::ExploringTeamWasDefeated.RemoveAll(this);
  GameEvents::OnEventWherePlayerIsHasFinished.RemoveAll(this);
  GameEvents::OnNewGlobalLocationUnlocked.RemoveAll(this);
  GameEvents::OnGlobalLocationEventResumed.RemoveAll(this);
  GameEvents::OnFTUEStepWasCompleted.RemoveAll(this);
  TutorialState::OnCompleted.RemoveAll(this);
}

void MapGlobalLocation::Start() {
  ShowCanvas(true);
  // Has to come before the tutorial part: FTUEFirstLocalPoint compares the bound point's uid, and
  // with nothing bound yet it would switch off every button.
  LoadInformation();
  if (InTutorial()) {
    for (const auto& point : _locations) {
      if (point) point->FTUEFirstLocalPoint();
    }
    _ftueState = true;
    // There is no way back during the first step; FTUEEnableBack or FTUEResetState returns the
    // button.
    if (_btnBack) _btnBack->interactable = false;
  }
}

engine::GameObject* MapGlobalLocation::BackButtonPivot() const {
  return _btnBack ? &_btnBack->gameObject() : nullptr;
}

// Switches the canvas and not the object, so a hidden map still hears events, among them the
// BackFromBattle that shows it again.
void MapGlobalLocation::ShowCanvas(bool shown) {
  if (_canvas) _canvas->set_enabled(shown);
}

// Gives 0 without a location, so range checks against it refuse every index.
int MapGlobalLocation::PointCount() const {
  return _data ? static_cast<int>(_data->PointLocations.size()) : 0;
}

// Pairs point objects with points by index. Spare objects are hidden, and spare points are logged
// but still count: with 5 points and 4 objects the last point is index 4, so no object is drawn as
// the last one.
void MapGlobalLocation::LoadInformation() {
  if (!_data) {
    engine::Log::Error("Location map '" + gameObject().name() + "' has no location");
    return;
  }
  GlobalLocationData& location = *_data;
  if (_txtLocationName) {
    std::string name = location.LocationName;
    // The unsigned char matters: toupper is undefined for negative values, which bytes above 127
    // have where char is signed.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    _txtLocationName->text = name;
  }
  if (location.IsEvent) {
    // The callback may be unset, and a finished event may give a negative number; both end up as
    // 0, at which Update leaves the timer alone.
    _remainingTime = eventSecondsLeft ? std::max(0.0f, eventSecondsLeft(location)) : 0;
    SetActive(_eventTimerContainer, true);
    if (_txtEventTimer) _txtEventTimer->text = FormatCountdown(_remainingTime);
  } else {
    SetActive(_eventTimerContainer, false);
  }
  const int count = PointCount();
  if (static_cast<int>(_locations.size()) < count) {
    engine::Log::Error("Location map of '" + location.UID + "' has " + std::to_string(_locations.size()) +
                       " point objects for " + std::to_string(count) + " points: the points past them are not shown");
  }
  const FragmentsManager* fragments = FragmentsManager::Instance();
  const bool fragmentsShown = fragments && fragments->IsEnabled();
  for (int i = 0; i < static_cast<int>(_locations.size()); ++i) {
    MapPointLocation* object = _locations[i].get();
    if (!object) continue;
    const std::shared_ptr<PointLocationData> point = i < count ? location.PointLocations[i] : nullptr;
    // Comes before the ShowAs calls, because ShowAsLocked and ShowTargetIndicator read the bound
    // point. Binding null clears a point left from an earlier load.
    object->Bind(point);
    if (!point) {
      // A point object with no point to show stays out of sight.
      object->gameObject().SetActive(false);
      continue;
    }
    const bool final = i == count - 1;
    if (point->WasCompleted) {
      object->ShowAsCompleted(final);
    } else if (point->IsLocked) {
      object->ShowAsLocked(final);
    } else {
      object->ShowAsAvailable(final, point->Name);
      // If several points are open, the loop leaves the marker and the selection on the last of
      // them. GoToBattle later sets the selection to the point that is really fought.
      ShowTargetIndicator(*object);
      _pointLocationSelected = i;
    }
    if (point->Fragments > 0 && fragmentsShown) object->ShowFragments(point->Fragments);
  }
  // Raised last, so listeners find the points bound and drawn.
  GameEvents::OnLoadMapGlobalLocation.Invoke(*this);
}

// The map has one marker, which moves from point to point. On a point without a pivot it stays
// where it was, though it still takes that point's picture.
void MapGlobalLocation::ShowTargetIndicator(MapPointLocation& point) {
  InternalViewTargetIndicator* marker = _targetIndicator.get();
  if (!marker || !point.pointLocationData()) return;
  if (engine::GameObject* pivot = point.PivotTargetIndicator()) {
    marker->gameObject().SetParent(pivot);
    // Relative to the new parent, so zero places the marker exactly on the pivot.
    marker->transform().localPosition = {};
  }
  marker->Setup(*point.pointLocationData());
  marker->gameObject().SetActive(true);
}

void MapGlobalLocation::HideTargetIndicator() {
  if (_targetIndicator) _targetIndicator->gameObject().SetActive(false);
}

// Completes the selected point and opens the next locked main-story point, passing over side
// points and points already open. With 0 selected, 1 a side point and 2 a locked main point, 0 is
// completed, 1 is left alone and 2 is opened and selected. When none is left, the marker goes and
// AllBattlesCompleted is raised.
void MapGlobalLocation::UnlockNextMainLocation() {
  const int count = PointCount();
  const int selected = _pointLocationSelected;
  if (selected < 0 || selected >= count) return;
  const auto& points = _data->PointLocations;
  // A point past the map's objects still opens in the assets; it is only not drawn.
  const auto object = [this](int i) { return i < static_cast<int>(_locations.size()) ? _locations[i].get() : nullptr; };
  if (points[selected]) {
    points[selected]->WasCompleted = true;
    if (MapPointLocation* shown = object(selected)) shown->ShowAsCompleted(selected == count - 1);
  }
  for (int j = selected + 1; j < count; ++j) {
    PointLocationData* next = points[j].get();
    if (!next || !next->IsMainStory || !next->IsLocked) continue;
    next->IsLocked = false;
    _pointLocationSelected = j;
    if (MapPointLocation* shown = object(j)) {
      shown->ShowAsAvailable(j == count - 1, next->Name);
      ShowTargetIndicator(*shown);
    } else {
      // The opened point has no object to stand on, and the marker would otherwise remain on the
      // point just won.
      HideTargetIndicator();
    }
    return;
  }
  HideTargetIndicator();
  GameEvents::AllBattlesCompleted.Invoke();
}

// All listeners hear this event, so the map first makes sure that the selected location is the
// very object it shows. The index stored here is what BackFromBattle goes by; it ignores the point
// it is given.
void MapGlobalLocation::GoToBattle(PointLocationData& point) {
  const GlobalLocationsManager* manager = GlobalLocationsManager::Instance();
  if (!_data || !manager || manager->GlobalLocationSelected.get() != _data.get()) return;
  const auto& points = _data->PointLocations;
  for (size_t i = 0; i < points.size(); ++i) {
    if (points[i] && points[i]->UID == point.UID) {
      _pointLocationSelected = static_cast<int>(i);
      // Its buttons would stand over the battle; the return shows them again.
      ShowCanvas(false);
      return;
    }
  }
}

void MapGlobalLocation::BackFromBattle(PointLocationData&, bool won) {
  // Comes ahead of the early returns, because GoToBattle hid the canvas and it must return after a
  // defeat too.
  ShowCanvas(true);
  if (won && _ftueReturnAwaited) {
    // Cleared before the listener is told, so one return is reported once even if the listener
    // sets off another step.
    _ftueReturnAwaited = false;
    if (FTUEElementListener* listener = GetComponent<FTUEElementListener>()) listener->ActionApplied();
  }
  if (!won || !_data) return;
  const int selected = _pointLocationSelected;
  if (selected < 0 || selected >= PointCount()) return;
  const std::shared_ptr<PointLocationData> point = _data->PointLocations[selected];
  // A side point is off the main path: winning it opens nothing here.
  if (!point || !point->IsMainStory) return;
  if (!_currentEventWasFinished) {
    UnlockNextMainLocation();
    return;
  }
  // The event is over: the point is won, and nothing opens after it.
  point->WasCompleted = true;
  if (selected < static_cast<int>(_locations.size())) {
    if (MapPointLocation* object = _locations[selected].get()) object->ShowAsCompleted(selected == PointCount() - 1);
  }
}

// Locks every main-story point after the first entry and clears all completions. The first entry
// keeps the lock state it has, and side points lose only their completion. Only data changes here:
// the point objects keep their look until they are drawn again.
void MapGlobalLocation::CleanAllData() {
  if (!_data) return;
  bool first = true;
  for (const auto& point : _data->PointLocations) {
    if (!point) continue;
    point->WasCompleted = false;
    if (point->IsMainStory && !first) point->IsLocked = true;
    first = false;
  }
}

// Compares addresses, so only the object this map shows counts. The map stays open but its points
// refuse taps, and the flag makes a battle still being fought end without opening the next point.
void MapGlobalLocation::EventFinished(GlobalLocationData& location) {
  if (&location != _data.get()) return;
  for (const auto& point : _locations) {
    if (point) point->SetSelectable(false);
  }
  HideTargetIndicator();
  _currentEventWasFinished = true;
}

// Corrects a countdown that LoadInformation may have set before the event was resumed. Negative
// seconds become 0; a value above 0 reaches the label with the next Update.
void MapGlobalLocation::EventResumed(std::string uid, int64_t secondsLeft) {
  if (_data && uid == _data->UID) _remainingTime = std::max<float>(0, static_cast<float>(secondsLeft));
}

// Counts down by frame time. With 0.01 seconds left and a frame of 0.02 the result is 0, which is
// still written to the label, and later frames return at once. Reaching 0 does not end the event
// here; EventFinished does that.
void MapGlobalLocation::Update() {
  if (!_data || !_data->IsEvent || _remainingTime <= 0) return;
  _remainingTime = std::max(0.0f, _remainingTime - engine().deltaTime());
  if (_txtEventTimer) _txtEventTimer->text = FormatCountdown(_remainingTime);
}

std::string MapGlobalLocation::FormatCountdown(float seconds) { return ClockText(seconds); }

void MapGlobalLocation::TutorialNotice() {
  if (!_ftueState) return;
  if (FTUEElementListener* listener = GetComponent<FTUEElementListener>()) listener->ActionApplied();
}

// ExitGlobalLocation makes InternalViewManager unload the scene this map belongs to, so the canvas
// is hidden and the fade started first. The calls after it still run on this object, which relies
// on the scene going with the frame and not at once.
void MapGlobalLocation::BackToGlobalView() {
  if (!OnMap()) return;
  ShowCanvas(false);
  Fade();
  GameEvents::ExitGlobalLocation.Invoke();
  GameEvents::OnBackFromInternalView.Invoke();
  TutorialNotice();
}

// Does not ask OnMap, so it works on whatever screen is current, unlike BackToGlobalView and
// TeamInventory.
void MapGlobalLocation::OpenZizerizView() {
  PlaySceneSfx(Sfx::BUTTON_TOGGLE_VIEW);
  ShowCanvas(false);
  Fade();
  GameEvents::ExitGlobalLocation.Invoke();
  GameEvents::OnChangeGameView.Invoke();
  GameEvents::OnShowZizerizViewFromInternalMap.Invoke();
  TutorialNotice();
}

void MapGlobalLocation::TeamInventory() {
  if (!OnMap()) return;
  // The event takes a unit, and a default one says that none in particular was chosen.
  UnitInfoData none;
  GameEvents::OnSelectedExploringTeamAtGlobalView.Invoke(none);
}

void MapGlobalLocation::FTUEEnableBack() {
  _ftueState = true;
  // The step guides the back button: it must take the tap.
  if (_btnBack) _btnBack->interactable = true;
}

void MapGlobalLocation::FTUEGuideToSquad() {
  if (_btnSquad) _btnSquad->interactable = true;
}

engine::GameObject* MapGlobalLocation::SquadButtonPivot() const { return _btnSquad ? &_btnSquad->gameObject() : nullptr; }

// Runs at each completed step, so the back button that Start disabled is free after the first one.
// A step that waits for the return from a battle has to set its flag after this.
void MapGlobalLocation::FTUEResetState() {
  _ftueState = false;
  _ftueReturnAwaited = false;
  if (_btnBack) _btnBack->interactable = true;
}

// Searches the point objects, so a point of the location that has no object gives null, just as an
// unknown uid does.
MapPointLocation* MapGlobalLocation::GetLocalPointByUID(const std::string& uid) const {
  for (const auto& ref : _locations) {
    MapPointLocation* point = ref.get();
    if (point && point->pointLocationData() && point->pointLocationData()->UID == uid) return point;
  }
  return nullptr;
}

// Goes by completion alone: the first point not yet won is returned, even if it is locked.
MapPointLocation* MapGlobalLocation::GetFirstAvailableLocalPoint() const {
  for (const auto& ref : _locations) {
    MapPointLocation* point = ref.get();
    if (point && point->pointLocationData() && !point->pointLocationData()->WasCompleted) return point;
  }
  return nullptr;
}

// ---- the scene's owner

void InternalViewManager::Start() {
  // Registered before the map is loaded, so ExitGlobalLocation can still unload the scene if the
  // loading below fails.
  GameEvents::GoToBattle.Add(this, &InternalViewManager::GoToBattle);
  GameEvents::OnPreBattleCancel.Add(this, &InternalViewManager::PreBattleCancelled);
  GameEvents::BackFromBattle.Add(this, &InternalViewManager::BackFromBattle);
  GameEvents::ExitGlobalLocation.Add(this, &InternalViewManager::Unload);
  SetCameraOn(true);
  if (!PlayerData::Instance()) return;
  try {
    GlobalLocationsManager* manager = GlobalLocationsManager::Instance();
    if (!manager) throw std::runtime_error("no world map manager");
    // The tutorial's maps are the city's, but for its event's location: entered only while the
    // event runs, though a launch resumed inside it loads the map before the event is resumed.
    const GlobalLocationData* entered = manager->GlobalLocationSelected.get();
    if (InTutorial() && !(entered && entered->IsEvent)) {
      for (const auto& location : manager->GlobalLocations()) {
        // If no location has this uid, the earlier selection stands, and the null check below
        // still covers it.
        if (location && location->UID == "global_location_0") manager->GlobalLocationSelected = location;
      }
    }
    // Read after the tutorial's choice, which may have changed it. The shared pointer keeps the
    // location alive through the loading.
    const std::shared_ptr<GlobalLocationData> selected = manager->GlobalLocationSelected;
    if (!selected) throw std::runtime_error("no location was entered");
    engine::GameObject* map = engine().Instantiate(selected->InternalViewModel);
    if (!map) throw std::runtime_error("no map template '" + selected->InternalViewModel + "'");
    map->SetParent(_mapContainer.get());
    map->transform().localPosition = {};
    if (auto* location = map->GetComponent<MapGlobalLocation>()) _map = location->refAs<MapGlobalLocation>();
  } catch (const std::exception& e) {
    // A failure becomes an event carrying its text instead of an exception leaving Start. The
    // scene itself stays loaded, possibly without a map, until it is told to unload.
    GameEvents::OnThrowException.Invoke(ErrorManager::GameException{
        ErrorManager::GameExceptionOrigin::CLIENT_LOGIC, ErrorManager::GameExceptionType::SHOW_INTERNAL_VIEW, e.what()});
  }
}

void InternalViewManager::OnDestroy() {
  GameEvents::GoToBattle.RemoveAll(this);
  GameEvents::OnPreBattleCancel.RemoveAll(this);
  GameEvents::BackFromBattle.RemoveAll(this);
  GameEvents::ExitGlobalLocation.RemoveAll(this);
  // Covers a scene destroyed without Unload: the camera it replaced must come back. After Unload
  // _hidden is already empty and this does nothing.
  if (engine::Camera* hidden = _hidden.get()) hidden->set_enabled(true);
}

void InternalViewManager::BackFromBattle(PointLocationData&, bool won) {
  // A defeat ends the visit to the location; only a win brings the map back.
  if (!won) {
    Unload();
    return;
  }
  // Leaving for the shelter already: the scene goes with the frame, its camera stays off.
  if (_unloading) return;
  // The camera that this scene had replaced is switched off again and put back into _hidden. This
  // must precede SetCameraOn, which then finds _hidden filled and does not record another camera
  // as the one to restore.
  if (engine::Camera* before = _hiddenBeforeBattle.get()) {
    before->set_enabled(false);
    _hidden = _hiddenBeforeBattle;
  }
  SetCameraOn(true);
}

// Can be reached more than once, through ExitGlobalLocation and a lost battle; the flag lets only
// the first call act.
void InternalViewManager::Unload() {
  if (_unloading) return;
  _unloading = true;
  // Gives the view back to the replaced camera before this scene's own one goes.
  SetCameraOn(false);
  engine().UnloadScene(kScene);
}

// Switching on turns off the current main camera and remembers it; switching off turns that one on
// again. Without a camera of its own the scene leaves the others untouched.
void InternalViewManager::SetCameraOn(bool on) {
  engine::Camera* own = _camera.get();
  if (!own) return;
  if (on) {
    engine::Camera* main = engine::Camera::main();
    // The test on _hidden lets a repeated switch-on keep the camera first remembered, which is the
    // one that has to return.
    if (main && main != own && !_hidden) {
      main->set_enabled(false);
      _hidden = main->refAs<engine::Camera>();
    }
    own->isMainCamera = true;
    own->set_enabled(true);
  } else {
    own->set_enabled(false);
    if (engine::Camera* hidden = _hidden.get()) hidden->set_enabled(true);
    // Forgotten once restored, so the next switch-on records whichever camera is the main one
    // then.
    _hidden = {};
  }
}

}  // namespace burrow
