// The intro's story after its battle, and the loading blocker that covers the start.

#include "ui/ShowoffManager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/CharacterBattleParts.h"
#include "dwellers/Health.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "ui/FirstLoadingBlocker.h"

namespace burrow {
namespace {

// Loads the intro scene beside a plain game scene and records deaths and story events, so a test
// can compare their order.
class ShowoffTest : public ::testing::Test {
 protected:
  ShowoffTest() {
    engine.RegisterScene(0, "game", [](engine::Engine&) {});
    engine.RegisterScene(1, ShowoffManager::kSceneName, [this](engine::Engine& e) {
      engine::GameObject& root = e.CreateObject("Showoff");
      // Inactive while the fields are filled, so that Awake runs with the dialog canvas already
      // set and can hide it.
      root.SetActive(false);
      manager = &root.AddComponent<ShowoffManager>();
      dialog = &e.CreateObject("Dialog").AddComponent<engine::ui::Canvas>();
      manager->_dialogCanvas = dialog->refAs<engine::ui::Canvas>();
      manager->_zizerizReturnPoint = {10, 0, 0};
      manager->_speedBackToZizeriz = 1;
      manager->_timeToShowExplosions = 1.5f;
      manager->_firstExplosion = 0.5f;
      manager->_planeExplosions = e.CreateObject("Planes").ref();
      manager->_planeExplosions->SetActive(false);
      root.SetActive(true);
      for (const char* name : {"alive", "dead", "other"}) {
        engine::GameObject& o = e.CreateObject(name);
        auto& health = o.AddComponent<Health>();
        // One unit starts at 0 of 100 and the other two at 50, which gives a squad with two living
        // members.
        health.SetInitialHealth(std::string(name) == "dead" ? 0 : 50, 100);
        // Capturing the name pointer is fine after the loop, as it points to a string literal.
        health.OnDead.Add(this, [this, name] { deaths[name] += 1; });
        o.AddComponent<CharacterAttackController>();
        o.AddComponent<HealthHUD>();
        characters.push_back(&o.AddComponent<CharacterBase>());
      }
    });
    engine.LoadScene(0);
    engine.Step(0.1);
    // Additive, so the game scene stays loaded when the intro is unloaded.
    engine.LoadScene(ShowoffManager::kSceneName, engine::LoadSceneMode::Additive);
    engine.Step(0.1);
    GameEvents::OnShowoffGoBackToZizeriz.Add(this, [this] { told.push_back("go back"); });
    GameEvents::OnShowoffExplorersDied.Add(this, [this] { told.push_back("died"); });
    GameEvents::OnShowOffFirstDialogAccepted.Add(this, [this] { told.push_back("first accepted"); });
    GameEvents::OnStartGameFromShowOff.Add(this, [this] { told.push_back("start game"); });
    GameEvents::OnShowOffSecondDialogAccepted.Add(this, [this] { told.push_back("second accepted"); });
  }
  // The events are static and would go on calling into a destroyed fixture.
  ~ShowoffTest() override {
    GameEvents::OnShowoffGoBackToZizeriz.RemoveAll(this);
    GameEvents::OnShowoffExplorersDied.RemoveAll(this);
    GameEvents::OnShowOffFirstDialogAccepted.RemoveAll(this);
    GameEvents::OnStartGameFromShowOff.RemoveAll(this);
    GameEvents::OnShowOffSecondDialogAccepted.RemoveAll(this);
  }
  // Steps in tenths of a second. The small slack keeps rounding in the repeated sum from adding
  // one step too many.
  void Seconds(double s) {
    for (double t = 0; t < s - 1e-9; t += 0.1) engine.Step(0.1);
  }
  bool ShowoffLoaded() const { return engine.GetSceneByName(ShowoffManager::kSceneName).has_value(); }
  CharacterBase& C(int i) { return *characters[static_cast<size_t>(i)]; }

