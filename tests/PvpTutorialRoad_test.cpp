// The PvP tutorial played with the pointer in the off-screen window over the in-process
// backend: a late-game player who has won the point that unlocks the raids but never walked
// the tutorial reads its dialogs, follows its spotlights to the world view and the raids'
// location, and stops there or goes on to the raid.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <string>

#include "backend/records/GlobalLocationData.h"
#include "battle/BattleManager.h"
#include "battle/screens/BattleLoseScreen.h"
#include "battle/screens/BattleWinScreen.h"
#include "core/CConstants.h"
#include "dwellers/Health.h"
#include "engine/ClickableObject.h"
#include "engine/Json.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Controls.h"
#include "items/crates/PopupExplorerTeamEquipmentWarning.h"
#include "pvp/PVPManager.h"
#include "pvp/PvpLeaderboardUI.h"
#include "pvp/PVPTutorialManager.h"
#include "pvp/PopupChangeDisplayName.h"
#include "pvp/PvpScreenUI.h"
#include "tests/BattleRoads.h"
#include "tests/OffscreenRoadTest.h"
#include "ui/GameHUD.h"
#include "ui/GameHUDFooter.h"
#include "ui/ftue/TutorialSteps.h"
#include "ui/services/UICallToAction.h"
#include "world/map/GlobalLocation.h"
#include "world/story/DialogSystem.h"

namespace burrow::tests {
namespace {

namespace json = engine::json;
using engine::render::DrawItem;
using TStep = PVPTutorialSteps;

// The helpers form a chain that has to run in order: Start, ToTheRaidsLocation,
// IntoTheTutorialsBattle, TheBattleComes, and BackHomeFrom once the battle is decided. Each link
// checks the tutorial step it expects before it acts, so a break shows at the step where it
// happened. A fatal assertion only returns from the helper it stands in, which is why callers wrap
// the helpers in ASSERT_NO_FATAL_FAILURE: without it the test would run on from a wrong step.
class PvpTutorialRoadTest : public OffscreenRoadTest {
 protected:
  PvpTutorialRoadTest() { dialogsReadByTheRoad_ = "PVP_TUTORIAL_"; }

