#pragma once

#include <optional>
#include <queue>

#include "engine/Object.h"
#include "engine/Ref.h"

namespace burrow {

// The bots' attacks on the shelter while the game is away: planned on the way to the
// background, on the device's own clock, and read back at the next start.
class COfflineAttacksManager : public engine::Component {
 public:
  static constexpr const char* kAttacksQueueKey = "AttacksQueue";
  static constexpr const char* kAttacksResultsQueueKey = "AttacksResultsQueue";

  static COfflineAttacksManager* Instance() { return _instance.get(); }

  // Plans the next attacks, replacing the last plan; nothing before the PvP tutorial ends.
  void CreateAttacksQueue();
  // The outcomes of the planned attacks already due (true: repelled); none without a plan.
  // The plan is gone afterwards.
  std::optional<std::queue<bool>> ProcessAttacksQueue();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<COfflineAttacksManager> _instance;
};

}  // namespace burrow
