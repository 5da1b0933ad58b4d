/*
 * Builds the shelter game's main HUD and keeps its header, counters, footer tabs and status band
 * in step with the current screen. Build assembles the objects while the root is inactive. Awake
 * then wires the footer and subscribes to the game's events, and those handlers do most of the
 * later work. Two counter bars take turns, one at the side and one in the header, and each switch
 * passes the shown bar's positions on through an event. The canClick flags are shared state: the
 * footer asks them before a click, and the tutorial's gates, screen changes and reward checks
 * rewrite them. Several handlers also answer events the HUD invokes itself, so the order of calls
 * inside a click method matters.
 */
#include "ui/GameHUD.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "backend/records/PointLocationData.h"
#include "backend/records/UnitInfoData.h"
#include "backend/records/ZizerizModuleData.h"
#include "core/GameEvents.h"
#include "core/PopupLayout.h"
#include "core/ResourceWords.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "dwellers/DwellerManagers.h"
#include "engine/Animator.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "items/PlayerItemsManager.h"
#include "items/inventory/InventoryManager.h"
#include "pvp/PVPManager.h"
#include "pvp/PvpPlayerDataDisplay.h"
#include "ui/AlertManager.h"
#include "ui/FTUEManager.h"
#include "ui/FadeScreenTransitions.h"
#include "ui/GameHUDFooter.h"
#include "ui/ftue/FTUEElementListener.h"
#include "ui/services/SoundFxManager.h"
#include "workshops/powerups/PopupPowerupLab.h"
#include "workshops/repair/PopupRepairWorkshop.h"
#include "workshops/powerups/PowerupZizerizUI.h"
#include "world/map/GlobalLocationsManager.h"
#include "world/missions/MissionsManager.h"

