/*
 * Drives the attack planner with a manual clock, a recording notification platform and a save
 * file. One half of the tests tunes the attack settings, finishes the PvP tutorial and calls
 * CreateAttacksQueue, then compares the saved times and outcomes with the scheduled notifications.
 * The other half puts a plan in the save file and reads it back through ProcessAttacksQueue, which
 * consumes it. The tutorial has to be finished before planning, since the planner otherwise
 * returns without touching the file.
 */
#include "pvp/COfflineAttacksManager.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <limits>
#include <optional>
#include <queue>
#include <string>
#include <vector>

#include "player/TutorialState.h"
#include "pvp/OfflineAttacksTestBed.h"

namespace burrow {
namespace {

using testing::OfflineAttacksTestBed;

// Adds readers for what the planner leaves behind: the notifications on the platform and the queue
// of due outcomes.
class OfflineAttacksPlanTest : public OfflineAttacksTestBed {
 protected:
  // The delays of the scheduled notifications, in seconds.
  std::vector<int64_t> Delays() const {
    std::vector<int64_t> delays;
    for (const auto& n : platformNotifications->scheduled) {
      // The face in the text picks the attack notices out from other reminders. A repelled attack
      // isn't counted here: the case with a win chance of 100 expects an empty list.
      if (n.body.find("\U0001F632") != std::string::npos) delays.push_back(n.intervalSeconds);
    }
    return delays;
  }
  // Takes the queue by value, so emptying it leaves the caller's queue as it was.
  static std::vector<bool> Drain(std::queue<bool> q) {
    std::vector<bool> v;
    for (; !q.empty(); q.pop()) v.push_back(q.front());
    return v;
  }
};

TEST_F(OfflineAttacksPlanTest, ThreeAttacksOneToTwoHoursApartNotifiedAtTheRunningSums) {
  FinishTheTutorial();
  struct Case {
    const char* name;
    float winChance;
    std::vector<bool> flags;
    std::vector<size_t> notified;  // the attacks with a notification
  } cases[] = {
      {"all flags on", 0, {true, true, true}, {0, 1, 2}},
      {"the middle flag off", 0, {true, false, true}, {0, 2}},
      {"one flag for three attacks", 0, {true}, {0}},
      {"no flags", 0, {}, {}},
      {"every attack repelled", 100, {true, true, true}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platformNotifications->scheduled.clear();
    log.Clear();
    // The count stays at three and the delay between 1 and 2 hours; the cases differ in the win
    // chance and the flags.
    Tune(3, 1, 2, c.winChance, c.flags);
    Clock().Advance(3600);  // each plan from its own moment
    const int64_t start = Now();
    attacks->CreateAttacksQueue();

    const std::vector<int64_t> times = Times();
    ASSERT_EQ(times.size(), 3u);
    int64_t previous = start;
    for (const int64_t t : times) {
      // The gaps are measured from one attack to the next, so the third may lie 3 to 6 hours after
      // the start while its own gap stays within 1 to 2.
      EXPECT_GE(t - previous, kHour);
      EXPECT_LE(t - previous, 2 * kHour);
      previous = t;
    }
    // Chances of 0 and 100 become thresholds of 0 and 1, so three equal outcomes are expected
    // whatever the seed draws.
    EXPECT_EQ(Outcomes(), std::vector<bool>(3, c.winChance == 100));
    // Each delay runs from the moment of planning to its attack, not from the attack before.
    const std::vector<int64_t> delays = Delays();
    ASSERT_EQ(delays.size(), c.notified.size());
    for (size_t k = 0; k < delays.size(); ++k) {
      // An attack without a notice still adds its delay to the sum. With the middle flag off and
      // gaps of 1, 2 and 1 hours, the second notice belongs to attack 2 and is due after 14400
      // seconds, not 7200. The tolerance of one second covers the step from milliseconds to whole
      // seconds.
      EXPECT_NEAR(static_cast<double>(delays[k]), static_cast<double>(times[c.notified[k]] - start) / 1000, 1.0);
    }
    // The planner logs this line once per attack, with or without a notice, so the count is three
    // even with no flags.
    size_t saved = 0;
    for (const auto& e : log.entries()) saved += e.text == "Saving an attack";
    EXPECT_EQ(saved, 3u);
  }
}

TEST_F(OfflineAttacksPlanTest, AnAttackDueAtOnceOrWithinHalfAMillisecondGetsNoNotification) {
  FinishTheTutorial();
  // 0x1.2a42fap-23 hours is exactly 0.5 ms in single precision: the even neighbour is 0.
  // Broken tuning (no number, or ages away) is logged and the attacks come at once.
  for (const float hours : {0.0f, 0x1.2a42fap-23f, std::numeric_limits<float>::quiet_NaN(), 1e30f}) {
    SCOPED_TRACE(hours);
    // Equal bounds leave the draw no room, so both attacks get exactly the delay under test.
    Tune(2, hours, hours, 0, {true, true});
    platformNotifications->scheduled.clear();
    const int64_t start = Now();
    attacks->CreateAttacksQueue();
    EXPECT_EQ(Times().size(), 2u);
    // The saved time rounds half a millisecond up where the notice's delay rounds it to 0, so two
    // attacks may move the last time by 2 ms.
    EXPECT_LE(Times().back() - start, 2);
    // Each half rounds down to 0, so the running sum stays 0: nothing to schedule.
    EXPECT_TRUE(Delays().empty());
    // Written as a negation because a comparison with NaN is false, which makes NaN count as
    // broken here. The log isn't cleared between rounds, so the two usable delays have to run
    // before the broken ones.
    EXPECT_EQ(log.Contains("is out of range; the attack comes at once", engine::LogLevel::Error), !(hours < 1));
  }
}

TEST_F(OfflineAttacksPlanTest, AnUnfinishedPvpTutorialKeepsTheLastPlan) {
  Tune(3, 1, 2, 50, {true, true, true});
  attacks->CreateAttacksQueue();
  EXPECT_FALSE(engine::SaveFile::HasKey(COfflineAttacksManager::kAttacksQueueKey));
  EXPECT_TRUE(platformNotifications->scheduled.empty());

  FinishTheTutorial();
  attacks->CreateAttacksQueue();
  ASSERT_EQ(Times().size(), 3u);
  Clock().Advance(60);  // a new plan replaces the old one
  Tune(2, 1, 2, 50, {true, true});
  attacks->CreateAttacksQueue();
  // Two times, not five: the new plan overwrites the list instead of adding to it.
  ASSERT_EQ(Times().size(), 2u);

  PlayerProfile::tutorialsStatesData.pvpTutorialState = "STARTED";
  engine.DestroyImmediate(tutorial->gameObject());
  // The old manager has taken in the finished tutorial, so a fresh one is needed for the planner
  // to see it as unfinished again.
  tutorial = &engine.CreateObject("PVPTutorialManager").AddComponent<PVPTutorialManager>();
  const std::vector<int64_t> kept = Times();
  Clock().Advance(60);
  // Four attacks differ from the two kept, so a plan made by mistake would show in the sizes.
  Tune(4, 1, 2, 50, {true, true, true, true});
  const size_t scheduled = platformNotifications->scheduled.size();
  attacks->CreateAttacksQueue();
  EXPECT_EQ(Times(), kept);
  EXPECT_EQ(Outcomes().size(), 2u);
  EXPECT_EQ(platformNotifications->scheduled.size(), scheduled);
}

TEST_F(OfflineAttacksPlanTest, FourPlannedAndARestartBetweenTheSecondAndThirdGiveTheFirstTwoOutcomes) {
  FinishTheTutorial();
  std::string pattern = (std::filesystem::temp_directory_path() / "burrow-attacks-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, so from here on pattern holds the real
  // directory, which is removed at the end.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::string path = (std::filesystem::path(pattern) / "savefile.json").string();
  Tune(4, 1, 2, 50, {true, true, true, true});
  // A seed whose first two outcomes differ, so that their order shows.
  std::vector<int64_t> times;
  std::vector<bool> outcomes;
  for (uint32_t seed = 1;; ++seed) {
    // Ends the search with a failure instead of looping forever if no seed gives two different
    // outcomes.
    ASSERT_LT(seed, 100u);
    engine::SharedRandom().InitState(seed);
    engine::ScopedSaveFile file(std::make_shared<engine::PreferenceStore>(path));
    attacks->CreateAttacksQueue();
    times = Times();
    outcomes = Outcomes();
    if (outcomes.size() == 4 && outcomes[0] != outcomes[1]) break;
  }
  // An attack is due only once its time has passed, not at that very millisecond. With times 100,
  // 200, 300 and 400, a clock at 200 gives the first outcome and at 201 the first two.
  struct Case {
    const char* name;
    int64_t now;
    std::vector<bool> due;
  } cases[] = {
      {"before the first", times[0] - 1, {}},
      {"at the second exactly", times[1], {outcomes[0]}},
      {"between the second and the third", times[1] + 1, {outcomes[0], outcomes[1]}},
      {"after all", times[3] + 1, outcomes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // The plan as the last trip to the background left it in the file.
      engine::ScopedSaveFile file(std::make_shared<engine::PreferenceStore>(path));
      // Written anew for each case, because reading the plan back deletes it from the file.
      engine::SaveFile::SetDateTimeList(COfflineAttacksManager::kAttacksQueueKey, times);
      engine::SaveFile::SetBoolList(COfflineAttacksManager::kAttacksResultsQueueKey, outcomes);
      ASSERT_TRUE(engine::SaveFile::Save());
    }
    // A second store on the same path has to load the plan from disk, as a restarted game would.
    engine::ScopedSaveFile restarted(std::make_shared<engine::PreferenceStore>(path));
    Clock().SetUtcMilliseconds(c.now);
    const std::optional<std::queue<bool>> due = attacks->ProcessAttacksQueue();
    // A plan with nothing due yet still gives a queue, an empty one; nullopt is kept for having no
    // usable plan.
    ASSERT_TRUE(due.has_value());
    EXPECT_EQ(Drain(*due), c.due);
    EXPECT_FALSE(engine::SaveFile::HasKey(COfflineAttacksManager::kAttacksQueueKey));
    EXPECT_FALSE(engine::SaveFile::HasKey(COfflineAttacksManager::kAttacksResultsQueueKey));
    // Opens the file once more to show that the deletion was saved, not just made in memory.
    EXPECT_FALSE(engine::PreferenceStore(path).HasKey(COfflineAttacksManager::kAttacksQueueKey));
    EXPECT_FALSE(attacks->ProcessAttacksQueue().has_value()) << "consumed";
  }
  std::filesystem::remove_all(pattern);
}

TEST_F(OfflineAttacksPlanTest, APlanMissingHalfOrUnreadableMeansNoAttacks) {
  struct Case {
    const char* name;
    bool times;
    bool outcomes;
    const char* garbage;  // stored as the times instead of a list
  } cases[] = {
      {"no outcomes", true, false, nullptr},
      {"no times", false, true, nullptr},
      {"unreadable times", false, true, "[1,2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.times) engine::SaveFile::SetDateTimeList(COfflineAttacksManager::kAttacksQueueKey, {1});
    if (c.outcomes) engine::SaveFile::SetBoolList(COfflineAttacksManager::kAttacksResultsQueueKey, {false});
    // Both keys exist in this case, so the planner gets past its key check and fails at parsing
    // the unclosed list.
    if (c.garbage) engine::SaveFile::SetString(COfflineAttacksManager::kAttacksQueueKey, c.garbage);
    Clock().Advance(60);
    EXPECT_FALSE(attacks->ProcessAttacksQueue().has_value());
    // With one key missing the planner returns before its own clean-up, so the leftover half is
    // removed here before the next case.
    engine::SaveFile::DeleteKey(COfflineAttacksManager::kAttacksQueueKey);
    engine::SaveFile::DeleteKey(COfflineAttacksManager::kAttacksResultsQueueKey);
  }
  EXPECT_TRUE(log.Contains("Save file key 'AttacksQueue'", engine::LogLevel::Error));
}

// The notification service plans on the way to the background, after every reminder, and
// only for a player past the first-time tutorial with notifications on.
TEST_F(OfflineAttacksPlanTest, GoingToTheBackgroundPlansLastOnceTheFirstTutorialIsDoneWithNotificationsOn) {
  FinishTheTutorial();
  Tune(2, 1, 2, 0, {true, true});
  std::vector<size_t> scheduledAtPlan;  // the notifications scheduled when each plan began
  // The hooks are static and one captures this test's locals by reference. Declared after
  // scheduledAtPlan, this guard is destroyed before it and clears the hooks in time.
  struct Unhook {
    ~Unhook() {
      NotificationMgr::createAttacksQueue = nullptr;
      NotificationMgr::airDropRemainingTime = nullptr;
    }
  } unhook;  // even when an assertion ends the test early
  NotificationMgr::createAttacksQueue = [&] {
    // Counted before the planner runs, so the number covers just the reminders that came earlier.
    scheduledAtPlan.push_back(platformNotifications->scheduled.size());
    attacks->CreateAttacksQueue();
  };
  NotificationMgr::airDropRemainingTime = [] { return std::optional<float>(100); };
  notifications->ToggleNotifications(false);
  engine.SetApplicationPaused(true);
  engine.SetApplicationPaused(false);
  EXPECT_TRUE(scheduledAtPlan.empty()) << "notifications off";

  notifications->ToggleNotifications(true);
  // Skipped when the service already counts the first tutorial as completed, since there is then
  // no earlier state to check.
  if (!notifications->ftueCompleted()) {
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    EXPECT_TRUE(scheduledAtPlan.empty()) << "first-time tutorial under way";
    TutorialState::OnCompleted.Invoke();
  }
  ASSERT_TRUE(notifications->ftueCompleted());
  platformNotifications->scheduled.clear();
  engine.SetApplicationPaused(true);
  ASSERT_EQ(scheduledAtPlan.size(), 1u);
  EXPECT_EQ(Times().size(), 2u);
  // The come-back and air-drop reminders came first; only the two attacks after.
  EXPECT_EQ(scheduledAtPlan[0] + 2, platformNotifications->scheduled.size());
  bool airDrop = false;
  for (size_t i = 0; i < scheduledAtPlan[0]; ++i) {
    airDrop |= platformNotifications->scheduled[i].body.find("Air Drop") != std::string::npos;
  }
  EXPECT_TRUE(airDrop);
  engine.SetApplicationPaused(false);
}

TEST_F(OfflineAttacksPlanTest, ASecondPlannerRemovesItselfAndTheFirstStays) {
  engine::GameObject& second = engine.CreateObject("COfflineAttacksManager (2)");
  second.AddComponent<COfflineAttacksManager>();
  // Destroy takes effect later, not inside Awake, so the second object needs some frames to
  // disappear.
  Run(kFrame * 2);
  EXPECT_EQ(COfflineAttacksManager::Instance(), attacks);
  EXPECT_EQ(engine.Find("COfflineAttacksManager (2)"), nullptr);
  // Destroying the registered planner empties the slot, so Instance() gives null rather than a
  // dangling pointer.
  engine.DestroyImmediate(attacks->gameObject());
  EXPECT_EQ(COfflineAttacksManager::Instance(), nullptr);
}

}  // namespace
}  // namespace burrow
