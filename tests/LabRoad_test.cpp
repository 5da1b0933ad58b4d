// The research lab played by clicks in the drawn late-game shelter: opened from the lab room's
// panel, its running research finished on the server's clock while it is closed, a new one
// started, and a speed-up short of gold that opens the not-enough message over it.

#include "tests/OffscreenRoadTest.h"

#if BURROW_HAS_WINDOW

#include <optional>
#include <stdexcept>
#include <string>

#include "core/signin/PlayerProfile.h"
#include "engine/Json.h"
#include "engine/ui/Controls.h"
#include "core/GameEvents.h"
#include "engine/render/DrawList.h"
#include "market/PopupResourceIsNotEnough.h"
#include "workshops/powerups/PopupPowerupLab.h"
#include "workshops/powerups/PowerupManager.h"
#include "zizeriz/ZizerizManager.h"
#include "zizeriz/ZizerizModule.h"
#include "zizeriz/ZizerizModuleSelectionUI.h"

namespace burrow::tests {
namespace {

namespace json = engine::json;
using engine::Vector2;
using Type = Powerup::PowerupType;

// The uid of the module that holds the lab; ClickRoom finds the room by this string.
constexpr const char* kLabSlot = "zizeriz_module_3_5";

class LabRoadTest : public OffscreenRoadTest {
 protected:
  void SetUp() override {
    OffscreenRoadTest::SetUp();
    // The stored state is edited before ClickStart takes the player in. With HC at 0 the speed-up
    // cannot be paid for, and of the 2000 gunpowder 500 must be left at the end of the test, so
    // the research started there takes 1500.
    LaunchLateGame([this] {
      EditState("virtualCurrency", [](json::Value& wallet) { wallet["HC"] = 0; });
      EditState("playerProgressData", [](json::Value& progress) { progress["gunpowderAmount"] = 2000; });
      for (const char* f : {"PowerupFinishedLevelUp", "PowerupStartLevelUp", "PowerupSpeedupUpgrade"}) CountCalls(f);
    });
    InstallTouches();
    ASSERT_TRUE(ClickStart());
  }