namespace burrow {
namespace {

// The shown bar's counters become the flying icons' destinations (the dwellers' counter
// stands for the travel energy, which has none of its own).
void AimFlightsAt(GameHUD& hud, ResourcesDisplayers& bar) {
  // Looks a counter up by its enum value, used as an index into the bar's displayers. A missing
  // counter, or one without a RectTransform, gives an empty reference rather than a failure, and
  // HandOverCounters later tests for that.
  const auto pivot = [&](ResourcesHUD kind) -> engine::Ref<engine::ui::RectTransform> {
    engine::GameObject* counter = bar._displayers[static_cast<size_t>(kind)].get();
    auto* rect = counter ? counter->GetComponent<engine::ui::RectTransform>() : nullptr;
    return rect ? rect->refAs<engine::ui::RectTransform>() : engine::Ref<engine::ui::RectTransform>{};
  };
  hud._pivotFood = pivot(ResourcesHUD::FOOD);
  hud._pivotSC = pivot(ResourcesHUD::SOFT_COINS);
  hud._pivotHC = pivot(ResourcesHUD::HARD_COINS);
  hud._pivotEnergy = pivot(ResourcesHUD::DWELLERS);
  hud._pivotGunpowder = pivot(ResourcesHUD::GUNPOWDER);
  hud._pivotDwellerEmoji = pivot(ResourcesHUD::DWELLERS);
}

// A later hand-over replaces the earlier one's counters.
void HandOverCounters(const GameHUD& hud) {
  // The order here is the event's argument order: food, soft coins, hard coins, energy, gunpowder,
  // dweller emoji. The entries are passed on by index below, so a swap here would send icons to
  // the wrong counter without any compile error.
  engine::ui::RectTransform* anchors[] = {hud._pivotFood.get(),   hud._pivotSC.get(),        hud._pivotHC.get(),
                                          hud._pivotEnergy.get(), hud._pivotGunpowder.get(), hud._pivotDwellerEmoji.get()};
  // The event takes references, so each pointer must be set before it is dereferenced. One missing
  // counter holds back the whole hand-over, not just its own entry.
  if (std::all_of(std::begin(anchors), std::end(anchors), [](auto* a) { return a != nullptr; })) {
    GameEvents::OnInitializedGameHUD.Invoke(*anchors[0], *anchors[1], *anchors[2], *anchors[3], *anchors[4], *anchors[5]);
  }
}

using Tab = GameHUDFooter::MenuTabType;
using View = PlayerData::ScreenType;
using Kind = ResourcesHUD;

// With no PlayerData instance the answer is false, so callers then behave as they do outside the
// tutorial.
bool TutorialInProgress() {
  const PlayerData* player = PlayerData::Instance();
  return player && player->FTUEInProgress();
}

void CloseInventory() {
  if (InventoryManager* inventory = InventoryManager::Instance()) inventory->Close(false);
}

// A missing inventory manager counts as a closed inventory, which sends the market clicks down
// their plain button-sound path.
bool InventoryOpen() {
  const InventoryManager* inventory = InventoryManager::Instance();
  return inventory && inventory->IsOpen();
}

// Switches the component's whole game object, and so its children too. SetEnabled below touches
// just the canvas component and leaves the object active.
template <class T>
void SetShown(const engine::Ref<T>& component, bool shown) {
  if (component) component->gameObject().SetActive(shown);
}

void SetEnabled(const engine::Ref<engine::ui::Canvas>& canvas, bool enabled) {
  if (canvas) canvas->set_enabled(enabled);
}

// Builds one footer tab: a labelled button carrying an animator with the three flags declared by
// MainMenuTabController, then the controller itself. The flags are added before the controller so
// that they exist by the time it can use them. isInitiallyOn can be set after AddComponent because
// the HUD's root is still inactive during Build.
MainMenuTabController& TabButton(engine::GameObject& footer, const char* name, const char* label, bool initiallyOn) {
  engine::ui::Button& button = layout::LabelledButton(footer, name, label);
  engine::GameObject& object = button.gameObject();
  auto& animator = object.AddComponent<engine::Animator>();
  animator.AddBool(MainMenuTabController::kIsPressed, false);
  animator.AddBool(MainMenuTabController::kIsVisible, true);
  animator.AddBool(MainMenuTabController::kIsClickable, true);
  auto& tab = object.AddComponent<MainMenuTabController>();
  tab.isInitiallyOn = initiallyOn;
  return tab;
}

// The component sits on an outer object and its visible red dot is a separate child held in
// _content. The type has to be set before the root is activated again, as with the other fields
// filled during Build.
AlertNotification& Badge(engine::GameObject& on, const char* name, AlertManager::AlertType type) {
  engine::GameObject& badgeObject = layout::Child(on, name);
  auto& badge = badgeObject.AddComponent<AlertNotification>();
  badge._alertType = type;
  badge._content = layout::Child(badgeObject, "Dot").ref();
  badge._content->AddComponent<engine::ui::Image>().color = {0.9f, 0.15f, 0.1f, 1};
  return badge;
}

// A rect placed by its anchors inside its parent, `inset` canvas units in from their edges.
void Anchor(engine::GameObject& o, engine::Vector2 min, engine::Vector2 max, engine::Vector2 inset = {}) {
  // The rect must already have a RectTransform, since the result is dereferenced unchecked.
  // sizeDelta is added to the span between the anchors, so an inset of {8, 4} becomes {-16, -8}:
  // with a centred pivot that takes 8 units off the left and right and 4 off the top and bottom.
  auto& rt = *o.GetComponent<engine::ui::RectTransform>();
  rt.anchorMin = min;
  rt.anchorMax = max;
  rt.sizeDelta = {-2 * inset.x, -2 * inset.y};
  rt.anchoredPosition3D = {};
}

}  // namespace

// ---- layout

GameHUD& GameHUD::Build(engine::GameObject& root) {
  using namespace layout;
  using Tabs = GameHUDFooter;
  // The caller's active state is kept and put back at the end, so building under a root that was
  // inactive does not wake the HUD early.
  const bool active = root.activeSelf();
  root.SetActive(false);  // wakes with every piece in place
  root.AddComponent<engine::ui::RectTransform>().Stretch();
  root.AddComponent<engine::ui::Canvas>().sortingOrder = 100;
  engine::GameObject& all = Child(root, "All");
  Anchor(all, {0, 0}, {1, 1});
  // Under the counters and the information: the world is not drawn here, and taps on it stay
  // with the HUD. A canvas of its own, under the dwellers' counter on it, which lies under the
  // inventory screen; the HUD shows and hides it with itself.
  engine::GameObject& status = root.engine().CreateObject("HUD Status Band");
  status.AddComponent<engine::ui::RectTransform>().Stretch();
  status.AddComponent<engine::ui::Canvas>().sortingOrder = 96;
  engine::GameObject& band = Child(status, "Band");
  Anchor(band, {0, kStatusBottom}, {1, kHeaderBottom});
  band.AddComponent<engine::ui::Image>().color = {0.1f, 0.1f, 0.13f, 1};

  // The header: a strip along the top with the pop-ups' counter bar, the profile plate and
  // the buttons; the shelter's counter bar runs down the left below it.
  engine::GameObject& header = Child(all, "Header");
  Anchor(header, {0, kHeaderBottom}, {1, 1});
  auto& headerCanvas = header.AddComponent<engine::ui::Canvas>();
  headerCanvas.sortingOrder = 100;
  auto& background = header.AddComponent<engine::ui::Image>();
  background.color = {0.12f, 0.12f, 0.16f, 0.85f};
  // The background is drawn but takes no taps, so it cannot swallow those meant for something
  // behind the strip.
  background.raycastTarget = false;
  engine::GameObject& plateArea = Child(header, "Plate Area");
  Anchor(plateArea, {0, 0.45f}, {0.45f, 1}, {8, 4});
  PvpPlayerDataDisplay& plate = PvpPlayerDataDisplay::Build(plateArea, "Profile");
  engine::GameObject& buttons = Child(header, "Buttons");
  Anchor(buttons, {0.55f, 0.45f}, {1, 1}, {8, 4});
  engine::ui::Button& hc = LabelledButton(buttons, "HardCurrencyButton", ResourceWords::kGold);
  engine::ui::Button& settings = LabelledButton(buttons, "SettingsButton", "SETTINGS");
  engine::ui::Button& squad = LabelledButton(buttons, "SquadButton", "SQUAD");
  engine::ui::Button& ranking = LabelledButton(buttons, "LeaderboardButton", "RANKING");
  // Two rows: three stacked would not fit the strip, three abreast not a narrow window.
  Anchor(hc.gameObject(), {0, 0.5f}, {0.5f, 1}, {4, 2});
  // The grid halves the button area both ways: x from 0 to 0.5 and 0.5 to 1, y likewise with 0.5
  // to 1 as the upper row. Settings is therefore upper right, squad lower left and ranking lower
  // right.
  Anchor(settings.gameObject(), {0.5f, 0.5f}, {1, 1}, {4, 2});
  Anchor(squad.gameObject(), {0, 0}, {0.5f, 0.5f}, {4, 2});
  Anchor(ranking.gameObject(), {0.5f, 0}, {1, 0.5f}, {4, 2});
  // Beside the plate's level and points, below its name: the grid has no room left.
  engine::ui::Button& alliance = LabelledButton(header, "AllianceButton", "ALLIANCE");
  Anchor(alliance.gameObject(), {0.25f, 0.5f}, {0.45f, 0.78f}, {4, 2});
  ranking.gameObject().SetActive(false);
  engine::GameObject& headerBar = Child(header, "Header Counters");
  Anchor(headerBar, {0, 0}, {1, 0.45f}, {8, 4});
  ResourcesDisplayers& headerCounters = ResourcesDisplayerHeader::Build(headerBar, "ResourcesDisplayerHeader");
  Anchor(headerCounters.gameObject(), {0, 0}, {1, 1});

  engine::GameObject& side = Child(all, "Side");
  Anchor(side, {0, kStatusBottom}, {0.42f, kHeaderBottom}, {8, 4});
  ResourcesDisplayers& sideCounters = ResourcesDisplayerSide::Build(side, "ResourcesDisplayerSide");
  Anchor(sideCounters.gameObject(), {0, 0}, {1, 1});
  // Under the header, and on its canvas, so that it goes with it (over the inventory): the
  // status band's upper middle, between the counters and the dwellers' counter.
  engine::GameObject& info = Child(header, "Information");
  // The information area is a child of the header but lies below it on the screen, so screen
  // heights must be turned into fractions of the header: (y - kHeaderBottom) / headerHeight. If
  // the header began at 0.8 and the status band at 0.6, the lower edge would be (0.67 - 0.8) / 0.2
  // = -0.65. A negative anchor means below the parent, and the upper anchor of 0 is the header's
  // own lower edge.
  const float headerHeight = 1 - kHeaderBottom;
  Anchor(info, {0.42f, (kStatusBottom + 0.07f - kHeaderBottom) / headerHeight}, {0.76f, 0}, {8, 4});
  const auto reading = [&info](const char* name, int fontSize) -> engine::ui::Text& {
    engine::ui::Text& text = Label(info, name);
    text.fontSize = fontSize;
    text.raycastTarget = false;  // taps reach the rooms behind
    return text;
  };
  engine::ui::Text& column = reading("Column", 32);
  engine::ui::Text& title = reading("GlobalViewTitle", 28);
  engine::ui::Text& location = reading("GlobalViewLocation", 28);
  engine::ui::Text& userId = reading("UserId", 24);
  engine::ui::Text& version = reading("Version", 24);
  // Filled as the HUD's texts are, but the player reads the id and version on the settings:
  // a raw account id over the shelter means nothing to them.
  userId.gameObject().SetActive(false);
  version.gameObject().SetActive(false);
  // Its controller asks for the display-name pop-up (once the PvP tutorial is over).
  engine::ui::Button& rename = LabelledButton(info, "ChangeNameButton", "Name");

  // The footer runs along the bottom with its tabs side by side.
  engine::GameObject& footerObject = Child(all, "Footer");
  auto& bar = *footerObject.GetComponent<engine::ui::RectTransform>();
  bar.anchorMin = {0, 0};
  bar.anchorMax = {1, kFooterTop};
  bar.sizeDelta = {0, 0};
  auto& footerCanvas = footerObject.AddComponent<engine::ui::Canvas>();
  footerCanvas.sortingOrder = 100;
  footerObject.AddComponent<engine::ui::Image>().color = {0.1f, 0.1f, 0.13f, 1};
  auto& footer = footerObject.AddComponent<GameHUDFooter>();
  // Taken before the loop so that each tab's click can be bound to the footer component through a
  // reference rather than a bare pointer.
  const auto footerRef = footer.refAs<GameHUDFooter>();
  // One row per tab. The member pointers say which footer field receives the built controller and
  // which footer method its button calls, so the loop below needs no case for a particular tab.
  // The order of the rows is the order on screen, left to right.
  struct TabDef {
    const char* name;
    const char* label;
    engine::Ref<MainMenuTabController> Tabs::*slot;
    void (Tabs::*click)();
  };
  // The shelter tab is the one pressed when the game comes up in the shelter view.
  const TabDef tabs[] = {
      {"MenuTabMarket", "MARKET", &Tabs::menuTabMarket, &Tabs::ClickMarket},
      {"MenuTabBuild", "BUILD", &Tabs::menuTabBuild, &Tabs::ClickBuild},
      {"MenuTabZizeriz", "SHELTER", &Tabs::menuTabZizeriz, &Tabs::ClickZizeriz},
      {"MenuTabMap", "MAP", &Tabs::menuTabMap, &Tabs::ClickMap},
      {"MenuTabEquipment", "EQUIPMENT", &Tabs::menuTabEquipment, &Tabs::ClickEquipment},
  };
  // Each tab gets an equal share of the width. With five rows, the build tab at index 1 spans 0.2
  // to 0.4. The negative sizeDelta further down leaves a gap around each button, so neighbours do
  // not touch. Adding a row narrows all the tabs without other changes.
  const float n = static_cast<float>(std::size(tabs));
  for (size_t i = 0; i < std::size(tabs); ++i) {
    const TabDef& def = tabs[i];
    // The initially pressed tab is recognised by its field, not by its index or label, so
    // reordering the table does not change which one it is.
    MainMenuTabController& tab = TabButton(footerObject, def.name, def.label, def.slot == &Tabs::menuTabZizeriz);
    footer.*def.slot = tab.refAs<MainMenuTabController>();
    OnClick(*tab.GetComponent<engine::ui::Button>(), footerRef, def.click);
    auto& rt = *tab.GetComponent<engine::ui::RectTransform>();
    rt.anchorMin = {static_cast<float>(i) / n, 0};
    rt.anchorMax = {static_cast<float>(i + 1) / n, 1};
    rt.sizeDelta = {-8, -16};
  }

  // The component is added once the pieces it refers to exist, and its references are filled in
  // before the root is activated. Awake depends on that: it reads footerController,
  // _alertWarehouse and changeNameButton straight away.
  auto& hud = root.AddComponent<GameHUD>();
  hud._allContainer = all.ref();
  // This object was created through the engine and not under the root, so it does not follow the
  // root's active state or lifetime. LateUpdate and OnDisable switch it, and OnDestroy removes it.
  hud._statusBand = status.ref();
  hud._sideCounters = side.ref();
  hud.footerController = footerRef;
  hud._header = headerCanvas.refAs<engine::ui::Canvas>();
  hud._footer = footerCanvas.refAs<engine::ui::Canvas>();
  hud._backgroundHeaderAlpha = background.refAs<engine::ui::Image>();
  hud._resourcesDisplayerHeader = headerCounters.refAs<ResourcesDisplayers>();
  hud._resourcesDisplayerSide = sideCounters.refAs<ResourcesDisplayers>();
  hud.profileDisplay = plate.refAs<PvpPlayerDataDisplay>();
  hud._btnHC = hc.refAs<engine::ui::Button>();
  hud._btnSettings = settings.refAs<engine::ui::Button>();
  // _settings and _btnSettings lead to the same object. ScreenHasChanged toggles it through the
  // button and the inventory handlers through the object, so whichever ran last decides whether it
  // shows.
  hud._settings = settings.gameObject().ref();
  hud.changeNameButton = rename.refAs<engine::ui::Button>();
  hud._txtColumn = column.refAs<engine::ui::Text>();
  hud._txtGlobalViewInformationTitle = title.refAs<engine::ui::Text>();
  hud._txtGlobalViewInformationLocationName = location.refAs<engine::ui::Text>();
  hud._txtUserId = userId.refAs<engine::ui::Text>();
  hud._txtVersion = version.refAs<engine::ui::Text>();
  const auto self = hud.refAs<GameHUD>();
  OnClick(hc, self, &GameHUD::OpenMarketFromHardCurrency);
  OnClick(settings, self, &GameHUD::OpenSettings);
  OnClick(squad, self, &GameHUD::OpenTeamInventory);
  hud._btnSquad = squad.refAs<engine::ui::Button>();
  hud.openLeaderboardButton = ranking.refAs<engine::ui::Button>();
  hud.openAllianceButton = alliance.refAs<engine::ui::Button>();
  // Both bars' capped counters open the store on their resource.
  for (ResourcesDisplayers* bar : {&headerCounters, &sideCounters}) {
    // Binds one counter's button to a store method. A bar that has no button for the kind is
    // passed over, so the same three calls serve both bars.
    const auto bind = [&](ResourcesHUD kind, void (GameHUD::*open)()) {
      if (engine::ui::Button* button = bar->_buttons[static_cast<size_t>(kind)].get()) OnClick(*button, self, open);
    };
    bind(Kind::SOFT_COINS, &GameHUD::OpenMarketFromSoftCurrency);
    bind(Kind::FOOD, &GameHUD::OpenMarketFromFood);
    bind(Kind::GUNPOWDER, &GameHUD::OpenMarketFromGunpowder);
  }
  // The flying icons' counters: the side bar's, which the shelter shows first; each switch of
  // bar hands over the shown one's.
  AimFlightsAt(hud, sideCounters);

  hud._crateAlertNotification =
      Badge(footer.menuTabMarket->gameObject(), "CrateAlert", AlertManager::AlertType::CRATE_AVAILABLE)
          .refAs<AlertNotification>();
  hud._alertWarehouse =
      Badge(footer.menuTabEquipment->gameObject(), "WarehouseAlert", AlertManager::AlertType::NEW_ITEM)
          .refAs<AlertNotification>();

  // The tutorial's hand: its listener puts it beside the tab a step points at.
  engine::GameObject& hand = layout::TapHand(all, "FTUEIndicator");
  hand.SetActive(false);
  hud._ftueIndicator = hand.ref();

  // The tutorial's gates: the map tab to leave the shelter, the shelter tab to come back, the
  // build tab for the market and the market tab for the crates; every other step closes the
  // tabs. The delayed gates show the hand themselves, a second after their step.
  using L = FTUEElementListener;
  using H = GameHUD;
  engine::GameObject* map = &footer.menuTabMap->gameObject();
  engine::GameObject* shelter = &footer.menuTabZizeriz->gameObject();
  engine::GameObject* build = &footer.menuTabBuild->gameObject();
  engine::GameObject* market = &footer.menuTabMarket->gameObject();
  // Each row ties a tutorial step to the gate method that opens the right tab and, where there is
  // one, to the object the hand points at. The rows passing true are those whose gate calls
  // ShowFtueIndicatorLater, so a gate that gains or loses that call needs its row changed as well.
  std::vector<L::FTUEEvent> rows;
  rows.push_back(L::Row(FTUEStep::GO_TO_GLOBAL_VIEW, hud, &H::FTUEEnableChangeGameView, map));
  rows.push_back(L::Row(FTUEStep::GO_TO_GLOBAL_VIEW_SECOND_TIME, hud, &H::FTUEEnableChangeGameView, map));
  rows.push_back(L::Row(FTUEStep::GO_TO_GLOBAL_VIEW_THIRD_TIME, hud, &H::FTUEEnableChangeGameView, map));
  rows.push_back(L::Row(FTUEStep::SELECT_ENTER_FIRST_TIME, hud, &H::FTUEEnableChangeGameViewAfterExplorerTeamTravel));
  for (FTUEStep step : {FTUEStep::SELECT_ZIZERIZ_BUTTON_FROM_GLOBAL_VIEW,
                        FTUEStep::SELECT_ZIZERIZ_BUTTON_FROM_GLOBAL_VIEW_SECOND_TIME}) {
    rows.push_back(L::Row(step, hud, &H::FTUEEnableZizerizButton, shelter, true));
  }
  for (FTUEStep step : {FTUEStep::SELECT_MARKET_FIRST_TIME, FTUEStep::SELECT_MARKET_SECOND_TIME}) {
    rows.push_back(L::Row(step, hud, &H::FTUESelectMarket, build, true));
  }
  // The training and production tabs' steps are played inside the market: the build tab opens
  // it, guided but completing nothing.
  for (FTUEStep step : {FTUEStep::SELECT_MARKET_TRAINING_TAB, FTUEStep::SELECT_MARKET_PRODUCTION_TAB}) {
    // Both steps reuse FTUESelectMarket, which clears _ftueGuideOnly, and the added listener sets
    // it again. It therefore has to run after the gate: with the order reversed, opening the
    // market would report the step as done. The captured reference is tested because the HUD may
    // be gone by the time the row fires.
    L::FTUEEvent tab = L::Row(step, hud, &H::FTUESelectMarket, build, true);
    tab.callbackConfiguration.AddSceneListener(hud, [owner = hud.refAs<GameHUD>()] {
      if (owner) owner->_ftueGuideOnly = true;
    });
    rows.push_back(std::move(tab));
  }
  rows.push_back(L::Row(FTUEStep::SELECT_CRATES_BUTTON_FIRST_TIME, hud, &H::FTUESelectCrates, market, true));
  L::Add(hud, std::move(rows), &H::FTUEDisableButtons, &hand)._canDebug = false;
  // If the root was active before, this is the point where the HUD wakes. Anything Awake reads
  // must be assigned above this line.
  root.SetActive(active);
  return hud;
}

// ---- life

void GameHUD::Awake() {
  // A second HUD removes itself and returns before subscribing. subscribed_ is then not set by
  // Subscribe, and OnDestroy uses it to skip undoing work that was not done.
  if (instance_ && instance_.get() != this) {
    engine().Destroy(gameObject());
    return;
  }
  instance_ = refAs<GameHUD>();
  if (_alertWarehouse) _alertWarehouse->HideAlert();
  // Setup takes five pairs, an action and the test that permits it, in the order market, build,
  // shelter, map, equipment. The tests read the flags when they are called, so a gate takes effect
  // by changing a flag, with no new Setup.
  if (footerController) {
    // The footer outlives no HUD: both go with the game scene.
    footerController->Setup([this] { OpenMarketCrates(); }, [this] { return canClickMarket; },  //
                            [this] { OpenMarket(); }, [this] { return canClickBuild; },         //
                            [this] { ChangeGameViewToZizeriz(); }, [this] { return canClickZizeriz; },
                            [this] { ChangeGameViewToMap(); }, [this] { return canClickMap; },  //
                            [this] { OpenWarehouse(); }, [this] { return canClickEquipment; });
  }
  // Everything starts open. FTUEInitialized and the tutorial's gates narrow this later when a
  // tutorial is running.
  canClickMarket = canClickBuild = canClickZizeriz = canClickMap = canClickEquipment = true;
  Subscribe(true);
  // The manager is remembered so that OnDestroy detaches from the very instance subscribed to
  // here, even if Instance() has changed by then.
  if (PlayerItemsManager* items = PlayerItemsManager::Instance()) {
    items->PropertyChanged.Add(this, &GameHUD::ItemsChanged);
    _itemsManager = items->refAs<PlayerItemsManager>();
  }
  if (changeNameButton) {
    nameButtonController = std::make_unique<PopupChangeDisplayName::ChangeNameButtonController>(*changeNameButton);
  }
}

// Puts the side bar and the profile plate on show and makes the first hand-over of the icons'
// destinations.
void GameHUD::Start() {
  if (_txtVersion) _txtVersion->text = engine::Application::version();
  SwitchResourcesDisplayerSide(true);
}

// Every frame, after the camera's own moves: the HUD shows or hides with the show-off, and
// goes with the battle (OnDisable).
void GameHUD::LateUpdate() {
  engine::Camera* camera = engine::Camera::main();
  const bool bands = _allContainer && _allContainer->activeInHierarchy() && !_inventoryIsOpen;
  // Comes before the camera test, so the band and the side counters still follow the HUD's state
  // in a frame without a main camera.
  layout::SetActive(_statusBand, bands);
  // The inventory covers the band, its dweller's figure where the counters stand.
  layout::SetActive(_sideCounters, !_inventoryIsOpen);
  if (!camera) return;
  // The world is drawn between the footer's top and the status band's bottom. The viewport is x,
  // y, width and height, hence the subtraction: a footer ending at 0.1 and a band starting at 0.6
  // would give a height of 0.5, not 0.6. With the bands hidden the camera gets the default
  // viewport back.
  camera->viewport = bands ? engine::Camera::Viewport{0, kFooterTop, 1, kStatusBottom - kFooterTop}
                           : engine::Camera::Viewport{};
  // The camera is remembered because the main one may be a different camera, or none, when
  // OnDisable has to undo the framing.
  _framedCamera = camera->refAs<engine::Camera>();
}

// LateUpdate no longer runs once the HUD is disabled, so the band and the camera's viewport must
// be reset here. Otherwise the band would stay up and the world would remain squeezed into the
// strip.
void GameHUD::OnDisable() {
  layout::SetActive(_statusBand, false);
  if (_framedCamera) _framedCamera->viewport = {};
}

// The band is destroyed before the subscription test because a duplicate HUD has built one too,
// although it did not subscribe.
void GameHUD::OnDestroy() {
  if (_statusBand) engine().Destroy(*_statusBand);
  if (!subscribed_) return;
  // The ten empty callbacks replace the lambdas from Awake, which captured this and must not be
  // called after the HUD is gone.
  if (footerController) footerController->Setup({}, {}, {}, {}, {}, {}, {}, {}, {}, {});
  Subscribe(false);
  // The item manager may have gone first, its event with it.
  if (PlayerItemsManager* items = _itemsManager.get()) items->PropertyChanged.Remove(this, &GameHUD::ItemsChanged);
  _itemsManager.reset();
  if (nameButtonController) nameButtonController->Teardown();
  nameButtonController.reset();
  // A HUD clears the instance just when it is the registered one, so a late destruction cannot
  // wipe out a successor's entry.
  if (instance_.get() == this) instance_.reset();
}

// One list serves both directions, so each event added here is also removed. A new handler belongs
// in this list rather than in Awake; otherwise the event would keep a pointer to a destroyed HUD.
void GameHUD::Subscribe(bool add) {
  subscribed_ = add;
  const auto on = [this, add](auto& event, auto method) {
    if (add) {
      event.Add(this, method);
    } else {
      event.Remove(this, method);
    }
  };
  using H = GameHUD;
  on(GameEvents::OnGlobalView, &H::GlobalView);
  on(GameEvents::OnZizerizView, &H::ZizerizView);
  on(GameEvents::OnStartScouting, &H::StartScouting);
  on(GameEvents::ExploringTeamWasDefeated, &H::TeamDefeated);
  on(GameEvents::OnScreenHasChanged, &H::ScreenHasChanged);
  on(GameEvents::OnInitialized, &H::Initialize);
  on(GameEvents::OnFTUEStepWasCompleted, &H::FTUEResetState);
  on(TutorialState::OnStepUnanswered, &H::StepUnanswered);
  on(FTUEManager::OnCompleted, &H::FTUECompleted);
  on(FTUEManager::OnWasInitialized, &H::FTUEInitialized);
  on(GameEvents::OnBattleStart, &H::BattleStarted);
  on(GameEvents::BattleEnd, &H::BattleEnded);
  on(GameEvents::OnShowOffStarts, &H::ShowOffStarts);
  on(GameEvents::OnStartGameFromShowOff, &H::ShowOffEnds);
  on(GameEvents::OnCloseOpenCratePopup, &H::CratePopupClosed);
  on(GameEvents::OnEndZizerizRotation, &H::UpdateColumnText);
  on(GameEvents::OnSelectedCharacterForShowingInventory, &H::CharacterInventory);
  on(GameEvents::OnEnterZizerizFromGlobalLocation, &H::EnteredShelter);
  on(GameEvents::OnZizerizModuleStartBuilding, &H::BuildingStarted);
  on(GameEvents::OnOpenPreBattlePopup, &H::PreBattle);
  on(GameEvents::OpenPreBattlePopupAfterClosingInventory, &H::PreBattleFrom);
  on(GameEvents::OnClosePreBattlePopup, &H::PreBattleClosed);
  // The HUD invokes OnOpenMarket and OnCloseMarketFromOutside itself, so MarketOpened and
  // MarketClosed also run in the middle of its own click methods. Those methods set their counters
  // after the invocation for this reason.
  on(GameEvents::OnOpenMarket, &H::MarketOpened);
  on(GameEvents::OnCloseMarket, &H::MarketClosed);
  on(GameEvents::OnCloseMarketFromOutside, &H::MarketClosed);
  on(PopupRepairWorkshop::OnOpenRepairWorkshopPopup, &H::ShowResourcesRepairWorkshop);
  on(PopupRepairWorkshop::OnCloseRepairWorkshopPopup, &H::ShowZizerizCounters);
  on(PowerupZizerizUI::OnOpenSuppliesWorkshopPopup, &H::ShowResourcesSuppliesWorkshop);
  on(PowerupZizerizUI::OnCloseSupliesWorkshopPopup, &H::ShowZizerizCounters);
  on(PopupPowerupLab::OnOpenSuppliesLabPopup, &H::ShowResourcesSuppliesWorkshop);
  on(PopupPowerupLab::OnCloseSupliesLabPopup, &H::ShowZizerizCounters);
  on(GameEvents::OnOpenPVPMapScreenPopup, &H::HideZizerizCounters);
  on(GameEvents::OnClosePVPMapScreenPopup, &H::PvpScreenClosed);
  on(InventoryManager::OnOpen, &H::InventoryOpened);
  on(InventoryManager::OnClose, &H::InventoryClosed);
  on(MissionsManager::OnMissionsSystemInitialized, &H::CheckCratesEnable);
  // CheckCratesEnable takes no argument and this event carries one, so a lambda adapts it. A
  // lambda cannot be named again for Remove, hence the removal by owner in the other branch.
  if (add) {
    MissionsManager::OnMissionChapterClaimReward.Add(this, [this](MissionChapterDataProgress&) { CheckCratesEnable(); });
  } else {
    MissionsManager::OnMissionChapterClaimReward.RemoveAll(this);
  }
  on(MyProfile::OnNameChanged, &H::NameChanged);
  on(PVPManager::OnClientPvpDataUpdated, &H::PvpDataUpdated);
  on(GameEvents::OnPlayerLevelChanged, &H::PlayerLevelChanged);
}

// Repeats the hand-over already made from Start, which reaches listeners that subscribed in
// between. The rest fills in what depends on loaded player data: the id, the column, the crates
// tab and the profile plate.
void GameHUD::Initialize() {
  HandOverCounters(*this);
  layout::SetText(_txtUserId, PlayerProfile::id);
  CheckCratesEnable();
  UpdateColumnText();
  // During the tutorial neither the equipment tab nor the delayed view button is opened here,
  // which leaves those flags to the tutorial's own handlers.
  if (!TutorialInProgress()) {
    canClickEquipment = true;
    Invoke("EnableChangeViewButton", [this] { EnableChangeViewButton(); }, kEnableChangeViewDelay);
  }
  ShowProfile(PlayerProfile::pvpPlayerData);
}

// ---- screens and the view switch

PlayerData::ScreenType GameHUD::CurrentScreen() const {
  // Without player data the screen reads as NONE, which the handlers mostly treat like the
  // shelter: MarketClosed, for example, falls through to the shelter's counters and tab.
  const PlayerData* player = PlayerData::Instance();
  return player ? player->CurrentScreen() : View::NONE;
}

// The tab travels as an int and is cast back here, so callers must pass a value of MenuTabType.
void GameHUD::PressTab(int tab) {
  if (footerController) footerController->ChangeActiveToggle(static_cast<Tab>(tab));
}

void GameHUD::ScreenHasChanged(PlayerData::ScreenType screen) {
  if (screen == View::ZIZERIZ) {
    PressTab(static_cast<int>(Tab::ZIZERIZ));
    canClickMap = true;
  } else if (screen == View::GLOBAL_VIEW) {
    canClickMap = true;
  }
  // The footer is drawn in the shelter and on the map and is switched off for the other screens,
  // battle and the internal view included. The header canvas is turned back on for each screen,
  // which also undoes the hiding done by InventoryOpened.
  SetEnabled(_footer, screen == View::ZIZERIZ || screen == View::GLOBAL_VIEW);
  SetEnabled(_header, true);
  // During the tutorial the button keeps the state the gates gave it. Outside it, battle is the
  // one screen that disables it.
  if (!TutorialInProgress() && _btnHC) _btnHC->interactable = screen != View::BATTLE;
  ShowResourcesHUD(screen == View::NONE || screen == View::ZIZERIZ);
  SetShown(_btnSettings, screen == View::ZIZERIZ || screen == View::GLOBAL_VIEW || screen == View::INTERNAL_VIEW);
  SetShown(openAllianceButton, screen == View::ZIZERIZ || screen == View::GLOBAL_VIEW);
}

void GameHUD::ChangeGameView() {
  // In the tutorial the view may change just when a gate has set _ftueState. Outside it there is
  // no such condition.
  if (TutorialInProgress() && !_ftueState) return;
  const View screen = CurrentScreen();
  if (screen != View::ZIZERIZ && screen != View::GLOBAL_VIEW) return;
  PlaySceneSfx(Sfx::BUTTON_TOGGLE_VIEW);
  // The button is a toggle, so the current screen names the destination: from GLOBAL_VIEW the
  // shelter event fires, from ZIZERIZ the map event. This choice is announced before
  // OnChangeGameView, so listeners know the direction by the time the change itself is signalled.
  if (screen == View::GLOBAL_VIEW) {
    GameEvents::OnSelectZizerizViewButton.Invoke();
  } else {
    GameEvents::OnSelectGlobalViewButton.Invoke();
  }
  GameEvents::OnCloseMarketFromOutside.Invoke();
  GameEvents::OnChangeGameView.Invoke();
  if (FadeScreenTransitions* fade = FadeScreenTransitions::Instance()) fade->FadeIn();
  FTUECheck();
}

// Tells the tutorial that the awaited action happened. Nothing is reported when no gate is open,
// or when the step merely guides the player to a place where the real action follows.
void GameHUD::FTUECheck() {
  if (!_ftueState || _ftueGuideOnly) return;
  if (auto* listener = GetComponent<FTUEElementListener>()) listener->ActionApplied();
}

void GameHUD::ChangeGameViewToZizeriz() {
  CloseInventory();
  GameEvents::OnCloseMarketFromOutside.Invoke();
  // A tap on the shelter tab while already in the shelter closes the inventory and market without
  // starting a view change or a fade.
  if (CurrentScreen() != View::ZIZERIZ) ChangeGameView();
  // Must stay last. The close event above runs MarketClosed, which hides the shelter's counters if
  // the screen is still GLOBAL_VIEW, and this call brings them back.
  ShowZizerizCounters();
}

void GameHUD::ChangeGameViewToMap() {
  CloseInventory();
  GameEvents::OnCloseMarketFromOutside.Invoke();
  if (CurrentScreen() != View::GLOBAL_VIEW) ChangeGameView();
  // The mirror case: coming from the shelter, MarketClosed has just shown the shelter's counters,
  // and this hides them for the map.
  HideZizerizCounters();
}

void GameHUD::OpenMarket() {
  engine::Log::Info("Open Market called on Build Button from GameHUD");
  // The button sound plays just when no inventory has to be closed, so a tap that closes the
  // inventory does not add it.
  if (InventoryOpen()) {
    CloseInventory();
  } else {
    PlaySceneSfx(Sfx::GENERIC_BUTTON);
  }
  GameEvents::OnOpenMarket.Invoke(MarketManager::MarketFocusType::MODULES);
  // Has to follow the event. MarketOpened answers it with all four store counters, and this call
  // then narrows them to soft and hard coins for building.
  ShowResourcesBuilding();
  FTUECheck();
}

void GameHUD::OpenMarketCrates() {
  if (InventoryOpen()) {
    CloseInventory();
  } else {
    PlaySceneSfx(Sfx::GENERIC_BUTTON);
  }
  GameEvents::OnOpenMarket.Invoke(MarketManager::MarketFocusType::SMARTPACK);
  ShowResourcesMarket();
  FTUECheck();
}

void GameHUD::OpenWarehouse() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  GameEvents::OnOpenWarehouse.Invoke();
  GameEvents::OnCloseMarketFromOutside.Invoke();
  // Comes after the close event, because MarketClosed hides the shelter's counters when the
  // warehouse is opened from the map.
  ShowZizerizCounters();
  if (_alertWarehouse) _alertWarehouse->HideAlert();
}

