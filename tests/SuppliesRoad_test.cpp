// The supplies workshop screen with the late-game player (storage 9 of 9) over the in-process
// backend, worked with the pointer in the off-screen window: the room's opener opens it, a
// full storage refuses to produce, and with room made on the server a production, the
// queue's speed-up and a loadout edit show and send what the server keeps.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/ZizerizModuleData.h"
#include "core/GameEvents.h"
#include "core/Utils.h"
#include "core/signin/PlayerProfile.h"
#include "engine/Json.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "market/PopupResourceIsNotEnough.h"
#include "player/PlayerData.h"
#include "tests/OffscreenRoadTest.h"
#include "ui/services/WarningEvents.h"
#include "workshops/powerups/PowerupDisplays.h"
#include "workshops/powerups/PowerupManager.h"
#include "workshops/powerups/PowerupScreenHooks.h"
#include "workshops/powerups/PowerupZizerizUI.h"
#include "zizeriz/ZizerizManager.h"
#include "zizeriz/ZizerizModule.h"
#include "zizeriz/ZizerizModuleUI.h"

namespace burrow::tests {
namespace {

namespace json = engine::json;
using engine::Vector2;

// The room clicked in OpenScreen and the one whose badge is read after a production must be the
// same, so both go through this UID.
constexpr const char* kWorkshop = "zizeriz_module_3_4";

// Flattens each server record to "id@readyTimestamp", so id "a" ready at 5000 becomes "a@5000".
// Order and duplicates are kept, so comparing two results also compares the order of the records.
std::vector<std::string> Records(const json::Value& list) {
  std::vector<std::string> out;
  for (const json::Value& r : list) out.push_back(r["id"].get<std::string>() + "@" + std::to_string(r["readyTimestamp"].get<int64_t>()));
  return out;
}
// The same flattening for the client's records. Both overloads have to build the text alike, or
// equal lists would compare as different.
std::vector<std::string> Records(const std::vector<PlayerPowerupData>& list) {
  std::vector<std::string> out;
  for (const PlayerPowerupData& r : list) out.push_back(r.id + "@" + std::to_string(r.readyTimestamp));
  return out;
}

// Start has to run first, then OpenScreen; the tests use Screen() only after OpenScreen has
// checked it for null. The two members at the end collect what the client's events report, so a
// test can tell a refusal in the client from a call that reached the server.
class SuppliesRoadTest : public OffscreenRoadTest {
 protected:
  // The late-game player in the shelter; `freed` ready records taken off the server's storage.
  void Start(int freed, int hc = -1) {
    LaunchLateGame([this, freed, hc] {
      EditState("assistantData", [](json::Value& assistant) { assistant["expiration"] = 0; });
      EditState("playerPowerupsData", [this, freed](json::Value& data) {
        json::Value kept = json::Value::array();
        int left = freed;
        for (const json::Value& r : data["powerupStorage"]) {
          // Only records already ready on the test's clock are dropped, the first ones in stored
          // order, so productions still under way stay queued. With fewer ready records than
          // `freed`, fewer are taken off.
          if (left > 0 && r["readyTimestamp"].get<int64_t>() <= clock_->UtcMilliseconds()) {
            --left;
            continue;
          }
          kept.push_back(r);
        }
        data["powerupStorage"] = kept;
      });
      // The default of -1 leaves the wallet as the profile has it; 0 is a real amount and empties
      // it.
      if (hc >= 0) EditState("virtualCurrency", [hc](json::Value& wallet) { wallet["HC"] = hc; });
      for (const char* f : {"PowerupEnqueue", "PowerupUpdateLoadout", "PowerupSpeedupCraft"}) CountCalls(f);
    });
    InstallTouches();
    ASSERT_TRUE(ClickStart());
    // Added after the start click, so a warning raised during the launch is not recorded.
    WarningEvents::ShowGenericWarningMessage.Add(this, [this](std::string w) { warnings_.push_back(w); });
    GameEvents::OnErrorHardCurrencyNotEnough.Add(this, [this] { ++hcShort_; });
  }
  void TearDown() override {
    // The handlers capture this fixture, while the events are reached without any object of the
    // test. They are removed before the base tears down, so that no later event calls into a
    // destroyed fixture.
    WarningEvents::ShowGenericWarningMessage.RemoveAll(this);
    GameEvents::OnErrorHardCurrencyNotEnough.RemoveAll(this);
    OffscreenRoadTest::TearDown();
  }
  PowerupZizerizUI* Screen() const { return client_->engine().FindObjectOfType<PowerupZizerizUI>(); }

