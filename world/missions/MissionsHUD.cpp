/*
 * Drives the missions screen: it turns the manager's events into a refreshed mission list, details
 * panel, chapter panel, alerts and first-time hints. Awake subscribes the handlers, and
 * Initialize, run when the manager reports itself ready, reads the player's progress and decides
 * whether the walkthrough runs. RefreshInformation is the central path: it fills the rows from the
 * chapter in progress, selects a mission, then updates progress, rewards and alerts. Claims go out
 * to the manager, and the screen follows when its events come back. The HUD button is governed
 * apart from this, by a set of flags for the pop-ups that hold it hidden.
 */
#include "world/missions/MissionsHUD.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameEvents.h"
#include "core/IconsManagerData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "items/PlayerItemsManager.h"
#include "items/crates/FragmentsManager.h"
#include "player/InventoryEvents.h"
#include "player/PlayerData.h"
#include "ui/services/MyAnalytics.h"
#include "ui/services/SoundFxManager.h"
#include "world/missions/MissionsManager.h"

namespace burrow {

namespace {

using Icons = CConstants::IconsType;

// Decides which missions get a row: those still running and those waiting to be claimed. A
// collected mission fails the test, so it leaves the list at the next refresh.
bool Listed(MissionStatus status) { return status == MissionStatus::STARTED || status == MissionStatus::COMPLETED; }

// The chapter in progress, or null when there is none (no manager, or an empty uid).
MissionChapterDataProgress* ChapterInProgress() {
  // The pointer aliases the manager's own record, so callers see live data and fetch it again each
  // time instead of storing it.
  MissionsManager* manager = MissionsManager::Instance();
  if (!manager || !manager->FeatureAvailable()) return nullptr;
  MissionChapterDataProgress& chapter = manager->CurrentChapter();
  return chapter.uid.empty() ? nullptr : &chapter;
}

// An empty reference is skipped, here and in the two helpers below, so a scene may leave a button
// or an object unassigned.
void SetButtonEnabled(const engine::Ref<engine::ui::Button>& button, bool enabled) {
  if (auto* b = button.get()) b->interactable = enabled;
}

// The walkthrough's buttons lie over the screen's own: a disabled one is also hidden.
void SetShownAndEnabled(const engine::Ref<engine::ui::Button>& button, bool on) {
  if (auto* b = button.get()) {
    b->interactable = on;
    b->gameObject().SetActive(on);
  }
}

// Also relied on after DestroyHints and EndWalkthrough, which empty their references: later calls
// for those objects then do nothing.
void SetObject(const engine::Ref<engine::GameObject>& object, bool active) {
  if (auto* o = object.get()) o->SetActive(active);
}

}  // namespace

// Rounding up keeps a small share from showing as 0: 1 of 200 is 0.5 and shows as 1, and 1 of 3 is
// 33.3 and shows as 34. The bar itself is filled with the unrounded ratio in
// UpdateChapterProgress.
int MissionsHUD::ChapterPercentage(const ChapterProgress& progress) {
  if (progress.Total <= 0) return 0;
  const float ratio = static_cast<float>(progress.Count) / static_cast<float>(progress.Total);
  return static_cast<int>(std::ceil(ratio * 100.0f));
}

// ---- start

void MissionsHUD::Awake() {
  // The button and the alerts start hidden, whatever the scene has set, and stay so until
  // Initialize has data to show.
  if (auto* canvas = GetComponent<engine::ui::Canvas>()) _canvas = canvas->refAs<engine::ui::Canvas>();
  HideButton();
  HideAlerts();
  using M = MissionsManager;
  M::OnMissionsSystemInitialized.Add(this, [this] { Initialize(); });
  M::OnMissionInfoItemSelected.Add(this, [this](MissionDataProgress& mission, MissionDataConfiguration& configuration) {
    const MissionsManager* manager = MissionsManager::Instance();
    // The selection should share the manager's record so that later progress is seen through it.
    // If the manager doesn't know the uid, a private copy is made, because the event hands over a
    // plain reference that the screen can't keep.
    std::shared_ptr<MissionDataProgress> shared = manager ? manager->GetPlayerMissionByUID(mission.UID) : nullptr;
    if (!shared) {
      shared = std::make_shared<MissionDataProgress>();
      *shared = mission;
    }
    ShowMissionDetails(shared, configuration);
  });
  M::OnCurrentMissionChapterProgressHasChanged.Add(this, [this] { ChapterProgressHasBeenUpdated(); });
  M::OnShowResourceRewardAnimations.Add(this, [this](int sc, int food, int hc) { ShowResourceAnimations(sc, food, hc); });
  M::OnShowNextMission.Add(this, [this] { ShowNextMission(); });
  M::OnHideCurrentClaimedMission.Add(this, [this](MissionDataProgress&) { HideCurrentClaimedMission(); });
  M::OnChapterWasCompleted.Add(this, [this] { HideMissionDetails(); });
  M::OnUpdateAlertInfo.Add(this, [this] { RefreshAlerts(); });
  M::OnShowNextChapter.Add(this, [this] { RefreshInformation(); });
  M::OnNoMoreAvailableChapters.Add(this, [this] { NoMoreChapters(); });
  M::OnMissionChapterClaimReward.Add(this, [this](MissionChapterDataProgress&) { FirstChapterShowAlerts(); });
  GameEvents::OnScreenHasChanged.Add(this, [this](ScreenType screen) { ScreenHasChanged(screen); });
  // Subscribes a handler that writes one popup flag. The member pointer and the value are captured
  // by copy, since this helper is gone when the events fire; the generic parameter pack lets
  // events with different arguments share it.
  const auto flag = [this](auto& event, bool MissionsHUD::*member, bool set) {
    event.Add(this, [this, member, set](auto&&...) { Flag(this->*member, set); });
  };
  using H = MissionsHUD;
  flag(GameEvents::OnOpenPreBattlePopup, &H::_preBattlePopupOpen, true);
  flag(GameEvents::OnClosePreBattlePopup, &H::_preBattlePopupOpen, false);
  flag(GameEvents::OnPreBattleCancel, &H::_preBattlePopupOpen, false);
  // Opening the inventory also closes whatever this screen has open. ClosePopup is called only
  // when the pop-up is up, because it raises OnClosePopup for other listeners.
  InventoryEvents::OnOpen.Add(this, [this](auto&&...) {
    Flag(_inventoryOpened, true);
    if (PopupOpen()) ClosePopup();
    if (_chapterRewardPopup && _chapterRewardPopup->enabled()) _chapterRewardPopup->set_enabled(false);
  });
  flag(InventoryEvents::OnClose, &H::_inventoryOpened, false);
  // Two opening events and three closing events share one flag, so whichever way the panel closes
  // clears it, no matter which of the two opened it.
  flag(GameEvents::OnZizerizInfoOptionSelected, &H::_zizerizPopupInformationUpgradeOpen, true);
  flag(GameEvents::OnZizerizUpgradeOptionSelected, &H::_zizerizPopupInformationUpgradeOpen, true);
  flag(GameEvents::OnZizerizInformationOptionClosed, &H::_zizerizPopupInformationUpgradeOpen, false);
  flag(GameEvents::OnZizerizUpgradeOptionClosed, &H::_zizerizPopupInformationUpgradeOpen, false);
  flag(GameEvents::OnCloseZizerizModuleSelection, &H::_zizerizPopupInformationUpgradeOpen, false);
  flag(GameEvents::OnOpenMarket, &H::_marketPopupIsOpen, true);
  flag(GameEvents::OnCloseMarket, &H::_marketPopupIsOpen, false);
  flag(GameEvents::OnCloseMarketFromOutside, &H::_marketPopupIsOpen, false);
  flag(GameEvents::OnCrateWasOpenedByPlayer, &H::_openCratePopupIsOpen, true);
  flag(GameEvents::OnCloseOpenCratePopup, &H::_openCratePopupIsOpen, false);
  flag(GameEvents::OnOpenNewEventPopup, &H::_newEventPopupIsOpen, true);
  flag(GameEvents::OnCloseNewEventPopup, &H::_newEventPopupIsOpen, false);
  flag(GameEvents::OnOpenUnlockNewLocationPopup, &H::_unlockNewLocationPopupIsOpen, true);
  flag(GameEvents::OnShowNewEventLocation, &H::_unlockNewLocationPopupIsOpen, false);
  flag(GameEvents::OnAirDropShowPopup, &H::_airDropPopupOpen, true);
  flag(GameEvents::OnAirDropClosePopup, &H::_airDropPopupOpen, false);
  flag(GameEvents::OnCloseAirDropClaimRewardPopup, &H::_airDropPopupOpen, false);
  flag(FragmentsManager::OnOpenPopup, &H::_fragmentsPopupOpen, true);
  flag(FragmentsManager::OnClosePopup, &H::_fragmentsPopupOpen, false);
  // These two hide the button without holding it hidden.
  for (auto* event : {&GameEvents::OnOpenExplorersEquipmentWarningPopup, &GameEvents::OnOpenPVPMapScreenPopup}) {
    event->Add(this, [this](auto&&...) { HideButton(); });
  }
  for (auto* event : {&GameEvents::OnCloseExplorersEquipmentWarningPopup, &GameEvents::OnClosePVPMapScreenPopup}) {
    event->Add(this, [this](auto&&...) { ShowButtonInfo(); });
  }
}

// The handlers capture a raw this and the events outlive the component, so each subscription made
// in Awake needs its removal here; a leftover one would call into a destroyed object. Add to both
// places together.
void MissionsHUD::OnDestroy() {
  using M = MissionsManager;
  M::OnMissionsSystemInitialized.RemoveAll(this);
  M::OnMissionInfoItemSelected.RemoveAll(this);
  M::OnCurrentMissionChapterProgressHasChanged.RemoveAll(this);
  M::OnShowResourceRewardAnimations.RemoveAll(this);
  M::OnShowNextMission.RemoveAll(this);
  M::OnHideCurrentClaimedMission.RemoveAll(this);
  M::OnChapterWasCompleted.RemoveAll(this);
  M::OnUpdateAlertInfo.RemoveAll(this);
  M::OnShowNextChapter.RemoveAll(this);
  M::OnNoMoreAvailableChapters.RemoveAll(this);
  M::OnMissionChapterClaimReward.RemoveAll(this);
  GameEvents::OnScreenHasChanged.RemoveAll(this);
  // The elements of this braced list must have a single type, so an event with another signature
  // can't join it and has to be removed in a statement of its own.
  for (auto* event : {&GameEvents::OnOpenPreBattlePopup, &GameEvents::OnClosePreBattlePopup,
                      &GameEvents::OnPreBattleCancel, &GameEvents::OnZizerizInformationOptionClosed,
                      &GameEvents::OnZizerizUpgradeOptionClosed, &GameEvents::OnCloseZizerizModuleSelection,
                      &GameEvents::OnCloseMarket, &GameEvents::OnCloseMarketFromOutside,
                      &GameEvents::OnCloseOpenCratePopup, &GameEvents::OnOpenNewEventPopup,
                      &GameEvents::OnCloseNewEventPopup, &GameEvents::OnOpenUnlockNewLocationPopup,
                      &GameEvents::OnAirDropShowPopup, &GameEvents::OnAirDropClosePopup,
                      &GameEvents::OnCloseAirDropClaimRewardPopup, &GameEvents::OnOpenPVPMapScreenPopup,
                      &GameEvents::OnClosePVPMapScreenPopup, &GameEvents::OnOpenExplorersEquipmentWarningPopup,
                      &GameEvents::OnCloseExplorersEquipmentWarningPopup, &FragmentsManager::OnOpenPopup,
                      &FragmentsManager::OnClosePopup, &InventoryEvents::OnOpen, &InventoryEvents::OnClose}) {
    event->RemoveAll(this);
  }
  GameEvents::OnZizerizInfoOptionSelected.RemoveAll(this);
  GameEvents::OnZizerizUpgradeOptionSelected.RemoveAll(this);
  GameEvents::OnOpenMarket.RemoveAll(this);
  GameEvents::OnCrateWasOpenedByPlayer.RemoveAll(this);
  GameEvents::OnShowNewEventLocation.RemoveAll(this);
}

// The order matters. The first refresh runs while _wasInitialized is still false, so the
// FirstChapterShowAlerts call inside it returns at once instead of acting on walkthrough flags
// that haven't been read yet. The right hints are chosen at the end, when both flags are known.
void MissionsHUD::Initialize() {
  const MissionsManager* manager = MissionsManager::Instance();
  // With the feature off the progress is an empty record: nothing to read or to show.
  if (!manager || !manager->FeatureAvailable()) return;
  RefreshInformation();
  _wasInitialized = true;
  const MissionsPlayerProgressData& progress = manager->PlayerProgress();
  _firstTime = progress.FirstTime;
  _firstBattleMissionWasShown = false;
  // Whether the second stage of the walkthrough is over is derived from the second mission of the
  // first chapter: completed or collected means it is. With fewer than two missions the flag stays
  // false and the walkthrough runs.
  if (!progress.Chapters.empty() && progress.Chapters[0] && progress.Chapters[0]->missions.size() >= 2) {
    const MissionStatus second = progress.Chapters[0]->missions[1]->Status;
    _firstBattleMissionWasShown = second == MissionStatus::COMPLETED || second == MissionStatus::COLLECTED;
  }
  if (WalkthroughRuns()) {
    PrepareFirstTime();
  } else {
    FirstChapterShowAlerts();
  }
}

// ---- refresh

void MissionsHUD::RefreshInformation() {
  // Only ever shows the button; hiding it is left to the popup and screen handlers.
  if (CanShowButtonInfo()) SetObject(_btnInfo, true);
  MissionChapterDataProgress* chapter = ChapterInProgress();
  if (!chapter) {
    if (auto* title = _chapterRewardTxtTitle.get()) title->set_enabled(false);
    NoMoreChapters();
    return;
  }
  SetObject(_chapterRewardsContent, true);
  SetObject(_missionsListContent, true);
  SetObject(_missionDetailContent, true);
  SetObject(_noMoreChaptersContent, false);
  engine::Log::Info("MissionsHUD - RefreshInformation - <color=green>Starts</color>");
  // Rows are filled from the top without gaps, so a row index isn't a mission index. With missions
  // COLLECTED, STARTED, COMPLETED and three rows, row 0 takes the second mission, row 1 the third,
  // and row 2 is hidden. Missions beyond the last row aren't shown.
  size_t filled = 0;
  std::shared_ptr<MissionDataProgress> first;
  for (const std::shared_ptr<MissionDataProgress>& mission : chapter->missions) {
    if (filled >= _missionInfoItems.size()) break;
    if (!mission || !Listed(mission->Status)) continue;
    MissionInfoItem* row = _missionInfoItems[filled].get();
    ++filled;
    if (!row) continue;
    engine::Log::Info("MissionsHUD - Show item info of mission: " + mission->UID);
    row->Setdata(mission);
    row->Show();
    if (!first) first = mission;
  }
  // A hidden row forgets its mission, so that neither the badge nor a selection finds it.
  for (size_t i = filled; i < _missionInfoItems.size(); ++i) {
    if (MissionInfoItem* row = _missionInfoItems[i].get()) {
      row->Setdata(nullptr);
      row->Hide();
    }
  }
  engine::Log::Info("MissionsHUD - RefreshInformation - <color=green>Ends</color>");
  // The first listed mission becomes the selection, which also overwrites _missionIndexSelected;
  // OpenPopup saves that index before it refreshes.
  if (!first) {
    HideMissionDetails();
  } else {
    ShowMissionDetailsOf(first);
  }
  // No null check is needed: ChapterInProgress returned a chapter above, which it does only when
  // the manager exists.
  MissionsManager* manager = MissionsManager::Instance();
  if (auto* title = _chapterRewardTxtTitle.get()) {
    // The index counts from 0 and the title from 1, so the first chapter reads "CHAPTER 1".
    title->text = "CHAPTER " + std::to_string(manager->GetCurrentChapterIndex() + 1) + " - '" + chapter->displayName + "'";
    title->set_enabled(true);
  }
  UpdateChapterProgress(manager->GetCurrentChapterProgress());
  LoadChapterRewards();
  RefreshAlerts();
}

// Swaps the list and the chapter panel for the closing message. RefreshInformation reverses each
// of these switches when a chapter is in progress again.
void MissionsHUD::NoMoreChapters() {
  HideMissionDetails();
  SetObject(_chapterRewardsContent, false);
  SetObject(_missionsListContent, false);
  SetObject(_noMoreChaptersContent, true);
}

// ---- details

void MissionsHUD::ShowMissionDetailsOf(const std::shared_ptr<MissionDataProgress>& mission) {
  // A mission without a configuration is shown with a blank one, so its description is empty while
  // its progress and reward still appear.
  const MissionsManager* manager = MissionsManager::Instance();
  const MissionDataConfiguration* configuration = manager ? manager->GetMissionDataFromUID(mission->UID) : nullptr;
  ShowMissionDetails(mission, configuration ? *configuration : MissionDataConfiguration{});
}

// Makes a mission the selection. It must not be null, since its uid is read at once; the callers
// check this first. The data is stored before UpdateMissionDetails runs, because that method reads
// the members and takes no arguments.
void MissionsHUD::ShowMissionDetails(const std::shared_ptr<MissionDataProgress>& mission,
                                     const MissionDataConfiguration& configuration) {
  // The index is the position among all the chapter's missions, collected ones included. It stays
  // -1 for a mission that isn't in this chapter, and OpenPopup then has no position to restore.
  _missionIndexSelected = -1;
  if (MissionChapterDataProgress* chapter = ChapterInProgress()) {
    for (size_t i = 0; i < chapter->missions.size(); ++i) {
      if (chapter->missions[i] && chapter->missions[i]->UID == mission->UID) {
        _missionIndexSelected = static_cast<int>(i);
        break;
      }
    }
  }
  _selectedPlayerMissionData = mission;
  _currentMissionConfigData = configuration;
  UpdateMissionDetails();
  SetObject(_showButtonIndicator, Listed(mission->Status));
}

// Redraws the panel from the stored selection. Rows are matched by uid, not by pointer, because
// the selection may be a private copy of the record a row holds.
void MissionsHUD::UpdateMissionDetails() {
  const MissionDataProgress& mission = *_selectedPlayerMissionData;
  for (const auto& row : _missionInfoItems) {
    if (!row) continue;
    if (row->Data().UID == mission.UID) {
      row->MarkAsSelected();
    } else {
      row->MarkAsDeselected();
    }
  }
  if (auto* text = _missionDetailTxtDescription.get()) text->text = _currentMissionConfigData.Description;
  if (auto* text = _missionDetailTxtProgress.get()) {
    text->text = std::to_string(mission.ObjectiveProgress) + "/" + std::to_string(mission.ObjectiveRequired);
  }
  // Guards the division: an objective that requires 0 shows an empty bar. Otherwise 3 of 10 shows
  // the text "3/10" and a fill of 0.3.
  if (auto* bar = _missionDetailProgressBarFill.get()) {
    bar->set_fillAmount(mission.ObjectiveRequired > 0 ? static_cast<float>(mission.ObjectiveProgress) /
                                                            static_cast<float>(mission.ObjectiveRequired)
                                                      : 0.0f);
  }
  LoadRewards(mission.Reward);
  const bool completed = mission.Status == MissionStatus::COMPLETED;
  // At most one of the two buttons is up: claim for a completed mission, show for a started one.
  // With another status both are hidden as well as disabled.
  SetShownAndEnabled(_btnClaim, completed);
  SetShownAndEnabled(_btnShow, !completed && mission.Status == MissionStatus::STARTED);
  if (auto* icon = _missionIcon.get()) icon->sprite = MissionTypeIcon(_currentMissionConfigData);
  SetObject(_missionDetailContent, true);
}

void MissionsHUD::HideMissionDetails() { SetObject(_missionDetailContent, false); }

// ---- reward tiles

engine::ui::SpriteRef MissionsHUD::Icon(Icons type) const {
  // Without icon data an empty sprite comes back, so callers needn't check for it.
  return _iconsManagerData ? _iconsManagerData->GetIconByType(type) : engine::ui::SpriteRef{};
}

// The configuration carries an icon name, and the sprite is built from that name. An empty name
// gives an empty sprite.
engine::ui::SpriteRef MissionsHUD::MissionTypeIcon(const MissionDataConfiguration& configuration) const {
  if (configuration.Type.Icon.empty()) return {};
  return std::make_shared<const engine::Sprite>(engine::Sprite{configuration.Type.Icon});
}

// Fills the tiles from the left, items before resources, after hiding them all so that nothing
// remains of the previous mission. What doesn't fit is left out: with four tiles, three items and
// two resources, the second resource isn't shown.
void MissionsHUD::LoadRewards(const PlayerMissionReward& reward) {
  for (const auto& tile : _missionDetailRewardSlots) {
    if (tile) tile->Hide();
  }
  const size_t tiles = _missionDetailRewardSlots.size();
  size_t j = 0;
  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  for (const std::string& id : reward.items) {
    const ItemData* data = items ? items->GetItemDataFromCatalog(id) : nullptr;
    // An id the catalogue doesn't know takes no tile, so the next item moves up into its place.
    if (!data) continue;
    if (j >= tiles) break;
    if (auto* tile = _missionDetailRewardSlots[j].get()) {
      tile->Show(MissionRewardSlot::Kind::ITEM, std::make_shared<const engine::Sprite>(engine::Sprite{data->IconName()}),
                 0, data->Rarity);
    }
    // The position advances even if the tile reference is empty, which keeps the other rewards in
    // their own places.
    ++j;
  }
  for (const MissionResourceReward& resource : reward.resources) {
    if (resource.amount == 0) continue;
    if (j >= tiles) break;
    Icons icon = Icons::NONE;
    if (resource.resource_id == "FOOD") icon = Icons::FOOD_REWARD;
    if (resource.resource_id == "SC") icon = Icons::SC;
    if (resource.resource_id == "HC") icon = Icons::HC;
    // Another resource keeps its place, empty.
    if (icon != Icons::NONE) {
      if (auto* tile = _missionDetailRewardSlots[j].get()) {
        tile->Show(MissionRewardSlot::Kind::RESOURCE, Icon(icon), resource.amount, ItemData::ItemRarity::NONE);
      }
    }
    ++j;
  }
}

// Unlike the mission tiles, items are grouped here by rarity. Two COMMON items and one RARE give a
// COMMON tile with 2, then a RARE tile with 1; UNCOMMON, with a count of 0, takes no tile.
void MissionsHUD::LoadChapterRewards() {
  for (const auto& tile : _chapterRewardSlots) {
    if (tile) tile->Hide();
  }
  const MissionChapterDataProgress* chapter = ChapterInProgress();
  if (!chapter) return;
  using R = ItemData::ItemRarity;
  int counts[3] = {0, 0, 0};
  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  for (const std::string& id : chapter->rewards.items) {
    const ItemData* data = items ? items->GetItemDataFromCatalog(id) : nullptr;
    if (!data) continue;
    // Items of any rarity other than these three are not counted and so get no tile.
    if (data->Rarity == R::COMMON) ++counts[0];
    if (data->Rarity == R::UNCOMMON) ++counts[1];
    if (data->Rarity == R::RARE) ++counts[2];
  }
  const size_t tiles = _chapterRewardSlots.size();
  size_t i = 0;
  const R rarities[3] = {R::COMMON, R::UNCOMMON, R::RARE};
  for (int k = 0; k < 3 && i < tiles; ++k) {
    if (counts[k] <= 0) continue;
    if (auto* tile = _chapterRewardSlots[i].get()) tile->ShowItems(rarities[k], counts[k]);
    ++i;
  }
  for (const MissionResourceReward& resource : chapter->rewards.resources) {
    if (i >= tiles) break;
    if (resource.amount <= 0) continue;
    Icons icon = Icons::NONE;
    if (resource.resource_id == "FOOD") icon = Icons::FOOD_REWARD;
    if (resource.resource_id == "SC") icon = Icons::SC;
    if (resource.resource_id == "HC") icon = Icons::HC;
    // A resource with another id still shows its amount, with whatever icon NONE maps to, whereas
    // LoadRewards leaves such a tile hidden.
    if (auto* tile = _chapterRewardSlots[i].get()) tile->ShowResource(Icon(icon), resource.amount);
    ++i;
  }
}

// ---- chapter progress

void MissionsHUD::UpdateChapterProgress(const ChapterProgress& progress) {
  // Shares adding up to 0 show empty bars and 0 %.
  const float ratio =
      progress.Total > 0 ? static_cast<float>(progress.Count) / static_cast<float>(progress.Total) : 0.0f;
  const std::string percentage = std::to_string(ChapterPercentage(progress)) + "%";
  // The chapter panel and the reward pop-up show the same progress, so both are written together
  // and can't drift apart.
  for (auto* bar : {_chapterRewardProgressBarFill.get(), _chapterRewardPopupProgressBarFill.get()}) {
    if (bar) bar->set_fillAmount(ratio);
  }
  for (auto* text : {_chapterRewardTxtProgress.get(), _chapterRewardPopupTxtProgress.get()}) {
    if (text) text->text = percentage;
  }
}

void MissionsHUD::ChapterProgressHasBeenUpdated() {
  MissionsManager* manager = MissionsManager::Instance();
  if (!manager || !manager->FeatureAvailable()) return;
  UpdateChapterProgress(manager->GetCurrentChapterProgress());
  // During the claim stage of the walkthrough this event is the signal that moves it on. Once that
  // stage is over, the first chapter merely gets its hint on the show button back.
  if (_firstTime) {
    EndClaimStage();
  } else if (manager->CurrentChapter().uid == "chapter_0") {
    SetObject(_showButtonIndicator, true);
  }
}

// ---- alerts and hints

void MissionsHUD::HideAlerts() {
  // Sets the resting state in which nothing can be claimed. RefreshAlerts starts from it and
  // switches on what applies, so an alert that no longer holds can't linger.
  SetObject(_alert, false);
  SetObject(_btnChapterClaimAlert, false);
  SetObject(_chapterClaimAlert, false);
  if (auto* button = _btnChapterClaim.get()) {
    if (auto* image = button->GetComponent<engine::ui::Image>()) image->color = _colorDisabled;
    button->interactable = false;
  }
}

// Works out what is claimable and then rebuilds the alerts. The HUD badge lights up for a
// completed chapter or for a claimable mission, while the claim button and its two markers depend
// on the chapter alone.
void MissionsHUD::RefreshAlerts() {
  const MissionsManager* manager = MissionsManager::Instance();
  const MissionChapterDataProgress* chapter = ChapterInProgress();
  if (!manager || !chapter) {
    HideAlerts();
    return;
  }
  const ChapterStatus status = chapter->status;
  std::vector<std::string> completed;
  manager->GetRemainingMissionsToClaim(completed);
  bool visible = false;
  for (const std::string& uid : completed) {
    for (const auto& row : _missionInfoItems) {
      // A claimable mission counts only if a row currently holds it, so the badge doesn't point to
      // something the player can't find in the list.
      if (row && row->Data().UID == uid) visible = true;
    }
  }
  HideAlerts();
  const bool chapterDone = status == ChapterStatus::COMPLETED;
  if (chapterDone || visible) SetObject(_alert, true);
  if (chapterDone) {
    SetObject(_chapterClaimAlert, true);
    SetObject(_btnChapterClaimAlert, true);
    if (auto* button = _btnChapterClaim.get()) {
      if (auto* image = button->GetComponent<engine::ui::Image>()) image->color = _colorEnabled;
      button->interactable = true;
    }
  }
  if (chapter->uid == "chapter_0") SetObject(_firstTimeIndicator, true);
  FirstChapterShowAlerts();
}

// Places the hints of the first chapter outside the walkthrough. It may be called at any time:
// before Initialize and during the walkthrough, which sets its own hints, it changes nothing.
void MissionsHUD::FirstChapterShowAlerts() {
  if (!_wasInitialized) return;
  engine::Log::Info("<b><color=green>First chapter show alerts</color></b> -> first time: " +
                    std::string(_firstTime ? "True" : "False") +
                    ", first battle mission was shown: " + std::string(_firstBattleMissionWasShown ? "True" : "False"));
  if (WalkthroughRuns()) return;
  const MissionChapterDataProgress* chapter = ChapterInProgress();
  if (!chapter) {
    engine::Log::Error("There isn't current player chapter");
    DestroyHints();
    return;
  }
  // The hints belong to the first chapter. Past it they are destroyed, not hidden, so that the
  // other methods that switch them on find nothing to show.
  if (chapter->uid != "chapter_0") {
    DestroyHints();
    return;
  }
  // All four are cleared first, so the hints of the previous state go. A completed chapter then
  // points to collecting its reward, an unfinished one to the show button.
  for (const auto* hint : {&_firstTimeIndicator, &_showButtonIndicator, &_collectChapterRewardIndicator,
                           &_confirmCollectChapterRewardIndicator}) {
    SetObject(*hint, false);
  }
  SetObject(_firstTimeIndicator, true);
  if (chapter->status == ChapterStatus::COMPLETED) {
    SetObject(_collectChapterRewardIndicator, true);
    SetObject(_confirmCollectChapterRewardIndicator, true);
  } else {
    SetObject(_showButtonIndicator, true);
  }
}

// This can't be undone for the life of the component. Emptying each reference after the
// destruction makes repeated calls harmless and turns later SetObject calls into no-ops.
void MissionsHUD::DestroyHints() {
  for (auto* hint : {&_firstTimeIndicator, &_showButtonIndicator, &_collectChapterRewardIndicator,
                     &_confirmCollectChapterRewardIndicator}) {
    if (auto* object = hint->get()) object->engine().Destroy(*object);
    *hint = {};
  }
}

// ---- the walkthrough

void MissionsHUD::SetNavigationEnabled(bool enabled) {
  // Locks or frees everything that could lead the player off the walkthrough: rows, HUD button,
  // chapter info and both ways back. PrepareFirstTime locks, and EndWalkthrough must free again.
  for (const auto& row : _missionInfoItems) {
    if (!row) continue;
    if (enabled) {
      row->Enable();
    } else {
      row->Disable();
    }
  }
  // The HUD button is held as an object because it is shown and hidden as a whole, so its button
  // component has to be looked up here.
  if (auto* button = _btnInfo.get()) {
    if (auto* b = button->GetComponent<engine::ui::Button>()) b->interactable = enabled;
  }
  SetButtonEnabled(_btnChapterInfo, enabled);
  SetButtonEnabled(_btnBack, enabled);
  SetButtonEnabled(_btnBackFromBackground, enabled);
}

// Opens the walkthrough with its own info button as the single way forward. The screen's buttons
// are blocked until EndWalkthrough, which also raises the event matching the one sent here.
void MissionsHUD::PrepareFirstTime() {
  SetShownAndEnabled(_btnFirstTimeInfo, true);
  SetShownAndEnabled(_btnFirstTimeClaim, false);
  SetShownAndEnabled(_btnFirstTimeShow, false);
  SetObject(_blockFirstTimeCanvas, true);
  SetNavigationEnabled(false);
  SetObject(_firstTimeIndicator, true);
  SetObject(_showButtonIndicator, true);
  SetObject(_collectChapterRewardIndicator, false);
  SetObject(_confirmCollectChapterRewardIndicator, false);
  MissionsManager::OnFirstTimeStarted.Invoke();
}

// Picks the stage to resume when the pop-up opens. _firstTime still set means that the first claim
// is due; otherwise the claim is done and the player is led to the show button.
void MissionsHUD::FirstTimeOpen() {
  SetShownAndEnabled(_btnFirstTimeInfo, false);
  if (_firstTime) {
    SetShownAndEnabled(_btnFirstTimeClaim, true);
    SetShownAndEnabled(_btnFirstTimeShow, false);
    MissionsManager::OnFirstTimeOpen.Invoke();
    MyAnalytics::TrackMissionFirstTime();
  } else {
    SetShownAndEnabled(_btnFirstTimeClaim, false);
    SetShownAndEnabled(_btnFirstTimeShow, true);
  }
}

// Leaves the claim stage. _firstTime is cleared first because WalkthroughRuns reads it, and the
// FirstChapterShowAlerts call below would return early if it were still set.
void MissionsHUD::EndClaimStage() {
  _firstTime = false;
  SetShownAndEnabled(_btnFirstTimeInfo, false);
  SetShownAndEnabled(_btnFirstTimeClaim, false);
  if (_firstBattleMissionWasShown) {
    // The second mission was done already: no guide to ask for, so the walkthrough ends here
    // rather than leaving the block up.
    SetShownAndEnabled(_btnFirstTimeShow, false);
    EndWalkthrough();
    FirstChapterShowAlerts();
    return;
  }
  // The navigation stays locked here; ShowMissionIndication ends the walkthrough when the player
  // asks for the guide.
  SetShownAndEnabled(_btnFirstTimeShow, true);
  SetObject(_showButtonIndicator, true);
}

// Removes the block for good and empties its reference, so a second call finds nothing to destroy.
// The navigation is freed before listeners hear that the walkthrough is over.
void MissionsHUD::EndWalkthrough() {
  if (auto* block = _blockFirstTimeCanvas.get()) block->engine().Destroy(*block);
  _blockFirstTimeCanvas = {};
  SetNavigationEnabled(true);
  MissionsManager::OnFirstTimeFinished.Invoke();
}

// ---- the HUD button

bool MissionsHUD::CanShowButtonInfo() const {
  // Without player data the battle test is passed over and the popup flags decide alone. One
  // raised flag is enough to refuse.
  const PlayerData* player = PlayerData::Instance();
  if (player && player->CurrentScreen() == ScreenType::BATTLE) return false;
  for (bool blocked : {_preBattlePopupOpen, _inventoryOpened, _zizerizPopupInformationUpgradeOpen, _marketPopupIsOpen,
                       _openCratePopupIsOpen, _newEventPopupIsOpen, _unlockNewLocationPopupIsOpen, _airDropPopupOpen,
                       _craftingOpen, _repairWorkshopOpen}) {
    if (blocked) return false;
  }
  return true;
}

// A request, not an order: callers may use it after any popup closes, and the button appears only
// if nothing else holds it back. The first-time tutorial and the fragments popup are checked here
// in addition to CanShowButtonInfo.
void MissionsHUD::ShowButtonInfo() {
  const MissionsManager* manager = MissionsManager::Instance();
  if (!manager || !manager->FeatureAvailable() || !_wasInitialized) return;
  const PlayerData* player = PlayerData::Instance();
  if (player && player->FTUEInProgress()) return;
  if (_fragmentsPopupOpen || !CanShowButtonInfo()) return;
  SetObject(_btnInfo, true);
}

void MissionsHUD::HideButton() { SetObject(_btnInfo, false); }

bool MissionsHUD::ButtonShown() const { return _btnInfo && _btnInfo->activeSelf(); }

bool MissionsHUD::PopupOpen() const { return _popup && _popup->enabled(); }

void MissionsHUD::ScreenHasChanged(ScreenType screen) {
  if (screen == ScreenType::INTERNAL_VIEW || screen == ScreenType::BATTLE) {
    HideButton();
  } else {
    ShowButtonInfo();
  }
}

// Raising a flag hides the button at once, but lowering one merely asks for it back. If the market
// and the inventory are both open and the market closes, _inventoryOpened still keeps the button
// hidden.
void MissionsHUD::Flag(bool& flag, bool set) {
  flag = set;
  if (set) {
    HideButton();
  } else {
    ShowButtonInfo();
  }
}

void MissionsHUD::SetCraftingOpen(bool open) { Flag(_craftingOpen, open); }
void MissionsHUD::SetRepairWorkshopOpen(bool open) { Flag(_repairWorkshopOpen, open); }

void MissionsHUD::PVPTutorialStarted() { SetObject(_firstTimeIndicator, false); }

// ---- flights to the counters

void MissionsHUD::ShowResourceAnimations(int sc, int food, int hc) {
  // The flights start from a pivot that the player data supplies; without it nothing is animated.
  // No balance is changed here.
  const PlayerData* player = PlayerData::Instance();
  engine::ui::RectTransform* start = player ? player->_startPivotForPurchaseHCAnimation : nullptr;
  if (!start) return;
  const struct {
    int amount;
    TypePivotAnimationDestination destination;
    Icons icon;
  } flights[] = {{food, TypePivotAnimationDestination::GAME_HUD_FOOD, Icons::FOOD_REWARD},
                 {sc, TypePivotAnimationDestination::GAME_HUD_SC, Icons::MONEY_REWARD},
                 {hc, TypePivotAnimationDestination::GAME_HUD_HC, Icons::HC}};
  for (const auto& flight : flights) {
    if (flight.amount <= 0) continue;
    GameEvents::OnStartResourceAnimationWithPivotDestination.Invoke(*start, flight.destination, Icon(flight.icon),
                                                                    _animationToHUDDuration, engine::Ease::InFlash,
                                                                    GameEvents::Callback{}, false, engine::Vector2{});
  }
}

// ---- the pop-up and its buttons

void MissionsHUD::OpenPopup() {
  // The gate is asked before anything changes, so a refused opening leaves the hints, the
  // selection and the walkthrough stage as they were.
  if (tutorialStepRefused && tutorialStepRefused()) return;
  if (WalkthroughRuns()) FirstTimeOpen();
  FirstChapterShowAlerts();
  SetObject(_firstTimeIndicator, false);
  // The refresh selects the first listed mission; the pop-up reopens at the position it had.
  const int position = _missionIndexSelected;
  RefreshInformation();
  if (MissionChapterDataProgress* chapter = ChapterInProgress()) {
    if (position >= 0 && static_cast<size_t>(position) < chapter->missions.size()) {
      const std::shared_ptr<MissionDataProgress> mission = chapter->missions[static_cast<size_t>(position)];
      // A mission collected in the meantime isn't reopened; the selection made by the refresh
      // stands.
      if (mission && mission->Status != MissionStatus::COLLECTED) ShowMissionDetailsOf(mission);
    }
  }
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  if (auto* canvas = _popup.get()) {
    // When the hook is set, it takes the place of set_enabled, so enabling the canvas is up to it.
    // PopupOpen reads that canvas state.
    if (animateOpen && _popupContent) {
      animateOpen(*canvas, _popupContent->transform());
    } else {
      canvas->set_enabled(true);
    }
  }
  MissionsManager::OnOpenPopup.Invoke();
}

// The selection is replaced by a blank record, not by null, because the other methods dereference
// it unchecked. _missionIndexSelected is kept, which is what lets OpenPopup return to the same
// mission.
void MissionsHUD::ClosePopup() {
  SetObject(_firstTimeIndicator, false);
  if (auto* canvas = _popup.get()) canvas->set_enabled(false);
  _selectedPlayerMissionData = std::make_shared<MissionDataProgress>();
  MissionsManager::OnClosePopup.Invoke();
}

void MissionsHUD::OpenRewardPopup() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  if (auto* canvas = _chapterRewardPopup.get()) {
    if (animateOpen && _popupRewardContent) {
      animateOpen(*canvas, _popupRewardContent->transform());
    } else {
      canvas->set_enabled(true);
    }
  }
}

