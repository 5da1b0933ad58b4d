// A new player's way in, as the off-screen window shows it: the splash's bar, the loading
// cover, the intro's staged fight and its two dialogs, and the tutorial waiting at the first room.

#include "tests/OffscreenRoadTest.h"

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/Scenes.h"
#include "core/signin/ConnectionStatus.h"
#include "battle/BaseEnemy.h"
#include "battle/showoff/BattleTester.h"
#include "battle/units/BattleUnitHUDs.h"
#include "core/GameEvents.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/Health.h"
#include "engine/Application.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "tests/LegibleText.h"
#include "ui/FTUEManager.h"
#include "ui/FirstLoadingBlocker.h"
#include "ui/GameHUD.h"
#include "ui/ShowoffManager.h"
#include "ui/SplashLoader.h"
#include "world/story/DialogSystem.h"

namespace burrow::tests {
namespace {

using engine::render::DrawItem;

class IntroRoadTest : public OffscreenRoadTest {
 protected:
  void SetUp() override {
    OffscreenRoadTest::SetUp();
    const auto note = [this](const char* what) { return [this, what] { told_.push_back(what); }; };
    GameEvents::OnHideFirstLoading.Add(&told_, note("loading hidden"));
    GameEvents::OnInitialized.Add(&told_, note("initialized"));
    GameEvents::OnShowoffBattleStarts.Add(&told_, note("battle starts"));
    GameEvents::OnShowoffBattleEnds.Add(&told_, [this](std::vector<CharacterBase*>&) { told_.push_back("battle ends"); });
    GameEvents::OnStartGameFromShowOff.Add(&told_, note("game starts"));
    GameEvents::OnShowOffSecondDialogAccepted.Add(&told_, note("second accepted"));
  }
  void TearDown() override {
    for (auto* event : {&GameEvents::OnHideFirstLoading, &GameEvents::OnInitialized, &GameEvents::OnShowoffBattleStarts,
                        &GameEvents::OnStartGameFromShowOff, &GameEvents::OnShowOffSecondDialogAccepted}) {
      event->RemoveAll(&told_);
    }
    GameEvents::OnShowoffBattleEnds.RemoveAll(&told_);
    OffscreenRoadTest::TearDown();
  }
  // The drawn text that holds `part`; empty when none does.
  std::string DrawnTextWith(std::string_view part) const {
    for (const DrawItem& item : frame_.items) {
      if (item.kind != DrawItem::Kind::Text) continue;
      const std::string text = PlainText(item);
      if (text.find(part) != std::string::npos) return text;
    }
    return {};
  }
  bool GameSceneLoaded() { return client_->engine().GetSceneByName("game").has_value(); }
  // The box drawn for `component`'s object carries `line` among its label's lines.
  bool Labelled(const engine::Component& component, const std::string& line) {
    const DrawItem* box = BoxOf(component);
    return box && ("\n" + box->label + "\n").find("\n" + line + "\n") != std::string::npos;
  }
  // The unit's health bar is drawn with its fill.
  bool BarDrawn(const engine::Component& unit) {
    const auto* bar = unit.gameObject().GetComponentInChildren<EnemyHealthHUD>();
    return bar && bar->_imgFillBar && frame_.Find(*bar->_imgFillBar, DrawItem::Kind::Rect);
  }
  // The story box tells the intro's dialog `id` in its words, whole once they are let out,
  // and the intro's Continue stands clear of every line.
  void ExpectIntroDialog(const std::string& id, const std::string& words) {
    DialogSystem& box = *DialogSystem::Instance();
    ASSERT_TRUE(box.IsDialogVisible()) << id;
    EXPECT_EQ(box.VisibleDialogID(), id);
    ASSERT_TRUE(StepUntil([&] { return box.CanClose(); }, 10)) << id << "'s words are let out";
    Draw();
    EXPECT_EQ(DrawnTextWith(words.substr(0, 8)), words);
    ASSERT_TRUE(Control("Continue")) << "the continue button is drawn and takes the tap";
    // The two dialogs' lines; the battle beneath is dimmed by the box's backdrop.
    std::vector<engine::render::SdlWindow::PaintedText> lines;
    for (const auto& t : window_->paintedTexts()) {
      const engine::Component* source = frame_.items.at(t.item).source.get();
      if (source && (Within(source->gameObject(), box.gameObject()) ||
                     Within(source->gameObject(), Intro()->_dialogCanvas->gameObject()))) {
        lines.push_back(t);
      }
    }
    EXPECT_GE(lines.size(), 3u) << "the speaker, the words and Continue";
    // Nothing of the intro's canvas, drawn later, lies over the box's words.
    for (const auto& t : lines) {
      const engine::Component* source = frame_.items.at(t.item).source.get();
      if (!Within(source->gameObject(), box.gameObject())) continue;
      for (size_t i = t.item + 1; i < frame_.items.size(); ++i) {
        const DrawItem& over = frame_.items[i];
        if (over.kind == DrawItem::Kind::Rect && over.color.a >= 0.5f && Overlap(over.VisibleRect(), t.rect) &&
            over.source && Within(over.source->gameObject(), Intro()->_dialogCanvas->gameObject())) {
          ADD_FAILURE() << id << ": " << Describe(t) << " is covered by " << over.source->gameObject().name();
        }
      }
    }
    for (const std::string& fault : IllegibleLines(lines, kWidth, kHeight, true)) ADD_FAILURE() << id << ": " << fault;
  }
  static bool Within(const engine::GameObject& o, const engine::GameObject& root) {
    for (const engine::GameObject* at = &o; at; at = at->parent()) {
      if (at == &root) return true;
    }
    return false;
  }
  void TapTheBoxesHint() {
    engine::GameObject* hint = engine::ui::FindChild(DialogSystem::Instance()->gameObject(), "Indicator");
    ASSERT_TRUE(hint && hint->activeInHierarchy()) << "the box shows its tap hint during the intro";
    Draw();
    const DrawItem* drawn = nullptr;
    for (const DrawItem& item : frame_.items) {
      if (item.source && Within(item.source->gameObject(), *hint)) drawn = &item;
    }
    ASSERT_TRUE(drawn) << "the hint is drawn";
    Tap(Centre(drawn->VisibleRect()));
  }

