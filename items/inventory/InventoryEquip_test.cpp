// The inventory screen's moves: equipping from storage and the backpack, taking off into
// either, the refusals for full places, the events in their order, the feature switch, the
// equipable marks and the backpack tile a move leaves.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "items/inventory/InventoryTestScene.h"
#include "items/inventory/ItemInfoPopup.h"

namespace burrow {
namespace {

// Builds a scene whose catalog the tests address by index: 0 gun, 1 rifle, 2 suit, 3 coat, 4
// heavy. Handlers on the screen's static events turn each one into a short string such as "Equip
// new" in events, so a test can compare a whole sequence at once. A typical test calls OpenOn() to
// set up the items and open the screen, makes its move through inventory, then reads the unit, the
// item lists and events.
class InventoryEquipTest : public ::testing::Test, protected testing::InventoryScene {
 protected:
  InventoryEquipTest() {
    items->_catalogItems = {Weapon("gun", 1, 100), Weapon("rifle", 2, 50), Outfit("suit", 1, 30), Outfit("coat", 1, 5),
                            Weapon("heavy", 4, 10)};
    storagePanel = &engine.CreateObject("Storage Panel");
    inventory->_storagePanel = storagePanel->ref();
    mirror->set_IsSelected(true);
    // Rows for fighter levels 1 to 4: each 100 health and 10 damage per second.
    player->TrainingSettings.ServerSettings.assign(4, {"t", 60, 0, 100, 10, 0, 7});
    // Makes a handler for the events that carry two strings: it keeps the first, the item's
    // instance id, and drops the second. The handler from log("ToStorage") called with "old"
    // appends "ToStorage old".
    const auto log = [this](const char* name) {
      return [this, name](std::string id, std::string) { events.push_back(std::string(name) + " " + id); };
    };
    InventoryManager::OnEquipItemFromStorage.Add(this, log("FromStorage"));
    InventoryManager::OnEquipItemFromBackpack.Add(this, log("FromBackpack"));
    InventoryManager::OnUnequipItemToStorage.Add(this, log("ToStorage"));
    InventoryManager::OnUnequipItemToBackpack.Add(this, log("ToBackpack"));
    InventoryManager::OnBackItemToStorage.Add(this, log("BackToStorage"));
    InventoryManager::OnBackItemToBackpack.Add(this, log("BackToBackpack"));
    InventoryManager::OnSendItemFromBackpackToStorage.Add(this, log("SendToStorage"));
    InventoryManager::OnSendItemFromStorageToBackpack.Add(this, log("SendToBackpack"));
    // These events carry an ItemData, so the helper above does not fit their signature. The two
    // ToCharacter events also put another string before the item's id, which stays out of the log.
    InventoryManager::OnEquipItem.Add(this, [this](std::string id, ItemData) { events.push_back("Equip " + id); });
    InventoryManager::OnUnequipItem.Add(this, [this](std::string id, ItemData) { events.push_back("Unequip " + id); });
    InventoryManager::OnItemWasEquippedToCharacter.Add(
        this, [this](std::string, std::string id, ItemData) { events.push_back("Equipped " + id); });
    InventoryManager::OnItemWasUnequippedToCharacter.Add(
        this, [this](std::string, std::string id, ItemData) { events.push_back("Unequipped " + id); });
    InventoryManager::OnStorageFull.Add(this, [this] { events.push_back("StorageFull"); });
    InventoryManager::OnBackpackFull.Add(this, [this] { events.push_back("BackpackFull"); });
    // Three tiles match the backpack that the full-places test fills with three items.
    for (int i = 0; i < 3; ++i) {
      engine::GameObject& o = engine.CreateObject("Backpack Tile");
      testing::BuildTestTile(o);
      o.GetComponent<InventoryItem>()->_isBackpack = true;
      inventory->_backpackSlotItems.push_back(o.GetComponent<InventoryItem>()->refAs<InventoryItem>());
    }
  }
  ~InventoryEquipTest() override {
    // The events are static and outlive the fixture, while the handlers hold its this pointer. A
    // handler left behind would write into a destroyed vector when a later test raises the event.
    // The eight listed here share one signature, so one loop can go over their addresses.
    for (auto* e : {&InventoryManager::OnEquipItemFromStorage, &InventoryManager::OnEquipItemFromBackpack,
                    &InventoryManager::OnUnequipItemToStorage, &InventoryManager::OnUnequipItemToBackpack,
                    &InventoryManager::OnBackItemToStorage, &InventoryManager::OnBackItemToBackpack,
                    &InventoryManager::OnSendItemFromBackpackToStorage, &InventoryManager::OnSendItemFromStorageToBackpack}) {
      e->RemoveAll(this);
    }
    InventoryManager::OnEquipItem.RemoveAll(this);
    InventoryManager::OnUnequipItem.RemoveAll(this);
    InventoryManager::OnItemWasEquippedToCharacter.RemoveAll(this);
    InventoryManager::OnItemWasUnequippedToCharacter.RemoveAll(this);
    InventoryManager::OnStorageFull.RemoveAll(this);
    InventoryManager::OnBackpackFull.RemoveAll(this);
    // The profile is static too: a worn item left in it would still count as worn in the next
    // test.
    PlayerProfile::playerDwellersData = {};
  }

