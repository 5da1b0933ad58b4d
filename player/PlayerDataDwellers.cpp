// The fighter training the player data hands to the server, and the dwellers' health after
// a battle.

// Request options name only the fields they set.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "backend/records/DwellerRecords.h"
#include "backend/service/IBackendService.h"
#include "core/GameEvents.h"
#include "engine/Log.h"
#include "player/GameSceneManagers.h"
#include "player/PlayerData.h"
#include "player/RequestHandler.h"

namespace burrow {

namespace {
using Type = ErrorManager::GameExceptionType;

// The roster's own record of the dweller, kept alive while its request is under way; a
// dweller outside the roster is only borrowed.
std::shared_ptr<UnitInfoData> Hold(const std::shared_ptr<GameSceneManagers>& managers, UnitInfoData& dweller) {
  if (managers) {
    for (const auto& entry : managers->Dwellers()) {
      if (entry.get() == &dweller) return entry;
    }
  }
  return std::shared_ptr<UnitInfoData>(&dweller, [](UnitInfoData*) {});
}

RequestOptions StartOptions() {
  return {.type = Type::START_TRAINING_DWELLER,
          .showWaiting = false,
          .logLine = [](const std::string& m) { return "Error starting to train dweller. Error: " + m; },
          .reportText = [](const std::string& m) { return "Error starting training dweller. Error: " + m; }};
}

// The training starts as the server recorded it: its clock, and its start and duration when
// the reply carries the dweller (the client's duration is only asked for). A second start of
// a running training (a move and a restart in one frame) changes nothing there, so its start
// is the recorded one, not the reply's time.
void ApplyStartedTraining(UnitInfoData& dweller, const PlayerDwellersDataResponse& reply, const DwellerData& record) {
  const bool recorded = !record.uid.empty() && record.isTraining && record.timestampStartTraining > 0;
  dweller.TimestampStartTraining = recorded ? record.timestampStartTraining : reply.now;
  if (!record.uid.empty() && record.trainingDuration > 0) dweller.TrainingDuration = record.trainingDuration;
}

std::string Quoted(const std::string& format, const std::string& a, const std::string& b) {
  std::string out = format;
  out.replace(out.find("{0}"), 3, a);
  out.replace(out.find("{1}"), 3, b);
  return out;
}
}  // namespace

DwellerData PlayerData::GetDwellerData(const std::string& dwellerUID, const std::vector<DwellerData>& dwellers) {
  const auto it = std::find_if(dwellers.begin(), dwellers.end(), [&](const DwellerData& d) { return d.uid == dwellerUID; });
  return it == dwellers.end() ? DwellerData{} : *it;
}

void PlayerData::StartDwellerTraining(UnitInfoData& dwellerData) {
  const std::shared_ptr<UnitInfoData> dweller = Hold(managers_, dwellerData);
  const auto managers = managers_;
  const auto service = backendService_;
  engine::Log::Info(Quoted("<color=green> BEFORE BACKEND RESPONSE - Start Training - Dweller: {0}, current training "
                           "level: {1}</color>",
                           dweller->UID, std::to_string(dweller->TrainingLevel)));
  RunRequest(
      StartOptions(),
      [service, uid = dweller->UID, duration = dweller->TrainingDuration, level = dweller->TrainingLevel,
       room = dweller->ModuleUID] { return service->StartTrainingDwellerAsync(uid, duration, level, room); },
      [dweller, managers](const PlayerDwellersDataResponse& reply) {
        const DwellerData record = GetDwellerData(dweller->UID, reply.playerDwellersData.dwellers);
        ApplyStartedTraining(*dweller, reply, record);
        engine::Log::Info(Quoted(
            "<color=blue> POST BACKEND RESPONSE - Start Training - Dweller: {0}, current training level: {1}</color>",
            dweller->UID, std::to_string(record.trainingLevel)));
        if (managers) managers->StartTraining(*dweller);
      })
      .Forget();
}

engine::Task<void> PlayerData::StartDwellerTrainingByMovement(UnitInfoData& dwellerData) {
  const std::shared_ptr<UnitInfoData> dweller = Hold(managers_, dwellerData);
  const auto managers = managers_;
  const auto service = backendService_;
  const int duration = GetTrainingSettingsData(*dweller).duration;
  // The restart pause held while the start is asked for: an idle dweller in a gym would
  // otherwise start a second training through the restart in the meantime.
  dweller->TimeToRestartNextLevelTraining = managers ? managers->TimeToRestartTraining() : 0.0f;
  return RunRequest(
      StartOptions(),
      [service, uid = dweller->UID, duration, level = dweller->TrainingLevel, room = dweller->ModuleUID] {
        return service->StartTrainingDwellerAsync(uid, duration, level, room);
      },
      [dweller, managers, duration](const PlayerDwellersDataResponse& reply) {
        dweller->IsTraining = true;
        dweller->TrainingDuration = duration;
        ApplyStartedTraining(*dweller, reply, GetDwellerData(dweller->UID, reply.playerDwellersData.dwellers));
        if (managers) managers->StartTraining(*dweller);
      });
}

void PlayerData::CompleteDwellerTraining(UnitInfoData& dwellerData) {
  const auto service = backendService_;
  RunRequest(
      {.type = Type::FINISH_TRAINING_DWELLER,
       .showWaiting = false,
       .logLine = [](const std::string& m) { return "Finish dweller training. Error: " + m; },
       .reportText = [](const std::string& m) { return "Error finishing training dweller. Error: " + m; }},
      [service, uid = dwellerData.UID] { return AsCompleted(service->FinishTrainingDwellerAsync(uid)); },
      [](const Completed&) {})
      .Forget();
}

void PlayerData::RecollectDwellerTraining(UnitInfoData& dwellerData) {
  const std::shared_ptr<UnitInfoData> dweller = Hold(managers_, dwellerData);
  const auto managers = managers_;
  const auto service = backendService_;
  const float restart = managers ? managers->TimeToRestartTraining() : 0.0f;
  dweller->TimeToRestartNextLevelTraining = restart;
  engine::Log::Info(Quoted("<color=magenta><b>Collect Training</b> - Dweller: {0}, current training level: {1}</color>",
                           dweller->UID, std::to_string(dweller->TrainingLevel)));
  RunRequest(
      {.type = Type::COLLECT_TRAINING_DWELLER,
       .showWaiting = false,
       .logLine = [](const std::string& m) { return "Recollect training completed. Error: " + m; },
       .reportText = [](const std::string& m) { return "Error trying to collect training dweller. Error: " + m; }},
      [service, record = dweller->GetDwellerData()] { return service->RecollectTrainingDwellerAsync(record); },
      [dweller, managers](const DwellerTrainingResponse& reply) {
        const float pause = managers ? managers->TimeToRestartTraining() : 0.0f;
        dweller->TimeToRestartNextLevelTraining = pause;
        // The level is the server's; the hard currency and the dweller records are not taken.
        dweller->TrainingLevel = reply.trainingLevel;
        dweller->CanTrainAgain = true;
        if (managers) managers->CollectTrainingCompleted(*dweller);
        std::string line = Quoted(
            "<color=magenta>Dweller {0} new Fighter level is <b>{1}</b>. It can TRAIN again after {2} seconds!</color>",
            dweller->UID, std::to_string(reply.trainingLevel));
        std::ostringstream seconds;
        seconds << pause;
        line.replace(line.find("{2}"), 3, seconds.str());
        engine::Log::Info(line);
        if (reply.updatePlayerMissions && managers) managers->UpdatePlayerMissions(reply.playerMissionsData);
      })
      .Forget();
}

void PlayerData::ResumeAllDwellersHealth() {
  if (!managers_) return;
  for (const GameSceneManagers::DwellerCharacter& character : managers_->DwellerCharacters()) {
    if (!character.dweller) continue;
    UnitInfoData& dweller = *character.dweller;
    if (!character.setHitPoints) {
      // One broken character must not leave the rest of the squad unhealed.
      engine::Log::Error("Health of character " + dweller.UID + " is null");
      continue;
    }
    if (dweller.Health >= dweller.BaseData.InitialHealth) continue;
    const auto row = GetTrainingSettingsData(dweller);
    dweller.Health = row.newInitialMaxHealth;
    dweller.MaxHealth = row.newInitialMaxHealth;
    if (!dweller.ClothEquippedUID.empty()) {
      if (const std::optional<float> defense = managers_->GetClothDefense(dweller.ClothEquippedUID)) {
        dweller.MaxHealth += static_cast<int>(std::floor(*defense));
      }
    }
    character.setHitPoints(dweller.Health, dweller.MaxHealth);
  }
}

}  // namespace burrow
