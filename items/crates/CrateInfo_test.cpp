// The crate and lootbox information pop-ups: range texts, rarity rows, the countdown, the
// advert crate, the room checks in their order and the lootbox price.

#include "items/crates/CrateInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/service/BackendServicePlayfab.h"
#include "backend/service/FakeCloud.h"
#include "core/GameEvents.h"
#include "core/signin/Catalog.h"
#include "core/signin/TitleData.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "items/PlayerItemsManager.h"
#include "player/PlayerData.h"

namespace burrow {
namespace {

using Resources = ZizerizModuleSettingData::ZizerizModuleResources;
using engine::ui::Button;
using engine::ui::Text;

// An empty range stands for a kind the reward doesn't give. The id must stay "reward_1", because
// Slot and Lootbox point their boxReward at that id, and a container of "box_5" matches the
// catalog entry the fixture adds.
titledata::LootboxReward Reward(std::vector<int> food, std::vector<int> sc = {}, std::vector<int> hc = {},
                                std::vector<int> gunpowder = {}, std::string container = "") {
  titledata::LootboxReward reward;
  reward.id = "reward_1";
  reward.description = "Supplies of all kinds";
  reward.food = std::move(food);
  reward.sc = std::move(sc);
  reward.hc = std::move(hc);
  reward.gunpowder = std::move(gunpowder);
  reward.playfab_container_id = std::move(container);
  return reward;
}

// Fixture for both pop-ups: it wires real components by hand, listens to the game events they
// raise and writes each one as a short line into `told`. Tests compare that list as a whole, so an
// extra event, a missing one or a changed order fails them.
class CrateInfoTest : public testing::BackendServiceTest {
 protected:
  CrateInfoTest() {
    player = &engine_.CreateObject("PlayerData").AddComponent<PlayerData>();
    player->SetBackendService(std::make_shared<BackendServicePlayfab>());
    // With 1000 as the limit of all three, holding 950 and gaining 100 comes to 1050 and is too
    // much, while 900 plus 100 lands exactly on the limit.
    player->MaxMoneyCapacity = player->MaxFoodCapacity = player->MaxGunpowderCapacity = 1000;
    items = &engine_.CreateObject("Items").AddComponent<PlayerItemsManager>();
    items->_storageMaxCapacity = 6;
    catalog = &engine_.CreateObject("Catalog").AddComponent<Catalog>();
    catalog::LootboxData box;
    box.id = "box_5";
    // Five items need five free places, so the tests set the storage to 5 for enough room and to 4
    // for one place too few.
    box.itemCount = 5;
    // Only two rarities get a text, and they aren't neighbours. This lets a test see that filled
    // rows are packed from the top instead of keeping a fixed place for each rarity.
    box.itemRarityDisplay.common = "60%";
    box.itemRarityDisplay.epic = "5%";
    catalog->lootboxData.push_back(box);
    // Every listener is registered under `this`, the key by which the destructor takes it off
    // again.
    GameEvents::OnOpenCrate.Add(this, [this](std::string type) { told.push_back("open " + type); });
    GameEvents::OnStorageCapacityNotEnoughForCrateOpening.Add(this, [this] { told.push_back("storage"); });
    // Besides logging, this keeps the two answers of the warning, so that a test can play the
    // player's choice later by calling accept or refuse.
    GameEvents::OnResourceCapacityNotEnoughForCrateOpening.Add(
        this, [this](std::string image, Resources r, GameEvents::Callback accept, GameEvents::Callback refuse) {
          told.push_back("room " + std::to_string(static_cast<int>(r)) + " " + image);
          this->accept = std::move(accept);
          this->refuse = std::move(refuse);
        });
    GameEvents::OnCloseMarketFromOutside.Add(this, [this] { told.push_back("close market"); });
    GameEvents::OnBuyLootbox.Add(this, [this](std::string id, std::string code, int cost, std::string reward) {
      told.push_back("buy " + id + " " + code + " " + std::to_string(cost) + " " + reward);
    });
    GameEvents::OnErrorHardCurrencyNotEnough.Add(this, [this] { told.push_back("no HC"); });
    GameEvents::OnErrorSoftCurrencyNotEnough.Add(this, [this] { told.push_back("no SC"); });
    GameEvents::OnWatchedCrateAd.Add(this, [this](SlotCrateData& d) {
      told.push_back("watched " + std::to_string(d.WatchedAds));
    });
  }
  // The player data behind the pop-ups waits for its own calls too: heard only where asked.
  void HearWaiting() {
    GameEvents::OnStartWaiting.Add(this, [this] { told.push_back("wait"); });
    GameEvents::OnEndWaiting.Add(this, [this] { told.push_back("end wait"); });
  }
  // The events, the title data and the advert hook are static and outlive one test. Listeners left
  // behind would call into a destroyed fixture, so a new subscription in this class needs its
  // removal here.
  ~CrateInfoTest() override {
    // The events in this list share one type because they carry no arguments; those with arguments
    // are removed one by one below. The waiting events are included whether or not the test called
    // HearWaiting.
    for (auto* e : {&GameEvents::OnStorageCapacityNotEnoughForCrateOpening, &GameEvents::OnCloseMarketFromOutside,
                    &GameEvents::OnErrorHardCurrencyNotEnough, &GameEvents::OnErrorSoftCurrencyNotEnough,
                    &GameEvents::OnStartWaiting, &GameEvents::OnEndWaiting}) {
      e->RemoveAll(this);
    }
    GameEvents::OnOpenCrate.RemoveAll(this);
    GameEvents::OnResourceCapacityNotEnoughForCrateOpening.RemoveAll(this);
    GameEvents::OnBuyLootbox.RemoveAll(this);
    GameEvents::OnWatchedCrateAd.RemoveAll(this);
    TitleData::lootboxData = {};
    // A test's hook may capture its local variables by reference, so it must not survive into the
    // next test.
    PopupCrateInfo::showRewardedAd = nullptr;
  }

