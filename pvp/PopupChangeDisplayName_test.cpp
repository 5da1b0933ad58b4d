/*
 * Drives the rename pop-up through its real controls and events, and checks both what it shows and
 * what it sends to the cloud. Each test builds the pop-up, opens it for a given number of earlier
 * changes and a balance, types a name, clicks, and then calls Run so that the request and its
 * reply are handled before the expectations. Cloud replies are set up before the click that needs
 * them. The price table and the player's name are shared static state, which the fixture sets for
 * each test.
 */
#include "pvp/PopupChangeDisplayName.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "pvp/PvpTestBed.h"

namespace burrow::testing {
namespace {

using engine::ui::Button;

// The price table is indexed by the changes already made: 0 is free, then 100, 250 and 400. Tests
// pick their mode through the count they pass to OpenWith.
class PopupChangeDisplayNameTest : public PvpTestBed {
 protected:
  PopupChangeDisplayNameTest() {
    // The table belongs to static game data, so the old one is kept here and put back by the
    // destructor for the tests that follow.
    costs_ = TitleData::gameData.nameChangeCosts;
    TitleData::gameData.nameChangeCosts = {0, 100, 250, 400};
    // Confirm returns without sending anything when there is no MyProfile instance.
    engine.CreateObject("MyProfile").AddComponent<MyProfile>();
    StartThePlayerData();
    PlayerProfile::name = "Rover";
    GameEvents::OnErrorHardCurrencyNotEnough.Add(this, [this] { ++notEnough; });
  }
  ~PopupChangeDisplayNameTest() override {
    TitleData::gameData.nameChangeCosts = costs_;
    // The handler captures the fixture, so it must be off the static event before the fixture
    // goes.
    GameEvents::OnErrorHardCurrencyNotEnough.RemoveAll(this);
  }

  // The pop-up with its controls, waking with these character lists.
  PopupChangeDisplayName& Build(std::optional<std::string> allowed = std::nullopt,
                                std::optional<std::string> banned = std::nullopt) {
    engine::GameObject& root = engine.CreateObject("PopupChangeDisplayName");
    // The object stays inactive while its parts are added. Awake reads the lists and binds the
    // buttons once, so the fields must be filled before SetActive(true) below wakes it.
    root.SetActive(false);
    root.AddComponent<engine::ui::Canvas>();
    auto& p = root.AddComponent<PopupChangeDisplayName>();
    const auto child = [&](const char* name) -> engine::GameObject& {
      engine::GameObject& o = engine.CreateObject(name);
      o.SetParent(&root);
      return o;
    };
    p._nameInputField = child("Input").AddComponent<engine::ui::InputField>().refAs<engine::ui::InputField>();
    p.nameChangeErrorText = child("Error").AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
    p.hcCostText = child("Cost").AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
    p.freeNameChangeButton = child("Free").AddComponent<Button>().refAs<Button>();
    p.buyNameChangeButton = child("Buy").AddComponent<Button>().refAs<Button>();
    p.cancelButton = child("Cancel").AddComponent<Button>().refAs<Button>();
    p.fullscreenCloseButton = child("Backdrop").AddComponent<Button>().refAs<Button>();
    p._errorMessages = {"taken", "too short", "too long"};
    p.allowedCharactersTextAsset = std::move(allowed);
    p.bannedCharactersTextAsset = std::move(banned);
    root.SetActive(true);
    popup = &p;
    return p;
  }
  // Opens it for a player with that many earlier changes and that much hard currency.
  void OpenWith(int changesMade, int hardCurrency) {
    // The progress is copied, changed and set back, so its other fields survive. Opening goes
    // through the event, which also tests the subscription made in Awake.
    profile::PlayerProgressData progress = player->PlayerProgressData();
    progress.nameChangeCount = changesMade;
    player->SetPlayerProgressData(progress);
    player->HardCurrency = hardCurrency;
    PopupChangeDisplayName::OnOpenChangeNamePopup.Invoke();
  }
  bool Shown(const engine::Ref<Button>& b) const { return b->gameObject().activeSelf(); }
  bool ErrorShown() const { return popup->nameChangeErrorText->gameObject().activeSelf(); }
  // Names are listed in the order they were sent, as they stand in the payload; an empty list
  // means that no rename request went out.
  std::vector<std::string> SentNames() const {
    std::vector<std::string> names;
    for (const auto& p : Sent("changePlayerName")) names.push_back(p.value("name", ""));
    return names;
  }

  PopupChangeDisplayName* popup = nullptr;
  int notEnough = 0;

