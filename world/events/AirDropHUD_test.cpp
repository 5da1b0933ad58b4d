/*
 * Drives the air drop HUD and the claim pop-up through the game's events and checks what their
 * parts show. The first fixture builds the managers, a HUD wired by hand and a record of the
 * events the HUD raises; the second adds the claim pop-up on top of it. A test sets the manager's
 * data, raises the event that announces it, lets frames pass where something moves, and then reads
 * tiles, texts and switches. The events and the tutorial gate are static, so the fixtures take
 * back what they added before the next test starts.
 */
#include "world/events/AirDropHUD.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/GlobalLocationData.h"
#include "backend/records/PlayerCrateRewardData.h"
#include "backend/service/FakeCloud.h"
#include "core/AssetCollections.h"
#include "core/AssetManager.h"
#include "core/GameEvents.h"
#include "engine/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "items/PlayerItemsManager.h"
#include "items/crates/FragmentsManager.h"
#include "items/crates/PopupOpenCrate.h"
#include "platform/Analytics.h"
#include "platform/CloudOnlyBackendClient.h"
#include "player/InventoryEvents.h"
#include "player/MissionsEvents.h"
#include "player/PlayerData.h"
#include "player/WorkshopEvents.h"
#include "world/events/AirDropManager.h"
#include "world/events/PopupAirDropClaimReward.h"

namespace burrow {
namespace {

using engine::Color;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::Text;
using R = ItemData::ItemRarity;
using Row = AirDropSystemData::AirDropItemRewardConfig;
using Strings = std::vector<std::string>;

// Both differ from the HUD's white default, so a claim button that was never coloured fails the
// comparison.
constexpr Color kEnabled{0, 1, 0, 1};
constexpr Color kDisabled{0.5f, 0.5f, 0.5f, 1};

// Each rarity's main colour tells it apart: red is the rarity's number in tenths.
Color MainColour(R rarity) { return {static_cast<float>(rarity) / 10, 0, 0, 1}; }

// The icon name follows from the id, so "knife" shows as "icon_knife" in the tile checks.
ItemData Template(const std::string& id, R rarity) {
  ItemData d;
  d.ID = id;
  d.Rarity = rarity;
  d.Icon = "icon_" + id;
  return d;
}

// The chance comes before the amount, the reverse of the tile's text: Entry(R::COMMON, 100, 2)
// shows as "COMMON x2 100%".
Row Entry(R rarity, int chance, int amount) {
  Row r;
  r.Rarity = rarity;
  r.currentChance = chance;
  r.currentAmount = amount;
  return r;
}

// Keeps the player events the game writes to the backend.
class EventLogClient final : public platform::CloudOnlyBackendClient {
 public:
  Strings written;
  void WritePlayerEvent(const platform::WriteEventRequest& req, platform::ResultCallback<platform::EmptyResult>,
                        platform::ErrorCallback) override {
    // Only the name is kept, and neither callback is called, so the game gets no answer to its
    // report.
    written.push_back(req.eventName);
  }
  // Cloud calls are swallowed without a result or an error.
  void ExecuteCloudScript(const platform::ExecuteCloudScriptRequest&,
                          platform::ResultCallback<platform::ExecuteCloudScriptResult>,
                          platform::ErrorCallback) override {}
  bool IsClientLoggedIn() const override { return true; }
};

// Common ground for the tests: managers first, then a HUD with four table tiles and three
// drawn-item tiles. The member told keeps the HUD's open, close and claim events in the order they
// were raised.
class AirDropScreensTest : public testing::BackendServiceTest {
 protected:
  AirDropScreensTest() {
    auto colours = std::make_shared<ColorAssetCollection>();
    for (R r : {R::COMMON, R::UNCOMMON, R::RARE, R::EPIC, R::LEGENDARY}) {
      colours->colorAssets.push_back({r, MainColour(r), {0, 0, static_cast<float>(r) / 10, 1}, {0, 1, 0, 1}});
    }
    colours->InitDictionary();
    engine_.CreateObject("Assets").AddComponent<AssetManager>().rarityColorAssets = colours;
    player = &engine_.CreateObject("PlayerData").AddComponent<PlayerData>();
    // ShowButtonInfo refuses while FTUEInProgress(), so the player starts with it completed.
    player->SetFTUEWasCompleted(true);
    items = &engine_.CreateObject("Items").AddComponent<PlayerItemsManager>();
    // Ids outside these three, such as "gone", have no template.
    items->_catalogItems = {Template("knife", R::COMMON), Template("coat", R::UNCOMMON), Template("rifle", R::RARE)};
    items->_storageMaxCapacity = 0;  // a claim stops at the storage check, before any server call
    manager = &engine_.CreateObject("AirDrop").AddComponent<AirDropManager>();
    // Without this Initialized returns at once and no set-up takes effect.
    manager->_featureAvailable = true;
    BuildHUD(4, 3);
    GameEvents::OnAirDropShowPopup.Add(this, [this] { told.push_back("open"); });
    GameEvents::OnAirDropClosePopup.Add(this, [this] { told.push_back("close"); });
    GameEvents::OnClaimAirDropRewards.Add(this, [this] { told.push_back("claim"); });
  }
  ~AirDropScreensTest() override {
    GameEvents::OnAirDropShowPopup.RemoveAll(this);
    GameEvents::OnAirDropClosePopup.RemoveAll(this);
    GameEvents::OnClaimAirDropRewards.RemoveAll(this);
    // The gate is static too and would go on refusing in later tests.
    AirDropHUD::tutorialStepRefused = nullptr;
  }

