#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/ProfileRecordsWorkshops.h"
#include "workshops/powerups/PowerupCrafting.h"

namespace burrow {

class IBackendService;

// The production queue: the stored records still in production, the one that ends first at
// the head, and one timer on the head that reports its progress and its end. The server owns
// production; the queue is rebuilt from each record the server sends and otherwise only
// shrinks, head first. Its holder subscribes ForceUpdatePowerupDataFromServer to
// PowerupManager::OnPlayerPowerupsUpdated, which every successful operation here raises.
class PowerupCraftingController {
 public:
  using Callback = std::function<void()>;

  PowerupCraftingController(std::shared_ptr<IBackendService> backendService,
                            const std::vector<PlayerPowerupData>& powerupStorage);
  ~PowerupCraftingController();
  PowerupCraftingController(const PowerupCraftingController&) = delete;
  PowerupCraftingController& operator=(const PowerupCraftingController&) = delete;

  void ForceUpdatePowerupDataFromServer(const PlayerPowerupsData& data);
  void LoadPlayerPowerupsData(const std::vector<PlayerPowerupData>& powerups);

  // The records not ready yet, in the order given.
  static std::vector<PlayerPowerupData> GetActiveCraftingPowerups(const std::vector<PlayerPowerupData>& powerups);
  // Head first.
  std::vector<PowerupCrafting> GetEnqueuedPowerups() const;
  // The head; null when the queue is empty.
  const PowerupCrafting* GetCurrentCrafting() const;
  bool IsEmpty() const;

  // Server operations: each returns at once and completes on a later frame. A refusal or
  // failure is reported (CLIENT_LOGIC) and runs neither callback.
  void EnqueuePowerup(const std::string& powerupID, Callback onSuccess, Callback onError);
  void CancelPowerup(const PlayerPowerupData& powerup, Callback onSuccess);
  // `hcCost`: the price of finishing the whole queue now; the server decides what it takes.
  void SpeedUpCraftingPowerups(int hcCost, Callback onSuccess);
  void EnqueueTutorialPowerup(Callback onSuccess, Callback onError);
  void SpeedUpCraftingTutorialPowerups(Callback onSuccess, Callback onError);
  void TutorialFinished(Callback onSuccess = {}, Callback onError = {});

 private:
  // Shared with the timer's callbacks, which may outlive the controller.
  struct Queue {
    std::deque<PowerupCrafting> entries;
  };

  void Load(const std::vector<PlayerPowerupData>& powerups);
  static void StartTimer(const std::shared_ptr<Queue>& queue);
  static void Progress(const std::weak_ptr<Queue>& queue, const PowerupCrafting& timed);
  static void End(const std::weak_ptr<Queue>& queue, const PowerupCrafting& timed);

  std::shared_ptr<Queue> _craftingQueue = std::make_shared<Queue>();
  std::shared_ptr<IBackendService> _backendService;
};

}  // namespace burrow
