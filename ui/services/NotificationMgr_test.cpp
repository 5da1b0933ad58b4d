/*
 * Runs NotificationMgr inside a real engine object, with a recording notification service and a
 * scoped preference store in place of the platform's. The tests wake a manager, drive it by direct
 * calls or by pausing the engine, then compare what the service recorded: permission requests,
 * cancel counts and scheduled notifications. They cover the permission answer, the tutorial
 * reminders, the switch, attack reminders and the single instance.
 */
#include "ui/services/NotificationMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "platform/LocalNotifications.h"

namespace burrow {
namespace {

// The loaded flag is static and outlives a test, so it is reset on both sides to keep one test's
// profile from reaching the next.
class NotificationMgrTest : public ::testing::Test {
 protected:
  void SetUp() override { PlayerProfile::loaded = false; }
  void TearDown() override { PlayerProfile::loaded = false; }

  // Steps one frame after adding the component, so callers get a manager the engine has already
  // processed.
  NotificationMgr& Wake() {
    auto& mgr = engine.CreateObject("NotificationMgr").AddComponent<NotificationMgr>();
    engine.Step(1.0 / 60);
    return mgr;
  }

  // Members are destroyed in reverse order, so the engine goes first. A manager still alive then
  // runs its DestroyBehaviour while the preferences and the recording service are in place.
  engine::ScopedPreferenceStore prefs;
  std::shared_ptr<platform::RecordingLocalNotifications> service =
      std::make_shared<platform::RecordingLocalNotifications>();
  platform::ScopedLocalNotifications scoped{service};
  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  engine::Engine engine{clock};
};

TEST_F(NotificationMgrTest, TheFirstStartAsksOnceForAllThreeOptionsAndStoresThePlayersAnswer) {
  struct Case {
    bool grant;
    bool later;
    int before;  // the switch while the answer is outstanding
    int after;
  };
  for (const Case& c : {Case{true, false, 1, 1}, Case{false, false, 0, 0}, Case{true, true, 0, 1},
                        Case{false, true, 0, 0}}) {
    SCOPED_TRACE(std::to_string(c.grant) + " later " + std::to_string(c.later));
    // Also removes the asked flag, which makes every round a first start.
    engine::PlayerPrefs::DeleteAll();
    service->permissionRequests.clear();
    service->grant = c.grant;
    service->answerLater = c.later;
    NotificationMgr& mgr = Wake();
    EXPECT_EQ(service->permissionRequests, std::vector<int>{7});
    EXPECT_EQ(engine::PlayerPrefs::GetInt(NotificationMgr::kAskedPermissionKey), 1);
    // Compares "is on" with "is on", because while an answer is outstanding the key may be missing
    // instead of 0. For a late grant both sides are false here, and the value becomes 1 after the
    // answer below.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(NotificationMgr::kHasPermissionKey, -1) == 1, c.before == 1);
    engine.DestroyImmediate(mgr.gameObject());
    // The answer may come after the manager is gone; it is stored all the same.
    service->AnswerPermission(c.grant);
    // The default of -1 separates a stored refusal (0) from a key that was never written.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(NotificationMgr::kHasPermissionKey, -1), c.after);
  }
  // Asked already: a later start does not ask again, nor touch the player's choice.
  service->permissionRequests.clear();
  // The asked flag is still set from the last round. A second request would show up in the cleared
  // list, and its answer could overwrite this 0.
  engine::PlayerPrefs::SetInt(NotificationMgr::kHasPermissionKey, 0);
  Wake();
  EXPECT_TRUE(service->permissionRequests.empty());
  EXPECT_EQ(engine::PlayerPrefs::GetInt(NotificationMgr::kHasPermissionKey, -1), 0);
}

TEST_F(NotificationMgrTest, ATutorialPlayerGetsExactlyTheThreeComeBackReminders) {
  NotificationMgr& mgr = Wake();
  ASSERT_TRUE(mgr.NotificationsEnabled());
  ASSERT_FALSE(mgr.ftueCompleted());
  mgr.CreateAllNotifications();
  // Fatal on a mismatch, since the loop below indexes three entries.
  ASSERT_EQ(service->scheduled.size(), 3u);
  const std::vector<int64_t> days = {2, 7, 15};
  for (size_t i = 0; i < 3; ++i) {
    const auto& n = service->scheduled[i];
    EXPECT_EQ(n.title, "burrow");
    EXPECT_EQ(n.body, "Come back Soldier, We miss u! \U0001F622");
    // The service records seconds: 2 days are 172,800, 15 days are 1,296,000.
    EXPECT_EQ(n.intervalSeconds, days[i] * 24 * 3600);
    EXPECT_FALSE(n.repeats);
    // Ids are random, so just their shape is checked: ten digits, zero-padded.
    ASSERT_EQ(n.id.size(), 10u);
    EXPECT_EQ(n.id.find_first_not_of("0123456789"), std::string::npos);
  }
}

TEST_F(NotificationMgrTest, TheSwitchOffLeavesThePlatformAloneAndAPauseBeforeTheProfileSchedulesNothing) {
  NotificationMgr& mgr = Wake();
  // A baseline taken after waking, so the checks below count just the cancels made from here on.
  const int cancels = service->cancels;

  engine.SetApplicationPaused(true);  // no profile loaded yet
  EXPECT_TRUE(service->scheduled.empty());
  EXPECT_EQ(service->cancels, cancels);
  engine.SetApplicationPaused(false);  // resuming still cancels
  EXPECT_EQ(service->cancels, cancels + 1);

  // From here the manager must not reach the service, so the cancel count stays at the one made on
  // resuming.
  mgr.ToggleNotifications(false);
  mgr.CreateAllNotifications();
  mgr.CancelAllScheduledNotifications();
  mgr.CreateAttackedNotification(60'000, false);
  EXPECT_TRUE(service->scheduled.empty());
  EXPECT_EQ(service->cancels, cancels + 1);
}

// The planner of attacks on the shelter hands each attack's delay in milliseconds.
TEST_F(NotificationMgrTest, AnAttackIsRemindedAtItsOwnDelayAndAWonDefenceOrAPastOneNotAtAll) {
  NotificationMgr& mgr = Wake();
  mgr.CreateAttackedNotification(90'000, false);
  EXPECT_TRUE(service->scheduled.empty()) << "no signed-in profile yet";
  // The attack reminder wants both a MyProfile instance and the loaded flag.
  engine.CreateObject("MyProfile").AddComponent<MyProfile>();
  PlayerProfile::loaded = true;
  for (const int delay : {90'000, 7'200'000}) mgr.CreateAttackedNotification(delay, false);
  for (const int delay : {0, -5'000}) mgr.CreateAttackedNotification(delay, false);
  // The delay is valid, so the won defence alone keeps this one out. Two entries in the end mean
  // that the zero, the negative and the won case were all dropped.
  mgr.CreateAttackedNotification(60'000, true);
  ASSERT_EQ(service->scheduled.size(), 2u);
  EXPECT_EQ(service->scheduled[0].intervalSeconds, 90);
  EXPECT_EQ(service->scheduled[1].intervalSeconds, 7200);
  const std::vector<std::string> texts = {"Other players are stealing your resources! \U0001F632",
                                          "We have received an attack from another player! \U0001F632",
                                          "Other players are trying to destroy our shelter! \U0001F632"};
  // The text is picked at random, so any of the three is accepted.
  for (const auto& n : service->scheduled) {
    EXPECT_EQ(n.title, "burrow");
    EXPECT_NE(std::find(texts.begin(), texts.end(), n.body), texts.end()) << n.body;
  }
}

TEST_F(NotificationMgrTest, ASecondManagerDestroysItselfAndTheFirstStaysTheInstance) {
  NotificationMgr& first = Wake();
  engine.CreateObject("NotificationMgr").AddComponent<NotificationMgr>();
  engine.Step(1.0 / 60);
  // The address shows that the first manager kept its place, and the count that the second is
  // really gone.
  EXPECT_EQ(NotificationMgr::Instance(), &first);
  EXPECT_EQ(engine.FindObjectsOfType<NotificationMgr>().size(), 1u);
}

}  // namespace
}  // namespace burrow
