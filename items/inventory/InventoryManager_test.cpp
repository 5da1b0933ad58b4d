// The inventory screen: its openings and modes, closing and its routes back, the storage and
// backpack tiles, the capacity texts, the warnings' fades, the footer layout and the
// tutorial's restrictions.

#include "items/inventory/InventoryManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "backend/records/PointLocationData.h"
#include "items/inventory/InventoryTestScene.h"

namespace burrow {
namespace {

using Mode = InventoryManager::InventoryViewType;
using Type = ErrorManager::GameExceptionType;

// The scene is a protected base, so test bodies use its inventory, player, roster and event
// counters as their own members. GoogleTest builds a new fixture object for each test, so nothing
// held in it carries over. A handler that a test adds to a GameEvents event is keyed by `this` and
// has to be removed by that test.
class InventoryManagerTest : public ::testing::Test, protected testing::InventoryScene {};

// Each row picks a view, raises one opening event, checks the screen and closes it. The rows share
// one started scene, so a row also relies on the close before it having left the screen ready to
// open again.
TEST_F(InventoryManagerTest, OpeningsSetTheModeTheListsAndTheCarousel) {
  // In the first two rows the tapped unit leads its group: tapping dweller_1 gives dweller_1,
  // dweller_0, while opening the squad as a whole gives dweller_0, dweller_1. The mode is separate
  // from the list shown: the kitchen dweller on the world view has the room's list with mode
  // SQUAD. The footer row starts from the world view too and still expects ZIZERIZ. The header is
  // compared only in rows with roomList set.
  const struct {
    const char* name;
    std::function<void(PlayerData&)> view;
    std::function<void()> open;
    Mode mode;
    bool squadList;
    bool roomList;
    std::vector<std::string> carousel;
    std::string header;
  } cases[] = {
      {"barracks dweller in the shelter view", [](PlayerData& p) { p.ChangeToZizerizView(); },
       [] { GameEvents::OnSelectedCharacterForShowingInventory.Invoke("dweller_1"); }, Mode::ZIZERIZ, true, false,
       {"dweller_1", "dweller_0"}, ""},
      {"kitchen dweller on the world view", [](PlayerData& p) { p.ChangeToGlobalView(); },
       [] { GameEvents::OnSelectedCharacterForShowingInventory.Invoke("dweller_3"); }, Mode::SQUAD, false, true,
       {"dweller_3", "dweller_2"}, "KITCHEN"},
      {"the squad from the world view", [](PlayerData& p) { p.ChangeToGlobalView(); },
       [] {
         // A default-constructed record names none of the dwellers, and the row expects the squad
         // in its own order, starting with dweller_0.
         UnitInfoData none;
         GameEvents::OnSelectedExploringTeamAtGlobalView.Invoke(none);
       },
       Mode::SQUAD, true, false, {"dweller_0", "dweller_1"}, ""},
      {"the footer in the shelter view", [](PlayerData& p) { p.ChangeToGlobalView(); },
       [] { GameEvents::OnOpenWarehouse.Invoke(); }, Mode::ZIZERIZ, false, true,
       {"dweller_0", "dweller_1", "dweller_2", "dweller_3"}, "SHELTER"},
  };
  Started();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.view(*player);
    // The counter keeps growing across the rows, so a row checks for one more opening than before
    // and not for a fixed number.
    const int before = opened;
    // Cleared so that a header left by an earlier row can't pass for this one's: the kitchen row
    // leaves KITCHEN behind, and the footer row has to write SHELTER itself.
    roomList->_txtHeader->text.clear();
    c.open();
    EXPECT_TRUE(inventory->IsOpen());
    EXPECT_EQ(opened, before + 1);
    EXPECT_EQ(inventory->ViewType(), c.mode);
    EXPECT_EQ(!squadList->IsHidden(), c.squadList);
    EXPECT_EQ(roomList->gameObject().activeSelf(), c.roomList);
    EXPECT_EQ(CarouselUIDs(), c.carousel);
    EXPECT_EQ(carousel->CurrentAmount(), static_cast<int>(c.carousel.size()));
    EXPECT_EQ(shown.back(), c.carousel.front());
    EXPECT_EQ(inventory->_txtName->text, "Name " + c.carousel.front());
    if (c.roomList) {
      EXPECT_EQ(roomList->_txtHeader->text, c.header);
    }
    // OnOpen is counted when a closed screen opens, so the next row's count of one more depends on
    // this close.
    inventory->Close(false);
    EXPECT_FALSE(inventory->IsOpen());
  }
  EXPECT_TRUE(reports.empty());
}

// Init alone is not enough to open the screen. The test leaves out Started(), raises each of the
// four opening events and expects no opening, no first-time announcement and no error report, then
// lifts the block with the training event.
TEST_F(InventoryManagerTest, NothingOpensBeforeTheGameStartsOrTheFirstTrainingBlock) {
  inventory->Init();
  int firstTime = 0;
  GameEvents::OpenInventoryFirstTime.Add(this, [&] { ++firstTime; });
  // The order matters further down: entry 1, the tutorial's resume event, is raised again by its
  // index once opening is allowed.
  const std::function<void()> openings[] = {
      [] { GameEvents::OnSelectedCharacterForShowingInventory.Invoke("dweller_0"); },
      [] { GameEvents::OnResumeFTUEOpenInventory.Invoke(); },
      [] {
        UnitInfoData none;
        GameEvents::OnSelectedExploringTeamAtGlobalView.Invoke(none);
      },
      [] { GameEvents::OnOpenWarehouse.Invoke(); },
  };
  for (const auto& open : openings) open();
  EXPECT_EQ(opened, 0);
  EXPECT_FALSE(inventory->IsOpen());
  EXPECT_EQ(firstTime, 0);
  EXPECT_TRUE(reports.empty());
  // The first training block opens the way as the start does.
  GameEvents::FirstTrainBlockUnlocked.Invoke();
  // The resume route opens on the fixed first dweller, kFirstDwellerUID, so it needs no record
  // from the test.
  openings[1]();
  EXPECT_TRUE(inventory->IsOpen());
  // Comparing the whole list also proves that the refused openings showed no unit: one of them
  // getting through would have put an extra entry before this one.
  EXPECT_EQ(shown, std::vector<std::string>{"dweller_0"});
  // The handler captures the local counter by reference, so it must go before the test returns; a
  // later raise would otherwise write to a dead variable.
  GameEvents::OpenInventoryFirstTime.RemoveAll(this);
}

// The announcement belongs to the screen and not to the unit: opening for dweller_2, closing and
// opening for dweller_0 counts two openings but one announcement.
TEST_F(InventoryManagerTest, TheFirstOpeningForAUnitIsAnnouncedOnce) {
  Started();
  int firstTime = 0;
  GameEvents::OpenInventoryFirstTime.Add(this, [&] { ++firstTime; });
  for (const char* uid : {"dweller_2", "dweller_0"}) {
    GameEvents::OnSelectedCharacterForShowingInventory.Invoke(uid);
    inventory->Close(false);
  }
  EXPECT_EQ(firstTime, 1);
  EXPECT_EQ(opened, 2);
  GameEvents::OpenInventoryFirstTime.RemoveAll(this);
}

// The footer opens on the dwellers inside, so with all of them flagged as outside there is nobody
// to show. The screen stays closed and exactly one error report is made, unlike an opening for an
// unusable unit, which is refused without a report.
TEST_F(InventoryManagerTest, AFooterOpeningWithEveryoneOutsideIsReported) {
  Started();
  for (const auto& d : roster->Dwellers) d->IsOutsideZizeriz = true;
  GameEvents::OnOpenWarehouse.Invoke();
  EXPECT_EQ(reports, std::vector<Type>{Type::OPEN_INVENTORY_FROM_FOOTER});
  EXPECT_EQ(opened, 0);
  EXPECT_FALSE(inventory->IsOpen());
}

TEST_F(InventoryManagerTest, AUnitWithoutACharacterOrARoomOpensNothing) {
  Started();
  // A record without a character, and one whose room is unknown.
  auto ghost = std::make_shared<UnitInfoData>();
  ghost->UID = "ghost";
  ghost->ModuleUID = kKitchen;
  roster->Dwellers.push_back(ghost);
  roster->Dwellers[2]->ModuleUID = "nowhere";
  // The third id, "nobody", has no record at all, so the loop covers three ways to fail: a record
  // without a character, a character whose room can't be found, and an unknown id.
  for (const char* uid : {"ghost", "dweller_2", "nobody"}) {
    SCOPED_TRACE(uid);
    GameEvents::OnSelectedCharacterForShowingInventory.Invoke(uid);
    EXPECT_FALSE(inventory->IsOpen());
  }
  EXPECT_EQ(opened, 0);
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(reports.empty());
}

// Close picks its route back from the player's view and the pre-battle flag. Both parts set the
// same flag and point, and only the view differs, which shows that the battle screen takes
// precedence over the pre-battle pop-up.
TEST_F(InventoryManagerTest, ClosingRoutesBackToTheBattleOrThePreBattlePopUp) {
  Started();
  int backToBattle = 0;
  std::vector<std::string> preBattle;
  GameEvents::OnBackFromBattleFromInventory.Add(this, [&] { ++backToBattle; });
  GameEvents::OpenPreBattlePopupAfterClosingInventory.Add(this, [&](PointLocationData& p) { preBattle.push_back(p.UID); });
  auto point = std::make_shared<PointLocationData>();
  point->UID = "local_point_3";

  // From the battle screen: back to the battle, the pre-battle flag cleared.
  PointLocationData battlePoint;
  player->GoToBattle(battlePoint);
  player->WasOpenedFromPreBattle = true;
  player->LastLocalPointSelected = point;
  GameEvents::OnSelectedCharacterForShowingInventory.Invoke("dweller_0");
  inventory->Close(false);
  EXPECT_EQ(backToBattle, 1);
  EXPECT_TRUE(preBattle.empty());
  EXPECT_FALSE(player->WasOpenedFromPreBattle);
  EXPECT_EQ(player->LastLocalPointSelected, nullptr);
  // A second close does nothing.
  inventory->Close(false);
  // Both counters stay at one, so closing a closed screen neither raises OnClose nor routes back
  // again.
  EXPECT_EQ(backToBattle, 1);
  EXPECT_EQ(closed, 1);

  // From the pre-battle pop-up on the map: back to it with its point.
  player->ChangeToGlobalView();
  player->WasOpenedFromPreBattle = true;
  // The flag and the point have to be set again because the first close cleared both. The test's
  // own shared pointer keeps the point alive in between.
  player->LastLocalPointSelected = point;
  GameEvents::OnSelectedCharacterForShowingInventory.Invoke("dweller_0");
  inventory->Close(false);
  EXPECT_EQ(preBattle, std::vector<std::string>{"local_point_3"});
  EXPECT_EQ(backToBattle, 1);
  EXPECT_FALSE(player->WasOpenedFromPreBattle);
  EXPECT_EQ(closed, 2);
  GameEvents::OnBackFromBattleFromInventory.RemoveAll(this);
  GameEvents::OpenPreBattlePopupAfterClosingInventory.RemoveAll(this);
}

TEST_F(InventoryManagerTest, CarouselButtonsPageThroughTheGroupAndCardsMarkTheirPlace) {
  Started();
  GameEvents::OnOpenWarehouse.Invoke();
  carousel->NextCharacter();
  carousel->NextCharacter();
  EXPECT_EQ(inventory->ShownCharacter()->UnitInfo()->UID, "dweller_2");
  EXPECT_EQ(inventory->_txtName->text, "Name dweller_2");
  carousel->PreviousCharacter();
  EXPECT_EQ(inventory->ShownCharacter()->UnitInfo()->UID, "dweller_1");
  // A card names its unit: the carousel moves to its place without an event of its own.
  ExplorerInformation::OnSelect.Invoke(*roster->Dwellers[3]);
  EXPECT_EQ(carousel->CurrentIndex(), 3);
  EXPECT_EQ(inventory->ShownCharacter()->UnitInfo()->UID, "dweller_3");
  // One entry for each change: the opening, two steps forward, one back, and the card. If moving
  // the carousel to the card's place raised its own event, dweller_3 would appear twice.
  EXPECT_EQ(shown, (std::vector<std::string>{"dweller_0", "dweller_1", "dweller_2", "dweller_1", "dweller_3"}));
  // The player data sends the records of the whole group.
  std::vector<std::string> sent;
  for (const DwellerData& d : inventory->GetDwellersDataFromCarousel()) sent.push_back(d.uid);
  EXPECT_EQ(sent, (std::vector<std::string>{"dweller_0", "dweller_1", "dweller_2", "dweller_3"}));
}

// Six items against four tiles force the screen to make two more when it loads the list. Even
// numbers are guns and odd ones suits, so the filter checks below have both kinds interleaved.
TEST_F(InventoryManagerTest, EveryStorageItemGetsATilePastTheBuiltOnes) {
  std::vector<profile::PlayerItem> owned;
  for (int i = 0; i < 6; ++i) {
    owned.push_back(testing::OwnedItem(i % 2 ? "suit" : "gun", "item" + std::to_string(i),
                                       i % 2 ? EquipType::Cloth : EquipType::Weapon, 1 + i % 5));
  }
  Own(owned);
  Started();
  ASSERT_EQ(inventory->StorageTiles().size(), 4u) << "the scene builds four";
  inventory->LoadStorageItems();
  // An assertion that stops the test, since the loops below index tiles 0 to 5 and would run past
  // the end of a shorter list.
  ASSERT_EQ(inventory->StorageTiles().size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    const InventoryItem* tile = inventory->StorageTiles()[i].get();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->UID(), items->StorageItems()[i]) << "in the storage list's order";
    EXPECT_TRUE(tile->gameObject().activeSelf());
    EXPECT_TRUE(tile->IsAvailable());
  }
  // Tiles made later are named after their index, padded to three digits: the sixth tile has index
  // 5 and so ends in 005.
  EXPECT_EQ(inventory->StorageTiles()[5]->gameObject().name(), "Slot_005");
  EXPECT_EQ(inventory->ShownStorageItems().size(), 6u);

