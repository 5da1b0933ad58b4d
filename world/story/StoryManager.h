#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/MissionProgress.h"
#include "backend/records/StoryProgressData.h"
#include "core/Singleton.h"
#include "engine/Event.h"
#include "engine/Task.h"
#include "world/story/StoryData.h"

namespace burrow {

// The story: the server's checkpoints, shown in the dialog box when a reply reaches one and
// nothing covers the screen; also whether any dialog may be shown now.
class StoryManager : public Singleton<StoryManager> {
 public:
  // Requests waiting for a moment without pop-ups; raised once, then emptied.
  static inline engine::Event<> OnDialogCanBeShown;

  bool _featureAvailable = true;
  std::vector<StoryCharacterData> _characters;
  StoryDialogData _dialogData;
  std::vector<MissionDataProgress> _missionsRelated;  // looked up first when a checkpoint names a mission

  // Loads the checkpoints ("generateStoryProgressData"); returns at once.
  void Init();
  void ProcessProgress(const std::string& checkpointUid, const std::vector<StoryCheckpoint>& checkpoints);
  bool CanDialogBeShown() const;
  std::string GetDialogTextBasedOnUID(const std::string& uid) const;
  // The dialog box read a checkpoint's last line.
  void DialogHasFinished(const StoryCheckpointData& checkpoint);

  bool WasInitialized() const { return _wasInitialized; }
  const StoryCheckpointData* Checkpoint(const std::string& uid) const;
  const std::optional<StoryCheckpointData>& DelayedCheckpoint() const { return _currentCheckpointDelayed; }
  // The checkpoint the latest update reported, shown or not.
  std::string ReachedCheckpointUid;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  struct PendingUpdate {
    std::string uid;
    std::vector<StoryCheckpoint> checkpoints;
  };
  engine::Task<void> Load();
  void AddToLookup(const std::vector<StoryCheckpoint>& checkpoints);
  void Apply(const std::string& checkpointUid, const std::vector<StoryCheckpoint>& checkpoints);
  void Show(const StoryCheckpointData& checkpoint);
  void CheckDelayedCheckpoint();
  // Sets a pop-up flag on `open` and clears it (then checks the delayed checkpoint) on `close`.
  template <class Open, class Close>
  void Follow(Open& open, Close& close, bool StoryManager::* flag);
  void Clear(bool StoryManager::* flag);

  bool _wasInitialized = false;
  bool _loading = false;
  std::vector<StoryCheckpointData> _checkpoints;
  std::map<std::string, StoryCheckpointData> _dictionaryCheckpoints;
  std::optional<StoryCheckpointData> _currentCheckpointDelayed;
  // An update that came while the load ran: the latest, applied when it ends.
  std::optional<PendingUpdate> _pendingUpdate;

  bool _preBattlePopupOpen = false;
  bool _inventoryOpened = false;
  bool _zizerizPopupInformationUpgradeOpen = false;
  bool _claimLootPopupIsOpen = false;
  bool _marketPopupIsOpen = false;
  bool _openCratePopupIsOpen = false;
  bool _popupSettingsIsOpen = false;
  bool _trainingWarningMovementPopupIsOpen = false;
  bool _newEventPopupIsOpen = false;
  bool _explorersEquipmentWarningPopupIsOpen = false;
  bool _globalLocationSelectionPopupIsOpen = false;
  bool _unlockNewLocationPopupIsOpen = false;
  bool _errorMessagePopupIsOpen = false;
  bool _loadingSpinnerIsVisible = false;
  bool _airDropPopupOpen = false;
  bool _missionsPopupIsOpen = false;
  bool _missionsChapterRewardsPopupIsOpen = false;
  bool _dialogPopupIsOpen = false;
};

}  // namespace burrow