  // The required level is what the equipable marks are judged by: for the level 2 unit of
  // OpenOn(), "rifle" with 2 is just within reach and "heavy" with 4 is not.
  static ItemData Weapon(const std::string& id, int level, int damage) {
    ItemData data = testing::ItemTemplate(id, ItemData::ItemType::WEAPON);
    data.LevelTrainingRequired = level;
    data.TypeDamage = ItemData::DamageType::PHYSICAL;
    data.Damage = damage;
    data.FireRate = 1000;
    return data;
  }
  // Defense is added to the level row's 100 health, so the suit's 30 makes a maximum of 130 and
  // the coat's 5 makes 105.
  static ItemData Outfit(const std::string& id, int level, float defense) {
    ItemData data = testing::ItemTemplate(id, ItemData::ItemType::EQUIPMENT);
    data.LevelTrainingRequired = level;
    data.Defense = defense;
    return data;
  }

  // dweller_0 wears "old" (gun) and "worn" (suit); storage holds the rest.
  void OpenOn(std::vector<profile::PlayerItem> stored, bool wearing = true) {
    std::vector<profile::PlayerItem> owned = std::move(stored);
    UnitInfoData& unit = *roster->Dwellers[0];
    unit.TrainingLevel = 2;
    if (wearing) {
      profile::PlayerItem old = testing::OwnedItem("gun", "old", EquipType::Weapon);
      old.characterEquipped = "dweller_0";
      profile::PlayerItem worn = testing::OwnedItem("suit", "worn", EquipType::Cloth);
      worn.characterEquipped = "dweller_0";
      owned.push_back(old);
      owned.push_back(worn);
      // The wearing is written on both sides: the items name the unit and the unit's record names
      // the items. With wearing false the record stays as it was, so the tests that pass it do so
      // in their first OpenOn().
      unit.WeaponEquippedUID = "old";
      unit.ClothEquippedUID = "worn";
    }
    // The item model counts an item as worn when the profile's dweller records name it.
    PlayerProfile::playerDwellersData.dwellers.clear();
    // This has to follow the two UIDs set above, or the record put into the profile would name no
    // items.
    if (wearing) PlayerProfile::playerDwellersData.dwellers.push_back(unit.GetDwellerData());
    // The items go in before the screen opens, because the opening draws the storage tiles from
    // the model's list.
    Own(owned);
    Started();
    GameEvents::OnSelectedCharacterForShowingInventory.Invoke("dweller_0");
    // Whatever the setup and the opening raised is dropped, so a test sees the events of its own
    // move alone.
    events.clear();
  }

  // Ask again after a move instead of keeping the pointer: a reload cleans every storage tile and
  // fills them by place in the list, so an item can turn up in another tile.
  InventoryItem* StorageTile(const std::string& id) const { return inventory->GetInventoryItem(id); }
  void Tap(InventoryItem& tile) {
    tile.Select();
  }
  // Use it only after a unit has been opened, since the pointer is dereferenced without a check.
  CharacterBase& Shown() const { return *inventory->ShownCharacter(); }

