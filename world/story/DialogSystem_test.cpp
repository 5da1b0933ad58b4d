/*
 * Runs a DialogSystem in a small engine stepped frame by frame and checks which requests open, how
 * words and portraits appear, when a tap counts and what a close reports. Requests enter through
 * ShowDialog, ShowStoryDialog or the static game events; the outcome is read from results, OnOpen
 * and OnClose, the log and the stored use counts. Most box tests set dialogs, ask for one, let
 * game time pass and then tap, because a tap before the line is out changes nothing. The last
 * tests need no engine: they check the shipped dialogs file and the loader's errors.
 */
#include "world/story/DialogSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <set>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/PopupLayout.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/FileUtil.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/ui/RectTransform.h"

namespace burrow {
namespace {

using engine::ui::Image;
using engine::ui::Text;

// Speakers 0 and 1 of the box's lists.
constexpr const char* kAda = "Ada";
constexpr const char* kBo = "Bo";

// Lines and speakers are parallel lists. The lines are uids, not the words shown: the box's story
// source turns each into its text.
StoryCheckpointData Checkpoint(std::string uid, std::vector<std::string> lines,
                               std::vector<StoryCharacterData> speakers) {
  StoryCheckpointData checkpoint;
  checkpoint.UID = std::move(uid);
  checkpoint.Dialogs = std::move(lines);
  checkpoint.Characters = std::move(speakers);
  return checkpoint;
}

// Without speakers given, speaker 0 gets every line, so three parts make {0, 0, 0}. An empty left
// list puts every line at the right. A test that passes its own speakers supplies one per part.
DialogObjectData Moment(const std::string& id, int maxUses, std::vector<std::string> parts = {"Hello there"},
                        std::vector<int> speakers = {}, std::vector<bool> left = {}) {
  if (speakers.empty()) speakers.assign(parts.size(), 0);
  return {id, std::move(parts), std::move(speakers), maxUses, std::move(left), 0};
}

// Each test gets its own preference store, clock, engine and box. Tests that need other dialogs
// either replace the box or swap its list and load the state again.
class DialogBoxTest : public ::testing::Test {
 protected:
  DialogBoxTest() { box_ = &MakeBox(); }
  // The events are static and outlive the fixture, while the listeners capture locals of the test
  // body that are gone by now. They are removed here, before the members and with them the engine
  // are destroyed.
  ~DialogBoxTest() override {
    DialogSystem::OnOpen.RemoveAll(this);
    DialogSystem::OnClose.RemoveAll(this);
  }

  // A box laid out as the game's: its canvas, portraits, labels, line and marker. The next
  // launch of the game is a new one reading the same preferences.
  DialogSystem& MakeBox(std::vector<DialogObjectData> dialogs = {}) {
    using namespace layout;
    engine::GameObject& root = engine_.CreateObject("DialogSystem");
    // Kept inactive until the dialogs and references are set, so the box does not wake half
    // filled.
    root.SetActive(false);
    root.AddComponent<engine::ui::RectTransform>();
    root.AddComponent<engine::ui::Canvas>();
    auto& box = root.AddComponent<DialogSystem>();
    // An empty argument selects four dialogs that cover the limits: one use, none, no limit, and a
    // second one with a single use.
    box._dialogs = dialogs.empty() ? std::vector<DialogObjectData>{Moment("once", 1), Moment("never", 0),
                                                                    Moment("always", -1), Moment("other", 1)}
                                   : std::move(dialogs);
    box._characterNames = {kAda, kBo};
    box._characterSprites = {Sprite("ada"), Sprite("bo")};
    const auto portrait = [&root](const char* name, float x) {
      engine::GameObject& o = Child(root, name);
      // This is the portrait's resting place. A slide starts further out by the box's offset of
      // 500, so the left one comes from -300 - 500 = -800.
      Rect(o).set_anchoredPosition({x, 300});
      return o.AddComponent<Image>().refAs<Image>();
    };
    box._imgCharacterLeft = portrait("Left", -300);
    box._imgCharacter = portrait("Right", 300);
    box._txtCharacterName = Label(root, "Name").refAs<Text>();
    box._txtCharacterNameRight = Label(root, "NameRight").refAs<Text>();
    box._txtDialog = Label(root, "Line").refAs<Text>();
    box._imgNextDialog = Child(root, "Next").AddComponent<Image>().refAs<Image>();
    box._indicator = Child(root, "Hint").ref();
    root.SetActive(true);
    // The use counts come from the preference store in force at this moment, so a test with its
    // own store has to create it before it makes the box.
    box.LoadDialogsState();
    return box;
  }
  // The previous launch's box goes; a new one loads the stored counts.
  DialogSystem& Relaunch() {
    // The old box goes first: it is a singleton that follows static events, and two at once could
    // both answer the same one. References to the old box are dead after this.
    engine_.DestroyImmediate(box_->gameObject());
    box_ = &MakeBox();
    return *box_;
  }
  // Steps whole frames until the time is covered. The 1e-9 keeps rounding in the summed t from
  // adding a frame: 0.25 s at 1/60 takes 15 steps, not 16.
  void Seconds(double seconds, double frame = 1.0 / 60) {
    for (double t = 0; t + 1e-9 < seconds; t += frame) engine_.Step(frame);
  }
  // Reads whatever the box shows to its end.
  void ReadThrough(DialogSystem& box) {
    // Two seconds outlast the test lines (seven words at 0.25 s take 1.75 s), so each tap finds
    // its line finished. Twenty rounds bound the loop, so a box that does not close fails the test
    // instead of hanging it. On an empty box nothing happens, which lets callers use this after a
    // refused request too.
    for (int guard = 0; guard < 20 && box.IsDialogVisible(); ++guard) {
      Seconds(2);
      box.Next();
    }
    // A fatal assertion in a helper leaves only the helper; the calling test continues.
    ASSERT_FALSE(box.IsDialogVisible());
  }
  // Asks the canvas rather than the box's own visible flag, so the two can be checked apart.
  bool Shown() { return box_->GetComponent<engine::ui::Canvas>()->enabled(); }
  std::string Line() { return box_->_txtDialog->text; }

