/*
 * Drives the power-up tutorial through the game's global events and checks the step it reaches,
 * the value it stores and the dialogs, spotlight and signals it asks for. TutorialBed builds a
 * fresh engine, profile and room lookup, then Start writes the stored step and raises the game's
 * initialisation event. From there a test raises the events a player would cause, such as
 * selecting a room, closing a dialog or pressing the spotlight's button copy. Events, profile and
 * title data are static, so they outlive a bed, whose destructor has to undo what its constructor
 * set. Conditions that decide how the tutorial resumes must be in place before Start.
 */
#include "workshops/powerups/PowerupTutorialManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/ZizerizModuleData.h"
#include "backend/service/FakeCloud.h"
#include "core/GameEvents.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/ui/Controls.h"
#include "player/PlayerData.h"
#include "ui/services/UICallToAction.h"
#include "workshops/powerups/PowerupManager.h"
#include "workshops/powerups/PowerupScreenHooks.h"
#include "workshops/powerups/PowerupZizerizUI.h"
#include "world/story/DialogSystem.h"

namespace burrow {
namespace {

using Step = PowerupTutorialManager::PowerupTutorialStep;
using D = PowerupTutorialDialogues;
using Types = ZizerizModuleSettingData::ZizerizModuleTypes;
// A power of two, so the float holds the frame time exactly: 0.015625 s.
constexpr float kFrame = 1.0f / 64;
// Spelled out instead of taken from TUTORIAL_POWERUP_STEP_ID, so a change of the stored key, which
// would lose players' progress, fails these tests.
const std::string kKey = "tutorial_powerup_step";
constexpr int64_t kFuture = int64_t{1} << 50;  // still in production
constexpr int64_t kPast = 1;                   // stored

// The caller must keep the returned pointer while the room is in use: the events and the room
// lookup hand out a plain reference or pointer to it.
std::shared_ptr<ZizerizModuleData> Room(Types type) {
  auto settings = std::make_shared<ZizerizModuleSettingData>();
  settings->UID = "kind";
  settings->Type = type;
  auto room = std::make_shared<ZizerizModuleData>();
  room->LoadSettings(settings);
  room->CurrentLevel = 1;
  return room;
}

// A manager started from a stored step, a profile and the shelter's rooms. The dialog box is a
// stand-in that records the dialogues asked for and answers as told.
struct TutorialBed {
  // Builds everything the managers read when they start, but neither manager itself; Start adds
  // those, which leaves a test room to change the profile in between.
  TutorialBed() {
    MyProfile::sessionTicket = "TICKET";
    TitleData::cloudscriptVersion = -1;
    bed.engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    bed.engine.Step(kFrame);
    TitleData::powerupData.storageLimit = 9;
    TitleData::powerupData.equipSlotsPerLevel = {0, 1, 2, 3};
    PlayerProfile::playerPowerupsData.unlockedEquipSlots = 3;
    PlayerProfile::tutorialsStatesData = {};
    // Captures the bed and reads supplies at each call, so a room assigned after construction is
    // still found. Any other room type, or no assigned room, gives null.
    PowerupScreenHooks::roomOfType = [this](Types type) -> ZizerizModuleData* {
      return type == Types::SUPPLIES_WORKSHOP ? supplies.get() : nullptr;
    };
    PowerupScreenHooks::suppliesOpener = [this] { return opener; };
    spotlight = &UICallToAction::Build(bed.engine.CreateObject("UICallToAction"));
    opener = &bed.engine.CreateObject("Opener");
    opener->AddComponent<engine::ui::RectTransform>();
    opener->AddComponent<engine::ui::Button>();
    // With no answer set, result is left untouched, which is how a test plays the case where no
    // dialog box replied. The request is recorded either way.
    PowerupTutorialManager::ShowTutorialDialog.Add(this, [this](D d, DialogShowResult& result) {
      asked.push_back(d);
      if (answer) result = *answer;
    });
    PowerupTutorialManager::OnToggleRotationTutorial.Add(this, [this](bool free) { rotation.push_back(free); });
    PowerupTutorialManager::OnPowerupTutorialStart.Add(this, [this](bool on) { started.push_back(on); });
  }
  // The static events hold lambdas that capture this bed, and the table tests build one bed per
  // case, so a listener left behind would run on a destroyed object. Resetting the profile and
  // title data keeps one case's power-ups and flags out of the next.
  ~TutorialBed() {
    PowerupTutorialManager::ShowTutorialDialog.RemoveAll(this);
    PowerupTutorialManager::OnToggleRotationTutorial.RemoveAll(this);
    PowerupTutorialManager::OnPowerupTutorialStart.RemoveAll(this);
    PowerupScreenHooks::roomOfType = nullptr;
    PowerupScreenHooks::suppliesOpener = nullptr;
    PlayerProfile::playerPowerupsData = {};
    PlayerProfile::tutorialsStatesData = {};
    TitleData::powerupData = {};
  }
  // The game starts: the power-up manager initialises from the profile, the tutorial follows.
  void Start(std::optional<int> stored) {
    // The preference has to be written before the managers exist and the event fires, because that
    // is when the tutorial resumes. An empty value leaves the key absent, like a first launch.
    if (stored) engine::PlayerPrefs::SetInt(kKey, *stored);
    bed.engine.CreateObject("PowerupManager").AddComponent<PowerupManager>();
    tutorial = &bed.engine.CreateObject("PowerupTutorialManager").AddComponent<PowerupTutorialManager>();
    GameEvents::OnInitialized.Invoke();
  }
  // Tells an absent key from a stored 0: the first gives nullopt, the second 0. The resume table
  // relies on that difference in its first two rows.
  std::optional<int> Saved() const {
    if (!bed.prefs_.store().HasKey(kKey)) return std::nullopt;
    return bed.prefs_.store().GetInt(kKey, -1);
  }
  void Close(const std::string& id) { DialogSystem::OnClose.Invoke(id); }
  // Whether the spotlight points at the room panel's opener now.
  bool Spotlit() {
    // Looking costs two frames, so each call also moves the engine on by 2/64 s. Components with
    // an Update run in between.
    bed.engine.Step(kFrame);
    bed.engine.Step(kFrame);
    return spotlight->IsShowing() && spotlight->ButtonCopy() != nullptr;
  }
  // The step 20 of a player who built the room: the room selected, its dialog asked for.
  void AtOpenDialog(std::optional<DialogShowResult> reply) {
    // The reply and the room are set first because Start may look the room up and the selection
    // asks for the dialog immediately.
    answer = reply;
    supplies = Room(Types::SUPPLIES_WORKSHOP);
    Start(20);
    GameEvents::OnZizerizModuleSelected.Invoke(*supplies);
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller's own
    // checks still run and may fail as well.
    ASSERT_EQ(tutorial->CurrentStep(), Step::TAP_SUPPLIES_OPEN);
  }