  PopupPowerupLab* Lab() const { return client_->engine().FindObjectOfType<PopupPowerupLab>(); }
  PopupResourceIsNotEnough* NoGold() const { return client_->engine().FindObjectOfType<PopupResourceIsNotEnough>(); }
  static ZizerizModuleData& Slot(const std::string& uid) {
    ZizerizModuleData* data = ZizerizManager::Instance()->GetZizerizModuleDataByUID(uid);
    if (!data) throw std::out_of_range(uid);
    return *data;
  }
  // A click on the lab room, then its panel's "Lab".
  void OpenLabByClicks() {
    // A fatal assertion leaves only the function it stands in. The wrapper makes a failed click
    // end this helper as well, before Lab() is asked for its state.
    ASSERT_NO_FATAL_FAILURE(ClickRoom(kLabSlot));
    ASSERT_NO_FATAL_FAILURE(ClickText("Lab"));
    ASSERT_TRUE(Lab()->IsOpen());
  }
  void ClickText(const std::string& text) {
    // Control looks the text up among what was last drawn, so a fresh frame comes first; an old
    // one could give the place of a control that has since moved or closed.
    Draw();
    const std::optional<Vector2> at = Control(text);
    ASSERT_TRUE(at) << "no \"" << text << "\" to click among " << Shown();
    Tap(*at);
    StepSeconds(0.2);
  }
  void ClickButton(const engine::ui::Button& button) {
    Draw();
    // Find gives null for a button that is not in the frame. The tap goes to the middle of the
    // visible part, so a partly clipped button is still hit.
    const engine::render::DrawItem* item = frame_.Find(button);
    ASSERT_NE(item, nullptr) << button.gameObject().name();
    Tap(Centre(item->VisibleRect()));
    StepSeconds(0.2);
  }
  // The lab's buttons stand in the order of PowerupTypes(), so the index of a kind is also the
  // index of its tile: a kind found at 2 is button 2. A kind that is not listed throws.
  PowerupDisplay_Upgrade& Tile(Type type) {
    const auto kinds = PowerupManager::PowerupTypes();
    for (size_t i = 0; i < kinds.size(); ++i) {
      if (kinds[i] == type) return *Lab()->upgradePowerupButtons.at(i);
    }
    throw std::out_of_range("kind");
  }
  // The level the server has stored for a kind, or 0 when the player has no unlock entry for it.
  int ServerLevel(Type type) {
    const json::Value powerups = ServerState("playerPowerupsData");
    for (const json::Value& u : powerups["powerupUnlocks"]) {
      if (u["type"].get<int>() == static_cast<int>(type)) return u["level"].get<int>();
    }
    return 0;
  }
  json::Value ServerResearch() { return ServerState("playerPowerupsData")["powerupLabLevelup"]; }
};

TEST_F(LabRoadTest, TheLabFinishesItsResearchOnceWhileClosedAndStartsTheNextByClicks) {
  ASSERT_EQ(PlayerProfile::playerPowerupsData.powerupLabLevelup.size(), 1u);
  // A copy, so that the steps in between cannot change it: readyTimestamp is read again once the
  // lab has been closed.
  const PlayerPowerupData running = PlayerProfile::playerPowerupsData.powerupLabLevelup[0];
  ASSERT_EQ(running.id, "powerup_sniper_4");
  ASSERT_NO_FATAL_FAILURE(OpenLabByClicks());
  Draw();
  EXPECT_TRUE(Lab()->upgradingFooter->activeInHierarchy());
  EXPECT_FALSE(Lab()->emptyFooter->activeInHierarchy());
  EXPECT_EQ(Lab()->upgradingDisplay.levelText->text, "Level 4");
  EXPECT_TRUE(Control("SPEED UP")) << Shown();
  Shot("lab-running-research");

  // Short of gold: the message over the lab, closed back to it.
  ASSERT_NO_FATAL_FAILURE(ClickText("SPEED UP"));
  ASSERT_TRUE(NoGold()->Shown());
  Draw();
  Shot("lab-not-enough-gold");
  // The client turns the speed-up down by itself: no request has reached the server.
  EXPECT_EQ(CallsOf("PowerupSpeedupUpgrade"), 0);
  ASSERT_NO_FATAL_FAILURE(ClickText("CLOSE"));
  EXPECT_FALSE(NoGold()->Shown());
  EXPECT_TRUE(Lab()->IsOpen());

  ASSERT_NO_FATAL_FAILURE(ClickText("X"));
  ASSERT_FALSE(Lab()->IsOpen());
  // The timestamps are in milliseconds and Advance takes seconds. One second more puts the clock
  // past the end: with 90000 ms left it moves on by 91 s.
  clock_->Advance(static_cast<double>(running.readyTimestamp - clock_->UtcMilliseconds()) / 1000.0 + 1);
  ASSERT_TRUE(StepUntil([] { return PlayerProfile::playerPowerupsData.powerupLabLevelup.empty(); }, 10));
  // Two more seconds give a repeated finish call time to arrive, so the count of 1 below means
  // once and not merely once so far.
  StepSeconds(2);
  EXPECT_EQ(CallsOf("PowerupFinishedLevelUp"), 1);
  EXPECT_EQ(ServerResearch(), json::Value::array());
  ASSERT_EQ(ServerLevel(Type::SNIPER), 4);

  ASSERT_NO_FATAL_FAILURE(OpenLabByClicks());
  Draw();
  EXPECT_EQ(Tile(Type::SNIPER).levelText->text, std::to_string(ServerLevel(Type::SNIPER)));
  EXPECT_TRUE(Lab()->emptyFooter->activeInHierarchy());
  ASSERT_NO_FATAL_FAILURE(ClickButton(*Tile(Type::MEDIC).button));
  ASSERT_TRUE(Lab()->powerupUpgradePopup->IsOpen());
  Draw();
  Shot("lab-research-popup");
  ASSERT_NO_FATAL_FAILURE(ClickText("START"));
  EXPECT_FALSE(Lab()->powerupUpgradePopup->IsOpen());
  ASSERT_TRUE(StepUntil([] { return !PlayerProfile::playerPowerupsData.powerupLabLevelup.empty(); }, 10));
  EXPECT_EQ(CallsOf("PowerupStartLevelUp"), 1);
  const json::Value server = ServerResearch();
  ASSERT_EQ(server.size(), 1u);
  const PlayerPowerupData& client = PlayerProfile::playerPowerupsData.powerupLabLevelup[0];
  EXPECT_EQ(client.id, "powerup_medic_4");
  // The same id and the same end time on both sides, so client and server count down to one
  // moment.
  EXPECT_EQ(server[0]["id"], client.id);
  EXPECT_EQ(server[0]["readyTimestamp"].get<int64_t>(), client.readyTimestamp);
  EXPECT_EQ(ServerState("playerProgressData")["gunpowderAmount"].get<double>(), Player().Gunpowder);
  EXPECT_EQ(Player().Gunpowder, 500);
  // Still the one call from before: opening the lab again and starting a research did not finish
  // the old one a second time.
  EXPECT_EQ(CallsOf("PowerupFinishedLevelUp"), 1);
}

}  // namespace
}  // namespace burrow::tests

#endif