  // A text in a row object of its own, as the pop-ups show and hide rows.
  engine::Ref<Text> Row(engine::GameObject& under, const std::string& name) {
    // The row object sits between the pop-up and the text, which lets RowShown tell a hidden row
    // from a hidden text.
    engine::GameObject& row = engine_.CreateObject(name + "Row");
    row.SetParent(&under);
    engine::GameObject& text = engine_.CreateObject(name);
    text.SetParent(&row);
    return text.AddComponent<Text>().refAs<Text>();
  }
  // Creates a child object with one component. The `template` keyword before refAs is required by
  // the language, since the type returned by AddComponent<T>() depends on T.
  template <class T>
  engine::Ref<T> Part(engine::GameObject& under, const std::string& name) {
    engine::GameObject& o = engine_.CreateObject(name);
    o.SetParent(&under);
    return o.AddComponent<T>().template refAs<T>();
  }
  // The Image goes on the button's own object, where the tests look for it with GetComponent to
  // read the button's tint.
  engine::Ref<Button> ButtonPart(engine::GameObject& under, const std::string& name) {
    auto button = Part<Button>(under, name);
    button->gameObject().AddComponent<engine::ui::Image>();
    return button;
  }
  // Six rows are more than the two that "box_5" fills, so there are spare ones to check for being
  // hidden. Only the name and amount texts are wired; the image refs stay unset.
  std::vector<engine::Ref<CrateInfoSlotItem>> Rows(engine::GameObject& under) {
    std::vector<engine::Ref<CrateInfoSlotItem>> rows;
    for (int i = 0; i < 6; ++i) {
      auto row = Part<CrateInfoSlotItem>(under, "Rarity" + std::to_string(i));
      row->_txtName = Part<Text>(row->gameObject(), "Name");
      row->_txtAmount = Part<Text>(row->gameObject(), "Amount");
      rows.push_back(row);
    }
    return rows;
  }