  engine::GameObject* storagePanel = nullptr;
  std::vector<std::string> events;
};

// Each case opens the screen afresh, makes one move and compares the complete event list, so an
// extra, missing or swapped event fails it. The storageVisible flag picks the place an item
// returns to: with the panel shown "old" goes back to storage, with it hidden to the backpack.
TEST_F(InventoryEquipTest, EachMoveRaisesItsEventsInTheTablesOrder) {
  struct Case {
    const char* name;
    bool storageVisible;
    std::function<void()> act;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"equip from storage over a worn weapon", true,
       [this] {
         inventory->ItemSelected("new", items->_catalogItems[1], false, *StorageTile("new"));
         inventory->EquipSelectedItem();
       },
       {"FromStorage new", "BackToStorage old", "Equip new", "Equipped new"}},
      {"equip from the backpack", false,
       [this] {
         // The item is put into the backpack through the model, which adds no entry to the
         // expected events. The tiles must then be loaded by hand, because the screen's handler
         // for model changes redraws storage tiles but only the count of the backpack.
         items->SendItemFromStorageToBackpack("new");
         inventory->LoadBackpackItems();
         inventory->ItemSelected("new", items->_catalogItems[1], true, *inventory->_backpackSlotItems[0]);
         inventory->EquipSelectedItem();
       },
       {"FromBackpack new", "BackToBackpack old", "Equip new", "Equipped new"}},
      {"unequip into storage", true, [this] { inventory->UnequipWeapon(); },
       {"ToStorage old", "BackToStorage old", "Unequip old", "Unequipped old"}},
      {"unequip into the backpack", false, [this] { inventory->UnequipCloth(); },
       {"ToBackpack worn", "BackToBackpack worn", "Unequip worn", "Unequipped worn"}},
      {"backpack to storage", true,
       [this] {
         items->SendItemFromStorageToBackpack("new");
         inventory->LoadBackpackItems();
         inventory->ItemSelected("new", items->_catalogItems[1], true, *inventory->_backpackSlotItems[0]);
         inventory->SendToStorage();
       },
       {"SendToStorage new"}},
      {"storage to backpack", true,
       [this] {
         inventory->ItemSelected("new", items->_catalogItems[1], false, *StorageTile("new"));
         inventory->SendToBackpack();
       },
       {"SendToBackpack new"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenOn({testing::OwnedItem("rifle", "new", EquipType::Weapon)});
    // This must come after OpenOn(), as opening a unit turns the storage panel on again.
    storagePanel->SetActive(c.storageVisible);
    c.act();
    EXPECT_EQ(events, c.events);
    // Closing lets the next case start from a closed screen, which ignores the model's changes
    // while the new items are put in.
    inventory->Close(false);
  }
  EXPECT_TRUE(reports.empty());
}

// Checks one swap in every place that records it: the unit's record, the character, the storage
// and equipped lists, and the wearer named by each item.
TEST_F(InventoryEquipTest, AWeaponFromStorageSwapsWithTheWornOneOnTheUnitAndInTheLists) {
  OpenOn({testing::OwnedItem("rifle", "new", EquipType::Weapon, 4)});
  InventoryItem& tile = *StorageTile("new");
  tile.Select();
  inventory->EquipSelectedItem();
  EXPECT_EQ(Shown().UnitInfo()->WeaponEquippedUID, "new");
  EXPECT_EQ(Shown().WeaponID(), "new");
  // Storage held "new" alone, so after the swap it must hold exactly the weapon that came off.
  EXPECT_EQ(items->StorageItems(), std::vector<std::string>{"old"});
  const auto& equipped = items->EquippedItems();
  EXPECT_NE(std::find(equipped.begin(), equipped.end(), "new"), equipped.end());
  EXPECT_EQ(std::find(equipped.begin(), equipped.end(), "old"), equipped.end());
  // The records name their wearers as the server will.
  EXPECT_EQ(items->GetPlayerItemByInstanceId("new").characterEquipped, "dweller_0");
  EXPECT_EQ(items->GetPlayerItemByInstanceId("old").characterEquipped, PlayerItemsManager::kNobody);
  inventory->UnequipWeapon();
  EXPECT_EQ(items->GetPlayerItemByInstanceId("new").characterEquipped, PlayerItemsManager::kNobody);
}

TEST_F(InventoryEquipTest, AnOutfitLowersHealthToItsDefensePlusTheRowsMaximum) {
  // The row's maximum is 100; "coat" adds 5, the unit has 104 of 130.
  OpenOn({testing::OwnedItem("coat", "light", EquipType::Cloth)});
  // Record and health object are set to the same 104, so the check after the equip does not depend
  // on which of the two is read.
  Shown().UnitInfo()->Health = 104;
  Shown().health()->set_CurrentHealth(104);
  inventory->ItemSelected("light", items->_catalogItems[3], false, *StorageTile("light"));
  inventory->EquipSelectedItem();
  EXPECT_EQ(Shown().UnitInfo()->MaxHealth, 105);
  EXPECT_EQ(Shown().health()->CurrentHealth(), 104) << "below the new maximum: kept";
  // The first equip sent "worn" back to storage, which is why it now has a storage tile to be
  // picked from.
  inventory->ItemSelected("worn", items->_catalogItems[2], false, *StorageTile("worn"));
  // The 120 is set while the coat's maximum of 105 still holds. It must survive the change to the
  // suit, since 100 + 30 = 130 is above it, and then be cut to 105 when the coat returns.
  Shown().health()->set_CurrentHealth(120);
  inventory->EquipSelectedItem();
  EXPECT_EQ(Shown().health()->CurrentHealth(), 120) << "the suit's 130 lies above";
  inventory->ItemSelected("light", items->_catalogItems[3], false, *StorageTile("light"));
  inventory->EquipSelectedItem();
  EXPECT_EQ(Shown().health()->CurrentHealth(), 105);
}

// The display character takes the outfit; the unit's own health object must hold the new
// maximum at once, not from the next opening of the screen.
TEST_F(InventoryEquipTest, TheUnitsOwnHealthTakesTheOutfitsMaximumAtOnce) {
  OpenOn({testing::OwnedItem("coat", "light", EquipType::Cloth)});
  // The opening puts the record's own maximum on the health object without working it out from the
  // outfit. So it reads 80 here although the row and the suit make 130, and the first change of
  // outfit must replace it.
  ASSERT_FLOAT_EQ(Shown().health()->MaxHealth(), 80) << "as the record stood at the opening";
  struct Case {
    const char* name;
    std::function<void()> act;
    int max;  // the row's 100 plus the outfit's defense
  };
  // The cases build on each other within one opening: the coat replaces the suit, the suit
  // replaces the coat, and the last one takes the suit off, which leaves the row's 100.
  const Case cases[] = {
      {"the coat over the suit",
       [this] {
         inventory->ItemSelected("light", items->_catalogItems[3], false, *StorageTile("light"));
         inventory->EquipSelectedItem();
       },
       105},
      {"the suit over the coat",
       [this] {
         inventory->ItemSelected("worn", items->_catalogItems[2], false, *StorageTile("worn"));
         inventory->EquipSelectedItem();
       },
       130},
      {"the outfit taken off", [this] { inventory->UnequipCloth(); }, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.act();
    EXPECT_EQ(Shown().UnitInfo()->MaxHealth, c.max);
    // The record holds the maximum as an integer and the health object as a float, hence the cast
    // and the float comparison.
    EXPECT_FLOAT_EQ(Shown().health()->MaxHealth(), static_cast<float>(c.max));
  }
  EXPECT_TRUE(reports.empty());
}

TEST_F(InventoryEquipTest, FullPlacesRefuseAnUnequipWithTheirEventAlone) {
  std::vector<profile::PlayerItem> stored;
  // Ten stored items fill the storage. The two worn ones are owned as well but do not take up a
  // place in it.
  for (int i = 0; i < 10; ++i) stored.push_back(testing::OwnedItem("rifle", "s" + std::to_string(i), EquipType::Weapon));
  OpenOn(stored);
  ASSERT_TRUE(items->IsStorageFull());
  inventory->UnequipWeapon();
  EXPECT_EQ(events, std::vector<std::string>{"StorageFull"});
  EXPECT_EQ(Shown().UnitInfo()->WeaponEquippedUID, "old");

  // Moving three items leaves 7 of 10 places taken in storage and fills the backpack. With the
  // panel hidden the backpack is the target, so the unequip is refused even though storage has
  // room again.
  for (int i = 0; i < 3; ++i) items->SendItemFromStorageToBackpack("s" + std::to_string(i));
  ASSERT_TRUE(items->IsBackpackFull());
  storagePanel->SetActive(false);
  events.clear();
  inventory->UnequipCloth();
  EXPECT_EQ(events, std::vector<std::string>{"BackpackFull"});
  EXPECT_EQ(Shown().UnitInfo()->ClothEquippedUID, "worn");
}

TEST_F(InventoryEquipTest, TheLastFreeStoragePlaceTakesTheItemAndSaysItGoesToTheBackpack) {
  std::vector<profile::PlayerItem> stored;
  // Nine items leave one of the ten places free, and the weapon taken off fills it: 9 + 1 = 10.
  for (int i = 0; i < 9; ++i) stored.push_back(testing::OwnedItem("rifle", "s" + std::to_string(i), EquipType::Weapon));
  OpenOn(stored);
  inventory->UnequipWeapon();
  EXPECT_EQ(events, (std::vector<std::string>{"ToStorage old", "BackToBackpack old", "Unequip old", "Unequipped old"}));
  EXPECT_EQ(items->StorageItems().size(), 10u);
  EXPECT_EQ(Shown().UnitInfo()->WeaponEquippedUID, "");
}

TEST_F(InventoryEquipTest, WithTheFeatureOffTheUnitChangesAndTheListsStay) {
  OpenOn({testing::OwnedItem("rifle", "new", EquipType::Weapon)});
  // The feature goes off only after the opening, so the lists have been filled the usual way
  // first.
  items->_featureAvailable = false;
  // A copy taken before the move; it is compared with the model's list afterwards.
  const std::vector<std::string> storage = items->StorageItems();
  inventory->ItemSelected("new", items->_catalogItems[1], false, *StorageTile("new"));
  inventory->EquipSelectedItem();
  EXPECT_EQ(Shown().UnitInfo()->WeaponEquippedUID, "new");
  EXPECT_EQ(events, (std::vector<std::string>{"FromStorage new", "BackToStorage old", "Equip new", "Equipped new"}));
  EXPECT_EQ(items->StorageItems(), storage);
}

TEST_F(InventoryEquipTest, StorageTilesAreMarkedForTheShownUnitsLevel) {
  OpenOn({testing::OwnedItem("rifle", "ok", EquipType::Weapon), testing::OwnedItem("heavy", "short", EquipType::Weapon)},
         false);
  EXPECT_TRUE(StorageTile("ok")->IsEquipable()) << "level 2 against 2";
  EXPECT_FALSE(StorageTile("short")->IsEquipable()) << "level 2 against 4";
  // The carousel holds the opened unit at index 0 and its room mates after it, so index 1 is
  // another unit. At level 4 it meets what "heavy" asks for, and the same tile must change its
  // mark with no item having moved.
  roster->Dwellers[1]->TrainingLevel = 4;
  inventory->LoadNextCharacter(1);
  EXPECT_TRUE(StorageTile("short")->IsEquipable());
}

// A move out of the backpack empties the tile that showed it, so a second tap moves nothing.
TEST_F(InventoryEquipTest, ABackpackTileIsEmptiedByTheMoveThatTookItsItem) {
  for (const bool equip : {true, false}) {
    SCOPED_TRACE(equip ? "equipped" : "sent to storage");
    OpenOn({testing::OwnedItem("rifle", "new", EquipType::Weapon)});
    items->SendItemFromStorageToBackpack("new");
    inventory->LoadBackpackItems();
    // The reference can be kept across the move because backpack tiles are fixed objects that are
    // cleaned and refilled, not built anew.
    InventoryItem& tile = *inventory->_backpackSlotItems[0];
    ASSERT_EQ(tile.UID(), "new");
    tile.Select();
    if (equip) {
      inventory->EquipSelectedItem();
    } else {
      inventory->SendToStorage();
    }
    EXPECT_FALSE(tile.Data().has_value());
    events.clear();
    // The second tap lands on the emptied tile. If the tile still held "new", the tap could select
    // an item that now lies elsewhere.
    tile.Select();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(inventory->GetFirstBackpackItemEquals("new"), nullptr);
    inventory->Close(false);
  }
}

TEST_F(InventoryEquipTest, SlotTapsWarnForNoItemOrADeadUnitAndElseShowTheWornItem) {
  engine::GameObject& popupObject = engine.CreateObject("Popup");
  auto& popupCanvas = popupObject.AddComponent<engine::ui::Canvas>();
  ItemInfoPopup& popup = popupObject.AddComponent<ItemInfoPopup>();
  // The canvas starts switched off so that the first check begins with a closed pop-up.
  popupCanvas.set_enabled(false);
  popup._canvas = popupCanvas.refAs<engine::ui::Canvas>();
  inventory->SetItemInfoPopup(&popup);
  OpenOn({}, false);
  inventory->ShowItemInfoForUnequipWeapon();
  EXPECT_FALSE(popup.IsOpen()) << "nothing worn: the warning instead";
  inventory->Close(false);

  // The unit now wears both items, so of the two reasons for a warning only the dead flag set next
  // is left.
  OpenOn({});
  Shown().UnitInfo()->IsSquadTeamMemberDead = true;
  inventory->ShowItemInfoForUnequipWeapon();
  EXPECT_FALSE(popup.IsOpen()) << "dead: the warning instead";
  Shown().UnitInfo()->IsSquadTeamMemberDead = false;
  inventory->ShowItemInfoForUnequipCloth();
  EXPECT_TRUE(popup.IsOpen());
  EXPECT_EQ(popup.InstanceId(), "worn");
  // Unequip() is pressed on the pop-up, not on the screen, so the empty slot on the unit shows
  // that the two are connected.
  popup.Unequip();
  EXPECT_EQ(Shown().UnitInfo()->ClothEquippedUID, "") << "the pop-up's unequip reaches the screen";
  EXPECT_FALSE(popup.IsOpen());
}

// The details pop-up follows the item: worn after an equip, at its new place after a move,
// where only the move back is offered.
TEST_F(InventoryEquipTest, TheDetailsStayOpenOnTheItemAtItsNewPlace) {
  engine::GameObject& popupObject = engine.CreateObject("Popup");
  auto& popupCanvas = popupObject.AddComponent<engine::ui::Canvas>();
  ItemInfoPopup& popup = popupObject.AddComponent<ItemInfoPopup>();
  popup._canvas = popupCanvas.refAs<engine::ui::Canvas>();
  const auto button = [this](const char* name) {
    return engine.CreateObject(name).AddComponent<engine::ui::Button>().refAs<engine::ui::Button>();
  };
  popup._btnEquip = button("Equip");
  popup._btnUnequip = button("Unequip");
  popup._btnStorage = button("To Storage");
  popup._btnBackpack = button("To Backpack");
  // The screen and the pop-up refer to the same two button objects, so a change made by either one
  // is what the checks below see.
  inventory->_btnToStorage = popup._btnStorage->gameObject().ref();
  inventory->_btnToBackpack = popup._btnBackpack->gameObject().ref();
  popupCanvas.set_enabled(false);
  inventory->SetItemInfoPopup(&popup);
  auto& header = engine.CreateObject("Header").AddComponent<InventoryTabSelector>();
  inventory->_tabSelector = header.refAs<InventoryTabSelector>();
  // Checks that the pop-up is still open and which of the two move buttons is active; both false
  // means that no move is offered.
  const auto offered = [&](bool toStorage, bool toBackpack) {
    EXPECT_TRUE(popup.IsOpen());
    EXPECT_EQ(popup._btnStorage->gameObject().activeSelf(), toStorage) << "to storage";
    EXPECT_EQ(popup._btnBackpack->gameObject().activeSelf(), toBackpack) << "to backpack";
  };

  OpenOn({testing::OwnedItem("rifle", "new", EquipType::Weapon)});
  header.OpenInventory();
  ASSERT_TRUE(header.IsOpen()) << "a unit opened off the shelter view: the squad's header";
  Tap(*StorageTile("new"));
  offered(false, true);
  inventory->SendToBackpack();
  offered(true, false);
  EXPECT_EQ(popup.InstanceId(), "new");
  EXPECT_EQ(items->BackpackItems(), std::vector<std::string>{"new"});
  inventory->SendToStorage();
  offered(false, true);
  EXPECT_TRUE(items->BackpackItems().empty());
  // The item went out and back once, and each direction must have been reported a single time.
  EXPECT_EQ(events, (std::vector<std::string>{"SendToBackpack new", "SendToStorage new"})) << "each move once";

  inventory->EquipSelectedItem();
  EXPECT_TRUE(popup.IsOpen());
  EXPECT_TRUE(popup._btnUnequip->gameObject().activeSelf()) << "worn now: taken off from here";
  EXPECT_FALSE(popup._btnEquip->gameObject().activeSelf());
  EXPECT_FALSE(popup._btnBackpack->gameObject().activeSelf());
  EXPECT_EQ(Shown().UnitInfo()->WeaponEquippedUID, "new");
  inventory->Close(false);

  // Opened on the squad away from home, the backpack's items cannot go to storage.
  popupCanvas.set_enabled(false);
  // OpenOn() serves here only to set up the items and is closed at once. The opening under test is
  // the one from the global view, where a null argument picks the first squad member.
  OpenOn({testing::OwnedItem("rifle", "far", EquipType::Weapon)});
  inventory->Close(false);
  inventory->ExploringTeamSelectedAtGlobalView(nullptr);
  header.OpenInventory();
  Tap(*StorageTile("far"));
  offered(false, true);
  inventory->SendToBackpack();
  offered(false, false);
}

// The display character shows the unit's own health object, so an outfit's new maximum is the
// unit's at once; closing gives the display character its own back.
TEST_F(InventoryEquipTest, TheDisplayCharacterSharesTheUnitsHealthWhileItIsShown) {
  // Remembered before the opening, while the display character still has its own health object,
  // for the comparison after Close().
  Health* own = mirror->health();
  OpenOn({testing::OwnedItem("suit", "armour", EquipType::Cloth)}, false);
  ASSERT_EQ(mirror->health(), Shown().health());
  inventory->ItemSelected("armour", items->_catalogItems[2], false, *StorageTile("armour"));
  inventory->EquipSelectedItem();
  EXPECT_EQ(Shown().health()->MaxHealth(), 130.0f) << "the row's 100 and the suit's 30";
  EXPECT_EQ(Shown().UnitInfo()->MaxHealth, 130);
  inventory->LoadNextCharacter(1);
  EXPECT_EQ(mirror->health(), inventory->ShownCharacter()->health()) << "the next unit's";
  inventory->Close(false);
  EXPECT_EQ(mirror->health(), own);
}

// A change of items under the Weapons or Armors tab redraws that tab's tiles only.
TEST_F(InventoryEquipTest, AReloadKeepsTheChosenStorageTab) {
  auto& tabs = engine.CreateObject("Tabs").AddComponent<InventoryStorageTabController>();
  inventory->_storageTabs = tabs.refAs<InventoryStorageTabController>();
  OpenOn({testing::OwnedItem("rifle", "new", EquipType::Weapon), testing::OwnedItem("coat", "light", EquipType::Cloth)});
  using Tab = InventoryStorageTabController::StorageTab;
  for (const auto& [tab, shownType] : {std::pair{Tab::Weapons, EquipType::Weapon}, std::pair{Tab::Armors, EquipType::Cloth}}) {
    SCOPED_TRACE(static_cast<int>(tab));
    tabs.SetCurrentTab(tab);
    inventory->ShowInventorySlots();
    // The model's change makes the screen reload its storage, and that reload first shows every
    // filled tile. The loop below therefore fails if the tab's filter is not applied again
    // afterwards.
    items->UpdatePlayerItemData(items->GetPlayerItemByInstanceId("new"), true);  // any change of the model
    size_t drawn = 0;
    for (const std::string& id : items->StorageItems()) {
      InventoryItem* tile = StorageTile(id);
      ASSERT_NE(tile, nullptr);
      EXPECT_EQ(tile->gameObject().activeSelf(), tile->GetItemType() == shownType) << id;
      drawn += tile->gameObject().activeSelf() ? 1 : 0;
    }
    // Storage holds one weapon and one outfit, so each tab must draw a tile; without this check a
    // storage lacking the tab's type would pass.
    EXPECT_GE(drawn, 1u);
  }
}

}  // namespace
}  // namespace burrow
