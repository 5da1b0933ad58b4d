/*
 * Guides the player through a mission by pointing a hand at one place after another. A request
 * event picks a step list by mission type and current screen, MakePath turns it into the current
 * path, and ShowCurrentStep places the hand for the step at _currentStepIndex. The game's own
 * events then confirm that step, so Advance moves the index and shows the next step after a delay,
 * while an event that doesn't fit ends the path. The hand either hangs under a UI anchor or
 * follows a world point, which LateUpdate tracks each frame. ApplyData has to run before Awake,
 * because Awake copies the pivots into the dictionary that paths are built from.
 */
#include "world/story/MissionIndicator.h"

#include <array>
#include <stdexcept>
#include <utility>

#include "backend/records/GlobalLocationData.h"
#include "backend/records/PointLocationData.h"
#include "backend/records/SlotData.h"
#include "backend/records/ZizerizModuleData.h"
#include "core/GameEvents.h"
#include "dwellers/CharacterBase.h"
#include "engine/Engine.h"
#include "engine/FileUtil.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/render/WorldPointPlacement.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "items/crates/FragmentsManager.h"
#include "player/InventoryEvents.h"
#include "player/MissionsEvents.h"
#include "player/PlayerData.h"
#include "player/PvpEvents.h"
#include "player/RecollectionSource.h"
#include "ui/services/HandIndicatorTemplate.h"
#include "world/events/InvasionEventManager.h"
#include "world/map/GlobalLocation.h"
#include "world/map/GlobalLocationsManager.h"
#include "world/map/LocationMap.h"
#include "world/missions/MissionsManager.h"

