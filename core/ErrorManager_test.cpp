#include "core/ErrorManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/AnalyticsReports.h"
#include "core/ErrorManagerPopup.h"
#include "core/GameEvents.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/ui/Query.h"

namespace burrow {
namespace {

using Origin = ErrorManager::GameExceptionOrigin;
using Type = ErrorManager::GameExceptionType;
using engine::ui::ClickButton;
using engine::ui::FindButton;
using engine::ui::IsTextShown;

// These repeat the message texts given in the screen's Build word for word; the tests tell by them
// which panel is visible, so a changed wording has to be changed here too.
constexpr const char* kContentPanel = "Something went wrong. Restart the game to go on.";
constexpr const char* kConnectivityPanel = "Connection problem. Restart the game to go on.";
constexpr const char* kResetPanel = "Reset your profile and start the tutorial again?";

// The numbers appear on screen and the names go to analytics, so neither may shift when a member
// is added. The values 178 and -1 lie just outside the named cases and must give a name rather
// than fail.
TEST(GameExceptionTest, MembersKeepTheirNumbersAndNames) {
  struct Case {
    Type type;
    int number;
    const char* name;
  };
  for (const Case& c :
       {Case{Type::NONE, 0, "NONE"}, Case{Type::ZIZERIZ_MODULE_START_UPGRADE, 29, "ZIZERIZ_MODULE_START_UPGRADE"},
        Case{Type::START_GAME_NO_PLAYER_ID, 102, "START_GAME_NO_PLAYER_ID"},
        Case{Type::NAME_CHANGE, 177, "NAME_CHANGE"}, Case{static_cast<Type>(178), 178, "UNKNOWN"},
        Case{static_cast<Type>(-1), -1, "UNKNOWN"}}) {
    EXPECT_EQ(static_cast<int>(c.type), c.number);
    EXPECT_STREQ(ToString(c.type), c.name);
  }
  EXPECT_STREQ(ToString(Origin::NONE), "NONE");
  EXPECT_STREQ(ToString(Origin::BACKEND_ERROR), "BACKEND_ERROR");
  EXPECT_STREQ(ToString(Origin::BACKEND_RESPONSE), "BACKEND_RESPONSE");
  EXPECT_STREQ(ToString(Origin::CLIENT_LOGIC), "CLIENT_LOGIC");
  EXPECT_STREQ(ToString(static_cast<Origin>(4)), "UNKNOWN");
}

// The signed-in player as the game scene hands it to the screen.
struct FakePlayer : ErrorManagerPopup::Player {
  std::string id = "F00DCAFE";
  bool inTutorial = false;
  int cleaned = 0;
  std::string Id() const override { return id; }
  bool InTutorial() const override { return inTutorial; }
  // As the player data's reset: one wait of its own.
  void CleanData() override {
    ++cleaned;
    GameEvents::OnStartWaiting.Invoke();
  }
};

// One error report as analytics receives it.
struct Tracked {
  // The defaulted comparison lets a test compare the whole list of reports at once.
  std::string origin, type, message;
  friend bool operator==(const Tracked&, const Tracked&) = default;
};

// A game scene with the error manager and the fatal-error screen, handed a player.
struct ErrorScreenTest : ::testing::Test {
  // The order of these members matters: the engine is built from the clock, and the scoped host
  // below from the host, so each source has to come first.
  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  engine::Engine engine{clock};
  // The lambda is called on the spot, so the version text is in place before the host is
  // installed.
  std::shared_ptr<engine::BasicApplicationHost> host = [] {
    auto h = std::make_shared<engine::BasicApplicationHost>();
    h->versionText = "1.4.2";
    return h;
  }();
  engine::ScopedApplicationHost scopedHost{host};
  engine::LogCapture log;
  std::vector<Tracked> tracked;
  // Holds the sink that was there before the test, so that TearDown can put it back.
  decltype(AnalyticsReports::error) previousSink;

  ErrorManager* manager = nullptr;
  ErrorManagerPopup* popup = nullptr;
  std::shared_ptr<FakePlayer> player = std::make_shared<FakePlayer>();
  int screens = 0;
  int restarts = 0;
  int waits = 0;

