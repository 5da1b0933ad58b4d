#include "app/Scenes.h"

#include <algorithm>
#include <array>
#include <malloc.h>

#include <charconv>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "app/ChatConnection.h"
#include "app/AssistantTemplate.h"
#include "app/BackendServiceSceneImpl.h"
#include "app/BuyPopupScreens.h"
#include "app/CharacterHUDLayout.h"
#include "app/BattleScene.h"
#include "app/CharacterLooks.h"
#include "app/CraftingTutorialScreens.h"
#include "app/DwellerPanels.h"
#include "app/ErrorScreens.h"
#include "app/FlightScreens.h"
#include "app/GameSceneManagersImpl.h"
#include "app/InventoryScreens.h"
#include "app/LocationMapScene.h"
#include "app/MarketScreens.h"
#include "app/MarketSlotScreens.h"
#include "app/MissionGuideScreens.h"
#include "app/MissionScreens.h"
#include "app/ItemInfoScreens.h"
#include "app/CraftingScreens.h"
#include "app/LabScreens.h"
#include "app/MoodLayout.h"
#include "app/NameScreens.h"
#include "app/PowerupTiles.h"
#include "app/PowerupTutorialScreens.h"
#include "app/RepairScreens.h"
#include "app/RepairTutorialScreens.h"
#include "app/PreBattleScreens.h"
#include "app/PvpScreens.h"
#include "app/PillageReportScreens.h"
#include "app/LeaderboardScreens.h"
#include "app/PvpTutorialScreens.h"
#include "app/RoomPanels.h"
#include "app/RoomWaypoints.h"
#include "app/SceneDrawing.h"
#include "app/SceneHooks.h"
#include "app/ShelterScreens.h"
#include "app/SmartPackScreens.h"
#include "app/CrateScreens.h"
#include "app/DialogScreens.h"
#include "app/ChapterRewardScreens.h"
#include "app/InvasionScreens.h"
#include "app/AirDropScreens.h"
#include "app/AllianceScreens.h"
#include "app/DropScreens.h"
#include "app/SquadScreens.h"
#include "app/StartupScreens.h"
#include "app/SuppliesScreens.h"
#include "app/StoreScreens.h"
#include "app/WorldViewScreens.h"
#include "core/CConstants.h"
#include "core/GameEvents.h"
#include "core/IconsManagerData.h"
#include "core/VisualBehaviours.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/CharacterBattleParts.h"
#include "dwellers/CharacterHUDs.h"
#include "dwellers/CharacterSoundManager.h"
#include "dwellers/CharacterZizerizAnimationController.h"
#include "dwellers/DwellerManagers.h"
#include "dwellers/DwellersManager.h"
#include "dwellers/Health.h"
#include "engine/Json.h"
#include "engine/Renderer.h"
#include "engine/ui/Controls.h"
#include "items/inventory/InventoryManager.h"
#include "items/crates/FragmentsManager.h"
#include "items/PlayerItemsManager.h"
#include "market/MarketManager.h"
#include "market/Purchaser.h"
#include "platform/InAppStore.h"
#include "market/SmartPacksManager.h"
#include "market/UIOfferImageManager.h"
#include "pvp/COfflineAttacksManager.h"
#include "pvp/PVPManager.h"
#include "pvp/PVPTutorialManager.h"
#include "ui/CameraController.h"
#include "ui/FTUEManager.h"
#include "ui/FadeScreenTransitions.h"
#include "ui/SwipeController.h"
#include "ui/services/UICallToAction.h"
#include "ui/ftue/FTUEElementListener.h"
#include "ui/ftue/FTUEIndicator.h"
#include "workshops/crafting/CraftingDisplays.h"
#include "workshops/crafting/CraftingUI.h"
#include "workshops/powerups/PowerupDisplays.h"
#include "workshops/powerups/PowerupManager.h"
#include "world/map/GlobalLocation.h"
#include "world/map/GlobalLocationsManager.h"
#include "world/map/LocationMap.h"
#include "world/events/AirDropManager.h"
#include "world/events/InvasionEventManager.h"
#include "world/missions/MissionsManager.h"
#include "world/story/StoryManager.h"
#include "world/map/TravelDistanceInformation.h"
#include "zizeriz/WorldRotator.h"
#include "zizeriz/ZizerizManager.h"
#include "zizeriz/ZizerizModule.h"
#include "zizeriz/ZizerizModuleModelBasedOnLevel.h"
#include "zizeriz/ZizerizModuleUI.h"
#include "zizeriz/ZizerizModuleUpgradeVFX.h"

#include "core/PopupLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Query.h"
#include "ui/GameMainMusic.h"
#include "ui/Popup.h"
#include "core/PopupGenericWarning.h"
#include "ui/PopupSettings.h"
#include "ui/QuickNotificationPopup.h"
#include "ui/SpinnerController.h"
#include "ui/services/SoundFxManager.h"

#include "core/AssetManager.h"
#include "core/ErrorManager.h"
#include "core/ErrorManagerPopup.h"
#include "core/ErrorMessagePopup.h"
#include "core/TimerManager.h"
#include "core/signin/Catalog.h"
#include "core/signin/ConnectionStatus.h"
#include "core/signin/MyProfile.h"
#include "core/signin/RecoverStateFromBackground.h"
#include "core/signin/TitleData.h"
#include "engine/Camera.h"
#include "engine/ClickableObject.h"
#include "engine/Light.h"
#include "engine/Log.h"
#include "engine/VirtualCamera.h"
#include "player/PlayerData.h"
#include "ui/SplashLoader.h"
#include "ui/services/GameServicesButton.h"
#include "ui/services/GameServicesMgr.h"
#include "ui/services/NotificationMgr.h"
// HUD pieces and start screens.
#include "core/PopupLayout.h"
#include "ui/AlertManager.h"
#include "ui/CheatsManager.h"
#include "ui/GameHUD.h"
#include "ui/GameHUDFooter.h"
#include "ui/GameSystemHelpMessaging.h"
#include "ui/PreShowOff.h"
#include "ui/StartScreens.h"

