#pragma once

#include "core/Singleton.h"

namespace burrow {

// The local notifications that bring the player back, and the player's switch for them.
class NotificationMgr : public EssentialSingleton<NotificationMgr> {
 public:
  static constexpr const char* kHasPermissionKey = "HasNotificationPermission";

  // Stores the player's choice ("HasNotificationPermission" 1 or 0) and writes it out.
  void ToggleNotifications(bool on);
  bool NotificationsEnabled() const;

 protected:
  void DestroyBehaviour() override {}
};

}  // namespace burrow