  // Declared before the engine, so it exists when the constructor makes the box and is still there
  // when the engine is destroyed.
  engine::ScopedPreferenceStore prefs_;
  std::shared_ptr<engine::ManualClock> clock_ = std::make_shared<engine::ManualClock>();
  // Built from clock_, which therefore has to be declared above it.
  engine::Engine engine_{clock_};
  // Not owned: the engine holds the object. Whoever destroys the box has to point this at the new
  // one.
  DialogSystem* box_ = nullptr;
};

// Follows the count through memory, the store and a profile clean. "once" runs twice: without the
// last relaunch the living box has to forget its count, with it the stored count has to be gone as
// well.
TEST_F(DialogBoxTest, UseLimitsHoldAcrossLaunchesAndAProfileClean) {
  struct Case {
    const char* id;
    bool relaunchAfterClean;
    // Opened or not on each request: two requests, a relaunch, two more, a profile clean (and
    // a relaunch when told), two more.
    std::vector<bool> opened;
    // "always" ends at 2 although it opened six times: the clean drops the first four uses and the
    // last two are counted afresh. "never" is refused before a use is counted, so no key appears.
    int storedAtEnd;  // -1: none stored
  };
  const Case cases[] = {
      {"once", false, {true, false, false, false, true, false}, 1},
      {"once", true, {true, false, false, false, true, false}, 1},
      {"never", true, {false, false, false, false, false, false}, -1},
      {"always", false, {true, true, true, true, true, true}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + (c.relaunchAfterClean ? ", relaunched after the clean" : ""));
    // A store per case keeps the uses of the first "once" row from spending the second. It comes
    // before Relaunch because the new box loads its counts while it is made.
    engine::ScopedPreferenceStore prefs;
    DialogSystem* box = &Relaunch();
    engine::LogCapture log;
    std::vector<bool> opened;
    const auto ask = [&] {
      const DialogShowResult result = box->ShowDialog(c.id);
      opened.push_back(result == DialogShowResult::Opened);
      // Holds only because ReadThrough empties the box after each request; otherwise a refused
      // request would still find a dialog visible.
      EXPECT_EQ(result == DialogShowResult::Opened, box->IsDialogVisible());
      if (result != DialogShowResult::Opened) {
        EXPECT_EQ(result, DialogShowResult::Spent);
      }
      ReadThrough(*box);
    };
    ask();
    ask();
    box = &Relaunch();
    ask();
    ask();
    GameEvents::OnPlayerProfileWasCleaned.Invoke();
    if (c.relaunchAfterClean) box = &Relaunch();
    ask();
    ask();
    EXPECT_EQ(opened, c.opened);
    // The dialog's id is itself the preference key, and -1 is the default that stands for a
    // missing key.
    EXPECT_EQ(prefs.store().GetInt(c.id, -1), c.storedAtEnd);
    // A spent or a never-shown dialog is refused in silence.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  }
}

// Either kind of dialog blocks a game-moment request. The refusal has to leave no trace: no stored
// use and nothing queued for later.
TEST_F(DialogBoxTest, ARequestWhileTheBoxIsTakenIsDroppedWithoutAUse) {
  struct Case {
    const char* name;
    bool story;  // else a game-moment dialog takes the box
  };
  for (const Case& c : {Case{"game moment", false}, Case{"story", true}}) {
    SCOPED_TRACE(c.name);
    engine::ScopedPreferenceStore prefs;
    DialogSystem& box = Relaunch();
    if (c.story) {
      box.ShowStoryDialog(Checkpoint("cp", {"l1"}, {StoryCharacterData{"a", kAda, "", false}}));
    } else {
      ASSERT_EQ(box.ShowDialog("always"), DialogShowResult::Opened);
    }
    std::vector<std::string> closes;
    // Added after the first dialog has opened and removed at the end of the round, because closes
    // lives for one round only and the listener holds a reference to it.
    DialogSystem::OnClose.Add(this, [&closes](const std::string& id) { closes.push_back(id); });
    engine::LogCapture log;
    EXPECT_EQ(box.ShowDialog("once"), DialogShowResult::Busy);
    EXPECT_TRUE(log.Contains("There's already a dialog! Ignore </b>: [once]", engine::LogLevel::Warning));
    EXPECT_FALSE(prefs.store().HasKey("once"));
    ReadThrough(box);
    // Not queued: the box stays empty after the first closes, and "once" is still unused.
    EXPECT_EQ(closes, (std::vector<std::string>{c.story ? "" : "always"}));
    // The dialog allows a single use, so its opening now proves that the refused request did not
    // consume it.
    EXPECT_EQ(box.ShowDialog("once"), DialogShowResult::Opened);
    DialogSystem::OnClose.RemoveAll(this);
  }
}

TEST_F(DialogBoxTest, AnUnknownIdIsRefusedWithAWarning) {
  engine::LogCapture log;
  EXPECT_EQ(box_->ShowDialog("nosuch"), DialogShowResult::Unknown);
  EXPECT_TRUE(log.Contains("Dialog: [nosuch] not found!", engine::LogLevel::Warning));
  EXPECT_FALSE(Shown());
}

// Sends each dialogue through the event, as the tutorial does, and reads the answer from the
// result passed by reference. The rows with an empty id, UNDEFINED and the raw value 7, have to
// open nothing.
TEST_F(DialogBoxTest, ThePowerupTutorialsDialoguesOpenTheirDialogsAndMapBack) {
  using D = PowerupTutorialDialogues;
  struct Case {
    D dialogue;
    const char* id;  // "" asks for nothing
  };
  const Case cases[] = {{D::SUPPLIES_START_BUILD, "POWERUP_TUTORIAL_ZERO_DIALOG"},
                        {D::SUPPLIES_READY, "POWERUP_TUTORIAL_FIRST_DIALOG"},
                        {D::SUPPLIES_OPEN, "POWERUP_TUTORIAL_SECOND_DIALOG"},
                        {D::POWERUP_INFO, "POWERUP_TUTORIAL_THIRD_DIALOG"},
                        {D::POWERUP_SPEED_UP, "POWERUP_TUTORIAL_FOURTH_DIALOG"},
                        {D::POWERUP_EQUIP, "POWERUP_TUTORIAL_FIFTH_DIALOG"},
                        {D::UNDEFINED, ""},
                        {static_cast<D>(7), ""}};
  // Each dialog gets a single use, which the spent request at the end of the test relies on.
  std::vector<DialogObjectData> dialogs;
  for (const Case& c : cases) {
    if (*c.id) dialogs.push_back(Moment(c.id, 1));
  }
  engine_.DestroyImmediate(box_->gameObject());
  box_ = &MakeBox(dialogs);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Starts as Unknown, the answer expected when a value asks for nothing, so such a request may
    // leave it untouched.
    DialogShowResult result = DialogShowResult::Unknown;
    PowerupTutorialDialogEvents::ShowTutorialDialog.Invoke(c.dialogue, result);
    EXPECT_EQ(result, *c.id ? DialogShowResult::Opened : DialogShowResult::Unknown);
    EXPECT_EQ(box_->VisibleDialogID(), c.id);
    EXPECT_EQ(DialogSystem::GetPowerupDialogStep(c.id), static_cast<int>(*c.id ? c.dialogue : D::UNDEFINED));
    if (*c.id) ReadThrough(*box_);
  }
  // The answer is the box's own: a second request of a dialog shown once is refused as spent.
  DialogShowResult again = DialogShowResult::Opened;
  // The result starts as Opened here, so Spent can only come from the box writing its own answer.
  PowerupTutorialDialogEvents::ShowTutorialDialog.Invoke(D::POWERUP_INFO, again);
  EXPECT_EQ(again, DialogShowResult::Spent);
  EXPECT_EQ(DialogSystem::GetPowerupDialogStep("POWERUP_TUTORIAL_SIXTH_DIALOG"), 0);
}

// Unlike an ordinary request, a tutorial's refused dialog is remembered and opens when the current
// one closes.
TEST_F(DialogBoxTest, APvpTutorialDialogAskedWhileAnotherShowsComesWhenThatOneCloses) {
  engine_.DestroyImmediate(box_->gameObject());
  box_ = &MakeBox({Moment("other", -1), Moment("PVP_TUTORIAL_SECOND_DIALOG", -1)});
  std::vector<std::string> closed;
  DialogSystem::OnClose.Add(this, [&closed](std::string id) { closed.push_back(id); });
  ASSERT_EQ(box_->ShowDialog("other"), DialogShowResult::Opened);
  PvpEvents::ShowTutorialDialog.Invoke(PVPTutorialSteps::SECOND_DIALOG);
  EXPECT_EQ(box_->VisibleDialogID(), "other") << "the box is taken";
  // ReadThrough would not do here: the waiting dialog opens during the close, so the box stays
  // visible and the helper would read that one away too. This loop ends at the first close.
  for (int guard = 0; guard < 20 && closed.empty(); ++guard) {
    Seconds(2);
    box_->Next();
  }
  EXPECT_EQ(closed, std::vector<std::string>{"other"});
  ASSERT_EQ(box_->VisibleDialogID(), "PVP_TUTORIAL_SECOND_DIALOG") << "the tutorial's dialog comes next";
  ReadThrough(*box_);
  EXPECT_EQ(closed, (std::vector<std::string>{"other", "PVP_TUTORIAL_SECOND_DIALOG"}));
  // Both dialogs have no use limit, so if the remembered id were not cleared, the tutorial's
  // dialog would open again after this one.
  ASSERT_EQ(box_->ShowDialog("other"), DialogShowResult::Opened);
  ReadThrough(*box_);
  EXPECT_FALSE(box_->IsDialogVisible()) << "asked for once";
}

TEST_F(DialogBoxTest, WordsComeOutOnGameTimeAndTapsWaitForTheLastOne) {
  DialogSystem& box = *box_;
  box._dialogs = {Moment("talk", -1, {"one two three", "four"})};
  // The box finds dialogs through a map of pointers, so after _dialogs is replaced the state has
  // to be loaded again before anything is asked for.
  box.LoadDialogsState();
  int opens = 0;
  DialogSystem::OnOpen.Add(this, [&opens] { ++opens; });
  ASSERT_EQ(box.ShowDialog("talk"), DialogShowResult::Opened);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Line(), "one ");
  EXPECT_FALSE(box._imgNextDialog->enabled());

