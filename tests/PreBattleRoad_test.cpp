// The way into a battle, clicked in the off-screen window over the late-game profile: a
// location of the world view has its pre-battle pop-up opened, GO runs its checks, the
// first warning's Yes starts the battle the server charges for, and a squad card leads to
// that dweller's inventory and back to the pop-up.

#include "tests/OffscreenRoadTest.h"
#include "tests/SeededBattleRoadTest.h"

#if BURROW_HAS_WINDOW

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/SceneDrawing.h"
#include "backend/records/GlobalLocationData.h"
#include "battle/BattleManager.h"
#include "battle/screens/PreBattlePopup.h"
#include "core/GameEvents.h"
#include "core/Utils.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/SquadTeamUnitsManager.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Renderer.h"
#include "items/PlayerItemsManager.h"
#include "items/crates/PopupExplorerTeamEquipmentWarning.h"
#include "items/inventory/ExplorerCards.h"
#include "items/inventory/InventoryManager.h"
#include "items/inventory/InventoryWidgets.h"
#include "items/inventory/ItemInfoPopup.h"
#include "player/PlayerData.h"
#include "tests/BattleRoads.h"
#include "core/signin/PlayerProfile.h"
#include "world/map/GlobalLocation.h"
#include "world/map/GlobalLocationHUD.h"
#include "world/map/GlobalLocationsManager.h"
#include "world/map/LocationMap.h"
#include "core/GenericWarningEvents.h"
#include "workshops/powerups/PowerupZizerizUI.h"
#include "workshops/powerups/PowerupManager.h"

