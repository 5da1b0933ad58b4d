// The store's assistant panel: one row per offer of the title data, the Buy or Expand texts
// and prices, the countdown on the server clock, and what a click on an offer does.

#include "market/UIStoreAssistantPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/service/BackendServicePlayfab.h"
#include "backend/service/FakeCloud.h"
#include "core/GameEvents.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "player/PlayerData.h"

namespace burrow {
namespace {

using engine::ui::Text;

// Fixed server time in milliseconds that the expiry times and clock settings below count from, so
// no result depends on the clock of the machine that runs the tests.
constexpr int64_t kNow = 1'800'000'000'000;
constexpr int64_t kSecond = 1000;
constexpr int64_t kMinute = 60 * kSecond;
constexpr int64_t kHour = 60 * kMinute;
constexpr int64_t kDay = 24 * kHour;
constexpr const char* kRow = "test/assistant_offer";

// The id is built from the days alone, so two offers of the same length would share it. The tests
// tell rows apart by index, price and days, not by this id.
titledata::AssistantStoreData Offer(int days, int price) {
  titledata::AssistantStoreData offer;
  offer.titleID = "assistant_" + std::to_string(days);
  offer.price = price;
  offer.duration = days;
  return offer;
}

// Sets up the profile that carries the server clock, the player who pays and two default offers,
// and leaves making the panel to each test. PlayerProfile::assistantData and TitleData::storeData
// are static and outlive a test, so the constructor sets them and the destructor clears them;
// otherwise one test's expiry or offers would reach the next.
class AssistantPanelTest : public testing::BackendServiceTest {
 protected:
  AssistantPanelTest() {
    profile = &engine_.CreateObject("MyProfile").AddComponent<MyProfile>();
    profile->set_playfabTimestamp(kNow);
    player = &engine_.CreateObject("PlayerData").AddComponent<PlayerData>();
    player->SetBackendService(std::make_shared<BackendServicePlayfab>());
    PlayerProfile::assistantData = PlayerProfile::AssistantData{};
    TitleData::storeData.assistantStoreData = {Offer(7, 50), Offer(30, 180)};
    // Builds one offer's row as the scene would: the two texts are children, and their refs are
    // set by hand. The Button sits on the same object as UIStoreAssistantButton, where the click
    // test looks for it.
    engine_.RegisterTemplate(kRow, [](engine::GameObject& o) {
      o.AddComponent<engine::ui::RectTransform>();
      o.AddComponent<engine::ui::Button>();
      auto& button = o.AddComponent<UIStoreAssistantButton>();
      button._timeText = Child(o, "Days").AddComponent<Text>().refAs<Text>();
      button._priceText = Child(o, "Price").AddComponent<Text>().refAs<Text>();
    });
    // Counts the refusals. The lambda holds this fixture, so the destructor removes it under the
    // same key; an event raised after that would otherwise write to a dead object.
    GameEvents::OnErrorHardCurrencyNotEnough.Add(this, [this] { ++notEnough; });
  }
  ~AssistantPanelTest() override {
    GameEvents::OnErrorHardCurrencyNotEnough.RemoveAll(this);
    PlayerProfile::assistantData = PlayerProfile::AssistantData{};
    TitleData::storeData = {};
  }

  // Static, so that the row template's lambda, which captures nothing, can call it too.
  static engine::GameObject& Child(engine::GameObject& parent, const char* name) {
    engine::GameObject& c = parent.engine().CreateObject(name);
    c.SetParent(&parent);
    c.AddComponent<engine::ui::RectTransform>();
    return c;
  }

  // A panel as the market makes it: its countdown in its own container, rows from the template
  // under a list of their own.
  UIStoreAssistantPanel& MakePanel() {
    engine::GameObject& o = engine_.CreateObject("Assistant Panel");
    o.AddComponent<engine::ui::RectTransform>();
    auto& made = o.AddComponent<UIStoreAssistantPanel>();
    engine::GameObject& container = Child(o, "Time Left");
    made._timeLeftContainer = container.ref();
    made._timeLeftText = container.AddComponent<Text>().refAs<Text>();
    // A text that no countdown produces, so a check of the countdown fails if the panel never
    // wrote one.
    made._timeLeftText->text = "unset";
    made._rowsParent = Child(o, "Rows").ref();
    made._rowTemplate = kRow;
    return made;
  }