// The shared path for the currency buttons, with the caller choosing which part of the store gets
// the focus. It does nothing without player data or during the tutorial.
void GameHUD::OpenMarketFromCurrency(MarketManager::MarketFocusType focusType) {
  if (!PlayerData::Instance() || TutorialInProgress()) return;
  const View screen = CurrentScreen();
  // Blocks the store during a running battle, in the internal view, and on the map unless the
  // inventory is open there. On the BATTLE screen with _isOnBattle false the store still opens.
  // The test reads _inventoryIsOpen, which InventoryClosed clears, so the inventory may be closed
  // just after it and not before.
  if ((screen == View::BATTLE && _isOnBattle) || (screen == View::GLOBAL_VIEW && !_inventoryIsOpen) ||
      screen == View::INTERNAL_VIEW) {
    return;
  }
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  CloseInventory();
  GameEvents::OnOpenMarket.Invoke(focusType);
  ShowResourcesMarket();
}

void GameHUD::OpenSettings() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  GameEvents::OnOpenSettings.Invoke();
}

void GameHUD::OpenTeamInventory() {
  const SquadTeamUnitsManager* squad = SquadTeamUnitsManager::Instance();
  // The squad screen opens only if there is at least one explorer. The event needs a unit to refer
  // to, so a default-constructed one is passed, standing for no particular explorer. With an empty
  // squad or no manager, OnExplorerTeamEmpty is invoked instead.
  if (squad && !squad->allUnits.empty()) {
    PlaySceneSfx(Sfx::OPEN_INVENTORY);
    UnitInfoData none;
    GameEvents::OnSelectedExploringTeamAtGlobalView.Invoke(none);
    return;
  }
  engine::Log::Info("<color=red>Exploring Team selection: there isn't any explorer at Barracks on this moment</color>");
  GameEvents::OnExplorerTeamEmpty.Invoke();
}