  engine::GameObject& Part(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& o = engine_.CreateObject(name);
    o.SetParent(&parent);
    o.AddComponent<engine::ui::RectTransform>();
    return o;
  }
  template <class T>
  engine::Ref<T> Add(engine::GameObject& parent, const std::string& name) {
    return Part(parent, name).AddComponent<T>().template refAs<T>();
  }

  void BuildHUD(int tableTiles, int drawnTiles) {
    // An old HUD would still answer the same events. It is destroyed, and a frame gives the
    // removal time to happen, before the new one is built.
    if (hud) {
      engine_.Destroy(hud->gameObject());
      Frame();
    }
    engine::GameObject& o = engine_.CreateObject("AirDropHUD");
    // Held inactive while its parts are wired, so Awake runs at the SetActive(true) below. Awake
    // reads the content's position and hides several parts, which needs the references set.
    o.SetActive(false);
    hud = &o.AddComponent<AirDropHUD>();
    hud->_btnInfo = Add<Button>(o, "Info");
    hud->_txtTimer = Add<Text>(hud->_btnInfo->gameObject(), "Timer");
    hud->_imgBackgroundTimer = Add<Image>(o, "TimerBack");
    hud->_claimAlert = Part(o, "Badge").ref();
    hud->_popup = Part(o, "Panel").ref();
    engine::GameObject& content = Part(*hud->_popup, "Content");
    // Becomes the end of the slide; the start is then x = 10 + 1000 = 1010.
    content.GetComponent<engine::ui::RectTransform>()->set_anchoredPosition({10, 20});
    hud->_animatedContent = content.GetComponent<engine::ui::RectTransform>()->refAs<engine::ui::RectTransform>();
    hud->_txtPopupTimer = Add<Text>(content, "PanelTimer");
    hud->_imgPopupTimer = Add<Image>(content, "PanelTimerBack");
    hud->_btnClaim = Add<Button>(content, "Claim");
    hud->_btnClaim->gameObject().AddComponent<Image>();
    hud->_btnClaimAlert = Part(content, "ClaimBadge").ref();
    hud->_btnBackgroundClose = Add<Button>(*hud->_popup, "Backdrop");
    for (int i = 0; i < tableTiles; ++i) {
      engine::GameObject& row = Part(content, "Row");
      auto& slot = row.AddComponent<AirDropInfoSlotItem>();
      slot._txtName = Add<Text>(row, "Name");
      slot._txtAmount = Add<Text>(row, "Amount");
      slot._txtChance = Add<Text>(row, "Chance");
      // The border and question images stay unset; SetData skips them.
      slot._imgBackground = Add<Image>(row, "Back");
      hud->_slotsRewardConfiguration.push_back(slot.refAs<AirDropInfoSlotItem>());
    }
    for (int i = 0; i < drawnTiles; ++i) {
      engine::GameObject& tile = Part(content, "Drawn");
      auto& slot = tile.AddComponent<AirDropInfoSlotItemReward>();
      slot._imgBackground = Add<Image>(tile, "Back");
      slot._imgContent = Add<Image>(tile, "Icon");
      hud->_slotsRewardToBeClaimed.push_back(slot.refAs<AirDropInfoSlotItemReward>());
    }
    hud->_colorEnabled = kEnabled;
    hud->_colorDisabled = kDisabled;
    hud->_animationDuration = 0.3f;
    o.SetActive(true);
  }

