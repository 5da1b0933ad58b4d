// The market screen: which panel, tab and scroll place each section opens on, the tabs, the
// crate countdowns and their alerts on a stepped game clock, the return from the background,
// the crate slot look-up and the fresh crate the server makes after one was opened.

#include "market/MarketManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/SlotData.h"
#include "backend/service/BackendServicePlayfab.h"
#include "backend/service/FakeCloud.h"
#include "core/GameEvents.h"
#include "core/signin/MyProfile.h"
#include "core/signin/TitleData.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "market/SlotMarketBuilding.h"
#include "market/SlotMarketCrate.h"
#include "market/SlotMarketLootbox.h"
#include "player/PlayerData.h"
#include "ui/ftue/FTUEElementListener.h"

namespace burrow {
namespace {

using engine::ui::RectTransform;
using Focus = MarketFocusType;

// Milliseconds, like the TimestampStart of a crate. The profile's clock starts here, and the
// countdown cases place their crate starts relative to it.
constexpr int64_t kNow = 1'800'000'000'000;
// Durations are in seconds, so they must be multiplied by 1000 before they meet a timestamp.
constexpr int kDailyDuration = 7200;
constexpr int kAdsDuration = 3600;
constexpr float kViewHeight = 1000;
// With a view of 1000 this leaves 4000 units to scroll. The last section, at 7 * 600 = 4200, lies
// past that on purpose, so opening on it exercises the clamp.
constexpr float kStoreHeight = 5000;
constexpr float kSectionStep = 600;  // each store section this far below the one before

class MarketManagerTest : public testing::BackendServiceTest {
 protected:
  // Sets up what the market reads while it builds: the clock, the player's records, the lootbox
  // list and the slot templates. A test adds its own crates to the player before it calls Build.
  MarketManagerTest() {
    engine_.CreateObject("MyProfile").AddComponent<MyProfile>().set_playfabTimestamp(kNow);
    player = &engine_.CreateObject("PlayerData").AddComponent<PlayerData>();
    player->SetBackendService(std::make_shared<BackendServicePlayfab>());
    // Both types must be present, because Crate() dereferences the settings it looks up without a
    // null check.
    for (const auto& [type, duration] : {std::pair{"regular", kDailyDuration}, std::pair{"ads", kAdsDuration}}) {
      auto settings = std::make_shared<SlotCrateSettingData>();
      settings->type = type;
      settings->duration = duration;
      player->CrateSettings.push_back(settings);
    }
    // One lootbox, so the lootbox list is expected to hold one slot. The data is static and
    // outlives the fixture, which is why the destructor empties it again.
    titledata::LootboxData box;
    box.id = "lootbox_officer";
    TitleData::lootboxData.lootboxes = {box};
    // Build puts this path into _crateSlotTemplate. The timer text sits on the slot's own object,
    // so a test can read the countdown the player would see.
    engine_.RegisterTemplate("test/crate", [](engine::GameObject& o) {
      o.AddComponent<RectTransform>();
      auto& slot = o.AddComponent<SlotMarketCrate>();
      slot._txtTimer = o.AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
    });
    engine_.RegisterTemplate("test/lootbox", [](engine::GameObject& o) {
      o.AddComponent<RectTransform>();
      o.AddComponent<SlotMarketLootbox>();
    });
    // A bare stand-in for the building slot's template.
    engine_.RegisterTemplate("market/building_slot", [](engine::GameObject& o) {
      // This path is the default of _buildingSlotTemplate, which is why Build sets the crate and
      // lootbox paths but not this one.
      o.AddComponent<RectTransform>();
      o.AddComponent<SlotMarketBuilding>();
    });
    // The comparison adds 1 for a crate alert and 0 for another type, so unrelated alerts leave
    // the count alone.
    GameEvents::OnNewAlert.Add(this, [this](AlertType type) { alerts += type == AlertType::CRATE_AVAILABLE; });
  }
  // The handlers capture the fixture, so they are taken off before it goes. The market is null in
  // tests that call only its static functions and never Build.
  ~MarketManagerTest() override {
    GameEvents::OnNewAlert.RemoveAll(this);
    if (market) market->OnTabChanged.RemoveAll(this);
    TitleData::lootboxData = {};
  }

