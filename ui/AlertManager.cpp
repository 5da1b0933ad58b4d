/*
 * Keeps lists of badges by alert kind and lights the matching ones when GameEvents::OnNewAlert is
 * raised. The manager claims the single instance slot in Awake; badges hide their dot in Awake and
 * register in Start, so an alert raised earlier does not reach them. The lists hold references
 * that turn empty when a badge is destroyed.
 */
#include "ui/AlertManager.h"

#include <algorithm>

#include "core/GameEvents.h"
#include "engine/Engine.h"

namespace burrow {

void AlertManager::Awake() {
  // A second manager removes its own object before it listens to anything; registered_ stays
  // false, which tells its OnDestroy to keep off the shared slot.
  if (instance_) {
    engine().DestroyImmediate(gameObject());
    return;
  }
  instance_ = refAs<AlertManager>();
  registered_ = true;
  _notifications.clear();
  GameEvents::OnNewAlert.Add(this, &AlertManager::NotifyAlert);
  engine().DontDestroyOnLoad(gameObject());
}

void AlertManager::OnDestroy() {
  // A duplicate's destruction leaves the registered manager alone.
  if (!registered_) return;
  GameEvents::OnNewAlert.Remove(this, &AlertManager::NotifyAlert);
  instance_ = {};
}

void AlertManager::Suscribe(AlertNotification& notification, AlertType alertType) {
  auto& list = _notifications[alertType];
  // Emptied references are swept out here, so the list does not grow as scenes come and go.
  std::erase_if(list, [](const engine::Ref<AlertNotification>& badge) { return !badge; });
  const bool known = std::any_of(list.begin(), list.end(), [&](const engine::Ref<AlertNotification>& badge) {
    return badge.get() == &notification;
  });
  if (!known) list.push_back(notification.refAs<AlertNotification>());
}

void AlertManager::Unsubscribe(const AlertNotification& notification) {
  // All kinds are searched, since a badge may have been subscribed under several.
  for (auto& [kind, list] : _notifications) {
    std::erase_if(list, [&](const engine::Ref<AlertNotification>& badge) {
      return !badge || badge.get() == &notification;
    });
  }
}

void AlertManager::NotifyAlert(AlertType alertType) {
  if (alertType == AlertType::NONE || Instance() == nullptr) return;
  const auto it = _notifications.find(alertType);
  if (it == _notifications.end()) return;
  // A badge's reaction may unregister badges: walk a copy, skipping the ones gone since.
  const auto badges = it->second;
  for (const auto& badge : badges) {
    if (badge) badge->Notifies();
  }
}

// The raw pointers hold only as long as the badges live, so use them at once.
std::vector<AlertNotification*> AlertManager::Registered(AlertType alertType) const {
  std::vector<AlertNotification*> live;
  const auto it = _notifications.find(alertType);
  if (it == _notifications.end()) return live;
  for (const auto& badge : it->second) {
    if (badge) live.push_back(badge.get());
  }
  return live;
}

void AlertNotification::Awake() {
  if (_content) _content->SetActive(false);
}

void AlertNotification::Start() {
  if (AlertManager* manager = AlertManager::Instance()) manager->Suscribe(*this, _alertType);
}

void AlertNotification::OnDestroy() {
  if (AlertManager* manager = AlertManager::Instance()) manager->Unsubscribe(*this);
}

void AlertNotification::Notifies() {
  if (_content) _content->SetActive(true);
}

void AlertNotification::HideAlert() {
  if (_content) _content->SetActive(false);
}

}  // namespace burrow
