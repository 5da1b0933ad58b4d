/*
 * Runs the account, food and gunpowder trainings of dwellers through one manager template, with
 * each track's differences held in a ResourceTrack table that TrackOf picks by manager type. A
 * move into the track's room starts a training. Update counts it down, the finish call tells the
 * server, Collect or SpeedUpTraining raises the level, and a pause leads to the next start. The
 * state lives in the UnitInfoData fields of the track, and _currentDwellersTraining lists the
 * records to count down. Collect and SpeedUpTraining change the local state first and take it back
 * when the server refuses or the call fails. Init has to run before Update does anything.
 */
#include "dwellers/DwellersResourceTraining.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "backend/records/DwellerRecords.h"
#include "backend/records/ProfileRecordsState.h"
#include "backend/records/ZizerizModuleData.h"
#include "backend/service/IBackendService.h"
#include "core/ErrorManager.h"
#include "core/GameEvents.h"
#include "core/SpeedUpPrice.h"
#include "core/signin/MyProfile.h"
#include "core/signin/TitleData.h"
#include "dwellers/DwellersManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "player/GameSceneManagers.h"
#include "player/PlayerData.h"
#include "ui/services/MyAnalytics.h"

namespace burrow {

// Named rather than anonymous: the coroutine frames of the manager hold these types.
namespace resource_training {

using Types = ZizerizModuleSettingData::ZizerizModuleTypes;
using ExceptionType = ErrorManager::GameExceptionType;

// What a collection or speed-up reply says, whatever its track.
struct LevelReply {
  bool success = false;
  std::string error;
  int level = 0;
  int hc = 0;
  bool updatePlayerMissions = false;
  PlayerMissionsData playerMissionsData;
};
// The member pointer Level is a template argument, so r.*Level reads accountLevel, foodLevel or
// gunpowderLevel without a branch. The task is taken by value, so this coroutine's frame owns it
// while it waits.
template <class Reply, int Reply::* Level>
engine::Task<LevelReply> ToLevelReply(engine::Task<Reply> call) {
  const Reply r = co_await call;
  co_return LevelReply{r.success, r.error, r.*Level, r.hc, r.updatePlayerMissions, r.playerMissionsData};
}

// Texts of one failing operation: the log's step, the report's text, the report's type.
struct Fault {
  const char* log;
  const char* report;
  ExceptionType type;
};

// Everything in which the three tracks differ.
struct ResourceTrack {
  const char* manager;
  const char* name;  // "Account", "Food", "Gunpowder" as the logs spell it
  const char* levelName;  // the level's name in the start and collection logs
  // Compared with the room's SettingsDataUID when a dweller moves, while InTrackRoom compares
  // roomType on the frame checks. Both must describe the same kind of room, or a training started
  // by a move would be removed on the next Update.
  const char* kindUID;
  Types roomType;
  int UnitInfoData::* level;
  bool UnitInfoData::* training;
  int64_t UnitInfoData::* start;
  int UnitInfoData::* duration;
  bool UnitInfoData::* completed;
  bool UnitInfoData::* canTrainAgain;
  // Seconds left, counted down by Countdown, which ignores a value of 0 or less.
  float UnitInfoData::* remaining;
  // Seconds of pause before the next training starts by itself. A negative value means that no
  // restart is due.
  float UnitInfoData::* restart;
  void (UnitInfoData::*startTrack)(int64_t, int);
  void (UnitInfoData::*cancelTrack)();
  // Seconds, whereas wireStart and start are server times in milliseconds; the elapsed time is
  // therefore divided by 1000 before the two are compared.
  int DwellerData::* wireDuration;
  int64_t DwellerData::* wireStart;
  // Length in seconds of the dweller's next training. A result of 0 keeps a move into the room
  // from starting one.
  int (*nextDuration)(const PlayerData&, const UnitInfoData&);
  engine::Task<PlayerDwellersDataResponse> (IBackendService::*startCall)(std::string);
  engine::Task<> (IBackendService::*finishCall)(std::string);
  engine::Task<LevelReply> (*speedUpCall)(IBackendService&, std::string);
  engine::Task<LevelReply> (*collectCall)(IBackendService&, std::string);
  engine::Task<LevelReply> (*cancelCall)(IBackendService&, std::string);
  void (*trackSpeedUp)(const std::string&, int, int);
  Fault startFault, finishFault, collectFault, speedUpFault;
  const char* moveIn;   // the move logs; none for the account track
  const char* moveOut;
};

// Builds a lambda without captures, which converts to the plain function pointers of
// ResourceTrack. It hides the track's reply type behind LevelReply.
#define BURROW_LEVEL_CALL(Reply, field, Function) \
  [](IBackendService& s, std::string uid) { return ToLevelReply<Reply, &Reply::field>(s.Function(std::move(uid))); }

// The two null texts at the end keep DwellerMovedBetweenModules from logging moves for this track;
// the moves themselves are handled as for the others.
const ResourceTrack kAccount{
    "DwellersTrainingAccountManager", "Account", "account", "zizeriz_module_account_office", Types::ACCOUNT_OFFICE,
    &UnitInfoData::AccountLevel, &UnitInfoData::IsAccountTraining, &UnitInfoData::TimestampStartAccountTraining,
    &UnitInfoData::AccountTrainingDuration, &UnitInfoData::AccountTrainingWasCompleted,
    &UnitInfoData::CanAccountTrainAgain, &UnitInfoData::AccountTrainingRemainingTime,
    &UnitInfoData::TimeToRestartNextLevelAccountTraining, &UnitInfoData::StartAccountTraining,
    &UnitInfoData::CancelAccountTraining, &DwellerData::accountTrainingDuration,
    &DwellerData::timestampStartAccountTraining,
    [](const PlayerData& p, const UnitInfoData& d) { return p.GetAccountTrainingSettingsData(d).duration; },
    &IBackendService::StartAccountTrainingDwellerAsync, &IBackendService::FinishAccountTrainingDwellerAsync,
    BURROW_LEVEL_CALL(DwellerAccountTrainingResponse, accountLevel, SpeedUpDwellerAccountTrainingAsync),
    BURROW_LEVEL_CALL(DwellerAccountTrainingResponse, accountLevel, CollectAccountTrainingCompletedAsync),
    BURROW_LEVEL_CALL(DwellerAccountTrainingResponse, accountLevel, CancelAccountTrainingAsync),
    &MyAnalytics::TrackSpeedUpAccountTrainingUnit,
    {"Error starting to train dweller", "Error starting training dweller. Error: ",
     ExceptionType::START_ACCOUNT_TRAINING_DWELLER},
    {"Finish dweller training", "Error finishing training dweller. Error: ",
     ExceptionType::FINISH_ACCOUNT_TRAINING_DWELLER},
    {"Collect account training completed", "Error trying to collect account training dweller. Error: ",
     ExceptionType::COLLECT_ACCOUNT_TRAINING_DWELLER},
    {"Speed up training", "Error trying to Speed Up training dweller. Error: ",
     ExceptionType::SPEED_UP_ACCOUNT_TRAINING_DWELLER},
    nullptr, nullptr};

const ResourceTrack kFood{
    "DwellersTrainingFoodManager", "Food", "Food", "zizeriz_module_kitchen", Types::KITCHEN, &UnitInfoData::FoodLevel,
    &UnitInfoData::IsFoodTraining, &UnitInfoData::TimestampStartFoodTraining, &UnitInfoData::FoodTrainingDuration,
    &UnitInfoData::FoodTrainingWasCompleted, &UnitInfoData::CanFoodTrainAgain,
    &UnitInfoData::FoodTrainingRemainingTime, &UnitInfoData::TimeToRestartNextLevelFoodTraining,
    &UnitInfoData::StartFoodTraining, &UnitInfoData::CancelFoodTraining, &DwellerData::foodTrainingDuration,
    &DwellerData::timestampStartFoodTraining,
    [](const PlayerData& p, const UnitInfoData& d) { return p.GetFoodTrainingSettingsData(d).duration; },
    &IBackendService::StartFoodTrainingDwellerAsync, &IBackendService::FinishFoodTrainingDwellerAsync,
    BURROW_LEVEL_CALL(DwellerFoodTrainingResponse, foodLevel, SpeedUpDwellerFoodTrainingAsync),
    BURROW_LEVEL_CALL(DwellerFoodTrainingResponse, foodLevel, CollectFoodTrainingCompletedAsync),
    BURROW_LEVEL_CALL(DwellerFoodTrainingResponse, foodLevel, CancelFoodTrainingAsync),
    &MyAnalytics::TrackSpeedUpFoodTrainingUnit,
    // A food start failure used to escape its task; it is reported as the account track's.
    {"Error starting to train dweller", "Error starting training dweller. Error: ",
     ExceptionType::START_FOOD_TRAINING_DWELLER},
    {"Finish dweller Food training", "Error finishing Food training dweller. Error: ",
     ExceptionType::FINISH_FOOD_TRAINING_DWELLER},
    {"Collect Food training completed", "Error trying to collect Food training dweller. Error: ",
     ExceptionType::COLLECT_FOOD_TRAINING_DWELLER},
    {"Speed up Food training", "Error trying to Speed Up Food training dweller. Error: ",
     ExceptionType::SPEED_UP_FOOD_TRAINING_DWELLER},
    "<color=green> Move Dweller: {0} to Kitchen and Start Food Training</color>",
    "<color=red> Move Dweller: {0} outside Kitchen and Cancel Food Training</color>"};

const ResourceTrack kGunpowder{
    "DwellersTrainingGunpowderManager", "Gunpowder", "Gunpowder", "zizeriz_module_armourer_academy",
    Types::ARMOURER_ACADEMY, &UnitInfoData::GunpowderLevel, &UnitInfoData::IsGunpowderTraining,
    &UnitInfoData::TimestampStartGunpowderTraining, &UnitInfoData::GunpowderTrainingDuration,
    &UnitInfoData::GunpowderTrainingWasCompleted, &UnitInfoData::CanGunpowderTrainAgain,
    &UnitInfoData::GunpowderTrainingRemainingTime, &UnitInfoData::TimeToRestartNextLevelGunpowderTraining,
    &UnitInfoData::StartGunpowderTraining, &UnitInfoData::CancelGunpowderTraining,
    &DwellerData::gunpowderTrainingDuration, &DwellerData::timestampStartGunpowderTraining,
    [](const PlayerData& p, const UnitInfoData& d) { return p.GetGunpowderTrainingSettingsData(d).duration; },
    &IBackendService::StartGunpowderTrainingDwellerAsync, &IBackendService::FinishGunpowderTrainingDwellerAsync,
    BURROW_LEVEL_CALL(DwellerGunpowderTrainingResponse, gunpowderLevel, SpeedUpDwellerGunpowderTrainingAsync),
    BURROW_LEVEL_CALL(DwellerGunpowderTrainingResponse, gunpowderLevel, CollectGunpowderTrainingCompletedAsync),
    BURROW_LEVEL_CALL(DwellerGunpowderTrainingResponse, gunpowderLevel, CancelGunpowderTrainingAsync),
    &MyAnalytics::TrackSpeedUpGunpowderTrainingUnit,
    {"Error starting to train dweller", "Error starting training dweller. Error: ",
     ExceptionType::START_GUNPOWDER_TRAINING_DWELLER},
    {"Finish dweller Gunpowder training", "Error finishing Gunpowder training dweller. Error: ",
     ExceptionType::FINISH_GUNPOWDER_TRAINING_DWELLER},
    {"Collect Gunpowder training completed", "Error trying to collect Gunpowder training dweller. Error: ",
     ExceptionType::COLLECT_GUNPOWDER_TRAINING_DWELLER},
    {"Speed up Gunpowder training", "Error trying to Speed Up Gunpowder training dweller. Error: ",
     ExceptionType::SPEED_UP_GUNPOWDER_TRAINING_DWELLER},
    "<color=green> Move Dweller: {0} to Armourer and Start Gunpowder Training</color>",
    "<color=red> Move Dweller: {0} outside Armourer and Cancel Gunpowder Training</color>"};

#undef BURROW_LEVEL_CALL

// Declared without a general body: a manager type that has no specialization below fails at link
// time instead of running with the wrong table.
template <class Self>
const ResourceTrack& TrackOf();
template <>
const ResourceTrack& TrackOf<DwellersTrainingAccountManager>() {
  return kAccount;
}
template <>
const ResourceTrack& TrackOf<DwellersTrainingFoodManager>() {
  return kFood;
}
template <>
const ResourceTrack& TrackOf<DwellersTrainingGunpowderManager>() {
  return kGunpowder;
}

// Replaces {0}, {1} and so on by the arguments in order: "Dweller: {0}, level: {1}" with "u7" and
// "3" gives "Dweller: u7, level: 3". The search goes on behind the inserted text, so an argument
// that contains its own placeholder cannot loop for ever.
std::string Format(std::string text, const std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string key = "{" + std::to_string(i) + "}";
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + args[i].size())) {
      text.replace(at, key.size(), args[i]);
    }
  }
  return text;
}

