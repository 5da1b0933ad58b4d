#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// What a permission request asks for; combined as bits (7: all three).
enum NotificationPermission : int {
  kNotificationBadge = 1,
  kNotificationSound = 2,
  kNotificationAlert = 4,
};

// One notification as the game asks for it: shown once, `intervalSeconds` after scheduling.
struct LocalNotification {
  std::string id;
  std::string title;
  std::string body;
  int64_t intervalSeconds = 0;
  bool repeats = false;
};

// The phone's local-notification service.
class ILocalNotifications {
 public:
  using PermissionAnswer = std::function<void(bool granted)>;
  using ScheduleDone = std::function<void(bool ok, const std::string& error)>;

  virtual ~ILocalNotifications() = default;
  // `options` is a set of NotificationPermission bits; the answer may come later.
  virtual void RequestPermission(int options, PermissionAnswer onAnswer) = 0;
  virtual void CancelAllScheduled() = 0;
  virtual void Schedule(const LocalNotification& notification, ScheduleDone onDone) = 0;
};

// Schedules nothing and grants nothing: the service until one is set.
class NullLocalNotifications final : public ILocalNotifications {
 public:
  void RequestPermission(int, PermissionAnswer onAnswer) override {
    if (onAnswer) onAnswer(false);
  }
  void CancelAllScheduled() override {}
  void Schedule(const LocalNotification&, ScheduleDone onDone) override {
    if (onDone) onDone(false, "no notification service");
  }
};

// Keeps what it is asked; answers permission requests with `grant`, later when
// `answerLater` is set (AnswerPermission then delivers). For tests.
class RecordingLocalNotifications final : public ILocalNotifications {
 public:
  bool grant = true;
  bool answerLater = false;
  std::vector<int> permissionRequests;
  std::vector<LocalNotification> scheduled;
  int cancels = 0;

  void RequestPermission(int options, PermissionAnswer onAnswer) override;
  void CancelAllScheduled() override;
  void Schedule(const LocalNotification& notification, ScheduleDone onDone) override;
  // Delivers the held permission answers.
  void AnswerPermission(bool granted);

 private:
  std::vector<PermissionAnswer> pending_;
};

// The desktop's service: the scheduled notifications live in a JSON file
// ({"notifications": [{"id", "title", "body", "due"}]}, due in UTC milliseconds) and each
// change is logged. A file that can't be read starts empty (it is moved aside); one that
// can't be written keeps the change in memory with a warning. Permission is `grant`.
class FileLocalNotifications final : public ILocalNotifications {
 public:
  struct Entry {
    std::string id;
    std::string title;
    std::string body;
    int64_t due = 0;
  };

  FileLocalNotifications(std::filesystem::path path, std::function<int64_t()> nowMs, bool grant = true);

  void RequestPermission(int options, PermissionAnswer onAnswer) override;
  void CancelAllScheduled() override;
  void Schedule(const LocalNotification& notification, ScheduleDone onDone) override;

  const std::vector<Entry>& entries() const { return entries_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  void Load();
  bool Write(std::string& error);

  std::filesystem::path path_;
  std::function<int64_t()> nowMs_;
  bool grant_;
  std::vector<Entry> entries_;
  // The file holds entries_ (an absent file holds none), so an empty cancel need not write.
  bool fileMatches_ = false;
};

class LocalNotifications {
 public:
  // The current service; a NullLocalNotifications until one is set.
  static ILocalNotifications& Current();
  // Replaces the service (null restores the default one); returns the previous one.
  static std::shared_ptr<ILocalNotifications> SetCurrent(std::shared_ptr<ILocalNotifications> service);
};

// Installs a service for the scope of a test and restores the previous one.
class ScopedLocalNotifications {
 public:
  explicit ScopedLocalNotifications(std::shared_ptr<ILocalNotifications> service)
      : previous_(LocalNotifications::SetCurrent(std::move(service))) {}
  ~ScopedLocalNotifications() { LocalNotifications::SetCurrent(std::move(previous_)); }
  ScopedLocalNotifications(const ScopedLocalNotifications&) = delete;
  ScopedLocalNotifications& operator=(const ScopedLocalNotifications&) = delete;

 private:
  std::shared_ptr<ILocalNotifications> previous_;
};

}  // namespace platform
