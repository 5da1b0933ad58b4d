// Roads of the crates, lootboxes and fragments, clicked in the off-screen window on the
// late-game profile: the advert crate watched and opened, a crate refused for want of
// storage, a lootbox bought with hard currency, and the fragments completed after a win.
// The server's state is read after each step; each step's frame is saved under screens/.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameEvents.h"
#include "core/signin/TitleData.h"
#include "engine/Log.h"
#include "engine/render/DrawList.h"
#include "items/PlayerItemsManager.h"
#include "items/crates/FragmentsManager.h"
#include "items/crates/PopupOpenCrate.h"
#include "market/MarketManager.h"
#include "market/SlotMarketCrate.h"
#include "platform/RewardedVideo.h"
#include "player/PlayerData.h"
#include "tests/BattleRoads.h"
#include "tests/OffscreenRoadTest.h"
#include "ui/AlertManager.h"
#include "ui/GameHUD.h"
#include "world/map/GlobalLocationsManager.h"

namespace burrow::tests {
namespace {

namespace json = engine::json;
using engine::render::DrawItem;

class CratesRoadTest : public OffscreenRoadTest {
 protected:
  void SetUp() override {
    OffscreenRoadTest::SetUp();
    GameEvents::OnCrateWasOpenedByPlayer.Add(this, [this](PlayerCrateRewardData crate, std::vector<PlayerItem>& items) {
      opened_.push_back(crate);
      received_ = items;
    });
  }
  void TearDown() override {
    GameEvents::OnCrateWasOpenedByPlayer.RemoveAll(this);
    OffscreenRoadTest::TearDown();
  }

  // The footer's market button: the store panel, its crates in sight.
  void OpenMarket() {
    TapText("MARKET");
    StepSeconds(0.5);
  }
  static int Calls(const engine::LogCapture& log, const std::string& function) {
    const std::string line = "functionName: <i>" + function + "</i>";
    return static_cast<int>(std::count_if(log.entries().begin(), log.entries().end(),
                                          [&](const engine::LogEntry& e) { return e.text.find(line) != std::string::npos; }));
  }
  json::Value ServerCrate(const std::string& type) {
    const json::Value crates = ServerState("playerCratesData");
    for (const json::Value& crate : crates["crates"]) {
      if (crate["type"] == type) return crate;
    }
    return json::Value();
  }
  PopupOpenCrate& Opening() { return *client_->engine().FindObjectOfType<PopupOpenCrate>(); }
  // The reward tiles show the reply's amounts and one tile per received item.
  void ExpectTilesOfTheReply() {
    ASSERT_FALSE(opened_.empty());
    const PlayerCrateRewardData& reply = opened_.back();
    std::vector<std::string> expected;
    for (int amount : {reply.sc, reply.food, reply.hc, reply.gunpowder}) {
      if (amount > 0) expected.push_back("x " + std::to_string(amount));
    }
    std::vector<std::string> shown;
    size_t items = 0;
    for (const auto& tile : Opening().SlotPool()) {
      if (!tile || !tile->IsShowing()) continue;
      if (tile->Type() == PopupCrateRewardSlot::TypeCreateReward::ITEM) {
        ++items;
      } else {
        shown.push_back(tile->_txtAmount->text);
        EXPECT_TRUE(Drawn(tile->_txtAmount->text)) << Shown();
      }
    }
    std::sort(expected.begin(), expected.end());
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(items, received_.size());
  }
  void ExpectReceivedInStorage() {
    const std::set<std::string> server = ServerItemIds();
    const std::vector<std::string>& storage = PlayerItemsManager::Instance()->StorageItems();
    for (const PlayerItem& item : received_) {
      SCOPED_TRACE(item.instanceId);
      EXPECT_TRUE(server.count(item.instanceId));
      EXPECT_NE(std::find(storage.begin(), storage.end(), item.instanceId), storage.end());
    }
  }