// Covers the five tabs and the hard-coin button. Settings, squad and alliance are not affected.
void GameHUD::ChangeAllButtonsState(bool state) {
  canClickMarket = canClickBuild = canClickZizeriz = canClickMap = canClickEquipment = state;
  if (_btnHC) _btnHC->interactable = state;
}

// ---- counter views

void GameHUD::SwitchResourcesDisplayerSide(bool showProfileDisplay) {
  // One bar is enabled at a time, so the other is switched off first. The pivots must be aimed
  // before the hand-over, or listeners would receive the positions of the bar just hidden. If the
  // side bar is missing, the previous pivots are handed over again.
  EnableResourcesDisplayerHeader(false);
  EnableResourcesDisplayerSide(true);
  ShowProfileDisplay(showProfileDisplay);
  if (ResourcesDisplayers* side = _resourcesDisplayerSide.get()) AimFlightsAt(*this, *side);
  HandOverCounters(*this);
}

void GameHUD::SwitchResourcesDisplayerHeader(bool showProfileDisplay) {
  EnableResourcesDisplayerHeader(true);
  EnableResourcesDisplayerSide(false);
  ShowProfileDisplay(showProfileDisplay);
  if (ResourcesDisplayers* header = _resourcesDisplayerHeader.get()) AimFlightsAt(*this, *header);
  HandOverCounters(*this);
}

