// Out of a battle in the off-screen window, the late-game squad against the in-process
// server: the victory screen shows what the server credited and the items it granted, its
// close (two presses when items were destroyed) wakes the loot objects and the way back
// reaches the shelter; a loss shows the defeat screen, whose Back leads home with nothing
// booked.

#include "tests/OffscreenRoadTest.h"

#if BURROW_HAS_WINDOW

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle/BattleManager.h"
#include "battle/screens/BattleLoseScreen.h"
#include "battle/screens/BattleWinScreen.h"
#include "battle/screens/Lootables.h"
#include "core/GameEvents.h"
#include "dwellers/SquadTeamUnitsManager.h"
#include "engine/ClickableObject.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/RectTransform.h"
#include "items/PlayerItemsManager.h"
#include "items/crates/PopupOpenCrate.h"
#include "items/inventory/ExplorerCards.h"
#include "player/PlayerData.h"
#include "tests/BattleRoads.h"
#include "world/map/GlobalLocationsManager.h"

namespace burrow::tests {
namespace {
namespace json = engine::json;
using Slot = PopupCrateRewardSlot::TypeCreateReward;

// A completed point of the late-game profile whose win pays food, blueprints and items.
constexpr const char* kLocation = "global_location_4";
constexpr const char* kPoint = "local_point_4_4";

class BattleResultRoadTest : public OffscreenRoadTest {
 protected:
  void SetUp() override {
    OffscreenRoadTest::SetUp();
    BattleManager::Seed = 20261229;
  }
  void TearDown() override {
    GameEvents::BackFromBattle.RemoveAll(this);
    BattleManager::Seed.reset();
    OffscreenRoadTest::TearDown();
    ForgetRecoveryPlans();
  }

