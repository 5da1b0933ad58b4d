// The repair workshop with the late-game player (two repairs running, one idle slot, the
// premium slot on sale) over the in-process backend, worked with the pointer in the off-screen
// window: the room's "Repairs" opens it; the slots show the server's records; the dwellers'
// share moves the end at once; a ready repair is claimed; the speed-ups, an advert and the
// premium slot are charged what the screen shows.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/ZizerizModuleData.h"
#include "core/signin/PlayerProfile.h"
#include "dwellers/DwellersManager.h"
#include "engine/Json.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "items/PlayerItemsManager.h"
#include "platform/RewardedVideo.h"
#include "player/PlayerData.h"
#include "tests/OffscreenRoadTest.h"
#include "workshops/repair/PopupRepairWorkshop.h"
#include "workshops/repair/RepairSlotController.h"
#include "zizeriz/ZizerizManager.h"
#include "zizeriz/ZizerizModule.h"
#include "zizeriz/ZizerizModuleUI.h"

namespace burrow::tests {
namespace {

namespace json = engine::json;
using engine::Vector2;
using State = RepairSlotController::RepairSlotState;

constexpr const char* kWorkshop = "zizeriz_module_2_6";
constexpr const char* kKnife = "5eed00000000008c";   // common, durability 0: 300 s, in slot 1
constexpr const char* kRifle = "5eed00000000008b";   // durability 0, in slot 2
constexpr const char* kDweller = "dweller_20";       // one of the two inside
constexpr float kReductionForTwo = 0.2f;
constexpr float kReductionForOne = 0.1f;

class RepairWorkshopRoadTest : public OffscreenRoadTest {
 protected:
  void Start(const std::function<void()>& change = {}) {
    LaunchLateGame([this, change] {
      EditState("assistantData", [](json::Value& assistant) { assistant["expiration"] = 0; });
      if (change) change();
      for (const char* f : {"claimRepairItem", "speedUpRepairSlot", "speedUpRepairSlotWatchAd", "purchaseRepairSlot"})
        CountCalls(f);
    });
    InstallTouches();
    ASSERT_TRUE(ClickStart());
  }
  PopupRepairWorkshop* Workshop() const { return PopupRepairWorkshop::Instance(); }

  void OpenWorkshop() {
    ASSERT_NO_FATAL_FAILURE(ClickRoom(kWorkshop));
    Draw();
    Shot("repair_room_panel");
    ASSERT_NO_FATAL_FAILURE(Click("Repairs"));
    StepSeconds(0.5);
    ASSERT_NE(Workshop(), nullptr);
    ASSERT_TRUE(Workshop()->IsOpen());
    Draw();
  }
  RepairSlotController& Slot(const std::string& id) const {
    for (const auto& slot : Workshop()->SlotControllers()) {
      if (slot->SlotId() == id) return *slot;
    }
    ADD_FAILURE() << "no slot " << id;
    return *Workshop()->SlotControllers().front();
  }
  int ServerHC() { return ServerState("virtualCurrency")["HC"].get<int>(); }
  // Seconds to the server's end of a slot, by the test's clock.
  double UntilEnd(const std::string& slotId) {
    return static_cast<double>(ServerRepairSlot(slotId)["expirationTimestamp"].get<int64_t>() - clock_->UtcMilliseconds()) / 1000;
  }
};

TEST_F(RepairWorkshopRoadTest, TheSlotsShowTheServersRecordsAndTheDwellersShareMovesTheEndAtOnce) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(OpenWorkshop());
  PopupRepairWorkshop& workshop = *Workshop();

