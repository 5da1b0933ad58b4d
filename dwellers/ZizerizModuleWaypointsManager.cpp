/*
 * Turns game-wide dweller events into requests to the controllers of the characters in one room.
 * Awake subscribes to the events and Init binds the room's data; until then the handlers return
 * without acting. A handler acts only if the room named by the event or by the dweller is its own,
 * so many rooms can hear the same event. A move passes between two managers: the old room drops
 * the character and sends it out, and the exit event makes the new room fetch it through Arrive.
 * When the character has run in, the enter event picks the work it starts with.
 */
#include "dwellers/ZizerizModuleWaypointsManager.h"

#include <algorithm>
#include <utility>

#include "backend/records/ZizerizModuleData.h"
#include "core/GameEvents.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/CharacterZizerizAnimationController.h"
#include "dwellers/DwellersManager.h"
#include "dwellers/DwellersResourceTraining.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Renderer.h"

namespace burrow {
namespace {

using Controller = CharacterZizerizAnimationController;
using State = Controller::State;
using Types = ZizerizModuleSettingData::ZizerizModuleTypes;
using Resources = ZizerizModuleSettingData::ZizerizModuleResources;

// Switches off only the renderer, so the marker object stays active and its place and in-use flag
// keep serving the controllers. A null marker or one without a renderer is passed over.
void HideMesh(ZizerizModuleWaypoint* waypoint) {
  if (!waypoint) return;
  if (auto* mesh = waypoint->GetComponent<engine::Renderer>()) mesh->set_enabled(false);
}

}  // namespace

// ---- set-up

void ZizerizModuleWaypointsManager::Awake() {
  // Subscriptions are keyed by this, which lets OnDestroy drop them with RemoveAll(this). An event
  // added here needs its line there too, or it would go on calling a destroyed manager.
  GameEvents::MoveDwellerFromOneModuleToAnother.Add(this, &ZizerizModuleWaypointsManager::MoveCharacter);
  GameEvents::OnCharacterAnimationExitModule.Add(this, &ZizerizModuleWaypointsManager::CharacterWasMovedFromModule);
  GameEvents::OnNewRescuedUnitsAreAtZizeriz.Add(this, &ZizerizModuleWaypointsManager::NewRescuedCharacters);
  GameEvents::DeadDwellerBackToZizerizAfterBattle.Add(this, &ZizerizModuleWaypointsManager::CharacterDeadOnBattle);
  GameEvents::OnCharacterAnimationEnterModule.Add(this, &ZizerizModuleWaypointsManager::CharacterEnterAtModule);
  // A start that comes while the character is still running in is dropped, because
  // CharacterEnterAtModule asks for the training once it has arrived.
  GameEvents::OnStartDwellerTraining.Add(this, [this](UnitInfoData& dweller) {
    if (Controller* c = OfThisRoom(dweller); c && !StillEntering(*c)) c->Train();
  });
  // A resumed training has no run-in check and uses the direct request, which takes up the action
  // at once instead of walking to it.
  GameEvents::OnResumeDwellerTraining.Add(this, [this](UnitInfoData& dweller, int) {
    if (Controller* c = OfThisRoom(dweller)) c->DirectTrain();
  });
  // Completion stops only a character that is in the TRAINING state, so one that rests, walks or
  // does other work is left alone. The same handler serves a completion during play and one found
  // on resuming.
  const auto trainingDone = [this](UnitInfoData& dweller) {
    if (Controller* c = OfThisRoom(dweller); c && c->CurrentState() == State::TRAINING) c->StopCurrentAction();
  };
  GameEvents::OnCompleteDwellerTraining.Add(this, trainingDone);
  GameEvents::OnResumeDwellerTrainingCompleted.Add(this, trainingDone);
  GameEvents::OnSpeedUpDwellerTraining.Add(this, &ZizerizModuleWaypointsManager::SpeedUpTraining);
  // The resource in the event is ignored: CharacterStartWorking reads WorkingResource from the
  // dweller, which therefore must be set before the event is raised.
  GameEvents::OnCharacterStartWorking.Add(
      this, [this](UnitInfoData& dweller, ZizerizModuleSettingData::ZizerizModuleResources) { CharacterStartWorking(dweller); });
  GameEvents::OnResumeDwellerWorking.Add(this, &ZizerizModuleWaypointsManager::ResumeCharacterWorking);
  GameEvents::OnCharacterStopWorking.Add(this, &ZizerizModuleWaypointsManager::CharacterStopWorking);
  FollowTrack<DwellersTrainingAccountManager>(&Controller::Account, &Controller::DirectAccount,
                                              static_cast<int>(State::ACCOUNTING));
  FollowTrack<DwellersTrainingFoodManager>(&Controller::Cook, &Controller::DirectCook, static_cast<int>(State::COOKING));
  // Gunpowder work follows the cooking pattern.
  FollowTrack<DwellersTrainingGunpowderManager>(&Controller::Gunpowder, &Controller::DirectGunpowder,
                                                static_cast<int>(State::GUNPOWDER));
  // These two events are static members of this class, so each manager hears each repair and
  // OfThisRoom picks out the one concerned.
  OnCharacterStartRepairing.Add(this, [this](UnitInfoData& dweller) {
    if (Controller* c = OfThisRoom(dweller); c && !StillEntering(*c)) c->Repair();
  });
  OnCharacterStopRepairing.Add(this, [this](UnitInfoData& dweller) {
    if (Controller* c = OfThisRoom(dweller); c && c->CurrentState() == State::REPAIRING) c->StopCurrentAction();
  });
  // The flag says what to do with list entries whose character is gone: false keeps their turn as
  // a pause, true skips them.
  GameEvents::OnHideTeamScoutingWarningAtBarracks.Add(this, [this] { StartStaggeredEntry(false); });
  GameEvents::OnReviveUnitsAfterLosingBattle.Add(this, [this] { StartStaggeredEntry(true); });
}

// Mirrors Awake event by event, including the three tracks added through FollowTrack.
void ZizerizModuleWaypointsManager::OnDestroy() {
  GameEvents::MoveDwellerFromOneModuleToAnother.RemoveAll(this);
  GameEvents::OnCharacterAnimationExitModule.RemoveAll(this);
  GameEvents::OnNewRescuedUnitsAreAtZizeriz.RemoveAll(this);
  GameEvents::DeadDwellerBackToZizerizAfterBattle.RemoveAll(this);
  GameEvents::OnCharacterAnimationEnterModule.RemoveAll(this);
  GameEvents::OnStartDwellerTraining.RemoveAll(this);
  GameEvents::OnResumeDwellerTraining.RemoveAll(this);
  GameEvents::OnCompleteDwellerTraining.RemoveAll(this);
  GameEvents::OnResumeDwellerTrainingCompleted.RemoveAll(this);
  GameEvents::OnSpeedUpDwellerTraining.RemoveAll(this);
  GameEvents::OnCharacterStartWorking.RemoveAll(this);
  GameEvents::OnResumeDwellerWorking.RemoveAll(this);
  GameEvents::OnCharacterStopWorking.RemoveAll(this);
  OnCharacterStartRepairing.RemoveAll(this);
  OnCharacterStopRepairing.RemoveAll(this);
  StopFollowingTrack<DwellersTrainingAccountManager>();
  StopFollowingTrack<DwellersTrainingFoodManager>();
  StopFollowingTrack<DwellersTrainingGunpowderManager>();
  GameEvents::OnHideTeamScoutingWarningAtBarracks.RemoveAll(this);
  GameEvents::OnReviveUnitsAfterLosingBattle.RemoveAll(this);
}

// With _canDebug set the markers stay visible in the room; otherwise their meshes are hidden once,
// before play in the room goes on.
void ZizerizModuleWaypointsManager::Start() {
  if (_canDebug) return;
  for (const Waypoints* set : {&_walkableWaypoints, &_waypointsEnter, &_waypointsAction}) {
    for (const auto& waypoint : *set) HideMesh(waypoint.get());
  }
  HideMesh(_waypointAssistant.get());
  HideMesh(_waypointExit.get());
}

// Subscribes to the five events of one resource track. Track supplies them as static members, walk
// is the request that goes to the place first, and direct takes up the action at once. The state
// travels as an int because the header only forward-declares the controller and cannot name its
// nested enum; it is cast back here.
template <class Track>
void ZizerizModuleWaypointsManager::FollowTrack(void (Controller::*walk)(), void (Controller::*direct)(), int state) {
  const State served = static_cast<State>(state);
  Track::OnStartTraining.Add(this, [this, walk](UnitInfoData& dweller) {
    if (Controller* c = OfThisRoom(dweller); c && !StillEntering(*c)) (c->*walk)();
  });
  Track::OnResumeTraining.Add(this, [this, direct](UnitInfoData& dweller, int) {
    if (Controller* c = OfThisRoom(dweller)) (c->*direct)();
  });
  // A speed-up acts on a character in any state: one already at the action ends it, and one still
  // on its way, or doing something else, is halted.
  Track::OnSpeedUpTraining.Add(this, [this, served](UnitInfoData& dweller) {
    Controller* c = OfThisRoom(dweller);
    if (!c) return;
    if (c->CurrentState() == served) {
      c->StopCurrentAction();
    } else {
      c->StopMovement();
    }
  });
  // The state check keeps a completed track from interrupting another action. A finished account
  // training, for example, does not stop a character that is COOKING.
  const auto done = [this, served](UnitInfoData& dweller) {
    if (Controller* c = OfThisRoom(dweller); c && c->CurrentState() == served) c->StopCurrentAction();
  };
  Track::OnCompleteTraining.Add(this, done);
  Track::OnResumeTrainingCompleted.Add(this, done);
}

// Must list the same five events as FollowTrack, and OnDestroy must call it for each track that
// Awake follows.
template <class Track>
void ZizerizModuleWaypointsManager::StopFollowingTrack() {
  Track::OnStartTraining.RemoveAll(this);
  Track::OnResumeTraining.RemoveAll(this);
  Track::OnSpeedUpTraining.RemoveAll(this);
  Track::OnCompleteTraining.RemoveAll(this);
  Track::OnResumeTrainingCompleted.RemoveAll(this);
}

// Keeps only pointers to data and player, so both must outlive their use here. Characters added
// earlier with needsInitialization false get their markers, tuning and first rest in this call;
// calling it again prepares and idles all listed characters anew.
void ZizerizModuleWaypointsManager::Init(ZizerizModuleData& data, PlayerData* player,
                                         engine::GameObject* dwellersContainer, engine::GameObject& room) {
  _data = &data;
  _playerData = player;
  _dwellersContainer = dwellersContainer ? dwellersContainer->ref() : nullptr;
  if (engine::GameObject* container = _waypointsContainer.get(); container && container->parent() != &room) {
    // The position and rotation are read before the parent changes and written back after it, so
    // the markers stay where they stood when the container moves from the model to the room.
    const engine::Vector3 position = container->transform().position();
    const engine::Quaternion rotation = container->transform().rotation();
    container->SetParent(&room);
    container->transform().set_position(position);
    container->transform().set_rotation(rotation);
  }
  for (const auto& ref : _characterAnimationControllers) {
    if (Controller* controller = ref.get()) {
      Prepare(*controller);
      controller->Idle();
    }
  }
}

// The one place where a controller gets its markers and tuning values, for characters present at
// Init and for later arrivals alike. It has to come before any request that chooses a marker.
void ZizerizModuleWaypointsManager::Prepare(Controller& controller) const {
  controller.SetWaypoints(_walkableWaypoints, _waypointsAction, _waypointsEnter, _waypointExit);
  controller.Init(_zizerizCharacterAnimator, _probabilityToRestSitting, _characterExitSpeed, _minDistanceToStop);
}

// Adding a character twice leaves one list entry, but with needsInitialization true it is prepared
// again. A character without an in-room controller is ignored.
void ZizerizModuleWaypointsManager::AddCharacter(CharacterBase& character, bool needsInitialization) {
  Controller* controller = character.GetComponent<Controller>();
  if (!controller) return;
  const auto ref = controller->refAs<Controller>();
  if (std::find(_characterAnimationControllers.begin(), _characterAnimationControllers.end(), ref) ==
      _characterAnimationControllers.end()) {
    _characterAnimationControllers.push_back(ref);
  }
  if (needsInitialization) Prepare(*controller);
}

// Searches the list in order and returns the first match, or null. Entries whose controller is
// gone and characters without data are stepped over.
Controller* ZizerizModuleWaypointsManager::GetControllerBasedOnCharacterUID(const std::string& uid) const {
  for (const auto& ref : _characterAnimationControllers) {
    Controller* controller = ref.get();
    const CharacterBase* character = controller ? controller->GetComponent<CharacterBase>() : nullptr;
    if (character && character->_unitInfoData && character->_unitInfoData->UID == uid) return controller;
  }
  return nullptr;
}

// Frees the entry places without asking who holds them. Walking and action markers keep their
// flags.
void ZizerizModuleWaypointsManager::ClearEnterDoorWaypointsUse() {
  for (const auto& waypoint : _waypointsEnter) {
    if (waypoint) waypoint->set_InUse(false);
  }
}

// Edits the list only: the character is neither stopped nor moved. Entries whose controller is
// gone do not match a UID, so they stay and still count in CharacterCount.
void ZizerizModuleWaypointsManager::RemoveCharacter(const std::string& uid) {
  std::erase_if(_characterAnimationControllers, [&](const engine::Ref<Controller>& ref) {
    const Controller* controller = ref.get();
    const CharacterBase* character = controller ? controller->GetComponent<CharacterBase>() : nullptr;
    return character && character->_unitInfoData && character->_unitInfoData->UID == uid;
  });
}

// Sends out all characters of the barracks but keeps them on the list, unlike MoveCharacter, so a
// later StartStaggeredEntry can bring them back in.
void ZizerizModuleWaypointsManager::StopAnimationsForCharactersAtBarracks() {
  if (!_data || _data->UID != _barracksUID) return;
  for (const auto& ref : _characterAnimationControllers) {
    if (Controller* controller = ref.get()) controller->ExitRoom("", "");
  }
}

// ---- who is whose

Controller* ZizerizModuleWaypointsManager::OfThisRoom(const UnitInfoData& dweller) const {
  // Trusts the dweller's own ModuleUID, which must name the new room before an event is raised.
  // While a moved character is still running out, the old room fails this check and the new room
  // has no controller for it yet, so both get null and the event passes without effect.
  if (!_data || _data->UID != dweller.ModuleUID) return nullptr;
  return GetControllerBasedOnCharacterUID(dweller.UID);
}

// RUNNING alone does not tell an arrival, since a character on its way out runs as well. The
// marker type makes the difference, and a character with no current marker is not entering.
bool ZizerizModuleWaypointsManager::StillEntering(const Controller& controller) {
  const ZizerizModuleWaypoint* current = controller.CurrentWaypoint();
  return current && controller.CurrentState() == State::RUNNING &&
         current->Type() == ZizerizModuleWaypoint::ZizerizModuleWaypointType::DOOR_ENTER;
}

// ---- moves and arrivals

void ZizerizModuleWaypointsManager::MoveCharacter(std::string uid, std::string from, std::string to) {
  // Only the room being left acts here. The new room waits for the exit event, raised when the
  // character reaches the door.
  if (!_data || _data->UID != from) return;
  for (auto it = _characterAnimationControllers.begin(); it != _characterAnimationControllers.end(); ++it) {
    Controller* controller = it->get();
    const CharacterBase* character = controller ? controller->GetComponent<CharacterBase>() : nullptr;
    if (!character || !character->_unitInfoData || character->_unitInfoData->UID != uid) continue;
    // The request goes out before the entry is erased, and the loop ends right after, because
    // erasing invalidates the iterator.
    controller->ExitRoom(from, to);
    _characterAnimationControllers.erase(it);
    return;
  }
}

void ZizerizModuleWaypointsManager::CharacterWasMovedFromModule(UnitInfoData& dweller, std::string,
                                                                std::string newModule) {
  if (!_data || _data->UID != newModule) return;
  if (_canDebug) engine::Log::Info("Move " + dweller.UID + " to " + newModule);
  Arrive(dweller.UID);
}

// Sends the group in without a pause, in list order, so the first one gets the first choice of
// entry place. Null entries are skipped.
void ZizerizModuleWaypointsManager::NewRescuedCharacters(std::vector<UnitInfoData*>& dwellers) {
  if (!_data || _data->UID != _commandCenterUID) return;
  for (UnitInfoData* dweller : dwellers) {
    if (!dweller) continue;
    if (_canDebug) engine::Log::Info("New at Command Center " + dweller->UID);
    Arrive(dweller->UID);
  }
}

// Two rooms answer the same event: the barracks forgets the dweller and the command centre
// receives it. Their order does not matter, as Arrive finds the character through the roster and
// not through the barracks' list.
void ZizerizModuleWaypointsManager::CharacterDeadOnBattle(std::string uid) {
  if (!_data) return;
  if (_data->UID == _barracksUID) {
    const Controller* controller = GetControllerBasedOnCharacterUID(uid);
    const auto found = std::find_if(_characterAnimationControllers.begin(), _characterAnimationControllers.end(),
                                    [&](const engine::Ref<Controller>& ref) { return ref.get() == controller; });
    // The controller test is needed besides the search: with no controller for the UID, the
    // comparison with null would match an entry whose character is gone and erase that one.
    if (controller && found != _characterAnimationControllers.end()) _characterAnimationControllers.erase(found);
  } else if (_data->UID == _commandCenterUID) {
    if (_canDebug) engine::Log::Info("Back from Battle after dead to Command Center " + uid);
    Arrive(uid);
  }
}

// The character is listed and prepared first, because EnterRoom needs the markers of this room. It
// is placed after the change of parent, so the spawn point's position has the last word. A missing
// container or spawn point leaves that part of its placement as it was.
void ZizerizModuleWaypointsManager::Arrive(const std::string& uid) {
  const DwellersManager* roster = DwellersManager::Instance();
  CharacterBase* character = roster ? roster->GetCharacterBasedOnUID(uid) : nullptr;
  if (!character) return;
  AddCharacter(*character, true);
  if (engine::GameObject* container = _dwellersContainer.get()) character->gameObject().SetParent(container);
  if (engine::GameObject* spawn = _spawnPoint.get()) character->transform().set_position(spawn->transform().position());
  character->transform().localRotation = engine::Quaternion::Euler(0, 180, 0);
  if (Controller* controller = character->GetComponent<Controller>()) controller->EnterRoom();
}

// ---- what the room asks of its characters

void ZizerizModuleWaypointsManager::CharacterEnterAtModule(UnitInfoData& dweller) {
  // Chooses the first occupation after the run in. A training room takes only a dweller whose
  // level on its track is below the room's maximum: with a maximum of 3, a FoodLevel of 1 cooks
  // and a FoodLevel of 3 gets no request and stays idle.
  Controller* c = OfThisRoom(dweller);
  if (!c) return;
  const ZizerizModuleData::Level row = _data->GetCurrentLevelData();
  // Matters for PRODUCTION rooms only. The comparison is strict, so a room holding 100 of 100
  // starts no work.
  const bool belowProductionCap = _data->CurrentProductionAmount < static_cast<float>(row.maxProductionAmount);
  switch (_data->Type()) {
    case Types::TRAINING:
      if (dweller.TrainingLevel < row.maxTrainingLevel) c->Train();
      break;
    case Types::ACCOUNT_OFFICE:
      if (dweller.AccountLevel < row.maxTrainingLevel) c->Account();
      break;
    case Types::KITCHEN:
      if (dweller.FoodLevel < row.maxTrainingLevel) c->Cook();
      break;
    case Types::ARMOURER_ACADEMY:
      if (dweller.GunpowderLevel < row.maxTrainingLevel) c->Gunpowder();
      break;
    case Types::PRODUCTION:
      if (!belowProductionCap) break;
      if (_data->Resource() == Resources::MONEY) c->Account();
      if (_data->Resource() == Resources::FOOD) c->Cook();
      if (_data->Resource() == Resources::GUNPOWDER) c->Gunpowder();
      break;
    // Other rooms, such as the barracks, ask nothing of an arrival.
    default:
      break;
  }
}

// This event carries only a UID, so the dweller's data comes from the roster before the room
// check. From there it behaves like the speed-up in FollowTrack: end the training, or halt a
// character that is not at it yet.
void ZizerizModuleWaypointsManager::SpeedUpTraining(std::string uid) {
  const DwellersManager* roster = DwellersManager::Instance();
  const auto dweller = roster ? roster->GetDwellerDataByUID(uid) : nullptr;
  Controller* c = dweller ? OfThisRoom(*dweller) : nullptr;
  if (!c) return;
  if (c->CurrentState() == State::TRAINING) {
    c->StopCurrentAction();
  } else {
    c->StopMovement();
  }
}

// The resource decides the action whatever the type of the room; a resource not listed here leaves
// the character as it is.
void ZizerizModuleWaypointsManager::CharacterStartWorking(UnitInfoData& dweller) {
  Controller* c = OfThisRoom(dweller);
  if (!c) return;
  switch (dweller.WorkingResource) {
    case Resources::FOOD:
      c->Cook();
      break;
    case Resources::MONEY:
      c->Account();
      break;
    case Resources::GUNPOWDER:
      c->Gunpowder();
      break;
    default:
      break;
  }
}

// The counterpart of CharacterStartWorking for work already under way: the direct requests put the
// character into the action at once.
void ZizerizModuleWaypointsManager::ResumeCharacterWorking(UnitInfoData& dweller) {
  Controller* c = OfThisRoom(dweller);
  if (!c) return;
  switch (dweller.WorkingResource) {
    case Resources::FOOD:
      c->DirectCook();
      break;
    case Resources::MONEY:
      c->DirectAccount();
      break;
    case Resources::GUNPOWDER:
      c->DirectGunpowder();
      break;
    default:
      break;
  }
}

// Checks for the three states work can lead to, so a stop does not cut short a training, a repair
// or a rest. Resource trainings use the same three states and are stopped as well.
void ZizerizModuleWaypointsManager::CharacterStopWorking(UnitInfoData& dweller) {
  Controller* c = OfThisRoom(dweller);
  if (!c) return;
  const State state = c->CurrentState();
  if (state == State::COOKING || state == State::ACCOUNTING || state == State::GUNPOWDER) c->StopCurrentAction();
}

// ---- the squad into the barracks

void ZizerizModuleWaypointsManager::StartStaggeredEntry(bool skipEmpty) {
  if (!_data || _data->UID != _barracksUID) return;
  // A second raise while the squad runs in starts it over rather than sending it in twice.
  if (_staggeredEntry) StopCoroutine(_staggeredEntry);
  // A routine is not started on a hidden object, so the request is kept for OnEnable. Only the
  // latest is kept: a second one while hidden replaces the first.
  if (!gameObject().activeInHierarchy()) {
    _pendingEntry = skipEmpty;
    return;
  }
  _staggeredEntry = StartCoroutine(StaggeredEntry(skipEmpty));
}

void ZizerizModuleWaypointsManager::OnEnable() {
  // The exchange empties the request before it runs, so showing the shelter again does not repeat
  // the entry. The condition tests whether a request exists, not its value: a stored false still
  // starts one.
  if (const std::optional<bool> pending = std::exchange(_pendingEntry, std::nullopt)) StartStaggeredEntry(*pending);
}

// The first character enters at once and the next ones follow at 1.5 s steps: three go in at 0,
// 1.5 and 3 s. The entry places are freed first so that the squad can claim them afresh.
engine::Routine ZizerizModuleWaypointsManager::StaggeredEntry(bool skipEmpty) {
  ClearEnterDoorWaypointsUse();
  const size_t count = _characterAnimationControllers.size();
  for (size_t i = 0; i < count; ++i) {
    // The list can shrink during a wait, for instance when a dweller is moved out, so the index is
    // checked again each turn. Characters added after the start lie beyond count and are not sent
    // in.
    if (i >= _characterAnimationControllers.size()) break;
    Controller* controller = _characterAnimationControllers[i].get();
    if (!controller) {
      // Skipping goes on without the pause. With the middle one of three gone, the third enters
      // after 1.5 s; without skipping it enters after 3 s.
      if (skipEmpty) continue;
    } else {
      controller->EnterRoom();
    }
    // Waits in real time, so the rhythm of the entry does not depend on the speed of game time.
    co_await engine::WaitForSecondsRealtime{kStaggeredEntrySeconds};
  }
  _staggeredEntry = {};
}

}  // namespace burrow