  // A frame with the server clock set to `now` first; the frame itself adds its 1/60 s.
  void FrameAt(int64_t now) {
    // Sets the clock outright, whatever earlier frames made of it, before the step adds about 17
    // ms. With 3000 ms left at kNow, a frame at kNow + 1500 leaves about 1483 ms, which reads as
    // one second.
    profile->set_playfabTimestamp(now);
    engine_.Step(1.0 / 60);
  }
  // Counts from kNow, not from the clock's present value, so a test that has moved the clock must
  // allow for that.
  void ExpiresIn(int64_t ms) { PlayerProfile::assistantData.expiration = kNow + ms; }
  // Follows `panel`, which is null until the test has stored the result of MakePanel in it.
  bool CountdownShown() const { return panel->_timeLeftContainer->activeSelf(); }

  std::vector<std::string> Texts(const std::vector<engine::Ref<Text>>& texts) const {
    std::vector<std::string> out;
    // An unset ref reads as "(none)", so a missing text shows up as a failed comparison instead of
    // a crash.
    for (const auto& text : texts) out.push_back(text ? text->text : "(none)");
    return out;
  }

  // These objects belong to the engine; the fixture only borrows the pointers.
  MyProfile* profile = nullptr;
  PlayerData* player = nullptr;
  UIStoreAssistantPanel* panel = nullptr;
  int notEnough = 0;
};

TEST_F(AssistantPanelTest, OffersReadAsPurchasesWhileExpiredAndAsExtensionsWhileActive) {
  struct Case {
    const char* name;
    int64_t expiresIn;
    std::vector<std::string> times;
    bool countdown;
  };
  // The first case gives an expiration of kNow - kNow = 0. The second puts it exactly at the
  // clock's time, which must already count as expired. No frame runs in this test, so the clock
  // stays at kNow and the last case has its full 1000 ms left.
  const Case cases[] = {
      {"never bought", -kNow, {"Buy for <b>7 DAYS</b>", "Buy for <b>30 DAYS</b>"}, false},
      {"ended just now", 0, {"Buy for <b>7 DAYS</b>", "Buy for <b>30 DAYS</b>"}, false},
      {"a second left", kSecond, {"Expand for <b>7 DAYS</b>", "Expand for <b>30 DAYS</b>"}, true},
  };
  panel = &MakePanel();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpiresIn(c.expiresIn);
    panel->UpdatePanelUI();
    EXPECT_EQ(Texts(panel->_timeTexts), c.times);
    EXPECT_EQ(Texts(panel->_priceTexts), (std::vector<std::string>{"50", "180"}));
    ASSERT_EQ(panel->_buyButtons.size(), 2u);
    EXPECT_EQ(panel->_buyButtons[1]->ButtonID(), 1);
    EXPECT_EQ(panel->_buyButtons[1]->Price(), 180);
    EXPECT_EQ(CountdownShown(), c.countdown);
  }
}

// The title data's offers decide the rows, whatever the panel held before.
TEST_F(AssistantPanelTest, EachOfferOfTheTitleDataHasOneRowAsTheOffersGrowAndShrink) {
  panel = &MakePanel();
  // The row counts go 0 to 5, 5 to 1, 1 to 0 and 0 to 3, so rows are added to an empty list,
  // trimmed, removed to the last one and made anew after that.
  const std::vector<std::vector<titledata::AssistantStoreData>> offerLists = {
      {Offer(1, 80), Offer(3, 200), Offer(7, 400), Offer(14, 700), Offer(30, 1200)},
      {Offer(2, 90)},
      {},
      {Offer(5, 10), Offer(9, 20), Offer(12, 30)},
  };
  for (const auto& offers : offerLists) {
    SCOPED_TRACE(std::to_string(offers.size()) + " offers");
    TitleData::storeData.assistantStoreData = offers;
    panel->UpdatePanelUI();
    engine_.Step(1.0 / 60);  // dropped rows go at the frame's end
    ASSERT_EQ(panel->_buyButtons.size(), offers.size());
    ASSERT_EQ(panel->_rowsParent->children().size(), offers.size());
    for (size_t i = 0; i < offers.size(); ++i) {
      EXPECT_EQ(panel->_buyButtons[i]->ButtonID(), static_cast<int>(i));
      EXPECT_EQ(panel->_buyButtons[i]->Price(), offers[i].price);
      EXPECT_EQ(panel->_priceTexts[i]->text, std::to_string(offers[i].price));
      EXPECT_EQ(panel->_timeTexts[i]->text, "Buy for <b>" + std::to_string(offers[i].duration) + " DAYS</b>");
      // Rows must stand under the parent in the order of the offers, since a row's index is also
      // its button id.
      EXPECT_EQ(&panel->_buyButtons[i]->gameObject(), panel->_rowsParent->children()[i]);
    }
  }
}

TEST_F(AssistantPanelTest, WithoutARowTemplateOnlyTheRowsItHasAreShownAndTheRestIsReported) {
  panel = &MakePanel();
  panel->UpdatePanelUI();
  // The two rows from the first layout stay. With three offers and no template, rows 0 and 1 take
  // the new prices 5 and 6, and the third offer gets no row.
  panel->_rowTemplate.clear();
  TitleData::storeData.assistantStoreData = {Offer(1, 5), Offer(2, 6), Offer(3, 7)};
  engine::LogCapture log;
  panel->UpdatePanelUI();
  ASSERT_EQ(panel->_buyButtons.size(), 2u);
  EXPECT_EQ(Texts(panel->_priceTexts), (std::vector<std::string>{"5", "6"}));
  EXPECT_TRUE(log.Contains("The assistant panel has 2 rows for 3 offers", engine::LogLevel::Error));
}

TEST_F(AssistantPanelTest, TheCountdownShowsDaysHoursMinutesAndSecondsOnTheServerClock) {
  struct Case {
    int64_t left;  // when the frame starts
    const char* shown;
  };
  // The extra 100 ms cover the 17 ms or so that the frame adds: at exactly 9 seconds the text
  // would already read 08. In the third case 8900 ms become about 8883, hence 08.
  const Case cases[] = {
      {1 * kDay + 5 * kHour + 3 * kMinute + 9 * kSecond + 100, "01:05:03:09"},
      {1 * kDay + 5 * kHour + 3 * kMinute + 9 * kSecond + 999, "01:05:03:09"},  // whole seconds, not rounded
      {1 * kDay + 5 * kHour + 3 * kMinute + 9 * kSecond - 100, "01:05:03:08"},
      {120 * kDay + 100, "120:00:00:00"},
      {23 * kHour + 59 * kMinute + 59 * kSecond + 100, "00:23:59:59"},
      {999, "00:00:00:00"},
  };
  panel = &MakePanel();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    ExpiresIn(c.left);
    // The frame of the case before has moved the clock on, so it is set back before the layout
    // compares it with the new expiry.
    profile->set_playfabTimestamp(kNow);
    panel->UpdatePanelUI();
    FrameAt(kNow);
    EXPECT_EQ(panel->_timeLeftText->text, c.shown);
  }
  // The server clock moves it, not the panel's frames.
  ExpiresIn(2 * kHour + 100);
  // One frame runs, yet the clock jumps 30 minutes: 2 h + 100 ms less 30 min and 17 ms leaves a
  // little over 1 h 30 min.
  FrameAt(kNow + 30 * kMinute);
  EXPECT_EQ(panel->_timeLeftText->text, "00:01:30:00");
}

