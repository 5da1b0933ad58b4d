#pragma once

// Missions and story checkpoints: what a call did that they count, and the reply groups
// that carry them. One `Progress` per call. Event counts are written to the stored slices
// at once; the state-based missions (rooms built or upgraded, fighters trained, points
// completed) are re-evaluated from the stored slices when a reply asks for the missions
// fields, so a function stores its slices before it builds its reply.

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"
#include "server/LocalBackend.h"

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

  // The state-based missions read these instead of the stored slices: the caller's values,
  // equal to what it stored, alive as long as this. Saves reading them again.
  void UseWorld(const json::Value& rooms, const json::Value& dwellers, const json::Value& progress);

  // ---- for the missions' own functions
  // The stored missions record, built from the title data first when it has no chapters.
  json::Value LoadMissions();
  // Stores a record the caller changed (claims); counts as a change of this call.
  void StoreMissions(const json::Value& missions);
  // Runs the state-based evaluation on `missions` (the caller stores it).
  bool Evaluate(json::Value& missions);
  // The story, created from the server settings when it has none (stored then).
  json::Value StoryProgressData();

 private:
  // Applies `count` to every started mission of the current chapter of type `type`;
  // `count` returns the progress the mission should reach (never lowered, capped).
  void Count(std::string_view type, const std::function<int64_t(const json::Value& mission)>& count);
  // Marks the checkpoints whose trigger `matches` reached, and queues them.
  void Reach(const std::function<bool(const json::Value& trigger)>& matches);
  void ReachedGoals(const std::vector<std::string>& missionUids);

  // The stored missions record, read only (built and stored first when it has no chapters).
  std::shared_ptr<const json::Value> MissionsView();
  void PutMissions(json::Value&& missions);
  bool EvaluationChanges(const json::Value& record);
  template <class Use>
  auto WithWorld(Use use);

  CloudContext& ctx_;
  bool missionsChanged_ = false;
  struct WorldRefs {
    const json::Value* rooms = nullptr;
    const json::Value* dwellers = nullptr;
    const json::Value* progress = nullptr;
  } world_;
};

// ---- missions on values (the functions above read and write the slices around them)

namespace missions {

inline constexpr std::string_view kLocked = "LOCKED";
inline constexpr std::string_view kStarted = "STARTED";
inline constexpr std::string_view kCompleted = "COMPLETED";
inline constexpr std::string_view kCollected = "COLLECTED";

// The record built from "missions_system": chapters and missions in title order, reward
// items drawn now (catalog weapons or cloths of the rarity), the first chapter started and
// current. No chapters when the feature is off.
json::Value Build(const json::Value& missionsSystem, const std::vector<CatalogItem>* items, std::mt19937_64& random);
// A title reward {"items": [{rarity, item_class, amount}], "resources"} with its items
// resolved to catalog ids.
json::Value ResolveReward(const json::Value& titleReward, const std::vector<CatalogItem>* items,
                          std::mt19937_64& random);

// The chapter named by "current_chapter_uid", or null.
json::Value* CurrentChapter(json::Value& record);
// Makes chapter `index` the current one, STARTED, its locked missions STARTED.
void StartChapter(json::Value& record, size_t index);

// What the state-based missions read.
struct World {
  const json::Value& rooms;      // zizerizProgressData
  const json::Value& dwellers;   // playerDwellersData
  const json::Value& progress;   // playerProgressData
  const json::Value& locations;  // the "globalLocations" title data
};
// The progress a state-based mission has by the state; -1 for event-based types.
int64_t StateProgress(const json::Value& mission, const World& world);
// Raises a started mission to `progress` (capped at its required count, never lowered);
// reaching the count completes it (its uid appended to `completed`). True when it changed.
bool Raise(json::Value& mission, int64_t progress, std::vector<std::string>& completed);
// The state-based missions of the current chapter, re-evaluated. True when any changed.
bool Evaluate(json::Value& record, const World& world, std::vector<std::string>& completed);

}  // namespace missions

// ---- the story on values

namespace story {

// The server settings' checkpoints, first of each uid, in their order.
std::vector<std::reference_wrapper<const json::Value>> Checkpoints(const json::Value& settings);
// The stored story over the settings: every configured checkpoint, its reached state kept.
json::Value Reconciled(const json::Value& stored, const json::Value& settings);
// The wire record {"checkpoints": [{uid, moment, mission_uid, dialogs, reached}]} of a story as
// Reconciled gives it.
json::Value Wire(const json::Value& story, const json::Value& settings);
// Takes the oldest pending checkpoint off the queue; "" when none waits.
std::string TakePending(json::Value& story, const json::Value& settings);

}  // namespace story

}  // namespace platform::server