  // The tabs' filters walk every place.
  inventory->ShowInventorySlotsByType(static_cast<int>(EquipType::Cloth));
  for (size_t i = 0; i < 6; ++i) {
    const InventoryItem& tile = *inventory->StorageTiles()[i];
    // The filter only switches tile objects on and off. A hidden tile keeps its item, which is why
    // Data() can be read here for the guns as well: tiles 1, 3 and 5 stay on, 0, 2 and 4 go off.
    EXPECT_EQ(tile.gameObject().activeSelf(), tile.Data()->ID == "suit") << i;
  }
  inventory->HideInventorySlots();
  for (size_t i = 0; i < 6; ++i) EXPECT_FALSE(inventory->StorageTiles()[i]->gameObject().activeSelf()) << i;
  inventory->ShowInventorySlots();
  for (size_t i = 0; i < 6; ++i) EXPECT_TRUE(inventory->StorageTiles()[i]->gameObject().activeSelf()) << i;
  EXPECT_TRUE(reports.empty());
}

// Three items meet a row of two tiles. Loading has to stop at the end of the row: pack0 and pack1
// are shown, and pack2 gets no tile and causes no report.
TEST_F(InventoryManagerTest, ABackpackLongerThanItsTilesShowsWhatFits) {
  std::vector<profile::PlayerItem> owned;
  for (int i = 0; i < 3; ++i) {
    owned.push_back(testing::OwnedItem("gun", "pack" + std::to_string(i), EquipType::Weapon));
  }
  Own(owned);
  // Items are owned in the storage first and then moved, and the order of the moves is the order
  // in which the tiles are expected to show them.
  for (int i = 0; i < 3; ++i) items->SendItemFromStorageToBackpack("pack" + std::to_string(i));
  for (int i = 0; i < 2; ++i) {
    engine::GameObject& o = engine.CreateObject("Backpack Tile");
    testing::BuildTestTile(o);
    inventory->_backpackSlotItems.push_back(o.GetComponent<InventoryItem>()->refAs<InventoryItem>());
  }
  Started();
  inventory->LoadBackpackItems();
  EXPECT_EQ(inventory->_backpackSlotItems[0]->UID(), "pack0");
  EXPECT_EQ(inventory->_backpackSlotItems[1]->UID(), "pack1");
  EXPECT_TRUE(reports.empty()) << "no fatal report";
}

