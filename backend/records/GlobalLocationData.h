#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/PointLocationData.h"
#include "backend/records/ProfileRecordsState.h"
#include "engine/Math.h"

namespace burrow {

// One location of the world map.
struct GlobalLocationData {
  std::string UID;
  // The name players see (toasts, headers).
  std::string LocationName;
  // The battle loading screen's picture of the location.
  std::string PicPreview;
  // Where the world-view camera centres for this location (an editor value).
  engine::Vector3 GlobalViewCameraPivot{};
  bool IsLocked = false;
  // A timed event's state at this location.
  bool IsEvent = false;
  bool WasStarted = false;
  bool WasFinished = false;
  bool BattlesWereCompleted = false;
  int64_t EventTimestampStart = 0;  // server ms
  int EventDuration = 0;            // s
  std::vector<std::shared_ptr<PointLocationData>> PointLocations;

  // The number of completed points.
  int MainLocationsCompleted() const {
    int completed = 0;
    for (const auto& point : PointLocations) {
      if (point && point->WasCompleted) ++completed;
    }
    return completed;
  }

  // The location's progress as the server keeps it.
  GlobalLocationProgress GetProgressData() const {
    GlobalLocationProgress progress;
    progress.uid = UID;
    progress.mainProgressAmount = MainLocationsCompleted();
    progress.mainProgressCompleted =
        !PointLocations.empty() && progress.mainProgressAmount == static_cast<int>(PointLocations.size());
    progress.isEvent = IsEvent;
    progress.eventStarted = WasStarted;
    progress.eventTimestampStart = EventTimestampStart;
    progress.eventDuration = EventDuration;
    progress.eventFinished = WasFinished;
    progress.isLocked = IsLocked;
    return progress;
  }
};

}  // namespace burrow
