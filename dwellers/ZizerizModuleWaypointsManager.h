#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dwellers/ZizerizModuleWaypoint.h"
#include "engine/Animator.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace burrow {

class CharacterBase;
class CharacterZizerizAnimationController;
class PlayerData;
struct UnitInfoData;
struct ZizerizModuleData;

// A room model's markers and the in-room controllers of the characters now in the room: it
// hands them the markers and tuning values and turns the dweller events of the game (moves,
// arrivals, trainings, work) into their requests. It changes no game state.
class ZizerizModuleWaypointsManager : public engine::Component {
 public:
  using Waypoints = std::vector<engine::Ref<ZizerizModuleWaypoint>>;
  static constexpr const char* _commandCenterUID = "zizeriz_module_0_0";
  static constexpr const char* _barracksUID = "zizeriz_module_0_1";
  // Between two characters of the squad running into the barracks.
  static constexpr float kStaggeredEntrySeconds = 1.5f;

  // A dweller starts and stops repairing at the repair workshop. Raised by the workshop's
  // pop-up, which names them as its own (workshops sit above the dwellers).
  static inline engine::Event<UnitInfoData&> OnCharacterStartRepairing;
  static inline engine::Event<UnitInfoData&> OnCharacterStopRepairing;

  // ---- set in the scene
  engine::Ref<engine::GameObject> _waypointsContainer;
  Waypoints _walkableWaypoints;
  Waypoints _waypointsAction;
  Waypoints _waypointsEnter;
  engine::Ref<ZizerizModuleWaypoint> _waypointAssistant;
  engine::Ref<ZizerizModuleWaypoint> _waypointExit;
  std::shared_ptr<const engine::AnimatorController> _zizerizCharacterAnimator;
  float _probabilityToRestSitting = 0.25f;
  float _characterExitSpeed = 24;
  float _minDistanceToStop = 0.1f;
  engine::Ref<engine::GameObject> _spawnPoint;
  bool _canDebug = false;

  // A character now belongs to the room; `needsInitialization` false when it already stands
  // inside (the room's own load, followed by Init).
  virtual void AddCharacter(CharacterBase& character, bool needsInitialization);
  virtual void Init(ZizerizModuleData& data, PlayerData* player, engine::GameObject* dwellersContainer,
                    engine::GameObject& room);
  CharacterZizerizAnimationController* GetControllerBasedOnCharacterUID(const std::string& uid) const;
  ZizerizModuleWaypoint* GetExitWaypoint() const { return _waypointExit.get(); }
  ZizerizModuleWaypoint* GetAssistantWaypoint() const { return _waypointAssistant.get(); }
  void ClearEnterDoorWaypointsUse();
  void RemoveCharacter(const std::string& uid);
  void StopAnimationsForCharactersAtBarracks();
  const ZizerizModuleData* Data() const { return _data; }
  size_t CharacterCount() const { return _characterAnimationControllers.size(); }

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void Prepare(CharacterZizerizAnimationController& controller) const;
  // The dweller's controller when the dweller is of this room; null otherwise.
  CharacterZizerizAnimationController* OfThisRoom(const UnitInfoData& dweller) const;
  static bool StillEntering(const CharacterZizerizAnimationController& controller);
  void Arrive(const std::string& uid);

  void MoveCharacter(std::string uid, std::string from, std::string to);
  void CharacterWasMovedFromModule(UnitInfoData& dweller, std::string oldModule, std::string newModule);
  void NewRescuedCharacters(std::vector<UnitInfoData*>& dwellers);
  void CharacterDeadOnBattle(std::string uid);
  void CharacterEnterAtModule(UnitInfoData& dweller);
  void SpeedUpTraining(std::string uid);
  void CharacterStartWorking(UnitInfoData& dweller);
  void ResumeCharacterWorking(UnitInfoData& dweller);
  void CharacterStopWorking(UnitInfoData& dweller);
  template <class Track>
  void FollowTrack(void (CharacterZizerizAnimationController::*walk)(),
                   void (CharacterZizerizAnimationController::*direct)(), int state);
  template <class Track>
  void StopFollowingTrack();
  void StartStaggeredEntry(bool skipEmpty);
  engine::Routine StaggeredEntry(bool skipEmpty);

  std::vector<engine::Ref<CharacterZizerizAnimationController>> _characterAnimationControllers;
  ZizerizModuleData* _data = nullptr;
  PlayerData* _playerData = nullptr;
  engine::Ref<engine::GameObject> _dwellersContainer;
  engine::RoutineHandle _staggeredEntry;
  // An entry asked for while the shelter was hidden (a lost battle's result still showing),
  // run once it shows; whether it skips empty entries.
  std::optional<bool> _pendingEntry;
};

}  // namespace burrow
