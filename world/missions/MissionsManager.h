#pragma once

#include "core/GameEvents.h"
#include "core/Singleton.h"
#include "engine/Event.h"
#include "items/PlayerItemsManager.h"
#include "player/MissionsEvents.h"

namespace burrow {

struct GlobalLocationData;
struct MissionChapterDataProgress;
struct PlayerMissionsData;

// Missions and chapters. So far the events other subsystems listen to and the start.
class MissionsManager : public Singleton<MissionsManager> {
 public:
  // The mission indicator found no timed event with battles left; the error pop-up of the
  // core listens, so the event is held there.
  static inline engine::Event<>& OnNoEventsForMissionAssistance = GameEvents::OnNoEventsForMissionAssistance;
  // The missions' first-time introduction started or ended.
  static inline engine::Event<> OnFirstTimeStarted;
  static inline engine::Event<> OnFirstTimeFinished;
  // Mission guidance wants this location shown.
  static inline engine::Event<GlobalLocationData&> OnMoveCameraToLocationForGuidance;
  // The missions pop-up opened; the dwellers below listen, so the event is held there.
  static inline engine::Event<>& OnOpenPopup = MissionsEvents::OnOpenPopup;
  // Items a mission's reward granted; the item model stores them.
  static inline auto& OnGetNewItemsFromReward = ItemGrantEvents::OnGetNewItemsFromReward;

  // The missions are loaded.
  static inline engine::Event<> OnMissionsSystemInitialized;
  // A chapter's reward was claimed, with the chapter's progress.
  static inline engine::Event<MissionChapterDataProgress&> OnMissionChapterClaimReward;

  // The missions feature is on (set in the scene).
  bool featureAvailable = true;

  // Starts the missions.
  void Init();
  // Some mission of type "OPEN_CRATE" in any chapter is completed or its reward collected.
  static bool ACrateMissionWasCompleted();
  // The index of the chapter in progress; -1 when none.
  static int GetCurrentChapterIndex();
  // A server reply changed the missions: the profile's copy takes them, then the listeners hear.
  static inline engine::Event<> OnPlayerMissionsUpdated;
  void UpdatePlayerMissionsData(const PlayerMissionsData& data);
};

}  // namespace burrow