  // Game time stopped: the reveal stands still.
  engine_.set_timeScale(0);
  // Frames still run here; only game time is frozen, which separates a reveal on game time from
  // one that counts frames or real time.
  Seconds(1);
  EXPECT_EQ(Line(), "one ");
  engine_.set_timeScale(1);

  Seconds(0.3);
  EXPECT_EQ(Line(), "one two ");
  Seconds(0.2);  // 0.5 s: every word out, the last one's wait still running
  EXPECT_EQ(Line(), "one two three");
  // This tap falls between 0.5 and 0.75 s: the text is complete but the tap is dropped, not kept
  // for later.
  box.Next();
  EXPECT_EQ(Line(), "one two three");
  EXPECT_FALSE(box.CanClose());
  EXPECT_FALSE(box._imgNextDialog->enabled());

  Seconds(0.25);  // 0.75 s
  EXPECT_TRUE(box.CanClose());
  EXPECT_TRUE(box._imgNextDialog->enabled());
  box.Next();
  EXPECT_EQ(Line(), "four");
  EXPECT_FALSE(box.CanClose());
  EXPECT_EQ(opens, 1);  // a later line of a game moment raises nothing
}

// With the reveal off the whole line is there at once and _delayToClose alone holds back the tap:
// with a delay of 1 s a tap at 0.9 s is ignored and one at 1.1 s moves on.
TEST_F(DialogBoxTest, WithoutTheRevealATapWaitsForTheDelay) {
  DialogSystem& box = *box_;
  box._showDialogAnimated = false;
  box._delayToClose = 1;
  box._dialogs = {Moment("talk", -1, {"one two three", "four"})};
  box.LoadDialogsState();
  box.ShowDialog("talk");
  EXPECT_EQ(Line(), "one two three");
  Seconds(0.9);
  box.Next();
  EXPECT_EQ(Line(), "one two three");
  Seconds(0.2);
  box.Next();
  EXPECT_EQ(Line(), "four");
  // The delay starts over with each line, so the time already waited on the first does not count
  // for the second.
  EXPECT_FALSE(box.CanClose());
  Seconds(1.1);
  EXPECT_TRUE(box.CanClose());
}

// The name stands opposite its portrait: a speaker at the left uses _txtCharacterNameRight, one at
// the right _txtCharacterName. The last row has no side for its line and falls to the right.
TEST_F(DialogBoxTest, TheSpeakersNameCrossesToTheOtherSide) {
  struct Case {
    const char* name;
    std::vector<bool> left;
    int speaker;
    bool atLeft;
    const char* shownName;
  };
  const Case cases[] = {
      {"left", {true}, 0, true, kAda},
      {"right", {false}, 1, false, kBo},
      {"no side entry", {}, 1, false, kBo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogSystem& box = Relaunch();
    box._dialogs = {Moment("talk", -1, {"hi"}, {c.speaker}, c.left)};
    box.LoadDialogsState();
    box.ShowDialog("talk");
    EXPECT_EQ(box._imgCharacterLeft->enabled(), c.atLeft);
    EXPECT_EQ(box._imgCharacter->enabled(), !c.atLeft);
    const Image& portrait = c.atLeft ? *box._imgCharacterLeft : *box._imgCharacter;
    EXPECT_EQ(portrait.sprite, box._characterSprites[static_cast<size_t>(c.speaker)]);
    const Text& named = c.atLeft ? *box._txtCharacterNameRight : *box._txtCharacterName;
    const Text& other = c.atLeft ? *box._txtCharacterName : *box._txtCharacterNameRight;
    EXPECT_EQ(named.text, c.shownName);
    EXPECT_TRUE(named.enabled());
    EXPECT_FALSE(other.enabled());
  }
}

// The fixture has speakers 0 and 1, so 2 is just past the end and -1 below the start. Either costs
// an error in the log, but the line still shows and can be read to its close.
TEST_F(DialogBoxTest, ASpeakerOutsideTheListsShowsTheLineWithoutPortrait) {
  for (int speaker : {2, -1}) {
    SCOPED_TRACE(speaker);
    DialogSystem& box = Relaunch();
    box._dialogs = {Moment("talk", -1, {"alone"}, {speaker})};
    box.LoadDialogsState();
    engine::LogCapture log;
    ASSERT_EQ(box.ShowDialog("talk"), DialogShowResult::Opened);
    EXPECT_TRUE(log.Contains("no speaker with index " + std::to_string(speaker), engine::LogLevel::Error));
    EXPECT_FALSE(box._imgCharacterLeft->enabled());
    EXPECT_FALSE(box._imgCharacter->enabled());
    EXPECT_FALSE(box._txtCharacterName->enabled());
    EXPECT_FALSE(box._txtCharacterNameRight->enabled());
    Seconds(0.3);
    EXPECT_EQ(Line(), "alone");
    ReadThrough(box);
  }
}

// Both lines speak from the left, so the same portrait serves both and a second slide would show
// as a jump back to -800.
TEST_F(DialogBoxTest, TheFirstLineSlidesItsSpeakerInAndLaterLinesDoNot) {
  DialogSystem& box = *box_;
  box._dialogs = {Moment("talk", -1, {"a", "b"}, {0, 1}, {true, true})};
  box.LoadDialogsState();
  auto& left = *box._imgCharacterLeft->GetComponent<engine::ui::RectTransform>();
  box.ShowDialog("talk");
  EXPECT_FLOAT_EQ(left.anchoredPosition().x, -800);
  // At 0.1 s of the 0.25 s slide the portrait is under way; after the next wait, at 0.35 s, it has
  // arrived and the one-word line can be tapped on.
  Seconds(0.1);
  EXPECT_GT(left.anchoredPosition().x, -800);
  EXPECT_LT(left.anchoredPosition().x, -300);
  Seconds(0.25);
  EXPECT_FLOAT_EQ(left.anchoredPosition().x, -300);
  box.Next();
  EXPECT_FLOAT_EQ(left.anchoredPosition().x, -300);
  // Looks again a few frames later, in case a slide were to begin only after the tap.
  Seconds(0.05);
  EXPECT_FLOAT_EQ(left.anchoredPosition().x, -300);
}

// The refused request in the middle must raise no close, and the story's close must carry ""
// rather than the id left from the dialog before it.
TEST_F(DialogBoxTest, CloseCarriesTheShownDialogsIdAndNothingAfterAStory) {
  std::vector<std::string> closes;
  DialogSystem::OnClose.Add(this, [&closes](const std::string& id) { closes.push_back(id); });
  box_->ShowDialog("once");
  ReadThrough(*box_);
  box_->ShowDialog("once");  // spent: refused
  box_->ShowStoryDialog(Checkpoint("cp", {"l1"}, {StoryCharacterData{"a", kAda, "", true}}));
  ReadThrough(*box_);
  EXPECT_EQ(closes, (std::vector<std::string>{"once", ""}));
}

TEST_F(DialogBoxTest, DuringTheShowOffNoTapMovesOn) {
  box_->ShowDialog("always");
  // Two words are out and waited for after 0.5 s, so from here on only the show-off can be what
  // stops the tap.
  Seconds(1);
  GameEvents::OnShowOffStarts.Invoke();
  engine::LogCapture log;
  box_->Next();
  EXPECT_TRUE(box_->IsDialogVisible());
  EXPECT_TRUE(log.Contains("Show of is started and not finish yet"));
  GameEvents::OnStartGameFromShowOff.Invoke();
  box_->Next();
  EXPECT_FALSE(box_->IsDialogVisible());
}

// Closes a dialog at its second line, while that line's wait is still running. Reopened, it has to
// begin at the first line and step on by one, with no leftover from the interrupted reading.
TEST_F(DialogBoxTest, ClosingFromOutsideResetsTheBoxForTheNextRequest) {
  DialogSystem& box = *box_;
  box._dialogs = {Moment("talk", -1, {"first", "second"}), Moment("next", -1, {"again"})};
  box.LoadDialogsState();
  std::vector<std::string> closes;
  DialogSystem::OnClose.Add(this, [&closes](const std::string& id) { closes.push_back(id); });
  box.ShowDialog("talk");
  Seconds(1);
  box.Next();
  EXPECT_EQ(Line(), "second");
  GameEvents::OnCloseDialogFromOutside.Invoke();
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(box.IsDialogVisible());
  EXPECT_EQ(closes, (std::vector<std::string>{"talk"}));
  ASSERT_EQ(box.ShowDialog("talk"), DialogShowResult::Opened);
  EXPECT_EQ(Line(), "first");
  Seconds(1);
  box.Next();
  EXPECT_EQ(Line(), "second");
}

// Puts the uid into the text, so a test can see which line was looked up, and keeps the reported
// checkpoints in order.
class FakeStory : public StoryDialogSource {
 public:
  std::string GetDialogTextBasedOnUID(const std::string& uid) const override { return "text of " + uid; }
  void DialogHasFinished(const StoryCheckpointData& checkpoint) override { finished.push_back(checkpoint.UID); }
  std::vector<std::string> finished;
};

TEST_F(DialogBoxTest, AStoryCheckpointPlaysEveryLineAndReportsItsEnd) {
  FakeStory story;
  box_->story = &story;
  int opens = 0;
  DialogSystem::OnOpen.Add(this, [&opens] { ++opens; });
  // The default-built speaker in the middle stands for a line without character data.
  StoryCheckpointData checkpoint = Checkpoint("cp_gym", {"l1", "l2", "l3"},
                                              {StoryCharacterData{"a", kAda, "", true}, StoryCharacterData{},
                                               StoryCharacterData{"b", kBo, "", false}});
  engine::LogCapture log;
  box_->ShowStoryDialog(checkpoint);
  Seconds(1);
  EXPECT_EQ(Line(), "text of l1");
  EXPECT_EQ(box_->_txtCharacterNameRight->text, kAda);
  box_->Next();
  // The second line has no speaker: the first stays and the next tap moves on.
  EXPECT_TRUE(log.Contains("Character preview data is null - checkpoint: cp_gym", engine::LogLevel::Error));
  EXPECT_EQ(Line(), "text of l1");
  // No time passes before this tap: the skipped line starts no reveal and no new wait, so the box
  // still accepts it.
  box_->Next();
  Seconds(1);
  EXPECT_EQ(Line(), "text of l3");
  EXPECT_EQ(box_->_txtCharacterName->text, kBo);
  EXPECT_TRUE(story.finished.empty());
  // The report comes with the tap that closes the last line, not when that line has finished
  // appearing.
  box_->Next();
  EXPECT_EQ(story.finished, (std::vector<std::string>{"cp_gym"}));
  EXPECT_FALSE(box_->IsDialogVisible());
  EXPECT_EQ(opens, 2);  // every story line shown opens again

  // Closed from outside, a checkpoint is not reported read; one without lines closes at once.
  box_->ShowStoryDialog(checkpoint);
  GameEvents::OnCloseDialogFromOutside.Invoke();
  // With no line to wait for, the checkpoint is reported and closed inside this call, without a
  // tap.
  box_->ShowStoryDialog(Checkpoint("empty", {}, {}));
  EXPECT_EQ(story.finished, (std::vector<std::string>{"cp_gym", "empty"}));
  EXPECT_FALSE(box_->IsDialogVisible());
  // The fake lives in the test body and the box outlives it until the fixture goes, so the pointer
  // is cleared first.
  box_->story = nullptr;
}

// ---- the dialogs file

TEST(DialogsFile, HoldsEveryMomentWithAValidSpeakerPerLine) {
  const DialogsData data = DialogSystem::LoadDialogs(std::string(BURROW_DATA_DIR) + "/world/dialogs.json");
  std::set<std::string> ids;
  for (const DialogObjectData& dialog : data.dialogs) {
    ids.insert(dialog.id);
    for (int speaker : dialog.characterSpriteIndexes) {
      EXPECT_TRUE(speaker >= 0 && static_cast<size_t>(speaker) < data.characters.size()) << dialog.id;
    }
    EXPECT_NE(dialog.maxUses, 0) << dialog.id << " would never show";
  }
  for (const char* id :
       {"START_GAME", "AFTER_FIRST_UPGRADE", "COMMAND_CENTER_UPGRADE_UNLOCKS", "FIRST_TIME_BUILDING_GYM",
        "FIRST_UPGRADE_COMPLETED", "FIRST_TIME_AT_GLOBAL_VIEW", "FIRST_GOAL_REACHED", "FIRST_PRE_BATTLE",
        "FIRST_CLOSE_WIN_BATTLE_POPUP", "FIRST_WIN_BATTLE_REWARD_UNITS", "FIRST_TIME_OPEN_ZIZERIZ_AFTER_GOING_BACK",
        "FIRST_TIME_BUILDING_DINNER_HALL", "FIRST_TIME_EVENT_OCURRED", "FIRST_TIME_WIN_BATTLE_BUT_UNITS_DIE",
        "FIRST_TIME_MOVE_UNIT_AT_GYM", "FIRST_TIME_MOVE_UNIT_AT_DINNER_HALL", "FIRST_TIME_MOVE_UNIT_AT_PRINT_SHOP",
        "FIRST_TIME_ITEM_FIGHTER_ATTRIBUTE_NOT_ALLOWED", "FIGHTER_LEVEL_UP_COLLECT_GYM_MAX_LEVEL",
        "FIGHTER_LEVEL_UP_COLLECT", "FOOD_IS_NOT_ENOUGH_FOR_BATTLE", "CURRENT_EVENT_HAS_FINISHED_WHILE_PLAYER_OFF",
        "CURRENT_EVENT_WHERE_EXPLORER_TEAM_IS_HAS_FINISHED", "ITEM_BROKEN_AFTER_BATTLE", "SHOWOFF_BACK_TO_ZIZERIZ",
        "SHOWOFF_EXPLORERS_DIED", "SHOWOFF_START_BATTLE", "FIRST_TIME_LOSE_BATTLE", "START_BUILDING_REPAIR_WORKSHOP",
        "FINISH_BUILDING_REPAIR_WORKSHOP", "RESUME_REPAIR_WORKSHOP_TUTORIAL", "SPEED_UP_REPAIR_TUTORIAL",
        "PVP_TUTORIAL_FIRST_DIALOG", "PVP_TUTORIAL_SECOND_DIALOG", "PVP_TUTORIAL_THIRD_DIALOG",
        "PVP_TUTORIAL_FOURTH_DIALOG", "PVP_TUTORIAL_FIFTH_DIALOG", "POWERUP_TUTORIAL_ZERO_DIALOG",
        "POWERUP_TUTORIAL_FIRST_DIALOG", "POWERUP_TUTORIAL_SECOND_DIALOG", "POWERUP_TUTORIAL_THIRD_DIALOG",
        "POWERUP_TUTORIAL_FOURTH_DIALOG", "POWERUP_TUTORIAL_FIFTH_DIALOG", "FTUE_FINALIZATION",
        "FIRST_TIME_MISSIONS_OPEN", "FIRST_TIME_CLAIM_MISSION_REWARD_WITH_ITEMS", "FIRST_TIME_EQUIP_UNITS",
        "BEFORE_GOING_SECOND_BATTLE", "FIRST_GO_BACK_TO_GLOBAL_VIEW", "FIRST_TIME_ZIZERIZ_ROTATION",
        "FIRST_TIME_MARKET", "FIRST_TIME_EMPTY_BUILDING_SLOT", "SPEED_UP_REMEMBER",
        "RECOLLECT_RESOURCES_FROM_BACKPACK", "FIRST_TIME_ZIZERIZ_MODULE_MONEY_PRODUCTION_RECOLLECTION", "FIRST_CRATE",
        "START_BUILDING_TRAINING_MODULE", "CRAFTING_INFO", "CRAFTING_BLUEPRINTS"}) {
    // A non-fatal check, so one run names every missing id.
    EXPECT_TRUE(ids.count(id)) << id;
  }
  for (const DialogObjectData& dialog : data.dialogs) {
    // The crafting tutorial plays it in two of its steps.
    if (dialog.id == "CRAFTING_INFO") {
      // With a single use the second of those steps would be refused as spent.
      EXPECT_TRUE(dialog.maxUses < 0 || dialog.maxUses >= 2);
    }
  }
}

// Invasion events name their dialogs in a data file of their own; this ties the two files
// together.
TEST(DialogsFile, HoldsTheDialogOfEveryInvasion) {
  const DialogsData data = DialogSystem::LoadDialogs(std::string(BURROW_DATA_DIR) + "/world/dialogs.json");
  std::set<std::string> ids;
  for (const DialogObjectData& dialog : data.dialogs) ids.insert(dialog.id);
  bool missing = false;
  std::string error;
  const auto text = engine::ReadWholeFile(std::string(BURROW_DATA_DIR) + "/title-data/invasionEventData.json", missing, error);
  ASSERT_TRUE(text) << error;
  const engine::json::Value invasions = engine::json::ParseValue(*text);
  int events = 0;
  for (const engine::json::Value& event : invasions["eventConfigs"]) {
    const std::string id = event["dialog_id"].get<std::string>();
    EXPECT_TRUE(ids.count(id)) << id;
    ++events;
  }
  // Without this an empty event list would pass, as the loop would have checked nothing.
  EXPECT_GT(events, 0);
}

// Each text breaks one rule of the loader. The row without a line has an empty speaker list too,
// so the counts agree at 0 and only the missing line is left to complain about.
TEST(DialogsFile, AnInconsistentFileIsAClearError) {
  struct Case {
    const char* name;
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"twice", R"({"dialogs":[{"id":"A","parts":["x"],"characterSpriteIndexes":[0]},
                               {"id":"A","parts":["y"],"characterSpriteIndexes":[0]}]})",
       "the id A twice"},
      {"no line", R"({"dialogs":[{"id":"A","parts":[],"characterSpriteIndexes":[]}]})", "A has no line"},
      {"speakers short", R"({"dialogs":[{"id":"A","parts":["x","y"],"characterSpriteIndexes":[0]}]})",
       "A needs one speaker per line"},
      {"not json", "{", "dialogs: "},
  };
  // One path serves all the cases, each overwriting the file of the one before.
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "burrow_dialogs_test.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    ASSERT_TRUE(engine::WriteFileAtomically(path, c.text, error)) << error;
    // Caught by hand rather than with EXPECT_THROW, because the message has to name the problem as
    // well.
    try {
      DialogSystem::LoadDialogs(path.string());
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
  }
  std::filesystem::remove(path);
  // The file has just been removed, so this covers the missing one: it throws too, rather than
  // yielding empty data.
  EXPECT_THROW(DialogSystem::LoadDialogs(path.string()), std::runtime_error);
}

}  // namespace
}  // namespace burrow