namespace burrow {

void BuildStartScene(engine::Engine& engine) {
  // The persistent services: each survives later loads, and a reload's copies destroy themselves.
  engine.CreateObject("ConnectionStatus").AddComponent<ConnectionStatus>();
  engine.CreateObject("MyProfile").AddComponent<MyProfile>();
  // Signs in to game services by itself once the player asked for it, after the splash's scene.
  engine.CreateObject("GameServicesMgr").AddComponent<GameServicesMgr>().autoLoginScene = kGameScene;
  engine.CreateObject("TitleData").AddComponent<TitleData>();
  // The catalog's real-money products go to the store.
  Catalog::registerProducts = [](std::vector<std::string> ids) {
    Purchaser::Instance().InitializePurchasing(std::move(ids));
  };
  // The local store sells what the catalog prices in "RM".
  platform::LocalInAppStore::prices = [](const std::string& id) -> std::optional<int> {
    const Catalog* catalog = Catalog::Instance();
    if (!catalog) return std::nullopt;
    for (const auto& pack : catalog->hcPacks) {
      if (pack.id == id) return pack.price;
    }
    if (const auto offer = catalog->GetSmartPack(id)) return offer->price;
    return std::nullopt;
  };
  engine.CreateObject("Catalog").AddComponent<Catalog>();
  engine.CreateObject("NotificationMgr").AddComponent<NotificationMgr>();
  auto& splash = engine.CreateObject("SplashLoader").AddComponent<SplashLoader>();
  splash.nextScene = kGameScene;
  BuildSplash(engine, splash);
  // The badges' manager lives for the whole run; the error canvas only with this scene.
  engine.CreateObject("AlertManager").AddComponent<AlertManager>();
  SplashScreenManager::Build(engine.CreateObject("SplashScreenManager"));
  // The registry survives loads too; a restart keeps the one already read.
  if (!AssetManager::Instance()) {
    auto& assets = engine.CreateObject("AssetManager").AddComponent<AssetManager>();
    std::string error;
    if (!assets.LoadAssetsFile(std::string(BURROW_DATA_DIR) + "/assets.json", error)) {
      engine::Log::Error("Cannot read the asset registry: " + error);
    }
  }
}

namespace {

// The world map's own file, read once a run; the title data completes it at each start.
const LocationAssets& GameLocationAssets() {
  static const LocationAssets assets = [] {
    try {
      return LocationAssets::LoadFile(std::string(BURROW_DATA_DIR) + "/world/locations.json");
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Cannot read the world map's locations: ") + e.what());
      return LocationAssets();
    }
  }();
  return assets;
}

// ---- the first-time tutorial's tables: which element answers which step

using S = FTUEStep;
using Listener = FTUEElementListener;

// The camera moves to each guided room or location and holds still for the step; at the other
// steps the player may not move it either.
void ListenToTutorial(CameraController& camera) {
  using C = CameraController;
  const std::pair<S, void (C::*)()> steps[] = {
      {S::SELECT_DWELLER_TO_MOVE_FIRST_TIME, &C::FTUEFirstDwellerSelection},
      {S::SELECT_MODULE_MOVEMENT_FIRST_TIME, &C::FTUEFirstDwellerMovement},
      {S::SELECT_DINNER_HALL_BUILDING, &C::FTUEFirstBuilding},
      // Back up from the hall's row to the top one: the second dweller waits in the command
      // centre, and the print shop it goes to stands beside it.
      {S::SELECT_DWELLER_TO_MOVE_SECOND_TIME, &C::FTUEFirstDwellerSelection},
      // Home from the event: the print shop's worker on the top row, then the dining hall it
      // goes to cook in.
      {S::SELECT_DWELLER_TO_MOVE_THIRD_TIME, &C::FTUEFirstDwellerSelection},
      {S::SELECT_MODULE_MOVEMENT_THIRD_TIME, &C::FTUEFirstBuilding},
      {S::SELECT_RECOLLECTION_FIRST_TIME, &C::FTUEFirstZizerizProductionRecollection},
      {S::SELECT_EMPTY_MODULE_FOR_BUILDING_GYM, &C::FTUEGymBuilding},
      {S::SELECT_EMPTY_SLOT_FOR_BUILDING_TRAINING_MODULE, &C::FTUETrainingModuleBuilding},
      // The command centre stands in the top row, wherever the last step left the camera.
      {S::SELECT_COMMAND_CENTER_FOR_UPGRADE, &C::FTUEFirstDwellerSelection},
      {S::FIRST_TIME_MODULE_PRODUCTION_RECOLLECTION, &C::FTUEFirstZizerizProductionRecollection},
      {S::SELECT_GLOBAL_LOCATION, &C::FTUEFirstGlobalLocationSelection},
      {S::SELECT_ZIZERIZ_TO_TRAVEL_BACK, &C::FTUEZizerizGlobalLocationSelection},
      {S::FIRST_TIME_FOREST_SELECTION, &C::FTUEForestSelection},
      // The event's location is framed by its pop-up's Show me, just before its first visit:
      // a move to the selected location would take the camera back to the last one entered.
      // Its second visit starts from the map tab.
      {S::SELECT_ENTER_EVENT_LOCATION_SECOND_TIME, &C::FTUEFirstEventLocationSelection},
  };
  std::vector<Listener::FTUEEvent> rows;
  for (const auto& [step, operation] : steps) rows.push_back(Listener::Row(step, camera, operation));
  Listener::Add(camera, std::move(rows), &C::FTUEDisable, nullptr)._canDebug = false;
}

// Every world-view location answers the steps that pick one location: each operation makes
// the guided location the only one tapped and shows its pointer, and the location reports
// the tap itself. Its pointer is its own: the rows place no hand, and the listener only puts
// it away. A tap enters at once, so the travel and entering steps that follow a selection are
// the guided location's too: its map's loading answers them. The travel home is the shelter
// location's, answered a moment after its tap.
void ListenToTutorial(GlobalLocation& location) {
  using G = GlobalLocation;
  const std::pair<S, void (G::*)()> steps[] = {
      {S::SELECT_GLOBAL_LOCATION, &G::FTUEEnableSelectionFirstGlobalLocation},
      {S::SELECT_RUN_FIRST_TIME, &G::FTUEEnableEnterFirstGlobalLocation},
      {S::SELECT_ENTER_FIRST_TIME, &G::FTUEEnableEnterFirstGlobalLocation},
      {S::SELECT_ZIZERIZ_TO_TRAVEL_BACK, &G::FTUEEnableSelectionZizerizGlobalLocation},
      {S::SELECT_RUN_SECOND_TIME, &G::FTUEEnableSelectionZizerizGlobalLocation},
      {S::FIRST_TIME_FOREST_SELECTION, &G::FTUEEnableSelectionForest},
      {S::FOREST_RUN_TRAVEL, &G::FTUEEnableEnterForest},
      {S::FOREST_ENTER, &G::FTUEEnableEnterForest},
      {S::SELECT_EVENT_LOCATION, &G::FTUEEnableSelectionFirstEventGlobalLocation},
      {S::SELECT_RUN_THIRD_TIME, &G::FTUEEnableEnterFirstEventGlobalLocation},
      {S::SELECT_ENTER_EVENT_LOCATION, &G::FTUEEnableEnterFirstEventGlobalLocation},
      {S::SELECT_ENTER_EVENT_LOCATION_SECOND_TIME, &G::FTUEEnableEnterFirstEventGlobalLocation},
      {S::SELECT_CITY_SECOND_TIME, &G::FTUEEnableSelectionFirstGlobalLocation},
      {S::SELECT_RUN_TO_CITY_SECOND_TIME, &G::FTUEEnableEnterFirstGlobalLocation},
      {S::SELECT_ENTER_CITY_SECOND_TIME, &G::FTUEEnableEnterFirstGlobalLocation},
  };
  std::vector<Listener::FTUEEvent> rows;
  for (const auto& [step, operation] : steps) rows.push_back(Listener::Row(step, location, operation));
  // Its gate lets a tap through only at these steps.
  if (auto* gate = location.GetComponent<FTUEUseAllowed>()) {
    for (const auto& [step, operation] : steps) gate->_stepsAllowed.push_back(step);
  }
  auto& listener = Listener::Add(location, std::move(rows), &G::FTUEDisableSelection, location._FTUEIndicator.get());
  listener._canDebug = false;
  listener._answersWithoutHand = true;
}

// Every room canvas answers the shelter's steps: each operation unlocks its own slot's control
// and locks the others, and the hand goes on that slot's control only.
void ListenToTutorial(ZizerizModuleUI& ui, const std::string& slotUID) {
  using U = ZizerizModuleUI;
  struct Step {
    S step;
    void (U::*operation)();
    const char* slot;     // the room the step points at
    const char* control;  // the control of that room the hand goes to
  };
  static constexpr Step kSteps[] = {
      {S::SELECT_ZIZERIZ_MODULE, &U::FTUEPrepareSelection, "zizeriz_module_0_1", "FTUE Selection"},
      {S::SELECT_MODULE_MOVEMENT_FIRST_TIME, &U::FTUEFirstDwellerMovement, "zizeriz_module_0_1", "Movement"},
      {S::SELECT_DINNER_HALL_BUILDING, &U::FTUEFirstBuilding, "zizeriz_module_1_2", "Build"},
      {S::SELECT_MODULE_MOVEMENT_SECOND_TIME, &U::FTUESecondDwellerMovement, "zizeriz_module_1_0", "Movement"},
      {S::SELECT_MODULE_MOVEMENT_THIRD_TIME, &U::FTUEThirdDwellerMovement, "zizeriz_module_1_2", "Movement"},
      // The print shop's first output, collected at its own control once the second dweller
      // works there; its room tap collects the next at the step with the dialog.
      {S::SELECT_RECOLLECTION_FIRST_TIME, &U::FTUEFirsTimeProductionRecollection, "zizeriz_module_1_0",
       "Recollection"},
      {S::SELECT_EMPTY_MODULE_FOR_BUILDING_GYM, &U::FTUEGymBuilding, "zizeriz_module_0_2", "Build"},
      {S::SELECT_EMPTY_SLOT_FOR_BUILDING_TRAINING_MODULE, &U::FTUETrainingModuleBuilding, "zizeriz_module_0_3",
       "Build"},
      {S::FIRST_TIME_MODULE_PRODUCTION_RECOLLECTION, &U::FTUEFirsTimeProductionRecollection, "zizeriz_module_1_0",
       "Recollection"},
      {S::SELECT_COMMAND_CENTER_FOR_UPGRADE, &U::FTUEPrepareCommandCenterSelection, "zizeriz_module_0_0",
       "FTUE Selection"},
  };
  std::vector<Listener::FTUEEvent> rows;
  for (const Step& step : kSteps) {
    engine::GameObject* pivot = slotUID == step.slot ? engine::ui::FindChild(ui.gameObject(), step.control) : nullptr;
    rows.push_back(Listener::Row(step.step, ui, step.operation, pivot));
  }
  Listener::Add(ui, std::move(rows), &U::FTUEDisabled, ui._ftueIndicator.get())._canDebug = false;
}

// The steps a tap on a dweller plays: the tutorial's gate lets taps through only then.
constexpr std::array kDwellerTapSteps{S::SELECT_DWELLER_TO_MOVE_FIRST_TIME, S::SELECT_DWELLER_TO_INVENTORY,
                                      S::SELECT_DWELLER_TO_MOVE_SECOND_TIME, S::SELECT_UNIT_FOR_BACKPACK_RECOLLECTION,
                                      S::SELECT_DWELLER_TO_MOVE_THIRD_TIME};

// A dweller answers the steps that select one: only the named dweller takes the tap, and the
// hand floats over its head. At a move step no dweller takes taps (the panel's Move is the
// guided button); at every other step none does either. Its name-and-buttons HUD follows
// the same steps with its own buttons.
void ListenToTutorial(CharacterBase& dweller) {
  using C = CharacterBase;
  engine::GameObject& character = dweller.gameObject();
  engine::GameObject* over = engine::ui::FindChild(character, kTutorialHandCanvas);
  engine::GameObject* handObject = over ? engine::ui::FindChild(*over, "FTUE Indicator") : nullptr;
  if (!handObject) return;
  engine::GameObject& hand = *handObject;
  // It faces the shelter's camera, as the dweller's other canvases do.
  if (const PlayerData* player = PlayerData::Instance(); player && player->_zizerizCamera) {
    if (auto* billboard = over->GetComponent<BillboardBehavior>()) billboard->_camera = player->_zizerizCamera;
  }
  hand.AddComponent<FTUEIndicator>()._indicator = hand.GetComponent<engine::ui::Image>()->refAs<engine::ui::Image>();
  dweller._FTUEIndicator = hand.ref();
  const std::tuple<S, void (C::*)(), bool> steps[] = {
      {S::SELECT_DWELLER_TO_MOVE_FIRST_TIME, &C::FTUEFirstDwellerSelectable, true},
      {S::SELECT_DWELLER_MOVEMENT_FIRST_TIME, &C::FTUEFirstTimeDwellerMovementSelection, false},
      {S::SELECT_DWELLER_TO_INVENTORY, &C::FTUEFirstDwellerSelectable, true},
      {S::SELECT_DWELLER_TO_MOVE_SECOND_TIME, &C::FTUESecondDwellerSelectable, true},
      {S::SELECT_DWELLER_MOVEMENT_SECOND_TIME, &C::FTUESecondTimeDwellerMovementSelection, false},
      // The second dweller again, from the print shop.
      {S::SELECT_DWELLER_TO_MOVE_THIRD_TIME, &C::FTUESecondDwellerSelectable, true},
      {S::SELECT_DWELLER_MOVEMENT_THIRD_TIME, &C::FTUESecondTimeDwellerMovementSelection, false},
      {S::SELECT_UNIT_FOR_BACKPACK_RECOLLECTION, &C::FTUEEnableUnitForRecollection, true},
  };
  std::vector<Listener::FTUEEvent> rows;
  for (const auto& [step, operation, pointed] : steps) {
    rows.push_back(Listener::Row(step, dweller, operation, pointed ? over : nullptr));
  }
  Listener::Add(character, std::move(rows), Listener::DisableHidingHand(dweller, &C::FTUEUnselectable, &hand), &hand)._canDebug = false;

  auto* hud = character.GetComponent<CharacterZizerizSelectionHUD>();
  if (!hud || !hud->_canvas) return;
  using H = CharacterZizerizSelectionHUD;
  engine::GameObject& move = hud->_btnMovement->gameObject();
  engine::GameObject& inventory = hud->_btnInventory->gameObject();
  engine::GameObject& hudHand = layout::TapHand(hud->_canvas->gameObject(), "FTUE Indicator");
  hudHand.SetActive(false);
  std::vector<Listener::FTUEEvent> hudRows;
  hudRows.push_back(Listener::Row(S::SELECT_DWELLER_MOVEMENT_FIRST_TIME, *hud, &H::FTUEFirstTimeDwellerMovementSelection, &move));
  hudRows.push_back(Listener::Row(S::SELECT_DWELLER_INVENTORY, *hud, &H::FTUEFirstTimeDwellerInventorySelection, &inventory));
  hudRows.push_back(Listener::Row(S::SELECT_DWELLER_MOVEMENT_SECOND_TIME, *hud, &H::FTUESecondTimeDwellerMovementSelection, &move));
  hudRows.push_back(Listener::Row(S::SELECT_DWELLER_MOVEMENT_THIRD_TIME, *hud, &H::FTUESecondTimeDwellerMovementSelection, &move));
  hudRows.push_back(Listener::Row(S::SELECT_UNIT_INVENTORY_BUTTON, *hud, &H::FTUEUnitInventorySelectionForRecollection, &inventory));
  auto& listener =
      Listener::Add(hud->_canvas->gameObject(), std::move(hudRows), Listener::DisableHidingHand(*hud, &H::FTUEDisabled, &hudHand), &hudHand);
  listener._canDebug = false;
  hud->_ftueListener = listener.refAs<FTUEElementListener>();
}

// A location map's point objects answer the steps that fight a point: each step's hand goes on
// the object that will show its point; the others only lock their buttons for it. Their gate
// lets a tap through at their own steps alone.
void ListenToTutorial(MapPointLocation& point, const std::string& pointUid, engine::GameObject& hand) {
  using P = MapPointLocation;
  struct Step {
    S step;
    void (P::*operation)();
    const char* point;
  };
  static constexpr Step kSteps[] = {
      {S::SELECT_FIRST_LOCAL_POINT, &P::FTUEFirstLocalPoint, "local_point_0_0"},
      {S::SELECT_SECOND_LOCAL_POINT, &P::FTUESecondLocalPoint, "local_point_0_1"},
      {S::SELECT_THIRD_CITY_BATTLE, &P::FTUEThirdLocalPoint, "local_point_0_2"},
      {S::SELECT_FIRST_EVENT_BATTLE, &P::FTUEFirstEventLocalPoint, "local_point_2_0"},
      {S::SELECT_SECOND_EVENT_BATTLE, &P::FTUESecondEventLocalPoint, "local_point_2_1"},
  };
  std::vector<Listener::FTUEEvent> rows;
  std::vector<S> allowed;
  for (const Step& step : kSteps) {
    const bool own = pointUid == step.point;
    rows.push_back(Listener::Row(step.step, point, step.operation, own ? point._ftuePivot.get() : nullptr));
    if (own) allowed.push_back(step.step);
  }
  point.gameObject().AddComponent<FTUEUseAllowed>()._stepsAllowed = std::move(allowed);
  // Another step locks the point only while the tutorial runs: once it is over every point
  // takes taps.
  engine::ui::Signal<> disable;
  disable.AddSceneListener(point, [ref = point.refAs<P>(), handRef = hand.ref()] {
    const PlayerData* player = PlayerData::Instance();
    if (!player || !player->FTUEInProgress()) return;
    if (ref) ref->FTUEDisableLocalPoint();
    if (handRef) handRef->SetActive(false);
  });
  Listener::Add(point.gameObject(), std::move(rows), std::move(disable), &hand)._canDebug = false;
}

// The map's back button is the guided control of the steps that leave a location, its squad
// button the way into the inventory.
void ListenToTutorial(MapGlobalLocation& map, engine::GameObject& hand) {
  using M = MapGlobalLocation;
  engine::GameObject* back = map.BackButtonPivot();
  std::vector<Listener::FTUEEvent> rows;
  rows.push_back(Listener::Row(S::SELECT_INTERNAL_VIEW_BACK_BUTTON, map, &M::FTUEEnableBack, back));
  rows.push_back(Listener::Row(S::SELECT_BACK_TO_GLOBAL_VIEW_FROM_EVENT, map, &M::FTUEEnableBack, back));
  // The squad's way back to the event's map, once its loot is seen, is played by the map.
  rows.push_back(Listener::Row(S::BACK_TO_EVENT_INTERNAL_VIEW, map, &M::FTUEAwaitReturnFromBattle));
  // The first loot is equipped from the squad's inventory, opened where the squad stands; a
  // launch that resumes at the inventory's close opens it there again, to be closed.
  if (engine::GameObject* squad = map.SquadButtonPivot()) {
    rows.push_back(Listener::Row(S::SELECT_FIRST_LOOT_ITEM_TO_EQUIP, map, &M::FTUEGuideToSquad, squad));
    rows.push_back(Listener::Row(S::CLOSE_INVENTORY_FIRST_LOOT, map, &M::FTUEGuideToSquad, squad));
  }
  Listener& listener =
      Listener::Add(map.gameObject(), std::move(rows), Listener::DisableHidingHand(map, &M::FTUEResetState, &hand), &hand);
  listener._canDebug = false;
  listener._answersWithoutHand = true;
}

// The hand a listener places: a small marker that fades in beside what it points at, taking
// none of its taps.
engine::GameObject& TutorialHand(engine::GameObject& parent, const std::string& name, engine::Vector2 size) {
  engine::GameObject& hand = layout::TapHand(parent, name);
  hand.GetComponent<engine::ui::RectTransform>()->sizeDelta = size;
  hand.AddComponent<FTUEIndicator>()._indicator = hand.GetComponent<engine::ui::Image>()->refAs<engine::ui::Image>();
  hand.SetActive(false);
  return hand;
}

// Swallows every touch between a reported action and the next step's hand.
void BuildTutorialBlocker(engine::Engine& engine) {
  engine::GameObject& root = engine.CreateObject("FTUEBlocker");
  root.AddComponent<engine::ui::RectTransform>().Stretch();
  root.AddComponent<engine::ui::Canvas>().sortingOrder = 880;
  root.AddComponent<engine::ui::CanvasGroup>();
  engine::GameObject& cover = layout::Child(root, "Cover");
  cover.GetComponent<engine::ui::RectTransform>()->Stretch();
  cover.AddComponent<engine::ui::Image>().color = engine::Color::clear();
  root.AddComponent<FTUEBlocker>();
}

// The HUD with its footer, the intro's cover, the start screen,
// the help overlay and the developer panel. The alert manager comes first, for a game scene
// loaded without the start scene before it.
void BuildHudPieces(engine::Engine& engine, PlayerData& player) {
  engine.CreateObject("AlertManager").AddComponent<AlertManager>();
  GameHUD::Build(engine.CreateObject("GameHUD"));
  BuildTutorialBlocker(engine);

  engine::GameObject& showOff = engine.CreateObject("PreShowOff");
  showOff.AddComponent<engine::ui::RectTransform>().Stretch();
  auto& showOffCanvas = showOff.AddComponent<engine::ui::Canvas>();
  showOffCanvas.sortingOrder = 850;
  layout::Label(showOff, "Title", "Get ready");
  showOff.AddComponent<PreShowOff>()._canvas = showOffCanvas.refAs<engine::ui::Canvas>();

  StartScreen::Build(engine.CreateObject("StartScreen"))._playerData = player.refAs<PlayerData>();
  GameSystemHelpMessaging::Build(engine.CreateObject("GameSystemHelpMessaging"))._playButtonClip = [] {
    PlaySceneSfx(Sfx::GENERIC_BUTTON);
  };
  CheatsManager::Build(engine.CreateObject("CheatsManager"));
}

// Logs the moment the game scene's start-up has brought the game up, as the splash logs
// the stages before it, and lets go of what only the start-up needed.
class GameInitialised : public engine::Component {
 protected:
  void Awake() override {
    sceneStart_ = engine().realtimeSinceStartup();
    GameEvents::OnInitialized.Add(this, &GameInitialised::Initialised);
  }
  void OnDestroy() override { GameEvents::OnInitialized.Remove(this, &GameInitialised::Initialised); }

