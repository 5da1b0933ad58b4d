// The HUD's resource counters: counting on the game clock, the short number format, the
// capped counters' capacity and bar, hard currency as a plain number, the bars' visible
// count and the gold reading.

#include "market/CurrencyHUD.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "market/ResourcesDisplayers.h"
#include "market/TextNumericUpdateAnimated.h"
#include "player/PlayerData.h"

namespace burrow {
namespace {

// Runs counters on a manual clock, so time passes only when a test steps the engine and the
// expected texts can be worked out to the frame.
class CounterTest : public ::testing::Test {
 protected:
  engine::Engine engine{std::make_shared<engine::ManualClock>()};

  // The object is switched off before the counter is added, so an inactive counter is never
  // active, not even while it is being built.
  TextNumericUpdateAnimated& Counting(bool active = true) {
    engine::GameObject& o = engine.CreateObject("Amount");
    o.AddComponent<engine::ui::RectTransform>();
    o.AddComponent<engine::ui::Text>();
    if (!active) o.SetActive(false);
    return o.AddComponent<TextNumericUpdateAnimated>();
  }
  // Steps the clock in frames of 0.1 s up to `seconds` after the start.
  void StepTo(double seconds) {
    // The half-frame margin absorbs rounding: eight steps of 0.1 add up to slightly less than 0.8,
    // and a plain comparison would run a ninth frame.
    while (now_ + 0.05 < seconds) {
      engine.Step(0.1);
      now_ += 0.1;
    }
  }
  // Carries over between calls, so StepTo takes times since the start and can only move forward.
  // Frames stepped directly on the engine are not counted here.
  double now_ = 0;
};

// The count to 200 would have begun at 0.5 s, but 300 arrives at 0.3 s and the wait starts again.
// The numbers between are cut to whole ones: at 1.1 s, 0.3 of 1.5 s has passed, so 200 + 20 = 220;
// at 1.5 s, 0.7 of 1.5 s gives 246.67, shown as 246.
TEST_F(CounterTest, AnInterruptedCountWaitsJumpsToItsOldTargetThenCountsToTheNewOne) {
  TextNumericUpdateAnimated& counter = Counting();
  counter.SetNumber(100);
  EXPECT_EQ(counter.Text()->text, "100") << "the first number shows at once";
  counter.SetNumber(200);
  StepTo(0.3);
  counter.SetNumber(300);
  struct Sample {
    double at;
    std::string shown;
  };
  // 300 arrives at 0.3 s: its count starts 0.5 s later from 200 (the old target) and
  // ends 1.5 s after that.
  for (const Sample& s : std::vector<Sample>{{0.3, "100"},
                                             {0.7, "100"},
                                             {0.8, "200"},
                                             {1.1, "220"},
                                             {1.5, "246"},
                                             {2.2, "293"},
                                             {2.3, "300"},
                                             {3.0, "300"}}) {
    StepTo(s.at);
    EXPECT_EQ(counter.Text()->text, s.shown) << "at " << s.at << " s";
  }
  EXPECT_FALSE(counter.IsAnimating());
}

// The first number shows at once, so only the change to 0 is counted. It starts at 0.5 s and lasts
// 1.5 s: at 0.6 s a fifteenth is gone, leaving 933.3, shown as 933, and at 1.3 s 466.7 is left,
// shown as 466.
TEST_F(CounterTest, AnUninterruptedCountStartsAfterTheDelayAndEndsOnTheExactNumber) {
  TextNumericUpdateAnimated& counter = Counting();
  counter.SetNumber(1000);
  counter.SetNumber(0);
  for (const auto& [at, shown] : std::vector<std::pair<double, std::string>>{
           {0.4, "1,000"}, {0.5, "1,000"}, {0.6, "933"}, {1.3, "466"}, {1.9, "66"}, {2.0, "0"}}) {
    StepTo(at);
    EXPECT_EQ(counter.Text()->text, shown) << "at " << at << " s";
  }
}

// Covers the two ways of being off: a counter that was never active, and one hidden in the middle
// of a count.
TEST_F(CounterTest, AnInactiveCounterShowsTheNumberAtOnceAndAHiddenOneKeepsWhatItShowed) {
  TextNumericUpdateAnimated& inactive = Counting(false);
  inactive.SetNumber(100);
  inactive.SetNumber(500);
  EXPECT_EQ(inactive.Text()->text, "500");
  // Three seconds would be enough for a wait and a full count, so an unchanged text means that
  // none was left running.
  StepTo(3);
  EXPECT_EQ(inactive.Text()->text, "500");

  TextNumericUpdateAnimated& hidden = Counting();
  hidden.SetNumber(0);
  hidden.SetNumber(1500);
  // Ten frames make 1.0 s, a third of the way through the count, so the text must lie strictly
  // between the two ends.
  engine.StepFrames(10, 0.1);  // 0.5 s waiting, then 0.5 s of counting
  const std::string mid = hidden.Text()->text;
  EXPECT_NE(mid, "0");
  EXPECT_NE(mid, "1,500");
  hidden.gameObject().SetActive(false);
  // These 3 s would have finished the count had it gone on while hidden.
  engine.StepFrames(30, 0.1);
  EXPECT_EQ(hidden.Text()->text, mid);
  hidden.SetNumber(2000);
  EXPECT_EQ(hidden.Text()->text, "2,000") << "the next number, while hidden";
}

// The short form starts at 10000: 9999 still shows every digit with a separator.
TEST_F(CounterTest, NumbersReadInTheShortFormat) {
  for (const auto& [number, shown] : std::vector<std::pair<int, std::string>>{
           {9999, "9,999"}, {10000, "10K"}, {12345, "12K"}, {123456, "123K"}, {12345678, "12M"}, {-5, "-5"}}) {
    // Each number gets a fresh counter, because only a counter's first number shows without
    // stepping the clock.
    TextNumericUpdateAnimated& counter = Counting();
    counter.SetNumber(number);
    EXPECT_EQ(counter.Text()->text, shown) << number;
  }
}

// The capped counters, furnished as the HUD's bars furnish them.
class CappedCounterTest : public CounterTest {
 protected:
  // The player is made and filled before the bar, so whatever the counters read while being built
  // or started is already in place.
  CappedCounterTest() {
    player = &engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    // Every resource apart, so that a counter reading another one shows.
    player->Money = 12345;
    player->MaxMoneyCapacity = 50000.7f;
    player->Food = 250.5f;
    player->MaxFoodCapacity = 1000;
    // The fractions reveal the rounding: rounded to nearest, 99.9 would show 100 and 400.9 would
    // show 401, where flooring gives 99 and 400.
    player->Gunpowder = 99.9f;
    player->MaxGunpowderCapacity = 400.9f;
    // Equal to Money on purpose of contrast: the same number must read 12K in one counter and
    // 12345 in the other.
    player->HardCurrency = 12345;
    bar = &ResourcesDisplayerSide::Build(engine.CreateObject("Side"), "Bar");
  }
  // These arrays are indexed by the enum's value, so their order has to follow ResourcesHUD.
  const std::string& Amount(ResourcesHUD kind) { return bar->_texts[static_cast<size_t>(kind)]->text; }
  const std::string& Capacity(ResourcesHUD kind) { return bar->_capacities[static_cast<size_t>(kind)]->text; }
  float Fill(ResourcesHUD kind) { return bar->_fills[static_cast<size_t>(kind)]->fillAmount(); }