  // A crate of `type` whose countdown started so that `left` seconds remain now.
  std::shared_ptr<SlotCrateData> Crate(const std::string& type, float left, int ads = 0, int watched = 0) {
    auto crate = std::make_shared<SlotCrateData>();
    crate->Type = type;
    // The settings are copied, so a change to one crate's settings does not reach the player's
    // list. A type other than "ads", such as "ftue", gets the daily settings.
    crate->SettingsData =
        std::make_shared<SlotCrateSettingData>(*player->GetCrateSettingsBasedOnType(type == "ads" ? "ads" : "regular"));
    const int duration = crate->SettingsData->duration;
    // Works back from the wanted rest to a start time: a regular crate with 100 s left started
    // (7200 - 100) * 1000 = 7,100,000 ms ago. With nothing left it started one full duration ago.
    crate->TimestampStart = Now() - static_cast<int64_t>((static_cast<float>(duration) - left) * 1000);
    crate->AdsToBeOpened = ads;
    crate->WatchedAds = watched;
    return crate;
  }

  engine::GameObject& Under(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& o = engine_.CreateObject(name);
    o.SetParent(&parent);
    o.AddComponent<RectTransform>();
    return o;
  }
  engine::ui::ScrollRect& Scroll(engine::GameObject& parent, const std::string& name, float contentHeight) {
    engine::GameObject& view = Under(parent, name);
    view.GetComponent<RectTransform>()->sizeDelta = {500, kViewHeight};
    auto& scroll = view.AddComponent<engine::ui::ScrollRect>();
    RectTransform& content = *Under(view, "Content").GetComponent<RectTransform>();
    // Content hangs from the top edge of its view. Both vertical anchors are at 1, so sizeDelta.y
    // is the plain height, which a later test relies on when it shrinks the list.
    content.anchorMin = {0, 1};
    content.anchorMax = {1, 1};
    content.pivot = {0.5f, 1};
    content.sizeDelta = {0, contentHeight};
    scroll.content = content.refAs<RectTransform>();
    return scroll;
  }

  // The market as a scene holds it, woken and built.
  void Build(size_t buildingSlots = 3) {
    // Records are appended, not replaced. A test that builds more than once must clear
    // SlotsMarketData first, or the slots of the earlier scene are counted again.
    for (size_t i = 0; i < buildingSlots; ++i) player->SlotsMarketData.push_back(std::make_shared<SlotMarketData>());
    engine::GameObject& root = engine_.CreateObject("Market");
    // The root stays inactive while its parts are added and wired, and is switched on at the end,
    // so the market wakes with its references and template paths already set.
    root.SetActive(false);
    root.AddComponent<RectTransform>();
    root.AddComponent<engine::ui::Canvas>();
    market = &root.AddComponent<MarketManager>();
    market->_crateSlotTemplate = "test/crate";
    market->_lootboxSlotTemplate = "test/lootbox";
    market->_btnClose = Under(root, "Close").AddComponent<engine::ui::Button>().refAs<engine::ui::Button>();
    market->_buildingsPanel = Under(root, "Buildings").AddComponent<engine::ui::Canvas>().refAs<engine::ui::Canvas>();
    market->_storePanel = Under(root, "Store").AddComponent<engine::ui::Canvas>().refAs<engine::ui::Canvas>();
    engine::ui::ScrollRect& production = Scroll(market->_buildingsPanel->gameObject(), "Production", 3000);
    market->_productionScrollView = production.refAs<engine::ui::ScrollRect>();
    // The production list is the scroll content itself, so the height the market gives the list is
    // also the height that can be scrolled.
    market->_productionList = production.content->gameObject().ref();
    market->_gridCellHeight = 400;
    market->_gridSpacingY = 20;
    engine::ui::ScrollRect& store = Scroll(market->_storePanel->gameObject(), "StoreList", kStoreHeight);
    // One scroll view fills both roles, so the offset read through _marketScrollView also shows a
    // scroll made through the other field.
    market->_marketScrollView = market->_tresauresScrollView = store.refAs<engine::ui::ScrollRect>();
    // The order fixes where each section stands: offers at 0, assistants 600, crates 1200,
    // lootboxes 1800, hard currency 2400, money 3000, food 3600 and gunpowder 4200. The expected
    // scroll offsets count on it.
    engine::Ref<engine::GameObject>* lists[] = {&market->_offerList, &market->_assistantList, &market->_cratesList,
                                                &market->_lootboxList, &market->_hcList,    &market->_scList,
                                                &market->_foodList,    &market->_gunpowderList};
    float y = 0;
    for (engine::Ref<engine::GameObject>* list : lists) {
      engine::GameObject& section = Under(store.content->gameObject(), "Section");
      RectTransform& rt = *section.GetComponent<RectTransform>();
      rt.anchorMin = rt.anchorMax = rt.pivot = {0.5f, 1};
      rt.set_anchoredPosition({0, -y});
      y += kSectionStep;
      *list = section.ref();
    }
    root.SetActive(true);
    // Added before the game reports itself initialized, so a tab change raised while the lists are
    // built would be counted too.
    market->OnTabChanged.Add(this, [this] { ++tabChanges; });
    GameEvents::OnInitialized.Invoke();
  }
  // The server clock runs on with the engine's.
  static int64_t Now() { return MyProfile::Instance()->playfabTimestamp(); }
  float StoreScroll() const { return MarketManager::ScrollOffset(*market->_marketScrollView); }
  float ProductionScroll() const { return MarketManager::ScrollOffset(*market->_productionScrollView); }
  void StepFor(double seconds, double frame = 0.1) {
    // The small slack absorbs rounding: ten additions of 0.1 give slightly less than 1, which
    // would otherwise cost an eleventh frame. For 0 seconds no frame runs, so the caller sees what
    // Build alone caused.
    for (double t = 0; t < seconds - 1e-9; t += frame) engine_.Step(frame);
  }

