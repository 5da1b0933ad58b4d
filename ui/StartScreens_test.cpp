/*
 * Builds screens from their own layout code in a bare engine, presses their buttons by label and
 * checks what is shown, logged and raised. No player data or profile service is set up, so the
 * start and the profile reset are followed down their failure paths. The help overlay and the
 * developer panel are tested here as well. Events and profile values are static, so each test that
 * adds handlers or sets such values takes them back at its end.
 */
#include "ui/StartScreens.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Query.h"
#include "ui/CheatsManager.h"
#include "ui/GameSystemHelpMessaging.h"

namespace burrow {
namespace {

using engine::ui::ClickButton;

class StartScreensTest : public ::testing::Test {
 protected:
  // A component built by its own layout builder, woken once the layout is complete.
  template <class T>
  T& Create(const char* name) {
    // The template runs the type's own `Build`, so tests and the screen share one layout.
    engine_.RegisterTemplate(name, [](engine::GameObject& root) { T::Build(root); });
    engine::GameObject* object = engine_.Instantiate(name);
    // Throwing ends the test at once; a reference to a missing component could not be returned.
    if (!object || !object->GetComponent<T>()) throw std::logic_error("no layout");
    engine_.Step(1.0 / 60);
    return *object->GetComponent<T>();
  }