// findRoom is a hook that may be unset. A missing hook or an empty uid gives null, which callers
// treat as no room.
ZizerizModuleData* RoomOf(const std::string& uid) {
  return DwellersManager::findRoom && !uid.empty() ? DwellersManager::findRoom(uid) : nullptr;
}
// A dweller's own room, asked every frame: through the dweller's hint.
ZizerizModuleData* RoomOf(const UnitInfoData& dweller) {
  return dweller.ModuleUID.empty() ? nullptr : DwellersManager::RoomOf(dweller);
}

// Throws instead of returning null, so a missing player or backend ends in the same catch as a
// failed call. Call it inside the try block, or the exception leaves the coroutine without the
// rollback and the report.
std::shared_ptr<IBackendService> Service() {
  const PlayerData* player = PlayerData::Instance();
  std::shared_ptr<IBackendService> service = player ? player->BackendService() : nullptr;
  if (!service) throw std::runtime_error("no backend service");
  return service;
}

// Writes the log line first, then raises the event with the track's own exception type, so
// listeners can tell which operation of which track failed.
void Report(const Fault& fault, const std::string& message) {
  engine::Log::Error(std::string(fault.log) + ". Error: " + message);
  GameEvents::OnThrowException.Invoke(ErrorManager::GameException{ErrorManager::GameExceptionOrigin::CLIENT_LOGIC,
                                                                   fault.type, fault.report + message});
}

