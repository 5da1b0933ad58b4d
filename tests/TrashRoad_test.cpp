// Trash mode with the late-game player and the in-process backend, in the off-screen window,
// worked with its pointer alone: the footer opens the inventory, the trash button enters
// trash mode, three storage tiles are picked, "Disassemble Selected" opens the confirmation
// and CONFIRM disassembles them in one "removePlayerItems". The server then holds none of
// them, paid the blueprints the confirmation previewed, and the counters show its totals.
// The frames are saved under the build's screens/ folder.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/signin/TitleData.h"
#include "engine/Json.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Graphic.h"
#include "items/PlayerItemsManager.h"
#include "items/inventory/InventoryManager.h"
#include "items/inventory/InventoryWidgets.h"
#include "items/inventory/ItemInfoPopup.h"
#include "items/inventory/PopupConfirmDropMultipleItems.h"
#include "player/PlayerData.h"
#include "tests/OffscreenRoadTest.h"

namespace burrow::tests {
namespace {

namespace json = engine::json;
using engine::render::DrawItem;

// The removals the backend ran, from whichever thread ran them.
struct RemovalLog {
  // Held for each append to "calls" and for the copy handed out by Copy(), since the backend may
  // write on one thread while the test reads on another.
  std::mutex mutex;
  std::vector<json::Value> calls;
  // Returns a snapshot, so a test can inspect the calls without holding the lock while further
  // removals are still being appended.
  std::vector<json::Value> Copy() {
    std::lock_guard<std::mutex> lock(mutex);
    return calls;
  }
};

// Open() comes first in each test: it installs the recording wrapper, presses START and sets
// "inventory_". The helpers then either press through the drawn frame or read blueprints and items
// from the server and the client, so the two sides can be compared.
class TrashRoadTest : public OffscreenRoadTest {
 protected:
  void Open() {
    LaunchLateGame([this] {
      const platform::CloudFunction inner = backend_->RegisteredCloudFunction("removePlayerItems");
      ASSERT_TRUE(inner);
      // "inner" is fetched before this registration takes over the name; looked up later, it would
      // be the wrapper itself and recurse. The lambda holds its own copy of the function and a
      // shared reference to the log, so it does not depend on the fixture's members.
      backend_->RegisterCloudFunction("removePlayerItems", [inner, log = log_](platform::CloudContext& ctx) {
        {
          // The inner scope releases the lock before the real removal runs, so Copy() is not held
          // up by it. The call is logged before its outcome is known, so a removal that fails
          // counts too.
          std::lock_guard<std::mutex> lock(log->mutex);
          log->calls.push_back(ctx.args());
        }
        return inner(ctx);
      });
    });
    InstallTouches();
    ASSERT_TRUE(ClickStart());
    inventory_ = InventoryManager::Instance();
    ASSERT_NE(inventory_, nullptr);
  }
  // Draws first so the control is looked up in the current frame, and again after the tap so that
  // Drawn() sees the result. False means that no control with that text was found and nothing was
  // tapped.
  bool Press(const std::string& text) {
    Draw();
    const std::optional<engine::Vector2> at = Control(text);
    if (!at) return false;
    Tap(*at);
    Draw();
    return true;
  }
  // Taps the middle of a drawn image; false when it is not drawn or a tap there reaches
  // something else than `control`.
  bool TapOn(const engine::ui::Image& image, const engine::Component& control) {
    Draw();
    const DrawItem* item = frame_.Find(image, DrawItem::Kind::Rect);
    if (!item) return false;
    const engine::Vector2 at = Centre(item->VisibleRect());
    // The component hit must be exactly "control"; a pop-up lying over the image, or a child that
    // takes the press itself, makes this false before any tap is sent.
    if (engine::render::HitTest(frame_, at) != &control) return false;
    Tap(at);
    Draw();
    return true;
  }
  // Looks in the last drawn frame without drawing, and compares the whole text: "3 ITEMS SELECTED"
  // is not found by "ITEMS SELECTED".
  bool Drawn(const std::string& text) const {
    for (const DrawItem& item : frame_.items) {
      if (item.kind == DrawItem::Kind::Text && PlainText(item) == text) return true;
    }
    return false;
  }
  std::map<std::string, int> ServerBlueprints() {
    std::map<std::string, int> totals;
    // Kept in a local so that the nested list the loop walks stays alive. A rarity the server does
    // not list is missing from the result, not zero.
    const json::Value progress = ServerState("playerProgressData");
    for (const json::Value& entry : progress["playerBlueprints"]["blueprintCurrencies"]) {
      totals[entry["rarity"].get<std::string>()] = entry["amount"].get<int>();
    }
    return totals;
  }
  // All five keys are present even at zero, so equality with ServerBlueprints() also requires the
  // server to list all five rarities.
  std::map<std::string, int> ClientBlueprints() {
    return {{"COMMON", Player().BlueprintsCommon},
            {"UNCOMMON", Player().BlueprintsUncommon},
            {"RARE", Player().BlueprintsRare},
            {"EPIC", Player().BlueprintsEpic},
            {"LEGENDARY", Player().BlueprintsLegendary}};
  }
  bool ServerHolds(const std::string& instanceId) {
    for (const json::Value& item : ServerState("items")) {
      if (item["instanceId"] == instanceId) return true;
    }
    return false;
  }
  // The names match the server's "rarity" strings, so both sides can key the same map. RELIC falls
  // to the empty name, which is why the expected gain handles it before calling this.
  static const char* RarityName(ItemData::ItemRarity rarity) {
    switch (rarity) {
      case ItemData::ItemRarity::COMMON: return "COMMON";
      case ItemData::ItemRarity::UNCOMMON: return "UNCOMMON";
      case ItemData::ItemRarity::RARE: return "RARE";
      case ItemData::ItemRarity::EPIC: return "EPIC";
      case ItemData::ItemRarity::LEGENDARY: return "LEGENDARY";
      default: return "";
    }
  }

