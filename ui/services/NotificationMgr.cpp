/*
 * Schedules local notifications that call the player back and cancels them once the game is in
 * front again. Pausing or destroying the component clears the platform's list and refills it
 * through CreateAllNotifications; resuming clears it. Each Create method works out a UTC moment in
 * milliseconds and hands it to ScheduleNotification, which turns it into seconds from now. The
 * stored permission switch gates both scheduling and cancelling, so with it off the platform is
 * left alone. Until the tutorial is known to be completed, CreateAllNotifications plans just the
 * come-back reminders.
 */
#include "ui/services/NotificationMgr.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <string>

#include "core/GameEvents.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "platform/LocalNotifications.h"
#include "player/PlayerData.h"
#include "player/TutorialState.h"

namespace burrow {

namespace {
// All times here are milliseconds in 64 bits; kDay is 86,400,000, and a 32-bit value would
// overflow from 25 days on.
constexpr int64_t kMinute = 60 * 1000;
constexpr int64_t kHour = 60 * kMinute;
constexpr int64_t kDay = 24 * kHour;

// The game-state reminders need the signed-in profile, its snapshot and the player data.
bool GameStateKnown() { return MyProfile::Instance() && PlayerProfile::loaded && PlayerData::Instance(); }

// "{0}" (and "{1}") filled in.
std::string Format(std::string text, const std::string& first, const std::string& second = {}) {
  // Replaces the first occurrence of each placeholder. A text without "{1}" passes through the
  // second round unchanged, which is why `second` may be left empty.
  for (const auto& [key, value] : {std::pair<std::string, std::string>{"{0}", first}, {"{1}", second}}) {
    const size_t at = text.find(key);
    if (at != std::string::npos) text.replace(at, key.size(), value);
  }
  return text;
}

const char* const kCrying = "\U0001F622";
const char* const kPistol = "\U0001F52B";
const char* const kScream = "\U0001F631";
const char* const kMoneyBag = "\U0001F4B0";
const char* const kSmirk = "\U0001F60F";
const char* const kCollision = "\U0001F4A5";
const char* const kHouse = "\U0001F3E0";
const char* const kAstonished = "\U0001F632";
}  // namespace

// The base Awake settles which object is the instance, so the check comes right after it and a
// duplicate leaves before it cancels, asks or subscribes. Reminders left from an earlier run are
// cleared here if the switch is already on.
void NotificationMgr::Awake() {
  notifTitle = kProductName;
  EssentialSingleton::Awake();
  if (!IsInstance()) return;
  CancelAllScheduledNotifications();
  if (!AskedPermissionNotification()) {
    // The flag is saved before the request goes out, so a request that throws or stays unanswered
    // is not repeated at the next start.
    engine::PlayerPrefs::SetInt(kAskedPermissionKey, 1);
    engine::PlayerPrefs::Save();
    // The switch follows the player's answer; it may come after this component is gone.
    try {
      // The callback captures nothing and writes straight to the preferences, so it does not
      // depend on this object's lifetime. Until it runs the switch has no value, which reads as
      // off.
      platform::LocalNotifications::Current().RequestPermission(kPermissionOptions, [](bool granted) {
        engine::PlayerPrefs::SetInt(kHasPermissionKey, granted ? 1 : 0);
        engine::PlayerPrefs::Save();
      });
    } catch (const std::exception& e) {
      engine::Log::Warning(std::string("<b>NotificationMgr</b> - permission request failed: ") + e.what());
    }
  }
  GameEvents::OnInitialized.Add(this, &NotificationMgr::OnInitialized);
  TutorialState::OnCompleted.Add(this, &NotificationMgr::OnFtueCompleted);
  // Tells DestroyBehaviour that the handlers are attached; a duplicate never gets this far.
  subscribed_ = true;
}

// Cancelling before creating keeps repeated pauses from piling up the same reminders. Going to the
// background needs a loaded profile, while coming back cancels without one.
void NotificationMgr::OnApplicationPause(bool paused) {
  if (!IsInstance()) return;
  if (paused) {
    if (PlayerProfile::loaded && MyProfile::Instance()) {
      CancelAllScheduledNotifications();
      CreateAllNotifications();
    }
  } else {
    CancelAllScheduledNotifications();
  }
}

// Plans the reminders once more when the component goes away, clearing those of an earlier pause
// first so they are not doubled. The handlers are bound to `this` and have to be detached before
// the object is gone.
void NotificationMgr::DestroyBehaviour() {
  if (!subscribed_) return;  // a duplicate that destroyed itself
  CancelAllScheduledNotifications();
  CreateAllNotifications();
  GameEvents::OnInitialized.Remove(this, &NotificationMgr::OnInitialized);
  TutorialState::OnCompleted.Remove(this, &NotificationMgr::OnFtueCompleted);
  subscribed_ = false;
}

// Without player data the tutorial counts as unfinished, which limits the reminders to the
// come-back ones.
void NotificationMgr::OnInitialized() {
  const PlayerData* data = PlayerData::Instance();
  _ftueCompleted = data && !data->FTUEInProgress();
}

void NotificationMgr::OnFtueCompleted() { _ftueCompleted = true; }

void NotificationMgr::ToggleNotifications(bool on) {
  engine::PlayerPrefs::SetInt(kHasPermissionKey, on ? 1 : 0);
  engine::PlayerPrefs::Save();
}

// A missing key reads as 0, so an unanswered request behaves like a refusal. HoldsSwitch tells the
// two apart.
bool NotificationMgr::NotificationsEnabled() const { return engine::PlayerPrefs::GetInt(kHasPermissionKey, 0) == 1; }

bool NotificationMgr::HoldsSwitch() const { return engine::PlayerPrefs::HasKey(kHasPermissionKey); }

bool NotificationMgr::AskedPermissionNotification() const {
  return engine::PlayerPrefs::GetInt(kAskedPermissionKey, 0) == 1;
}

void NotificationMgr::AskPermission(bool force) {
  if (AskedPermissionNotification() && !force) return;
  engine::PlayerPrefs::SetInt(kAskedPermissionKey, 1);
  engine::PlayerPrefs::Save();
}

void NotificationMgr::CancelAllScheduledNotifications() {
  if (!IsInstance() || !NotificationsEnabled()) return;
  try {
    platform::LocalNotifications::Current().CancelAllScheduled();
  } catch (...) {
    // The platform's failures change nothing for the game.
  }
}

// The come-back reminders need no game state and therefore precede the tutorial check. The methods
// after it each check their own preconditions, so one with nothing to announce does not stop the
// next.
void NotificationMgr::CreateAllNotifications() {
  if (!IsInstance() || !NotificationsEnabled()) return;
  CreateDeadUserNotifications();
  if (!_ftueCompleted) return;
  engine::Log::Info("<b>NotificationMgr</b> - CreateAllNotifications");
  CreateAirDropRewardsNotification();
  CreateCrateRegularAvailableNotification();
  CreateCrateAdsAvailableNotification();
  CreateEnergyForTravellingFullNotification();
  CreateDwellerTrainingCompletedNotification();
  CreateZizerizModuleBuildingCompletedNotification();
  CreateZizerizModuleUpgradingCompletedNotification();
  if (createAttacksQueue) createAttacksQueue();
}

void NotificationMgr::ScheduleNotification(const std::string& title, const std::string& text, int64_t utcMs) {
  if (!IsInstance() || !NotificationsEnabled()) return;
  try {
    char id[16];
    // Zero-padding gives an id of ten digits: 42 becomes "0000000042". The largest value also has
    // ten digits, so it fits the buffer with its terminator.
    std::snprintf(id, sizeof id, "%010d", engine::SharedRandom().Range(0, 2147483647));
    platform::LocalNotification notification;
    notification.id = id;
    notification.title = title;
    notification.body = text;
    // The platform gets a delay, not a moment. Integer division drops the fraction: 90,500 ms
    // ahead becomes 90 seconds. A past `utcMs` would give zero or a negative delay, so callers
    // with a computed remaining time filter that out first.
    notification.intervalSeconds = (utcMs - MyProfile::GetTimeStamp()) / 1000;
    notification.repeats = false;
    platform::LocalNotifications::Current().Schedule(notification, nullptr);
  } catch (...) {
    // As with cancelling: a notification that can't be scheduled is simply not shown.
  }
}

// All three reminders count from one reading of the time; the first lies 2 * 86,400,000 ms ahead,
// which is 172,800 seconds.
void NotificationMgr::CreateDeadUserNotifications() {
  const int64_t now = MyProfile::GetTimeStamp();
  const std::string text = Format("Come back Soldier, We miss u! {0}", kCrying);
  for (const int64_t days : {2, 7, 15}) ScheduleNotification(notifTitle, text, now + days * kDay);
}

void NotificationMgr::CreateAirDropRewardsNotification() {
  if (!GameStateKnown() || !airDropRemainingTime) return;
  const std::optional<float> remaining = airDropRemainingTime();
  if (!remaining) return;
  // Whole seconds count: 12.7 becomes 12,000 ms, while 0.9 becomes 0 and makes no reminder.
  const int64_t ms = static_cast<int64_t>(std::floor(*remaining)) * 1000;
  if (ms <= 0) return;
  ScheduleNotification(notifTitle, Format("Air Drop rewards are here! {0}", kPistol), MyProfile::GetTimeStamp() + ms);
}

// A crate that can be opened now is mentioned after 2 minutes, one still locked 2 hours after it
// unlocks. With 30 minutes left the notification is due in 2.5 hours, or 9,000 seconds.
void NotificationMgr::CreateCrateNotification(const char* crateType, const char* forgotten, const char* ready,
                                              const char* readyIcon) {
  if (!GameStateKnown()) return;
  const int64_t remaining = PlayerData::Instance()->GetCrateRemainingTime(crateType);
  const int64_t now = MyProfile::GetTimeStamp();
  if (remaining <= 0) {
    ScheduleNotification(notifTitle, Format(forgotten, kScream), now + 2 * kMinute);
  } else {
    ScheduleNotification(notifTitle, Format(ready, readyIcon), now + remaining + 2 * kHour);
  }
}

void NotificationMgr::CreateCrateRegularAvailableNotification() {
  CreateCrateNotification("regular", "You forgot to open the FREE Crate {0}", "Your FREE Crate is ready to open {0}",
                          kMoneyBag);
}

void NotificationMgr::CreateCrateAdsAvailableNotification() {
  CreateCrateNotification("ads", "You forgot to open the ADs Crate {0}", "Your ADs Crate is ready to open {0}",
                          kPistol);
}

void NotificationMgr::CreateEnergyForTravellingFullNotification() {
  if (!GameStateKnown()) return;
  const PlayerData* data = PlayerData::Instance();
  // Exactly 15 still gets a reminder; from 16 on there is none.
  if (data->EnergyForTravelling > kMaxEnergyForReminder) return;
  const int64_t remaining = data->GetEnergyForTravellingFullRemainingTime();
  if (remaining <= 0) return;
  ScheduleNotification(notifTitle, Format("Your Energy for Travelling is FULL {0}", kSmirk),
                       MyProfile::GetTimeStamp() + remaining);
}

void NotificationMgr::CreateDwellerTrainingCompletedNotification() {
  // The function is tested before it is called, because calling an empty std::function throws.
  if (!GameStateKnown() || !dwellersInScene || !dwellersInScene()) return;
  std::string name;
  // The call fills `name`, so it has to run before the text is formatted. It asks for the longest
  // training, so several dwellers in training share one notification. That comes 30 minutes after
  // the end: 45 minutes left means 75 minutes from now.
  const int64_t remaining = PlayerData::Instance()->GetLongestDwellerTrainingCompletionRemainingTime(name);
  if (remaining <= 0) return;
  ScheduleNotification(notifTitle, Format("Dweller '{0}' has completed its Training! {1}", name, kCollision),
                       MyProfile::GetTimeStamp() + remaining + 30 * kMinute);
}

void NotificationMgr::CreateModuleNotification(bool upgrading) {
  if (!GameStateKnown() || !shelterRemainingTime) return;
  std::string name;
  // No shelter turns into 0 and leaves through the same check as a room that is already done.
  // `name` is written by the callback.
  const int64_t remaining = shelterRemainingTime(upgrading, name).value_or(0);
  if (remaining <= 0) return;
  const char* text = upgrading ? "Zizeriz room '{0}' has completed its Upgrading! {1}"
                               : "Zizeriz room '{0}' has completed its Building! {1}";
  ScheduleNotification(notifTitle, Format(text, name, upgrading ? kSmirk : kHouse),
                       MyProfile::GetTimeStamp() + remaining + 30 * kMinute);
}

void NotificationMgr::CreateZizerizModuleBuildingCompletedNotification() { CreateModuleNotification(false); }

void NotificationMgr::CreateZizerizModuleUpgradingCompletedNotification() { CreateModuleNotification(true); }

// Not called by CreateAllNotifications itself, but public for whoever plans the attacks. Player
// data is not required, since nothing here reads it.
void NotificationMgr::CreateAttackedNotification(int tDelay, bool aResult) {
  if (!MyProfile::Instance() || !PlayerProfile::loaded || tDelay <= 0 || aResult) return;
  static constexpr const char* kTexts[] = {
      "Other players are stealing your resources! {0}",
      "We have received an attack from another player! {0}",
      "Other players are trying to destroy our shelter! {0}",
  };
  // The bounds must match the number of texts above, as the result indexes the array directly.
  const int pick = engine::SharedRandom().Range(0, 3);
  ScheduleNotification(notifTitle, Format(kTexts[pick], kAstonished), MyProfile::GetTimeStamp() + tDelay);
}

}  // namespace burrow