TEST_F(InventoryManagerTest, CapacityTextsCountStorageAndBackpack) {
  inventory->_txtStorageCapacity = engine.CreateObject("Storage").AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
  inventory->_txtBackpackCapacity = engine.CreateObject("Backpack").AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
  inventory->_backpackAlert = engine.CreateObject("Alert").ref();
  std::vector<profile::PlayerItem> owned = {testing::OwnedItem("gun", "s0", EquipType::Weapon),
                                            testing::OwnedItem("suit", "s1", EquipType::Cloth)};
  Own(owned);
  inventory->UpdateStorageCapacityText();
  inventory->UpdateBackpackCapacityText();
  // The limits 10 and 3 are those of the test's player data, not the screen's own
  // _maxInventoryItems of 150 or _backpackCapacity of 12.
  EXPECT_EQ(inventory->_txtStorageCapacity->text, "<b>2</b>/<size=15>10</size>");
  EXPECT_EQ(inventory->_txtBackpackCapacity->text, "<b>0</b>/<size=15>3</size>");
  EXPECT_FALSE(inventory->_backpackAlert->activeSelf());

  for (int i = 0; i < 3; ++i) {
    owned.push_back(testing::OwnedItem("gun", "p" + std::to_string(i), EquipType::Weapon));
  }
  Own(owned);
  for (int i = 0; i < 3; ++i) items->SendItemFromStorageToBackpack("p" + std::to_string(i));
  // Without a full backpack the red text below would not be due, so the setup is checked before
  // the screen is.
  ASSERT_TRUE(items->IsBackpackFull());
  inventory->UpdateBackpackCapacityText();
  // Only the count turns red, not the limit, and the alert object comes on with it. At 0 of 3
  // above, both were off.
  EXPECT_EQ(inventory->_txtBackpackCapacity->text, "<b><color=red>3</color></b>/<size=15>3</size>");
  EXPECT_TRUE(inventory->_backpackAlert->activeSelf());
}