TEST_F(AssistantPanelTest, TheCountdownHoldsItsLastValueAndStaysShownUntilTheNextLayout) {
  panel = &MakePanel();
  ExpiresIn(3 * kSecond);
  panel->UpdatePanelUI();
  FrameAt(kNow + 1500);
  EXPECT_EQ(panel->_timeLeftText->text, "00:00:00:01");
  // About seven seconds past the expiry. A frame then leaves the old text, the container and the
  // row texts alone; only UpdatePanelUI goes back to the Buy state.
  FrameAt(kNow + 10 * kSecond);
  EXPECT_EQ(panel->_timeLeftText->text, "00:00:00:01");
  EXPECT_TRUE(CountdownShown());
  EXPECT_EQ(panel->_timeTexts[0]->text, "Expand for <b>7 DAYS</b>");
  panel->UpdatePanelUI();
  EXPECT_FALSE(CountdownShown());
  EXPECT_EQ(panel->_timeTexts[0]->text, "Buy for <b>7 DAYS</b>");
}

TEST_F(AssistantPanelTest, AClickBuysItsOwnOfferWithHardCurrencyAtLeastThePrice) {
  struct Case {
    int offer;
    int hc;
    bool buys;
  };
  // The prices are 50 for offer 0 and 180 for offer 1. HC equal to the price buys and one less
  // does not; the last case has enough for offer 0 but clicks offer 1, so it fails if a row checks
  // another row's price.
  const Case cases[] = {{1, 180, true}, {1, 179, false}, {0, 50, true}, {0, 49, false}, {1, 50, false}};
  cloud_->Answer("buyAssistantTime", R"({"success":true,"assistantData":{"expiration":0},"HCbalance":0})");
  panel = &MakePanel();
  panel->UpdatePanelUI();
  engine_.Step(1.0 / 60);  // the buttons take their clicks once started
  for (const Case& c : cases) {
    SCOPED_TRACE("offer " + std::to_string(c.offer) + " with " + std::to_string(c.hc) + " HC");
    cloud_->calls.clear();
    notEnough = 0;
    // Set anew for each case, so nothing an earlier purchase did to the balance counts.
    player->HardCurrency = c.hc;
    ASSERT_TRUE(panel->_buyButtons[static_cast<size_t>(c.offer)]->GetComponent<engine::ui::Button>()->Click());
    // The refusing cases wait the same five frames, so their empty call list does not merely mean
    // that a call was still on its way.
    for (int i = 0; i < 5; ++i) Frame();
    if (c.buys) {
      ASSERT_EQ(cloud_->calls.size(), 1u);
      EXPECT_EQ(cloud_->calls[0].function, "buyAssistantTime");
      // The server is sent the row's index, not the offer's id or its days.
      EXPECT_EQ(engine::json::Value::parse(cloud_->calls[0].parameters)["buttonID"], c.offer);
      EXPECT_EQ(notEnough, 0);
    } else {
      EXPECT_TRUE(cloud_->calls.empty());
      EXPECT_EQ(notEnough, 1);
    }
  }
}

TEST_F(AssistantPanelTest, ASecondPanelRemovesItselfAndTheFirstStaysTheOne) {
  panel = &MakePanel();
  engine::GameObject& second = engine_.CreateObject("Second");
  // Taken before the component is added, because the second panel removes its object while being
  // added. From then on the reference `second` must not be used, while the Ref can still be asked
  // whether the object exists.
  const engine::Ref<engine::GameObject> secondRef = second.ref();
  second.AddComponent<UIStoreAssistantPanel>();
  EXPECT_FALSE(secondRef) << "the second panel's object is gone";
  EXPECT_EQ(UIStoreAssistantPanel::Instance(), panel);
  // Destroys the object at once, without a frame, so `panel` dangles from here on. Instance() must
  // be null again, or the panel made next would take itself for a second one.
  engine_.DestroyImmediate(panel->gameObject());
  EXPECT_EQ(UIStoreAssistantPanel::Instance(), nullptr);
  UIStoreAssistantPanel& next = MakePanel();
  EXPECT_EQ(UIStoreAssistantPanel::Instance(), &next);
}

}  // namespace
}  // namespace burrow
