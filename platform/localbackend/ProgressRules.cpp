// Missions and story checkpoints.

#include "platform/localbackend/ProgressRules.h"

#include "platform/localbackend/ServerState.h"

namespace platform::server {

// These event hooks have empty bodies, so calling them leaves both `ctx_` and `missionsChanged_`
// as they were.
void Progress::WonBattle(std::string_view) {}
void Progress::WonEventBattle(std::string_view) {}
void Progress::OpenedCrate(std::string_view) {}
void Progress::MovedDweller(std::string_view) {}
void Progress::Collected(std::string_view, double) {}
void Progress::RoomLevelRose(std::string_view, int, int) {}
void Progress::UnlockedLocation(std::string_view) {}
void Progress::ChapterCollected(std::string_view) {}
void Progress::FoundFirstFragments() {}

json::Value Progress::MissionsFields() {
  // Stored fields are laid over the empty record, so a field missing from the slice keeps its
  // empty default, and a slice that isn't an object yields the empty record alone.
  json::Value missions = EmptyMissions();
  const json::Value stored = LoadSlice(ctx_, kStatePlayerMissionsData);
  if (stored.is_object()) missions.update(stored);
  return {{"playerMissionsData", missions}, {"updatePlayerMissions", missionsChanged_}};
}

// The `server::` qualifier is needed: inside the class the bare name finds this method instead of
// the free function.
json::Value Progress::StoryFields(bool) { return server::StoryFields(); }

}  // namespace platform::server