void MissionsHUD::CloseRewardPopup() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  if (auto* canvas = _chapterRewardPopup.get()) canvas->set_enabled(false);
}

// The local pointer keeps the record alive if a handler replaces the selection during the claim.
// The status test ignores a press when the mission isn't ready, including the blank selection left
// by ClosePopup if its status isn't COMPLETED.
void MissionsHUD::ClaimMissionReward() {
  const std::shared_ptr<MissionDataProgress> mission = _selectedPlayerMissionData;
  if (mission->Status != MissionStatus::COMPLETED) return;
  engine::Log::Info("<color=magenta>MissionsHUD</color> - ClaimMissionReward from mission: " + mission->UID +
                    ", status: " + std::to_string(static_cast<int>(mission->Status)));
  PlaySceneSfx(Sfx::CLAIM_REWARDS);
  if (MissionsManager* manager = MissionsManager::Instance()) manager->ClaimMissionReward(*mission);
}

// The claim is handed over before the closing, and both pop-ups go: the reward pop-up directly,
// the main one through ClosePopup so that its listeners are told.
void MissionsHUD::ClaimChapterReward() {
  PlaySceneSfx(Sfx::CLAIM_REWARDS);
  if (MissionsManager* manager = MissionsManager::Instance()) manager->ClaimChapterReward();
  if (auto* canvas = _chapterRewardPopup.get()) canvas->set_enabled(false);
  ClosePopup();
}

