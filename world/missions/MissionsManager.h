#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/MissionProgress.h"
#include "backend/records/TitleDataRecordsWorld.h"
#include "backend/records/ZizerizModuleSettingData.h"
#include "core/GameEvents.h"
#include "core/Singleton.h"
#include "engine/Event.h"
#include "engine/Task.h"
#include "items/PlayerItemsManager.h"
#include "player/MissionsEvents.h"
#include "world/missions/MissionsConfiguration.h"

namespace burrow {

struct GlobalLocationData;
struct PlayerMissionsData;

// Missions and chapters: the title's configuration, the player's progress the server counts,
// the claims of their rewards and the events the screens follow.
class MissionsManager : public Singleton<MissionsManager> {
 public:
  using MissionStatus = burrow::MissionStatus;
  using ChapterStatus = burrow::ChapterStatus;
  using Resources = ZizerizModuleSettingData::ZizerizModuleResources;

  static constexpr const char* MissionBattleTypeUID = "BATTLE";
  static constexpr const char* MissionUpgradeRoomTypeUID = "UPGRADE_ROOM";
  static constexpr const char* MissionBuildRoomTypeUID = "BUILD_ROOM";
  static constexpr const char* MissionGymTypeUID = "GYM";
  static constexpr const char* MissionOpenCrateTypeUID = "OPEN_CRATE";
  static constexpr const char* MissionMoveDwellerToRoomTypeUID = "MOVE_DWELLER_TO_ROOM";
  static constexpr const char* MissionCollectResourceTypeUID = "COLLECT_RESOURCE";
  static constexpr const char* MissionTravelTypeUID = "TRAVEL";
  static constexpr const char* MissionBattleEventTypeUID = "BATTLE_EVENT";
  // The save file's key of the active missions the smart packs read.
  static constexpr const char* ActiveMissionsKey = "activeMissions";

  // ---- events, in declaration order
  static inline engine::Event<> OnMissionsSystemInitialized;
  static inline engine::Event<MissionDataProgress&, MissionDataConfiguration&> OnMissionInfoItemSelected;
  static inline engine::Event<MissionDataProgress&> OnMissionHelpAssistance;
  // With the claimed chapter, as it was before the reply's reload.
  static inline engine::Event<MissionChapterDataProgress&> OnMissionChapterClaimReward;
  static inline engine::Event<> OnCurrentMissionChapterProgressHasChanged;
  static inline engine::Event<> OnShowNextMission;
  static inline engine::Event<MissionDataProgress&> OnHideCurrentClaimedMission;
  static inline engine::Event<> OnChapterWasCompleted;
  static inline engine::Event<int, int, int> OnShowResourceRewardAnimations;  // sc, food, hc
  static inline engine::Event<> OnUpdateAlertInfo;
  static inline engine::Event<> OnShowNextChapter;
  static inline engine::Event<> OnNoMoreAvailableChapters;
  static inline engine::Event<MissionChapterDataProgress&> OnCloseChapterRewardsPopup;
  static inline engine::Event<> OnOpenChapterRewardsPopup;
  // The dwellers below listen to the pop-up, so these two are held there.
  static inline engine::Event<>& OnOpenPopup = MissionsEvents::OnOpenPopup;
  static inline engine::Event<>& OnClosePopup = MissionsEvents::OnClosePopup;
  static inline engine::Event<> OnFirstTimeOpen;
  static inline engine::Event<GlobalLocationData&> OnMoveCameraToLocationForGuidance;
  static inline engine::Event<> OnFirstMissionRewardWithItems;
  // The item model stores the items.
  static inline auto& OnGetNewItemsFromReward = ItemGrantEvents::OnGetNewItemsFromReward;
  // The error pop-up of the core listens, so the event is held there.
  static inline engine::Event<>& OnNoEventsForMissionAssistance = GameEvents::OnNoEventsForMissionAssistance;
  static inline engine::Event<std::string> OnAskForMissionHelpAssistance;
  static inline engine::Event<MissionDataProgress&> OnAskForStoryMissionHelpAssistance;
  static inline engine::Event<> OnFirstTimeStarted;
  static inline engine::Event<> OnFirstTimeFinished;

