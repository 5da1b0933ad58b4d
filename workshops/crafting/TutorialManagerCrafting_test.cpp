/*
 * Plays the crafting tutorial from launch to completion on a manually stepped engine and checks
 * what the player would see. A test calls Launch, which builds a Game and fires the initialisation
 * event, then sends room selections, reads dialogs through and taps the spotlight's copy of a
 * button. The results are read from the stored step, the recorded lock calls, the button presses
 * and the dialog counts. Preferences belong to the fixture and survive a Launch, while the scene
 * objects and the presses are new each time, which is how a restart is imitated.
 */
#include "workshops/crafting/TutorialManagerCrafting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/records/ZizerizModuleData.h"
#include "core/GameEvents.h"
#include "core/PopupLayout.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/ui/Controls.h"
#include "engine/ui/RectTransform.h"
#include "tutorial/TutorialUtils.h"
#include "ui/services/UICallToAction.h"
#include "workshops/crafting/TutorialStepsCrafting.h"
#include "world/story/DialogSystem.h"

namespace burrow {
namespace {

using Types = ZizerizModuleSettingData::ZizerizModuleTypes;
using ID = TutorialCraftingID;

// The key and the two dialog ids below repeat the manager's _fileName and DIALOGUE_ID constants as
// literals, so a value changed only there makes these tests fail.
constexpr const char* kKey = "TutorialCrafting";
constexpr const char* kInfo = "CRAFTING_INFO";
constexpr const char* kBlueprints = "CRAFTING_BLUEPRINTS";
constexpr int kDone = TutorialManagerBase::TUTORIAL_COMPLETED_STATE;
const std::vector<std::string> kInfoLines = {"Info one", "Info two"};
const std::vector<std::string> kBlueprintLines = {"Blueprints"};
const std::vector<std::string> kOtherLines = {"Something else"};

// The speaker list is sized while parts still holds its lines, since the return statement moves
// parts away. Every line gets speaker 0, which fits the single character name and sprite that Game
// sets.
DialogObjectData Moment(const char* id, std::vector<std::string> parts, int maxUses) {
  std::vector<int> speakers(parts.size(), 0);
  return {id, std::move(parts), std::move(speakers), maxUses, {}, 0};
}

// The trigger step reads only the type and IsBuilding. The level stays at 2 in both states, so an
// upgrade differs from a finished room by the flag alone.
std::shared_ptr<ZizerizModuleData> Room(Types type, bool building) {
  auto settings = std::make_shared<ZizerizModuleSettingData>();
  settings->Type = type;
  auto room = std::make_shared<ZizerizModuleData>();
  room->LoadSettings(settings);
  room->CurrentLevel = 2;
  room->IsBuilding = building;
  return room;
}

// One launch of the game: the dialog box, the spotlight, the two buttons the tutorial points
// at, and the tutorial with its four steps. The preferences outlive it.
struct Game {
  explicit Game(engine::Engine& e) : engine(e) {
    engine::GameObject& root = e.CreateObject("DialogSystem");
    // The object stays inactive until its dialogs, speakers and text label are set, so the box
    // does not start work half filled.
    root.SetActive(false);
    root.AddComponent<engine::ui::RectTransform>();
    box = &root.AddComponent<DialogSystem>();
    // The last argument limits the showings. Four are enough for the info dialog in the restart
    // test, which counts three, and a stored count of 4 spends either tutorial dialog.
    box->_dialogs = {Moment(kInfo, kInfoLines, 4), Moment(kBlueprints, kBlueprintLines, 1),
                     Moment("OTHER", kOtherLines, -1)};
    box->_characterNames = {"Mara"};
    box->_characterSprites = {layout::Sprite("mara")};
    box->_showDialogAnimated = false;
    line = &layout::Label(root, "Line");
    box->_txtDialog = line->refAs<engine::ui::Text>();
    root.SetActive(true);
    spotlight = &UICallToAction::Build(e.CreateObject("UICallToAction"));
    opener = &Button("WeaponWorkshop");
    rangedTab = &Button("RANGED");

    // The manager has to exist before the steps, because each step's constructor takes a reference
    // from the owner it is given.
    manager = &e.CreateObject("TutorialManagerCrafting").AddComponent<TutorialManagerCrafting>();
    // Woken in no particular order: the manager sorts them.
    steps.push_back(&e.CreateObject("StepBlueprints").AddComponent<StepBlueprints>(manager));
    steps.push_back(&e.CreateObject("StepOpenWeapons").AddComponent<StepOpenWeapons>(manager));
    steps.push_back(&e.CreateObject("StepTriggerTutorial").AddComponent<StepTriggerTutorial>(manager));
    steps.push_back(&e.CreateObject("StepRangedWeapons").AddComponent<StepRangedWeapons>(manager));
    // The indices follow the order of creation above, not the step ids: 1 is StepOpenWeapons and 3
    // is StepRangedWeapons. Reordering the push_back calls would give the spotlight entries to the
    // wrong steps.
    Entry(*steps[1], *opener);
    Entry(*steps[3], *rangedTab);
  }
  // Steps go before the manager they refer to, and the box, spotlight and buttons go last. A
  // step's destruction also takes its selection handler off the static event, so nothing of this
  // launch answers in the next one.
  ~Game() {
    for (auto* step : steps) engine.DestroyImmediate(step->gameObject());
    engine.DestroyImmediate(manager->gameObject());
    for (auto* o : {&box->gameObject(), &spotlight->gameObject(), &opener->gameObject(), &rangedTab->gameObject()}) {
      engine.DestroyImmediate(*o);
    }
  }

