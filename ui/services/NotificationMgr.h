#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/Singleton.h"

namespace burrow {

// The local notifications that bring the player back, and the player's switch for them.
// Everything is scheduled when the app goes to the background and cancelled when it comes
// back, so a notification only shows while the game is not in front.
class NotificationMgr : public EssentialSingleton<NotificationMgr> {
 public:
  static constexpr const char* kAskedPermissionKey = "AskedPermissionNotification";
  static constexpr const char* kHasPermissionKey = "HasNotificationPermission";
  // Badge, sound and alert.
  static constexpr int kPermissionOptions = 7;
  static constexpr int kMaxEnergyForReminder = 15;
  // The name the player sees on the phone.
  static constexpr const char* kProductName = "burrow";

  // The title of every notification: the application's product name.
  std::string notifTitle;

  // The reminders read the game scene's roster and shelter, which sit above this service;
  // the game scene connects these, and unset they answer as a scene without them.
  // Whether a dweller roster (DwellersManager) is in the scene.
  static inline std::function<bool()> dwellersInScene;
  // The shelter's remaining ms until its room under construction (or being upgraded) is
  // done, and that room's name (see ZizerizManager); none without a shelter.
  static inline std::function<std::optional<int64_t>(bool upgrading, std::string& moduleName)> shelterRemainingTime;
  // The air drop's remaining seconds; none without the manager or with its feature off.
  static inline std::function<std::optional<float>()> airDropRemainingTime;
  // Plans the attacks on the shelter while away (COfflineAttacksManager), the last of the
  // reminders made on the way to the background.
  static inline std::function<void()> createAttacksQueue;

  // Stores the player's choice ("HasNotificationPermission" 1 or 0) and writes it out.
  void ToggleNotifications(bool on);
  bool NotificationsEnabled() const;
  // Whether the switch holds the player's answer to the permission request or a later choice.
  bool HoldsSwitch() const;
  bool AskedPermissionNotification() const;

  // Marks the permission as asked (again with `force`); the platform is not asked again.
  void AskPermission(bool force);

  void CancelAllScheduledNotifications();
  void CreateAllNotifications();
  // One notification for the UTC moment `utcMs`.
  void ScheduleNotification(const std::string& title, const std::string& text, int64_t utcMs);

  void CreateDeadUserNotifications();
  void CreateAirDropRewardsNotification();
  void CreateCrateRegularAvailableNotification();
  void CreateCrateAdsAvailableNotification();
  void CreateEnergyForTravellingFullNotification();
  void CreateDwellerTrainingCompletedNotification();
  void CreateZizerizModuleBuildingCompletedNotification();
  void CreateZizerizModuleUpgradingCompletedNotification();
  // One planned attack on the shelter, `tDelay` ms from now; a won defence (`aResult`) is
  // not worth a notification.
  void CreateAttackedNotification(int tDelay, bool aResult);

  bool ftueCompleted() const { return _ftueCompleted; }

 protected:
  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void DestroyBehaviour() override;

 private:
  bool IsInstance() const { return Instance() == this; }
  void CreateCrateNotification(const char* crateType, const char* forgotten, const char* ready, const char* readyIcon);
  void CreateModuleNotification(bool upgrading);
  void OnInitialized();
  void OnFtueCompleted();

  bool _ftueCompleted = false;
  bool subscribed_ = false;
};

}  // namespace burrow
