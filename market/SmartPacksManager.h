#pragma once

#include <string>
#include <vector>

#include "core/Singleton.h"
#include "items/PlayerItemsManager.h"
#include "ui/services/MyAnalytics.h"

namespace burrow {

// The offers: pack pop-up, HUD buttons and pending packs. Optional in the scene.
class SmartPacksManager : public Singleton<SmartPacksManager> {
 public:
  // What a consumed pack reports to analytics (MyAnalytics::TrackPackRewardsGranted).
  using PackAnalyticData = burrow::PackAnalyticData;
  // Items a pack granted; the item model stores them.
  static inline auto& OnNewPlayerItemsFromPack = ItemGrantEvents::OnNewPlayerItemsFromPack;
  void Init();
  // Shows the starter offer once its trigger point was won; once a run.
  void CheckFirstStarterPack();
  int StarterPackChecks = 0;  // how often a won battle asked
  // A room upgrade may trigger an offer (the upgrade is in the local save file).
  void CheckPacksTriggers();
  int PackTriggerChecks = 0;  // how often an upgrade asked
  // A bought offer, to be granted through "consumePacks" once the offers exist; counted.
  void PackWasConsumed(const std::string& productId);
  std::vector<std::string> ConsumedPacks;
};

}  // namespace burrow
