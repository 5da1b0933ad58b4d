// The air drop's screens with the late-game player and the in-process backend, in the
// off-screen window, worked with its pointer: the HUD button counts the server's countdown,
// its panel shows the server's table, the claim plays the server's items in its pop-up.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/WindowedClient.h"
#include "core/ErrorMessagePopup.h"
#include "engine/Json.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "items/PlayerItemsManager.h"
#include "items/crates/PopupOpenCrate.h"
#include "pvp/PvpPillageReportUI.h"
#include "tests/OffscreenRoadTest.h"
#include "world/events/AirDropHUD.h"
#include "world/events/AirDropManager.h"
#include "world/events/PopupAirDropClaimReward.h"

namespace burrow::tests {
namespace {
namespace json = engine::json;
using engine::render::DrawItem;

class AirDropScreensRoadTest : public OffscreenRoadTest {
 protected:
  // The late-game player with no air drop yet (unless `change` gives one), the shelter
  // entered by START.
  void Start(const std::function<void()>& change = {}) {
    LaunchLateGame([&] {
      EditState("playerAirDropData", [](json::Value& record) { record["expirationTime"] = 0; });
      if (change) change();
      for (const char* f : {"generateAirDrop", "generateAirDropRewards", "claimAirDropRewards"}) CountCalls(f);
    });
    InstallTouches();
    ASSERT_TRUE(ClickStart());
  }
  // A long time away may start the game scene again: each is looked up when asked for.
  AirDropHUD* Hud() const { return client_->engine().FindObjectOfType<AirDropHUD>(); }
  PopupAirDropClaimReward* ClaimPopup() const { return client_->engine().FindObjectOfType<PopupAirDropClaimReward>(); }
  static AirDropManager* Manager() { return AirDropManager::Instance(); }
  bool ButtonShown() const { return Hud() && Hud()->ButtonShown(); }

  void Click(const std::string& text) {
    Draw();
    const auto at = Control(text);
    ASSERT_TRUE(at.has_value()) << "\"" << text << "\" is not drawn where it can be clicked; shown: " << Shown();
    Tap(*at);
  }
  // The text drawn for `text`'s component; empty when it is not drawn.
  std::string Drawn(const engine::ui::Text& text) const {
    const DrawItem* item = frame_.Find(text, DrawItem::Kind::Text);
    return item ? PlainText(*item) : std::string();
  }
  bool Drawn(const std::string& text) const {
    for (const DrawItem& item : frame_.items) {
      if (item.kind == DrawItem::Kind::Text && PlainText(item) == text) return true;
    }
    return false;
  }
  // The countdown texts of the server's time left, give or take a second of stepping.
  std::set<std::string> ServerCountdown() {
    const int64_t end = ServerState("playerAirDropData")["expirationTime"].get<int64_t>();
    const int64_t left = (end - clock_->UtcMilliseconds()) / 1000;
    std::set<std::string> texts;
    for (int64_t s = left - 1; s <= left + 1; ++s) texts.insert(AirDropHUD::TimerText(static_cast<float>(s)));
    return texts;
  }
  // The window's going away and coming back `seconds` later, as the window's loop tells it.
  void Away(double seconds) {
    pause_.Follow(client_->engine(), true);
    Step();
    clock_->Advance(seconds);
    Back();
  }
  // The window back after a long time away: the game signs in again and starts its scene anew.
  void Back() {
    const int before = initialized_;
    pause_.Follow(client_->engine(), false);
    ASSERT_TRUE(StepUntil([&] { return initialized_ > before; }, 30)) << "the game scene did not start again";
    StepSeconds(1.5);
    ASSERT_TRUE(ClickStart());
    // Raids on the shelter meanwhile are reported first; the player closes the report.
    StepSeconds(0.5);
    PvpPillageReportUI* report = client_->engine().FindObjectOfType<PvpPillageReportUI>();
    if (report && report->IsShown()) {
      Draw();
      ClickButton(*report->closeButton);
      Step();
      ASSERT_FALSE(report->IsShown());
    }
  }
  static std::string IconOf(const std::string& id) {
    const ItemData* data = PlayerItemsManager::Instance()->GetItemDataFromCatalog(id);
    return data ? data->IconName() : "(no template for " + id + ")";
  }

  WindowPause pause_;
};

// The whole cycle by the pointer: the countdown on the button, the draw and its badge, the
// panel with the server's table, the claim with the server's items, the next cycle.
TEST_F(AirDropScreensRoadTest, TheButtonCountsDownThePanelClaimsAndThePopUpShowsTheServersItems) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(StepUntil([this] { return ButtonShown(); }, 5));
  EXPECT_EQ(CallsOf("generateAirDrop"), 1);
  StepSeconds(0.5);
  Draw();
  Shot("airdrop_hud");
  EXPECT_TRUE(ServerCountdown().count(Drawn(*Hud()->_txtTimer))) << "drawn: " << Drawn(*Hud()->_txtTimer);
  EXPECT_FALSE(frame_.Find(*Hud()->_claimAlert->GetComponent<engine::ui::Image>(), DrawItem::Kind::Rect));