TEST_F(InventoryManagerTest, WarningsFadeOnTheGameClockAndDoNotRestartWhileShown) {
  auto& group = engine.CreateObject("Dead").AddComponent<engine::ui::CanvasGroup>();
  inventory->_popupUnitDead = group.refAs<engine::ui::CanvasGroup>();
  inventory->_delayToHideWarning = 2;
  engine.Step(0.1);
  inventory->ShowDeadWarning();
  EXPECT_FLOAT_EQ(group.alpha, 1);
  engine.Step(1.0);
  // The fade is linear over _delayToHideWarning: 1 s of 2 s leaves 1 - 1/2 = 0.5. A second request
  // at this point must not bring it back to 1.
  EXPECT_NEAR(group.alpha, 0.5f, 0.01f);
  inventory->ShowDeadWarning();  // still shown: the fade goes on
  EXPECT_NEAR(group.alpha, 0.5f, 0.01f);
  // Game time stopped: the warning stays.
  engine::Time::set_timeScale(0);
  engine.Step(5.0);
  EXPECT_NEAR(group.alpha, 0.5f, 0.01f);
  // The time scale is static, so it is put back to 1 both for the steps below and for tests that
  // run later in the same process.
  engine::Time::set_timeScale(1);
  engine.Step(0.5);
  // The stopped 5 s don't count, so 1.5 s of game time have passed: 1 - 1.5/2 = 0.25. The next 0.6
  // s overshoot the 2 s, and alpha has to end at exactly 0, not below.
  EXPECT_NEAR(group.alpha, 0.25f, 0.01f);
  engine.Step(0.6);
  EXPECT_FLOAT_EQ(group.alpha, 0);
  inventory->ShowDeadWarning();
  EXPECT_FLOAT_EQ(group.alpha, 1) << "hidden again: shown afresh";
}