  PlayerData* player = nullptr;
  // Points at the market of the latest Build. Tests that destroy the scene between cases build
  // again before they use it.
  MarketManager* market = nullptr;
  int alerts = 0;
  int tabChanges = 0;
};

TEST_F(MarketManagerTest, WakesHiddenAndBuildsEveryListOnceWithTheBuildingsPanelUnderIt) {
  // The last record is left at its defaults, with no type, and stands for a free place.
  player->SlotsCrateData = {Crate("regular", 100), Crate("ads", 100), std::make_shared<SlotCrateData>()};
  // An odd count leaves the last grid row half filled: 3 slots round up to 2 rows, which gives a
  // list height of 2 * 420 = 840.
  Build(3);
  EXPECT_TRUE(market->Initielized());
  EXPECT_FALSE(market->IsOpen());
  EXPECT_EQ(market->_productionList->children().size(), 3u);
  EXPECT_EQ(market->_cratesList->children().size(), 2u) << "the free record gets no slot";
  EXPECT_EQ(market->_lootboxList->children().size(), 1u);
  EXPECT_FALSE(market->_offerList->activeSelf()) << "an offer container with nothing to show";
  // Two rows of the two-column grid.
  EXPECT_FLOAT_EQ(market->_productionList->GetComponent<RectTransform>()->sizeDelta.y, 2 * (400 + 20));
  // A second start signal must not add a second set of slots.
  GameEvents::OnInitialized.Invoke();
  EXPECT_EQ(market->_productionList->children().size(), 3u);
  EXPECT_EQ(market->_cratesList->children().size(), 2u);
}

TEST_F(MarketManagerTest, EachSectionOpensItsPanelTabAndScrollPlace) {
  player->SlotsCrateData = {Crate("regular", 100)};
  // Six rows of 420 make 2520, which is 1520 more than the view shows, so the halfway position
  // below is a real offset of about 760.
  Build(12);  // six rows of the grid: more than the view holds
  struct Case {
    Focus focus;
    int panel;  // 0 none, 1 buildings, 2 store
    int tab;
    float storeScroll;
  };
  const float most = kStoreHeight - kViewHeight;
  // Panel and tab are separate values: GUNPOWDER is tab 4 on the same store panel as tab 3. A
  // focus outside the enum still opens the market, with no panel shown and the store list at its
  // top.
  const Case cases[] = {
      {Focus::MODULES, 1, 0, 1234},  // the store list left where it was
      {Focus::CRATES, 2, 3, 2 * kSectionStep},
      {Focus::GOLD, 2, 3, 4 * kSectionStep},
      {Focus::MONEY, 2, 3, 5 * kSectionStep},
      {Focus::FOOD, 2, 3, 6 * kSectionStep},
      {Focus::ASSISTANT, 2, 3, 1 * kSectionStep},
      {Focus::SMARTPACK, 2, 3, 0},
      {Focus::GUNPOWDER, 2, 4, most},  // 7 sections down is past the end
      {static_cast<Focus>(99), 0, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.focus));
    // From a store tab of 3 and both lists scrolled part way.
    market->Open(Focus::CRATES);
    // The normalized position is 1 at the top and 0 at the bottom. For an offset of 1234 out of
    // 4000 it is 1 - 0.3085 = 0.6915.
    market->_marketScrollView->set_normalizedPosition({0, 1 - 1234 / most});
    market->_productionScrollView->set_normalizedPosition({0, 0.5f});
    const float production = ProductionScroll();
    ASSERT_GT(production, 0);
    GameEvents::OnOpenMarket.Invoke(c.focus);
    EXPECT_TRUE(market->IsOpen());
    EXPECT_EQ(market->CurrentPanel(), c.panel);
    EXPECT_EQ(market->CurrentTab(), c.tab);
    EXPECT_NEAR(StoreScroll(), c.storeScroll, 0.5f);
    // Only the buildings focus moves the production list, back to its top. A store focus leaves it
    // where the player had scrolled it.
    EXPECT_NEAR(ProductionScroll(), c.focus == Focus::MODULES ? 0 : production, 0.5f);
  }
}

TEST_F(MarketManagerTest, ScrollingKeepsTheContentWithinWhatCanBeScrolled) {
  struct Case {
    float wanted, content, viewport, y;
  };
  // The limit is the content height less the viewport, and never below 0. With 400 in 1000 the
  // bare difference is -600, and a clamp that used it would let the wanted -300 through; the last
  // row guards against that.
  const Case cases[] = {
      {300, 5000, 1000, 300},  {-50, 5000, 1000, 0}, {4500, 5000, 1000, 4000},
      {300, 1000, 1000, 0},    {300, 400, 1000, 0},  // shorter than the view: nothing to scroll
      {-300, 400, 1000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.wanted) + " in " + std::to_string(c.content));
    EXPECT_EQ(MarketManager::ClampScroll(c.wanted, c.content, c.viewport), c.y);
  }
}

