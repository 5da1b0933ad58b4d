// The repair item picker and the item details' repair block with the late-game player over
// the in-process backend, worked with the pointer in the off-screen window: an idle slot's
// ADD ITEM lists the worn items in storage; REPAIR NOW and START REPAIR are charged what the
// picker shows, a short purse buying the rest first; the details' speed-up is charged what its
// block shows.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/signin/PlayerProfile.h"
#include "engine/Json.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "items/PlayerItemsManager.h"
#include "items/inventory/InventoryManager.h"
#include "items/inventory/InventoryWidgets.h"
#include "items/inventory/ItemInfoPopup.h"
#include "market/PopupBuySoftCurrency.h"
#include "player/PlayerData.h"
#include "tests/OffscreenRoadTest.h"
#include "workshops/repair/PopupRepairWorkshop.h"
#include "workshops/repair/PopupSelectRepairItem.h"
#include "workshops/repair/RepairSlotController.h"
#include "workshops/repair/RepairStatus.h"

namespace burrow::tests {
namespace {

namespace json = engine::json;
using engine::Vector2;
using State = RepairSlotController::RepairSlotState;

constexpr const char* kWorkshop = "zizeriz_module_2_6";
constexpr const char* kKnife = "5eed00000000008c";  // under repair in slot 1

class RepairPickerRoadTest : public OffscreenRoadTest {
 protected:
  void Start(const std::function<void()>& change = {}) {
    LaunchLateGame([this, change] {
      EditState("assistantData", [](json::Value& assistant) { assistant["expiration"] = 0; });
      if (change) change();
      for (const char* f : {"instantItemRepair", "startItemRepairs", "buySCwithHC", "speedUpRepairSlot"}) CountCalls(f);
    });
    InstallTouches();
    ASSERT_TRUE(ClickStart());
  }
  PopupRepairWorkshop& Workshop() const { return *PopupRepairWorkshop::Instance(); }
  PopupSelectRepairItem& Picker() const { return *Workshop().selectRepairItemPopup; }

  RepairSlotController& Slot(const std::string& id) const {
    for (const auto& slot : Workshop().SlotControllers()) {
      if (slot->SlotId() == id) return *slot;
    }
    ADD_FAILURE() << "no slot " << id;
    return *Workshop().SlotControllers().front();
  }
  // The idle slot's ADD ITEM, then the picker.
  void OpenPicker() {
    if (!Workshop().IsOpen()) {
      ASSERT_NO_FATAL_FAILURE(ClickRoom(kWorkshop));
      ASSERT_NO_FATAL_FAILURE(Click("Repairs"));
      StepSeconds(0.5);
    }
    ASSERT_NO_FATAL_FAILURE(ClickButton(*Slot("repair_slot_3").addItemButton));
    StepSeconds(0.3);
    ASSERT_TRUE(Picker().IsOpen());
  }
  // Taps the item's tile in the picker's list.
  void PickTile(const std::string& instanceId) {
    for (const auto& tile : Picker().itemSlots) {
      if (tile && tile->gameObject().activeInHierarchy() && tile->UID() == instanceId) {
        ASSERT_NO_FATAL_FAILURE(ClickButton(*tile->_button));
        ASSERT_EQ(Picker().SelectedItemId(), instanceId);
        Draw();
        return;
      }
    }
    FAIL() << instanceId << " is not listed";
  }
  // The listed items at durability 1, in list order.
  std::vector<std::string> ListedAtOne() const {
    std::vector<std::string> ids;
    for (const auto& tile : Picker().itemSlots) {
      if (!tile || !tile->gameObject().activeInHierarchy() || tile->UID().empty()) continue;
      if (PlayerItemsManager::Instance()->GetPlayerItemByInstanceId(tile->UID()).durability == 1) ids.push_back(tile->UID());
    }
    return ids;
  }
  // Whether a tap at the middle of `button` reaches it.
  bool Clickable(const engine::ui::Button& button) {
    Draw();
    const engine::render::DrawItem* item = frame_.Find(button);
    if (!item) return false;
    const engine::render::PixelRect r = item->VisibleRect();
    return r.w > 0 && r.h > 0 && engine::render::HitTest(frame_, Centre(r)) == &button;
  }
  // A finger drawn up the window from `from` by `by` pixels, a little each frame.
  void DragUp(Vector2 from, float by) {
    input_.PointerDown(from, frame_);
    Step();
    for (int i = 1; i <= 12; ++i) {
      input_.PointerMove({from.x, from.y - by * static_cast<float>(i) / 12});
      Step();
    }
    input_.PointerUp({from.x, from.y - by}, frame_);
    StepSeconds(0.5);
  }
  int Wallet(const char* currency) { return ServerState("virtualCurrency")[currency].get<int>(); }
};

TEST_F(RepairPickerRoadTest, TheWornItemsAreListedAndTheServerChargesWhatThePickerShows) {
  // A purse too short for any timed repair.
  ASSERT_NO_FATAL_FAILURE(Start([this] { EditState("virtualCurrency", [](json::Value& w) { w["SC"] = 10; }); }));
  ASSERT_NO_FATAL_FAILURE(OpenPicker());
  std::string firstWorn;
  for (const std::string& id : PlayerItemsManager::Instance()->StorageItems()) {
    if (PlayerItemsManager::Instance()->GetPlayerItemByInstanceId(id).durability <= 4) {
      firstWorn = id;
      break;
    }
  }
  EXPECT_EQ(Picker().SelectedItemId(), firstWorn) << "no item asked for: the first listed";
  Draw();
  Shot("repair_picker");
  const std::vector<std::string> atOne = ListedAtOne();
  ASSERT_GE(atOne.size(), 2u);
  const std::string kHazmat = atOne[0], kSword = atOne[1];

  // Repair now: the server's debit is the shown price; full durability on both sides.
  ASSERT_NO_FATAL_FAILURE(PickTile(kHazmat));
  const std::string nowPrice = Drawn(*Picker().repairNowHCCostText);
  ASSERT_FALSE(nowPrice.empty());
  const int hc = Wallet("HC");
  ASSERT_NO_FATAL_FAILURE(ClickButton(*Picker().repairNowButton));
  ASSERT_TRUE(StepUntil([&] { return CallsOf("instantItemRepair") == 1 && !Picker().IsOpen(); }, 5));
  StepSeconds(0.3);
  EXPECT_EQ(std::to_string(hc - Wallet("HC")), nowPrice);
  EXPECT_EQ(ServerItem(kHazmat)["durability"], 5);
  EXPECT_EQ(PlayerItemsManager::Instance()->GetPlayerItemByInstanceId(kHazmat).durability, 5);

  // Start repair short of soft currency: the missing part is bought, then the repair starts,
  // and the purse ends empty only when the server's cost is the shown one.
  ASSERT_NO_FATAL_FAILURE(OpenPicker());
  ASSERT_NO_FATAL_FAILURE(PickTile(kSword));
  const int shownCost = Picker().StartRepairCostSC();
  const int shownDuration = Picker().RepairDuration();
  ASSERT_GT(shownCost, 10);
  EXPECT_EQ(Drawn(*Picker().repairCostText), std::to_string(shownCost));
  ASSERT_NO_FATAL_FAILURE(ClickButton(*Picker().repairStartButton));
  StepSeconds(0.5);
  auto* buy = client_->engine().FindObjectOfType<PopupBuySoftCurrency>();
  ASSERT_NE(buy, nullptr);
  ASSERT_TRUE(buy->Shown());
  EXPECT_EQ(buy->Amount(), shownCost - 10);
  EXPECT_EQ(CallsOf("startItemRepairs"), 0);
  ASSERT_NO_FATAL_FAILURE(ClickButton(*buy->_btnBuy));
  ASSERT_TRUE(StepUntil([&] { return CallsOf("startItemRepairs") == 1 && !Picker().IsOpen(); }, 5));
  StepSeconds(0.3);
  std::vector<std::string> order;
  for (const std::string& name : CountedCalls()) {
    if (name == "buySCwithHC" || name == "startItemRepairs") order.push_back(name);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"buySCwithHC", "startItemRepairs"}));
  EXPECT_EQ(Wallet("SC"), 0);
  EXPECT_EQ(PlayerData::Instance()->Money, 0);