  // The listener keeps the bare name pointer, so callers must pass a string that outlives the
  // button, as the literals here do. It also holds this, which is valid because ~Game destroys the
  // buttons before presses goes away.
  engine::ui::Button& Button(const char* name) {
    auto& button = engine.CreateObject(name);
    button.AddComponent<engine::ui::RectTransform>();
    auto& b = button.AddComponent<engine::ui::Button>();
    b.onClick.AddListener([this, name] { presses.push_back(name); });
    return b;
  }
  static void Entry(TutorialStepBase& step, engine::ui::Button& button) {
    CallToActionData data;
    data.ButtonToCopy = button.gameObject().ref();
    step._callToActions.push_back(data);
  }

  engine::Engine& engine;
  DialogSystem* box = nullptr;
  engine::ui::Text* line = nullptr;
  UICallToAction* spotlight = nullptr;
  engine::ui::Button* opener = nullptr;
  engine::ui::Button* rangedTab = nullptr;
  TutorialManagerCrafting* manager = nullptr;
  // In order of creation, which differs from the manager's sorted Steps().
  std::vector<TutorialStepBase*> steps;
  std::vector<std::string> presses;
};

class CraftingTutorialTest : public ::testing::Test {
 protected:
  CraftingTutorialTest() {
    // Takes the place of the real shelter: every lock or unlock is appended in order, so {true,
    // false} means locked once and then freed once. A repeated lock would show as an extra entry.
    TutorialUtils::lockShelterRotation = [this](bool locked) {
      locks_.push_back(locked);
      return true;
    };
    // Counts openings across all launches of a test. ReadThrough compares the count before and
    // after a tap to tell a new dialog from the next line of the same one.
    DialogSystem::OnOpen.Add(this, [this] { ++opens_; });
  }
  // Both the hook and the event are static and their handlers hold this, so leaving either in
  // place would let a later test call into a destroyed fixture.
  ~CraftingTutorialTest() override {
    TutorialUtils::lockShelterRotation = nullptr;
    DialogSystem::OnOpen.RemoveAll(this);
  }