// Missions are replaced only when the server flags them as changed. Without a player or scene
// managers the data is dropped.
void ApplyMissions(const LevelReply& reply) {
  if (!reply.updatePlayerMissions) return;
  const PlayerData* player = PlayerData::Instance();
  if (player && player->SceneManagers()) player->SceneManagers()->UpdatePlayerMissions(reply.playerMissionsData);
}

}  // namespace resource_training

using namespace resource_training;

// Copies the speed-up prices, so TitleData must be filled by now; later changes reach
// GetTrainingCost only through another Init. The announcement comes last, when the manager is
// ready to be used.
template <class Self>
void DwellersResourceTrainingManager<Self>::Init() {
  _freeRemainingTime = TitleData::gameData.speedUpFreeTime;
  _unitTime = TitleData::gameData.speedUpUnitTime;
  _costPerUnitTime = TitleData::gameData.speedUpCostPerUnitTime;
  _currentDwellersTraining.clear();
  _wasInitialized = true;
  GameSceneManagers::Announce(TrackOf<Self>().manager);
}

// Each handler added here has its Remove in OnDestroy; keep the two in step, so that no event
// still refers to a manager that is gone.
template <class Self>
void DwellersResourceTrainingManager<Self>::Awake() {
  GameEvents::MoveDwellerFromOneModuleToAnother.Add(this, &DwellersResourceTrainingManager::DwellerMovedBetweenModules);
  GameEvents::OnResumeFromBackground.Add(this, &DwellersResourceTrainingManager::LoadUnitsTrainingProgressFromBackground);
}