  // The plain pointers below refer to objects in this bed's engine and are valid only as long as
  // it lives. Being declared first, it is built before and destroyed after the other members.
  testing::CloudTestBed bed;
  UICallToAction* spotlight = nullptr;
  engine::GameObject* opener = nullptr;
  std::shared_ptr<ZizerizModuleData> supplies;
  PowerupTutorialManager* tutorial = nullptr;
  std::optional<DialogShowResult> answer = DialogShowResult::Opened;
  std::vector<D> asked;
  // Each signal is appended in order, so a test compares the whole history and notices a repeated
  // or unexpected signal, not just the last value.
  std::vector<bool> rotation, started;
};

// GoogleTest makes a new fixture per test, so each TEST_F gets its own bed. The table tests use
// plain TEST and create a bed inside the loop to get the same isolation per row.
struct PowerupTutorialTest : ::testing::Test, TutorialBed {};

// A resumed tutorial goes back to a point the player can act on again. A stored 40 without the
// free production returns to 20 and waits for the room to be selected; 80 returns to 70 and waits
// for the workshop to open. Step 60 stays while the power-up is in production and becomes 70 once
// the queue is empty.
TEST(PowerupTutorial, AStartResumesByTheStoredStep) {
  struct Case {
    const char* name;
    std::optional<int> stored;
    bool room;
    bool queued;  // a power-up still in production
    int step;
    std::optional<int> saved;
    bool checkSelected, checkOpen, ended;
    bool skippedLog;
    // The default lets rows past the free production leave the value out; a row that needs the
    // production still unused must end in an explicit false.
    bool produced = true;  // the free production used (the server's flag)
  };
  const Case cases[] = {
      {"nothing stored, no room", std::nullopt, false, false, 0, std::nullopt, false, false, false, false, false},
      {"0 without the room", 0, false, false, 0, 0, false, false, false, false, false},
      {"0 with the room", 0, true, false, 20, 20, true, false, false, false, false},
      {"40", 40, true, false, 20, 20, true, false, false, false, false},
      // Before the free production, which the server says was used: nothing left to replay.
      {"0 with the room, produced", 0, true, false, 9999, 9999, false, false, false, false},
      {"50, produced", 50, true, false, 9999, 9999, false, false, false, false},
      {"60 producing", 60, true, true, 60, 60, false, true, false, false},
      {"60 produced", 60, true, false, 70, 70, false, true, false, true},
      {"80", 80, true, false, 70, 70, false, true, false, false},
      {"100", 100, true, false, 100, 100, false, false, true, false},
      {"completed", 9999, true, false, 9999, 9999, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TutorialBed t;
    // This flag alone separates the two rows that store 0 with a room: false resumes at 20, true
    // completes with 9999.
    PlayerProfile::tutorialsStatesData.powerupFirstProduction = c.produced;
    if (c.queued) PlayerProfile::playerPowerupsData.powerupStorage = {{"sniper_1", kFuture}};
    if (c.room) t.supplies = Room(Types::SUPPLIES_WORKSHOP);
    // Capturing starts before Start because the skip message is logged while the tutorial resumes.
    engine::LogCapture log;
    t.Start(c.stored);
    EXPECT_EQ(static_cast<int>(t.tutorial->CurrentStep()), c.step);
    EXPECT_EQ(t.Saved(), c.saved);
    EXPECT_EQ(t.tutorial->CheckModuleSelected(), c.checkSelected);
    EXPECT_EQ(t.tutorial->CheckOpenSupplies(), c.checkOpen);
    EXPECT_EQ(log.Contains("Powerup crafting ended. Skipping step"), c.skippedLog);
    // Only the end frees the rotation and unsubscribes; no dialog and no server call at start.
    EXPECT_EQ(t.rotation, c.ended ? std::vector<bool>{true} : std::vector<bool>{});
    // Only the row storing 100, a value no enumerator has, ends the tutorial here: rotation
    // records {true}, started records {false} and the handlers are gone, while the step stays 100.
    // The completed row sends no signals and stays subscribed.
    EXPECT_EQ(t.started, c.ended ? std::vector<bool>{false} : std::vector<bool>{});
    EXPECT_EQ(t.tutorial->Subscribed(), !c.ended);
    EXPECT_TRUE(t.asked.empty());
    EXPECT_TRUE(t.bed.cloud->calls.empty());
  }
}

// Each kind of ownership is paired with one flag: stored power-ups with the free production,
// equipped ones with the free speed-up. The rows set the other flag to the opposite value, so a
// check that looked at the wrong flag would fail. Owning nothing never skips, even with both flags
// false.
TEST(PowerupTutorial, PowerupsOwnedWithoutTheFreeOperationSkipTheTutorial) {
  struct Case {
    bool stored, equipped, firstProduction, firstSpeedUp;
    bool skip;
  };
  const Case cases[] = {
      {true, false, false, true, true},   // stored, production never free
      {true, false, true, false, false},  // stored after the free production
      {false, true, true, false, true},   // equipped, speed-up never free
      {false, true, false, true, false},  // equipped after the free speed-up
      {false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.stored << c.equipped << c.firstProduction << c.firstSpeedUp);
    TutorialBed t;
    if (c.stored) PlayerProfile::playerPowerupsData.powerupStorage = {{"sniper_1", kPast}};
    if (c.equipped) PlayerProfile::playerPowerupsData.powerupEquipped = {{"sniper_1", kPast}};
    PlayerProfile::tutorialsStatesData.powerupFirstProduction = c.firstProduction;
    PlayerProfile::tutorialsStatesData.powerupFirstSpeedUp = c.firstSpeedUp;
    t.Start(std::nullopt);
    EXPECT_EQ(t.tutorial->ShouldSkipTutorial(), c.skip);
    if (c.skip) {
      EXPECT_EQ(t.tutorial->CurrentStep(), Step::COMPLETED);
      EXPECT_EQ(t.Saved(), 9999);
    }
    // A skip reports to the server exactly once; without a skip, starting the game makes no call.
    EXPECT_EQ(t.bed.cloud->functions(),
              c.skip ? std::vector<std::string>{"PowerupTutorialFinished"} : std::vector<std::string>{});
    // A skip leaves the rotation, the camera and the subscriptions alone.
    EXPECT_TRUE(t.rotation.empty());
    EXPECT_TRUE(t.started.empty());
    EXPECT_TRUE(t.tutorial->Subscribed());
    EXPECT_TRUE(t.asked.empty());
  }
}

TEST(PowerupTutorial, BuildingTheWorkshopAsksForTheDialogAndItsCompletionWaitsForTheRoom) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*raise)(ZizerizModuleData&);
  };
  // All four ways of finishing a room must lead to the same step. Two of them also carry a cost,
  // 12 and 3, which must not change the outcome.
  const Case cases[] = {
      {"built", [](ZizerizModuleData& r) { GameEvents::OnZizerizModuleBuildingCompleted.Invoke(r); }},
      {"upgrade completed", [](ZizerizModuleData& r) { GameEvents::OnZizerizModuleRegularUpgradeCompleted.Invoke(r); }},
      {"instant", [](ZizerizModuleData& r) { GameEvents::OnZizerizModuleInstantUpgrade.Invoke(r, 12); }},
      {"speed-up", [](ZizerizModuleData& r) { GameEvents::OnZizerizModuleSpeedUpUpgrade.Invoke(r, 3); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TutorialBed t;
    t.Start(std::nullopt);
    const auto gym = Room(Types::TRAINING);
    const auto room = Room(Types::SUPPLIES_WORKSHOP);
    // The gym goes through the same events first, to show that the room's type is checked and not
    // merely that some room was built.
    GameEvents::OnZizerizModuleStartBuilding.Invoke(*gym);
    c.raise(*gym);
    EXPECT_TRUE(t.asked.empty());
    EXPECT_EQ(t.tutorial->CurrentStep(), Step::WAITING_SUPPLIES_BUILT);
    GameEvents::OnZizerizModuleStartBuilding.Invoke(*room);
    EXPECT_EQ(t.asked, std::vector<D>{D::SUPPLIES_START_BUILD});
    // Starting construction only asks for a dialog. The step and the wait for a selection change
    // when the building is finished.
    EXPECT_EQ(t.tutorial->CurrentStep(), Step::WAITING_SUPPLIES_BUILT);
    c.raise(*room);
    EXPECT_EQ(t.tutorial->CurrentStep(), Step::TAP_SUPPLIES);
    EXPECT_EQ(t.Saved(), 10);
    EXPECT_TRUE(t.tutorial->CheckModuleSelected());
    // Another room's selection does nothing; the workshop's starts step 20.
    GameEvents::OnZizerizModuleSelected.Invoke(*gym);
    EXPECT_EQ(t.tutorial->CurrentStep(), Step::TAP_SUPPLIES);
    GameEvents::OnZizerizModuleSelected.Invoke(*room);
    EXPECT_EQ(t.tutorial->CurrentStep(), Step::TAP_SUPPLIES_OPEN);
    EXPECT_EQ(t.Saved(), 20);
    EXPECT_EQ(t.asked, (std::vector<D>{D::SUPPLIES_START_BUILD, D::SUPPLIES_OPEN}));
    EXPECT_EQ(t.rotation, std::vector<bool>{false});
    EXPECT_EQ(t.started, std::vector<bool>{true});
  }
}

// The spotlight must wait for a dialog only if one will close. Opened waits for its own close and
// Busy for the box to become free; Spent, Unknown and no reply at all go straight to the
// spotlight, since no close event would come to continue the step.
TEST(PowerupTutorial, ARefusedDialogDoesNotLeaveTheStepWaiting) {
  struct Case {
    const char* name;
    std::optional<DialogShowResult> reply;  // none: no box answered
    bool spotlitAtOnce;
  };
  const Case cases[] = {{"opened", DialogShowResult::Opened, false},
                        {"spent", DialogShowResult::Spent, true},
                        {"unknown", DialogShowResult::Unknown, true},
                        {"no box", std::nullopt, true},
                        {"busy", DialogShowResult::Busy, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TutorialBed t;
    t.AtOpenDialog(c.reply);
    EXPECT_EQ(t.Spotlit(), c.spotlitAtOnce);
    EXPECT_EQ(t.asked.size(), 1u);
  }
}

TEST_F(PowerupTutorialTest, ABusyBoxIsAskedAgainWhenItClosesAndThatDialogsCloseGoesOn) {
  AtOpenDialog(DialogShowResult::Busy);
  // The reply changes before the box closes, so the second request succeeds. Left at Busy, the
  // step would go on waiting for another close.
  answer = DialogShowResult::Opened;
  Close("SOME_STORY_DIALOG");
  EXPECT_EQ(asked, (std::vector<D>{D::SUPPLIES_OPEN, D::SUPPLIES_OPEN}));
  EXPECT_FALSE(Spotlit());
  // After the retry has been opened, an unrelated close must neither ask a third time nor light
  // the spotlight; just the awaited dialog's own id continues the step.
  Close("OTHER_DIALOG");
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_FALSE(Spotlit());
  Close("POWERUP_TUTORIAL_SECOND_DIALOG");
  EXPECT_TRUE(Spotlit());
}

TEST_F(PowerupTutorialTest, OnlyTheCurrentStepsDialogStartsItsSpotlight) {
  engine::GameObject& producePanel = bed.engine.CreateObject("PRODUCE");
  producePanel.AddComponent<engine::ui::RectTransform>();
  auto& button = producePanel.AddComponent<engine::ui::Button>();
  // Only this button is set on the screen, because step 30 needs it as its spotlight target; the
  // screen checks its other references before using them.
  bed.engine.CreateObject("Supplies").AddComponent<PowerupZizerizUI>().openProductionPanelButton =
      button.refAs<engine::ui::Button>();
  AtOpenDialog(DialogShowResult::Opened);
  for (const char* other : {"POWERUP_TUTORIAL_THIRD_DIALOG", "POWERUP_TUTORIAL_FOURTH_DIALOG",
                            "POWERUP_TUTORIAL_FIFTH_DIALOG", "POWERUP_TUTORIAL_ZERO_DIALOG", ""}) {
    SCOPED_TRACE(other);
    Close(other);
    EXPECT_FALSE(Spotlit());
    EXPECT_EQ(tutorial->CurrentStep(), Step::TAP_SUPPLIES_OPEN);
  }
  Close("POWERUP_TUTORIAL_SECOND_DIALOG");
  ASSERT_TRUE(Spotlit());
  // The copy's press opens the workshop and moves on; the same dialog closing again does nothing.
  int opened = 0;
  // The listener captures a local variable by reference and the event is static, so it has to be
  // removed before the test ends.
  PowerupZizerizUI::OnOpenSuppliesWorkshopPopup.Add(this, [&opened] { ++opened; });
  spotlight->ButtonCopy()->GetComponent<engine::ui::Button>()->onClick.Invoke();
  PowerupZizerizUI::OnOpenSuppliesWorkshopPopup.RemoveAll(this);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(Saved(), 30);
  // Step 30 points at the production panel's button; the opener's dialog closing again changes nothing.
  ASSERT_TRUE(Spotlit());
  // The second dialog belongs to step 20. Closing it again at step 30 must neither repeat the
  // opener's press nor move the stored step.
  Close("POWERUP_TUTORIAL_SECOND_DIALOG");
  EXPECT_EQ(Saved(), 30);
  ASSERT_TRUE(Spotlit());
  spotlight->ButtonCopy()->GetComponent<engine::ui::Button>()->onClick.Invoke();
  EXPECT_EQ(Saved(), 40);
  // Step 30 asked for no dialog: its spotlight came up directly, and the next request was made on
  // reaching step 40.
  EXPECT_EQ(asked, (std::vector<D>{D::SUPPLIES_OPEN, D::POWERUP_INFO}));
}

// The step stored as 80 resumes at 70 and waits for the workshop to open, which asks for the equip
// dialog. When that closes there is no tile to point at, either because the screen shows none or
// because there is no screen, so the tutorial must finish rather than leave the player stuck.
TEST(PowerupTutorial, NoStoredTileToEquipEndsTheTutorialWithAnError) {
  struct Case {
    const char* name;
    bool screen;
  };
  for (const Case& c : {Case{"empty screen", true}, Case{"no screen", false}}) {
    SCOPED_TRACE(c.name);
    TutorialBed t;
    PlayerProfile::tutorialsStatesData.powerupFirstProduction = true;
    PlayerProfile::tutorialsStatesData.powerupFirstSpeedUp = true;
    if (c.screen) t.bed.engine.CreateObject("Supplies").AddComponent<PowerupZizerizUI>();
    t.supplies = Room(Types::SUPPLIES_WORKSHOP);
    t.Start(80);
    ASSERT_EQ(t.tutorial->CurrentStep(), Step::TAP_STORAGE_POWERUP);
    // The event stands for the player opening the workshop: a screen, if there is one, opens its
    // panel on it, and the tutorial asks for its dialog.
    PowerupZizerizUI::OnOpenSuppliesWorkshopPopup.Invoke();
    EXPECT_EQ(t.asked, std::vector<D>{D::POWERUP_EQUIP});
    engine::LogCapture log;
    t.Close("POWERUP_TUTORIAL_FIFTH_DIALOG");
    EXPECT_TRUE(log.Contains("no stored power-up to equip", engine::LogLevel::Error));
    EXPECT_EQ(t.tutorial->CurrentStep(), Step::COMPLETED);
    EXPECT_EQ(t.Saved(), 9999);
    EXPECT_FALSE(t.Spotlit());
    // Ending gives the shelter's rotation back and signals the end, each exactly once.
    EXPECT_EQ(t.rotation, std::vector<bool>{true});
    EXPECT_EQ(t.started, std::vector<bool>{false});
    EXPECT_FALSE(t.tutorial->Subscribed());
  }
}

TEST_F(PowerupTutorialTest, ResettingForgetsTheStoredStep) {
  Start(40);
  // The resume has already rewritten 40 as 20, so the reset below is tested against a key that
  // certainly exists.
  ASSERT_EQ(Saved(), 20);
  tutorial->ResetLocalTutorialData();
  EXPECT_EQ(tutorial->CurrentStep(), Step::WAITING_SUPPLIES_BUILT);
  // The key is removed, not set to 0, so the next launch looks like one with nothing stored.
  EXPECT_EQ(Saved(), std::nullopt);
}

}  // namespace
}  // namespace burrow
