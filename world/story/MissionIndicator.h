#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/GameUiTypes.h"
#include "backend/records/MissionProgress.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine {
class Camera;
namespace ui {
class Canvas;
}
}  // namespace engine

namespace burrow {

class GlobalLocation;
class HandIndicatorTemplate;
class MapGlobalLocation;
struct GlobalLocationData;
struct PointLocationData;
struct SlotCrateData;
struct ZizerizModuleData;

// What the guide uses of the shelter and the market, which stand above it; the game scene
// sets them. Unset, there is no such room or slot and the hand stays hidden at that step.
struct MissionIndicatorHooks {
  struct Room {
    ZizerizModuleData* data = nullptr;
    engine::GameObject* anchor = nullptr;  // the room's UI anchor
  };
  // The room of that kind (ZizerizManager.GetZizerizModuleBySettingsUID); none: no data.
  static inline std::function<Room(const std::string& kindUID)> roomByKind;
  // The market's building slot of that room kind (MarketManager.GetSlotByZizerizUID).
  static inline std::function<engine::GameObject*(const std::string& kindUID)> marketBuildingSlot;
  // Scrolls the market to a slot that marketBuildingSlot gave.
  static inline std::function<void(engine::GameObject& slot)> scrollToMarketSlot;
  // The crate slot of that type; the first crate slot for "" or an unknown type.
  static inline std::function<engine::GameObject*(const std::string& crateType)> crateSlot;
  // Utils.NeedHelpFirstEquipmentAfterFTUE; unset: no such help.
  static inline std::function<bool()> needHelpFirstEquipment;
};

// The pointing hand with its help bubble that leads the player through a mission, step by
// step: it shows the hand at the first step, waits for the event that tells the step was
// done, moves on a short moment later, and stops as soon as the player does anything else.
class MissionIndicator : public engine::Component {
 public:
  enum class MissionIndicatorSteps : int32_t {
    NONE = 0,
    GO_TO_ZIZERIZ = 1,
    GO_TO_GLOBAL_VIEW = 2,
    ENTER_LOCATION = 3,
    GO_TO_BATTLE = 4,
    SELECT_ZIZERIZ_MODULE = 5,
    GO_TO_MARKET = 6,
    GO_TO_CRATES = 7,
    GO_TO_AIR_DROP = 8,
    BACK_FROM_INTERNAL_VIEW = 9,
    SELECT_GLOBAL_LOCATION = 10,
    SELECT_MARKET_SLOT = 11,
    SELECT_CRATE_SLOT = 12,
    SELECT_LOCAL_POINT = 13,
    TRAVEL_TO_LOCATION = 14,
    SELECT_ZIZERIZ_VIEW_FROM_INTERNAL_VIEW = 15,
  };
  using Steps = MissionIndicatorSteps;
  using StepList = std::vector<Steps>;

  struct MissionIndicatorPivot {
    Steps step = Steps::NONE;
    engine::Ref<engine::GameObject> pivot;
  };
  struct PathStep {
    MissionIndicatorPivot pivotIndicator;
    bool reached = false;
  };

  // The step's name ("GO_TO_BATTLE"); "" for a value out of range.
  static std::string StepName(Steps step);
  static std::optional<Steps> ParseStep(const std::string& name);

  // The guide's own data file: the anchors' steps in order and the step lists by name
  // ("BattleFromZizeriz", ...). Throws on a bad file, naming what is wrong.
  struct Data {
    std::vector<Steps> pivots;
    std::map<std::string, StepList> lists;
  };
  static Data LoadData(const std::string& path);
  // The step lists that the data names, by their list names; an unknown name throws.
  void ApplyData(const Data& data);

  // ---- set in the scene
  bool _featureAvailable = true;
  engine::Ref<engine::ui::Canvas> _canvas;
  engine::Ref<engine::GameObject> _content;
  engine::Ref<HandIndicatorTemplate> _handIndicator;
  std::string _indicatorTemplate;  // template path; the hand is made from it when not set
  std::vector<MissionIndicatorPivot> _pivots;
  engine::Ref<engine::Camera> _camera;
  engine::Vector3 _offsetChangeGameView{}, _offsetPreBattle{}, _offsetButtonMarket{}, _offsetButtonCrates{};
  engine::Vector3 _offsetEnterLocation{}, _offsetToTravel{};
  engine::Vector3 _localPointIndicatorOffset{}, _internalViewBackIndicatorOffset{},
      _offsetButtonZizerizViewFromInternalView{};
  engine::Vector3 _offsetZizerizModuleUI{}, _offsetSlotMarket{};
  std::string _gymMessage, _travelMessage, _upgradeRoomMessage, _moveDwellerToRoomMessage, _collectResourceMessage;
  float _delayToShowIndicator = 0.35f;

