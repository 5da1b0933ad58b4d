#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "backend/records/ItemData.h"
#include "backend/records/ProfileRecordsEvents.h"
#include "core/Singleton.h"
#include "engine/Json.h"
#include "engine/Task.h"

namespace burrow {

// The air drop's data: the editor's values from the data file, the current air drop's
// fields overwritten from the server's record.
struct AirDropSystemData {
  struct AirDropItemRewardConfig {
    ItemData::ItemRarity Rarity = ItemData::ItemRarity::NONE;
    // Editor ranges; 0 in every row that comes from the server.
    float minAmount = 0;
    float maxAmount = 0;
    float minChance = 0;
    float maxChance = 0;
    int currentChance = 0;  // percent chance that an item of this rarity drops
    int currentAmount = 0;  // items of this rarity
    BURROW_JSON_RECORD(AirDropItemRewardConfig, Rarity, minAmount, maxAmount, minChance, maxChance, currentChance,
                       currentAmount)
  };

  int MinTimeToClaimReward = 0;
  int MaxTimeToClaimReward = 0;
  std::vector<AirDropItemRewardConfig> RewardsConfiguration;
  int64_t TimestampStartTimer = 0;  // server ms
  int64_t ExpirationTime = 0;       // server ms; 0: the player never had an air drop
  int Duration = 0;                 // s; the remaining time never reads more
  float RemainingTime = 0;          // s
  std::vector<std::string> RewardItemsGenerated;  // catalog ids; empty until the server drew them
  bool IsCollectable = false;
  BURROW_JSON_RECORD(AirDropSystemData, MinTimeToClaimReward, MaxTimeToClaimReward, RewardsConfiguration,
                     TimestampStartTimer, ExpirationTime, Duration, RemainingTime, RewardItemsGenerated, IsCollectable)

  // Takes the server's record; the remaining time and the collectable flag stay.
  void Map(const PlayerAirDropData& record);
};

// The data file's values; a clear error when it is missing or malformed.
AirDropSystemData LoadAirDropSystemData(const std::string& path);

// The free reward crate on the server's cycle: the server sets each countdown and draws and
// grants the rewards; the client counts down, asks for each step when due and tells the
// screens. Every server step fails silently: refusals are retried, a failed claim stays
// claimable.
class AirDropManager : public Singleton<AirDropManager> {
 public:
  // A failed draw waits this long whatever the scene sets for the configuration.
  static constexpr float kDrawRetrySeconds = 10.0f;

  // Scene settings.
  bool _featureAvailable = false;
  float _delayToGenerateNewConfiguration = 10.0f;
  float _delayToGenerateNewConfigurationAfterClaiming = 30.0f;
  float _delayToGenerateNewConfigurationAfterFTUECompleted = 65.0f;

  AirDropSystemData Data;

  bool FeatureAvailable() const { return _featureAvailable; }
  void Init();
  engine::Task<void> ClaimRewards();
  engine::Task<void> GenerateNewConfiguration();
  engine::Task<void> GenerateRewardsToBeClaimed();
  // Sets the countdown from the server time `now` (ms); an ended one starts the draw.
  void GetRemainingTime(int64_t now);
  bool CheckStorageAvailability() const;
  void ResumeFromBackground(int64_t now);

  bool IsEnabled() const { return _isEnabled; }
  bool NeedGeneration() const { return _needGeneration; }
  bool TryingToGenerateRewards() const { return _tryingToGenerateRewards; }
  bool Claiming() const { return _claiming; }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void FTUECompleted();

  bool _isEnabled = false;
  bool _needGeneration = false;
  bool _tryingToGenerateRewards = false;
  // The panel and the waiting indicator keep a second claim out in the game; this keeps it
  // out of the manager too, so one claim is on the way at most.
  bool _claiming = false;
};

}  // namespace burrow