 private:
  static std::string Seconds(double seconds) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, seconds, std::chars_format::fixed, 2);
    return std::string(buf, res.ptr);
  }
  void Initialised() {
    // The parsers' buffers grew to the start-up's largest replies (the sign-in's title data,
    // the catalogs), which come only once.
    engine::json::ReleaseParserBuffers();
    malloc_trim(0);
    const double now = engine().realtimeSinceStartup();
    engine::Log::Info("<b>PlayerData</b> - game initialised after " + Seconds(now) + " s (+" +
                      Seconds(now - sceneStart_) + " s)");
  }
  double sceneStart_ = 0;
};

// The market's building slots, one per room kind, as the scene holds them.
std::vector<std::shared_ptr<SlotMarketData>> MarketSlots() {
  static constexpr std::pair<const char*, const char*> kSlots[] = {
      {"production_0", "zizeriz_module_dinning_hall"},   {"production_1", "zizeriz_module_print_shop"},
      {"production_2", "zizeriz_module_powder_mill"},    {"training_0", "zizeriz_module_gym"},
      {"support_0", "zizeriz_module_refrigerator"},      {"support_1", "zizeriz_module_vault"},
      {"support_2", "zizeriz_module_powder_magazine"},   {"account_office_0", "zizeriz_module_account_office"},
      {"kitchen_0", "zizeriz_module_kitchen"},           {"armourer_0", "zizeriz_module_armourer_academy"},
      {"repair_0", "zizeriz_module_repair_workshop"},    {"supplies_0", "zizeriz_module_supplies_workshop"},
      {"lab_0", "zizeriz_module_supplies_lab"},          {"weapon_0", "zizeriz_module_weapon_workshop"},
      {"outfit_0", "zizeriz_module_outfit_workshop"},
  };
  std::vector<std::shared_ptr<SlotMarketData>> slots;
  for (const auto& [uid, module] : kSlots) {
    auto slot = std::make_shared<SlotMarketData>();
    slot->UID = uid;
    slot->ModuleUID = module;
    slots.push_back(std::move(slot));
  }
  return slots;
}

constexpr int kCrateSlots = 3;

