// The client's screens drawn off screen as the window shows them: what the draw list places
// must show in the pixels, and a click where a button is drawn must reach it.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/SceneDrawing.h"
#include "app/Scenes.h"
#include "app/WindowedClient.h"
#include "core/ErrorManagerPopup.h"
#include "core/GameEvents.h"
#include "engine/Input.h"
#include "engine/render/DrawList.h"
#include "engine/render/sdl/SdlWindow.h"
#include "engine/ui/Query.h"
#include "engine/ui/Screen.h"
#include "core/CustomNumberFormat.h"
#include "core/Utils.h"
#include "engine/Preferences.h"
#include "market/ResourcesDisplayers.h"
#include "tests/OffscreenRoadTest.h"
#include "ui/FTUEManager.h"
#include "ui/FadeScreenTransitions.h"
#include "ui/GameHUD.h"
#include "ui/GameHUDFooter.h"
#include "ui/StartScreens.h"
#include "tutorial/TutorialUtils.h"
#include "ui/services/UICallToAction.h"
#include "zizeriz/ZizerizManager.h"
#include "zizeriz/ZizerizModule.h"
#include "zizeriz/ZizerizModuleSelectionUI.h"
#include "zizeriz/ZizerizModuleUI.h"

namespace burrow::tests {
namespace {

using engine::render::DrawItem;
using engine::render::DrawList;
using engine::render::PixelRect;

// Drives the whole client on a test clock and judges its screens by their pixels, not only by
// object state. Draw lists and paints a frame and reads its pixels back; the lookups, the
// lit-pixel counts and the clicks then work on that last frame, so a test must Draw again after
// anything that changes the screen. Tests begin either with StartClient, which stays in the start
// scene, or with Launch, after which the start screen has to be clicked away. Many then compare
// what is shown with the state the backend holds.
class WindowRoadTest : public OffscreenRoadTest {
 protected:
  // Starts the client and runs its first frames in the start scene.
  void StartClient() {
    // The client gets the test's own backend object instead of an address, so tests can read and
    // edit the server's state directly.
    client_ = std::make_unique<Client>(ClientOptions{.dataDir = dir_.string(), .localBackend = backend_}, clock_);
    ASSERT_TRUE(client_->Start());
    InstallTouches();
    Step();
  }

  // Lists and paints the frame, and reads its pixels back.
  const DrawList& Draw() {
    // The base class fills frame_ and paints it; the pixels must be read after that, so that both
    // describe the same frame. Callers look their items up again after each Draw, since an item
    // belongs to the list it was found in.
    OffscreenRoadTest::Draw();
    pixels_ = window_->ReadPixels();
    return frame_;
  }

  // Pixels inside `r` that differ from the frame's background.
  int Lit(const PixelRect& r) const {
    // The background's channels run from 0 to 1 and become bytes rounded to nearest: 0.5 gives
    // 127.5 + 0.5, which is 128.
    const engine::Color32 bg{static_cast<uint8_t>(frame_.background.r * 255 + 0.5f),
                             static_cast<uint8_t>(frame_.background.g * 255 + 0.5f),
                             static_cast<uint8_t>(frame_.background.b * 255 + 0.5f), 255};
    int n = 0;
    // The rectangle is clipped to the window, so no pixel outside it is read and a rectangle
    // wholly outside counts 0. Edges are cut to whole pixels: x 10.6 with width 5 covers columns
    // 10 to 14.
    for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(kHeight, static_cast<int>(r.y + r.h)); ++y) {
      for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(kWidth, static_cast<int>(r.x + r.w)); ++x) {
        const engine::Color32 c = pixels_.at(x, y);
        // The three channel differences are added up. A pixel off by 8 in each channel sums to 24
        // and is not counted; one more in any channel makes it count.
        n += (std::abs(c.r - bg.r) + std::abs(c.g - bg.g) + std::abs(c.b - bg.b) > 24) ? 1 : 0;
      }
    }
    return n;
  }