  // The clock moves only by Step, so the manager's real-time waits also pass without real waiting.
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  ShowoffManager* manager = nullptr;
  engine::ui::Canvas* dialog = nullptr;
  std::vector<CharacterBase*> characters;
  std::map<std::string, int> deaths;
  std::vector<std::string> told;
};

// Follows the whole story: the first dialog after 3 s, the run 1 s after Next, the planes 1.5 s
// into it, the deaths at 2 s and the second dialog 2 s later. The checks sit about a tenth of a
// second to either side of some of these moments.
TEST_F(ShowoffTest, TheSquadIsSentHomeBombedAndTheSceneUnloadsOnce) {
  ASSERT_TRUE(ShowoffLoaded());
  EXPECT_FALSE(dialog->enabled()) << "hidden when the manager wakes";
  GameEvents::OnShowoffBattleEnds.Invoke(characters);
  EXPECT_FALSE(C(0).GetComponent<HealthHUD>()->gameObject().activeSelf()) << "a living explorer's bar goes";
  Seconds(2.9);
  EXPECT_FALSE(dialog->enabled());
  Seconds(0.2);
  EXPECT_TRUE(dialog->enabled());
  EXPECT_EQ(told, std::vector<std::string>{"go back"});

  manager->Next();
  EXPECT_FALSE(dialog->enabled());
  Seconds(1.1);
  ASSERT_TRUE(manager->BattleEnds());
  EXPECT_EQ(manager->AmountExplorersAlive(), 2);
  EXPECT_EQ(C(0).GetComponent<CharacterAttackController>()->PlayedState(), "Walk");
  EXPECT_EQ(C(1).GetComponent<CharacterAttackController>()->PlayedState(), "") << "the dead explorer stays";
  Seconds(1.0);
  // About 1.1 s of running at speed 1; the tolerance allows for whole frames at the start.
  EXPECT_NEAR(C(0).transform().position().x, 1.1f, 0.25f) << "runs at one unit a second";
  EXPECT_EQ(C(1).transform().position().x, 0.0f);
  EXPECT_FALSE(manager->_planeExplosions->activeSelf());
  Seconds(0.5);
  EXPECT_TRUE(manager->_planeExplosions->activeSelf()) << "bombed 1.5 s into the run";
  EXPECT_TRUE(manager->BattleEnds());
  Seconds(0.5);
  // The explosion time of 1.5 s plus the first explosion's 0.5 s.
  EXPECT_FALSE(manager->BattleEnds()) << "dead 2 s into the run";
  // The unit without health never joined the explorers, so Death did not reach it and it has no
  // entry.
  EXPECT_EQ(deaths, (std::map<std::string, int>{{"alive", 1}, {"other", 1}})) << "the dead one dies no more";
  EXPECT_FALSE(dialog->enabled());
  Seconds(2.1);
  EXPECT_TRUE(dialog->enabled());
  EXPECT_EQ(told, (std::vector<std::string>{"go back", "first accepted", "died"}));

  manager->Next();
  // Stands for a double tap: the list below must hold "start game" just once.
  manager->Next();
  // The unload is checked one step later and not straight after the call.
  engine.Step(0.1);
  EXPECT_FALSE(ShowoffLoaded());
  EXPECT_EQ(told, (std::vector<std::string>{"go back", "first accepted", "died", "start game", "second accepted"}));
}

// The timers do not depend on the number of explorers, so an empty squad must not leave the story
// stuck before its second dialog.
TEST_F(ShowoffTest, WithNobodyAliveTheDeathStillLeadsToTheSecondDialog) {
  // Health is set directly and not taken as damage; the empty deaths map at the end shows that no
  // death was reported for it.
  for (CharacterBase* c : characters) c->GetComponent<Health>()->set_CurrentHealth(0);
  GameEvents::OnShowoffBattleEnds.Invoke(characters);
  Seconds(3.1);
  manager->Next();
  Seconds(1.1);
  EXPECT_EQ(manager->AmountExplorersAlive(), 0);
  // The run began about 0.1 s ago. Death comes 2 s after its start and the dialog 2 s after that,
  // so 4.1 s more is enough.
  Seconds(2.1 + 2.0);
  EXPECT_TRUE(dialog->enabled());
  EXPECT_TRUE(deaths.empty());
  EXPECT_EQ(told.back(), "died");
}

// Covers the loading screen, which spins an icon and shows hints until an event hides it.
class FirstLoadingBlockerTest : public ::testing::Test {
 protected:
  // The object stays inactive until all fields are set, so it wakes with its hints and speeds in
  // place. The canvas starts off, which lets a test see that waking turns it on.
  FirstLoadingBlocker& Blocker(std::vector<std::string> hints) {
    engine::GameObject& o = engine.CreateObject("Blocker");
    o.SetActive(false);
    auto& canvas = o.AddComponent<engine::ui::Canvas>();
    canvas.set_enabled(false);
    auto& blocker = o.AddComponent<FirstLoadingBlocker>();
    blocker._informationMessages = std::move(hints);
    blocker._delayBetweenMessages = 1;
    blocker._rotationSpeed = 90;
    blocker._txtInfo = o.AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
    blocker._loadingIcon = engine.CreateObject("Icon").AddComponent<engine::ui::Image>().refAs<engine::ui::Image>();
    o.SetActive(true);
    return blocker;
  }
  float Angle(const FirstLoadingBlocker& b) { return b._loadingIcon->transform().localRotation.eulerAngles().z; }

  engine::Engine engine{std::make_shared<engine::ManualClock>()};
};

TEST_F(FirstLoadingBlockerTest, ItSpinsAndShowsHintsUntilTheStartUpHidesIt) {
  auto& blocker = Blocker({"a", "b"});
  EXPECT_TRUE(blocker.Shown()) << "enabled when it wakes";
  // Half a second is less than the one second between hints, so the first hint must come without a
  // wait, and the icon turns 90 * 0.5 = 45 degrees.
  engine.Step(0.5);
  const std::string first = blocker._txtInfo->text;
  // Either hint may come first, so the test does not fix the order.
  EXPECT_TRUE(first == "a" || first == "b");
  EXPECT_NEAR(Angle(blocker), 45.0f, 0.5f);
  GameEvents::OnHideFirstLoading.Invoke();
  EXPECT_FALSE(blocker.Shown());
  // Emptied by hand, so that a hint written during the next two seconds would be noticed.
  blocker._txtInfo->text = "";
  engine.Step(2.0);
  EXPECT_NEAR(Angle(blocker), 45.0f, 0.5f) << "the spinning stops";
  EXPECT_EQ(blocker._txtInfo->text, "") << "and so do the hints";
}

// With an empty list the text must be left alone, while the icon still turns 3 * 90 = 270 degrees.
TEST_F(FirstLoadingBlockerTest, WithoutHintsItOnlySpins) {
  auto& blocker = Blocker({});
  blocker._txtInfo->text = "kept";
  for (int i = 0; i < 3; ++i) engine.Step(1.0);
  EXPECT_EQ(blocker._txtInfo->text, "kept");
  EXPECT_NEAR(Angle(blocker), 270.0f - 0.0f, 0.5f);
  EXPECT_TRUE(blocker.Shown());
}

}  // namespace
}  // namespace burrow
