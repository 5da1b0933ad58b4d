/*
 * Holds the process-wide notification service and two implementations of it: one that records
 * calls for tests and one that keeps the schedule in a JSON file. The file service loads its
 * entries once, on construction, and from then on memory leads: a change is made in memory first
 * and the whole file is rewritten from it. A flag remembers whether file and memory agree, which
 * lets a cancel with nothing scheduled skip the write. File errors become warnings in the log, and
 * scheduling also reports them to its callback.
 */
#include "platform/LocalNotifications.h"

#include <exception>

#include "engine/FileUtil.h"
#include "engine/Json.h"
#include "engine/Log.h"

namespace platform {

namespace {
// Built on first use. SetCurrent puts a null service in place of a null pointer, which is why
// Current can dereference this unchecked.
std::shared_ptr<ILocalNotifications>& Slot() {
  static std::shared_ptr<ILocalNotifications> current = std::make_shared<NullLocalNotifications>();
  return current;
}
}  // namespace

// The reference does not keep the service alive, so it should not be held across a SetCurrent.
ILocalNotifications& LocalNotifications::Current() { return *Slot(); }

std::shared_ptr<ILocalNotifications> LocalNotifications::SetCurrent(std::shared_ptr<ILocalNotifications> service) {
  std::shared_ptr<ILocalNotifications> previous = std::move(Slot());
  Slot() = service ? std::move(service) : std::make_shared<NullLocalNotifications>();
  return previous;
}

// ---------------------------------------------------------------- recording

void RecordingLocalNotifications::RequestPermission(int options, PermissionAnswer onAnswer) {
  permissionRequests.push_back(options);
  if (answerLater) {
    // An empty callback is queued too; AnswerPermission skips it.
    pending_.push_back(std::move(onAnswer));
  } else if (onAnswer) {
    onAnswer(grant);
  }
}

void RecordingLocalNotifications::CancelAllScheduled() {
  ++cancels;
  scheduled.clear();
}

void RecordingLocalNotifications::Schedule(const LocalNotification& notification, ScheduleDone onDone) {
  scheduled.push_back(notification);
  if (onDone) onDone(true, {});
}

void RecordingLocalNotifications::AnswerPermission(bool granted) {
  // The list is taken over before the first answer runs. An answer that asks again is then queued
  // for the next AnswerPermission, instead of growing the vector being walked.
  auto pending = std::move(pending_);
  pending_.clear();
  for (auto& answer : pending) {
    if (answer) answer(granted);
  }
}

// ---------------------------------------------------------------- file

FileLocalNotifications::FileLocalNotifications(std::filesystem::path path, std::function<int64_t()> nowMs, bool grant)
    : path_(std::move(path)), nowMs_(std::move(nowMs)), grant_(grant) {
  Load();
}

void FileLocalNotifications::Load() {
  bool missing = false;
  std::string error;
  const auto text = engine::ReadWholeFile(path_, missing, error);
  if (!text) {
    if (!missing) engine::Log::Warning("Notifications: cannot read " + path_.string() + ": " + error);
    // A missing file equals an empty list and counts as matching. One that exists but cannot be
    // read does not, so the next cancel writes.
    fileMatches_ = missing;
    return;
  }
  try {
    const auto root = engine::json::Value::parse(*text);
    // A missing field or a wrong type throws, which ends in the catch below.
    for (const auto& item : root.at("notifications")) {
      entries_.push_back({item.at("id").get<std::string>(), item.at("title").get<std::string>(),
                          item.at("body").get<std::string>(), item.at("due").get<int64_t>()});
    }
    fileMatches_ = true;
  } catch (const std::exception& e) {
    // Entries read before the bad one are dropped as well: the file loads whole or not at all.
    entries_.clear();
    std::string moveError;
    const auto aside = engine::MoveAside(path_, ".bad", moveError);
    // Once the file is moved, its path is absent, which matches the empty list. If it stayed, the
    // flag is false and the next cancel replaces it.
    fileMatches_ = !aside.empty();
    engine::Log::Warning("Notifications: " + path_.string() + " is not readable (" + e.what() + "); " +
                         (aside.empty() ? "left in place: " + moveError : "moved to " + aside.string()));
  }
}

bool FileLocalNotifications::Write(std::string& error) {
  engine::json::OrderedValue list = engine::json::OrderedValue::array();
  for (const Entry& e : entries_) {
    list.push_back({{"id", e.id}, {"title", e.title}, {"body", e.body}, {"due", e.due}});
  }
  engine::json::OrderedValue root = engine::json::OrderedValue::object();
  root["notifications"] = std::move(list);
  // A failed write clears the flag, so a later cancel tries again even with nothing scheduled.
  fileMatches_ = engine::WriteFileAtomically(path_, root.dump(2) + "\n", error);
  return fileMatches_;
}

void FileLocalNotifications::RequestPermission(int options, PermissionAnswer onAnswer) {
  engine::Log::Info("Notifications: permission asked (options " + std::to_string(options) + "), " +
                    (grant_ ? "granted" : "denied"));
  if (onAnswer) onAnswer(grant_);
}

void FileLocalNotifications::CancelAllScheduled() {
  const size_t count = entries_.size();
  entries_.clear();
  std::string error;
  // Every start cancels before it schedules; with nothing scheduled the file is already right.
  if (!(count == 0 && fileMatches_) && !Write(error)) {
    engine::Log::Warning("Notifications: cannot write " + path_.string() + ": " + error);
  }
  engine::Log::Info("Notifications: cancelled all (" + std::to_string(count) + ")");
}

void FileLocalNotifications::Schedule(const LocalNotification& notification, ScheduleDone onDone) {
  // Without a clock, due times count from 0. With now at 1767225600000 and an interval of 172800
  // s, due is 1767225600000 + 172800000 = 1767398400000.
  const int64_t now = nowMs_ ? nowMs_() : 0;
  entries_.push_back({notification.id, notification.title, notification.body,
                      now + notification.intervalSeconds * 1000});
  std::string error;
  const bool written = Write(error);
  if (!written) engine::Log::Warning("Notifications: cannot write " + path_.string() + ": " + error);
  engine::Log::Info("Notifications: scheduled " + notification.id + " in " +
                    std::to_string(notification.intervalSeconds) + " s: " + notification.body);
  // After a failed write the entry stays in memory, and the callback gets false with the error
  // text.
  if (onDone) onDone(written, error);
}

}  // namespace platform