TEST_F(InventoryManagerTest, TheFooterLayoutMovesTheSafeAreaAndTheCloseButton) {
  auto& area = engine.CreateObject("Safe Area").AddComponent<engine::ui::RectTransform>();
  inventory->safeArea = area.refAs<engine::ui::RectTransform>();
  auto& close = engine.CreateObject("Close").AddComponent<engine::ui::Button>();
  inventory->_btnCloseMainInventory = close.refAs<engine::ui::Button>();
  Started();
  GameEvents::OnSelectedCharacterForShowingInventory.Invoke("dweller_0");
  EXPECT_EQ(canvas->sortingOrder, 98);
  // Shrinking by 120 and moving up by 60 go together: with a centred pivot the top edge stays
  // where it is and the bottom edge rises by 120.
  EXPECT_EQ(area.anchoredPosition().y, 60);
  EXPECT_EQ(area.sizeDelta.y, -120);
  EXPECT_FALSE(close.gameObject().activeSelf());
  inventory->Close(false);
  UnitInfoData none;
  GameEvents::OnSelectedExploringTeamAtGlobalView.Invoke(none);
  // This second opening has to undo the footer layout actively, since offset, height, sorting
  // order and close button still hold the values of the first.
  EXPECT_EQ(canvas->sortingOrder, 102);
  EXPECT_EQ(area.anchoredPosition().y, 0);
  EXPECT_EQ(area.sizeDelta.y, 0);
  EXPECT_TRUE(close.gameObject().activeSelf());
}

