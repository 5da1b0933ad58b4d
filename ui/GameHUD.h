#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backend/records/FTUEStep.h"
#include "backend/records/PvpPlayerRecords.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Task.h"
#include "engine/ui/Controls.h"
#include "market/MarketManager.h"
#include "market/ResourcesDisplayers.h"
#include "player/PlayerData.h"
#include "pvp/PopupChangeDisplayName.h"

namespace engine::ui {
class Canvas;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace burrow {

class AlertNotification;
class GameHUDFooter;
class PlayerItemsManager;
class PvpPlayerDataDisplay;
struct PointLocationData;
struct ZizerizModuleData;

// The game screen's heads-up display: a header with the resource counters, the profile
// plate and the settings, and a footer of five tabs. It switches between the shelter and the
// world view, shows the counters each screen and pop-up needs, lights a few badges and holds
// the first-time tutorial's gates on the tabs. It owns no game state: it follows events and
// raises them for the owners of the state.
class GameHUD : public engine::Component {
 public:
  // ---- set in the scene
  engine::Ref<engine::GameObject> _allContainer;
  engine::Ref<GameHUDFooter> footerController;
  engine::Ref<engine::ui::Canvas> _header;
  engine::Ref<engine::ui::Canvas> _footer;
  engine::Ref<engine::ui::Text> _txtUserId;
  engine::Ref<engine::ui::Text> _txtVersion;
  engine::Ref<engine::ui::Text> _txtColumn;
  engine::Ref<engine::ui::Text> _txtGlobalViewInformationTitle;
  engine::Ref<engine::ui::Text> _txtGlobalViewInformationLocationName;
  engine::Ref<engine::GameObject> _ftueIndicator;
  engine::Ref<engine::ui::RectTransform> _pivotFood, _pivotSC, _pivotHC, _pivotEnergy, _pivotGunpowder,
      _pivotDwellerEmoji;
  engine::Ref<ResourcesDisplayers> _resourcesDisplayerSide;
  engine::Ref<ResourcesDisplayers> _resourcesDisplayerHeader;
  engine::Ref<engine::ui::Button> _btnHC;
  engine::Ref<PvpPlayerDataDisplay> profileDisplay;
  engine::Ref<engine::GameObject> _settings;
  engine::Ref<engine::ui::Button> _btnSettings;
  engine::Ref<engine::ui::Image> _backgroundHeaderAlpha;
  engine::Ref<engine::ui::Button> changeNameButton;
  engine::Ref<AlertNotification> _crateAlertNotification;
  engine::Ref<AlertNotification> _alertWarehouse;
  engine::Ref<engine::ui::Button> _btnSquad;
  // Opens the raids' leaderboard; the leaderboard panel shows, hides and answers it.
  engine::Ref<engine::ui::Button> openLeaderboardButton;
  // Opens the alliance panel, which answers it.
  engine::Ref<engine::ui::Button> openAllianceButton;

  // Whether each footer tab may be used now; all true when the HUD wakes.
  bool canClickMarket = true;
  bool canClickBuild = true;
  bool canClickZizeriz = true;
  bool canClickMap = true;
  bool canClickEquipment = true;

  static constexpr const char* kTotalColumnsInfo = " of 4";
  static constexpr int kFtueIndicatorDelayMs = 1000;  // real time
  static constexpr float kEnableChangeViewDelay = 2.0f;  // seconds of game time

  static GameHUD* Instance() { return instance_.get(); }

  // Made when the HUD wakes, for as long as it lives.
  std::unique_ptr<PopupChangeDisplayName::ChangeNameButtonController> nameButtonController;

  bool ftueState() const { return _ftueState; }
  bool atGlobalView() const { return _atGlobalview; }
  bool isOnBattle() const { return _isOnBattle; }
  bool inventoryIsOpen() const { return _inventoryIsOpen; }

  // ---- bound to the footer, the counters and the buttons
  void ChangeGameView();
  void ChangeGameViewToZizeriz();
  void ChangeGameViewToMap();
  void OpenMarket();
  void OpenMarketCrates();
  void OpenWarehouse();
  void OpenMarketFromHardCurrency() { OpenMarketFromCurrency(MarketManager::MarketFocusType::GOLD); }
  void OpenMarketFromSoftCurrency() { OpenMarketFromCurrency(MarketManager::MarketFocusType::MONEY); }
  void OpenMarketFromFood() { OpenMarketFromCurrency(MarketManager::MarketFocusType::FOOD); }
  void OpenMarketFromGunpowder() { OpenMarketFromCurrency(MarketManager::MarketFocusType::GUNPOWDER); }
  // Refused without the player data, during the tutorial, in a fight, on the world view while
  // the inventory is closed, and inside a location.
  void OpenMarketFromCurrency(MarketManager::MarketFocusType focusType);
  void OpenSettings();
  void OpenTeamInventory();