namespace burrow {

namespace {

using Steps = MissionIndicator::Steps;
namespace json = engine::json;

// Indexed by the numeric value of Steps, so the order must match the enum: StepName reads by index
// and ParseStep casts the index back. The size must equal the number of names, since a spare entry
// would be a null pointer that ParseStep compares with a string.
constexpr std::array<const char*, 16> kStepNames = {
    "NONE",          "GO_TO_ZIZERIZ",          "GO_TO_GLOBAL_VIEW", "ENTER_LOCATION",    "GO_TO_BATTLE",
    "SELECT_ZIZERIZ_MODULE", "GO_TO_MARKET",  "GO_TO_CRATES",      "GO_TO_AIR_DROP",    "BACK_FROM_INTERNAL_VIEW",
    "SELECT_GLOBAL_LOCATION", "SELECT_MARKET_SLOT", "SELECT_CRATE_SLOT", "SELECT_LOCAL_POINT", "TRAVEL_TO_LOCATION",
    "SELECT_ZIZERIZ_VIEW_FROM_INTERNAL_VIEW",
};

// The key under which the delayed ShowCurrentStep call is scheduled; CancelInvoke and IsInvoking
// find the pending call by the same name.
constexpr const char* kShowNext = "ShowNextStep";
// Stands in for the room kind in gym missions. ShowRoomStep uses it to find the room and the
// OnSelectZizerizModule handler to check the choice, so both must use this same value.
constexpr const char* kGymKind = "zizeriz_module_gym";

// The lists of the data file by name.
struct NamedList {
  const char* name;
  // A pointer to member, so the table names a field of the class without needing an instance;
  // ApplyData binds it to its own object.
  MissionIndicator::StepList MissionIndicator::*list;
};
// The keys here are the list names the data file may use; ApplyData throws on any other. The count
// must match the entries, because a spare one would have a null name that ApplyData compares with.
constexpr std::array<NamedList, 15> kLists = {{
    {"BattleFromZizeriz", &MissionIndicator::_stepsToGeneratePathForMissionBattleFromZizeriz},
    {"BattleFromGlobalView", &MissionIndicator::_stepsToGeneratePathForMissionBattleFromGlobalView},
    {"BattleFromInternalView", &MissionIndicator::_stepsToGeneratePathForMissionBattleFromInternalView},
    {"BattleFromWrongInternalView", &MissionIndicator::_stepsToGeneratePathForMissionBattleFromWrongInternalView},
    {"BattleFromZizerizWithTravel", &MissionIndicator::_stepsToGeneratePathForMissionBattleFromZizerizWithTravel},
    {"BattleFromGlobalViewWithTravel", &MissionIndicator::_stepsToGeneratePathForMissionBattleFromGlobalViewWithTravel},
    {"UpgradeRoomFromZizeriz", &MissionIndicator::_stepsToGeneratePathForMissionUpgradeRoomFromZizeriz},
    {"UpgradeRoomFromGlobalView", &MissionIndicator::_stepsToGeneratePathForMissionUpgradeRoomFromGlobalView},
    {"UpgradeRoomFromInternalView", &MissionIndicator::_stepsToGeneratePathForMissionUpgradeRoomFromInternalView},
    {"BuildRoomFromZizeriz", &MissionIndicator::_stepsToGeneratePathForMissionBuildRoomFromZizeriz},
    {"BuildRoomFromGlobalView", &MissionIndicator::_stepsToGeneratePathForMissionBuildRoomFromGlobalView},
    {"BuildRoomFromInternalView", &MissionIndicator::_stepsToGeneratePathForMissionBuildRoomFromInternalView},
    {"OpenCrateFromZizeriz", &MissionIndicator::_stepsToGeneratePathForMissionOpenCrateFromZizeriz},
    {"OpenCrateFromGlobalView", &MissionIndicator::_stepsToGeneratePathForMissionOpenCrateFromGlobalView},
    {"OpenCrateFromInternalView", &MissionIndicator::_stepsToGeneratePathForMissionOpenCrateFromInternalView},
}};

const char* ScreenName(ScreenType screen) {
  switch (screen) {
    case ScreenType::NONE: return "NONE";
    case ScreenType::ZIZERIZ: return "ZIZERIZ";
    case ScreenType::GLOBAL_VIEW: return "GLOBAL_VIEW";
    case ScreenType::INTERNAL_VIEW: return "INTERNAL_VIEW";
    case ScreenType::BATTLE: return "BATTLE";
  }
  // Reached by a value outside the named cases; the log line in StartPath then shows an empty
  // screen name.
  return "";
}

// Replaces the first {0} and then the first {1}; each mark is three characters long, hence the 3.
// "{0}, index: {1}" with "GO_TO_MARKET" and "1" gives "GO_TO_MARKET, index: 1". Without b, a {1}
// in the text becomes empty. As {1} is searched last, a {1} inside the value of a would be filled
// too.
std::string Format(std::string text, const std::string& a, const std::string& b = {}) {
  const auto put = [&text](const char* mark, const std::string& value) {
    const size_t at = text.find(mark);
    if (at != std::string::npos) text.replace(at, 3, value);
  };
  put("{0}", a);
  put("{1}", b);
  return text;
}

// The where text names the part of the file being read, so the error leads to the bad entry.
// "NONE" is in the name table and so passes as a step.
Steps ReadStep(const json::Value& v, const std::string& where) {
  if (!v.is_string()) throw std::runtime_error(where + ": a step is not a name");
  const std::optional<Steps> step = MissionIndicator::ParseStep(v.get<std::string>());
  if (!step) throw std::runtime_error(where + ": no step \"" + v.get<std::string>() + "\"");
  return *step;
}

}  // namespace

// A value beyond the table gives an empty string instead of reading past its end.
std::string MissionIndicator::StepName(Steps step) {
  const auto i = static_cast<size_t>(step);
  return i < kStepNames.size() ? kStepNames[i] : "";
}

// The match is exact, including case, and an unknown name gives nullopt, which ReadStep turns into
// an error.
std::optional<Steps> MissionIndicator::ParseStep(const std::string& name) {
  for (size_t i = 0; i < kStepNames.size(); ++i) {
    if (name == kStepNames[i]) return static_cast<Steps>(i);
  }
  return std::nullopt;
}

// Reads and checks the whole file before anything is applied: a failure throws and leaves the
// component untouched, since the result goes into a separate Data.
MissionIndicator::Data MissionIndicator::LoadData(const std::string& path) {
  bool missing = false;
  std::string error;
  const auto text = engine::ReadWholeFile(path, missing, error);
  if (!text) throw std::runtime_error(missing ? "no mission guide file at " + path : error);
  Data data;
  try {
    const json::Value root = json::ParseValue(*text);
    if (!root.is_object() || !root.contains("pivots") || !root["pivots"].is_array() || !root.contains("lists") ||
        !root["lists"].is_object()) {
      throw std::runtime_error("expected {\"pivots\": [...], \"lists\": {...}}");
    }
    for (const json::Value& step : root["pivots"]) data.pivots.push_back(ReadStep(step, "pivots"));
    for (const auto& [name, steps] : root["lists"].items()) {
      if (!steps.is_array()) throw std::runtime_error("list " + name + " is not a list");
      // The entry is created even when the list in the file is empty, so ApplyData then replaces
      // that list with an empty one. A list the file leaves out gets no entry and keeps its
      // present steps.
      StepList& list = data.lists[name];
      for (const json::Value& step : steps) list.push_back(ReadStep(step, "list " + name));
    }
  } catch (const std::exception& e) {
    // Errors from the parser, the shape check and ReadStep all get the same prefix here. An
    // unknown pivot GO_HOME ends up as: mission guide: pivots: no step "GO_HOME".
    throw std::runtime_error(std::string("mission guide: ") + e.what());
  }
  return data;
}

// Replaces the named lists and then the pivots. An unknown list name throws in the middle: lists
// handled before it are already replaced, while _pivots still holds its old content.
void MissionIndicator::ApplyData(const Data& data) {
  for (const auto& [name, steps] : data.lists) {
    bool known = false;
    for (const NamedList& named : kLists) {
      if (name != named.name) continue;
      this->*named.list = steps;
      known = true;
    }
    if (!known) throw std::runtime_error("mission guide: no step list named " + name);
  }
  _pivots.clear();
  // Each pivot starts without an anchor. Awake and MakePath copy pivots by value, so an anchor set
  // on _pivots after Awake reaches neither the dictionary nor the paths.
  for (Steps step : data.pivots) _pivots.push_back({step, {}});
}

// ---------------------------------------------------------------- life

void MissionIndicator::Awake() {
  if (!_canvas) {
    if (auto* canvas = GetComponent<engine::ui::Canvas>()) _canvas = canvas->refAs<engine::ui::Canvas>();
  }
  _currentPath.clear();
  // HideHand creates the hand if there is none yet, so this must come before Hand(), which only
  // returns an existing one. The hand is made and hidden even when the feature is off.
  HideHand();
  if (HandIndicatorTemplate* hand = Hand()) hand->HideMessage();
  if (!_featureAvailable) return;
  // Filled before Subscribe, since a request may arrive as soon as the handlers are in place and
  // MakePath looks its steps up here. If two pivots name the same step, the later one wins.
  for (const MissionIndicatorPivot& pivot : _pivots) missionPivotsDic[pivot.step] = pivot;
  Subscribe();
}

// Mirrors Subscribe event by event. The handlers capture this, so an event added there needs its
// RemoveAll here too, or it would call into a destroyed component. Without a subscription there is
// nothing to undo.
void MissionIndicator::OnDestroy() {
  if (!_subscribed) return;
  _subscribed = false;
  MissionsManager::OnMissionHelpAssistance.RemoveAll(this);
  MissionsManager::OnAskForStoryMissionHelpAssistance.RemoveAll(this);
  MissionsManager::OnAskForMissionHelpAssistance.RemoveAll(this);
  GameEvents::OnAskForBuildingRoomAssistance.RemoveAll(this);
  GameEvents::OnAskForZizerizModuleUpgradeAssistance.RemoveAll(this);
  GameEvents::OnAskForTrainingAssistance.RemoveAll(this);
  GameEvents::OnResumeFTUEMissionAssistanceAfterEquippingABetterWeapon.RemoveAll(this);
  GameEvents::OnAirDropShowPopup.RemoveAll(this);
  MissionsEvents::OnOpenPopup.RemoveAll(this);
  CharacterBase::OnSelected.RemoveAll(this);
  GameEvents::OnShowNewEventLocation.RemoveAll(this);
  InventoryEvents::OnOpen.RemoveAll(this);
  GameEvents::OnStartBuildingMode.RemoveAll(this);
  GameEvents::ZizerizModuleRecollection.RemoveAll(this);
  GameEvents::MoveDwellerFromOneModuleToAnother.RemoveAll(this);
  FragmentsManager::OnOpenPopup.RemoveAll(this);
  PvpEvents::PVPTutorialStarted.RemoveAll(this);
  GameEvents::OnRecollectResourcesFromBackpack.RemoveAll(this);
  GameEvents::ScoutingAreaSelected.RemoveAll(this);
  GameEvents::EnterGlobalLocation.RemoveAll(this);
  GameEvents::ExitGlobalLocation.RemoveAll(this);
  GameEvents::BackFromBattle.RemoveAll(this);
  GameEvents::OnSelectZizerizViewButton.RemoveAll(this);
  GameEvents::OnSelectGlobalViewButton.RemoveAll(this);
  GameEvents::OnLoadMapGlobalLocation.RemoveAll(this);
  GameEvents::OnBackFromInternalView.RemoveAll(this);
  GameEvents::OnOpenMarket.RemoveAll(this);
  GameEvents::OnSelectZizerizModule.RemoveAll(this);
  GameEvents::OnOpenPreBattleDetails.RemoveAll(this);
  GameEvents::OnViewCrateInfo.RemoveAll(this);
  GameEvents::OnShowZizerizViewFromInternalMap.RemoveAll(this);
  if (_rotationWait) engine().CancelRealtimeTimer(_rotationWait);
}

void MissionIndicator::Subscribe() {
  _subscribed = true;
  // Requests.
  MissionsManager::OnMissionHelpAssistance.Add(this, [this](MissionDataProgress& m) { StartPath(m); });
  MissionsManager::OnAskForStoryMissionHelpAssistance.Add(this, [this](MissionDataProgress& m) { StartPath(m); });
  MissionsManager::OnAskForMissionHelpAssistance.Add(this, [this](std::string uid) {
    const MissionsManager* missions = MissionsManager::Instance();
    if (!missions) return;
    if (const auto mission = missions->GetPlayerMissionByUID(uid)) StartPath(*mission);
  });
  GameEvents::OnAskForBuildingRoomAssistance.Add(this, [this](std::string uid) { BuildingAssistance(uid); });
  GameEvents::OnAskForZizerizModuleUpgradeAssistance.Add(this, [this](ZizerizModuleData& room) {
    RoomPointer(room, "<color=magenta>Upgrade assistance at room: ", _upgradeRoomMessage);
  });
  GameEvents::OnAskForTrainingAssistance.Add(this, [this](ZizerizModuleData& room) {
    RoomPointer(room, "<color=magenta>Assistance for Training at room: ", _gymMessage);
  });
  GameEvents::OnResumeFTUEMissionAssistanceAfterEquippingABetterWeapon.Add(this, [this] { ResumeBattlePointer(); });

  // Anything else the player does stops the guide.
  const auto stop = [this](auto&&...) { HideAndStop(); };
  GameEvents::OnAirDropShowPopup.Add(this, stop);
  MissionsEvents::OnOpenPopup.Add(this, stop);
  CharacterBase::OnSelected.Add(this, stop);
  GameEvents::OnShowNewEventLocation.Add(this, stop);
  InventoryEvents::OnOpen.Add(this, stop);
  GameEvents::OnStartBuildingMode.Add(this, stop);
  // Only the player's own collection stops it: an assistant's is none of the player's doing,
  // and the player collects only on the shelter's screen.
  GameEvents::ZizerizModuleRecollection.Add(this, [this](auto&&...) {
    if (RecollectionSource::assistant) return;
    const PlayerData* player = PlayerData::Instance();
    if (!player || player->CurrentScreen() == ScreenType::ZIZERIZ) HideAndStop();
  });
  GameEvents::MoveDwellerFromOneModuleToAnother.Add(this, stop);
  FragmentsManager::OnOpenPopup.Add(this, stop);
  PvpEvents::PVPTutorialStarted.Add(this, stop);
  GameEvents::OnRecollectResourcesFromBackpack.Add(this, stop);
  // Hiding leaves the path running, unlike stop. EnterGlobalLocation comes in the course of
  // ENTER_LOCATION, a step that is confirmed only by OnLoadMapGlobalLocation; stopping here would
  // end the path too early.
  const auto hide = [this](auto&&...) { HideHand(); };
  GameEvents::ScoutingAreaSelected.Add(this, hide);
  GameEvents::EnterGlobalLocation.Add(this, hide);
  // The location map the hand may hang on is about to go.
  GameEvents::ExitGlobalLocation.Add(this, [this] {
    HideHand();
    BackUnderContent();
  });
  // A lost battle unloads the location map as well, and the hand with it if it hangs there.
  GameEvents::BackFromBattle.Add(this, [this](PointLocationData&, bool won) {
    if (won) return;
    HandIndicatorTemplate* hand = Hand();
    // Passing true counts the map's scene as going even if it isn't marked as unloading yet. A
    // hand that hangs elsewhere stays as it is.
    if (hand && AnchorGoing(hand->gameObject(), true)) {
      HideHand();
      BackUnderContent();
    }
  });

  // The steps' own events.
  GameEvents::OnSelectZizerizViewButton.Add(this, [this] { Advance(Steps::GO_TO_ZIZERIZ, true); });
  GameEvents::OnSelectGlobalViewButton.Add(this, [this] { Advance(Steps::GO_TO_GLOBAL_VIEW); });
  GameEvents::OnLoadMapGlobalLocation.Add(this, [this](MapGlobalLocation& map) { LoadedMap(map); });
  GameEvents::OnBackFromInternalView.Add(this, [this] { Advance(Steps::BACK_FROM_INTERNAL_VIEW); });
  GameEvents::OnOpenMarket.Add(this, [this](MarketFocusType focus) { OpenedMarket(focus); });
  GameEvents::OnSelectZizerizModule.Add(this, [this](ZizerizModuleData& room) {
    if (!HandleStepEvent()) return;
    // The room the hand pointed at: a gym mission names no room kind of its own.
    const bool gym = _currentPlayerMission->Type.UID == MissionsManager::MissionGymTypeUID;
    // Both branches yield a string by value, and the const reference keeps that temporary alive to
    // the end of the handler. Selecting a room of another kind ends the path.
    const std::string& kind = gym ? std::string(kGymKind) : _currentPlayerMission->ZizerizModuleUID;
    if (CurrentStep() == Steps::SELECT_ZIZERIZ_MODULE && room.SettingsDataUID == kind) {
      Advance(Steps::SELECT_ZIZERIZ_MODULE);
    } else {
      StopPath();
    }
  });
  GameEvents::OnOpenPreBattleDetails.Add(this, [this](PointLocationData& point) {
    if (!HandleStepEvent()) return;
    // An event battle has no fixed point in the mission, so the choice is checked against the one
    // ShowLocalPointStep recorded when it placed the hand.
    const std::string& wanted = IsBattleEvent() ? _currentLocalPointUID : _currentPlayerMission->LocalPointUID;
    if (CurrentStep() == Steps::SELECT_LOCAL_POINT && point.UID == wanted) {
      Advance(Steps::SELECT_LOCAL_POINT);
    } else {
      StopPath();
    }
  });
  GameEvents::OnViewCrateInfo.Add(this, [this](SlotCrateData& slot) {
    if (!HandleStepEvent()) return;
    const std::string& type = _currentPlayerMission->CrateType;
    // A mission without a crate type accepts any crate; otherwise the slot's type must be equal.
    if (CurrentStep() == Steps::SELECT_CRATE_SLOT && (type.empty() || type == slot.Type)) {
      Advance(Steps::SELECT_CRATE_SLOT);
    } else {
      StopPath();
    }
  });
  GameEvents::OnShowZizerizViewFromInternalMap.Add(
      this, [this] { Advance(Steps::SELECT_ZIZERIZ_VIEW_FROM_INTERNAL_VIEW, true); });
}

// Uses Hand() rather than EnsureHand(), so a frame without a hand doesn't create one. The anchor
// check comes before the early return because a hand hung under a UI anchor has
// _isShowingIndicator false and would otherwise be missed.
void MissionIndicator::LateUpdate() {
  HandIndicatorTemplate* hand = Hand();
  if (!hand) return;
  // An anchor on its way out would take the hand along: one destroyed at the end of this
  // frame, or one in the location map's scene that unloads at the start of the next.
  if (AnchorGoing(hand->gameObject(), false)) {
    HideHand();
    BackUnderContent();
  }
  if (!_isShowingIndicator) return;
  if (!_target) {
    // What it followed went (the map unloaded).
    _isShowingIndicator = false;
    HideHand();
    return;
  }
  Follow(*hand);
}

// _offset is added in the world, before projection, and _screenOffset is passed along for the
// placement on screen. FollowLocation fills the first, PlaceAt the second. Without a _camera the
// main camera is used even when _followMainCamera is false.
void MissionIndicator::Follow(HandIndicatorTemplate& hand) {
  const engine::Camera* camera = _followMainCamera || !_camera ? engine().mainCamera() : _camera.get();
  if (camera && _target) {
    engine::render::PlaceAtWorldPoint(hand.gameObject(), *camera, _target->transform().position() + _offset,
                                      _screenOffset);
  }
}

// Tells whether the hand is about to be lost with what it hangs under. The walk up the parents
// finds a destroyed ancestor at any level and leaves root at the topmost one. With mapGoing false,
// the map's scene counts only while its InternalViewManager reports unloading.
bool MissionIndicator::AnchorGoing(const engine::GameObject& hand, bool mapGoing) const {
  const engine::GameObject* root = &hand;
  for (const engine::GameObject* p = hand.parent(); p; p = p->parent()) {
    if (p->destroyed()) return true;
    root = p;
  }
  // A root in the hand's own scene, or a hand with no parent at all, can't be taken along by
  // another scene.
  if (root->sceneHandle() == hand.sceneHandle()) return false;
  for (const InternalViewManager* view : engine().FindObjectsOfTypeAll<InternalViewManager>()) {
    if ((mapGoing || view->unloading()) && view->gameObject().sceneHandle() == root->sceneHandle()) return true;
  }
  return false;
}

// ---------------------------------------------------------------- requests

const MissionIndicator::StepList* MissionIndicator::ChooseSteps(const std::string& type, ScreenType screen,
                                                                const std::string& missionLocationUID,
                                                                const std::string& eventLocationUID) const {
  const GlobalLocationsManager* locations = GlobalLocationsManager::Instance();
  const GlobalLocationData* selected = locations ? locations->GlobalLocationSelected.get() : nullptr;
  // With no manager or no selected location this is false for every UID, so a battle then counts
  // as being somewhere else.
  const auto isSelected = [selected](const std::string& uid) { return selected && selected->UID == uid; };
  const auto byScreen = [screen](const StepList& zizeriz, const StepList& global, const StepList& internal) -> const StepList* {
    switch (screen) {
      case ScreenType::ZIZERIZ: return &zizeriz;
      case ScreenType::GLOBAL_VIEW: return &global;
      case ScreenType::INTERNAL_VIEW: return &internal;
      default: return nullptr;
    }
  };
  using M = MissionsManager;
  if (type == M::MissionBattleTypeUID || type == M::MissionBattleEventTypeUID) {
    const bool event = type == M::MissionBattleEventTypeUID;
    const bool here = isSelected(event ? eventLocationUID : missionLocationUID);
    const StepList& internal = here ? _stepsToGeneratePathForMissionBattleFromInternalView
                                    : _stepsToGeneratePathForMissionBattleFromWrongInternalView;
    // Only an event battle in a location that isn't selected gets the travel lists. Such a battle
    // asked for from ZIZERIZ takes BattleFromZizerizWithTravel; an ordinary one takes
    // BattleFromZizeriz even if its location isn't selected. From INTERNAL_VIEW the difference is
    // between the right and the wrong location's list.
    if (!event || here) {
      return byScreen(_stepsToGeneratePathForMissionBattleFromZizeriz, _stepsToGeneratePathForMissionBattleFromGlobalView,
                      internal);
    }
    return byScreen(_stepsToGeneratePathForMissionBattleFromZizerizWithTravel,
                    _stepsToGeneratePathForMissionBattleFromGlobalViewWithTravel, internal);
  }
  if (type == M::MissionUpgradeRoomTypeUID || type == M::MissionGymTypeUID || type == M::MissionMoveDwellerToRoomTypeUID ||
      type == M::MissionCollectResourceTypeUID) {
    return byScreen(_stepsToGeneratePathForMissionUpgradeRoomFromZizeriz,
                    _stepsToGeneratePathForMissionUpgradeRoomFromGlobalView,
                    _stepsToGeneratePathForMissionUpgradeRoomFromInternalView);
  }
  if (type == M::MissionBuildRoomTypeUID) return BuildRoomSteps(screen);
  if (type == M::MissionOpenCrateTypeUID) {
    return byScreen(_stepsToGeneratePathForMissionOpenCrateFromZizeriz,
                    _stepsToGeneratePathForMissionOpenCrateFromGlobalView,
                    _stepsToGeneratePathForMissionOpenCrateFromInternalView);
  }
  return nullptr;
}

// Shared by build missions and by BuildingAssistance, which has a room kind but no mission to
// choose by.
const MissionIndicator::StepList* MissionIndicator::BuildRoomSteps(ScreenType screen) const {
  switch (screen) {
    case ScreenType::ZIZERIZ: return &_stepsToGeneratePathForMissionBuildRoomFromZizeriz;
    case ScreenType::GLOBAL_VIEW: return &_stepsToGeneratePathForMissionBuildRoomFromGlobalView;
    case ScreenType::INTERNAL_VIEW: return &_stepsToGeneratePathForMissionBuildRoomFromInternalView;
    default: return nullptr;
  }
}

void MissionIndicator::StartPath(const MissionProgressFields& mission) {
  const PlayerData* player = PlayerData::Instance();
  // While the first-time tutorial runs its hands guide: a path would turn and move the camera
  // from under them (a story moment's dialog asks for one as a room is built).
  if (player && player->FTUEInProgress()) {
    engine::Log::Info("No path for mission '" + mission.Type.UID + "' during the tutorial");
    return;
  }
  // A step still waiting to show belongs to the path being replaced.
  CancelInvoke(kShowNext);
  // The path works from this stored mission until the next request; StopPath leaves it in place.
  _currentPlayerMission = mission;
  _currentStepIndex = 0;
  _currentMarketBuildingRoomAssistanceID.clear();
  const ScreenType screen = player ? player->CurrentScreen() : ScreenType::NONE;
  engine::Log::Info("<color=green>Generate Path...</color> for mission '" + mission.Type.UID + "' from '" +
                    ScreenName(screen) + "'");
  const StepList* steps = nullptr;
  bool noEvents = false;
  if (mission.Type.UID == MissionsManager::MissionBattleEventTypeUID) {
    const InvasionEventManager* invasions = InvasionEventManager::Instance();
    _currentEventLocationUID = invasions ? invasions->GetGlobalLocationUIDWithAvailableBattles() : std::string();
    noEvents = _currentEventLocationUID.empty();
  }
  if (noEvents) {
    MissionsManager::OnNoEventsForMissionAssistance.Invoke();
  } else {
    steps = ChooseSteps(mission.Type.UID, screen, mission.GlobalLocationUID, _currentEventLocationUID);
  }
  MakePath(steps);
  // Must be set before ShowCurrentStep. With no steps the path is empty, so that call finds index
  // 0 of size 0, takes the path as completed and sets the flag back to false; the other order
  // would leave an empty path marked as running.
  _pathInProgress = true;
  ShowCurrentStep();
}

void MissionIndicator::BuildingAssistance(const std::string& kindUID) {
  const PlayerData* player = PlayerData::Instance();
  const StepList* steps = BuildRoomSteps(player ? player->CurrentScreen() : ScreenType::NONE);
  // With no list for this screen the request is dropped before anything changes, so a path already
  // running goes on.
  if (!steps) return;
  CancelInvoke(kShowNext);
  // HandleStepEvent refuses to go on without a mission, so a blank one is put in for help asked
  // outside any mission. An existing mission is kept; the room kind below takes precedence over
  // its own.
  if (!_currentPlayerMission) _currentPlayerMission.emplace();
  _currentStepIndex = 0;
  MakePath(steps);
  engine::Log::Info(Format("Assistance for building a new room: {0}. Steps amount: {1}", kindUID,
                           std::to_string(_currentPath.size())));
  _currentMarketBuildingRoomAssistanceID = kindUID;
  _pathInProgress = true;
  ShowCurrentStep();
}

// Points at a room without starting or stopping a path. The room is looked up by kind through the
// hook, so where several share a kind the hook decides which one gets the hand. An unset hook or a
// room without an anchor shows nothing.
void MissionIndicator::RoomPointer(ZizerizModuleData& room, const char* log, const std::string& message) {
  engine::Log::Info(std::string(log) + room.SettingsDataUID + "</color>");
  const MissionIndicatorHooks::Room found =
      MissionIndicatorHooks::roomByKind ? MissionIndicatorHooks::roomByKind(room.SettingsDataUID) : MissionIndicatorHooks::Room{};
  if (!found.anchor) return;
  PlaceAt(*found.anchor, _offsetZizerizModuleUI);
  if (HandIndicatorTemplate* hand = Hand()) hand->ShowMessage(message);
}

// Shows the battle pointer straight from the pivot dictionary, with no path needed. It is the
// counterpart of the GO_TO_BATTLE case, which holds this pointer back while the equipment help is
// due.
void MissionIndicator::ResumeBattlePointer() {
  const auto it = missionPivotsDic.find(Steps::GO_TO_BATTLE);
  if (it == missionPivotsDic.end() || !it->second.pivot) return;
  PlaceAt(*it->second.pivot, _offsetPreBattle);
}

// ---------------------------------------------------------------- the path

void MissionIndicator::MakePath(const StepList* steps) {
  _currentPath.clear();
  if (!steps) return;
  for (Steps step : *steps) {
    PathStep entry;
    const auto it = missionPivotsDic.find(step);
    if (it == missionPivotsDic.end()) {
      engine::Log::Warning(Format("Can't find MissionIndicatorPivot for step {0}", StepName(step)));
    } else {
      entry.pivotIndicator = it->second;
    }
    _currentPath.push_back(entry);
  }
}

MissionIndicator::Steps MissionIndicator::CurrentStep() const {
  if (_currentStepIndex < 0 || static_cast<size_t>(_currentStepIndex) >= _currentPath.size()) return Steps::NONE;
  return _currentPath[static_cast<size_t>(_currentStepIndex)].pivotIndicator.step;
}

bool MissionIndicator::IsBattleEvent() const {
  return _currentPlayerMission && _currentPlayerMission->Type.UID == MissionsManager::MissionBattleEventTypeUID;
}

void MissionIndicator::ShowCurrentStep() {
  // The end of the path: after the last of three steps Advance moves the index from 2 to 3, and 3
  // is not below the size 3.
  if (static_cast<size_t>(_currentStepIndex) >= _currentPath.size()) {
    engine::Log::Info("<color>MissionIndicator - <b>Path Completed</b></color>");
    StopPath();
    return;
  }
  const Steps step = CurrentStep();
  engine::Log::Info(Format("<color=blue>MissionIndicator</color> - <b>Show indicator</b> at {0}, index: {1}",
                           StepName(step), std::to_string(_currentStepIndex)));
  if (HandIndicatorTemplate* hand = Hand()) hand->HideMessage();
  // Whatever the step finds, the hand shows only where it does.
  HideHand();
  _target = {};
  _isShowingIndicator = false;
  // The cases below read the mission's fields without checking that there is one.
  if (!_currentPlayerMission) _currentPlayerMission.emplace();
  switch (step) {
    case Steps::GO_TO_ZIZERIZ:
    case Steps::GO_TO_GLOBAL_VIEW: ShowAtFixedAnchor(_offsetChangeGameView); break;
    case Steps::ENTER_LOCATION: {
      std::string uid = _currentPlayerMission->GlobalLocationUID;
      if (IsBattleEvent()) {
        uid = _currentEventLocationUID;
        // The UID stored by StartPath comes first; the invasion manager is asked again only if
        // that one is empty.
        if (uid.empty()) {
          if (const InvasionEventManager* invasions = InvasionEventManager::Instance()) {
            uid = invasions->GetGlobalLocationUIDWithAvailableBattles();
          }
        }
      }
      if (!uid.empty()) FollowLocation(uid, _offsetEnterLocation);
      break;
    }
    case Steps::GO_TO_BATTLE: {
      // The first-equipment help comes first; its end shows this pointer again.
      const bool equipmentFirst =
          MissionIndicatorHooks::needHelpFirstEquipment && MissionIndicatorHooks::needHelpFirstEquipment();
      if (!equipmentFirst) ShowAtFixedAnchor(_offsetPreBattle);
      break;
    }
    case Steps::SELECT_ZIZERIZ_MODULE: ShowRoomStep(); break;
    case Steps::GO_TO_MARKET: ShowAtFixedAnchor(_offsetButtonMarket); break;
    case Steps::GO_TO_CRATES: ShowAtFixedAnchor(_offsetButtonCrates); break;
    case Steps::BACK_FROM_INTERNAL_VIEW:
      if (const MapGlobalLocation* map = _currentMapGlobalLocation.get()) {
        if (engine::GameObject* back = map->BackButtonPivot()) PlaceAt(*back, _internalViewBackIndicatorOffset);
      }
      break;
    case Steps::SELECT_MARKET_SLOT: ShowMarketSlotStep(); break;
    case Steps::SELECT_CRATE_SLOT: ShowCrateSlotStep(); break;
    case Steps::SELECT_LOCAL_POINT: ShowLocalPointStep(); break;
    case Steps::TRAVEL_TO_LOCATION: {
      const std::string uid = IsBattleEvent() ? _currentEventLocationUID : _currentPlayerMission->GlobalLocationUID;
      if (uid.empty()) break;
      FollowLocation(uid, _offsetToTravel);
      // The flag was cleared above and FollowLocation sets it only once it has found the location
      // and the hand, so here it tells whether there is something for the message to go with.
      if (_isShowingIndicator) {
        if (HandIndicatorTemplate* hand = Hand()) hand->ShowMessage(_travelMessage);
      }
      break;
    }
    case Steps::SELECT_ZIZERIZ_VIEW_FROM_INTERNAL_VIEW:
      if (const MapGlobalLocation* map = _currentMapGlobalLocation.get()) {
        if (engine::GameObject* button = map->ZizerizButtonPivot()) {
          PlaceAt(*button, _offsetButtonZizerizViewFromInternalView);
        }
      }
      break;
    // These steps place no hand, and no Advance call expects them, so a path that comes to one
    // waits there until another event stops it or a new request replaces it.
    case Steps::NONE:
    case Steps::GO_TO_AIR_DROP:
    case Steps::SELECT_GLOBAL_LOCATION: break;
  }
}

// Ends the progress but doesn't touch the hand, the steps or the mission. From here on
// _pathInProgress alone keeps the leftover path from reacting to events.
void MissionIndicator::StopPath() {
  CancelInvoke(kShowNext);
  _pathInProgress = false;
  _currentEventLocationUID.clear();
  _currentLocalPointUID.clear();
  _currentMarketBuildingRoomAssistanceID.clear();
  engine::Log::Info("<b>MissionIndicator</b> Stop path progress");
}

void MissionIndicator::HideAndStop() {
  HideHand();
  _target = {};
  _isShowingIndicator = false;
  // A pointer from RoomPointer or ResumeBattlePointer has no path behind it; it is hidden above,
  // and there is no path to stop.
  if (_pathInProgress || IsInvoking(kShowNext)) StopPath();
}

// Hides the hand and drops its target even when it returns false, so a step event clears a
// standalone pointer as well. True means there is both a running path and a mission, which the
// handlers rely on when they read the mission.
bool MissionIndicator::HandleStepEvent() {
  HideHand();
  _target = {};
  _isShowingIndicator = false;
  return _pathInProgress && _currentPlayerMission;
}

// The index moves at once and only the display waits. On GO_TO_ZIZERIZ, GO_TO_MARKET,
// SELECT_MARKET_SLOT, a market opened during the first delay already matches index 1: the index
// becomes 2, the pending call is replaced, and the hand next shows for the slot. An event other
// than the expected one stops the path.
void MissionIndicator::Advance(Steps expected, bool marksReached) {
  if (!HandleStepEvent()) return;
  if (CurrentStep() != expected) {
    StopPath();
    return;
  }
  // Marks the step just finished, so it has to come before the index moves on.
  if (marksReached) _currentPath[static_cast<size_t>(_currentStepIndex)].reached = true;
  ++_currentStepIndex;
  CancelInvoke(kShowNext);
  Invoke(kShowNext, [this] { ShowCurrentStep(); }, _delayToShowIndicator);
}

void MissionIndicator::OpenedMarket(MarketFocusType focus) {
  if (focus == MarketFocusType::MODULES) {
    Advance(Steps::GO_TO_MARKET);
    return;
  }
  if (!HandleStepEvent()) return;
  if (CurrentStep() != Steps::GO_TO_CRATES) {
    StopPath();
  } else if (focus == MarketFocusType::CRATES) {
    Advance(Steps::GO_TO_CRATES);
  } else {
    // The market opened on another section: the crates are what the mission needs.
    GameEvents::OnOpenMarket.Invoke(MarketFocusType::CRATES);
  }
}

void MissionIndicator::LoadedMap(MapGlobalLocation& map) {
  // Stored before the check for a running path, so that a path started later, with the map already
  // open, can still find its back button, its ZIZERIZ button and its local points.
  _currentMapGlobalLocation = map.refAs<MapGlobalLocation>();
  if (!HandleStepEvent()) return;
  if (CurrentStep() != Steps::ENTER_LOCATION) {
    StopPath();
    return;
  }
  // Another location's map: the player may still go to the mission's.
  const GlobalLocationData* data = map.Data();
  if (!data || data->UID != TargetLocationUID()) return;
  Advance(Steps::ENTER_LOCATION);
}

// Reads the mission without a check, so call it only once HandleStepEvent has returned true.
std::string MissionIndicator::TargetLocationUID() const {
  return IsBattleEvent() ? _currentEventLocationUID : _currentPlayerMission->GlobalLocationUID;
}

// ---------------------------------------------------------------- the steps

void MissionIndicator::ShowAtFixedAnchor(engine::Vector3 offset) {
  engine::GameObject* anchor = _currentPath[static_cast<size_t>(_currentStepIndex)].pivotIndicator.pivot.get();
  if (anchor) PlaceAt(*anchor, offset);
}

GlobalLocation* MissionIndicator::LocationObject(const std::string& uid) const {
  for (GlobalLocation* location : engine().FindObjectsOfType<GlobalLocation>()) {
    if (location->Data() && location->Data()->UID == uid) return location;
  }
  return nullptr;
}

void MissionIndicator::FollowLocation(const std::string& uid, engine::Vector3 offset) {
  GlobalLocation* location = LocationObject(uid);
  HandIndicatorTemplate* hand = EnsureHand();
  if (!location || !location->Data() || !hand) return;
  // The hand may still hang under the last step's UI anchor; it goes back under the content and
  // its local position is zeroed before it starts following the location.
  BackUnderContent();
  if (auto* rect = hand->GetComponent<engine::ui::RectTransform>()) rect->anchoredPosition3D = {};
  hand->transform().localPosition = engine::Vector3{};
  _target = location->gameObject().ref();
  _offset = offset;
  _screenOffset = {};
  _followMainCamera = false;
  _isShowingIndicator = true;
  ShowHand();
  // Places the hand right away instead of leaving it at the zeroed position until the next
  // LateUpdate.
  Follow(*hand);
  MissionsManager::OnMoveCameraToLocationForGuidance.Invoke(*location->Data());
}

// Puts the hand on the room at once and leaves the camera move and the message to focus, which may
// have to wait for a rotation. Without the hook, the room's data or its anchor nothing is shown.
void MissionIndicator::ShowRoomStep() {
  const MissionProgressFields& mission = *_currentPlayerMission;
  const std::string type = mission.Type.UID;
  const std::string kind = type == MissionsManager::MissionGymTypeUID ? std::string(kGymKind) : mission.ZizerizModuleUID;
  if (!MissionIndicatorHooks::roomByKind) return;
  const MissionIndicatorHooks::Room room = MissionIndicatorHooks::roomByKind(kind);
  if (!room.data || !room.anchor) return;
  PlaceAt(*room.anchor, _offsetZizerizModuleUI);
  std::string message;
  if (type == MissionsManager::MissionGymTypeUID) message = _gymMessage;
  if (type == MissionsManager::MissionUpgradeRoomTypeUID) message = _upgradeRoomMessage;
  if (type == MissionsManager::MissionMoveDwellerToRoomTypeUID) message = _moveDwellerToRoomMessage;
  if (type == MissionsManager::MissionCollectResourceTypeUID) message = _collectResourceMessage;
  // The camera and the bubble follow the rotation's wait whatever happens meanwhile.
  const auto focus = [self = refAs<MissionIndicator>(), kind, message] {
    MissionIndicator* me = self.get();
    if (!me || !MissionIndicatorHooks::roomByKind) return;
    // Zero means no timer is pending, so a later step or OnDestroy won't cancel one that has
    // already fired.
    me->_rotationWait = 0;
    const MissionIndicatorHooks::Room found = MissionIndicatorHooks::roomByKind(kind);
    if (found.data) GameEvents::OnMoveCameraToZizerizModule.Invoke(*found.data);
    if (!message.empty()) {
      if (HandIndicatorTemplate* hand = me->Hand()) hand->ShowMessage(message);
    }
  };
  const PlayerData* player = PlayerData::Instance();
  // For a room in column 2 while CurrentZizerizColumn is 0, column 2 is asked for and focus waits
  // for the timer. In the same column, or without player data, focus runs at once.
  if (player && room.data->Column != player->CurrentZizerizColumn) {
    GameEvents::OnRotateZizerizToColumn.Invoke(room.data->Column);
    // Only one wait may be pending: an older timer would fire for the earlier room and reset
    // _rotationWait while the newer one still runs.
    if (_rotationWait) engine().CancelRealtimeTimer(_rotationWait);
    _rotationWait = engine().AddRealtimeTimer(1.0, focus);
  } else {
    focus();
  }
}

void MissionIndicator::ShowMarketSlotStep() {
  // A kind asked for through BuildingAssistance goes before the mission's own. It is copied and
  // then cleared, so it serves one showing and a later one falls back to the mission.
  const std::string uid = !_currentMarketBuildingRoomAssistanceID.empty() ? _currentMarketBuildingRoomAssistanceID
                                                                          : _currentPlayerMission->ZizerizModuleUID;
  _currentMarketBuildingRoomAssistanceID.clear();
  engine::GameObject* slot = MissionIndicatorHooks::marketBuildingSlot ? MissionIndicatorHooks::marketBuildingSlot(uid) : nullptr;
  if (!slot) return;
  PlaceAt(*slot, _offsetSlotMarket);
  if (MissionIndicatorHooks::scrollToMarketSlot) MissionIndicatorHooks::scrollToMarketSlot(*slot);
}

void MissionIndicator::ShowCrateSlotStep() {
  engine::GameObject* slot =
      MissionIndicatorHooks::crateSlot ? MissionIndicatorHooks::crateSlot(_currentPlayerMission->CrateType) : nullptr;
  if (slot) PlaceAt(*slot, {});
}

// An event battle takes the map's first available point, another battle the one its mission names.
// The UID is recorded because the OnOpenPreBattleDetails handler compares an event battle's choice
// with it.
void MissionIndicator::ShowLocalPointStep() {
  const MapGlobalLocation* map = _currentMapGlobalLocation.get();
  if (!map) return;
  MapPointLocation* point = IsBattleEvent() ? map->GetFirstAvailableLocalPoint()
                                            : map->GetLocalPointByUID(_currentPlayerMission->LocalPointUID);
  if (!point || !point->pointLocationData()) return;
  _currentLocalPointUID = point->pointLocationData()->UID;
  if (engine::GameObject* pivot = point->PivotTargetIndicator()) PlaceAt(*pivot, _localPointIndicatorOffset);
}

// ---------------------------------------------------------------- the hand

HandIndicatorTemplate* MissionIndicator::Hand() const { return _handIndicator.get(); }

// Goes through Hand(), so asking doesn't create a hand, and with none the answer is false.
bool MissionIndicator::HandShown() const {
  const HandIndicatorTemplate* hand = Hand();
  return hand && hand->gameObject().activeSelf();
}

// Makes the hand on first need and keeps it in _handIndicator; if that reference becomes empty,
// the next call makes a new one. Returns null when no template is named or it can't be used, so
// callers check the result.
HandIndicatorTemplate* MissionIndicator::EnsureHand() {
  if (_handIndicator) return _handIndicator.get();
  if (_indicatorTemplate.empty()) return nullptr;
  engine::GameObject* made = engine().Instantiate(_indicatorTemplate);
  if (!made) return nullptr;
  made->SetParent(_content ? _content.get() : &gameObject());
  auto* hand = made->GetComponent<HandIndicatorTemplate>();
  if (!hand) {
    engine::Log::Error("MissionIndicator: the hand template " + _indicatorTemplate + " has no HandIndicatorTemplate");
    // The new object is already parented into the scene, so without this a copy of no use would
    // stay there, one more for each call.
    engine().Destroy(*made);
    return nullptr;
  }
  _handIndicator = hand->refAs<HandIndicatorTemplate>();
  return hand;
}

void MissionIndicator::ShowHand() {
  HandIndicatorTemplate* hand = EnsureHand();
  if (!hand) return;
  hand->transform().localRotation = engine::Quaternion::Euler(0, 0, -90);
  hand->gameObject().SetActive(true);
}

// Works through EnsureHand, so even the first hide creates the hand and leaves it inactive; Awake
// relies on this.
void MissionIndicator::HideHand() {
  if (HandIndicatorTemplate* hand = EnsureHand()) hand->gameObject().SetActive(false);
}

// Chooses between two ways of showing by the kind of anchor: one with a RectTransform becomes the
// hand's parent, any other is followed through the main camera. The old target is dropped first,
// or LateUpdate would go on moving the hand after it.
void MissionIndicator::PlaceAt(engine::GameObject& anchor, engine::Vector3 offset) {
  HandIndicatorTemplate* hand = EnsureHand();
  if (!hand) return;
  _target = {};
  _isShowingIndicator = false;
  if (!anchor.GetComponent<engine::ui::RectTransform>()) {
    // A world point (a map point's pivot): the hand follows it on screen from the content,
    // through the camera that shows it, with the offset in canvas units.
    BackUnderContent();
    if (auto* rect = hand->GetComponent<engine::ui::RectTransform>()) rect->anchoredPosition3D = {};
    _target = anchor.ref();
    _offset = {};
    // Only x and y are used, and y changes sign: an offset of (10, 20, 0) becomes a screen offset
    // of (10, -20).
    _screenOffset = {offset.x, -offset.y};
    _followMainCamera = true;
    _isShowingIndicator = true;
    ShowHand();
    Follow(*hand);
    return;
  }
  // Parenting comes first because position and scale below are relative to the parent. The scale
  // is set back to 1 so that the hand takes on the anchor's scale whatever it had under the
  // previous parent.
  hand->gameObject().SetParent(&anchor);
  if (auto* rect = hand->GetComponent<engine::ui::RectTransform>()) rect->anchoredPosition3D = offset;
  hand->transform().localPosition = offset;
  hand->transform().localScale = engine::Vector3{1, 1, 1};
  ShowHand();
}

// Takes the hand off an anchor that may go away. It does nothing if there is no hand or it already
// hangs there, and leaves it alone when the content itself is being destroyed, since moving it
// there would lose it too.
void MissionIndicator::BackUnderContent() {
  HandIndicatorTemplate* hand = Hand();
  engine::GameObject* content = _content ? _content.get() : &gameObject();
  if (!hand || hand->gameObject().parent() == content) return;
  if (content->destroyed()) return;
  hand->gameObject().SetParent(content);
}

}  // namespace burrow