  // The late-game player (the unlock point won) whose tutorial never ended.
  void Start(const char* state = "INACTIVE") {
    // Both lambdas capture `state` as a bare pointer, so pass string literals such as "COMPLETED",
    // not the characters of a temporary string.
    ASSERT_NO_FATAL_FAILURE(LaunchLateGame([this, state] {
      EditState("tutorialsStatesData", [state](json::Value& flags) { flags["pvpTutorialState"] = state; });
      // The first name is free.
      EditState("playerProgressData", [](json::Value& progress) { progress["nameChangeCount"] = 0; });
    }));
    InstallTouches();
    ASSERT_TRUE(ClickStart());
  }
  PVPTutorialManager& Tutorial() { return *PVPTutorialManager::Instance(); }
  // Steps frames until the tutorial reaches `step`, or fails after `seconds`. The instance is
  // looked up again on each try and may be null, so the wait also works while the game scene is
  // being restarted. Where a test compares GetCurrentStep directly instead, the step must already
  // have changed without a further wait.
  bool AtStep(TStep step, double seconds = 5) {
    return StepUntil([&] { return PVPTutorialManager::Instance() && Tutorial().GetCurrentStep() == step; }, seconds);
  }
  // The spotlight's copy of `source` is drawn over it with the hand, and clicked at the hand.
  void ClickSpotlight(const engine::GameObject& source, const std::string& shot = {}) {
    UICallToAction& spotlight = *UICallToAction::Instance();
    // The copy may appear some frames after the step changes, so it is waited for before anything
    // is drawn or looked up.
    ASSERT_TRUE(StepUntil([&] { return spotlight.ButtonCopy() != nullptr; }, 2)) << "no spotlight";
    StepSeconds(0.3);
    Draw();
    if (!shot.empty()) Shot(shot);
    engine::GameObject& copyObject = *spotlight.ButtonCopy();
    // rfind from position 0 is a prefix test: the copy's name must begin with the source's name,
    // and whatever follows is accepted.
    EXPECT_EQ(copyObject.name().rfind(source.name(), 0), 0u) << copyObject.name() << " is no copy of " << source.name();
    auto* copy = copyObject.GetComponent<engine::ui::Button>();
    ASSERT_NE(copy, nullptr);
    // The lookup goes through the drawn frame, so a copy that exists but is not visible fails here
    // instead of being clicked blindly. It relies on the Draw above.
    const DrawItem* drawn = frame_.Find(*copy);
    ASSERT_NE(drawn, nullptr) << "the copy is not drawn; shown: " << Shown();
    ASSERT_NO_FATAL_FAILURE(TapTheSpotlitCopy(copyObject, *copy, *drawn));
  }
  // Finds the raids' location by its UID. A location without data is passed over, and null comes
  // back when none matches, so callers check before they dereference.
  GlobalLocation* PvpLocation() {
    for (GlobalLocation* l : client_->engine().FindObjectsOfType<GlobalLocation>()) {
      if (l->Data() && l->Data()->UID == GlobalLocation::kPvpUID) return l;
    }
    return nullptr;
  }
  // The first dialog, the map tab's spotlight, the second dialog: the hand over the raids.
  void ToTheRaidsLocation() {
    ASSERT_TRUE(AtStep(TStep::FIRST_DIALOG)) << "the tutorial did not start";
    ASSERT_NO_FATAL_FAILURE(CloseDialog("PVP_TUTORIAL_FIRST_DIALOG"));
    // No wait here: closing the dialog must itself have moved the tutorial on. The steps reached
    // by a spotlight click are waited for instead.
    ASSERT_EQ(Tutorial().GetCurrentStep(), TStep::GO_TO_GLOBAL_VIEW);
    GameHUD& hud = *GameHUD::Instance();
    ASSERT_NO_FATAL_FAILURE(ClickSpotlight(hud.footerController->menuTabMap->gameObject(), "pvp-tutorial-01-map-tab"));
    ASSERT_TRUE(AtStep(TStep::SECOND_DIALOG, 1));
    ASSERT_NO_FATAL_FAILURE(CloseDialog("PVP_TUTORIAL_SECOND_DIALOG"));
    ASSERT_EQ(Tutorial().GetCurrentStep(), TStep::GO_TO_PVP_ANTENNA);
    EXPECT_FALSE(hud.canClickMap) << "the HUD's buttons are off while the tutorial leads";
  }
  // A tap on the raids' location where its hand is drawn.
  void TapTheHand() {
    GlobalLocation* location = PvpLocation();
    ASSERT_NE(location, nullptr);
    // activeInHierarchy also requires the parents to be active; a hand switched on under a hidden
    // parent would not count.
    ASSERT_TRUE(location->_FTUEIndicator && location->_FTUEIndicator->activeInHierarchy()) << "no hand";
    StepSeconds(1.5);  // the camera's way to the location
    Draw();
    // The tap goes to where the hand was last drawn, so the camera has to be at rest before the
    // Draw. A rectangle taken during its movement would be out of date by the time of the tap.
    const DrawItem* hand = BoxOf(*location->_FTUEIndicator->GetComponent<engine::Renderer>());
    ASSERT_NE(hand, nullptr) << "the hand is not drawn";
    Shot("pvp-tutorial-02-world-hand");
    Tap(Centre(hand->VisibleRect()));
    StepSeconds(0.5);
  }
  // Keys as the window hands them on: each character as its own text event.
  void TypeKeys(const std::string& text) {
    // The text is split by bytes, so only ASCII names work: a multi-byte UTF-8 character would
    // arrive as broken pieces. The Step after each one gives the input field a frame to take it
    // in.
    for (char c : text) {
      input_.TextTyped(std::string(1, c));
      Step();
    }
  }
  // From the hand over the raids to the pre-battle pop-up's GO: the name typed in the pop-up,
  // the tutorial's bot picked, Battle, GO. The battle runs after.
  void IntoTheTutorialsBattle(const std::string& name) {
    ASSERT_NO_FATAL_FAILURE(TapTheHand());
    ASSERT_TRUE(PVPManager::Instance()->IsOpen) << "the raids' location opened no PvP screen";
    EXPECT_EQ(Tutorial().GetCurrentStep(), TStep::THIRD_DIALOG) << "set, and run once the opponents are set up";
    ASSERT_NO_FATAL_FAILURE(CloseDialog("PVP_TUTORIAL_THIRD_DIALOG"));
    ASSERT_TRUE(AtStep(TStep::ENTER_NAME, 1));
    PopupChangeDisplayName* popup = client_->engine().FindObjectOfType<PopupChangeDisplayName>();
    ASSERT_TRUE(popup && StepUntil([&] { return popup->IsOpen(); }, 2)) << "no name pop-up";
    Draw();
    const DrawItem* field = frame_.Find(*popup->_nameInputField);
    ASSERT_NE(field, nullptr);
    // The tap puts the input field in focus; the backspaces and keys that follow go to the input
    // as a whole, not to a named field.
    Tap(Centre(field->VisibleRect()));
    // Clears a name already in the field, up to 32 characters. Anything left over would make the
    // comparison after the typing fail.
    for (size_t i = 0; i < 32; ++i) input_.Backspace();
    Step();
    TypeKeys(name);
    ASSERT_EQ(popup->_nameInputField->text, name);
    // The free button is the one to click because Start set nameChangeCount to 0.
    ASSERT_NO_FATAL_FAILURE(ClickButton(*popup->freeNameChangeButton));
    // The step changes only once the rename has been answered, hence a wait of up to five seconds
    // instead of a direct comparison.
    ASSERT_TRUE(AtStep(TStep::FOURTH_DIALOG, 5)) << "the rename did not come back";
    ASSERT_NO_FATAL_FAILURE(CloseDialog("PVP_TUTORIAL_FOURTH_DIALOG"));
    ASSERT_EQ(Tutorial().GetCurrentStep(), TStep::SELECT_ENEMY);
    PvpScreenUI* screen = client_->engine().FindObjectOfType<PvpScreenUI>();
    ASSERT_TRUE(screen && screen->GetTutorialOpponentSelectButton());
    ASSERT_NO_FATAL_FAILURE(ClickSpotlight(*screen->GetTutorialOpponentSelectButton(), "pvp-tutorial-03-bot"));
    ASSERT_EQ(Tutorial().GetCurrentStep(), TStep::OPEN_PREBATTLE);
    // The button comes from the tutorial's own table, keyed by step, so the spotlight's copy is
    // compared with the very object the tutorial was set up to copy.
    const auto& battle = Tutorial()._buttonsCallToActions.at(TStep::OPEN_PREBATTLE)._buttonToCopy;
    ASSERT_TRUE(battle);
    ASSERT_NO_FATAL_FAILURE(ClickSpotlight(*battle));
    ASSERT_TRUE(AtStep(TStep::START_BATTLE, 1));
    const auto& go = Tutorial()._buttonsCallToActions.at(TStep::START_BATTLE)._buttonToCopy;
    ASSERT_TRUE(go);
    ASSERT_NO_FATAL_FAILURE(ClickSpotlight(*go, "pvp-tutorial-04-go"));
    ASSERT_TRUE(AtStep(TStep::WAITING_BATTLE_RESULT, 1));
    // The raids already count as unlocked here, while the battle's result is still awaited.
    EXPECT_TRUE(PVPManager::Instance()->IsPvpUnlocked());
    // A fresh device first advises a better weapon; the player goes on.
    auto* warning = client_->engine().FindObjectOfType<PopupExplorerTeamEquipmentWarning>();
    // The advice depends on the team's equipment, so both its presence and its absence are
    // accepted. Left open, it would keep the battle from starting.
    if (warning && warning->Shown()) {
      Draw();
      Shot("pvp-tutorial-04b-advice");
      ASSERT_NO_FATAL_FAILURE(Click("YES"));
    }
  }
  void TheBattleComes() {
    // The manager may not exist until the battle has loaded, so it is tested for null before it is
    // asked whether the battle started.
    ASSERT_TRUE(StepUntil([] { return BattleManager::Instance() && BattleManager::Instance()->BattleStarted(); }, 40))
        << "no battle; shown: " << Shown();
    // Held still for longer than the server's least time for the squad.
    client_->engine().set_timeScale(0);
    // Time scale 0 stops the fight but not the frames or the clock, so thirty seconds pass without
    // anyone being hurt. The scale must go back to 1 afterwards, or the battle would stay frozen.
    StepSeconds(30);
    client_->engine().set_timeScale(1);
  }
  bool InBattle() const { return client_->engine().GetSceneByName("BattleMode").has_value(); }
  // The result screen's way home, by its buttons.
  template <typename Screen>
  void BackHomeFrom(const char* back) {
    Screen* screen = client_->engine().FindObjectOfType<Screen>();
    ASSERT_NE(screen, nullptr);
    // Works for any screen type that offers SequenceDone and DestroyedItemsWaiting. The buttons
    // are left alone until the sequence has ended.
    ASSERT_TRUE(StepUntil([&] { return screen->SequenceDone(); }, 20));
    StepSeconds(1);
    // With destroyed items waiting, the way out is OK and then HOME, whichever screen it is.
    // Otherwise it is the caller's label: "HOME" after a win, "BACK" after a loss.
    if (screen->DestroyedItemsWaiting()) {
      ASSERT_NO_FATAL_FAILURE(Click("OK"));
      ASSERT_NO_FATAL_FAILURE(Click("HOME"));
    } else {
      ASSERT_NO_FATAL_FAILURE(Click(back));
    }
    ASSERT_TRUE(StepUntil([&] { return !InBattle(); }, 5)) << "still in the battle; shown: " << Shown();
  }
};

TEST_F(PvpTutorialRoadTest, TheDialogsAndSpotlightsLeadFromTheShelterToTheRaidsGo) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(ToTheRaidsLocation());
  ASSERT_NO_FATAL_FAILURE(IntoTheTutorialsBattle("Raider7"));
  // Read from the server's state, so the rename must have been stored there and not just shown by
  // the client.
  EXPECT_EQ(ServerState("displayName"), "Raider7");
  EXPECT_EQ(ServerState("country"), "US");
}

TEST_F(PvpTutorialRoadTest, TheTutorialAfterTheUnlockPointEndsCompletedOnTheServer) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(ToTheRaidsLocation());
  // Another location waits meanwhile.
  for (GlobalLocation* l : client_->engine().FindObjectsOfType<GlobalLocation>()) {
    // One other location is enough as a sample, hence the break after the first.
    if (l != PvpLocation()) {
      const auto* gate = l->GetComponent<TutorialStepsNotAllowed>();
      ASSERT_NE(gate, nullptr) << l->Data()->UID;
      EXPECT_FALSE(gate->IsAllowed()) << l->Data()->UID;
      break;
    }
  }
  // Taken before the raid, as the baseline for the comparison after the win.
  const int points = ServerState("pvpPlayerData")["pvpPoints"].get<int>();
  ASSERT_NO_FATAL_FAILURE(IntoTheTutorialsBattle("Raider7"));
  ASSERT_NO_FATAL_FAILURE(TheBattleComes());
  ASSERT_TRUE(DefeatTheEnemies());
  ASSERT_NO_FATAL_FAILURE(BackHomeFrom<BattleWinScreen>("HOME"));
  ASSERT_TRUE(AtStep(TStep::FIFTH_DIALOG, 10)) << "no way back from the won battle";
  ASSERT_NO_FATAL_FAILURE(CloseDialog("PVP_TUTORIAL_FIFTH_DIALOG"));
  ASSERT_EQ(Tutorial().GetCurrentStep(), TStep::OPEN_LEADERBOARD);
  GameHUD& hud = *GameHUD::Instance();
  EXPECT_TRUE(hud.canClickMap) << "the HUD's buttons are on again";
  // One click has to do two things: end the tutorial and, as on the real button, open the
  // leaderboard.
  ASSERT_NO_FATAL_FAILURE(ClickSpotlight(hud.openLeaderboardButton->gameObject(), "pvp-tutorial-05-leaderboard"));
  EXPECT_EQ(Tutorial().GetCurrentStep(), TStep::COMPLETED);
  EXPECT_TRUE(client_->engine().FindObjectOfType<PvpLeaderboardUI>()->IsOpen()) << "the copy's click opens the panel";