// The room kinds in the title data's order (the start-up fills them by position), each with
// its model and its level models, named after the kind; there is no art.
std::vector<std::shared_ptr<ZizerizModuleSettingData>> ShelterKinds() {
  struct Kind {
    const char* uid;
    const char* model;  // model name in the level rows' "<model>_model_<n>"
    int models;
  };
  static constexpr Kind kKinds[] = {
      {"zizeriz_module_command_center", "command_center", 3}, {"zizeriz_module_barracks", "barracks", 3},
      {"zizeriz_module_gym", "gym", 3},                       {"zizeriz_module_dinning_hall", "dining_hall", 3},
      {"zizeriz_module_print_shop", "print_shop", 3},         {"zizeriz_module_refrigerator", "refrigerator", 3},
      {"zizeriz_module_vault", "vault", 3},                   {"zizeriz_module_account_office", "account_office", 2},
      {"zizeriz_module_kitchen", "kitchen", 2},               {"zizeriz_module_armourer_academy", "armourer_academy", 2},
      {"zizeriz_module_repair_workshop", "repair_workshop", 2}, {"zizeriz_module_powder_mill", "powder_mill", 3},
      {"zizeriz_module_powder_magazine", "powder_magazine", 3}, {"zizeriz_module_supplies_workshop", "supplies_workshop", 2},
      {"zizeriz_module_supplies_lab", "supplies_lab", 2},     {"zizeriz_module_weapon_workshop", "weapon_workshop", 2},
      {"zizeriz_module_outfit_workshop", "outfit_workshop", 2},
  };
  std::vector<std::shared_ptr<ZizerizModuleSettingData>> kinds;
  for (const Kind& k : kKinds) {
    auto kind = std::make_shared<ZizerizModuleSettingData>();
    kind->UID = k.uid;
    kind->PicPreview.name = std::string("rooms/") + k.model + "/preview";
    kind->Model = std::string("rooms/") + k.model;
    for (int n = 1; n <= k.models; ++n) {
      const std::string uid = std::string(k.model) + "_model_" + std::to_string(n);
      kind->Models.push_back({uid, "rooms/" + std::string(k.model) + "/" + uid});
    }
    kinds.push_back(std::move(kind));
  }
  return kinds;
}

// The shelter's rows stand 4 units apart, the top row at height 0.35; the camera
// looks at the shelter's face from 20 units away and shows about four rows. The world map
// lies on the ground (y = 0), seen from 60 units above.
constexpr float kTopRowHeight = 0.35f;
constexpr float kRowSpacing = 4.0f;
constexpr int kRows = 8;
constexpr int kFaces = 4;
constexpr float kMiddleRowHeight = kTopRowHeight - kRowSpacing * static_cast<float>(kRows - 1) / 2;
// The camera stands this much below the row it frames, so that the row shows in the upper
// part of the screen, just under the HUD's texts, and the rows below it fill the rest.
constexpr float kFramingDrop = 1.0f;

// The 32 room slots, face by face and row by row.
std::vector<std::shared_ptr<ZizerizModuleData>> ShelterSlots() {
  std::vector<std::shared_ptr<ZizerizModuleData>> slots;
  for (int face = 0; face < kFaces; ++face) {
    for (int row = 0; row < kRows; ++row) {
      auto slot = std::make_shared<ZizerizModuleData>();
      slot->UID = "zizeriz_module_" + std::to_string(face) + "_" + std::to_string(row);
      slot->Column = face;
      slot->Row = row;
      slots.push_back(std::move(slot));
    }
  }
  return slots;
}
const engine::Vector3 kShelterCameraPosition{0, kTopRowHeight - kFramingDrop, -20};
const engine::Vector3 kWorldCameraPosition{0, 60, 0};

engine::Camera& BuildCamera(engine::Engine& engine) {
  engine::GameObject& cameraObject = engine.CreateObject("Main Camera");
  cameraObject.transform().localPosition = kShelterCameraPosition;
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.isMainCamera = true;
  camera.fieldOfView = 44;

  auto& shelterLight = engine.CreateObject("Zizeriz View Light").AddComponent<engine::Light>();
  auto& worldLight = engine.CreateObject("Global View Light").AddComponent<engine::Light>();
  worldLight.set_enabled(false);

  engine::GameObject& rigTarget = engine.CreateObject("Camera Regular Target");
  rigTarget.transform().localPosition = {0, kTopRowHeight - kFramingDrop, 0};
  engine::GameObject& rigObject = engine.CreateObject("Virtual Camera Regular");
  rigObject.transform().localPosition = kShelterCameraPosition;
  auto& rig = rigObject.AddComponent<engine::VirtualCamera>();

  engine::GameObject& dragPivot = engine.CreateObject("Pivot Camera Transform");
  engine.CreateObject("SwipeController").AddComponent<SwipeController>();

  // On its own object at the origin: its up direction and position make the map's ground plane.
  engine::GameObject& controllerObject = engine.CreateObject("CameraController");
  auto& controller = controllerObject.AddComponent<CameraController>();
  controller._camera = camera.refAs<engine::Camera>();
  // A finger's step of this frame, in window pixels, times this is how far the view heads;
  // at 0.3 the rooms keep pace with a drag across the window.
  controller._speedVertical = 0.3f;
  controller._minY = kTopRowHeight - kFramingDrop - kRowSpacing * (kRows - 1);
  controller._maxY = kTopRowHeight - kFramingDrop;
  controller._zizerizViewLight = shelterLight.refAs<engine::Light>();
  controller._globalViewLight = worldLight.refAs<engine::Light>();
  controller._zizerizViewCameraPosition = kShelterCameraPosition;
  for (int row = 0; row < kRows; ++row) {
    engine::GameObject& pivot = engine.CreateObject("Zizeriz Row Pivot " + std::to_string(row));
    pivot.transform().localPosition = {0, kTopRowHeight - kFramingDrop - kRowSpacing * static_cast<float>(row), 0};
    controller._zizerizModuleSelectionPivots.push_back(pivot.ref());
  }
  controller._amountRoomsPerColumn = kRows;
  // The tutorial's dining hall goes to the third row.
  controller._firstBuildingHeight = kTopRowHeight - kFramingDrop - kRowSpacing * 2;
  controller._virtualCameraRegular = rig.refAs<engine::VirtualCamera>();
  controller._cameraRegularTarget = rigTarget.ref();
  controller._globalViewCameraPosition = kWorldCameraPosition;
  controller._globalViewCameraRotation = {90, 0, 0};  // straight down, north up the screen
  // Over the first location, where its pivot stands.
  controller._globalViewFirstGlobalLocationCameraPosition = {-12, 60, 20};
  controller._globalViewFirstEventGlobalLocationCameraPosition = {4, 60, 20};  // over the tank event's
  controller._globalViewCameraSize = 60;
  controller._globalViewCameraOrtograficSize = 32;
  controller._speedGlobalView = 5;
  controller._minGlobalViewDistanceTolerance = 0.05f;
  controller._pivotCameraTransform = dragPivot.ref();
  controller._globalViewMinX = -40;
  controller._globalViewMaxX = 40;
  controller._globalViewMinY = -30;
  controller._globalViewMaxY = 30;
  ListenToTutorial(controller);
  return camera;
}


// ---- the shelter's rooms: named objects with renderers, no art
// Spawn points per room: the largest room's dwellers plus those a tutorial placement or a
// rescue may add.
constexpr int kRoomSpawnpoints = 13;
constexpr float kFaceDistance = 5.0f;  // from the shelter's axis to a face's rooms
constexpr const char* kBarracksSlot = "zizeriz_module_0_1";
constexpr float kQuarterTurnSeconds = 0.4f;

engine::GameObject& Node(engine::GameObject& parent, const std::string& name) {
  engine::GameObject& o = parent.engine().CreateObject(name);
  o.SetParent(&parent);
  return o;
}
// Where there is no art a renderer draws as a box: a room is 6 units wide, a little under a
// row high and 3 deep, its front 1.5 units towards the camera; dwellers stand on its floor.
constexpr engine::Vector3 kRoomSize{6, 3.4f, 3};
constexpr engine::Vector3 kRoomModelSize{5.6f, 3, 2.4f};
constexpr engine::Vector3 kDwellerSize{0.8f, 1.4f, 0.45f};  // their tops below the room's label
constexpr float kDwellerFeet = -1.6f;
// Spread over the room's width so that the first few dwellers stand well apart (1.3 units
// between any of the first five), the later ones in the gaps.
constexpr float kSpawnpointX[kRoomSpawnpoints] = {-1.3f, 1.3f, 0, -2.6f, 2.6f, -1.95f, 1.95f,
                                                 -0.65f, 0.65f, -2.275f, 2.275f, -0.975f, 0.975f};
constexpr engine::Color kRoomColor{0.45f, 0.42f, 0.38f, 1};
constexpr engine::Color kDwellerColor{0.35f, 0.7f, 0.9f, 1};

engine::Renderer& Box(engine::GameObject& o, engine::Vector3 size, engine::Color color) {
  auto& r = o.AddComponent<engine::Renderer>();
  r.size = size;
  r.color = color;
  return r;
}
engine::GameObject& Shape(engine::GameObject& parent, const std::string& name, engine::Vector3 position,
                          engine::Vector3 size, engine::Color color) {
  engine::GameObject& o = Node(parent, name);
  o.transform().localPosition = position;
  Box(o, size, color);
  return o;
}

// A tap on a character through the shelter's camera: the press starts it, the release collects
// what is finished or else selects the character.
void WireCharacterTaps(engine::GameObject& character) {
  auto* base = character.GetComponent<CharacterBase>();
  if (!base) return;
  auto& clickable = character.AddComponent<engine::ClickableObject>();
  if (const PlayerData* player = PlayerData::Instance()) clickable.camera = player->_zizerizCamera;
  clickable.onPress.Add(base, &CharacterBase::Select);
  clickable.onRelease.Add(base, &CharacterBase::ClickSelection);
}

