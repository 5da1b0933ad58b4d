// The drop and disassemble confirmation: its texts with crafting on and off, the blueprints
// the items give, the order of the tiles, the tile pool, and what confirm and cancel call.

#include "items/inventory/PopupConfirmDropMultipleItems.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "items/inventory/InventoryTestScene.h"

namespace burrow {
namespace {

using Rarity = ItemData::ItemRarity;

// Builds the popup from separately created parts and sends requests through the game event, as
// callers do. The callbacks only record what they were given, so the items stay owned and a test
// can ask about them again.
class PopupConfirmDropMultipleItemsTest : public ::testing::Test, protected testing::InventoryScene {
 protected:
  PopupConfirmDropMultipleItemsTest() {
    engine::GameObject& root = engine.CreateObject("Drop Confirmation");
    // The object stays inactive until its parts are assigned, because Awake adds listeners only to
    // the buttons it finds set.
    root.SetActive(false);
    popup = &root.AddComponent<PopupConfirmDropMultipleItems>();
    popup->_canvas = root.AddComponent<engine::ui::Canvas>().refAs<engine::ui::Canvas>();
    popup->_txtTitle = Part<engine::ui::Text>("Title");
    popup->_txtMessage = Part<engine::ui::Text>("Message");
    popup->_btnDropAll = Part<engine::ui::Button>("Drop All");
    popup->cancelButtons = {Part<engine::ui::Button>("Cancel"), Part<engine::ui::Button>("Close")};
    popup->_content = engine.CreateObject("Content").ref();
    popup->_blueprintPanel = engine.CreateObject("Blueprints").ref();
    // Five displays match the five rarities from COMMON to LEGENDARY, so by default no total goes
    // without one.
    for (int i = 0; i < 5; ++i) {
      auto& display = engine.CreateObject("Blueprint").AddComponent<InventoryBlueprintItemBase>();
      display._amountText = Part<engine::ui::Text>("Amount");
      popup->blueprintDisplays.push_back(display.refAs<InventoryBlueprintItemBase>());
    }
    // Records each placement call with its index, in call order.
    popup->_placeTile = [this](InventoryItem& tile, int index) { placed.emplace_back(tile.UID(), index); };
    root.SetActive(true);
    // These settings are static and outlive the fixture; the destructor puts them back so that
    // other tests see them unchanged.
    savedCrafting = TitleData::craftingData;
    savedSegment = TitleData::actualABTestSegment;
  }
  ~PopupConfirmDropMultipleItemsTest() override {
    TitleData::craftingData = savedCrafting;
    TitleData::actualABTestSegment = savedSegment;
  }

  template <class T>
  engine::Ref<T> Part(const std::string& name) {
    return engine.CreateObject(name).AddComponent<T>().template refAs<T>();
  }
  // The flag is the reverse of the argument: crafting is on when abTesting is off. The segment is
  // fixed, so that both settings differ in the flag alone.
  static void SetCrafting(bool on) {
    TitleData::craftingData.abTesting = !on;
    TitleData::actualABTestSegment.segment = "A";
  }
  // Owned items of these templates, instance ids "i0", "i1", …
  std::vector<std::string> OwnItems(const std::vector<ItemData>& templates) {
    std::vector<profile::PlayerItem> owned;
    std::vector<std::string> ids;
    // The catalog is replaced on each call, so template number n is "t" plus n and belongs to
    // instance "i" plus n, whatever was owned before.
    items->_catalogItems.clear();
    for (size_t i = 0; i < templates.size(); ++i) {
      ItemData t = templates[i];
      t.ID = "t" + std::to_string(i);
      items->_catalogItems.push_back(t);
      const EquipType type = t.Type == ItemData::ItemType::WEAPON ? EquipType::Weapon : EquipType::Cloth;
      ids.push_back("i" + std::to_string(i));
      owned.push_back(testing::OwnedItem(t.ID, ids.back(), type));
    }
    Own(owned);
    return ids;
  }
  // The defaults, a level 1 weapon, keep level and type equal where a test is about rarity alone.
  static ItemData Template(Rarity rarity, int level = 1, ItemData::ItemType type = ItemData::ItemType::WEAPON) {
    ItemData t;
    t.Name = "item";
    t.Type = type;
    t.Rarity = rarity;
    t.LevelTrainingRequired = level;
    return t;
  }
  // The blueprint displays shown, in display order.
  std::vector<std::pair<Rarity, std::string>> Previews() const {
    std::vector<std::pair<Rarity, std::string>> shown;
    for (const auto& display : popup->blueprintDisplays) {
      if (display->gameObject().activeSelf()) shown.emplace_back(display->_itemRarity, display->_amountText->text);
    }
    return shown;
  }
  // Reads the pool in its sorted order and leaves out hidden tiles, so the result is the order the
  // player would see.
  std::vector<std::string> ShownTiles() const {
    std::vector<std::string> ids;
    for (const auto& tile : popup->InventoryItems()) {
      if (tile->gameObject().activeSelf()) ids.push_back(tile->UID());
    }
    return ids;
  }
  // Takes the list by value because the event wants a modifiable vector, which a temporary could
  // not bind to.
  void Request(std::vector<std::string> ids) {
    GameEvents::OnTryingDropItem.Invoke(
        ids, [this](std::vector<std::string>& dropped, bool grant) { confirmed.emplace_back(dropped, grant); },
        [this] { ++cancelled; });
  }