 private:
  std::vector<int> costs_;
};

// Counted in UTF-16 units: an emoji is two, so a count of code points or of bytes fails a row.
TEST_F(PopupChangeDisplayNameTest, TheLengthIsCheckedInUtf16UnitsBeforeAnyCall) {
  struct Case {
    const char* name;
    const char* error;  // null: sent
  } cases[] = {
      {"Abc", "too short"},
      {"Ab\U0001F600", nullptr},  // 4 units, 3 code points
      {"Abcd", nullptr},
      {"Abcdefghijklmnop", nullptr},                   // 16
      {"Abcdefghijklmno\U0001F600", "too long"},      // 17 units, 16 code points
      {"Abcdefghijklmnopq", "too long"},              // 17
      {"\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F", nullptr},  // 4 units, 8 bytes
  };
  Build();
  // A refusal that leaves the pop-up as it is.
  cloud->Answer("changePlayerName", R"({"success":false,"errorCode":"VALIDATION","name":"","hc":0})");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each row, so that SentNames sees this row's request alone.
    cloud->calls.clear();
    // Opening again hides the error line left by the row before, and a count of 0 makes the change
    // free, so only the length can stop it.
    OpenWith(0, 0);
    popup->_nameInputField->Type(c.name);
    ASSERT_TRUE(popup->freeNameChangeButton->Click());
    Run();
    if (c.error) {
      EXPECT_TRUE(SentNames().empty());
      EXPECT_EQ(popup->nameChangeErrorText->text, c.error);
      EXPECT_TRUE(ErrorShown());
      EXPECT_TRUE(popup->IsOpen());
    } else {
      // The name goes out with "US" added after the length check: the 16-unit row is accepted
      // although 18 units are sent.
      EXPECT_EQ(SentNames(), std::vector<std::string>{std::string(c.name) + "US"});
      for (const auto& sent : Sent("changePlayerName")) EXPECT_EQ(sent["hcCost"], 0);
    }
  }
}

TEST_F(PopupChangeDisplayNameTest, AFreeChangeCanOnlyBeLeftByRenamingEvenToTheSameName) {
  Build();
  OpenWith(0, 0);
  EXPECT_EQ(popup->hcCost, 0);
  EXPECT_EQ(popup->_nameInputField->text, "Rover");
  EXPECT_TRUE(Shown(popup->freeNameChangeButton));
  EXPECT_FALSE(Shown(popup->buyNameChangeButton));
  EXPECT_FALSE(Shown(popup->cancelButton));
  popup->fullscreenCloseButton->Click();
  // Called directly because the cancel button is hidden in this mode; the method itself has to
  // refuse.
  popup->Cancel();
  EXPECT_TRUE(popup->IsOpen());

  cloud->Answer("changePlayerName", R"({"success":true,"errorCode":"","name":"RoverUS","hc":0,"nameChangeCount":1})");
  // Nothing was typed, so this confirms the current name "Rover", which the free button allows.
  ASSERT_TRUE(popup->freeNameChangeButton->Click());
  Run();
  EXPECT_EQ(SentNames(), std::vector<std::string>{"RoverUS"});
  EXPECT_FALSE(popup->IsOpen());
}

TEST_F(PopupChangeDisplayNameTest, APaidChangeIsOfferedOnlyForAnotherNameAndMayBeDismissed) {
  Build();
  OpenWith(1, 1000);
  EXPECT_EQ(popup->hcCost, 100);
  EXPECT_EQ(popup->hcCostText->text, "100");
  EXPECT_FALSE(Shown(popup->freeNameChangeButton));
  EXPECT_TRUE(Shown(popup->buyNameChangeButton));
  EXPECT_TRUE(Shown(popup->cancelButton));
  EXPECT_FALSE(popup->buyNameChangeButton->interactable);
  // A locked button reports that the click did not go through, so Confirm is not reached.
  EXPECT_FALSE(popup->buyNameChangeButton->Click());
  EXPECT_FALSE(ErrorShown());

  struct Step {
    const char* typed;
    bool interactable;
  } steps[] = {{"Rover2", true}, {"rover", true}, {"Rover", false}, {"Rovers", true}};
  for (const Step& s : steps) {
    popup->_nameInputField->Type(s.typed);
    EXPECT_EQ(popup->buyNameChangeButton->interactable, s.interactable) << s.typed;
  }
  popup->fullscreenCloseButton->Click();
  EXPECT_FALSE(popup->IsOpen());
  // Closing resets the price to 0, so the value checked above belongs to the opening, not to the
  // pop-up at rest.
  EXPECT_EQ(popup->hcCost, 0);
  EXPECT_TRUE(SentNames().empty());

  // Opened again: the current name and a locked button, whatever was typed before.
  OpenWith(1, 1000);
  EXPECT_EQ(popup->_nameInputField->text, "Rover");
  EXPECT_FALSE(popup->buyNameChangeButton->interactable);
  popup->cancelButton->Click();
  EXPECT_FALSE(popup->IsOpen());
}

// A banned character is refused even when allowed; without lists all go in.
TEST_F(PopupChangeDisplayNameTest, TypedCharactersAreFilteredByTheLists) {
  struct Case {
    std::optional<std::string> allowed, banned;
    const char* typed;
    const char* kept;
  } cases[] = {
      {std::nullopt, std::nullopt, "a<b\xC3\xA9{", "a<b\xC3\xA9{"},
      {std::nullopt, "<{", "a<b\xC3\xA9{", "ab\xC3\xA9"},
      {"ab\xC3\xA9", std::nullopt, "a<bx\xC3\xA9", "ab\xC3\xA9"},
      {"", "", "a<b", "a<b"},
      {"ab<", "<", "a<b", "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The lists are read only on waking, so each row needs a pop-up of its own.
    Build(c.allowed, c.banned);
    OpenWith(0, 0);
    popup->_nameInputField->Type(c.typed);
    // The accented letter is two bytes but one code point, so it is kept or dropped as a whole.
    // Two empty lists filter nothing, the same as absent ones.
    EXPECT_EQ(popup->_nameInputField->text, c.kept);
    // Removed before the next row, so that a single pop-up answers the open event.
    engine.Destroy(popup->gameObject());
    Run();
  }
}

TEST_F(PopupChangeDisplayNameTest, TheServersRefusalsShowTheirTextAndKeepThePopupOpen) {
  Build();
  // The two replies are used in turn: the first click gets NAME_TAKEN, the second VALIDATION.
  cloud->Answer("changePlayerName", R"({"success":false,"errorCode":"NAME_TAKEN","name":"TakenUS","hc":0})");
  cloud->Answer("changePlayerName", R"({"success":false,"errorCode":"VALIDATION","name":"Bad_US","hc":0})");
  OpenWith(0, 0);
  popup->_nameInputField->Type("Taken");
  popup->freeNameChangeButton->Click();
  Run();
  EXPECT_EQ(popup->nameChangeErrorText->text, "taken");
  EXPECT_TRUE(ErrorShown());
  EXPECT_TRUE(popup->IsOpen());

  // A refusal for the characters keeps the line's text as it was, shown again.
  OpenWith(0, 0);
  // Opening hides the line but does not clear its text, which is why "taken" can come back below.
  EXPECT_FALSE(ErrorShown());
  popup->_nameInputField->Type("Bad_");
  popup->freeNameChangeButton->Click();
  Run();
  EXPECT_EQ(popup->nameChangeErrorText->text, "taken");
  EXPECT_TRUE(ErrorShown());
  EXPECT_TRUE(popup->IsOpen());
  EXPECT_EQ(SentNames(), (std::vector<std::string>{"TakenUS", "Bad_US"}));
}

TEST_F(PopupChangeDisplayNameTest, WithoutTheHardCurrencyTheMarketIsOfferedAndClosesIt) {
  Build();
  // Two earlier changes make the price 250, so a balance of 249 is one short.
  OpenWith(2, 249);
  popup->_nameInputField->Type("Rover2");
  popup->buyNameChangeButton->Click();
  Run();
  EXPECT_EQ(notEnough, 1);
  EXPECT_TRUE(SentNames().empty());
  // The refusal only raises the event. The pop-up keeps its price and stays open until the market
  // opens, whatever the market's focus.
  EXPECT_TRUE(popup->IsOpen());
  EXPECT_EQ(popup->hcCost, 250);
  GameEvents::OnOpenMarket.Invoke(MarketFocusType::GOLD);
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_EQ(popup->hcCost, 0);
}

// The count comes from the reply, not from counting locally: the server may know of more.
TEST_F(PopupChangeDisplayNameTest, TheNextOpeningOffersThePriceOfTheServersCount) {
  Build();
  // The player starts with a count of 1, so adding one locally would give 2 and a next price of
  // 250. The reply says 3, which must lead to 400.
  cloud->Answer("changePlayerName", R"({"success":true,"errorCode":"","name":"Rover2US","hc":900,"nameChangeCount":3})");
  OpenWith(1, 1000);
  popup->_nameInputField->Type("Rover2");
  popup->buyNameChangeButton->Click();
  Run();
  ASSERT_EQ(Sent("changePlayerName").size(), 1u);
  EXPECT_EQ(Sent("changePlayerName")[0]["hcCost"], 100);
  EXPECT_FALSE(popup->IsOpen());
  // The profile holds the name without the "US" that the request and the reply carry.
  EXPECT_EQ(PlayerProfile::name, "Rover2");
  EXPECT_EQ(player->PlayerProgressData().nameChangeCount, 3);
  EXPECT_EQ(player->HardCurrency, 900);

  // Invoked directly, since OpenWith would overwrite the count that the reply has just stored.
  PopupChangeDisplayName::OnOpenChangeNamePopup.Invoke();
  EXPECT_EQ(popup->hcCost, 400);
  EXPECT_EQ(popup->hcCostText->text, "400");
  EXPECT_EQ(popup->_nameInputField->text, "Rover2");
}

}  // namespace
}  // namespace burrow::testing