  StepList _stepsToGeneratePathForMissionBattleFromZizeriz;
  StepList _stepsToGeneratePathForMissionBattleFromGlobalView;
  StepList _stepsToGeneratePathForMissionBattleFromInternalView;
  StepList _stepsToGeneratePathForMissionBattleFromWrongInternalView;
  StepList _stepsToGeneratePathForMissionBattleFromZizerizWithTravel;
  StepList _stepsToGeneratePathForMissionBattleFromGlobalViewWithTravel;
  StepList _stepsToGeneratePathForMissionUpgradeRoomFromZizeriz;
  StepList _stepsToGeneratePathForMissionUpgradeRoomFromGlobalView;
  StepList _stepsToGeneratePathForMissionUpgradeRoomFromInternalView;
  StepList _stepsToGeneratePathForMissionBuildRoomFromZizeriz;
  StepList _stepsToGeneratePathForMissionBuildRoomFromGlobalView;
  StepList _stepsToGeneratePathForMissionBuildRoomFromInternalView;
  StepList _stepsToGeneratePathForMissionOpenCrateFromZizeriz;
  StepList _stepsToGeneratePathForMissionOpenCrateFromGlobalView;
  StepList _stepsToGeneratePathForMissionOpenCrateFromInternalView;

  // ---- state, as the tests and the scene read it
  bool PathInProgress() const { return _pathInProgress; }
  const std::vector<PathStep>& CurrentPath() const { return _currentPath; }
  int CurrentStepIndex() const { return _currentStepIndex; }
  // The current step; NONE past the end of the path.
  Steps CurrentStep() const;
  HandIndicatorTemplate* Hand() const;
  bool HandShown() const;
  // The world-view location object the hand follows; null when none.
  engine::GameObject* Target() const { return _target.get(); }

  // The list for a mission's type on a screen (see the table of the guide); null when none.
  // A "BATTLE_EVENT" mission reads `eventLocationUID` (its event's location).
  const StepList* ChooseSteps(const std::string& typeUID, ScreenType screen, const std::string& missionLocationUID,
                              const std::string& eventLocationUID) const;
  // The build-room list of a screen; null when none.
  const StepList* BuildRoomSteps(ScreenType screen) const;

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void Subscribe();
  // ---- requests
  void StartPath(const MissionProgressFields& mission);
  void BuildingAssistance(const std::string& kindUID);
  void RoomPointer(ZizerizModuleData& room, const char* log, const std::string& message);
  void ResumeBattlePointer();
  // ---- the path
  void MakePath(const StepList* steps);
  void ShowCurrentStep();
  void StopPath();
  void HideAndStop();
  // Hides the hand; true when a path is in progress to compare the step with.
  bool HandleStepEvent();
  void Advance(Steps expected, bool marksReached = false);
  void OpenedMarket(MarketFocusType focus);
  void LoadedMap(MapGlobalLocation& map);
  // ---- the steps
  void ShowAtFixedAnchor(engine::Vector3 offset);
  void FollowLocation(const std::string& uid, engine::Vector3 offset);
  void ShowRoomStep();
  void ShowMarketSlotStep();
  void ShowCrateSlotStep();
  void ShowLocalPointStep();
  std::string TargetLocationUID() const;
  bool IsBattleEvent() const;
  // ---- the hand
  HandIndicatorTemplate* EnsureHand();
  void ShowHand();
  void HideHand();
  void PlaceAt(engine::GameObject& anchor, engine::Vector3 offset);
  void BackUnderContent();
  void Follow(HandIndicatorTemplate& hand);
  // The hand's anchor is destroyed at the end of the frame, or stands in the location map's
  // scene while that unloads (`mapGoing`: it is about to).
  bool AnchorGoing(const engine::GameObject& hand, bool mapGoing) const;
  GlobalLocation* LocationObject(const std::string& uid) const;

  std::map<Steps, MissionIndicatorPivot> missionPivotsDic;
  std::vector<PathStep> _currentPath;
  int _currentStepIndex = 0;
  bool _pathInProgress = false;
  std::optional<MissionProgressFields> _currentPlayerMission;
  engine::Ref<MapGlobalLocation> _currentMapGlobalLocation;
  std::string _currentEventLocationUID, _currentLocalPointUID, _currentMarketBuildingRoomAssistanceID;
  engine::Ref<engine::GameObject> _target;
  engine::Vector3 _offset{};
  engine::Vector2 _screenOffset{};  // window pixels, for a followed world anchor
  bool _followMainCamera = false;   // a map's anchor: the camera showing now, not the world view's
  bool _isShowingIndicator = false;
  bool _subscribed = false;
  uint64_t _rotationWait = 0;  // the real-time timer of a room step's shelter rotation
};

}  // namespace burrow
