#pragma once

#include <string>

#include "backend/records/ProfileRecordsEvents.h"

namespace burrow {

// The reward amount of one resource ("SC", "FOOD", "HC"); 0 when the reward has none.
inline int ResourceRewardAmount(const PlayerMissionReward& reward, const std::string& resourceId) {
  for (const MissionResourceReward& resource : reward.resources) {
    if (resource.resource_id == resourceId) return resource.amount;
  }
  return 0;
}

// A mission's kind; `UID` is the mission type's id ("BATTLE", "UPGRADE_ROOM", ...).
struct MissionTypeData {
  std::string UID;
};

// One mission as the missions screens hold it.
struct MissionDataProgress {
  std::string UID;
  MissionTypeData Type;
  PlayerMissionReward Reward;  // items: catalog ids

  int GetResourceRewardAmount(const std::string& resourceId) const { return ResourceRewardAmount(Reward, resourceId); }
};

// One chapter of missions as the missions screens hold it.
struct MissionChapterDataProgress {
  std::string uid;
  PlayerMissionReward rewards;  // for completing the chapter

  int GetResourceRewardAmount(const std::string& resourceId) const { return ResourceRewardAmount(rewards, resourceId); }
};

}  // namespace burrow