TEST_F(InventoryManagerTest, TheTutorialRestrictsTilesCloseAndTabs) {
  // Rows: '1' selectable, '0' not; "-" unchanged (all selectable from the start).
  const struct {
    const char* name;
    void (InventoryManager::*operation)();
    bool closeEnabled;
    const char* storage;
    const char* backpack;
    const char* loot;
    bool tabsLocked;
  } cases[] = {
      {"close button", &InventoryManager::FTUEDisableAllExceptCloseButton, true, "0000", "0000", "0000", false},
      {"recollect", &InventoryManager::FTUEDisableAllExceptRecollectButton, false, "0000", "0000", "0000", false},
      {"all", &InventoryManager::FTUEDisableAll, false, "0000", "0000", "0000", false},
      {"first backpack", &InventoryManager::FTUEDisableAllExceptFirstBackpackSlotItem, false, "0000", "1000", "0000", false},
      {"backpack and close", &InventoryManager::FTUEDisableAllExceptBackpackAndClose, true, "0000", "0000", "1111", false},
      {"backpack, loot, close", &InventoryManager::FTUEDisableAllExceptBackpackLootAndClose, true, "0000", "1111", "1111", false},
      {"loot and close", &InventoryManager::FTUEDisableAllExceptLootAndClose, true, "0000", "0000", "1111", false},
      {"first loot", &InventoryManager::FTUEDisableAllExceptFirstLootSlotItem, false, "0000", "0000", "1000", false},
      {"second loot", &InventoryManager::FTUEDisableAllExceptSecondLootSlotItem, false, "0000", "0000", "0100", false},
      {"third loot", &InventoryManager::FTUEDisableAllExceptThirdLootSlotItem, false, "0000", "0000", "0010", false},
      {"fourth loot", &InventoryManager::FTUEDisableAllExceptFourthLootSlotItem, false, "0000", "0000", "0001", false},
      // The tab lock outlasts the step's end: these two come last.
      {"weapon slot", &InventoryManager::FTUEDisableAllExceptWeaponSlotItem, false, "0100", "1111", "1111", true},
      {"cloth slot", &InventoryManager::FTUEDisableAllExceptClothSlotItem, false, "1000", "1111", "1111", true},
  };
  auto& close = engine.CreateObject("Close").AddComponent<engine::ui::Button>();
  inventory->_btnCloseMainInventory = close.refAs<engine::ui::Button>();
  auto& rotatorObject = engine.CreateObject("Rotator");
  auto& rotator = rotatorObject.AddComponent<CharacterInventoryRotator>();
  inventory->_rotator = rotator.refAs<CharacterInventoryRotator>();
  // Four tiles in each row match the four storage tiles, so one pattern length fits all rows and
  // the fourth loot step has a tile at index 3.
  for (int i = 0; i < 4; ++i) {
    for (auto* row : {&inventory->_backpackSlotItems, &inventory->_lootSlotItems}) {
      engine::GameObject& o = engine.CreateObject("Tile");
      testing::BuildTestTile(o);
      row->push_back(o.GetComponent<InventoryItem>()->refAs<InventoryItem>());
    }
  }
  Started();
  // Turns a row into text, one digit per tile, so a mismatch prints the whole row: "0100" means
  // that only tile 1 can be selected.
  const auto pattern = [](const std::vector<engine::Ref<InventoryItem>>& row) {
    std::string p;
    for (const auto& tile : row) p += tile->IsSelectable() ? '1' : '0';
    return p;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    (inventory->*c.operation)();
    EXPECT_EQ(close.interactable, c.closeEnabled);
    EXPECT_EQ(pattern(inventory->StorageTiles()), c.storage);
    EXPECT_EQ(pattern(inventory->_backpackSlotItems), c.backpack);
    EXPECT_EQ(pattern(inventory->_lootSlotItems), c.loot);
    EXPECT_EQ(inventory->AreInventoryTabsAvailable(), !c.tabsLocked);
    // Taking off equipment and turning the model are blocked by every step in the table, including
    // those that leave tiles selectable, so these have no column of their own.
    EXPECT_FALSE(inventory->CanUnequipWeapon());
    EXPECT_FALSE(inventory->CanUnequipCloth());
    EXPECT_FALSE(rotator.enabled());
    EXPECT_TRUE(inventory->InFTUEState());
    // The step's end lifts all of it but the tab lock.
    GameEvents::OnFTUEStepWasCompleted.Invoke();
    EXPECT_TRUE(close.interactable);
    EXPECT_EQ(pattern(inventory->StorageTiles()), "1111");
    EXPECT_EQ(pattern(inventory->_backpackSlotItems), "1111");
    EXPECT_EQ(pattern(inventory->_lootSlotItems), "1111");
    EXPECT_TRUE(inventory->CanUnequipWeapon());
    EXPECT_TRUE(rotator.enabled());
    EXPECT_FALSE(inventory->InFTUEState());
    EXPECT_EQ(inventory->AreInventoryTabsAvailable(), !c.tabsLocked);
  }
}