// Sends the player to the mission's help and closes the screen. The record is held locally because
// ClosePopup swaps the selection for a blank one, and the analytics call at the end still needs
// it.
void MissionsHUD::ShowMissionIndication() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  const std::shared_ptr<MissionDataProgress> mission = _selectedPlayerMissionData;
  MissionsManager::OnMissionHelpAssistance.Invoke(*mission);
  MyAnalytics::TrackShowMissionDetails(*mission, _currentMissionConfigData.Description);
  ClosePopup();
  if (!_firstBattleMissionWasShown) {
    // Set before EndWalkthrough raises its event, so a listener that asks already gets the new
    // value. It also makes this branch run once per walkthrough.
    _firstBattleMissionWasShown = true;
    EndWalkthrough();
    // The stored key outlives the session, so the first showing is tracked once for these
    // preferences, even if the walkthrough runs again later.
    if (!engine::PlayerPrefs::HasKey(PlayerData::MissionShowIndicatorFirstTimeKey)) {
      engine::PlayerPrefs::SetInt(PlayerData::MissionShowIndicatorFirstTimeKey, 1);
      MyAnalytics::TrackMissionFirstTimeShow(*mission);
    }
  }
}

// The refresh has already selected the first listed mission; the manager's own choice, if it has
// one, then replaces it.
void MissionsHUD::ShowNextMission() {
  RefreshInformation();
  const MissionsManager* manager = MissionsManager::Instance();
  if (!manager || !manager->FeatureAvailable()) return;
  if (const std::shared_ptr<MissionDataProgress> next = manager->GetFirstMissionAvailable()) ShowMissionDetailsOf(next);
}

// Moves the selection to the first row that still holds a running or claimable mission. If no row
// does, the details panel is hidden, since it would still describe the claimed one.
void MissionsHUD::HideCurrentClaimedMission() {
  for (const auto& row : _missionInfoItems) {
    if (row && Listed(row->Data().Status)) {
      row->Select();
      return;
    }
  }
  HideMissionDetails();
}

}  // namespace burrow