template <class Self>
void DwellersResourceTrainingManager<Self>::OnDestroy() {
  GameEvents::MoveDwellerFromOneModuleToAnother.Remove(this,
                                                       &DwellersResourceTrainingManager::DwellerMovedBetweenModules);
  GameEvents::OnResumeFromBackground.Remove(this,
                                            &DwellersResourceTrainingManager::LoadUnitsTrainingProgressFromBackground);
}

// The same dt feeds the countdown and the restart pause. A training that ends in Countdown is
// flagged completed at once, so CheckRestartTraining passes over it in the same frame.
template <class Self>
void DwellersResourceTrainingManager<Self>::Update() {
  if (!_wasInitialized) return;
  const float dt = engine::Time::deltaTime();
  Countdown(dt);
  CheckForRemovingUnits();
  CheckRestartTraining(dt);
}

// Completed records stay in the list, skipped here, until they are collected or removed. A dweller
// without a room also counts as at max level and does not count down.
template <class Self>
void DwellersResourceTrainingManager<Self>::Countdown(float dt) {
  const ResourceTrack& t = TrackOf<Self>();
  // The size is fixed before the walk, so a record appended by a completion handler starts
  // counting on the next frame. The second test in the loop covers a list that got shorter
  // meanwhile.
  const size_t count = _currentDwellersTraining.size();
  for (size_t i = 0; i < count && i < _currentDwellersTraining.size(); ++i) {
    // Nothing here changes the list before the completion: held only for that.
    UnitInfoData* d = _currentDwellersTraining[i].get();
    if (!d || d->*t.completed || !(d->*t.training) || IsAtMaxLevel(*d)) continue;
    float& remaining = d->*t.remaining;
    if (remaining <= 0) continue;
    // With 0.01 s left and a dt of 0.016 the result is clamped to 0 and the training ends below.
    // The upper bound also cuts a remaining time longer than the training itself.
    remaining = std::clamp(remaining - dt, 0.0f, static_cast<float>(std::max(0, d->*t.duration)));
    if (remaining > 0) continue;
    // The flags change before the finish call goes out. The call takes several frames, and a
    // record still marked as training could be finished again.
    d->*t.completed = true;
    d->*t.canTrainAgain = false;
    d->*t.training = false;
    d->*t.duration = 0;
    CompleteTraining(_currentDwellersTraining[i]).Forget();
  }
}

// Drops null entries and dwellers that have left the track's room or reached its max level, for
// instance through a collection. A dropped dweller has its track cancelled before listeners hear
// of it.
template <class Self>
void DwellersResourceTrainingManager<Self>::CheckForRemovingUnits() {
  const ResourceTrack& t = TrackOf<Self>();
  for (size_t i = 0; i < _currentDwellersTraining.size();) {
    if (const UnitInfoData* kept = _currentDwellersTraining[i].get(); kept && InTrackRoom(*kept) && !IsAtMaxLevel(*kept)) {
      ++i;
      continue;
    }
    // This copy of the pointer keeps the entry usable for the cancel and the event after it is
    // erased. The index stays put because the next entry moves into the gap: erasing B from A, B,
    // C leaves C at index 1.
    const std::shared_ptr<UnitInfoData> d = _currentDwellersTraining[i];
    _currentDwellersTraining.erase(_currentDwellersTraining.begin() + static_cast<std::ptrdiff_t>(i));
    if (!d) continue;
    (d.get()->*t.cancelTrack)();
    OnStopTraining.Invoke(*d);
  }
}

// Starts the next training of dwellers who stay in the room once their pause is over. It walks the
// whole roster rather than the training list, so a dweller who is not listed can restart too.
template <class Self>
void DwellersResourceTrainingManager<Self>::CheckRestartTraining(float dt) {
  const ResourceTrack& t = TrackOf<Self>();
  const DwellersManager* roster = DwellersManager::Instance();
  if (!roster) return;
  // The roster as it stood when the walk began: a start may change it, so it is copied
  // before the first one, and not at all in the frames that start none.
  const std::vector<std::shared_ptr<UnitInfoData>>& live = roster->Dwellers;
  std::vector<std::shared_ptr<UnitInfoData>> copy;
  bool copied = false;
  for (size_t i = 0, n = live.size(); i < n; ++i) {
    // Until a start is due the live list is read; afterwards the copy is. If B in A, B, C starts,
    // C is read from the copy, even if that start changed the roster. The start itself uses
    // copy[i] because d may then refer into the live list.
    const std::shared_ptr<UnitInfoData>& d = copied ? copy[i] : live[i];
    // The flags first: the room look-ups are the dear part.
    if (!d || d.get()->*t.training || d.get()->*t.completed || !(d.get()->*t.canTrainAgain) || !InTrackRoom(*d) ||
        IsAtMaxLevel(*d)) {
      continue;
    }
    float& pause = d.get()->*t.restart;
    // A pause of exactly 0 is not skipped: it stays 0 after the clamp and starts the training in
    // this frame.
    if (pause < 0) continue;
    pause = std::clamp(pause - dt, 0.0f, std::max(0.0f, TimeToRestartTraining));
    if (pause > 0) continue;
    if (!copied) {
      copy = live;
      copied = true;
    }
    if (_canDebug) engine::Log::Info("dweller " + copy[i]->UID + " on <b>restart " + t.name + " training</b>");
    StartDwellerTraining(copy[i]).Forget();
  }
}

