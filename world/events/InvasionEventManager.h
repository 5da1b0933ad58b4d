#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backend/records/GameUiTypes.h"
#include "backend/records/ProfileRecordsEvents.h"
#include "backend/records/TitleDataRecordsWorld.h"
#include "core/Singleton.h"
#include "engine/Task.h"

namespace burrow {

struct GlobalLocationData;
struct PlayerInvasionProgressResponse;

// The timed invasions of the world map's event locations. The server picks each event, its
// start, its length and when the next one may come; the client decides when to ask, places
// the running events' battles on their locations and finishes those that ran out.
class InvasionEventManager : public Singleton<InvasionEventManager> {
 public:
  static constexpr const char* maxSimultaneousEventsErrorCode = "maxSimultaneousEvents";
  // The wait after a refusal whose record names no later time.
  static constexpr float kRetryAfterRefusalSeconds = 60.0f;

  // Seconds left of the first running event on that location; 0 when none runs there, negative
  // once it is over but not finished yet.
  float GetEventRemainingTime(const std::string& globalLocationId) const;
  // The uid of the first running event's location that still has battles to win; "" when none.
  std::string GetGlobalLocationUIDWithAvailableBattles() const;

  engine::Task<void> Init();
  engine::Task<void> FinishInvasionEvent(std::string eventId);
  engine::Task<void> CheckNextEventInvocation();
  // The tutorial's event, the first one: asked for at its step whatever the chapter gate,
  // which opens only once the tutorial's missions show; shown again when already running.
  engine::Task<void> FTUEInvokeFirstEvent();
  void FTUEShowFirstEvent();
  void AddInvasionToPlayerProgress(const PlayerInvasionProgressData& data);
  GlobalLocationData* LoadEventGlobalLocationData(const PlayerInvasionEvent& event);
  void ResumeEventGlobalLocationData(const PlayerInvasionEvent& event);
  static titledata::LocalPointEnemy GetLocalPointEnemyFromInvasionEnemyConfig(const titledata::EnemyConfig& enemyConfig);

  // Developer operations; nothing in the game calls them.
  engine::Task<void> DebugInvokeInvasionEvent(std::string eventId);
  void DebugFinishInvasionEvent();

  bool IsInit() const { return isInit; }
  bool MissionChapterCleared() const { return missionChapterCleared; }
  bool IsCheckingForNewEvents() const { return isCheckingForNewEvents; }
  float EventCooldownRemainingSeconds() const { return eventCooldownRemainingSeconds; }
  float StartUpDelay() const { return startUpEventInokeDelay; }
  const std::vector<PlayerInvasionEvent>& CurrentInvokedEvents() const { return _currentInvokedEvents; }
  const PlayerInvasionProgressData& Progress() const { return playerInvasionProgressData; }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  // Writes the event's battles into its location's points; `resume` keeps the stored progress.
  GlobalLocationData* PlaceBattles(const PlayerInvasionEvent& event, bool resume);
  // Asks the server for an event: the first one by its id, with the waiting indicator.
  engine::Task<void> Request(bool first);
  void ChapterGate();
  void ScreenHasChanged(ScreenType screen);
  void ResumeFromBackground();
  void CleanData();
  void TellPlayer(const titledata::InvasionEventConfig& config);

  bool isInit = false;
  std::vector<PlayerInvasionEvent> _currentInvokedEvents;
  PlayerInvasionProgressData playerInvasionProgressData;
  bool isCheckingForNewEvents = false;
  float eventCooldownRemainingSeconds = 0;
  float startUpEventInokeDelay = 0;
  bool missionChapterCleared = false;
  bool showEventNotificationOnGlobalView = false;
  std::shared_ptr<GlobalLocationData> _playerIsAtThisEvent;
};

}  // namespace burrow
