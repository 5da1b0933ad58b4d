// Trash mode of the inventory screen: its states as one table, the controls it shows, the
// texts of the crafting switch, and the tile emptied for every dropped item.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "items/inventory/InventoryTestScene.h"

namespace burrow {
namespace {

// Starts with a, b, c and busy in storage and pack in the backpack. The tests call the button
// handlers directly, because the cancel button is assigned after the screen was activated and
// trashButton is left unset.
class InventoryTrashTest : public ::testing::Test, protected testing::InventoryScene {
 protected:
  InventoryTrashTest() {
    // Raised from the scene's four and set ahead of Started, because Init reads the screen's
    // settings.
    inventory->_maxInventoryItems = 6;
    Own({testing::OwnedItem("gun", "a", EquipType::Weapon), testing::OwnedItem("gun", "b", EquipType::Weapon),
         testing::OwnedItem("suit", "c", EquipType::Cloth), testing::OwnedItem("gun", "busy", EquipType::Weapon),
         testing::OwnedItem("suit", "pack", EquipType::Cloth)});
    items->SendItemFromStorageToBackpack("pack");
    // Places busy in the repair workshop, which makes its tile the one that refuses to be picked.
    PlayerProfile::repairWorkshopData.slotDatas = {{"slot_0", "busy", 0}};
    engine::GameObject& backpackTile = engine.CreateObject("Backpack Tile");
    // The backpack row is filled by hand, with the same builder that the storage tiles use.
    testing::BuildTestTile(backpackTile);
    inventory->_backpackSlotItems.push_back(backpackTile.GetComponent<InventoryItem>()->refAs<InventoryItem>());

    inventory->trashModeDisplayText = Part<engine::ui::Text>("Trash Text");
    engine::GameObject& holder = engine.CreateObject("Count Holder");
    auto& count = engine.CreateObject("Count").AddComponent<engine::ui::Text>();
    // ShowTrashCount switches the parent of the text, and CountShown reads that parent unchecked,
    // so the text needs a holder.
    count.gameObject().SetParent(&holder);
    inventory->trashModeSelectedItemsText = count.refAs<engine::ui::Text>();
    inventory->cancelTrashButton = Part<engine::ui::Button>("Cancel Trash");
    inventory->_btnTrash = engine.CreateObject("Trash").ref();

    Started();
    // Comes after Started, when the storage tiles exist to be given an outline.
    for (const auto* row : Rows()) {
      for (const auto& tile : *row) tile->_selection = engine.CreateObject("Outline").ref();
    }
    // Takes the place of the confirmation popup: it notes the ids and keeps the callback without
    // calling it, so a test decides when to answer. Without this listener TryTrashSelectedItems
    // would return before asking.
    GameEvents::OnTryingDropItem.Add(this, [this](std::vector<std::string>& ids, PopupConfirm confirm, GameEvents::Callback) {
      requests.push_back(ids);
      lastConfirm = std::move(confirm);
    });
    GameEvents::OnErrorTryingDropItemInRepairWorkshop.Add(this, [this] { ++repairRefusals; });
    GameEvents::OnDropItemFromBackpack.Add(this, [this](std::string id) { droppedFromBackpack.push_back(id); });
    // Opening the screen and loading the backpack give the tiles their items; Tap finds a tile by
    // the UID it then holds.
    Open();
    inventory->LoadBackpackItems();
  }
  // The handlers capture this and the workshop data is static, so both are undone here before the
  // scene itself is torn down.
  ~InventoryTrashTest() override {
    GameEvents::OnTryingDropItem.RemoveAll(this);
    GameEvents::OnErrorTryingDropItemInRepairWorkshop.RemoveAll(this);
    GameEvents::OnDropItemFromBackpack.RemoveAll(this);
    PlayerProfile::repairWorkshopData = {};
  }
  using PopupConfirm = std::function<void(std::vector<std::string>&, bool)>;

