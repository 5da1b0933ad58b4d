// The personal offers through the whole client and the in-process server: a won or lost
// battle activates its offer, its pictures come from the local web host, and a pack bought
// by clicks is granted once.

#include "tests/OffscreenRoadTest.h"

#if BURROW_HAS_WINDOW

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "battle/BattleManager.h"
#include "battle/screens/BattleLoseScreen.h"
#include "battle/screens/BattleWinScreen.h"
#include "core/signin/Catalog.h"
#include "core/signin/PlayerProfile.h"
#include "engine/Engine.h"
#include "market/MarketManager.h"
#include "market/Purchaser.h"
#include "market/SmartPackViews.h"
#include "market/SmartPacksManager.h"
#include "market/UIOfferImageManager.h"
#include "player/PlayerData.h"
#include "tests/BattleRoads.h"

namespace burrow::tests {
namespace {
namespace json = engine::json;

constexpr const char* kStarter = "com.burrow.pack.starter";
constexpr const char* kFieldMedic = "com.burrow.pack.field_medic";
constexpr const char* kBuilder = "com.burrow.pack.builder";

class SmartPackRoadTest : public OffscreenRoadTest {
 protected:
  void SetUp() override {
    OffscreenRoadTest::SetUp();
    closeOfferPopups_ = false;
    UIOfferImageManager::ResetForTests();  // a fresh process's caches
  }
  void TearDown() override {
    OffscreenRoadTest::TearDown();
    UIOfferImageManager::ResetForTests();
    ForgetRecoveryPlans();
  }

