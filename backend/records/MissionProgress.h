#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/ProfileRecordsEvents.h"
#include "engine/Event.h"
#include "engine/Json.h"

namespace burrow {

// The reward amount of one resource ("SC", "FOOD", "HC", "GUNPOWDER"); 0 when the reward has none.
inline int ResourceRewardAmount(const PlayerMissionReward& reward, const std::string& resourceId) {
  for (const MissionResourceReward& resource : reward.resources) {
    if (resource.resource_id == resourceId) return resource.amount;
  }
  return 0;
}

enum class MissionStatus : int32_t { NONE = 0, LOCKED = 1, UNLOCKED = 2, STARTED = 3, COMPLETED = 4, COLLECTED = 5 };
enum class ChapterStatus : int32_t { NONE = 0, LOCKED = 1, STARTED = 2, COMPLETED = 3, COLLECTED = 4 };

// The server's status strings, compared exactly; anything else is NONE ("UNLOCKED" too, for a chapter).
MissionStatus ParseMissionStatus(const std::string& text);
ChapterStatus ParseChapterStatus(const std::string& text);

// A mission's kind; `UID` is the id the server and the title data use ("BATTLE", "UPGRADE_ROOM", ...).
struct MissionTypeData {
  std::string UID;
  std::string Icon;  // sprite of the missions screen
  BURROW_JSON_RECORD(MissionTypeData, UID, Icon)
};

struct PlayerMissionProgress {
  int Current = 0;
  int Total = 0;
};

// The values of a mission's progress; copied without the listeners of its event.
struct MissionProgressFields {
  std::string UID;
  MissionTypeData Type;
  MissionStatus Status = MissionStatus::NONE;
  int ChapterProgressPercentage = 0;
  int ObjectiveProgress = 0;
  int ObjectiveRequired = 0;
  std::string ZizerizModuleUID;
  int ZizerizModuleLevel = 0;
  std::string GlobalLocationUID;
  std::string LocalPointUID;
  int FighterLevel = 0;
  int AccountLevel = 0;
  int CookLevel = 0;  // the server sends none
  std::string CrateType;
  PlayerMissionReward Reward;  // items: catalog ids
  int64_t TimestampStarted = 0;
  int64_t TimestampCompleted = 0;
  int64_t TimestampCollected = 0;
};

// One mission of the player's progress.
struct MissionDataProgress : MissionProgressFields {
  MissionDataProgress() = default;
  MissionDataProgress(const MissionDataProgress& other) : MissionProgressFields(other) {}
  MissionDataProgress& operator=(const MissionDataProgress& other) {
    MissionProgressFields::operator=(other);
    return *this;
  }

  // A progress update changed this mission.
  engine::Event<> OnChanged;

  PlayerMissionProgress GetCurrentProgress() const { return {ObjectiveProgress, ObjectiveRequired}; }
  int GetResourceRewardAmount(const std::string& resourceId) const { return ResourceRewardAmount(Reward, resourceId); }
};

// One chapter of the player's progress. The empty record (no chapter in progress) has no
// mission list, unlike a loaded chapter without missions.
struct MissionChapterDataProgress {
  std::string uid;
  ChapterStatus status = ChapterStatus::NONE;
  std::string displayName;
  PlayerMissionReward rewards;  // for completing the chapter
  bool hasMissionList = false;
  std::vector<std::shared_ptr<MissionDataProgress>> missions;

  int GetResourceRewardAmount(const std::string& resourceId) const { return ResourceRewardAmount(rewards, resourceId); }
};

struct MissionsPlayerProgressData {
  bool FirstTime = false;
  std::string CurrentChapterUID;
  std::vector<std::shared_ptr<MissionChapterDataProgress>> Chapters;
};

struct ChapterProgress {
  int Count = 0;
  int Total = 0;
  friend bool operator==(const ChapterProgress&, const ChapterProgress&) = default;
};

}  // namespace burrow
