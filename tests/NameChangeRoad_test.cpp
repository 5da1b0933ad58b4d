// A paid rename from the HUD, clicked and typed in the off-screen window over the late-game
// profile (past the PvP tutorial, one earlier change): the HUD's name button opens the
// pop-up at the second price, the keys type a new name (a markup character refused), the
// paid button sends it, the server charges its own second price and stores the name with its
// country, and the next opening offers the third price.

#include "tests/OffscreenRoadTest.h"

#if BURROW_HAS_WINDOW

#include <string>

#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "player/PlayerData.h"
#include "pvp/PopupChangeDisplayName.h"
#include "ui/GameHUD.h"

namespace burrow::tests {
namespace {

namespace json = engine::json;

class NameChangeRoadTest : public OffscreenRoadTest {
 protected:
  PopupChangeDisplayName& Popup() {
    PopupChangeDisplayName* popup = client_->engine().FindObjectOfType<PopupChangeDisplayName>();
    EXPECT_NE(popup, nullptr);
    return *popup;
  }
  // Keys as the window hands them on: each character as its own text event.
  void TypeKeys(const std::string& text) {
    for (char c : text) {
      input_.TextTyped(std::string(1, c));
      Step();
    }
  }
};

TEST_F(NameChangeRoadTest, APaidRenameFromTheHudIsChargedTheSecondPriceAndOffersTheThird) {
  LaunchLateGame([this] { EditState("virtualCurrency", [](json::Value& wallet) { wallet["HC"] = 1000; }); });
  InstallTouches();
  ASSERT_TRUE(ClickStart());
  // The data's prices: the late-game player made one change, so the next costs the second.
  const std::vector<int>& costs = TitleData::gameData.nameChangeCosts;
  ASSERT_GE(costs.size(), 3u);
  ASSERT_GT(costs[1], 0);
  ASSERT_NE(costs[1], costs[2]);
  ASSERT_EQ(Player().PlayerProgressData().nameChangeCount, 1);
  ASSERT_EQ(PlayerProfile::name, "Late Gamer");
  ASSERT_EQ(Player().HardCurrency, 1000);

  GameHUD* hud = GameHUD::Instance();
  ASSERT_TRUE(hud && hud->changeNameButton);
  Draw();
  Shot("name-change-00-hud");
  ASSERT_NO_FATAL_FAILURE(ClickButton(*hud->changeNameButton));
  PopupChangeDisplayName& popup = Popup();
  ASSERT_TRUE(popup.IsOpen());
  Draw();
  EXPECT_EQ(Drawn(*popup.hcCostText), std::to_string(costs[1]));
  EXPECT_EQ(frame_.Find(*popup.freeNameChangeButton), nullptr) << "no free change in paid mode";
  EXPECT_NE(frame_.Find(*popup.cancelButton), nullptr);
  EXPECT_FALSE(popup.buyNameChangeButton->interactable);

  // A click on the field, the old name rubbed out and the new one typed.
  const engine::render::DrawItem* field = frame_.Find(*popup._nameInputField);
  ASSERT_NE(field, nullptr);
  Tap(Centre(field->VisibleRect()));
  for (size_t i = 0; i < std::string("Late Gamer").size(); ++i) input_.Backspace();
  Step();
  EXPECT_EQ(popup._nameInputField->text, "");
  TypeKeys("Rover<b>7");
  EXPECT_EQ(popup._nameInputField->text, "Roverb7") << "markup characters are refused";
  EXPECT_TRUE(popup.buyNameChangeButton->interactable);
  Draw();
  EXPECT_TRUE(Drawn("Roverb7")) << Shown();
  Shot("name-change-01-typed");

  engine::LogCapture log;
  ASSERT_NO_FATAL_FAILURE(ClickButton(*popup.buyNameChangeButton));
  ASSERT_TRUE(StepUntil([&] { return !popup.IsOpen(); }, 5)) << Shown();
  EXPECT_FALSE(log.Contains("the client showed")) << "the client offered the server's price";
  EXPECT_EQ(ServerState("virtualCurrency")["HC"], 1000 - costs[1]);
  EXPECT_EQ(ServerState("displayName"), "Roverb7");
  EXPECT_EQ(ServerState("country"), "US");
  EXPECT_EQ(ServerState("playerProgressData")["nameChangeCount"], 2);
  EXPECT_EQ(Player().HardCurrency, 1000 - costs[1]);
  EXPECT_EQ(PlayerProfile::name, "Roverb7");

  // The next opening: the new name and the third price.
  ASSERT_NO_FATAL_FAILURE(ClickButton(*hud->changeNameButton));
  ASSERT_TRUE(popup.IsOpen());
  Draw();
  EXPECT_EQ(Drawn(*popup.hcCostText), std::to_string(costs[2]));
  EXPECT_EQ(popup._nameInputField->text, "Roverb7");
  Shot("name-change-02-next-price");
  ASSERT_NO_FATAL_FAILURE(ClickButton(*popup.cancelButton));
  EXPECT_FALSE(popup.IsOpen());
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

}  // namespace
}  // namespace burrow::tests

#endif