  PlayerData* player = nullptr;
  ResourcesDisplayers* bar = nullptr;
};

TEST_F(CappedCounterTest, EachCounterDrawsItsOwnAmountCapacityAndBar) {
  engine.Step(0.1);  // the counters draw once as they start
  struct Case {
    ResourcesHUD kind;
    std::string amount, capacity;
    float fill;
  };
  for (const Case& c : {Case{ResourcesHUD::SOFT_COINS, "12K", "/50K", 12345.0f / 50000},
                        Case{ResourcesHUD::FOOD, "250", "/1,000", 0.25f},
                        Case{ResourcesHUD::GUNPOWDER, "99", "/400", 99.0f / 400}}) {
    EXPECT_EQ(Amount(c.kind), c.amount) << ResourcesDisplayers::Label(c.kind);
    EXPECT_EQ(Capacity(c.kind), c.capacity) << ResourcesDisplayers::Label(c.kind);
    // The tolerance is tight enough to see that the bar uses floored values: 250.5 / 1000 would
    // miss 0.25 by 0.0005.
    EXPECT_NEAR(Fill(c.kind), c.fill, 1e-4) << ResourcesDisplayers::Label(c.kind);
  }
  EXPECT_EQ(Amount(ResourcesHUD::HARD_COINS), "12345") << "plain, without separator or K";
}

// Only the currency event is fired for each case, yet the capacity and the bar must follow as
// well, since that event redraws all three.
TEST_F(CappedCounterTest, AChangeCountsTheAmountWhileCapacityAndBarJump) {
  engine.Step(0.1);
  struct Case {
    ResourcesHUD kind;
    engine::Event<>* changed;
    engine::Event<int>* capacityChanged;
    void (*set)(PlayerData&);
    std::string before, after, capacity;
    float fill;
  };
  // The cases pick the edges of the ratio: a capacity of 0 leaves the bar empty, 1500 food over
  // 1000 reads back as a full bar of 1, and 10 over 40 is an ordinary quarter.
  const std::vector<Case> cases = {
      {ResourcesHUD::SOFT_COINS, &GameEvents::OnSoftCurrencyHasChanged, &GameEvents::OnMaxSoftCurrencyCapacityChanged,
       [](PlayerData& p) { p.Money = 20000; p.MaxMoneyCapacity = 0; }, "12K", "20K", "/0", 0.0f},
      {ResourcesHUD::FOOD, &GameEvents::OnFoodHasChanged, &GameEvents::OnMaxFoodCapacityChanged,
       [](PlayerData& p) { p.Food = 1500.9f; p.MaxFoodCapacity = 1000; }, "250", "1,500", "/1,000", 1.0f},
      {ResourcesHUD::GUNPOWDER, &GameEvents::OnGunpowderHasChanged, &GameEvents::OnMaxGunpowderCapacityChanged,
       [](PlayerData& p) { p.Gunpowder = 10; p.MaxGunpowderCapacity = 40; }, "99", "10", "/40", 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ResourcesDisplayers::Label(c.kind));
    c.set(*player);
    c.changed->Invoke();
    EXPECT_EQ(Amount(c.kind), c.before) << "counts after the delay";
    EXPECT_EQ(Capacity(c.kind), c.capacity);
    EXPECT_NEAR(Fill(c.kind), c.fill, 1e-4);
    // 21 frames are 2.1 s, one frame more than the 0.5 s wait and the 1.5 s count together.
    engine.StepFrames(21, 0.1);
    EXPECT_EQ(Amount(c.kind), c.after);
  }
  // A capacity event redraws from the player's capacity, whatever it carries.
  player->MaxFoodCapacity = 3000;
  // The 7 must not appear anywhere. Food is still 1500.9 from its case above, so the bar becomes
  // 1500 / 3000, one half.
  GameEvents::OnMaxFoodCapacityChanged.Invoke(7);
  EXPECT_EQ(Capacity(ResourcesHUD::FOOD), "/3,000");
  EXPECT_NEAR(Fill(ResourcesHUD::FOOD), 1500.0f / 3000, 1e-4);
  EXPECT_EQ(Capacity(ResourcesHUD::GUNPOWDER), "/40") << "another resource's event";
  player->HardCurrency = 7;
  // No frame is stepped before the check, so the text must be written inside the event itself.
  GameEvents::OnHardCurrencyHasChanged.Invoke();
  EXPECT_EQ(Amount(ResourcesHUD::HARD_COINS), "7") << "at once";
}

TEST_F(CounterTest, TheBarsCountTheirCountersByTheirOwnSwitch) {
  engine::GameObject& parent = engine.CreateObject("Header");
  ResourcesDisplayerHeader& header = ResourcesDisplayerHeader::Build(parent, "Bar");
  // This is the threshold for the auxiliary layout object, not a limit on the counters: five stay
  // enabled with it set to 4.
  header._maxDisplayersCount = 4;
  EXPECT_EQ(header.GetEnabledDisplayersCount(), 5);
  header.ShowDisplayer(true, ResourcesHUD::FOOD);
  EXPECT_EQ(header.GetEnabledDisplayersCount(), 5) << "already shown";
  // Hiding two of five leaves 3, which is under the threshold, so the auxiliary object comes on.
  header.ShowDisplayer(false, {ResourcesHUD::FOOD, ResourcesHUD::GUNPOWDER});
  EXPECT_EQ(header.GetEnabledDisplayersCount(), 3);
  EXPECT_FALSE(header.Shown(ResourcesHUD::FOOD));
  EXPECT_TRUE(header._auxLayoutObject->activeSelf()) << "3 below 4";
  header.ShowDisplayer(true, ResourcesHUD::FOOD);
  EXPECT_FALSE(header._auxLayoutObject->activeSelf()) << "4 is not below 4";
  header.ShowDisplayer(true, static_cast<ResourcesHUD>(7));
  EXPECT_EQ(header.GetEnabledDisplayersCount(), 4) << "out of range";
  // Switched off as a whole, the bar still counts by each counter's own switch.
  header.EnableResourcesDisplayer(false);
  header.ShowDisplayer(true, ResourcesHUD::GUNPOWDER);
  // Food was already switched on above, so gunpowder alone takes the count from 4 to 5.
  header.ShowDisplayer(true, ResourcesHUD::FOOD);
  EXPECT_EQ(header.GetEnabledDisplayersCount(), 5);
  header.EnableResourcesDisplayer(true);
  EXPECT_EQ(header.GetEnabledDisplayersCount(), 5);
}

// The steps share one container, so each expected total builds on the one before: 12345 - 345 =
// 12000, then removing -50 changes nothing, removing 20000 stops at 0, and adding 5 gives 5.
TEST(GoldContainerTest, GoldNeverGoesBelowZeroNorGrowsByARemoval) {
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  engine::GameObject& o = engine.CreateObject("Gold");
  auto& gold = o.AddComponent<GoldContainer>();
  // The text is linked by hand, and no frame is ever stepped: each change has to write it at once.
  gold._txtGold = o.AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
  struct Step {
    bool add;
    int amount, gold;
  };
  for (const Step& s : {Step{true, 12345, 12345}, Step{false, 345, 12000}, Step{false, -50, 12000},
                        Step{false, 20000, 0}, Step{true, 5, 5}}) {
    if (s.add) {
      gold.AddGold(s.amount);
    } else {
      gold.RemoveGold(s.amount);
    }
    EXPECT_EQ(gold.CurrentGold(), s.gold);
    EXPECT_EQ(gold._txtGold->text, std::to_string(s.gold));
  }
}

}  // namespace
}  // namespace burrow