  PopupCrateInfo& CratePopup() {
    engine::GameObject& o = engine_.CreateObject("PopupCrateInfo");
    // The object stays inactive while its parts are assigned and is switched on as the last step,
    // so code that runs on activation finds the refs already filled. Assign new parts before the
    // final SetActive(true).
    o.SetActive(false);
    o.AddComponent<engine::ui::Canvas>();
    auto& popup = o.AddComponent<PopupCrateInfo>();
    popup._txtName = Part<Text>(o, "Title");
    popup.foodRewardText = Row(o, "Food");
    popup.scRewardText = Row(o, "SC");
    popup.hcRewardText = Row(o, "HC");
    popup._items = Rows(o);
    popup._crateContentDescription = Part<Text>(o, "Description");
    popup._btnOpen = ButtonPart(o, "Open");
    popup._btnWatchAd = ButtonPart(o, "WatchAd");
    popup._btnClose = ButtonPart(o, "Close");
    popup._txtUnavailableInfo = Part<Text>(o, "Time");
    popup._txtUnavailableAdsInfo = Part<Text>(o, "AdsTime");
    // Both colours default to white. Two different ones are needed here, or the checks on the
    // button's colour would pass in either state.
    popup._availableColor = {0, 1, 0, 1};
    popup._unavailableColor = {1, 0, 0, 1};
    o.SetActive(true);
    return popup;
  }

  PopupLootboxInformation& LootboxPopup() {
    engine::GameObject& o = engine_.CreateObject("PopupLootboxInformation");
    o.SetActive(false);
    o.AddComponent<engine::ui::Canvas>();
    auto& popup = o.AddComponent<PopupLootboxInformation>();
    popup.titleText = Part<Text>(o, "Title");
    // Both blocks get the same set of rows, so a test can read whichever one the pop-up chooses.
    // Of the blueprint texts only the common one is wired; the others remain unset.
    for (auto* display : {&popup.gridDisplay, &popup.verticalDisplay}) {
      *display = Part<CrateCurrencyContentDisplay>(o, display == &popup.gridDisplay ? "Grid" : "Vertical");
      engine::GameObject& block = (*display)->gameObject();
      (*display)->foodRewardText = Row(block, "Food");
      (*display)->scRewardText = Row(block, "SC");
      (*display)->hcRewardText = Row(block, "HC");
      (*display)->gunpowderRewardText = Row(block, "Gunpowder");
      (*display)->commonBlueprintRewardText = Row(block, "Common");
    }
    popup._items = Rows(o);
    popup.contentsDescriptionText = Part<Text>(o, "Description");
    popup.buyButton = ButtonPart(o, "Buy");
    popup.costCurrencyIconImage = Part<engine::ui::Image>(o, "CostIcon");
    popup.costText = Part<Text>(o, "Cost");
    // The buttons are set before activation, as in CratePopup.
    popup.closeButtons = {ButtonPart(o, "Close")};
    o.SetActive(true);
    return popup;
  }

  // A crate slot of `type` whose one reward is `reward`.
  SlotCrateData Slot(const std::string& type, titledata::LootboxReward reward, float remaining = 0, int ads = 0,
                     int watched = 0) {
    // Replaces the whole reward list. The slot holds only the id "reward_1", so building another
    // slot or lootbox also changes what an earlier one resolves to; open the pop-up before
    // building the next.
    TitleData::lootboxData.rewards = {std::move(reward)};
    auto settings = std::make_shared<SlotCrateSettingData>();
    settings->type = type;
    settings->image = "crate_" + type;
    // The type goes into the image name, which is why a warning for a "regular" crate is logged
    // with "crate_regular".
    settings->duration = 7200;
    // One entry spans levels 1 to 100, so the tests needn't set a player level.
    settings->boxReward = {{{1, 100}, "reward_1"}};
    SlotCrateData slot;
    slot.Type = type;
    slot.SettingsData = settings;
    slot.RealRemainingTime = remaining;
    slot.AdsToBeOpened = ads;
    slot.WatchedAds = watched;
    return slot;
  }

  // Replaces the shared reward list just as Slot does. `hc` and `sc` are the two possible prices,
  // and 0 means the box has no price in that currency.
  titledata::LootboxData Lootbox(titledata::LootboxReward reward, int hc, int sc) {
    TitleData::lootboxData.rewards = {std::move(reward)};
    titledata::LootboxData box;
    box.id = "lootbox_gold";
    box.name = "Gold Box";
    box.image = "box_gold";
    box.cost.HC = hc;
    box.cost.SC = sc;
    box.boxReward = {{{1, 100}, "reward_1"}};
    return box;
  }

  // Only meaningful for texts made by Row. The parent of a text made by Part is the pop-up or list
  // row itself, so the answer would be about that object.
  static bool RowShown(const engine::Ref<Text>& text) { return text->gameObject().parent()->activeSelf(); }