  // The room, its panel's "Supplies" opener, the screen.
  void OpenScreen() {
    // A failed ASSERT leaves only the function it stands in. The wrapper makes this helper stop
    // too, and the tests wrap the helper for the same reason.
    ASSERT_NO_FATAL_FAILURE(ClickRoom(kWorkshop));
    // The hook may be unset, and calling an empty one would fail, so it is tested first and then
    // has to yield an object.
    engine::GameObject* opener = PowerupScreenHooks::suppliesOpener ? PowerupScreenHooks::suppliesOpener() : nullptr;
    ASSERT_NE(opener, nullptr);
    ASSERT_NO_FATAL_FAILURE(Click("Supplies"));
    StepSeconds(0.5);
    ASSERT_NE(Screen(), nullptr);
    ASSERT_TRUE(Screen()->IsOpen());
  }
  // The first produce tile's pop-up, then its produce button.
  void ProduceFirstKind() {
    // Needs the screen open with its production panel closed. The final half second gives the
    // request time to be answered, as the caller checks the server's state straight after.
    ASSERT_NO_FATAL_FAILURE(Click("PRODUCE"));
    ASSERT_TRUE(Screen()->IsProductionPanelShown());
    ASSERT_NO_FATAL_FAILURE(ClickButton(*Screen()->producePowerupButtons.front()->button));
    ASSERT_TRUE(Screen()->powerupZizerizUIPopup->IsOpen());
    ASSERT_NO_FATAL_FAILURE(ClickButton(*Screen()->powerupZizerizUIPopup->buyButton));
    StepSeconds(0.5);
  }
  int StoredHC() { return ServerState("virtualCurrency")["HC"].get<int>(); }