  // The server's slot and end; two dwellers inside leave four fifths of the time.
  const json::Value slot = ServerRepairSlot("repair_slot_3");
  EXPECT_EQ(slot["playerItemInstanceId"], kSword);
  EXPECT_NEAR(static_cast<double>(slot["expirationTimestamp"].get<int64_t>() - clock_->UtcMilliseconds()) / 1000,
              shownDuration, 1.5);
  RepairSlotController& started = Slot("repair_slot_3");
  EXPECT_EQ(started.State(), State::ACTIVE);
  EXPECT_EQ(started.PlayerItemInstanceId(), kSword);
  EXPECT_NEAR(started.RemainingTime(), 0.8 * shownDuration, 1.5);
}

TEST_F(RepairPickerRoadTest, TheItemDetailsSpeedUpIsChargedWhatItsBlockShows) {
  ASSERT_NO_FATAL_FAILURE(Start());
  auto* inventory = InventoryManager::Instance();
  auto* details = client_->engine().FindObjectOfType<ItemInfoPopup>();
  ASSERT_TRUE(inventory && details);
  ASSERT_NO_FATAL_FAILURE(Click("EQUIPMENT"));
  ASSERT_NO_FATAL_FAILURE(Click("WEAPONS"));
  Draw();
  const InventoryItem* knife = nullptr;
  for (const auto& tile : inventory->StorageTiles()) {
    if (tile && tile->gameObject().activeInHierarchy() && tile->UID() == kKnife) knife = tile.get();
  }
  ASSERT_NE(knife, nullptr) << "the knife under repair is in the weapons tab";
  // The list is long: drawn up until the knife shows.
  for (int i = 0; i < 10 && !Clickable(*knife->_button); ++i) DragUp({kWidth * 0.5f, kHeight * 0.62f}, 220);
  ASSERT_NO_FATAL_FAILURE(ClickButton(*knife->_button));
  StepSeconds(0.5);
  ASSERT_TRUE(details->IsOpen());
  auto* block = client_->engine().FindObjectOfType<RepairStatus>();
  ASSERT_NE(block, nullptr);
  Draw();
  Shot("repair_item_details");
  const std::string price = Drawn(*block->speedUpHCCostText);
  ASSERT_FALSE(price.empty()) << Shown();
  const int hc = Wallet("HC");
  ASSERT_NO_FATAL_FAILURE(ClickButton(*block->speedUpHCButton));
  ASSERT_TRUE(StepUntil([&] { return CallsOf("speedUpRepairSlot") == 1; }, 5));
  StepSeconds(0.5);
  EXPECT_EQ(std::to_string(hc - Wallet("HC")), price);
  EXPECT_GT(hc - Wallet("HC"), 0);
  EXPECT_EQ(ServerItem(kKnife)["durability"], 5);
  EXPECT_EQ(PlayerItemsManager::Instance()->GetPlayerItemByInstanceId(kKnife).durability, 5);
  EXPECT_EQ(ServerRepairSlot("repair_slot_1")["playerItemInstanceId"], "");
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