// Each kind's model object ("rooms/<name>") swaps its level models ("rooms/<name>/<model
// uid>") and shows an upgrade effect; the dweller character is a renderer with its record.
void RegisterShelterTemplates(engine::Engine& engine, const std::vector<std::shared_ptr<ZizerizModuleSettingData>>& kinds) {
  for (const auto& kind : kinds) {
    engine.RegisterTemplate(kind->Model, [](engine::GameObject& model) {
      Box(model, kRoomSize, kRoomColor);
      auto& byLevel = model.AddComponent<ZizerizModuleModelBasedOnLevel>();
      byLevel._roomModelContainer = Node(model, "Room Model Container").ref();
      auto& vfx = model.AddComponent<ZizerizModuleUpgradeVFX>();
      vfx._vfxs = Shape(model, "Upgrade VFX", {0, 1.9f, -1.5f}, {5, 0.4f, 0.2f}, {1, 0.85f, 0.3f, 1}).ref();
    });
    for (const auto& level : kind->Models) {
      engine.RegisterTemplate(level.model,
                              [](engine::GameObject& model) { Box(model, kRoomModelSize, {0.55f, 0.5f, 0.42f, 1}); });
    }
  }
  RegisterRoomWaypoints(engine, kinds);
  RegisterCharacterModel(engine);
  engine.RegisterTemplate("characters/dweller", [](engine::GameObject& character) {
    // Before the character, which takes them when it wakes.
    character.AddComponent<Health>();
    character.AddComponent<CharacterZizerizAnimationController>();
    BuildCharacterHUDs(character);
    character.AddComponent<FTUEUseAllowed>()._stepsAllowed = {kDwellerTapSteps.begin(), kDwellerTapSteps.end()};
    auto& base = character.AddComponent<CharacterBase>();
    base._modelContainer = Node(character, "Model Container").transform().ref();
    character.AddComponent<CharacterSoundManager>();
    WireCharacterTaps(character);
    ListenToTutorial(base);
    // In the rig's units: the roster scales the character down to the shelter's.
    constexpr float kRig = 1.0f / DwellersManager::kCharacterScaleAtZizeriz;
    Box(character, {kDwellerSize.x * kRig, kDwellerSize.y * kRig, kDwellerSize.z * kRig}, kDwellerColor);
  });
}

// One room per slot, on its face (turned about the vertical axis) and its row (as the
// camera's row pivots), in the shelter's slot order.
// The room canvas's controls: a tap on the room, its buttons, badges, progress bar and texts.
void WireRoomCanvas(engine::GameObject& canvas, ZizerizModuleUI& ui) {
  const engine::Ref<ZizerizModuleUI> owner = ui.refAs<ZizerizModuleUI>();
  engine::GameObject& pointerArea = layout::Child(canvas, "Room Pointer");
  pointerArea.GetComponent<engine::ui::RectTransform>()->Stretch();  // the whole room takes the tap
  auto& pointer = pointerArea.AddComponent<engine::ui::PointerArea>();
  pointer.onPointerDown.AddListener([owner] {
    if (owner) owner->Press();
  });
  // A drag over the room moves the camera; only a tap selects.
  pointer.onPointerUp.AddListener([owner, area = pointer.refAs<engine::ui::PointerArea>()] {
    if (owner && area && !area->ReleasedFromDrag()) owner->Release();
  });
  const auto button = [&canvas](const std::string& name) -> engine::ui::Button& {
    return layout::Child(canvas, name).AddComponent<engine::ui::Button>();
  };
  engine::GameObject& icon = layout::Child(canvas, "Resource Icon");
  ui._imgResourceIcon = icon.GetComponent<engine::ui::RectTransform>()->refAs<engine::ui::RectTransform>();
  ui._imgResourceIconImage = icon.AddComponent<engine::ui::Image>().refAs<engine::ui::Image>();
  // The three resources a room collects, by the counters' icons.
  static const std::shared_ptr<IconsManagerData> kResourceIcons = [] {
    auto icons = std::make_shared<IconsManagerData>();
    using Icon = CConstants::IconsType;
    for (const auto& [type, name] : {std::pair{Icon::FOOD, "icons/food"}, std::pair{Icon::MONEY, "icons/money"},
                                     std::pair{Icon::GUNPOWDER, "icons/gunpowder"}}) {
      icons->Icons.push_back({layout::Sprite(name), type});
    }
    return icons;
  }();
  ui._iconsManagerData = kResourceIcons;
  ui._imgFullResourceIcon = layout::Child(canvas, "Full Resource Icon").ref();
  ui._borderSelection = layout::Child(canvas, "Selection Border").ref();
  ui._imgNonSelection = layout::Child(canvas, "Non Selection").ref();
  ui._pivot = layout::Child(canvas, "Pivot").GetComponent<engine::ui::RectTransform>()->refAs<engine::ui::RectTransform>();
  engine::ui::Button& build = button("Build");
  layout::OnClick(build, owner, &ZizerizModuleUI::Build);
  ui._btnBuild = build.gameObject().ref();
  engine::ui::Button& close = button("Close Selection");
  layout::OnClick(close, owner, &ZizerizModuleUI::Deselect);
  ui._btnCloseSelection = close.gameObject().ref();
  engine::ui::Button& move = button("Dweller Movement Confirmation");
  layout::OnClick(move, owner, &ZizerizModuleUI::ConfirmDwellerMovement);
  ui._btnDwellerMovementConfirmation = move.gameObject().ref();
  engine::ui::Button& collect = button("Recollection");
  collect.onClick.AddListener([owner] {
    if (owner) owner->Recollect(false);
  });
  ui._btnRecollection = collect.gameObject().ref();
  // Selection and Movement serve the tutorial's steps, which show them; a tap on the room
  // selects it otherwise.
  engine::ui::Button& select = button("Selection");
  layout::OnClick(select, owner, &ZizerizModuleUI::Select);
  select.gameObject().SetActive(false);
  ui._btnSelection = select.gameObject().ref();
  engine::ui::Button& tutorialSelect = button("FTUE Selection");
  layout::OnClick(tutorialSelect, owner, &ZizerizModuleUI::FTUESelection);
  tutorialSelect.gameObject().SetActive(false);
  ui._btnFTUESelection = tutorialSelect.gameObject().ref();
  // The tutorial's move control: it confirms the move into its room.
  engine::ui::Button& movement = button("Movement");
  layout::OnClick(movement, owner, &ZizerizModuleUI::ConfirmDwellerMovement);
  movement.gameObject().SetActive(false);
  ui._btnMovement = movement.refAs<engine::ui::Button>();
  ui._ftueIndicator = TutorialHand(canvas, "FTUE Indicator", {80, 48}).ref();
  engine::GameObject& floating = layout::Child(canvas, "Recollection Amount");
  ui._txtRecollectionAmount = floating.AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
  floating.AddComponent<FloatingBehavior>()._elementType = FloatingBehavior::ElementType::TEXT;
  engine::GameObject& progress = layout::Child(canvas, "Building Progress");
  ui._buildingProgress = progress.ref();
  ui._imgFillProgressBar = layout::Child(progress, "Fill").AddComponent<engine::ui::Image>().refAs<engine::ui::Image>();
  ui._txtProgressTime = layout::Label(progress, "Time").refAs<engine::ui::Text>();
  // The repair workshop's news, in the room's upper right: a repair runs, or one waits.
  const auto repairBadge = [&canvas](const char* name, const char* words, engine::Color color) {
    engine::GameObject& badge = layout::Child(canvas, name);
    layout::Place(badge, {0.72f, 0.54f}, {0.98f, 0.7f});
    engine::ui::Image& back = badge.AddComponent<engine::ui::Image>();
    back.color = color;
    back.raycastTarget = false;
    engine::ui::Text& text = layout::Label(badge, "Text", words);
    layout::Place(text.gameObject(), {0, 0}, {1, 1});
    text.fontSize = 22;
    text.raycastTarget = false;
    badge.SetActive(false);
    return badge.ref();
  };
  ui.objectRepairInProgressIndicator = repairBadge("Repair In Progress", "REPAIRING", {0.25f, 0.35f, 0.55f, 0.95f});
  ui.objectRepairReadyToClaimIndicator = repairBadge("Repair Ready To Claim", "READY!", {0.3f, 0.6f, 0.35f, 0.95f});
  // The production's head over the supplies workshop, in the room's upper right.
  PowerupDisplay_Queued& powerupBadge = QueuedPowerupTile(canvas, "Powerup");
  layout::Place(powerupBadge.gameObject(), {0.8f, 0.6f}, {0.98f, 0.92f});
  powerupBadge.gameObject().SetActive(false);
  ui._powerupDisplayer = powerupBadge.refAs<PowerupDisplay_Queued>();
  // The crafting line's badge, in the room's upper right: its time and progress, then READY.
  engine::GameObject& crafting = layout::Child(canvas, "Crafting");
  layout::Place(crafting, {0.62f, 0.54f}, {0.98f, 0.72f});
  crafting.SetActive(false);
  auto& badge = crafting.AddComponent<CraftingModuleDisplayer>();
  const auto part = [](engine::GameObject& parent, const char* name, engine::Vector2 min, engine::Vector2 max,
                       engine::Color color) -> engine::ui::Image& {
    engine::GameObject& o = layout::Child(parent, name);
    layout::Place(o, min, max);
    engine::ui::Image& image = o.AddComponent<engine::ui::Image>();
    image.color = color;
    image.raycastTarget = false;
    return image;
  };
  const auto words = [](engine::GameObject& parent, const char* name, const char* text, engine::Vector2 min,
                        engine::Vector2 max) -> engine::ui::Text& {
    engine::ui::Text& t = layout::Label(parent, name, text);
    layout::Place(t.gameObject(), min, max);
    t.fontSize = 22;
    t.raycastTarget = false;
    return t;
  };
  engine::GameObject& running = part(crafting, "Progress", {0, 0}, {1, 1}, {0.25f, 0.35f, 0.55f, 0.95f}).gameObject();
  badge._craftingProgress = running.ref();
  badge._craftingIcon = part(running, "Icon", {0.02f, 0.1f}, {0.28f, 0.9f}, engine::Color::white()).refAs<engine::ui::Image>();
  engine::ui::Image& track = part(running, "Track", {0.3f, 0.12f}, {0.97f, 0.42f}, {0.08f, 0.08f, 0.1f, 1});
  engine::ui::Image& fill = part(track.gameObject(), "Fill", {0, 0}, {1, 1}, {0.35f, 0.7f, 0.4f, 1});
  fill.type = engine::ui::Image::Type::Filled;
  badge._slider = fill.refAs<engine::ui::Image>();
  badge._timeLeftText = words(running, "Time", "", {0.3f, 0.46f}, {0.98f, 0.96f}).refAs<engine::ui::Text>();
  engine::GameObject& done = part(crafting, "Completed", {0, 0}, {1, 1}, {0.3f, 0.6f, 0.35f, 0.95f}).gameObject();
  badge._craftingCompleted = done.ref();
  badge._craftingCompletedIcon =
      part(done, "Icon", {0.02f, 0.1f}, {0.28f, 0.9f}, engine::Color::white()).refAs<engine::ui::Image>();
  words(done, "Ready", "READY!", {0.3f, 0}, {1, 1});
  done.SetActive(false);
  ui._craftingDisplayer = badge.refAs<CraftingModuleDisplayer>();
  // Below the room's name and the tutorial's controls at its top, above the dwellers.
  engine::GameObject& squad = layout::Child(canvas, "Squad HUD");
  auto& squadRect = *squad.GetComponent<engine::ui::RectTransform>();
  squadRect.anchorMin = {0, 0.6f};
  squadRect.anchorMax = {1, 0.74f};
  squadRect.sizeDelta = {0, 0};
  ui._squadHUDContainer = squad.ref();
}