TEST_F(MarketManagerTest, AStoreListShorterThanItsViewStaysAtItsTop) {
  Build();
  // Shrunk after the build to less than the view of 1000. The sections still stand at 3600, 4200
  // and 1200, so each wanted offset has to be clamped to 0.
  market->_marketScrollView->content->sizeDelta.y = 400;
  for (Focus focus : {Focus::FOOD, Focus::GUNPOWDER, Focus::CRATES}) {
    GameEvents::OnOpenMarket.Invoke(focus);
    EXPECT_EQ(market->_marketScrollView->normalizedPosition().y, 1.0f);
    EXPECT_EQ(StoreScroll(), 0.0f);
  }
}

TEST_F(MarketManagerTest, ATabSwitchesOnlyFromAnotherTabAndSaysSoOnce) {
  Build();
  struct Step {
    const char* action;
    int panel, tab, changes;
  };
  // The steps run in order on one market, and the change count is a running total. Opening on a
  // section sets the panel and tab without raising OnTabChanged: the count stays at 2 when
  // GUNPOWDER moves the tab to 4.
  const Step steps[] = {
      {"open MODULES", 1, 0, 0}, {"buildings", 1, 0, 0}, {"store", 2, 3, 1},
      {"store", 2, 3, 1},        {"buildings", 1, 0, 2}, {"open GUNPOWDER", 2, 4, 2},
      // Already on the store panel, but the tab was 4: it switches again.
      {"store", 2, 3, 3},        {"store", 2, 3, 3},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.action);
    const std::string action = s.action;
    if (action == "open MODULES") market->Open(Focus::MODULES);
    if (action == "open GUNPOWDER") market->Open(Focus::GUNPOWDER);
    if (action == "buildings") market->TabProductionSelection();
    if (action == "store") market->TabTresauresSelection();
    EXPECT_EQ(market->CurrentPanel(), s.panel);
    EXPECT_EQ(market->CurrentTab(), s.tab);
    EXPECT_EQ(tabChanges, s.changes);
  }
}

