#include "pvp/COfflineAttacksManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/signin/TitleData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SaveFile.h"
#include "pvp/PVPTutorialManager.h"
#include "ui/services/NotificationMgr.h"

namespace burrow {

namespace {
constexpr int64_t kMsPerHour = 60 * 60 * 1000;
// Beyond a century of delay the tuning is broken (and the sums would overflow).
constexpr float kMostHours = 24.0f * 365 * 100;

// The device's own wall clock: the plan is compared only with the same device's later reading.
int64_t DeviceNow() { return engine::Time::UtcNowMilliseconds(); }
}  // namespace

void COfflineAttacksManager::Awake() {
  if (!_instance) {
    _instance = refAs<COfflineAttacksManager>();
  } else if (_instance.get() != this) {
    engine().Destroy(gameObject());
  }
}

void COfflineAttacksManager::OnDestroy() {
  if (_instance.get() == this) _instance = {};
}

void COfflineAttacksManager::CreateAttacksQueue() {
  const PVPTutorialManager* tutorial = PVPTutorialManager::Instance();
  if (!tutorial || !tutorial->IsTutorialFinished()) return;
  const pvp::BeAttackedConfig& config = TitleData::pvpOpponentsData.beAttackedConfig;
  NotificationMgr* notifications = NotificationMgr::Instance();
  int64_t t = DeviceNow();
  int64_t total = 0;
  std::vector<int64_t> times;
  std::vector<bool> outcomes;
  for (int i = 0; i < config.maxAttacksReceived; ++i) {
    float h = engine::SharedRandom().Range(config.minHoursDelayBetweenAttacks, config.maxHoursDelayBetweenAttacks);
    if (!(std::fabs(h) <= kMostHours)) {
      engine::Log::Error("<b>COfflineAttacksManager</b> - attack delay of " + std::to_string(h) +
                         " hours is out of range; the attack comes at once");
      h = 0;
    }
    // The moment itself keeps the draw's full precision; only the notification's delay is rounded.
    t += static_cast<int64_t>(std::llround(static_cast<double>(h) * static_cast<double>(kMsPerHour)));
    times.push_back(t);
    const float ms = h * 60.0f * 60.0f * 1000.0f;
    total += static_cast<int64_t>(std::nearbyint(static_cast<double>(ms)));  // halves to even
    const int delay = static_cast<int>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
    const bool repelled = engine::SharedRandom().Value() < config.winAttackChances / 100.0f;
    outcomes.push_back(repelled);
    // A flag missing from the tuning means no notification for that attack.
    const bool notify = static_cast<size_t>(i) < config.notificationsEnabled.size() && config.notificationsEnabled[i];
    if (notify && notifications) notifications->CreateAttackedNotification(delay, repelled);
    engine::Log::Info("Saving an attack");
  }
  engine::SaveFile::SetDateTimeList(kAttacksQueueKey, times);
  engine::SaveFile::SetBoolList(kAttacksResultsQueueKey, outcomes);
  engine::SaveFile::Save();
}

std::optional<std::queue<bool>> COfflineAttacksManager::ProcessAttacksQueue() {
  if (!engine::SaveFile::HasKey(kAttacksQueueKey) || !engine::SaveFile::HasKey(kAttacksResultsQueueKey)) {
    return std::nullopt;
  }
  const std::optional<std::vector<int64_t>> times = engine::SaveFile::GetDateTimeList(kAttacksQueueKey);
  const std::optional<std::vector<bool>> outcomes = engine::SaveFile::GetBoolList(kAttacksResultsQueueKey);
  std::optional<std::queue<bool>> due;
  if (times && outcomes) {
    due.emplace();
    const int64_t now = DeviceNow();
    // Lists of different lengths: only the attacks that have both a time and an outcome.
    for (size_t i = 0; i < times->size() && i < outcomes->size(); ++i) {
      engine::Log::Info("<b>COfflineAttacksManager</b> - attack planned at " + std::to_string((*times)[i]));
      if (now > (*times)[i]) due->push((*outcomes)[i]);
    }
  }
  engine::SaveFile::DeleteKey(kAttacksQueueKey);
  engine::SaveFile::DeleteKey(kAttacksResultsQueueKey);
  engine::SaveFile::Save();
  return due;
}

}  // namespace burrow
