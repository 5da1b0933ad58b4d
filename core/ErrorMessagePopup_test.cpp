/*
 * Drives the message pop-up through the static event hub, in an engine on a manual clock, and
 * checks both what the player would see and what the pop-up raises in return. The fixture creates
 * a fresh pop-up for each test and writes the outgoing events as texts into one list, so a test
 * can compare their order as well as their presence. A test raises an event or presses a button
 * found by its label, then reads the pop-up and that list. Tests clear the list after their
 * preparations when they want the exact events of one action.
 */
#include "core/ErrorMessagePopup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "backend/records/UnitInfoData.h"
#include "core/GameEvents.h"
#include "engine/Application.h"
#include "engine/ui/Query.h"

namespace burrow {
namespace {

using engine::ui::ClickButton;
using engine::ui::FindButton;
using engine::ui::IsTextShown;

// The members are built in declaration order: the scoped host takes the host, so the host has to
// stand before it.
struct MessagePopupTest : ::testing::Test {
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  std::shared_ptr<engine::BasicApplicationHost> host = std::make_shared<engine::BasicApplicationHost>();
  engine::ScopedApplicationHost scopedHost{host};
  ErrorMessagePopup* popup = nullptr;
  // The popup's outgoing events, in order.
  std::vector<std::string> raised;

  // The fixture's address is the owner key of each handler; the tear-down removes them by the same
  // key.
  void SetUp() override {
    popup = &ErrorMessagePopup::Create(engine);
    GameEvents::OnShowErrorMessagePopup.Add(this, [this] { raised.push_back("show"); });
    GameEvents::OnCloseErrorMessagePopup.Add(this, [this] { raised.push_back("close"); });
    GameEvents::OnEndWaiting.Add(this, [this] { raised.push_back("end waiting"); });
    // The focus is recorded as its number, so "market 2" in a test stands for the enumerator with
    // value 2. Reordering MarketFocusType changes these texts.
    GameEvents::OnOpenMarket.Add(this, [this](MarketFocusType focus) {
      raised.push_back("market " + std::to_string(static_cast<int>(focus)));
    });
    GameEvents::OnCloseMarketFromOutside.Add(this, [this] { raised.push_back("close market"); });
    GameEvents::OnCloseOpenCratePopupFromOutside.Add(this, [this] { raised.push_back("close crate"); });
    // The quotes keep an empty uid visible: no dweller reads as inventory ''.
    GameEvents::OnSelectedCharacterForShowingInventory.Add(
        this, [this](const std::string& uid) { raised.push_back("inventory '" + uid + "'"); });
    engine.Step(0.1);
  }
  // The events are static and outlive the fixture, while the handlers capture its address. A
  // handler left behind would write into a destroyed list during a later test, so each one added
  // in the set-up needs its removal here.
  void TearDown() override {
    GameEvents::OnShowErrorMessagePopup.RemoveAll(this);
    GameEvents::OnCloseErrorMessagePopup.RemoveAll(this);
    GameEvents::OnEndWaiting.RemoveAll(this);
    GameEvents::OnOpenMarket.RemoveAll(this);
    GameEvents::OnCloseMarketFromOutside.RemoveAll(this);
    GameEvents::OnCloseOpenCratePopupFromOutside.RemoveAll(this);
    GameEvents::OnSelectedCharacterForShowingInventory.RemoveAll(this);
  }