  PopupConfirmDropMultipleItems* popup = nullptr;
  std::vector<std::pair<std::string, int>> placed;
  std::vector<std::pair<std::vector<std::string>, bool>> confirmed;
  int cancelled = 0;
  titledata::CraftingData savedCrafting;
  decltype(TitleData::actualABTestSegment) savedSegment;
};

// Runs the same item through both settings on one popup, so the second case also shows that
// titles, panel and previews left by the first are replaced.
TEST_F(PopupConfirmDropMultipleItemsTest, TextsPreviewAndConfirmFollowTheCraftingSwitch) {
  const struct {
    bool crafting;
    const char* title;
    const char* message;
    std::vector<std::pair<Rarity, std::string>> previews;
  } cases[] = {
      {true, "DISASSEMBLING ITEMS", "Do you want to DISASSEMBLE <color=#D4B91D>1</color> item(s)?", {{Rarity::COMMON, "1"}}},
      {false, "DROP ITEMS",
       "Do you want to DROP <color=#D4B91D>1</color> items?\nThis <color=#D4B91D>CAN'T BE UNDONE!</color>", {}},
  };
  // Owned once for both cases, since confirming here only records the call and removes nothing.
  const std::vector<std::string> ids = OwnItems({Template(Rarity::COMMON)});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    SetCrafting(c.crafting);
    confirmed.clear();
    Request(ids);
    ASSERT_TRUE(popup->IsOpen());
    EXPECT_EQ(popup->_txtTitle->text, c.title);
    EXPECT_EQ(popup->_txtMessage->text, c.message);
    EXPECT_EQ(popup->_blueprintPanel->activeSelf(), c.crafting);
    EXPECT_EQ(Previews(), c.previews);
    EXPECT_EQ(ShownTiles(), ids);

    popup->_btnDropAll->Click();
    ASSERT_EQ(confirmed.size(), 1u);
    EXPECT_EQ(confirmed[0].first, ids);
    EXPECT_EQ(confirmed[0].second, c.crafting) << "grantBlueprints is the crafting switch";
    EXPECT_FALSE(popup->IsOpen());
    // Closing must leave the tiles, displays and ids empty, or the second case would start with
    // leftovers.
    EXPECT_TRUE(ShownTiles().empty());
    EXPECT_TRUE(Previews().empty());
    EXPECT_TRUE(popup->DropItemIds().empty());
  }
  EXPECT_EQ(cancelled, 0);
}

// Each case lists the rarities of the requested items and the displays expected. In the first, two
// relics and a legendary give 10 + 10 + 1 = 21 legendary, and two epics give 2.
TEST_F(PopupConfirmDropMultipleItemsTest, BlueprintsAddUpByRarityARelicGivingTenLegendary) {
  SetCrafting(true);
  const struct {
    const char* name;
    std::vector<Rarity> rarities;
    size_t displays;
    std::vector<std::pair<Rarity, std::string>> previews;
  } cases[] = {
      {"relics, a legendary and epics",
       {Rarity::RELIC, Rarity::EPIC, Rarity::LEGENDARY, Rarity::RELIC, Rarity::EPIC},
       5,
       {{Rarity::EPIC, "2"}, {Rarity::LEGENDARY, "21"}}},
      {"every rarity in ascending order",
       {Rarity::LEGENDARY, Rarity::COMMON, Rarity::RARE, Rarity::UNCOMMON, Rarity::EPIC},
       5,
       {{Rarity::COMMON, "1"}, {Rarity::UNCOMMON, "1"}, {Rarity::RARE, "1"}, {Rarity::EPIC, "1"}, {Rarity::LEGENDARY, "1"}}},
      {"a rarity past the displays gets none", {Rarity::COMMON, Rarity::RARE}, 1, {{Rarity::COMMON, "1"}}},
      {"no rarity gives nothing", {Rarity::NONE, Rarity::RARE}, 5, {{Rarity::RARE, "1"}}},
  };
  // The full set is kept aside, because each case cuts the popup's list to its first few displays.
  // With a single display COMMON takes it and RARE, coming later, is skipped.
  const auto all = popup->blueprintDisplays;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ItemData> templates;
    for (Rarity r : c.rarities) templates.push_back(Template(r));
    popup->blueprintDisplays.assign(all.begin(), all.begin() + static_cast<long>(c.displays));
    Request(OwnItems(templates));
    EXPECT_EQ(Previews(), c.previews);
    // Cancelling hides the displays again; without it the next case would find them taken.
    popup->CancelDrop();
  }
}