void GameHUD::EnableResourcesDisplayerHeader(bool enable) {
  if (_resourcesDisplayerHeader) _resourcesDisplayerHeader->EnableResourcesDisplayer(enable);
}

void GameHUD::EnableResourcesDisplayerSide(bool enable) {
  if (_resourcesDisplayerSide) _resourcesDisplayerSide->EnableResourcesDisplayer(enable);
}

void GameHUD::ShowResourcesDisplayerHeader(bool show, const std::vector<ResourcesHUD>& resources) {
  if (_resourcesDisplayerHeader) _resourcesDisplayerHeader->ShowDisplayer(show, resources);
}

void GameHUD::ShowResourcesDisplayerSide(bool show, const std::vector<ResourcesHUD>& resources) {
  if (_resourcesDisplayerSide) _resourcesDisplayerSide->ShowDisplayer(show, resources);
}

void GameHUD::ShowProfileDisplay(bool show) { SetShown(profileDisplay, show); }

// With show false this still makes the side bar the current one, and then hides its five counters
// one kind at a time along with the profile plate and the header's background. The switch comes
// first because it enables the bar as a whole.
void GameHUD::ShowResourcesHUD(bool show) {
  if (_backgroundHeaderAlpha) _backgroundHeaderAlpha->set_enabled(show);
  SwitchResourcesDisplayerSide(show);
  ShowResourcesDisplayerSide(show, {Kind::FOOD, Kind::GUNPOWDER, Kind::DWELLERS, Kind::SOFT_COINS, Kind::HARD_COINS});
}