  // The values go in by position: the uid, whether the dweller is outside, and an empty text.
  static std::shared_ptr<UnitInfoData> Dweller(const std::string& uid, bool outside) {
    return std::make_shared<UnitInfoData>(UnitInfoData{uid, outside, ""});
  }
  // Being static, it can't reach the engine member and asks the current engine instead.
  static bool Shown(const char* label) { return FindButton(engine::Engine::Current(), label) != nullptr; }
};

// The cases run one after another on the same pop-up, so each also proves that nothing is left
// from the one before. For example, "chapter" shows the inventory shortcut and "refrigerator",
// right after it, expects it gone.
TEST_F(MessagePopupTest, EachEventShowsItsTextInItsForm) {
  enum Form { kWarning, kError };
  struct Case {
    const char* what;
    // Wrapping the raise in a function lets events with and without arguments share one table.
    std::function<void()> raise;
    std::string message;
    Form form;
    bool inventory;
  };
  const Case cases[] = {
      {"soft currency", [] { GameEvents::OnErrorSoftCurrencyNotEnough.Invoke(); },
       "Money is not enough. Check your Money production at Zizeriz!", kWarning, false},
      {"level up", [] { GameEvents::OnErrorNotPassLevelUpRequirements.Invoke(); },
       "Can't start upgrade because level up requirements aren't met yet", kWarning, false},
      {"explorers", [] { GameEvents::OnExplorerTeamEmpty.Invoke(); },
       "There isn't any dweller at Barracks module at this moment.\nAll dwellers at Barracks module will be "
       "converted to explorers automatically.\n Enable them to explore the Global View",
       kWarning, false},
      {"backend", [] { GameEvents::OnBackendError.Invoke("no profile"); }, "Backend Error: no profile", kError, false},
      {"backend, empty", [] { GameEvents::OnBackendError.Invoke(""); }, "Backend Error: ", kError, false},
      {"clean data", [] { GameEvents::OnErrorPlayerProfileCleanData.Invoke(); },
       "An error ocurred trying to clean player profile data from Server, the game will quit when you start it", kError,
       false},
      {"initialization", [] { GameEvents::OnErrorAtInitialization.Invoke("equip failed"); }, "equip failed", kError,
       false},
      {"show error", [] { GameEvents::OnShowError.Invoke("as is"); }, "as is", kError, false},
      {"crate", [] { GameEvents::OnStorageCapacityNotEnoughForCrateOpening.Invoke(); },
       "Not enough space at Storage for items on the Crate.\nDo some space on the Storage to open it", kWarning, true},
      {"air drop", [] { GameEvents::OnStorageCapacityNotEnoughForAirDropRewards.Invoke(); },
       "Not enough space at Storage for reward items on the Air Drop.\nDo some space on the Storage to claim them",
       kWarning, true},
      {"mission", [] { GameEvents::OnStorageCapacityNotEnoughForClaimMissionReward.Invoke(); },
       "Not enough space at Storage for reward items on the Mission rewards.\nDo some space on the Storage to claim "
       "them",
       kWarning, true},
      {"chapter", [] { GameEvents::OnStorageCapacityNotEnoughForClaimChapterReward.Invoke(); },
       "Not enough space at Storage for reward items on the Chapter rewards.\nDo some space on the Storage to claim "
       "them",
       kWarning, true},
      {"refrigerator", [] { GameEvents::OnRefrigeratorIsNeededBeforeNewRooms.Invoke(); },
       "This room can't be built until you build the Refrigerator.\nSelect the Refrigerator and build it on Zizeriz.",
       kWarning, false},
      {"mission assistance", [] { GameEvents::OnNoEventsForMissionAssistance.Invoke(); },
       "There isn't any Event with remaining battles now.\nPay attention because new Events appears all the time.",
       kWarning, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the "close" of the previous case, so that the list below holds this case's events
    // alone.
    raised.clear();
    c.raise();

    EXPECT_TRUE(popup->shown());
    EXPECT_EQ(popup->_txtMessage->text, c.message);  // plain text, set as it came
    // Both titles are checked against the form, so a pop-up showing both or neither fails.
    EXPECT_EQ(IsTextShown(engine, "ERROR"), c.form == kError);
    EXPECT_EQ(IsTextShown(engine, "WARNING"), c.form == kWarning);
    EXPECT_EQ(Shown("GO TO INVENTORY"), c.inventory);
    EXPECT_TRUE(Shown("CLOSE"));
    EXPECT_TRUE(Shown("OK"));
    EXPECT_FALSE(Shown("GO TO MARKET"));
    EXPECT_FALSE(Shown("QUIT GAME"));
    // Neither form ends a wait: the operation that waits ends its own.
    const std::vector<std::string> expected = {"show"};
    // The whole list is compared: a second "show" fails as surely as an "end waiting".
    EXPECT_EQ(raised, expected);

    ASSERT_TRUE(ClickButton(engine, "CLOSE"));
    EXPECT_FALSE(popup->shown());
    EXPECT_EQ(raised.back(), "close");
  }
}

// Raises four messages without closing between them. The pop-up has to announce each one, giving
// four "show" and no "close", and take its form and buttons from the latest.
TEST_F(MessagePopupTest, ANewMessageReplacesTheFormAndTheShortcut) {
  GameEvents::OnStorageCapacityNotEnoughForCrateOpening.Invoke();
  ASSERT_TRUE(Shown("GO TO INVENTORY"));

  GameEvents::OnErrorSoftCurrencyNotEnough.Invoke();
  EXPECT_FALSE(Shown("GO TO INVENTORY"));
  EXPECT_TRUE(IsTextShown(engine, "WARNING"));

  // Brings the shortcut back first, so that the error that follows has something to remove.
  GameEvents::OnStorageCapacityNotEnoughForAirDropRewards.Invoke();
  GameEvents::OnShowError.Invoke("server says no");
  EXPECT_TRUE(IsTextShown(engine, "ERROR"));
  EXPECT_FALSE(IsTextShown(engine, "WARNING"));
  EXPECT_TRUE(IsTextShown(engine, "server says no"));
  EXPECT_FALSE(Shown("GO TO INVENTORY"));
  EXPECT_EQ(std::count(raised.begin(), raised.end(), "show"), 4);
  EXPECT_EQ(std::count(raised.begin(), raised.end(), "close"), 0);
}

// Compares the full event list of each exit, which fixes the order too: the market and the crate
// pop-up are told to close before the inventory opens, and the pop-up's own "close" comes last and
// once.
TEST_F(MessagePopupTest, EveryWayOutClosesOnce) {
  struct Case {
    const char* what;
    std::function<void()> leave;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"close", [] { ASSERT_TRUE(ClickButton(engine::Engine::Current(), "CLOSE")); }, {"close"}},
      {"ok", [] { ASSERT_TRUE(ClickButton(engine::Engine::Current(), "OK")); }, {"close"}},
      {"inventory",
       [] { ASSERT_TRUE(ClickButton(engine::Engine::Current(), "GO TO INVENTORY")); },
       {"close market", "close crate", "inventory ''", "close"}},
      // Nothing in the game shows this shortcut; the operation still works.
      {"market", [this] { popup->GoToMarket(); }, {"market 2", "close"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A storage warning is used because it offers the inventory button. It also reopens the pop-up
    // that the previous case closed.
    GameEvents::OnStorageCapacityNotEnoughForClaimChapterReward.Invoke();
    raised.clear();
    // An ASSERT inside the lambda leaves only the lambda, so the checks below still run when the
    // button wasn't found.
    c.leave();
    EXPECT_FALSE(popup->shown());
    EXPECT_EQ(raised, c.expected);
  }
}

// The chosen dweller is the first entry that is neither null nor outside. In the first case the
// null and "away" are skipped and "home1" wins over "home2"; with no match the uid is empty.
TEST_F(MessagePopupTest, TheInventoryOpensForTheFirstDwellerAtHome) {
  struct Case {
    const char* what;
    std::vector<std::shared_ptr<UnitInfoData>> roster;
    std::string uid;
  };
  const Case cases[] = {
      {"first at home", {nullptr, Dweller("away", true), Dweller("home1", false), Dweller("home2", false)}, "home1"},
      {"everyone away", {Dweller("away1", true), Dweller("away2", true)}, ""},
      {"empty roster", {}, ""},
  };
  // Without a roster (none handed in, or a scene without one) the shortcut still leads on,
  // with no dweller.
  for (bool handed : {false, true}) {
    SCOPED_TRACE(handed);
    // The first pass leaves the function unset, the second sets one that returns null. Both have
    // to end with an empty uid.
    if (handed) popup->dwellerRoster = [] { return static_cast<const ErrorMessagePopup::Roster*>(nullptr); };
    GameEvents::OnStorageCapacityNotEnoughForCrateOpening.Invoke();
    raised.clear();
    ASSERT_TRUE(ClickButton(engine, "GO TO INVENTORY"));
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(raised, (std::vector<std::string>{"close market", "close crate", "inventory ''", "close"}));
  }

  ErrorMessagePopup::Roster roster;
  // Captured by reference, so assigning the roster in the loop changes what the pop-up reads at
  // the next press without setting the function again.
  popup->dwellerRoster = [&roster] { return &roster; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    roster = c.roster;
    GameEvents::OnStorageCapacityNotEnoughForCrateOpening.Invoke();
    raised.clear();
    ASSERT_TRUE(ClickButton(engine, "GO TO INVENTORY"));
    EXPECT_EQ(raised, (std::vector<std::string>{"close market", "close crate", "inventory '" + c.uid + "'", "close"}));
  }
}

// Destroys the pop-up while the fixture's recorders still listen, so a message it still handled
// would show up as an entry in the list.
TEST_F(MessagePopupTest, WakesHiddenAndStopsListeningWhenDestroyed) {
  EXPECT_FALSE(popup->shown());
  EXPECT_FALSE(Shown("CLOSE"));
  engine.DestroyImmediate(popup->gameObject());
  GameEvents::OnErrorSoftCurrencyNotEnough.Invoke();
  // The list was never cleared here, so this also proves that creating the pop-up and the first
  // step raised none of the recorded events.
  EXPECT_TRUE(raised.empty());
}

}  // namespace
}  // namespace burrow
