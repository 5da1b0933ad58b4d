#include "market/RewardedAdsManager.h"

#include <utility>

#include "engine/Log.h"

namespace burrow {

void RewardedAdsManager::ShowRewardedAd(Callback callback) {
  platform::IRewardedVideo& ads = platform::RewardedVideo::Current();
  if (!ads.initialized()) ads.Initialize();
  if (!ads.IsReady()) {
    engine::Log::Info("Ad not ready, consider waiting a bit more... or going online");
    return;
  }
  ads.Show(std::move(callback));
}

}  // namespace burrow
