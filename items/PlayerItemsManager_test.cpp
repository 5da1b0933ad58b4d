// The item model: templates from the catalog, the owned items and their places, battle wear.

#include "items/PlayerItemsManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "backend/records/MarketRecords.h"
#include "backend/records/PlayerItemReward.h"
#include "backend/service/FakeCloud.h"
#include "core/GameEvents.h"
#include "core/signin/Catalog.h"
#include "core/signin/PlayerProfile.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/DwellerManagers.h"
#include "dwellers/DwellersManager.h"
#include "dwellers/Health.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "player/PlayerData.h"
#include "player/SceneManagersStub.h"

namespace burrow {
namespace {

using R = ItemData::ItemRarity;
using T = ItemData::ItemType;

// Gun and Suit build on this. Level 1 and COMMON are the defaults, so two templates made without
// those arguments tie on the first two storage sort keys, and a test overrides just the key it is
// about.
ItemData Template(const std::string& id, T type, int level = 1, R rarity = R::COMMON) {
  ItemData data;
  data.ID = id;
  data.Type = type;
  data.LevelTrainingRequired = level;
  data.Rarity = rarity;
  return data;
}

// With a fire rate of 1000 the damage per second equals the damage, because the rate divides
// damage times 1000. Gun("dps25", 25, 1000) therefore has 25, while a damage of 99 at a rate of
// 100 has 990.
ItemData Gun(const std::string& id, int damage, int fireRate, int level = 1, R rarity = R::COMMON) {
  ItemData data = Template(id, T::WEAPON, level, rarity);
  data.TypeDamage = ItemData::DamageType::PHYSICAL;
  data.Damage = damage;
  data.FireRate = fireRate;
  return data;
}

// Defense doubles as the health an outfit adds to its wearer, so the wear and first-unit tests
// below depend on the number given here and not just the sort test.
ItemData Suit(const std::string& id, float defense, int level = 1, R rarity = R::COMMON) {
  ItemData data = Template(id, T::EQUIPMENT, level, rarity);
  data.Defense = defense;
  return data;
}

// Sets neither a type nor a wearer. Tests that need a wearer fill in characterEquipped themselves
// or add a dweller record with Wears. The default durability of 3 differs from Reward's 4, which
// tells an owned record from a granted one.
profile::PlayerItem Owned(const std::string& id, const std::string& instanceId, int durability = 3) {
  profile::PlayerItem item;
  item.id = id;
  item.instanceId = instanceId;
  item.durability = durability;
  return item;
}

// Sets no equip type, so a type seen on the stored item has come from the template.
PlayerItemReward Reward(const std::string& id, const std::string& instanceId, int durability = 4) {
  PlayerItemReward reward;
  reward.itemId = id;
  reward.instanceId = instanceId;
  reward.durability = durability;
  reward.characterEquipped = "someone";  // never taken over
  return reward;
}

// Shared scene for the item tests: a player past the tutorial, one item manager, and recorders for
// its notifications and for reported exceptions. The manager reads static profile data, so what a
// test writes there must be cleared again at the end.
class PlayerItemsManagerTest : public ::testing::Test, protected testing::CloudTestBed {
 protected:
  PlayerItemsManagerTest() {
    player = &engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    // Past the tutorial is the default because the tutorial changes both the load order and battle
    // wear. Tests of those cases switch it off themselves.
    player->SetFTUEWasCompleted(true);
    player->TrainingSettings.ServerSettings = {{"t1", 60, 0, 100, 10, 0, 7}};
    items = &engine.CreateObject("Items").AddComponent<PlayerItemsManager>();
    // Kept tiny so that three or four items are enough to go past a capacity: storage counts as
    // full at two items and the backpack at one.
    items->_storageMaxCapacity = 2;
    items->_backpackMaxCapacity = 1;
    // Records property names in the order they arrive, so a test can check which operations
    // notify, how often, and which stay silent.
    items->PropertyChanged.Add(this, [this](PlayerItemsManager&, std::string name) { names.push_back(name); });
    GameEvents::OnThrowException.Add(this, [this](ErrorManager::GameException e) { reports.push_back(e.type); });
  }
  ~PlayerItemsManagerTest() override {
    // This event is static and outlives the fixture. Its handler captures this, so leaving it
    // registered would let a later test call into a destroyed object.
    GameEvents::OnThrowException.RemoveAll(this);
    // The profile lists are static too. Without clearing them, the next test would load this one's
    // items and treat its dwellers as wearers.
    PlayerProfile::playerItems.clear();
    PlayerProfile::playerDwellersData.dwellers.clear();
  }

  // Owned records in profile order, loaded.
  void Load(std::vector<ItemData> templates, std::vector<profile::PlayerItem> records) {
    // Templates are put in directly, so no Catalog is needed. They must be in place before the
    // load, which drops records whose id has no template.
    items->_catalogItems = std::move(templates);
    PlayerProfile::playerItems = std::move(records);
    // Reads PlayerProfile::playerItems, assigned just above, and starts the stores afresh, which
    // is why tests can call Load once per table row.
    items->LoadPlayerItemsFromServer();
    // Forgets whatever the load announced, so that names holds just what the test does afterwards.
    names.clear();
  }
  // Adds a dweller record to the profile. Call it before Load, since the load consults these
  // records to decide whether an item is worn or goes to storage.
  void Wears(const std::string& dwellerUID, const std::string& weapon, const std::string& cloth) {
    DwellerData d;
    d.uid = dwellerUID;
    d.weaponEquippedUID = weapon;
    d.clothEquippedUID = cloth;
    PlayerProfile::playerDwellersData.dwellers.push_back(d);
  }
  // Position i of both owned lists and the dictionary name the same items.
  void ExpectStoresInStep(const std::vector<std::string>& instanceIds) {
    // Stops this helper before the loop could index past the end. An ASSERT in a helper returns
    // from the helper alone, so the calling test carries on.
    ASSERT_EQ(items->PlayerItems().size(), instanceIds.size());
    for (size_t i = 0; i < instanceIds.size(); ++i) {
      EXPECT_EQ(items->PlayerItems()[i].instanceId, instanceIds[i]);
      EXPECT_EQ(items->GetPlayerItemIndex(instanceIds[i]), static_cast<int>(i));
      // The lookup returns an empty record for an unknown id, so comparing the instance id also
      // catches an item that is in the list but not in the dictionary.
      EXPECT_EQ(items->GetPlayerItemByInstanceId(instanceIds[i]).instanceId, instanceIds[i]);
    }
  }