  // Declared before the engine, so what the engine logs while it is built or destroyed is still
  // captured.
  engine::LogCapture log_;
  engine::Engine engine_{std::make_shared<engine::ManualClock>()};
};

TEST_F(StartScreensTest, TheStartScreenStartsTheGameAndClearsTheDataOnlyOnceThePlayerSaysYes) {
  int wipes = 0;
  // The handler refers to a local variable, so it must be removed before the test returns.
  GameEvents::CleanAllData.Add(this, [&] { ++wipes; });
  StartScreen& screen = Create<StartScreen>("StartScreen");
  EXPECT_TRUE(screen.shown());
  EXPECT_TRUE(engine::ui::IsTextShown(engine_, "BURROW"));
  EXPECT_FALSE(engine::ui::IsTextShown(engine_, "Delete your progress?"));

  // One tap only asks; the question stands in for the buttons until it is answered.
  ASSERT_TRUE(ClickButton(engine_, "CLEAR DATA"));
  EXPECT_EQ(wipes, 0);
  EXPECT_TRUE(screen.asking());
  EXPECT_TRUE(engine::ui::IsTextShown(engine_, "Delete your progress?"));
  // The search passes over buttons that are switched off, which shows that the question has
  // replaced them.
  EXPECT_FALSE(engine::ui::FindButton(engine_, "START"));
  EXPECT_FALSE(engine::ui::FindButton(engine_, "CLEAR DATA"));
  ASSERT_TRUE(ClickButton(engine_, "No"));
  EXPECT_EQ(wipes, 0);
  EXPECT_FALSE(screen.asking());
  EXPECT_FALSE(engine::ui::FindButton(engine_, "Yes"));

  ASSERT_TRUE(ClickButton(engine_, "CLEAR DATA"));
  ASSERT_TRUE(ClickButton(engine_, "Yes"));
  EXPECT_EQ(wipes, 1);
  // After Yes the question is gone but the screen stays, since the wipe itself does not close it.
  EXPECT_FALSE(screen.asking());
  EXPECT_TRUE(screen.shown());

  // Without the game scene's player data the screen goes but starts nothing.
  int starts = 0;
  GameEvents::StartGame.Add(this, [&](PlayerData&) { ++starts; });
  ASSERT_TRUE(ClickButton(engine_, "START"));
  // The screen is hidden before the player data is looked up, so it closes although no start is
  // raised.
  EXPECT_FALSE(screen.shown());
  EXPECT_EQ(starts, 0);
  EXPECT_TRUE(log_.Contains("StartScreen: no player data to start the game with", engine::LogLevel::Error));
  GameEvents::CleanAllData.RemoveAll(this);
  GameEvents::StartGame.RemoveAll(this);
}

TEST_F(StartScreensTest, ABackendErrorShowsTheSplashErrorCanvasUntilTheSceneGoes) {
  SplashScreenManager& splash = Create<SplashScreenManager>("Splash");
  EXPECT_FALSE(splash.shown());
  // The button exists from the start, but its canvas is off and the search does not find it.
  EXPECT_FALSE(engine::ui::FindButton(engine_, "RESET PROFILE"));
  GameEvents::OnPlayfabError.Invoke();
  EXPECT_TRUE(splash.shown());
  // Five seconds without input show that the error does not time out.
  engine_.Step(5);
  EXPECT_TRUE(splash.shown());

  // No profile service to ask: the status stays at the first text.
  ASSERT_TRUE(ClickButton(engine_, "RESET PROFILE"));
  engine_.Step(1.0 / 60);
  EXPECT_EQ(splash._txtResponse->text, SplashScreenManager::kDeleting);
  EXPECT_TRUE(log_.Contains("no profile service", engine::LogLevel::Error));

  engine_.DestroyImmediate(splash.gameObject());
  // A handler left behind would be called here on a destroyed component.
  GameEvents::OnPlayfabError.Invoke();  // its handler went with it
}

TEST_F(StartScreensTest, TheHelpOverlayCountsClosedMessagesAndShowsTheExtraOneAtTheTenth) {
  GameSystemHelpMessaging& help = Create<GameSystemHelpMessaging>("Help");
  std::vector<std::string> raised;
  GameEvents::HelpMessageOpened.Add(this, [&] { raised.push_back("opened"); });
  GameEvents::HelpMessageClosed.Add(this, [&] { raised.push_back("closed"); });
  int clicks = 0;
  help._playButtonClip = [&] { ++clicks; };
  help._openInventory = "Open the inventory";
  help._generateMoreGoldAndSoldiers = "Make more gold and soldiers";
  EXPECT_FALSE(help._canvasPopupMessage->enabled());
  EXPECT_FALSE(help._canvasQuickMessage->enabled());

  // This is the first of the ten messages. It is closed through its OK button, the later ones by
  // calling `Close`, and both ways count.
  help.UnlockTrainingModule();
  EXPECT_EQ(help._txtPopupMessage->text, "Open the inventory");
  EXPECT_TRUE(help._canvasPopupMessage->enabled());
  EXPECT_FALSE(help._canvasQuickMessage->enabled());
  ASSERT_TRUE(ClickButton(engine_, "OK"));
  EXPECT_FALSE(help._canvasPopupMessage->enabled());
  EXPECT_TRUE(help._canvasQuickMessage->enabled());
  EXPECT_EQ(help._txtQuickMessage->text, "Open the inventory") << "the small overlay keeps it";
  EXPECT_EQ(raised, (std::vector<std::string>{"opened", "closed"}));

  // Eight more messages bring the count of closed ones to nine.
  for (int i = 2; i <= 9; ++i) {
    help.ShowMessage("step " + std::to_string(i));
    help.Close();
  }
  // Drops the events so far, so that the next check sees those of the tenth message alone.
  raised.clear();
  help.ShowMessage("tenth");
  help.Close();
  EXPECT_EQ(help.currentStep(), 10);
  // The second "opened" belongs to the extra message, which comes in place of the "closed" event.
  EXPECT_EQ(raised, (std::vector<std::string>{"opened", "opened"})) << "the tenth close opens the extra message";
  EXPECT_EQ(help._txtPopupMessage->text, "Make more gold and soldiers");
  EXPECT_TRUE(help._canvasPopupMessage->enabled());
  help.Close();
  EXPECT_EQ(raised.back(), "closed");
  // One click per close: the ten counted messages and the extra one.
  EXPECT_EQ(clicks, 11);
  GameEvents::HelpMessageOpened.RemoveAll(this);
  GameEvents::HelpMessageClosed.RemoveAll(this);
}

TEST_F(StartScreensTest, TheDeveloperPanelShowsThePlayersFactsAndFallsBackToTheDefaultGoal) {
  // The host must be in place before the panel is created, because the version text is checked
  // straight after.
  auto host = std::make_shared<engine::BasicApplicationHost>();
  host->versionText = "1.4.2";
  engine::ScopedApplicationHost scopedHost{host};
  PlayerProfile::id = "PLAYER42";
  TitleData::actualABTestSegment.segment = "B";
  CheatsManager& cheats = Create<CheatsManager>("Cheats");
  EXPECT_FALSE(cheats._panel->enabled());
  EXPECT_FALSE(engine::ui::FindButton(engine_, "CHEATS"));
  EXPECT_EQ(cheats._txtPlayerId->text, "Player ID: PLAYER42");
  // There is no player data in this engine, so the level reads 0.
  EXPECT_EQ(cheats._txtPlayerLevel->text, "Player Level 0");
  EXPECT_EQ(cheats._txtVersion->text, "1.4.2");
  EXPECT_EQ(cheats._txtABSegment->text, "AB Segment: B");
  cheats.Init();
  EXPECT_EQ(cheats._txtFTUEState->text, "FTUE: OFF");
  cheats.UpdateCurrencyTexts();
  EXPECT_EQ(cheats._txtCash->text, "+100 MONEY");
  EXPECT_EQ(cheats._txtGunpowder->text, "+100 GUNPOWDER");

  struct Case {
    const char* typed;
    int goal;
    const char* field;
  };
  // Spaces around a number are accepted and left in the field as typed. Letters, an empty field, a
  // number with a tail and one too large for an `int` all give the default of 1000, which is also
  // written back into the field.
  const Case cases[] = {{"250", 250, "250"}, {" -7 ", -7, " -7 "}, {"abc", 1000, "1000"},
                        {"", 1000, "1000"},  {"12x", 1000, "1000"}, {"99999999999", 1000, "1000"}};
  int changes = 0;
  // Counts the field's change notices: neither the test's own writes nor the fallback to "1000"
  // may raise one, or the correction would look like typing.
  cheats.pvpPointsInputField->onValueChanged.AddListener([&](const std::string&) { ++changes; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    cheats.pvpPointsInputField->text = c.typed;
    cheats.SetGoalPvpPoints(c.typed);
    EXPECT_EQ(cheats.goalPvpPoints, c.goal);
    EXPECT_EQ(cheats.pvpPointsInputField->text, c.field);
  }
  EXPECT_EQ(changes, 0);

  std::vector<bool> consoles;
  GameEvents::OnDebugConsoleVisible.Add(this, [&](bool visible) { consoles.push_back(visible); });
  cheats.ShowDebugConsole();
  EXPECT_EQ(consoles, std::vector<bool>{false});
  GameEvents::OnDebugConsoleVisible.RemoveAll(this);
  cheats.ChangeEventsPanelState(true);
  cheats.AddEvent("tank_event");
  EXPECT_TRUE(log_.Contains("Change events panel state: True"));
  EXPECT_TRUE(log_.Contains("Adding event: tank_event"));
  // The id and the segment are static and would otherwise reach the tests that run later.
  PlayerProfile::id.clear();
  TitleData::actualABTestSegment = {};
}

}  // namespace
}  // namespace burrow