  template <class T>
  engine::Ref<T> Part(const std::string& name) {
    // Puts each part on its own object, so that hiding one does not hide another. The template
    // keyword is needed because the type before it depends on T.
    return engine.CreateObject(name).AddComponent<T>().template refAs<T>();
  }
  void Open() { GameEvents::OnOpenWarehouse.Invoke(); }
  // The storage tiles, then the backpack's.
  std::array<const std::vector<engine::Ref<InventoryItem>>*, 2> Rows() const {
    // Points at the screen's own vectors, not at copies, so a loop over the rows sees the tiles as
    // they are now.
    return {&inventory->StorageTiles(), &inventory->_backpackSlotItems};
  }
  // Storage is searched before the backpack, and the first match wins. Null means that no tile
  // holds the item at the moment, which is also the result after it was dropped.
  InventoryItem* Tile(const std::string& id) {
    for (const auto* row : Rows()) {
      for (const auto& tile : *row) {
        if (tile->UID() == id) return tile.get();
      }
    }
    return nullptr;
  }
  void Tap(const std::string& id) {
    InventoryItem* tile = Tile(id);
    // A failed ASSERT leaves only this helper. The missing tile is reported, and the calling test
    // carries on with its next line.
    ASSERT_NE(tile, nullptr) << id;
    // Selecting raises OnSelected, so a tap passes the same checks in TrashModeItemSelected as it
    // does on the screen.
    tile->Select();
  }
  // Reads the marks from the tiles and not from the list of picks, so a test can notice when the
  // two disagree. It is a set because tiles stand in storage order and picks in the order of
  // tapping.
  std::set<std::string> Marked() const {
    std::set<std::string> marked;
    for (const auto* row : Rows()) {
      for (const auto& tile : *row) {
        if (tile->IsCurrentlySelected()) marked.insert(tile->UID());
      }
    }
    return marked;
  }
  bool CountShown() const { return inventory->trashModeSelectedItemsText->gameObject().parent()->activeSelf(); }