  // These three point to components that live on engine objects; the fixture doesn't own them.
  PlayerData* player = nullptr;
  PlayerItemsManager* items = nullptr;
  Catalog* catalog = nullptr;
  // Opening a pop-up or an earlier case may have added entries, so tests clear this right before
  // the action they check.
  std::vector<std::string> told;
  // Filled when a resource warning is raised, and then overwritten by the next one. Before the
  // first warning there is nothing to call.
  GameEvents::Callback accept, refuse;
};

// The two pop-ups differ only in group separators: 1000 to 2500 reads "[1000 - 2500]" on the crate
// and "[1,000 - 2,500]" on the lootbox. A range with equal ends, such as 50 and 50, shrinks to one
// value.
TEST_F(CrateInfoTest, RangesReadAsOneValueOrABracketInBothPopUps) {
  const struct {
    std::vector<int> range;
    const char* crate;
    const char* lootbox;
  } cases[] = {
      {{50}, "50", "50"},
      {{50, 50}, "50", "50"},
      {{50, 80}, "[50 - 80]", "[50 - 80]"},
      {{1000, 2500}, "[1000 - 2500]", "[1,000 - 2,500]"},
      {{2500}, "2500", "2,500"},
  };
  PopupCrateInfo& crate = CratePopup();
  PopupLootboxInformation& lootbox = LootboxPopup();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.crate);
    // Food varies, soft currency is empty and hard currency is fixed, so one opening covers both a
    // shown and a hidden row. The slot is a named variable because OpenPopup takes a non-const
    // reference.
    SlotCrateData slot = Slot("regular", Reward(c.range, {}, {7, 9}));
    crate.OpenPopup(slot);
    EXPECT_EQ(crate.foodRewardText->text, c.crate);
    EXPECT_TRUE(RowShown(crate.foodRewardText));
    EXPECT_FALSE(RowShown(crate.scRewardText));
    EXPECT_EQ(crate.hcRewardText->text, "[7 - 9]");
    // Food alone selects the vertical block, so that is where the text is read.
    lootbox.OnViewLootboxInfo(Lootbox(Reward(c.range), 10, 0));
    EXPECT_EQ(lootbox.verticalDisplay->foodRewardText->text, c.lootbox);
    EXPECT_TRUE(RowShown(lootbox.verticalDisplay->foodRewardText));
  }
  // A range whose last value is 0 gives nothing.
  SlotCrateData slot = Slot("regular", Reward({50, 0}));
  crate.OpenPopup(slot);
  EXPECT_FALSE(RowShown(crate.foodRewardText));
}

// The title depends on the crate's type, and a type without a title of its own, here "special",
// reads "No name".
TEST_F(CrateInfoTest, TitlesRarityRowsAndTheDescriptionFollowTheCrate) {
  PopupCrateInfo& popup = CratePopup();
  const struct {
    const char* type;
    const char* title;
  } titles[] = {{"regular", "Daily Crate"}, {"ftue", "First Supplies Crate"}, {"ads", "Watch Ad Crate"},
                {"special", "No name"}};
  for (const auto& t : titles) {
    SlotCrateData slot = Slot(t.type, Reward({50}, {}, {}, {}, "box_5"));
    popup.OpenPopup(slot);
    EXPECT_EQ(popup._txtName->text, t.title);
  }
  EXPECT_TRUE(popup.Shown());
  // These checks look at the last crate opened in the loop. Common takes row 0 and epic row 1,
  // although there are rarities between them, and row 2 is hidden.
  EXPECT_EQ(popup._items[0]->_txtName->text, "COMMON");
  EXPECT_EQ(popup._items[0]->_txtAmount->text, "60%");
  EXPECT_EQ(popup._items[1]->_txtName->text, "EPIC");
  EXPECT_TRUE(popup._items[1]->gameObject().activeSelf());
  EXPECT_FALSE(popup._items[2]->gameObject().activeSelf());
  EXPECT_EQ(popup._crateContentDescription->text, "");
  // Opening a crate without a container on the same pop-up checks that the rarity rows of the
  // previous crate are cleared away and the description takes their place.
  SlotCrateData plain = Slot("regular", Reward({50}));
  popup.OpenPopup(plain);
  EXPECT_EQ(popup._crateContentDescription->text, "Supplies of all kinds");
  EXPECT_FALSE(popup._items[0]->gameObject().activeSelf());
}