void BuildShelterRooms(engine::Engine& engine, ZizerizManager& shelter) {
  // The faces hang under the rotator, so that k quarter turns of it show face k.
  engine::GameObject& root = engine.CreateObject("Zizeriz");
  root.AddComponent<WorldRotator>()._duration = kQuarterTurnSeconds;
  std::vector<engine::GameObject*> faces;
  for (int face = 0; face < kFaces; ++face) {
    engine::GameObject& f = Node(root, "Zizeriz Face " + std::to_string(face));
    // At the height of the middle row: the camera judges a one-sided face by its line of sight
    // to the face's own place, which from the top or bottom row stays within 45 degrees only so.
    f.transform().localPosition = {0, kMiddleRowHeight, 0};
    f.transform().localRotation = engine::Quaternion::Euler(0, -90.0f * static_cast<float>(face), 0);
    f.AddComponent<engine::OneSided>();  // the camera sees the face turned towards it, not those beside
    faces.push_back(&f);
  }
  shelter._zizerizModules.clear();
  // What a room's collection flies to its counter.
  static const std::shared_ptr<IconsManagerData> kCollectedIcons = [] {
    auto icons = std::make_shared<IconsManagerData>();
    using Icon = CConstants::IconsType;
    for (const auto& [type, name] :
         {std::pair{Icon::FOOD_REWARD, "icons/food_reward"}, std::pair{Icon::MONEY_REWARD, "icons/money_reward"},
          std::pair{Icon::GUNPOWDER_REWARD, "icons/gunpowder_reward"}}) {
      icons->Icons.push_back({layout::Sprite(name), type});
    }
    return icons;
  }();
  for (const auto& slot : shelter._zizerizModulesData) {
    const int face = std::clamp(slot->Column, 0, kFaces - 1);
    engine::GameObject& room = Node(*faces[static_cast<size_t>(face)], slot->UID);
    room.transform().localPosition = {
        0, kTopRowHeight - kRowSpacing * static_cast<float>(slot->Row) - kMiddleRowHeight, -kFaceDistance};
    auto& module = room.AddComponent<ZizerizModule>();
    module._data = slot;
    module._iconsManagerData = kCollectedIcons;
    module._modelContainer = Node(room, "Model Container").ref();
    module._noBuildingCover =
        Shape(room, "No Building Cover", {0, 0, -kRoomSize.z / 2}, {kRoomSize.x, kRoomSize.y, 0.2f}, {0.3f, 0.3f, 0.32f, 1})
            .ref();
    engine::GameObject& spawnpoints = Node(room, "Spawnpoints");
    for (int i = 0; i < kRoomSpawnpoints; ++i) {
      engine::GameObject& point = Node(spawnpoints, "Spawnpoint " + std::to_string(i));
      point.transform().localPosition = {kSpawnpointX[i], kDwellerFeet + kDwellerSize.y / 2, 0};
      module._dwellerSpawnpoints.push_back(point.ref());
    }
    module._dwellersContainer = Node(room, "Dwellers").ref();
    module._assistantsContainer = Node(room, "Assistants").ref();
    const engine::Vector3 wall{0.3f, kRoomSize.y, kRoomSize.z};
    const float wallX = (kRoomSize.x + wall.x) / 2;
    module._walls = {Shape(room, "Wall Left", {-wallX, 0, 0}, wall, kRoomColor).ref(),
                     Shape(room, "Wall Right", {wallX, 0, 0}, wall, kRoomColor).ref()};
    module._underConstruction = Shape(room, "Under Construction", {0, 0, -kRoomSize.z / 2 - 0.1f},
                                      {kRoomSize.x, kRoomSize.y, 0.2f}, {0.85f, 0.65f, 0.2f, 1})
                                    .ref();
    module._underConstruction->SetActive(false);  // shown while a construction runs
    if (slot->UID == kBarracksSlot) {
      module._fireVFX = Shape(room, "Fire VFX", {0, -1, -1}, {1.5f, 1.5f, 0.5f}, {0.95f, 0.35f, 0.1f, 1}).ref();
    }

    // The room's controls face the camera just in front of the room, a canvas unit a centimetre.
    engine::GameObject& canvas = Node(room, "Canvas");
    canvas.transform().localPosition = {0, 0, -kRoomSize.z / 2 - 0.3f};
    canvas.AddComponent<engine::ui::RectTransform>().sizeDelta = {kRoomSize.x * 100, kRoomSize.y * 100};
    auto& roomCanvas = canvas.AddComponent<engine::ui::Canvas>();
    roomCanvas.renderMode = engine::ui::Canvas::RenderMode::WorldSpace;
    roomCanvas.pixelsPerUnit = 100;
    canvas.SetActive(false);  // the canvas wakes with every control in place
    auto& ui = canvas.AddComponent<ZizerizModuleUI>();
    WireRoomCanvas(canvas, ui);
    ListenToTutorial(ui, slot->UID);
    canvas.SetActive(true);
    module._ui = ui.refAs<ZizerizModuleUI>();
    shelter._zizerizModules.push_back(&module);
  }
}
}  // namespace

// The tutorial in its groups. Welcome is the intro battle's; the first travel ends at index
// 36, with the city's two battles and their loot: a resume at or below it restarts inside the
// city, above it at the tank event. The first travel has no step of its own for the camera's
// move to the city: the location's selection makes it. The battles count their own steps
// (the first one three milestones and its end, the second its end). A tutorial's win leads
// back into the location, its victory's close being the claim: the first loot, carried in the
// backpack, is equipped from the location's squad button, and the second is sent from the
// backpack to storage at home. The event's win is closed to its loot on the field, whose tap
// shows the squad's inventory with the loot carried there; the inventory's close takes the
// squad back to the event's map. No step waits for the loot row, the back-from-battle button,
// the rescued dwellers or the backpack's resources, which nothing answers (won loot is
// granted, not picked up), nor for a dialog no moment shows.
FTUEStepGroups TutorialStepGroups() {
  using S = FTUEStep;
  FTUEStepGroups g;
  g._welcomeStepsEnabled = true;
  g._welcomeSteps = {S::FTUE_SHOWOFF_STARTED, S::FTUE_SHOWOFF_FINISHED, S::FTUE_SHOWOFF_FIRST_DIALOG,
                     S::FTUE_SHOWOFF_SECOND_DIALOG};
  g._zizerizFirstContactStepsEnabled = true;
  g._zizerizFirstContactSteps = {S::SELECT_ZIZERIZ_MODULE, S::REPAIR_FIRST_BUILDING, S::CONFIRM_REPAIR_COST,
                                 S::SPEED_UP_REPAIR};
  g._unitsMovementStepsEnabled = true;
  g._unitsMovementBetweenModulesSteps = {S::SELECT_DWELLER_TO_MOVE_FIRST_TIME, S::SELECT_DWELLER_MOVEMENT_FIRST_TIME,
                                         S::SELECT_MODULE_MOVEMENT_FIRST_TIME};
  g._unitsEquipmentStepsEnabled = true;
  g._unitsEquipmentSteps = {S::SELECT_DWELLER_TO_INVENTORY, S::SELECT_DWELLER_INVENTORY,
                            S::SELECT_FIRST_WEAPON_AT_INVENTORY, S::EQUIP_WEAPON, S::SELECT_FIRST_CLOTH_AT_INVENTORY,
                            S::EQUIP_CLOTH, S::CLOSE_INVENTORY};
  g._firstTravelStepsEnabled = true;
  g._firstTravelSteps = {S::GO_TO_GLOBAL_VIEW, S::SELECT_GLOBAL_LOCATION, S::SELECT_RUN_FIRST_TIME,
                         S::SELECT_ENTER_FIRST_TIME};
  g._firstBattleStepsEnabled = true;
  g._firstBattleSteps = {S::SELECT_FIRST_LOCAL_POINT, S::SELECT_BATTLE_BUTTON_FIRST_TIME, S::FIRST_BATTLE_STARTED,
                         S::FIRST_BATTLE_FIRST_THIRD, S::FIRST_BATTLE_SECOND_THIRD, S::FIRST_BATTLE_FINISHED,
                         S::FIRST_TIME_LOOT, S::SELECT_FIRST_LOOT_ITEM_TO_EQUIP, S::SELECT_EQUIP_FROM_FIRST_LOOT,
                         S::FIRST_INTERACTION_CAROUSEL, S::CLOSE_INVENTORY_FIRST_LOOT};
  g._secondBattleStepsEnabled = true;
  g._secondBattleSteps = {S::SELECT_SECOND_LOCAL_POINT, S::SELECT_BATTLE_BUTTON_SECOND_TIME, S::SECOND_BATTLE_FINISHED,
                          S::SECOND_TIME_LOOT};
  g._secondTravelStepsEnabled = true;
  g._secondTravelSteps = {S::SELECT_INTERNAL_VIEW_BACK_BUTTON, S::SELECT_ZIZERIZ_TO_TRAVEL_BACK, S::SELECT_RUN_SECOND_TIME,
                          S::SELECT_ZIZERIZ_BUTTON_FROM_GLOBAL_VIEW};
  g._backpackRecollectionStepsEnabled = true;
  g._backpackRecollectionSteps = {S::SELECT_UNIT_FOR_BACKPACK_RECOLLECTION, S::SELECT_UNIT_INVENTORY_BUTTON,
                                  S::SELECT_ITEM_FOR_STORAGE, S::SELECT_SEND_TO_STORAGE,
                                  S::CLOSE_INVENTORY_AFTER_RECOLLECTION};
  g._zizerizManagermentAfterBattlesStepsEnabled = true;
  // The dining hall's build is sped up while its panel shows it: the one builder is free again
  // for the gym.
  g._zizerizManagementAfterBattlesSteps = {
      S::HORIZONTAL_DRAG_ZIZERIZ_FIRST_TIME, S::SELECT_MARKET_FIRST_TIME, S::SELECT_DINNER_HALL_BUILDING,
      S::SELECT_SPEED_UP_FIRST_BUILDING, S::HORIZONTAL_DRAG_ZIZERIZ_SECOND_TIME, S::SELECT_DWELLER_TO_MOVE_SECOND_TIME,
      S::SELECT_DWELLER_MOVEMENT_SECOND_TIME, S::HORIZONTAL_DRAG_ZIZERIZ_THIRD_TIME,
      S::SELECT_MODULE_MOVEMENT_SECOND_TIME, S::SELECT_RECOLLECTION_FIRST_TIME, S::SELECT_MARKET_TRAINING_TAB,
      S::SELECT_SLOT_MARKET_GYM, S::SELECT_EMPTY_MODULE_FOR_BUILDING_GYM,
      S::FIRST_TIME_MODULE_PRODUCTION_RECOLLECTION, S::GO_TO_GLOBAL_VIEW_SECOND_TIME};
  // No trip to the forest before the tank event: the forest opens only with the city's third
  // battle, further on, and a location's map has no step back to the world view where the
  // event shows.
  g._prepartionForTankStepsEnabled = false;
  g._preparationForTanSteps = {S::FIRST_TIME_FOREST_SELECTION, S::FOREST_RUN_TRAVEL, S::FOREST_ENTER};
  g._tankEventStepsEnabled = true;
  // The third dweller move and its swipe come once the squad is home from the event: the
  // shelter is on screen only then.
  g._tankEventSteps = {S::SHOW_FIRST_EVENT, S::SELECT_SHOW_ME, S::SELECT_EVENT_LOCATION, S::SELECT_RUN_THIRD_TIME,
                       S::SELECT_ENTER_EVENT_LOCATION, S::SELECT_FIRST_EVENT_BATTLE, S::SELECT_BATTLE_BUTTON_THIRD_TIME,
                       S::SELECT_EVENT_LOOT, S::CLOSE_EVENT_LOOT_INVENTORY, S::BACK_TO_EVENT_INTERNAL_VIEW,
                       S::SELECT_BACK_TO_GLOBAL_VIEW_FROM_EVENT, S::SELECT_ZIZERIZ_BUTTON_FROM_GLOBAL_VIEW_SECOND_TIME,
                       S::SELECT_DWELLER_TO_MOVE_THIRD_TIME, S::SELECT_DWELLER_MOVEMENT_THIRD_TIME,
                       S::SELECT_MODULE_MOVEMENT_THIRD_TIME, S::HORIZONTAL_DRAG_ZIZERIZ_FOURTH_TIME};
  g._backToZizerizForSuppliesStepsEnabled = true;
  // The command centre's upgrade button opens its upgrade sheet, not the market: no step
  // waits for the way back from a market that is not open.
  g._backToZizerizForSuppliesSteps = {
      S::SELECT_CRATES_BUTTON_FIRST_TIME, S::SELECT_FTUE_CRATE_VIEW, S::SELECT_FTUE_CRATE_POPUP_INFORMATION_OPEN,
      S::CLOSE_CRATE_REWARDS_POPUP, S::SELECT_COMMAND_CENTER_FOR_UPGRADE, S::SELECT_BUTTON_UPGRADE_COMMAND_CENTER,
      S::CONFIRM_COMMAND_CENTER_UPGRADE, S::SELECT_MARKET_SECOND_TIME,
      S::SELECT_TRAINING_MODULE_FROM_MARKET, S::SELECT_EMPTY_SLOT_FOR_BUILDING_TRAINING_MODULE,
      S::SELECT_MARKET_PRODUCTION_TAB};
  g._backToEventStepsEnabled = true;
  g._backToEventSteps = {S::GO_TO_GLOBAL_VIEW_THIRD_TIME, S::SELECT_ENTER_EVENT_LOCATION_SECOND_TIME,
                         S::SELECT_SECOND_EVENT_BATTLE, S::SELECT_BATTLE_BUTTON_FOURTH_TIME, S::SELECT_CITY_SECOND_TIME,
                         S::SELECT_RUN_TO_CITY_SECOND_TIME, S::SELECT_ENTER_CITY_SECOND_TIME,
                         S::SELECT_THIRD_CITY_BATTLE, S::SELECT_BATTLE_BUTTON_CITY_THIRD_TIME};
  // No free actions: every step of this tutorial has its place.
  g._freeActionsStepsEnabled = false;
  return g;
}