  std::vector<std::vector<std::string>> requests;
  // Holds the callback of the latest request and is empty until the first one.
  PopupConfirm lastConfirm;
  int repairRefusals = 0;
  std::vector<std::string> droppedFromBackpack;
};

// Each row gives a starting state, one event and the state expected after it. The rows share one
// scene, so each must set up its own start.
TEST_F(InventoryTrashTest, TheStatesOfTrashMode) {
  using Ids = std::vector<std::string>;
  auto* self = this;
  const std::function<void()> trashButton = [self] { self->inventory->HandleTrashButtonClicked(); };
  const std::function<void()> cancelButton = [self] { self->inventory->HandleCancelTrashModeButtonClicked(); };
  const std::function<void()> opened = [self] { self->Open(); };
  const auto tap = [self](const char* id) { return std::function<void()>([self, id] { self->Tap(id); }); };
  const struct {
    const char* name;
    bool startOn;
    Ids startPicks;
    std::function<void()> event;
    bool on;
    Ids picks;
    // How many confirmations the event asks for; a request alone must leave the mode and the picks
    // unchanged.
    size_t requests;
    int repairRefusals;
  } cases[] = {
      {"off: trash button", false, {}, trashButton, true, {}, 0, 0},
      {"off: screen opened", false, {}, opened, false, {}, 0, 0},
      {"off: a tap picks nothing", false, {}, tap("a"), false, {}, 0, 0},
      {"none picked: a tap", true, {}, tap("a"), true, {"a"}, 0, 0},
      {"none picked: a backpack tap", true, {}, tap("pack"), true, {"pack"}, 0, 0},
      {"none picked: trash button leaves without asking", true, {}, trashButton, false, {}, 0, 0},
      {"none picked: cancel", true, {}, cancelButton, false, {}, 0, 0},
      {"picked: the same tile again", true, {"a"}, tap("a"), true, {}, 0, 0},
      {"picked: another tile", true, {"a"}, tap("c"), true, {"a", "c"}, 0, 0},
      {"picked: an item in repair", true, {"a"}, tap("busy"), true, {"a"}, 0, 1},
      {"picked: trash button asks", true, {"a", "c"}, trashButton, true, {"a", "c"}, 1, 0},
      {"picked: cancel", true, {"a", "pack"}, cancelButton, false, {}, 0, 0},
      {"picked: screen opened", true, {"pack", "b"}, opened, false, {}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Also throws away the picks that the previous row left behind.
    inventory->ToggleTrashMode(c.startOn);
    // Picks are made by tapping, so tiles and list agree from the start. This works only with the
    // mode on, which is why the rows that start off have no picks.
    for (const std::string& id : c.startPicks) Tap(id);
    // Stops the whole test on a bad start, since the checks after the event would mean nothing.
    ASSERT_EQ(inventory->TrashSelection(), c.startPicks);
    // Cleared after the setup, so the counts below cover the event alone.
    requests.clear();
    repairRefusals = 0;

    c.event();
    EXPECT_EQ(inventory->IsInTrashMode(), c.on);
    EXPECT_EQ(inventory->TrashSelection(), c.picks);
    // Compared as sets. A mark left on an emptied tile would add an empty id and fail here as
    // well.
    EXPECT_EQ(Marked(), std::set<std::string>(c.picks.begin(), c.picks.end())) << "every pick marked, nothing else";
    EXPECT_EQ(requests.size(), c.requests);
    if (c.requests) {
      EXPECT_EQ(requests[0], c.picks);
    }
    EXPECT_EQ(repairRefusals, c.repairRefusals);
    EXPECT_EQ(inventory->cancelTrashButton->gameObject().activeSelf(), c.on);
    EXPECT_EQ(inventory->trashModeDisplayText->gameObject().activeSelf(), c.on);
    // The count depends on the picks only, so it is hidden in trash mode too as long as nothing is
    // picked.
    EXPECT_EQ(CountShown(), !c.picks.empty());
    if (!c.picks.empty()) {
      EXPECT_EQ(inventory->trashModeSelectedItemsText->text, std::to_string(c.picks.size()) + " ITEMS SELECTED");
    }
  }
  EXPECT_TRUE(reports.empty());
}

TEST_F(InventoryTrashTest, ConfirmingDropsExactlyThePicksAndLeavesTheMode) {
  const struct {
    const char* name;
    bool grant;
  } cases[] = {{"disassembled", true}, {"dropped", false}};
  // The rounds share one scene: the first uses up a, pack and c, so the second has to pick b,
  // which is still in storage.
  const std::vector<std::vector<std::string>> picks = {{"a", "pack", "c"}, {"b"}};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(cases[i].name);
    auto* tabs = &engine.CreateObject("Tabs").AddComponent<InventoryStorageTabController>();
    // Starts away from the default tab, so that the return to All after the drop can be seen.
    tabs->SetCurrentTab(InventoryStorageTabController::StorageTab::Weapons);
    inventory->_storageTabs = tabs->refAs<InventoryStorageTabController>();
    cloud->calls.clear();
    droppedFromBackpack.clear();
    inventory->ToggleTrashMode(true);
    for (const std::string& id : picks[i]) Tap(id);
    inventory->HandleTrashButtonClicked();
    ASSERT_TRUE(lastConfirm);

    // The callback takes a list it may change, so it gets a copy and the expected picks stay
    // intact.
    std::vector<std::string> confirmed = picks[i];
    lastConfirm(confirmed, cases[i].grant);
    EXPECT_FALSE(inventory->IsInTrashMode());
    EXPECT_TRUE(inventory->TrashSelection().empty());
    EXPECT_TRUE(Marked().empty());
    EXPECT_EQ(tabs->CurrentTab(), InventoryStorageTabController::StorageTab::All);
    for (const std::string& id : picks[i]) EXPECT_EQ(items->GetPlayerItemIndex(id), -1) << id;
    // Of the three items in the first round only pack lies in the backpack, so a single event is
    // expected, and none in the second round.
    EXPECT_EQ(droppedFromBackpack, i == 0 ? std::vector<std::string>{"pack"} : std::vector<std::string>{});
    // Lets a few frames pass before the recorded cloud calls are read.
    for (int frame = 0; frame < 5; ++frame) engine.Step(1.0 / 60);
    std::vector<std::string> removals;
    for (const auto& call : cloud->calls) {
      // Other calls may be recorded as well, so only removals are kept. Exactly one is expected,
      // because all picks of a round travel together.
      if (call.function == "removePlayerItems") removals.push_back(call.parameters);
    }
    ASSERT_EQ(removals.size(), 1u);
    std::string ids;
    // Joins the quoted ids with commas, so the first round looks for "items":["a","pack","c"]. The
    // order of picking must survive up to the request.
    for (const std::string& id : picks[i]) ids += (ids.empty() ? "\"" : ",\"") + id + "\"";
    EXPECT_NE(removals[0].find("\"items\":[" + ids + "]"), std::string::npos) << removals[0];
    EXPECT_NE(removals[0].find(std::string("\"grantBlueprints\":") + (cases[i].grant ? "true" : "false")),
              std::string::npos)
        << removals[0];
  }
}

TEST_F(InventoryTrashTest, ClearingThePicksForgetsABackpackPick) {
  // Once a backpack pick survived the clearing and the next confirmation dropped it.
  inventory->ToggleTrashMode(true);
  Tap("pack");
  Tap("a");
  inventory->ClearTrashSelection();
  EXPECT_TRUE(inventory->TrashSelection().empty());
  EXPECT_TRUE(Marked().empty());
  // Picks again without leaving the mode. Had the backpack pick survived, the request would list
  // pack next to b.
  Tap("b");
  inventory->HandleTrashButtonClicked();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0], std::vector<std::string>{"b"});
}

