// The world map's progress on the server (missing unlocks, a started event's progress) and
// the current screen following the camera.

// Request options name only the fields they set.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <string>
#include <vector>

#include "backend/records/GlobalLocationData.h"
#include "backend/records/SharedResponses.h"
#include "backend/service/IBackendService.h"
#include "core/GameEvents.h"
#include "engine/Log.h"
#include "player/GameSceneManagers.h"
#include "player/PlayerData.h"
#include "player/RequestHandler.h"

namespace burrow {

namespace {
using Type = ErrorManager::GameExceptionType;

std::string UnlockPassError(const std::string& message) {
  return "<color=red>Something wrong happen when trying to check unlock locations. Error: " + message + "</color>";
}
}  // namespace

// Asks the server to unlock the still locked locations named by points the progress already
// counts. The managers and service are held by shared pointers and the component by a reference
// tested after the await, as the component may be destroyed while a request is under way.
engine::Task<void> PlayerData::CheckUnlockLocations() {
  const engine::Ref<PlayerData> self = refAs<PlayerData>();
  const std::shared_ptr<GameSceneManagers> managers = managers_;
  const std::shared_ptr<IBackendService> service = backendService_;
  if (!managers) co_return;
  // A copy, so that neither a change to the player's progress nor the component's end during the
  // await can invalidate the loop.
  const std::vector<GlobalLocationProgress> entries = _playerProgress.globalLocationsProgress;
  bool failed = false;
  for (const GlobalLocationProgress& entry : entries) {
    const GlobalLocationData* location = managers->GetGlobalLocationDataByUID(entry.uid);
    if (!location) continue;
    // With three points and an amount of 5, j runs from 0 to 2, then 3 logs one error and leaves
    // this inner loop. An amount of 0 makes no pass.
    for (int j = 0; j < entry.mainProgressAmount; ++j) {
      if (j >= static_cast<int>(location->PointLocations.size())) {
        // A progress that counts more points than the location has: the later entries are
        // still worth trying.
        engine::Log::Error(UnlockPassError("location " + entry.uid + " has no point " + std::to_string(j)));
        break;
      }
      const auto& point = location->PointLocations[static_cast<size_t>(j)];
      if (!point || point->GlobalLocationUnlockedAfterWonBattle.empty()) continue;
      const std::string uid = point->GlobalLocationUnlockedAfterWonBattle;
      GlobalLocationData* unlocked = managers->GetGlobalLocationDataByUID(uid);
      // A successful reply clears IsLocked, so two points that name the same location cause one
      // request.
      if (!unlocked || !unlocked->IsLocked) continue;
      engine::Log::Info("<color=blue>Trying to unlock missing location: " + uid + "</color>");
      // Made first and awaited after (GCC 12 and coroutine temporaries).
      engine::Task<void> request = RunRequest(
          {.showWaiting = false, .logLine = UnlockPassError, .report = false, .onFailed = [&failed] { failed = true; }},
          [service, uid] { return service->UnlockGlobalLocation(uid); },
          [managers, uid](const PlayerProgressDataResponse& reply) {
            // The story goes first, so listeners of the unlock event find the checkpoint already
            // processed.
            if (reply.storyProgressUpdated) {
              managers->ProcessStoryProgress(reply.storyCheckpointUid, reply.storyProgressData.checkpoints);
            }
            // Looked up again by uid, because the reply comes after a suspension and the earlier
            // pointer may no longer hold.
            GlobalLocationData* location = managers->GetGlobalLocationDataByUID(uid);
            if (!location) return;
            location->IsLocked = false;
            engine::Log::Info("<color=green><b>Completed</b> unlock of missing location: " + uid + "</color>");
            GameEvents::OnMissingGlobalLocationUnlocked.Invoke(*location);
          });
      // The requests run one at a time, and the await keeps `failed` alive for the handler that
      // holds it by reference.
      co_await request;
      // Whatever is left waits for the next start.
      if (failed || !self) co_return;
    }
  }
}

void PlayerData::EventStarted(GlobalLocationData& location) { UpdateGlobalLocationProgress(location); }

// Sends the progress as it stands at the call: it is captured while the lambda is built, so later
// changes to the location are not in this request. No caller learns the outcome; a failure is
// logged with the prefix and reported as the bare message.
void PlayerData::UpdateGlobalLocationProgress(const GlobalLocationData& location) {
  const auto service = backendService_;
  RunRequest(
      {.type = Type::UPDATE_GLOBAL_LOCATIONS_DATA,
       .showWaiting = false,
       .logLine = [](const std::string& m) { return "Update Global location progress. Error: " + m; },
       .reportText = [](const std::string& m) { return m; }},
      [service, progress = location.GetProgressData()] {
        return AsCompleted(service->UpdateGlobalLocationsAsync({progress}));
      },
      [](const Completed&) {})
      .Forget();
}

// The field is stored before the event, so a listener that asks for the screen gets the new one.
// The map is left as it is here, unlike in the three changes below.
void PlayerData::ChangeToZizerizView() {
  _currentScreen = ScreenType::ZIZERIZ;
  GameEvents::OnScreenHasChanged.Invoke(_currentScreen);
}

void PlayerData::ChangeToGlobalView() {
  _currentScreen = ScreenType::GLOBAL_VIEW;
  if (managers_) managers_->ShowMap();
  GameEvents::OnScreenHasChanged.Invoke(_currentScreen);
}

void PlayerData::EnterGlobalLocation(std::string) {
  _currentScreen = ScreenType::INTERNAL_VIEW;
  if (managers_) managers_->HideMap();
  GameEvents::OnScreenHasChanged.Invoke(_currentScreen);
}

void PlayerData::ExitInternalView() {
  _currentScreen = ScreenType::GLOBAL_VIEW;
  if (managers_) managers_->ShowMap();
  GameEvents::OnScreenHasChanged.Invoke(_currentScreen);
}

}  // namespace burrow
