/*
 * Keeps the player's PvP record on the server in step with the game and has raids and attacks
 * settled there. Init sets up the Elo previews, settles the attacks made while away, then sends
 * the record and opens the gate for the change triggers. From then on, events for dwellers,
 * equipment, currency, level and screen lead through SendForAChange to a send one frame later. A
 * raid stores its possible loss at the start and removes it at the end, so a loss still stored at
 * the next start marks a raid that was cut short. The stored profile supplies the points
 * throughout.
 */
#include "pvp/PVPManager.h"

#include <cmath>
#include <exception>
#include <stdexcept>
#include <memory>
#include <string>
#include <utility>

#include "backend/records/PointLocationData.h"
#include "backend/records/PvpRecords.h"
#include "backend/records/ZizerizModuleData.h"
#include "backend/service/IBackendService.h"
#include "core/GameEvents.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "dwellers/DwellersManager.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "items/PlayerItemsManager.h"
#include "player/GameSceneManagers.h"
#include "player/InventoryEvents.h"
#include "player/PlayerData.h"
#include "ui/services/MyAnalytics.h"
#include "world/map/GlobalLocationsManager.h"
#include "zizeriz/ZizerizManager.h"

namespace burrow {

namespace {

constexpr const char* kTutorialCompleted = "COMPLETED";

std::string Prefixed(const std::string& text) { return std::string(PVPManager::ClassName) + text; }

// Null when there is no PlayerData; each coroutine below checks for it before its call.
std::shared_ptr<IBackendService> Service() {
  const PlayerData* player = PlayerData::Instance();
  return player ? player->BackendService() : nullptr;
}

// The catalog id of the template behind a worn item; empty when nothing or nothing known.
std::string WornItemId(const std::string& instanceId) {
  // Each missing link, from an empty slot to an unknown instance, ends in an empty id, so the
  // squad member is still sent, just without that item.
  if (instanceId.empty()) return {};
  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  if (!items) return {};
  const std::optional<ItemData> item = items->GetItemDataByInstanceId(instanceId);
  return item ? item->ID : std::string();
}

}  // namespace

void PVPManager::Awake() {
  // The newest manager takes the slot without asking whether another holds it.
  _instance = refAs<PVPManager>();
  // Holds the change triggers back until start-up is through; otherwise a send could go out before
  // the attacks while away are settled.
  _isInit = false;
  GameEvents::OnBattleWillStart.Add(this, &PVPManager::OnPvpBattleStart);
  GameEvents::BattleEnd.Add(this, &PVPManager::ProcessPvpBattle);
  GameEvents::OnBarracksDwellersHasChanged.Add(this, &PVPManager::HandleOnBarracksDwellersHasChanged);
  InventoryEvents::OnClose.Add(this, &PVPManager::HandleDwellerEquipmentChanged);
  GameEvents::OnSoftCurrencyHasChanged.Add(this, &PVPManager::HandleSoftCurrencyChanged);
  GameEvents::OnScreenHasChanged.Add(this, &PVPManager::HandleScreenHasChanged);
  GameEvents::OnPlayerLevelChanged.Add(this, &PVPManager::HandlePlayerLevelChanged);
}

// Mirrors Awake line by line: a handler added there has to be removed here, or the event would
// keep a subscription for a destroyed manager.
void PVPManager::OnDestroy() {
  GameEvents::OnBattleWillStart.Remove(this, &PVPManager::OnPvpBattleStart);
  GameEvents::BattleEnd.Remove(this, &PVPManager::ProcessPvpBattle);
  GameEvents::OnBarracksDwellersHasChanged.Remove(this, &PVPManager::HandleOnBarracksDwellersHasChanged);
  InventoryEvents::OnClose.Remove(this, &PVPManager::HandleDwellerEquipmentChanged);
  GameEvents::OnSoftCurrencyHasChanged.Remove(this, &PVPManager::HandleSoftCurrencyChanged);
  GameEvents::OnScreenHasChanged.Remove(this, &PVPManager::HandleScreenHasChanged);
  GameEvents::OnPlayerLevelChanged.Remove(this, &PVPManager::HandlePlayerLevelChanged);
  // If a newer manager has already taken the slot, the old one leaves it alone.
  if (_instance.get() == this) _instance = {};
}

void PVPManager::SetPvpUnlocked(bool unlocked) {
  // Set before the event is raised, so listeners that read the flag see the new value.
  _isPvpUnlocked = unlocked;
  if (!OnPvpUnlockedVariableChanged.empty()) OnPvpUnlockedVariableChanged.Invoke();
}

// ---- start-up

void PVPManager::Init() {
  // There are three ways through: an unfinished tutorial ends start-up at once, no attacks leads
  // straight to OnInitComplete, and attacks lead there only after the server has accepted them.
  engine::Log::Info(Prefixed(" Init Pvp Manager"));
  const PvpOpponentsData& tuning = TitleData::pvpOpponentsData;
  // Built before the early return below, so the previews also work during the tutorial.
  elo = EloRatingSystem(tuning.eloSmoothFactor, tuning.eloScoreFactor);
  // The previews would show an even chance, while the server refuses to settle.
  if (!(tuning.eloSmoothFactor > 0)) {
    engine::Log::Error(Prefixed(" Elo smooth factor " + std::to_string(tuning.eloSmoothFactor) +
                                " is not positive: raids can't be rated"));
  }
  SetupPvpEnemies();
  GameSceneManagers::Announce("PVPManager");

  if (PlayerProfile::tutorialsStatesData.pvpTutorialState != kTutorialCompleted) {
    // Nothing is settled or sent on this way, and a stored raid loss stays where it is.
    _isInit = true;
    return;
  }
  const PvpPlayerData& stored = PlayerProfile::pvpPlayerData;
  std::vector<PvpPillagerData> pillagers;
  int count = 0;
  // The bots' attacks replace the stored ones entirely; the two lists aren't merged. For bots the
  // count is the length of the list, otherwise it is the record's own number.
  if (tuning.fakeAttacksEnabled) {
    pillagers = GetBotPillagers(stored);
    count = static_cast<int>(pillagers.size());
  } else {
    pillagers = stored.resources.pillagedBy;
    count = stored.resources.pillagedCount;
  }
  if (count >= 1) {
    // The report opens before the server is asked, so it first shows the attacks as listed;
    // OnOfflineBattlesSettled brings the change in points later.
    if (!OpenPillageReportUI.empty()) {
      PvpResources report{stored.resources.sc, count, pillagers};
      OpenPillageReportUI.Invoke(report);
    }
    // The callback may run after the scene has gone, so it holds a reference it can test instead
    // of a bare this.
    const engine::Ref<PVPManager> self = refAs<PVPManager>();
    ProcessOfflinePvpBattles(std::move(pillagers), [self] {
      if (self) self->OnInitComplete();
    });
  } else {
    OnInitComplete();
  }
}

void PVPManager::OnInitComplete() {
  // A negative value tells the send to use the stored points.
  int overridePoints = -1;
  if (engine::PlayerPrefs::HasKey(pvpPointsLostOnDC)) {
    const int penalty = engine::PlayerPrefs::GetInt(pvpPointsLostOnDC);
    // The penalty is zero or negative, as LosingScore gives it, so adding it takes points away:
    // 1000 with a penalty of -16 gives 984.
    overridePoints = PlayerProfile::pvpPlayerData.pvpPoints + penalty;
    // Removed as soon as it is read, so a later start doesn't charge the same raid again.
    engine::PlayerPrefs::DeleteKey(pvpPointsLostOnDC);
    engine::Log::Info(Prefixed(" Player DC'd during a Pvp match. Apply [" + std::to_string(penalty) +
                               "] penalty to points. Result PvpPoints: " + std::to_string(overridePoints)));
  }
  SendClientPvpDataToServer(overridePoints);
  _isInit = true;
}

void PVPManager::ProcessOfflinePvpBattles(std::vector<PvpPillagerData> pillagers, std::function<void()> onComplete) {
  ProcessOfflinePvpBattlesAsync(std::move(pillagers), std::move(onComplete)).Forget();
}

// The parameters are taken by value because they must live in the coroutine across the wait, after
// the caller has returned.
engine::Task<void> PVPManager::ProcessOfflinePvpBattlesAsync(std::vector<PvpPillagerData> pillagers,
                                                             std::function<void()> onComplete) {
  const std::shared_ptr<IBackendService> service = Service();
  if (!service) {
    engine::Log::Error(Prefixed(" No backend service to settle the attacks while away"));
    // The callback isn't called on this way, so _isInit stays false and the change triggers stay
    // quiet.
    co_return;
  }
  bool accepted = false;
  // The service stores the reply's record before we see it.
  const int pointsBefore = PlayerProfile::pvpPlayerData.pvpPoints;
  int pointsAfter = pointsBefore;
  try {
    // The list is passed without a move because the analytics call needs it after the reply.
    const ProcessOfflinePvpBattlesResponse reply = co_await service->ProcessOfflinePvpBattles(pillagers);
    accepted = reply.success;
    pointsAfter = reply.playerPvpData.pvpPoints;
  } catch (const std::exception&) {
    // The service has reported the failed call; the start-up's send waits for a restart.
  }
  if (!accepted) co_return;
  // The server decided each attack; the report shows its outcome, not the plan's.
  if (!OnOfflineBattlesSettled.empty()) OnOfflineBattlesSettled.Invoke(pointsAfter - pointsBefore);
  MyAnalytics::TrackPvpBattleDefense(pillagers);
  if (onComplete) onComplete();
}

// ---- the own record

PVPManager::PvpPlayerData PVPManager::GetUpToDateClientPvpData(int pvpPoints) const {
  // Builds the record from the live game, not from the stored one, so that comparing the two shows
  // what has changed.
  PvpPlayerData record;
  const ZizerizManager* shelter = ZizerizManager::Instance();
  const DwellersManager* dwellers = DwellersManager::Instance();
  if (shelter) {
    for (const auto& room : shelter->ZizerizModulesData()) {
      if (!room || room->Type() != ZizerizModuleSettingData::ZizerizModuleTypes::BARRACKS) continue;
      for (const std::string& uid : room->DwellersInside) {
        const std::shared_ptr<UnitInfoData> dweller = dwellers ? dwellers->GetDwellerDataByUID(uid) : nullptr;
        // A uid the dwellers don't know has no fighter to defend with.
        if (!dweller) continue;
        record.squad.push_back(PvpSquadMember{dweller->UID, dweller->TrainingLevel,
                                              WornItemId(dweller->WeaponEquippedUID),
                                              WornItemId(dweller->ClothEquippedUID)});
      }
      // The squad comes from the first barracks found; later ones are not looked at.
      break;
    }
  }
  record.playerId = PlayerProfile::id;
  record.playerName = PlayerProfile::name;
  record.pvpPoints = pvpPoints;
  const PlayerData* player = PlayerData::Instance();
  record.playerLevel = player ? player->PlayerLevel() : 0;
  record.playerMapPositionIndex = 0;
  record.victories = 0;
  const PvpOpponentsData& tuning = TitleData::pvpOpponentsData;
  // The percentage is used as a plain factor, so 0.2 means a fifth. With 1000 money and a limit of
  // 3 raids, 200 is split into 66.67 and rounded down to 66 per raid.
  const float product = tuning.plunderResourcesPercent * static_cast<float>(player ? player->Money : 0);
  const float share = product / static_cast<float>(tuning.plunderCountLimit);
  // A limit of 0 gives no finite share: nothing to pillage rather than an undefined cast.
  record.resources.sc = std::isfinite(share) ? static_cast<int>(std::floor(static_cast<double>(share))) : 0;
  record.resources.pillagedCount = 0;
  return record;
}

void PVPManager::SendClientPvpDataToServer(int overridePvpPoints) {
  // Zero counts as a real override; only negative values fall back to the stored points.
  const int points = overridePvpPoints >= 0 ? overridePvpPoints : PlayerProfile::pvpPlayerData.pvpPoints;
  PvpPlayerData record = GetUpToDateClientPvpData(points);
  // Lets the triggers fire freely: a change that leaves the record equal to the stored one costs
  // no call.
  if (record == PlayerProfile::pvpPlayerData) return;
  engine::Log::Info(Prefixed(" Send Client Pvp Data to Server. Points [" + std::to_string(record.pvpPoints) +
                             "], SC [" + std::to_string(record.resources.sc) + "]"));
  SendClientPvpDataAsync(std::move(record), false).Forget();
}

void PVPManager::DebugResetPlayerPvpPoints(int goalPoints) {
  // Goes past the comparison in SendClientPvpDataToServer, so the record is sent even if nothing
  // differs.
  SendClientPvpDataAsync(GetUpToDateClientPvpData(goalPoints), true).Forget();
}

// The debug flag changes just the wording of the log; the call to the server is the same.
engine::Task<void> PVPManager::SendClientPvpDataAsync(PvpPlayerData record, bool debug) {
  const std::shared_ptr<IBackendService> service = Service();
  if (!service) {
    engine::Log::Error(Prefixed(" No backend service to send the player's record"));
    co_return;
  }
  UpdatePvpInfoResponse reply;
  try {
    reply = co_await service->UpdatePvpInfo(std::move(record));
  } catch (const std::exception&) {
    co_return;  // the service has reported the failed call
  }
  if (!reply.success) co_return;
  const std::string points = std::to_string(reply.pvpPlayerData.pvpPoints);
  engine::Log::Info(debug ? Prefixed(" Sever Pvp Data Debug Reset. Points [" + points + "]")
                          : Prefixed(" Sever Pvp Data Updated. Points [" + points + "]"));
}

// ---- the change triggers

// The record goes once the frame's own saves have gone: the server builds the squad and the
// pillageable soft currency from what it holds.
engine::Routine PVPManager::SendAfterThisFrame() {
  // Reads the game's state after the wait, so the record includes changes made later in the same
  // frame.
  co_await engine::NextFrame{};
  SendClientPvpDataToServer(-1);
}

// Calls within one frame aren't merged: each starts a routine that makes its own comparison.
void PVPManager::SendForAChange() { StartCoroutine(SendAfterThisFrame()); }

void PVPManager::HandleOnBarracksDwellersHasChanged() {
  if (_isInit && _isPvpUnlocked) SendForAChange();
}

void PVPManager::HandleDwellerEquipmentChanged() {
  if (_isInit && _isPvpUnlocked) SendForAChange();
}

void PVPManager::HandleSoftCurrencyChanged() {
  // While a raid is being settled, the stored points are still those from before it, and a record
  // sent for a currency change would carry them.
  if (_isInit && _isPvpUnlocked && !_isProcessingEndBattle) SendForAChange();
}

void PVPManager::HandleScreenHasChanged(ScreenType screen) {
  // Other screens are ignored; coming to this one picks up changes that raised no event of their
  // own.
  if (screen == ScreenType::ZIZERIZ && _isInit && _isPvpUnlocked) SendForAChange();
}

void PVPManager::HandlePlayerLevelChanged(int) {
  if (_isInit && _isPvpUnlocked) SendForAChange();
}

// ---- a raid

const PointLocationData* PVPManager::CurrentPvpPoint() {
  // The battle events cover other fights too, so a missing map, no current point or a point that
  // isn't PvP gives null and the raid handlers do nothing.
  const GlobalLocationsManager* map = GlobalLocationsManager::Instance();
  const PointLocationData* point = map ? map->CurrentLocalPoint() : nullptr;
  return point && point->IsPvpLocation() ? point : nullptr;
}

void PVPManager::OpenPvpScreen() {
  // Set even when no screen listens; the record is built only if one does.
  IsOpen = true;
  if (OpenPvpScreenUI.empty()) return;
  PvpPlayerData record = GetUpToDateClientPvpData(PlayerProfile::pvpPlayerData.pvpPoints);
  OpenPvpScreenUI.Invoke(record);
}

void PVPManager::OnPvpBattleStart(int) {
  const PointLocationData* point = CurrentPvpPoint();
  if (!point) return;
  // Stored as a loss in advance. With both sides at 1000 points and a score factor of 32 the
  // chance is 0.5, so -16 is kept until the battle ends.
  engine::PlayerPrefs::SetInt(pvpPointsLostOnDC,
                              elo.LosingScore(point->pvpPreBattlePlayerPoints, point->pvpPreBattleOpponentPoints));
}

void PVPManager::ProcessPvpBattle(bool battleWon) {
  const PointLocationData* point = CurrentPvpPoint();
  if (!point) return;
  // Set before the call starts, so currency changes that follow the battle are already held back.
  _isProcessingEndBattle = true;
  // The battle has a result, so the server settles the points and the stored loss must not be
  // charged as well at the next start.
  engine::PlayerPrefs::DeleteKey(pvpPointsLostOnDC);
  engine::Log::Info(Prefixed(std::string(" PVP Battle ") + (battleWon ? "won" : "lost") + ". Process in backend..."));
  // Copies the id and ratings out of the map point now, since the point may change while the reply
  // is on its way.
  ProcessPvpBattleAsync(point->pvpOpponentPlayerId, battleWon,
                        elo.GetEloInfo(point->pvpPreBattlePlayerPoints, point->pvpPreBattleOpponentPoints))
      .Forget();
}

engine::Task<void> PVPManager::ProcessPvpBattleAsync(std::string targetId, bool battleWon,
                                                     EloRatingSystem::EloInfo eloInfo) {
  // The manager may go with the scene while the reply travels.
  const engine::Ref<PVPManager> self = refAs<PVPManager>();
  try {
    const std::shared_ptr<IBackendService> service = Service();
    // Thrown inside the try so that a missing service takes the same way out as a failed call and
    // still clears the flag.
    if (!service) throw std::runtime_error("no backend service");
    const ProcessPvpBattleResponse reply = co_await service->ProcessPvpBattle(std::move(targetId), battleWon, eloInfo);
    if (reply.success) {
      engine::Log::Info(Prefixed(" PVP Battle Processed! New PvpPoints: ") +
                        std::to_string(reply.playerPvpData.pvpPoints));
    }
  } catch (const std::exception&) {
    // The service has reported the failed call; the flag must not stay set for it.
  }
  // Reached after a success, a refusal and a caught failure alike; left set, the flag would block
  // currency updates for the rest of the manager's life.
  if (self) self->_isProcessingEndBattle = false;
}

}  // namespace burrow