  // A new launch of the game up to its initialisation.
  Game& Launch() {
    // The old Game must be gone before the new one is built. Otherwise two managers would be
    // subscribed when OnInitialized fires, and both would work on the same stored step.
    game_.reset();
    locks_.clear();  // the lock is not stored
    game_ = std::make_unique<Game>(engine_);
    GameEvents::OnInitialized.Invoke();
    return *game_;
  }
  // The room lives only for the length of the call, so a handler must not keep the reference it
  // receives.
  void Select(Types type, bool building) {
    auto room = Room(type, building);
    GameEvents::OnZizerizModuleSelected.Invoke(*room);
  }
  void Frame(double seconds = 1.0 / 60) { engine_.Step(seconds); }
  // The lines of the visible dialog, each as shown, tapped through to its close (not into a
  // dialog that opens as it closes).
  std::vector<std::string> ReadThrough() {
    std::vector<std::string> lines;
    // When a refused dialog opens during the Next that closes another, the box is still visible
    // but opens_ is one higher than this value, so the loop stops and returns only the first
    // dialog's lines. The limit of 10 taps ends the loop if a dialog never closes.
    const int opened = opens_;
    for (int i = 0; i < 10 && game_->box->IsDialogVisible() && opens_ == opened; ++i) {
      lines.push_back(game_->line->text);
      Frame(0.6);
      game_->box->Next();
    }
    return lines;
  }
  // Taps the spotlight's copy once it lies there; false when there is none.
  bool TapSpotlight() {
    Frame();
    Frame();
    engine::GameObject* copy = game_->spotlight->ButtonCopy();
    // The click comes last in the chain, so it is tried only on a copy that exists under a visible
    // spotlight. The result is false if the button refuses the click as well.
    return game_->spotlight->IsShowing() && copy && copy->GetComponent<engine::ui::Button>()->Click();
  }
  // Reads the fixture's own store, with -1 for an absent key. Tests that put another
  // ScopedPreferenceStore on top read that one directly instead.
  int Stored() const { return prefs_.store().GetInt(kKey, -1); }
  int Current() const { return game_->manager->CurrentStepID(); }
  std::string Visible() const { return game_->box->IsDialogVisible() ? game_->box->VisibleDialogID() : "none"; }

