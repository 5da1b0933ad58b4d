#include "items/InventoryManagers.h"

#include "backend/records/ProfileRecordsState.h"
#include "player/GameSceneManagers.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {

void InventoryManager::Init() { GameSceneManagers::Announce("InventoryManager"); }

void InventoryManager::Awake() {
  OnOpen.Add(this, &InventoryManager::Opened);
  OnClose.Add(this, &InventoryManager::Closed);
}

void InventoryManager::OnDestroy() {
  OnOpen.Remove(this, &InventoryManager::Opened);
  OnClose.Remove(this, &InventoryManager::Closed);
}

void InventoryManager::Close(bool /*checkLootIncomplete*/) {
  if (!open_) return;
  PlaySceneSfx(Sfx::CLOSE_INVENTORY);
  OnClose.Invoke();
}

std::vector<DwellerData> InventoryManager::GetDwellersDataFromCarousel() const {
  std::vector<DwellerData> records;
  for (const auto& dweller : CarouselDwellers) {
    if (dweller) records.push_back(dweller->GetDwellerData());
  }
  return records;
}
void FragmentsManager::Init() { GameSceneManagers::Announce("FragmentsManager"); }

void FragmentsManager::ProcessUpdate(int fragmentsAmount) {
  FragmentsAmount = fragmentsAmount;
  OnFragmentsUpdated.Invoke(fragmentsAmount);
}

}  // namespace burrow
