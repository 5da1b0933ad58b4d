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
  // The points in map order; point i is completed from the title data's point i.
  std::vector<std::shared_ptr<PointLocationData>> PointLocations;
  // Every main-story point has been won.
  bool BattlesWereCompleted = false;
  bool InitialLocked = false;  // an editor value nothing reads
  bool IsLocked = false;
  // The location to complete first, named in the locked message.
  std::string GlobalLocationUIDRequired;
  // The world view's model and the location map's template, by template name.
  std::string Model;
  std::string InternalViewModel;
  // The location's picture (unlocked pop-up, loading screen, market slot).
  std::string PicPreview;
  // Where the world-view camera goes to show this location.
  engine::Vector3 GlobalViewCameraPivot{};
  // A timed event's place and state.
  bool IsEvent = false;
  std::string EventDescription;
  bool WasStarted = false;
  bool WasFinished = false;
  int TimeToBeInvoked = 0;  // an editor value nothing reads
  int EventTimeDuration = 0;          // s
  int64_t EventStartedTimestamp = 0;  // server ms

  // The completed main-story points.
  int MainLocationsCompleted() const {
    int completed = 0;
    for (const auto& point : PointLocations) {
      if (point && point->IsMainStory && point->WasCompleted) ++completed;
    }
    return completed;
  }
  // No main-story point is left to win (true for a location without any).
  bool AllMainLocationsCompleted() const {
    for (const auto& point : PointLocations) {
      if (point && point->IsMainStory && !point->WasCompleted) return false;
    }
    return true;
  }
  // The first point with that uid; null when none.
  PointLocationData* GetLocalPointBasedOnUID(const std::string& uid) const {
    for (const auto& point : PointLocations) {
      if (point && point->UID == uid) return point.get();
    }
    return nullptr;
  }

  // The location's progress as the server keeps it.
  GlobalLocationProgress GetProgressData() const {
    GlobalLocationProgress progress;
    progress.uid = UID;
    progress.mainProgressAmount = MainLocationsCompleted();
    progress.mainProgressCompleted = AllMainLocationsCompleted();
    progress.isEvent = IsEvent;
    progress.eventStarted = WasStarted;
    progress.eventTimestampStart = EventStartedTimestamp;
    progress.eventDuration = EventTimeDuration;
    progress.eventFinished = WasFinished;
    progress.isLocked = IsLocked;
    return progress;
  }
};

}  // namespace burrow