  // The manager's air drop with `left` seconds to go and `drawn` items, announced.
  void Initialise(float left, std::vector<Row> table = {Entry(R::COMMON, 100, 2)}, Strings drawn = {}) {
    // The data is complete before the event is raised, because the HUD reads it inside the
    // handler.
    manager->Data.RewardsConfiguration = std::move(table);
    manager->Data.RemainingTime = left;
    manager->Data.RewardItemsGenerated = std::move(drawn);
    // Lets the countdown run again after an earlier Draw.
    manager->Data.IsCollectable = false;
    GameEvents::OnAirDropInitialized.Invoke();
  }
  // Leaves the table and the remaining time alone; it only adds the items and the collectable
  // state before announcing them.
  void Draw(Strings drawn) {
    manager->Data.RewardItemsGenerated = std::move(drawn);
    manager->Data.IsCollectable = true;
    GameEvents::OnAirDropRewardsAreCollectable.Invoke();
  }

  // "name amount chance" of each shown table tile, "-" for a hidden one.
  Strings Table() const {
    Strings rows;
    for (const auto& slot : hud->_slotsRewardConfiguration) {
      // A hidden tile may hold texts from an earlier table, so its switch is asked first.
      rows.push_back(slot->gameObject().activeSelf()
                         ? slot->_txtName->text + " " + slot->_txtAmount->text + " " + slot->_txtChance->text
                         : "-");
    }
    return rows;
  }
  // The icon of each shown drawn-item tile, "-" for a hidden one.
  Strings DrawnTiles() const {
    Strings tiles;
    for (const auto& slot : hud->_slotsRewardToBeClaimed) {
      // The sprite is read only for a shown tile; one never filled has none to read.
      tiles.push_back(slot->gameObject().activeSelf() ? slot->_imgContent->sprite->name : "-");
    }
    return tiles;
  }
  Color ClaimColour() const { return hud->_btnClaim->GetComponent<Image>()->color; }

