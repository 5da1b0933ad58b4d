// The inventory's widgets: the item tile's binding, drawing and taps, the blueprint count,
// the storage tabs, the carousel and the room's card list.

#include "items/inventory/InventoryWidgets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "items/inventory/InventoryTestScene.h"
#include "ui/ftue/FTUEElementListener.h"
#include "player/TutorialState.h"

namespace burrow {
namespace {

// Compared for exact equality, so the two must stay different from each other. The tab test reuses
// them as its active and inactive colours.
constexpr engine::Color kUsed{0, 1, 0, 1};
constexpr engine::Color kEmpty{0.2f, 0.2f, 0.2f, 1};

// Collects the uids that tiles report, so a test can check both which event fired and how often.
// The scene base is built before the constructor body runs, which is why player can be used there.
class InventoryWidgetsTest : public ::testing::Test, protected testing::InventoryScene {
 protected:
  InventoryWidgetsTest() {
    // One colour for all three levels: these tests check how many pips are used, not which colour
    // a level gets.
    player->_durabilityColorHigh = player->_durabilityColorMedium = player->_durabilityColorLow = kUsed;
    InventoryItem::OnSelected.Add(this, [this](std::string uid, ItemData, bool, InventoryItem&) { selected.push_back(uid); });
    InventoryItem::OnLootableSelected.Add(this, [this](std::string uid, ItemData, int) { looted.push_back(uid); });
  }
  ~InventoryWidgetsTest() override {
    // The events are static and outlive the fixture. Without the removal, the next test's taps
    // would call lambdas that hold a dangling this.
    InventoryItem::OnSelected.RemoveAll(this);
    InventoryItem::OnLootableSelected.RemoveAll(this);
    // Also global, and the tap test stores a lambda there that refers to a local variable; it must
    // not be called after that test has ended.
    TutorialState::currentStep = nullptr;
  }
  // Assembled while inactive, so that the parts and the loot flag are in place before the tile is
  // switched on.
  InventoryItem& Tile(bool loot = false) {
    engine::GameObject& o = engine.CreateObject("Tile");
    o.SetActive(false);
    testing::BuildTestTile(o);
    auto* tile = o.GetComponent<InventoryItem>();
    tile->_isLootable = loot;
    o.SetActive(true);
    return *tile;
  }
  // Pips as drawn: 'x' used colour, 'o' empty colour, '-' hidden.
  static std::string Pips(const InventoryItem& tile) {
    std::string p;
    for (const auto& pip : tile._durabilitySlots) {
      // A visible pip in neither colour becomes '?', so a wrong colour fails the comparison and
      // cannot pass for used or empty.
      p += !pip->enabled() ? '-' : pip->color == kUsed ? 'x' : pip->color == kEmpty ? 'o' : '?';
    }
    return p;
  }
  std::vector<std::string> selected;
  std::vector<std::string> looted;
};

TEST_F(InventoryWidgetsTest, ALootItemShowsTheDurabilityItWasGiven) {
  const struct {
    int durability;
    // Used pips sit at the right: 3 of 5 gives "ooxxx". Zero hides all five and does not draw them
    // as empty.
    const char* pips;
  } cases[] = {{3, "ooxxx"}, {5, "xxxxx"}, {1, "oooox"}, {0, "-----"}};
  for (const auto& c : cases) {
    // Names the durability in a failure message, since all four cases share the same expectations.
    SCOPED_TRACE(c.durability);
    InventoryItem& tile = Tile(true);
    const ItemData gun = testing::ItemTemplate("gun", ItemData::ItemType::WEAPON);
    // No owned record is added for loot_7, so the durability can only come from this argument.
    tile.LoadData("loot_7", gun, false, c.durability);
    tile.Show(gun, false);
    EXPECT_EQ(Pips(tile), c.pips);
    EXPECT_EQ(tile.PlayerItem().durability, c.durability);
    EXPECT_EQ(tile.UID(), "loot_7");
  }
}

TEST_F(InventoryWidgetsTest, AnOwnedItemShowsItsOwnDurabilityAndLevel) {
  Own({testing::OwnedItem("gun", "a1", EquipType::Weapon, 2)});
  InventoryItem& tile = Tile();
  auto& level = engine.CreateObject("Level").AddComponent<engine::ui::Text>();
  tile._txtLevel = level.refAs<engine::ui::Text>();
  // Only the id is given; two used pips, level 2 and the weapon type must all be found through the
  // record.
  tile.LoadItemIntoItemSlot("a1");
  EXPECT_EQ(Pips(tile), "oooxx") << "the record's, not the argument's 0";
  EXPECT_EQ(level.text, "Lvl 2");
  EXPECT_EQ(tile.GetItemType(), EquipType::Weapon);
  // A reused tile must keep no trace of its last item, so pips, uid, availability and level text
  // are each checked.
  tile.CleanSlot();
  EXPECT_EQ(Pips(tile), "-----");
  EXPECT_TRUE(tile.UID().empty());
  EXPECT_FALSE(tile.IsAvailable());
  EXPECT_EQ(level.text, "");
}

TEST_F(InventoryWidgetsTest, TheFirstTapOfANewItemClearsItsBadgeQuietly) {
  profile::PlayerItem fresh = testing::OwnedItem("suit", "n1", EquipType::Cloth);
  fresh.isNew = true;
  // The list takes a copy of fresh, so isNew has to be set before this call; changing fresh
  // afterwards would not reach the manager.
  Own({fresh});
  std::vector<std::string> changes;
  // Records whatever the items manager announces, so that an empty list proves the flag was
  // cleared without a notification.
  items->PropertyChanged.Add(this, [&](PlayerItemsManager&, std::string name) { changes.push_back(name); });
  InventoryItem& tile = Tile();
  tile.LoadItemIntoItemSlot("n1");
  EXPECT_TRUE(tile._newAlert->activeSelf());
  tile.Select();
  EXPECT_FALSE(tile._newAlert->activeSelf());
  // The record itself has to change, not just the tile, or the badge would return on the next
  // load.
  EXPECT_FALSE(items->GetPlayerItemByInstanceId("n1").isNew);
  EXPECT_TRUE(changes.empty()) << "no model notification";
  EXPECT_EQ(selected, std::vector<std::string>{"n1"});
  // The listener refers to the local changes, so it must go before the test body ends.
  items->PropertyChanged.RemoveAll(this);
}

TEST_F(InventoryWidgetsTest, TapsFollowTheTutorialStepTheTileAndTheRepairPicker) {
  Own({testing::OwnedItem("gun", "g1", EquipType::Weapon)});
  InventoryItem& storage = Tile();
  storage.LoadItemIntoItemSlot("g1");
  InventoryItem& loot = Tile(true);
  const ItemData gun = testing::ItemTemplate("gun", ItemData::ItemType::WEAPON);
  loot.LoadData("loot_1", gun, false, 3);
  loot.Show(gun, false);

  FTUEStep step = FTUEStep::FIRST_INTERACTION_CAROUSEL;
  // Captured by reference: assigning step later moves the tutorial on without installing a new
  // function.
  TutorialState::currentStep = [&step] { return step; };
  // Marks the tutorial as unfinished, so that the current step decides whether the storage tile
  // answers.
  player->SetFTUEWasCompleted(false);
  storage.Select();
  // Same step, other result: the loot tile reports its tap while the storage tile is held back.
  loot.Select();
  EXPECT_TRUE(selected.empty()) << "a storage tile waits for the carousel step";
  EXPECT_EQ(looted, std::vector<std::string>{"loot_1"});
  step = FTUEStep::SELECT_FIRST_WEAPON_AT_INVENTORY;
  // The same tile and item as before; only the step has changed, so the step alone was what
  // blocked the tap.
  storage.Select();
  EXPECT_EQ(selected, std::vector<std::string>{"g1"});
  player->SetFTUEWasCompleted(true);

  // Not selectable, loading or empty: nothing.
  storage.Disable();
  // Each block is tried by itself and lifted again. The count stays at the one tap made during the
  // tutorial, so neither of these got through.
  storage.Select();
  storage.Enable();
  storage.ShowAsLoading(true);
  storage.Select();
  storage.ShowAsLoading(false);
  EXPECT_EQ(selected.size(), 1u);

  // The repair picker listens: its event alone.
  std::vector<std::string> repairs;
  // Having a listener is what switches the tiles to repair mode; no other flag is set here.
  InventoryItem::OnSelectedForRepairs.Add(this, [&](std::string uid) { repairs.push_back(uid); });
  storage.Select();
  // Ends repair mode, so the next tap reaches OnSelected again and the count goes from 1 to 2.
  InventoryItem::OnSelectedForRepairs.RemoveAll(this);
  EXPECT_EQ(repairs, std::vector<std::string>{"g1"});
  EXPECT_EQ(selected.size(), 1u);
  storage.Select();
  EXPECT_EQ(selected.size(), 2u);
}

TEST_F(InventoryWidgetsTest, ABlueprintCountGroupsItsThousands) {
  // The image references stay unset, as only the text and the stored rarity are checked.
  auto& tile = engine.CreateObject("Blueprint").AddComponent<InventoryBlueprintItemBase>();
  auto& amount = engine.CreateObject("Amount").AddComponent<engine::ui::Text>();
  tile._amountText = amount.refAs<engine::ui::Text>();
  tile.Setup(ItemData::ItemRarity::EPIC, 12500);
  EXPECT_EQ(amount.text, "12,500");
  EXPECT_EQ(tile._itemRarity, ItemData::ItemRarity::EPIC);
}

TEST_F(InventoryWidgetsTest, StorageTabsFilterTheTilesUnlessTheTutorialLocksThem) {
  Own({testing::OwnedItem("gun", "g1", EquipType::Weapon), testing::OwnedItem("suit", "s1", EquipType::Cloth)});
  engine::GameObject& o = engine.CreateObject("Tabs");
  // Kept inactive until the buttons and colours are assigned, so the controller does not start
  // without them.
  o.SetActive(false);
  auto& tabs = o.AddComponent<InventoryStorageTabController>();
  const auto button = [&](const char* name) {
    engine::GameObject& b = engine.CreateObject(name);
    // The tab colour is read from an image on the button's own object, so each button needs one.
    b.AddComponent<engine::ui::Image>();
    return b.AddComponent<engine::ui::Button>().refAs<engine::ui::Button>();
  };
  tabs._btnAll = button("All");
  tabs._btnWeapons = button("Weapons");
  tabs._btnArmors = button("Armors");
  tabs._btnBlueprints = button("Blueprints");
  tabs._activeColor = kUsed;
  tabs._inactiveColor = kEmpty;
  o.SetActive(true);
  inventory->_storageTabs = tabs.refAs<InventoryStorageTabController>();
  Started();
  inventory->LoadStorageItems();
  // One digit per tile in storage order, gun first and suit second: "10" means only the weapon
  // shows, "01" only the armour.
  const auto visible = [&] {
    std::string v;
    for (size_t i = 0; i < 2; ++i) v += inventory->StorageTiles()[i]->gameObject().activeSelf() ? '1' : '0';
    return v;
  };
  const auto colourOf = [](const engine::Ref<engine::ui::Button>& b) { return b->gameObject().GetComponent<engine::ui::Image>()->color; };

  inventory->FTUEDisableAllExceptWeaponSlotItem();  // locks the tabs
  // A locked press must leave everything alone: the tab stays All, both tiles stay visible and the
  // colours do not move.
  tabs._btnArmors->Click();
  EXPECT_EQ(tabs.CurrentTab(), InventoryStorageTabController::StorageTab::All);
  EXPECT_EQ(visible(), "11");
  EXPECT_EQ(colourOf(tabs._btnAll), kUsed);
  EXPECT_EQ(colourOf(tabs._btnArmors), kEmpty);

  // Choosing the first weapon lifts the lock.
  auto& listener = engine.CreateObject("Listener").AddComponent<FTUEElementListener>();
  listener.SetCurrentStep(FTUEStep::SELECT_FIRST_WEAPON_AT_INVENTORY);
  inventory->_ftueListener = listener.refAs<FTUEElementListener>();
  // With the listener at the weapon step, the inventory is shown for a unit and closed again;
  // after that the tabs count as available.
  GameEvents::OnSelectedCharacterForShowingInventory.Invoke("dweller_0");
  inventory->Close(false);
  // An assertion that stops the test: with the lock still on, each click below would be ignored
  // and fail for this one reason.
  ASSERT_TRUE(inventory->AreInventoryTabsAvailable());
  tabs._btnArmors->Click();
  EXPECT_EQ(visible(), "01");
  EXPECT_EQ(colourOf(tabs._btnArmors), kUsed);
  EXPECT_EQ(colourOf(tabs._btnAll), kEmpty);
  tabs._btnWeapons->Click();
  EXPECT_EQ(visible(), "10");
  // Going back to All must bring back the tile the Weapons tab had hidden.
  tabs._btnAll->Click();
  EXPECT_EQ(visible(), "11");
}

TEST_F(InventoryWidgetsTest, TheCarouselWrapsAndIgnoresALoneUnit) {
  std::vector<int> next, previous;
  carousel->OnNext.Add(this, [&](int i) { next.push_back(i); });
  carousel->OnPrevious.Add(this, [&](int i) { previous.push_back(i); });
  // With one unit both directions would wrap onto the same index, so no event may fire and the
  // index stays 0.
  carousel->LoadCharacters({roster->Characters[0]});
  carousel->NextCharacter();
  carousel->PreviousCharacter();
  EXPECT_TRUE(next.empty());
  EXPECT_TRUE(previous.empty());
  EXPECT_EQ(carousel->CurrentIndex(), 0);

  carousel->LoadCharacters({roster->Characters[0], roster->Characters[1], roster->Characters[2]});
  // From 0 backwards among three units wraps to 2; the step forward after it wraps from 2 to 0.
  carousel->PreviousCharacter();
  EXPECT_EQ(previous, std::vector<int>{2});
  carousel->NextCharacter();
  EXPECT_EQ(next, std::vector<int>{0});
  // Three more steps from 0 give 1, 2 and 0, a full round on top of the 0 already recorded.
  carousel->NextCharacter();
  carousel->NextCharacter();
  carousel->NextCharacter();
  EXPECT_EQ(next, (std::vector<int>{0, 1, 2, 0}));
  EXPECT_FALSE(carousel->_selectorIndicators[3]->gameObject().activeSelf()) << "one indicator a unit";
  // Both listeners write to local vectors, so they are removed before those go out of scope.
  carousel->OnNext.RemoveAll(this);
  carousel->OnPrevious.RemoveAll(this);
}

TEST_F(InventoryWidgetsTest, DeadUnitsKeepTheDeadColourWhereverTheIndexIs) {
  // Three different colours, so each check can tell which rule picked the colour.
  const engine::Color selectedColour{1, 1, 0, 1}, other{0.5f, 0.5f, 0.5f, 1}, dead{1, 0, 0, 1};
  carousel->_colorSelected = selectedColour;
  carousel->_colorNoSelected = other;
  carousel->_colorDead = dead;
  carousel->_deadSlot = std::make_shared<const engine::Sprite>(engine::Sprite{"dead"});
  carousel->_regularSlot = std::make_shared<const engine::Sprite>(engine::Sprite{"regular"});
  // The size checks read sizeDelta from this component.
  for (int i = 0; i < 4; ++i) carousel->_selectorIndicators[static_cast<size_t>(i)]->gameObject().AddComponent<engine::ui::RectTransform>();
  // Set before loading, so the indicators are first drawn with the middle of the three units dead.
  roster->Dwellers[1]->IsSquadTeamMemberDead = true;
  carousel->LoadCharacters({roster->Characters[0], roster->Characters[1], roster->Characters[2]});
  const auto indicator = [&](int i) { return carousel->_selectorIndicators[static_cast<size_t>(i)].get(); };
  EXPECT_EQ(indicator(1)->sprite->name, "dead");
  // A dead unit's indicator is 40 wide against 15 for a living one, so the size has to change
  // along with the sprite.
  EXPECT_EQ(indicator(1)->gameObject().GetComponent<engine::ui::RectTransform>()->sizeDelta.x, 40);
  EXPECT_EQ(indicator(0)->gameObject().GetComponent<engine::ui::RectTransform>()->sizeDelta.x, 15);
  EXPECT_EQ(indicator(0)->color, selectedColour);
  EXPECT_EQ(indicator(1)->color, dead) << "not current, still dead";
  EXPECT_EQ(indicator(0)->gameObject().transform().localScale.x, 1);
  EXPECT_FLOAT_EQ(indicator(2)->gameObject().transform().localScale.x, 0.8f);
  // Moves the index from 0 onto the dead unit; the selected colour must not replace the dead one
  // there.
  carousel->NextCharacter();
  EXPECT_EQ(indicator(1)->color, dead);
  EXPECT_EQ(indicator(0)->color, other);
  // A revival brings the regular look back.
  roster->Dwellers[1]->IsSquadTeamMemberDead = false;
  // The flag is cleared first and the event follows, with no new LoadCharacters. The index still
  // stands on 1, so the indicator turns to the selected colour and not to the plain one.
  GameEvents::OnDwellerWasRevived.Invoke("dweller_1");
  EXPECT_EQ(indicator(1)->sprite->name, "regular");
  EXPECT_EQ(indicator(1)->color, selectedColour);
}

TEST_F(InventoryWidgetsTest, TheRoomListFillsItsCardsAndMarksTheShownUnit) {
  // The kitchen's two units fill cards 0 and 1 in room order, which leaves card 2 without a unit.
  roomList->Refresh(&kitchen);
  EXPECT_EQ(roomList->_txtHeader->text, "KITCHEN");
  EXPECT_EQ(roomList->GetExplorerData(0)->UID, "dweller_2");
  EXPECT_EQ(roomList->GetExplorerData(1)->UID, "dweller_3");
  EXPECT_EQ(roomList->GetExplorerData(2), nullptr);
  EXPECT_EQ(roomList->GetIndex(*roster->Dwellers[3]), 1);
  EXPECT_EQ(roomList->GetIndex(*roster->Dwellers[0]), 0) << "not listed";
  // Sent through the inventory's event and not by calling the list, which shows that the list is
  // subscribed.
  InventoryManager::OnShowDweller.Invoke(*roster->Dwellers[3]);
  EXPECT_EQ(roomList->Current()->UID, "dweller_3");
  // Far beyond the cards: the earlier unit must remain current.
  roomList->Select(9);  // logged, nothing else
  EXPECT_EQ(roomList->Current()->UID, "dweller_3");
  // Null stands for the whole shelter, so card 3 now holds dweller_3, who was on card 1 before.
  roomList->Refresh(nullptr);
  EXPECT_EQ(roomList->_txtHeader->text, "SHELTER") << "the whole shelter, as its footer tab calls it";
  EXPECT_EQ(roomList->GetExplorerData(3)->UID, "dweller_3");

  // A dweller who left the room leaves no card naming it: the hidden cards name nobody.
  kitchen.DwellersInside = {"dweller_2"};
  // The previous refresh had filled the later cards, so this one has to clear them as well as fill
  // the first.
  roomList->Refresh(&kitchen);
  EXPECT_EQ(roomList->GetExplorerData(1), nullptr);
  EXPECT_EQ(roomList->GetExplorerData(3), nullptr);
  EXPECT_EQ(roomList->GetIndex(*roster->Dwellers[3]), 0) << "not listed any more";
}

TEST_F(InventoryWidgetsTest, OneFingerDraggingTurnsTheModel) {
  auto& rotator = engine.CreateObject("Rotator").AddComponent<CharacterInventoryRotator>();
  auto& model = engine.CreateObject("Model");
  rotator._rotator = model.transform().ref();
  rotator._rotationSpeed = 10;
  auto touches = std::make_shared<engine::ScriptedTouches>();
  engine.input().SetSource(touches);
  // Turns the x axis by the model's rotation and reads z, which gives the sine of the turn, with a
  // sign for its direction; unturned it is 0.
  const auto yaw = [&] { return (model.transform().localRotation * engine::Vector3{1, 0, 0}).z; };
  const auto drag = [&] {
    // Press, two moves of 10 px and release make four steps, matched by the four frames of 0.1 s
    // below.
    touches->Down({100, 100}).MoveTo({110, 100}).MoveTo({120, 100}).Up();
    engine.StepFrames(4, 0.1);
  };
  drag();
  EXPECT_FLOAT_EQ(yaw(), 0) << "off until the touch area turns it on";
  rotator.AreaRotationOn();
  drag();
  // Each move turns 10 px * 10 * 0.1 s = 10 degrees, and sin 20 is about 0.342. The absolute value
  // leaves the direction of the turn open.
  EXPECT_NEAR(std::abs(yaw()), std::sin(20 * 3.14159265f / 180), 0.01f) << "two moves of 10 px at 10 a second: 20 degrees";
  engine.input().SetSource(nullptr);
}

}  // namespace
}  // namespace burrow
