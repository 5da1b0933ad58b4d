#include "ui/services/NotificationMgr.h"

#include "engine/Preferences.h"

namespace burrow {

void NotificationMgr::ToggleNotifications(bool on) {
  engine::PlayerPrefs::SetInt(kHasPermissionKey, on ? 1 : 0);
  engine::PlayerPrefs::Save();
}

bool NotificationMgr::NotificationsEnabled() const { return engine::PlayerPrefs::GetInt(kHasPermissionKey, 0) == 1; }

}  // namespace burrow
