/*
 * Drives the client's half of the air drop cycle from server replies. Init maps the stored record
 * into Data, then either starts the countdown or asks for a first configuration. Update counts
 * down and starts the draw at zero; a successful draw makes the rewards collectable, and a
 * successful claim schedules the next configuration. Update counts only while _isEnabled is set,
 * nothing is collectable and no draw is being tried. Each coroutine takes a Ref to the manager
 * before its co_await and tests it afterwards, since the manager can be destroyed while the server
 * answers.
 */
#include "world/events/AirDropManager.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <stdexcept>

#include "backend/records/BattleRecords.h"
#include "core/GameEvents.h"
#include "core/signin/MyProfile.h"
#include "engine/FileUtil.h"
#include "engine/Log.h"
#include "items/PlayerItemsManager.h"
#include "player/GameSceneManagers.h"
#include "player/PlayerData.h"
#include "player/TutorialState.h"
#include "ui/services/MyAnalytics.h"
#include "world/events/PlayerService.h"

namespace burrow {

namespace {

const std::string kPrefix = "[<color=cyan>AirDropManager</color>] ";

void Log(const std::string& line) { engine::Log::Info(kPrefix + line); }

using events::PlayerService;

// Whole seconds from `now` to `end`, truncated toward zero.
int64_t SecondsBetween(int64_t now, int64_t end) { return (end - now) / 1000; }

}  // namespace

// Callers have to follow this with GetRemainingTime, because the new expiration time alone changes
// neither the countdown nor the collectable flag.
void AirDropSystemData::Map(const PlayerAirDropData& record) {
  ExpirationTime = record.expirationTime;
  TimestampStartTimer = record.timestampStart;
  Duration = record.duration;
  // The same Data takes one record after another, so without the clear the rows of the last air
  // drop would stay in front of the new ones.
  RewardsConfiguration.clear();
  for (const AirDropRewardItem& row : record.rewardsConfiguration) {
    AirDropItemRewardConfig entry;
    entry.Rarity = static_cast<ItemData::ItemRarity>(row.rarity);
    entry.currentChance = row.currentChance;
    entry.currentAmount = row.currentAmount;
    RewardsConfiguration.push_back(entry);
  }
  RewardItemsGenerated = record.rewardsToBeClaimed;
}

AirDropSystemData LoadAirDropSystemData(const std::string& path) {
  bool missing = false;
  std::string error;
  const auto text = engine::ReadWholeFile(path, missing, error);
  if (!text) throw std::runtime_error(missing ? "no air drop file at " + path : error);
  try {
    AirDropSystemData data = engine::json::Parse<AirDropSystemData>(*text);
    // Equal bounds pass, as does a file that leaves both at 0; a minimum of 10 with a maximum of 5
    // is refused. The throw lands in the catch below, which puts the path in front of the message.
    if (data.MinTimeToClaimReward < 0 || data.MaxTimeToClaimReward < data.MinTimeToClaimReward) {
      throw std::runtime_error("the claim time bounds are out of order");
    }
    return data;
  } catch (const std::exception& e) {
    throw std::runtime_error("air drop " + path + ": " + e.what());
  }
}

void AirDropManager::Awake() {
  TutorialState::OnCompleted.Add(this, [this] { FTUECompleted(); });
  GameEvents::OnClaimAirDropRewards.Add(this, [this] { ClaimRewards().Forget(); });
  GameEvents::OnResumeFromBackground.Add(this, [this](int64_t now) { ResumeFromBackground(now); });
}

void AirDropManager::OnDestroy() {
  // The events outlive this object and their handlers capture `this`, so each Add in Awake needs
  // its RemoveAll here.
  TutorialState::OnCompleted.RemoveAll(this);
  GameEvents::OnClaimAirDropRewards.RemoveAll(this);
  GameEvents::OnResumeFromBackground.RemoveAll(this);
}

void AirDropManager::FTUECompleted() {
  Invoke("Init", [this] { Init(); }, _delayToGenerateNewConfigurationAfterFTUECompleted);
}

void AirDropManager::Init() {
  GameSceneManagers::Announce("AirDropManager");
  const PlayerData* player = PlayerData::Instance();
  // While the tutorial runs, nothing is read or sent; FTUECompleted calls Init again later.
  if (!_featureAvailable || !player || player->FTUEInProgress()) return;
  try {
    Data.Map(PlayerService()->GetPlayerAirDropData());
  } catch (const std::exception& e) {
    engine::Log::Error(kPrefix + "Init failed: " + e.what());
    return;
  }
  if (Data.ExpirationTime != 0) {
    // This comes before the initialized event on purpose of order: with rewards already drawn, the
    // collectable event goes out first and listeners of the initialized event find Data complete.
    GetRemainingTime(MyProfile::ServerNow());
    _isEnabled = true;
    GameEvents::OnAirDropInitialized.Invoke();
  } else {
    // The flag has to be set before the request, because a refused reply is retried only while it
    // is true.
    _needGeneration = true;
    GenerateNewConfiguration().Forget();
  }
}

void AirDropManager::GetRemainingTime(int64_t now) {
  // An air drop that ends exactly now counts as ended. With 1 ms left it still runs, but reads 0
  // s, so the next enabled Update starts the draw.
  if (now >= Data.ExpirationTime) {
    GenerateRewardsToBeClaimed().Forget();
    return;
  }
  Data.RemainingTime = static_cast<float>(SecondsBetween(now, Data.ExpirationTime));
  // Clears the flag that a claimed air drop leaves set, without which Update would never count the
  // new one down.
  Data.IsCollectable = false;
}

engine::Task<void> AirDropManager::GenerateNewConfiguration() {
  const engine::Ref<AirDropManager> self = refAs<AirDropManager>();
  AirDropDataResponse reply;
  try {
    reply = co_await PlayerService()->GenerateAirDropConfiguration();
  } catch (const std::exception& e) {
    // Off until the next start of the game scene.
    engine::Log::Error(kPrefix + "GenerateNewConfiguration failed: " + e.what());
    co_return;
  }
  // From here on members are touched, which is valid only while the manager still exists.
  if (!self) co_return;
  if (reply.success) {
    Log("New configuration, ends at " + std::to_string(reply.playerAirDropData.expirationTime));
    Data.Map(reply.playerAirDropData);
    _needGeneration = false;
    GetRemainingTime(MyProfile::ServerNow());
    _isEnabled = true;
    GameEvents::OnAirDropInitialized.Invoke();
  } else if (_needGeneration) {
    Invoke("GenerateNewConfiguration", [this] { GenerateNewConfiguration().Forget(); },
           _delayToGenerateNewConfiguration);
  }
}

engine::Task<void> AirDropManager::GenerateRewardsToBeClaimed() {
  const engine::Ref<AirDropManager> self = refAs<AirDropManager>();
  // Rewards drawn earlier, for example before a restart, need no request: the stored ids are
  // enough to make them collectable.
  if (!Data.RewardItemsGenerated.empty()) {
    Data.IsCollectable = true;
    GameEvents::OnAirDropRewardsAreCollectable.Invoke();
    co_return;
  }
  // Stays true through refusals and their delays, so Update cannot start a second draw beside the
  // retry.
  _tryingToGenerateRewards = true;
  AirDropDataResponse reply;
  try {
    reply = co_await PlayerService()->GenerateAirDropRewardsToBeClaimed();
  } catch (const std::exception& e) {
    engine::Log::Error(kPrefix + "GenerateRewardsToBeClaimed failed: " + e.what());
  }
  if (!self) co_return;
  if (reply.success) {
    Data.RewardItemsGenerated = reply.playerAirDropData.rewardsToBeClaimed;
    Data.IsCollectable = true;
    Data.RemainingTime = 0;
    _tryingToGenerateRewards = false;
    // Raised last, so that listeners read the drawn ids and the collectable flag already in place.
    GameEvents::OnAirDropRewardsAreCollectable.Invoke();
  } else if (!Data.IsCollectable) {
    Invoke("GenerateRewardsToBeClaimed", [this] { GenerateRewardsToBeClaimed().Forget(); }, kDrawRetrySeconds);
  }
}

bool AirDropManager::CheckStorageAvailability() const {
  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  if (!items) return false;
  // Signed arithmetic keeps an overfull storage negative instead of wrapping to a huge number.
  // With capacity 4, 3 stored items and 2 drawn ones, 1 is free and the claim is turned down.
  const int64_t free = static_cast<int64_t>(items->StorageCapacity()) - static_cast<int64_t>(items->StorageItems().size());
  return free >= static_cast<int64_t>(Data.RewardItemsGenerated.size());
}

engine::Task<void> AirDropManager::ClaimRewards() {
  if (_claiming) {
    Log("A claim is on its way already");
    co_return;
  }
  if (!CheckStorageAvailability()) {
    GameEvents::OnStorageCapacityNotEnoughForAirDropRewards.Invoke();
    // No OnStartWaiting came before this one, so listeners must accept an end without a start.
    GameEvents::OnEndWaiting.Invoke();
    co_return;
  }
  const engine::Ref<AirDropManager> self = refAs<AirDropManager>();
  // Set before the first suspension, so a second claim event sees it even if it comes while the
  // request is pending.
  _claiming = true;
  GameEvents::OnStartWaiting.Invoke();
  AirDropClaimDataResponse reply;
  try {
    reply = co_await PlayerService()->ClaimAirDropRewards();
  } catch (const std::exception& e) {
    engine::Log::Error(kPrefix + "ClaimRewards failed: " + e.what());
  }
  if (!self) {
    // The start was already announced, so the end is announced even when the manager is gone; the
    // event does not belong to the manager.
    GameEvents::OnEndWaiting.Invoke();
    co_return;
  }
  // Released after a refusal or an exception too, so the player can claim again.
  _claiming = false;
  if (reply.success) {
    if (!reply.newPlayerItems.empty()) GameEvents::OnNewPlayerItemsFromAirDrop.Invoke(reply.newPlayerItems);
    GameEvents::OnAirDropRewardWasClaimed.Invoke(reply.rewardItems);
    MyAnalytics::TrackAirDropClaimRewards(reply.rewardItems);
    // Data keeps the claimed ids and the collectable flag until the next configuration is mapped.
    _isEnabled = false;
    _needGeneration = true;
    Invoke("GenerateNewConfiguration", [this] { GenerateNewConfiguration().Forget(); },
           _delayToGenerateNewConfigurationAfterClaiming);
  }
  GameEvents::OnEndWaiting.Invoke();
}

void AirDropManager::ResumeFromBackground(int64_t now) {
  if (Data.IsCollectable) return;
  const float left = static_cast<float>(SecondsBetween(now, Data.ExpirationTime));
  // std::clamp needs its lower bound not to exceed the upper one, hence the max with 0. A result
  // of 0 starts no draw here; the next enabled Update does.
  Data.RemainingTime = std::clamp(left, 0.0f, static_cast<float>(std::max(Data.Duration, 0)));
}

void AirDropManager::Update() {
  if (!_isEnabled || Data.IsCollectable || _tryingToGenerateRewards) return;
  Data.RemainingTime -= engine().deltaTime();
  if (Data.RemainingTime <= 0) {
    Data.RemainingTime = 0;
    GenerateRewardsToBeClaimed().Forget();
  }
}

}  // namespace burrow