std::vector<FTUEStep> TutorialMainSteps() { return TutorialStepGroups().MainList(); }

namespace {

void BuildGenericWarning(engine::Engine& engine) {
  using namespace layout;
  engine::GameObject& root = Overlay(engine, "PopupGenericWarning", 800);
  auto& popup = root.AddComponent<PopupGenericWarning>();
  popup.canvas = root.GetComponent<engine::ui::Canvas>()->refAs<engine::ui::Canvas>();
  // A modal box: the screen under it dimmed and out of reach, its words on a panel of their own.
  engine::GameObject& backdrop = Child(root, "Backdrop");
  backdrop.GetComponent<engine::ui::RectTransform>()->Stretch();
  backdrop.AddComponent<engine::ui::Image>().color = {0.03f, 0.03f, 0.05f, 0.78f};
  engine::GameObject& panel = Child(root, "Panel");
  Place(panel, {0.05f, 0.34f}, {0.95f, 0.66f});
  panel.AddComponent<engine::ui::Image>().color = {0.14f, 0.15f, 0.19f, 1};
  popup.headerText = LabelAt(panel, "Header", "", {0.05f, 0.76f}, {0.95f, 0.95f}, 40, {0.98f, 0.8f, 0.3f, 1})
                         .refAs<engine::ui::Text>();
  popup.bodyText = LabelAt(panel, "Body", "", {0.05f, 0.3f}, {0.95f, 0.74f}, 32).refAs<engine::ui::Text>();
  for (auto [name, button, text, from, to, color] :
       {std::tuple{"YesButton", &popup.yesButton, &popup.yesBtnText, 0.05f, 0.48f, engine::Color{0.3f, 0.55f, 0.35f, 1}},
        std::tuple{"NoButton", &popup.noButton, &popup.noBtnText, 0.52f, 0.95f, engine::Color{0.4f, 0.4f, 0.45f, 1}}}) {
    engine::ui::Button& b = ButtonAt(panel, name, "", {from, 0.06f}, {to, 0.26f}, color, 36);
    *button = b.refAs<engine::ui::Button>();
    *text = b.gameObject().GetComponentInChildren<engine::ui::Text>()->refAs<engine::ui::Text>();
  }
}

void BuildSettings(engine::Engine& engine) {
  using namespace layout;
  engine::GameObject& root = Overlay(engine, "PopupSettings", 700);
  auto& settings = root.AddComponent<PopupSettings>();
  const engine::Ref<PopupSettings> self = settings.refAs<PopupSettings>();
  // The HUD's texts would read through the pop-up's own; touches still go where they went.
  engine::GameObject& backdrop = Child(root, "Backdrop");
  backdrop.GetComponent<engine::ui::RectTransform>()->Stretch();
  auto& shade = backdrop.AddComponent<engine::ui::Image>();
  shade.color = {0.07f, 0.07f, 0.09f, 0.94f};
  shade.raycastTarget = false;
  engine::GameObject& content = Child(root, "Content");
  settings._content = content.ref();
  settings._txtUserId = Label(content, "UserId").refAs<engine::ui::Text>();
  settings._txtVersion = Label(content, "Version").refAs<engine::ui::Text>();
  using Toggle = void (PopupSettings::*)();
  for (auto [label, toggle, op] : {std::tuple{"Music", &settings._toggleMusic, Toggle{&PopupSettings::ToggleMusic}},
                                   std::tuple{"Sound effects", &settings._toggleSfx, Toggle{&PopupSettings::ToggleSfx}},
                                   std::tuple{"HD", &settings._toggleHd, Toggle{&PopupSettings::ToggleHd}},
                                   std::tuple{"Notifications", &settings._toggleNotifications,
                                              Toggle{&PopupSettings::ToggleNotifications}}}) {
    engine::ui::Button& b = LabelledButton(content, label, label);
    OnClick(b, self, op);
    auto& sw = b.gameObject().AddComponent<ToggleSetting>();
    // The state stands at the button's right end, as a lit "ON" or a dim "OFF".
    for (auto [state, image, color] :
         {std::tuple{"ON", &sw._imgOn, engine::Color{0.3f, 0.75f, 0.4f, 1}},
          std::tuple{"OFF", &sw._imgOff, engine::Color{0.35f, 0.35f, 0.4f, 1}}}) {
      engine::GameObject& mark = Span(Child(b.gameObject(), state), 0.74f, 0.97f, 0.15f, 0.85f);
      auto& look = mark.AddComponent<engine::ui::Image>();
      look.color = color;
      look.raycastTarget = false;
      engine::ui::Text& text = Label(mark, "Label", state);
      // Text starts at its rect's top left: this rect puts the word in the mark's middle.
      engine::ui::RectTransform& at = Rect(text.gameObject());
      at.anchorMin = {0.38f, 0};
      at.anchorMax = {1, 0.82f};
      at.sizeDelta = {0, 0};
      text.fontSize = 28;
      text.raycastTarget = false;
      *image = look.refAs<engine::ui::Image>();
    }
    *toggle = sw.refAs<ToggleSetting>();
  }
  {
    engine::ui::Button& button = LabelledButton(content, "GameServices", "Game services");
    auto& gameServices = button.gameObject().AddComponent<GameServicesButton>();
    auto* background = button.gameObject().GetComponent<engine::ui::Image>();
    if (!background) background = &button.gameObject().AddComponent<engine::ui::Image>();
    gameServices.buttonBackground = background->refAs<engine::ui::Graphic>();
    gameServices.UpdateInfo(GameServicesMgr::IsConnected());
    OnClick(button, gameServices.refAs<GameServicesButton>(), &GameServicesButton::OnClickGameServices);
  }
  OnClick(LabelledButton(content, "Quit", "Quit"), self, &PopupSettings::QuitGame);
  OnClick(LabelledButton(content, "ResetProfile", "Reset profile"), self, &PopupSettings::ResetProfile);
  engine::ui::Button& close = LabelledButton(root, "Close", "Close");
  OnClick(close, self, &PopupSettings::Close);
  settings._btnTotalClose = close.gameObject().ref();
  auto confirmation = [&](const char* name, const char* question, Toggle yes, Toggle no) {
    engine::GameObject& panel = Child(root, name);
    Label(panel, "Question", question);
    OnClick(LabelledButton(panel, "Yes", "Yes"), self, yes);
    OnClick(LabelledButton(panel, "No", "No"), self, no);
    panel.SetActive(false);
    return panel.ref();
  };
  settings._quitConfirmation =
      confirmation("QuitConfirmation", "Quit the game?", &PopupSettings::ConfirmQuit, &PopupSettings::CancelQuit);
  settings._resetConfirmation = confirmation("ResetConfirmation", "Reset your profile? Your progress is lost.",
                                             &PopupSettings::ConfirmResetProfile, &PopupSettings::CancelResetProfile);
}

void BuildSoundAndWidgets(engine::Engine& engine) {
  using namespace layout;
  auto& sfx = engine.CreateObject("SoundFxManager").AddComponent<SoundFxManager>();
  sfx.maxDistance = 10;
  // Full volume up close, fading to silence at the maximum distance.
  sfx.rollOffCurve = engine::AnimationCurve::EaseInOut(0, 1, 1, 0);
  auto& music = engine.CreateObject("GameMainMusic").AddComponent<GameMainMusic>();
  music.clip = "main_theme";
  music.volume = 0.6f;
  engine.CreateObject("PopupAnimator").AddComponent<PopupAnimator>();
  BuildGenericWarning(engine);

  engine::GameObject& toast = Overlay(engine, "QuickNotificationPopup", 850);
  toast.AddComponent<engine::ui::CanvasGroup>();
  auto& quick = toast.AddComponent<QuickNotificationPopup>();
  // A dark band of its own along the top: the words go over the HUD's, and must stand out.
  engine::GameObject& band = Child(toast, "Band");
  Place(band, {0.02f, 0.9f}, {0.98f, 0.99f});
  auto& backing = band.AddComponent<engine::ui::Image>();
  backing.color = {0.04f, 0.04f, 0.07f, 0.94f};
  backing.raycastTarget = false;
  quick._txtMessage = LabelAt(band, "Message", "", {0.03f, 0.08f}, {0.97f, 0.92f}, 28).refAs<engine::ui::Text>();

  engine::GameObject& spinner = Overlay(engine, "Spinner", 950);  // above the pop-ups, below the errors
  spinner.AddComponent<engine::ui::CanvasGroup>();
  auto& spin = spinner.AddComponent<SpinnerController>();
  spin._rotationSpeed = 270;
  spin._loadingIcon = Child(spinner, "LoadingIcon").AddComponent<engine::ui::Image>().refAs<engine::ui::Image>();

  BuildSettings(engine);
  BuildDwellerPanels(engine);
  BuildRoomPanels(engine);
  BuildBuyPopupScreens(engine);
}

}  // namespace