// Level decides first, so the level 3 legendary i3 comes last. Among level 8, the epic i2 leads,
// the rare weapons i1 and i5 tie and keep their request order, and the rare equipment i4 follows
// them.
TEST_F(PopupConfirmDropMultipleItemsTest, TilesGoByLevelThenRarityThenKind) {
  SetCrafting(false);
  using Kind = ItemData::ItemType;
  // i0 … i5
  const std::vector<std::string> ids = OwnItems({
      Template(Rarity::COMMON, 5),
      Template(Rarity::RARE, 8),
      Template(Rarity::EPIC, 8),
      Template(Rarity::LEGENDARY, 3),
      Template(Rarity::RARE, 8, Kind::EQUIPMENT),
      Template(Rarity::RARE, 8, Kind::WEAPON),
  });
  Request(ids);
  EXPECT_EQ(ShownTiles(), (std::vector<std::string>{"i2", "i1", "i5", "i4", "i0", "i3"}));
  EXPECT_EQ(placed, (std::vector<std::pair<std::string, int>>{{"i2", 0}, {"i1", 1}, {"i5", 2}, {"i4", 3}, {"i0", 4}, {"i3", 5}}));
  std::vector<std::string> children;
  // Checks the scene's child order as well as the pool's, since Setup arranges the siblings in a
  // step of its own after sorting.
  for (const engine::GameObject* child : popup->_content->children()) {
    children.push_back(child->GetComponent<InventoryItem>()->UID());
  }
  EXPECT_EQ(children, ShownTiles()) << "the list holds them in that order";
}

// Ten tiles are made for the first request; a second of three must take three of them and leave
// seven hidden.
TEST_F(PopupConfirmDropMultipleItemsTest, ASmallerRequestReusesThePool) {
  SetCrafting(false);
  std::vector<ItemData> templates(10, Template(Rarity::COMMON));
  const std::vector<std::string> ids = OwnItems(templates);
  Request(ids);
  ASSERT_EQ(popup->InventoryItems().size(), 10u);
  // Addresses are kept to prove that the second request shows the same objects and not new ones in
  // equal number.
  std::vector<const InventoryItem*> made;
  for (const auto& tile : popup->InventoryItems()) made.push_back(tile.get());
  popup->CancelDrop();

  // The last three ids are used because the first free tiles held other items before, so the
  // reused tiles must have been loaded anew.
  Request({ids[7], ids[8], ids[9]});
  ASSERT_EQ(popup->InventoryItems().size(), 10u) << "no tile made";
  EXPECT_EQ(ShownTiles(), (std::vector<std::string>{ids[7], ids[8], ids[9]}));
  size_t hidden = 0;
  for (const auto& tile : popup->InventoryItems()) {
    hidden += !tile->gameObject().activeSelf();
    EXPECT_NE(std::find(made.begin(), made.end(), tile.get()), made.end());
  }
  EXPECT_EQ(hidden, 7u);
  EXPECT_EQ(popup->_txtMessage->text.find("<color=#D4B91D>3</color>") != std::string::npos, true);
}

// Covers both cancel buttons, a missing cancel action, and the popup's own copy of the requested
// ids.
TEST_F(PopupConfirmDropMultipleItemsTest, CancelCallsOnlyTheCancelActionAndTheRequestIsACopy) {
  SetCrafting(true);
  const std::vector<std::string> ids = OwnItems({Template(Rarity::RARE), Template(Rarity::EPIC)});
  std::vector<std::string> request = ids;
  GameEvents::OnTryingDropItem.Invoke(
      request, [this](std::vector<std::string>& dropped, bool grant) { confirmed.emplace_back(dropped, grant); },
      nullptr);
  // Changing the caller's list after the request must not reach the ids the popup holds.
  request.push_back("later");
  EXPECT_EQ(popup->DropItemIds(), ids);

  popup->cancelButtons[1]->Click();  // a request without a cancel action
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_TRUE(confirmed.empty());

  Request(ids);
  popup->cancelButtons[0]->Click();
  EXPECT_EQ(cancelled, 1);
  EXPECT_TRUE(confirmed.empty());
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_EQ(items->StorageItems().size(), 2u) << "nothing dropped";
}

}  // namespace
}  // namespace burrow