// Sets each kind explicitly, off as well as on, so that no counter is left over from the pop-up
// shown before. ShowPopupCounters(false, false, true, true), for instance, leaves just the two
// coin counters. Dwellers are hidden in each case, and the profile plate makes room for the bar.
void GameHUD::ShowPopupCounters(bool food, bool gunpowder, bool softCoins, bool hardCoins) {
  SwitchResourcesDisplayerHeader(false);
  ShowResourcesDisplayerHeader(food, {Kind::FOOD});
  ShowResourcesDisplayerHeader(gunpowder, {Kind::GUNPOWDER});
  ShowResourcesDisplayerHeader(softCoins, {Kind::SOFT_COINS});
  ShowResourcesDisplayerHeader(hardCoins, {Kind::HARD_COINS});
  ShowResourcesDisplayerHeader(false, {Kind::DWELLERS});
}

void GameHUD::ShowResourcesPreBattle() {
  ShowPopupCounters(true, false, false, false);
  // The pop-up's counters sit on the header canvas, which InventoryOpened disables. This pop-up
  // can follow directly on the inventory, so the canvas is enabled again here.
  SetEnabled(_header, true);
}

void GameHUD::ShowResourcesRepairWorkshop() {
  ShowPopupCounters(false, false, true, true);
  SetEnabled(_header, true);
}