  // Past the server's end while away: the draw, and the badge on the button.
  StepSeconds(5);  // the return from the background is armed a few seconds after the start
  const int64_t end = ServerState("playerAirDropData")["expirationTime"].get<int64_t>();
  ASSERT_NO_FATAL_FAILURE(Away(static_cast<double>(end - clock_->UtcMilliseconds()) / 1000 + 1));
  ASSERT_TRUE(StepUntil([] { return Manager() && Manager()->Data.IsCollectable; }, 30));
  EXPECT_EQ(CallsOf("generateAirDropRewards"), 1);
  ASSERT_TRUE(StepUntil([this] { return ButtonShown(); }, 5));
  Draw();
  EXPECT_TRUE(frame_.Find(*Hud()->_claimAlert->GetComponent<engine::ui::Image>(), DrawItem::Kind::Rect));
  EXPECT_EQ(Drawn(*Hud()->_txtTimer), "") << "the countdown gives way to the badge";

  // The panel slides in with the server's table, row by row at its own tile.
  ASSERT_NO_FATAL_FAILURE(Click("AIR DROP"));
  StepSeconds(0.5);
  Draw();
  ASSERT_TRUE(Hud()->PopupOpen());
  const json::Value table = ServerState("playerAirDropData")["rewardsConfiguration"];
  ASSERT_FALSE(table.empty());
  static const char* kNames[] = {"", "COMMON", "UNCOMMON", "RARE"};
  for (size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(i);
    const int rarity = table[i]["rarity"].get<int>(), chance = table[i]["currentChance"].get<int>(),
              amount = table[i]["currentAmount"].get<int>();
    const AirDropInfoSlotItem& row = *Hud()->_slotsRewardConfiguration.at(i);
    if (rarity < 1 || rarity > 3 || chance == 0 || amount == 0) {
      EXPECT_EQ(Drawn(*row._txtName), "");
      continue;
    }
    EXPECT_EQ(Drawn(*row._txtName), kNames[rarity]);
    EXPECT_EQ(Drawn(*row._txtAmount), "x" + std::to_string(amount));
    EXPECT_EQ(Drawn(*row._txtChance), std::to_string(chance) + "%");
  }
  std::vector<std::string> drawn;
  const json::Value record = ServerState("playerAirDropData");
  for (const json::Value& id : record["rewardsToBeClaimed"]) drawn.push_back(id.get<std::string>());
  ASSERT_FALSE(drawn.empty());
  for (size_t i = 0; i < drawn.size() && i < Hud()->_slotsRewardToBeClaimed.size(); ++i) {
    const auto& tile = *Hud()->_slotsRewardToBeClaimed[i];
    ASSERT_TRUE(frame_.Find(*tile._imgContent, DrawItem::Kind::Rect)) << i;
    EXPECT_EQ(tile._imgContent->sprite->name, IconOf(drawn[i]));
  }
  Shot("airdrop_panel");

  // The claim: the server's items fly into the pop-up, which closes once they all landed.
  const std::set<std::string> before = ServerItemIds();
  ASSERT_NO_FATAL_FAILURE(Click("CLAIM"));
  ASSERT_TRUE(StepUntil([this] { return ClaimPopup()->Shown(); }, 5));
  EXPECT_EQ(CallsOf("claimAirDropRewards"), 1);
  EXPECT_FALSE(Hud()->PopupOpen());
  StepSeconds(0.2);
  ASSERT_NO_FATAL_FAILURE(Click("Close"));
  EXPECT_TRUE(ClaimPopup()->Shown()) << "closed before the items landed";
  ASSERT_TRUE(StepUntil([this] { return ClaimPopup()->CanClose(); }, 10));
  Draw();
  const auto& tiles = ClaimPopup()->_rewardSlots;
  for (size_t i = 0; i < tiles.size(); ++i) {
    SCOPED_TRACE(i);
    if (i >= drawn.size()) {
      EXPECT_FALSE(tiles[i]->IsShowing());
      continue;
    }
    ASSERT_TRUE(tiles[i]->IsShowing());
    EXPECT_TRUE(frame_.Find(*tiles[i]->_imgIcon, DrawItem::Kind::Rect));
    EXPECT_EQ(tiles[i]->Icon()->name, IconOf(drawn[i]));
  }
  Shot("airdrop_claim_popup");
  ASSERT_NO_FATAL_FAILURE(Click("Close"));
  EXPECT_FALSE(ClaimPopup()->Shown());
  const std::set<std::string> after = ServerItemIds();
  EXPECT_EQ(after.size(), before.size() + drawn.size());
  EXPECT_EQ(ClientItemIds(), after);
  EXPECT_FALSE(ButtonShown()) << "until the next cycle";