// Below an hour the text has minutes and seconds, so 90 s is "01:30". 3700 s is one hour, one
// minute and 40 seconds, so an hour part comes in front.
TEST_F(CrateInfoTest, ATimedCrateCountsDownOnGameTimeToItsOpenState) {
  PopupCrateInfo& popup = CratePopup();
  const struct {
    float remaining;
    const char* text;
  } cases[] = {{90, "01:30"}, {3700, "01:01:40"}};
  for (const auto& c : cases) {
    SlotCrateData slot = Slot("regular", Reward({50}), c.remaining);
    popup.OpenPopup(slot);
    EXPECT_EQ(popup._txtUnavailableInfo->text, c.text);
    EXPECT_TRUE(popup._txtUnavailableInfo->enabled());
    EXPECT_FALSE(popup._btnOpen->interactable);
    EXPECT_EQ(popup._btnOpen->GetComponent<engine::ui::Image>()->color, popup._unavailableColor);
    EXPECT_FALSE(popup._btnWatchAd->gameObject().activeSelf());
  }
  // After one second 1.5 s remain, shown as "00:01" because the fraction is dropped, not rounded
  // up. The half second also keeps the later steps from landing exactly on zero.
  SlotCrateData slot = Slot("regular", Reward({50}), 2.5f);
  popup.OpenPopup(slot);
  engine_.Step(1.0);
  EXPECT_EQ(popup._txtUnavailableInfo->text, "00:01");
  EXPECT_FALSE(popup._btnOpen->interactable);
  // With the time scale at 0 even a step of ten seconds must leave the countdown where it was; if
  // it ran on real time, the crate would open here.
  engine_.set_timeScale(0);
  engine_.Step(10.0);
  EXPECT_FALSE(popup._btnOpen->interactable);
  engine_.set_timeScale(1);
  // Two steps are needed: the first brings 1.5 s down to 0.5 s, and only the second passes zero
  // and enables Open.
  engine_.Step(1.0);
  engine_.Step(1.0);
  EXPECT_TRUE(popup._btnOpen->interactable);
  EXPECT_EQ(popup._btnOpen->GetComponent<engine::ui::Image>()->color, popup._availableColor);
  EXPECT_FALSE(popup._txtUnavailableInfo->enabled());
}

TEST_F(CrateInfoTest, TheAdCrateOneAdvertShortOpensAfterAFinishedAdvertOnly) {
  PopupCrateInfo& popup = CratePopup();
  std::vector<platform::ShowResult> answers;
  // Answers at once, inside the call, with the next prepared result. Each WatchAd therefore needs
  // an entry in `answers` beforehand, since front() on an empty vector is undefined.
  PopupCrateInfo::showRewardedAd = [&](PopupCrateInfo::AdCallback done) {
    const platform::ShowResult answer = answers.front();
    answers.erase(answers.begin());
    done(answer);
  };
  HearWaiting();
  cloud_->Answer("markAdCrateAsWatched",
                 R"({"success":true,"playerCratesData":{"crates":[{"type":"ads","watchedAds":3,"adsToBeOpened":3}]}})");
  // Two of three adverts are watched, so one remains and a single finished advert completes the
  // crate.
  SlotCrateData slot = Slot("ads", Reward({50}), 0, 3, 2);
  popup.OpenPopup(slot);
  EXPECT_EQ(popup._txtUnavailableAdsInfo->text, "1 Ads remaining");
  EXPECT_TRUE(popup._btnWatchAd->gameObject().activeSelf());
  EXPECT_TRUE(popup._btnWatchAd->interactable);
  EXPECT_FALSE(popup._btnOpen->gameObject().activeSelf());

  // An advert that was skipped or failed ends the waiting state but must not reach the server or
  // change the count. The frames give a wrongly sent call time to show up.
  for (platform::ShowResult skipped : {platform::ShowResult::Skipped, platform::ShowResult::Failed}) {
    answers = {skipped};
    told.clear();
    popup.WatchAd();
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(told, std::vector<std::string>{"end wait"});
    EXPECT_TRUE(cloud_->calls.empty());
    EXPECT_EQ(popup.Data()->WatchedAds, 2);
  }
  answers = {platform::ShowResult::Finished};
  told.clear();
  popup.WatchAd();
  // The cloud reply arrives over later frames, not inside WatchAd, so the frames must run before
  // anything is checked.
  for (int i = 0; i < 10; ++i) Frame();
  ASSERT_EQ(cloud_->functions(), std::vector<std::string>{"markAdCrateAsWatched"});
  EXPECT_NE(cloud_->calls[0].parameters.find(R"("crateType":"ads")"), std::string::npos);
  // The order matters: the watched event comes before the waiting ends and already carries the new
  // count, 3 instead of 2.
  EXPECT_EQ(told, (std::vector<std::string>{"wait", "watched 3", "end wait"}));
  EXPECT_TRUE(popup._btnOpen->gameObject().activeSelf());
  EXPECT_TRUE(popup._btnOpen->interactable);
  EXPECT_FALSE(popup._btnWatchAd->gameObject().activeSelf());
}

