/*
 * Declares the missions screen and the parts it is built from: a list row, two kinds of reward
 * tile and a confirmation pop-up. MissionsHUD holds references to the rows and tiles and feeds
 * them; a row keeps a shared mission record, while the tiles receive plain values each time they
 * are shown. The public references are the scene's connections, and the private state records the
 * selection, the walkthrough stage and the popups that hold the HUD button hidden.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/GameUiTypes.h"
#include "backend/records/ItemData.h"
#include "backend/records/MissionProgress.h"
#include "core/CConstants.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Graphic.h"
#include "world/missions/MissionsConfiguration.h"

namespace engine::ui {
// Forward declarations are enough because this header names these types only through Ref and
// references; code that calls their methods has to include their own headers.
class Button;
class Canvas;
class Image;
class Text;
}  // namespace engine::ui

namespace burrow {

class IconsManagerData;

// One row of the mission list; follows its mission's changes.
class MissionInfoItem : public engine::Component {
 public:
  engine::Ref<engine::GameObject> _content;
  engine::Ref<engine::ui::Text> _txtInfo;
  engine::Ref<engine::ui::Text> _txtProgress;
  engine::Ref<engine::ui::Image> _background;
  engine::Ref<engine::ui::Image> _icon;
  engine::Ref<engine::GameObject> _alert;
  engine::Ref<engine::GameObject> _check;
  engine::Ref<engine::ui::Button> _button;
  engine::Color _txtColorRegular = engine::Color::white();
  engine::Color _backgroundColorRegular = engine::Color::white();
  engine::Color _txtColorSelected = engine::Color::white();
  engine::Color _backgroundColorSelected = engine::Color::white();

  // Null is a legal argument: RefreshInformation passes it for unused rows. Data() dereferences
  // the pointer unchecked and the HUD reads it from hidden rows too, so _data must still point to
  // a record afterwards.
  void Setdata(std::shared_ptr<MissionDataProgress> mission);
  const MissionDataProgress& Data() const { return *_data; }
  // Use this instead of Data() when the record has to outlive the row's hold on it, as the row may
  // be given another mission at any refresh.
  const std::shared_ptr<MissionDataProgress>& Shared() const { return _data; }
  void Select();
  // The HUD calls one of this pair on each row whenever the details change, so a row need not know
  // which other row was selected before.
  void MarkAsSelected();
  void MarkAsDeselected();
  void Show();
  void Hide();
  // Switched for all rows together by SetNavigationEnabled, which blocks them while the
  // walkthrough runs.
  void Enable();
  void Disable();

 protected:
  void OnDestroy() override;

 private:
  void LoadInformation();
  void Unfollow();
  void Colour(engine::Color text, engine::Color background);

  // Starts as a blank record so that Data() is valid before the first Setdata.
  std::shared_ptr<MissionDataProgress> _data = std::make_shared<MissionDataProgress>();
  MissionDataConfiguration _currentMissionData;
};

// One reward tile of the selected mission.
class MissionRewardSlot : public engine::Component {
 public:
  enum class Kind { ITEM, RESOURCE };
  engine::Ref<engine::ui::Image> _imgIcon;
  engine::Ref<engine::ui::Text> _txtAmount;
  engine::Ref<engine::ui::Image> _imgBorderRarity;
  engine::Ref<engine::ui::Image> _imgBackgroundRarity;

  // For an item the HUD passes an amount of 0 and the item's rarity; for a resource it passes the
  // amount and the rarity NONE. The kind tells which of the two values counts.
  void Show(Kind kind, engine::ui::SpriteRef icon, int amount, ItemData::ItemRarity rarity);
  void Hide();
};

// One tile of the chapter reward: an item-rarity count or a resource.
class MissionChapterRewardItem : public engine::Component {
 public:
  engine::Ref<engine::GameObject> _content;
  engine::Ref<engine::GameObject> _itemInfo;
  engine::Ref<engine::ui::Text> _txtItemRarity;
  engine::Ref<engine::ui::Text> _txtItemAmount;
  engine::Ref<engine::ui::Image> _imgItem;
  engine::Ref<engine::GameObject> _resourceInfo;
  engine::Ref<engine::ui::Image> _resourceIcon;
  engine::Ref<engine::ui::Text> _txtResourceAmount;

  // Stands for a whole group of items. The HUD calls it with a count of at least 1 and leaves out
  // rarities that don't occur.
  void ShowItems(ItemData::ItemRarity rarity, int count);
  void ShowResource(engine::ui::SpriteRef icon, int amount);
  void Hide();
};

// Asks before a claim that would overflow a resource capacity.
class PopupConfirmClaimMissionRewardMaxResourceCapacity : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> _txtMissionMessage;
  engine::Ref<engine::ui::Text> _txtChapterMessage;

  void Claim();
  void Cancel();
  bool IsOpen() const;
  bool IsChapterWarning() const { return _isChapterWarning; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Hide();
  void Open(bool chapter);

  engine::Ref<engine::ui::Canvas> _canvas;
  std::shared_ptr<MissionDataProgress> _data;
  bool _isChapterWarning = false;
};

// The missions screen: the HUD button and its pop-up with the list, the details, the chapter
// panel and the first-time walkthrough.
class MissionsHUD : public engine::Component {
 public:
  // The PvP tutorial's gate on this screen (it sits above); unset: never refuses.
  static inline std::function<bool()> tutorialStepRefused;
  // Optional replacement for simply enabling a pop-up's canvas. Being static, it is shared by
  // every instance and outlives them, so whatever it captures must live as long as it stays set.
  static inline std::function<void(engine::ui::Canvas&, engine::Transform&)> animateOpen;

  engine::Ref<engine::GameObject> _btnInfo;
  engine::Ref<engine::GameObject> _alert;
  engine::Ref<engine::ui::Canvas> _popup;
  engine::Ref<engine::GameObject> _popupContent;
  engine::Ref<engine::ui::Button> _btnChapterInfo;
  engine::Ref<engine::ui::Button> _btnBack;
  engine::Ref<engine::ui::Button> _btnBackFromBackground;

  engine::Ref<engine::GameObject> _missionsListContent;
  // The number of rows limits how many missions can be listed; the order here is the order on
  // screen.
  std::vector<engine::Ref<MissionInfoItem>> _missionInfoItems;

  engine::Ref<engine::GameObject> _missionDetailContent;
  engine::Ref<engine::ui::Text> _missionDetailTxtDescription;
  engine::Ref<engine::ui::Text> _missionDetailTxtProgress;
  engine::Ref<engine::ui::Image> _missionDetailProgressBarFill;
  // Filled from index 0, and the size is the limit: rewards beyond it are dropped. The same holds
  // for the chapter tiles.
  std::vector<engine::Ref<MissionRewardSlot>> _missionDetailRewardSlots;
  engine::Ref<engine::ui::Button> _btnClaim;
  engine::Ref<engine::ui::Button> _btnShow;
  engine::Ref<engine::ui::Image> _missionIcon;

  engine::Ref<engine::GameObject> _chapterRewardsContent;
  engine::Ref<engine::ui::Text> _chapterRewardTxtTitle;
  engine::Ref<engine::ui::Image> _chapterRewardProgressBarFill;
  engine::Ref<engine::ui::Text> _chapterRewardTxtProgress;
  std::vector<engine::Ref<MissionChapterRewardItem>> _chapterRewardSlots;
  engine::Ref<engine::GameObject> _chapterClaimAlert;
  engine::Ref<engine::GameObject> _btnChapterClaimAlert;
  engine::Ref<engine::ui::Button> _btnChapterClaim;
  engine::Color _colorDisabled = engine::Color::white();
  engine::Color _colorEnabled = engine::Color::white();

  engine::Ref<engine::ui::Canvas> _chapterRewardPopup;
  engine::Ref<engine::GameObject> _popupRewardContent;
  engine::Ref<engine::ui::Image> _chapterRewardPopupProgressBarFill;
  engine::Ref<engine::ui::Text> _chapterRewardPopupTxtProgress;

  engine::Ref<engine::GameObject> _noMoreChaptersContent;

  engine::Ref<engine::GameObject> _blockFirstTimeCanvas;
  // These three take turns: opening the screen, claiming, then showing the mission. From
  // PrepareFirstTime on, at most one is up, and none remains once the claim stage ends with the
  // second mission already done.
  engine::Ref<engine::ui::Button> _btnFirstTimeInfo;
  engine::Ref<engine::ui::Button> _btnFirstTimeClaim;
  engine::Ref<engine::ui::Button> _btnFirstTimeShow;
  // The four hints serve the first chapter. DestroyHints destroys the objects and empties these
  // references, so they may be empty even though the scene assigned them.
  engine::Ref<engine::GameObject> _firstTimeIndicator;
  engine::Ref<engine::GameObject> _showButtonIndicator;
  engine::Ref<engine::GameObject> _collectChapterRewardIndicator;
  engine::Ref<engine::GameObject> _confirmCollectChapterRewardIndicator;

  // May be null; Icon then returns an empty sprite.
  std::shared_ptr<IconsManagerData> _iconsManagerData;
  float _animationToHUDDuration = 1;

  void OpenPopup();
  void ClosePopup();
  void OpenRewardPopup();
  void CloseRewardPopup();
  void ClaimMissionReward();
  void ClaimChapterReward();
  void ShowMissionIndication();

  // Overlays of the folders above, connected by the scene.
  void SetCraftingOpen(bool open);
  void SetRepairWorkshopOpen(bool open);
  void PVPTutorialStarted();

  // The percentage a chapter progress shows: the ceiling of the share; 0 without shares.
  static int ChapterPercentage(const ChapterProgress& progress);

  bool ButtonShown() const;
  bool PopupOpen() const;
  bool FirstTime() const { return _firstTime; }
  bool FirstBattleMissionWasShown() const { return _firstBattleMissionWasShown; }
  // Covers two stages: first _firstTime is set and the claim is due, then it is cleared and the
  // show button is due until _firstBattleMissionWasShown becomes true. The initial values of both
  // make this false before Initialize.
  bool WalkthroughRuns() const { return _firstTime || !_firstBattleMissionWasShown; }
  // Never null, but blank before the first selection and after ClosePopup.
  const std::shared_ptr<MissionDataProgress>& SelectedMission() const { return _selectedPlayerMissionData; }
  // A position in the chapter's mission list, not a row number; -1 if the selected mission isn't
  // in the current chapter.
  int MissionIndexSelected() const { return _missionIndexSelected; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Initialize();
  void RefreshInformation();
  // Takes the configuration as given, while ShowMissionDetailsOf looks it up by uid first. Both
  // need a mission that isn't null.
  void ShowMissionDetails(const std::shared_ptr<MissionDataProgress>& mission,
                          const MissionDataConfiguration& configuration);
  void ShowMissionDetailsOf(const std::shared_ptr<MissionDataProgress>& mission);
  void UpdateMissionDetails();
  void HideMissionDetails();
  void LoadRewards(const PlayerMissionReward& reward);
  void LoadChapterRewards();
  void UpdateChapterProgress(const ChapterProgress& progress);
  void ChapterProgressHasBeenUpdated();
  void HideAlerts();
  void RefreshAlerts();
  void FirstChapterShowAlerts();
  void DestroyHints();
  void PrepareFirstTime();
  void FirstTimeOpen();
  void EndClaimStage();
  void EndWalkthrough();
  void SetNavigationEnabled(bool enabled);
  void ShowNextMission();
  void HideCurrentClaimedMission();
  void NoMoreChapters();
  void ShowResourceAnimations(int sc, int food, int hc);
  bool CanShowButtonInfo() const;
  void ShowButtonInfo();
  void HideButton();
  void ScreenHasChanged(ScreenType screen);
  // Takes one of the popup members below by reference, writes it and then updates the button, so a
  // flag changed by any other route would leave the button out of step.
  void Flag(bool& flag, bool set);
  engine::ui::SpriteRef Icon(CConstants::IconsType type) const;
  engine::ui::SpriteRef MissionTypeIcon(const MissionDataConfiguration& configuration) const;

  engine::Ref<engine::ui::Canvas> _canvas;
  std::shared_ptr<MissionDataProgress> _selectedPlayerMissionData = std::make_shared<MissionDataProgress>();
  MissionDataConfiguration _currentMissionConfigData;
  int _missionIndexSelected = 0;
  bool _wasInitialized = false;
  bool _firstTime = false;
  // Starts as true, unlike _firstTime, so that no walkthrough is assumed before the player's
  // progress has been read.
  bool _firstBattleMissionWasShown = true;
  // One flag per popup instead of a counter: a repeated opening or closing event does no harm, and
  // several popups may be open at once. A flag that is never lowered keeps the button hidden, so
  // each opening event needs a closing partner in Awake.
  bool _preBattlePopupOpen = false, _inventoryOpened = false, _zizerizPopupInformationUpgradeOpen = false,
       _marketPopupIsOpen = false, _openCratePopupIsOpen = false, _newEventPopupIsOpen = false,
       _unlockNewLocationPopupIsOpen = false, _airDropPopupOpen = false, _fragmentsPopupOpen = false,
       _craftingOpen = false, _repairWorkshopOpen = false;
};

}  // namespace burrow