template <class Self>
bool DwellersResourceTrainingManager<Self>::InTrackRoom(const UnitInfoData& dweller) const {
  const ZizerizModuleData* room = RoomOf(dweller);
  return room && room->Type() == TrackOf<Self>().roomType;
}

// Keeps one entry per UID, so callers may append without checking. The roster's own shared pointer
// is preferred since it shares ownership. A record the roster does not hold is listed by bare
// address and must outlive its entry.
template <class Self>
void DwellersResourceTrainingManager<Self>::Append(UnitInfoData& dweller) {
  if (Exist(dweller.UID)) return;
  const DwellersManager* roster = DwellersManager::Instance();
  std::shared_ptr<UnitInfoData> shared = roster ? roster->GetDwellerDataByUID(dweller.UID) : nullptr;
  if (shared.get() != &dweller) {
    // A record outside the roster: listed without owning it.
    shared = std::shared_ptr<UnitInfoData>(std::shared_ptr<UnitInfoData>(), &dweller);
  }
  _currentDwellersTraining.push_back(std::move(shared));
}

template <class Self>
bool DwellersResourceTrainingManager<Self>::Exist(const std::string& uid) const {
  return std::any_of(_currentDwellersTraining.begin(), _currentDwellersTraining.end(),
                     [&](const auto& d) { return d && d->UID == uid; });
}

// Removes the entry without cancelling the track or raising an event, unlike
// CheckForRemovingUnits. Null entries are left for that method.
template <class Self>
void DwellersResourceTrainingManager<Self>::RemoveFromList(const UnitInfoData& dweller) {
  std::erase_if(_currentDwellersTraining, [&](const auto& d) { return d && d->UID == dweller.UID; });
}

// Asks the server for a start, used when a pause runs out. The dweller is marked as training
// before the call, and gets its duration and its list entry from the reply.
template <class Self>
engine::Task<> DwellersResourceTrainingManager<Self>::StartDwellerTraining(std::shared_ptr<UnitInfoData> dweller) {
  const ResourceTrack& t = TrackOf<Self>();
  if (!dweller || dweller.get()->*t.training) co_return;
  // The manager may be destroyed while the coroutine waits. This reference then tests false, and
  // the code after the wait leaves before using its members.
  const engine::Ref<Self> self = this->template refAs<Self>();
  (dweller.get()->*t.cancelTrack)();
  // Set after the cancel and before the wait: this flag makes CheckRestartTraining and a second
  // call pass the dweller over while the request is under way.
  dweller.get()->*t.training = true;
  engine::Log::Info(Format(std::string("<color=green> BEFORE BACKEND RESPONSE - Start ") + t.name +
                               " Training - Dweller: {0}, current " + t.levelName + " level: {1}</color>",
                           {dweller->UID, std::to_string(dweller.get()->*t.level)}));
  try {
    // Unary * binds tighter than .*, so this calls the member function startCall on the service
    // object that the pointer refers to.
    auto call = (*Service().*t.startCall)(dweller->UID);
    const PlayerDwellersDataResponse reply = co_await call;
    if (!self) co_return;
    // Thrown into the catch below, so a refusal clears the track and is reported just like a
    // failed connection. The error code stands in when the text is empty.
    if (!reply.success) throw std::runtime_error(reply.error.empty() ? reply.errorCode : reply.error);
    const DwellerData record = GetDwellerDataFromResponse(dweller->UID, reply.playerDwellersData.dwellers);
    // An empty uid is how GetDwellerDataFromResponse says that it found nothing.
    if (record.uid.empty()) {
      // No duration to count down: the start is asked again after the pause, rather than
      // shown running at 0 s for ever.
      engine::Log::Warning(std::string("Start ") + t.name + " training of dweller " + dweller->UID +
                           ": the reply has no record of the dweller; it is asked again");
      (dweller.get()->*t.cancelTrack)();
      dweller.get()->*t.canTrainAgain = true;
      dweller.get()->*t.restart = TimeToRestartTraining;
      co_return;
    }
    // The server's clock, not the device's: LoadUnitsTrainingProgressFromBackground later
    // subtracts this from a server time.
    dweller.get()->*t.start = reply.now;
    if (record.*t.wireDuration <= 0) {
      // Over as it starts: completed, to be collected.
      MarkTrainingAsCompleted(*dweller);
      CompleteTraining(dweller).Forget();
      co_return;
    }
    dweller.get()->*t.duration = record.*t.wireDuration;
    dweller.get()->*t.remaining = static_cast<float>(record.*t.wireDuration);
    engine::Log::Info(Format(std::string("<color=blue> POST BACKEND RESPONSE - Start ") + t.name +
                                 " Training - Dweller: {0}, current " + t.name + " level: {1}</color>",
                             {dweller->UID, std::to_string(dweller.get()->*t.level)}));
    StartTraining(*dweller);
  } catch (const std::exception& e) {
    if (!self) co_return;
    // Not "starting" for ever: the track is cleared, and the next move in begins anew.
    (dweller.get()->*t.cancelTrack)();
    Report(t.startFault, e.what());
  }
}