  // Free storage places and resource room for any reward, so that no warning comes first.
  void RoomForTheReward() {
    PlayerItemsManager& items = *PlayerItemsManager::Instance();
    items._storageMaxCapacity = static_cast<int>(items.StorageItems().size()) + 20;
    Player().MaxMoneyCapacity = Player().MaxFoodCapacity = Player().MaxGunpowderCapacity = 1e9f;
  }

  std::vector<PlayerCrateRewardData> opened_;
  std::vector<PlayerItem> received_;
};

TEST_F(CratesRoadTest, TheAdvertCrateOneAdvertShortIsWatchedOpenedAndPaysTheServersReward) {
  LaunchLateGame([this] {
    EditState("playerCratesData", [this](json::Value& crates) {
      json::Value& list = crates["crates"];
      json::Value kept = json::Value::array();
      for (json::Value& crate : list) {
        if (crate["type"] != "ads") kept.push_back(crate);
      }
      kept.push_back({{"type", "ads"}, {"items", json::Value::array()}, {"itemsDurability", json::Value::array()},
                      {"food", 0}, {"hc", 0}, {"sc", 0}, {"duration", 3600},
                      {"timestampStart", clock_->UtcMilliseconds()}, {"watchedAds", 1}, {"adsToBeOpened", 2},
                      {"minItemDurability", 3}, {"maxItemDurability", 5}});
      list = kept;
    });
  });
  InstallTouches();
  ClickStart();
  RoomForTheReward();
  // The crate's hour passes on the stepped clock.
  for (int minute = 0; minute <= 60; ++minute) Step(60.0);
  StepSeconds(0.5);
  engine::LogCapture log;

  OpenMarket();
  Draw();
  Shot("crates-01-market");
  EXPECT_TRUE(Drawn("1 Ads remaining")) << Shown();
  TapText("Watch Ad Crate");
  StepSeconds(0.5);
  Draw();
  Shot("crates-02-ad-crate-information");
  EXPECT_TRUE(Drawn("1 Ads remaining")) << Shown();

  TapText("Watch Ad");
  ASSERT_TRUE(StepUntil([&] { return ServerCrate("ads")["watchedAds"] == 2; }));
  StepSeconds(0.5);
  EXPECT_EQ(Calls(log, "markAdCrateAsWatched"), 1);
  Draw();
  Shot("crates-03-advert-watched");

  const std::set<std::string> itemsBefore = ServerItemIds();
  TapText("Open");
  ASSERT_TRUE(StepUntil([&] { return !opened_.empty(); }));
  EXPECT_EQ(Calls(log, "openCrate_loot"), 1);
  EXPECT_EQ(opened_.back().type, "ads");
  EXPECT_TRUE(ServerCrate("ads").is_null() || ServerCrate("ads")["watchedAds"] == 0);
  ASSERT_TRUE(StepUntil([&] { return Opening().CanClose(); }));
  StepSeconds(0.5);
  Draw();
  Shot("crates-04-reward-tiles");
  ExpectTilesOfTheReply();
  EXPECT_EQ(ServerItemIds().size(), itemsBefore.size() + received_.size());

  TapText("Collect");
  StepSeconds(1.5);
  Draw();
  Shot("crates-05-collected");
  EXPECT_FALSE(Opening().Shown());
  ExpectServerTotals();
  ExpectReceivedInStorage();
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

TEST_F(CratesRoadTest, ACrateWhoseItemsDoNotFitRaisesTheStorageWarningAndSendsNothing) {
  LaunchLateGame([this] {
    EditState("playerCratesData", [](json::Value& crates) {
      for (json::Value& crate : crates["crates"]) crate["timestampStart"] = 0;
    });
  });
  InstallTouches();
  ClickStart();
  PlayerItemsManager& items = *PlayerItemsManager::Instance();
  // No free place left for the crate's items.
  items._storageMaxCapacity = static_cast<int>(items.StorageItems().size());
  const json::Value cratesBefore = ServerState("playerCratesData");
  engine::LogCapture log;
  OpenMarket();
  TapText("Daily Crate");
  StepSeconds(0.5);
  TapText("Open");
  StepSeconds(0.5);
  Draw();
  Shot("crates-06-storage-full");
  EXPECT_TRUE(Drawn("GO TO INVENTORY")) << Shown();
  EXPECT_EQ(Calls(log, "openCrate_loot"), 0);
  EXPECT_TRUE(opened_.empty());
  EXPECT_EQ(ServerState("playerCratesData"), cratesBefore);
}

TEST_F(CratesRoadTest, ALootboxBoughtWithHardCurrencyIsChargedTheServersPriceAndBringsItsItems) {
  LaunchLateGame([this] { EditState("virtualCurrency", [](json::Value& wallet) { wallet["HC"] = 1000; }); });
  InstallTouches();
  ClickStart();
  RoomForTheReward();
  engine::LogCapture log;
  OpenMarket();
  // The crates' section at the top: the lootboxes follow it, below the assistant's rows.
  GameEvents::OnOpenMarket.Invoke(MarketFocusType::CRATES);
  StepSeconds(0.5);
  TapText("Officer's Footlocker");
  StepSeconds(0.5);
  Draw();
  Shot("crates-07-lootbox-information");
  TapText("150");
  ASSERT_TRUE(StepUntil([&] { return !opened_.empty(); }));
  EXPECT_EQ(Calls(log, "BuyLootbox"), 1);
  EXPECT_EQ(Calls(log, "OpenLootbox"), 1);
  ASSERT_TRUE(StepUntil([&] { return Opening().CanClose(); }));
  StepSeconds(0.5);
  Draw();
  Shot("crates-08-lootbox-reward-tiles");
  ExpectTilesOfTheReply();
  EXPECT_FALSE(received_.empty());
  EXPECT_EQ(ServerState("virtualCurrency")["HC"].get<int>(), 1000 - 150 + opened_.back().hc);
  TapText("Collect");
  StepSeconds(1.5);
  ExpectServerTotals();
  ExpectReceivedInStorage();
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

TEST_F(CratesRoadTest, AWinBringingTheLastFragmentShowsTheServersCountAndTheRepairCompletesOnce) {
  LaunchLateGame([this] {
    EditState("playerProgressData", [](json::Value& progress) {
      progress["fragmentsAmount"] = 9;
      progress["firstFragmentsWereFound"] = true;
      progress["fragmentsWereCompleted"] = false;
    });
  });
  InstallTouches();
  ClickStart();
  Draw();
  EXPECT_TRUE(Drawn("9/10")) << Shown();
  engine::LogCapture log;

  // A point of the first city whose fragment this player never had.
  if (Player().CurrentScreen() == PlayerData::ScreenType::ZIZERIZ) GameEvents::OnChangeGameView.Invoke();
  GlobalLocationsManager& map = *GlobalLocationsManager::Instance();
  for (const auto& location : map.GlobalLocations()) {
    if (location->UID == "global_location_0") map.GlobalLocationSelected = location;
  }
  PointLocationData* point = map.GetLocalPointDataBasedOnUID("local_point_0_6");
  ASSERT_NE(point, nullptr);
  // The battle fights for real: held still by stopped game time for as long as the server
  // wants a win to last, then its enemies fall and the battle itself reports the win.
  GameEvents::GoToBattle.Invoke(*point);
  StepSeconds(0.2);
  client_->engine().set_timeScale(0);
  StepSeconds(10.5);
  client_->engine().set_timeScale(1);
  ASSERT_TRUE(DefeatTheEnemies());
  ASSERT_TRUE(StepUntil([&] { return ServerState("playerProgressData")["fragmentsAmount"] == 10; }));
  StepSeconds(1.0);
  // Home through the victory screen once it offers the way, past its destroyed items when
  // some broke.
  ASSERT_TRUE(StepUntil([&] { return Drawn("HOME") || Drawn("OK"); }));
  if (Control("OK")) TapText("OK");
  ASSERT_TRUE(StepUntil([&] { return Drawn("HOME"); }));
  TapText("HOME");
  StepSeconds(1.5);
  if (Player().CurrentScreen() != PlayerData::ScreenType::ZIZERIZ) GameEvents::OnChangeGameView.Invoke();
  StepSeconds(1.0);
  Draw();
  Shot("crates-09-fragments-complete");
  ASSERT_TRUE(Drawn("10/10")) << Shown();

  TapText("10/10");
  StepSeconds(0.5);
  Draw();
  Shot("crates-10-repair-popup");
  TapText("Repair");
  ASSERT_TRUE(StepUntil([&] { return ServerState("playerProgressData")["fragmentsWereCompleted"] == true; }));
  StepSeconds(0.5);
  TapText("OK");
  TapText("Repair");
  StepSeconds(1.0);
  EXPECT_EQ(Calls(log, "markFragmentsAsCompleted"), 1);
  EXPECT_TRUE(Player().PlayerProgressData().fragmentsWereCompleted);
}

// The reward tiles as the window paints them: each amount legible inside the window, no two
// texts of the opening over each other.
TEST_F(CratesRoadTest, TheRewardTilesArePaintedLegibly) {
  LaunchLateGame([this] {
    EditState("playerCratesData", [](json::Value& crates) {
      for (json::Value& crate : crates["crates"]) crate["timestampStart"] = 0;
    });
  });
  InstallTouches();
  ClickStart();
  RoomForTheReward();
  OpenMarket();
  TapText("Daily Crate");
  StepSeconds(0.5);
  TapText("Open");
  ASSERT_TRUE(StepUntil([&] { return !opened_.empty() && Opening().CanClose(); }));
  StepSeconds(0.5);
  Draw();
  Shot("crates-11-daily-crate-reward-tiles");
  using Painted = engine::render::SdlWindow::PaintedText;
  const std::vector<Painted>& painted = window_->paintedTexts();
  std::vector<const Painted*> amounts;
  for (const Painted& t : painted) {
    if (t.text.rfind("x ", 0) == 0) amounts.push_back(&t);
  }
  const PlayerCrateRewardData& reply = opened_.back();
  size_t given = 0;
  for (int amount : {reply.sc, reply.food, reply.hc, reply.gunpowder}) given += amount > 0;
  EXPECT_EQ(amounts.size(), given);
  for (const Painted* t : amounts) {
    SCOPED_TRACE(t->text);
    EXPECT_GE(t->rect.x, 0);
    EXPECT_GE(t->rect.y, 0);
    EXPECT_LE(t->rect.x + t->rect.w, kWidth);
    EXPECT_LE(t->rect.y + t->rect.h, kHeight);
    EXPECT_GT(t->rect.h, 8) << "too small to read";
    EXPECT_FALSE(t->cut);
    for (const Painted* other : amounts) {
      if (other == t) continue;
      const bool apart = t->rect.x + t->rect.w <= other->rect.x + 1 || other->rect.x + other->rect.w <= t->rect.x + 1 ||
                         t->rect.y + t->rect.h <= other->rect.y + 1 || other->rect.y + other->rect.h <= t->rect.y + 1;
      EXPECT_TRUE(apart) << "over " << other->text;
    }
  }
  EXPECT_TRUE(Drawn("Collect")) << Shown();
}

// The first-supplies crate opened from the store panel: one fresh crate from the server, a
// daily one in slot 0 at its full duration, counting down; at its end the slot's badge and,
// a second of game time later, the MARKET tab's alert.
TEST_F(CratesRoadTest, TheFirstSuppliesCrateOpenedBringsADailyCrateWhoseEndRaisesTheMarketsAlert) {
  LaunchLateGame([this] {
    EditState("playerCratesData", [](json::Value& crates) {
      for (json::Value& crate : crates["crates"]) {
        if (crate["type"] != "regular") continue;
        crate["type"] = "ftue";
        crate["timestampStart"] = 0;
      }
    });
  });
  InstallTouches();
  ClickStart();
  RoomForTheReward();
  engine::LogCapture log;
  OpenMarket();
  Draw();
  Shot("crates-12-store-panel");
  TapText("First Supplies Crate");
  StepSeconds(0.5);
  TapText("Open");
  ASSERT_TRUE(StepUntil([&] { return !opened_.empty() && Opening().CanClose(); }));
  StepSeconds(0.5);
  TapText("Collect");
  MarketManager& market = *MarketManager::Instance();
  const auto freshDaily = [&] {
    const SlotMarketCrate* slot = market.CrateSlot(0);
    return slot && slot->Data() && slot->Data()->Type == "regular";
  };
  ASSERT_TRUE(StepUntil(freshDaily));
  StepSeconds(1.0);
  EXPECT_EQ(Calls(log, "generateCrate"), 1);
  const SlotMarketCrate& slot = *market.CrateSlot(0);
  const float duration = static_cast<float>(slot.Data()->SettingsData->duration);
  ASSERT_GT(duration, 60);
  // Its full duration less the few seconds the opening's show took.
  EXPECT_LE(slot.RemainingToBeAvailable(), duration);
  EXPECT_GT(slot.RemainingToBeAvailable(), duration - 10);
  EXPECT_EQ(ServerCrate("regular")["type"], "regular");
  OpenMarket();
  Draw();
  Shot("crates-13-fresh-daily-crate");
  const std::string status = slot._txtTimer->text;
  EXPECT_TRUE(Drawn(status)) << Shown();
  StepSeconds(2.0);
  EXPECT_NE(slot._txtTimer->text, status) << "counting down";
  EXPECT_FALSE(slot._hasUpdates->activeSelf());

  // The countdown's end, on the stepped clock; the market stays shut meanwhile.
  GameEvents::OnCloseMarketFromOutside.Invoke();
  AlertNotification& alert = *GameHUD::Instance()->_crateAlertNotification;
  const SlotCrateData& daily = *slot.Data();
  for (float left = duration; daily.RealRemainingTime > 30 && left > 0; left -= 20) Step(20.0);
  ASSERT_LE(daily.RealRemainingTime, 30) << "the closed market's crate stopped counting";
  EXPECT_NEAR(slot.RemainingToBeAvailable(), daily.RealRemainingTime, 1.0f) << "the slot counts with its record";
  alert.HideAlert();  // what the opening left: only the coming alert counts
  ASSERT_TRUE(StepUntil([&] { return slot.RemainingToBeAvailable() <= 0; }, 40));
  EXPECT_TRUE(daily.HasUpdates);  // its badge comes with the market's next opening
  EXPECT_FALSE(alert.shown()) << "not before its second";
  StepSeconds(1.2);
  EXPECT_TRUE(alert.shown());
  OpenMarket();
  Draw();
  Shot("crates-14-daily-crate-ready");
  EXPECT_TRUE(Drawn("NEW")) << Shown();
  EXPECT_EQ(Calls(log, "generateCrate"), 1);
}


// The advert crate's own button in the store panel, one advert short and its time run out: a
// skipped advert and one not ready send nothing; a finished one marks it once, and the
// slot takes the server's count.
TEST_F(CratesRoadTest, TheAdvertCrateSlotsOwnButtonMarksOneFinishedAdvertAndTakesTheServersCount) {
  LaunchLateGame([this] {
    EditState("playerCratesData", [this](json::Value& crates) {
      json::Value& list = crates["crates"];
      json::Value kept = json::Value::array();
      for (json::Value& crate : list) {
        if (crate["type"] != "ads") kept.push_back(crate);
      }
      kept.push_back({{"type", "ads"}, {"items", json::Value::array()}, {"itemsDurability", json::Value::array()},
                      {"food", 0}, {"hc", 0}, {"sc", 0}, {"duration", 3600},
                      {"timestampStart", clock_->UtcMilliseconds() - 3'700'000}, {"watchedAds", 2},
                      {"adsToBeOpened", 3}, {"minItemDurability", 3}, {"maxItemDurability", 5}});
      list = kept;
    });
  });
  InstallTouches();
  ClickStart();
  OpenMarket();
  MarketManager& market = *MarketManager::Instance();
  const SlotMarketCrate& slot = *market.CrateSlot(1);
  ASSERT_EQ(slot.Data()->Type, "ads");
  Draw();
  Shot("crates-15-advert-crate-slot");
  EXPECT_TRUE(Drawn("1 Ads remaining")) << Shown();
  EXPECT_FALSE(slot._txtTimer->gameObject().activeSelf()) << "no timer once its time ran out";

  auto& ads = dynamic_cast<platform::LocalRewardedVideo&>(platform::RewardedVideo::Current());
  const struct {
    std::optional<platform::ShowResult> answer;
    bool notReadyLine;
  } unfinished[] = {{platform::ShowResult::Skipped, false}, {std::nullopt, true}};
  for (const auto& c : unfinished) {
    engine::LogCapture log;
    ads.SetAnswer(c.answer);
    TapText("WATCH AD");
    StepSeconds(1.0);
    EXPECT_EQ(Calls(log, "markAdCrateAsWatched"), 0);
    EXPECT_EQ(log.Contains("Ad not ready, consider waiting a bit more... or going online"), c.notReadyLine);
    EXPECT_EQ(ServerCrate("ads")["watchedAds"], 2);
    EXPECT_EQ(slot.Data()->WatchedAds, 2);
    EXPECT_TRUE(Drawn("1 Ads remaining")) << Shown();
  }

  engine::LogCapture log;
  ads.SetAnswer(platform::ShowResult::Finished);
  TapText("WATCH AD");
  ASSERT_TRUE(StepUntil([&] { return ServerCrate("ads")["watchedAds"] == 3; }));
  StepSeconds(0.5);
  EXPECT_EQ(Calls(log, "markAdCrateAsWatched"), 1);
  EXPECT_EQ(slot.Data()->WatchedAds, 3) << "the server's count";
  Draw();
  Shot("crates-16-advert-crate-available");
  EXPECT_TRUE(Drawn("available")) << Shown();
  EXPECT_FALSE(Drawn("1 Ads remaining"));
  EXPECT_TRUE(Drawn("NEW")) << Shown();
  EXPECT_TRUE(slot._hasUpdates->activeSelf());
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

// The store panel's crate and lootbox rows, read in a frame: names, prices and states.
TEST_F(CratesRoadTest, TheCrateAndLootboxRowsReadInTheStorePanel) {
  LaunchLateGame();
  InstallTouches();
  ClickStart();
  TapText("MARKET");
  StepSeconds(0.5);
  TapText("STORE");
  StepSeconds(0.5);
  // The assistant's rows come first: the panel opened on its crates shows the lootboxes too.
  GameEvents::OnOpenMarket.Invoke(MarketFocusType::CRATES);
  StepSeconds(0.5);
  Draw();
  EXPECT_TRUE(Drawn("Daily Crate") || Drawn("First Supplies Crate")) << Shown();
  EXPECT_TRUE(Drawn("Watch Ad Crate")) << Shown();
  Shot("crates-17-store-crates-and-lootboxes");
  const auto& boxes = TitleData::lootboxData.lootboxes;
  ASSERT_FALSE(boxes.empty());
  EXPECT_TRUE(Drawn(boxes.front().name)) << Shown();
}


}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
