// Assistant time bought in the market's store by clicks, with the late-game player and the
// in-process backend in the off-screen window: the server's expiration, the panel's Expand
// texts and countdown, and the assistant coming into the shelter. The frames are saved under
// the build's screens/ folder.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "engine/Json.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Graphic.h"
#include "market/UIStoreAssistantPanel.h"
#include "player/PlayerData.h"
#include "tests/OffscreenRoadTest.h"
#include "zizeriz/CAssistantsManager.h"

namespace burrow::tests {
namespace {

namespace json = engine::json;
using engine::render::DrawItem;

// The LL suffix makes the product 64-bit, to match the millisecond timestamps it is added to; one
// day is 86,400,000.
constexpr int64_t kDayMs = 24LL * 60 * 60 * 1000;

class AssistantStoreRoadTest : public OffscreenRoadTest {
 protected:
  // False also while there is no manager yet, so it can be asked at any point of the test.
  static bool AssistantIn() {
    const CAssistantsManager* manager = CAssistantsManager::Instance();
    return manager && manager->ActiveAssistant();
  }
};

TEST_F(AssistantStoreRoadTest, SevenDaysBoughtInTheStoreRunOnTheServerAndTheAssistantWalksIn) {
  // 1000 HC covers the dearest offer and leaves a known rest; an expiration of 0 means no
  // assistant time is running, so the panel starts with its Buy texts.
  LaunchLateGame([this] {
    EditState("virtualCurrency", [](json::Value& wallet) { wallet["HC"] = 1000; });
    EditState("assistantData", [](json::Value& assistant) { assistant["expiration"] = 0; });
  });
  InstallTouches();
  ASSERT_TRUE(ClickStart());
  ASSERT_FALSE(AssistantIn());
  TapText("MARKET");
  StepSeconds(0.5);
  TapText("STORE");
  StepSeconds(0.5);
  UIStoreAssistantPanel* panel = UIStoreAssistantPanel::Instance();
  ASSERT_NE(panel, nullptr);
  // The title data's three offers, as purchases.
  for (const char* text : {"Buy for 1 DAYS", "Buy for 3 DAYS", "Buy for 7 DAYS", "80", "200", "400"}) {
    EXPECT_TRUE(Drawn(text)) << text << " in " << Shown();
  }
  EXPECT_FALSE(Drawn("TIME LEFT")) << "no countdown before a purchase";
  Shot("assistant-store-01-offers");

  // The server stamps the purchase somewhere between this reading and the one after the wait, so
  // the two bound the expiration without knowing the exact frame.
  const int64_t before = clock_->UtcMilliseconds();
  TapText("400");
  ASSERT_TRUE(StepUntil([this] { return ServerState("virtualCurrency")["HC"] == 600; }, 5)) << Shown();
  const int64_t after = clock_->UtcMilliseconds();
  StepSeconds(0.5);
  const int64_t expiration = ServerState("assistantData")["expiration"].get<int64_t>();
  EXPECT_GE(expiration, before + 7 * kDayMs);
  EXPECT_LE(expiration, after + 7 * kDayMs);
  EXPECT_EQ(PlayerProfile::assistantData.expiration, expiration);
  EXPECT_EQ(Player().HardCurrency, 600);
  EXPECT_TRUE(AssistantIn()) << "the assistant is spawned in the shelter";

  for (const char* text : {"Expand for 1 DAYS", "Expand for 3 DAYS", "Expand for 7 DAYS", "TIME LEFT"}) {
    EXPECT_TRUE(Drawn(text)) << text << " in " << Shown();
  }
  // Reads the profile's timestamp anew at each call, so the same lambda gives the expected text
  // both now and three seconds later.
  const auto countdown = [&] {
    return UIStoreAssistantPanel::FormatTimeLeft(expiration - MyProfile::Instance()->playfabTimestamp());
  };
  const std::string first = panel->_timeLeftText->text;
  EXPECT_EQ(first, countdown());
  // Seconds after the purchase, seven days less a moment is 6 days, 23 hours and 59 minutes; the
  // seconds field is left out because it depends on the frames run.
  EXPECT_EQ(first.substr(0, 9), "06:23:59:") << first;
  EXPECT_TRUE(Drawn(first)) << Shown();
  Shot("assistant-store-02-bought");
  StepSeconds(3);
  const std::string later = panel->_timeLeftText->text;
  EXPECT_EQ(later, countdown());
  // A comparison of strings: the leading fields are still equal, so the smaller seconds sort
  // first.
  EXPECT_LT(later, first) << "it counts down";
  EXPECT_TRUE(Drawn(later)) << Shown();
  // The message is evaluated only on failure, so front() is not reached when the list is empty.
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

}  // namespace
}  // namespace burrow::tests

#endif