  PointLocationData& EnterBattle(const char* location, const char* pointUid) {
    PointLocationData* point = PointOnTheMap(location, pointUid);
    EXPECT_NE(point, nullptr);
    GoToBattle(*point);
    EXPECT_TRUE(StepUntil([] { return BattleManager::Instance() && BattleManager::Instance()->BattleStarted(); }, 10));
    return *point;
  }
  template <class T>
  T* Find() {
    return client_->engine().FindObjectOfType<T>();
  }
  bool SceneUp() { return client_->engine().GetSceneByName("BattleMode").has_value(); }
  std::multiset<std::string> ServerItemIds() {
    std::multiset<std::string> ids;
    for (const json::Value& item : ServerState("items")) ids.insert(item["instanceId"].get<std::string>());
    return ids;
  }
  static int Calls(const engine::LogCapture& log, const std::string& function) {
    const std::string line = "functionName: <i>" + function + "</i>";
    return static_cast<int>(std::count_if(log.entries().begin(), log.entries().end(),
                                          [&](const engine::LogEntry& e) { return e.text.find(line) != std::string::npos; }));
  }
  // The log's lines holding `part`, for a failure's message.
  static std::string Lines(const engine::LogCapture& log, const std::string& part) {
    std::string out;
    for (const engine::LogEntry& e : log.entries()) {
      if (e.text.find(part) != std::string::npos) out += e.text + "\n";
    }
    return out;
  }
  bool Drawn(const std::string& text) const {
    return std::any_of(frame_.items.begin(), frame_.items.end(),
                       [&](const engine::render::DrawItem& item) { return PlainText(item) == text; });
  }
  // Clicks the drawn text, false when none takes a click.
  bool Click(const std::string& text) {
    Draw();
    const auto at = Control(text);
    if (!at) return false;
    Tap(*at);
    return true;
  }
  static std::vector<std::pair<Slot, std::string>> Tiles(const std::vector<engine::Ref<PopupCrateRewardSlot>>& slots) {
    std::vector<std::pair<Slot, std::string>> out;
    for (const auto& s : slots) {
      if (s && s->gameObject().activeSelf()) out.emplace_back(s->Type(), s->_txtAmount->enabled() ? s->_txtAmount->text : "");
    }
    return out;
  }
};

TEST_F(BattleResultRoadTest, TheVictoryShowsTheServersBookingAndItsCloseWakesTheLootOnTheWayHome) {
  LaunchLateGame();
  InstallTouches();
  ASSERT_TRUE(ClickStart());
  engine::LogCapture log;
  const PointLocationData& point = EnterBattle(kLocation, kPoint);
  ASSERT_FALSE(point.LootsData.empty());
  const size_t owed = point.LootsData.front().items.size();  // the first loot's items are granted
  ASSERT_GT(owed, 0u);
  // The totals once the entry's food is paid.
  const int sc = Player().Money;
  const int hc = Player().HardCurrency;
  const int food = static_cast<int>(Player().Food);
  const int gunpowder = static_cast<int>(Player().Gunpowder);
  const int blueprints[] = {Player().BlueprintsCommon, Player().BlueprintsUncommon, Player().BlueprintsRare,
                            Player().BlueprintsEpic, Player().BlueprintsLegendary};
  const std::multiset<std::string> itemsBefore = ServerItemIds();
  const auto granted = [&] {
    std::vector<std::string> ids;
    for (const std::string& id : ServerItemIds()) {
      if (!itemsBefore.count(id)) ids.push_back(id);
    }
    return ids;
  };
  // Held still for longer than the server's least time for this squad, then the enemies fall.
  client_->engine().set_timeScale(0);
  StepSeconds(30);
  client_->engine().set_timeScale(1);
  ASSERT_TRUE(DefeatTheEnemies());
  BattleWinScreen* win = Find<BattleWinScreen>();
  ASSERT_NE(win, nullptr);
  ASSERT_TRUE(StepUntil([&] { return win->SequenceDone(); }, 15));
  ASSERT_TRUE(StepUntil([&] { return granted().size() == owed; }, 10)) << Lines(log, "Local backend") << Lines(log, "Battle");
  StepSeconds(0.5);
  EXPECT_EQ(Calls(log, "processEndBattle"), 1);

  // The tiles are the server's totals minus those before the battle, in their order.
  const json::Value wallet = ServerState("virtualCurrency");
  EXPECT_EQ(Player().Money, wallet["SC"].get<int>());
  const int serverFood = static_cast<int>(ServerState("playerProgressData")["foodAmount"].get<double>());
  std::vector<std::pair<Slot, std::string>> expected;
  const auto add = [&](Slot slot, int amount) {
    if (amount > 0) expected.emplace_back(slot, "x " + std::to_string(amount));
  };
  add(Slot::SC, wallet["SC"].get<int>() - sc);
  add(Slot::HC, wallet["HC"].get<int>() - hc);
  add(Slot::FOOD, serverFood - food);
  add(Slot::GUNPOWDER, static_cast<int>(Player().Gunpowder) - gunpowder);
  const int after[] = {Player().BlueprintsCommon, Player().BlueprintsUncommon, Player().BlueprintsRare,
                       Player().BlueprintsEpic, Player().BlueprintsLegendary};
  for (int i = 0; i < 5; ++i) add(Slot::NONE, after[i] - blueprints[i]);
  ASSERT_FALSE(expected.empty());
  if (expected.size() > win->rewardSlots.size()) expected.resize(win->rewardSlots.size());  // as many as there are tiles
  EXPECT_EQ(Tiles(win->rewardSlots), expected);

  // The item tiles: the granted items, each once, with the server's durabilities.
  std::vector<int> serverDurability;
  std::vector<std::string> serverNames;
  for (const json::Value& item : ServerState("items")) {
    if (itemsBefore.count(item["instanceId"].get<std::string>())) continue;
    serverDurability.push_back(item["durability"].get<int>());
    for (const ItemData& data : PlayerItemsManager::Instance()->CatalogItems()) {
      if (data.ID == item["id"].get<std::string>()) serverNames.push_back(data.Name);
    }
  }
  ASSERT_EQ(serverDurability.size(), owed);
  const auto items = Tiles(win->_itemSlots);
  ASSERT_EQ(items.size(), std::min(owed, win->_itemSlots.size()));
  for (const auto& [slot, amount] : items) EXPECT_EQ(slot, Slot::ITEM);
  std::vector<int> shownDurability;
  std::vector<std::string> shownNames;
  for (const auto& tile : win->_itemSlots) {
    if (!tile->gameObject().activeSelf()) continue;
    shownNames.push_back(tile->_txtAmount->text);
    int lit = 0;
    for (const auto& pip : tile->_durabilitySlots) lit += pip->color == tile->_durabilityColorEmpty ? 0 : 1;
    shownDurability.push_back(lit);
  }
  for (int& d : serverDurability) d = std::min(d, static_cast<int>(win->_itemSlots[0]->_durabilitySlots.size()));
  std::sort(shownDurability.begin(), shownDurability.end());
  std::sort(serverDurability.begin(), serverDurability.end());
  EXPECT_EQ(shownDurability, serverDurability) << "the server's durabilities";
  // Each by its catalog name (all of them where there are as many tiles).
  std::sort(shownNames.begin(), shownNames.end());
  std::sort(serverNames.begin(), serverNames.end());
  if (serverNames.size() <= win->_itemSlots.size()) {
    EXPECT_EQ(shownNames, serverNames);
  }
  for (const std::string& name : shownNames) EXPECT_TRUE(std::count(serverNames.begin(), serverNames.end(), name)) << name;

  // The squad's cards: one per explorer, the rest hidden.
  const size_t squad = BattleManager::Instance()->Characters().size();
  size_t cards = 0;
  for (const auto& card : win->_explorersInfo) cards += card->gameObject().activeSelf() ? 1 : 0;
  EXPECT_EQ(cards, squad);

  Draw();
  Shot("battle_victory");
  // Woken by the close, seen on the way back (the scene goes two frames later).
  bool lootOpen = false;
  GameEvents::BackFromBattle.Add(this, [&](PointLocationData&, bool won) {
    const LootablesManager* loot = Find<LootablesManager>();
    const Lootable* first = loot ? loot->_lootables.front().get() : nullptr;
    lootOpen = won && first && first->Clickable()->CanOpen && first->_indicative->activeSelf();
  });
  const bool destroyed = win->DestroyedItemsWaiting();
  if (destroyed) {
    ASSERT_TRUE(Click("OK"));
    EXPECT_FALSE(lootOpen);
    Draw();
    Shot("battle_victory_destroyed");
  }
  ASSERT_TRUE(Click("HOME"));
  ASSERT_TRUE(StepUntil([&] { return !SceneUp(); }, 3));
  EXPECT_TRUE(lootOpen);
  StepSeconds(1);
  EXPECT_EQ(Player().CurrentScreen(), PlayerData::ScreenType::ZIZERIZ);
  EXPECT_EQ(granted().size(), owed) << "granted once";
  EXPECT_EQ(Player().Money, ServerState("virtualCurrency")["SC"].get<int>());
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

TEST_F(BattleResultRoadTest, ALossShowsTheDefeatScreenWhoseBackLeadsHomeWithNothingBooked) {
  LaunchLateGame();
  InstallTouches();
  ASSERT_TRUE(ClickStart());
  engine::LogCapture log;
  PointLocationData* point = GlobalLocationsManager::Instance()->GetLocalPointDataBasedOnUID("local_point_5_1");
  ASSERT_NE(point, nullptr);
  point->BattleTime = 1;  // over by time long before either side falls
  const json::Value wallet = ServerState("virtualCurrency");
  const std::multiset<std::string> itemsBefore = ServerItemIds();
  EnterBattle("global_location_5", "local_point_5_1");
  BattleLoseScreen* lose = Find<BattleLoseScreen>();
  ASSERT_NE(lose, nullptr);
  ASSERT_TRUE(StepUntil([&] { return lose->SequenceDone(); }, 20));
  ASSERT_TRUE(StepUntil([&] { return Calls(log, "processEndBattle") == 1; }, 10));
  StepSeconds(1);  // the cards' slide ends after the sequence
  EXPECT_FALSE(Find<BattleWinScreen>()->IsOpen());
  Draw();
  Shot("battle_defeat");
  ASSERT_NE(lose->_explorersStats.get(), nullptr);
  EXPECT_EQ(lose->_explorersStats->gameObject().GetComponent<engine::ui::RectTransform>()->anchoredPosition().x, 0)
      << "the squad's cards slid in";
  bool timesUp = false;
  for (const auto& item : frame_.items) timesUp = timesUp || PlainText(item) == "TIME'S UP!";
  EXPECT_TRUE(timesUp);
  if (lose->DestroyedItemsWaiting()) {
    ASSERT_TRUE(Click("OK"));
    ASSERT_TRUE(Click("HOME"));
  } else {
    ASSERT_TRUE(Click("BACK"));
  }
  ASSERT_TRUE(StepUntil([&] { return !SceneUp(); }, 3));
  StepSeconds(1);
  EXPECT_EQ(Player().CurrentScreen(), PlayerData::ScreenType::ZIZERIZ);
  EXPECT_EQ(ServerState("virtualCurrency")["SC"].get<int>(), wallet["SC"].get<int>());
  EXPECT_EQ(ServerState("virtualCurrency")["HC"].get<int>(), wallet["HC"].get<int>());
  EXPECT_EQ(ServerItemIds(), itemsBefore) << "no reward items";
  EXPECT_TRUE(reports_.empty()) << reports_.front();
  // Home is the shelter's own place, which the lookup knows; the squad's routines start once
  // the shelter shows again, and it is back a second later.
  StepSeconds(1.5);
  EXPECT_EQ(Lines(log, "not found!"), "");
  EXPECT_EQ(Lines(log, "couldn't be started"), "");
  for (const auto& member : SquadTeamUnitsManager::Instance()->allUnits) {
    if (member) {
      EXPECT_FALSE(member->IsOutsideZizeriz) << member->UID;
    }
  }
  GameEvents::OnChangeGameView.Invoke();
  StepSeconds(1);
  Draw();
  Shot("battle_defeat_world_view");
  EXPECT_TRUE(Drawn("Current location:")) << Shown();
  EXPECT_TRUE(Drawn("SHELTER")) << Shown();
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