void BuildGameScene(engine::Engine& engine) {
  engine.CreateObject("ErrorManager").AddComponent<ErrorManager>();
  ErrorManagerPopup& errorScreen = ErrorManagerPopup::Create(engine);
  ErrorMessagePopup& messagePopup = ErrorMessagePopup::Create(engine);
  ConnectErrorScreens(errorScreen, messagePopup);
  engine.CreateObject("TimerManager").AddComponent<TimerManager>();
  engine.CreateObject("RecoverStateFromBackground").AddComponent<RecoverStateFromBackground>();
  engine.CreateObject("GameInitialised").AddComponent<GameInitialised>();
  engine.CreateObject("ChatConnection").AddComponent<ChatConnection>();
  engine::Camera& camera = BuildCamera(engine);
  BuildSoundAndWidgets(engine);

  // The managers the start-up initialises, in no particular order: the player data calls
  // them in its own.
  auto& tutorial = engine.CreateObject("FTUEManager").AddComponent<FTUEManager>();
  static_cast<FTUEStepGroups&>(tutorial) = TutorialStepGroups();
  BuildDialogBox(engine);
  engine.CreateObject("TravelDistanceInformation").AddComponent<TravelDistanceInformation>();
  auto& itemModel = engine.CreateObject("PlayerItemsManager").AddComponent<PlayerItemsManager>();
  // Room for a late-game player's stock (60 items nobody wears) with some to spare.
  itemModel._featureAvailable = true;
  itemModel._storageMaxCapacity = 80;
  itemModel._backpackMaxCapacity = 12;
  BuildCharacterLooks(engine);
  auto& worldMap = engine.CreateObject("GlobalLocationsManager").AddComponent<GlobalLocationsManager>();
  worldMap.LoadAssets(GameLocationAssets());
  auto& dwellers = engine.CreateObject("DwellersManager");
  // One state record per dweller the title data know, kept across scene loads.
  dwellers.AddComponent<DwellersManager>().Dwellers = DwellersManager::DwellerStateRecords(TitleData::dwellers.dwellers);
  DressDefinitions(dwellers.GetComponent<DwellersManager>()->Dwellers);
  dwellers.AddComponent<DwellersTrainingManager>();
  dwellers.AddComponent<DwellersTrainingAccountManager>();
  dwellers.AddComponent<DwellersTrainingFoodManager>();
  dwellers.AddComponent<DwellersTrainingGunpowderManager>();
  BuildDwellerMoods(dwellers);
  ResourceAnimationsManager& flights = BuildResourceFlights(engine);
  dwellers.AddComponent<SquadTeamUnitsManager>();
  auto& shelter = engine.CreateObject("ZizerizManager").AddComponent<ZizerizManager>();
  shelter._zizerizModuleSettingsData = ShelterKinds();
  shelter._zizerizModulesData = ShelterSlots();
  RegisterShelterTemplates(engine, shelter._zizerizModuleSettingsData);
  BuildShelterRooms(engine, shelter);
  BuildAssistant(engine);
  BuildShelterScreens(engine);
  for (GlobalLocation* location : BuildWorldView(engine, worldMap)) ListenToTutorial(*location);
  UICallToAction::Build(engine.CreateObject("UICallToAction"));
  auto& items = engine.CreateObject("InventoryManager");
  items.AddComponent<InventoryManager>();
  items.AddComponent<FragmentsManager>();
  auto& world = engine.CreateObject("WorldManagers");
  AirDropManager& airDrop = world.AddComponent<AirDropManager>();
  airDrop._featureAvailable = true;
  airDrop.Data = LoadAirDropSystemData(std::string(BURROW_DATA_DIR) + "/world/air_drop.json");
  world.AddComponent<MissionsManager>()._missionTypes =
      MissionsManager::LoadMissionTypes(std::string(BURROW_DATA_DIR) + "/world/mission_types.json");
  StoryManager& story = world.AddComponent<StoryManager>();
  StoryContent storyContent = LoadStoryContent(std::string(BURROW_DATA_DIR) + "/world/story.json");
  story._characters = std::move(storyContent.characters);
  story._dialogData = std::move(storyContent.dialogs);
  world.AddComponent<InvasionEventManager>();
  engine.CreateObject("PowerupManager").AddComponent<PowerupManager>();
  BuildSmartPackScreens(engine, engine.CreateObject("SmartPacksManager").AddComponent<SmartPacksManager>());
  engine.CreateObject("UIOfferImageManager").AddComponent<UIOfferImageManager>();
  BuildMarketScreens(engine).PacksInfo = StorePacksInfo();
  FadeScreenTransitions::Build(engine.CreateObject("FadeScreenTransitions"));
  auto& pvp = engine.CreateObject("PVPManager");
  pvp.AddComponent<PVPManager>();
  pvp.AddComponent<PVPTutorialManager>();
  pvp.AddComponent<COfflineAttacksManager>();

  // Woken once the scene is built, so the scene's values are in place by then.
  auto& player = engine.CreateObject("PlayerData").AddComponent<PlayerData>();
  tutorial._playerData = player.refAs<PlayerData>();
  player._zizerizCamera = camera.refAs<engine::Camera>();
  player._startPivotForPurchaseHCAnimation = &PurchaseStartPoint(flights);
  player._iconsManagerData = PurchaseIcons();
  player.SlotsMarketData = MarketSlots();
  // Each building slot offers one of the shelter's own kinds.
  for (const auto& slot : player.SlotsMarketData) {
    slot->SettingsData = shelter.GetZizerizModuleSettingsDataByUID(slot->ModuleUID);
  }
  for (int i = 0; i < kCrateSlots; ++i) {
    player.CrateSettings.push_back(std::make_shared<SlotCrateSettingData>());
    player.SlotsCrateData.push_back(std::make_shared<SlotCrateData>());
  }
  player.SetSceneManagers(std::make_shared<GameSceneManagersImpl>());
  ConnectSceneHooks();
  BuildMarketSlotScreens(engine);
  // The server's replies reach this scene's managers.
  BackendServiceScene::Connect(std::make_shared<BackendServiceSceneImpl>());
  BuildHudPieces(engine, player);
  BuildSquadScreens(engine);
  BuildInventoryScreens(engine);
  BuildDropScreens(engine);
  BuildItemInfoScreens(engine);
  BuildCrateScreens(engine);
  BuildMissionScreens(engine);
  BuildChapterRewardScreens(engine);
  BuildInvasionScreens(engine);
  BuildAirDropScreens(engine);
  BuildSuppliesScreens(engine);
  BuildLabScreens(engine);
  BuildRepairWorkshopScreen(engine);
  BuildCraftingScreens(engine);
  BuildCraftingTutorialScreens(engine);
  BuildPowerupTutorialScreens(engine);
  BuildRepairTutorialScreens(engine);
  BuildBattleLoading(engine);
  BuildPreBattleScreens(engine);
  const PvpScreenParts pvpScreen = BuildPvpScreens(engine);
  BuildNameScreens(engine);
  BuildPillageReportScreens(engine);
  BuildLeaderboardScreens(engine);
  BuildAllianceScreens(engine);
  BuildPvpTutorialScreens(engine, pvpScreen);
  BuildMissionGuide(engine, camera);
}

void RegisterScenes(engine::Engine& engine) {
  engine.RegisterScene(kStartScene, "start", BuildStartScene);
  engine.RegisterScene(kMenuScene, "menu", [](engine::Engine&) {});
  engine.RegisterScene(kGameScene, "game", BuildGameScene);
  engine.RegisterScene(kShowoffScene, "showoff", BuildShowoffScene);
  RegisterBattleScene(engine);
  LocationMapTutorial tutorial;
  tutorial.point = [](MapPointLocation& point, const std::string& uid, engine::GameObject& hand) {
    ListenToTutorial(point, uid, hand);
  };
  tutorial.map = [](MapGlobalLocation& map, engine::GameObject& hand) { ListenToTutorial(map, hand); };
  RegisterLocationMapScene(engine, GameLocationAssets(), std::move(tutorial));
}

}  // namespace burrow