  std::vector<std::string> warnings_;
  int hcShort_ = 0;
};

// Start(0) frees nothing, so all nine places stay taken. The refusal must come from the client:
// one warning and no enqueue call.
TEST_F(SuppliesRoadTest, TheRoomOpensTheScreenAndAFullStorageRefusesToProduce) {
  ASSERT_NO_FATAL_FAILURE(Start(0));
  ASSERT_NO_FATAL_FAILURE(OpenScreen());
  StepSeconds(0.5);
  Draw();
  Shot("supplies_screen");
  PowerupZizerizUI& ui = *Screen();
  const json::Value server = ServerState("playerPowerupsData");
  // The server's list holds ready and unfinished records together, so the number drawn counts the
  // queue as well; stored and queued tiles add up to 9.
  EXPECT_EQ(Drawn(*ui.currentStorageUsedText), std::to_string(server["powerupStorage"].size()));
  EXPECT_EQ(Drawn(*ui.maxStorageText), "/9");
  EXPECT_EQ(ui.ShownStored().size() + ui.ShownQueued().size(), 9u);
  ASSERT_NO_FATAL_FAILURE(Click("PRODUCE"));
  Draw();
  Shot("supplies_production");
  ASSERT_NO_FATAL_FAILURE(ClickButton(*ui.producePowerupButtons.front()->button));
  Draw();
  Shot("supplies_popup");
  ASSERT_TRUE(ui.powerupZizerizUIPopup->IsOpen());
  ASSERT_NO_FATAL_FAILURE(ClickButton(*ui.powerupZizerizUIPopup->buyButton));
  StepSeconds(1);
  EXPECT_EQ(warnings_, std::vector<std::string>{"No storage space available"});
  EXPECT_EQ(CallsOf("PowerupEnqueue"), 0);
  EXPECT_TRUE(ui.powerupZizerizUIPopup->IsOpen()) << "a refused production leaves the pop-up open";
}

// Start(2) leaves 7 of the 9 records; one production makes 8, which is both the number drawn and,
// after the speed-up, the count of stored tiles.
TEST_F(SuppliesRoadTest, AProductionAndTheSpeedUpShowWhatTheServerCharged) {
  ASSERT_NO_FATAL_FAILURE(Start(2));
  ASSERT_NO_FATAL_FAILURE(OpenScreen());
  PowerupZizerizUI& ui = *Screen();
  const double gunpowderBefore = ServerState("playerProgressData")["gunpowderAmount"].get<double>();
  ASSERT_NO_FATAL_FAILURE(ProduceFirstKind());
  ASSERT_EQ(CallsOf("PowerupEnqueue"), 1);
  EXPECT_FALSE(ui.powerupZizerizUIPopup->IsOpen());
  const double gunpowderAfter = ServerState("playerProgressData")["gunpowderAmount"].get<double>();
  EXPECT_LT(gunpowderAfter, gunpowderBefore);
  // The server keeps fractions of gunpowder and the client the whole part: 1234.7 there has to be
  // 1234 here.
  EXPECT_EQ(Player().Gunpowder, static_cast<float>(std::floor(gunpowderAfter)));
  const json::Value server = ServerState("playerPowerupsData");
  EXPECT_EQ(Records(server["powerupStorage"]), Records(PowerupManager::Instance()->GetStoredPowerupsData()));
  int64_t furthest = 0;
  for (const json::Value& r : server["powerupStorage"]) furthest = std::max(furthest, r["readyTimestamp"].get<int64_t>());
  EXPECT_EQ(ui.FurthestTimestamp(), furthest);
  Draw();
  EXPECT_EQ(Drawn(*ui.currentStorageUsedText), "8");

  // Closed, the room's badge shows the production's head as it counts down.
  ui.CloseProductionPanel();
  ASSERT_NO_FATAL_FAILURE(ClickButton(*ui.closeButton));
  ASSERT_FALSE(ui.IsOpen());
  StepSeconds(1.5);
  const ZizerizModule* room = ZizerizManager::Instance()->GetZizerizModuleByUID(kWorkshop);
  // Checked from left to right, so a null room or UI ends the test before the badge is
  // dereferenced.
  ASSERT_TRUE(room && room->UI() && room->UI()->_powerupDisplayer);
  const PowerupDisplay_Queued& badge = *room->UI()->_powerupDisplayer;
  // No step runs between here and the comparison of the drawn time, so the text and
  // RemainingSeconds() belong to the same moment.
  const PowerupCrafting* head = PowerupManager::Instance()->GetCurrentCraftingPowerup();
  ASSERT_NE(head, nullptr);
  EXPECT_TRUE(badge.gameObject().activeInHierarchy());
  EXPECT_EQ(badge.Crafting().EndTimestamp, head->EndTimestamp);
  EXPECT_GT(badge.Progress(), 0.0f) << "the badge follows the head's ticks";
  Draw();
  ASSERT_TRUE(frame_.Find(*badge.powerupImage, engine::render::DrawItem::Kind::Rect));
  EXPECT_EQ(Drawn(*badge.progressTimeText), Utils::FormatTime(head->RemainingSeconds()));
  Shot("supplies_room_badge");
  ASSERT_NO_FATAL_FAILURE(Click("Supplies"));
  StepSeconds(0.5);
  ASSERT_TRUE(ui.IsOpen());

  // The whole queue finished now, at the price drawn.
  ASSERT_NO_FATAL_FAILURE(ui.CloseProductionPanel());
  Step();
  Draw();
  Shot("supplies_queue");
  // Read before the click, as the queue is gone afterwards. The price is then checked against the
  // drop in the server's wallet: 500 before and 488 after needs "12" drawn.
  const std::string shown = Drawn(*ui.speedUpCostText);
  const int hcBefore = StoredHC();
  ASSERT_NO_FATAL_FAILURE(ClickButton(*ui.speedUpQueueButton));
  StepSeconds(1);
  ASSERT_EQ(CallsOf("PowerupSpeedupCraft"), 1);
  EXPECT_EQ(shown, std::to_string(hcBefore - StoredHC()));
  EXPECT_EQ(Player().HardCurrency, StoredHC());
  // The server ends the queue at its own now, which the client's clock reaches within a tick.
  EXPECT_TRUE(StepUntil([&ui] { return ui.ShownQueued().empty(); }, 2));
  EXPECT_EQ(ui.ShownStored().size(), 8u);
}

TEST_F(SuppliesRoadTest, ALoadoutEditIsSavedOnceWhenTheScreenCloses) {
  ASSERT_NO_FATAL_FAILURE(Start(2));
  ASSERT_NO_FATAL_FAILURE(OpenScreen());
  PowerupZizerizUI& ui = *Screen();
  ASSERT_FALSE(ui.ShownEquipped().empty());
  ASSERT_NO_FATAL_FAILURE(ClickButton(*ui.ShownEquipped().front()->button));
  Draw();
  Shot("supplies_menu");
  ASSERT_NO_FATAL_FAILURE(Click("Remove"));
  // Guards the back() below, which is undefined on an empty list.
  ASSERT_FALSE(ui.ShownStored().empty());
  ASSERT_NO_FATAL_FAILURE(ClickButton(*ui.ShownStored().back()->button));
  ASSERT_NO_FATAL_FAILURE(Click("Add"));
  EXPECT_EQ(CallsOf("PowerupUpdateLoadout"), 0) << "nothing is sent while editing";
  ASSERT_NO_FATAL_FAILURE(ClickButton(*ui.closeButton));
  StepSeconds(1);
  EXPECT_FALSE(ui.IsOpen());
  // Two edits, a removal and an addition, go out as one call on closing. The server, the manager
  // and the profile must then agree on the equipped records, order included.
  EXPECT_EQ(CallsOf("PowerupUpdateLoadout"), 1);
  const json::Value server = ServerState("playerPowerupsData");
  EXPECT_EQ(Records(server["powerupEquipped"]), Records(PowerupManager::Instance()->GetEquippedPowerupsData()));
  EXPECT_EQ(Records(server["powerupStorage"]), Records(PowerupManager::Instance()->GetStoredPowerupsData()));
  EXPECT_EQ(Records(server["powerupEquipped"]), Records(PlayerProfile::playerPowerupsData.powerupEquipped));
}

// Nothing is freed, so the queue survives, and the wallet is set to 0, so a price cannot be paid.
TEST_F(SuppliesRoadTest, ASpeedUpShortOfHardCurrencyShowsTheMessageAndItsCloseReturnsToTheScreen) {
  ASSERT_NO_FATAL_FAILURE(Start(0, 0));
  ASSERT_NO_FATAL_FAILURE(OpenScreen());
  PowerupZizerizUI& ui = *Screen();
  ASSERT_FALSE(ui.ShownQueued().empty());
  Draw();
  // A free speed-up would need no hard currency, and the shortage tested here would not arise.
  ASSERT_NE(Drawn(*ui.speedUpCostText), "FREE");
  ASSERT_NO_FATAL_FAILURE(ClickButton(*ui.speedUpQueueButton));
  StepSeconds(1);
  EXPECT_EQ(hcShort_, 1);
  EXPECT_EQ(CallsOf("PowerupSpeedupCraft"), 0);
  // The drawn message over the screen; its close goes back to the screen.
  PopupResourceIsNotEnough* message = client_->engine().FindObjectOfType<PopupResourceIsNotEnough>();
  ASSERT_NE(message, nullptr);
  ASSERT_TRUE(message->Shown());
  Draw();
  ASSERT_TRUE(message->_txtTitle && frame_.Find(*message->_txtTitle, engine::render::DrawItem::Kind::Text));
  EXPECT_EQ(Drawn(*message->_txtTitle), "BUY GOLD");
  const std::optional<Vector2> close = Control("CLOSE");
  ASSERT_TRUE(close);
  Tap(*close);
  Step();
  EXPECT_FALSE(message->Shown());
  EXPECT_TRUE(ui.IsOpen());
  // Checked again after the close: dismissing the message must not send the speed-up.
  EXPECT_EQ(CallsOf("PowerupSpeedupCraft"), 0);
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