  // The server's next cycle, asked for 30 s after the claim, brings the button back.
  StepSeconds(26);
  EXPECT_EQ(CallsOf("generateAirDrop"), 1);
  ASSERT_TRUE(StepUntil([this] { return CallsOf("generateAirDrop") == 2 && ButtonShown(); }, 6));
  StepSeconds(0.5);
  Draw();
  EXPECT_TRUE(ServerCountdown().count(Drawn(*Hud()->_txtTimer))) << "drawn: " << Drawn(*Hud()->_txtTimer);
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

// An hour away by the window: back, the button reads the server's time left, and the
// reminder was set for the server's end.
TEST_F(AirDropScreensRoadTest, AnHourAwayTheCountdownReadsTheServersTimeLeft) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(StepUntil([this] { return ButtonShown(); }, 5));
  StepSeconds(5);
  const int64_t end = ServerState("playerAirDropData")["expirationTime"].get<int64_t>();
  pause_.Follow(client_->engine(), true);
  Step();
  bool reminded = false;
  for (const json::Value& n : Notifications()) {
    if (n.at("body").get<std::string>() != "Air Drop rewards are here! \U0001F52B") continue;
    reminded = true;
    EXPECT_NEAR(static_cast<double>(n.at("due").get<int64_t>()), static_cast<double>(end), 1500.0);
  }
  EXPECT_TRUE(reminded);
  clock_->Advance(3600);
  ASSERT_NO_FATAL_FAILURE(Back());
  ASSERT_TRUE(StepUntil([this] { return ButtonShown() && Manager()->IsEnabled(); }, 30));
  StepSeconds(0.5);
  Draw();
  EXPECT_TRUE(ServerCountdown().count(Drawn(*Hud()->_txtTimer))) << "drawn: " << Drawn(*Hud()->_txtTimer);
  EXPECT_EQ(CallsOf("generateAirDropRewards"), 0);
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

// Storage full: the claim shows the storage message and sends nothing; once an item is
// dropped through the server, the claim goes through once.
TEST_F(AirDropScreensRoadTest, AFullStorageHoldsTheClaimUntilThereIsRoom) {
  // How many the late-game player stores, from a first launch; then filled to the capacity.
  ASSERT_NO_FATAL_FAILURE(Start());
  const int capacity = PlayerItemsManager::Instance()->StorageCapacity();
  const std::vector<std::string> stored = PlayerItemsManager::Instance()->StorageItems();
  ASSERT_FALSE(stored.empty());
  ASSERT_LT(static_cast<int>(stored.size()), capacity);
  Quit();
  EditState("items", [&](json::Value& items) {
    json::Value copy;
    for (const json::Value& item : items) {
      if (item["instanceId"] == stored.front()) copy = item;
    }
    ASSERT_FALSE(copy.is_null());
    for (int i = static_cast<int>(stored.size()); i < capacity; ++i) {
      copy["instanceId"] = "filler" + std::to_string(i);
      items.push_back(copy);
    }
  });
  const std::string drawnId = json::Value(ServerState("items")[0])["id"].get<std::string>();
  EditState("playerAirDropData", [&](json::Value& record) {
    record["duration"] = 3600;
    record["expirationTime"] = clock_->UtcMilliseconds() - 1000;
    record["timestampStart"] = clock_->UtcMilliseconds() - 3601000;
    record["rewardsConfiguration"] = json::Value::parse(R"([{"rarity":1,"currentChance":100,"currentAmount":1}])");
    record["rewardsToBeClaimed"] = json::Value::array({drawnId});
  });
  ASSERT_TRUE(Launch());
  InstallTouches();
  ASSERT_TRUE(ClickStart());
  ASSERT_EQ(static_cast<int>(PlayerItemsManager::Instance()->StorageItems().size()), capacity);
  ASSERT_TRUE(StepUntil([this] { return ButtonShown() && Manager()->Data.IsCollectable; }, 5));

  ASSERT_NO_FATAL_FAILURE(Click("AIR DROP"));
  StepSeconds(0.5);
  ASSERT_NO_FATAL_FAILURE(Click("CLAIM"));
  StepSeconds(0.5);
  Draw();
  const ErrorMessagePopup* message = client_->engine().FindObjectOfType<ErrorMessagePopup>();
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->_txtMessage->text, message->_notAvailableStorageSlotsForAirDropRewards);
  EXPECT_FALSE(Drawn(*message->_txtMessage).empty()) << Shown();
  EXPECT_EQ(CallsOf("claimAirDropRewards"), 0);
  EXPECT_FALSE(ClaimPopup()->Shown());
  ASSERT_NO_FATAL_FAILURE(Click("OK"));

  // Room for the one drawn item: an item dropped through the server.
  PlayerItemsManager::Instance()->DropItems({stored.front()}, false);
  ASSERT_TRUE(StepUntil([&] { return !ServerItemIds().count(stored.front()); }, 5));
  StepSeconds(0.5);
  ASSERT_EQ(static_cast<int>(PlayerItemsManager::Instance()->StorageItems().size()), capacity - 1);
  ASSERT_NO_FATAL_FAILURE(Click("AIR DROP"));
  StepSeconds(0.5);
  ASSERT_NO_FATAL_FAILURE(Click("CLAIM"));
  ASSERT_TRUE(StepUntil([this] { return ClaimPopup()->Shown(); }, 5));
  StepSeconds(1);
  EXPECT_EQ(CallsOf("claimAirDropRewards"), 1);
  EXPECT_EQ(ClientItemIds(), ServerItemIds());
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