template <class Self>
void DwellersResourceTrainingManager<Self>::StartTraining(UnitInfoData& dweller) {
  Append(dweller);
  OnStartTraining.Invoke(dweller);
}

// Starts the track locally, with the expected duration and no backend call of its own;
// ApplyMoveReply later puts the server's figures in. A move that does not touch a room of this
// kind changes nothing.
template <class Self>
void DwellersResourceTrainingManager<Self>::DwellerMovedBetweenModules(std::string dwellerUID,
                                                                       std::string previousModuleUID,
                                                                       std::string newModuleUID) {
  const ResourceTrack& t = TrackOf<Self>();
  const DwellersManager* roster = DwellersManager::Instance();
  const std::shared_ptr<UnitInfoData> d = roster ? roster->GetDwellerDataByUID(dwellerUID) : nullptr;
  if (!d) return;
  const ZizerizModuleData* to = RoomOf(newModuleUID);
  const ZizerizModuleData* from = RoomOf(previousModuleUID);
  // The destination is tested first, so a move from one kitchen to another keeps a running food
  // training instead of cancelling it. Only a move to some other place reaches the cancel branch.
  if (to && to->SettingsDataUID == t.kindUID) {
    // A completed training waits for its collection in this room as in the last one.
    if (d.get()->*t.training || d.get()->*t.completed || IsAtMaxLevel(*d)) return;
    const PlayerData* player = PlayerData::Instance();
    const int duration = player ? t.nextDuration(*player, *d) : 0;
    if (duration == 0) return;
    if (t.moveIn) engine::Log::Info(Format(t.moveIn, {d->UID}));
    (d.get()->*t.startTrack)(MyProfile::ServerNow(), duration);
    Append(*d);
    OnStartTraining.Invoke(*d);
  } else if (from && from->SettingsDataUID == t.kindUID) {
    if (t.moveOut) engine::Log::Info(Format(t.moveOut, {d->UID}));
    (d.get()->*t.cancelTrack)();
    OnCancelTraining.Invoke(*d);
  }
}

// Replaces the local guess made at the move by the server's start and duration. A dweller who has
// since left the room or stopped training is left alone, as is one whose record carries no
// duration.
template <class Self>
void DwellersResourceTrainingManager<Self>::ApplyMoveReply(UnitInfoData& dweller, const DwellerData& record) {
  const ResourceTrack& t = TrackOf<Self>();
  if (!(dweller.*t.training) || !InTrackRoom(dweller)) return;
  const int duration = record.*t.wireDuration;
  if (duration <= 0) return;
  const int64_t serverStart = record.*t.wireStart;
  dweller.*t.start = serverStart;
  dweller.*t.duration = duration;
  // With a start at 10000 ms, a server time of 25900 and a duration of 60, 15 whole seconds have
  // passed and 45 remain. If 70 s had passed, the clamp below gives 0.001 instead of -10, since
  // Countdown skips values of 0 or less.
  const int64_t elapsed = (MyProfile::ServerNow() - serverStart) / 1000;
  // Over already: the next countdown completes it rather than leaving it at 0 for ever.
  dweller.*t.remaining = std::clamp(static_cast<float>(duration - elapsed), 1e-3f, static_cast<float>(duration));
}

// No frames ran in the background, so progress is worked out from the server time instead of the
// countdown. A 120 s training begun 90.5 s ago has 90 elapsed seconds and resumes with 30; one
// whose time is up is marked and finished on the server.
template <class Self>
void DwellersResourceTrainingManager<Self>::LoadUnitsTrainingProgressFromBackground(int64_t serverMs) {
  const ResourceTrack& t = TrackOf<Self>();
  const DwellersManager* roster = DwellersManager::Instance();
  if (!roster) return;
  // A copy, because the events raised in the loop run handlers that might change the roster.
  const std::vector<std::shared_ptr<UnitInfoData>> dwellers = roster->Dwellers;
  for (const auto& d : dwellers) {
    if (!d || !InTrackRoom(*d)) continue;
    // Tested before the training flag: a completed training is announced again but not finished on
    // the server a second time.
    if (d.get()->*t.completed) {
      MarkTrainingAsCompleted(*d);
    } else if (d.get()->*t.training) {
      const int64_t elapsed = (serverMs - d.get()->*t.start) / 1000;
      if (elapsed >= d.get()->*t.duration) {
        MarkTrainingAsCompleted(*d);
        CompleteTraining(d).Forget();
      } else {
        ResumeDwellerTraining(*d, static_cast<float>(d.get()->*t.duration - elapsed));
      }
    }
  }
}

// Tells the server that the time is up and announces it once the call returns. The level does not
// change here; that waits for Collect. On failure the completed flag set by the caller stays.
template <class Self>
engine::Task<> DwellersResourceTrainingManager<Self>::CompleteTraining(std::shared_ptr<UnitInfoData> dweller) {
  const ResourceTrack& t = TrackOf<Self>();
  if (!dweller) co_return;
  try {
    auto call = (*Service().*t.finishCall)(dweller->UID);
    co_await call;
    OnCompleteTraining.Invoke(*dweller);
  } catch (const std::exception& e) {
    Report(t.finishFault, e.what());
  }
}