// The server's count, capped at the need, wins over one more than the local count.
TEST_F(CrateInfoTest, AMarkedAdvertTakesTheCountOfTheServersReply) {
  PopupCrateInfo& popup = CratePopup();
  PopupCrateInfo::showRewardedAd = [](PopupCrateInfo::AdCallback done) { done(platform::ShowResult::Finished); };
  const struct {
    const char* reply;
    int watched;
    const char* shown;
  } cases[] = {
      {R"({"success":true,"playerCratesData":{"crates":[{"type":"ads","watchedAds":3,"adsToBeOpened":3}]}})", 3, ""},
      {R"({"success":true,"playerCratesData":{"crates":[{"type":"ads","watchedAds":1,"adsToBeOpened":3}]}})", 1,
       "2 Ads remaining"},
      // No record of the crate: the count stays.
      {R"({"success":true,"playerCratesData":{"crates":[{"type":"regular","watchedAds":3}]}})", 0,
       "3 Ads remaining"},
  };
  for (const auto& c : cases) {
    // Drops the previous case's reply so that each case is answered by its own.
    cloud_->replies.erase("markAdCrateAsWatched");
    cloud_->Answer("markAdCrateAsWatched", c.reply);
    // Starting from 0, counting locally would give 1 every time. The replies that lead to 3 and to
    // 0 show that the server's record decides, while the middle case agrees with both ways of
    // counting.
    SlotCrateData slot = Slot("ads", Reward({50}), 0, 3, 0);
    popup.OpenPopup(slot);
    popup.WatchAd();
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(popup.Data()->WatchedAds, c.watched) << c.reply;
    if (*c.shown) {
      EXPECT_EQ(popup._txtUnavailableAdsInfo->text, c.shown);
    }
    // Open appears only once all three adverts are counted.
    EXPECT_EQ(popup._btnOpen->gameObject().activeSelf(), c.watched == 3);
  }
}

// The adverts are done, 3 of 3, yet 90 seconds remain. The time then takes the place of the advert
// count, and the watch button stays visible but can't be pressed.
TEST_F(CrateInfoTest, AnAdCrateWithTimeLeftShowsItsTimeOnADisabledWatchButton) {
  PopupCrateInfo& popup = CratePopup();
  SlotCrateData slot = Slot("ads", Reward({50}), 90, 3, 3);
  popup.OpenPopup(slot);
  EXPECT_EQ(popup._txtUnavailableAdsInfo->text, "01:30");
  EXPECT_TRUE(popup._btnWatchAd->gameObject().activeSelf());
  EXPECT_FALSE(popup._btnWatchAd->interactable);
  EXPECT_EQ(popup._btnWatchAd->GetComponent<engine::ui::Image>()->color, popup._unavailableColor);
}