  // The drawn text item of `text`, checked to be on the window and showing pixels.
  void ExpectTextShown(const engine::ui::Text* text) {
    // An ASSERT leaves only this helper. The calling test is marked failed but runs on, so a test
    // that goes on to use the control must check it itself.
    ASSERT_TRUE(text);
    const DrawItem* item = frame_.Find(*text, DrawItem::Kind::Text);
    ASSERT_TRUE(item) << text->text;
    EXPECT_GT(item->rect.w, 0);
    EXPECT_GT(Lit(item->rect), 20) << text->text;
  }

  // Presses and releases at the centre of where `button` is drawn, as the window would.
  void ClickDrawn(const engine::ui::Button& button) {
    // The click goes to the middle of the rectangle, so x 100 with width 60 is tapped at 130. It
    // needs a Draw since the last change of the screen, and InstallTouches called before it.
    const DrawItem* item = frame_.Find(button);
    ASSERT_TRUE(item);
    Tap({item->rect.x + item->rect.w / 2, item->rect.y + item->rect.h / 2});
  }

  // Past the start screen, which lies over the game until START is clicked where it is drawn.
  void PressStart() {
    // Touches are installed here too, so a test that goes through PressStart needs no call of its
    // own. The half second at the end lets the start screen go away.
    InstallTouches();
    Draw();
    engine::ui::Button* start = engine::ui::FindButton(client_->engine(), "START");
    ASSERT_TRUE(start);
    ClickDrawn(*start);
    StepSeconds(0.5);
  }
  // The cloud-function calls of `function` the client logged.
  static int Calls(const engine::LogCapture& log, const std::string& function) {
    // The closing tag is part of the match, so a function whose name merely starts with this one
    // is not counted. Only entries logged while `log` was capturing are seen.
    const std::string line = "functionName: <i>" + function + "</i>";
    return static_cast<int>(std::count_if(log.entries().begin(), log.entries().end(),
                                          [&](const engine::LogEntry& e) { return e.text.find(line) != std::string::npos; }));
  }
  // Takes a pointer to member, such as &GameHUDFooter::menuTabMap, so one helper serves every tab.
  // Nothing is checked for null on the way, so the game scene with its HUD must be loaded.
  engine::ui::Button& Tab(engine::Ref<MainMenuTabController> GameHUDFooter::*tab) {
    GameHUD* hud = client_->engine().FindObjectOfType<GameHUD>();
    return *((*hud->footerController).*tab)->GetComponent<engine::ui::Button>();
  }

  // The pixels of the last Draw. They go stale as soon as the client steps on.
  engine::render::FramePixels pixels_;
};

// Looks the text up by the name of its control, such as "Label", not by the words it shows. The
// result can go straight to ExpectTextShown, which fails on null.
engine::ui::Text* TextReading(engine::GameObject& root, std::string_view name) {
  return engine::ui::FindControl<engine::ui::Text>(root, name);
}

TEST_F(WindowRoadTest, TheSplashsErrorScreenShowsAndItsResetButtonAnswersAClick) {
  StartClient();
  // The error screen under test belongs to the start scene, so the client must not have moved on
  // to the game yet.
  ASSERT_EQ(client_->engine().activeScene().buildIndex, kStartScene);
  auto* splash = client_->engine().FindObjectOfType<SplashScreenManager>();
  ASSERT_TRUE(splash);
  // The event is raised by hand, so no failing sign-in has to be staged. The Step after it runs a
  // frame before the screen is checked and drawn.
  GameEvents::OnPlayfabError.Invoke();
  Step();
  ASSERT_TRUE(splash->shown());
  Draw();
  ExpectTextShown(TextReading(splash->gameObject(), "Title"));
  engine::ui::Button* reset = engine::ui::FindButton(client_->engine(), "RESET PROFILE");
  ASSERT_TRUE(reset);
  const DrawItem* drawn = frame_.Find(*reset);
  ASSERT_TRUE(drawn);
  EXPECT_GT(Lit(drawn->rect), 100);

  ClickDrawn(*reset);
  EXPECT_NE(splash->_txtResponse->text, "");
}