// The tutorial's hand may stand on the buildings tab while that tab is shown: the tap plays
// the step all the same, once, and outside the tutorial it does nothing.
TEST_F(MarketManagerTest, ATapOnTheShownBuildingsTabPlaysTheTutorialsTabStep) {
  Build();
  using Listener = FTUEElementListener;
  std::vector<Listener::FTUEEvent> rows;
  rows.push_back(Listener::Row(FTUEStep::SELECT_MARKET_TRAINING_TAB, *market, &MarketManager::FTUEEnableTrainingTab));
  Listener& listener = Listener::Add(*market, std::move(rows), &MarketManager::FTUEResetState, nullptr);
  int completed = 0;
  // The handler holds a reference to a local counter, so it has to come off the static event
  // before the test returns.
  GameEvents::OnFTUEStepWasCompleted.Add(this, [&] { ++completed; });
  market->Open(Focus::MODULES);
  market->TabProductionSelection();
  EXPECT_EQ(completed, 0) << "no step is guided";
  listener.FtueEventWasCalled(FTUEStep::SELECT_MARKET_TRAINING_TAB);
  // The tap must land on the tab already shown, otherwise the completion could come from an
  // ordinary tab switch.
  ASSERT_EQ(market->CurrentTab(), 0);
  market->TabProductionSelection();
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(tabChanges, 0) << "the tab stays as it was";
  market->TabProductionSelection();
  EXPECT_EQ(completed, 1) << "the step ended with the first tap";
  GameEvents::OnFTUEStepWasCompleted.RemoveAll(this);
}

