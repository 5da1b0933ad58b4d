#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"

namespace burrow {

class AlertNotification;

// The alert badges: red dots on buttons that light up when a feature raises an alert of
// their kind (GameEvents::OnNewAlert). One manager for the whole process; it keeps the
// badges of every scene, so a badge leaves its list when it goes.
class AlertManager : public engine::Component {
 public:
  enum class AlertType : int32_t {
    NONE = 0,
    SLOT_MARKET_AVAILABLE = 1,
    NEW_DWELLER = 2,
    NEW_EVENT = 3,
    CRATE_AVAILABLE = 4,
    NEW_ITEM = 5,
    UPGRADE_COMPLETED = 6,
    TRAINING_COMPLETED = 7,
  };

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