TEST_F(WindowRoadTest, TheStartScreensClearDataAsksInReadableTextAndOnlyYesWipes) {
  ASSERT_TRUE(Launch());
  InstallTouches();
  engine::Engine& engine = client_->engine();
  // Counts the wipe events. It must stay 0 through CLEAR DATA and No, and reach 1 with Yes.
  int wipes = 0;
  GameEvents::CleanAllData.Add(this, [&wipes] { ++wipes; });
  auto* screen = engine.FindObjectOfType<StartScreen>();
  ASSERT_TRUE(screen && screen->shown());
  Draw();
  ExpectTextShown(engine::ui::FindControl<engine::ui::Text>(screen->gameObject(), "Title"));
  engine::ui::Button* clear = engine::ui::FindButton(engine, "CLEAR DATA");
  ASSERT_TRUE(clear);
  ExpectTextShown(TextReading(clear->gameObject(), "Label"));
  ClickDrawn(*clear);
  EXPECT_EQ(wipes, 0);

  Draw();
  ExpectTextShown(engine::ui::FindControl<engine::ui::Text>(screen->gameObject(), "Question"));
  EXPECT_EQ(engine::ui::FindControl<engine::ui::Text>(screen->gameObject(), "Question")->text, "Delete your progress?");
  for (const char* answer : {"Yes", "No"}) {
    engine::ui::Button* button = engine::ui::FindButton(engine, answer);
    ASSERT_TRUE(button) << answer;
    ExpectTextShown(TextReading(button->gameObject(), "Label"));
  }
  ClickDrawn(*engine::ui::FindButton(engine, "No"));
  EXPECT_EQ(wipes, 0);
  // The answer No has changed the screen, so CLEAR DATA must be found in a new frame before it can
  // be clicked there.
  Draw();
  ClickDrawn(*engine::ui::FindButton(engine, "CLEAR DATA"));
  Draw();
  ClickDrawn(*engine::ui::FindButton(engine, "Yes"));
  // The handler holds a reference to the local counter, so it is removed before the counter goes
  // out of scope.
  GameEvents::CleanAllData.RemoveAll(this);
  EXPECT_EQ(wipes, 1);
}