  void SetUp() override {
    // The exchange installs the recording sink and hands back the old one in a single step. The
    // lambda holds the fixture's address, so it must not stay installed after the test.
    previousSink = std::exchange(AnalyticsReports::error,
                                 [this](const std::string& origin, const std::string& type, const std::string& message) {
                                   tracked.push_back({origin, type, message});
                                 });
    manager = &engine.CreateObject("ErrorManager").AddComponent<ErrorManager>();
    popup = &ErrorManagerPopup::Create(engine);
    popup->player = player;
    // Counts announcements by the manager, which is not the same as the screen being visible; the
    // tests check that separately through shown().
    GameEvents::OnErrorManagerShowError.Add(this, [this](ErrorManager::GameException) { ++screens; });
    GameEvents::OnRestartGame.Add(this, [this] { ++restarts; });
    GameEvents::OnStartWaiting.Add(this, [this] { ++waits; });
    engine.Step(0.1);
  }
  // The events and the sink outlive the fixture, and the listeners point into it. Removing by
  // owner also takes off a listener that a single test added under the same owner.
  void TearDown() override {
    GameEvents::OnErrorManagerShowError.RemoveAll(this);
    GameEvents::OnRestartGame.RemoveAll(this);
    GameEvents::OnStartWaiting.RemoveAll(this);
    AnalyticsReports::error = std::move(previousSink);
  }
  // Goes through the event rather than calling the manager, so a report reaches a manager only
  // while it is subscribed.
  static void Report(Origin origin, Type type, const std::string& message) {
    GameEvents::OnThrowException.Invoke({origin, type, message});
  }
  size_t LogLines(const std::string& text) const {
    size_t n = 0;
    // The conditional applies to the whole conjunction: a line counts when its text matches in
    // full and its level is Error.
    for (const auto& e : log.entries()) n += e.text == text && e.level == engine::LogLevel::Error ? 1 : 0;
    return n;
  }
};

// The second report differs from the first in origin, type and message, so a trace of it in any
// output would show.
TEST_F(ErrorScreenTest, OnlyTheFirstReportShowsTheScreenLogsTracksAndStopsTime) {
  Report(Origin::CLIENT_LOGIC, Type::ZIZERIZ_MODULE_START_UPGRADE, "upgrade refused");
  Report(Origin::BACKEND_ERROR, Type::OPEN_CRATE, "crate failed");

  EXPECT_EQ(screens, 1);
  EXPECT_TRUE(popup->shown());
  EXPECT_TRUE(IsTextShown(engine, "ERROR"));
  EXPECT_TRUE(IsTextShown(engine, "[29]"));
  EXPECT_FALSE(IsTextShown(engine, "[25]"));
  // Here the text is matched as the player sees it, without the colour tags; the check of the
  // label's own text below still includes them.
  EXPECT_TRUE(IsTextShown(engine, "USER ID:  F00DCAFE"));
  EXPECT_TRUE(IsTextShown(engine, "v.1.4.2"));
  EXPECT_FALSE(IsTextShown(engine, "upgrade refused"));  // the message is for the log and analytics
  EXPECT_EQ(popup->_txtUserPlayerId->text, "<color=#F8CF42>USER ID: </color> F00DCAFE");

  EXPECT_EQ(tracked, (std::vector<Tracked>{{"CLIENT_LOGIC", "ZIZERIZ_MODULE_START_UPGRADE", "upgrade refused"}}));

  EXPECT_EQ(LogLines("ErrorManager->GetException: upgrade refused"), 1u);
  EXPECT_EQ(LogLines("ErrorManager->GetException: crate failed"), 0u);

  EXPECT_EQ(engine.timeScale(), 0.0f);
  const float gameTime = engine.time();
  // At normal speed these frames would add 1.5 seconds of game time.
  engine.StepFrames(3, 0.5);
  EXPECT_EQ(engine.time(), gameTime);
  EXPECT_EQ(restarts, 0);
}

// The one screen is reused for all four origins, so each row also checks that a new report sets
// the panels afresh. The content panel comes last, after three rows that had it hidden.
TEST_F(ErrorScreenTest, ClientLogicShowsTheContentPanelEveryOtherOriginTheConnectivityPanel) {
  for (Origin origin : {Origin::NONE, Origin::BACKEND_ERROR, Origin::BACKEND_RESPONSE, Origin::CLIENT_LOGIC}) {
    SCOPED_TRACE(ToString(origin));
    // A fresh error manager: each takes one report only.
    engine.DestroyImmediate(manager->gameObject());
    manager = &engine.CreateObject("ErrorManager").AddComponent<ErrorManager>();
    Report(origin, Type::ZIZERIZ_MODULE_START_UPGRADE, "");

    const bool content = origin == Origin::CLIENT_LOGIC;
    EXPECT_EQ(IsTextShown(engine, kContentPanel), content);
    EXPECT_EQ(IsTextShown(engine, kConnectivityPanel), !content);
    EXPECT_FALSE(IsTextShown(engine, kResetPanel));
    // Two buttons carry this label, one on the content panel and one on the reset panel, and
    // neither may be visible right after a report.
    EXPECT_FALSE(FindButton(engine, "RESET PROFILE"));
    EXPECT_TRUE(IsTextShown(engine, "[29]"));
    EXPECT_TRUE(IsTextShown(engine, "USER ID:  F00DCAFE"));
    EXPECT_TRUE(IsTextShown(engine, "v.1.4.2"));
  }
  // Both panels carry the same lines.
  EXPECT_EQ(popup->_txtErrorDebug->text, "[29]");
  EXPECT_EQ(popup->_txtErrorConnectivityDebug->text, "[29]");
  EXPECT_EQ(popup->_txtConnectivityIssueUserPlayerId->text, popup->_txtUserPlayerId->text);
  EXPECT_EQ(popup->_txtConnectivityIssueGameVersion->text, "v.1.4.2");
}

// Each row after the first changes one condition of the reset, and each change alone is enough to
// send RESTART straight to the restart. The first row leaves the reset panel open, so the second
// also checks that a new report puts it away.
TEST_F(ErrorScreenTest, RestartOffersTheProfileResetOnlyForAClientFailureInTheTutorial) {
  struct Case {
    const char* what;
    Origin origin;
    std::string id;
    bool handed;
    bool tutorial;
    bool resetPanel;
  };
  const Case cases[] = {
      {"client logic in the tutorial", Origin::CLIENT_LOGIC, "F00DCAFE", true, true, true},
      {"backend response in the tutorial", Origin::BACKEND_RESPONSE, "F00DCAFE", true, true, false},
      {"no player id", Origin::CLIENT_LOGIC, "", true, true, false},
      {"tutorial done or no player data", Origin::CLIENT_LOGIC, "F00DCAFE", true, false, false},
      {"no player handed in", Origin::CLIENT_LOGIC, "F00DCAFE", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.DestroyImmediate(manager->gameObject());
    manager = &engine.CreateObject("ErrorManager").AddComponent<ErrorManager>();
    // The player's state is set before the report, but the screen decides only when RESTART is
    // pressed.
    player->id = c.id;
    player->inTutorial = c.tutorial;
    popup->player = c.handed ? player : nullptr;
    restarts = 0;

    Report(c.origin, Type::FTUE_STEP_COMPLETED, "step");
    // Each of the three panels has a button with this label; since one panel is active at a time,
    // the label leads to the right one.
    ASSERT_TRUE(ClickButton(engine, "RESTART"));

    // Opening the reset panel is not yet a restart, so that row expects a count of 0 and a screen
    // that is still up.
    EXPECT_EQ(restarts, c.resetPanel ? 0 : 1);
    EXPECT_EQ(popup->shown(), c.resetPanel);
    EXPECT_EQ(IsTextShown(engine, kResetPanel), c.resetPanel);
    EXPECT_FALSE(IsTextShown(engine, kContentPanel));
    EXPECT_FALSE(IsTextShown(engine, kConnectivityPanel));
  }
}

TEST_F(ErrorScreenTest, WithoutAPlayerTheScreenShowsNoIdAndRestarts) {
  popup->player = nullptr;
  Report(Origin::CLIENT_LOGIC, Type::FTUE_STEP_COMPLETED, "step");
  EXPECT_TRUE(popup->shown());
  EXPECT_EQ(popup->_txtUserPlayerId->text, "<color=#F8CF42>USER ID: </color> ");
  // The connectivity panel's line is filled the same way although this report shows the content
  // panel.
  EXPECT_EQ(popup->_txtConnectivityIssueUserPlayerId->text, popup->_txtUserPlayerId->text);
  popup->ResetPlayerProfile();  // not offered: nothing happens
  EXPECT_TRUE(popup->shown());
  ASSERT_TRUE(ClickButton(engine, "RESTART"));
  EXPECT_EQ(restarts, 1);
  EXPECT_FALSE(popup->shown());
}

TEST_F(ErrorScreenTest, ProfileResetHidesTheScreenHasThePlayersDataCleanedAndWaits) {
  player->inTutorial = true;
  Report(Origin::CLIENT_LOGIC, Type::FTUE_STEP_COMPLETED, "step");
  ASSERT_TRUE(ClickButton(engine, "RESTART"));
  // The first press only opens the reset panel; nothing may be wiped before the second one
  // confirms it.
  EXPECT_EQ(player->cleaned, 0);
  // Starts the count afresh so that it covers the confirming press alone.
  waits = 0;

  ASSERT_TRUE(ClickButton(engine, "RESET PROFILE"));
  EXPECT_FALSE(popup->shown());
  EXPECT_EQ(player->cleaned, 1);
  EXPECT_EQ(waits, 1);  // the reset's own, which its failure ends: none left over from the screen
  EXPECT_EQ(restarts, 0);  // the reset restarts the game itself
}

TEST_F(ErrorScreenTest, ResetPanelLeadsOnEvenWhenTheResetNoLongerApplies) {
  player->inTutorial = true;
  Report(Origin::CLIENT_LOGIC, Type::FTUE_STEP_COMPLETED, "step");
  ASSERT_TRUE(ClickButton(engine, "RESTART"));
  // The condition changes between the opening of the panel and the press, which is why the handler
  // has to test it again.
  player->inTutorial = false;

  ASSERT_TRUE(ClickButton(engine, "RESET PROFILE"));  // does nothing
  EXPECT_TRUE(popup->shown());
  EXPECT_TRUE(IsTextShown(engine, kResetPanel));
  EXPECT_EQ(player->cleaned, 0);
  EXPECT_EQ(restarts, 0);

  // This is the reset panel's own RESTART button, which restarts without asking again whether a
  // reset is possible.
  ASSERT_TRUE(ClickButton(engine, "RESTART"));
  EXPECT_EQ(restarts, 1);
  EXPECT_FALSE(popup->shown());
}

TEST_F(ErrorScreenTest, ClosingLeadsOnWithARestartAndLaterReportsStayDropped) {
  Report(Origin::BACKEND_ERROR, Type::OPEN_CRATE, "crate failed");
  ASSERT_TRUE(ClickButton(engine, "CLOSE"));
  EXPECT_FALSE(popup->shown());
  EXPECT_EQ(restarts, 1);
  // Closing does not bring game time back; that is left to whoever handles the restart.
  EXPECT_EQ(engine.timeScale(), 0.0f);

  // This report has an origin that would select the other panel, yet the manager has already taken
  // its one report and the screen stays hidden.
  Report(Origin::CLIENT_LOGIC, Type::OPEN_INVENTORY, "again");
  EXPECT_FALSE(popup->shown());
  EXPECT_EQ(screens, 1);
}

// The listener reports while the manager is still announcing. The manager therefore has to count
// its report as taken before it announces: otherwise the inner report would be announced as well
// and screens would pass 1.
TEST_F(ErrorScreenTest, AFailingListenerOfTheAnnouncementCausesNoSecondScreen) {
  // Reports again from inside the announcement, then fails.
  GameEvents::OnErrorManagerShowError.Add(this, [](ErrorManager::GameException) {
    Report(Origin::CLIENT_LOGIC, Type::GOAL_REACHED, "from a listener");
    throw std::runtime_error("listener broke");
  });

  // The listener's exception must not reach the code that reported the error; it ends up in the
  // log instead.
  EXPECT_NO_THROW(Report(Origin::BACKEND_RESPONSE, Type::ZIZERIZ_MODULE_START_UPGRADE, "first"));

  EXPECT_EQ(screens, 1);
  EXPECT_TRUE(popup->shown());
  EXPECT_EQ(popup->currentGameException().type, Type::ZIZERIZ_MODULE_START_UPGRADE);
  EXPECT_TRUE(IsTextShown(engine, "[29]"));
  // One entry shows that the inner report did not get to analytics either.
  EXPECT_EQ(tracked.size(), 1u);
  EXPECT_EQ(LogLines("ErrorManager->GetException: first"), 1u);
  EXPECT_EQ(LogLines("ErrorManager->GetException: from a listener"), 0u);
  EXPECT_TRUE(log.Contains("listener broke", engine::LogLevel::Error));
  EXPECT_EQ(engine.timeScale(), 0.0f);

  Report(Origin::CLIENT_LOGIC, Type::OPEN_INVENTORY, "later");
  EXPECT_EQ(screens, 1);
}

// The screen still listens here, so its staying hidden shows that the manager no longer passes
// reports on. A scale of 1 confirms that nothing stopped the clock.
TEST_F(ErrorScreenTest, ADestroyedErrorManagerStopsListening) {
  engine.DestroyImmediate(manager->gameObject());
  Report(Origin::CLIENT_LOGIC, Type::OPEN_INVENTORY, "nobody");
  EXPECT_EQ(screens, 0);
  EXPECT_FALSE(popup->shown());
  EXPECT_EQ(engine.timeScale(), 1.0f);
}

}  // namespace
}  // namespace burrow