  engine::ScopedPreferenceStore prefs_;
  engine::LogCapture log_;
  std::shared_ptr<engine::ManualClock> clock_ = std::make_shared<engine::ManualClock>();
  engine::Engine engine_{clock_};
  std::vector<bool> locks_;
  int opens_ = 0;
  // Declared last so that it is destroyed first: ~Game still needs engine_ to destroy its objects.
  std::unique_ptr<Game> game_;
};

// Checks both conditions of the trigger, the room type and the building flag. The one case that
// starts the tutorial has to stay last, because all cases share a launch and the trigger stops
// listening once it has fired.
TEST_F(CraftingTutorialTest, OnlyABuiltWeaponWorkshopStartsIt) {
  struct Case {
    const char* name;
    Types type;
    bool building;
    bool starts;
  };
  // One launch: the cases are selections one after another.
  const Case cases[] = {
      {"outfit workshop", Types::OUTFIT_WORKSHOP, false, false},
      {"outfit workshop upgrading", Types::OUTFIT_WORKSHOP, true, false},
      {"weapon workshop being built", Types::WEAPON_WORKSHOP, true, false},
      {"supplies workshop", Types::SUPPLIES_WORKSHOP, false, false},
      {"weapon workshop once built", Types::WEAPON_WORKSHOP, false, true},
  };
  Launch();
  EXPECT_EQ(Stored(), 0);  // the first start stores the trigger
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Select(c.type, c.building);
    EXPECT_EQ(Current(), static_cast<int>(c.starts ? ID::OPEN_WORKSHOP : ID::TRIGGER_TUTORIAL));
    EXPECT_EQ(Visible(), c.starts ? kInfo : "none");
    // The lock is taken by the step after the trigger, so the list stays empty through the four
    // rejected selections and holds a single true after the fifth.
    EXPECT_EQ(locks_, c.starts ? std::vector<bool>{true} : std::vector<bool>{});
  }
  // The trigger is off: another selection changes nothing.
  auto* trigger = static_cast<StepTriggerTutorial*>(game_->manager->FindStep(0));
  EXPECT_FALSE(trigger->_triggerEnabled);
  EXPECT_FALSE(GameEvents::OnZizerizModuleSelected.HasHandlers());
  Select(Types::WEAPON_WORKSHOP, false);
  EXPECT_EQ(Current(), static_cast<int>(ID::OPEN_WORKSHOP));
  EXPECT_EQ(Stored(), 10);
  // The dialog's use count is stored under its own id and is already 1 while the dialog is still
  // open.
  EXPECT_EQ(prefs_.store().GetInt(kInfo), 1);
}

// Follows the whole path with one pass of dialog and tap per step, checking at each stop which
// step is stored, which dialog is up and which buttons were pressed.
TEST_F(CraftingTutorialTest, ARunThroughTheFourStepsLocksTheShelterFromTheOpenerToTheEnd) {
  Game& game = Launch();
  int ends = 0;
  game.manager->OnTutorialEnd.Add(this, [&ends] { ++ends; });
  Select(Types::WEAPON_WORKSHOP, false);

  // OPEN_WORKSHOP: the explanation, then the opener.
  EXPECT_EQ(Visible(), kInfo);
  EXPECT_EQ(locks_, std::vector<bool>{true});
  EXPECT_FALSE(game.spotlight->IsShowing());
  EXPECT_EQ(ReadThrough(), kInfoLines);
  // Reading the dialog to its end does not finish the step. It only brings up the spotlight, and
  // the tap on that moves the tutorial on to 20.
  EXPECT_EQ(Current(), static_cast<int>(ID::OPEN_WORKSHOP));
  ASSERT_TRUE(TapSpotlight());
  EXPECT_EQ(game.presses, std::vector<std::string>{"WeaponWorkshop"});

  // RANGED_WEAPONS: the same explanation from its first line, then the ranged tab.
  EXPECT_EQ(Stored(), 20);
  EXPECT_EQ(Visible(), kInfo);
  EXPECT_EQ(ReadThrough(), kInfoLines);
  // Both steps use the same dialog id, so their showings add up in one counter: 1 from the opener
  // step and 1 from this one.
  EXPECT_EQ(prefs_.store().GetInt(kInfo), 2);
  ASSERT_TRUE(TapSpotlight());
  EXPECT_EQ(game.presses, (std::vector<std::string>{"WeaponWorkshop", "RANGED"}));

  // INFO_BLUEPRINTS: the shelter turns again only once its dialog has closed.
  EXPECT_EQ(Stored(), 30);
  EXPECT_EQ(Visible(), kBlueprints);
  EXPECT_EQ(locks_, std::vector<bool>{true});
  EXPECT_EQ(ReadThrough(), kBlueprintLines);
  EXPECT_EQ(locks_, (std::vector<bool>{true, false}));
  EXPECT_EQ(Stored(), kDone);
  EXPECT_TRUE(game.manager->IsCompleted());
  EXPECT_FALSE(game.manager->IsPlaying());
  EXPECT_EQ(ends, 1);
  // After the end there is no spotlight left to tap, and the press count below stays at 2.
  EXPECT_FALSE(TapSpotlight());
  EXPECT_EQ(game.presses.size(), 2u);
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

// Covers what a launch does with each kind of stored value. Steps 10, 20 and 30 fall back to 0
// through RecoverTutorialState, and an absent key also ends up as 0. The completed state stays as
// it is, and so does 15, which is no step's id; neither listens for selections.
TEST_F(CraftingTutorialTest, ALaunchResumesOnlyAtTheTrigger) {
  struct Case {
    int stored;  // -1: absent
    int after;   // stored after the launch
    bool listens;
  };
  for (const Case& c : {Case{-1, 0, true}, Case{0, 0, true}, Case{10, 0, true}, Case{20, 0, true},
                        Case{30, 0, true}, Case{kDone, kDone, false}, Case{15, 15, false}}) {
    SCOPED_TRACE(c.stored);
    // Five of the seven cases show the info dialog once. Without clearing the count, the fifth
    // would find the limit of 4 used up and the dialog would not appear.
    prefs_.store().DeleteKey(kInfo);
    if (c.stored == -1) {
      prefs_.store().DeleteKey(kKey);
    } else {
      prefs_.store().SetInt(kKey, c.stored);
    }
    Launch();
    EXPECT_EQ(Stored(), c.after);
    EXPECT_EQ(GameEvents::OnZizerizModuleSelected.HasHandlers(), c.listens);
    EXPECT_EQ(game_->manager->IsPlaying(), c.listens);
    EXPECT_EQ(Visible(), "none");
    EXPECT_TRUE(locks_.empty());
    Select(Types::WEAPON_WORKSHOP, false);
    EXPECT_EQ(Visible(), c.listens ? kInfo : "none");
    EXPECT_EQ(locks_, c.listens ? std::vector<bool>{true} : std::vector<bool>{});
    game_->box->CloseDialog();
  }
  game_.reset();
  EXPECT_FALSE(GameEvents::OnZizerizModuleSelected.HasHandlers());  // the trigger goes with its step
}

// Restarts while step 20 is stored and its dialog is open, then checks that the player has to
// select a finished workshop again before anything happens.
TEST_F(CraftingTutorialTest, ClosedDuringTheRangedTabItStartsAgainFromTheTrigger) {
  Launch();
  Select(Types::WEAPON_WORKSHOP, false);
  ReadThrough();
  ASSERT_TRUE(TapSpotlight());
  ASSERT_EQ(Current(), static_cast<int>(ID::RANGED_WEAPONS));
  ASSERT_EQ(Visible(), kInfo);

  Launch();
  EXPECT_EQ(Current(), static_cast<int>(ID::TRIGGER_TUTORIAL));
  Select(Types::WEAPON_WORKSHOP, true);
  EXPECT_EQ(Visible(), "none");
  Select(Types::WEAPON_WORKSHOP, false);
  EXPECT_EQ(Current(), static_cast<int>(ID::OPEN_WORKSHOP));
  // Launch cleared the recorded locks, so this single true comes from the second run's opener
  // step.
  EXPECT_EQ(locks_, std::vector<bool>{true});
  EXPECT_EQ(ReadThrough(), kInfoLines);
  // Two showings before the restart, for the opener and the ranged tab, and one after it. The
  // count is a preference and so carries over.
  EXPECT_EQ(prefs_.store().GetInt(kInfo), 3);
  // The opener again, not the ranged tab.
  ASSERT_TRUE(TapSpotlight());
  EXPECT_EQ(game_->presses, std::vector<std::string>{"WeaponWorkshop"});
}

// The box will never show a spent dialog: the step goes on as if it had closed, and the shelter
// is freed at the end.
TEST_F(CraftingTutorialTest, ASpentDialogIsPassedOver) {
  struct Case {
    const char* spent;
    std::vector<std::string> shown;  // the dialogs shown, in order
  };
  // With the info dialog spent, steps 10 and 20 go straight to their spotlights and only the
  // blueprints appear. With the blueprints spent, info is shown twice and the last step ends
  // without a dialog.
  for (const Case& c : {Case{kInfo, {kBlueprints}}, Case{kBlueprints, {kInfo, kInfo}}}) {
    SCOPED_TRACE(c.spent);
    // A fresh store for each case, so neither the spent count nor the completed step of one case
    // reaches the next.
    engine::ScopedPreferenceStore prefs;
    prefs.store().SetInt(c.spent, 4);
    Launch();
    std::vector<std::string> shown;
    Select(Types::WEAPON_WORKSHOP, false);
    // The longer case needs four turns: dialog, tap, dialog, tap. The limit of 6 makes a stuck
    // tutorial fail the checks below instead of looping forever.
    for (int i = 0; i < 6 && !game_->manager->IsCompleted(); ++i) {
      if (game_->box->IsDialogVisible()) {
        shown.push_back(game_->box->VisibleDialogID());
        ReadThrough();
      } else {
        ASSERT_TRUE(TapSpotlight()) << "waiting at step " << Current();
      }
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(game_->presses, (std::vector<std::string>{"WeaponWorkshop", "RANGED"}));
    EXPECT_EQ(locks_, (std::vector<bool>{true, false}));
    EXPECT_EQ(prefs.store().GetInt(kKey), kDone);
  }
}

// A dialog refused because another one is up is asked for again when that one closes; the
// step waits for it, spotlight and all.
TEST_F(CraftingTutorialTest, ABusyBoxIsAskedAgainWhenItCloses) {
  struct Case {
    const char* name;
    int busyAt;  // the step whose dialog finds the box busy
  };
  for (const Case& c : {Case{"OPEN_WORKSHOP", 10}, Case{"RANGED_WEAPONS", 20}, Case{"INFO_BLUEPRINTS", 30}}) {
    SCOPED_TRACE(c.name);
    engine::ScopedPreferenceStore prefs;
    Game& game = Launch();
    // The other dialog comes up just before the step's own: over the selection, or from the
    // press that ends the step before.
    if (c.busyAt == 10) game.box->ShowDialog("OTHER");
    // This listener is added to the original button, yet it runs when the spotlight's copy is
    // tapped, just as the listener that records presses does.
    if (c.busyAt == 20) game.opener->onClick.AddListener([&game] { game.box->ShowDialog("OTHER"); });
    if (c.busyAt == 30) game.rangedTab->onClick.AddListener([&game] { game.box->ShowDialog("OTHER"); });
    Select(Types::WEAPON_WORKSHOP, false);
    std::vector<std::string> shown;
    // Four dialogs and two taps make six turns, so 8 leaves some room and still ends a run that
    // hangs.
    for (int i = 0; i < 8 && !game.manager->IsCompleted(); ++i) {
      if (game.box->IsDialogVisible()) {
        const std::string id = game.box->VisibleDialogID();
        shown.push_back(id);
        if (id == "OTHER") {
          // The step is already current although its dialog was refused. It neither falls back nor
          // moves on while the other dialog is up.
          EXPECT_EQ(Current(), c.busyAt);
          Frame();
          Frame();
          EXPECT_FALSE(game.spotlight->IsShowing());  // nothing points past the refused dialog
        }
        EXPECT_EQ(ReadThrough(), id == "OTHER" ? kOtherLines : id == kInfo ? kInfoLines : kBlueprintLines);
      } else {
        ASSERT_TRUE(TapSpotlight()) << "waiting at step " << Current();
      }
    }
    std::vector<std::string> expected = {kInfo, kInfo, kBlueprints};
    // Turns the step id into a position: 10 gives 0, 20 gives 1 and 30 gives 2. For 20 the
    // expected order is info, OTHER, info, blueprints.
    expected.insert(expected.begin() + (c.busyAt / 10 - 1), "OTHER");
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(locks_, (std::vector<bool>{true, false}));
    EXPECT_EQ(prefs.store().GetInt(kKey), kDone);
  }
}

// Checks the debug text of the steps and, through its order, that the manager sorts them by id
// although StepBlueprints was created first.
TEST_F(CraftingTutorialTest, StepsNameTheirIdsInTheDebugLines) {
  Game& game = Launch();
  std::vector<std::string> names;
  for (const auto* step : game.manager->Steps()) names.push_back(step->ToString());
  EXPECT_EQ(names, (std::vector<std::string>{"<color=#fc8403>ID: 0 - TRIGGER_TUTORIAL</color>",
                                             "<color=#fc8403>ID: 10 - OPEN_WORKSHOP</color>",
                                             "<color=#fc8403>ID: 20 - RANGED_WEAPONS</color>",
                                             "<color=#fc8403>ID: 30 - INFO_BLUEPRINTS</color>"}));
  game.manager->UpdateCurrentStep(ID::INFO_BLUEPRINTS);
  EXPECT_EQ(Stored(), 30);
  // An id between two steps is ignored, and the current step remains 30.
  game.manager->UpdateCurrentStep(static_cast<ID>(25));  // no such step
  EXPECT_EQ(Current(), 30);
}

}  // namespace
}  // namespace burrow