TEST_F(WindowRoadTest, TheGameScenesHudAndTheFatalErrorScreenShowAndTheirButtonsAnswerClicks) {
  ASSERT_TRUE(Launch());
  InstallTouches();
  engine::Engine& engine = client_->engine();
  // The start screen lies over the HUD until its drawn button is clicked.
  Draw();
  // PressStart is not used here because the button's label is to be checked before the click.
  engine::ui::Button* start = engine::ui::FindButton(engine, "START");
  ASSERT_TRUE(start);
  ExpectTextShown(TextReading(start->gameObject(), "Label"));
  ClickDrawn(*start);
  StepSeconds(0.5);
  EXPECT_FALSE(engine::ui::FindButton(engine, "START"));

  Draw();
  auto* hud = engine.FindObjectOfType<GameHUD>();
  ASSERT_TRUE(hud && hud->_btnHC);
  // A button can have several items in the list; this asks for its filled rectangle, not its text.
  const DrawItem* hc = frame_.Find(*hud->_btnHC, DrawItem::Kind::Rect);
  ASSERT_TRUE(hc);
  EXPECT_GT(Lit(hc->rect), 100);
  ExpectTextShown(TextReading(hud->_btnHC->gameObject(), "Label"));
  // The footer's tabs along the bottom, their labels readable.
  for (const char* label : {"MARKET", "SHELTER", "MAP"}) {
    engine::ui::Button* tab = engine::ui::FindButton(engine, label);
    ASSERT_TRUE(tab) << label;
    const DrawItem* item = frame_.Find(*tab, DrawItem::Kind::Rect);
    ASSERT_TRUE(item) << label;
    // Rows count downwards from the top, so a tab whose top edge is past half the height lies in
    // the lower half.
    EXPECT_GT(item->rect.y, kHeight / 2) << label;
    ExpectTextShown(TextReading(tab->gameObject(), "Label"));
  }

  auto* popup = engine.FindObjectOfType<ErrorManagerPopup>();
  ASSERT_TRUE(popup);
  ErrorManager::GameException report;
  report.origin = ErrorManager::GameExceptionOrigin::BACKEND_ERROR;
  GameEvents::OnThrowException.Invoke(report);
  Step();
  ASSERT_TRUE(popup->shown());
  Draw();
  ExpectTextShown(popup->_txtTitle.get());
  engine::ui::Button* close = engine::ui::FindButton(engine, "CLOSE");
  ASSERT_TRUE(close);
  // Closing leads on with the restart, which rebuilds the scene and the screen with it.
  int restarts = 0;
  GameEvents::OnRestartGame.Add(this, [&restarts] { ++restarts; });
  // The restart may destroy the popup, so a Ref is kept in place of the raw pointer. It tests
  // false once its object is gone, and the last check passes whether the popup was destroyed or
  // merely hidden.
  const engine::Ref<ErrorManagerPopup> shownPopup = popup->refAs<ErrorManagerPopup>();
  ClickDrawn(*close);
  GameEvents::OnRestartGame.RemoveAll(this);
  EXPECT_EQ(restarts, 1);
  EXPECT_FALSE(shownPopup && shownPopup->shown());
}