namespace burrow::tests {
namespace {
namespace json = engine::json;
using engine::PlayerPrefs;

// The late-game profile has won every point: the road's two locations are set back so that
// their maps offer a point (the first, then the next one after a win; the loot location its last).
// Not an event location: those stay hidden on the world view until an event takes them.
constexpr const char* kLocation = "global_location_7";
constexpr const char* kOpenPoint = "local_point_7_1";
constexpr const char* kLootLocation = "global_location_4";

class PreBattleRoadTest : public SeededBattleRoadTest {
 protected:
  PreBattlePopup& Popup() { return *client_->engine().FindObjectOfType<PreBattlePopup>(); }
  PopupExplorerTeamEquipmentWarning& Warning() {
    return *client_->engine().FindObjectOfType<PopupExplorerTeamEquipmentWarning>();
  }
  double ServerFood() { return ServerState("playerProgressData")["foodAmount"].get<double>(); }
  // Every text drawn in the last frame.
  std::set<std::string> Texts() const {
    std::set<std::string> texts;
    for (const auto& item : frame_.items) {
      if (item.kind == engine::render::DrawItem::Kind::Text) texts.insert(PlainText(item));
    }
    return texts;
  }
  // Clicks the drawn control reading `text`.
  void Click(const std::string& text) {
    Draw();
    const auto at = Control(text);
    ASSERT_TRUE(at.has_value()) << "\"" << text << "\" is not drawn where it can be clicked";
    Tap(*at);
  }
  void LaunchOnTheMap() {
    LaunchLateGame([this] {
      EditState("playerProgressData", [](json::Value& progress) {
        for (json::Value& entry : progress["globalLocationsProgress"]) {
          // The loot location's last point, whose win grants items and unlocks the next location.
          const int won = entry["uid"] == kLocation ? 1 : entry["uid"] == kLootLocation ? 4 : -1;
          if (won < 0) continue;
          entry["mainProgressAmount"] = won;
          entry["mainProgressCompleted"] = false;
        }
      });
    });
    InstallTouches();
    ASSERT_TRUE(ClickStart());
  }

};

TEST_F(PreBattleRoadTest, AnOpenPointOpensThePopUpAndTheFirstWarningsYesStartsTheBattleTheServerCharges) {
  LaunchOnTheMap();
  engine::LogCapture log;
  ClickAnOpenPoint(kLocation);
  PreBattlePopup& popup = Popup();
  ASSERT_TRUE(popup.Shown());
  ASSERT_NE(popup.Point(), nullptr);
  const PointLocationData& point = *popup.Point();
  EXPECT_EQ(point.UID, kOpenPoint) << "the first point not won";
  EXPECT_EQ(GlobalLocationsManager::Instance()->GlobalLocationSelected->UID, kLocation);

  // Squad, enemies, rewards and cost, as drawn.
  Draw();
  Shot("prebattle-01-popup");
  const std::set<std::string> texts = Texts();
  for (const char* fixed : {"YOUR SQUAD", "ENEMY SQUAD", "FOOD COST", "GO"}) {
    EXPECT_TRUE(texts.count(fixed)) << fixed;
  }
  EXPECT_TRUE(texts.count(point.Name)) << point.Name;
  EXPECT_TRUE(texts.count(std::to_string(point.BattleCost))) << "the cost";
  for (const auto& member : SquadTeamUnitsManager::Instance()->AllUnits()) {
    EXPECT_TRUE(texts.count(member->BaseData.Name)) << member->BaseData.Name;
  }
  ASSERT_FALSE(point.EnemiesData.empty());
  for (const EnemyData& enemy : point.EnemiesData) {
    EXPECT_TRUE(texts.count(enemy.GetNameFromType())) << enemy.UID;
  }
  ASSERT_FALSE(point.LootsData.empty());
  const LootDataStruct& loot = point.LootsData.front();
  for (int amount : {loot.softCurrency, loot.food, loot.gunpowder}) {
    if (amount > 0) {
      EXPECT_TRUE(texts.count(std::to_string(amount))) << amount;
    }
  }
  EXPECT_GT(popup.CurrentExplorersPower(), 0);
  EXPECT_TRUE(texts.count(Utils::FormatN0(popup.CurrentExplorersPower()))) << "the squad's power";
  EXPECT_TRUE(texts.count(Utils::FormatN0(popup.EnemiesPower()))) << "the enemies' power";

  // GO: on a fresh device the first check to fail is the first-equipment advice.
  const double food = ServerFood();
  Click("GO");
  ASSERT_TRUE(Warning().Shown());
  EXPECT_EQ(Calls(log, "removeFood"), 0) << "nothing paid before the battle starts";
  Draw();
  Shot("prebattle-02-first-equipment");
  EXPECT_TRUE(Texts().count(PopupExplorerTeamEquipmentWarning::_titleStronger));

  Click("YES");
  EXPECT_FALSE(Warning().Shown());
  EXPECT_FALSE(popup.Shown());
  EXPECT_EQ(PlayerPrefs::GetInt(PlayerData::BattleIdKey, -1), 0) << "the device's first battle";
  EXPECT_EQ(PlayerPrefs::GetString(PlayerData::LocalPointBattleKey), point.UID);
  std::string items, durabilities;
  for (size_t i = 0; i < loot.items.size(); ++i) {
    items += (i ? "," : "") + loot.items[i];
    durabilities += (i ? "," : "") + std::to_string(loot.itemsDurability[i]);
  }
  EXPECT_EQ(PlayerPrefs::GetString(PlayerData::LootItemsKey), items);
  EXPECT_EQ(PlayerPrefs::GetString(PlayerData::LootDurabilityItemsKey), durabilities);
  ASSERT_TRUE(StepUntil([&] { return ServerFood() == food - point.BattleCost; }, 5)) << "the point's cost";
  EXPECT_EQ(Calls(log, "removeFood"), 1);
  EXPECT_EQ(Player().Food, ServerFood()) << "the client holds what the server booked";

  // The fight, won, and the way back.
  ASSERT_NO_FATAL_FAILURE(WinTheStartedBattle(log));
  GameEvents::OnBattleWinPopupWasClosed.Invoke();
  ASSERT_TRUE(StepUntil([this] { return !SceneUp(); }, 3));
  StepSeconds(0.5);
  EXPECT_EQ(Player().CurrentScreen(), PlayerData::ScreenType::ZIZERIZ);
  EXPECT_EQ(ends_.size(), 1u);
  EXPECT_TRUE(reports_.empty()) << reports_.front();

  // The next battle counts on, once the way home has faded and the tabs take taps again.
  ASSERT_TRUE(StepUntil([this] {
    Draw();
    return Control("MAP").has_value();
  }, 5)) << Shown();
  ClickAnOpenPoint(kLocation);
  ASSERT_TRUE(Popup().Shown());
  Popup().StartBattle();
  EXPECT_EQ(PlayerPrefs::GetInt(PlayerData::BattleIdKey, -1), 1);
}

TEST_F(PreBattleRoadTest, ASquadCardOpensThatDwellersInventoryAndClosingItReopensThePopUp) {
  LaunchOnTheMap();
  ClickAnOpenPoint(kLocation);
  PreBattlePopup& popup = Popup();
  ASSERT_TRUE(popup.Shown());
  const std::string point = popup.Point()->UID;
  const auto& squad = SquadTeamUnitsManager::Instance()->AllUnits();
  ASSERT_GE(squad.size(), 2u);
  // The second card, so that "the first dweller" is not the one shown.
  const UnitInfoData& chosen = *squad[1];
  Click(chosen.BaseData.Name);
  EXPECT_FALSE(popup.Shown());
  InventoryManager& inventory = *InventoryManager::Instance();
  ASSERT_TRUE(StepUntil([&] { return inventory.IsOpen(); }, 3));
  StepSeconds(0.5);
  ASSERT_NE(inventory.ShownCharacter(), nullptr);
  EXPECT_EQ(inventory.ShownCharacter()->_unitInfoData->UID, chosen.UID);
  Draw();
  Shot("prebattle-03-inventory-from-card");

  Click("CLOSE");
  ASSERT_TRUE(StepUntil([&] { return popup.Shown(); }, 3)) << "back to the pop-up";
  EXPECT_EQ(popup.Point()->UID, point);
  EXPECT_FALSE(inventory.IsOpen());
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

// Loot won at a point goes into storage; a squad member's inventory, opened from its card in
// the pre-battle pop-up, moves it into the backpack, and the footer's storage at home moves it
// back; each closing leaves the server holding the item where the client shows it.
TEST_F(PreBattleRoadTest, WonLootGoesToASquadMembersBackpackAndBackWithTheServerHoldingEachPlace) {
  LaunchOnTheMap();
  PlayerItemsManager& items = *PlayerItemsManager::Instance();
  std::set<std::string> before;
  for (const auto& item : items.PlayerItems()) before.insert(item.instanceId);
  engine::LogCapture log;
  ClickAnOpenPoint(kLootLocation);
  PreBattlePopup& popup = Popup();
  ASSERT_TRUE(popup.Shown());
  ASSERT_FALSE(popup.Point()->LootsData.empty());
  ASSERT_FALSE(popup.Point()->LootsData.front().items.empty()) << "a point whose win grants items";
  Click("GO");
  if (Warning().Shown()) Click("YES");
  ASSERT_TRUE(StepUntil([this] { return SceneUp() && BattleManager::Instance() && BattleManager::Instance()->BattleStarted(); }, 10));
  // The server's clock runs past its shortest win while the fight stands still.
  client_->engine().set_timeScale(0);
  StepSeconds(30);
  client_->engine().set_timeScale(1);
  ASSERT_TRUE(DefeatTheEnemies());
  ASSERT_TRUE(StepUntil([this] { return !ends_.empty(); }, 5));
  ASSERT_EQ(ends_, std::vector<bool>{true});
  std::string loot;
  ASSERT_TRUE(StepUntil([&] {
    for (const std::string& id : items.StorageItems()) {
      if (!before.count(id)) loot = id;
    }
    return !loot.empty();
  }, 10)) << "the win's items";
  GameEvents::OnBattleWinPopupWasClosed.Invoke();
  ASSERT_TRUE(StepUntil([this] { return !SceneUp(); }, 3));
  StepSeconds(0.5);
  // The won point names the next location: its unlock pop-up opens over the shelter, and
  // Show me closes it.
  const auto* unlocked = client_->engine().FindObjectOfType<GlobalLocationUnlockedPopup>();
  ASSERT_NE(unlocked, nullptr);
  EXPECT_TRUE(unlocked->IsOpen());
  EXPECT_EQ(unlocked->_txtName->text, unlocked->_data->LocationName);
  ASSERT_TRUE(StepUntil([this] {
    Draw();
    return Control("Show me").has_value();
  }, 3)) << Shown();
  Shot("prebattle-unlocked");
  Click("Show me");
  StepSeconds(0.5);
  EXPECT_FALSE(unlocked->IsOpen());
  const GlobalLocationData& shown = *unlocked->_data;
  ASSERT_TRUE(StepUntil([&] {
    const engine::Camera* camera = engine::Camera::main();
    return camera && camera->orthographic &&
           std::abs(camera->transform().position().x - shown.GlobalViewCameraPivot.x) < 0.5f &&
           std::abs(camera->transform().position().z - shown.GlobalViewCameraPivot.z) < 0.5f;
  }, 3)) << "the camera moves to the new location on the world view";
  GameEvents::OnChangeGameView.Invoke();  // back to the shelter, where the road goes on
  StepSeconds(1);

  // The card opens its dweller's inventory, with the backpack and storage header: in the
  // pop-up of a point still open, the won location's being done.
  ClickAnOpenPoint(kLocation);
  ASSERT_TRUE(popup.Shown());
  const UnitInfoData& member = *SquadTeamUnitsManager::Instance()->AllUnits()[0];
  InventoryManager& inventory = *InventoryManager::Instance();
  const auto openCard = [&] {
    Click(member.BaseData.Name);
    ASSERT_TRUE(StepUntil([&] { return inventory.IsOpen(); }, 3));
    StepSeconds(0.5);
    Draw();
  };
  const auto placeOnServer = [&] {
    for (const json::Value& item : ServerState("items")) {
      if (item["instanceId"] == loot) return item["is_at_backpack"].get<bool>() ? "backpack" : "storage";
    }
    return "none";
  };
  const auto inBackpack = [&] {
    const std::vector<std::string>& backpack = items.BackpackItems();
    return std::find(backpack.begin(), backpack.end(), loot) != backpack.end();
  };
  const auto closeBoth = [&] {
    Click("CLOSE");  // the details
    Click("CLOSE");  // the screen, back to the pop-up
    ASSERT_TRUE(StepUntil([&] { return !inventory.IsOpen() && popup.Shown(); }, 3));
    ASSERT_TRUE(StepUntil([&] { return Calls(log, "updateIndividualPlayerItems") > 0; }, 5));
    StepSeconds(1);
  };
  openCard();
  EXPECT_EQ(inventory.ViewType(), InventoryManager::InventoryViewType::SQUAD);
  ASSERT_TRUE(Control("BACKPACK").has_value()) << Shown();
  Shot("inventory_squad_storage");
  InventoryItem* tile = inventory.GetInventoryItem(loot);
  ASSERT_NE(tile, nullptr);
  EXPECT_TRUE(tile->PlayerItem().isNew);
  // Its kind's tab, then the grid dragged up by a finger until the loot's tile is whole.
  Click(tile->GetItemType() == EquipType::Weapon ? "WEAPONS" : "ARMORS");
  const auto drawnWhole = [&](const InventoryItem& t) -> const engine::render::DrawItem* {
    const auto* button = t.GetComponent<engine::ui::Button>();
    const engine::render::DrawItem* item = button ? frame_.Find(*button, engine::render::DrawItem::Kind::Rect) : nullptr;
    return item && item->rect.h > 0 && item->VisibleRect().h >= item->rect.h * 0.95f ? item : nullptr;
  };
  for (int drag = 0; drag < 40 && !drawnWhole(*(tile = inventory.GetInventoryItem(loot))); ++drag) {
    const engine::render::ScrollView* grid = nullptr;
    for (const engine::render::ScrollView& view : frame_.scrollViews) {
      if (view.source.get() == inventory._storageScroll.get()) grid = &view;
    }
    ASSERT_NE(grid, nullptr);
    const engine::Vector2 from = Centre(grid->viewport);
    input_.PointerDown(from, frame_);
    Step();
    for (int i = 1; i <= 4; ++i) {
      input_.PointerMove({from.x, from.y - 20.0f * static_cast<float>(i)});
      Step();
    }
    input_.PointerUp({from.x, from.y - 80}, frame_);
    StepSeconds(0.3);
    Draw();
  }
  ASSERT_NE(drawnWhole(*tile), nullptr) << "the loot's tile is drawn; grid at "
                                        << inventory._storageScroll->normalizedPosition().y;
  Tap(Centre(drawnWhole(*tile)->rect));
  StepSeconds(0.5);
  Click("TO BACKPACK");
  StepSeconds(0.5);
  Draw();
  // The details stay on the loot, now in the backpack; away from home it cannot go to storage.
  EXPECT_TRUE(inventory.GetItemInfoPopup()->IsOpen());
  EXPECT_FALSE(Control("TO BACKPACK").has_value());
  EXPECT_FALSE(Control("TO STORAGE").has_value());
  EXPECT_TRUE(inBackpack());
  EXPECT_STREQ(placeOnServer(), "storage") << "nothing is sent before the screen closes";
  closeBoth();
  EXPECT_STREQ(placeOnServer(), "backpack");

  // Home: the footer's storage, away from the squad's map, shows the header while the
  // backpack holds something, and the loot's details send it back to storage.
  log.Clear();
  Click("X");
  ASSERT_FALSE(popup.Shown());
  Click("SHELTER");
  StepSeconds(1);
  Click("EQUIPMENT");
  ASSERT_TRUE(StepUntil([&] { return inventory.IsOpen(); }, 3));
  StepSeconds(0.5);
  EXPECT_EQ(inventory.ViewType(), InventoryManager::InventoryViewType::ZIZERIZ);
  Click("BACKPACK");
  StepSeconds(0.2);
  Draw();
  Shot("inventory_shelter_backpack");
  InventoryItem* packed = inventory.GetFirstBackpackItemEquals(loot);
  ASSERT_NE(packed, nullptr);
  ASSERT_NE(drawnWhole(*packed), nullptr) << "the backpack's tile is drawn";
  Tap(Centre(drawnWhole(*packed)->rect));
  StepSeconds(0.5);
  Click("TO STORAGE");
  StepSeconds(0.5);
  Draw();
  EXPECT_FALSE(Control("TO STORAGE").has_value()) << "stored: no second move";
  EXPECT_FALSE(inBackpack());
  Click("CLOSE");    // the details
  Click("SHELTER");  // the screen, over the footer, closes with a tab
  ASSERT_TRUE(StepUntil([&] { return !inventory.IsOpen(); }, 3));
  ASSERT_TRUE(StepUntil([&] { return Calls(log, "updateIndividualPlayerItems") > 0; }, 5));
  StepSeconds(1);
  EXPECT_STREQ(placeOnServer(), "storage");
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

// GO's checks, one table over the live client: each case edits the point and the player's
// state from the same start, presses GO and reads the warnings raised, in order. The start
// passes every check up to the break check (one worn weapon), so a check that passes shows
// as that warning.
TEST_F(PreBattleRoadTest, GoRunsItsChecksInOrderAndTheFirstFailingOneWarns) {
  using Resources = ZizerizModuleSettingData::ZizerizModuleResources;
  LaunchOnTheMap();
  ClickAnOpenPoint(kLocation);
  PreBattlePopup& popup = Popup();
  ASSERT_TRUE(popup.Shown());
  PointLocationData& point = *popup.Point();
  PlayerData& player = Player();
  PlayerItemsManager& items = *PlayerItemsManager::Instance();
  SquadTeamUnitsManager& squad = *SquadTeamUnitsManager::Instance();
  const SquadTeamUnitsManager::Units squadAsLoaded = squad.allUnits;
  ASSERT_GE(squadAsLoaded.size(), 2u);
  // The first two of the squad, fully equipped: a squad of two is full.
  const SquadTeamUnitsManager::Units members = {squadAsLoaded[0], squadAsLoaded[1]};
  for (const auto& m : members) {
    ASSERT_FALSE(m->WeaponEquippedUID.empty() || m->ClothEquippedUID.empty()) << m->UID;
  }
  const std::string weapon = members[0]->WeaponEquippedUID, outfit = members[0]->ClothEquippedUID;
  ASSERT_FALSE(weapon.empty());
  ASSERT_FALSE(outfit.empty());
  const auto powerups = PlayerProfile::playerPowerupsData;
  ASSERT_FALSE(powerups.powerupEquipped.empty()) << "a loadout slot to empty";
  const PointLocationData original = point;

  std::vector<std::string> told;
  GameEvents::OnFoodIsNotEnoughForBattle.Add(this, [&](float f) { told.push_back("food " + std::to_string(static_cast<int>(f))); });
  GameEvents::OnStorageCapacityNotEnoughForBattleReward.Add(this, [&](PointLocationData&) { told.push_back("storage"); });
  GameEvents::OnResourceCapacityNotEnoughForBattleReward.Add(this, [&](PointLocationData&, Resources r) {
    told.push_back(r == Resources::FOOD ? "room FOOD" : r == Resources::MONEY ? "room MONEY" : r == Resources::GUNPOWDER ? "room GUNPOWDER" : "room other");
  });
  GameEvents::OnNeedFirstAssaultEquipmentBeforeBattle.Add(this, [&](PointLocationData&) { told.push_back("first equipment"); });
  GameEvents::OnPreBattleUnequippedWarning.Add(this, [&] { told.push_back("unequipped"); });
  GameEvents::OnPreBattleIncompleteTeamWarning.Add(this, [&] { told.push_back("incomplete"); });
  GameEvents::OnPreBattleCancel.Add(this, [&] { told.push_back("cancel"); });
  GameEvents::OnPreBattleEquipmentWillBreakWarning.Add(this, [&](std::vector<std::string>& ids, ExplorerInformation&) {
    std::string line = "break";
    for (const std::string& id : ids) line += " " + std::string(id == weapon ? "weapon" : id == outfit ? "outfit" : id);
    told.push_back(line);
  });
  GenericWarningEvents::Action continueBattle, equipSupplies;
  GenericWarningEvents::ShowPopup.Add(this, [&](std::string title, std::string, std::string yes,
                                                GenericWarningEvents::Action onYes, std::string no,
                                                GenericWarningEvents::Action onNo) {
    told.push_back("supplies " + title + " " + yes + "/" + no);
    continueBattle = onYes;
    equipSupplies = onNo;
  });
  GameEvents::GoToBattle.Add(this, [&](PointLocationData&) { told.push_back("battle"); });

  auto durability = [&](const std::string& id, int d) {
    profile::PlayerItem item = items.GetPlayerItemByInstanceId(id);
    item.durability = d;
    items.UpdatePlayerItemData(item, false);
  };
  auto start = [&] {
    point = original;
    point.BattleCost = 10;
    point.lootbox.reset();
    point.LootsData = {LootDataStruct{}};
    player.Food = 100;
    items._storageMaxCapacity = static_cast<int>(items.StorageItems().size()) + 10;
    PlayerPrefs::SetInt(PlayerData::FirstAssaultEquipmentKey, 1);
    squad.allUnits = members;
    for (const auto& m : members) {
      durability(m->WeaponEquippedUID, 5);
      durability(m->ClothEquippedUID, 5);
    }
    durability(weapon, 1);
    PlayerProfile::playerPowerupsData = powerups;
    PlayerProfile::playerPowerupsData.unlockedEquipSlots = static_cast<int>(powerups.powerupEquipped.size());
  };
  const std::vector<std::string> threeItems(3, items.PlayerItems().front().id);
  const int freeMoney = static_cast<int>(player.MaxMoneyCapacity) - player.Money;
  struct Case {
    const char* name;
    std::function<void()> edit;
    std::vector<std::string> told;
  };
  const std::vector<Case> cases = {
      {"food equal to the cost passes", [&] { player.Food = 10; }, {"break weapon"}},
      {"food one below the cost", [&] { player.Food = 9; }, {"food 1"}},
      {"a point without loots passes", [&] { point.LootsData.clear(); }, {"break weapon"}},
      {"3 items, 2 free places: storage before money",
       [&] {
         point.LootsData.front().items = threeItems;
         point.LootsData.front().softCurrency = freeMoney + 1;
         items._storageMaxCapacity = static_cast<int>(items.StorageItems().size()) + 2;
       },
       {"storage"}},
      {"3 items, 3 free places, money over",
       [&] {
         point.LootsData.front().items = threeItems;
         point.LootsData.front().softCurrency = freeMoney + 1;
         items._storageMaxCapacity = static_cast<int>(items.StorageItems().size()) + 3;
       },
       {"room MONEY"}},
      {"a lootbox over in food and gunpowder: food",
       [&] {
         titledata::LootboxReward box;
         box.food = {1, 1000000};
         box.gunpowder = {1000000};
         point.lootbox = box;
       },
       {"room FOOD"}},
      {"first-equipment advice on a fresh device", [&] { PlayerPrefs::DeleteKey(PlayerData::FirstAssaultEquipmentKey); },
       {"first equipment"}},
      {"a squad of one is incomplete", [&] { squad.allUnits.resize(1); }, {"incomplete", "cancel"}},
      {"a member without a weapon", [&] { squad.allUnits[1] = std::make_shared<UnitInfoData>(*members[1]); squad.allUnits[1]->WeaponEquippedUID.clear(); },
       {"unequipped", "cancel"}},
      {"durability 2 is not listed", [&] { durability(outfit, 2); }, {"break weapon"}},
      {"durability 1 is listed", [&] { durability(outfit, 1); }, {"break weapon outfit"}},
      {"an open slot, no ready power-up",
       [&] {
         PlayerProfile::playerPowerupsData.powerupEquipped.pop_back();
         PlayerProfile::playerPowerupsData.powerupStorage.clear();
       },
       {"break weapon"}},
      {"an open slot and a ready power-up",
       [&] {
         PlayerProfile::playerPowerupsData.powerupEquipped.pop_back();
         PlayerProfile::playerPowerupsData.powerupStorage = {PlayerPowerupData{"powerup_sniper_1", 0}};
       },
       {"supplies WARNING! CONTINUE/EQUIP SUPPLIES"}},
      {"a loadout record no definition has leaves its slot open",
       [&] {
         PlayerProfile::playerPowerupsData.powerupEquipped.back() = PlayerPowerupData{"powerup_retired_9", 0};
         PlayerProfile::playerPowerupsData.powerupStorage = {PlayerPowerupData{"powerup_sniper_1", 0}};
       },
       {"supplies WARNING! CONTINUE/EQUIP SUPPLIES"}},
      // The tutorial's locks leave no way to the warning's remedies: its battles go on.
      {"a lootbox over in food during the first-time tutorial",
       [&] {
         titledata::LootboxReward box;
         box.food = {1, 1000000};
         point.lootbox = box;
         player.SetFTUEWasCompleted(false);
       },
       {"break weapon"}},
  };
  for (const Case& c : cases) {
    start();
    c.edit();
    // The power-up edits arrive as a reply's record would: the profile, then the event.
    PowerupManager::OnPlayerPowerupsUpdated.Invoke(PlayerProfile::playerPowerupsData);
    popup.Open(point);  // the loadout and the squad as they are now
    told.clear();
    popup.GoToBattle();
    EXPECT_EQ(told, c.told) << c.name;
    player.SetFTUEWasCompleted(true);
  }

  // The supplies warning's buttons raise their events when pressed: a listener added after
  // the warning opened is heard too.
  ASSERT_TRUE(continueBattle && equipSupplies);
  bool workshop = false, late = false;
  PowerupZizerizUI::OnOpenSuppliesWorkshopPopup.Add(this, [&] { workshop = true; });
  GameEvents::OnGoToBattleFromWarning.Add(this, [&] { late = true; });
  told.clear();
  equipSupplies();
  EXPECT_TRUE(workshop);
  continueBattle();
  EXPECT_TRUE(late);
  EXPECT_EQ(told, std::vector<std::string>{"battle"}) << "CONTINUE starts the battle, no break check";

  for (auto* e : {&GameEvents::OnPreBattleUnequippedWarning, &GameEvents::OnPreBattleIncompleteTeamWarning,
                  &GameEvents::OnPreBattleCancel, &GameEvents::OnGoToBattleFromWarning}) {
    e->RemoveAll(this);
  }
  GameEvents::OnFoodIsNotEnoughForBattle.RemoveAll(this);
  GameEvents::OnStorageCapacityNotEnoughForBattleReward.RemoveAll(this);
  GameEvents::OnResourceCapacityNotEnoughForBattleReward.RemoveAll(this);
  GameEvents::OnNeedFirstAssaultEquipmentBeforeBattle.RemoveAll(this);
  GameEvents::OnPreBattleEquipmentWillBreakWarning.RemoveAll(this);
  GenericWarningEvents::ShowPopup.RemoveAll(this);
  GameEvents::GoToBattle.RemoveAll(this);
  PowerupZizerizUI::OnOpenSuppliesWorkshopPopup.RemoveAll(this);
  ASSERT_TRUE(StepUntil([this] { return SceneUp(); }, 10));
  squad.allUnits = squadAsLoaded;
  PlayerProfile::playerPowerupsData = powerups;
  PowerupManager::OnPlayerPowerupsUpdated.Invoke(PlayerProfile::playerPowerupsData);
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