struct CraftingCase {
  // Whether crafting should count as available; the text and the sprite name are what the screen
  // must then show.
  bool crafting;
  const char* text;
  const char* sprite;
};
class InventoryTrashLookTest : public InventoryTrashTest, public ::testing::WithParamInterface<CraftingCase> {
 protected:
  // The title data is static, so the values changed by the test are put back for the tests that
  // follow.
  ~InventoryTrashLookTest() override {
    TitleData::craftingData = savedCrafting;
    TitleData::actualABTestSegment = savedSegment;
  }
  // Copied while the fixture is constructed, which is before the test body changes them.
  titledata::CraftingData savedCrafting = TitleData::craftingData;
  decltype(TitleData::actualABTestSegment) savedSegment = TitleData::actualABTestSegment;
};

TEST_P(InventoryTrashLookTest, TheTextAndPictureFollowTheCraftingSwitch) {
  const CraftingCase& c = GetParam();
  // With abTesting off, crafting is expected to be available; with it on, segment A is expected to
  // go without.
  TitleData::craftingData.abTesting = !c.crafting;
  TitleData::actualABTestSegment.segment = "A";
  // The image and sprites are assigned before the first frame, because StartTrash chooses among
  // them only once.
  inventory->trashButtonImage = Part<engine::ui::Image>("Trash Image");
  inventory->trashSprite = std::make_shared<const engine::Sprite>(engine::Sprite{"trash"});
  inventory->disassembleSprite = std::make_shared<const engine::Sprite>(engine::Sprite{"disassemble"});
  engine.Step(1.0 / 60);  // the screen starts
  EXPECT_EQ(inventory->trashModeDisplayText->text, c.text);
  // Ends the test here on a missing sprite, since the next line dereferences it.
  ASSERT_NE(inventory->trashButtonImage->sprite, nullptr);
  EXPECT_EQ(inventory->trashButtonImage->sprite->name, c.sprite);
}

INSTANTIATE_TEST_SUITE_P(Crafting, InventoryTrashLookTest,
                         ::testing::Values(CraftingCase{true, "Disassemble Selected", "disassemble"},
                                           CraftingCase{false, "Drop Selected", "trash"}));

TEST_F(InventoryTrashTest, ADroppedItemsTileIsEmptiedWhereverItIs) {
  inventory->_txtStorageCapacity = Part<engine::ui::Text>("Storage Capacity");
  // A copy and not a reference, because the drop changes the screen's list and the sizes are
  // compared afterwards.
  const std::vector<std::string> shownBefore = inventory->ShownStorageItems();
  ASSERT_NE(std::find(shownBefore.begin(), shownBefore.end(), "b"), shownBefore.end());
  // The tiles are looked up before the drops, as an emptied tile can no longer be found by its
  // item.
  InventoryItem* storageTile = Tile("b");
  InventoryItem* backpackTile = Tile("pack");
  ASSERT_TRUE(storageTile && backpackTile);

  // Raises the event directly, so this checks the screen's reaction alone, without a drop in the
  // item model.
  GameEvents::OnDropItem.Invoke("b");
  EXPECT_TRUE(storageTile->UID().empty());
  EXPECT_TRUE(storageTile->gameObject().activeSelf()) << "emptied in place, the next reload moves the others up";
  const std::vector<std::string>& shown = inventory->ShownStorageItems();
  EXPECT_EQ(std::find(shown.begin(), shown.end(), "b"), shown.end());
  EXPECT_EQ(shown.size(), shownBefore.size() - 1);
  EXPECT_FALSE(inventory->_txtStorageCapacity->text.empty());
  // A storage drop must not be announced as one from the backpack.
  EXPECT_TRUE(droppedFromBackpack.empty());

  GameEvents::OnDropItem.Invoke("pack");
  EXPECT_TRUE(backpackTile->UID().empty());
  EXPECT_EQ(droppedFromBackpack, std::vector<std::string>{"pack"});

  // No tile holds this id, so both the backpack events and the shown list must stay as they were.
  GameEvents::OnDropItem.Invoke("nowhere");
  EXPECT_EQ(droppedFromBackpack.size(), 1u);
  EXPECT_EQ(inventory->ShownStorageItems().size(), shownBefore.size() - 1);
}

}  // namespace
}  // namespace burrow