// Raises the level and notifies listeners before the server answers, so the game reacts at once.
// The reply then sets the real level, or unbooked undoes the step.
template <class Self>
engine::Task<> DwellersResourceTrainingManager<Self>::Collect(std::shared_ptr<UnitInfoData> dweller) {
  const ResourceTrack& t = TrackOf<Self>();
  if (!dweller) co_return;
  const engine::Ref<Self> self = this->template refAs<Self>();
  (dweller.get()->*t.cancelTrack)();
  dweller.get()->*t.restart = TimeToRestartTraining;
  engine::Log::Info(Format(std::string("<color=magenta><b>Collect ") + t.name + " Training</b> - Dweller: {0}, current " +
                               t.levelName + " level: {1}</color>",
                           {dweller->UID, std::to_string(dweller.get()->*t.level)}));
  // Kept as a value because IncreaseLevel cannot be undone by subtracting 1: it takes level 0 to
  // 2.
  const int levelBefore = dweller.get()->*t.level;
  IncreaseLevel(*dweller);
  OnCompleteTrainingWasCollected.Invoke(*dweller);
  // A collection the server did not book leaves the level where it was, and the track free
  // to start again after the pause, instead of stopped until the dweller is moved.
  const auto unbooked = [&] {
    dweller.get()->*t.level = levelBefore;
    dweller.get()->*t.canTrainAgain = true;
    dweller.get()->*t.restart = TimeToRestartTraining;
  };
  try {
    auto call = t.collectCall(*Service(), dweller->UID);
    const LevelReply reply = co_await call;
    if (!self) co_return;
    if (!reply.success) {
      engine::Log::Warning(std::string("Collect ") + t.name + " training of dweller " + dweller->UID + " was refused (" +
                           reply.error + "); it can train again");
      unbooked();
      co_return;
    }
    // Set anew, so the full pause counts from the reply and not from the moment of collecting.
    dweller.get()->*t.restart = TimeToRestartTraining;
    dweller.get()->*t.level = reply.level;
    dweller.get()->*t.canTrainAgain = true;
    dweller.get()->*t.completed = false;
    engine::Log::Info(Format(std::string("<color=magenta>Dweller {0} new ") + t.name +
                                 " level is <b>{1}</b>. It can " + t.name + " TRAIN again after {2} seconds!</color>",
                             {dweller->UID, std::to_string(reply.level), std::to_string(TimeToRestartTraining)}));
    ApplyMissions(reply);
  } catch (const std::exception& e) {
    if (!self) co_return;
    unbooked();
    Report(t.collectFault, e.what());
  }
}

// Takes the price and raises the level at once, then lets the server confirm. With 100 hard
// currency and a price of 30 the player sees 70, and 100 again if the call fails.
template <class Self>
engine::Task<> DwellersResourceTrainingManager<Self>::SpeedUpTraining(std::shared_ptr<UnitInfoData> dweller) {
  const ResourceTrack& t = TrackOf<Self>();
  PlayerData* player = PlayerData::Instance();
  if (!dweller || !player) co_return;
  const engine::Ref<Self> self = this->template refAs<Self>();
  // The price depends on the remaining time, so it is worked out before the track is cancelled
  // below. The same value is used for the charge, the refund and the analytics.
  const int price = GetTrainingCost(*dweller);
  if (player->HardCurrency < price) {
    GameEvents::OnErrorHardCurrencyNotEnough.Invoke();
    co_return;
  }
  const int levelBefore = dweller.get()->*t.level;
  (dweller.get()->*t.cancelTrack)();
  IncreaseLevel(*dweller);
  player->HardCurrency -= price;
  GameEvents::OnHardCurrencyHasChanged.Invoke();
  OnSpeedUpTraining.Invoke(*dweller);
  // A refused or failed speed-up cost nothing on the server: level and hard currency go back.
  const auto restore = [&] {
    dweller.get()->*t.level = levelBefore;
    if (PlayerData* p = PlayerData::Instance()) {
      p->HardCurrency += price;
      GameEvents::OnHardCurrencyHasChanged.Invoke();
    }
  };
  try {
    auto call = t.speedUpCall(*Service(), dweller->UID);
    const LevelReply reply = co_await call;
    if (!self) co_return;
    if (!reply.success) {
      restore();
      // The server found the training already over: the price is returned, and the dweller is
      // marked as completed and waits for Collect instead of a restart.
      if (reply.error == "TRAINING_COMPLETED") {
        MarkTrainingAsCompleted(*dweller);
      } else {
        dweller.get()->*t.canTrainAgain = true;
        dweller.get()->*t.restart = TimeToRestartTraining;
      }
      co_return;
    }
    dweller.get()->*t.restart = TimeToRestartTraining;
    dweller.get()->*t.level = reply.level;
    dweller.get()->*t.canTrainAgain = true;
    engine::Log::Info(Format(std::string("<color=magenta>Dweller {0} new ") + t.name + " level is <b>{1}</b>.</color>",
                             {dweller->UID, std::to_string(reply.level)}));
    t.trackSpeedUp(dweller->UID, reply.level, price);
    // The server's balance wins over the local subtraction. The event is raised again only if the
    // two differ.
    if (PlayerData* p = PlayerData::Instance(); p && reply.hc != p->HardCurrency) {
      p->HardCurrency = reply.hc;
      GameEvents::OnHardCurrencyHasChanged.Invoke();
    }
    ApplyMissions(reply);
  } catch (const std::exception& e) {
    if (!self) co_return;
    restore();
    dweller.get()->*t.canTrainAgain = true;
    dweller.get()->*t.restart = TimeToRestartTraining;
    Report(t.speedUpFault, e.what());
  }
}