  InventoryManager* inventory_ = nullptr;
  // Shared with the wrapper registered in Open(), which appends to this same object.
  std::shared_ptr<RemovalLog> log_ = std::make_shared<RemovalLog>();
};

TEST_F(TrashRoadTest, ThreePicksAreDisassembledInOneRemovalAndTheCountersTakeTheServersTotals) {
  Open();
  const bool crafting = TitleData::craftingData.IsFeatureAvailable();
  ASSERT_TRUE(crafting) << "the sample title data disassemble";
  ASSERT_TRUE(Press("EQUIPMENT"));
  ASSERT_TRUE(inventory_->IsOpen());
  ASSERT_NE(inventory_->trashButton, nullptr);
  EXPECT_FALSE(Drawn("Disassemble Selected")) << "shown in trash mode only";
  EXPECT_FALSE(Drawn("CANCEL"));

  // The trash button, where it is drawn.
  const auto* trashBack = inventory_->trashButton->gameObject().GetComponent<engine::ui::Image>();
  ASSERT_TRUE(TapOn(*trashBack, *inventory_->trashButton));
  ASSERT_TRUE(inventory_->IsInTrashMode());
  EXPECT_TRUE(Drawn("Disassemble Selected"));
  EXPECT_TRUE(Drawn("CANCEL"));
  Shot("trash_mode");

  // Three storage tiles not in repair, picked where they are drawn.
  const PlayerItemsManager& items = *PlayerItemsManager::Instance();
  std::vector<std::string> picks;
  for (const auto& tile : inventory_->StorageTiles()) {
    if (picks.size() == 3) break;
    // Empty slots and tiles that are not showing cannot be tapped; the UID is what later
    // identifies the pick.
    if (!tile || tile->UID().empty() || !tile->gameObject().activeInHierarchy()) continue;
    if (tile->PlayerItem().IsItemInRepairWorkshop()) continue;
    ASSERT_TRUE(TapOn(*tile->_background, *tile->_button)) << tile->UID();
    picks.push_back(tile->UID());
    EXPECT_TRUE(tile->IsCurrentlySelected());
  }
  ASSERT_EQ(picks.size(), 3u);
  // Vector equality, so the selection must keep the order in which the tiles were tapped.
  EXPECT_EQ(inventory_->TrashSelection(), picks);
  EXPECT_TRUE(Drawn("3 ITEMS SELECTED"));
  Shot("trash_three_picked");

  // The blueprints the items give, as the server counts them.
  std::map<std::string, int> expectedGain;
  for (const std::string& id : picks) {
    const std::optional<ItemData> data = items.GetItemDataByInstanceId(id);
    ASSERT_TRUE(data) << id;
    // A relic pays ten legendary blueprints, any other item one of its own rarity. Two commons and
    // a relic give COMMON 2 and LEGENDARY 10; a legendary in place of one common would make
    // LEGENDARY 11.
    if (data->Rarity == ItemData::ItemRarity::RELIC) {
      expectedGain["LEGENDARY"] += 10;
    } else {
      expectedGain[RarityName(data->Rarity)] += 1;
    }
  }

  ASSERT_TRUE(Press("Disassemble Selected"));
  const auto* popup = client_->engine().FindObjectOfType<PopupConfirmDropMultipleItems>();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->IsOpen());
  Shot("drop_confirmation");
  EXPECT_TRUE(Drawn("DISASSEMBLING ITEMS"));
  EXPECT_TRUE(Drawn("Do you want to DISASSEMBLE 3 item(s)?"));
  std::map<std::string, int> previewed;
  for (const auto& display : popup->blueprintDisplays) {
    // Hidden rows are left out, as "expectedGain" has no entry for a rarity that gains nothing; a
    // visible row showing 0 would make the maps differ.
    if (!display->gameObject().activeInHierarchy()) continue;
    previewed[RarityName(display->_itemRarity)] = std::stoi(display->_amountText->text);
    EXPECT_TRUE(Drawn(display->_amountText->text));
  }
  EXPECT_EQ(previewed, expectedGain);
  size_t listed = 0;
  for (const auto& tile : popup->InventoryItems()) {
    if (!tile->gameObject().activeInHierarchy()) continue;
    ++listed;
    EXPECT_NE(std::find(picks.begin(), picks.end(), tile->UID()), picks.end()) << tile->UID();
  }
  EXPECT_EQ(listed, 3u);
  EXPECT_TRUE(log_->Copy().empty()) << "nothing is sent before the confirmation";

