/*
 * Sends each production request through one coroutine and runs the local queue as a chain of
 * single timers. A reply is written to the profile and announced; the queue itself changes when
 * that announcement comes back into Load. Load sorts the unfinished records and starts a timer for
 * the head, End pops the head and starts the next one. Timer callbacks carry a copy of the entry
 * they were made for and compare it with the current head, because a timer can outlast the load
 * that made it.
 */
#include "workshops/powerups/PowerupCraftingController.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "backend/records/SimpleResponse.h"
#include "backend/records/WorkshopRecords.h"
#include "backend/service/IBackendService.h"
#include "core/ErrorManager.h"
#include "core/GameEvents.h"
#include "core/TimerManager.h"
#include "core/signin/PlayerProfile.h"
#include "engine/Log.h"
#include "engine/Task.h"
#include "player/PlayerData.h"
#include "workshops/powerups/PowerupManager.h"

namespace burrow {

namespace {

using ExceptionType = ErrorManager::GameExceptionType;
using Callback = PowerupCraftingController::Callback;

// What differs between operations when they are reported: the prefix goes only into the log line,
// while the raised exception carries the bare failure text and the type.
struct Operation {
  const char* failurePrefix;
  ExceptionType type;
  bool spinner;
};

// Throws instead of returning null, so inside an apply step a missing player ends in Run's handler
// and is reported like a failed call.
PlayerData& Player() {
  PlayerData* player = PlayerData::Instance();
  if (!player) throw std::runtime_error("no player data");
  return *player;
}

// The profile is written before the event is raised, so a listener that reads the profile instead
// of its argument already finds the new record.
void ReplaceRecord(const PlayerPowerupsData& record) {
  PlayerProfile::playerPowerupsData = record;
  PowerupManager::OnPlayerPowerupsUpdated.Invoke(PlayerProfile::playerPowerupsData);
}

// Free of the controller: the reply only touches the profile, the player and static events,
// and may come after the controller has gone.
template <class Reply>
engine::Task<void> Run(Operation op, std::shared_ptr<IBackendService> service,
                       std::function<engine::Task<Reply>(IBackendService&)> call,
                       std::function<void(const Reply&)> apply, Callback onSuccess, Callback onError) {
  if (op.spinner) GameEvents::OnStartWaiting.Invoke();
  std::string failure;
  // An exception's text may be empty, so a flag of its own says whether something failed.
  bool failed = false;
  try {
    if (!service) throw std::runtime_error("no backend service");
    // The coroutine is suspended here while the caller carries on. Service, functions and
    // callbacks are by-value parameters, so they live in the coroutine's frame until the reply is
    // handled.
    const Reply reply = co_await call(*service);
    if (reply.success) {
      // State is applied before the callback runs, so onSuccess sees the new values. A throw from
      // either is caught below; whatever was applied by then stays applied.
      apply(reply);
      if (onSuccess) onSuccess();
    } else if (onError) {
      // Reached only by a reply that returns normally with success false; a call that throws skips
      // both callbacks.
      onError();
    }
  } catch (const std::exception& e) {
    failed = true;
    failure = e.what();
  }
  if (failed) {
    engine::Log::Error(std::string(op.failurePrefix) + failure);
    GameEvents::OnThrowException.Invoke({ErrorManager::GameExceptionOrigin::CLIENT_LOGIC, op.type, failure});
  }
  // Placed after the handler, so a caught failure closes the spinner as well as a success does.
  if (op.spinner) GameEvents::OnEndWaiting.Invoke();
}

}  // namespace

PowerupCraftingController::PowerupCraftingController(std::shared_ptr<IBackendService> backendService,
                                                     const std::vector<PlayerPowerupData>& powerupStorage)
    : _backendService(std::move(backendService)) {
  Load(powerupStorage);
}

PowerupCraftingController::~PowerupCraftingController() {
  // The timer's callbacks hold the queue weakly; dropping the timer only saves its ticks.
  if (!_craftingQueue->entries.empty()) {
    // Only the head has a timer, so its ID is the only one to remove.
    if (TimerManager* timers = TimerManager::Instance()) timers->RemoveTimerEvent(_craftingQueue->entries.front().ID);
  }
}

void PowerupCraftingController::ForceUpdatePowerupDataFromServer(const PlayerPowerupsData& data) {
  Load(data.powerupStorage);
}

void PowerupCraftingController::LoadPlayerPowerupsData(const std::vector<PlayerPowerupData>& powerups) {
  Load(powerups);
}

std::vector<PlayerPowerupData> PowerupCraftingController::GetActiveCraftingPowerups(
    const std::vector<PlayerPowerupData>& powerups) {
  std::vector<PlayerPowerupData> active;
  std::copy_if(powerups.begin(), powerups.end(), std::back_inserter(active),
               [](const PlayerPowerupData& p) { return !p.IsReady(); });
  return active;
}

// Returns copies, which stay valid when the queue is later reloaded or advanced.
std::vector<PowerupCrafting> PowerupCraftingController::GetEnqueuedPowerups() const {
  return {_craftingQueue->entries.begin(), _craftingQueue->entries.end()};
}

// The pointer leads into the live queue: it is good only until the next reload or the head's
// completion, so don't keep it across frames.
const PowerupCrafting* PowerupCraftingController::GetCurrentCrafting() const {
  return _craftingQueue->entries.empty() ? nullptr : &_craftingQueue->entries.front();
}

bool PowerupCraftingController::IsEmpty() const { return _craftingQueue->entries.empty(); }

// Refills the same Queue object instead of making a new one, so timers from earlier loads can
// still lock it. That is why Progress and End must check which entry they were made for. Nothing
// dropped here is announced as complete.
void PowerupCraftingController::Load(const std::vector<PlayerPowerupData>& powerups) {
  std::deque<PowerupCrafting>& entries = _craftingQueue->entries;
  if (!entries.empty()) {
    // Copied because pop_front destroys the entry, and the ID is still needed to remove its timer.
    const std::string headID = entries.front().ID;
    entries.pop_front();
    if (TimerManager* timers = TimerManager::Instance()) timers->RemoveTimerEvent(headID);
  }
  entries.clear();

  std::vector<PlayerPowerupData> active = GetActiveCraftingPowerups(powerups);
  // Stable, so records with equal ends keep the order of the storage: ends 20, 10, 10 for b, c, a
  // give c, a, b.
  std::stable_sort(active.begin(), active.end(), [](const PlayerPowerupData& a, const PlayerPowerupData& b) {
    return a.readyTimestamp < b.readyTimestamp;
  });
  for (const PlayerPowerupData& record : active) entries.emplace_back(record);

  StartTimer(_craftingQueue);
}

void PowerupCraftingController::StartTimer(const std::shared_ptr<Queue>& queue) {
  if (queue->entries.empty()) return;
  TimerManager* timers = TimerManager::Instance();
  if (!timers) {
    engine::Log::Error("<b>PowerupCraftingController</b> - no timer service: the queue will not advance");
    return;
  }
  const PowerupCrafting& head = queue->entries.front();
  const std::weak_ptr<Queue> weak = queue;
  // The callbacks take the head by value, since the entry may be popped or replaced before they
  // run, and the queue weakly, so a waiting timer does not keep it alive.
  timers->AddTimerEvent(std::make_shared<TimerEvent>(
      head.ID, head.EndTimestamp, [weak, head](float) { Progress(weak, head); },
      [weak, head] { End(weak, head); }));
}

// A removal does not reach a timer that has not joined the service yet, so two reloads
// within one tick can leave the previous head's timer running: only the head's own acts.
void PowerupCraftingController::Progress(const std::weak_ptr<Queue>& weak, const PowerupCrafting& timed) {
  // Holding the lock as a shared pointer keeps the queue alive through the event, even if a
  // listener destroys the controller.
  const std::shared_ptr<Queue> queue = weak.lock();
  if (!queue || queue->entries.empty()) return;
  const PowerupCrafting& head = queue->entries.front();
  if (head.ID != timed.ID) return;
  if (head.EndTimestamp != timed.EndTimestamp) {
    // An old timer under the head's id keeps the head's own out until the old end: swap it
    // for the head's at the end of this tick.
    if (TimerManager* timers = TimerManager::Instance()) timers->RemoveTimerEvent(timed.ID);
    // For example, a timer for b ending at 30 s finds b ending at 1 s at the head; the new timer
    // takes the end from the queue, not from the old callback.
    StartTimer(queue);
    return;
  }
  PowerupManager::OnCraftingUpdated.Invoke(queue->entries.front());
}

// Completes the head only if both ID and end match the timer's own entry. The ID alone is not
// enough, because two queued entries may share it.
void PowerupCraftingController::End(const std::weak_ptr<Queue>& weak, const PowerupCrafting& timed) {
  const std::shared_ptr<Queue> queue = weak.lock();
  if (!queue || queue->entries.empty()) return;
  const PowerupCrafting& head = queue->entries.front();
  if (head.ID != timed.ID || head.EndTimestamp != timed.EndTimestamp) {
    // An old timer of the head's id kept the head's own from joining: the head needs one.
    if (head.ID == timed.ID) StartTimer(queue);
    return;
  }
  // Copied before the pop, because head refers into the deque and would dangle afterwards.
  // Listeners are told after the pop, so the queue they see no longer holds the finished entry.
  const PowerupCrafting done = head;
  queue->entries.pop_front();
  PowerupManager::OnCraftComplete.Invoke(done);
  // Joins the timer service at the end of this tick: ended entries complete one per tick.
  StartTimer(queue);
}

void PowerupCraftingController::EnqueuePowerup(const std::string& powerupID, Callback onSuccess, Callback onError) {
  engine::Log::Info("Craft powerup " + powerupID);
  Run<PowerupEnqueueResponse>(
      {"Enqueue Powerup exception. Error: ", ExceptionType::POWERUP_ENQUEUE, true}, _backendService,
      [powerupID](IBackendService& s) { return s.PowerupEnqueueAsync(powerupID); },
      [](const PowerupEnqueueResponse& reply) {
        // The balance is set before the record is announced, so listeners to the record's update
        // already read the new gunpowder.
        Player().SetGunpowder(static_cast<float>(reply.gunpowder));
        ReplaceRecord(reply.playerPowerupsData);
      },
      std::move(onSuccess), std::move(onError))
      .Forget();
}

void PowerupCraftingController::CancelPowerup(const PlayerPowerupData& powerup, Callback onSuccess) {
  // Sends the end time along with the id, which tells apart two entries of the same power-up.
  const PlayerPowerupData record{powerup.id, powerup.readyTimestamp};
  Run<PowerupEnqueueResponse>(
      {"PowerupCancel exception. Error: ", ExceptionType::POWERUP_CANCEL, true}, _backendService,
      [record](IBackendService& s) { return s.PowerupCancel(record); },
      [](const PowerupEnqueueResponse& reply) {
        Player().SetGunpowder(static_cast<float>(reply.gunpowder));
        ReplaceRecord(reply.playerPowerupsData);
      },
      std::move(onSuccess), {})
      .Forget();
}

void PowerupCraftingController::SpeedUpCraftingPowerups(int hcCost, Callback onSuccess) {
  engine::Log::Info("Speed up Queue");
  Run<PowerupSpeedupCraftResponse>(
      {"SpeedUpCraftingPowerups exception. Error: ", ExceptionType::POWERUP_CRAFT_SPEEDUP, true}, _backendService,
      [hcCost](IBackendService& s) { return s.PowerupSpeedupCraft(hcCost); },
      [](const PowerupSpeedupCraftResponse& reply) {
        // Here the record comes first: its listeners still read the old hard currency, and the
        // balance event follows. HardCurrency is assigned directly, so the event is raised by
        // hand.
        ReplaceRecord(reply.playerPowerupsData);
        Player().HardCurrency = reply.hc;
        GameEvents::OnHardCurrencyHasChanged.Invoke();
      },
      std::move(onSuccess), {})
      .Forget();
}

void PowerupCraftingController::EnqueueTutorialPowerup(Callback onSuccess, Callback onError) {
  engine::Log::Info("Craft tutorial powerup");
  Run<PowerupEnqueueResponse>(
      {"Tutorial Enqueue Powerup exception. Error: ", ExceptionType::TUTORIAL_POWERUP_ENQUEUE, true}, _backendService,
      [](IBackendService& s) { return s.TutorialPowerupEnqueueAsync(); },
      [](const PowerupEnqueueResponse& reply) {
        // The tutorial's production is free: the reply's gunpowder is not applied.
        ReplaceRecord(reply.playerPowerupsData);
        PlayerProfile::tutorialsStatesData.powerupFirstProduction = true;
      },
      std::move(onSuccess), std::move(onError))
      .Forget();
}

void PowerupCraftingController::SpeedUpCraftingTutorialPowerups(Callback onSuccess, Callback onError) {
  engine::Log::Info("Speed up Tutorial Queue");
  Run<PowerupSpeedupCraftResponse>(
      {"Tutorial SpeedUpCraftingPowerups exception. Error: ", ExceptionType::TUTORIAL_POWERUP_SPEED_UP, true},
      _backendService, [](IBackendService& s) { return s.TutorialPowerupSpeedupCraft(); },
      [](const PowerupSpeedupCraftResponse& reply) {
        // The reply's hard currency is left unapplied, so the balance stays as it was.
        ReplaceRecord(reply.playerPowerupsData);
        PlayerProfile::tutorialsStatesData.powerupFirstSpeedUp = true;
      },
      std::move(onSuccess), std::move(onError))
      .Forget();
}

void PowerupCraftingController::TutorialFinished(Callback onSuccess, Callback onError) {
  // Runs while the tutorial goes on: no spinner.
  Run<SimpleResponse>(
      {"PowerupTutorialFinished exception. Error: ", ExceptionType::TUTORIAL_POWERUP_FINISHED, false},
      _backendService, [](IBackendService& s) { return s.PowerupTutorialFinished(); },
      [](const SimpleResponse&) {
        // This reply brings no record, so the queue is left alone and only the two tutorial flags
        // change. Setting both covers a tutorial that ended without either step being recorded
        // here.
        PlayerProfile::tutorialsStatesData.powerupFirstProduction = true;
        PlayerProfile::tutorialsStatesData.powerupFirstSpeedUp = true;
      },
      std::move(onSuccess), std::move(onError))
      .Forget();
}

}  // namespace burrow
