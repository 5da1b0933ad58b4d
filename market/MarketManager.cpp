#include "market/MarketManager.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "backend/records/MarketRecords.h"
#include "backend/service/IBackendService.h"
#include "core/GameEvents.h"
#include "engine/Log.h"
#include "player/PlayerData.h"

namespace burrow {

void MarketManager::Awake() {
  GameEvents::OnGenerateNewCrateAtMarket.Add(this, [this](std::string type) { GenerateNewCrate(std::move(type)).Forget(); });
}

MarketManager::PackInfo MarketManager::GetCurrencyPackInfo(const std::string& id) const {
  for (const PackInfo& info : PacksInfo) {
    if (info.id == id) return info;
  }
  return {};
}

void MarketManager::OnDestroy() { GameEvents::OnGenerateNewCrateAtMarket.RemoveAll(this); }

engine::Task<void> MarketManager::GenerateNewCrate(std::string type) {
  const PlayerData* player = PlayerData::Instance();
  const std::shared_ptr<IBackendService> service = player ? player->BackendService() : nullptr;
  if (!service) {
    engine::Log::Error("Exception error when trying to generate a new crate of type " + type +
                       ". Error: no backend service");
    co_return;
  }
  try {
    // The task is a local first: awaiting a call's temporary miscompiles on GCC 12.
    auto request = service->GenerateCrateAsync(type);
    const GenerateCrateResponse reply = co_await request;
    if (!reply.success) {
      engine::Log::Error("Error on <b>response</b> when trying to generate a new crate of type " + type +
                         ". Error: " + reply.errorCode);
      co_return;
    }
    const PlayerCrateData* record = nullptr;
    for (const PlayerCrateData& crate : reply.playerCratesData.crates) {
      if (crate.type == type) {
        record = &crate;
        break;
      }
    }
    if (!record) throw std::runtime_error("the reply holds no crate of that type");
    // The player data may have gone with the scene while the reply travelled.
    player = PlayerData::Instance();
    if (!player) co_return;
    const bool daily = type == "ftue" || type == "regular";
    SlotCrateData* target = player->GetSlotCrateDataByType(daily ? "regular" : type);
    const SlotCrateSettingData* settings = player->GetCrateSettingsBasedOnType(daily ? "regular" : "ads");
    if (!target || !settings) throw std::runtime_error("no crate slot or settings for it");
    target->SetData(*record, *settings, 0);
    target->RealRemainingTime = static_cast<float>(settings->duration);
  } catch (const std::exception& e) {
    engine::Log::Error("Exception error when trying to generate a new crate of type " + type + ". Error: " +
                       e.what());
  }
}

}  // namespace burrow