// Unlike Collect and SpeedUpTraining this waits for the server's consent before touching the
// track. A refusal or an error leaves the training running as it was.
template <class Self>
engine::Task<> DwellersResourceTrainingManager<Self>::CancelTraining(std::shared_ptr<UnitInfoData> dweller) {
  const ResourceTrack& t = TrackOf<Self>();
  if (!dweller || !(dweller.get()->*t.training) || dweller.get()->*t.completed) co_return;
  const engine::Ref<Self> self = this->template refAs<Self>();
  try {
    auto call = t.cancelCall(*Service(), dweller->UID);
    const LevelReply reply = co_await call;
    if (!self || !reply.success) co_return;
    (dweller.get()->*t.cancelTrack)();
    OnCancelTraining.Invoke(*dweller);
  } catch (const std::exception&) {
    // Unreported: nothing in the game cancels a training through the server.
  }
}

// Brings a dweller to the state of waiting for collection. The completed flag is set after the
// cancel so that the cancel cannot wipe it, and Append makes sure the dweller is listed.
template <class Self>
void DwellersResourceTrainingManager<Self>::MarkTrainingAsCompleted(UnitInfoData& dweller) {
  const ResourceTrack& t = TrackOf<Self>();
  (dweller.*t.cancelTrack)();
  dweller.*t.completed = true;
  Append(dweller);
  OnResumeTrainingCompleted.Invoke(dweller);
}

// Neither start nor duration is changed, so both must already hold the values of this training.
// Listeners get whole seconds rounded up: 29.2 is passed on as 30.
template <class Self>
void DwellersResourceTrainingManager<Self>::ResumeDwellerTraining(UnitInfoData& dweller, float secondsLeft) {
  const ResourceTrack& t = TrackOf<Self>();
  dweller.*t.remaining = secondsLeft;
  dweller.*t.training = true;
  Append(dweller);
  OnResumeTraining.Invoke(dweller, static_cast<int>(std::ceil(secondsLeft)));
}

// Having no room counts as max level, so callers need no separate check before they stop a
// training. With a room limit of 5, a dweller at level 4 still trains and one at 5 does not.
template <class Self>
bool DwellersResourceTrainingManager<Self>::IsAtMaxLevel(const UnitInfoData& dweller) const {
  const ZizerizModuleData* room = RoomOf(dweller);
  return !room || dweller.*TrackOf<Self>().level >= room->GetCurrentLevelData().maxTrainingLevel;
}

// Reads the time left at this moment, so the price falls as the countdown runs and must be asked
// for again before each use.
template <class Self>
int DwellersResourceTrainingManager<Self>::GetTrainingCost(const UnitInfoData& dweller) const {
  const float left = dweller.*TrackOf<Self>().remaining;
  return SpeedUpPrice(left, _freeRemainingTime, _unitTime, _costPerUnitTime);
}

// Returns a copy, so the result does not depend on the reply staying alive. No match gives a
// default record, recognised by its empty uid.
template <class Self>
DwellerData DwellersResourceTrainingManager<Self>::GetDwellerDataFromResponse(const std::string& dwellerUID,
                                                                              const std::vector<DwellerData>& records) {
  for (const DwellerData& record : records) {
    if (record.uid == dwellerUID) return record;
  }
  return DwellerData{};
}

// Fills in flag, duration and remaining time only: it sets no start time, lists nothing, raises no
// event and calls no server. Without a player the duration is 0.
template <class Self>
int DwellersResourceTrainingManager<Self>::PrepareDwellerTraining(UnitInfoData& dweller) {
  const ResourceTrack& t = TrackOf<Self>();
  dweller.*t.training = true;
  const PlayerData* player = PlayerData::Instance();
  const int duration = player ? t.nextDuration(*player, dweller) : 0;
  dweller.*t.duration = duration;
  dweller.*t.remaining = static_cast<float>(duration);
  return duration;
}

// Levels 0 and 1 both go to 2, and 2 goes to 3. A dweller who has never trained is thus treated
// like one at level 1.
template <class Self>
void DwellersResourceTrainingManager<Self>::IncreaseLevel(UnitInfoData& dweller) {
  int& level = dweller.*TrackOf<Self>().level;
  level = std::max(2, level + 1);
}

// The method bodies are in this source file, so other files can link only against the managers
// instantiated here. These lines must stay below all the definitions, and a new track needs its
// table, its TrackOf and a line of its own.
template class DwellersResourceTrainingManager<DwellersTrainingAccountManager>;
template class DwellersResourceTrainingManager<DwellersTrainingFoodManager>;
template class DwellersResourceTrainingManager<DwellersTrainingGunpowderManager>;

}  // namespace burrow