  PlayerData* player = nullptr;
  PlayerItemsManager* items = nullptr;
  AirDropManager* manager = nullptr;
  AirDropHUD* hud = nullptr;
  Strings told;
  engine::ScopedPreferenceStore prefs_;
};

TEST_F(AirDropScreensTest, TheCountdownShowsHoursOnlyWhenAnHourIsLeft) {
  struct Case {
    float seconds;
    const char* text;
  };
  // Fractions are dropped, not rounded: 3725 s is 1 h, 2 min and 5 s, while 3599.5 s stays "59:59"
  // instead of becoming a full hour.
  for (const Case& c : {Case{3725, "01:02:05"}, Case{125, "02:05"}, Case{5, "00:05"}, Case{125.9f, "02:05"},
                        Case{3600, "01:00:00"}, Case{3599.5f, "59:59"}}) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(AirDropHUD::TimerText(c.seconds), c.text);
  }
  // The button's text follows the manager's time left; the panel's only while it is open.
  Initialise(3725);
  // Update writes the text, so a frame has to pass first.
  Frame();
  EXPECT_EQ(hud->_txtTimer->text, "01:02:05");
  EXPECT_EQ(hud->_txtPopupTimer->text, "");
  hud->ShowPopup();
  // No frame in between: ShowPopup runs Update itself and resets the shown second, so the text is
  // written although the time has not moved.
  EXPECT_EQ(hud->_txtPopupTimer->text, "01:02:05");
  manager->Data.RemainingTime = 125;
  // A new whole second makes the next frame rewrite both texts.
  Frame();
  EXPECT_EQ(hud->_txtTimer->text, "02:05");
  EXPECT_EQ(hud->_txtPopupTimer->text, "02:05");
}

TEST_F(AirDropScreensTest, TheTableShowsCommonToRareEntriesAtTheirOwnTiles) {
  // COMMON has no chance and EPIC no name in the table, so tiles 0 and 2 stay hidden while the
  // other two entries keep their places.
  Initialise(60, {Entry(R::COMMON, 0, 2), Entry(R::UNCOMMON, 60, 1), Entry(R::EPIC, 5, 1), Entry(R::RARE, 20, 1)});
  EXPECT_EQ(Table(), (Strings{"-", "UNCOMMON x1 60%", "-", "RARE x1 20%"}));
  EXPECT_EQ(hud->_slotsRewardConfiguration[1]->_imgBackground->color, MainColour(R::UNCOMMON));
  EXPECT_EQ(hud->_slotsRewardConfiguration[3]->_imgBackground->color, MainColour(R::RARE));
  // A later set-up hides the rows the new table no longer fills.
  Initialise(60, {Entry(R::COMMON, 100, 3), Entry(R::LEGENDARY, 1, 1), Entry(R::UNCOMMON, 40, 0)});
  // LEGENDARY has no name and UNCOMMON an amount of 0, so one row is left. Tiles 1 and 3 were
  // showing before and are hidden again.
  EXPECT_EQ(Table(), (Strings{"COMMON x3 100%", "-", "-", "-"}));
  EXPECT_EQ(hud->_slotsRewardConfiguration[0]->_imgBackground->color, MainColour(R::COMMON));
  EXPECT_TRUE(hud->ButtonShown());
}

// More entries or drawn items than tiles: the tiles there are show the first ones.
TEST_F(AirDropScreensTest, MoreEntriesAndItemsThanTilesShowWhatFits) {
  // Two tiles of each kind against three entries and three items.
  BuildHUD(2, 2);
  Initialise(0, {Entry(R::COMMON, 100, 2), Entry(R::UNCOMMON, 60, 1), Entry(R::RARE, 20, 1)});
  Draw({"knife", "coat", "rifle"});
  // The third entry and the third item are dropped without stopping the set-up, as the two flags
  // below show.
  EXPECT_EQ(Table(), (Strings{"COMMON x2 100%", "UNCOMMON x1 60%"}));
  EXPECT_EQ(DrawnTiles(), (Strings{"icon_knife", "icon_coat"}));
  EXPECT_TRUE(hud->RewardsConfigured());
  EXPECT_TRUE(hud->ButtonShown());
}

TEST_F(AirDropScreensTest, TheDrawTurnsTheCountdownIntoTheClaim) {
  // No items are drawn yet, so the panel opens with the countdown and a claim that cannot be
  // pressed.
  Initialise(90);
  hud->ShowPopup();
  EXPECT_TRUE(hud->PopupOpen());
  EXPECT_FALSE(hud->_btnClaim->interactable);
  EXPECT_EQ(ClaimColour(), kDisabled);
  EXPECT_TRUE(hud->_txtPopupTimer->enabled());
  EXPECT_FALSE(hud->_claimAlert->activeSelf());
  EXPECT_EQ(DrawnTiles(), (Strings{"-", "-", "-"}));
  // The closing area takes taps once the panel has slid in.
  EXPECT_EQ(hud->_animatedContent->anchoredPosition(), (engine::Vector2{1010, 20}));
  // The callback at the slide's end releases the backdrop, so it is still locked here.
  EXPECT_FALSE(hud->_btnBackgroundClose->interactable);
  // Gives the 0.3 s slide the frames it needs to finish.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(hud->_animatedContent->anchoredPosition(), (engine::Vector2{10, 20}));
  EXPECT_TRUE(hud->_btnBackgroundClose->interactable);

  // An id without a template leaves its own tile hidden.
  Draw({"coat", "gone", "knife"});
  // The panel is still open: the draw switches it over in place, without a new opening.
  EXPECT_TRUE(hud->_btnClaim->interactable);
  EXPECT_EQ(ClaimColour(), kEnabled);
  EXPECT_FALSE(hud->_txtPopupTimer->enabled());
  EXPECT_FALSE(hud->_txtTimer->enabled());
  EXPECT_TRUE(hud->_claimAlert->activeSelf());
  EXPECT_TRUE(hud->_btnClaimAlert->activeSelf());
  EXPECT_EQ(DrawnTiles(), (Strings{"icon_coat", "-", "icon_knife"}));
  // Tile 2 holds the knife, a COMMON item, so the missing id has not shifted the colours either.
  EXPECT_EQ(hud->_slotsRewardToBeClaimed[2]->_imgBackground->color, MainColour(R::COMMON));

  // The claim closes the panel first; the storage check then refuses it.
  hud->Claim();
  EXPECT_FALSE(hud->PopupOpen());
  // Back at 10 + 1000, ready for the next slide.
  EXPECT_EQ(hud->_animatedContent->anchoredPosition(), (engine::Vector2{1010, 20}));
  EXPECT_EQ(told, (Strings{"open", "close", "claim"}));

  // A claim that went through hides the button until the next set-up.
  std::vector<std::string> claimed = {"coat", "knife"};
  // The HUD's handler takes the ids by non-const reference, so the event is given a named vector.
  GameEvents::OnAirDropRewardWasClaimed.Invoke(claimed);
  EXPECT_FALSE(hud->ButtonShown());
  EXPECT_FALSE(hud->_claimAlert->activeSelf());
  EXPECT_FALSE(hud->_btnClaim->interactable);
  EXPECT_TRUE(hud->_txtTimer->enabled());
  // HideAlert cleared the set-up, so a screen change alone cannot bring the button back.
  GameEvents::OnScreenHasChanged.Invoke(ScreenType::ZIZERIZ);
  EXPECT_FALSE(hud->ButtonShown());
  Initialise(3600);
  EXPECT_TRUE(hud->ButtonShown());
  hud->ShowPopup();
  // Initialise passed no drawn items, so the set-up hid the tiles of the last draw.
  EXPECT_EQ(DrawnTiles(), (Strings{"-", "-", "-"}));
}

TEST_F(AirDropScreensTest, OnlyTheFirstOpeningOnTheDeviceIsReported) {
  // The event has no parameters: it goes to the backend only.
  auto events = std::make_shared<EventLogClient>();
  // Set returns the client in use until now, which is put back at the end of the test.
  auto previous = platform::BackendClient::Set(events);
  // Counts by name, so other events the game may write do not disturb the check.
  const auto firstChecks = [&] { return std::count(events->written.begin(), events->written.end(), "first_time_check_air_drop"); };
  Initialise(60);
  hud->ShowPopup();
  EXPECT_EQ(firstChecks(), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(AirDropHUD::FirstTimeKey), 1);
  hud->ClosePopup();
  // The key is stored now, so a second opening raises its event but sends no report.
  hud->ShowPopup();
  EXPECT_EQ(firstChecks(), 1);
  EXPECT_EQ(told, (Strings{"open", "close", "open"}));
  // A tutorial gate that refuses: nothing opens, nothing is sent.
  hud->ClosePopup();
  // With the key gone an opening would report again, so the unchanged count below is the gate's
  // doing.
  engine::PlayerPrefs::DeleteKey(AirDropHUD::FirstTimeKey);
  told.clear();
  AirDropHUD::tutorialStepRefused = [] { return true; };
  hud->ShowPopup();
  EXPECT_FALSE(hud->PopupOpen());
  EXPECT_TRUE(told.empty());
  EXPECT_EQ(firstChecks(), 1);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(AirDropHUD::FirstTimeKey));
  platform::BackendClient::Set(std::move(previous));
}