  // ---- for other components
  // All five tabs and the hard-currency button at once (the PvP tutorial).
  void ChangeAllButtonsState(bool state);
  void ShowResourcesHUD(bool show);
  void ShowProfileDisplay(bool show);
  void SwitchResourcesDisplayerSide(bool showProfileDisplay);
  void SwitchResourcesDisplayerHeader(bool showProfileDisplay);
  void EnableResourcesDisplayerHeader(bool enable);
  void EnableResourcesDisplayerSide(bool enable);
  void ShowResourcesDisplayerHeader(bool show, const std::vector<ResourcesHUD>& resources);
  void ShowResourcesDisplayerSide(bool show, const std::vector<ResourcesHUD>& resources);
  void InitResourceDisplayerBars() { SwitchResourcesDisplayerSide(true); }
  void ShowResourcesPreBattle();
  void ShowResourcesRepairWorkshop();
  void ShowResourcesSuppliesWorkshop();
  void ShowResourcesMarket();
  void ShowResourcesBuilding();
  // Lights the market tab for crates once the tutorial and the missions allow it.
  void CheckCratesEnable();

  // ---- the tutorial's gates, bound in the rows of the HUD's FTUEElementListener
  void FTUEDisableButtons();
  void FTUEEnableChangeGameView();
  void FTUEEnableChangeGameViewAfterExplorerTeamTravel();
  void FTUEEnableZizerizButton();
  void FTUESelectMarket();
  void FTUESelectCrates();
  // After every completed step: all tabs and the button usable, no gate.
  void FTUEResetState();
  // A step nothing answers closes no tab for good.
  void StepUnanswered(FTUEStep) { FTUEResetState(); }
  void FTUEInitialized();

  // ---- handlers (public for the tests)
  void Initialize();
  void ScreenHasChanged(PlayerData::ScreenType screen);

  // The HUD's layout under `root`: the header with the counter bars (money, food and
  // gunpowder open their packs), the profile plate, the texts, the hard-currency, settings,
  // squad ("SQUAD") and alliance ("ALLIANCE") buttons; the footer with its five labelled tabs
  // ("MARKET", "BUILD", "SHELTER", "MAP", "EQUIPMENT") and their badges; the tutorial's hand.
  static GameHUD& Build(engine::GameObject& root);

  // The bands of the screen the HUD keeps, in fractions of its height from the bottom: the
  // footer's tabs below, the header and the status band under it above. While the HUD shows,
  // the main camera draws the shelter and the map between them, so that nothing of the world
  // lies under the HUD's texts or takes a tap meant for them.
  static constexpr float kFooterTop = 160.0f / 1920.0f;
  static constexpr float kStatusBottom = 0.70f;
  static constexpr float kHeaderBottom = 0.84f;

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Subscribe(bool add);
  void PressTab(int tab);
  void ShowPopupCounters(bool food, bool gunpowder, bool softCoins, bool hardCoins);
  void ShowZizerizCounters() { ShowResourcesHUD(true); }
  void HideZizerizCounters() { ShowResourcesHUD(false); }
  void SetGates(bool market, bool build, bool zizeriz, bool map, bool equipment);
  void FTUECheck();
  engine::Task<void> ShowFtueIndicatorLater();
  void SetWorldViewInformation(const char* title, const std::string& locationUID);
  void UpdateColumnText();
  PlayerData::ScreenType CurrentScreen() const;

  void GlobalView();
  void ZizerizView();
  void StartScouting(std::string locationUID, int cost, int time, float distance, engine::Vector3 goal);
  void TeamDefeated();
  void FTUECompleted();
  void BattleStarted(int) { _isOnBattle = true; }
  void BattleEnded(bool) { _isOnBattle = false; }
  void ShowOffStarts();
  void ShowOffEnds();
  void CratePopupClosed();
  void CharacterInventory(std::string dwellerUID);
  void EnteredShelter();
  void BuildingStarted(ZizerizModuleData& module);
  void PreBattle();
  void PreBattleFrom(PointLocationData& point);
  void PreBattleClosed();
  void MarketOpened(MarketManager::MarketFocusType focus);
  void MarketClosed();
  void InventoryOpened();
  void InventoryClosed();
  void PvpScreenClosed();
  void NameChanged();
  void PvpDataUpdated(pvp::PvpPlayerData& data);
  void PlayerLevelChanged(int level);
  void ShowProfile(const pvp::PvpPlayerData& data);
  void EnableChangeViewButton() { canClickMap = true; }
  void ItemsChanged(PlayerItemsManager& items, std::string property);

  static inline engine::Ref<GameHUD> instance_;
  bool _ftueState = false;
  // The hand leads through the HUD to the step's control elsewhere: a tap here completes nothing.
  bool _ftueGuideOnly = false;
  bool _atGlobalview = false;
  bool _isOnBattle = false;
  bool _inventoryIsOpen = false;
  bool subscribed_ = false;
  engine::Ref<PlayerItemsManager> _itemsManager;  // the one whose changes the HUD follows
  engine::Ref<engine::Camera> _framedCamera;  // the camera given the HUD's band
  engine::Ref<engine::GameObject> _statusBand;  // the band's own canvas
  engine::Ref<engine::GameObject> _sideCounters;  // the shelter's counters, on the band
};

}  // namespace burrow