// The way out of the market is guided at two steps: one it plays, and one played under it.
TEST_F(MarketManagerTest, AGuidedCloseLeavesTheMarketAndPlaysOnlyTheStepThatIsItsOwn) {
  Build();
  using Listener = FTUEElementListener;
  std::vector<Listener::FTUEEvent> rows;
  rows.push_back(Listener::Row(FTUEStep::BACK_FROM_MARKET, *market, &MarketManager::FTUEDisableAllExceptBack));
  rows.push_back(Listener::Row(FTUEStep::GO_TO_GLOBAL_VIEW_THIRD_TIME, *market, &MarketManager::FTUEGuideBack));
  Listener& listener = Listener::Add(*market, std::move(rows), &MarketManager::FTUEResetState, nullptr);
  int completed = 0;
  GameEvents::OnFTUEStepWasCompleted.Add(this, [&] { ++completed; });
  const struct {
    FTUEStep step;
    int completions;
  } cases[] = {{FTUEStep::BACK_FROM_MARKET, 1}, {FTUEStep::GO_TO_GLOBAL_VIEW_THIRD_TIME, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(FTUEStepName(c.step));
    completed = 0;
    market->Open(Focus::MODULES);
    // Disabled by hand first, so that finding it enabled afterwards proves the guided step opened
    // it.
    market->_btnClose->interactable = false;
    listener.FtueEventWasCalled(c.step);
    EXPECT_TRUE(market->_btnClose->interactable) << "the way out is open";
    market->Close();
    EXPECT_FALSE(market->IsOpen());
    // Closing completes BACK_FROM_MARKET. For the other step the market only opens the way out and
    // leaves the completion to someone else.
    EXPECT_EQ(completed, c.completions);
  }
  GameEvents::OnFTUEStepWasCompleted.RemoveAll(this);
}

TEST_F(MarketManagerTest, ClosingHidesThePanelAndOnlyTheOwnCloseSaysSo) {
  Build();
  int closes = 0;
  GameEvents::OnCloseMarket.Add(this, [&] { ++closes; });
  // Both ways out hide the market and reset the panel to 0, but only Close() raises OnCloseMarket,
  // so the total after both rounds is 1.
  for (bool own : {true, false}) {
    market->Open(Focus::CRATES);
    if (own) {
      market->Close();
    } else {
      GameEvents::OnCloseMarketFromOutside.Invoke();
    }
    EXPECT_FALSE(market->IsOpen());
    EXPECT_EQ(market->CurrentPanel(), 0);
  }
  EXPECT_EQ(closes, 1);
  GameEvents::OnCloseMarket.RemoveAll(this);
}

TEST_F(MarketManagerTest, TheTimeLeftCountsWholeSecondsFromTheStart) {
  struct Case {
    int64_t startMs;  // against now
    float left;
  };
  // Elapsed milliseconds are cut to whole seconds before the subtraction. One millisecond short of
  // the end, 7199 s have passed and 1 is left; a start 2.5 s ahead counts as -2 and gives 7202.
  // Past the end the result stays at 0.
  const Case cases[] = {
      {-1500, kDailyDuration - 1.0f},       // 1.5 s ago: one whole second
      {-999, kDailyDuration},               // not yet a second
      {2500, kDailyDuration + 2.0f},        // a start after now, truncated toward zero
      {-kDailyDuration * 1000LL + 1, 1.0f},  // the last second
      {-kDailyDuration * 1000LL, 0},
      {-kDailyDuration * 5000LL, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startMs);
    SlotCrateData crate = *Crate("regular", 0);
    // Measured from the constant instead of the running clock, since the function takes the
    // current time as an argument and the expected values are exact.
    crate.TimestampStart = kNow + c.startMs;
    EXPECT_EQ(MarketManager::RemainingTime(crate, kNow), c.left);
  }
}

// The crate alerts, on a clock stepped in tenths of a second.
TEST_F(MarketManagerTest, TheCrateAlertComesOnceASecondAfterTheCratesRunOutInAFrame) {
  struct Case {
    const char* name;
    float daily, ads;  // seconds left at start; < 0: no record
    float timeScale;
    // Alerts heard after 0 s, and after each of these further seconds.
    std::vector<std::pair<double, int>> heard;
  };
  // A crate already open at the start alerts during the build, with no delay. One that runs out
  // later alerts about a second afterwards: with 3 s left there is silence at 3.8 s and one alert
  // by 4.3 s. Crates ending in the same frame share an alert, those ending apart get one each.
  const Case cases[] = {
      {"available at start", 0, 50, 1, {{0, 1}, {10, 1}}},
      {"ads available at start", 50, 0, 1, {{0, 1}}},
      {"running out", 3, 50, 1, {{0, 0}, {3.0, 0}, {0.8, 0}, {0.5, 1}, {10, 1}}},
      {"two in one frame", 3, 3, 1, {{0, 0}, {3.1, 0}, {1.3, 1}, {10, 1}}},
      {"in different frames", 3, 5, 1, {{0, 0}, {4.5, 1}, {2.0, 2}, {10, 2}}},
      {"game time stopped", 3, 3, 0, {{0, 0}, {100, 0}}},
      {"no crate", -1, -1, 1, {{0, 0}, {100, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh scene each: the market counts the crates it took at its start.
    if (engine::GameObject* old = engine_.Find("Market")) engine_.DestroyImmediate(*old);
    player->SlotsCrateData.clear();
    player->SlotsMarketData.clear();
    if (c.daily >= 0) player->SlotsCrateData.push_back(Crate("regular", c.daily));
    if (c.ads >= 0) player->SlotsCrateData.push_back(Crate("ads", c.ads));
    alerts = 0;
    // Set before the build, so a stopped game clock is in force from the market's first frame.
    engine_.set_timeScale(c.timeScale);
    Build();
    for (const auto& [seconds, expected] : c.heard) {
      StepFor(seconds);
      EXPECT_EQ(alerts, expected) << "after " << seconds;
    }
    if (c.timeScale == 0 && c.daily > 0) {
      // Exact equality holds because a stopped game clock takes nothing off the record.
      EXPECT_EQ(player->SlotsCrateData[0]->RealRemainingTime, c.daily);
    }
    engine_.set_timeScale(1);
  }
}

TEST_F(MarketManagerTest, BackFromTheBackgroundAnAdvertCrateAlertsOnlyWithItsAdvertsWatched) {
  struct Case {
    float dailyLeft;
    int watched;  // of 2
    int atStart, onResume;
  };
  // At the start the time alone decides, so the first row hears an alert with an advert still
  // missing. On resume the watched adverts count as well, and that same row stays silent. In the
  // last row both crates have run out, yet a single alert is heard.
  const Case cases[] = {
      {50, 1, 1, 0},  // the advert crate's time ran out, an advert still missing
      {50, 2, 1, 1},
      {0, 1, 1, 1},   // the daily crate alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dailyLeft) + " " + std::to_string(c.watched));
    if (engine::GameObject* old = engine_.Find("Market")) engine_.DestroyImmediate(*old);
    player->SlotsMarketData.clear();
    player->SlotsCrateData = {Crate("regular", c.dailyLeft), Crate("ads", 0, 2, c.watched)};
    alerts = 0;
    Build();
    EXPECT_EQ(alerts, c.atStart);
    // Cleared so that the alerts of the resume are counted apart from those of the build.
    alerts = 0;
    GameEvents::OnResumeFromBackground.Invoke(Now() + 10);
    EXPECT_EQ(alerts, c.onResume);
  }
}

TEST_F(MarketManagerTest, TheResumeRecountsTheSlotsFromTheServerClock) {
  player->SlotsCrateData = {Crate("regular", 100), Crate("ads", 3000)};
  Build();
  // The half second is dropped: 60 whole seconds have passed, so 100 becomes 40 and 3000 becomes
  // 2940. No frame runs in between, which lets the values be compared exactly.
  GameEvents::OnResumeFromBackground.Invoke(Now() + 60'500);
  EXPECT_EQ(player->SlotsCrateData[0]->RealRemainingTime, 40.0f);
  EXPECT_EQ(market->CrateSlot(0)->RemainingToBeAvailable(), 40.0f);
  EXPECT_EQ(market->CrateSlot(1)->RemainingToBeAvailable(), 2940.0f);
  EXPECT_EQ(market->CrateSlot(0)->_txtTimer->text, "00:40");
}

TEST_F(MarketManagerTest, TheCrateSlotOfATypeIsItsOwnOrSlotZeroWhenThatHoldsACrate) {
  struct Case {
    bool daily;
    const char* type;
    int slot;  // -1: none
  };
  const Case cases[] = {
      {true, "", 0},      {true, "ads", 1},  {true, "special", 0}, {true, "regular", 0},
      {false, "", -1},    {false, "ads", 1}, {false, "special", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.daily ? "daily, " : "no daily, ") + c.type);
    if (engine::GameObject* old = engine_.Find("Market")) engine_.DestroyImmediate(*old);
    player->SlotsMarketData.clear();
    // The advert crate is the first record here, yet its slot is entry 1. Slots are placed by the
    // kind of crate and not by the order of the records.
    player->SlotsCrateData = {Crate("ads", 30)};
    if (c.daily) player->SlotsCrateData.push_back(Crate("regular", 30));
    Build();
    const SlotMarketCrate* expected = c.slot < 0 ? nullptr : market->CrateSlot(static_cast<size_t>(c.slot));
    if (c.slot >= 0) {
      // Without this check a missing slot would give null on both sides of the comparison below
      // and pass unnoticed.
      ASSERT_NE(expected, nullptr);
    }
    EXPECT_EQ(market->GetCrateSlotByType(c.type), expected);
  }
}

TEST_F(MarketManagerTest, AvailableCratesAndTheAccelerationsGoByTheRecords) {
  player->SlotsCrateData = {Crate("ads", 30), Crate("ftue", 30)};
  Build();
  EXPECT_FALSE(market->AvailableCrates());
  // Acceleration zeroes the record's time and the slot's FinalTimer but leaves the slot's own
  // countdown at 30. AvailableCrates turns true all the same, because it reads the records.
  GameEvents::OnAccelerateRegularCrateToBeOpened.Invoke();
  EXPECT_EQ(player->SlotsCrateData[1]->RealRemainingTime, 0.0f) << "the first-supplies crate is the daily one";
  EXPECT_EQ(player->SlotsCrateData[0]->RealRemainingTime, 30.0f);
  EXPECT_EQ(market->CrateSlot(0)->FinalTimer, 0.0f);
  EXPECT_EQ(market->CrateSlot(0)->RemainingToBeAvailable(), 30.0f) << "its own countdown runs on";
  EXPECT_TRUE(market->AvailableCrates());
  GameEvents::OnAccelerateAdsCrateToBeOpened.Invoke();
  EXPECT_EQ(player->SlotsCrateData[0]->RealRemainingTime, 0.0f);
}

TEST_F(MarketManagerTest, TheFreshCrateAfterTheFirstSuppliesIsADailyOneAtItsFullDuration) {
  player->SlotsCrateData = {Crate("ftue", 0), Crate("ads", 30)};
  const int64_t adsStart = player->SlotsCrateData[1]->TimestampStart;
  Build();
  // The advert entry comes first and carries different values, so taking the first entry, or
  // copying the whole reply over the records, would be caught below. The daily entry's duration of
  // 60 must lose to the 7200 from the player's settings.
  cloud_->Answer("generateCrate", R"({"success":true,"playerCratesData":{"crates":[
      {"type":"ads","duration":10,"timestampStart":1},
      {"type":"regular","duration":60,"timestampStart":1700000000000}]}})");
  GameEvents::OnGenerateNewCrateAtMarket.Invoke("regular");
  // The request is a task that finishes over later frames, so the engine has to run before the
  // reply can show in the records.
  for (int i = 0; i < 20; ++i) Frame();
  const std::vector<std::string> calls = cloud_->functions();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "generateCrate"), 1);
  const SlotCrateData& daily = *player->SlotsCrateData[0];
  EXPECT_EQ(daily.Type, "regular");
  // The start time is taken from the reply as it is. It lies 100,000,000 seconds before the test
  // clock, so counting from it would leave 0; the full duration checked below therefore does not
  // come from RemainingTime.
  EXPECT_EQ(daily.TimestampStart, 1700000000000);
  ASSERT_NE(daily.SettingsData, nullptr);
  EXPECT_EQ(daily.SettingsData->duration, kDailyDuration);
  // The full duration, less the frames since the reply.
  EXPECT_NEAR(daily.RealRemainingTime, kDailyDuration, 1.0f);
  EXPECT_NEAR(market->CrateSlot(0)->RemainingToBeAvailable(), kDailyDuration, 1.0f);
  // The addresses must match: the slot has to show the player's own record, not a copy that would
  // drift from it.
  EXPECT_EQ(market->CrateSlot(0)->Data(), &daily);
  EXPECT_EQ(player->SlotsCrateData[1]->TimestampStart, adsStart) << "the advert crate stays";
}