// Storage is checked first, then soft currency, food and gunpowder, and the first shortage is the
// only one reported. The second case lacks room everywhere and still logs just "storage". In the
// log, 2 is soft currency, 1 is food and 4 is gunpowder.
TEST_F(CrateInfoTest, TheRoomChecksRaiseOneWarningInTheirOrderOrOpenTheCrate) {
  const struct {
    int freePlaces;
    int money, food, gunpowder;
    std::vector<std::string> told;
  } cases[] = {
      {5, 0, 0, 0, {"open regular", "close market"}},
      {4, 950, 950, 950, {"storage"}},
      {5, 950, 950, 950, {"room 2 crate_regular"}},
      {5, 0, 950, 950, {"room 1 crate_regular"}},
      {5, 0, 0, 950, {"room 4 crate_regular"}},
      {5, 900, 900, 900, {"open regular", "close market"}},  // exactly at the capacity
  };
  PopupCrateInfo& popup = CratePopup();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.told.front() + " " + std::to_string(c.freePlaces));
    items->_storageMaxCapacity = c.freePlaces;
    player->Money = c.money;
    player->Food = static_cast<float>(c.food);
    player->Gunpowder = static_cast<float>(c.gunpowder);
    // The upper end of a range counts against the capacity. Food at 950 would fit the lower 40,
    // making 990, but not the 100, making 1050, so the fourth case must name food and not
    // gunpowder.
    SlotCrateData slot = Slot("regular", Reward({40, 100}, {100}, {}, {100}, "box_5"));
    popup.OpenPopup(slot);
    told.clear();
    popup.Open();
    EXPECT_EQ(told, c.told);
    // The pop-up closes whether the crate opens or a warning is raised.
    EXPECT_FALSE(popup.Shown());
  }
  told.clear();
  // The answers come from the gunpowder case, since the last case raised no warning. Accepting
  // opens the crate although the pop-up is already hidden, so its crate data must outlast the
  // closing.
  accept();
  EXPECT_EQ(told, (std::vector<std::string>{"open regular", "close market"}));
  told.clear();
  // Refusing opens nothing but still closes the market.
  refuse();
  EXPECT_EQ(told, std::vector<std::string>{"close market"});
}

// A reward with all four currency kinds uses the grid block; without gunpowder, three kinds are
// left and the vertical block is used. Exactly one of the two blocks is active.
TEST_F(CrateInfoTest, ALootboxShowsItsPriceAndItsBlockByTheKindsItGives) {
  PopupLootboxInformation& popup = LootboxPopup();
  const struct {
    titledata::LootboxReward reward;
    bool grid;
  } blocks[] = {
      {Reward({10}, {20}, {30}, {40}), true},
      {Reward({10}, {20}, {30}, {}), false},
  };
  for (const auto& b : blocks) {
    popup.OnViewLootboxInfo(Lootbox(b.reward, 0, 500));
    EXPECT_EQ(popup.gridDisplay->gameObject().activeSelf(), b.grid);
    EXPECT_EQ(popup.verticalDisplay->gameObject().activeSelf(), !b.grid);
    const CrateCurrencyContentDisplay& shown = *(b.grid ? popup.gridDisplay : popup.verticalDisplay);
    EXPECT_EQ(shown.scRewardText->text, "20");
    EXPECT_EQ(RowShown(shown.gunpowderRewardText), b.grid);
  }
  // Still the box from the end of the loop, priced at 0 hard and 500 soft currency.
  EXPECT_EQ(popup.CurrencyCode(), "SC");
  EXPECT_EQ(popup.costText->text, "500");
  EXPECT_TRUE(popup.costCurrencyIconImage->gameObject().activeSelf());
  // When both prices are set, hard currency wins and the 500 is ignored.
  popup.OnViewLootboxInfo(Lootbox(Reward({10}), 25, 500));
  EXPECT_EQ(popup.CurrencyCode(), "HC");
  EXPECT_EQ(popup.costText->text, "25");
  // A box with no price in either currency logs an error but still shows as "FREE", without a
  // currency icon, and can be bought.
  engine::LogCapture log;
  popup.OnViewLootboxInfo(Lootbox(Reward({10}), 0, 0));
  EXPECT_TRUE(log.Contains("Cannot get cost of lootbox", engine::LogLevel::Error));
  EXPECT_EQ(popup.costText->text, "FREE");
  EXPECT_FALSE(popup.costCurrencyIconImage->gameObject().activeSelf());
  told.clear();
  popup.HandleBuyLootboxButtonClicked();
  // The two spaces are intended: no currency was chosen, so nothing stands between the id and the
  // cost of 0.
  EXPECT_EQ(told, std::vector<std::string>{"buy lootbox_gold  0 reward_1"});
}