// Loading a unit puts the model off screen at x = 10000 at once and brings it to x = 0 two frames
// later. That placement is a pending routine, so changing the unit or closing the screen has to
// stop it.
TEST_F(InventoryManagerTest, TheModelIsPlacedTwoFramesAfterItsLoadAndNeverForAnEarlierUnit) {
  auto& holder = engine.CreateObject("Showable").AddComponent<CharacterBase>();
  inventory->_showableCharacter = holder.refAs<CharacterBase>();
  Started();
  engine.Step(0.02);  // the screen takes its off-screen place when it starts
  const auto x = [&] { return holder.gameObject().transform().localPosition.x; };
  GameEvents::OnOpenWarehouse.Invoke();
  EXPECT_EQ(x(), 10000);
  engine.Step(0.02);
  carousel->NextCharacter();  // the first unit's placement is one frame from due
  engine.Step(0.02);
  // This is the second frame after the first unit's load but the first after the second's. A
  // leftover routine would already have moved the model to 0 here; the second unit's own placement
  // is due one frame later.
  EXPECT_EQ(x(), 10000) << "the first unit's placement must not run for the second";
  engine.Step(0.02);
  EXPECT_EQ(x(), 0);
  EXPECT_EQ(holder.gameObject().transform().localPosition.z, -100);

  // Closing before the placement: the model stays off screen.
  carousel->NextCharacter();
  EXPECT_EQ(x(), 10000);
  inventory->Close(false);
  // Three frames are one more than a placement takes, so a routine that survived the close would
  // have shown itself by now.
  engine.StepFrames(3, 0.02);
  EXPECT_EQ(x(), 10000);
}

}  // namespace
}  // namespace burrow