  PlayerData* player = nullptr;
  PlayerItemsManager* items = nullptr;
  std::vector<std::string> names;
  std::vector<ErrorManager::GameExceptionType> reports;
};

// ---- templates from the catalog

std::shared_ptr<catalog::WeaponData> CatalogWeapon(int damage, int chemical, int fireRate, std::string kind,
                                                   int weaponType) {
  // Rarity 3 and training level 4 are the same for each weapon built here. They read back as RARE
  // and 4, while the parameters vary what the test is about.
  auto weapon = std::make_shared<catalog::WeaponData>();
  weapon->type = EquipType::Weapon;
  weapon->damage = damage;
  weapon->chemicalDamage = chemical;
  weapon->fire_rate = fireRate;
  weapon->damageType = std::move(kind);
  weapon->weapon_type = weaponType;
  weapon->name = "catalog name";
  weapon->rarity = 3;
  weapon->training_level_required = 4;
  return weapon;
}

// Starts each template with recognisable editor values, runs the catalog import once, and compares
// the results with a table. An editor value that survives shows that the import left that field
// alone.
TEST_F(PlayerItemsManagerTest, TheCatalogOverwritesEachTemplateAsItsTypeSays) {
  auto& catalog = engine.CreateObject("Catalog").AddComponent<Catalog>();
  // Chemical damage is used for this kind: 7 * 1000 / 300 is 23.3, which truncates to 23. The
  // plain damage of 0 would have given 0.
  catalog.items["chem"] = CatalogWeapon(0, 7, 300, "chemical", 2);
  // The upper-case kind is still recognised as physical. Weapon type 99 maps to nothing, so the
  // template keeps its STICK.
  catalog.items["upper"] = CatalogWeapon(9, 0, 1000, "PHYSICAL", 99);
  // A fire rate of 0 must yield 0 damage per second instead of a division by zero.
  catalog.items["slow"] = CatalogWeapon(9, 0, 0, "Physical", 1);
  // An unrecognised kind becomes NONE. The damage per second is then 0, although a damage of 9 at
  // a rate of 1000 would otherwise give 9.
  catalog.items["laser"] = CatalogWeapon(9, 0, 1000, "laser", 1);
  auto cloth = std::make_shared<catalog::ClothData>();
  cloth->type = EquipType::Cloth;
  cloth->defense = 40;
  cloth->cloth_type = 2;
  // Set to a non-zero value on purpose, so that the 0 expected below shows the field is skipped
  // and not merely empty.
  cloth->chemicalKnowledge = 8;
  cloth->undestroyable = true;
  cloth->name = "catalog name";
  catalog.items["suit"] = cloth;
  // The type is left at its default here, and such an entry changes nothing on the template, not
  // even the name.
  auto none = std::make_shared<catalog::ItemData>();
  none->name = "catalog name";
  catalog.items["none"] = none;
  auto utility = std::make_shared<catalog::ItemData>();
  // A utility item receives the name and rarity, but its template type stays NONE because the
  // import has no item type for it.
  utility->type = EquipType::Utility;
  utility->name = "catalog name";
  utility->rarity = 6;
  catalog.items["util"] = utility;

  std::vector<ItemData> templates;
  // The last id has no catalog entry. Its template has to survive with its editor values and still
  // be found by id.
  for (const char* id : {"chem", "upper", "slow", "laser", "suit", "none", "util", "missing"}) {
    ItemData editor = Template(id, T::NONE, 0, R::NONE);
    editor.Name = "editor name";
    // STICK acts as a marker: none of the catalog weapon types above maps to it, so seeing it
    // afterwards means the field was not written.
    editor.TypeWeapon = ItemData::WeaponType::STICK;
    templates.push_back(editor);
  }
  items->_catalogItems = templates;
  items->LoadCatalogItemsDataFromServer();

  using D = ItemData::DamageType;
  using W = ItemData::WeaponType;
  struct Row {
    const char* id;
    T type;
    D damage;
    W weapon;
    int dps;
    const char* name;
    R rarity;
  };
  const Row rows[] = {
      {"chem", T::WEAPON, D::CHEMICAL, W::RIFLE, 23, "catalog name", R::RARE},  // 7000 / 300, truncated
      {"upper", T::WEAPON, D::PHYSICAL, W::STICK, 9, "catalog name", R::RARE},  // 99 is no weapon type
      {"slow", T::WEAPON, D::PHYSICAL, W::KNIFE, 0, "catalog name", R::RARE},   // no fire rate
      {"laser", T::WEAPON, D::NONE, W::KNIFE, 0, "catalog name", R::RARE},
      {"suit", T::EQUIPMENT, D::NONE, W::STICK, 0, "catalog name", R::NONE},
      {"none", T::NONE, D::NONE, W::STICK, 0, "editor name", R::NONE},    // untouched
      {"util", T::NONE, D::NONE, W::STICK, 0, "catalog name", R::RELIC},  // the common fields only
      {"missing", T::NONE, D::NONE, W::STICK, 0, "editor name", R::NONE},
  };
  for (const Row& row : rows) {
    const ItemData* data = items->GetItemDataFromCatalog(row.id);
    // A fatal check, because the lines after it dereference the pointer. The reference to the suit
    // taken after the loop relies on it as well.
    ASSERT_NE(data, nullptr) << row.id;
    EXPECT_EQ(data->Type, row.type) << row.id;
    EXPECT_EQ(data->TypeDamage, row.damage) << row.id;
    EXPECT_EQ(data->TypeWeapon, row.weapon) << row.id;
    EXPECT_EQ(data->GetWeaponDPS(), row.dps) << row.id;
    EXPECT_EQ(data->Name, row.name) << row.id;
    EXPECT_EQ(data->Rarity, row.rarity) << row.id;
  }
  const ItemData& suit = *items->GetItemDataFromCatalog("suit");
  EXPECT_FLOAT_EQ(suit.Defense, 40.0f);
  EXPECT_EQ(suit.TypeCloth, ItemData::ClothType::RANGED);
  EXPECT_EQ(suit.ChemicalKnowledge, 0);  // an outfit's knowledge is not copied
  EXPECT_TRUE(suit.IsUndestroyable);
  EXPECT_EQ(items->GetItemDataFromCatalog("chem")->LevelTrainingRequired, 4);
  EXPECT_EQ(items->GetItemDataFromCatalog("util")->LevelTrainingRequired, 0);
  EXPECT_EQ(items->GetItemDataFromCatalog("nothing"), nullptr);
  EXPECT_EQ(items->GetItemDataFromCatalog(""), nullptr);
}

// ---- the load

TEST_F(PlayerItemsManagerTest, TheLoadStoresEveryItemNobodyWearsPastTheCapacity) {
  // Added before the load, so that "worn" goes to the equipped list and not to storage.
  Wears("d1", "worn", "");
  // Seven records go in and five come out: "u" has a catalog id without a template, and the last
  // one has an empty instance id.
  std::vector<profile::PlayerItem> records = {Owned("gun", "a"), Owned("gun", "worn"), Owned("gun", "b"),
                                              Owned("gun", "c"), Owned("gun", "d"),    Owned("unknown", "u"),
                                              Owned("gun", "")};
  // The load does not honour this flag: "b" ends up in storage with the flag cleared, and the
  // backpack stays empty.
  records[2].isAtBackpack = true;
  Load({Gun("gun", 10, 1000)}, records);

  // Four items sit in a storage with a capacity of 2. The capacity only drives the full flag and
  // turns nothing away.
  EXPECT_EQ(items->StorageItems(), (std::vector<std::string>{"a", "b", "c", "d"}));  // same keys: profile order
  EXPECT_TRUE(items->IsStorageFull());
  EXPECT_EQ(items->EquippedItems(), std::vector<std::string>{"worn"});
  EXPECT_TRUE(items->BackpackItems().empty());
  ExpectStoresInStep({"a", "worn", "b", "c", "d"});
  EXPECT_FALSE(items->GetPlayerItemByInstanceId("b").isAtBackpack);
  const profile::PlayerItem unknown = items->GetPlayerItemByInstanceId("u");
  EXPECT_TRUE(unknown.instanceId.empty());
  // Owned gives 3, so 0 confirms that this is the empty record and not the rejected one.
  EXPECT_EQ(unknown.durability, 0);
}

TEST_F(PlayerItemsManagerTest, ARecordFailingInTheLoadIsSkippedAndTheRestLoadedAndSorted) {
  // The second record fails as it is stored; the log says which.
  int stored = 0;
  // The log sink injects the failure: it throws out of the logging call made while an item is
  // being stored. It depends on that message's wording, so changing the text in the manager stops
  // the failure from happening.
  std::vector<std::string> errors;
  engine::LogSink previous = engine::Log::SetSink([&](const engine::LogEntry& entry) {
    // The text test comes first, so stored counts only matching entries. The second match belongs
    // to "b", the record at zero-based index 1, as the expected error says.
    if (entry.text.find("Add item to <b>STORAGE</b>") != std::string::npos && ++stored == 2) {
      throw std::runtime_error("disk on fire");
    }
    if (entry.level == engine::LogLevel::Error) errors.push_back(entry.text);
  });
  Load({Gun("low", 10, 1000, 1), Gun("high", 10, 1000, 5)},
       {Owned("low", "a"), Owned("high", "b"), Owned("low", "c"), Owned("high", "d")});
  // The sink captures local variables by reference, so the previous one must be back before this
  // test returns.
  engine::Log::SetSink(std::move(previous));

  EXPECT_EQ(errors, std::vector<std::string>{"LoadPlayerItemsFromServer - record 1 skipped: disk on fire"});
  // "d" needs level 5 and moves ahead, while "a" and "c" tie and keep their order. The sort thus
  // still runs after a record has failed.
  EXPECT_EQ(items->StorageItems(), (std::vector<std::string>{"d", "a", "c"}));
  // The failed record must leave no trace in the lists or the dictionary. A leftover "b" would
  // shift the positions of "c" and "d".
  ExpectStoresInStep({"a", "c", "d"});
}

// ---- the storage order

TEST_F(PlayerItemsManagerTest, StorageSortsByLevelRarityTypeDpsAndDefenseKeepingTies) {
  // Each row is granted in the exact reverse of the expected order, so appending without sorting
  // would fail all of them. Where possible the loser wins on a later key: "low" is a relic with
  // 990 damage per second against 1, yet level 5 beats level 1.
  struct Row {
    const char* name;
    std::vector<ItemData> templates;  // granted in this order
    std::vector<std::string> order;   // the storage afterwards, by catalog id
  };
  const Row rows[] = {
      {"level first", {Gun("low", 99, 100, 1, R::RELIC), Gun("high", 1, 1000, 5)}, {"high", "low"}},
      {"then rarity", {Suit("common", 99), Gun("epic", 1, 1000, 1, R::EPIC)}, {"epic", "common"}},
      {"weapons before outfits", {Suit("suit", 99), Gun("gun", 1, 1000)}, {"gun", "suit"}},
      {"then dps", {Suit("suit", 40), Gun("dps10", 10, 1000), Gun("dps25", 25, 1000)}, {"dps25", "dps10", "suit"}},
      {"then defense", {Suit("weak", 5), Suit("strong", 50)}, {"strong", "weak"}},
  };
  for (const Row& row : rows) {
    // Loading with no owned records empties the storage left by the previous row.
    Load(row.templates, {});
    std::vector<PlayerItemReward> rewards;
    for (const ItemData& data : row.templates) rewards.push_back(Reward(data.ID, "i-" + data.ID));
    items->NewItemsFromRewards(rewards);
    std::vector<std::string> order;
    // Storage holds instance ids, so they are translated back to catalog ids to match the table.
    for (const std::string& id : items->StorageItems()) order.push_back(items->GetPlayerItemByInstanceId(id).id);
    EXPECT_EQ(order, row.order) << row.name;
  }

  // Equal on every key: the earlier stays first, whatever the ids.
  Load({Gun("gun", 10, 1000)}, {});
  // "z" comes in a grant of its own, and the later "a" and "m" stay behind it although they sort
  // lower as text. The sort must be stable and must not use ids as a tie-breaker.
  items->NewItemsFromRewards({Reward("gun", "z")});
  items->NewItemsFromRewards({Reward("gun", "a"), Reward("gun", "m")});
  EXPECT_EQ(items->StorageItems(), (std::vector<std::string>{"z", "a", "m"}));
}

// ---- new items

TEST_F(PlayerItemsManagerTest, GrantedItemsAreNewStoredAndAnnouncedEvenWhenAllAreKnown) {
  Load({Gun("gun", 10, 1000), Suit("suit", 10)}, {Owned("gun", "held")});
  // One reward is new, one has no template and one is already owned. Only the first may be added,
  // and the other two must not stop it.
  std::vector<PlayerItemReward> rewards = {Reward("suit", "r1", 3), Reward("unknown", "r2"), Reward("gun", "held")};
  // Raised as an event instead of calling the manager, so its subscription is tested too.
  GameEvents::OnNewPlayerItemsFromAirDrop.Invoke(rewards);
  const profile::PlayerItem r1 = items->GetPlayerItemByInstanceId("r1");
  EXPECT_EQ(r1.type, EquipType::Cloth);
  EXPECT_EQ(r1.durability, 3);
  EXPECT_TRUE(r1.isNew);
  EXPECT_EQ(r1.characterEquipped, "");
  EXPECT_EQ(items->GetPlayerItemIndex("r2"), -1);
  ExpectStoresInStep({"held", "r1"});
  // One notification covers the whole grant, not one per item.
  EXPECT_EQ(names, std::vector<std::string>{"NewItems"});

  std::vector<PlayerItemReward> known = {Reward("gun", "held")};
  items->NewItemsFromRewards(known);
  // A grant that adds nothing still announces itself as long as its list is not empty, so
  // listeners cannot take "NewItems" as proof that the storage changed.
  EXPECT_EQ(names, (std::vector<std::string>{"NewItems", "NewItems"}));
  items->NewItemsFromRewards({});
  EXPECT_EQ(names.size(), 2u);  // an empty grant announces nothing

  PlayerItem crateCloth;
  crateCloth.id = "suit";
  crateCloth.type = "cloth";
  crateCloth.instanceId = "c1";
  crateCloth.durability = 4;
  PlayerItem crateOther = crateCloth;
  // For crate items the record's own type string decides. This one has the outfit's catalog id but
  // an unknown type, so it becomes None, whereas a reward takes its type from the template.
  crateOther.type = "other";
  crateOther.instanceId = "c2";
  std::vector<PlayerItem> crate = {crateCloth, crateOther};
  GameEvents::OnNewPlayerItemsFromCrate.Invoke(crate);
  EXPECT_EQ(items->GetPlayerItemByInstanceId("c1").type, EquipType::Cloth);
  EXPECT_EQ(items->GetPlayerItemByInstanceId("c2").type, EquipType::None);
  EXPECT_EQ(items->GetPlayerItemByInstanceId("c2").durability, 4);
  // The four are "held", "r1", "c1" and "c2".
  EXPECT_EQ(items->StorageItems().size(), 4u);  // storage may exceed its capacity of 2

  // With the feature off a grant is ignored entirely. This comes last because the flag stays off
  // for the rest of the test.
  items->_featureAvailable = false;
  items->NewItemsFromRewards({Reward("gun", "off")});
  EXPECT_EQ(items->GetPlayerItemIndex("off"), -1);
}

TEST_F(PlayerItemsManagerTest, DropReceiveDropKeepsTheStoresInStep) {
  Load({Gun("gun", 10, 1000)}, {Owned("gun", "a"), Owned("gun", "b"), Owned("gun", "c")});
  // Removing "b" moves "c" from position 2 to 1, and the granted "n" then takes position 2.
  // Dropping "a" shifts both again, to 0 and 1. An index not refreshed after a removal would show
  // up in the check below.
  items->UpdateAfterDropItem("b");
  items->NewItemsFromRewards({Reward("gun", "n")});
  items->UpdateAfterDropItem("a");
  // An unknown id is ignored without a notification, hence only two drop names are expected.
  items->UpdateAfterDropItem("never owned");
  ExpectStoresInStep({"c", "n"});
  EXPECT_EQ(items->StorageItems(), (std::vector<std::string>{"c", "n"}));
  EXPECT_EQ(names, (std::vector<std::string>{"UpdateAfterDropItem", "NewItems", "UpdateAfterDropItem"}));
}

// ---- moves

TEST_F(PlayerItemsManagerTest, EquippingGivesTheUnitsPreviousItemBackToItsPlace) {
  // Equipping needs the live unit from the roster to learn what it wears now. The load needs the
  // profile's dweller record instead, so "old" is entered in both places.
  auto& roster = engine.CreateObject("Dwellers").AddComponent<DwellersManager>();
  auto unit = std::make_shared<UnitInfoData>();
  unit->UID = "d1";
  unit->ClothEquippedUID = "old";
  roster.Dwellers.push_back(unit);
  Wears("d1", "", "old");
  Load({Suit("suit", 10), Suit("better", 50, 3)}, {Owned("suit", "old"), Owned("better", "new"), Owned("suit", "s")});
  // "new" needs level 3 and leads. "old" is absent because d1 wears it.
  ASSERT_EQ(items->StorageItems(), (std::vector<std::string>{"new", "s"}));

  items->EquipItemFromStorage("new", "d1");
  EXPECT_EQ(items->StorageItems(), (std::vector<std::string>{"s", "old"}));  // equal keys: the old one joins last
  EXPECT_EQ(items->EquippedItems(), std::vector<std::string>{"new"});
  // The test keeps the unit's field current itself, since the next equip reads it to find which
  // item to give back.
  unit->ClothEquippedUID = "new";

  items->SendItemFromStorageToBackpack("s");
  EXPECT_TRUE(items->IsBackpackFull());
  EXPECT_FALSE(items->IsStorageFull());
  // The backpack already holds "s" and is full at 1, but moves check no capacity, so "old" goes in
  // as well.
  items->SendItemFromStorageToBackpack("old");
  items->EquipItemFromBackpack("old", "d1");
  // The replaced item returns to the place the new one came from: "old" left the backpack, so
  // "new" goes there and not to storage.
  EXPECT_EQ(items->BackpackItems(), (std::vector<std::string>{"s", "new"}));  // even into a full backpack
  EXPECT_EQ(items->EquippedItems(), std::vector<std::string>{"old"});
  unit->ClothEquippedUID = "old";

  items->SendItemFromBackpackToStorage("s");
  items->SendItemFromBackpackToStorage("new");
  EXPECT_EQ(items->StorageItems(), (std::vector<std::string>{"s", "new"}));  // not re-sorted yet
  // Unequipping sorts the storage, unlike the two plain moves before it. "new" rises to the front
  // by level, and "s" stays ahead of "old" on a tie.
  items->UnequipItemToStorage("old", "d1");
  EXPECT_EQ(items->StorageItems(), (std::vector<std::string>{"new", "s", "old"}));
  EXPECT_TRUE(items->EquippedItems().empty());
  EXPECT_EQ(names, (std::vector<std::string>{"EquipItemFromStorage", "SendItemFromStorageToBackpack",
                                             "SendItemFromStorageToBackpack", "EquipItemFromBackpack",
                                             "SendItemFromBackpackToStorage", "SendItemFromBackpackToStorage",
                                             "UnequipItemToStorage"}));
}

TEST_F(PlayerItemsManagerTest, RecordsAreReplacedAndAddedByInstanceId) {
  Load({Gun("gun", 10, 1000)}, {Owned("gun", "a")});
  // This is a copy. Changing it does not affect the owned item until it is handed back through
  // UpdatePlayerItemData.
  profile::PlayerItem a = items->GetPlayerItemByInstanceId("a");
  a.durability = 5;
  items->UpdatePlayerItemData(a, false);
  a.isNew = true;
  items->UpdatePlayerItemData(a, true);
  items->UpdatePlayerItemData(Owned("gun", "missing"), true);  // not owned: nothing
  EXPECT_EQ(items->GetPlayerItemByInstanceId("a").durability, 5);
  EXPECT_TRUE(items->PlayerItems()[0].isNew);
  // Three updates give one name: the first asked for silence, and the last found no such item and
  // so announced nothing despite asking to.
  EXPECT_EQ(names, std::vector<std::string>{"UpdatePlayerItemData"});

  // Unlike the load and the grants, this accepts an id without a template. The item is owned, but
  // its template lookup returns nothing.
  items->AddToPlayerItemsList(Owned("unknown", "b"));
  items->AddToPlayerItemsList(Owned("gun", "b", 1));  // known: kept as it was
  ExpectStoresInStep({"a", "b"});
  // Still 3 and not 1: a second record with a known instance id does not overwrite the first.
  EXPECT_EQ(items->GetPlayerItemByInstanceId("b").durability, 3);
  EXPECT_FALSE(items->GetItemDataByInstanceId("b").has_value());  // no template for its id
  EXPECT_TRUE(items->StorageItems() == std::vector<std::string>{"a"});  // placed by the caller
  items->MarkAsStorage("b");
  EXPECT_EQ(items->StorageItems(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(PlayerItemsManagerTest, AUnitsRecordDecidesWhichItemsItWears) {
  Load({Gun("gun", 10, 1000)}, {});
  // Positions matter here: "a" is 0, "t" is 1 and "c" is 2. "t" starts with the marker for an item
  // nobody wears.
  for (auto [id, wearer] : {std::pair{"a", "d1"}, {"t", "-"}, {"c", "d2"}}) {
    profile::PlayerItem item = Owned("gun", id);
    item.characterEquipped = wearer;
    items->AddToPlayerItemsList(item);
  }
  // An empty id means the unit wears nothing in that slot. The call both assigns the named items
  // and releases whatever else this unit wore.
  items->UpdatePlayerItemsBasedOnDwellerData("d1", "t", "");
  EXPECT_EQ(items->GetPlayerItemByInstanceId("a").characterEquipped, "-");  // d1's before, not named now
  EXPECT_EQ(items->GetPlayerItemByInstanceId("t").characterEquipped, "d1");
  EXPECT_EQ(items->GetPlayerItemByInstanceId("c").characterEquipped, "d2");  // another unit's
  // "a" was just released and is the only weapon left without a wearer.
  EXPECT_EQ(items->GetNonEquippedWeaponInstanceId(), "a");
  items->UpdatePlayerItemsBasedOnDwellerData("d2", "t", "c");  // taken over from d1
  EXPECT_EQ(items->GetPlayerItemByInstanceId("t").characterEquipped, "d2");
  // The list entry must agree with the record found by id, so both are checked after the handover.
  EXPECT_EQ(items->PlayerItems()[1].characterEquipped, "d2");
}

// Starts with one item in each place, so that worn, packed and stored items all have to end up in
// storage.
TEST_F(PlayerItemsManagerTest, CleaningTheEquipmentSendsEveryItemToStorageWornByNobody) {
  Wears("d1", "worn", "");
  Load({Gun("gun", 10, 1000), Gun("better", 10, 1000, 4)},
       {Owned("gun", "worn"), Owned("better", "packed"), Owned("gun", "kept")});
  items->SendItemFromStorageToBackpack("packed");
  items->CleanPlayerItemsEquipped();
  // "packed" needs level 4 and leads. The other two tie, so their order shows who was in storage
  // first.
  EXPECT_EQ(items->StorageItems(), (std::vector<std::string>{"packed", "kept", "worn"}));  // worn joins after kept
  EXPECT_TRUE(items->EquippedItems().empty());
  EXPECT_TRUE(items->BackpackItems().empty());
  for (const auto& item : items->PlayerItems()) EXPECT_EQ(item.characterEquipped, "-") << item.instanceId;
}

// ---- wear after a battle

class WearTest : public PlayerItemsManagerTest {
 protected:
  // Builds one unit, d1, that can be reached through both the roster's character and the squad.
  // Both share the same UnitInfoData, so the tests can read the result straight from unit.
  WearTest() {
    roster = &engine.CreateObject("Dwellers").AddComponent<DwellersManager>();
    squad = &engine.CreateObject("Squad").AddComponent<SquadTeamUnitsManager>();
    engine::GameObject& object = engine.CreateObject("d1");
    hitPoints = &object.AddComponent<Health>();
    character = &object.AddComponent<CharacterBase>();
    unit = std::make_shared<UnitInfoData>();
    unit->UID = "d1";
    unit->TrainingLevel = 1;
    character->_unitInfoData = unit;
    roster->Characters.push_back(character);
    // The null entry stands for an empty squad slot, which the wear pass must step over before
    // reaching d1.
    squad->allUnits = {nullptr, unit};
    GameEvents::OnDestroyExplorersItems.Add(this, [this](std::map<std::string, std::vector<ItemData*>>& map) {
      ++destroyedEvents;
      for (auto& [uid, list] : map) {
        // A missing template is recorded as "null", so it fails the comparison instead of crashing
        // the handler.
        for (const ItemData* data : list) destroyedIds.push_back(uid + ":" + (data ? data->ID : "null"));
      }
    });
  }
  // Runs before the base destructor and removes the handler, which uses this class's members, from
  // a static event.
  ~WearTest() override { GameEvents::OnDestroyExplorersItems.RemoveAll(this); }

  DwellersManager* roster = nullptr;
  SquadTeamUnitsManager* squad = nullptr;
  CharacterBase* character = nullptr;
  Health* hitPoints = nullptr;
  std::shared_ptr<UnitInfoData> unit;
  int destroyedEvents = 0;
  std::vector<std::string> destroyedIds;
};

// Runs one battle per row and compares everything it touches: the out lists, the blueprints, the
// unit, the event and the health component.
TEST_F(WearTest, EachWornItemLosesAPointAndAWornOutOneLeavesABlueprint) {
  ItemData relic = Suit("relicSuit", 20, 1, R::RELIC);
  ItemData tough = Suit("toughSuit", 20, 1, R::RARE);
  tough.IsUndestroyable = true;
  struct Row {
    const char* name;
    bool tutorial;
    std::string cloth;  // catalog id, "" for none, "?" for an id not owned
    int clothDurability;
    int weaponDurability;  // 0: no weapon
    std::vector<std::string> destroyed;
    std::map<std::string, int> updated;  // instance id → durability
    int rareBlueprints, epicBlueprints;
    std::string clothAfter, weaponAfter;
    int healthAfter, maxAfter;  // from 35 of 120
  };
  const Row rows[] = {
      {"3 gives 2", false, "rareSuit", 3, 0, {}, {{"cloth", 2}}, 0, 0, "cloth", "", 35, 120},
      {"1 is destroyed", false, "rareSuit", 1, 2, {"cloth"}, {{"weapon", 1}}, 1, 0, "", "weapon", 35, 100},
      {"the tutorial wears nothing", true, "rareSuit", 3, 1, {}, {{"cloth", 3}, {"weapon", 1}}, 0, 0, "cloth",
       "weapon", 35, 120},
      {"but takes an item at 0", true, "rareSuit", 0, 0, {"cloth"}, {}, 1, 0, "", "", 35, 100},
      {"undestroyable outfit", false, "toughSuit", 1, 1, {"weapon"}, {}, 0, 1, "cloth", "", 35, 120},
      {"a relic gives none", false, "relicSuit", 1, 0, {"cloth"}, {}, 0, 0, "", "", 35, 100},
      {"an unknown id is left alone", false, "?", 1, 0, {}, {}, 0, 0, "?", "", 35, 120},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    player->SetFTUEWasCompleted(!row.tutorial);
    std::vector<profile::PlayerItem> records;
    // "?" adds no record on purpose, so the unit then names an item that the manager does not own.
    if (!row.cloth.empty() && row.cloth != "?") records.push_back(Owned(row.cloth, "cloth", row.clothDurability));
    if (row.weaponDurability > 0) records.push_back(Owned("epicGun", "weapon", row.weaponDurability));
    Load({Suit("rareSuit", 20, 1, R::RARE), relic, tough, Gun("epicGun", 10, 1000, 1, R::EPIC)}, records);
    unit->ClothEquippedUID = row.cloth.empty() ? "" : row.cloth == "?" ? "?" : "cloth";
    unit->WeaponEquippedUID = row.weaponDurability > 0 ? "weapon" : "";
    // The unit is shared by all rows, so its health and worn ids are set again each time.
    unit->Health = 35;
    unit->MaxHealth = 120;
    destroyedEvents = 0;
    destroyedIds.clear();

    std::vector<std::string> toDestroy;
    std::vector<profile::PlayerItem> worn;
    // Starts at nines so that a missing reset shows: adding one blueprint to these would give 10
    // instead of 1.
    profile::Blueprints gained(9, 9, 9, 9, 9);
    items->UpdateDurabilityItemsOnBattle(toDestroy, worn, gained);

    EXPECT_EQ(toDestroy, row.destroyed);
    // A map makes the comparison independent of the order in which the items were worn.
    std::map<std::string, int> updated;
    for (const auto& item : worn) updated[item.instanceId] = item.durability;
    EXPECT_EQ(updated, row.updated);
    // The new durability must also be in the manager's own records, not just in the list handed
    // back.
    for (const auto& [id, durability] : row.updated) EXPECT_EQ(items->GetPlayerItemByInstanceId(id).durability, durability);
    int common = 0, uncommon = 0, rare = 0, epic = 0, legendary = 0;
    gained.GetIndividualBlueprintAmounts(common, uncommon, rare, epic, legendary);
    EXPECT_EQ(std::vector<int>({common, uncommon, rare, epic, legendary}),
              std::vector<int>({0, 0, row.rareBlueprints, row.epicBlueprints, 0}));
    EXPECT_EQ(unit->ClothEquippedUID, row.clothAfter);
    EXPECT_EQ(unit->WeaponEquippedUID, row.weaponAfter);
    EXPECT_EQ(unit->Health, row.healthAfter);
    EXPECT_EQ(unit->MaxHealth, row.maxAfter);
    EXPECT_EQ(destroyedEvents, row.destroyed.empty() ? 0 : 1);
    std::vector<std::string> expectedMap;
    for (const std::string& id : row.destroyed) {
      expectedMap.push_back("d1:" + (id == "cloth" ? row.cloth : std::string("epicGun")));
    }
    EXPECT_EQ(destroyedIds, expectedMap);
    // The Health component must follow the unit when an outfit is lost. It is checked only then,
    // because the same component carries its values over from row to row.
    if (row.maxAfter == 100) {
      EXPECT_FLOAT_EQ(hitPoints->MaxHealth(), 100.0f);
      EXPECT_FLOAT_EQ(hitPoints->CurrentHealth(), 35.0f);
    }

    // Removal is the caller's second step, fed with the ids that the wear pass collected.
    items->RemoveBrokenItems(toDestroy);
    for (const std::string& id : toDestroy) EXPECT_EQ(items->GetPlayerItemIndex(id), -1);
  }
}

// Losing the outfit lowers the maximum from 120 to 100, but a unit at 0 must neither go negative
// nor gain health from the recalculation.
TEST_F(WearTest, AnOutfitLostAtZeroHealthKeepsTheUnitAtZero) {
  Load({Suit("suit", 20, 1, R::COMMON)}, {Owned("suit", "cloth", 1)});
  unit->ClothEquippedUID = "cloth";
  unit->Health = 0;
  unit->MaxHealth = 120;
  std::vector<std::string> toDestroy;
  std::vector<profile::PlayerItem> worn;
  profile::Blueprints gained;
  items->UpdateDurabilityItemsOnBattle(toDestroy, worn, gained);
  EXPECT_EQ(unit->Health, 0);
  EXPECT_EQ(unit->MaxHealth, 100);
}

// ---- the first-time tutorial

// A tutorial stored at a step and not yet resumed (no step current), as the start-up finds it.
struct TutorialScene : testing::SceneManagersStub {
  // Switches the saved step between before and after the inventory part, so one scene object
  // serves all rows.
  bool pastInventory = false;
  FTUEStep TutorialLastStepSaved() override {
    return pastInventory ? FTUEStep::GO_TO_GLOBAL_VIEW : FTUEStep::SELECT_DWELLER_TO_INVENTORY;
  }
  // Only relative order counts. Against CLOSE_INVENTORY at 1, the early step gives 0 >= 1, false,
  // and the late one gives 2 >= 1, true.
  bool TutorialOverpassStep(FTUEStep step, FTUEStep stepToCheck) override { return Index(step) >= Index(stepToCheck); }
  static int Index(FTUEStep step) {
    const FTUEStep order[] = {FTUEStep::SELECT_DWELLER_TO_INVENTORY, FTUEStep::CLOSE_INVENTORY,
                              FTUEStep::GO_TO_GLOBAL_VIEW};
    const auto it = std::find(std::begin(order), std::end(order), step);
    // A step not listed gets -1 and so never counts as past a listed one.
    return it == std::end(order) ? -1 : static_cast<int>(it - std::begin(order));
  }
};

TEST_F(PlayerItemsManagerTest, EarlyInTheTutorialTheFirstItemsAreLoadedInFront) {
  auto scene = std::make_shared<TutorialScene>();
  player->SetSceneManagers(scene);
  player->SetFTUEWasCompleted(false);
  const std::vector<profile::PlayerItem> profile = {Owned("weapon_US_knife01_A", "k1"), Owned("US_armor_suit01_A", "s1"),
                                                    Owned("weapon_US_knife01_A", "k2"), Owned("US_armor_suit02_A", "s2"),
                                                    Owned("other", "o")};
  const std::vector<ItemData> templates = {Gun("weapon_US_knife01_A", 5, 1000), Suit("US_armor_suit01_A", 10),
                                           Suit("US_armor_suit02_A", 30), Gun("other", 5, 1000)};
  struct Row {
    bool tutorial, pastInventory;
    std::vector<std::string> order;
  };
  const Row rows[] = {
      {true, false, {"s2", "k2", "s1", "k1", "o"}},
      {true, true, {"k1", "s1", "k2", "s2", "o"}},
      {false, false, {"k1", "s1", "k2", "s2", "o"}},
  };
  for (const Row& row : rows) {
    player->SetFTUEWasCompleted(!row.tutorial);
    scene->pastInventory = row.pastInventory;
    // Assigned again for each row, so that no row starts from an order changed by an earlier one.
    PlayerProfile::playerItems = profile;
    items->_catalogItems = templates;
    // Init and not Load, because the tutorial reorder happens there, ahead of the load.
    items->Init();
    std::vector<std::string> order;
    for (const auto& item : items->PlayerItems()) order.push_back(item.instanceId);
    EXPECT_EQ(order, row.order) << row.tutorial << row.pastInventory;
  }
}

TEST_F(PlayerItemsManagerTest, TheTutorialsFirstUnitWearsTheFirstItemsWithTheOutfitsHealth) {
  // The outfit is listed before the weapon, and the equipped list further down comes out in that
  // same order.
  player->GameData.firstTimeItems = {"US_armor_suit02_A", "weapon_US_knife01_A"};
  const auto character = [this](const std::string& uid) {
    engine::GameObject& object = engine.CreateObject(uid);
    object.AddComponent<Health>();
    auto& c = object.AddComponent<CharacterBase>();
    c._unitInfoData = std::make_shared<UnitInfoData>();
    c._unitInfoData->UID = uid;
    // With the outfit's defense of 30 this gives the 80 expected below for both current and
    // maximum health.
    c._unitInfoData->BaseData.InitialHealth = 50;
    return &c;
  };
  CharacterBase* first = character("dweller_0");
  CharacterBase* second = character("dweller_1");

  // Without the items the failure is only reported and the call returns normally, unlike the case
  // of a missing second character at the end.
  items->EquippedFirstDweller({first, second});  // nothing loaded yet
  EXPECT_EQ(reports, std::vector<ErrorManager::GameExceptionType>{ErrorManager::GameExceptionType::FIRST_PLAYER_ITEMS});

  profile::PlayerItem worn = Owned("other", "o");
  // Claims that the second character already wears another item. Equipping the first items must
  // clear that claim, so "o" ends up worn by nobody and in storage.
  worn.characterEquipped = "dweller_1";
  Load({Gun("weapon_US_knife01_A", 5, 1000), Suit("US_armor_suit02_A", 30), Gun("other", 5, 1000)},
       {worn, Owned("weapon_US_knife01_A", "k1"), Owned("US_armor_suit02_A", "s2"), Owned("weapon_US_knife01_A", "k2")});
  items->EquippedFirstDweller({first, second});
  const UnitInfoData& unit = *second->_unitInfoData;
  EXPECT_EQ(unit.ClothEquippedUID, "s2");
  EXPECT_EQ(unit.WeaponEquippedUID, "k1");
  EXPECT_EQ(unit.Health, 80);
  EXPECT_EQ(unit.MaxHealth, 80);
  EXPECT_FLOAT_EQ(second->health()->MaxHealth(), 80.0f);
  EXPECT_FLOAT_EQ(second->health()->CurrentHealth(), 80.0f);
  EXPECT_TRUE(first->_unitInfoData->ClothEquippedUID.empty());
  EXPECT_EQ(items->GetPlayerItemByInstanceId("s2").characterEquipped, "dweller_1");
  EXPECT_EQ(items->PlayerItems()[1].characterEquipped, "dweller_1");  // k1, at its own position
  for (const char* other : {"o", "k2"}) EXPECT_EQ(items->GetPlayerItemByInstanceId(other).characterEquipped, "-");
  EXPECT_EQ(items->EquippedItems(), (std::vector<std::string>{"s2", "k1"}));
  EXPECT_EQ(items->StorageItems(), (std::vector<std::string>{"o", "k2"}));

  reports.clear();
  // With one character there is no second to dress. The problem is reported first and then thrown,
  // so a caller has to be ready for the exception.
  EXPECT_THROW(items->EquippedFirstDweller({first}), std::runtime_error);
  EXPECT_EQ(reports, std::vector<ErrorManager::GameExceptionType>{ErrorManager::GameExceptionType::FIRST_PLAYER_ITEMS});
}

TEST(GenerateItemDurability, ASeededRunGivesThreeAndFourNeverFive) {
  // The generator is shared, so a fixed seed makes the draws repeatable whichever tests ran
  // before.
  engine::SharedRandom().InitState(44);
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) seen.insert(PlayerItemsManager::GenerateItemDurability("any"));
  // Comparing the whole set checks both sides: 3 and 4 must each turn up within the 200 draws, and
  // no other value may.
  EXPECT_EQ(seen, (std::set<int>{3, 4}));
}

}  // namespace
}  // namespace burrow