TEST_F(MarketManagerTest, AFailedFreshCrateLogsItsLineAndLeavesTheSlot) {
  struct Case {
    const char* name;
    const char* reply;  // empty: the call fails
    const char* line;
  };
  const Case cases[] = {
      {"refused", R"({"success":false,"errorCode":"NoSettings"})", "when trying to generate a new crate of type regular"},
      {"no crate of the type", R"({"success":true,"playerCratesData":{"crates":[{"type":"ads"}]}})",
       "Exception error when trying to generate a new crate of type regular. Error: the reply holds no crate of that type"},
      {"failed call", "", "Exception error when trying to generate a new crate of type regular. Error: "},
  };
  // All the cases share this one crate and market, so each failure must also leave them fit for
  // the next request.
  player->SlotsCrateData = {Crate("ftue", 20)};
  Build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the answer set by the previous case so that it cannot serve this one.
    cloud_->replies.clear();
    if (*c.reply) {
      cloud_->Answer("generateCrate", c.reply);
    } else {
      cloud_->Fail("generateCrate", 1123, "down");
    }
    // The expected lines overlap: the failed call's line is the beginning of the one before it, so
    // an uncleared log would let the last case pass on an old entry.
    log_.Clear();
    GameEvents::OnGenerateNewCrateAtMarket.Invoke("regular");
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_TRUE(log_.Contains(c.line, engine::LogLevel::Error));
    EXPECT_EQ(player->SlotsCrateData[0]->Type, "ftue");
    EXPECT_EQ(market->CrateSlot(0)->Data(), player->SlotsCrateData[0].get());
    // The crate began with 20 s left. Had a new one been put in the slot, the countdown would
    // stand near 7200.
    EXPECT_LT(market->CrateSlot(0)->RemainingToBeAvailable(), 21.0f);
  }
}

TEST_F(MarketManagerTest, TheBuildingSlotOfARoomKindIsFoundByItsUid) {
  for (const char* uid : {"module_kitchen", "module_gym"}) {
    auto settings = std::make_shared<ZizerizModuleSettingData>();
    settings->UID = uid;
    auto data = std::make_shared<SlotMarketData>();
    data->SettingsData = settings;
    player->SlotsMarketData.push_back(data);
  }
  // No plain records are added, so the market has exactly the two slots whose records carry
  // settings with a UID.
  Build(0);
  // The second record is the one asked for, so a look-up that just returned the first slot would
  // fail.
  SlotMarketBuilding* gym = market->GetSlotByZizerizUID("module_gym");
  ASSERT_NE(gym, nullptr);
  EXPECT_EQ(gym->Data()->SettingsData->UID, "module_gym");
  EXPECT_EQ(market->GetSlotByZizerizUID("module_none"), nullptr);
}

}  // namespace
}  // namespace burrow
