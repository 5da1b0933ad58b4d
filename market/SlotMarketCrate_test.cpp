// The store panel's crate and lootbox slots: the reward a crate gives by level, what a crate
// slot reads and shows, its own countdown and badge, the adverts it still waits for, its
// information panel, that a tap opens the information of that slot or lootbox, and the
// overflow question's two answers.

#include "market/SlotMarketCrate.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/SlotData.h"
#include "core/GameEvents.h"
#include "core/signin/TitleData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "market/PopupConfirmOpenCrate.h"
#include "market/SlotMarketLootbox.h"
#include "player/PlayerData.h"

namespace burrow {
namespace {

using Resources = ZizerizModuleSettingData::ZizerizModuleResources;
using engine::ui::Text;

// Builds a record without a backend. The duration of 7200 s, two hours, matters to the countdown
// tests, because Update clamps the slot's time to it. The reward table stays empty, so tests that
// need rewards fill it themselves.
std::shared_ptr<SlotCrateData> Crate(const std::string& type, float remaining, int ads, int watched) {
  auto slot = std::make_shared<SlotCrateData>();
  slot->Type = type;
  auto settings = std::make_shared<SlotCrateSettingData>();
  settings->type = type;
  settings->duration = 7200;
  slot->SettingsData = settings;
  slot->RealRemainingTime = remaining;
  slot->AdsToBeOpened = ads;
  slot->WatchedAds = watched;
  return slot;
}

// Both ends belong to the range: the cases below expect levels 1 and 5 to fall inside Range(1, 5)
// without a warning.
titledata::RewardPerLevel Range(int min, int max, const std::string& reward) { return {{min, max}, reward}; }

// ---- the reward by level

TEST(SlotCrateSettingDataTest, TheRewardIdIsTheRangeHoldingTheLevelElseTheClosestWithAWarning) {
  SlotCrateSettingData setting;
  setting.type = "regular";
  // The gap from 6 to 9 is deliberate test ground: a level there belongs to no range and must be
  // resolved to a neighbour. Level 7 lies 2 above the first range and 3 below the second, so the
  // first is closer.
  setting.boxReward = {Range(1, 5, "low"), Range(10, 20, "high")};
  // A setting with no ranges at all has no closest one to fall back on, yet must still return and
  // warn.
  SlotCrateSettingData empty;
  empty.type = "ads";
  const struct {
    const SlotCrateSettingData* setting;
    int level;
    const char* id;
    bool warned;
  } cases[] = {
      {&setting, 0, "low", true},     // below the first range
      {&setting, 1, "low", false},    // its lower end
      {&setting, 5, "low", false},    // its upper end
      {&setting, 7, "low", true},     // a gap: the range below
      {&setting, 10, "high", false},  // the next range's lower end
      {&setting, 21, "high", true},   // above them all
      {&empty, 3, "", true},
  };
  for (const auto& c : cases) {
    // A new capture for each case, so that a warning from one level cannot satisfy the check of
    // the next.
    engine::LogCapture log;
    EXPECT_EQ(c.setting->GetRewardId(c.level), c.id) << c.level;
    const std::string warning = "Reward level [" + std::to_string(c.level) + "] for CrateSetting type [" +
                                c.setting->type + "] out of range, returning closest reward id.";
    // The whole message is compared, including level and type, and its absence is checked as well:
    // a level inside a range must stay silent.
    EXPECT_EQ(log.Contains(warning, engine::LogLevel::Warning), c.warned) << c.level;
  }
}

TEST(SlotCrateSettingDataTest, ACrateWithoutARewardGivesNothingWithAnErrorInsteadOfTheFirstReward) {
  // The title data is static and shared with other tests, so it is put back at the end. The checks
  // in between are EXPECTs, which do not leave the test on failure, so the restoring line is still
  // reached.
  const auto saved = TitleData::lootboxData;
  // Serves as the wrong answer: a lookup that fell back to the first reward would give this one's
  // food and hard currency instead of zeros.
  titledata::LootboxReward first;
  first.id = "first";
  first.food = {10, 50};
  first.hc = {5};
  // Each amount is a pair whose two values differ, which shows which end the crate reports: 400 of
  // {100, 400}, 2000 of {1000, 2000}, 9 of {7, 9} and 6 of {3, 6}.
  titledata::LootboxReward high;
  high.id = "high";
  high.food = {100, 400};
  high.sc = {1000, 2000};
  high.hc = {7, 9};
  high.gunpowder = {3, 6};
  const struct {
    std::vector<titledata::RewardPerLevel> table;
    std::vector<titledata::LootboxReward> rewards;
    int food, sc, hc, gunpowder;
    bool error;
  } cases[] = {
      {{Range(1, 99, "high")}, {first, high}, 400, 2000, 9, 6, false},
      {{}, {first, high}, 0, 0, 0, 0, true},            // an empty table: not the first reward
      {{Range(1, 99, "high")}, {}, 0, 0, 0, 0, true},   // title data without rewards
  };
  for (const auto& c : cases) {
    TitleData::lootboxData.rewards = c.rewards;
    SlotCrateData crate = *Crate("regular", 0, 0, 0);
    // The settings are copied, changed and then assigned back, so the record gets its own table
    // for each case.
    auto settings = std::make_shared<SlotCrateSettingData>(*crate.SettingsData);
    settings->boxReward = c.table;
    crate.SettingsData = settings;
    engine::LogCapture log;
    // Level 5 lies within the 1 to 99 range, so the failing cases fail for lack of a table or of
    // rewards, not because of the level.
    EXPECT_EQ(settings->GetReward(5).id, c.error ? "" : "high");
    EXPECT_EQ(log.Count(engine::LogLevel::Error) > 0, c.error);
    // After a failed lookup each amount must read 0, so a caller can still ask for them without a
    // reward present.
    EXPECT_EQ(crate.Food(), c.food);
    EXPECT_EQ(crate.SoftCurrency(), c.sc);
    EXPECT_EQ(crate.HardCurrency(), c.hc);
    EXPECT_EQ(crate.Gunpowder(), c.gunpowder);
  }
  TitleData::lootboxData = saved;
}

TEST(SlotCrateDataTest, TheRecordTakesTheProfilesCrateButKeepsItsBadgeAndTimeAndTheServersAdvertCount) {
  SlotCrateData crate;
  // These two are set before SetData because the profile record carries neither; the test looks
  // for them unchanged afterwards.
  crate.HasUpdates = true;
  crate.RealRemainingTime = 12;
  SlotCrateSettingData setting;
  setting.type = "ads";
  setting.duration = 3600;
  PlayerCrateData record;
  record.type = "ads";
  record.timestampStart = 1'000'000;
  record.adsToBeOpened = 3;
  record.watchedAds = 1;
  // Copies the profile's type, start and advert counts into the record and attaches the setting,
  // as the checks below show.
  crate.SetData(record, setting);
  EXPECT_EQ(crate.Type, "ads");
  EXPECT_EQ(crate.TimestampStart, 1'000'000);
  EXPECT_EQ(crate.AdsToBeOpened, 3);
  EXPECT_EQ(crate.WatchedAds, 1);
  EXPECT_EQ(crate.SettingsData->duration, 3600);
  EXPECT_TRUE(crate.HasUpdates);
  EXPECT_EQ(crate.RealRemainingTime, 12);
  // The server's count for this crate, not one more than the local one.
  PlayerCratesData reply;
  // The matching crate is put second, so taking the first entry regardless of type would store 0
  // instead of 3.
  reply.crates = {{}, {}};
  reply.crates[0].type = "regular";
  reply.crates[0].watchedAds = 0;
  reply.crates[1].type = "ads";
  reply.crates[1].watchedAds = 3;
  EXPECT_TRUE(crate.TakeWatchedAds(reply));
  // The count goes from 1 straight to the server's 3; adding one locally would give 2.
  EXPECT_EQ(crate.WatchedAds, 3);
  // Removes the "ads" entry, leaving a reply that does not mention this crate. The call must then
  // return false and keep the count of 2, which is the result MarkAdvertWatched logs as an error.
  reply.crates.pop_back();
  crate.WatchedAds = 2;
  EXPECT_FALSE(crate.TakeWatchedAds(reply));
  EXPECT_EQ(crate.WatchedAds, 2);
}

// ---- the slot

class SlotMarketCrateTest : public ::testing::Test {
 protected:
  // Tests pick records by position: 0 is "regular", 1 is "ads" with 2 of 3 adverts watched, 2 is
  // "ftue" and 3 is "special", a type the slot does not know. The handlers write each event into
  // told, so a test can check which events came, in what order and how often.
  SlotMarketCrateTest() {
    player = &engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    player->SlotsCrateData = {Crate("regular", 0, 0, 0), Crate("ads", 0, 3, 2), Crate("ftue", 0, 0, 0),
                              Crate("special", 0, 0, 0)};
    GameEvents::OnViewCrateInfo.Add(this, [this](SlotCrateData& d) { told.push_back("crate " + d.Type); });
    GameEvents::OnViewLootboxInfo.Add(this, [this](titledata::LootboxData d) { told.push_back("lootbox " + d.id); });
    GameEvents::OnEnabledCrateToBeOpened.Add(this, [this](SlotCrateData& d) { told.push_back("enabled " + d.Type); });
  }
  // The events are static and outlive the fixture, while the handlers capture it; left subscribed,
  // they would write into a destroyed told during later tests.
  ~SlotMarketCrateTest() override {
    GameEvents::OnViewCrateInfo.RemoveAll(this);
    GameEvents::OnViewLootboxInfo.RemoveAll(this);
    GameEvents::OnEnabledCrateToBeOpened.RemoveAll(this);
  }
  engine::Ref<Text> NewText(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& o = engine.CreateObject(name);
    o.SetParent(&parent);
    return o.AddComponent<Text>().refAs<Text>();
  }
  engine::Ref<engine::ui::Image> NewImage(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& o = engine.CreateObject(name);
    o.SetParent(&parent);
    return o.AddComponent<engine::ui::Image>().refAs<engine::ui::Image>();
  }
  // A slot wired as the market's template wires it, woken once wired.
  SlotMarketCrate& NewSlot(const std::string& name) {
    engine::GameObject& o = engine.CreateObject(name);
    // Kept inactive while the references are filled in, because Awake switches off the close
    // button and would miss it if it were not wired yet.
    o.SetActive(false);
    auto& slot = o.AddComponent<SlotMarketCrate>();
    slot._txtTitle = NewText(o, "Title");
    slot._txtTimer = NewText(o, "Timer");
    slot._txtTimeTitle = NewText(o, "Time Title");
    slot._txtAvailable = NewText(o, "Available");
    slot._txtAdsRemaining = NewText(o, "Ads");
    slot._txtFree = NewText(o, "Free");
    slot._imgDailyCrate = NewImage(o, "Daily");
    slot._imgAdsCrate = NewImage(o, "Advert");
    slot._hasUpdates = engine.CreateObject("Badge").ref();
    slot._hasUpdates->SetParent(&o);
    engine::GameObject& info = engine.CreateObject("Info");
    info.SetParent(&o);
    slot._infoCanvas = info.AddComponent<engine::ui::Canvas>().refAs<engine::ui::Canvas>();
    engine::GameObject& close = engine.CreateObject("Close Info");
    close.SetParent(&o);
    slot._btnCloseInfo = close.AddComponent<engine::ui::Button>().refAs<engine::ui::Button>();
    slot._btnView = o.AddComponent<engine::ui::Button>().refAs<engine::ui::Button>();
    // Runs Awake and OnEnable now. The slot has no record yet, so OnEnable returns at once and the
    // tests start from SetData. The timer icon, open button, footer and tutorial indicator stay
    // unset, which the slot tolerates by checking each reference.
    o.SetActive(true);
    return slot;
  }
  // Reads the label object's own switch, the same one the slot's Show helper sets.
  static bool Shown(const engine::Ref<Text>& text) { return text->gameObject().activeSelf(); }

