/*
 * Holds a story dialog back until nothing else occupies the screen, then hands it to the dialog
 * box. Awake ties popup events to flags, Init loads the checkpoints from the backend, and
 * ProcessProgress takes later updates. Apply shows a reached checkpoint at once or parks it in
 * _currentCheckpointDelayed. Lowering a flag, or changing to a screen other than battle, runs
 * CheckDelayedCheckpoint, which shows the parked one as soon as CanDialogBeShown agrees.
 * GetDialogTextBasedOnUID and DialogHasFinished serve the dialog itself: its words, and the
 * mission help that may follow its end.
 */
#include "world/story/StoryManager.h"

#include <exception>
#include <memory>
#include <stdexcept>

#include "backend/records/BattleRecords.h"
#include "backend/service/IBackendService.h"
#include "core/ErrorManager.h"
#include "core/GameEvents.h"
#include "engine/Log.h"
#include "items/crates/FragmentsManager.h"
#include "items/inventory/InventoryManager.h"
#include "player/GameSceneManagers.h"
#include "player/PlayerData.h"
#include "world/missions/MissionsManager.h"
#include "world/story/DialogSystem.h"

namespace burrow {

namespace {
// Neither throws nor logs; it only raises the event. Load runs as a forgotten task with no caller
// to catch anything, so its failures leave through here and the log.
void ReportInitFailure(const std::string& message) {
  GameEvents::OnThrowException.Invoke({ErrorManager::GameExceptionOrigin::CLIENT_LOGIC,
                                       ErrorManager::GameExceptionType::STORY_INITIALIZATION, message});
}
}  // namespace

// A template because the events differ in signature; the generic handlers accept whatever
// arguments come and ignore them. Both are registered under this, the key by which OnDestroy
// removes them. The flag is a plain bool, not a count, so one close undoes any number of opens.
template <class Open, class Close>
void StoryManager::Follow(Open& open, Close& close, bool StoryManager::* flag) {
  open.Add(this, [this, flag](auto&&...) { this->*flag = true; });
  close.Add(this, [this, flag](auto&&...) { Clear(flag); });
}

// The flag has to go down before the check, or CanDialogBeShown would still refuse because of it.
void StoryManager::Clear(bool StoryManager::* flag) {
  this->*flag = false;
  CheckDelayedCheckpoint();
}

void StoryManager::Awake() {
  using S = StoryManager;
  Follow(GameEvents::OnOpenPreBattlePopup, GameEvents::OnClosePreBattlePopup, &S::_preBattlePopupOpen);
  // Cancelling is a second way out of the pre-battle popup. Without this handler the flag would
  // stay up after a cancel and hold back story dialogs.
  GameEvents::OnPreBattleCancel.Add(this, [this] { Clear(&S::_preBattlePopupOpen); });
  Follow(InventoryManager::OnOpen, InventoryManager::OnClose, &S::_inventoryOpened);
  Follow(GameEvents::OnZizerizInfoOptionSelected, GameEvents::OnZizerizInformationOptionClosed,
         &S::_zizerizPopupInformationUpgradeOpen);
  // The info and upgrade options share one flag, so it can be raised by either and lowered by
  // either one's close or by the close of the module selection.
  GameEvents::OnZizerizUpgradeOptionSelected.Add(this, [this] { _zizerizPopupInformationUpgradeOpen = true; });
  GameEvents::OnZizerizUpgradeOptionClosed.Add(this, [this] { Clear(&S::_zizerizPopupInformationUpgradeOpen); });
  GameEvents::OnCloseZizerizModuleSelection.Add(this, [this] { Clear(&S::_zizerizPopupInformationUpgradeOpen); });
  Follow(GameEvents::OnIncompleteLootFromWonBattle, GameEvents::OnOpenIncompleteLoot, &S::_claimLootPopupIsOpen);
  Follow(GameEvents::OnOpenMarket, GameEvents::OnCloseMarket, &S::_marketPopupIsOpen);
  GameEvents::OnCloseMarketFromOutside.Add(this, [this] { Clear(&S::_marketPopupIsOpen); });
  GameEvents::OnCrateWasOpenedByPlayer.Add(this, [this](auto&&...) { _openCratePopupIsOpen = true; });
  // Closing the crate popup also counts the market as closed. The market flag goes down first
  // because Clear runs the check: in the other order the check would still see the market open,
  // and a parked dialog would wait for some later event.
  GameEvents::OnCloseOpenCratePopup.Add(this, [this] {
    _marketPopupIsOpen = false;
    Clear(&S::_openCratePopupIsOpen);
  });
  Follow(GameEvents::OnOpenSettings, GameEvents::OnCloseSettings, &S::_popupSettingsIsOpen);
  Follow(GameEvents::OnOpenTrainingWarningMovementPopup, GameEvents::OnCloseTrainingWarningMovementPopup,
         &S::_trainingWarningMovementPopupIsOpen);
  Follow(GameEvents::OnOpenNewEventPopup, GameEvents::OnCloseNewEventPopup, &S::_newEventPopupIsOpen);
  Follow(GameEvents::OnOpenExplorersEquipmentWarningPopup, GameEvents::OnCloseExplorersEquipmentWarningPopup,
         &S::_explorersEquipmentWarningPopupIsOpen);
  Follow(GameEvents::OnOpenGlobalLocationSelectionPopup, GameEvents::OnCloseGlobalLocationSelectionPopup,
         &S::_globalLocationSelectionPopupIsOpen);
  Follow(GameEvents::OnOpenUnlockNewLocationPopup, GameEvents::OnShowNewEventLocation,
         &S::_unlockNewLocationPopupIsOpen);
  Follow(GameEvents::OnShowErrorMessagePopup, GameEvents::OnCloseErrorMessagePopup, &S::_errorMessagePopupIsOpen);
  Follow(GameEvents::OnStartWaiting, GameEvents::OnEndWaiting, &S::_loadingSpinnerIsVisible);
  Follow(GameEvents::OnAirDropShowPopup, GameEvents::OnAirDropClosePopup, &S::_airDropPopupOpen);
  GameEvents::OnCloseAirDropClaimRewardPopup.Add(this, [this] { Clear(&S::_airDropPopupOpen); });
  Follow(MissionsManager::OnOpenPopup, MissionsManager::OnClosePopup, &S::_missionsPopupIsOpen);
  Follow(MissionsManager::OnOpenChapterRewardsPopup, MissionsManager::OnCloseChapterRewardsPopup,
         &S::_missionsChapterRewardsPopupIsOpen);
  Follow(DialogSystem::OnOpen, DialogSystem::OnClose, &S::_dialogPopupIsOpen);
  GameEvents::OnCloseDialogFromOutside.Add(this, [this] { Clear(&S::_dialogPopupIsOpen); });
  // Battle blocks dialogs without having a flag of its own, since CanDialogBeShown asks the player
  // for the screen. Leaving battle therefore needs its own check here.
  GameEvents::OnScreenHasChanged.Add(this, [this](ScreenType screen) {
    if (screen != ScreenType::BATTLE) CheckDelayedCheckpoint();
  });
}

// The handlers capture this and the events are static, so any handler left behind would be called
// on a destroyed manager. Every event added in Awake needs its removal here.
void StoryManager::OnDestroy() {
  for (auto* event : {&GameEvents::OnOpenPreBattlePopup, &GameEvents::OnClosePreBattlePopup,
                      &GameEvents::OnPreBattleCancel, &GameEvents::OnZizerizInfoOptionSelected,
                      &GameEvents::OnZizerizInformationOptionClosed, &GameEvents::OnZizerizUpgradeOptionSelected,
                      &GameEvents::OnZizerizUpgradeOptionClosed, &GameEvents::OnCloseZizerizModuleSelection,
                      &GameEvents::OnIncompleteLootFromWonBattle, &GameEvents::OnOpenIncompleteLoot,
                      &GameEvents::OnCloseMarket, &GameEvents::OnCloseMarketFromOutside,
                      &GameEvents::OnCloseOpenCratePopup, &GameEvents::OnOpenSettings, &GameEvents::OnCloseSettings,
                      &GameEvents::OnOpenTrainingWarningMovementPopup, &GameEvents::OnCloseTrainingWarningMovementPopup,
                      &GameEvents::OnOpenNewEventPopup, &GameEvents::OnCloseNewEventPopup,
                      &GameEvents::OnOpenExplorersEquipmentWarningPopup,
                      &GameEvents::OnCloseExplorersEquipmentWarningPopup,
                      &GameEvents::OnOpenGlobalLocationSelectionPopup, &GameEvents::OnCloseGlobalLocationSelectionPopup,
                      &GameEvents::OnOpenUnlockNewLocationPopup, &GameEvents::OnShowErrorMessagePopup,
                      &GameEvents::OnCloseErrorMessagePopup, &GameEvents::OnStartWaiting, &GameEvents::OnEndWaiting,
                      &GameEvents::OnAirDropShowPopup, &GameEvents::OnAirDropClosePopup,
                      &GameEvents::OnCloseAirDropClaimRewardPopup, &GameEvents::OnCloseDialogFromOutside,
                      &MissionsManager::OnOpenPopup, &MissionsManager::OnClosePopup,
                      &MissionsManager::OnOpenChapterRewardsPopup, &DialogSystem::OnOpen}) {
    event->RemoveAll(this);
  }
  // The braced list above needs one pointer type for all its elements, so an event with a
  // different signature has to be removed outside the loop.
  GameEvents::OnOpenMarket.RemoveAll(this);
  GameEvents::OnCrateWasOpenedByPlayer.RemoveAll(this);
  GameEvents::OnShowNewEventLocation.RemoveAll(this);
  GameEvents::OnScreenHasChanged.RemoveAll(this);
  InventoryManager::OnOpen.RemoveAll(this);
  InventoryManager::OnClose.RemoveAll(this);
  MissionsManager::OnCloseChapterRewardsPopup.RemoveAll(this);
  DialogSystem::OnClose.RemoveAll(this);
}

// Does nothing while a load is running or after one has succeeded. A failed load leaves both flags
// down, so Init can then be called again.
void StoryManager::Init() {
  GameSceneManagers::Announce("StoryManager");
  if (!_featureAvailable || _wasInitialized || _loading) return;
  Load().Forget();
}

engine::Task<void> StoryManager::Load() {
  // The manager may be destroyed while the backend call is pending. After the co_await it is
  // reached only through this reference, which then yields null.
  const engine::Ref<StoryManager> self = refAs<StoryManager>();
  // Set before the first suspension, so that a second Init is refused and ProcessProgress knows to
  // keep its update.
  _loading = true;
  try {
    PlayerData* player = PlayerData::Instance();
    const std::shared_ptr<IBackendService> service = player ? player->BackendService() : nullptr;
    if (!service) throw std::runtime_error("no backend service");
    const StoryProgressDataResponse reply = co_await service->GenerateStoryProgressData();
    StoryManager* story = self.get();
    if (!story) co_return;
    if (!reply.success) {
      const std::string message = "Error at Story Manager initialization.";
      engine::Log::Error(message);
      ReportInitFailure(message);
      throw std::runtime_error(message);
    }
    // The lookup is filled before _wasInitialized goes up, because from then on ProcessProgress
    // applies updates directly.
    story->AddToLookup(reply.storyProgressData.checkpoints);
    story->_wasInitialized = true;
    story->_loading = false;
    // An update that came while the load ran is not lost.
    if (std::optional<PendingUpdate> pending = std::move(story->_pendingUpdate)) {
      // Moving from an optional leaves it engaged, so it has to be emptied explicitly.
      story->_pendingUpdate.reset();
      story->Apply(pending->uid, pending->checkpoints);
    }
  } catch (const std::exception& e) {
    if (StoryManager* story = self.get()) {
      story->_loading = false;
      story->_pendingUpdate.reset();
    }
    engine::Log::Error(std::string("Story manager initialization. Error: ") + e.what());
    ReportInitFailure(e.what());
  }
}

// _checkpoints is replaced by the newest list, while the dictionary only gains entries. If cp is
// stored with Reached false and arrives again with true, Checkpoint still returns the stored
// record.
void StoryManager::AddToLookup(const std::vector<StoryCheckpoint>& checkpoints) {
  _checkpoints = ParseCheckpoints(checkpoints, _characters);
  // The first record of a uid stays.
  for (const StoryCheckpointData& checkpoint : _checkpoints) _dictionaryCheckpoints.emplace(checkpoint.UID, checkpoint);
}

const StoryCheckpointData* StoryManager::Checkpoint(const std::string& uid) const {
  const auto it = _dictionaryCheckpoints.find(uid);
  return it == _dictionaryCheckpoints.end() ? nullptr : &it->second;
}

// The uid is recorded even when the feature is off or nothing is loaded. During a load only the
// latest update is kept, a newer one replacing it; with no load running or done, the update is
// dropped.
void StoryManager::ProcessProgress(const std::string& checkpointUid, const std::vector<StoryCheckpoint>& checkpoints) {
  ReachedCheckpointUid = checkpointUid;
  if (!_featureAvailable) return;
  if (!_wasInitialized) {
    if (_loading) _pendingUpdate = PendingUpdate{checkpointUid, checkpoints};
    return;
  }
  Apply(checkpointUid, checkpoints);
}

// The new records are merged first, so a checkpoint that arrives with this very update can be
// found. A uid unknown even then ends the call without a dialog.
void StoryManager::Apply(const std::string& checkpointUid, const std::vector<StoryCheckpoint>& checkpoints) {
  engine::Log::Info("<b>StoryManager</b> - <color=magenta>ProcessProgress</color> - checkpoint uid: " + checkpointUid);
  AddToLookup(checkpoints);
  const StoryCheckpointData* found = Checkpoint(checkpointUid);
  if (!found) return;
  // A copy, so that the handlers invoked below can't change the checkpoint being worked on.
  const StoryCheckpointData checkpoint = *found;
  if (checkpoint.UID == "first_time_back_zizeriz") GameEvents::OnFirstTimeCollectResourcesFromBackpack.Invoke();
  if (checkpoint.UID == "first_fragments") {
    const FragmentsManager* fragments = FragmentsManager::Instance();
    // With fragments unavailable this checkpoint is neither shown nor parked.
    if (!fragments || !fragments->IsEnabled()) return;
    FragmentsManager::OnFirstFragmentObtained.Invoke();
  }
  if (CanDialogBeShown()) {
    Show(checkpoint);
  } else {
    _currentCheckpointDelayed = checkpoint;  // only the latest waits
  }
}

// One raised flag is enough to refuse. The dialog box's own flag is among them, so a second story
// dialog waits for the first to close. Without a player the battle test is skipped and the flags
// alone decide.
bool StoryManager::CanDialogBeShown() const {
  const PlayerData* player = PlayerData::Instance();
  if (player && player->CurrentScreen() == ScreenType::BATTLE) return false;
  for (bool open : {_preBattlePopupOpen, _inventoryOpened, _zizerizPopupInformationUpgradeOpen, _claimLootPopupIsOpen,
                    _marketPopupIsOpen, _openCratePopupIsOpen, _popupSettingsIsOpen,
                    _trainingWarningMovementPopupIsOpen, _newEventPopupIsOpen, _explorersEquipmentWarningPopupIsOpen,
                    _globalLocationSelectionPopupIsOpen, _unlockNewLocationPopupIsOpen, _errorMessagePopupIsOpen,
                    _loadingSpinnerIsVisible, _airDropPopupOpen, _missionsPopupIsOpen,
                    _missionsChapterRewardsPopupIsOpen, _dialogPopupIsOpen}) {
    if (open) return false;
  }
  return true;
}

// Runs after every lowered flag, even if other popups are still open, so it must be cheap and
// harmless when nothing waits or the screen is still taken.
void StoryManager::CheckDelayedCheckpoint() {
  if (!_currentCheckpointDelayed && !OnDialogCanBeShown.HasHandlers()) return;
  if (!CanDialogBeShown()) return;
  OnDialogCanBeShown.Invoke();
  // Waiting requests are called once: they are dropped after the call and must register again to
  // be told of the next free moment.
  OnDialogCanBeShown.Clear();
  // A waiting request that has just opened the box keeps the checkpoint for the box's close.
  if (_currentCheckpointDelayed && CanDialogBeShown()) {
    // Taken out and reset before Show, so a close event arriving during Show finds nothing parked
    // and can't show the same checkpoint twice.
    const StoryCheckpointData checkpoint = std::move(*_currentCheckpointDelayed);
    _currentCheckpointDelayed.reset();
    Show(checkpoint);
  }
}

// Doesn't raise _dialogPopupIsOpen itself; that follows from DialogSystem::OnOpen. Without a
// dialog system the checkpoint is dropped.
void StoryManager::Show(const StoryCheckpointData& checkpoint) {
  if (DialogSystem* dialogs = DialogSystem::Instance()) dialogs->ShowStoryDialog(checkpoint);
}

// English stands in only when there is no player. A player's unrecognized language becomes NONE
// and does not fall back to English.
std::string StoryManager::GetDialogTextBasedOnUID(const std::string& uid) const {
  const PlayerData* player = PlayerData::Instance();
  return _dialogData.GetText(uid, ParseLanguage(player ? player->CurrentLanguage : "ENGLISH"));
}

// A checkpoint without a mission asks for nothing. Otherwise the related story missions are
// searched first and the first match ends the call, so at most one of the two help events is
// raised. The general event carries just the uid, and only for a mission that MissionsManager
// knows.
void StoryManager::DialogHasFinished(const StoryCheckpointData& checkpoint) {
  if (checkpoint.MissionUID.empty()) return;
  for (MissionDataProgress& mission : _missionsRelated) {
    if (mission.UID == checkpoint.MissionUID) {
      MissionsManager::OnAskForStoryMissionHelpAssistance.Invoke(mission);
      return;
    }
  }
  const MissionsManager* missions = MissionsManager::Instance();
  if (missions && missions->GetMissionDataFromUID(checkpoint.MissionUID)) {
    std::string uid = checkpoint.MissionUID;
    MissionsManager::OnAskForMissionHelpAssistance.Invoke(uid);
  }
}

}  // namespace burrow