  // The mission types by id; the first is the fallback. Set by the scene (LoadMissionTypes).
  std::vector<MissionTypeData> _missionTypes;
  // The types of a data file (a list of {UID, Icon}); throws on a bad file.
  static std::vector<MissionTypeData> LoadMissionTypes(const std::string& path);

  void Awake() override;
  void OnDestroy() override;

  bool WasInitialized() const { return _wasInitialized; }
  bool FeatureAvailable() const { return _featureAvailable; }
  const MissionsPlayerProgressData& PlayerProgress() const { return _playerProgress; }
  MissionChapterDataProgress& CurrentChapter() { return *_playerChapterInProgress; }
  const std::vector<MissionChapterConfiguration>& ChaptersConfiguration() const { return _chaptersServerConfiguration; }

  void Init();
  // A reply's progress; before Init it replaces the profile's copy, which Init then loads.
  void ProcessUpdate(const PlayerMissionsData& data);

  const MissionDataConfiguration* GetMissionDataFromUID(const std::string& uid) const;
  MissionTypeData GetMissionType(const std::string& typeID) const;
  std::shared_ptr<MissionDataProgress> GetPlayerMissionByUID(const std::string& missionUID) const;
  std::shared_ptr<MissionChapterDataProgress> GetChapterByUID(const std::string& uid) const;
  int GetCurrentChapterIndex() const;
  ChapterProgress GetCurrentChapterProgress() const;
  std::shared_ptr<MissionDataProgress> GetFirstMissionAvailable() const;
  // None when the chapter in progress has no mission list.
  std::optional<std::vector<std::string>> GetThreeActiveMissions() const;
  bool GetRemainingMissionsToClaim(std::vector<std::string>& missionsCompleted) const;
  // Some mission of type "OPEN_CRATE" in any chapter is completed or its reward collected.
  bool ACrateMissionWasCompleted() const;
  bool CheckStorageAvailableCapacity(int itemsAmount) const;
  bool EnoughResourcesCapacity(Resources resource, int newAmount) const;

  // Claims after the storage and capacity tests; short of either, the events tell the player.
  void ClaimMissionReward(MissionDataProgress& mission);
  void ClaimChapterReward();
  // The server claims, without the tests.
  engine::Task<void> ClaimPlayerMissionReward(std::shared_ptr<MissionDataProgress> mission);
  engine::Task<void> ClaimPlayerChapterReward();
  // Credits a mission's SC, food and HC at once, before the server answers.
  void UpdateClientMissionRewards(const MissionDataProgress& mission);
  void CheckMissionOffersTriggers();

  // A reply's progress was taken (applied, queued or kept for Init); raised when listened to.
  static inline engine::Event<> OnPlayerMissionsUpdated;

 private:
  void BuildConfiguration();
  void LoadPlayerMissionsProgress(const PlayerMissionsData& data);
  void ShowToUser();
  void ApplyUpdate(const PlayerMissionsData& data);
  // The first failing capacity among SC, FOOD and GUNPOWDER in that order; NONE when all pass.
  Resources FirstCapacityShort(const PlayerMissionReward& reward) const;
  std::shared_ptr<MissionDataProgress> Shared(const MissionDataProgress& mission) const;

  bool _initRan = false;
  bool _featureAvailable = false;
  titledata::MissionsSystemConfiguration _missionsSytemConfiguration;
  std::vector<MissionChapterConfiguration> _chaptersServerConfiguration;
  std::vector<MissionDataConfiguration> _missionsServerConfiguration;
  MissionsPlayerProgressData _playerProgress;
  std::shared_ptr<MissionChapterDataProgress> _playerChapterInProgress = std::make_shared<MissionChapterDataProgress>();
  bool _wasInitialized = false;
  std::optional<std::vector<PlayerMissionsData>> _toProcessAfterInitialization;
};

}  // namespace burrow
