#pragma once

// Test support: the raid test bed with what the attacks while away need besides: the save
// file, the notification service over a recording platform, a signed-in profile, the PvP
// tutorial and the planner.

#include <memory>
#include <string>
#include <vector>

#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Random.h"
#include "engine/SaveFile.h"
#include "platform/LocalNotifications.h"
#include "pvp/COfflineAttacksManager.h"
#include "pvp/PVPTutorialManager.h"
#include "pvp/PvpTestBed.h"
#include "ui/services/NotificationMgr.h"

namespace burrow::testing {

class OfflineAttacksTestBed : public PvpTestBed {
 protected:
  static constexpr int64_t kHour = 60 * 60 * 1000;

  OfflineAttacksTestBed() {
    engine.CreateObject("MyProfile").AddComponent<MyProfile>();
    PlayerProfile::loaded = true;
    notifications = &engine.CreateObject("NotificationMgr").AddComponent<NotificationMgr>();
    tutorial = &engine.CreateObject("PVPTutorialManager").AddComponent<PVPTutorialManager>();
    attacks = &engine.CreateObject("COfflineAttacksManager").AddComponent<COfflineAttacksManager>();
    engine::SharedRandom().InitState(11);
  }
  ~OfflineAttacksTestBed() override {
    // Its farewell schedules on the recording platform, before that goes.
    engine.DestroyImmediate(notifications->gameObject());
    PlayerProfile::loaded = false;
  }

  engine::ManualClock& Clock() const { return static_cast<engine::ManualClock&>(engine.clock()); }
  int64_t Now() const { return engine.UtcNowMilliseconds(); }
  // The PvP tutorial as the profile holds it.
  void FinishTheTutorial() {
    PlayerProfile::tutorialsStatesData.pvpTutorialState = "COMPLETED";
    tutorial->Init();
  }
  static void Tune(int count, float minHours, float maxHours, float winChance, std::vector<bool> flags) {
    auto& config = TitleData::pvpOpponentsData.beAttackedConfig;
    config.maxAttacksReceived = count;
    config.minHoursDelayBetweenAttacks = minHours;
    config.maxHoursDelayBetweenAttacks = maxHours;
    config.winAttackChances = winChance;
    config.notificationsEnabled = std::move(flags);
  }
  static std::vector<int64_t> Times() {
    return engine::SaveFile::GetDateTimeList(COfflineAttacksManager::kAttacksQueueKey).value_or(std::vector<int64_t>{});
  }
  static std::vector<bool> Outcomes() {
    return engine::SaveFile::GetBoolList(COfflineAttacksManager::kAttacksResultsQueueKey).value_or(std::vector<bool>{});
  }

  engine::ScopedSaveFile save_;
  std::shared_ptr<platform::RecordingLocalNotifications> platformNotifications =
      std::make_shared<platform::RecordingLocalNotifications>();
  platform::ScopedLocalNotifications scopedNotifications_{platformNotifications};
  NotificationMgr* notifications = nullptr;
  PVPTutorialManager* tutorial = nullptr;
  COfflineAttacksManager* attacks = nullptr;
};

}  // namespace burrow::testing