  EXPECT_EQ(ServerState("tutorialsStatesData")["pvpTutorialState"], "COMPLETED");
  EXPECT_EQ(ServerState("displayName"), "Raider7");
  EXPECT_EQ(ServerState("country"), "US");
  EXPECT_GT(ServerState("pvpPlayerData")["pvpPoints"].get<int>(), points) << "the won raid's points";
  // The second start uses plain Launch, without Start's edits, so the completed state can only
  // come from what the first run saved.
  Quit();
  ASSERT_TRUE(Launch());
  StepSeconds(3);
  EXPECT_EQ(Tutorial().GetCurrentStep(), TStep::COMPLETED);
  EXPECT_TRUE(PVPManager::Instance()->IsPvpUnlocked());
}

TEST_F(PvpTutorialRoadTest, ALostTutorialRaidRestartsTheGameAndTheTutorial) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(ToTheRaidsLocation());
  ASSERT_NO_FATAL_FAILURE(IntoTheTutorialsBattle("Loser7"));
  ASSERT_NO_FATAL_FAILURE(TheBattleComes());
  // With no characters the loop below would hurt nobody, and the failure would only show later as
  // a lose screen that never finishes.
  ASSERT_FALSE(BattleManager::Instance()->CharactersHealth().empty());
  for (Health* h : BattleManager::Instance()->CharactersHealth()) h->TakeDamage(1e9f, CConstants::DamageTypes::NORMAL);
  // Noted before the click, so that a restart during BackHomeFrom is counted too.
  const int started = initialized_;
  ASSERT_NO_FATAL_FAILURE(BackHomeFrom<BattleLoseScreen>("BACK"));
  // The whole game starts again: a new game scene with its start screen.
  ASSERT_TRUE(StepUntil([&] { return initialized_ > started; }, 30)) << "no restart";
  // A lost raid must not be saved as a finished tutorial, or the restarted game would not lead the
  // player through it again.
  EXPECT_NE(ServerState("tutorialsStatesData")["pvpTutorialState"], "COMPLETED");
  StepSeconds(1.5);
  ASSERT_TRUE(ClickStart()) << "no start screen after the restart; shown: " << Shown();
  ASSERT_TRUE(AtStep(TStep::FIRST_DIALOG, 10)) << "the tutorial did not begin again";
  Draw();
  Shot("pvp-tutorial-06-again");
  // The same dialog was already read once in this run, so this proves that having been shown does
  // not block it after a restart.
  ASSERT_NO_FATAL_FAILURE(CloseDialog("PVP_TUTORIAL_FIRST_DIALOG")) << "the box refuses the dialog a second time";
}

TEST_F(PvpTutorialRoadTest, AFinishedTutorialOpensTheRaidsAtOnce) {
  ASSERT_NO_FATAL_FAILURE(Start("COMPLETED"));
  // Three seconds leave a tutorial that wrongly starts enough time to show its first dialog before
  // the checks.
  StepSeconds(3);
  EXPECT_EQ(Tutorial().GetCurrentStep(), TStep::COMPLETED);
  EXPECT_TRUE(PVPManager::Instance()->IsPvpUnlocked());
  EXPECT_FALSE(DialogSystem::Instance()->IsDialogVisible());
  Draw();
  EXPECT_TRUE(GameHUD::Instance()->openLeaderboardButton->gameObject().activeInHierarchy());
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
