#pragma once

#include <functional>
#include <string>

#include "engine/Object.h"
#include "platform/RewardedVideo.h"

namespace burrow {

// The game's door to rewarded adverts: one per game scene, which starts the service when it
// wakes. It grants nothing and counts nothing; whoever asked acts on how the advert ended.
class RewardedAdsManager : public engine::Component {
 public:
  using Callback = std::function<void(platform::ShowResult)>;

  // The last manager to wake; null when none is awake.
  static RewardedAdsManager* Instance();
  // Through the current manager; with none the advert is as good as not ready.
  static void Show(Callback callback);

  // ---- set in the scene
  std::string gameIdAndroid;
  // Not read by the game: the build for that system would.
  std::string gameIdiOS;
  bool testMode = true;
  std::string rewardedVideoPlacementId;

  bool IsReady() const;
  // Shows an advert when one is ready and passes on how it ended; with none ready it logs
  // that and never calls back.
  void ShowRewardedAd(Callback callback);

  static constexpr const char* kNotReadyLine = "Ad not ready, consider waiting a bit more... or going online";

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace burrow
