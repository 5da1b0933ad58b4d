/*
 * Passes requests for rewarded adverts from the game to the platform's service. Waking records the
 * manager as the current one and initializes the service; the static Show goes through that
 * manager to ShowRewardedAd, which hands over the callback only if an advert is ready.
 */
#include "market/RewardedAdsManager.h"

#include <utility>

#include "engine/Log.h"
#include "engine/Ref.h"

namespace burrow {

namespace {
engine::Ref<RewardedAdsManager>& Current() {
  static engine::Ref<RewardedAdsManager> current;
  return current;
}
}  // namespace

RewardedAdsManager* RewardedAdsManager::Instance() { return Current().get(); }

void RewardedAdsManager::Show(Callback callback) {
  if (RewardedAdsManager* manager = Instance()) {
    manager->ShowRewardedAd(std::move(callback));
  } else {
    engine::Log::Info(kNotReadyLine);
  }
}

void RewardedAdsManager::Awake() {
  // Replaces any earlier manager, and the service is initialized again with this one's settings.
  Current() = refAs<RewardedAdsManager>();
  engine::Log::Info("Rewarded adverts <color=green>enabled</color>");
  platform::RewardedVideo::Current().Initialize(gameIdAndroid, testMode);
}

void RewardedAdsManager::OnDestroy() {
  // A manager woken later has taken over; only this one's own place is given up.
  if (Current().get() == this) Current() = {};
}

bool RewardedAdsManager::IsReady() const { return platform::RewardedVideo::Current().IsReady(); }

void RewardedAdsManager::ShowRewardedAd(Callback callback) {
  platform::IRewardedVideo& ads = platform::RewardedVideo::Current();
  if (!ads.IsReady()) {
    engine::Log::Info(kNotReadyLine);
    // The callback is dropped here, not kept for later, so callers must not wait on it.
    return;
  }
  ads.Show(std::move(callback));
}

}  // namespace burrow