TEST_F(AirDropScreensTest, OtherScreensHideTheButton) {
  Initialise(60);
  ASSERT_TRUE(hud->ButtonShown());
  struct Case {
    // The blocks field tells whether the open screen keeps the button hidden until its own close,
    // or only hides it at the moment it opens.
    const char* what;
    std::function<void()> open, close;
    bool blocks;
  };
  const std::vector<Case> cases = {
      {"pre-battle", [] { GameEvents::OnOpenPreBattlePopup.Invoke(); }, [] { GameEvents::OnPreBattleCancel.Invoke(); }, true},
      {"inventory", [] { InventoryEvents::OnOpen.Invoke(); }, [] { InventoryEvents::OnClose.Invoke(); }, true},
      {"room upgrade", [] { GameEvents::OnZizerizUpgradeOptionSelected.Invoke(); },
       [] { GameEvents::OnZizerizUpgradeOptionClosed.Invoke(); }, true},
      {"market", [] { GameEvents::OnOpenMarket.Invoke(MarketFocusType::MODULES); },
       [] { GameEvents::OnCloseMarketFromOutside.Invoke(); }, true},
      {"crate", [] {
         std::vector<PlayerItem> none;
         GameEvents::OnCrateWasOpenedByPlayer.Invoke(PlayerCrateRewardData{}, none);
       },
       [] { GameEvents::OnCloseOpenCratePopup.Invoke(); }, true},
      {"new event", [] { GameEvents::OnOpenNewEventPopup.Invoke(); }, [] { GameEvents::OnCloseNewEventPopup.Invoke(); }, true},
      {"missions", [] { MissionsEvents::OnOpenPopup.Invoke(); }, [] { MissionsEvents::OnClosePopup.Invoke(); }, true},
      {"fragments", [] { FragmentsManager::OnOpenPopup.Invoke(); }, [] { FragmentsManager::OnClosePopup.Invoke(); }, true},
      {"supplies", [] { WorkshopEvents::OnOpenSuppliesWorkshopPopup.Invoke(); },
       [] { WorkshopEvents::OnCloseSupliesWorkshopPopup.Invoke(); }, true},
      {"lab", [] { WorkshopEvents::OnOpenSuppliesLabPopup.Invoke(); }, [] { WorkshopEvents::OnCloseSupliesLabPopup.Invoke(); }, true},
      {"weapon crafting", [] { WorkshopEvents::OnOpenWeaponCraftingUI.Invoke(); },
       [] { WorkshopEvents::OnCloseCraftingUI.Invoke(); }, true},
      {"equipment warning", [] { GameEvents::OnOpenExplorersEquipmentWarningPopup.Invoke(); },
       [] { GameEvents::OnCloseExplorersEquipmentWarningPopup.Invoke(); }, false},
      {"PvP map", [] { GameEvents::OnOpenPVPMapScreenPopup.Invoke(); }, [] { GameEvents::OnClosePVPMapScreenPopup.Invoke(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.open();
    EXPECT_FALSE(hud->ButtonShown());
    // Another screen's close shows it again only when this one holds it not.
    if (std::string(c.what) == "market") {
      // OnCloseMarket would clear the market's own flag, so that case uses another popup's close
      // event instead.
      GameEvents::OnCloseNewEventPopup.Invoke();
    } else {
      GameEvents::OnCloseMarket.Invoke();
    }
    // The unrelated close asks ShowButtonInfo for the button: a blocking screen's flag refuses,
    // while a non-blocking one is not looked at.
    EXPECT_EQ(hud->ButtonShown(), !c.blocks);
    c.close();
    EXPECT_TRUE(hud->ButtonShown());
  }
  // A blocking screen and a non-blocking one: the button waits for the blocking one.
  GameEvents::OnOpenPVPMapScreenPopup.Invoke();
  GameEvents::OnOpenUnlockNewLocationPopup.Invoke();
  // Closing the map asks for the button, but the unlock popup's flag still holds it.
  GameEvents::OnClosePVPMapScreenPopup.Invoke();
  EXPECT_FALSE(hud->ButtonShown());
  GlobalLocationData location;
  // This event, not a close, releases the unlock popup's flag.
  GameEvents::OnShowNewEventLocation.Invoke(location);
  EXPECT_TRUE(hud->ButtonShown());

  for (ScreenType screen : {ScreenType::INTERNAL_VIEW, ScreenType::BATTLE}) {
    // A screen change sets no flag, so the next change to another screen is enough to show the
    // button again.
    GameEvents::OnScreenHasChanged.Invoke(screen);
    EXPECT_FALSE(hud->ButtonShown());
    GameEvents::OnScreenHasChanged.Invoke(ScreenType::GLOBAL_VIEW);
    EXPECT_TRUE(hud->ButtonShown());
  }
}

TEST_F(AirDropScreensTest, TheButtonWaitsForTheSetUpTheFeatureAndTheTutorial) {
  // A screen change asks for the button, but no set-up has run yet.
  GameEvents::OnScreenHasChanged.Invoke(ScreenType::ZIZERIZ);
  EXPECT_FALSE(hud->ButtonShown()) << "before the first set-up";
  manager->_featureAvailable = false;
  // With the feature off the announcement is ignored, so WasInitialized stays false.
  Initialise(60);
  EXPECT_FALSE(hud->ButtonShown());
  EXPECT_FALSE(hud->WasInitialized());
  manager->_featureAvailable = true;
  player->SetFTUEWasCompleted(false);
  // This time the set-up goes through and only FTUEInProgress() holds the button back.
  Initialise(60);
  EXPECT_FALSE(hud->ButtonShown());
  player->SetFTUEWasCompleted(true);
  // The HUD does not listen for the tutorial's end; the next screen change makes it look again.
  GameEvents::OnScreenHasChanged.Invoke(ScreenType::ZIZERIZ);
  EXPECT_TRUE(hud->ButtonShown());
}

// ---- the claim pop-up

class AirDropClaimPopupTest : public AirDropScreensTest {
 protected:
  // Runs after the base fixture's constructor, so the managers and the HUD exist before the pop-up
  // is built.
  AirDropClaimPopupTest() { BuildPopup(3); }

  void BuildPopup(int tiles) {
    engine::GameObject& o = engine_.CreateObject("PopupAirDropClaimReward");
    // Inactive while it is wired, as in BuildHUD.
    o.SetActive(false);
    o.AddComponent<engine::ui::RectTransform>();
    o.AddComponent<engine::ui::Canvas>();
    popup = &o.AddComponent<PopupAirDropClaimReward>();
    engine::GameObject& grid = Part(o, "Grid");
    for (int i = 0; i < tiles; ++i) {
      popup->_rewardSlots.push_back(PopupCrateRewardSlot::Build(grid).refAs<PopupCrateRewardSlot>());
    }
    popup->_start = Part(o, "Start").ref();
    popup->_end = grid.ref();
    popup->_endTarget = Part(o, "Target").ref();
    popup->_animationCanvas = o.ref();
    popup->_crateAnimationContainer = Part(o, "Crate").ref();
    // A plain empty part takes the place of the crate's animation, which is enough to check that
    // it comes and goes.
    popup->_crateAnimationTemplate = [this](engine::GameObject& parent) -> engine::GameObject& {
      return Part(parent, "crate");
    };
    // The checks below count with these three: the first item lands at 1 + 0.5 = 1.5 s, and each
    // further one 0.25 + 0.5 = 0.75 s later.
    popup->_delayToStartShowingRewards = 1.0f;
    popup->_animationDuration = 0.5f;
    popup->_delayBetweenRewards = 0.25f;
    o.SetActive(true);
    // Counted, not just noted, so a second closing shows.
    GameEvents::OnCloseAirDropClaimRewardPopup.Add(this, [this] { ++closed; });
  }
  ~AirDropClaimPopupTest() override { GameEvents::OnCloseAirDropClaimRewardPopup.RemoveAll(this); }

  void Claimed(Strings ids) { GameEvents::OnAirDropRewardWasClaimed.Invoke(ids); }
  // Game time in tenth-of-a-second frames.
  void Run(float seconds) {
    // The added 0.5 rounds to the nearest step: 1.6 s gives 16.5, cut to 16 steps, and a product a
    // hair under 16 would still give 16.
    for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5f); ++i) engine_.Step(0.1);
  }
  // The icon of each shown tile, "-" for a hidden one, in the tiles' order.
  Strings Tiles() const {
    Strings tiles;
    for (const auto& tile : popup->_rewardSlots) {
      // The tile's own state and its object's switch both have to say shown.
      tiles.push_back(tile->IsShowing() && tile->gameObject().activeSelf() ? tile->Icon()->name : "-");
    }
    return tiles;
  }

  PopupAirDropClaimReward* popup = nullptr;
  int closed = 0;
};

TEST_F(AirDropClaimPopupTest, ItClosesOnlyOnceTheLastItemHasLanded) {
  Claimed({"knife", "gone", "rifle"});
  EXPECT_TRUE(popup->Shown());
  ASSERT_NE(popup->CrateAnimation(), nullptr);
  // Lands at 1 + 0.5 (knife), then 1.75 + 0.5 (rifle; the id without template takes no time
  // nor tile); closable after the last pause, at 2.5 s.
  Run(1.6f);
  // At 1.6 s the knife has landed and the rifle has not set off; that happens at 1.75 s.
  EXPECT_EQ(Tiles(), (Strings{"icon_knife", "-", "-"}));
  EXPECT_EQ(popup->_rewardSlots[0]->Type(), PopupCrateRewardSlot::TypeCreateReward::ITEM);
  Run(0.8f);
  // At 2.4 s the rifle, landed at 2.25 s, fills the second tile: the missing id left no gap here,
  // unlike in the HUD's panel.
  EXPECT_EQ(Tiles(), (Strings{"icon_knife", "icon_rifle", "-"}));
  // The last pause runs to 2.5 s, so this early Close has to be ignored.
  popup->Close();
  EXPECT_TRUE(popup->Shown()) << "closed before the sequence ended";
  EXPECT_EQ(closed, 0);
  Run(0.2f);
  ASSERT_TRUE(popup->CanClose());
  popup->Close();
  EXPECT_FALSE(popup->Shown());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(Tiles(), (Strings{"-", "-", "-"}));
  // The crate is looked for only after a frame, which lets its removal take effect.
  Frame();
  EXPECT_EQ(popup->CrateAnimation(), nullptr);
}

TEST_F(AirDropClaimPopupTest, MoreItemsThanTilesStillEndTheSequence) {
  // Five items on three tiles. Even with a full turn for each, the sequence ends by 1 + 5 × 0.75 =
  // 4.75 s, within the 5 s run.
  Claimed({"knife", "coat", "rifle", "knife", "coat"});
  Run(5);
  EXPECT_EQ(Tiles(), (Strings{"icon_knife", "icon_coat", "icon_rifle"}));
  ASSERT_TRUE(popup->CanClose());
  popup->Close();
  EXPECT_EQ(closed, 1);
}

TEST_F(AirDropClaimPopupTest, ASecondClaimWaitsForTheCloseThenPlaysOnFreshTiles) {
  Claimed({"knife", "coat"});
  // The knife is on its way here, from 1.0 to 1.5 s, so the next claim arrives in the middle of
  // the sequence.
  Run(1.2f);
  Claimed({"rifle"});
  EXPECT_EQ(popup->Waiting(), 1u);
  // The first sequence can be closed from 1 + 2 × 0.75 = 2.5 s, but the rifle keeps waiting: the
  // end of a sequence does not start the next one, the close does.
  Run(3);
  EXPECT_EQ(Tiles(), (Strings{"icon_knife", "icon_coat", "-"}));
  popup->Close();
  EXPECT_EQ(closed, 1);
  // Closing reports the first claim and starts the waiting one in the same call, so the pop-up
  // shows again, with empty tiles and locked until its own sequence ends.
  EXPECT_EQ(popup->Waiting(), 0u);
  EXPECT_TRUE(popup->Shown());
  EXPECT_FALSE(popup->CanClose());
  EXPECT_EQ(Tiles(), (Strings{"-", "-", "-"}));
  // Counted anew from the close, the single item lands at 1.5 s and the pop-up can be closed from
  // 1.75 s.
  Run(2);
  EXPECT_EQ(Tiles(), (Strings{"icon_rifle", "-", "-"}));
  popup->Close();
  EXPECT_EQ(closed, 2);
  EXPECT_FALSE(popup->Shown());
}

}  // namespace
}  // namespace burrow