// The price is checked before storage, and storage before resource room. `leftOpen` has its own
// column because the outcomes differ: both currency errors and the soft currency room warning
// leave the pop-up up, while the storage and food warnings and the purchase close it.
TEST_F(CrateInfoTest, BuyingALootboxChecksTheCurrencyThenTheRoom) {
  const struct {
    int hc, sc, money, food, freePlaces;
    std::vector<std::string> told;
    bool leftOpen;
  } cases[] = {
      {30, 0, 0, 0, 5, {"no HC"}, true},
      {0, 300, 100, 0, 5, {"no SC"}, true},
      {20, 0, 0, 0, 4, {"storage"}, false},
      {20, 0, 950, 0, 5, {"room 2 box_gold"}, true},
      {20, 0, 0, 950, 5, {"room 1 box_gold"}, false},
      {20, 0, 0, 0, 5, {"buy lootbox_gold HC 20 reward_1"}, false},
  };
  PopupLootboxInformation& popup = LootboxPopup();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.told.front());
    // 25 lies between the two hard currency prices, so 30 is refused and 20 can be paid. It is set
    // again for each case, like the other balances, so that no case depends on the one before.
    player->HardCurrency = 25;
    player->Money = c.money;
    player->Food = static_cast<float>(c.food);
    items->_storageMaxCapacity = c.freePlaces;
    popup.OnViewLootboxInfo(Lootbox(Reward({100}, {100}, {}, {}, "box_5"), c.hc, c.sc));
    told.clear();
    // Goes through the button instead of calling the handler, so the listener on the button is
    // covered too. The assertion stops the test if the click isn't accepted.
    ASSERT_TRUE(popup.buyButton->Click());
    EXPECT_EQ(told, c.told);
    EXPECT_EQ(popup.Shown(), c.leftOpen);
  }
}

// The first lock leaves Open as the only way on; the second takes that away too. Completing the
// step, announced by the event, releases both locks.
TEST_F(CrateInfoTest, TheTutorialLocksThePopUpToOpenUntilItsStepIsCompleted) {
  PopupCrateInfo& popup = CratePopup();
  SlotCrateData slot = Slot("ftue", Reward({50}));
  popup.OpenPopup(slot);
  popup.FTUEEnableOpenCrateButton();
  EXPECT_TRUE(popup._btnOpen->interactable);
  EXPECT_FALSE(popup._btnClose->interactable);
  EXPECT_FALSE(popup._btnWatchAd->interactable);
  popup.FTUEDisableButtons();
  EXPECT_FALSE(popup._btnOpen->interactable);
  GameEvents::OnFTUEStepWasCompleted.Invoke();
  EXPECT_TRUE(popup._btnOpen->interactable);
  EXPECT_TRUE(popup._btnClose->interactable);
}

// Releasing the lock judges the crate anew instead of simply enabling Open. A timed crate must
// have no time left, and an advert crate needs both its full count and no time left: 2 of 3 fails,
// and so does 3 of 3 with 30 seconds to go.
TEST_F(CrateInfoTest, ALetGoPopUpOpensOnlyACrateThatCanBeOpenedNow) {
  const struct {
    const char* type;
    float remaining;
    int ads, watched;
    bool open;
  } cases[] = {
      {"ftue", 0, 0, 0, true},    {"regular", 0, 0, 0, true}, {"regular", 90, 0, 0, false},
      {"ads", 0, 3, 2, false},    {"ads", 0, 3, 3, true},     {"ads", 30, 3, 3, false},
  };
  PopupCrateInfo& popup = CratePopup();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.remaining) + "s " + std::to_string(c.watched) + "/" +
                 std::to_string(c.ads));
    SlotCrateData slot = Slot(c.type, Reward({50}), c.remaining, c.ads, c.watched);
    popup.OpenPopup(slot);
    popup.FTUEEnableOpenCrateButton();
    GameEvents::OnFTUEStepWasCompleted.Invoke();
    EXPECT_EQ(popup._btnOpen->interactable, c.open);
    // Close comes back in every case, so the player isn't held in front of a crate that can't be
    // opened yet.
    EXPECT_TRUE(popup._btnClose->interactable);
  }
}

}  // namespace
}  // namespace burrow
