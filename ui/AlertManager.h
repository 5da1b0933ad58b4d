#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "backend/records/GameUiTypes.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace burrow {

class AlertNotification;

// The alert badges: red dots on buttons that light up when a feature raises an alert of
// their kind (GameEvents::OnNewAlert). One manager for the whole process; it keeps the
// badges of every scene, so a badge leaves its list when it goes.
class AlertManager : public engine::Component {
 public:
  using AlertType = ::burrow::AlertType;

  static AlertManager* Instance() { return instance_.get(); }

  // Adds the badge to the kind's list (once).
  void Suscribe(AlertNotification& notification, AlertType alertType);
  // Takes the badge out of every list; a destroyed badge calls it itself.
  void Unsubscribe(const AlertNotification& notification);
  // Lights every live badge of the kind, in registration order.
  void NotifyAlert(AlertType alertType);

  // The live badges registered for a kind, in order.
  std::vector<AlertNotification*> Registered(AlertType alertType) const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<AlertManager> instance_;
  std::map<AlertType, std::vector<engine::Ref<AlertNotification>>> _notifications;
  bool registered_ = false;
};

// A badge as the manager sees it.
class IAlertNotification {
 public:
  virtual ~IAlertNotification() = default;
  virtual void Notifies() = 0;
  virtual void HideAlert() = 0;
};

// A badge on a button: hidden until an alert of its kind arrives.
class AlertNotification : public engine::Component, public IAlertNotification {
 public:
  // Set in the scene.
  engine::Ref<engine::GameObject> _content;
  AlertManager::AlertType _alertType = AlertManager::AlertType::NONE;

  void Notifies() override;
  void HideAlert() override;
  bool shown() const { return _content && _content->activeSelf(); }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

}  // namespace burrow