TEST_F(WindowRoadTest, ANewPlayerClicksTheBarracksTutorialControlAndTheTutorialMovesOn) {
  std::vector<FTUEStep> applied;
  // Listens from before the launch, because the intro's steps and the first shelter step are
  // applied while the client starts and the start screen is passed.
  FTUEManager::OnStepApplied.Add(this, [&applied](FTUEStep step) { applied.push_back(step); });
  engine::LogCapture log;
  ASSERT_TRUE(Launch());
  PressStart();
  ASSERT_EQ(applied, AfterTheIntro({FTUEStep::SELECT_ZIZERIZ_MODULE}));
  ZizerizModule* barracks = ZizerizManager::Instance()->GetZizerizModuleByUID("zizeriz_module_0_1");
  ASSERT_TRUE(barracks && barracks->UI());
  engine::ui::Button* control = engine::ui::FindControl<engine::ui::Button>(barracks->UI()->gameObject(), "FTUE Selection");
  ASSERT_TRUE(control);
  StepSeconds(2);  // the hand has faded in
  Draw();
  const DrawItem* drawn = frame_.Find(*control);
  ASSERT_TRUE(drawn) << "the tutorial's control is on screen";
  EXPECT_GT(Lit(drawn->rect), 100);
  // Only the barracks shows it, with the hand beside it.
  int shown = 0;
  for (ZizerizModule* room : ZizerizManager::Instance()->_zizerizModules) {
    auto* other = engine::ui::FindControl<engine::ui::Button>(room->UI()->gameObject(), "FTUE Selection");
    // A room may have no such control, which adds 0. activeInHierarchy also counts a control as
    // hidden when one of its parents is inactive.
    shown += other && other->gameObject().activeInHierarchy();
  }
  EXPECT_EQ(shown, 1);
  const auto* hand = frame_.Find(*barracks->UI()->_ftueIndicator->GetComponent<engine::ui::Image>());
  ASSERT_TRUE(hand) << "the hand is drawn";
  EXPECT_GT(Lit(hand->rect), 20);

  // Cleared so that the comparison below sees only what the click brought about.
  applied.clear();
  ClickDrawn(*control);
  StepSeconds(0.2);
  FTUEManager::OnStepApplied.RemoveAll(this);
  // The manager's index and the one kept on the device must move together, since a relaunch
  // resumes from the stored one.
  EXPECT_EQ(FTUEManager::Instance()->GetCurrentStepIndex(), TutorialIndexOf(FTUEStep::REPAIR_FIRST_BUILDING));
  EXPECT_EQ(engine::PlayerPrefs::GetInt(PlayerData::FtueStepKey, -1), TutorialIndexOf(FTUEStep::REPAIR_FIRST_BUILDING));
  EXPECT_EQ(applied, std::vector<FTUEStep>{FTUEStep::REPAIR_FIRST_BUILDING});
  bool ftueLine = false;
  for (const engine::json::Value& line : AnalyticsLines()) {
    const std::string text = engine::json::Dump(line);
    // Both texts must be in the same analytics line: a string that begins with ftue, and the name
    // of the step just completed rather than of the one now applied.
    ftueLine = ftueLine || (text.find("\"ftue") != std::string::npos && text.find("SELECT_ZIZERIZ_MODULE") != std::string::npos);
  }
  EXPECT_TRUE(ftueLine) << ReadFile("analytics.jsonl");
  EXPECT_EQ(Calls(log, "ftueStepCompleted"), 0) << "not a step the server is told of";
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

TEST_F(WindowRoadTest, ANewPlayersRepairAndItsSpeedUpGoThroughThePanelsGuidedButtonsOnly) {
  std::vector<FTUEStep> applied;
  FTUEManager::OnStepApplied.Add(this, [&applied](FTUEStep step) { applied.push_back(step); });
  engine::LogCapture log;
  ASSERT_TRUE(Launch());
  PressStart();
  ZizerizModule* barracks = ZizerizManager::Instance()->GetZizerizModuleByUID("zizeriz_module_0_1");
  ASSERT_TRUE(barracks && barracks->UI());
  engine::ui::Button* control = engine::ui::FindControl<engine::ui::Button>(barracks->UI()->gameObject(), "FTUE Selection");
  ASSERT_TRUE(control);
  StepSeconds(2);
  Draw();
  ClickDrawn(*control);
  StepSeconds(1);
  ASSERT_EQ(applied.back(), FTUEStep::REPAIR_FIRST_BUILDING);
  ZizerizModuleSelectionUI* panel = client_->engine().FindObjectOfType<ZizerizModuleSelectionUI>();
  ASSERT_TRUE(panel && panel->Shown());
  // Compared by address: the panel must work on the barracks' own data object, not on an equal
  // copy.
  ASSERT_EQ(panel->CurrentModule(), barracks->Data().get());
  EXPECT_EQ(panel->_txtButtonUpgrade->text, "Repair");

  // Each guided step leaves only its button pressable; a press elsewhere does nothing.
  const struct {
    // Each row names the step, the panel's button that completes it, and the step that must
    // follow. A row's `next` is the next row's `step`, so the loop walks one unbroken chain and
    // ends at the first dweller's move.
    FTUEStep step;
    engine::Ref<engine::ui::Button> ZizerizModuleSelectionUI::*guided;
    FTUEStep next;
  } steps[] = {
      {FTUEStep::REPAIR_FIRST_BUILDING, &ZizerizModuleSelectionUI::_btnUpgrade, FTUEStep::CONFIRM_REPAIR_COST},
      {FTUEStep::CONFIRM_REPAIR_COST, &ZizerizModuleSelectionUI::_btnRegularUpgrade, FTUEStep::SPEED_UP_REPAIR},
      {FTUEStep::SPEED_UP_REPAIR, &ZizerizModuleSelectionUI::_btnSpeedUp, FTUEStep::SELECT_DWELLER_TO_MOVE_FIRST_TIME},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(FTUEStepName(s.step));
    ASSERT_EQ(applied.back(), s.step);
    StepSeconds(1);  // the hand has faded in
    Draw();
    // `guided` is a pointer to member, so the button is looked up on the live panel for each row.
    engine::ui::Button& guided = *(panel->*s.guided);
    const DrawItem* drawn = frame_.Find(guided);
    ASSERT_TRUE(drawn) << "the guided button is on screen";
    EXPECT_TRUE(guided.interactable);
    EXPECT_FALSE(panel->_btnInfo->interactable);
    EXPECT_FALSE(panel->_btnCancel->interactable);
    if (s.step == FTUEStep::CONFIRM_REPAIR_COST) {
      EXPECT_FALSE(panel->_btnInstantUpgrade->interactable);
    }
    // This was the guided button of the first row; by the third it must be blocked again.
    if (s.step == FTUEStep::SPEED_UP_REPAIR) {
      EXPECT_FALSE(panel->_btnUpgrade->interactable);
    }
    ClickDrawn(guided);
    // The step may change some frames after the click, so the frames run until it does, within a
    // limit. On a time-out the message names the step it stayed at.
    ASSERT_TRUE(StepUntil([&] { return applied.back() == s.next; }, 5)) << FTUEStepName(applied.back());
  }
  // One call each: a click must neither be sent twice nor start a second repair.
  EXPECT_EQ(Calls(log, "startUpgradingZizerizModule"), 1);
  EXPECT_EQ(Calls(log, "speedUpUpgradeZizerizModule"), 1);
  StepSeconds(1);
  // The repair has ended because of the speed-up, not by waiting out its time: the level is raised
  // and the room no longer counts as being built.
  EXPECT_EQ(barracks->Data()->CurrentLevel, 2);
  EXPECT_FALSE(barracks->Data()->IsBuilding);
  FTUEManager::OnStepApplied.RemoveAll(this);
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

TEST_F(WindowRoadTest, ATutorialResumedAtTheWorldViewStepOpensOnlyTheMapTabWhichSwitchesTheViewAndTellsTheServer) {
  ASSERT_TRUE(Launch());
  // Stopped at the step: the index kept on the device, which the client saves as it quits.
  engine::PlayerPrefs::SetInt(PlayerData::FtueStepKey, TutorialIndexOf(FTUEStep::GO_TO_GLOBAL_VIEW));
  // The client must be gone before the server's state is edited, so that the next launch loads the
  // edits.
  Quit();
  {
    // A resume at this step stands only with upgraded barracks and equipped first dwellers. At
    // level 1 the tutorial would go back to the first room, and without the equipment to the
    // inventory.
    EditState("zizerizProgressData", [](engine::json::Value& rooms) {
      for (engine::json::Value& room : rooms["modules"]) {
        if (room["settingsDataUID"] == "zizeriz_module_barracks") room["currentLevel"] = 2;
      }
    });
    // The two first dwellers wear the starting knife and suit each.
    engine::json::Value items = ServerState("items");
    engine::json::Value dwellers = ServerState("playerDwellersData");
    // Two dwellers take two items each, so indexes 0 to 3 are used below.
    ASSERT_GE(items.size(), 4u);
    for (engine::json::Value& dweller : dwellers["dwellers"]) {
      // Turns the uid into an index, with -1 for the other dwellers, who are left as they are.
      const int d = dweller["uid"] == "dweller_0" ? 0 : dweller["uid"] == "dweller_1" ? 1 : -1;
      if (d < 0) continue;
      for (int k = 0; k < 2; ++k) {
        // Items are taken in pairs, weapon first: dweller_0 gets items 0 and 1, dweller_1 gets 2
        // and 3. This leans on the order in which the server's state lists a new player's items.
        engine::json::Value& item = items[static_cast<size_t>(2 * d + k)];
        // The link is kept on both sides: the item names its wearer, and the dweller names the
        // item.
        item["character_equipped"] = dweller["uid"];
        dweller[k == 0 ? "weaponEquippedUID" : "clothEquippedUID"] = item["instanceId"];
      }
    }
    // The edits were made on local values, so both lists are written back; with only one, the two
    // sides of the link would disagree.
    backend_->SetPlayerState(PlayerId(), "items", items);
    backend_->SetPlayerState(PlayerId(), "playerDwellersData", dwellers);
  }
  ASSERT_TRUE(Launch());
  // Started after the launch, so the call counts below cover only what this test's clicks cause.
  engine::LogCapture log;
  PressStart();
  ASSERT_EQ(FTUEManager::Instance()->CurrentStep(), FTUEStep::GO_TO_GLOBAL_VIEW);
  StepSeconds(1);
  int markets = 0;
  GameEvents::OnOpenMarket.Add(this, [&markets](MarketManager::MarketFocusType) { ++markets; });
  Draw();
  // A click on a blocked tab must change nothing. The frame is drawn again after each one, so the
  // next tab is clicked where it now stands.
  for (auto tab : {&GameHUDFooter::menuTabBuild, &GameHUDFooter::menuTabMarket}) {
    ClickDrawn(Tab(tab));
    Draw();
  }
  GameEvents::OnOpenMarket.RemoveAll(this);
  EXPECT_EQ(markets, 0) << "the build and market tabs do nothing";
  EXPECT_EQ(Player().CurrentScreen(), PlayerData::ScreenType::ZIZERIZ);
  GameHUDFooter& footer = *client_->engine().FindObjectOfType<GameHUD>()->footerController;
  // The tabs must not look selected either, which is what this animator flag is read for.
  EXPECT_FALSE(footer.menuTabBuild->animator()->GetBool(MainMenuTabController::kIsPressed));
  EXPECT_FALSE(footer.menuTabMarket->animator()->GetBool(MainMenuTabController::kIsPressed));

  // The map tab is drawn, with the tutorial's hand over it.
  const DrawItem* map = frame_.Find(Tab(&GameHUDFooter::menuTabMap));
  ASSERT_TRUE(map);
  EXPECT_GT(Lit(map->rect), 100);
  ClickDrawn(Tab(&GameHUDFooter::menuTabMap));
  // The view changes behind a fade, so right after the click only the fade can be checked; the new
  // screen is waited for.
  EXPECT_TRUE(FadeScreenTransitions::Instance()->isFading());
  EXPECT_TRUE(StepUntil([this] { return Player().CurrentScreen() == PlayerData::ScreenType::GLOBAL_VIEW; }, 5));
  // The step reaches the server through a cloud-function call, so its record is waited for too. It
  // holds the index of the step completed, while the client's own index is already one further.
  EXPECT_TRUE(StepUntil([this] {
    return ServerState("FTUEStepsData")["currentStep"] == TutorialIndexOf(FTUEStep::GO_TO_GLOBAL_VIEW);
  }));
  EXPECT_EQ(Calls(log, "ftueStepCompleted"), 1);
  EXPECT_TRUE(log.Contains("GO_TO_GLOBAL_VIEW")) << "sent with the step's name";
  EXPECT_EQ(FTUEManager::Instance()->GetCurrentStepIndex(), TutorialIndexOf(FTUEStep::GO_TO_GLOBAL_VIEW) + 1);
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

TEST_F(WindowRoadTest, TheHeaderCountersShowTheServersTotalsAndASpotlightsCopyLiesOverItsSourceAndActsForIt) {
  ASSERT_TRUE(Launch());
  PressStart();
  GameHUD& hud = *client_->engine().FindObjectOfType<GameHUD>();
  StepSeconds(2.5);  // the counters have counted to the loaded totals
  Draw();
  const engine::json::Value wallet = ServerState("virtualCurrency");
  ResourcesDisplayers& counters = *hud._resourcesDisplayerSide;
  struct Counter {
    ResourcesHUD kind;
    double amount;
  };
  // The dwellers the player owns, not every dweller the game could rescue.
  const auto owned = static_cast<double>(ServerState("playerDwellersData")["dwellers"].size());
  ASSERT_GT(owned, 0);
  for (const Counter& c : {Counter{ResourcesHUD::SOFT_COINS, wallet["SC"].get<double>()},
                           Counter{ResourcesHUD::HARD_COINS, wallet["HC"].get<double>()},
                           Counter{ResourcesHUD::DWELLERS, owned}}) {
    // Texts and labels are kept in arrays indexed by the enum's value.
    engine::ui::Text* text = counters._texts[static_cast<size_t>(c.kind)].get();
    engine::ui::Text* label = counters._labels[static_cast<size_t>(c.kind)].get();
    ASSERT_TRUE(text && label);
    const int amount = static_cast<int>(c.amount);
    // The counters are written in different ways: hard coins as plain digits, dwellers as their
    // name followed by a grouped number, and soft coins, by the default branch, in the short kilo
    // form.
    switch (c.kind) {
      case ResourcesHUD::HARD_COINS: EXPECT_EQ(text->text, std::to_string(amount)); break;
      case ResourcesHUD::DWELLERS:
        EXPECT_EQ(text->text, std::string(ResourcesDisplayers::Label(c.kind)) + " " + detail::FormatCustomNumber(c.amount, "#,0"));
        break;
      default: EXPECT_EQ(text->text, Utils::GetKiloFormatNumber(amount)); break;
    }
    ExpectTextShown(text);
    if (c.kind != ResourcesHUD::DWELLERS) {  // its reading carries its name
      EXPECT_EQ(label->text, ResourcesDisplayers::Label(c.kind));
      ExpectTextShown(label);
    }
  }

  // The spotlight on the settings button: its copy lies over it, and a click on the copy
  // opens the settings as the button would.
  int settings = 0, pressed = 0;
  // Two counters tell two effects of one click apart: `settings` is the original button's own
  // action, `pressed` the callback handed to the spotlight. Both must come to exactly 1.
  GameEvents::OnOpenSettings.Add(this, [&settings] { ++settings; });
  CallToActionData data;
  data.ButtonToCopy = hud._btnSettings->gameObject().ref();
  data.VisibleBlockPanel = true;
  TutorialUtils::CallToAction(data, [&pressed] { ++pressed; });
  StepSeconds(0.1);
  UICallToAction& spotlight = *UICallToAction::Instance();
  ASSERT_TRUE(spotlight.ButtonCopy());
  engine::ui::Button& copy = *spotlight.ButtonCopy()->GetComponent<engine::ui::Button>();
  Draw();
  const DrawItem* source = frame_.Find(*hud._btnSettings);
  const DrawItem* drawn = frame_.Find(copy);
  ASSERT_TRUE(source && drawn);
  // Position and size may differ by up to one pixel, since the copy is laid out on its own.
  EXPECT_NEAR(drawn->rect.x, source->rect.x, 1);
  EXPECT_NEAR(drawn->rect.y, source->rect.y, 1);
  EXPECT_NEAR(drawn->rect.w, source->rect.w, 1);
  EXPECT_NEAR(drawn->rect.h, source->rect.h, 1);
  EXPECT_GT(Lit(drawn->rect), 100);
  ExpectTextShown(engine::ui::FindControl<engine::ui::Text>(copy.gameObject(), "Label"));
  // The click lands on the copy, yet the settings must open as from the source. The press also
  // closes the spotlight, as the last check expects.
  ClickDrawn(copy);
  GameEvents::OnOpenSettings.RemoveAll(this);
  EXPECT_EQ(settings, 1);
  EXPECT_EQ(pressed, 1);
  EXPECT_FALSE(spotlight.IsShowing());
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
