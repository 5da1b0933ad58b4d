#pragma once

// Missions and story checkpoints: what a call did that they count, and the reply groups
// that carry them. One `Progress` per call. Event counts are written to the stored slices
// at once; the state-based missions (rooms built or upgraded, fighters trained, points
// completed) are re-evaluated from the stored slices when a reply asks for the missions
// fields, so a function stores its slices before it builds its reply.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Json.h"
#include "platform/localbackend/LocalBackend.h"

namespace platform::server {
namespace json = engine::json;

// Server-private: {"checkpoints": [{"uid", "reached", "reachedMs"}], "pending": [uid]}.
inline constexpr std::string_view kStateStory = "_story";

class Progress {
 public:
  explicit Progress(CloudContext& ctx) : ctx_(ctx) {}

  // ---- event-based mission counts (and the story triggers that go with them)
  void WonBattle(std::string_view pointUid);           // missions BATTLE +1, story BATTLE
  void WonEventBattle(std::string_view locationUid);   // missions BATTLE_EVENT +1
  void OpenedCrate(std::string_view crateType);        // missions OPEN_CRATE +1
  void MovedDweller(std::string_view roomKindUid);     // missions MOVE_DWELLER_TO_ROOM +1
  void Collected(std::string_view roomKindUid, double amount);  // missions COLLECT_RESOURCE

  // ---- story triggers without a mission count
  // A room of `kindUid` went from `fromLevel` to `toLevel`: BUILD_ROOM when it reached 1,
  // UPGRADE_ROOM for each level reached.
  void RoomLevelRose(std::string_view kindUid, int fromLevel, int toLevel);
  void UnlockedLocation(std::string_view locationUid);
  void ChapterCollected(std::string_view chapterUid);
  void FoundFirstFragments();

  // ---- reply groups
  // {"playerMissionsData", "updatePlayerMissions"}: the whole stored record after the
  // state-based missions were re-evaluated; true when this call changed any mission.
  json::Value MissionsFields();
  // {"storyProgressUpdated", "storyCheckpointUid", "storyProgressData"}. A delivering reply
  // hands over the oldest pending checkpoint and drops it from the queue; any other reply
  // reports none and leaves the queue alone.
  json::Value StoryFields(bool deliver);

  bool missionsChanged() const { return missionsChanged_; }

 private:
  CloudContext& ctx_;
  bool missionsChanged_ = false;
};

}  // namespace platform::server