  std::vector<std::string> told_;
};

TEST_F(IntroRoadTest, ANewPlayerSeesTheBarFillTheCoverHoldAndTheIntroPlayThenTheTutorialWaitsAtTheFirstRoom) {
  engine::LogCapture log;
  // A fresh process starts unconnected; an earlier road in this one may have left it connected.
  ConnectionStatus::connected = false;
  client_ = std::make_unique<Client>(ClientOptions{.dataDir = dir_.string(), .localBackend = backend_}, clock_);
  ASSERT_TRUE(client_->Start());
  InstallTouches();

  // The splash: the bar as drawn frame by frame until the game scene takes over.
  std::vector<float> fills;
  bool splashDrawn = false;
  for (int frame = 0; frame < 600 && !GameSceneLoaded(); ++frame) {
    if (const SplashLoader* splash = client_->engine().FindObjectOfType<SplashLoader>(); splash && splash->progressBar) {
      fills.push_back(splash->progressBar->fillAmount());
      if (!splashDrawn && fills.back() >= 0.5f) {
        Draw();
        splashDrawn = !DrawnTextWith("BURROW").empty();
        EXPECT_EQ(DrawnTextWith(engine::Application::version()), engine::Application::version());
        Shot("intro_splash");
      }
    }
    Step();
  }
  ASSERT_TRUE(GameSceneLoaded());
  EXPECT_TRUE(splashDrawn);
  ASSERT_FALSE(fills.empty());
  EXPECT_EQ(fills.front(), 0.0f);
  int quarters = 0;
  for (size_t i = 1; i < fills.size(); ++i) {
    const float rise = fills[i] - fills[i - 1];
    EXPECT_TRUE(rise == 0.0f || std::abs(rise - 0.25f) < 1e-6f) << "frame " << i << " rose by " << rise;
    quarters += rise > 0;
  }
  EXPECT_GE(quarters, 3) << "the three loads the game needs, a quarter a frame";

  // The cover holds until the start-up says it is done, and goes then.
  int coveredFrames = 0;
  bool uncoveredEarly = false;
  for (int frame = 0; frame < 60 * 60 && !initialized_; ++frame) {
    const bool hidden = std::find(told_.begin(), told_.end(), "loading hidden") != told_.end();
    if (const FirstLoadingBlocker* cover = client_->engine().FindObjectOfType<FirstLoadingBlocker>(); cover && !hidden) {
      ++coveredFrames;
      uncoveredEarly = uncoveredEarly || !cover->Shown();
    }
    Step();
  }
  ASSERT_EQ(initialized_, 1);
  EXPECT_GT(coveredFrames, 30);
  EXPECT_FALSE(uncoveredEarly);
  const FirstLoadingBlocker* cover = client_->engine().FindObjectOfType<FirstLoadingBlocker>();
  ASSERT_TRUE(cover);
  EXPECT_FALSE(cover->Shown());

  // The intro's fight: two seconds of real time once the game has started, the run-in,
  // then the fight, won within seconds.
  ASSERT_TRUE(Intro()) << "a new player's launch loads the intro";
  const GameHUD* hud = client_->engine().FindObjectOfType<GameHUD>();
  ASSERT_TRUE(hud && hud->_allContainer);
  EXPECT_FALSE(hud->_allContainer->activeSelf()) << "the HUD hides behind it";
  const BattleTester* battle = client_->engine().FindObjectOfType<BattleTester>();
  ASSERT_TRUE(battle);
  ASSERT_TRUE(StepUntil([this] { return Player().GameWasInitialized(); }, 2));
  const double initializedAt = client_->engine().realtimeSinceStartup();
  ASSERT_TRUE(StepUntil([battle] { return battle->RunInStarted(); }, 3));
  EXPECT_NEAR(client_->engine().realtimeSinceStartup() - initializedAt, BattleTester::kShowoffPause, 2.0 / 60);
  EXPECT_TRUE(std::find(told_.begin(), told_.end(), "battle starts") == told_.end());
  ASSERT_TRUE(StepUntil([this] { return std::find(told_.begin(), told_.end(), "battle starts") != told_.end(); }, 3));
  const int64_t fightFrom = client_->engine().frameCount();
  ASSERT_TRUE(StepUntil([battle] {
    for (const BaseEnemy* enemy : battle->Enemies()) {
      if (enemy->GetHealth()->CurrentHealth() < enemy->GetHealth()->MaxHealth()) return true;
    }
    return false;
  }, 5));
  StepSeconds(0.3);
  Draw();
  EXPECT_EQ(DrawnTextWith("Fight"), "Fight!");
  EXPECT_EQ(DrawnTextWith("Squad").rfind("Squad  ", 0), 0u) << DrawnTextWith("Squad");
  EXPECT_EQ(DrawnTextWith("Raiders").rfind("Raiders  ", 0), 0u) << DrawnTextWith("Raiders");
  // Labelled boxes: each raider by its kind's word (never its ids), each explorer by name; a
  // hurt one's bar.
  ASSERT_EQ(battle->Enemies().size(), 3u);
  ASSERT_EQ(battle->Characters().size(), 3u);
  int bars = 0;
  for (const BaseEnemy* enemy : battle->Enemies()) {
    EXPECT_TRUE(Labelled(*enemy, enemy->Data.GetNameFromType())) << enemy->gameObject().name();
    EXPECT_FALSE(Labelled(*enemy, enemy->LocalPointEnemyData.uid)) << enemy->gameObject().name();
    bars += BarDrawn(*enemy);
  }
  for (const CharacterBase* explorer : battle->Characters()) {
    EXPECT_TRUE(Labelled(*explorer, explorer->UnitInfo()->BaseData.Name)) << explorer->gameObject().name();
  }
  EXPECT_GE(bars, 1) << "a hurt raider shows its bar";
  Shot("intro_fight");
  ASSERT_TRUE(StepUntil([this] { return std::find(told_.begin(), told_.end(), "battle ends") != told_.end(); }, 8));
  EXPECT_LT(client_->engine().frameCount() - fightFrom, 6 * 60) << "the intro's fight stays short";
  for (const CharacterBase* explorer : battle->Characters()) EXPECT_GT(explorer->health()->CurrentHealth(), 0);

  // The general's order, continued in the window; the run, the bombing, the enemy's gloat.
  ASSERT_TRUE(StepUntil([this] { return IntroDialogShown(); }, 5));
  ASSERT_NO_FATAL_FAILURE(ExpectIntroDialog("SHOWOFF_BACK_TO_ZIZERIZ", "Fall back to the burrow, now!"));
  Shot("intro_first_dialog");
  // The box's hint shows where to tap: there the intro goes on too.
  ASSERT_NO_FATAL_FAILURE(TapTheBoxesHint());
  EXPECT_FALSE(IntroDialogShown());
  EXPECT_FALSE(DialogSystem::Instance()->IsDialogVisible()) << "the intro's words stay after its tap";
  ASSERT_TRUE(StepUntil([this] { return IntroDialogShown(); }, 10));
  ASSERT_NO_FATAL_FAILURE(ExpectIntroDialog("SHOWOFF_EXPLORERS_DIED", "We lost them. We need a real squad."));
  EXPECT_TRUE(DrawnTextWith("Fall back").empty());
  // The bombing killed the squad after the fight: its row and the header say the same.
  EXPECT_EQ(DrawnTextWith("Squad  "), "Squad  0");
  EXPECT_EQ(DrawnTextWith("The squad"), "The squad is lost");
  Shot("intro_second_dialog");
  const std::optional<engine::Vector2> at = Control("Continue");
  ASSERT_TRUE(at);
  // Continuing twice unloads the intro once.
  Tap(*at);
  Tap(*at);
  StepSeconds(0.5);
  EXPECT_EQ(Intro(), nullptr);
  EXPECT_FALSE(client_->engine().GetSceneByName(ShowoffManager::kSceneName).has_value());
  EXPECT_EQ(told_, (std::vector<std::string>{"loading hidden", "initialized", "battle starts", "battle ends",
                                              "game starts", "second accepted"}));
  EXPECT_TRUE(hud->_allContainer->activeSelf()) << "the HUD is back";

  // The tutorial stands at the shelter's first room, its index kept where the tutorial keeps
  // it; the intro's steps are not the server's to know.
  EXPECT_EQ(FTUEManager::Instance()->CurrentStep(), FTUEStep::SELECT_ZIZERIZ_MODULE);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(PlayerData::FtueStepKey, -1), TutorialIndexOf(FTUEStep::SELECT_ZIZERIZ_MODULE));
  EXPECT_FALSE(log.Contains("functionName: <i>ftueStepCompleted</i>"));
  EXPECT_TRUE(reports_.empty()) << reports_.front();
  for (const engine::LogEntry& entry : log.entries()) EXPECT_NE(entry.level, engine::LogLevel::Error) << entry.text;

  // The next launch goes straight to the shelter at that room.
  Quit();
  std::vector<FTUEStep> applied;
  FTUEManager::OnStepApplied.Add(&applied, [&applied](FTUEStep step) { applied.push_back(step); });
  ASSERT_TRUE(Launch(false));
  FTUEManager::OnStepApplied.RemoveAll(&applied);
  EXPECT_EQ(Intro(), nullptr) << "the intro plays once";
  EXPECT_EQ(applied, std::vector<FTUEStep>{FTUEStep::SELECT_ZIZERIZ_MODULE});
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
