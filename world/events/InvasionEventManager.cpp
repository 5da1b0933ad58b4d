/*
 * Keeps the player's timed invasion events running, from asking PlayerService for a new one to
 * laying its battles on a map location and finishing it when its time is up. Init rebuilds the
 * live list from the stored record; after that Update drives everything, finishing expired events
 * and requesting new ones once two countdowns have run out. A granted request replaces the local
 * progress record, joins the live list, rewrites the location's points and then notifies the
 * player, or defers that to a later screen change. The coroutines hold a reference to the manager
 * and test it after awaiting, before they touch its members again.
 */
#include "world/events/InvasionEventManager.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "backend/records/BattleRecords.h"
#include "backend/records/GlobalLocationData.h"
#include "core/AssetManager.h"
#include "core/ErrorManager.h"
#include "core/GameEvents.h"
#include "core/signin/MyProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "player/PlayerData.h"
#include "ui/services/MyAnalytics.h"
#include "world/map/GlobalLocationsManager.h"
#include "world/missions/MissionsManager.h"
#include "world/events/PlayerService.h"

namespace burrow {

namespace {

const std::string kPrefix = "[<color=magenta>InvasionEventManager</color>] ";

void Log(const std::string& line) { engine::Log::Info(kPrefix + line); }

using events::PlayerService;

// Negative once the moment has passed, which callers treat as no wait. The subtraction stays in
// 64-bit integers and the division in double because a float cannot hold a large millisecond
// timestamp exactly: 90000 ms ahead gives 90.0, 5000 ms ago gives -5.0.
float SecondsUntil(int64_t serverMs) {
  return static_cast<float>(static_cast<double>(serverMs - MyProfile::ServerNow()) / 1000.0);
}

// Null when the map manager does not exist, so every caller has to test the result.
GlobalLocationData* LocationOf(const std::string& eventId) {
  GlobalLocationsManager* map = GlobalLocationsManager::Instance();
  if (!map) return nullptr;
  return map->GetGlobalLocationDataByUID(TitleData::invasionEventData.GetInvasionEventConfig(eventId).map_location);
}

// A missing player counts as an unfinished tutorial, which sends TellPlayer down its tutorial
// branch.
bool TutorialCompleted() {
  PlayerData* player = PlayerData::Instance();
  return player && !player->FTUEInProgress();
}

// Announces the failure to listeners and returns; control flow in the caller is not interrupted.
void Report(ErrorManager::GameExceptionType type, std::string message) {
  GameEvents::OnThrowException.Invoke(
      ErrorManager::GameException{ErrorManager::GameExceptionOrigin::CLIENT_LOGIC, type, std::move(message)});
}

}  // namespace

// Each handler is registered under this as its key and captures the raw pointer, so a subscription
// added here needs its matching RemoveAll in OnDestroy, or it could be called on a destroyed
// manager.
void InvasionEventManager::Awake() {
  GameEvents::OnInitialized.Add(this, [this] { Init().Forget(); });
  GameEvents::OnPlayerProfileWasCleaned.Add(this, [this] { CleanData(); });
  GameEvents::OnResumeFromBackground.Add(this, [this](int64_t) { ResumeFromBackground(); });
  GameEvents::OnScreenHasChanged.Add(this, [this](ScreenType s) { ScreenHasChanged(s); });
  MissionsManager::OnMissionChapterClaimReward.Add(this, [this](MissionChapterDataProgress&) { ChapterGate(); });
  MissionsManager::OnMissionsSystemInitialized.Add(this, [this] { ChapterGate(); });
}

void InvasionEventManager::OnDestroy() {
  GameEvents::OnInitialized.RemoveAll(this);
  GameEvents::OnPlayerProfileWasCleaned.RemoveAll(this);
  GameEvents::OnResumeFromBackground.RemoveAll(this);
  GameEvents::OnScreenHasChanged.RemoveAll(this);
  MissionsManager::OnMissionChapterClaimReward.RemoveAll(this);
  MissionsManager::OnMissionsSystemInitialized.RemoveAll(this);
}

// Returns the time of the first live event placed at the location, or 0 when there is none. The
// value can also be 0 or less for an event that has just expired and that Update has not yet taken
// off the list.
float InvasionEventManager::GetEventRemainingTime(const std::string& globalLocationId) const {
  for (const PlayerInvasionEvent& event : _currentInvokedEvents) {
    if (TitleData::invasionEventData.GetInvasionEventConfig(event.id).map_location == globalLocationId) {
      return event.RealTimeRemaining();
    }
  }
  return 0;
}

// Takes the first live event, in list order, whose location still has battles to win; an empty
// string means there is none.
std::string InvasionEventManager::GetGlobalLocationUIDWithAvailableBattles() const {
  for (const PlayerInvasionEvent& event : _currentInvokedEvents) {
    const GlobalLocationData* location = LocationOf(event.id);
    if (location && !location->BattlesWereCompleted) return location->UID;
  }
  return "";
}

engine::Task<void> InvasionEventManager::Init() {
  const engine::Ref<InvasionEventManager> self = refAs<InvasionEventManager>();
  Log("Init");
  // Sent before any stored event is restored, so the resume notices from the loop below come after
  // the cleaning.
  GameEvents::OnCleanAllGlobalLocationEvents.Invoke();
  try {
    playerInvasionProgressData = PlayerService()->GetPlayerInvasionProgressData();
    _currentInvokedEvents.clear();
    // Iterates over a copy, because the loop suspends at the await and the member record could be
    // replaced meanwhile, which would invalidate the iterators.
    const std::vector<PlayerInvasionEvent> stored = playerInvasionProgressData.currentInvokedEvents;
    // Events that ran out while the game was away are finished on the server one at a time and
    // never enter the live list; the others are listed and their battles restored.
    for (const PlayerInvasionEvent& event : stored) {
      if (event.RealTimeRemaining() <= 0) {
        Log("Finishing timed out event [" + event.id + "]");
        co_await PlayerService()->FinishInvasionEvent(event.id);
        if (!self) co_return;
      } else {
        _currentInvokedEvents.push_back(event);
        ResumeEventGlobalLocationData(event);
      }
    }
    startUpEventInokeDelay = static_cast<float>(TitleData::invasionEventData.delayToInvokeFirstEvent);
    eventCooldownRemainingSeconds = SecondsUntil(playerInvasionProgressData.nextEventInvocationChecking);
    Log("Init Complete. Invoke new event in [" + std::to_string(startUpEventInokeDelay + eventCooldownRemainingSeconds) +
        "]");
    // Set last: Update does nothing until this is true, so it cannot count down or request events
    // while the list is still being built.
    isInit = true;
  } catch (const std::exception& e) {
    // Idle until the next start of the game scene; the service has reported the failure.
    engine::Log::Error(kPrefix + "Init failed: " + e.what());
  }
}

// Per-frame driver: finishes expired events first, then runs the countdowns and starts a check
// when both are done and no request is pending.
void InvasionEventManager::Update() {
  if (!isInit) return;
  // Walks backwards and rechecks the index because FinishInvasionEvent erases by id from this same
  // list. With three entries of which the last two share an id, finishing index 2 removes both,
  // and index 1 is then out of range and skipped.
  for (size_t i = _currentInvokedEvents.size(); i-- > 0;) {
    if (i < _currentInvokedEvents.size() && _currentInvokedEvents[i].RealTimeRemaining() <= 0) {
      FinishInvasionEvent(_currentInvokedEvents[i].id).Forget();
    }
  }
  const float dt = engine().deltaTime();
  // The two countdowns run side by side, so the longer one decides: with 30 and 50 seconds left,
  // the check starts after about 50.
  if (startUpEventInokeDelay > 0) startUpEventInokeDelay -= dt;
  if (eventCooldownRemainingSeconds > 0) eventCooldownRemainingSeconds -= dt;
  if (startUpEventInokeDelay <= 0 && eventCooldownRemainingSeconds <= 0 && !isCheckingForNewEvents) {
    CheckNextEventInvocation().Forget();
  }
}

// Recomputes the flag from scratch whenever missions are initialized or a chapter reward is
// claimed. A missing manager or chapter, or a status other than COLLECTED, leaves events disabled.
void InvasionEventManager::ChapterGate() {
  MissionsManager* missions = MissionsManager::Instance();
  const std::string& uid = TitleData::invasionEventData.chapterNeededToEnableEvents;
  const std::shared_ptr<MissionChapterDataProgress> chapter = missions ? missions->GetChapterByUID(uid) : nullptr;
  missionChapterCleared = chapter && !chapter->uid.empty() && chapter->status == ChapterStatus::COLLECTED;
}

// The early returns touch neither the countdowns nor the pending flag, so Update calls this again
// on the next frame and a request goes out as soon as the conditions hold. With a maximum of 2 and
// two live events, it waits until one of them leaves the list.
engine::Task<void> InvasionEventManager::CheckNextEventInvocation() {
  const int maximum = TitleData::invasionEventData.maxAmountCurrentEventsSimultaneously;
  if (!PlayerData::Instance() || !missionChapterCleared ||
      static_cast<int>(_currentInvokedEvents.size()) >= maximum) {
    co_return;
  }
  // The first event is one requested while the record shows neither running nor past events.
  const bool first =
      playerInvasionProgressData.currentInvokedEvents.empty() && playerInvasionProgressData.oldInvokedEvents.empty();
  // The tutorial asks for the first event itself, at its step; before that the server's
  // refusal would be fatal.
  if (first && !TutorialCompleted()) co_return;
  co_await Request(first);
}

// Tutorial entry to the first event. It repeats the notices if that event is already live, and
// otherwise requests it only for a player with no event history and with no request pending.
engine::Task<void> InvasionEventManager::FTUEInvokeFirstEvent() {
  const std::string& id = TitleData::invasionEventData.firstEventId;
  // A tutorial resumed at its event finds it running: it is told again.
  for (const PlayerInvasionEvent& event : _currentInvokedEvents) {
    if (event.id != id) continue;
    if (GlobalLocationData* location = LocationOf(event.id)) {
      GameEvents::OnScoutingEventInvoked.Invoke(*location);
      TellPlayer(TitleData::invasionEventData.GetInvasionEventConfig(event.id));
    }
    co_return;
  }
  const bool first =
      playerInvasionProgressData.currentInvokedEvents.empty() && playerInvasionProgressData.oldInvokedEvents.empty();
  if (!first || isCheckingForNewEvents) {
    Log("The tutorial's event is not asked for: the player has had events");
    co_return;
  }
  co_await Request(true);
}

void InvasionEventManager::FTUEShowFirstEvent() { FTUEInvokeFirstEvent().Forget(); }

// Single path for regular and tutorial requests. Only the first request names its event and shows
// the waiting state around the call.
engine::Task<void> InvasionEventManager::Request(bool first) {
  const engine::Ref<InvasionEventManager> self = refAs<InvasionEventManager>();
  // Raised before the await so that Update, which keeps running during the call, does not send a
  // second request.
  isCheckingForNewEvents = true;
  const std::string eventId = first ? TitleData::invasionEventData.firstEventId : "";
  Log(std::string("Invoke a new invasion event. First event time: ") + (first ? "True" : "False"));
  if (first) GameEvents::OnStartWaiting.Invoke();
  const PlayerInvasionProgressResponse reply = co_await PlayerService()->StartInvasionEvent(eventId, false);
  if (!self) co_return;
  Log(std::string("Invoked a new invasion event! Success: ") + (reply.success ? "True" : "False"));
  if (reply.success) {
    AddInvasionToPlayerProgress(reply.playerInvasionProgress);
  } else if (first) {
    engine::Log::Error(kPrefix + "Start FTUE Invasion Error: " + reply.errorCode);
    Report(ErrorManager::GameExceptionType::EVENT_SYSTEM_INVOKE_NEW_EVENT, "Error invoking a new event during FTUE.");
    GameEvents::OnEndWaiting.Invoke();
  } else {
    // Asking again at once would only be refused again: wait for the server's time when it
    // gives a later one, else a minute.
    const float untilAllowed = SecondsUntil(reply.playerInvasionProgress.nextEventInvocationChecking);
    // A refusal that allows a retry in 42 seconds sets 42; a time already past, such as -5, falls
    // back to the fixed retry interval.
    eventCooldownRemainingSeconds = untilAllowed > 0 ? untilAllowed : kRetryAfterRefusalSeconds;
    // This early return has to lower the flag itself, otherwise Update would never ask again.
    isCheckingForNewEvents = false;
    co_return;
  }
  if (first) {
    // The pending flag stays up through this delay, so no other request starts while the waiting
    // state is still shown.
    co_await engine::Delay(1000);
    if (!self) co_return;
    GameEvents::OnEndWaiting.Invoke();
  }
  isCheckingForNewEvents = false;
}

// Takes over the record returned for a started event. The newest event is expected at the back of
// the running list, and the cooldown is restarted even when that list turns out empty.
void InvasionEventManager::AddInvasionToPlayerProgress(const PlayerInvasionProgressData& data) {
  playerInvasionProgressData = data;
  eventCooldownRemainingSeconds = SecondsUntil(data.nextEventInvocationChecking);
  // Calling back() on an empty vector is undefined, so this has to be tested first.
  if (data.currentInvokedEvents.empty()) {
    engine::Log::Error(kPrefix + "A started event's record holds no running event");
    return;
  }
  const PlayerInvasionEvent event = data.currentInvokedEvents.back();
  // Listed before its location is looked up, so the event is still timed and finished when the
  // location cannot be found.
  _currentInvokedEvents.push_back(event);
  MyAnalytics::TrackInvasionAssigned(event.id);
  GlobalLocationData* location = LoadEventGlobalLocationData(event);
  if (!location) return;
  GameEvents::OnScoutingEventInvoked.Invoke(*location);
  PlayerData* player = PlayerData::Instance();
  const ScreenType screen = player ? player->CurrentScreen() : ScreenType::NONE;
  // The notice is shown only on these two screens. On any other, or without a player, a flag is
  // left for ScreenHasChanged to act on.
  if (screen != ScreenType::GLOBAL_VIEW && screen != ScreenType::ZIZERIZ) {
    showEventNotificationOnGlobalView = true;
    return;
  }
  TellPlayer(TitleData::invasionEventData.GetInvasionEventConfig(event.id));
}

void InvasionEventManager::TellPlayer(const titledata::InvasionEventConfig& config) {
  if (TutorialCompleted()) {
    GameEvents::OnStartInvasionDialog.Invoke(config.dialog_id);
  } else {
    GameEvents::OnFirstScoutingEventHasStarted.Invoke();
  }
}

// Turns a scaled enemy config into the map's own enemy type, so event battles can fill the same
// lists as ordinary points.
titledata::LocalPointEnemy InvasionEventManager::GetLocalPointEnemyFromInvasionEnemyConfig(
    const titledata::EnemyConfig& e) {
  // Event enemies take no damage bonuses, unlike the map's own points.
  std::vector<titledata::EnemyStat> stats{
      {"criticalChance", static_cast<float>(e.critical)}, {"evasion", static_cast<float>(e.dodge)},
      {"armor", static_cast<float>(e.armor)},            {"damage", 0.0f},
      {"chemicalArmor", e.chemicalArmor},                {"chemicalDamage", 0.0f},
      {"chemicalKnowledge", e.chemicalKnowledge},
  };
  // An ability value of 0 or less becomes 1.0, while 5 is passed on as 5.0.
  titledata::LocalPointEnemy enemy(e.enemy_id, e.faction, e.type, 1.0f, e.hp, static_cast<float>(e.dps),
                                   e.abilityValue > 0 ? static_cast<float>(e.abilityValue) : 1.0f, e.head, e.torso,
                                   e.legs, e.weapon_Id, std::move(stats), e.skills, e.moveSpeed, e.radiusAttack,
                                   e.radiusDetection, static_cast<float>(e.unarmed_firerate), e.power);
  enemy.name = e.name;
  return enemy;
}

// Writes battle i of the event's config onto point i of its location, overwriting what the point
// held before. With resume set, progress is kept and locks are derived from it; otherwise the
// chain restarts at the first battle. Returns null, with nothing changed, when the location is not
// found.
GlobalLocationData* InvasionEventManager::PlaceBattles(const PlayerInvasionEvent& event, bool resume) {
  const titledata::InvasionEventConfig config = TitleData::invasionEventData.GetInvasionEventConfig(event.id);
  GlobalLocationsManager* map = GlobalLocationsManager::Instance();
  GlobalLocationData* location = map ? map->GetGlobalLocationDataByUID(config.map_location) : nullptr;
  if (!location) return nullptr;
  // Read before the loop rewrites the WasCompleted flags, so the count reflects the progress from
  // before this placement.
  const int completed = resume ? location->MainLocationsCompleted() : 0;
  AssetManager* assets = AssetManager::Instance();
  for (size_t i = 0; i < config.battles.size(); ++i) {
    // With five battles and three points, battles 0 to 2 are placed, then the error is logged and
    // the rest are dropped. The location itself is still opened below.
    if (i >= location->PointLocations.size()) {
      engine::Log::Error(kPrefix + "Too many battles set for global location " + location->UID +
                         ", related to invasion " + event.id);
      break;
    }
    PointLocationData* point = location->PointLocations[i].get();
    if (!point) continue;
    const titledata::InvasionBattleConfig battle = TitleData::invasionEventData.GetInvasionBattleConfig(config.battles[i]);
    const titledata::LootboxReward reward = battle.GetReward();
    if (resume) {
      // With completed at 2 and four points, points 0 and 1 become completed and unlocked. Point 2
      // is not completed, keeps the lock state it had and locks point 3. With completed at 0,
      // point 0 is open and every later battle's point is locked by the one before it.
      const bool done = static_cast<int>(i) < completed;
      if (i == 0) point->IsLocked = false;
      point->WasCompleted = done;
      if (done && i > 0) point->IsLocked = false;
      if (!done && i + 1 < location->PointLocations.size() && location->PointLocations[i + 1]) {
        location->PointLocations[i + 1]->IsLocked = true;
      }
      // The server pays a resumed battle from its lootbox; the preview shows only gunpowder.
      point->SoftCurrencyReward = 0;
      point->HardCurrencyReward = 0;
      point->FoodReward = 0;
    } else {
      // A new event starts from its first battle, as the server does: wins of an earlier
      // event at this location do not carry over.
      point->WasCompleted = false;
      point->IsLocked = i > 0;
      point->SoftCurrencyReward = reward.GetMaxSC();
      point->HardCurrencyReward = reward.GetMaxHC();
      point->FoodReward = reward.GetMaxFood();
      point->GunpowderReward = reward.GetMaxGunpowder();
    }
    point->BattleCost = battle.food_cost;
    // The point objects are reused, so loot, unlocks and enemies from their previous content must
    // be cleared before the new battle is filled in.
    point->GlobalLocationUnlockedAfterWonBattle.clear();
    point->id_invasion = event.id;
    point->id_battle_invasion = battle.battle_id;
    point->EnvironmentPrefab = assets ? assets->GetEnvironment(battle.battle_location).value_or("") : "";
    point->LootType = PointLocationData::BattleLootType::NONE;
    point->IconType = PointLocationData::IconLocalPointType::NONE;
    point->LootsData.clear();
    point->lootbox = reward;
    point->lootboxRewardDrawn = false;
    point->EnemiesData.clear();
    point->Enemies.clear();
    for (const titledata::FactoredEnemy& factored : battle.enemies) {
      // The same scaled config feeds both the template lookup and the stats, so the two enemy
      // lists describe the same enemy.
      const titledata::EnemyConfig scaled = factored.GetFactoredEnemyConfig();
      std::shared_ptr<const EnemyData> found;
      try {
        // A missing asset manager or enemy table leaves the pointer null and ends in the same
        // logged skip as an unknown enemy.
        if (assets && assets->enemyData) found = assets->GetEnemyData(scaled);
      } catch (const std::invalid_argument&) {
        // An unknown kind or faction has no template either.
      }
      if (!found) {
        // The two lists stay index-aligned: an enemy without its template is left out.
        engine::Log::Error(kPrefix + "No enemy template for " + factored.enemy_id + " of battle " + battle.battle_id);
        continue;
      }
      point->EnemiesData.push_back(*found);
      point->Enemies.push_back(GetLocalPointEnemyFromInvasionEnemyConfig(scaled));
    }
  }
  // Kept on resume, so GetGlobalLocationUIDWithAvailableBattles goes on skipping a location whose
  // battles are already won.
  if (!resume) location->BattlesWereCompleted = false;
  // A running event opens its location, as the server's record of it says.
  location->IsLocked = false;
  location->WasStarted = true;
  location->WasFinished = false;
  // This is the event's full duration; the time still left is sent separately in the resumed
  // notice.
  location->EventTimeDuration = event.duration;
  return location;
}

GlobalLocationData* InvasionEventManager::LoadEventGlobalLocationData(const PlayerInvasionEvent& event) {
  engine::Log::Info(kPrefix + "Load Event Global Location Data: " + engine::json::Dump(event));
  return PlaceBattles(event, false);
}

void InvasionEventManager::ResumeEventGlobalLocationData(const PlayerInvasionEvent& event) {
  Log("Resume Event Global Location Data. ID [" + event.id + "], remaining time: [" +
      std::to_string(event.RealTimeRemaining()) + "]");
  GlobalLocationData* location = PlaceBattles(event, true);
  if (!location) return;
  GameEvents::OnGlobalLocationEventResumed.Invoke(location->UID, static_cast<int64_t>(event.RealTimeRemaining()));
}

// The id is taken by value because callers pass the one stored in the list entry that is erased
// here, and because it is needed again after the await.
engine::Task<void> InvasionEventManager::FinishInvasionEvent(std::string eventId) {
  const engine::Ref<InvasionEventManager> self = refAs<InvasionEventManager>();
  // Out of the list before the call, so the next frames do not finish it again.
  std::erase_if(_currentInvokedEvents, [&](const PlayerInvasionEvent& e) { return e.id == eventId; });
  PlayerInvasionProgressResponse reply;
  std::string failure;
  try {
    reply = co_await PlayerService()->FinishInvasionEvent(eventId);
  } catch (const std::exception& e) {
    failure = e.what();
    // The text doubles as the error marker, so an exception with an empty message needs a
    // placeholder or it would be taken for success.
    if (failure.empty()) failure = "unknown";
  }
  // Checked before the manager itself: a failure is reported and rethrown even if the manager has
  // gone, since this branch uses none of its members.
  if (!failure.empty()) {
    engine::Log::Error(kPrefix + "Event has finished. Error: " + failure);
    Report(ErrorManager::GameExceptionType::FINISH_INVASION, "Event has finished. Error: " + failure);
    throw std::runtime_error("Event has finished. Error: " + failure);
  }
  if (!self) co_return;
  if (!reply.success) {
    engine::Log::Error(kPrefix + "ErrorCode: [" + reply.errorCode + "]");
    co_return;
  }
  _playerIsAtThisEvent.reset();
  GlobalLocationsManager* map = GlobalLocationsManager::Instance();
  GlobalLocationData* location = LocationOf(eventId);
  // Compares pointers, so only the very location the player has selected counts; an event ending
  // elsewhere finishes without this notice.
  if (!map || !location || map->GlobalLocationSelected.get() != location) co_return;
  PlayerData* player = PlayerData::Instance();
  if (player && player->CurrentScreen() == ScreenType::INTERNAL_VIEW) {
    GameEvents::OnEventWherePlayerIsHasFinished.Invoke(*location);
  } else {
    // The player has the location selected but is not in its internal view, so ScreenHasChanged
    // delivers the notice when that view opens.
    _playerIsAtThisEvent = map->GlobalLocationSelected;
  }
}

void InvasionEventManager::ScreenHasChanged(ScreenType screen) {
  if (screen == ScreenType::INTERNAL_VIEW && _playerIsAtThisEvent) {
    // Moved out before the notice goes out, so a handler that changes the screen again cannot
    // trigger it twice, and the local pointer keeps the location alive during the call.
    const std::shared_ptr<GlobalLocationData> location = std::move(_playerIsAtThisEvent);
    _playerIsAtThisEvent.reset();
    GameEvents::OnEventWherePlayerIsHasFinished.Invoke(*location);
  }
  if (showEventNotificationOnGlobalView && (screen == ScreenType::GLOBAL_VIEW || screen == ScreenType::ZIZERIZ)) {
    if (TutorialCompleted()) {
      if (!playerInvasionProgressData.currentInvokedEvents.empty()) {
        TellPlayer(
            TitleData::invasionEventData.GetInvasionEventConfig(playerInvasionProgressData.currentInvokedEvents[0].id));
      }
    } else {
      GameEvents::OnFirstScoutingEventHasStarted.Invoke();
    }
    showEventNotificationOnGlobalView = false;
  }
}

// Sends the remaining time of each live event afresh, leaving the battles and locks as they are.
// Expired events are left for Update to finish.
void InvasionEventManager::ResumeFromBackground() {
  for (const PlayerInvasionEvent& event : _currentInvokedEvents) {
    const GlobalLocationData* location = LocationOf(event.id);
    if (location) {
      GameEvents::OnGlobalLocationEventResumed.Invoke(location->UID, static_cast<int64_t>(event.RealTimeRemaining()));
    }
  }
}

// Lowering isInit stops Update, so no countdown or request runs for the cleaned profile until Init
// has completed again.
void InvasionEventManager::CleanData() {
  _currentInvokedEvents.clear();
  isInit = false;
}

// Skips the chapter, maximum and cooldown checks that regular requests go through, yet a granted
// event is recorded and announced the same way.
engine::Task<void> InvasionEventManager::DebugInvokeInvasionEvent(std::string eventId) {
  const engine::Ref<InvasionEventManager> self = refAs<InvasionEventManager>();
  const PlayerInvasionProgressResponse reply = co_await PlayerService()->StartInvasionEvent(eventId, true);
  if (self && reply.success) AddInvasionToPlayerProgress(reply.playerInvasionProgress);
}

// Ends every live event regardless of its time, walking backwards with the same index check as
// Update because each call erases from the list.
void InvasionEventManager::DebugFinishInvasionEvent() {
  for (size_t i = _currentInvokedEvents.size(); i-- > 0;) {
    if (i < _currentInvokedEvents.size()) FinishInvasionEvent(_currentInvokedEvents[i].id).Forget();
  }
}

}  // namespace burrow