  const std::map<std::string, int> before = ServerBlueprints();
  // Both sides must agree before the press, or the wait below could end on a difference that the
  // disassembly did not cause.
  ASSERT_EQ(ClientBlueprints(), before);
  ASSERT_TRUE(Press("CONFIRM"));
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_FALSE(inventory_->IsInTrashMode());
  EXPECT_TRUE(inventory_->TrashSelection().empty());
  // The client's counters change only once the removal's result reaches it. The half second after
  // that leaves time for the tiles to settle and for a second removal, if one were sent, to be
  // logged.
  ASSERT_TRUE(StepUntil([&] { return ClientBlueprints() != before; }));
  StepSeconds(0.5);
  Draw();
  Shot("trash_after_disassembly");

  const std::vector<json::Value> removals = log_->Copy();
  ASSERT_EQ(removals.size(), 1u);
  // Compared as a JSON array, so the ids must also arrive in the order picked.
  EXPECT_EQ(removals[0]["items"], json::Value(picks));
  EXPECT_EQ(removals[0]["grantBlueprints"], json::Value(crafting));
  for (const std::string& id : picks) {
    EXPECT_FALSE(ServerHolds(id)) << id;
    EXPECT_EQ(items.GetPlayerItemIndex(id), -1) << id;
    for (const auto& tile : inventory_->StorageTiles()) {
      if (tile && tile->gameObject().activeInHierarchy()) {
        EXPECT_NE(tile->UID(), id);
      }
    }
  }
  const std::map<std::string, int> after = ServerBlueprints();
  for (const auto& [rarity, total] : after) {
    const auto gained = expectedGain.find(rarity);
    // A rarity outside "expectedGain" must not move: with 40 COMMON before and two commons picked,
    // COMMON must read 42 and the others stay level. The lookup in "before" finds its key because
    // that map matched the client's five.
    EXPECT_EQ(total - before.at(rarity), gained == expectedGain.end() ? 0 : gained->second) << rarity;
  }
  EXPECT_EQ(ClientBlueprints(), after);
  EXPECT_TRUE(reports_.empty());
}

// One stored item, opened by its tile outside trash mode: the details pop-up's drop button
// opens the same confirmation for that item alone, and CONFIRM removes just it.
TEST_F(TrashRoadTest, TheDetailsPopUpDropsTheOneItemItShows) {
  Open();
  // Not asserted here, unlike in the first test: the flag chooses the button's label below and the
  // "grantBlueprints" value expected in the call.
  const bool crafting = TitleData::craftingData.IsFeatureAvailable();
  ASSERT_TRUE(Press("EQUIPMENT"));
  ASSERT_TRUE(inventory_->IsOpen());
  ASSERT_FALSE(inventory_->IsInTrashMode());

  InventoryItem* picked = nullptr;
  for (const auto& tile : inventory_->StorageTiles()) {
    if (!tile || tile->UID().empty() || !tile->gameObject().activeInHierarchy()) continue;
    if (tile->PlayerItem().IsItemInRepairWorkshop()) continue;
    picked = tile.get();
    break;
  }
  ASSERT_NE(picked, nullptr);
  // Copied before the tap, so the checks after the removal do not read the tile again.
  const std::string id = picked->UID();
  const size_t stored = PlayerItemsManager::Instance()->StorageItems().size();
  ASSERT_TRUE(TapOn(*picked->_background, *picked->_button)) << id;
  const auto* details = client_->engine().FindObjectOfType<ItemInfoPopup>();
  ASSERT_NE(details, nullptr);
  ASSERT_TRUE(details->IsOpen());

  ASSERT_TRUE(Press(crafting ? "DISASSEMBLE" : "DROP"));
  const auto* popup = client_->engine().FindObjectOfType<PopupConfirmDropMultipleItems>();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->IsOpen());
  std::vector<std::string> listed;
  for (const auto& tile : popup->InventoryItems()) {
    if (tile->gameObject().activeInHierarchy()) listed.push_back(tile->UID());
  }
  // Exactly one active tile, and it is this item; a leftover tile from another selection would
  // fail the comparison.
  EXPECT_EQ(listed, std::vector<std::string>{id});
  EXPECT_TRUE(log_->Copy().empty()) << "nothing is sent before the confirmation";

  ASSERT_TRUE(Press("CONFIRM"));
  // Waits on the log and not on the counters, which need not change when the item is dropped
  // without blueprints. The log fills before the removal itself runs, so the half second below
  // lets the result reach the client.
  ASSERT_TRUE(StepUntil([&] { return !log_->Copy().empty(); }));
  StepSeconds(0.5);
  const std::vector<json::Value> removals = log_->Copy();
  ASSERT_EQ(removals.size(), 1u);
  EXPECT_EQ(removals[0]["items"], json::Value(std::vector<std::string>{id}));
  EXPECT_EQ(removals[0]["grantBlueprints"], json::Value(crafting));
  EXPECT_FALSE(ServerHolds(id));
  EXPECT_EQ(PlayerItemsManager::Instance()->GetPlayerItemIndex(id), -1);
  EXPECT_EQ(PlayerItemsManager::Instance()->StorageItems().size(), stored - 1) << "that item alone";
  EXPECT_EQ(ClientBlueprints(), ServerBlueprints());
  EXPECT_TRUE(reports_.empty());
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