  // The server's offers: each pack's id and state, in its order.
  std::vector<std::pair<std::string, std::string>> ServerPacks() {
    std::vector<std::pair<std::string, std::string>> out;
    const json::Value packs = ServerState("smartPacksData");
    if (!packs.is_object() || !packs.contains("activePacks")) return out;
    for (const json::Value& pack : packs["activePacks"]) {
      out.emplace_back(pack["pack_id"].get<std::string>(), pack["state"].get<std::string>());
    }
    return out;
  }
  // The late-game shelter with the first location's points from `won` on not won yet, and
  // the starter offer used when `starterUsed` (the profile's player has used it).
  void LaunchWith(int won, bool starterUsed) {
    LaunchLateGame([&] {
      EditState("playerProgressData", [won](json::Value& progress) {
        for (json::Value& location : progress["globalLocationsProgress"]) {
          if (location["uid"] == "global_location_0") {
            location["mainProgressAmount"] = won;
            location["mainProgressCompleted"] = false;
          }
        }
      });
      EditState("smartPacksData", [starterUsed](json::Value& packs) { packs["starterPackUsed_01"] = starterUsed; });
    });
  }
  // Clicks the drawn text; false when none takes a click.
  bool Click(const std::string& text) {
    Draw();
    const auto at = Control(text);
    if (!at) return false;
    Tap(*at);
    return true;
  }
  SmartPacksManager& Packs() { return *SmartPacksManager::Instance(); }
  SmartPackPopup* Popup() { return Packs().popup(); }
  // The HUD buttons shown, by their packs.
  std::vector<std::string> ShownButtons() {
    std::vector<std::string> out;
    SmartPackButtons* bar = Packs().buttons();
    if (!bar) return out;
    for (const auto& button : bar->_buttons) {
      if (button && button->gameObject().activeInHierarchy()) out.push_back(button->packID());
    }
    return out;
  }
  // Fights the point to its end; wins by felling the enemies, loses by its time running out.
  bool Fight(const char* location, const char* pointUid, bool win) {
    PointLocationData* point = PointOnTheMap(location, pointUid);
    if (!point) return false;
    if (!win) point->BattleTime = 1;
    GoToBattle(*point);
    if (!StepUntil([] { return BattleManager::Instance() && BattleManager::Instance()->BattleStarted(); }, 10)) {
      return false;
    }
    if (win) {
      client_->engine().set_timeScale(0);
      StepSeconds(30);  // longer than the server's least time for the squad
      client_->engine().set_timeScale(1);
      if (!DefeatTheEnemies()) return false;
      auto* screen = client_->engine().FindObjectOfType<BattleWinScreen>();
      if (!screen || !StepUntil([&] { return screen->SequenceDone(); }, 15)) return false;
    } else {
      auto* screen = client_->engine().FindObjectOfType<BattleLoseScreen>();
      if (!screen || !StepUntil([&] { return screen->SequenceDone(); }, 20)) return false;
    }
    StepSeconds(1.5);
    // The way home: an item destroyed asks for an OK first.
    if (Click("OK")) StepSeconds(0.5);
    if (!Click("HOME") && !Click("BACK")) return false;
    if (!StepUntil([&] { return !client_->engine().GetSceneByName("BattleMode").has_value(); }, 5)) return false;
    StepSeconds(1);
    return Player().CurrentScreen() == PlayerData::ScreenType::ZIZERIZ;
  }
  int ServerHc() { return ServerState("virtualCurrency")["HC"].get<int>(); }
  int ServerSc() { return ServerState("virtualCurrency")["SC"].get<int>(); }
  double ServerFood() { return ServerState("playerProgressData")["foodAmount"].get<double>(); }
  int64_t ServerAssistantExpiration() { return ServerState("assistantData")["expiration"].get<int64_t>(); }
  size_t CachedFiles() {
    const auto folder = dir_ / "offers2";
    if (!std::filesystem::is_directory(folder)) return 0;
    size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) n += entry.is_regular_file() ? 1 : 0;
    return n;
  }
};

TEST_F(SmartPackRoadTest, WinningTheFirstPackPointActivatesTheStarterOfferWithItsPicturesFromTheWebHost) {
  LaunchWith(2, false);
  CountCalls("addPack");
  InstallTouches();
  ASSERT_TRUE(ClickStart());
  StepSeconds(1);
  ASSERT_FALSE(Player().BattleWasWon("local_point_0_2"));
  EXPECT_EQ(CallsOf("addPack"), 0) << "no offer before its point is won";
  EXPECT_TRUE(ServerPacks().empty());

  ASSERT_TRUE(Fight("global_location_0", "local_point_0_2", true));
  ASSERT_TRUE(StepUntil([&] { return Popup() && Popup()->visible(); }, 10)) << Shown();
  EXPECT_EQ(CallsOf("addPack"), 1);
  const auto packs = ServerPacks();
  ASSERT_EQ(packs.size(), 1u);
  EXPECT_EQ(packs[0], (std::pair<std::string, std::string>{kStarter, "ACTIVE"}));
  // Its three pictures, fetched from the web host and kept on disk.
  EXPECT_TRUE(UIOfferImageManager::backgrounds.count(kStarter));
  ASSERT_TRUE(StepUntil([&] { return UIOfferImageManager::buttonIcons.count(kStarter) > 0; }, 5));
  EXPECT_GE(CachedFiles(), 2u);
  EXPECT_EQ(Popup()->currentPackID(), kStarter);
  const auto* pack = Catalog::Instance()->GetSmartPack(kStarter).get();
  ASSERT_NE(pack, nullptr);
  Draw();
  Shot("smart_pack_popup");
  EXPECT_TRUE(Drawn(pack->name)) << Shown();
  EXPECT_TRUE(Drawn(pack->description)) << Shown();
  // Closed, the offer waits on the HUD's button.
  TapText("X");
  ASSERT_TRUE(StepUntil([&] { return ShownButtons() == std::vector<std::string>{kStarter}; }, 5));
  // A later won battle asks again: the starter offer comes by itself once a start.
  Packs().CheckFirstStarterPack();
  StepSeconds(3);
  EXPECT_FALSE(Popup()->visible()) << "shown once";
  EXPECT_EQ(CallsOf("addPack"), 1);
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

TEST_F(SmartPackRoadTest, TheStarterOfferBoughtByClicksIsGrantedOnceWithTheServersTotals) {
  LaunchWith(10, false);  // its first pack point is won: the offer comes at the start
  CountCalls("consumePacks");
  InstallTouches();
  ASSERT_TRUE(ClickStart());
  ASSERT_TRUE(StepUntil([&] { return Popup() && Popup()->visible() && Purchaser::Instance().IsInitialized(); }, 10))
      << Shown();
  ASSERT_EQ(Popup()->currentPackID(), kStarter);
  const auto* pack = Catalog::Instance()->GetSmartPack(kStarter).get();
  ASSERT_NE(pack, nullptr);
  const int hc = ServerHc(), sc = ServerSc();
  const double food = ServerFood();
  const int64_t assistant = ServerAssistantExpiration();
  const std::set<std::string> items = ServerItemIds();

  Draw();
  ASSERT_TRUE(Click(Popup()->_txtNewPrice->text)) << Shown();
  ASSERT_TRUE(StepUntil([&] { return CallsOf("consumePacks") == 1 && ShownButtons().empty(); }, 10));
  StepSeconds(3);  // the counters count to the reply's totals
  EXPECT_EQ(CallsOf("consumePacks"), 1);
  EXPECT_FALSE(Popup()->visible());

  // The server granted the pack's contents, once.
  EXPECT_GT(ServerHc(), hc);
  EXPECT_EQ(ServerSc(), sc + pack->CustomData.scAmount);
  EXPECT_DOUBLE_EQ(ServerFood(), food + pack->CustomData.foodAmount);
  EXPECT_GE(ServerAssistantExpiration(), std::max<int64_t>(assistant, 0) + pack->CustomData.assistantTime);
  int owed = 0;
  for (const auto& item : pack->CustomData.items) owed += item.amount;
  EXPECT_EQ(static_cast<int>(ServerItemIds().size() - items.size()), owed);
  EXPECT_TRUE(ServerState("smartPacksData")["starterPackUsed_01"].get<bool>());
  EXPECT_EQ(ServerPacks(), (std::vector<std::pair<std::string, std::string>>{{kStarter, "CONSUMED"}}));
  // The client shows the reply's totals.
  EXPECT_EQ(Player().HardCurrency, ServerHc());
  EXPECT_EQ(Player().Money, ServerSc());
  EXPECT_EQ(ClientItemIds(), ServerItemIds());
  bool tracked = false;
  for (const json::Value& line : AnalyticsLines()) {
    tracked = tracked || (line.dump().find("store_pack_purchased") != std::string::npos &&
                          line.dump().find(kStarter) != std::string::npos);
  }
  EXPECT_TRUE(tracked);
  EXPECT_TRUE(ShownButtons().empty());

  // A relaunch grants nothing more.
  const int hcAfter = ServerHc(), scAfter = ServerSc();
  const size_t itemsAfter = ServerItemIds().size();
  Quit();
  ASSERT_TRUE(Launch());
  ASSERT_TRUE(ClickStart());
  StepSeconds(3);
  EXPECT_EQ(ServerHc(), hcAfter);
  EXPECT_EQ(ServerSc(), scAfter);
  EXPECT_EQ(ServerItemIds().size(), itemsAfter);
  EXPECT_FALSE(Popup() && Popup()->visible()) << "a used starter offer is not offered again";
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

TEST_F(SmartPackRoadTest, ALostBattleAtAListedPointAddsItsOfferAtTheNextReturnHomeOnly) {
  LaunchWith(10, true);
  CountCalls("addPack");
  InstallTouches();
  ASSERT_TRUE(ClickStart());
  StepSeconds(1);
  ASSERT_EQ(CallsOf("addPack"), 0);
  ASSERT_TRUE(Fight("global_location_1", "local_point_1_4", false));
  ASSERT_TRUE(StepUntil([&] { return CallsOf("addPack") == 1; }, 5));
  StepSeconds(2);
  EXPECT_EQ(ServerPacks(), (std::vector<std::pair<std::string, std::string>>{{kFieldMedic, "ACTIVE"}}));
  // The next return to the shelter finds the keys reset.
  GameEvents::OnChangeGameView.Invoke();
  StepSeconds(1);
  GameEvents::OnChangeGameView.Invoke();
  StepSeconds(2);
  ASSERT_EQ(Player().CurrentScreen(), PlayerData::ScreenType::ZIZERIZ);
  EXPECT_EQ(CallsOf("addPack"), 1);
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

TEST_F(SmartPackRoadTest, AnActiveOfferAtTheStartIsGrantedNothingUntilBoughtInTheStoresSlot) {
  LaunchLateGame([&] {
    const int64_t now = clock_->UtcMilliseconds();
    json::Value packs = {{"starterPackUsed_01", true},
                         {"starterPackUsed_02", false},
                         {"starterPackUsed_03", false},
                         {"marketPackIndex", 0},
                         {"activePacks", json::Value::array({json::Value{{"pack_id", kBuilder},
                                                                          {"state", "ACTIVE"},
                                                                          {"started", now},
                                                                          {"expiration", now + 86400000},
                                                                          {"regenerationDelay", 604800000}}})}};
    backend_->SetPlayerState(PlayerId(), "smartPacksData", packs);
    CountCalls("consumePacks");  // the start sends one
  });
  const int hc = ServerHc(), sc = ServerSc();
  const double food = ServerFood();
  const size_t items = ServerItemIds().size();
  InstallTouches();
  ASSERT_TRUE(ClickStart());
  ASSERT_TRUE(StepUntil([&] { return CallsOf("consumePacks") == 1; }, 5));
  StepSeconds(3);
  EXPECT_EQ(ServerHc(), hc);
  EXPECT_EQ(ServerSc(), sc);
  EXPECT_DOUBLE_EQ(ServerFood(), food);
  EXPECT_EQ(ServerItemIds().size(), items);
  EXPECT_EQ(Player().HardCurrency, hc);
  EXPECT_EQ(ServerPacks(), (std::vector<std::pair<std::string, std::string>>{{kBuilder, "ACTIVE"}}));
  // The market's offer opens in the pop-up (its pictures came at the first launch); closed,
  // the store offers it in its slot, bought there by clicks.
  ASSERT_TRUE(Popup()->visible());
  EXPECT_EQ(Popup()->currentPackID(), kBuilder);
  TapText("X");
  StepSeconds(0.5);
  ASSERT_FALSE(Popup()->visible());
  // Its HUD button, with its countdown, opens it again.
  ASSERT_TRUE(StepUntil([&] { return ShownButtons() == std::vector<std::string>{kBuilder}; }, 5));
  Draw();
  Shot("smart_pack_hud_button");
  SmartPackButton* button = Packs().buttons()->_buttons.front().get();
  EXPECT_TRUE(Drawn(button->_txtTimeLeft->text)) << Shown();
  Tap(Centre(frame_.Find(*button->_buttonImage)->VisibleRect()));
  ASSERT_TRUE(Popup()->visible()) << Shown();
  TapText("X");
  StepSeconds(0.5);
  TapText("MARKET");
  StepSeconds(0.5);
  TapText("STORE");
  StepSeconds(0.5);
  MarketSmartPackSlot* slot = MarketManager::Instance()->SmartPackSlot();
  ASSERT_NE(slot, nullptr);
  ASSERT_TRUE(slot->gameObject().activeInHierarchy()) << Shown();
  EXPECT_EQ(slot->currentPackID(), kBuilder);
  Draw();
  Shot("smart_pack_store_slot");
  EXPECT_TRUE(Drawn(slot->_txtTimeLeftText->text)) << Shown();
  const auto* pack = Catalog::Instance()->GetSmartPack(kBuilder).get();
  ASSERT_NE(pack, nullptr);
  ASSERT_TRUE(Click(slot->_txtNewPrice->text)) << Shown();
  ASSERT_TRUE(StepUntil([&] { return CallsOf("consumePacks") == 2; }, 10));
  StepSeconds(2);
  EXPECT_EQ(ServerPacks(), (std::vector<std::pair<std::string, std::string>>{{kBuilder, "CONSUMED"}}));
  EXPECT_EQ(ServerSc(), sc + pack->CustomData.scAmount);
  EXPECT_GT(ServerHc(), hc);
  EXPECT_EQ(Player().HardCurrency, ServerHc());
  EXPECT_FALSE(slot->gameObject().activeInHierarchy()) << "nothing left to offer";
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