  // Owned slots in game-data order, the premium slot on sale after them.
  std::vector<std::string> order;
  std::vector<State> states;
  for (const RepairSlotController* slot : workshop.ShownSlots()) {
    order.push_back(slot->SlotId());
    states.push_back(slot->State());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"repair_slot_1", "repair_slot_2", "repair_slot_3", "repair_slot_premium"}));
  EXPECT_EQ(states, (std::vector<State>{State::ACTIVE, State::ACTIVE, State::IDLE, State::UNAVAILABLE}));
  EXPECT_EQ(Slot("repair_slot_1").PlayerItemInstanceId(), ServerRepairSlot("repair_slot_1")["playerItemInstanceId"]);
  EXPECT_EQ(Slot("repair_slot_2").PlayerItemInstanceId(), ServerRepairSlot("repair_slot_2")["playerItemInstanceId"]);
  EXPECT_EQ(Drawn(*workshop.titleText), "Repair Workshop (Level 6)");
  const ZizerizModuleUI* roomUi =
      ZizerizManager::Instance()->GetZizerizModuleByUID(kWorkshop)->UI();
  ASSERT_NE(roomUi, nullptr);
  EXPECT_TRUE(roomUi->objectRepairInProgressIndicator->activeSelf()) << "the room's badge: repairs run";
  EXPECT_FALSE(roomUi->objectRepairReadyToClaimIndicator->activeSelf());
  EXPECT_EQ(Drawn(*Slot("repair_slot_3").titleText), "Empty Slot");
  EXPECT_EQ(Drawn(*Slot("repair_slot_premium").titleText), "PREMIUM SLOT");
  EXPECT_EQ(Drawn(*Slot("repair_slot_premium").buyPriceText), "250");
  Shot("repair_workshop");

  // Two dwellers inside take a fifth of the whole repair off the server's end.
  RepairSlotController& knife = Slot("repair_slot_1");
  ASSERT_EQ(knife.PlayerItemInstanceId(), kKnife);
  ASSERT_FLOAT_EQ(knife.TotalRepairDuration(), 300);
  EXPECT_NEAR(knife.RemainingTime(), UntilEnd("repair_slot_1") - kReductionForTwo * 300, 0.1);

  // One leaves: the end moves at once and that dweller stops repairing.
  std::vector<std::string> stopped;
  PopupRepairWorkshop::OnCharacterStopRepairing.Add(this, [&](UnitInfoData& d) { stopped.push_back(d.UID); });
  ZizerizModule* away = ZizerizManager::Instance()->GetZizerizModuleByUID("zizeriz_module_0_0");
  ASSERT_NE(away, nullptr);
  away->MoveDweller(kDweller, kWorkshop);
  Step();
  PopupRepairWorkshop::OnCharacterStopRepairing.RemoveAll(this);
  EXPECT_EQ(stopped, std::vector<std::string>{kDweller});
  EXPECT_NEAR(knife.RemainingTime(), UntilEnd("repair_slot_1") - kReductionForOne * 300, 0.1);

  // The reduced end comes before the server's; the slot is ready then and stays ready.
  const double readyIn = knife.RemainingTime();
  ASSERT_GT(readyIn, 0);
  StepSeconds(readyIn + 0.5);
  ASSERT_EQ(knife.State(), State::READY);
  EXPECT_GT(UntilEnd("repair_slot_1"), 20) << "ready before the server's own end";
  // The room's badge tells of it too.
  const ZizerizModuleUI* badges = ZizerizManager::Instance()->GetZizerizModuleByUID(kWorkshop)->UI();
  ASSERT_NE(badges, nullptr);
  EXPECT_TRUE(badges->objectRepairReadyToClaimIndicator->activeSelf());
  EXPECT_FALSE(badges->objectRepairInProgressIndicator->activeSelf());
  away->MoveDweller("dweller_49", kWorkshop);
  StepSeconds(1);
  EXPECT_EQ(knife.State(), State::READY);

  // The claim is accepted on the reduced time: full durability on both sides, the slot empty.
  Draw();
  ASSERT_NO_FATAL_FAILURE(ClickButton(*knife.claimButton));
  ASSERT_TRUE(StepUntil([&] { return CallsOf("claimRepairItem") == 1 && knife.State() == State::IDLE; }, 5));
  EXPECT_EQ(ServerDurability(kKnife), 5);
  EXPECT_EQ(PlayerItemsManager::Instance()->GetPlayerItemByInstanceId(kKnife).durability, 5);
  EXPECT_EQ(ServerRepairSlot("repair_slot_1")["playerItemInstanceId"], "");
  EXPECT_EQ(CallsOf("claimRepairItem"), 1);
}

