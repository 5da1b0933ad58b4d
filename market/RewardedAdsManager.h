#pragma once

#include <functional>

#include "platform/RewardedVideo.h"

namespace burrow {

// The game's door to rewarded adverts.
class RewardedAdsManager {
 public:
  using Callback = std::function<void(platform::ShowResult)>;
  // Shows an advert when one is ready and passes on how it ended; with none ready it logs
  // that and never calls back.
  static void ShowRewardedAd(Callback callback);
};

}  // namespace burrow