void GameHUD::ShowResourcesSuppliesWorkshop() {
  ShowPopupCounters(false, true, false, true);
  SetEnabled(_header, true);
}

void GameHUD::ShowResourcesMarket() { ShowPopupCounters(true, true, true, true); }

void GameHUD::ShowResourcesBuilding() { ShowPopupCounters(false, false, true, true); }

// Can open the market tab but does not close it, so calling it repeatedly does no harm. It leaves
// the flag alone during the tutorial, whose gates own it then.
void GameHUD::CheckCratesEnable() {
  if (TutorialInProgress()) return;
  const MissionsManager* missions = MissionsManager::Instance();
  // The null test must come first, as the later terms use the pointer. The tab opens when the
  // mission feature is missing or unavailable, when a crate mission has been completed, or from
  // the second chapter on: index 0 without a completed crate mission leaves the flag as it was,
  // index 1 sets it.
  if (!missions || !missions->FeatureAvailable() || missions->ACrateMissionWasCompleted() ||
      missions->GetCurrentChapterIndex() > 0) {
    canClickMarket = true;
  }
}

// ---- the tutorial's gates

void GameHUD::SetGates(bool market, bool build, bool zizeriz, bool map, bool equipment) {
  // Each gate also disables the hard-coin button, so the store cannot be opened around the step.
  // FTUEResetState enables it again.
  if (_btnHC) _btnHC->interactable = false;
  canClickMarket = market;
  canClickBuild = build;
  canClickZizeriz = zizeriz;
  canClickMap = map;
  canClickEquipment = equipment;
}

// The fallback for steps without a row. It closes the tabs and hides the hand but leaves
// _ftueState as it is, since FTUEResetState clears that when a step completes.
void GameHUD::FTUEDisableButtons() {
  SetGates(false, false, false, false, false);
  _ftueGuideOnly = false;
  if (auto* listener = GetComponent<FTUEElementListener>()) listener->HideIndicator();
}

// Leaves the map tab as the one way on. _ftueState is what lets ChangeGameView past its tutorial
// check and lets FTUECheck report the step.
void GameHUD::FTUEEnableChangeGameView() {
  SetGates(false, false, false, true, false);
  _ftueState = true;
}

// No tab is opened, yet _ftueState is set, so a view change requested by some other route still
// passes ChangeGameView and completes the step.
void GameHUD::FTUEEnableChangeGameViewAfterExplorerTeamTravel() {
  SetGates(false, false, false, false, false);
  _ftueState = true;
}

void GameHUD::FTUEEnableZizerizButton() {
  engine::Log::Info("<color=blue>FTUEEnableZizerizButton</color>");
  SetGates(false, false, true, false, false);
  _ftueState = true;
  // The wait runs on its own and the gate returns at once, so the tab is already usable before the
  // hand appears.
  ShowFtueIndicatorLater().Forget();
}

void GameHUD::FTUESelectMarket() {
  SetGates(false, true, false, false, false);
  _ftueState = true;
  _ftueGuideOnly = false;  // the market tabs' rows set it again after this
  ShowFtueIndicatorLater().Forget();
}

void GameHUD::FTUESelectCrates() {
  SetGates(true, false, false, false, false);
  _ftueState = true;
  ShowFtueIndicatorLater().Forget();
}

engine::Task<void> GameHUD::ShowFtueIndicatorLater() {
  // The HUD may be destroyed during the wait, so a reference is taken first and tested afterwards.
  // Using this directly after the co_await could reach a dead object.
  const engine::Ref<GameHUD> self = refAs<GameHUD>();
  co_await engine::Delay(kFtueIndicatorDelayMs);
  // A step completed within the wait needs no hand any more.
  if (self && self->_ftueState && self->_ftueIndicator) self->_ftueIndicator->SetActive(true);
}

// Runs after each completed step and opens everything. The next step's gate, or the fallback, then
// closes what it does not need, so the reset has to come before the new step is applied.
void GameHUD::FTUEResetState() {
  canClickMarket = canClickBuild = canClickZizeriz = canClickMap = canClickEquipment = true;
  if (_btnHC) _btnHC->interactable = true;
  _ftueState = false;
  _ftueGuideOnly = false;
}

void GameHUD::FTUECompleted() {
  FTUEResetState();
  canClickEquipment = true;
}

void GameHUD::FTUEInitialized() {
  const FTUEManager* ftue = FTUEManager::Instance();
  if (!ftue) return;
  // Steps are compared by position in the tutorial, so a tab stays open from its own step onward.
  // If the market step had index 10, the build tab would be closed at 9 and open at 10 and 11.
  const int current = ftue->GetCurrentStepIndex();
  canClickBuild = current >= ftue->GetStepIndex(FTUEStep::SELECT_MARKET_FIRST_TIME);
  canClickMap = current >= ftue->GetStepIndex(FTUEStep::GO_TO_GLOBAL_VIEW);
}