TEST_F(RepairWorkshopRoadTest, SpeedUpsAnAdvertAndThePremiumSlotAreChargedWhatTheScreenShows) {
  ASSERT_NO_FATAL_FAILURE(Start([this] { EditState("virtualCurrency", [](json::Value& w) { w["HC"] = 1000; }); }));
  ASSERT_NO_FATAL_FAILURE(OpenWorkshop());
  auto& ads = dynamic_cast<platform::LocalRewardedVideo&>(platform::RewardedVideo::Current());

  // A skipped advert sends nothing; a finished one takes the server's five minutes off.
  RepairSlotController& rifle = Slot("repair_slot_2");
  ASSERT_EQ(rifle.PlayerItemInstanceId(), kRifle);
  const int64_t before = ServerRepairSlot("repair_slot_2")["expirationTimestamp"].get<int64_t>();
  const float shownBefore = rifle.RemainingTime();
  ads.SetAnswer(platform::ShowResult::Skipped);
  ASSERT_NO_FATAL_FAILURE(ClickButton(*rifle.speedUpAdButton));
  StepSeconds(1);
  EXPECT_EQ(CallsOf("speedUpRepairSlotWatchAd"), 0);
  ads.SetAnswer(platform::ShowResult::Finished);
  ASSERT_NO_FATAL_FAILURE(ClickButton(*rifle.speedUpAdButton));
  ASSERT_TRUE(StepUntil([&] { return CallsOf("speedUpRepairSlotWatchAd") == 1; }, 5));
  StepSeconds(0.5);
  EXPECT_EQ(ServerRepairSlot("repair_slot_2")["expirationTimestamp"].get<int64_t>(), before - 300000);
  // Less than five minutes were left of it: the new end makes it ready.
  ASSERT_LT(shownBefore, 300);
  EXPECT_EQ(rifle.State(), State::READY) << "the slot reads the new end";

  // The hard-currency speed-up at the price the slot shows.
  RepairSlotController& knife = Slot("repair_slot_1");
  Draw();
  const std::string shown = Drawn(*knife.speedUpGoldText);
  ASSERT_FALSE(shown.empty());
  const int hc = ServerHC();
  ASSERT_NO_FATAL_FAILURE(ClickButton(*knife.speedUpGoldButton));
  ASSERT_TRUE(StepUntil([&] { return CallsOf("speedUpRepairSlot") == 1 && knife.State() == State::IDLE; }, 5));
  EXPECT_EQ(std::to_string(hc - ServerHC()), shown);
  EXPECT_GT(hc - ServerHC(), 0);
  EXPECT_EQ(PlayerData::Instance()->HardCurrency, ServerHC());
  EXPECT_EQ(ServerDurability(kKnife), 5);
  EXPECT_EQ(PlayerItemsManager::Instance()->GetPlayerItemByInstanceId(kKnife).durability, 5);

  // The premium slot for its 250: owned and idle, nothing more on sale.
  RepairSlotController& premium = Slot("repair_slot_premium");
  const int hcBefore = ServerHC();
  ASSERT_NO_FATAL_FAILURE(ClickButton(*premium.buyButton));
  ASSERT_TRUE(StepUntil([&] { return premium.State() == State::IDLE; }, 5));
  EXPECT_EQ(hcBefore - ServerHC(), 250);
  EXPECT_EQ(ServerRepairSlot("repair_slot_premium")["slotId"], "repair_slot_premium");
  EXPECT_EQ(CallsOf("purchaseRepairSlot"), 1);
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