  // Declared first, so it is destroyed after the other members. The manual clock lets the tests
  // move time only through Step.
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  PlayerData* player = nullptr;
  std::vector<std::string> told;
};

TEST_F(SlotMarketCrateTest, EachCrateTypeHasItsName) {
  // The last two entries check the fallback name for types that match none of the known ones.
  const std::pair<const char*, const char*> names[] = {
      {"regular", "Daily Crate"}, {"ftue", "First Supplies Crate"}, {"ads", "Watch Ad Crate"},
      {"special", "No name"},     {"", "No name"},
  };
  for (const auto& [type, name] : names) EXPECT_EQ(SlotMarketCrate::GetNameBasedOnType(type), name) << type;
  SlotMarketCrate& slot = NewSlot("First");
  // SetData must fill the title by itself, without an OnOpenMarket event.
  slot.SetData(*player, *player->SlotsCrateData[2], 60);
  EXPECT_EQ(slot._txtTitle->text, "First Supplies Crate");
  EXPECT_TRUE(slot._imgDailyCrate->gameObject().activeSelf()) << "the daily look";
  EXPECT_FALSE(slot._imgAdsCrate->gameObject().activeSelf());
}

TEST_F(SlotMarketCrateTest, AnAdvertCrateRunOutTwoOfThreeAdvertsWatchedAsksForOneMoreThenOpens) {
  SlotMarketCrate& slot = NewSlot("Ads");
  SlotCrateData& ads = *player->SlotsCrateData[1];
  // The slot counts down from 1 although the record's own remaining time is 0; the slot's value
  // alone decides whether the timer shows.
  slot.SetData(*player, ads, 1);
  EXPECT_TRUE(Shown(slot._txtTimer));
  // Steps past the end: 1 minus 1.5 is clamped to 0, and as 2 of 3 adverts are watched the slot
  // asks for one more instead of opening.
  engine.Step(1.5);
  EXPECT_TRUE(Shown(slot._txtAdsRemaining));
  EXPECT_EQ(slot._txtAdsRemaining->text, "1 Ads remaining");
  EXPECT_FALSE(Shown(slot._txtTimer));
  EXPECT_FALSE(Shown(slot._txtTimeTitle));
  EXPECT_FALSE(Shown(slot._txtAvailable));
  // No event may be raised yet, since an advert crate announces itself only when its count is
  // complete.
  EXPECT_TRUE(told.empty()) << "not openable yet";

  // The third, counted by the crate's pop-up on a copy of the record.
  SlotCrateData shown = ads;
  shown.WatchedAds = 3;
  GameEvents::OnWatchedCrateAd.Invoke(shown);
  EXPECT_EQ(ads.WatchedAds, 3);
  EXPECT_TRUE(Shown(slot._txtAvailable));
  EXPECT_FALSE(Shown(slot._txtAdsRemaining));
  EXPECT_TRUE(slot._hasUpdates->activeSelf());
  EXPECT_TRUE(ads.HasUpdates);
  // Exactly one entry: the end of the countdown added none, and the third advert added this one.
  EXPECT_EQ(told, std::vector<std::string>{"enabled ads"});
}

TEST_F(SlotMarketCrateTest, AnAdvertReachesTheSlotOfThatTypeOnly) {
  SlotMarketCrate& daily = NewSlot("Daily");
  daily.SetData(*player, *player->SlotsCrateData[0], 30);
  // Carries the type "ads", which the daily slot must ignore: its record keeps 0 watched adverts,
  // no event follows and its timer goes on showing.
  SlotCrateData shown = *player->SlotsCrateData[1];
  shown.WatchedAds = 3;
  GameEvents::OnWatchedCrateAd.Invoke(shown);
  EXPECT_EQ(player->SlotsCrateData[0]->WatchedAds, 0);
  EXPECT_TRUE(told.empty());
  EXPECT_TRUE(Shown(daily._txtTimer));
}

TEST_F(SlotMarketCrateTest, AStartAfterNowIsClampedToTheDurationOnTheFirstFrame) {
  SlotMarketCrate& slot = NewSlot("Daily");
  SlotCrateData& daily = *player->SlotsCrateData[0];
  daily.RealRemainingTime = 9000;
  slot.SetData(*player, daily, 9000);
  // SetData writes the time as given, so 9000 s reads as two and a half hours until the first
  // frame.
  EXPECT_EQ(slot._txtTimer->text, "02:30:00");
  // The step leaves 8999.75, above the duration of 7200, so the clamp brings it to exactly two
  // hours.
  engine.Step(0.25);
  EXPECT_EQ(slot.RemainingToBeAvailable(), 7200.0f);
  EXPECT_EQ(slot._txtTimer->text, "02:00:00");
  // From the clamped value the countdown goes on as usual: 7200 minus 1 is 7199 s.
  engine.Step(1.0);
  EXPECT_EQ(slot._txtTimer->text, "01:59:59");
}

TEST_F(SlotMarketCrateTest, TheDailyCountdownEndsOnceWithAvailableAndItsEvent) {
  SlotMarketCrate& slot = NewSlot("Daily");
  SlotCrateData& daily = *player->SlotsCrateData[0];
  // The record's time is set along with the slot's, because the badge reads the record: above 0,
  // it must stay hidden.
  daily.RealRemainingTime = 3;
  daily.HasUpdates = true;
  slot.SetData(*player, daily, 3);
  EXPECT_FALSE(daily.HasUpdates) << "taken by a slot";
  EXPECT_EQ(slot._txtTimer->text, "00:03");
  EXPECT_FALSE(Shown(slot._txtAvailable));
  EXPECT_FALSE(slot._hasUpdates->activeSelf());
  engine.Step(1.0);
  EXPECT_EQ(slot._txtTimer->text, "00:02");
  // The 2 s left minus 2.5 is clamped to 0, which ends the countdown on this step.
  engine.Step(2.5);
  // One more frame after the end, to show that a finished countdown is not handled twice; a repeat
  // would put a second entry into told.
  engine.Step(1.0);
  EXPECT_TRUE(Shown(slot._txtAvailable));
  EXPECT_FALSE(Shown(slot._txtTimer));
  EXPECT_TRUE(daily.HasUpdates);
  EXPECT_EQ(told, std::vector<std::string>{"enabled regular"});
}

TEST_F(SlotMarketCrateTest, AnUnknownTypeGetsNeitherLookOnlyItsTimerAndBadge) {
  SlotMarketCrate& slot = NewSlot("Special");
  // Both pictures are switched off beforehand, so that either look would be noticed by turning one
  // on.
  slot._imgDailyCrate->gameObject().SetActive(false);
  slot._imgAdsCrate->gameObject().SetActive(false);
  // The record's time is 0 while the slot counts from 65, which is why the badge shows beside a
  // running timer.
  slot.SetData(*player, *player->SlotsCrateData[3], 65);
  EXPECT_EQ(slot._txtTitle->text, "No name");
  EXPECT_EQ(slot._txtTimer->text, "01:05");
  EXPECT_TRUE(slot._hasUpdates->activeSelf()) << "its record's time is 0";
  EXPECT_FALSE(slot._imgDailyCrate->gameObject().activeSelf());
  EXPECT_FALSE(slot._imgAdsCrate->gameObject().activeSelf());
}

TEST_F(SlotMarketCrateTest, TheInformationsCloseButtonTakesTapsHalfASecondAfterItOpens) {
  SlotMarketCrate& slot = NewSlot("Daily");
  SlotCrateData& daily = *player->SlotsCrateData[0];
  slot.SetData(*player, daily, 30);
  EXPECT_FALSE(slot._btnCloseInfo->interactable) << "from waking";
  // Set again after SetData cleared it, so the check below sees ShowInfo clear it on its own.
  daily.HasUpdates = true;
  slot.ShowInfo();
  EXPECT_TRUE(slot._infoCanvas->enabled());
  EXPECT_FALSE(daily.HasUpdates);
  // Leaves 0.1 of the 0.5 s delay, so the button must still be off.
  engine.Step(0.4);
  EXPECT_FALSE(slot._btnCloseInfo->interactable);
  // Brings the total to 0.6 s; the delay falls below zero and Update enables the button.
  engine.Step(0.2);
  EXPECT_TRUE(slot._btnCloseInfo->interactable);
  // Closing must switch the button off again, or the next opening would start with it already
  // taking taps.
  slot.CloseInfo();
  EXPECT_FALSE(slot._infoCanvas->enabled());
  EXPECT_FALSE(slot._btnCloseInfo->interactable);
}

TEST_F(SlotMarketCrateTest, OnlyTheFirstSuppliesCrateTakesTapsInTheTutorialAndOnlyItsViewCompletesIt) {
  SlotMarketCrate& first = NewSlot("First");
  SlotMarketCrate& daily = NewSlot("Daily");
  // A countdown of 0 in SetData only draws the slot and raises no event, so told stays empty until
  // the view below.
  first.SetData(*player, *player->SlotsCrateData[2], 0);
  daily.SetData(*player, *player->SlotsCrateData[0], 0);
  first.FTUEEnableFirstCrate();
  // Called on both slots on purpose: the method goes by the record's type, so for the daily crate
  // it turns the view button off.
  daily.FTUEEnableFirstCrate();
  EXPECT_TRUE(first._btnView->interactable);
  EXPECT_FALSE(daily._btnView->interactable);
  // Each slot subscribed to this event when it woke, so the daily slot gets its button back
  // without a direct call.
  GameEvents::OnFTUEStepWasCompleted.Invoke();
  EXPECT_TRUE(daily._btnView->interactable);
  // The tutorial state is cleared by now, so the view only announces the crate.
  daily.View();
  EXPECT_EQ(told, std::vector<std::string>{"crate regular"});
}

// ---- lootboxes

TEST(SlotMarketLootboxTest, ALootboxShowsItsHardPriceElseItsSoftPriceElseFree) {
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  // The hard price wins when both are set, the soft price is used when there is no hard one, and
  // with neither the lootbox is free, hides the currency icon and logs.
  const struct {
    int hc, sc;
    const char* cost;
    bool icon;
    bool logged;
  } cases[] = {
      {150, 900, "150", true, false},
      {0, 900, "900", true, false},
      {0, 0, "FREE", false, true},
  };
  for (const auto& c : cases) {
    engine::GameObject& o = engine.CreateObject("Lootbox");
    // As with the crate slot, the object stays inactive until its references are wired.
    o.SetActive(false);
    auto& slot = o.AddComponent<SlotMarketLootbox>();
    slot._txtName = engine.CreateObject("Name").AddComponent<Text>().refAs<Text>();
    slot._txtCost = engine.CreateObject("Cost").AddComponent<Text>().refAs<Text>();
    slot._imgCostCurrency =
        engine.CreateObject("Icon").AddComponent<engine::ui::Image>().refAs<engine::ui::Image>();
    slot._btnView = o.AddComponent<engine::ui::Button>().refAs<engine::ui::Button>();
    o.SetActive(true);
    titledata::LootboxData box;
    box.id = "lootbox_officer";
    box.name = "Officer's Footlocker";
    box.cost.HC = c.hc;
    box.cost.SC = c.sc;
    box.cost.FOOD = 40;  // never a price
    // Opened before Setup, because the messages about a missing price are logged during that call.
    engine::LogCapture log;
    slot.Setup(box);
    EXPECT_EQ(slot._txtName->text, "Officer's Footlocker");
    EXPECT_EQ(slot._txtCost->text, c.cost);
    EXPECT_EQ(slot._imgCostCurrency->gameObject().activeSelf(), c.icon);
    EXPECT_EQ(log.Contains("Cannot get cost of lootbox", engine::LogLevel::Error), c.logged);
    // The text is matched as the code logs it, spelling included; correcting it in one place alone
    // would fail this check.
    EXPECT_EQ(log.Contains("Unhandeled Currency Code: ", engine::LogLevel::Warning), c.logged);
    std::vector<std::string> told;
    // The address of told serves as the subscription key. It is removed within the same pass,
    // since told ends with the pass and the static event does not.
    GameEvents::OnViewLootboxInfo.Add(&told, [&](titledata::LootboxData d) { told.push_back(d.id); });
    // Goes through the button's own click event, so the test also covers the slot's wiring of that
    // button, not just its handler.
    slot._btnView->onClick.Invoke();
    GameEvents::OnViewLootboxInfo.RemoveAll(&told);
    EXPECT_EQ(told, std::vector<std::string>{"lootbox_officer"});
  }
}

TEST(PopupConfirmOpenCrateMaxResourceCapacityTest, EachAnswerRunsItsActionOnceAndHides) {
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  engine::GameObject& root = engine.CreateObject("Confirm");
  // Inactive while its components are added, so the popup wakes with the canvas already in place.
  root.SetActive(false);
  root.AddComponent<engine::ui::Canvas>();
  auto& popup = root.AddComponent<PopupConfirmOpenCrateMaxResourceCapacity>();
  root.SetActive(true);
  std::vector<std::string> told;
  // Raises the event that makes the popup appear, handing over a callback for each answer. It is
  // used twice, since the popup hides after an answer.
  const auto ask = [&] {
    GameEvents::OnResourceCapacityNotEnoughForCrateOpening.Invoke(
        "crate_daily", Resources::FOOD, [&] { told.push_back("accept"); }, [&] { told.push_back("refuse"); });
  };
  ask();
  EXPECT_TRUE(popup.Shown());
  popup.Open();
  // The second tap comes after the answer was given and must not run the accept action again.
  popup.Open();
  EXPECT_FALSE(popup.Shown());
  // Asking again must show the popup afresh with new callbacks, so that Cancel runs the refusal of
  // this second question.
  ask();
  popup.Cancel();
  // One entry for each question, in order: the double tap left a single "accept", and the cancel
  // did not run it again.
  EXPECT_EQ(told, (std::vector<std::string>{"accept", "refuse"}));
}

}  // namespace
}  // namespace burrow