// ---- handlers

void GameHUD::GlobalView() {
  canClickMap = true;
  _atGlobalview = true;
  const SquadTeamUnitsManager* squad = SquadTeamUnitsManager::Instance();
  if (!squad) return;
  // One explorer lacking either a weapon or clothing is enough, and the warning is raised once
  // however many are affected. Empty slots in the list are skipped.
  const bool unequipped = std::any_of(squad->allUnits.begin(), squad->allUnits.end(), [](const auto& unit) {
    return unit && (unit->WeaponEquippedUID.empty() || unit->ClothEquippedUID.empty());
  });
  if (!squad->allUnits.empty() && unequipped) GameEvents::OnGoingOutsideZizerizEquipmentWarning.Invoke();
}

void GameHUD::ZizerizView() { _atGlobalview = false; }

void GameHUD::SetWorldViewInformation(const char* title, const std::string& locationUID) {
  // The title is written first and regardless of the lookup. If the location is unknown, the
  // earlier location name stays on display.
  layout::SetText(_txtGlobalViewInformationTitle, title);
  const GlobalLocationsManager* locations = GlobalLocationsManager::Instance();
  const GlobalLocationData* location = locations ? locations->GetGlobalLocationDataByUID(locationUID) : nullptr;
  if (!location || !_txtGlobalViewInformationLocationName) return;
  std::string name = location->LocationName;
  // Works on a copy, so the shared location data keeps its spelling. The unsigned char parameter
  // matters: toupper has undefined behaviour for negative values, which a plain char can hold for
  // bytes outside ASCII.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
  _txtGlobalViewInformationLocationName->text = name;
}

void GameHUD::StartScouting(std::string locationUID, int, int, float, engine::Vector3) {
  SetWorldViewInformation("Current destination:", locationUID);
}

void GameHUD::TeamDefeated() { SetWorldViewInformation("Current location:", "zizeriz"); }

void GameHUD::UpdateColumnText() {
  const PlayerData* player = PlayerData::Instance();
  // The stored column counts from 0 and the display from 1, so column 0 is shown as 1, followed by
  // the fixed total.
  if (player) layout::SetText(_txtColumn, std::to_string(player->CurrentZizerizColumn + 1) + kTotalColumnsInfo);
}

// Hides the container and not the HUD's own object, so LateUpdate keeps running. It sees the
// container inactive, hides the status band and gives the camera its default viewport for the
// show-off.
void GameHUD::ShowOffStarts() { layout::SetActive(_allContainer, false); }

void GameHUD::ShowOffEnds() { layout::SetActive(_allContainer, true); }

void GameHUD::CratePopupClosed() {
  const PlayerData* player = PlayerData::Instance();
  // The badge goes away when no crate is left; closing the pop-up with two crates still waiting
  // keeps it.
  if (player && player->CratesAvailable() <= 0 && _crateAlertNotification) _crateAlertNotification->HideAlert();
}

void GameHUD::CharacterInventory(std::string) { PressTab(static_cast<int>(Tab::EQUIPMENT)); }

void GameHUD::EnteredShelter() { PressTab(static_cast<int>(Tab::ZIZERIZ)); }

void GameHUD::BuildingStarted(ZizerizModuleData&) {
  PressTab(static_cast<int>(Tab::ZIZERIZ));
  ShowZizerizCounters();
}

void GameHUD::PreBattle() { ShowResourcesPreBattle(); }

void GameHUD::PreBattleFrom(PointLocationData&) { ShowResourcesPreBattle(); }

void GameHUD::PreBattleClosed() { HideZizerizCounters(); }

void GameHUD::MarketOpened(MarketManager::MarketFocusType) {
  PressTab(static_cast<int>(Tab::MARKET));
  ShowResourcesMarket();
}

void GameHUD::MarketClosed() {
  const View screen = CurrentScreen();
  // Three screens count as outside the shelter and return to the map tab without the shelter's
  // counters. Anything else, NONE included, returns to the shelter's tab and counters.
  if (screen == View::GLOBAL_VIEW || screen == View::INTERNAL_VIEW || screen == View::BATTLE) {
    HideZizerizCounters();
    PressTab(static_cast<int>(Tab::MAP));
  } else {
    ShowZizerizCounters();
    PressTab(static_cast<int>(Tab::ZIZERIZ));
  }
}

void GameHUD::InventoryOpened() {
  // LateUpdate reads this flag each frame, so setting it also takes away the status band and side
  // counters and frees the whole view for the inventory.
  _inventoryIsOpen = true;
  if (CurrentScreen() != View::INTERNAL_VIEW) ShowZizerizCounters();
  // Disabled after the counters have been switched, so that the header ends up hidden whatever
  // that call does to it.
  SetEnabled(_header, false);
  layout::SetActive(_settings, false);
}

void GameHUD::InventoryClosed() {
  _inventoryIsOpen = false;
  layout::SetActive(_settings, true);
  const View screen = CurrentScreen();
  // On the map the shelter's counters are hidden again and the rest is skipped; the internal view
  // also stops early. The remaining screens get the map tab, the header and, except in battle, the
  // footer back.
  if (screen == View::GLOBAL_VIEW) {
    HideZizerizCounters();
    return;
  }
  if (screen == View::INTERNAL_VIEW) return;
  canClickMap = true;
  SetEnabled(_header, true);
  SetEnabled(_footer, screen != View::BATTLE);
  if (_alertWarehouse) _alertWarehouse->HideAlert();
}

void GameHUD::ItemsChanged(PlayerItemsManager&, std::string property) {
  // The event reports property changes by name, and just NewItems raises the warehouse badge. The
  // name must match the manager's spelling exactly.
  if (property == "NewItems" && _alertWarehouse) _alertWarehouse->Notifies();
}

void GameHUD::PvpScreenClosed() {
  // The PvP screen's opening hid the shelter's counters. They come back in the shelter alone,
  // since the other screens do without them.
  if (CurrentScreen() == View::ZIZERIZ) ShowZizerizCounters();
}

void GameHUD::NameChanged() {
  if (profileDisplay) profileDisplay->UpdatePlayerNameText(PlayerProfile::name);
}

void GameHUD::PvpDataUpdated(pvp::PvpPlayerData& data) { ShowProfile(data); }

// The event's level argument is ignored because ShowProfile reads the current level from
// PlayerData itself.
void GameHUD::PlayerLevelChanged(int) { ShowProfile(PlayerProfile::pvpPlayerData); }

void GameHUD::ShowProfile(const pvp::PvpPlayerData& data) {
  if (!profileDisplay) return;
  // The PvP record's level is the server's last word on a raid, absent until a first one; the
  // plate shows the level the shelter has now.
  pvp::PvpPlayerData shown = data;
  // The change is made on a copy, so the stored PvP record keeps its own level. With a record at
  // level 7 and a shelter at 9 the plate shows 9; without player data it shows the record's 7.
  if (const PlayerData* player = PlayerData::Instance()) shown.playerLevel = player->PlayerLevel();
  profileDisplay->Setup(shown, false);
}

}  // namespace burrow
